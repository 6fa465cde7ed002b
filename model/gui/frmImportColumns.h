// "Import columns": another table of the main page and the columns of it to copy into the edited
// table. OK is disabled while there is no other table.
#pragma once

#include <QDialog>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;
class TColumn;
class TTableData;

class TfrmImportColumns : public QDialog {
    Q_OBJECT
public:
    // Tables: every table of the main page but the edited one.
    TfrmImportColumns(std::vector<const TTableData*> Tables, QWidget* Parent);
    QComboBox& Tables() const { return *cbTables; }
    QListWidget& Columns() const { return *lvColumns; }
    std::vector<const TColumn*> Chosen() const;

private:
    void ShowTable(int Index);

    std::vector<const TTableData*> FTables;
    QComboBox* cbTables;
    QListWidget* lvColumns;
};
