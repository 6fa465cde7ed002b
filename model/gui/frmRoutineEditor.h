// The routine editor (pages "General", "SQL", "DDL"): name and schema, routine type, position in the
// group, scope, description, "Generate", comments, and the code with the schema's routine templates.
// It keeps a snapshot of the routine, which Cancel puts back.
#pragma once

#include "frmEditorBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TRoutine;
class TSqlEditor;

class TfrmRoutineEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmRoutineEditor(TRoutine& Routine, QStringList Schemata, std::function<QString()> DDLText,
                      const TEditorOptions& Options, QWidget* Parent);

    QLineEdit& NameBox() const { return *edName; }
    QComboBox& Position() const { return *cbPosition; }
    TSqlEditor& Code() const { return *edCode; }

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    QString JoinedName() const;

    TRoutine& FRoutine;
    QTabWidget* FPages;
    QLineEdit* edName;
    QComboBox* cbSchema;
    QComboBox* cbType;
    QComboBox* cbPosition;
    QComboBox* cbScope;
    QLineEdit* edDescription;
    QCheckBox* cbGenerate;
    QPlainTextEdit* edComments;
    TSqlEditor* edCode;
};
