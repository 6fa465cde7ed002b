/*
 * Runs a list of statements on the session's thread (TSqlExecutor) and drives the connection's
 * transaction (TSqlTransaction). Run queues Execute on the session. Execute walks the statements
 * in order and calls ExecuteOne for each; ExecuteOne hands a result set to ReadRows and to a sink
 * from the caller's factory. One watchdog thread, kept for the executor's lifetime, interrupts the
 * server when a statement's deadline passes or Cancel is called. FRunning and FCancel are atomics
 * shared between the caller's thread and the session's thread.
 */
#include "SqlExecute.h"

#include "foundation/Errors.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The server's own message is preferred to Qt's combined text. When both are empty a fixed message
// is used, so ErrorText is never empty.
QString ErrorText(const QSqlError& Error) {
    const QString server = Error.databaseText().trimmed();
    const QString text = server.isEmpty() ? Error.text().trimmed() : server;
    return text.isEmpty() ? QStringLiteral("The statement failed") : text;
}

// Plain digits in the usual range, the exponent form only for very large or small magnitudes.
QString DoubleText(double Value) {
    // Example: 1234.5 gives "1234.5", 1e20 gives "1e+20" and 0.00001 gives "1e-05". Zero,
    // infinities and NaN always take the 'f' form.
    const double magnitude = std::abs(Value);
    const bool exponent = std::isfinite(Value) && Value != 0 && (magnitude >= 1e15 || magnitude < 1e-4);
    return QString::number(Value, exponent ? 'g' : 'f', QLocale::FloatingPointShortest);
}

// The statements that change no rows: the count a driver reports for them is that of an earlier
// statement (SQLite) or nothing.
bool ChangesNoRows(const QString& Statement) {
    // Static, so the pattern is compiled once. It matches only at the statement's start after
    // blanks, and \b keeps a longer word such as SETTINGS from matching SET.
    static const QRegularExpression ddl(
        QStringLiteral(
            R"(^\s*(CREATE|ALTER|DROP|GRANT|REVOKE|COMMENT|SET|BEGIN|COMMIT|ROLLBACK|PRAGMA|USE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(Statement).hasMatch();
}

} // namespace

// Null gives empty text; types not listed fall back to QVariant's own string conversion. Example:
// the bytes 0x01 0xAB give "\x01ab".
QString SqlValueText(const QVariant& Value) {
    if (Value.isNull()) return QString();
    switch (Value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DoubleText(Value.toDouble());
    case QMetaType::QByteArray:
        return QStringLiteral("\\x") + QString::fromLatin1(Value.toByteArray().toHex());
    case QMetaType::QDateTime:
        // Milliseconds are added only when they are non-zero, so a time of 12:00:00.000 prints as
        // "12:00:00".
        return Value.toDateTime().toString(Value.toDateTime().time().msec()
                                               ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                               : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return Value.toTime().toString(Value.toTime().msec() ? QStringLiteral("HH:mm:ss.zzz")
                                                             : QStringLiteral("HH:mm:ss"));
    case QMetaType::QDate:
        return Value.toDate().toString(Qt::ISODate);
    default:
        return Value.toString();
    }
}

QString StatementHead(const QString& Statement) {
    // Only the first line counts, after leading blanks are trimmed. A line over 120 characters
    // becomes its first 117 plus "...", so the head is at most 120 characters.
    const QString line = Statement.trimmed().section(u'\n', 0, 0).trimmed();
    return line.size() > 120 ? line.left(117) + QStringLiteral("...") : line;
}

// Watches the statement in hand: from Begin to End, Interrupt stops it on the server; a deadline given
// to Begin does so by itself while the server works on the statement (until ClearDeadline). Interrupts
// happen under the watchdog's lock, so one never reaches a statement begun later.
class TSqlExecutor::TWatchdog {
public:
    explicit TWatchdog(TDbSession& Session) : FSession(Session) {}
    ~TWatchdog() {
        {
            // FStop is set under the lock so Loop cannot miss it between its check and its wait.
            // The thread is joined only if Begin ever started it.
            const std::lock_guard lock(FLock);
            FStop = true;
        }
        FWake.notify_all();
        if (FThread.joinable()) FThread.join();
    }

    void Begin(int Seconds) {
        // Clears the fired flag and any old deadline for the new statement. The thread starts with
        // the first statement that has a time-out and then lives until destruction. notify_all
        // wakes a waiting Loop so it takes up the new deadline.
        const std::lock_guard lock(FLock);
        FRunning = true;
        FFired = false;
        FDeadline.reset();
        if (Seconds > 0) {
            FDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
            if (!FThread.joinable()) FThread = std::thread([this] { Loop(); });
        }
        FWake.notify_all();
    }
    // True when the deadline has passed and the statement was interrupted for it.
    bool ClearDeadline() {
        const std::lock_guard lock(FLock);
        // Called once the server has answered. Clearing the deadline here keeps the later fetches
        // from being interrupted for the time-out, and FFired tells whether the interrupt already
        // happened.
        FDeadline.reset();
        return FFired;
    }
    void End() {
        const std::lock_guard lock(FLock);
        FRunning = false;
        FDeadline.reset();
    }
    void Interrupt() {
        const std::lock_guard lock(FLock);
        // Outside Begin and End nothing is interrupted, so a Cancel between two statements only
        // leaves FCancel set.
        if (FRunning) FSession.Interrupt();
    }

private:
    void Loop() {
        // Holds the lock except while waiting. With no deadline it sleeps until Begin or the
        // destructor notifies it; with one, it sleeps until that moment.
        std::unique_lock lock(FLock);
        while (!FStop) {
            if (!FDeadline) {
                FWake.wait(lock);
                continue;
            }
            // A timeout alone is not enough: during the wait the deadline may have been cleared,
            // or replaced by a later Begin, so both are checked again before firing.
            if (FWake.wait_until(lock, *FDeadline) == std::cv_status::timeout && FDeadline &&
                std::chrono::steady_clock::now() >= *FDeadline) {
                // Reset, so the loop goes back to sleep instead of firing again for the same
                // deadline.
                FDeadline.reset();
                FFired = true;
                if (FRunning) FSession.Interrupt();
            }
        }
    }

    TDbSession& FSession;
    std::mutex FLock;
    std::condition_variable FWake;
    std::thread FThread;
    bool FStop = false;
    bool FRunning = false;
    bool FFired = false;
    std::optional<std::chrono::steady_clock::time_point> FDeadline;
};

TSqlExecutor::TSqlExecutor(TDbSession& Session, QObject* Parent)
    : QObject(Parent), FSession(Session), FWatchdog(std::make_unique<TWatchdog>(Session)) {
    // Registering the metatypes lets the signals carry these structs over queued connections to
    // receivers on other threads.
    qRegisterMetaType<TStatementOutcome>();
    qRegisterMetaType<TRunSummary>();
}

TSqlExecutor::~TSqlExecutor() {
    // Cancel first, so a long statement is interrupted rather than waited out. The run's lambda
    // captures this, so the run must finish before the members are destroyed.
    Cancel();
    if (FRun.isValid()) FRun.waitForFinished();
}

QFuture<TRunSummary> TSqlExecutor::Run(const QStringList& Statements, const TRunOptions& Options,
                                       TSinkFactory Sinks) {
    // exchange checks and claims in one atomic step, so two calls cannot both start a run.
    if (FRunning.exchange(true)) throw EntivaError(QStringLiteral("A run is still going on"));
    // Cleared for each run, so a Cancel of the previous run does not stop this one.
    FCancel = false;
    // The lambda keeps its own copies of the statements, options and factory, because it runs
    // later on the session's thread.
    FRun = FSession.Start([this, Statements, Options, Sinks = std::move(Sinks)](TDbContext& Context) {
        // TDone clears FRunning when the job returns or throws, so Running() turns false and a new
        // Run is accepted even after an exception.
        struct TDone {
            std::atomic<bool>& Running;
            ~TDone() { Running = false; }
        } done{FRunning};
        return Execute(Context, Statements, Options, Sinks);
    });
    return FRun;
}

void TSqlExecutor::Cancel() {
    if (!FRunning) return;
    // FCancel makes Execute skip the remaining statements and ReadRows stop before the next row;
    // the watchdog interrupts the statement the server is working on.
    FCancel = true;
    FWatchdog->Interrupt();
}

TRunSummary TSqlExecutor::Execute(TDbContext& Context, const QStringList& Statements,
                                  const TRunOptions& Options, const TSinkFactory& Sinks) {
    QElapsedTimer timer;
    timer.start();
    TRunSummary summary;
    // Statements counts every statement, so a run that stops early has Succeeded below Statements,
    // and TRunSummary::Ok is false.
    summary.Statements = int(Statements.size());
    for (int i = 0; i < Statements.size(); ++i) {
        // Checked before each statement: either the caller's Cancel or the session's cancel token
        // ends the loop.
        if (FCancel || Context.CancelToken().Cancelled()) {
            summary.Cancelled = true;
            break;
        }
        Q_EMIT statementStarted(i, Statements[i]);
        const TStatementOutcome outcome = ExecuteOne(Context, i, Statements[i], Options, Sinks);
        Q_EMIT statementFinished(outcome);
        if (outcome.Ok) {
            ++summary.Succeeded;
            continue;
        }
        // A cancelled statement is not counted as failed, and it ends the run whatever StopOnError
        // says.
        if (outcome.Cancelled) {
            summary.Cancelled = true;
            break;
        }
        // Example: with StopOnError off, three statements of which the second fails give Succeeded
        // 2 and Failed 1.
        ++summary.Failed;
        if (Options.StopOnError) break;
    }
    summary.Milliseconds = timer.elapsed();
    Q_EMIT runFinished(summary);
    return summary;
}

// The time-out covers the server's work: the statement and, for a query, its first row (some servers
// compute a result only when it is fetched). A statement stopped by it fails even when the server
// answers as if it had ended (MySQL's SLEEP and BENCHMARK do).
TStatementOutcome TSqlExecutor::ExecuteOne(TDbContext& Context, int Index, const QString& Statement,
                                           const TRunOptions& Options, const TSinkFactory& Sinks) {
    TStatementOutcome outcome;
    outcome.Index = Index;
    outcome.Statement = Statement;
    QElapsedTimer timer;
    timer.start();
    // Evaluated when a failure is recorded, to tell a stop by Cancel from an error of the server.
    const auto stopped = [&] { return FCancel.load() || Context.CancelToken().Cancelled(); };
    // Cancellation wins over a time-out: if both happened the outcome is Cancelled and not
    // TimedOut. Example with a 30 s time-out and server text "canceled": Error becomes "The
    // statement ran longer than the time-out of 30 s and was stopped (canceled)".
    const auto fail = [&](const QString& Error, bool TimedOut) {
        outcome.Ok = false;
        outcome.Cancelled = !TimedOut && stopped();
        outcome.TimedOut = TimedOut && !outcome.Cancelled;
        outcome.Error = Error;
        if (outcome.TimedOut)
            outcome.Error =
                QStringLiteral("The statement ran longer than the time-out of %1 s and was stopped")
                    .arg(Options.TimeoutSeconds) +
                (Error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Error));
    };
    QSqlQuery query(Context.Database());
    // Rows come as the server sends them (PostgreSQL's single-row mode) instead of all at once.
    query.setForwardOnly(true);
    // Decimals keep every digit (as text) instead of becoming doubles.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Begin comes before exec so the deadline covers the server's work. TEnd calls End on every
    // path out, which closes the window in which Interrupt may reach the server.
    FWatchdog->Begin(Options.TimeoutSeconds);
    struct TEnd {
        TWatchdog& Watchdog;
        ~TEnd() { Watchdog.End(); }
    } end{*FWatchdog};
    if (!query.exec(Statement)) {
        // ClearDeadline tells a time-out apart from any other error of the server.
        const bool timedOut = FWatchdog->ClearDeadline();
        fail(ErrorText(query.lastError()), timedOut);
    } else if (query.isSelect()) {
        outcome.ResultSet = true;
        ReadRows(query, Index, Statement, Sinks, stopped, outcome);
        // ReadRows sets Ok, Error and the flags itself; fail is applied again only to add the
        // time-out wording and to recheck Cancel.
        if (!outcome.Ok && !outcome.Cancelled) fail(outcome.Error, outcome.TimedOut);
    } else if (FWatchdog->ClearDeadline()) {
        fail(query.lastError().type() != QSqlError::NoError ? ErrorText(query.lastError()) : QString(), true);
    } else {
        // 0 replaces the driver's count for the statements ChangesNoRows matches; otherwise
        // numRowsAffected gives -1 when the count is unknown.
        outcome.Rows = ChangesNoRows(Statement) ? 0 : query.numRowsAffected();
        outcome.Ok = true;
    }
    outcome.Milliseconds = timer.elapsed();
    return outcome;
}

// Hands the rows to the statement's sink as they come; the first fetch is still under the time-out.
void TSqlExecutor::ReadRows(QSqlQuery& Query, int Index, const QString& Statement, const TSinkFactory& Sinks,
                            const std::function<bool()>& Stopped, TStatementOutcome& Outcome) {
    // Without a factory, or when it returns null, the rows are still read and counted but not
    // kept.
    const std::shared_ptr<TResultSink> sink = Sinks ? Sinks(Index, Statement) : nullptr;
    qint64 rows = 0;
    bool complete = true;
    bool first = true;
    try {
        // Start gets the column record before any fetch, so a sink sees the columns even of an
        // empty result.
        if (sink) sink->Start(Query.record());
        while (true) {
            const bool more = Query.next();
            // Only the first next() counts as the server's work under the time-out. The deadline
            // is cleared right after it, so later fetches run without a limit.
            if (first) {
                first = false;
                Outcome.TimedOut = FWatchdog->ClearDeadline();
            }
            // On a time-out, the row that came back with the first fetch is dropped.
            if (!more || Outcome.TimedOut) break;
            if (Stopped()) {
                complete = false;
                break;
            }
            if (sink) sink->Row(Query);
            ++rows;
        }
    } catch (const EntivaError& e) { // the rows could not be kept (a full disk)
        complete = false;
        Outcome.Error = e.message();
    }
    if (Outcome.TimedOut) complete = false;
    // An error the driver reports after the last row marks the result incomplete, even though
    // next() just returned false.
    if (complete && Query.lastError().type() != QSqlError::NoError) {
        complete = false;
        Outcome.Error = ErrorText(Query.lastError());
    }
    if (Outcome.TimedOut && Outcome.Error.isEmpty() && Query.lastError().type() != QSqlError::NoError)
        Outcome.Error = ErrorText(Query.lastError());
    // Finish is called whenever there is a sink, with complete false after any early stop, so the
    // sink can close what Start opened.
    if (sink) {
        try {
            sink->Finish(rows, complete);
        } catch (const EntivaError& e) {
            complete = false;
            if (Outcome.Error.isEmpty()) Outcome.Error = e.message();
        }
    }
    // An incomplete read with no error and no time-out can only come from Stopped, so it counts as
    // cancelled.
    Outcome.Cancelled = !complete && Outcome.Error.isEmpty() && !Outcome.TimedOut;
    Outcome.Rows = rows;
    Outcome.Ok = complete;
}

// ---------------------------------------------------------------------------------------------------
// TSqlTransaction

TSqlTransaction::TSqlTransaction(TDbSession& Session, QObject* Parent) : QObject(Parent), FSession(Session) {}

void TSqlTransaction::Start() {
    // Active true: on success the transaction counts as open; Commit and Rollback pass false.
    Call(
        QStringLiteral("start"), [](QSqlDatabase& Database) { return Database.transaction(); }, true);
}

void TSqlTransaction::Commit() {
    Call(
        QStringLiteral("commit"), [](QSqlDatabase& Database) { return Database.commit(); }, false);
}

void TSqlTransaction::Rollback() {
    Call(
        QStringLiteral("roll back"), [](QSqlDatabase& Database) { return Database.rollback(); }, false);
}

void TSqlTransaction::Call(const QString& What, const std::function<bool(QSqlDatabase&)>& Step, bool Active) {
    // Runs the step on the session's thread and waits for its result; empty text means success. On
    // failure the message reads like "Unable to commit the transaction: <server text>". The flag
    // changes, and activeChanged is emitted, only on success and only when the state actually
    // changes, so a second Commit emits nothing.
    const QString error = FSession.Run([&Step](TDbContext& Context) {
        QSqlDatabase& database = Context.Database();
        return Step(database) ? QString() : ErrorText(database.lastError());
    });
    if (!error.isEmpty())
        throw EntivaError(QStringLiteral("Unable to %1 the transaction: %2").arg(What, error));
    if (FActive == Active) return;
    FActive = Active;
    Q_EMIT activeChanged(Active);
}
