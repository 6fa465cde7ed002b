// The model script editor: the model's create or drop script texts (header and footer) with the
// schema's MODEL_SCRIPT templates to insert.
#pragma once

#include <QDialog>

class QTabWidget;
class TConfig;
class TDbDesigner;
class TSchema;
class TTemplateList;
class TfrmScriptEditor;

class TfrmModelScriptEditor : public QDialog {
    Q_OBJECT
public:
    TfrmModelScriptEditor(const QString& Title, TSchema* Schema, const QString& BeginText,
                          const QString& EndText, bool Highlight, const QString& ScriptFolder,
                          QWidget* Parent = nullptr);
    ~TfrmModelScriptEditor() override;

    QString BeginText() const;
    QString EndText() const;
    TfrmScriptEditor& Header() const { return *FHeader; }
    TfrmScriptEditor& Footer() const { return *FFooter; }
    // Its templates go into the panel entered last; hidden while the schema has none.
    TTemplateList& Templates() const { return *lvTemplates; }

private:
    TSchema* FSchema;
    TTemplateList* lvTemplates;
    QTabWidget* tabs;
    TfrmScriptEditor* FHeader;
    TfrmScriptEditor* FFooter;
    TfrmScriptEditor* FCurrentEditor;
};

// Replaces the model's create (or drop) texts as the undo step "Edit Model Script"; false and no step
// when they are unchanged.
bool ApplyModelScript(TDbDesigner& Document, bool Drop, const QString& BeginText, const QString& EndText);

// The toolbar commands: the editor on the model's create (or drop) texts; OK replaces them as the undo
// step "Edit Model Script". Cancel, or OK with the texts unchanged, changes nothing.
void ExecuteModelScript(QWidget* Parent, TDbDesigner& Document, bool Drop, const TConfig& Config);
