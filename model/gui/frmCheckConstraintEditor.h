// "Check Constraint": name mask, description, the condition with the table's columns beside it, and
// comments, through a TCheckConstraintEdit that checks and stores on OK. The table editor runs it.
#pragma once

#include "frmEditorBase.h"
#include "model/TableObjectEdits.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TColumnRefList;
class TSqlEditor;

class TfrmCheckConstraintEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmCheckConstraintEditor(TTableData& Table, TCheckConstraint& Check, const TEditorOptions& Options,
                              QWidget* Parent);
    TSqlEditor& Condition() const { return *edCondition; }
    TColumnRefList& Columns() const { return *lvColumns; }

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    TCheckConstraintEdit FEdit;
    QTabWidget* FPages;
    QLineEdit* edMask;
    QLineEdit* edDescription;
    TSqlEditor* edCondition;
    TColumnRefList* lvColumns;
    QPlainTextEdit* edComments;
};
