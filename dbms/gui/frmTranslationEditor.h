// The "Database Translation Editor" of one database system: tab "Definition", the translation table
// (source type, the type it becomes here) with "Save changes" and "Undo changes"; tab "Compare", what
// each type of this system becomes in another.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;
class TSchema;
class TSchemaRegistry;
class TTranslationTable;

class TfrmTranslationEditor : public QDialog {
    Q_OBJECT
public:
    TfrmTranslationEditor(const TSchemaRegistry& Registry, const TSchema* Current, QWidget* Parent = nullptr);
    ~TfrmTranslationEditor() override;

    TTranslationTable& Table() const { return *FTable; }
    QTableWidget* Grid() const { return tblDefinition; }
    QTableWidget* CompareGrid() const { return tblCompare; }
    QComboBox* Databases() const { return cbDatabase; }
    QComboBox* CompareWith() const { return cbCompare; }

    // Saves the table; shows the problem and answers false when it cannot be saved.
    bool SaveChanges();
    void StartCompare();

private:
    void LoadTable();
    void FillGrid();
    void PaintRow(int Row);
    void CellChanged(int Row, int Column);
    void DatabaseChanged(int Index);
    void UndoChanges();
    void UpdateButtons();

    const TSchemaRegistry& FRegistry;
    std::vector<TSchema*> FSchemas;
    std::unique_ptr<TTranslationTable> FTable;
    int FShownDatabase = -1;
    bool FFilling = false;
    QComboBox* cbDatabase;
    QTableWidget* tblDefinition;
    QPushButton* btnSave;
    QPushButton* btnUndo;
    QComboBox* cbCompare;
    QPushButton* btnCompare;
    QTableWidget* tblCompare;
};
