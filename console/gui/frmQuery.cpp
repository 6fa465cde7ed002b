/*
 * Runs one console query tab. It turns the editor text into a list of statements and hands them to
 * its own TSqlExecutor. It then handles the executor's queued reports: logging each statement,
 * opening a page for each result set and filling the status strip. A run goes from Start, through
 * one statementFinished per statement (result pages are added as their stores are made), to
 * runFinished, which sets the tab idle again. FExecuting blocks new runs, bookmarks and clearing
 * until then. The file name and the modified flag are tracked alongside and announced by signals.
 */
#include "frmQuery.h"

#include "frmResultset.h"

#include "console/ResultStore.h"
#include "console/SCConfig.h"
#include "database/ScriptStatements.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "ui/SqlEditor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kNewQuery = QStringLiteral("New Query...");
} // namespace

TSCfrmQuery::TSCfrmQuery(TDbSession& Session, const TSCConfig& Config, const TSchema* Schema, QWidget* Parent)
    : QWidget(Parent), FSession(Session), FConfig(Config),
      FExecutor(std::make_unique<TSqlExecutor>(Session)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bookmarks = new QHBoxLayout;
    // Button i belongs to bookmark slot i; BookmarkClick and RefreshBookmarks index both arrays
    // the same way.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        button->setToolTip(QStringLiteral("Memo%1").arg(i + 1));
        button->setAccessibleName(QStringLiteral("Memo%1").arg(i + 1));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, i] { BookmarkClick(i); });
        bookmarks->addWidget(button);
        FBookmarkButtons[size_t(i)] = button;
    }
    bookmarks->addStretch();
    layout->addLayout(bookmarks);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    FEditor = new TSqlEditor(Schema, true, splitter);
    FEditor->setAccessibleName(QStringLiteral("SQL"));
    // Any text change marks the tab modified, including SetText from a bookmark or a load;
    // LoadFromFile clears the flag afterwards.
    connect(FEditor, &QsciScintilla::textChanged, this, [this] { SetModified(true); });
    connect(FEditor, &QsciScintilla::cursorPositionChanged, this,
            [this](int Line, int Index) { Q_EMIT caretMoved(Line + 1, Index + 1); });
    FPages = new QTabWidget(splitter);
    FPages->setDocumentMode(true);
    FMessages = new QPlainTextEdit(FPages);
    FMessages->setReadOnly(true);
    FMessages->setAccessibleName(QStringLiteral("Messages"));
    FPages->addTab(FMessages, QStringLiteral("Messages"));
    splitter->addWidget(FEditor);
    splitter->addWidget(FPages);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* status = new QHBoxLayout;
    for (size_t i = 0; i < FStatus.size(); ++i) {
        FStatus[i] = new QLabel(this);
        FStatus[i]->setFrameShape(QFrame::StyledPanel);
        // Of the three labels (state, time, outcome), only the outcome label stretches.
        status->addWidget(FStatus[i], i == 2 ? 1 : 0);
    }
    FStatus[0]->setText(QStringLiteral("IDLE"));
    // The width fits "Executing SQL" so the strip does not shift when the state flips back to
    // IDLE.
    FStatus[0]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Executing SQL")) + 12);
    layout->addLayout(status);

    // The engine reports on the session's thread; the tab handles it on its own.
    connect(FExecutor.get(), &TSqlExecutor::statementFinished, this, &TSCfrmQuery::StatementFinished,
            Qt::QueuedConnection);
    connect(FExecutor.get(), &TSqlExecutor::runFinished, this, &TSCfrmQuery::RunFinished,
            Qt::QueuedConnection);
    RefreshBookmarks();
}

TSCfrmQuery::~TSCfrmQuery() {
    // Resetting here, in the body, ends the executor while the whole tab is still alive. The sink
    // factory and the queued calls capture this tab.
    FExecutor.reset();
}

QString TSCfrmQuery::Text() const {
    return FEditor->text();
}

void TSCfrmQuery::SetText(const QString& Text) {
    FEditor->setText(Text);
}

void TSCfrmQuery::ExecuteQuery(bool BatchMode) {
    // While a run is going, a second call does nothing.
    if (FExecuting) return;
    QStringList statements;
    if (BatchMode) {
        TScriptDialect dialect = ScriptDialectOf(FSession.DriverName());
        // The driver's dialect supplies the rules; only the terminator and comment removal come
        // from the settings.
        dialect.Terminator = FConfig.FBatchTerm;
        dialect.RemoveComments = FConfig.FRemoveComments;
        statements = SplitScriptStatements(Text(), dialect);
    } else if (!Text().trimmed().isEmpty()) {
        statements << Text().trimmed();
    }
    TRunOptions options;
    options.TimeoutSeconds = FConfig.FQueryTimeout;
    options.StopOnError = FConfig.FCancelOnError;
    Start(statements, options);
}

void TSCfrmQuery::ExecuteScript(const QString& Terminator) {
    if (FExecuting) return;
    TScriptDialect dialect = ScriptDialectOf(FSession.DriverName());
    dialect.Terminator = Terminator;
    TRunOptions options;
    // The settings' timeout and cancel-on-error are ignored here: this path passes its own values
    // and always stops at the first failure.
    options.TimeoutSeconds = 0;
    options.StopOnError = true;
    Start(SplitScriptStatements(Text(), dialect), options);
}

void TSCfrmQuery::Start(const QStringList& Statements, const TRunOptions& Options) {
    // Old results, messages and the time are cleared before the empty check, so even a refused
    // start leaves a blank Messages page.
    ClearResults();
    FErrors = 0;
    FStatus[1]->clear();
    if (Statements.isEmpty()) {
        FStatus[2]->setText(QStringLiteral("No statement to execute."));
        // This raise comes before SetExecuting, so the tab never shows as executing.
        throw EntivaError(QStringLiteral("No statement to execute."));
    }
    SetExecuting(true);
    FStarted = QDateTime::currentMSecsSinceEpoch();
    // thread() is read here, on the window's thread, because the factory itself runs on the
    // session's thread.
    QThread* const window = thread();
    // A result set's rows are kept in a store made on the session's thread and handed to this one.
    TSinkFactory sinks = [this, window](int Index, const QString&) -> std::shared_ptr<TResultSink> {
        auto store = std::make_shared<TResultStore>();
        // The store is moved before it is handed back, so its signals and events belong to the
        // window's thread.
        store->moveToThread(window);
        // The page is added on the window's thread; the captured shared pointer keeps the store
        // alive until then.
        QMetaObject::invokeMethod(
            this, [this, Index, store] { AddResultPage(Index, store); }, Qt::QueuedConnection);
        return store;
    };
    try {
        // If Run raises, the tab is set idle again before the error goes on, so it does not stay
        // marked as executing.
        FExecutor->Run(Statements, Options, std::move(sinks));
    } catch (...) {
        SetExecuting(false);
        throw;
    }
}

void TSCfrmQuery::Cancel() {
    if (FExecuting) FExecutor->Cancel();
}

void TSCfrmQuery::ClearResults() {
    FMessages->clear();
    // Tab 0 is always Messages; each removed result page is deleted because removeTab does not
    // delete it.
    while (FPages->count() > 1) {
        QWidget* page = FPages->widget(1);
        FPages->removeTab(1);
        delete page;
    }
}

void TSCfrmQuery::AddResultPage(int, std::shared_ptr<TResultStore> Store) {
    auto* page = new TSCfrmResultset(Store, FPages);
    const int tab = FPages->addTab(page, QStringLiteral("Result (fetching...)"));
    // The tab's index is looked up on every call because earlier pages may have been removed; a
    // page no longer in the widget is skipped.
    const auto caption = [this, page](qint64 Rows, bool Complete) {
        const int index = FPages->indexOf(page);
        if (index < 0) return;
        FPages->setTabText(index, Complete ? QStringLiteral("Result (%1 rows)").arg(Rows)
                                           : QStringLiteral("Result (%1 rows, stopped)").arg(Rows));
    };
    // Connected before looking: rows that end meanwhile still reach the caption.
    connect(Store.get(), &TResultStore::finished, page, caption, Qt::QueuedConnection);
    // The store may already have finished before the connect was made. If both this call and the
    // signal happen, the same text is simply written twice.
    if (Store->Finished()) caption(Store->RowCount(), Store->Complete());
    FPages->setCurrentIndex(tab);
}

void TSCfrmQuery::Log(const QString& Text) {
    FMessages->appendPlainText(Text);
}

void TSCfrmQuery::StatementFinished(const TStatementOutcome& Outcome) {
    if (!Outcome.Ok) {
        // A cancelled statement is logged but not counted as an error.
        if (!Outcome.Cancelled) ++FErrors;
        Log(QString());
        Log(Outcome.Statement);
        Log(Outcome.Cancelled ? QStringLiteral("Cancelled: ") + Outcome.Error : Outcome.Error);
        // A failure without a result set brings Messages to the front; with a result set, its page
        // stays in front.
        if (!Outcome.ResultSet) FPages->setCurrentIndex(0);
        return;
    }
    // The log-errors-only setting mutes only the success messages.
    if (FConfig.FLogErrorsOnly) return;
    Log(QString());
    Log(Outcome.Statement);
    if (Outcome.ResultSet)
        Log(QStringLiteral("Statement completed successfully (%1 rows, %2 ms)")
                .arg(Outcome.Rows)
                .arg(Outcome.Milliseconds));
    else if (Outcome.Rows > 0)
        Log(QStringLiteral("Statement completed successfully (%1 row(s) affected, %2 ms)")
                .arg(Outcome.Rows)
                .arg(Outcome.Milliseconds));
    else
        Log(QStringLiteral("Statement completed successfully (%1 ms)").arg(Outcome.Milliseconds));
}

void TSCfrmQuery::RunFinished(const TRunSummary& Summary) {
    // The elapsed time is measured here in the tab, so it also includes the queue delay.
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - FStarted;
    QString outcome = FErrors == 0 ? QStringLiteral("Query completed successfully")
                                   : QStringLiteral("Query completed with errors...");
    // Cancellation replaces the outcome, whatever the error count.
    if (Summary.Cancelled) outcome = QStringLiteral("Query cancelled");
    // The statement that was interrupted is not counted as skipped. For example, 10 statements
    // with 3 succeeded, 1 failed and a cancel give 10 − 3 − 1 − 1 = 5 not run.
    const int skipped = Summary.Statements - Summary.Succeeded - Summary.Failed - (Summary.Cancelled ? 1 : 0);
    if (skipped > 0) outcome += QStringLiteral(" (%1 statement(s) not run)").arg(skipped);
    FStatus[1]->setText(QStringLiteral("Completed in %1 ms  ").arg(elapsed));
    FStatus[2]->setText(outcome);
    if (FErrors > 0) FPages->setCurrentIndex(0);
    // The tab is set idle last, so listeners of executingChanged already see the final status
    // texts.
    SetExecuting(false);
}

void TSCfrmQuery::SetExecuting(bool Value) {
    FExecuting = Value;
    FEditor->setReadOnly(Value);
    FStatus[0]->setText(Value ? QStringLiteral("Executing SQL") : QStringLiteral("IDLE"));
    // Only a start clears the outcome; going idle keeps the outcome that RunFinished has just set.
    if (Value) FStatus[2]->clear();
    Q_EMIT executingChanged(Value);
}

QString TSCfrmQuery::Messages() const {
    return FMessages->toPlainText();
}

QList<TSCfrmResultset*> TSCfrmQuery::ResultPages() const {
    QList<TSCfrmResultset*> pages;
    // Tab 0 (Messages) is skipped, and the cast drops any page that is not a result page.
    for (int i = 1; i < FPages->count(); ++i)
        if (auto* page = qobject_cast<TSCfrmResultset*>(FPages->widget(i))) pages << page;
    return pages;
}

QString TSCfrmQuery::StatusText(int Panel) const {
    // Panel must be 0, 1 or 2.
    return FStatus[size_t(Panel)]->text();
}

void TSCfrmQuery::SetFileName(const QString& FileName) {
    FFileName = FileName;
    Q_EMIT fileNameChanged();
}

void TSCfrmQuery::SetModified(bool Value) {
    // The signal is sent only when the flag really changes.
    if (FModified == Value) return;
    FModified = Value;
    Q_EMIT modifiedChanged();
}

QString TSCfrmQuery::Caption() const {
    const QString name = FFileName.isEmpty() ? kNewQuery : QFileInfo(FFileName).fileName();
    // For example, the file q.sql shows as "*q.sql" while modified.
    return FModified ? u'*' + name : name;
}

void TSCfrmQuery::LoadFromFile(const QString& FileName) {
    // If the read raises, the text, the file name and the flag all stay as they were. On success,
    // SetText marks the tab modified, and the last step clears the flag again.
    SetText(ReadTextFile(FileName));
    SetFileName(FileName);
    SetModified(false);
}

void TSCfrmQuery::SaveToFile(const QString& FileName) {
    // The file is written first, so a failed write leaves the name and the modified flag
    // unchanged.
    WriteTextFile(FileName, Text());
    SetFileName(FileName);
    SetModified(false);
}

void TSCfrmQuery::BookmarkClick(int Slot) {
    // Slots are blocked during a run, when the editor is read-only.
    if (FExecuting || Slot < 0 || Slot >= int(FBookmarks.size())) return;
    QString& bookmark = FBookmarks[size_t(Slot)];
    // If the editor is empty when a free slot is clicked, the slot stays empty and the button
    // still shows as free.
    if (bookmark.isEmpty()) {
        bookmark = Text();
    } else {
        SetText(bookmark);
        bookmark.clear();
    }
    RefreshBookmarks();
}

void TSCfrmQuery::RefreshBookmarks() {
    for (size_t i = 0; i < FBookmarks.size(); ++i) {
        const bool filled = !FBookmarks[i].isEmpty();
        FBookmarkButtons[i]->setIcon(
            style()->standardIcon(filled ? QStyle::SP_DialogSaveButton : QStyle::SP_FileIcon));
        FBookmarkButtons[i]->setText(QStringLiteral("Memo%1").arg(i + 1));
        FBookmarkButtons[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A click toggles a checkable button on its own; setting the check state here forces it
        // back to show whether the slot is filled.
        FBookmarkButtons[i]->setCheckable(true);
        FBookmarkButtons[i]->setChecked(filled);
    }
}

void TSCfrmQuery::ClearQuery() {
    // Clearing is refused during a run so the running text stays in place.
    if (!FExecuting) FEditor->clear();
}
