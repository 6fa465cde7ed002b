/*
 * Builds the console dialog from three parts: a menu bar made of named actions, a splitter with
 * the schema tree and history tabs on the left, and a stack on the right. The stack shows the
 * recent-files panel when no tab is open and the query tab widget otherwise; four status labels
 * run along the bottom. Every action runs through Guarded, which swallows SilentAbort, shows
 * EntivaError through Prompts and then calls RefreshState. RefreshState recomputes the enabled
 * actions and status texts from the current tab, whether any tab is running, and the shared
 * TSqlTransaction. Tab signals for modified state, file name, execution and caret feed RefreshTab
 * and RefreshState. Closing goes through reject, which settles an open transaction before closing
 * the tabs.
 */
#include "frmSQLConsole.h"

#include "ResultModel.h"
#include "frmConsoleOptions.h"
#include "frmHistory.h"
#include "frmQuery.h"
#include "frmResultset.h"
#include "frmSchemaTree.h"

#include "console/ResultStore.h"
#include "console/SqlExecute.h"
#include "database/DbSession.h"
#include "foundation/Errors.h"
#include "ui/SqlEditor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Both lower- and upper-case extensions are listed so the filter matches either on case-sensitive
// file systems.
const QString kOpenFilter = QStringLiteral("SQL Files (*.sql *.SQL);;All Files (*)");
// NewQuery throws this text when the session is closed; Guarded turns it into an error dialog.
const QString kNotConnected = QStringLiteral("Not connected to database server...");
// Caps the rows copied into the printed table so the generated HTML stays bounded.
constexpr int kPrintRows = 10000;
} // namespace

TSCfrmMain::TSCfrmMain(const QString& Caption, TDbSession& Session, const TSchema* Schema,
                       const QString& ConfigFolder, const QString& ScriptFolder, QWidget* Parent)
    : QDialog(Parent), FSession(Session), FSchema(Schema), FConfig(ConfigFolder),
      FTransaction(std::make_unique<TSqlTransaction>(Session)) {
    setWindowTitle(Caption);
    // Keeps a maximize button and drops both the minimize button and the context-help button.
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    // The settings are read first because the script path override, the history folder and the
    // start-with-a-new-query option below all come from FConfig.
    FConfig.Read();
    // A ScriptFolder that is not an existing directory leaves the configured default script path
    // unchanged.
    if (QFileInfo(ScriptFolder).isDir()) FConfig.FDefaultScriptPath = ScriptFolder;
    FHistory.Load(FConfig.HistoryFolder());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The actions must exist before CreateMenus, which looks each one up by name.
    CreateActions();
    CreateMenus(layout);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* side = new QTabWidget(splitter);
    FBrowser = new TSCfrmBrowser(Session, side);
    // SQL generated from the schema tree's context menu goes to the current tab or a new one; see
    // GeneratedText.
    FBrowser->OnGenerated = [this](const QString& Text) { GeneratedText(Text); };
    side->addTab(FBrowser, QStringLiteral("Schema"));
    FHistoryPanel = new TSCfrmHistory(FHistory, side);
    // History text replaces the current tab's text, or opens a tab when none is current; a running
    // tab keeps its text.
    connect(FHistoryPanel, &TSCfrmHistory::restoreRequested, this, [this](const QString& Text) {
        TSCfrmQuery* query = CurrentQuery();
        if (!query) query = NewQuery();
        if (query && !query->Executing()) query->SetText(Text);
    });
    side->addTab(FHistoryPanel, QStringLiteral("History"));

    FWork = new QStackedWidget(splitter);
    FRecentPanel = new QWidget(FWork);
    auto* recentLayout = new QVBoxLayout(FRecentPanel);
    auto* recentTitle = new QLabel(QStringLiteral("Recent Files"), FRecentPanel);
    QFont bold = recentTitle->font();
    bold.setBold(true);
    recentTitle->setFont(bold);
    recentLayout->addWidget(recentTitle);
    FRecentLinks = new QVBoxLayout;
    recentLayout->addLayout(FRecentLinks);
    recentLayout->addStretch();
    FWork->addWidget(FRecentPanel);
    FTabs = new QTabWidget(FWork);
    FTabs->setTabsClosable(true);
    FTabs->setMovable(true);
    FTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // If the page is not a query, qobject_cast gives null and CloseQuery does nothing.
    connect(FTabs, &QTabWidget::tabCloseRequested, this,
            [this](int Index) { CloseQuery(qobject_cast<TSCfrmQuery*>(FTabs->widget(Index))); });
    // Switching tabs moves focus into that tab's editor and refreshes the actions and status for
    // it.
    connect(FTabs, &QTabWidget::currentChanged, this, [this] {
        if (TSCfrmQuery* query = CurrentQuery()) query->Editor().setFocus();
        RefreshState();
    });
    connect(FTabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
        QMenu menu(this);
        menu.addAction(Action(QStringLiteral("actClose")));
        // Close All is offered only when more than one tab is open.
        if (FTabs->count() > 1) menu.addAction(Action(QStringLiteral("actCloseAll")));
        menu.exec(FTabs->mapToGlobal(Pos));
    });
    FWork->addWidget(FTabs);
    splitter->addWidget(side);
    splitter->addWidget(FWork);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 780});
    layout->addWidget(splitter, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Labels 0 to 2 keep their natural width; the last one (the file name) gets stretch 1 and
    // fills the rest of the bar.
    for (size_t i = 0; i < FStatus.size(); ++i) {
        FStatus[i] = new QLabel(status);
        if (i < 3)
            status->addWidget(FStatus[i]);
        else
            status->addWidget(FStatus[i], 1);
    }
    // Minimum widths are measured from sample texts so the caret and transaction panels keep their
    // size as their texts change; the extra 8 pixels is a margin.
    FStatus[0]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000:   00000")) + 8);
    FStatus[1]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-- IN TRANSACTION --")) + 8);
    layout->addWidget(status);
    // Any start, commit or rollback updates the transaction actions and the "-- IN TRANSACTION --"
    // panel.
    connect(FTransaction.get(), &TSqlTransaction::activeChanged, this, &TSCfrmMain::RefreshState);

    resize(1000, 680);
    // An empty tab is opened at start only when the settings ask for it.
    if (FConfig.FStartNewQuery) NewQuery();
    RefreshRecent();
    RefreshState();
}

TSCfrmMain::~TSCfrmMain() {
    // Tabs stop their runs before the settings and history are written.
    for (TSCfrmQuery* query : Queries())
        delete query;
    // History is saved to the configuration folder before the settings are written; a settings
    // write failure is ignored.
    FHistory.Save(FConfig.HistoryFolder());
    try {
        FConfig.Write();
    } catch (const EntivaError&) {
        // The settings stay as they were; the console is closing anyway.
    }
}

QAction* TSCfrmMain::AddAction(const QString& Name, const QString& Text, const QKeySequence& Key,
                               std::function<void()> Run) {
    auto* action = new QAction(Text, this);
    action->setObjectName(Name);
    action->setShortcut(Key);
    // WindowShortcut makes the key work anywhere in this dialog, including inside the editors and
    // grids.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    // Each trigger goes through Guarded, so errors show as dialogs and the state refreshes
    // afterwards.
    connect(action, &QAction::triggered, this, [this, Run = std::move(Run)] { Guarded(Run); });
    // Actions are registered by name so that menus, the tab context menu and RefreshState can find
    // them with Action.
    FActions.insert(Name, action);
    return action;
}

void TSCfrmMain::Guarded(const std::function<void()>& Work) {
    try {
        Work();
    } catch (const SilentAbort&) {
    } catch (const EntivaError& e) {
        // When Prompts has no ShowError handler, the error is dropped without a message.
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
    }
    // RefreshState runs after success and after a caught error alike.
    RefreshState();
}

void TSCfrmMain::CreateActions() {
    AddAction(QStringLiteral("actNew"), QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
              [this] { NewQuery(); });
    AddAction(QStringLiteral("actOpen"), QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
              [this] {
                  const QString file =
                      Prompts.OpenFile(this, QStringLiteral("Open"), FConfig.FDefaultScriptPath, kOpenFilter);
                  // An empty file name means the dialog was cancelled.
                  if (!file.isEmpty()) OpenFile(file);
              });
    AddAction(QStringLiteral("actSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
              [this] { SaveQuery(CurrentQuery(), false); });
    AddAction(QStringLiteral("actSaveAs"), QStringLiteral("Save &As..."), {},
              [this] { SaveQuery(CurrentQuery(), true); });
    AddAction(QStringLiteral("actSaveAll"), QStringLiteral("Save A&ll"), {}, [this] { SaveAll(); });
    AddAction(QStringLiteral("actClose"), QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4),
              [this] { CloseQuery(CurrentQuery()); });
    AddAction(QStringLiteral("actCloseAll"), QStringLiteral("Close All"), {}, [this] { CloseAll(); });
    AddAction(QStringLiteral("actPrint"), QStringLiteral("&Print Dataset..."),
              QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintResult(); });
    AddAction(QStringLiteral("actExit"), QStringLiteral("E&xit"), {}, [this] { reject(); });
    AddAction(QStringLiteral("actClearQuery"), QStringLiteral("Clear Query"),
              QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] {
                  if (TSCfrmQuery* query = CurrentQuery()) query->ClearQuery();
              });
    AddAction(QStringLiteral("actRunBatch"), QStringLiteral("Run Query (&Batch)"), QKeySequence(Qt::Key_F9),
              [this] { RunQuery(true); });
    AddAction(QStringLiteral("actRunWhole"), QStringLiteral("Run Query (&Without Parsing)"),
              QKeySequence(Qt::CTRL | Qt::Key_F9), [this] { RunQuery(false); });
    AddAction(QStringLiteral("actCancel"), QStringLiteral("&Cancel Query"),
              QKeySequence(Qt::CTRL | Qt::Key_Period), [this] { CancelQuery(); });
    AddAction(QStringLiteral("actStartTransaction"), QStringLiteral("&Start Transaction"), {},
              [this] { StartTransaction(); });
    AddAction(QStringLiteral("actCommit"), QStringLiteral("C&ommit Transaction"), {},
              [this] { CommitTransaction(); });
    AddAction(QStringLiteral("actRollback"), QStringLiteral("&Rollback Transaction"), {},
              [this] { RollbackTransaction(); });
    AddAction(QStringLiteral("actOptions"), QStringLiteral("&Options..."), {}, [this] { OptionsClick(); });
}

void TSCfrmMain::CreateMenus(QVBoxLayout* Layout) {
    auto* bar = new QMenuBar(this);
    const auto add = [this](QMenu* Menu, const char* Name) {
        Menu->addAction(Action(QString::fromLatin1(Name)));
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    for (const char* n : {"actNew", "actOpen", "actSave", "actSaveAs", "actSaveAll"})
        add(file, n);
    file->addSeparator();
    add(file, "actClose");
    add(file, "actCloseAll");
    file->addSeparator();
    add(file, "actPrint");
    FRecentMenu = file->addMenu(QStringLiteral("&Recent Files"));
    // The recent-files submenu is rebuilt each time it is about to open, so it reflects the
    // current list.
    connect(FRecentMenu, &QMenu::aboutToShow, this, &TSCfrmMain::FillRecentMenu);
    file->addSeparator();
    add(file, "actExit");
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, "actClearQuery");
    QMenu* execute = bar->addMenu(QStringLiteral("E&xecute"));
    for (const char* n : {"actRunBatch", "actRunWhole", "actCancel"})
        add(execute, n);
    execute->addSeparator();
    for (const char* n : {"actStartTransaction", "actCommit", "actRollback"})
        add(execute, n);
    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    add(tools, "actOptions");
    Layout->setMenuBar(bar);
}

TSCfrmQuery* TSCfrmMain::NewQuery() {
    // Throws instead of opening a tab when there is no connection.
    if (!FSession.IsOpen()) throw EntivaError(kNotConnected);
    // The tab is parented to FTabs and gets this console's session, settings and schema.
    auto* query = new TSCfrmQuery(FSession, FConfig, FSchema, FTabs);
    connect(query, &TSCfrmQuery::modifiedChanged, this, [this, query] { RefreshTab(query); });
    connect(query, &TSCfrmQuery::fileNameChanged, this, [this, query] {
        RefreshTab(query);
        RefreshState();
    });
    connect(query, &TSCfrmQuery::executingChanged, this, [this] { RefreshState(); });
    // Caret moves in a background tab are ignored; only the current tab writes panel 0, as column
    // then line.
    connect(query, &TSCfrmQuery::caretMoved, this, [this, query](int Line, int Column) {
        if (query == CurrentQuery()) FStatus[0]->setText(QStringLiteral("%1:   %2").arg(Column).arg(Line));
    });
    FTabs->addTab(query, query->Caption());
    SetCurrentQuery(query);
    RefreshState();
    return query;
}

TSCfrmQuery* TSCfrmMain::CurrentQuery() const {
    // Null when no tab is open or the current page is not a query.
    return qobject_cast<TSCfrmQuery*>(FTabs->currentWidget());
}

QList<TSCfrmQuery*> TSCfrmMain::Queries() const {
    QList<TSCfrmQuery*> queries;
    for (int i = 0; i < FTabs->count(); ++i)
        if (auto* q = qobject_cast<TSCfrmQuery*>(FTabs->widget(i))) queries << q;
    return queries;
}

void TSCfrmMain::SetCurrentQuery(TSCfrmQuery* Query) {
    FTabs->setCurrentWidget(Query);
    // Focus goes to the editor so typing continues in the chosen tab.
    Query->Editor().setFocus();
}

void TSCfrmMain::RefreshTab(TSCfrmQuery* Query) {
    const int index = FTabs->indexOf(Query);
    // A tab that is no longer in FTabs has index -1 and is left alone.
    if (index < 0) return;
    FTabs->setTabText(index, Query->Caption());
    FTabs->setTabToolTip(index, Query->FileName());
}

TSCfrmQuery* TSCfrmMain::OpenFile(const QString& FileName) {
    // NewQuery throws when not connected, before any tab exists.
    TSCfrmQuery* query = NewQuery();
    try {
        query->LoadFromFile(FileName);
    } catch (const EntivaError& e) {
        // On a read failure the new tab is removed and deleted, so a failed open leaves no empty
        // tab; null is returned after the error is shown.
        FTabs->removeTab(FTabs->indexOf(query));
        delete query;
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        RefreshState();
        return nullptr;
    }
    // A file that opens is taken off the recent list; CloseQuery and CloseAll put it back through
    // AddRecent when its tab closes.
    FConfig.RemoveRecent(FileName);
    RefreshTab(query);
    RefreshRecent();
    return query;
}

bool TSCfrmMain::SaveQuery(TSCfrmQuery* Query, bool As) {
    if (!Query) return false;
    QString file = Query->FileName();
    // The dialog appears for Save As, for a tab with no file name, and when the named file no
    // longer exists; otherwise the tab saves straight to its file.
    if (As || file.isEmpty() || !QFileInfo::exists(file)) {
        // The dialog starts at the current file, or at the default script folder for an unnamed
        // tab.
        const QString start = file.isEmpty() ? FConfig.FDefaultScriptPath : file;
        file = Prompts.SaveFile(this, QStringLiteral("Save As"), start,
                                QStringLiteral("SQL Files (*.sql);;All Files (*)"));
        if (file.isEmpty()) return false;
        // Example: "report" becomes "report.sql", while "report.txt" keeps its suffix.
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".sql");
    }
    try {
        Query->SaveToFile(file);
    } catch (const EntivaError& e) {
        if (Prompts.ShowError) Prompts.ShowError(this, e.message());
        return false;
    }
    RefreshState();
    return true;
}

bool TSCfrmMain::SaveAll() {
    // Unmodified tabs are skipped; the first cancelled or failed save stops the loop and returns
    // false, leaving later tabs unsaved.
    for (TSCfrmQuery* query : Queries())
        if (query->Modified() && !SaveQuery(query, false)) return false;
    return true;
}

bool TSCfrmMain::CloseQuery(TSCfrmQuery* Query) {
    if (!Query) return false;
    if (Query->Modified()) {
        // The tab is brought to the front so the user sees which text the question is about.
        SetCurrentQuery(Query);
        // Yes saves first, and a cancelled or failed save keeps the tab open; any other answer
        // closes it without saving.
        if (Prompts.Ask(this, QStringLiteral("Save changes?"), false) == TWindowPrompts::TAnswer::Yes &&
            !SaveQuery(Query, false))
            return false;
    }
    // The file joins the recent list when its tab closes; an unnamed tab passes an empty name.
    AddRecent(Query->FileName());
    FTabs->removeTab(FTabs->indexOf(Query));
    delete Query;
    RefreshState();
    return true;
}

bool TSCfrmMain::CloseAll() {
    const QList<TSCfrmQuery*> queries = Queries();
    // A single question covers all tabs and is asked only when at least one is modified.
    const bool modified =
        std::any_of(queries.begin(), queries.end(), [](TSCfrmQuery* q) { return q->Modified(); });
    if (modified) {
        switch (Prompts.Ask(this, QStringLiteral("Save changes?"), true)) {
        case TWindowPrompts::TAnswer::Cancel:
            return false;
        case TWindowPrompts::TAnswer::Yes:
            // Yes saves every modified tab; a cancelled or failed save anywhere aborts the whole
            // close.
            if (!SaveAll()) return false;
            break;
        case TWindowPrompts::TAnswer::No:
            break;
        }
    }
    // The list taken before the question is used, so the tabs close in their tab order.
    for (TSCfrmQuery* query : queries) {
        AddRecent(query->FileName());
        FTabs->removeTab(FTabs->indexOf(query));
        delete query;
    }
    RefreshState();
    return true;
}

void TSCfrmMain::RunQuery(bool BatchMode) {
    TSCfrmQuery* query = CurrentQuery();
    // A second run while the tab is still executing is ignored.
    if (!query || query->Executing()) return;
    // The history entry is stamped with the current date and time in the system locale's short
    // format.
    FHistory.Add(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
                 query->Text());
    FHistoryPanel->Refresh();
    query->ExecuteQuery(BatchMode);
}

TSCfrmQuery* TSCfrmMain::RunScript(const QString& Text, const QString& Terminator) {
    TSCfrmQuery* query = NewQuery();
    query->SetText(Text);
    // Script text is not an unsaved edit, so the tab starts unmodified.
    query->SetModified(false);
    FHistory.Add(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), Text);
    FHistoryPanel->Refresh();
    // Errors from starting the script are shown through Guarded, and the tab is returned in either
    // case.
    Guarded([&] { query->ExecuteScript(Terminator); });
    return query;
}

void TSCfrmMain::CancelQuery() {
    if (TSCfrmQuery* query = CurrentQuery()) query->Cancel();
}

void TSCfrmMain::StartTransaction() {
    FTransaction->Start();
}

void TSCfrmMain::CommitTransaction() {
    FTransaction->Commit();
}

void TSCfrmMain::RollbackTransaction() {
    FTransaction->Rollback();
}

void TSCfrmMain::OptionsClick() {
    TSCfrmOptions dialog(FConfig, this);
    if (dialog.exec() == QDialog::Accepted) RefreshState();
}

QString TSCfrmMain::StatusText(int Panel) const {
    return FStatus[size_t(Panel)]->text();
}

void TSCfrmMain::RefreshState() {
    TSCfrmQuery* query = CurrentQuery();
    const bool idle = query && !query->Executing();
    const QList<TSCfrmQuery*> queries = Queries();
    const bool anyRunning =
        std::any_of(queries.cbegin(), queries.cend(), [](TSCfrmQuery* q) { return q->Executing(); });
    // These five need only a current tab; the run actions are narrowed to idle just below, and
    // that later setEnabled wins.
    for (const char* n : {"actSave", "actSaveAs", "actClose", "actRunBatch", "actRunWhole"})
        Action(QString::fromLatin1(n))->setEnabled(query != nullptr);
    Action(QStringLiteral("actRunBatch"))->setEnabled(idle);
    Action(QStringLiteral("actRunWhole"))->setEnabled(idle);
    Action(QStringLiteral("actClearQuery"))->setEnabled(idle);
    Action(QStringLiteral("actCancel"))->setEnabled(query && query->Executing());
    Action(QStringLiteral("actSaveAll"))->setEnabled(query != nullptr);
    Action(QStringLiteral("actCloseAll"))->setEnabled(query != nullptr);
    // Print needs the current tab's visible page to be a result grid rather than some other page.
    const bool result = query && qobject_cast<TSCfrmResultset*>(query->Pages()->currentWidget());
    Action(QStringLiteral("actPrint"))->setEnabled(result);
    const bool transaction = FTransaction->Active();
    // The transaction commands stay disabled while any tab is executing, not only the current one.
    Action(QStringLiteral("actStartTransaction"))->setEnabled(!transaction && !anyRunning);
    Action(QStringLiteral("actCommit"))->setEnabled(transaction && !anyRunning);
    Action(QStringLiteral("actRollback"))->setEnabled(transaction && !anyRunning);
    FStatus[1]->setText(transaction ? QStringLiteral("-- IN TRANSACTION --") : QString());
    FStatus[2]->setText(QStringLiteral("Term: ") + FConfig.FBatchTerm);
    FStatus[3]->setText(query ? query->FileName() : QString());
    if (query) {
        int line = 0, column = 0;
        query->Editor().getCursorPosition(&line, &column);
        FStatus[0]->setText(QStringLiteral("%1:   %2").arg(column + 1).arg(line + 1));
    } else {
        FStatus[0]->clear();
    }
    // With no tabs the stack shows the recent-files panel.
    FWork->setCurrentWidget(FTabs->count() > 0 ? static_cast<QWidget*>(FTabs) : FRecentPanel);
    // The quote settings are pushed into the schema tree on every refresh, so changes made in
    // Options reach the generated SQL.
    FBrowser->Quotes = {FConfig.FQuoteStart, FConfig.FQuoteEnd, FConfig.FQuotedIdentifiers};
}

void TSCfrmMain::AddRecent(const QString& FileName) {
    FConfig.AddRecent(FileName);
    RefreshRecent();
}

void TSCfrmMain::RefreshRecent() {
    // Old links are taken out and deleted, both the button and its layout item, before the list is
    // rebuilt.
    while (QLayoutItem* item = FRecentLinks->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& file : FConfig.RecentFiles()) {
        auto* link = new QCommandLinkButton(QFileInfo(file).fileName(), file, FRecentPanel);
        // The file name is captured by value; the inner lambda refers to the outer lambda's copy,
        // which outlives the call.
        connect(link, &QCommandLinkButton::clicked, this, [this, file] { Guarded([&] { OpenFile(file); }); });
        FRecentLinks->addWidget(link);
    }
}

void TSCfrmMain::FillRecentMenu() {
    FRecentMenu->clear();
    for (const QString& file : FConfig.RecentFiles())
        FRecentMenu->addAction(file, this, [this, file] { Guarded([&] { OpenFile(file); }); });
    // An empty list leaves the submenu disabled.
    FRecentMenu->setEnabled(!FRecentMenu->isEmpty());
}

void TSCfrmMain::GeneratedText(const QString& Text) {
    TSCfrmQuery* query = CurrentQuery();
    if (!query) query = NewQuery();
    // Generated text never replaces the text of a running tab.
    if (query->Executing()) return;
    query->SetText(Text);
    SetCurrentQuery(query);
}

// The rows the grid has shown so far (at most kPrintRows) as a table on the printer.
void TSCfrmMain::PrintResult() {
    TSCfrmQuery* query = CurrentQuery();
    auto* page = query ? qobject_cast<TSCfrmResultset*>(query->Pages()->currentWidget()) : nullptr;
    if (!page) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const TResultModel& model = page->Model();
    QString html = QStringLiteral("<table border=1 cellspacing=0 cellpadding=2><tr>");
    for (int c = 0; c < model.columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(model.ColumnName(c).toHtmlEscaped());
    html += QStringLiteral("</tr>");
    // Example: a grid that has fetched 25000 rows prints only its first 10000.
    const int rows = std::min(model.rowCount(), kPrintRows);
    for (int r = 0; r < rows; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < model.columnCount(); ++c)
            html += QStringLiteral("<td>%1</td>")
                        .arg(model.data(model.index(r, c), Qt::DisplayRole).toString().toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

// An open transaction is committed or rolled back before the console closes; Cancel keeps it open.
bool TSCfrmMain::ResolveTransaction() {
    if (!FTransaction->Active()) return true;
    switch (Prompts.Ask(this, QStringLiteral("The transaction is still open. Commit it?"), true)) {
    case TWindowPrompts::TAnswer::Yes:
        FTransaction->Commit();
        return true;
    case TWindowPrompts::TAnswer::No:
        FTransaction->Rollback();
        return true;
    case TWindowPrompts::TAnswer::Cancel:
        return false;
    }
    // Reached only if Ask returns a value other than the three answers.
    return false;
}

void TSCfrmMain::reject() {
    bool close = false;
    // The transaction is settled first, so if CloseAll is cancelled afterwards the commit or
    // rollback has already happened; errors are shown and keep the dialog open.
    Guarded([&] { close = ResolveTransaction() && CloseAll(); });
    if (close) QDialog::reject();
}

void TSCfrmMain::closeEvent(QCloseEvent* Event) {
    // The close event is always ignored; reject decides whether to close and does so itself
    // through QDialog::reject.
    Event->ignore();
    reject();
}
