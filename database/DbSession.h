// One open database connection on a worker thread of its own. The thread owns the QSqlDatabase: every
// job runs there, so a window waiting for one keeps painting, and a job can report progress and be
// cancelled. The session is owned by the connection record that opened it (or by a test or the CLI).
#pragma once

#include "Rowset.h"

#include "foundation/Errors.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class QSqlDatabase;
class TRowsetSource;

// What a session needs to open: a Qt SQL driver and its connection values.
struct TConnectParams {
    QString Driver; // QPSQL, QMARIADB, QMYSQL, QSQLITE, QIBASE, QODBC or REPLAY
    QString Host;
    int Port = -1;
    QString Database; // database name, file path, or for QODBC a DSN or an ODBC connection string
    QString User;
    QString Password;
    QString Options; // the driver's connect options, "NAME=VALUE;..."
};

// Whether the driver logs in with a user and password (SQLite does not).
bool DriverNeedsLogin(const QString& Driver);
// The driver of a session without a database that answers catalog queries from a recording of them
// (RowsetRecording.h): Database names the recording file. Catalogs of systems that do not run here are
// read from recordings so, by every command that reads a catalog.
const QString& ReplayDriver();
// The drivers a connection may name.
const QStringList& KnownDrivers();
// Message with every occurrence of Secret replaced, for texts that may echo a connection string.
QString ScrubSecret(QString Message, const QString& Secret);

// Raised inside a job that noticed Cancel; the caller treats it as a silent end.
class TCancelled : public SilentAbort {};

class TCancelToken {
public:
    void Cancel() { FCancelled.store(true); }
    bool Cancelled() const { return FCancelled.load(); }
    void Check() const {
        if (Cancelled()) throw TCancelled();
    }

private:
    std::atomic<bool> FCancelled{false};
};

// The worker side of a session, handed to every job.
class TDbContext {
public:
    virtual ~TDbContext() = default;
    virtual QSqlDatabase& Database() = 0;
    virtual const TCancelToken& CancelToken() const = 0;
    // What catalog readers read from: the database, or the recording of a replay session.
    virtual std::unique_ptr<TRowsetSource> CatalogSource() = 0;
    virtual void Progress(const QString& Text) = 0;
};

class TRowsetRecording;

class TDbSession : public QObject {
    Q_OBJECT
public:
    TDbSession();
    ~TDbSession() override; // closes the database on its thread and ends the thread

    // Opens the database on the worker thread and waits. Raises EntivaError with the driver's message,
    // scrubbed of the password.
    void Open(const TConnectParams& Params);
    // Open without waiting: the future finishes when the database is open or holds the error.
    QFuture<void> OpenAsync(const TConnectParams& Params);
    bool IsOpen() const { return FOpen.load(); }
    QString DriverName() const { return FDriver; }
    QString DatabaseName() const { return FDatabase; }

    // Runs Job(TDbContext&) on the worker thread; the future holds its result or its exception. Jobs
    // run one after another in the order they were started.
    template <class F> auto Start(F Job) -> QFuture<std::invoke_result_t<F, TDbContext&>> {
        using R = std::invoke_result_t<F, TDbContext&>;
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        Post([promise, job = std::move(Job)](TDbContext& Context) mutable {
            try {
                if constexpr (std::is_void_v<R>)
                    job(Context);
                else
                    promise->addResult(job(Context));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }
    // Start and wait; rethrows the job's exception.
    template <class F> auto Run(F Job) -> std::invoke_result_t<F, TDbContext&> {
        auto future = Start(std::move(Job));
        future.waitForFinished();
        if constexpr (!std::is_void_v<std::invoke_result_t<F, TDbContext&>>) return future.takeResult();
    }

    // Asks every job started so far to stop at its next check; later jobs are not affected.
    void Cancel();
    // The program was told to end (Ctrl+C, SIGTERM): the statement each session runs is stopped, and
    // every job of every session, started or still to come, stops at its next check, so that the work
    // unwinds and cleans up behind itself (jobs that clean up check nothing). Safe to call from any
    // thread.
    static void InterruptAll();
    static bool Interrupted();
    // Stops the statement that runs on the session now, from any thread: it fails with the server's
    // message. False when nothing is open or the driver offers no way (ODBC); see DbInterrupt.h.
    bool Interrupt(QString* Error = nullptr);

Q_SIGNALS:
    // Emitted on the worker thread; connect with a queued connection to show it.
    void Progress(const QString& Text);

private:
    class TWorker;
    void Post(std::function<void(TDbContext&)> Job);

    QThread FThread;
    std::unique_ptr<TWorker> FWorker;
    std::mutex FPendingLock;
    std::vector<std::shared_ptr<TCancelToken>> FPending;
    std::atomic<bool> FOpen{false};
    QString FDriver;
    QString FDatabase;
    TConnectParams FParams; // what Open was given: a scratch database is made with the same login
    friend class TScratchDatabase;
};
