// "Index/Key Editor": one key of a table, its kind, its column rows with order and length, the
// schema's index options, storage and comments. Works on the key through a TIndexKeyEdit, which
// checks and stores on OK; the table editor owns the key and runs this dialog on it.
#pragma once

#include "frmEditorBase.h"
#include "model/TableObjectEdits.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class TEditGrid;
class TfrmScriptEditor;

class TfrmIndexKeyEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmIndexKeyEditor(TTableData& Table, TIndexKey& Key, const TEditorOptions& Options, QWidget* Parent);

    TIndexKeyEdit& Edit() { return FEdit; }
    QTabWidget& Pages() const { return *FPages; }
    TEditGrid& Grid() const { return *gridKeys; }
    QStandardItemModel& Rows() const { return *FRows; }

    void AppendRow(const QString& Column);

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    void ShowFlags();
    void LoadRows();
    void ReadRows();
    void PrimaryClicked(bool Checked);
    void AppendClicked();

    TTableData& FTable;
    TIndexKeyEdit FEdit;
    bool FUpdating = false;
    QTabWidget* FPages;
    QLineEdit* edMask;
    QCheckBox* cbPrimary;
    QCheckBox* cbUnique;
    QRadioButton* rbIndex;
    QRadioButton* rbConstraint;
    QComboBox* cbIndexType;
    TEditGrid* gridKeys;
    QStandardItemModel* FRows;
    std::vector<std::pair<QString, QComboBox*>> FOptions;
    TfrmScriptEditor* FStorage;
    QPlainTextEdit* edComments;
};
