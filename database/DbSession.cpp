/*
 * Runs one database connection on a thread of its own. TDbSession queues jobs onto its TWorker,
 * which lives on that thread, owns the QSqlDatabase and is the TDbContext each job sees. Post
 * pairs each job with a fresh cancel token and keeps it in FPending until the job returns; Cancel
 * and InterruptAll set those tokens. A process-wide list of live sessions, under its own mutex,
 * lets InterruptAll reach every session. gInterrupted makes jobs posted after it start already
 * cancelled.
 */
#include "DbSession.h"

#include "DbInterrupt.h"
#include "RowsetRecording.h"
#include "SecretMemory.h"

#include "foundation/StrUtils.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

namespace {

// Driver options that make every system talk UTF-8 with us, so names outside ASCII survive.
QString DefaultOptions(const QString& Driver) {
    if (Driver == u"QIBASE") return QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    return {};
}

// Joins two option lists with ";" and skips an empty side: ("a", "") gives "a", and ("a", "b")
// gives "a;b".
QString JoinOptions(const QString& A, const QString& B) {
    if (A.isEmpty()) return B;
    if (B.isEmpty()) return A;
    return A + u';' + B;
}

// Numbers worker connection names, so two sessions never share a Qt connection name.
std::atomic<int> gSessionCounter{0};
std::atomic<bool> gInterrupted{false};

// The live sessions, for InterruptAll.
std::mutex& SessionsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<TDbSession*>& Sessions() {
    static std::vector<TDbSession*> sessions;
    return sessions;
}

} // namespace

bool DriverNeedsLogin(const QString& Driver) {
    return Driver != u"QSQLITE";
}

const QStringList& KnownDrivers() {
    static const QStringList drivers = {QStringLiteral("QPSQL"),  QStringLiteral("QMARIADB"),
                                        QStringLiteral("QMYSQL"), QStringLiteral("QSQLITE"),
                                        QStringLiteral("QIBASE"), QStringLiteral("QODBC")};
    return drivers;
}

QString ScrubSecret(QString Message, const QString& Secret) {
    // Every occurrence is replaced; an empty secret is skipped.
    if (!Secret.isEmpty()) Message.replace(Secret, QStringLiteral("****"));
    return Message;
}

class TDbSession::TWorker : public QObject, public TDbContext {
public:
    explicit TWorker(TDbSession& Session)
        : FSession(Session), FName(QStringLiteral("entiva-session-%1").arg(++gSessionCounter)) {}

    QSqlDatabase& Database() override { return FDatabase; }
    const TCancelToken& CancelToken() const override { return *FToken; }
    void Progress(const QString& Text) override { Q_EMIT FSession.Progress(Text); }
    // A replay session answers from its recording; otherwise rowsets come from live queries
    // checked against the current job's token.
    std::unique_ptr<TRowsetSource> CatalogSource() override {
        if (FSession.FReplay)
            return std::make_unique<TReplaySource>(*FSession.FReplay, FDatabase.driverName());
        return std::make_unique<TSqlRowsetSource>(FDatabase, *FToken);
    }

    void Open(const TConnectParams& P) {
        // Closing first drops any earlier connection and interrupt before the name is registered
        // again.
        Close();
        if (!QSqlDatabase::isDriverAvailable(P.Driver))
            throw EntivaError(QStringLiteral("The database driver %1 is not installed").arg(P.Driver));
        FDatabase = QSqlDatabase::addDatabase(P.Driver, FName);
        FDatabase.setHostName(P.Host);
        if (P.Port > 0) FDatabase.setPort(P.Port);
        FDatabase.setDatabaseName(P.Database);
        FDatabase.setUserName(P.User);
        FDatabase.setPassword(P.Password);
        FDatabase.setConnectOptions(JoinOptions(DefaultOptions(P.Driver), P.Options));
        // The driver's message loses the password before it travels in the exception; an empty
        // message becomes a general one.
        if (!FDatabase.open()) {
            const QString message = ScrubSecret(FDatabase.lastError().text(), P.Password);
            Close();
            throw EntivaError(message.trimmed().isEmpty() ? QStringLiteral("The database could not be opened")
                                                          : message.trimmed());
        }
        // The driver keeps what it needs; the copy in the handle is not needed any more.
        FDatabase.setPassword(QString());
        // Made right after opening, on this thread, as TDbInterrupt requires. It is stored under
        // the lock because Interrupt reads it from other threads.
        std::unique_ptr<TDbInterrupt> interrupt = TDbInterrupt::Create(FDatabase, P);
        const std::lock_guard lock(FInterruptLock);
        FInterrupt = std::move(interrupt);
    }

    bool Interrupt(QString* Error) {
        const std::lock_guard lock(FInterruptLock);
        if (!FInterrupt) {
            if (Error) *Error = QStringLiteral("The statement cannot be stopped on this connection");
            return false;
        }
        return FInterrupt->Interrupt(Error);
    }

    void Close() {
        {
            const std::lock_guard lock(FInterruptLock);
            // The interrupt is dropped first, under the lock, so no other thread can use it while
            // its connection closes.
            FInterrupt.reset();
        }
        if (!FDatabase.isValid()) return;
        FDatabase.close();
        // The handle is cleared before removeDatabase so Qt does not find the name still in use.
        FDatabase = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }

    // The token of the job running now; Post swaps in each job's own token before running it.
    std::shared_ptr<TCancelToken> FToken = std::make_shared<TCancelToken>();

private:
    TDbSession& FSession;
    QString FName;
    QSqlDatabase FDatabase;
    std::mutex FInterruptLock; // Interrupt comes from other threads
    std::unique_ptr<TDbInterrupt> FInterrupt;
};

// The session is registered only after its thread has started, so InterruptAll reaches only
// sessions whose worker runs.
TDbSession::TDbSession() : FWorker(std::make_unique<TWorker>(*this)) {
    FThread.setObjectName(QStringLiteral("entiva-db"));
    FWorker->moveToThread(&FThread);
    FThread.start();
    const std::lock_guard lock(SessionsLock());
    Sessions().push_back(this);
}

// The session is unregistered first so InterruptAll no longer reaches it. Pending jobs are then
// cancelled, Close runs as the last queued job after all earlier ones, and the thread ends.
TDbSession::~TDbSession() {
    {
        const std::lock_guard lock(SessionsLock());
        std::erase(Sessions(), this);
    }
    Cancel();
    Run([this](TDbContext&) { FWorker->Close(); });
    FThread.quit();
    FThread.wait();
}

void TDbSession::Open(const TConnectParams& Params) {
    OpenAsync(Params).waitForFinished();
}

QFuture<void> TDbSession::OpenAsync(const TConnectParams& Params) {
    HoldingSecret(Params.Password);
    // Cleared at once on the caller's thread; it turns true only after the worker's open succeeds.
    FOpen = false;
    FDriver = Params.Driver;
    FDatabase = Params.Database;
    FParams = Params;
    return Start([this, Params](TDbContext&) {
        FWorker->Open(Params);
        FOpen = true;
    });
}

void TDbSession::Cancel() {
    const std::lock_guard lock(FPendingLock);
    for (const std::shared_ptr<TCancelToken>& token : FPending)
        token->Cancel();
}

void TDbSession::InterruptAll() {
    // Set before the loop, so jobs posted while it runs also start cancelled.
    gInterrupted = true;
    const std::lock_guard lock(SessionsLock());
    for (TDbSession* session : Sessions()) {
        session->Cancel();
        session->Interrupt(); // a long statement stops on the server too
    }
}

bool TDbSession::Interrupted() {
    return gInterrupted.load();
}

bool TDbSession::Interrupt(QString* Error) {
    return FWorker->Interrupt(Error);
}

void TDbSession::Post(std::function<void(TDbContext&)> Job) {
    auto token = std::make_shared<TCancelToken>();
    // A job posted after InterruptAll starts already cancelled.
    if (gInterrupted) token->Cancel();
    {
        const std::lock_guard lock(FPendingLock);
        FPending.push_back(token);
    }
    // Queued to the worker object, so jobs run on the session thread in posting order. A job's
    // token leaves FPending when it finishes, so Cancel only reaches jobs not yet done.
    QMetaObject::invokeMethod(
        FWorker.get(),
        [this, token, job = std::move(Job)]() {
            FWorker->FToken = token;
            job(*FWorker);
            const std::lock_guard lock(FPendingLock);
            std::erase(FPending, token);
        },
        Qt::QueuedConnection);
}
