/*
 * Lists the given tables in a combo box and shows the selected table's columns as checkable rows,
 * each titled with the column name, two spaces and its type text. Switching tables rebuilds the
 * list with every row unchecked. Chosen maps the checked rows back, by position, to the columns of
 * the table selected at that moment.
 */
#include "frmImportColumns.h"

#include "model/DbTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportColumns::TfrmImportColumns(std::vector<const TTableData*> Tables, QWidget* Parent)
    : QDialog(Parent), FTables(std::move(Tables)), cbTables(new QComboBox(this)),
      lvColumns(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Import columns"));
    cbTables->setAccessibleName(QStringLiteral("Table"));
    lvColumns->setAccessibleName(QStringLiteral("Columns"));
    for (const TTableData* table : FTables)
        cbTables->addItem(table->Name());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // With no tables the OK button is disabled, leaving only Cancel.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!FTables.empty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbTables, &QComboBox::currentIndexChanged, this, &TfrmImportColumns::ShowTable);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Table"), this);
    label->setBuddy(cbTables);
    layout->addWidget(label);
    layout->addWidget(cbTables);
    layout->addWidget(lvColumns, 1);
    layout->addWidget(buttons);
    // The items were added before the connection was made, so the first table is shown by calling
    // ShowTable directly.
    ShowTable(cbTables->currentIndex());
}

void TfrmImportColumns::ShowTable(int Index) {
    lvColumns->clear();
    // Index -1, which means no table, or an index past the list leaves the list empty.
    if (Index < 0 || size_t(Index) >= FTables.size()) return;
    const TColumns& columns = *FTables[size_t(Index)]->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        auto* item = new QListWidgetItem(columns.Item(i)->GetName() + QStringLiteral("  ") +
                                             columns.Item(i)->DataTypeText(false),
                                         lvColumns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lvColumns->setCurrentRow(0);
}

std::vector<const TColumn*> TfrmImportColumns::Chosen() const {
    std::vector<const TColumn*> chosen;
    const int table = cbTables->currentIndex();
    if (table < 0 || size_t(table) >= FTables.size()) return chosen;
    // Row i is column i of the current table, because ShowTable built the rows in that order.
    for (int i = 0; i < lvColumns->count(); ++i)
        if (lvColumns->item(i)->checkState() == Qt::Checked)
            chosen.push_back(FTables[size_t(table)]->Columns()->Item(i));
    return chosen;
}
