/*
 * Shows the given names as a list of checkable items, all unticked, above OK and Cancel buttons.
 * After the dialog is accepted, the caller reads the ticked names from Chosen.
 */
#include "frmSelectColumns.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

TfrmSelectColumns::TfrmSelectColumns(const QStringList& Names, QWidget* Parent)
    : QDialog(Parent), lvColumns(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Select Columns"));
    lvColumns->setAccessibleName(QStringLiteral("Columns"));
    for (const QString& name : Names) {
        auto* item = new QListWidgetItem(name, lvColumns);
        // Adds the user-checkable flag to the item's default flags so each row shows a tick box.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lvColumns->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvColumns);
    layout->addWidget(buttons);
}

// Walks the items from top to bottom, so the names come back in the order they were passed in.
// Nothing ticked gives an empty list.
QStringList TfrmSelectColumns::Chosen() const {
    QStringList names;
    for (int i = 0; i < lvColumns->count(); ++i)
        if (lvColumns->item(i)->checkState() == Qt::Checked) names << lvColumns->item(i)->text();
    return names;
}
