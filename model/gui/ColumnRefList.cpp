/*
 * Fills itself with the table's column names when built and on each Refill. It wraps an activated
 * item's text in brackets and emits the result as columnChosen.
 */
#include "ColumnRefList.h"

#include "model/DbTable.h"

TColumnRefList::TColumnRefList(const TTableData& Table, QWidget* Parent)
    : QListWidget(Parent), FTable(Table) {
    setAccessibleName(QStringLiteral("Columns"));
    Refill();
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { Q_EMIT columnChosen(u'[' + Item->text() + u']'); });
}

void TColumnRefList::Refill() {
    clear();
    addItems(FTable.Columns()->ColumnNames());
}
