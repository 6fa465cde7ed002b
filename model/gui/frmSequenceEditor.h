// "Sequence Editor" / "Generator Editor": name and schema, description, "Generate", the counter's properties
// (the schema's fields of its kind) and comments. It keeps a snapshot of the object, so Cancel puts
// it back also where no document edit surrounds it (from the trigger editor).
#pragma once

#include "frmEditorBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TParameterList;
class TSequence;

class TfrmSequenceEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    // Schemata: the schema names the model's objects use, offered by the schema box with those of
    // the other counters.
    TfrmSequenceEditor(TSequence& Sequence, const TEditorOptions& Options, QWidget* Parent,
                       QStringList Schemata = {});

    QLineEdit& NameBox() const { return *edName; }
    QComboBox& Schema() const { return *cbSchema; }
    TParameterList& Properties() const { return *FProperties; }

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    QString JoinedName() const;

    TSequence& FSequence;
    QTabWidget* FPages;
    QLineEdit* edName;
    QComboBox* cbSchema;
    QLineEdit* edDescription;
    QCheckBox* cbGenerate;
    TParameterList* FProperties;
    QPlainTextEdit* edComments;
};
