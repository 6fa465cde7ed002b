/*
 * Edits a table in a tabbed dialog: columns, keys, check constraints, triggers, storage,
 * variables, scripts, style, comments and DDL. Column, key, check and trigger edits go through the
 * FSession edit session, variable edits go through FVariables, and the style page edits the box
 * values in FBox. The lists and grids are refilled from the table after each change. Script text
 * lives in the editors while a page is shown and is copied to the table on every page change, so a
 * DDL preview or a rename sees the current text. OK runs CheckInput, which commits pending grid
 * edits and asks the session to validate, and then WriteBack, which writes scripts, storage,
 * comment, session and variables. RunEditor and AskVariableName are replaceable hooks for opening
 * sub-dialogs and asking for names.
 */
#include "frmTableEditor.h"

#include "ColumnGridModel.h"
#include "ColumnRefList.h"
#include "StylePage.h"
#include "dbms/Schema.h"
#include "dbms/gui/frmDatatypeSelect.h"
#include "frmCheckConstraintEditor.h"
#include "frmImportColumns.h"
#include "frmIndexKeyEditor.h"
#include "frmTriggerEditor.h"
#include "model/DDL.h"
#include "model/DbTable.h"
#include "model/Domain.h"
#include "ui/EditGrid.h"
#include "ui/ParameterList.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"
#include "ui/frmScriptEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Connects with Parent as the context object, so the slot stops firing once the page is destroyed.
// The accessible name drops the "..." suffix: "Import..." becomes "Import".
QPushButton* Button(const QString& Caption, QWidget* Parent, const std::function<void()>& Action) {
    auto* button = new QPushButton(Caption, Parent);
    button->setAccessibleName(QString(Caption).remove(QStringLiteral("...")));
    QObject::connect(button, &QPushButton::clicked, Parent, Action);
    return button;
}

// Reads the model object pointer that the Fill methods store in column 0 under Qt::UserRole. T
// must match the kind that filled the list. A null list or no current item gives nullptr.
template <class T> T* Selected(QTreeWidget* List) {
    const QTreeWidgetItem* item = List ? List->currentItem() : nullptr;
    return item ? static_cast<T*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace

TfrmTableEditor::TfrmTableEditor(TTableData& Table, TTableBoxValues& Box, TTableEditorContext Context,
                                 const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Table"), Options, Parent), FTable(Table), FBox(Box),
      FContext(std::move(Context)), FSession(Table), FVariables(Table), FPages(new QTabWidget(this)) {
    // Opens sub-dialogs modally by default. Replacing this hook changes how every key, check,
    // trigger, import and repository dialog is run.
    RunEditor = [](QDialog& Editor) { return Editor.exec(); };
    // Returns nullopt when the input dialog is cancelled. An accepted empty text comes back as an
    // empty name for FVariables to judge.
    AskVariableName = [this](const QString& Current) -> std::optional<QString> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("Edit Variable"),
                                  QStringLiteral("Enter a variable name"), QLineEdit::Normal, Current, &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    // With no schema, every page is built. Otherwise the check and trigger pages appear only when
    // the schema enables them, so lvChecks or lvTriggers may never be built; FillChecks and
    // FillTriggers return early in that case.
    const TSchema* schema = FTable.Designer()->Schema();
    FPages->addTab(BuildDefinition(), QStringLiteral("Definition"));
    if (!schema || schema->FUseCheckConstraints)
        FPages->addTab(BuildObjectList(
                           lvChecks, {QStringLiteral("Name"), QStringLiteral("Description")},
                           [this] { NewCheck(); }, [this] { EditCheck(); }, [this] { DeleteCheck(); }),
                       QStringLiteral("Check Constraints"));
    if (!schema || schema->FUseTriggers)
        FPages->addTab(BuildObjectList(
                           lvTriggers,
                           {QStringLiteral("Name"), QStringLiteral("State"), QStringLiteral("Description")},
                           [this] { NewTrigger(); }, [this] { EditTrigger(); }, [this] { DeleteTrigger(); }),
                       QStringLiteral("Triggers"));
    FPages->addTab(BuildStorage(), QStringLiteral("Storage"));
    // The variables and script page indices are kept; PageChanged compares its Index against
    // FScriptPage.
    FVariablesPage = FPages->addTab(BuildVariables(), QStringLiteral("Variables"));
    FScriptPage = FPages->addTab(BuildScript(), QStringLiteral("Script"));
    FPages->addTab(BuildStyle(), QStringLiteral("Style"));
    edComments = AddCommentsPage(FPages, FTable.Comment());
    // Filled in PageChanged, after the scripts are written back to the table.
    edDDL = AddDDLPage(FPages, FTable.Designer()->Schema());
    // The DDL page index is looked up from its editor widget. PageChanged compares against it to
    // regenerate the text when that page is shown.
    FDDLPage = FPages->indexOf(edDDL);

    LayOutPages(FPages);
    resize(860, 620);
    setWindowTitle(FSession.Title());

    // Fills the lists only after every page exists, because FillVariables needs gridVariables and
    // FillKeys needs lvKeys.
    FillKeys();
    FillChecks();
    FillTriggers();
    FillVariables();
    // Connected after the pages are added, so building them does not trigger script copying. The
    // Style switch just below does go through PageChanged.
    connect(FPages, &QTabWidget::currentChanged, this, &TfrmTableEditor::PageChanged);
    // A context asking for the style page opens the dialog on it. PageIndex finds the tab by its
    // caption.
    if (FContext.StylePage) FPages->setCurrentIndex(PageIndex(QStringLiteral("Style")));
    gridColumns->setFocus();
    // Setting the first cell fires currentRowChanged, which loads that column's properties into
    // the side panel.
    if (FColumnModel->rowCount() > 0) gridColumns->setCurrentIndex(FColumnModel->index(0, 0));
}

TfrmTableEditor::~TfrmTableEditor() = default;

// Returns -1 when no tab has exactly this caption.
int TfrmTableEditor::PageIndex(const QString& Caption) const {
    for (int i = 0; i < FPages->count(); ++i)
        if (FPages->tabText(i) == Caption) return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------------
// Pages

QWidget* TfrmTableEditor::BuildDefinition() {
    auto* page = new QWidget(FPages);
    // The name and schema boxes start from the session's texts rather than the table's, and
    // NameLeft keeps them in step.
    edName = new QLineEdit(FSession.NameText, page);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setAccessibleName(QStringLiteral("Name"));
    cbSchema = new QComboBox(page);
    cbSchema->setEditable(true);
    cbSchema->setAccessibleName(QStringLiteral("Schema"));
    // The empty first entry lets the user choose no schema. The rest are the context's schema
    // names.
    cbSchema->addItem(QString());
    cbSchema->addItems(FContext.Schemata);
    cbSchema->setCurrentText(FSession.SchemaText);
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), page);
    cbGenerate->setChecked(FBox.Generate);
    // Name changes are applied on editingFinished or when a schema entry is picked, not on each
    // keystroke. NameLeft ignores a call if nothing changed.
    connect(edName, &QLineEdit::editingFinished, this, &TfrmTableEditor::NameLeft);
    connect(cbSchema->lineEdit(), &QLineEdit::editingFinished, this, &TfrmTableEditor::NameLeft);
    connect(cbSchema, &QComboBox::activated, this, &TfrmTableEditor::NameLeft);

    FColumnModel = new TColumnGridModel(FSession, this);
    gridColumns = new TEditGrid(page);
    gridColumns->setObjectName(QStringLiteral("gridColumns"));
    gridColumns->setAccessibleName(QStringLiteral("Columns"));
    gridColumns->setModel(FColumnModel);
    gridColumns->setItemDelegateForColumn(TColumnGridModel::gcName, new TGridDelegate(gridColumns));
    gridColumns->setItemDelegateForColumn(
        TColumnGridModel::gcDataType,
        new TComboDelegate([this](const QModelIndex&) { return DataTypeChoices(); }, false, gridColumns));
    for (int c :
         {TColumnGridModel::gcPrimaryKey, TColumnGridModel::gcRequired, TColumnGridModel::gcAutoIncrement})
        gridColumns->setItemDelegateForColumn(c, new TCheckDelegate(gridColumns));
    gridColumns->setItemDelegateForColumn(TColumnGridModel::gcDescription, new TGridDelegate(gridColumns));
    QHeaderView* header = gridColumns->horizontalHeader();
    header->setStretchLastSection(true);
    header->resizeSection(TColumnGridModel::gcName, 180);
    header->resizeSection(TColumnGridModel::gcDataType, 150);
    for (int c :
         {TColumnGridModel::gcPrimaryKey, TColumnGridModel::gcRequired, TColumnGridModel::gcAutoIncrement})
        header->resizeSection(c, 36);
    connect(gridColumns->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmTableEditor::CurrentColumnChanged);
    // A grid edit can change keys, so the key list is refilled. If the edited row is the current
    // one, the property panel is reloaded because its data type or domain may have changed.
    connect(FColumnModel, &TColumnGridModel::columnsEdited, this, [this](int Row) {
        FillKeys();
        if (Row == CurrentRow()) CurrentColumnChanged();
    });
    // A model reset loses the grid's current index without a row-change signal, so the property
    // panel is refreshed here.
    connect(FColumnModel, &QAbstractItemModel::modelReset, this, [this] { CurrentColumnChanged(); });
    gridColumns->setDragEnabled(true);
    gridColumns->setAcceptDrops(true);
    gridColumns->setDragDropMode(QAbstractItemView::DragDrop);
    // Drops default to a copy action.
    gridColumns->setDefaultDropAction(Qt::CopyAction);
    gridColumns->setDropIndicatorShown(true);
    // After a drag-move the destination row is selected.
    connect(FColumnModel, &TColumnGridModel::columnMoved, this,
            [this](int To) { gridColumns->SelectRow(To); });
    connect(gridColumns, &TEditGrid::insertRequested, this, [this] { NewColumn(TRowPlace::Above); });
    connect(gridColumns, &TEditGrid::appendRequested, this, [this] { NewColumn(TRowPlace::Append); });
    connect(gridColumns, &TEditGrid::deleteRequested, this, &TfrmTableEditor::DeleteColumn);
    connect(gridColumns, &TEditGrid::moveRequested, this, &TfrmTableEditor::MoveColumn);
    // Builds a context-menu action that calls the given session toggle on the current row and then
    // reloads. With no current row it does nothing.
    const auto toggle = [this](const QString& Caption, void (TTableEditSession::*Toggle)(int)) {
        auto* action = new QAction(Caption, gridColumns);
        connect(action, &QAction::triggered, this, [this, Toggle] {
            const int row = CurrentRow();
            if (row < 0) return;
            (FSession.*Toggle)(row);
            ColumnsChanged(row);
        });
        gridColumns->addAction(action);
    };
    toggle(QStringLiteral("Toggle Primary Key"), &TTableEditSession::TogglePrimaryKey);
    toggle(QStringLiteral("Toggle Required (NN) State"), &TTableEditSession::ToggleRequired);
    // The grid's right-click menu is the list of actions added above.
    gridColumns->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* insert = new QToolButton(page);
    insert->setText(QStringLiteral("Insert"));
    insert->setAccessibleName(QStringLiteral("Insert"));
    insert->setPopupMode(QToolButton::InstantPopup);
    auto* insertMenu = new QMenu(insert);
    insertMenu->addAction(QStringLiteral("Row Above"), this, [this] { NewColumn(TRowPlace::Above); });
    insertMenu->addAction(QStringLiteral("Row Below"), this, [this] { NewColumn(TRowPlace::Below); });
    insert->setMenu(insertMenu);
    auto* columnButtons = new QHBoxLayout;
    columnButtons->addWidget(Button(QStringLiteral("New"), page, [this] { NewColumn(TRowPlace::Append); }));
    columnButtons->addWidget(insert);
    columnButtons->addWidget(Button(QStringLiteral("Copy"), page, [this] { CopyColumn(); }));
    columnButtons->addWidget(Button(QStringLiteral("Delete"), page, [this] { DeleteColumn(); }));
    columnButtons->addWidget(Button(QStringLiteral("Move Column Up"), page, [this] { MoveColumn(-1); }));
    columnButtons->addWidget(Button(QStringLiteral("Move Column Down"), page, [this] { MoveColumn(1); }));
    columnButtons->addWidget(Button(QStringLiteral("Import..."), page, [this] { ImportColumns(); }));
    columnButtons->addWidget(
        Button(QStringLiteral("Datatype Repository..."), page, [this] { AddRepositoryColumns(); }));
    columnButtons->addStretch();

    gbParameters = new QGroupBox(QStringLiteral("Column Properties"), page);
    FParameters = new TParameterList(gbParameters);
    auto* parameterLayout = new QVBoxLayout(gbParameters);
    parameterLayout->addWidget(FParameters);
    // Each edit in the property panel is written straight to the current column by
    // ParametersEdited.
    connect(FParameters, &TParameterList::valuesEdited, this, &TfrmTableEditor::ParametersEdited);

    lvKeys = new QTreeWidget(page);
    lvKeys->setObjectName(QStringLiteral("lvKeys"));
    lvKeys->setAccessibleName(QStringLiteral("Index / Unique Constraint"));
    lvKeys->setHeaderLabels(
        {QStringLiteral("Index / Unique Constraint"), QStringLiteral("Type"), QStringLiteral("Columns")});
    lvKeys->setRootIsDecorated(false);
    // Activating a key row, for example by double-click or Enter, opens the same editor as
    // Properties....
    connect(lvKeys, &QTreeWidget::itemActivated, this, [this] { EditKey(); });
    auto* keyButtons = new QVBoxLayout;
    keyButtons->addWidget(Button(QStringLiteral("New..."), page, [this] { NewKey(); }));
    keyButtons->addWidget(Button(QStringLiteral("Properties..."), page, [this] { EditKey(); }));
    keyButtons->addWidget(Button(QStringLiteral("Delete"), page, [this] { DeleteKey(); }));
    keyButtons->addStretch();

    auto* top = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("&Name"), page);
    nameLabel->setBuddy(edName);
    auto* schemaLabel = new QLabel(QStringLiteral("&Schema"), page);
    schemaLabel->setBuddy(cbSchema);
    top->addWidget(nameLabel);
    top->addWidget(edName, 2);
    top->addWidget(schemaLabel);
    top->addWidget(cbSchema, 1);
    top->addWidget(cbGenerate);

    auto* middle = new QSplitter(page);
    middle->addWidget(gridColumns);
    middle->addWidget(gbParameters);
    // The column grid takes three parts of the width and the properties box one.
    middle->setStretchFactor(0, 3);
    middle->setStretchFactor(1, 1);
    auto* keys = new QHBoxLayout;
    keys->addWidget(lvKeys, 1);
    keys->addLayout(keyButtons);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(columnButtons);
    layout->addWidget(middle, 3);
    layout->addLayout(keys, 1);
    return page;
}

// List is taken by reference so the caller's member pointer, lvChecks or lvTriggers, is set here.
// The first title also becomes the list's accessible name.
QWidget* TfrmTableEditor::BuildObjectList(QTreeWidget*& List, const QStringList& Titles,
                                          std::function<void()> New, std::function<void()> Edit,
                                          std::function<void()> Delete) {
    auto* page = new QWidget(FPages);
    List = new QTreeWidget(page);
    List->setHeaderLabels(Titles);
    List->setRootIsDecorated(false);
    List->setAccessibleName(Titles.front());
    // The callback is copied into the lambda, so it outlives this call.
    connect(List, &QTreeWidget::itemActivated, this, [Edit] { Edit(); });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button(QStringLiteral("New..."), page, New));
    buttons->addWidget(Button(QStringLiteral("Properties..."), page, Edit));
    buttons->addWidget(Button(QStringLiteral("Delete"), page, Delete));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(List, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmTableEditor::BuildStorage() {
    auto* page = new QSplitter(FPages);
    TSchema* schema = FTable.Designer()->Schema();
    FStorage = new TfrmScriptEditor(schema, Options().Highlight, Options().ScriptFolder, page);
    FStorage->SetEditorCaption(QStringLiteral(" Storage Script"));
    FStorage->SetEditorText(FTable.FStorage);
    // Templates of the TABLE_STORAGE group are inserted at the storage editor. Saving the editor's
    // text as a template goes back to this same list.
    auto* templates = new TTemplateList(schema, QStringLiteral("TABLE_STORAGE"), page);
    connect(templates, &TTemplateList::templateChosen, FStorage, &TfrmScriptEditor::InsertEditorText);
    FStorage->OnSaveAsTemplate = [templates](const QString& Script) { templates->SaveAsTemplate(Script); };
    page->addWidget(FStorage);
    page->addWidget(templates);
    page->setStretchFactor(0, 1);
    return page;
}

QWidget* TfrmTableEditor::BuildVariables() {
    auto* page = new QWidget(FPages);
    // Two columns: the variable name, which is read-only, and its value. Rows follow the order of
    // FVariables.Rows(), which FillVariables rebuilds.
    FVariableRows = new QStandardItemModel(0, 2, this);
    FVariableRows->setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Value")});
    gridVariables = new TEditGrid(page);
    gridVariables->setAccessibleName(QStringLiteral("Variables"));
    gridVariables->setModel(FVariableRows);
    gridVariables->horizontalHeader()->setStretchLastSection(true);
    gridVariables->horizontalHeader()->resizeSection(0, 220);
    // The value choices depend on the variable in the edited row. The row number indexes
    // FVariables.Rows() directly, which relies on model rows matching session rows.
    gridVariables->setItemDelegateForColumn(1, new TComboDelegate(
                                                   [this](const QModelIndex& Index) {
                                                       return FVariables.ValueChoices(
                                                           FVariables.Rows()[size_t(Index.row())].Name);
                                                   },
                                                   false, gridVariables));
    // Only value-column edits within the session's row range reach the session. Rebuilds in
    // FillVariables block these signals, so a refill is not written back.
    connect(FVariableRows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* Item) {
        if (Item->column() == 1 && size_t(Item->row()) < FVariables.Rows().size())
            FVariables.SetValue(Item->row(), Item->text());
    });
    connect(gridVariables, &TEditGrid::insertRequested, this, &TfrmTableEditor::NewVariable);
    connect(gridVariables, &TEditGrid::deleteRequested, this, &TfrmTableEditor::DeleteVariable);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button(QStringLiteral("New..."), page, [this] { NewVariable(); }));
    buttons->addWidget(Button(QStringLiteral("Properties..."), page, [this] { RenameVariable(); }));
    buttons->addWidget(Button(QStringLiteral("Delete"), page, [this] { DeleteVariable(); }));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(gridVariables, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmTableEditor::BuildScript() {
    auto* page = new QSplitter(FPages);
    TSchema* schema = FTable.Designer()->Schema();
    auto* scripts = new QSplitter(Qt::Vertical, page);
    FBeforeScript = new TfrmScriptEditor(schema, Options().Highlight, Options().ScriptFolder, scripts);
    FBeforeScript->SetEditorCaption(QStringLiteral(" Before Create"));
    FAfterScript = new TfrmScriptEditor(schema, Options().Highlight, Options().ScriptFolder, scripts);
    FAfterScript->SetEditorCaption(QStringLiteral(" After Create"));
    FBeforeScript->Editor().setObjectName(QStringLiteral("edBeforeScript"));
    FAfterScript->Editor().setObjectName(QStringLiteral("edAfterScript"));
    // Template and column-reference inserts go to whichever script editor was selected last,
    // starting with Before Create.
    FLastScript = FBeforeScript;
    // Loads the editors from the table's current script texts.
    ScriptsFromTable();
    auto* side = new QSplitter(Qt::Vertical, page);
    auto* templates = new TTemplateList(schema, QStringLiteral("TABLE_SCRIPT"), side);
    FScriptColumns = new TColumnRefList(FTable, side);
    for (TfrmScriptEditor* panel : {FBeforeScript, FAfterScript}) {
        // Each editor reports when it is selected, and that editor becomes the insert target.
        connect(panel, &TfrmScriptEditor::editorSelected, this, [this, panel] { FLastScript = panel; });
        panel->OnSaveAsTemplate = [templates](const QString& Script) { templates->SaveAsTemplate(Script); };
    }
    connect(templates, &TTemplateList::templateChosen, this,
            [this](const QString& Text) { FLastScript->InsertEditorText(Text); });
    connect(FScriptColumns, &TColumnRefList::columnChosen, this,
            [this](const QString& Reference) { FLastScript->InsertEditorText(Reference); });
    page->addWidget(scripts);
    page->addWidget(side);
    page->setStretchFactor(0, 1);
    return page;
}

QWidget* TfrmTableEditor::BuildStyle() {
    FStyle = new TStylePage(FPages);
    const QString styles = QStringLiteral("BIU");
    FStyle->AddColor(QStringLiteral("Caption Text"), FBox.CaptionTextColor);
    FStyle->AddColor(QStringLiteral("Caption Fill"), FBox.CaptionFillColor);
    FStyle->AddGradient(FBox.CaptionGradient);
    FStyle->AddColor(QStringLiteral("Gradient Color"), FBox.CaptionGradientColor);
    FStyle->AddChoice(QStringLiteral("Caption Alignment"), FBox.CaptionAlignment,
                      {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    FStyle->AddTextStyle(QStringLiteral("Caption Font"), FBox.HeaderTextStyle, styles);
    FStyle->AddColor(QStringLiteral("Background"), FBox.BackgroundColor);
    FStyle->AddColor(QStringLiteral("Border"), FBox.BorderColor);
    FStyle->AddColor(QStringLiteral("Divider"), FBox.DividerColor);
    FStyle->AddColor(QStringLiteral("Column Text"), FBox.ColumnTextColor);
    FStyle->AddColor(QStringLiteral("Primary Key Text"), FBox.PrimaryKeyTextColor);
    FStyle->AddTextStyle(QStringLiteral("Primary Key Font"), FBox.PrimaryKeyTextStyle, styles);
    FStyle->AddColor(QStringLiteral("Foreign Key Text"), FBox.ForeignKeyTextColor);
    FStyle->AddTextStyle(QStringLiteral("Foreign Key Font"), FBox.ForeignKeyTextStyle, styles);
    FStyle->AddColor(QStringLiteral("Index Text"), FBox.IndexKeyTextColor);
    FStyle->AddTextStyle(QStringLiteral("Index Font"), FBox.IndexKeyTextStyle, styles);
    FStyle->AddFont(FBox.FontData);
    // The whole format is taller than the other pages: it scrolls rather than enlarging the dialog.
    auto* scroll = new QScrollArea(FPages);
    scroll->setWidget(FStyle);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// ---------------------------------------------------------------------------------------------------
// Reacting

void TfrmTableEditor::PageChanged(int Index) {
    // Every page switch copies the script editors to the table, so the DDL, a rename or a deletion
    // works on the current text.
    ScriptsToTable();
    // On entering the script page, the editors re-read the table scripts, which a rename or delete
    // may have rewritten, and the column reference list is refilled.
    if (Index == FScriptPage) {
        ScriptsFromTable();
        FScriptColumns->Refill();
    }
    if (Index == FDDLPage) {
        QString text;
        // A DDL provider from the context takes precedence. Otherwise only the table's CreateDDL
        // text is shown.
        if (FContext.DDLText) {
            text = FContext.DDLText();
        } else {
            TDDL ddl;
            FTable.GenerateDDL(ddl);
            text = ddl.CreateDDL;
        }
        ShowText(*edDDL, text);
    }
}

void TfrmTableEditor::ScriptsToTable() {
    FTable.FScriptBeforeCreate = FBeforeScript->GetEditorText();
    FTable.FScriptAfterCreate = FAfterScript->GetEditorText();
}

// Renames and deletions in the grid change the scripts too: the editors show the table's texts.
void TfrmTableEditor::ScriptsFromTable() {
    // An editor is rewritten only when its text differs from the table's, so an unchanged editor
    // is left as it is.
    if (FBeforeScript->GetEditorText() != FTable.FScriptBeforeCreate)
        FBeforeScript->SetEditorText(FTable.FScriptBeforeCreate);
    if (FAfterScript->GetEditorText() != FTable.FScriptAfterCreate)
        FAfterScript->SetEditorText(FTable.FScriptAfterCreate);
}

void TfrmTableEditor::NameLeft() {
    const QString name = edName->text();
    const QString schema = cbSchema->currentText();
    // Returns early when neither box changed, for example when focus merely passes through the
    // name box.
    if (name == FSession.NameText && schema == FSession.SchemaText) return;
    FSession.NameText = name;
    FSession.SchemaText = schema;
    // After ApplyName, the title and the key, check and trigger lists are refreshed so they show
    // whatever the rename changed.
    FSession.ApplyName();
    setWindowTitle(FSession.Title());
    FillKeys();
    FillChecks();
    FillTriggers();
}

int TfrmTableEditor::CurrentRow() const {
    const QModelIndex current = gridColumns->currentIndex();
    // Returns -1 when the grid has no current cell. Callers treat that as no column.
    return current.isValid() ? current.row() : -1;
}

// Returns the schema's data type names followed by each domain name prefixed with '@'; a domain
// MONEY is offered as "@MONEY". With neither a schema nor domains the list is empty.
QStringList TfrmTableEditor::DataTypeChoices() const {
    QStringList names;
    if (const TSchema* schema = FTable.Designer()->Schema())
        for (const TDataTypeDef* def : schema->GetDataTypeDefs())
            names << def->FName;
    if (const TDomains* domains = FTable.Designer()->Domains())
        for (int i = 0; i < domains->Count(); ++i)
            names << u'@' + domains->Item(i)->GetName();
    return names;
}

void TfrmTableEditor::CurrentColumnChanged() {
    const int row = CurrentRow();
    // The row is checked against the table's column count because the grid can briefly point past
    // it during a reload.
    const TColumn* column =
        row >= 0 && row < FTable.Columns()->Count() ? FTable.Columns()->Item(row) : nullptr;
    if (!column) {
        // Without a column, the panel is cleared with no definition and empty values, and the
        // title is reset.
        FParameters->Load(static_cast<const TDataTypeDef*>(nullptr), TInputFieldValues());
        gbParameters->setTitle(QStringLiteral("Column Properties"));
        return;
    }
    const TDataTypeDef* def = column->GetDataTypeDefObject();
    // Shows the definition name in the title, for example "Column Properties   [ VARCHAR ]", or an
    // UNKNOWN marker when the column's type has no definition.
    gbParameters->setTitle(QStringLiteral("Column Properties") +
                           (def ? QStringLiteral("   [ ") + def->FName + QStringLiteral(" ]")
                                : QStringLiteral("   [ -- UNKNOWN -- ]")));
    FParameters->Load(column->GetDataTypeDefObject(), column->GetDataTypeDefValues());
    FParameters->setEnabled(!column->Domain()); // a domain's values are the domain's
}

// Writes the panel's values into the current column. Domain columns are skipped, matching the
// disabled panel.
void TfrmTableEditor::ParametersEdited() {
    const int row = CurrentRow();
    if (row < 0) return;
    TColumn* column = FTable.Columns()->Item(row);
    if (column->Domain()) return;
    FParameters->Store(column->DataTypeDefValues());
}

// Reloads the grid model, selects the given row, and refills the key list, since column changes
// can affect keys.
void TfrmTableEditor::ColumnsChanged(int Current) {
    FColumnModel->Reload();
    gridColumns->SelectRow(Current);
    FillKeys();
}

void TfrmTableEditor::FillKeys() {
    // Rebuilt from scratch each time. Each row keeps a pointer to its key for Selected, invalid
    // keys get a warning icon, and the first row becomes current.
    lvKeys->clear();
    const TIndexKeys& keys = *FTable.IndexKeys();
    for (int i = 0; i < keys.Count(); ++i) {
        TIndexKey* key = keys.Item(i);
        auto* item = new QTreeWidgetItem(
            lvKeys, {key->GetName(), key->KeyType(), key->Columns().join(QStringLiteral(", "))});
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(key));
        if (!key->Valid()) item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    // Name and kind are read whole ("UNIQUE CONSTRAINT"); the column list takes what is left.
    lvKeys->resizeColumnToContents(0);
    lvKeys->resizeColumnToContents(1);
    if (lvKeys->topLevelItemCount() > 0) lvKeys->setCurrentItem(lvKeys->topLevelItem(0));
}

void TfrmTableEditor::FillChecks() {
    // A null list means the page was not built for this schema.
    if (!lvChecks) return;
    lvChecks->clear();
    const TCheckConstraints& checks = *FTable.CheckConstraints();
    for (int i = 0; i < checks.Count(); ++i) {
        TCheckConstraint* check = checks.Item(i);
        auto* item = new QTreeWidgetItem(lvChecks, {check->GetName(), check->FDescription});
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(check));
        if (!check->IsValid()) item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    if (lvChecks->topLevelItemCount() > 0) lvChecks->setCurrentItem(lvChecks->topLevelItem(0));
}

void TfrmTableEditor::FillTriggers() {
    if (!lvTriggers) return;
    lvTriggers->clear();
    const TTriggers& triggers = *FTable.Triggers();
    for (int i = 0; i < triggers.Count(); ++i) {
        TTrigger* trigger = triggers.Item(i);
        auto* item = new QTreeWidgetItem(
            lvTriggers,
            {trigger->GetName(), trigger->FExportScript ? QStringLiteral("Generate") : QStringLiteral("-"),
             trigger->FDesc});
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(trigger));
        if (!trigger->IsValid()) item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    }
    if (lvTriggers->topLevelItemCount() > 0) lvTriggers->setCurrentItem(lvTriggers->topLevelItem(0));
}

void TfrmTableEditor::FillVariables() {
    // Blocks itemChanged during the rebuild so repopulating does not write values back to the
    // session.
    const QSignalBlocker block(FVariableRows);
    const int current = gridVariables->currentIndex().row();
    FVariableRows->setRowCount(0);
    for (const TVariablesSession::TRow& row : FVariables.Rows()) {
        auto* name = new QStandardItem(row.Name);
        name->setEditable(false);
        FVariableRows->appendRow({name, new QStandardItem(row.Value)});
    }
    // Keeps the previous row clamped into range: a previous row 5 with 3 rows left selects row 2,
    // and no previous row (-1) selects row 0.
    gridVariables->SelectRow(std::max(0, std::min(current, FVariableRows->rowCount() - 1)));
}

// ---------------------------------------------------------------------------------------------------
// Column commands

void TfrmTableEditor::NewColumn(TRowPlace Place) {
    // Commits a pending cell edit before the rows shift, so the typed text lands on the intended
    // column.
    gridColumns->CommitEdit();
    const int row = CurrentRow();
    TColumn* column = FSession.NewColumn(row, Place);
    // The session decides where the new column goes, relative to the current row and Place. Its
    // index is looked up afterwards, and the name cell opens for editing.
    const int at = FTable.Columns()->IndexOf(column);
    ColumnsChanged(at);
    gridColumns->setCurrentIndex(FColumnModel->index(at, TColumnGridModel::gcName));
    gridColumns->edit(FColumnModel->index(at, TColumnGridModel::gcName));
}

void TfrmTableEditor::CopyColumn() {
    const int row = CurrentRow();
    if (row < 0) return;
    FSession.CopyColumn(row);
    // Selects the row right after the source; copying row 2 selects row 3.
    ColumnsChanged(row + 1);
}

void TfrmTableEditor::DeleteColumn() {
    const int row = CurrentRow();
    if (row < 0) return;
    // A refusal from the session is shown and stops the delete before any confirmation is asked.
    if (const std::optional<QString> refusal = FSession.DeleteRefusal(row)) {
        ShowMessage(*refusal);
        return;
    }
    if (!Confirm(QStringLiteral("Delete column \"%1\"?").arg(FTable.Columns()->Item(row)->GetName()))) return;
    FSession.DeleteColumn(row);
    // Keeps the selection in range: deleting row 3 of 4 selects row 2.
    ColumnsChanged(std::min(row, FTable.Columns()->Count() - 1));
    // Checks and triggers are refilled because a column deletion can change them.
    FillChecks();
    FillTriggers();
}

void TfrmTableEditor::MoveColumn(int Delta) {
    const int row = CurrentRow();
    // Nothing happens when there is no current row or the session rejects the move, for example
    // past either end.
    if (row < 0 || !FSession.MoveColumn(row, Delta)) return;
    const int column = gridColumns->currentIndex().column();
    FColumnModel->Reload();
    // Follows the moved column to row + Delta and keeps the same grid column.
    gridColumns->setCurrentIndex(FColumnModel->index(row + Delta, column));
}

void TfrmTableEditor::ImportColumns() {
    TfrmImportColumns dialog(FContext.OtherTables, this);
    if (RunEditor(dialog) != QDialog::Accepted) return;
    FSession.ImportColumns(dialog.Chosen());
    // Selects the last column after the import.
    ColumnsChanged(FTable.Columns()->Count() - 1);
}

void TfrmTableEditor::AddRepositoryColumns() {
    const TSchema* schema = FTable.Designer()->Schema();
    // The repository dialog needs a schema; without one the command does nothing.
    if (!schema) return;
    TfrmDatatypeSelect dialog(*schema, Options().RepositoryFolder, true, this);
    if (RunEditor(dialog) != QDialog::Accepted) return;
    FSession.AddRepositoryColumns(dialog.Selected());
    ColumnsChanged(FTable.Columns()->Count() - 1);
}

// ---------------------------------------------------------------------------------------------------
// Keys, check constraints, triggers

void TfrmTableEditor::NewKey() {
    // The session creates the key before the editor opens. Cancelling deletes it from the table's
    // key list again.
    TIndexKey* key = FSession.NewKey();
    TfrmIndexKeyEditor editor(FTable, *key, Options(), this);
    // The sub-editor reports and asks through this dialog's message and confirm hooks.
    editor.ShowMessage = ShowMessage;
    editor.Confirm = Confirm;
    if (RunEditor(editor) != QDialog::Accepted) {
        FTable.IndexKeys()->Delete(key);
    } else {
        FSession.KeyEdited(*key);
        FSession.SortLists();
    }
    // Reloads the column grid as well as the key list, since a key edit can change what the grid's
    // primary-key column shows.
    ColumnsChanged(CurrentRow());
}

void TfrmTableEditor::EditKey() {
    TIndexKey* key = Selected<TIndexKey>(lvKeys);
    if (!key) return;
    TfrmIndexKeyEditor editor(FTable, *key, Options(), this);
    editor.ShowMessage = ShowMessage;
    editor.Confirm = Confirm;
    // Cancel leaves the key untouched and the lists as they were. On acceptance the session
    // records the edit and re-sorts its lists.
    if (RunEditor(editor) != QDialog::Accepted) return;
    FSession.KeyEdited(*key);
    FSession.SortLists();
    ColumnsChanged(CurrentRow());
}

void TfrmTableEditor::DeleteKey() {
    TIndexKey* key = Selected<TIndexKey>(lvKeys);
    if (!key || !Confirm(QStringLiteral("Delete index/key \"%1\"?").arg(key->GetName()))) return;
    FSession.DeleteKey(key);
    FillKeys();
}

void TfrmTableEditor::NewCheck() {
    // As with keys, a cancelled new constraint is removed again through the session. An accepted
    // one is sorted into place.
    TCheckConstraint* check = FSession.NewCheckConstraint();
    TfrmCheckConstraintEditor editor(FTable, *check, Options(), this);
    editor.ShowMessage = ShowMessage;
    if (RunEditor(editor) != QDialog::Accepted)
        FSession.DeleteCheckConstraint(check);
    else
        FSession.SortLists();
    FillChecks();
}

void TfrmTableEditor::EditCheck() {
    TCheckConstraint* check = Selected<TCheckConstraint>(lvChecks);
    if (!check) return;
    TfrmCheckConstraintEditor editor(FTable, *check, Options(), this);
    editor.ShowMessage = ShowMessage;
    // The list is refilled even after Cancel.
    if (RunEditor(editor) == QDialog::Accepted) FSession.SortLists();
    FillChecks();
}

void TfrmTableEditor::DeleteCheck() {
    TCheckConstraint* check = Selected<TCheckConstraint>(lvChecks);
    if (!check || !Confirm(QStringLiteral("Delete constraint \"%1\"?").arg(check->GetName()))) return;
    FSession.DeleteCheckConstraint(check);
    FillChecks();
}

void TfrmTableEditor::NewTrigger() {
    // Called before the trigger is created, since trigger editing reaches beyond this table to
    // counters and other tables' triggers.
    if (FContext.ReachBeyondTable) FContext.ReachBeyondTable(); // counters and other tables' triggers
    TTrigger* trigger = FSession.NewTrigger();
    TfrmTriggerEditor editor(FTable, *trigger, Options(), this);
    editor.ShowMessage = ShowMessage;
    // Passes the context's counter editor on to the trigger editor.
    editor.EditCounter = FContext.EditCounter;
    if (RunEditor(editor) != QDialog::Accepted)
        FSession.DeleteTrigger(trigger);
    else
        FSession.SortLists();
    FillTriggers();
}

void TfrmTableEditor::EditTrigger() {
    TTrigger* trigger = Selected<TTrigger>(lvTriggers);
    if (!trigger) return;
    if (FContext.ReachBeyondTable) FContext.ReachBeyondTable();
    TfrmTriggerEditor editor(FTable, *trigger, Options(), this);
    editor.ShowMessage = ShowMessage;
    editor.EditCounter = FContext.EditCounter;
    if (RunEditor(editor) == QDialog::Accepted) FSession.SortLists();
    FillTriggers();
}

void TfrmTableEditor::DeleteTrigger() {
    TTrigger* trigger = Selected<TTrigger>(lvTriggers);
    if (!trigger || !Confirm(QStringLiteral("Delete trigger \"%1\"?").arg(trigger->GetName()))) return;
    FSession.DeleteTrigger(trigger);
    FillTriggers();
}

// ---------------------------------------------------------------------------------------------------
// Variables

void TfrmTableEditor::NewVariable() {
    const std::optional<QString> name = AskVariableName(QString());
    if (!name) return;
    // AddVariable returns a message when the name is refused. The message is shown and the grid is
    // left as it was.
    if (const std::optional<QString> error = FVariables.AddVariable(*name)) {
        ShowMessage(*error);
        return;
    }
    FillVariables();
    // The new variable is the last row, so it is selected.
    gridVariables->SelectRow(int(FVariables.Rows().size()) - 1);
}

void TfrmTableEditor::RenameVariable() {
    const int row = gridVariables->currentIndex().row();
    // The current row is checked against the session's rows before indexing them.
    if (row < 0 || size_t(row) >= FVariables.Rows().size()) return;
    const std::optional<QString> name = AskVariableName(FVariables.Rows()[size_t(row)].Name);
    if (!name) return;
    // A refused rename shows its message and keeps the old name.
    if (const std::optional<QString> error = FVariables.RenameVariable(row, *name)) {
        ShowMessage(*error);
        return;
    }
    FillVariables();
}

void TfrmTableEditor::DeleteVariable() {
    const int row = gridVariables->currentIndex().row();
    if (row < 0 || size_t(row) >= FVariables.Rows().size()) return;
    if (!Confirm(QStringLiteral("Delete variable \"%1\"?").arg(FVariables.Rows()[size_t(row)].Name))) return;
    FVariables.DeleteVariable(row);
    FillVariables();
}

// ---------------------------------------------------------------------------------------------------
// OK

bool TfrmTableEditor::CheckInput() {
    // Commits pending cell edits and copies the name, schema and script texts into the session and
    // table. A value still in an editor, or a name whose editingFinished has not fired, is then
    // checked too.
    gridColumns->CommitEdit();
    gridVariables->CommitEdit();
    FSession.NameText = edName->text();
    FSession.SchemaText = cbSchema->currentText();
    ScriptsToTable();
    const std::optional<TEditError> error = FSession.Check();
    if (!error) return true;
    // On error the dialog returns to the first page, then looks up the control named in the error
    // and focuses it.
    FPages->setCurrentIndex(0);
    QWidget* control = findChild<QWidget*>(error->Control);
    // The check and trigger lists have no object names, so findChild cannot find them; their names
    // in the error are mapped to the lists here.
    if (error->Control == u"lvChecks") control = lvChecks;
    if (error->Control == u"lvTriggers") control = lvTriggers;
    Fail(error->Message, control, FPages);
    return false;
}

void TfrmTableEditor::WriteBack() {
    // Scripts are copied again in case the script page was still showing.
    ScriptsToTable();
    FTable.FStorage = FStorage->GetEditorText();
    FTable.SetComment(edComments->toPlainText());
    FSession.Write();
    // ReachBeyondTable is called only when the variables have logged changes, and it runs before
    // those changes are written.
    if (!FVariables.Log().isEmpty() && FContext.ReachBeyondTable) FContext.ReachBeyondTable();
    FVariables.Write();
    FBox.Generate = cbGenerate->isChecked();
}
