/*
 * Shows the given lines as a modal check list and returns the ticked ones. Each line becomes a
 * user-checkable item that starts unticked. Choose runs the dialog with exec and reads the ticks
 * only when OK accepted it, so Cancel or closing the window yields an empty list.
 */
#include "frmSelectDefaultInput.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

TfrmSelectDefaultInput::TfrmSelectDefaultInput(const QStringList& Lines, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Select Default Input"));
    FList = new QListWidget(this);
    for (const QString& line : Lines) {
        auto* item = new QListWidgetItem(line, FList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // An empty list has no row to select, so the current row is set only when there is at least
    // one line.
    if (FList->count() > 0) FList->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    layout->addWidget(buttons);
    resize(360, 320);
}

QStringList TfrmSelectDefaultInput::Ticked() const {
    QStringList lines;
    for (int i = 0; i < FList->count(); ++i)
        if (FList->item(i)->checkState() == Qt::Checked) lines << FList->item(i)->text();
    return lines;
}

QStringList TfrmSelectDefaultInput::Choose(QWidget* Parent, const QStringList& Lines) {
    TfrmSelectDefaultInput dialog(Lines, Parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Ticked() : QStringList();
}
