// "Sequence Editor" / "Generator Editor": name, description, "Generate", the counter's properties
// (the schema's fields of its kind) and comments. It keeps a snapshot of the object, so Cancel puts
// it back also where no document edit surrounds it (from the trigger editor).
#pragma once

#include "frmEditorBase.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TParameterList;
class TSequence;

class TfrmSequenceEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmSequenceEditor(TSequence& Sequence, const TEditorOptions& Options, QWidget* Parent);

    QLineEdit& NameBox() const { return *edName; }
    TParameterList& Properties() const { return *FProperties; }

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    TSequence& FSequence;
    QTabWidget* FPages;
    QLineEdit* edName;
    QLineEdit* edDescription;
    QCheckBox* cbGenerate;
    TParameterList* FProperties;
    QPlainTextEdit* edComments;
};
