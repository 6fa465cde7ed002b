// "Trigger": name mask, description, code with the schema's trigger templates and the table's
// columns beside it, "Generate", comments, and the auto-increment group when the schema has counters.
// Works through a TTriggerEdit; the table editor runs it.
#pragma once

#include "frmEditorBase.h"
#include "model/TableObjectEdits.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TColumnRefList;
class TSqlEditor;

class TfrmTriggerEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmTriggerEditor(TTableData& Table, TTrigger& Trigger, const TEditorOptions& Options, QWidget* Parent);

    // Opens the sequence editor on a counter; true when it was confirmed. Without it "Properties"
    // does nothing.
    std::function<bool(TSequence& Counter)> EditCounter;

    TTriggerEdit& Edit() { return FEdit; }
    TSqlEditor& Code() const { return *edCode; }
    QCheckBox& AutoIncrement() const { return *cbAutoIncrement; }
    QComboBox& Sequence() const { return *cbSequence; }
    QComboBox& Column() const { return *cbColumn; }
    void PropertiesClicked();

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    void FillSequences();
    void ShowAutoIncrement();

    TTableData& FTable;
    TTriggerEdit FEdit;
    QTabWidget* FPages;
    QLineEdit* edMask;
    QLineEdit* edDescription;
    TSqlEditor* edCode;
    QCheckBox* cbGenerate;
    QGroupBox* gbAutoIncrement = nullptr;
    QCheckBox* cbAutoIncrement;
    QComboBox* cbSequence;
    QComboBox* cbColumn;
    QPushButton* btnProperties;
    QCheckBox* cbUserDefined;
    QPlainTextEdit* edComments;
};
