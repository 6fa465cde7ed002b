/*
 * Lets the user pick a design page, tick the tables, views, routines, generators and sequences to
 * script, and set the generation options, then writes the script with TScripter and shows it in
 * the DDL Viewer. The ticks live in FLists; each kind has one list widget whose items hold, under
 * kItemIndex, the index of their entry in FLists, so FillList copies ticks and the filter from
 * FLists to a widget and ListChanged copies a user's tick back. RefreshCaptions follows every
 * change of selection and updates the tab counts, the short list and the foreign keys left out.
 * The option boxes map to members of the configuration through member pointers: LoadOptions fills
 * them, CurrentOptions reads them for previews and generation, and StoreOptions writes back into
 * the caller's options on Execute and on closing.
 */
#include "frmGenerateDatabase.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/NameMask.h"
#include "foundation/StrUtils.h"
#include "sqlgen/Scripter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Holds the index of the item's entry in FLists.Items(kind); the widget order can differ from that
// order because the lists are sorted.
constexpr int kItemIndex = Qt::UserRole + 1;

// The boxes in the order of the window, each with its key of [GENERATE DATABASE].
struct TOptionBox {
    const char* Key;
    const char* Caption;
    bool TGenerateDatabaseConfig::*Member;
};
const TOptionBox kOptionBoxes[] = {
    {"domains", "Domains", &TGenerateDatabaseConfig::Domains},
    {"indexes", "Indexes", &TGenerateDatabaseConfig::Indexes},
    {"triggers", "Triggers", &TGenerateDatabaseConfig::Triggers},
    {"foreignkeys", "Foreign Keys", &TGenerateDatabaseConfig::ForeignKeys},
    {"modelscript", "Model Script", &TGenerateDatabaseConfig::ModelScript},
    {"dropscript", "Generate Drop DDL", &TGenerateDatabaseConfig::DropScript},
    {"nativedomains", "Export domain declaration as native data type (overrules export domain option)",
     &TGenerateDatabaseConfig::NativeDomains},
    {"comments", "Object Comments", &TGenerateDatabaseConfig::Comments},
    {"quotenames", "Enclose identifiers in quotes", &TGenerateDatabaseConfig::QuoteNames},
    {"includeheaders", "Include descriptive headers in script file",
     &TGenerateDatabaseConfig::IncludeHeaders},
    {"nullkeyword", "Apply explicit \"NULL\" constraint for table columns",
     &TGenerateDatabaseConfig::NullKeyword},
    {"tablefkconstraints", "Include foreign key constraints in table create statement",
     &TGenerateDatabaseConfig::TableFKConstraints},
};

// Parent is both the button's parent and the context of the connection, so the click handler is
// dropped together with the parent.
QPushButton* Button(const QString& Text, QWidget* Parent, const std::function<void()>& Click) {
    auto* button = new QPushButton(Text, Parent);
    QObject::connect(button, &QPushButton::clicked, Parent, Click);
    return button;
}

} // namespace

TfrmGenerateDatabase::TfrmGenerateDatabase(TDbDesigner& Document, const TDesignPage& ActivePage,
                                           TGenerateDatabaseConfig& Options, const QString& DesignID,
                                           const QString& ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FDocument(Document), FOptions(Options), FDesignID(DesignID),
      FScriptFolder(ScriptFolder) {
    setWindowTitle(QStringLiteral("Generate Database"));
    setSizeGripEnabled(true);
    const TSchema* schema = Document.Schema();
    auto* layout = new QVBoxLayout(this);

    auto* pageRow = new QHBoxLayout;
    auto* pageLabel = new QLabel(QStringLiteral("&Page:"), this);
    cbxPage = new QComboBox(this);
    pageLabel->setBuddy(cbxPage);
    pageRow->addWidget(pageLabel);
    pageRow->addWidget(cbxPage, 1);
    layout->addLayout(pageRow);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* objects = new QWidget(splitter);
    auto* objectLayout = new QVBoxLayout(objects);
    objectLayout->setContentsMargins(0, 0, 0, 0);
    edtFilter = new QLineEdit(objects);
    edtFilter->setPlaceholderText(QStringLiteral("Search (* any text, ? one character)"));
    edtFilter->setAccessibleName(QStringLiteral("Search"));
    edtFilter->setClearButtonEnabled(true);
    // Only the shown kind is refiltered here; the others are refiltered when their tab becomes
    // current.
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { FillList(CurrentKind()); });
    objectLayout->addWidget(edtFilter);

    auto* listRow = new QSplitter(Qt::Horizontal, objects);
    tabObjects = new QTabWidget(listRow);
    for (int k = 0; k < GenerateKindCount; ++k) {
        const auto kind = TGenerateKind(k);
        // Every kind gets a list even without a tab, so List, FillList and BuildLists can handle
        // all kinds alike; lists that never get a tab stay hidden children of the dialog.
        auto* list = new QListWidget(this);
        list->setAccessibleName(TGenerateObjectLists::Caption(kind));
        list->hide();
        // Only user ticks reach here, because BuildLists and FillList block the list's signals
        // while they change items.
        connect(list, &QListWidget::itemChanged, this,
                [this, kind](QListWidgetItem* Item) { ListChanged(kind, Item); });
        FListWidgets[size_t(k)] = list;
    }
    // Tables always get a tab; views and routines get one unless a schema turns them off;
    // generators and sequences get one only when a schema turns them on.
    const auto showTab = [&](TGenerateKind Kind, bool Shown) {
        if (Shown) tabObjects->addTab(List(Kind), TGenerateObjectLists::Caption(Kind));
    };
    showTab(TGenerateKind::Tables, true);
    showTab(TGenerateKind::Views, !schema || schema->FUseViews);
    showTab(TGenerateKind::Routines, !schema || schema->FUseRoutines);
    showTab(TGenerateKind::Generators, schema && schema->FUseGenerators);
    showTab(TGenerateKind::Sequences, schema && schema->FUseSequences);
    // A new tab needs the current filter applied to its list, and the short list rebuilt for its
    // kind.
    connect(tabObjects, &QTabWidget::currentChanged, this, [this] {
        FillList(CurrentKind());
        RefreshShortList();
    });
    grpShortList = new QGroupBox(QStringLiteral(" Selected Items"), listRow);
    auto* shortLayout = new QVBoxLayout(grpShortList);
    lstShortList = new QListWidget(grpShortList);
    lstShortList->setAccessibleName(QStringLiteral("Selected Items"));
    lstShortList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstShortList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click selects the clicked item first, so that item is removed along with any others
    // selected.
    connect(lstShortList, &QListWidget::itemDoubleClicked, this, [this] { RemoveFromShortList(); });
    connect(lstShortList, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Remove"), this, &TfrmGenerateDatabase::RemoveFromShortList);
        menu.addAction(QStringLiteral("Select All"), lstShortList, &QListWidget::selectAll);
        menu.exec(lstShortList->viewport()->mapToGlobal(Pos));
    });
    shortLayout->addWidget(lstShortList);
    grpShortList->hide();
    listRow->setStretchFactor(0, 3);
    listRow->setStretchFactor(1, 2);
    objectLayout->addWidget(listRow, 1);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(
        Button(QStringLiteral("Select All"), objects, [this] { SelectCurrentList(true, false); }));
    listButtons->addWidget(
        Button(QStringLiteral("Deselect All"), objects, [this] { SelectCurrentList(false, false); }));
    listButtons->addWidget(
        Button(QStringLiteral("Select on filter"), objects, [this] { SelectCurrentList(true, true); }));
    listButtons->addWidget(
        Button(QStringLiteral("Deselect on filter"), objects, [this] { SelectCurrentList(false, true); }));
    // The lambda reads btnShortList only when clicked, which is after the assignment has finished.
    btnShortList =
        Button(QStringLiteral("Short list"), objects, [this] { SetShortList(btnShortList->isChecked()); });
    btnShortList->setCheckable(true);
    listButtons->addWidget(btnShortList);
    listButtons->addStretch();
    objectLayout->addLayout(listButtons);

    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* options = new QGroupBox(QStringLiteral("Options"), side);
    auto* optionLayout = new QVBoxLayout(options);
    for (const TOptionBox& o : kOptionBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(o.Caption), options);
        box->setObjectName(QString::fromLatin1(o.Key));
        optionLayout->addWidget(box);
        FOptionBoxes.emplace_back(box, o.Member);
    }
    // What the schema cannot write is not offered; native domains need domains.
    const bool domains = schema && schema->FUseDomains;
    // Domains are offered only with a schema that uses them, while the other three boxes are shown
    // when there is no schema.
    OptionBox(QStringLiteral("domains"))->setVisible(domains);
    OptionBox(QStringLiteral("triggers"))->setVisible(!schema || schema->FUseTriggers);
    OptionBox(QStringLiteral("foreignkeys"))->setVisible(!schema || schema->FUseForeignKeys);
    OptionBox(QStringLiteral("tablefkconstraints"))->setVisible(!schema || schema->FUseForeignKeys);
    sideLayout->addWidget(options);
    grpLeftOut =
        new QGroupBox(QStringLiteral("Foreign keys left out (their parent table is not selected)"), side);
    auto* leftOutLayout = new QVBoxLayout(grpLeftOut);
    lstLeftOut = new QListWidget(grpLeftOut);
    lstLeftOut->setAccessibleName(QStringLiteral("Foreign keys left out"));
    leftOutLayout->addWidget(lstLeftOut);
    sideLayout->addWidget(grpLeftOut, 1);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        Button(QStringLiteral("Select All Objects (F10)"), this, [this] { SelectAllObjects(true); }));
    buttons->addWidget(
        Button(QStringLiteral("Unselect All Objects (Ctrl+F10)"), this, [this] { SelectAllObjects(false); }));
    buttons->addStretch();
    QPushButton* execute = Button(QStringLiteral("&Execute"), this, [this] { btnExecuteClick(); });
    execute->setToolTip(QStringLiteral("Generate Script (Ctrl+E)"));
    execute->setDefault(true);
    buttons->addWidget(execute);
    buttons->addWidget(Button(QStringLiteral("Close"), this, [this] { reject(); }));
    layout->addLayout(buttons);
    const auto shortcut = [this](const QKeySequence& Key, const std::function<void()>& Run) {
        auto* action = new QAction(this);
        action->setShortcut(Key);
        connect(action, &QAction::triggered, this, Run);
        addAction(action);
    };
    shortcut(QKeySequence(Qt::Key_F10), [this] { SelectAllObjects(true); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), [this] { SelectAllObjects(false); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { btnExecuteClick(); });

    // Loaded before the toggled signals are connected, so filling the boxes does not run
    // RefreshLeftOut once per box.
    LoadOptions();
    for (const auto& [box, member] : FOptionBoxes)
        connect(box, &QCheckBox::toggled, this, &TfrmGenerateDatabase::RefreshLeftOut);

    const TDesignPages& pages = *Document.DesignPages();
    int active = 0;
    // FPages keeps the combo box order, so a combo index is also an index into FPages; when the
    // active page is not found, the first page is chosen.
    for (int i = 0; i < pages.Count(); ++i) {
        FPages.push_back(pages.Item(i));
        cbxPage->addItem(pages.Item(i)->Name());
        if (pages.Item(i) == &ActivePage) active = i;
    }
    cbxPage->setCurrentIndex(active);
    // Only this first build applies the active page's selection; SelectPage later rebuilds without
    // ApplyPageSelection.
    FLists.Build(Document, ActivePage);
    FLists.ApplyPageSelection(ActivePage);
    BuildLists();
    // activated fires only on a user's choice, so the setCurrentIndex call inside SelectPage does
    // not call SelectPage again.
    connect(cbxPage, &QComboBox::activated, this, &TfrmGenerateDatabase::SelectPage);
    resize(900, 600);
}

TfrmGenerateDatabase::~TfrmGenerateDatabase() = default;

QCheckBox* TfrmGenerateDatabase::OptionBox(const QString& Key) const {
    // Searches all descendants by object name, which is the Key of kOptionBoxes; null for an
    // unknown key.
    return findChild<QCheckBox*>(Key);
}

bool TfrmGenerateDatabase::TabShown(TGenerateKind Kind) const {
    return tabObjects->indexOf(List(Kind)) >= 0;
}

TGenerateKind TfrmGenerateDatabase::CurrentKind() const {
    for (int k = 0; k < GenerateKindCount; ++k)
        if (tabObjects->currentWidget() == FListWidgets[size_t(k)]) return TGenerateKind(k);
    // Tables is the answer when the current tab is none of the lists, for example while no tab is
    // current.
    return TGenerateKind::Tables;
}

void TfrmGenerateDatabase::LoadOptions() {
    for (const auto& [box, member] : FOptionBoxes)
        box->setChecked(FOptions.*member);
    const TSchema* schema = FDocument.Schema();
    // Without domains, native domains is forced off and disabled; because StoreOptions skips
    // disabled boxes, the stored value of that option is left as it was.
    if (!schema || !schema->FUseDomains) {
        QCheckBox* native = OptionBox(QStringLiteral("nativedomains"));
        native->setChecked(false);
        native->setEnabled(false);
    }
}

TGenerateDatabaseConfig TfrmGenerateDatabase::CurrentOptions() const {
    // Starting from FOptions keeps the configuration fields that have no box; hidden boxes still
    // give back the value LoadOptions put in them.
    TGenerateDatabaseConfig options = FOptions;
    for (const auto& [box, member] : FOptionBoxes)
        options.*member = box->isChecked();
    return options;
}

void TfrmGenerateDatabase::StoreOptions() {
    const TGenerateDatabaseConfig options = CurrentOptions();
    for (const auto& [box, member] : FOptionBoxes)
        if (box->isEnabled()) FOptions.*member = options.*member;
}

void TfrmGenerateDatabase::done(int Result) {
    // Runs on every way of closing, Close and Escape included, so ticked options are kept even
    // when nothing was generated.
    StoreOptions();
    QDialog::done(Result);
}

void TfrmGenerateDatabase::SelectPage(int Index) {
    // Guards against an index beyond the pages read at construction.
    if (Index < 0 || Index >= int(FPages.size())) return;
    cbxPage->setCurrentIndex(Index);
    FLists.Build(FDocument, *FPages[size_t(Index)]);
    BuildLists();
}

// The lists show their entries sorted by name, but Routines in the order they are generated in.
void TfrmGenerateDatabase::BuildLists() {
    for (int k = 0; k < GenerateKindCount; ++k) {
        const auto kind = TGenerateKind(k);
        QListWidget* list = List(kind);
        // Clearing and refilling would otherwise fire itemChanged for every item.
        const QSignalBlocker block(list);
        list->clear();
        const std::vector<TGenerateObjectLists::TItem>& items = FLists.Items(kind);
        std::vector<int> order(items.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // A stable sort keeps entries with the same name in model order, and the Routines list
        // keeps generation order.
        if (kind != TGenerateKind::Routines)
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return CompareText(items[size_t(a)].Name, items[size_t(b)].Name) < 0;
            });
        for (int index : order) {
            auto* item = new QListWidgetItem(items[size_t(index)].Name, list);
            item->setData(kItemIndex, index);
        }
        // New items have no check state yet; FillList sets ticks and visibility from FLists.
        FillList(kind);
    }
    RefreshCaptions();
}

// Ticks from the lists, and the filter: entries whose name starts as the search text says.
void TfrmGenerateDatabase::FillList(TGenerateKind Kind) {
    QListWidget* list = List(Kind);
    const QSignalBlocker block(list);
    const std::vector<TGenerateObjectLists::TItem>& items = FLists.Items(Kind);
    // The appended "*" turns the text into a prefix match: "ORD" becomes "ORD*" and matches ORDERS
    // and ORDER_LINES, and an empty filter becomes "*" and shows every entry.
    const QString mask = edtFilter->text() + u'*';
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const auto& entry = items[size_t(item->data(kItemIndex).toInt())];
        item->setCheckState(entry.Selected ? Qt::Checked : Qt::Unchecked);
        item->setHidden(!MatchesMask(entry.Name, mask));
    }
}

void TfrmGenerateDatabase::SetFilter(const QString& Text) {
    edtFilter->setText(Text);
}

void TfrmGenerateDatabase::ListChanged(TGenerateKind Kind, QListWidgetItem* Item) {
    // The tick is stored through the entry index in the item, not through the item's row, because
    // the rows are sorted.
    FLists.Items(Kind)[size_t(Item->data(kItemIndex).toInt())].Selected = Item->checkState() == Qt::Checked;
    RefreshCaptions();
}

// With ShownOnly set, only entries visible under the filter change: filter "ORD" with Select on
// filter ticks ORDERS but leaves CUSTOMERS as it was.
void TfrmGenerateDatabase::SelectCurrentList(bool State, bool ShownOnly) {
    const TGenerateKind kind = CurrentKind();
    QListWidget* list = List(kind);
    for (int i = 0; i < list->count(); ++i)
        if (!ShownOnly || !list->item(i)->isHidden())
            FLists.Items(kind)[size_t(list->item(i)->data(kItemIndex).toInt())].Selected = State;
    FillList(kind);
    RefreshCaptions();
}

void TfrmGenerateDatabase::SelectAllObjects(bool State) {
    FLists.SelectAll(State);
    // Every kind is refilled, including those without a tab, because FLists.SelectAll is not
    // limited to the current tab.
    for (int k = 0; k < GenerateKindCount; ++k)
        FillList(TGenerateKind(k));
    RefreshCaptions();
}

// The caption carries the count only when it is above zero, as in "Tables (3)"; kinds without a
// tab are skipped. The short list and the left-out list are refreshed afterwards because both
// depend on the selection.
void TfrmGenerateDatabase::RefreshCaptions() {
    for (int k = 0; k < GenerateKindCount; ++k) {
        const auto kind = TGenerateKind(k);
        const int tab = tabObjects->indexOf(List(kind));
        if (tab < 0) continue;
        const int count = FLists.SelectedCount(kind);
        tabObjects->setTabText(tab, TGenerateObjectLists::Caption(kind) +
                                        (count > 0 ? QStringLiteral(" (%1)").arg(count) : QString()));
    }
    RefreshShortList();
    RefreshLeftOut();
}

void TfrmGenerateDatabase::SetShortList(bool Visible) {
    // Also sets the button when called from code, so the button and the group always agree.
    btnShortList->setChecked(Visible);
    grpShortList->setVisible(Visible);
    RefreshShortList();
}

void TfrmGenerateDatabase::RefreshShortList() {
    // Cleared first so a hidden group keeps no stale items; the entries follow the sorted order of
    // the current list and include entries the filter hides.
    lstShortList->clear();
    if (grpShortList->isHidden()) return;
    const TGenerateKind kind = CurrentKind();
    QListWidget* list = List(kind);
    for (int i = 0; i < list->count(); ++i) {
        const int index = list->item(i)->data(kItemIndex).toInt();
        if (!FLists.Items(kind)[size_t(index)].Selected) continue;
        auto* item = new QListWidgetItem(list->item(i)->text(), lstShortList);
        item->setData(kItemIndex, index);
    }
}

void TfrmGenerateDatabase::RemoveFromShortList() {
    // The short list always shows the current tab's kind, so its stored indices refer to that
    // kind's entries.
    const TGenerateKind kind = CurrentKind();
    for (QListWidgetItem* item : lstShortList->selectedItems())
        FLists.Items(kind)[size_t(item->data(kItemIndex).toInt())].Selected = false;
    FillList(kind);
    RefreshCaptions();
}

void TfrmGenerateDatabase::RefreshLeftOut() {
    std::vector<TDbTable*> tables;
    for (const auto& item : FLists.Items(TGenerateKind::Tables))
        if (item.Selected) tables.push_back(static_cast<TDbTable*>(item.Object));
    lstLeftOut->clear();
    // Uses the boxes' current state, so toggling Foreign Keys updates the list before anything is
    // stored.
    lstLeftOut->addItems(TScripter::ForeignKeysOutside(tables, CurrentOptions()));
    grpLeftOut->setTitle(QStringLiteral("Foreign keys left out (their parent table is not selected): %1")
                             .arg(lstLeftOut->count()));
}

TDDLViewerTexts TfrmGenerateDatabase::Generate() {
    // A fresh scripter for each run, given the unsaved state of the boxes; Generate can throw an
    // EntivaError, for example when a template has an unclosed "{".
    TScripter scripter(FDocument, CurrentOptions());
    FLists.Fill(scripter);
    scripter.Generate();
    TDDLViewerTexts texts;
    texts.CreateText = scripter.CreateSQL();
    texts.DropText = scripter.DropSQL();
    texts.Warnings = scripter.Warnings();
    return texts;
}

void TfrmGenerateDatabase::btnExecuteClick() {
    // Stored first, so the options are kept even when generation fails.
    StoreOptions();
    TDDLViewerTexts texts;
    try {
        // An empty cancel text gives no Cancel button, and the range 0 to 0 shows a busy bar; the
        // dialog closes as this block ends, before the viewer opens.
        QProgressDialog progress(QStringLiteral("Generating script. One moment please..."), QString(), 0, 0,
                                 this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.show();
        // Lets the progress dialog paint before the blocking generation while ignoring clicks and
        // keys.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        texts = Generate();
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        return;
    }
    TfrmDDLViewer viewer(FDocument.Schema(), FDesignID, texts, FScriptFolder, this);
    // The viewer reports its errors through the same prompts as this window.
    viewer.Prompts = Prompts;
    if (OnExecuteSQL) viewer.SetExecuteHandler(OnExecuteSQL);
    ShowViewer(viewer);
}
