/*
 * Builds a login window from a user name field, a password field and a checkable toolbutton beside
 * the password, and moves a TLogin in and out of those fields. SetLogin fills both fields and puts
 * focus on the user name when it is empty, otherwise on the password, so a known user only has to
 * type the password. Login reads both texts back as they stand.
 */
#include "frmDatabaseLogin.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDatabaseLogin::TfrmDatabaseLogin(QWidget* Parent)
    : QDialog(Parent), edtUserName(new QLineEdit(this)), edtPassword(new QLineEdit(this)),
      btnMask(new QToolButton(this)) {
    setWindowTitle(tr("Login"));
    edtPassword->setEchoMode(QLineEdit::Password);
    btnMask->setText(QStringLiteral("***"));
    btnMask->setToolTip(tr("Hide password behind asterisks"));
    btnMask->setCheckable(true);
    // The button starts checked while the echo mode is Password, so its state and the masking
    // agree before the first click; btnMaskClick re-reads the checked state on each click.
    btnMask->setChecked(true);
    connect(btnMask, &QToolButton::clicked, this, &TfrmDatabaseLogin::btnMaskClick);

    auto* password = new QHBoxLayout;
    password->addWidget(edtPassword);
    password->addWidget(btnMask);
    auto* form = new QFormLayout;
    form->addRow(tr("Username"), edtUserName);
    form->addRow(tr("Password"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void TfrmDatabaseLogin::SetLogin(const TLogin& Login) {
    edtUserName->setText(Login.UserName);
    edtPassword->setText(Login.Password);
    (Login.UserName.isEmpty() ? edtUserName : edtPassword)->setFocus();
}

TLogin TfrmDatabaseLogin::Login() const {
    return {edtUserName->text(), edtPassword->text()};
}

void TfrmDatabaseLogin::btnMaskClick() {
    edtPassword->setEchoMode(btnMask->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}
