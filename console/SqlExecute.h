// The run engine of the SQL console, headless: a list of statements runs on a connection's session
// thread, one after another in order, each with an optional time-out; a statement that returns rows
// hands them, as they come, to a sink the caller makes for it; the outcome of each statement and of the
// run are signals. Receivers on another thread (a window) get them on their own thread; the command
// line connects directly. The console window, the DDL viewer's Execute, `entiva-cli sql` and
// `entiva-cli generate --connect` all run through it. The session belongs to the caller.
#pragma once

#include "database/DbSession.h"

#include <QFuture>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QSqlDatabase;
class QSqlQuery;
class QSqlRecord;

struct TRunOptions {
    int TimeoutSeconds = 0; // per statement, while the server works on it; 0 is no limit
    bool StopOnError = true;
};

struct TStatementOutcome {
    int Index = 0; // counted from 0 in the run
    QString Statement;
    bool Ok = false;
    QString Error;          // the server's message when the statement failed
    bool TimedOut = false;  // failed because it ran longer than the time-out
    bool Cancelled = false; // stopped by Cancel
    bool ResultSet = false; // it returned a result set (perhaps of no rows)
    qint64 Rows = 0;        // rows read from the result set, or rows affected (-1 when unknown)
    qint64 Milliseconds = 0;
};

struct TRunSummary {
    int Statements = 0;
    int Succeeded = 0;
    int Failed = 0;
    bool Cancelled = false;
    qint64 Milliseconds = 0;
    bool Ok() const { return Failed == 0 && !Cancelled && Succeeded == Statements; }
};

Q_DECLARE_METATYPE(TStatementOutcome)
Q_DECLARE_METATYPE(TRunSummary)

// Receives the rows of one result set on the session's thread.
class TResultSink {
public:
    virtual ~TResultSink() = default;
    virtual void Start(const QSqlRecord& Columns) = 0;
    // The query stands on the row; its values are read with Query.value(i).
    virtual void Row(const QSqlQuery& Query) = 0;
    // Complete is false when the reading stopped early (an error or Cancel).
    virtual void Finish(qint64 Rows, bool Complete) = 0;
};
// A sink for the statement of that index, or none to read and count the rows without keeping them.
using TSinkFactory = std::function<std::shared_ptr<TResultSink>(int Index, const QString& Statement)>;

// The first line of a statement, shortened, for messages.
QString StatementHead(const QString& Statement);
// A value as the console shows and prints it: null is empty, dates and times in ISO form with a blank
// between date and time, numbers in their shortest exact form, bytes as "\x" and hexadecimal digits.
QString SqlValueText(const QVariant& Value);

class TSqlExecutor : public QObject {
    Q_OBJECT
public:
    explicit TSqlExecutor(TDbSession& Session, QObject* Parent = nullptr);
    ~TSqlExecutor() override; // cancels a run and waits for it

    TDbSession& Session() const { return FSession; }

    // Queues a run behind the session's other jobs. Raises EntivaError while a run of this executor is
    // still going (a window runs one batch at a time).
    QFuture<TRunSummary> Run(const QStringList& Statements, const TRunOptions& Options,
                             TSinkFactory Sinks = {});
    bool Running() const { return FRunning.load(); }
    // Stops the run: the statement in hand is interrupted on the server, the rest are skipped.
    void Cancel();

Q_SIGNALS:
    // All emitted on the session's thread.
    void statementStarted(int Index, const QString& Statement);
    void statementFinished(const TStatementOutcome& Outcome);
    void runFinished(const TRunSummary& Summary);

private:
    class TWatchdog;
    TRunSummary Execute(TDbContext& Context, const QStringList& Statements, const TRunOptions& Options,
                        const TSinkFactory& Sinks);
    TStatementOutcome ExecuteOne(TDbContext& Context, int Index, const QString& Statement,
                                 const TRunOptions& Options, const TSinkFactory& Sinks);
    void ReadRows(QSqlQuery& Query, int Index, const QString& Statement, const TSinkFactory& Sinks,
                  const std::function<bool()>& Stopped, TStatementOutcome& Outcome);

    TDbSession& FSession;
    std::unique_ptr<TWatchdog> FWatchdog;
    std::atomic<bool> FRunning{false};
    std::atomic<bool> FCancel{false};
    QFuture<TRunSummary> FRun;
};

// The explicit transaction of a connection, which every query tab on it shares: started, committed and
// rolled back on the session's thread (the caller waits; the server answers at once).
class TSqlTransaction : public QObject {
    Q_OBJECT
public:
    explicit TSqlTransaction(TDbSession& Session, QObject* Parent = nullptr);
    // Each raises EntivaError with the server's message.
    void Start();
    void Commit();
    void Rollback();
    bool Active() const { return FActive; }

Q_SIGNALS:
    void activeChanged(bool Active);

private:
    void Call(const QString& What, const std::function<bool(QSqlDatabase&)>& Step, bool Active);

    TDbSession& FSession;
    bool FActive = false;
};
