/*
 * Builds the Options dialog from the settings object passed in and, on OK, checks the fields and
 * copies them back into that same object. The constructor fills every widget from the settings.
 * Nothing is written until accept has passed CheckData, so Cancel or a failed check leaves the
 * settings as they were. Each widget is parented to its group box or to the dialog, so Qt deletes
 * them all with the dialog.
 */
#include "frmConsoleOptions.h"

#include "console/SCConfig.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

// The settings are held by reference and written in accept, so they must outlive the dialog.
TSCfrmOptions::TSCfrmOptions(TSCConfig& Config, QWidget* Parent) : QDialog(Parent), FConfig(Config) {
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);

    auto* identifiers = new QGroupBox(QStringLiteral(" Identifiers "), this);
    auto* identifierForm = new QFormLayout(identifiers);
    edtQuoteStart = new QLineEdit(Config.FQuoteStart, identifiers);
    edtQuoteEnd = new QLineEdit(Config.FQuoteEnd, identifiers);
    // Each quote text is capped at four characters; CheckData only rejects an empty one.
    for (QLineEdit* edit : {edtQuoteStart, edtQuoteEnd})
        edit->setMaxLength(4);
    identifierForm->addRow(QStringLiteral("Identifier quote start"), edtQuoteStart);
    identifierForm->addRow(QStringLiteral("Identifier quote end"), edtQuoteEnd);
    cbxQuotedIdentifiers = new QCheckBox(QStringLiteral("Use quoted identifiers"), identifiers);
    cbxQuotedIdentifiers->setChecked(Config.FQuotedIdentifiers);
    identifierForm->addRow(cbxQuotedIdentifiers);
    layout->addWidget(identifiers);

    auto* batch = new QGroupBox(QStringLiteral(" Batch "), this);
    auto* batchForm = new QFormLayout(batch);
    edtTerminator = new QLineEdit(Config.FBatchTerm, batch);
    batchForm->addRow(QStringLiteral("Statement terminator"), edtTerminator);
    auto* timeout = new QHBoxLayout;
    edtTimeout = new QLineEdit(QString::number(Config.FQueryTimeout), batch);
    // The width fits about seven digits plus a margin, but the length is not limited, so CheckData
    // does all the number checking.
    edtTimeout->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 10);
    timeout->addWidget(edtTimeout);
    timeout->addWidget(new QLabel(QStringLiteral("seconds"), batch));
    timeout->addStretch();
    batchForm->addRow(QStringLiteral("Execute timeout (min. %1)").arg(TSCConfig::kMinTimeout), timeout);
    cbxCancelOnError = new QCheckBox(QStringLiteral("Cancel execution on error"), batch);
    cbxCancelOnError->setChecked(Config.FCancelOnError);
    cbxRemoveComments = new QCheckBox(QStringLiteral("Remove comments from script"), batch);
    cbxRemoveComments->setChecked(Config.FRemoveComments);
    cbxLogErrorsOnly = new QCheckBox(QStringLiteral("Log error messages only"), batch);
    cbxLogErrorsOnly->setChecked(Config.FLogErrorsOnly);
    for (QCheckBox* box : {cbxCancelOnError, cbxRemoveComments, cbxLogErrorsOnly})
        batchForm->addRow(box);
    layout->addWidget(batch);

    auto* behaviour = new QGroupBox(QStringLiteral("Behaviour"), this);
    auto* behaviourLayout = new QVBoxLayout(behaviour);
    cbxStartNewQuery = new QCheckBox(QStringLiteral("Always start with new query"), behaviour);
    cbxStartNewQuery->setChecked(Config.FStartNewQuery);
    behaviourLayout->addWidget(cbxStartNewQuery);
    layout->addWidget(behaviour);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSCfrmOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSCfrmOptions::reject);
    layout->addWidget(buttons);
}

// The checks run in field order and stop at the first failure, which takes the focus so the user
// lands on it. The quote texts are tested as typed, so a single space passes; the terminator and
// the timeout are trimmed first.
QString TSCfrmOptions::CheckData() {
    if (edtQuoteStart->text().isEmpty()) {
        edtQuoteStart->setFocus();
        return QStringLiteral("Invalid quote character");
    }
    if (edtQuoteEnd->text().isEmpty()) {
        edtQuoteEnd->setFocus();
        return QStringLiteral("Invalid quote character");
    }
    if (edtTerminator->text().trimmed().isEmpty()) {
        edtTerminator->setFocus();
        return QStringLiteral("Invalid statement terminator");
    }
    bool ok = false;
    // Without a valid number the ok flag stays false, so an empty field or "12s" fails. A number
    // passes when it is at least kMinTimeout, the minimum itself included.
    const int timeout = edtTimeout->text().trimmed().toInt(&ok);
    if (!ok || timeout < TSCConfig::kMinTimeout) {
        edtTimeout->setFocus();
        return QStringLiteral("Invalid timeout value (minimum of %1 seconds)").arg(TSCConfig::kMinTimeout);
    }
    return {};
}

// Both OK and any other accept path go through the check here. On failure the warning is shown and
// the dialog stays open with the failing field focused.
void TSCfrmOptions::accept() {
    const QString error = CheckData();
    if (!error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    FConfig.FQuoteStart = edtQuoteStart->text();
    FConfig.FQuoteEnd = edtQuoteEnd->text();
    FConfig.FQuotedIdentifiers = cbxQuotedIdentifiers->isChecked();
    // The terminator and the timeout are stored trimmed, as CheckData tested them; the quote texts
    // are stored exactly as typed.
    FConfig.FBatchTerm = edtTerminator->text().trimmed();
    // This parse cannot fail, because CheckData has just accepted the same trimmed text.
    FConfig.FQueryTimeout = edtTimeout->text().trimmed().toInt();
    FConfig.FCancelOnError = cbxCancelOnError->isChecked();
    FConfig.FRemoveComments = cbxRemoveComments->isChecked();
    FConfig.FLogErrorsOnly = cbxLogErrorsOnly->isChecked();
    FConfig.FStartNewQuery = cbxStartNewQuery->isChecked();
    // The dialog closes as Accepted only after every field has been written.
    QDialog::accept();
}
