// The reverse-engineering wizard (see frmReverseEngineering.h).
#include "frmReverseEngineering.h"

#include "database/DbSession.h"
#include "database/SessionRegistry.h"
#include "database/gui/frmCatalogProgress.h"
#include "diagram/DesignerCanvas.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Page indices in the order the three Build*Page calls add pages to the stacked widget, so the
// order of those calls in the constructor must stay the same.
enum TPage { pgSchemas = 0, pgObjects = 1, pgLog = 2 };

// Parent is also the connection's context object, so the click handler is disconnected when Parent
// is destroyed.
QPushButton* Button(const QString& Text, QWidget* Parent, const std::function<void()>& Click) {
    auto* button = new QPushButton(Text, Parent);
    QObject::connect(button, &QPushButton::clicked, Parent, Click);
    return button;
}

// With ShownOnly set, hidden items keep their ticks, which is how SelectOnFilter touches only the
// names that pass the filter; on an object list each changed tick also fires itemChanged, which
// runs UpdateTabCaptions.
void CheckAll(QListWidget* List, bool State, bool ShownOnly = false) {
    for (int i = 0; i < List->count(); ++i)
        if (!ShownOnly || !List->item(i)->isHidden())
            List->item(i)->setCheckState(State ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TfrmReverseEngineering::TfrmReverseEngineering(TDesignerCanvas& Canvas, TLiveSession& Connection,
                                               const TSchemaRegistry& Registry,
                                               TReverseEngineeringConfig& Options, const QString& Caption,
                                               QWidget* Parent)
    : QDialog(Parent), FCanvas(Canvas), FConnection(Connection), FConfigOptions(Options) {
    // May raise what TReverseSession raises, before any widget exists.
    FSession = std::make_unique<TReverseSession>(Canvas.Document(), Connection, Registry);
    // Must come before BuildObjectPage, whose option check boxes take their initial state from
    // FSession->FOptions.
    FSession->FOptions = Options;
    setWindowTitle(Caption);
    // Default answer to the cancel question; tests or callers can replace FConfirm to answer
    // without a message box.
    FConfirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    auto* layout = new QVBoxLayout(this);
    lblBanner = new QLabel(this);
    lblBanner->setAccessibleName(QStringLiteral("Step"));
    QFont bold = lblBanner->font();
    bold.setBold(true);
    lblBanner->setFont(bold);
    layout->addWidget(lblBanner);
    pages = new QStackedWidget(this);
    layout->addWidget(pages, 1);
    // The build order fixes the page indices that TPage names.
    BuildSchemaPage();
    BuildObjectPage();
    BuildLogPage();
    layout->addWidget(new QLabel(
        QStringLiteral("%1 - %2").arg(Connection.Name(), GetCatalogName(Connection.Catalog())), this));

    // Every schema starts ticked, so pressing Next at once reads all of them.
    const QStringList schemas = FSession->ReadSchemata();
    for (const QString& schema : schemas) {
        auto* item = new QListWidgetItem(schema, lstSchemas);
        item->setCheckState(Qt::Checked);
    }
    // With no schemas, the label takes the list's place; Next still works and reads with an empty
    // schema list.
    lstSchemas->setVisible(!schemas.isEmpty());
    lblNoSchemas->setVisible(schemas.isEmpty());
    // Nothing to tick without schemas.
    btnSelectSchemas->setEnabled(!schemas.isEmpty());
    btnUnselectSchemas->setEnabled(!schemas.isEmpty());
    // Connected after the pages exist so that every later page change refreshes the banner; the
    // explicit call sets the first text.
    connect(pages, &QStackedWidget::currentChanged, this, &TfrmReverseEngineering::UpdateBanner);
    UpdateBanner();
    resize(620, 520);
}

TfrmReverseEngineering::~TfrmReverseEngineering() {
    // Runs on every close, Cancel included, so the option boxes' states always reach the caller's
    // configuration.
    StoreOptions();
}

void TfrmReverseEngineering::SetExcludeList(QStringList* List) {
    // The pointer is handed to the session as it is; the caller keeps the list and must keep it
    // alive while the session uses it.
    FSession->FExcludeList = List;
}

void TfrmReverseEngineering::BuildSchemaPage() {
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Database schemas"), page));
    lstSchemas = new QListWidget(page);
    lstSchemas->setAccessibleName(QStringLiteral("Database schemas"));
    layout->addWidget(lstSchemas, 1);
    // Both the list and this label take stretch; the constructor shows only one of them, depending
    // on whether any schema was read.
    lblNoSchemas =
        new QLabel(QStringLiteral("No database schemas available. Press Next to continue..."), page);
    lblNoSchemas->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblNoSchemas, 1);
    auto* buttons = new QHBoxLayout;
    btnSelectSchemas = Button(QStringLiteral("Select All"), page, [this] { CheckAll(lstSchemas, true); });
    btnUnselectSchemas =
        Button(QStringLiteral("Unselect All"), page, [this] { CheckAll(lstSchemas, false); });
    buttons->addWidget(btnSelectSchemas);
    buttons->addWidget(btnUnselectSchemas);
    buttons->addStretch();
    buttons->addWidget(Button(QStringLiteral("&Next >>"), page, [this] { btnNextClick(); }));
    buttons->addWidget(Button(QStringLiteral("Cancel"), page, [this] { reject(); }));
    layout->addLayout(buttons);
    pages->addWidget(page);
}

void TfrmReverseEngineering::BuildObjectPage() {
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    auto* header = new QHBoxLayout;
    // One pair for every list; the current list alone goes through the filter buttons (an empty
    // filter shows the whole list).
    QPushButton* selectAll = Button(QStringLiteral("Select All"), page, [this] {
        for (QListWidget* list : lstObjects)
            CheckAll(list, true);
        // The loop's per-item signals already sync; this final call also covers lists whose ticks
        // did not change, pushing ticks into the session and refreshing captions and the short
        // list.
        UpdateTabCaptions();
    });
    selectAll->setToolTip(QStringLiteral("Ticks every object of every kind"));
    header->addWidget(selectAll);
    QPushButton* unselectAll = Button(QStringLiteral("Unselect All"), page, [this] {
        for (QListWidget* list : lstObjects)
            CheckAll(list, false);
        UpdateTabCaptions();
    });
    unselectAll->setToolTip(QStringLiteral("Clears every object of every kind"));
    header->addWidget(unselectAll);
    header->addStretch();
    layout->addLayout(header);
    auto* filter = new QHBoxLayout;
    edtFilter = new QLineEdit(page);
    edtFilter->setPlaceholderText(QStringLiteral("Filter (* any text, ? one character, [abc] one of a set)"));
    edtFilter->setAccessibleName(QStringLiteral("Filter"));
    // Only the list on the current tab is refiltered here; another kind gets the new mask when its
    // tab is shown, because the tab-change handler calls FillList again.
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { FillList(CurrentKind()); });
    filter->addWidget(edtFilter, 1);
    filter->addWidget(Button(QStringLiteral("Select on filter"), page, [this] { SelectOnFilter(true); }));
    filter->addWidget(Button(QStringLiteral("Unselect on filter"), page, [this] { SelectOnFilter(false); }));
    layout->addLayout(filter);
    tabObjects = new QTabWidget(page);
    // One list per kind, made up front so lstObjects can be indexed by kind even for kinds that
    // never get a tab.
    for (int k = 0; k < ReverseKindCount; ++k) {
        // Owned by the window and hidden until a tab takes it: kinds the system lacks never show.
        lstObjects[size_t(k)] = new QListWidget(this);
        lstObjects[size_t(k)]->hide();
        lstObjects[size_t(k)]->setAccessibleName(ReverseKindCaption(TReverseKind(k)));
        // Every tick change goes through UpdateTabCaptions, which copies the widget ticks into the
        // session's list.
        connect(lstObjects[size_t(k)], &QListWidget::itemChanged, this, [this] { UpdateTabCaptions(); });
    }
    // Added first, but FillLists inserts the kind tabs in front of it, so Options is always the
    // last tab; the tab-change handler and UpdateShortList rely on that.
    auto* options = new QWidget(tabObjects);
    auto* optionLayout = new QVBoxLayout(options);
    // Each caption is paired with a pointer to the bool it stands for, so one loop builds the
    // boxes and StoreOptions writes them back.
    const std::pair<const char*, bool TReverseEngineeringConfig::*> boxes[] = {
        {"Extract table indexes and unique constraints", &TReverseEngineeringConfig::TableIndexes},
        {"Extract table check constraints", &TReverseEngineeringConfig::TableCheckConstraints},
        {"Extract table triggers", &TReverseEngineeringConfig::TableTriggers},
        {"Import ADO column datatype as column description (ADO Framework only)",
         &TReverseEngineeringConfig::AdoTypeDescription},
        {"Extract foreign key constraints for selected tables",
         &TReverseEngineeringConfig::ExtractForeignKeys},
        {"Append statement terminator to database scripts", &TReverseEngineeringConfig::AppendScriptTerm},
        {"Extract column names from view script", &TReverseEngineeringConfig::ExtractViewColumns},
    };
    for (const auto& [caption, member] : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), options);
        box->setChecked(FSession->FOptions.*member);
        optionLayout->addWidget(box);
        // The box/member pairs are the only link StoreOptions uses to write the boxes back.
        FOptionBoxes.emplace_back(box, member);
    }
    optionLayout->addStretch();
    tabObjects->addTab(options, QStringLiteral("Options"));
    connect(tabObjects, &QTabWidget::currentChanged, this, [this] {
        // The filter box is disabled only on the Options tab; there CurrentKind falls back to
        // Table, so the Table list is refilled.
        edtFilter->setEnabled(tabObjects->currentIndex() < tabObjects->count() - 1);
        FillList(CurrentKind());
        UpdateShortList();
    });
    // One short list serves every kind, so its visibility and width stay as they are between tabs.
    grpSelected = new QGroupBox(QStringLiteral(" Selected Items"), page);
    auto* selectedLayout = new QVBoxLayout(grpSelected);
    lstSelected = new QListWidget(grpSelected);
    lstSelected->setAccessibleName(QStringLiteral("Selected Items"));
    selectedLayout->addWidget(lstSelected);
    // About 24 average characters wide, so that collapsing the splitter cannot hide the names.
    grpSelected->setMinimumWidth(grpSelected->fontMetrics().averageCharWidth() * 24);
    grpSelected->hide();
    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->addWidget(tabObjects);
    splitter->addWidget(grpSelected);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    auto* buttons = new QHBoxLayout;
    // The button is checkable, so its checked state alone decides whether the group shows; the
    // short list is rebuilt because it stays empty while hidden.
    btnShortList = Button(QStringLiteral("Selected &Items"), page, [this] {
        grpSelected->setVisible(btnShortList->isChecked());
        UpdateShortList();
    });
    btnShortList->setCheckable(true);
    btnShortList->setToolTip(QStringLiteral("Shows or hides the list of the selected names"));
    buttons->addWidget(btnShortList);
    buttons->addStretch();
    buttons->addWidget(Button(QStringLiteral("<< &Back"), page, [this] { btnBackClick(); }));
    buttons->addWidget(Button(QStringLiteral("&Start >>"), page, [this] { btnStartClick(); }));
    buttons->addWidget(Button(QStringLiteral("Cancel"), page, [this] { reject(); }));
    layout->addLayout(buttons);
    pages->addWidget(page);
}

void TfrmReverseEngineering::BuildLogPage() {
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    memLog = new QPlainTextEdit(page);
    memLog->setReadOnly(true);
    memLog->setAccessibleName(QStringLiteral("Log"));
    layout->addWidget(memLog, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Kept as members so btnStartClick can disable both buttons while the run is in progress.
    btnAccept = Button(QStringLiteral("&Accept"), page, [this] { btnAcceptClick(); });
    btnCancel = Button(QStringLiteral("Cancel"), page, [this] { reject(); });
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    pages->addWidget(page);
}

// The line above the pages says what the page is for.
void TfrmReverseEngineering::UpdateBanner() {
    // The default branch is the log page; its text depends on FRunning, so btnStartClick calls
    // this method both before and after the run.
    switch (pages->currentIndex()) {
    case pgSchemas:
        lblBanner->setText(QStringLiteral("Select the database schemas to read from...."));
        break;
    case pgObjects:
        lblBanner->setText(QStringLiteral("Select the objects to read from the database...."));
        break;
    default:
        lblBanner->setText(FRunning
                               ? QStringLiteral("Reading the objects from the database....")
                               : QStringLiteral("Accept adds the objects read to the model; Cancel leaves "
                                                "the model as it was."));
        break;
    }
}

QString TfrmReverseEngineering::BannerText() const {
    return lblBanner->text();
}

int TfrmReverseEngineering::PageIndex() const {
    return pages->currentIndex();
}

QString TfrmReverseEngineering::LogText() const {
    return memLog->toPlainText();
}

TReverseKind TfrmReverseEngineering::CurrentKind() const {
    // The Options tab matches no list, so it falls back to Table, as does any widget that is not a
    // kind list.
    for (int k = 0; k < ReverseKindCount; ++k)
        if (tabObjects->currentWidget() == lstObjects[size_t(k)]) return TReverseKind(k);
    return TReverseKind::Table;
}

// The list widget shows the items the session's mask lets through; ticks go back to the session.
void TfrmReverseEngineering::FillList(TReverseKind Kind) {
    TSelectObjectList& list = FSession->List(Kind);
    QListWidget* widget = lstObjects[size_t(Kind)];
    // Blocks itemChanged while the ticks are rewritten; otherwise each setCheckState would run
    // UpdateTabCaptions and copy ticks from a half-filled widget back into the session.
    const QSignalBlocker block(widget);
    list.SetFilterMask(edtFilter->text());
    // Items are rebuilt only when the counts differ; otherwise widget item i is taken to be
    // session item i, so both must keep the same order.
    if (widget->count() != list.ItemCount()) {
        widget->clear();
        for (int i = 0; i < list.ItemCount(); ++i)
            new QListWidgetItem(list.Item(i).Name(), widget);
    }
    for (int i = 0; i < list.ItemCount(); ++i) {
        widget->item(i)->setCheckState(list.Item(i).Selected ? Qt::Checked : Qt::Unchecked);
        widget->item(i)->setHidden(!list.Shown(list.Item(i)));
    }
}

// Rebuilds the kind tabs for the names just read; tab order follows the kind order, with Options
// last.
void TfrmReverseEngineering::FillLists() {
    // Removes every tab except the last one, Options.
    while (tabObjects->count() > 1)
        tabObjects->removeTab(0);
    // Inserting at index 0 in descending order leaves the kinds ascending, e.g. with kinds 0 and 2
    // in use: [2, Options], then [0, 2, Options].
    for (int k = ReverseKindCount - 1; k >= 0; --k)
        if (FSession->KindUsed(TReverseKind(k))) {
            // Clearing makes the widget count differ from the session's ItemCount, so FillList
            // rebuilds the items for the new names unless the list is empty.
            lstObjects[size_t(k)]->clear();
            tabObjects->insertTab(0, lstObjects[size_t(k)], ReverseKindCaption(TReverseKind(k)));
        }
    for (int k = 0; k < ReverseKindCount; ++k)
        if (FSession->KindUsed(TReverseKind(k))) FillList(TReverseKind(k));
    tabObjects->setCurrentIndex(0);
    UpdateTabCaptions();
}

// For every kind that has a tab, copies the widget ticks into the session list, then puts the
// list's Count() in the caption, e.g. " (3)" after the caption when Count() is 3, and nothing when
// it is 0.
void TfrmReverseEngineering::UpdateTabCaptions() {
    for (int k = 0; k < ReverseKindCount; ++k) {
        QListWidget* widget = lstObjects[size_t(k)];
        const int tab = tabObjects->indexOf(widget);
        if (tab < 0) continue;
        TSelectObjectList& list = FSession->List(TReverseKind(k));
        // Bounded by both sizes, so a widget that is out of step with the session never indexes
        // past either one.
        for (int i = 0; i < widget->count() && i < list.ItemCount(); ++i)
            list.SetSelected(i, widget->item(i)->checkState() == Qt::Checked);
        const int count = list.Count();
        tabObjects->setTabText(tab, ReverseKindCaption(TReverseKind(k)) +
                                        (count > 0 ? QStringLiteral(" (%1)").arg(count) : QString()));
    }
    UpdateShortList();
}

// Reads the session's Selected flags, not the widget, so it is correct only after
// UpdateTabCaptions has synced the ticks.
void TfrmReverseEngineering::UpdateShortList() {
    lstSelected->clear();
    // The list stays empty while the group is hidden or the Options tab is shown.
    if (grpSelected->isHidden() || tabObjects->currentIndex() == tabObjects->count() - 1) return;
    const TSelectObjectList& list = FSession->List(CurrentKind());
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.Item(i).Selected) lstSelected->addItem(list.Item(i).Name());
}

void TfrmReverseEngineering::SelectOnFilter(bool State) {
    // Passes ShownOnly, so only the items the current mask shows change state.
    CheckAll(lstObjects[size_t(CurrentKind())], State, true);
    UpdateTabCaptions();
}

// Collects the ticked schemas (possibly none), reads the object names behind a progress window and
// moves to the object page only if the names arrive.
void TfrmReverseEngineering::btnNextClick() {
    QStringList schemas;
    for (int i = 0; i < lstSchemas->count(); ++i)
        if (lstSchemas->item(i)->checkState() == Qt::Checked) schemas << lstSchemas->item(i)->text();
    TfrmCatalogProgress progress(FConnection.Session(),
                                 QStringLiteral("Reading schema information. One moment please..."), this);
    QFuture<TCatalogNames> names = FSession->StartReadNames(schemas);
    // The progress window waits on the future; waitForFinished then makes sure the read has ended
    // before its result is touched.
    progress.Wait(QFuture<void>(names));
    names.waitForFinished();
    try {
        // If the read failed or was cancelled, the exception surfaces here; the wizard stays on
        // the schema page and shows the progress window's log.
        FSession->SetNames(names.result());
    } catch (const std::exception&) {
        QMessageBox::warning(this, windowTitle(), progress.Log().join(u'\n'));
        return;
    }
    // Lists are filled before the page change, so the object page never shows stale names.
    FillLists();
    pages->setCurrentIndex(pgObjects);
}

void TfrmReverseEngineering::btnBackClick() {
    // Lists and ticks are kept; a later Next reads the names again and rebuilds them.
    pages->setCurrentIndex(pgSchemas);
}

void TfrmReverseEngineering::btnStartClick() {
    // Syncs the last ticks into the session before the run reads them.
    UpdateTabCaptions();
    StoreOptions();
    // The boxes go into the caller's configuration first and the session then takes that
    // configuration, so the run uses what the boxes show.
    FSession->FOptions = FConfigOptions;
    pages->setCurrentIndex(pgLog);
    memLog->clear();
    btnAccept->setEnabled(false);
    btnCancel->setEnabled(false);
    // While FRunning is set, reject ignores every close request and the banner shows the reading
    // text.
    FRunning = true;
    UpdateBanner();
    TfrmCatalogProgress progress(FConnection.Session(), QStringLiteral("Reverse Engineering..."), this);
    // StartRead returns a future; the progress window waits on it exactly as in btnNextClick.
    QFuture<TCatalogRead> read = FSession->StartRead();
    progress.Wait(QFuture<void>(read));
    read.waitForFinished();
    TCatalogRead result;
    try {
        // A failed read becomes a cancelled result that carries the exception text, so Stage and
        // the log run either way.
        result = read.takeResult();
    } catch (const std::exception& e) {
        result.Result.Cancelled = true;
        result.Result.Errors << QString::fromUtf8(e.what());
    }
    // The result is staged only; the model changes in btnAcceptClick.
    FSession->Stage(result);
    memLog->setPlainText(FSession->LogText().join(u'\n'));
    FRunning = false;
    UpdateBanner();
    btnAccept->setEnabled(true);
    btnCancel->setEnabled(true);
}

// The staged result reaches the canvas through the session, then the dialog closes with Accepted.
void TfrmReverseEngineering::btnAcceptClick() {
    FSession->Accept(FCanvas);
    accept();
}

// Also reached by the Escape key and the window's close box; on the schema and object pages the
// dialog closes without asking.
void TfrmReverseEngineering::reject() {
    if (FRunning) return;
    if (pages->currentIndex() == pgLog && !FConfirm(QStringLiteral("Cancel reverse engineering process?")))
        return;
    QDialog::reject();
}

void TfrmReverseEngineering::StoreOptions() {
    // Copies every option box's state into the caller's configuration.
    for (const auto& [box, member] : FOptionBoxes)
        FConfigOptions.*member = box->isChecked();
}
