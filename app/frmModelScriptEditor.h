// The model script editor: the model's create or drop script texts (header and footer) with the
// schema's MODEL_SCRIPT templates to insert.
#pragma once

#include <QDialog>

class QListWidget;
class QTabWidget;
class TConfig;
class TDbDesigner;
class TSchema;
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
    QListWidget& Templates() const { return *lvTemplates; }
    // Inserts the template of that row into the panel entered last.
    void InsertTemplate(int Row);

private:
    void SaveAsTemplate(const QString& Script);

    TSchema* FSchema;
    QListWidget* lvTemplates;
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
