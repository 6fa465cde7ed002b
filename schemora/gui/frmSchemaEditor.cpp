/*
 * Main window of the schema editor: six tabs over one TSchemaEditState, which FState owns and
 * replaces on each successful open. Each plain control writes its edits straight into the state
 * from its change signal, unless FLoading is set; LoadTabs and the fill methods set it while they
 * push the state into the controls. The Datatypes panel and both input field editors keep their
 * edits in their controls until committed, so changing tab, saving, opening and closing call
 * CommitEditors first. Save asks the state for its first failing check and takes the user to that
 * tab and field. Questions, the restart notice and the help viewer go through FPrompts, FInform
 * and FOpenUrl.
 */
#include "frmSchemaEditor.h"

#include "InputFieldEditor.h"
#include "frmTestDataType.h"
#include "ui/Buttons.h"
#include "ui/EditGrid.h"

#include "foundation/Errors.h"
#include "foundation/Paths.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These come after an empty choice and before the schema's auto-increment types in the
// Auto-Increment Type drop-down.
const QString kAutoIncMarkers[] = {QStringLiteral("#SERIAL#"), QStringLiteral("#IDENTITY#"),
                                   QStringLiteral("#TRIGGER#")};

// A drop-down whose choices are made when it opens (the current data type names).
class TLiveCombo : public QComboBox {
public:
    // Editable with NoInsert: the typed text is the value, and typing never adds an entry to the
    // list.
    TLiveCombo(std::function<QStringList()> Choices, QWidget* Parent)
        : QComboBox(Parent), FChoices(std::move(Choices)) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    // Refills the choices each time the list opens, so names added or renamed since then show up;
    // clear() empties the edit text, which is why the text is saved and set back.
    void showPopup() override {
        const QString text = currentText();
        clear();
        addItems(FChoices());
        setEditText(text);
        QComboBox::showPopup();
    }

private:
    std::function<QStringList()> FChoices;
};

// Grid cells show a template on one line: each line break becomes a spaced arrow sign, so "A\nB"
// shows as "A", arrow, "B". The state keeps the real breaks.
QString OneLine(const QString& Text) {
    return QString(Text).replace(u'\n', QStringLiteral(" \u21b5 "));
}

} // namespace

TfrmSchemaEditor::TfrmSchemaEditor(QWidget* Parent)
    : QMainWindow(Parent), FDefaults(TDefaultInputs::Standard()), FRootFolder(QDir::homePath()) {
    // FPrompts starts from the standard dialogs; only Ask is replaced, so the unsaved-changes
    // question offers Save, Discard and Cancel.
    FPrompts = TWindowPrompts::Dialogs();
    FPrompts.Ask = [](QWidget* parent, const QString& question, bool) {
        // Save maps to Yes and Discard to No; Escape, closing the box and any other answer count
        // as Cancel. The third argument is ignored.
        switch (QMessageBox::question(parent, Title(), question,
                                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                      QMessageBox::Save)) {
        case QMessageBox::Save:
            return TWindowPrompts::TAnswer::Yes;
        case QMessageBox::Discard:
            return TWindowPrompts::TAnswer::No;
        default:
            return TWindowPrompts::TAnswer::Cancel;
        }
    };
    FInform = [](QWidget* parent, const QString& message) {
        QMessageBox::information(parent, Title(), message);
    };
    FOpenUrl = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };

    FTabs = new QTabWidget(this);
    // Tabs are added in TSchemaTab order, because the handlers and ShowProblem switch tabs by
    // int(TSchemaTab).
    FTabs->addTab(BuildGlobals(), QStringLiteral("&Globals"));
    FTabs->addTab(BuildDatatypes(), QStringLiteral("&Datatypes"));
    FTabs->addTab(BuildAutoIncrement(), QStringLiteral("&Auto-Increment"));
    FTabs->addTab(BuildSequences(), QStringLiteral("Se&quences"));
    FTabs->addTab(BuildScripts(), QStringLiteral("Sc&ripts"));
    FTabs->addTab(BuildAdoTypes(), QStringLiteral("AD&O Types"));
    // Leaving the Datatypes tab leaves its editor: the definition is written back (or kept for mending).
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (FLoading || !FState) return;
        // Changing to any tab other than Datatypes commits both editors; on a refusal, which the
        // user has already been told about, the window goes back to Datatypes.
        if (index != int(TSchemaTab::Datatypes) && !CommitEditors()) {
            FTabs->setCurrentIndex(int(TSchemaTab::Datatypes));
            return;
        }
        // Data type names may have changed while the tab was away, so every ADO row is recoloured.
        if (index == int(TSchemaTab::AdoTypes))
            for (int row = 0; row < FAdoGrid->rowCount(); ++row)
                PaintAdoRow(row);
    });
    setCentralWidget(FTabs);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar* bar = addToolBar(QStringLiteral("File"));
    bar->setObjectName(QStringLiteral("fileToolBar"));
    // Captures file by reference, so it is used only while the constructor runs.
    auto action = [&](const QString& name, const QString& text, const QKeySequence& keys, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        file->addAction(a);
        return a;
    };
    bar->addAction(action(QStringLiteral("actOpen"), QStringLiteral("&Open..."),
                          QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenClick(); }));
    bar->addAction(action(QStringLiteral("actSave"), QStringLiteral("&Save"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveClick(); }));
    file->addSeparator();
    // Quit goes through close(), so closeEvent asks about unsaved edits.
    action(QStringLiteral("actQuit"), QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
           [this] { close(); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    auto* helpAction = new QAction(QStringLiteral("&Help"), this);
    helpAction->setObjectName(QStringLiteral("actHelp"));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpAction, &QAction::triggered, this, [this] { HelpClick(); });
    help->addAction(helpAction);
    bar->addAction(helpAction);

    // Nothing can be edited until a file is loaded; Load enables the tabs.
    FTabs->setEnabled(false);
    UpdateTitle();
    resize(900, 640);
}

TfrmSchemaEditor::~TfrmSchemaEditor() = default;

QString TfrmSchemaEditor::Title() {
    return QStringLiteral("Entiva - Schema Editor");
}

void TfrmSchemaEditor::UpdateTitle() {
    setWindowTitle(FState ? Title() + QStringLiteral(" - ") + QFileInfo(FState->FileName()).fileName()
                          : Title());
    // The action is found by its object name; Save is enabled only while a file is open.
    if (QAction* save = findChild<QAction*>(QStringLiteral("actSave"))) save->setEnabled(FState != nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Building the tabs

QLineEdit* TfrmSchemaEditor::ConfigEdit(const QString& Key) {
    auto* edit = new QLineEdit(this);
    // The object name is the CONFIG key: LoadTabs reads Config by it, and ShowProblem focuses a
    // failing key by it.
    edit->setObjectName(Key);
    connect(edit, &QLineEdit::textChanged, this, [this, Key](const QString& text) {
        // FLoading skips the setText calls of LoadTabs, so only the user's typing reaches the
        // state.
        if (!FLoading && FState) FState->Config[Key] = text;
    });
    FConfigControls << edit;
    return edit;
}

QCheckBox* TfrmSchemaEditor::ConfigCheck(const QString& Key, const QString& Caption) {
    auto* box = new QCheckBox(Caption, this);
    box->setObjectName(Key);
    connect(box, &QCheckBox::toggled, this, [this, Key](bool on) {
        // Stored as "1" or "0" through SetBool.
        if (!FLoading && FState) FState->SetBool(Key, on);
    });
    FConfigControls << box;
    return box;
}

QWidget* TfrmSchemaEditor::BuildGlobals() {
    auto* page = new QWidget(this);
    FSchemaName = new QLineEdit(page);
    // Named like the Field of a schema name problem, so ShowProblem can focus it.
    FSchemaName->setObjectName(QStringLiteral("schema_name"));
    connect(FSchemaName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!FLoading && FState) FState->SchemaName = text;
    });
    auto group = [&](const QString& caption, const QList<QWidget*>& boxes) {
        auto* g = new QGroupBox(caption, page);
        auto* l = new QVBoxLayout(g);
        for (QWidget* w : boxes)
            l->addWidget(w);
        l->addStretch();
        return g;
    };
    QGroupBox* domains = group(QStringLiteral("Domains"),
                               {ConfigCheck("domains", "Use do&mains"),
                                ConfigCheck("domaincheckconstraint", "Enable domain check constraints"),
                                ConfigCheck("domaindefaultconstraint", "Enable domain default constraints")});
    QGroupBox* elements = group(
        QStringLiteral("Elements"),
        {ConfigCheck("use_schemas", "Use sc&hemata"), ConfigCheck("use_triggers", "Use table &triggers"),
         ConfigCheck("use_views", "Use &views"),
         ConfigCheck("use_check_constraints", "Use table check constraints"),
         ConfigCheck("use_sequences", "Use se&quences"), ConfigCheck("use_generators", "Use generators")});

    auto* other = new QGroupBox(QStringLiteral("Other"), page);
    FDefaultDatatype =
        new TLiveCombo([this] { return FState ? FState->DataTypeNames() : QStringList(); }, other);
    FDefaultDatatype->setObjectName(QStringLiteral("default_datatype"));
    // Any typed text is stored, including one that names no data type.
    connect(FDefaultDatatype, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!FLoading && FState) FState->Config[QStringLiteral("default_datatype")] = text;
    });
    FConfigControls << FDefaultDatatype;
    QLineEdit* maxName = ConfigEdit(QStringLiteral("max_name_length"));
    // Accepts digits only, and also accepts an empty text.
    maxName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), maxName));
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow(QStringLiteral("Default data t&ype"), FDefaultDatatype);
    otherForm->addRow(QStringLiteral("Max. object &name length"), maxName);

    auto* keys = new QGroupBox(QStringLiteral("Foreign keys"), page);
    auto* keysForm = new QFormLayout(keys);
    keysForm->addRow(ConfigCheck("use_foreignkeys", "Use &foreign key constraints"));
    keysForm->addRow(QStringLiteral("Referential integrity on &update"), ConfigEdit("ref_int_onupdate"));
    keysForm->addRow(QStringLiteral("Referential integrity on de&lete"), ConfigEdit("ref_int_ondelete"));

    auto* indexes = new QGroupBox(QStringLiteral("Indexes"), page);
    auto* indexForm = new QFormLayout(indexes);
    indexForm->addRow(QStringLiteral("&Index types"), ConfigEdit("index_types"));
    indexForm->addRow(ConfigCheck("index_keyorder", "Index sorting on column level"));
    indexForm->addRow(ConfigCheck("index_keylength", "Index key length configuration"));
    indexForm->addRow(ConfigCheck("constraint_keyorder", "Constraint sorting on column level"));
    FIndexOptions = new QPlainTextEdit(indexes);
    // Not in FConfigControls: index options are kept in IndexOptions, not in Config.
    FIndexOptions->setObjectName(QStringLiteral("INDEX_OPTIONS"));
    FIndexOptions->setTabChangesFocus(true);
    FIndexOptions->setMaximumHeight(90);
    connect(FIndexOptions, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLoading && FState) FState->IndexOptions = FIndexOptions->toPlainText();
    });
    indexForm->addRow(QStringLiteral("Index o&ptions"), FIndexOptions);

    auto* routines = new QGroupBox(QStringLiteral("Routine Types"), page);
    auto* routineLayout = new QVBoxLayout(routines);
    const QString captions[] = {QStringLiteral("Functions"), QStringLiteral("Procedures"),
                                QStringLiteral("Packages")};
    // Checkbox i stands for RoutineKinds()[i], so the captions follow that order.
    for (int i = 0; i < 3; ++i) {
        FRoutineKinds[i] = new QCheckBox(captions[i], routines);
        connect(FRoutineKinds[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!FLoading && FState) FState->SetRoutineKind(TSchemaEditState::RoutineKinds()[i], on);
        });
        routineLayout->addWidget(FRoutineKinds[i]);
    }
    routineLayout->addWidget(ConfigCheck("use_routines", "Use r&outines"));
    routineLayout->addStretch();

    auto* grid = new QGridLayout(page);
    auto* nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("&Schema name"), FSchemaName);
    grid->addLayout(nameRow, 0, 0, 1, 3);
    grid->addWidget(domains, 1, 0);
    grid->addWidget(elements, 1, 1);
    grid->addWidget(routines, 1, 2);
    grid->addWidget(other, 2, 0);
    grid->addWidget(keys, 2, 1, 1, 2);
    grid->addWidget(indexes, 3, 0, 1, 3);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    // An empty stretching row keeps the groups at the top.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TfrmSchemaEditor::BuildDatatypes() {
    auto* page = new QWidget(this);
    FTypeList = new QTreeWidget(page);
    FTypeList->setObjectName(QStringLiteral("datatypeList"));
    FTypeList->setHeaderLabels({QStringLiteral("Datatype"), QStringLiteral("Definition")});
    FTypeList->setRootIsDecorated(false);
    connect(FTypeList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem* previous) {
                if (FLoading) return;
                // The def pointer is read before committing, because a commit that changes the
                // type rebuilds the list and deletes item. On a refusal the list is rebuilt around
                // the type being edited, which moves the selection back to it.
                auto* wanted =
                    item ? static_cast<TDataTypeDef*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
                if (previous && !CommitDataType()) {
                    FillDataTypes(FCurrentType);
                    return;
                }
                FillDataTypes(wanted);
            });
    auto* insert = PlainButton(QStringLiteral("Insert"), page, [this] {
        // Commits first; nullptr makes a new type rather than a copy, which is then shown with its
        // name selected for typing.
        if (!CommitDataType()) return;
        FillDataTypes(FState->DataTypes.CreateDataTypeDef(nullptr));
        DataTypeChanged();
        FTypeName->setFocus();
        FTypeName->selectAll();
    });
    FTypeCopy = PlainButton(QStringLiteral("Copy"), page, [this] {
        // Copies the current type after committing its edits, so the copy holds what the controls
        // show.
        if (!CommitDataType() || !FCurrentType) return;
        FillDataTypes(FState->DataTypes.CreateDataTypeDef(FCurrentType));
        DataTypeChanged();
    });
    FTypeDelete = PlainButton(QStringLiteral("Delete"), page, [this] {
        // No commit, since the type is removed anyway. FCurrentType is cleared before the def is
        // destroyed so nothing later reads it, and afterwards no type is shown.
        if (!FCurrentType) return;
        TDataTypeDef* def = FCurrentType;
        FCurrentType = nullptr;
        FState->DataTypes.DestroyDataTypeDef(def);
        FillDataTypes(nullptr);
        DataTypeChanged();
    });
    FTypeTest = PlainButton(QStringLiteral("Test"), page, [this] {
        // Commits first, so the test dialog gets the type as the controls show it.
        if (!CommitDataType() || !FCurrentType) return;
        TfrmTestDataType dialog(*FCurrentType, this);
        dialog.exec();
    });
    insert->setObjectName(QStringLiteral("datatypeInsert"));
    FTypeCopy->setObjectName(QStringLiteral("datatypeCopy"));
    FTypeDelete->setObjectName(QStringLiteral("datatypeDelete"));
    FTypeTest->setObjectName(QStringLiteral("datatypeTest"));
    // Insert and Delete on the list do what the buttons do.
    connect(new QShortcut(QKeySequence(Qt::Key_Insert), FTypeList, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, insert, &QPushButton::click);
    // click() does nothing on a disabled button, so the Delete key has no effect when no type is
    // current.
    connect(new QShortcut(QKeySequence::Delete, FTypeList, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, FTypeDelete, &QPushButton::click);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {insert, FTypeCopy, FTypeDelete, FTypeTest})
        buttons->addWidget(b);
    buttons->addStretch();

    FTypePanel = new QWidget(page);
    FTypeName = new QLineEdit(FTypePanel);
    FTypeName->setObjectName(QStringLiteral("datatypeName"));
    FTypeTemplate = new QLineEdit(FTypePanel);
    FTypeTemplate->setObjectName(QStringLiteral("datatypeTemplate"));
    FTypeOptions = new QLineEdit(FTypePanel);
    FTypeOptions->setObjectName(QStringLiteral("datatypeOptions"));
    FTypeOptions->setPlaceholderText(QStringLiteral("Start option field with [#] to override template"));
    FTypeOptions->setToolTip(FTypeOptions->placeholderText());
    FTypeForeignKey =
        new TLiveCombo([this] { return QStringList(QString()) + FState->DataTypeNames(); }, FTypePanel);
    FTypeForeignKey->setObjectName(QStringLiteral("datatypeForeignKey"));
    FTypeAutoIncrement = new TLiveCombo(
        [this] {
            // The choices are empty, the three markers, then each data type that ListAutoIncTypes
            // returns.
            QStringList choices = {QString(), kAutoIncMarkers[0], kAutoIncMarkers[1], kAutoIncMarkers[2]};
            for (const TDataTypeDef* def : FState->DataTypes.ListAutoIncTypes())
                choices << def->FName;
            return choices;
        },
        FTypePanel);
    FTypeAutoIncrement->setObjectName(QStringLiteral("datatypeAutoIncrement"));
    FTypeFields = new TInputFieldEditor(FDefaults, FTypePanel);
    FTypeFields->setObjectName(QStringLiteral("datatypeFields"));
    // Field edits change the type's definition text, so its row in the list is refreshed.
    connect(FTypeFields, &TInputFieldEditor::edited, this, [this] { DataTypeChanged(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data&type"), FTypeName);
    form->addRow(QStringLiteral("T&emplate"), FTypeTemplate);
    form->addRow(QStringLiteral("O&ptions"), FTypeOptions);
    form->addRow(QStringLiteral("&Foreign Key Type"), FTypeForeignKey);
    form->addRow(QStringLiteral("A&uto-Increment Type"), FTypeAutoIncrement);
    auto* panel = new QVBoxLayout(FTypePanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(form);
    panel->addWidget(FTypeFields, 1);

    auto* left = new QWidget(page);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(FTypeList);
    leftLayout->addLayout(buttons);
    auto* split = new QSplitter(page);
    split->addWidget(left);
    split->addWidget(FTypePanel);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
    return page;
}

QWidget* TfrmSchemaEditor::BuildAutoIncrement() {
    auto* page = new QWidget(this);
    QLineEdit* count = ConfigEdit(QStringLiteral("auto_increment_count"));
    count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), count));
    FTriggerCode = new QPlainTextEdit(page);
    FTriggerCode->setObjectName(QStringLiteral("auto_increment_trigger_code"));
    FTriggerCode->setTabChangesFocus(true);
    // The text keeps its line breaks as "\n", which is how Config holds the trigger code.
    connect(FTriggerCode, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLoading && FState)
            FState->Config[QStringLiteral("auto_increment_trigger_code")] = FTriggerCode->toPlainText();
    });
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Maximum number of auto-increments per table"), count);
    form->addRow(QStringLiteral("Auto-increment &identity code"),
                 ConfigEdit(QStringLiteral("auto_increment_identity_code")));
    form->addRow(QStringLiteral("Auto-increment &trigger code"), FTriggerCode);
    return page;
}

QWidget* TfrmSchemaEditor::BuildSequences() {
    auto* page = new QWidget(this);
    FSequenceKind = new QComboBox(page);
    FSequenceKind->setObjectName(QStringLiteral("sequenceKind"));
    FSequenceKind->addItems({QStringLiteral("Sequence"), QStringLiteral("Generator")});
    FSequenceFields = new TInputFieldEditor(FDefaults, page);
    FSequenceFields->setObjectName(QStringLiteral("sequenceFields"));
    connect(FSequenceKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FLoading || !FState) return;
        // Only the two kinds are known; any other index is reported and changes nothing.
        if (index != 0 && index != 1) {
            FPrompts.ShowError(this, QStringLiteral("Unknown AI identifier."));
            return;
        }
        // The edits of the kind shown stay with it.
        if (!FSequenceFields->Commit()) {
            // A refused commit keeps the kind shown; the blocker stops this reset from running the
            // handler again.
            const QSignalBlocker block(FSequenceKind);
            FSequenceKind->setCurrentIndex(int(FState->ShownKind()));
            return;
        }
        // The order matters: the commit has written the controls into ShownFields, which ShowKind
        // keeps in that kind's text before it shows the other kind.
        FState->ShowKind(TSequenceKind(index));
        FSequenceFields->SetFields(&FState->ShownFields());
    });
    auto* row = new QFormLayout;
    row->addRow(QStringLiteral("&Kind"), FSequenceKind);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(FSequenceFields, 1);
    return page;
}

QWidget* TfrmSchemaEditor::BuildScripts() {
    auto* page = new QWidget(this);
    auto* control = new QGroupBox(QStringLiteral("Control"), page);
    auto* controlForm = new QGridLayout(control);
    const std::pair<const char*, const char*> keys[] = {{"identquotestart", "Identifier Quote &Start"},
                                                        {"identquoteend", "Identifier Quote &End"},
                                                        {"term", "Statement &Terminator"},
                                                        {"commentbegin", "Comment &Begin"},
                                                        {"commentend", "Comment E&nd"}};
    int column = 0;
    // Each key gets a column, with its label on row 0 and its edit on row 1; the buddy gives the
    // label's mnemonic its target.
    for (const auto& [key, caption] : keys) {
        QLineEdit* edit = ConfigEdit(QString::fromLatin1(key));
        auto* label = new QLabel(QString::fromLatin1(caption), control);
        label->setBuddy(edit);
        controlForm->addWidget(label, 0, column);
        controlForm->addWidget(edit, 1, column++);
    }
    FScriptGrid = new QTableWidget(int(TSchemaEditState::ScriptKeys().size()), 2, page);
    FScriptGrid->setObjectName(QStringLiteral("scriptGrid"));
    FScriptGrid->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Template")});
    // The grid only picks a key; the template is edited in FScriptText below it.
    FScriptGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FScriptGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FScriptGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FScriptGrid->verticalHeader()->hide();
    FScriptGrid->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < FScriptGrid->rowCount(); ++row) {
        FScriptGrid->setItem(row, 0, new QTableWidgetItem(TSchemaEditState::ScriptKeys()[row]));
        FScriptGrid->setItem(row, 1, new QTableWidgetItem);
    }
    FScriptGrid->resizeColumnToContents(0);
    FScriptText = new QPlainTextEdit(page);
    FScriptText->setObjectName(QStringLiteral("scriptText"));
    FScriptText->setTabChangesFocus(true);
    FScriptText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FScriptText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The lambda takes only the new row of currentCellChanged.
    connect(FScriptGrid, &QTableWidget::currentCellChanged, this, [this](int row) { ShowScript(row); });
    connect(FScriptText, &QPlainTextEdit::textChanged, this, [this] {
        const int row = FScriptGrid->currentRow();
        // A row below 0 means no key is chosen; FLoading skips ShowScript's own setPlainText.
        if (FLoading || !FState || row < 0) return;
        FState->Scripts[row] = FScriptText->toPlainText();
        // The row's cell follows each edit and shows it on one line.
        FScriptGrid->item(row, 1)->setText(OneLine(FState->Scripts[row]));
    });
    auto* split = new QSplitter(Qt::Vertical, page);
    split->addWidget(FScriptGrid);
    split->addWidget(FScriptText);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(control);
    layout->addWidget(split, 1);
    return page;
}

QWidget* TfrmSchemaEditor::BuildAdoTypes() {
    auto* page = new QWidget(this);
    FAdoGrid = new QTableWidget(int(TSchemaEditState::AdoTypeNames().size()), 2, page);
    FAdoGrid->setObjectName(QStringLiteral("adoGrid"));
    FAdoGrid->setHorizontalHeaderLabels({QStringLiteral("ADO type"), QStringLiteral("Datatype")});
    FAdoGrid->verticalHeader()->hide();
    FAdoGrid->horizontalHeader()->setStretchLastSection(true);
    // The Datatype column offers an empty value and the schema's data type names.
    FAdoGrid->setItemDelegateForColumn(
        1, new TComboDelegate(
               [this](const QModelIndex&) { return QStringList(QString()) + FState->DataTypeNames(); }, false,
               FAdoGrid));
    for (int row = 0; row < FAdoGrid->rowCount(); ++row) {
        auto* name = new QTableWidgetItem(TSchemaEditState::AdoTypeNames()[row]);
        // ADO type names are fixed; only the Datatype column can be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        FAdoGrid->setItem(row, 0, name);
        FAdoGrid->setItem(row, 1, new QTableWidgetItem);
    }
    FAdoGrid->resizeColumnToContents(0);
    connect(FAdoGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (FLoading || !FState || item->column() != 1) return;
        // Stored trimmed, so the file never gets surrounding spaces and the colour check sees the
        // same text.
        FState->AdoTypes[item->row()] = item->text().trimmed();
        PaintAdoRow(item->row());
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FAdoGrid);
    return page;
}

// ---------------------------------------------------------------------------------------------------
// Showing the state

void TfrmSchemaEditor::LoadTabs() {
    // FLoading keeps every change signal below from writing back into the state.
    FLoading = true;
    const TSchemaEditState& s = *FState;
    FSchemaName->setText(s.SchemaName);
    for (QWidget* control : FConfigControls) {
        // Each control's object name is its CONFIG key; an absent key gives an empty value.
        const QString value = s.Config.value(control->objectName());
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setChecked(value == u"1");
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(value);
            edit->setCursorPosition(0); // a long text shows its start
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            combo->setEditText(value);
        }
    }
    for (int i = 0; i < 3; ++i)
        FRoutineKinds[i]->setChecked(s.HasRoutineKind(TSchemaEditState::RoutineKinds()[i]));
    FIndexOptions->setPlainText(s.IndexOptions);
    FTriggerCode->setPlainText(s.Config.value(QStringLiteral("auto_increment_trigger_code")));
    // Cleared first, since it may point into the state that was replaced.
    FCurrentType = nullptr;
    // Set while FLoading is on, so the kind handler neither commits nor switches; the list is
    // handed to the editor directly.
    FSequenceKind->setCurrentIndex(int(s.ShownKind()));
    FSequenceFields->SetFields(&FState->ShownFields());
    for (int row = 0; row < FScriptGrid->rowCount(); ++row)
        FScriptGrid->item(row, 1)->setText(OneLine(s.Scripts[row]));
    for (int row = 0; row < FAdoGrid->rowCount(); ++row)
        FAdoGrid->item(row, 1)->setText(s.AdoTypes[row]);
    // Cleared before FillDataTypes and ShowScript, which set and clear FLoading themselves.
    FLoading = false;
    FillDataTypes(nullptr);
    // currentCellChanged fires only when the current cell actually changes, so ShowScript is also
    // called directly.
    FScriptGrid->setCurrentCell(0, 1);
    ShowScript(0);
    for (int row = 0; row < FAdoGrid->rowCount(); ++row)
        PaintAdoRow(row);
}

void TfrmSchemaEditor::ShowScript(int Row) {
    // FLoading stops the script textChanged handler from writing the same text back into the state
    // and the grid cell.
    if (!FState || Row < 0) return;
    FLoading = true;
    FScriptText->setPlainText(FState->Scripts[Row]);
    FLoading = false;
}

void TfrmSchemaEditor::PaintAdoRow(int Row) {
    QTableWidgetItem* item = FAdoGrid->item(Row, 1);
    const bool unknown = FState && FState->IsUnknownAdoValue(item->text().trimmed());
    // setForeground emits itemChanged; the blocker keeps the ADO handler from storing the row
    // again and recursing.
    const QSignalBlocker block(FAdoGrid);
    item->setForeground(unknown ? QBrush(Qt::red) : QBrush());
}

// ---------------------------------------------------------------------------------------------------
// Datatypes tab

void TfrmSchemaEditor::FillDataTypes(const TDataTypeDef* Current) {
    // Rebuilds the list with each def's address in its row and selects Current. A Current not in
    // the list, or nullptr, selects nothing and empties the panel. FLoading keeps the rebuild from
    // running the selection handler.
    FLoading = true;
    FTypeList->clear();
    QTreeWidgetItem* select = nullptr;
    for (int i = 0; FState && i < FState->DataTypes.Count(); ++i) {
        TDataTypeDef* def = FState->DataTypes.Def(i);
        auto* item = new QTreeWidgetItem(FTypeList, {def->FName, def->AsTemplate()});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(def)));
        if (def == Current) select = item;
    }
    FTypeList->resizeColumnToContents(0);
    FTypeList->setCurrentItem(select);
    FLoading = false;
    // const_cast is needed because ShowDataType hands the def's input fields to the editor, which
    // edits them.
    ShowDataType(select ? const_cast<TDataTypeDef*>(Current) : nullptr);
}

void TfrmSchemaEditor::ShowDataType(TDataTypeDef* Def) {
    FCurrentType = Def;
    FTypePanel->setEnabled(Def != nullptr);
    FTypeName->setText(Def ? Def->FName : QString());
    FTypeTemplate->setText(Def ? Def->FTemplate : QString());
    FTypeOptions->setText(Def ? Def->FOptions : QString());
    FTypeForeignKey->setEditText(Def ? Def->FForeignKeyType : QString());
    FTypeAutoIncrement->setEditText(Def ? Def->FAutoIncrementType : QString());
    for (QLineEdit* edit : {FTypeName, FTypeTemplate, FTypeOptions})
        edit->setCursorPosition(0);
    // The input field editor writes straight into the def's own list.
    FTypeFields->SetFields(Def ? &Def->FInputFields : nullptr);
    UpdateDataTypeButtons();
}

void TfrmSchemaEditor::UpdateDataTypeButtons() {
    for (QPushButton* b : {FTypeCopy, FTypeDelete, FTypeTest})
        b->setEnabled(FCurrentType != nullptr);
}

void TfrmSchemaEditor::DataTypeChanged() {
    // Refreshes the Definition column of the selected row from the def.
    if (QTreeWidgetItem* item = FTypeList->currentItem(); item && FCurrentType)
        item->setText(1, FCurrentType->AsTemplate());
}

// Input fields are committed first so the encoded list checked below holds them; the whole line is
// then checked with DataTypeDefinition. Returns true when no type is shown or nothing changed, and
// false after telling the user why.
bool TfrmSchemaEditor::CommitDataType() {
    if (!FCurrentType) return true;
    if (!FTypeFields->Commit()) return false;
    QString line;
    try {
        line = DataTypeDefinition(FTypeName->text(), FTypeTemplate->text(), FTypeOptions->text(),
                                  FCurrentType->FInputFields.Encode(), FTypeForeignKey->currentText(),
                                  FTypeAutoIncrement->currentText());
    } catch (const EntivaError& e) {
        FPrompts.ShowError(this, e.message());
        return false;
    }
    if (line == FCurrentType->AsTemplate()) return true;
    FCurrentType->SetTypeDef(line);
    // The re-sort moves a renamed type; FillDataTypes then rebuilds the list and reselects this
    // def.
    FState->DataTypes.DefaultSortItems();
    FillDataTypes(FCurrentType);
    return true;
}

bool TfrmSchemaEditor::CommitEditors() {
    if (!FState) return true;
    // Short-circuits: the Sequences editor is not committed when the data type is refused.
    return CommitDataType() && FSequenceFields->Commit();
}

// ---------------------------------------------------------------------------------------------------
// Commands

bool TfrmSchemaEditor::Modified() {
    // Edits still held in the editors' controls count only after a commit.
    return FState && FState->Modified();
}

void TfrmSchemaEditor::HandleArgument(const QString& Argument) {
    // A file argument is opened, asking about unsaved edits first; a folder becomes the start of
    // the Open dialog; anything else is ignored.
    const QFileInfo info(Argument);
    if (info.isFile())
        OpenFile(info.absoluteFilePath());
    else if (info.isDir())
        FRootFolder = info.absoluteFilePath();
}

// Unsaved edits: Save, Discard or Cancel; false when the caller must stop.
bool TfrmSchemaEditor::AskUnsaved() {
    if (!FState) return true;
    // An edit the editors refuse (the user was told why) can still be discarded.
    const bool committed = CommitEditors();
    // No question is asked only when every edit was committed and nothing differs; a refused edit
    // always asks, and Discard then drops it.
    if (committed && !FState->Modified()) return true;
    switch (FPrompts.Ask(
        this, QStringLiteral("Save changes to \"%1\"?").arg(QFileInfo(FState->FileName()).fileName()),
        true)) {
    case TWindowPrompts::TAnswer::Yes:
        // Yes saves only when the commit succeeded; a refused commit or a failed save returns
        // false, so the caller stops.
        return committed && SaveClick();
    case TWindowPrompts::TAnswer::No:
        return true;
    case TWindowPrompts::TAnswer::Cancel:
        return false;
    }
    // Reached only by an answer outside the three, which is treated as Cancel.
    return false;
}

void TfrmSchemaEditor::OpenClick() {
    if (!AskUnsaved()) return;
    const QString file = FPrompts.OpenFile(this, QStringLiteral("Open"), FRootFolder,
                                           QStringLiteral("Ini Files (*.ini);;All Files (*)"));
    // An empty name means the dialog was cancelled.
    if (!file.isEmpty()) Load(file);
}

bool TfrmSchemaEditor::OpenFile(const QString& FileName) {
    return AskUnsaved() && Load(FileName);
}

bool TfrmSchemaEditor::Load(const QString& FileName) {
    std::unique_ptr<TSchemaEditState> state;
    try {
        // The file is read into a new state first, so FState is replaced only on success.
        state = TSchemaEditState::Load(FileName);
    } catch (const EntivaError& e) {
        // The file open before stays open as it was.
        FPrompts.ShowError(this, e.message());
        return false;
    }
    FRootFolder = QFileInfo(FileName).absolutePath();
    // LoadTabs must follow at once: until it resets them, the editors still point into the old
    // state, which has now been destroyed.
    FState = std::move(state);
    FTabs->setEnabled(true);
    LoadTabs();
    UpdateTitle();
    return true;
}

void TfrmSchemaEditor::ShowProblem(const TSaveProblem& Problem) {
    // When the tab actually changes, the currentChanged handler runs, committing and recolouring
    // as for the user's own switch.
    FTabs->setCurrentIndex(int(Problem.Tab));
    switch (Problem.Tab) {
    case TSchemaTab::Datatypes:
        // Field is the data type name; a name that is not found leaves the list as it was.
        if (TDataTypeDef* def = FState->DataTypes.LocateDef(Problem.Field)) FillDataTypes(def);
        FTypeList->setFocus();
        break;
    case TSchemaTab::AdoTypes:
        if (int row = int(TSchemaEditState::AdoTypeNames().indexOf(Problem.Field)); row >= 0) {
            FAdoGrid->setCurrentCell(row, 1);
            FAdoGrid->setFocus();
        }
        break;
    default:
        // Field is the object name of a Globals, Auto-Increment or Scripts control, either a
        // CONFIG key or "schema_name".
        if (auto* control = FTabs->findChild<QWidget*>(Problem.Field)) control->setFocus();
        break;
    }
    FPrompts.ShowError(this, Problem.Message);
}

bool TfrmSchemaEditor::SaveClick() {
    // Edits held in the editors are committed first; a refusal has already been shown.
    if (!FState || !CommitEditors()) return false;
    try {
        // A failing check leaves the file untouched and takes the user to it.
        if (const std::optional<TSaveProblem> problem = FState->Save()) {
            ShowProblem(*problem);
            return false;
        }
    } catch (const EntivaError& e) {
        FPrompts.ShowError(this, e.message());
        return false;
    }
    // Once set, closing the window shows the restart notice.
    FSaved = true;
    return true;
}

void TfrmSchemaEditor::HelpClick() {
    const QDir help(CommonDataDir() + QStringLiteral("/help"));
    QString page = help.filePath(QStringLiteral("schemora.html"));
    // schemora.html is preferred and index.html in the same folder is the fallback; when neither
    // exists, the last path tried is reported.
    if (!QFileInfo::exists(page)) page = help.filePath(QStringLiteral("index.html"));
    if (!QFileInfo::exists(page)) {
        FPrompts.ShowError(this, QStringLiteral("The help is not installed: %1").arg(page));
        return;
    }
    // FOpenUrl returns false when no program opens the page.
    if (!FOpenUrl(QUrl::fromLocalFile(page).toString()))
        FPrompts.ShowError(this, QStringLiteral("No program to show %1").arg(page));
}

void TfrmSchemaEditor::closeEvent(QCloseEvent* Event) {
    if (!AskUnsaved()) {
        // Cancel, or a Save that could not complete, keeps the window open.
        Event->ignore();
        return;
    }
    // Shown after any successful save made in this session.
    if (FSaved) FInform(this, QStringLiteral("Restart \"Entiva\" to apply any changes..."));
    Event->accept();
}
