// "Table": the table editor with its pages (Definition, Check Constraints, Triggers, Storage,
// Variables, Script, Style, Comments, DDL). It works on the table's own objects through a
// TTableEditSession while it is open; the caller opens it inside the document edit that Cancel
// rolls back and OK commits. The box's own fields travel in TTableBoxValues, which the caller fills
// before and reads after.
#pragma once

#include "frmEditorBase.h"
#include "model/TableEditSession.h"

#include "foundation/StrUtils.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTreeWidget;
class TColumnGridModel;
class TColumnRefList;
class TEditGrid;
class TParameterList;
class TSequence;
class TSqlEditor;
class TStylePage;
class TfrmScriptEditor;

// The fields of the table's box that the editor shows on "Definition" and "Style".
struct TTableBoxValues {
    bool Generate = true;
    TColor CaptionTextColor = 0;
    TColor CaptionFillColor = 0;
    int CaptionGradient = 0; // 0 none, 1 left to right, 2 top to bottom
    TColor CaptionGradientColor = 0;
    int CaptionAlignment = 0; // 0 left, 1 right, 2 centre
    TColor BackgroundColor = 0;
    TColor BorderColor = 0;
    TColor DividerColor = 0;
    TColor ColumnTextColor = 0;
    TColor PrimaryKeyTextColor = 0;
    TColor ForeignKeyTextColor = 0;
    TColor IndexKeyTextColor = 0;
    QString HeaderTextStyle; // letters B, I, U
    QString PrimaryKeyTextStyle;
    QString ForeignKeyTextStyle;
    QString IndexKeyTextStyle;
    QString FontData; // empty: the page's font
};

// What the editor needs from the document around the table.
struct TTableEditorContext {
    QStringList Schemata;                        // schema names used in the model
    std::vector<const TTableData*> OtherTables;  // the import choices: the main page's other tables
    std::function<QString()> DDLText;            // the generator's script of the table
    std::function<bool(TSequence&)> EditCounter; // the sequence editor, for the trigger editor
    // Told before the editor changes more than the table, its relationships and the tables they join
    // (a trigger's counter, other tables' variables).
    std::function<void()> ReachBeyondTable;
    bool StylePage = false; // open on "Style"
};

class TfrmTableEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmTableEditor(TTableData& Table, TTableBoxValues& Box, TTableEditorContext Context,
                    const TEditorOptions& Options, QWidget* Parent);
    ~TfrmTableEditor() override;

    // The name asked for by "New..." and "Properties..." of the variables page ("Edit Variable");
    // none when cancelled. A dialog unless replaced (tests).
    std::function<std::optional<QString>(const QString& Current)> AskVariableName;
    // Sub-editors run through this, so that tests can drive them; exec() unless replaced.
    std::function<int(QDialog& Editor)> RunEditor;

    TTableEditSession& Session() { return FSession; }
    QTabWidget& Pages() const { return *FPages; }
    TEditGrid& Columns() const { return *gridColumns; }
    QTreeWidget& Keys() const { return *lvKeys; }
    QTreeWidget* Checks() const { return lvChecks; }
    QTreeWidget* Triggers() const { return lvTriggers; }
    TEditGrid& Variables() const { return *gridVariables; }
    QLineEdit& NameBox() const { return *edName; }
    TParameterList& Parameters() const { return *FParameters; }
    TStylePage& Style() const { return *FStyle; }
    QGroupBox& ParameterGroup() const { return *gbParameters; }
    int PageIndex(const QString& Caption) const;

    // The commands of the pages, as their buttons run them.
    void NewColumn(TRowPlace Place);
    void CopyColumn();
    void DeleteColumn();
    void MoveColumn(int Delta);
    void ImportColumns();
    void AddRepositoryColumns();
    void NewKey();
    void EditKey();
    void DeleteKey();
    void NewCheck();
    void EditCheck();
    void DeleteCheck();
    void NewTrigger();
    void EditTrigger();
    void DeleteTrigger();
    void NewVariable();
    void RenameVariable();
    void DeleteVariable();

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    QWidget* BuildDefinition();
    QWidget* BuildObjectList(QTreeWidget*& List, const QStringList& Titles, std::function<void()> New,
                             std::function<void()> Edit, std::function<void()> Delete);
    QWidget* BuildStorage();
    QWidget* BuildVariables();
    QWidget* BuildScript();
    QWidget* BuildStyle();
    void PageChanged(int Index);
    void NameLeft();
    void CurrentColumnChanged();
    void ParametersEdited();
    void FillKeys();
    void FillChecks();
    void FillTriggers();
    void FillVariables();
    void ColumnsChanged(int Current);
    void ScriptsToTable();
    void ScriptsFromTable();
    int CurrentRow() const;
    QStringList DataTypeChoices() const;

    TTableData& FTable;
    TTableBoxValues& FBox;
    TTableEditorContext FContext;
    TTableEditSession FSession;
    TVariablesSession FVariables;
    QTabWidget* FPages;
    QLineEdit* edName;
    QComboBox* cbSchema;
    QCheckBox* cbGenerate;
    TEditGrid* gridColumns;
    TColumnGridModel* FColumnModel;
    QGroupBox* gbParameters;
    TParameterList* FParameters;
    QTreeWidget* lvKeys;
    QTreeWidget* lvChecks = nullptr;
    QTreeWidget* lvTriggers = nullptr;
    TfrmScriptEditor* FStorage;
    TEditGrid* gridVariables;
    QStandardItemModel* FVariableRows;
    TfrmScriptEditor* FBeforeScript;
    TfrmScriptEditor* FAfterScript;
    TfrmScriptEditor* FLastScript;
    TColumnRefList* FScriptColumns;
    TStylePage* FStyle;
    QPlainTextEdit* edComments;
    TSqlEditor* edDDL;
    int FScriptPage = -1;
    int FDDLPage = -1;
    int FVariablesPage = -1;
};
