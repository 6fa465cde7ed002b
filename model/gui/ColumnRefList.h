// The list of a table's columns beside a script or condition editor: activating a column (double
// click, Enter) hands over its reference "[name]". Shared by the table, check constraint and trigger
// editors.
#pragma once

#include <QListWidget>

class TTableData;

class TColumnRefList : public QListWidget {
    Q_OBJECT
public:
    static inline const QString Hint =
        QStringLiteral(" Use brackets \"[ ]\" around column names to enable updates and validation...");

    TColumnRefList(const TTableData& Table, QWidget* Parent);
    // The columns again (after the grid changed them).
    void Refill();

Q_SIGNALS:
    void columnChosen(const QString& Reference);

private:
    const TTableData& FTable;
};
