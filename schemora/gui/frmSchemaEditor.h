// The schema editor's window: one schema definition file in six tabs (Globals, Datatypes,
// Auto-Increment, Sequences, Scripts, ADO Types). It owns the editor's state; Open replaces it whole
// only when the new file reads, and Open and closing ask before unsaved edits are lost.
#pragma once

#include "schemora/DefaultInputs.h"
#include "schemora/SchemaEditState.h"
#include "ui/WindowPrompts.h"

#include <QMainWindow>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class TInputFieldEditor;

class TfrmSchemaEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmSchemaEditor(QWidget* Parent = nullptr);
    ~TfrmSchemaEditor() override;

    static QString Title(); // "Entiva - Schema Editor"

    // The program's argument: a file is opened, a folder becomes the Open dialog's folder.
    void HandleArgument(const QString& Argument);
    // Opens FileName (after the unsaved-edits question); false when it was not opened.
    bool OpenFile(const QString& FileName);
    bool SaveClick();
    void OpenClick();
    void HelpClick();

    const TSchemaEditState* State() const { return FState.get(); }
    const QString& RootFolder() const { return FRootFolder; }
    bool Saved() const { return FSaved; }
    QTabWidget* Tabs() const { return FTabs; }
    // Whether the tabs hold edits that were not saved.
    bool Modified();

    // The questions and messages; dialogs unless a test sets others. Ask offers Save (Yes), Discard
    // (No) and Cancel.
    TWindowPrompts FPrompts;
    std::function<void(QWidget* Parent, const QString& Message)> FInform;
    std::function<bool(const QString& Url)> FOpenUrl;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    QWidget* BuildGlobals();
    QWidget* BuildDatatypes();
    QWidget* BuildAutoIncrement();
    QWidget* BuildSequences();
    QWidget* BuildScripts();
    QWidget* BuildAdoTypes();
    QLineEdit* ConfigEdit(const QString& Key);
    QCheckBox* ConfigCheck(const QString& Key, const QString& Caption);
    void LoadTabs();
    // Writes what the editors hold but have not handed over yet; false when the user must mend it.
    bool CommitEditors();
    bool AskUnsaved();
    bool Load(const QString& FileName);
    void UpdateTitle();
    void ShowProblem(const TSaveProblem& Problem);

    // Datatypes tab
    void FillDataTypes(const TDataTypeDef* Current);
    void ShowDataType(TDataTypeDef* Def);
    bool CommitDataType();
    void DataTypeChanged();
    void UpdateDataTypeButtons();
    // Scripts and ADO Types tabs
    void ShowScript(int Row);
    void PaintAdoRow(int Row);

    std::unique_ptr<TSchemaEditState> FState;
    TDefaultInputs FDefaults;
    QString FRootFolder;
    bool FSaved = false;
    bool FLoading = false;
    QTabWidget* FTabs;
    QList<QWidget*> FConfigControls; // every control bound to a CONFIG key (objectName the key)
    QLineEdit* FSchemaName;
    QComboBox* FDefaultDatatype;
    QCheckBox* FRoutineKinds[3];
    QPlainTextEdit* FIndexOptions;
    QPlainTextEdit* FTriggerCode;
    // Datatypes tab
    QTreeWidget* FTypeList;
    TDataTypeDef* FCurrentType = nullptr;
    QWidget* FTypePanel;
    QLineEdit* FTypeName;
    QLineEdit* FTypeTemplate;
    QLineEdit* FTypeOptions;
    QComboBox* FTypeForeignKey;
    QComboBox* FTypeAutoIncrement;
    TInputFieldEditor* FTypeFields;
    QPushButton* FTypeCopy;
    QPushButton* FTypeDelete;
    QPushButton* FTypeTest;
    // Sequences tab
    QComboBox* FSequenceKind;
    TInputFieldEditor* FSequenceFields;
    // Scripts and ADO Types tabs
    QTableWidget* FScriptGrid;
    QPlainTextEdit* FScriptText;
    QTableWidget* FAdoGrid;
};
