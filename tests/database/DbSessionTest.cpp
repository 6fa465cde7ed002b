// The worker-thread session: jobs run off the caller's thread in order, report progress to the
// caller's thread, and stop when cancelled.
#include "CatalogTestUtils.h"
#include "database/Rowset.h"
#include "database/SecretMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <unistd.h>

using namespace catalogtest;

namespace {

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        TConnectParams p;
        p.Driver = QStringLiteral("QSQLITE");
        p.Database = QStringLiteral(":memory:");
        FSession.Open(p);
    }
    TDbSession FSession;
};

TEST_F(Session, CancelStopsALongReadSoon) {
    QFuture<int> read = FSession.Start([](TDbContext& Context) {
        TSqlRowsetSource source(Context.Database(), Context.CancelToken());
        TRowsetRequest request;
        request.Key = QStringLiteral("test.many");
        request.Text = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000000) "
            "SELECT i FROM n");
        return int(source.Open(request).Rows.size());
    });
    QThread::msleep(100);
    QElapsedTimer timer;
    timer.start();
    FSession.Cancel();
    EXPECT_THROW(read.waitForFinished(), TCancelled);
    EXPECT_LT(timer.elapsed(), 5000);
    // The session goes on with the next job.
    EXPECT_EQ(FSession.Run([](TDbContext& Context) { return Context.Database().isOpen(); }), true);
}

TEST_F(Session, RunsJobsInOrderAndReportsProgressToTheCallersThread) {
    QStringList seen;
    QObject receiver;
    QThread* const caller = QThread::currentThread();
    bool onCaller = true;
    QObject::connect(&FSession, &TDbSession::Progress, &receiver, [&](const QString& Text) {
        onCaller = onCaller && QThread::currentThread() == caller;
        seen << Text;
    });
    QFuture<void> first =
        FSession.Start([](TDbContext& Context) { Context.Progress(QStringLiteral("one")); });
    QFuture<int> second = FSession.Start([](TDbContext& Context) {
        Context.Progress(QStringLiteral("two"));
        return 2;
    });
    second.waitForFinished();
    EXPECT_TRUE(first.isFinished());
    EXPECT_EQ(second.result(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(onCaller);
}

TEST_F(Session, AJobsErrorReachesTheCaller) {
    EXPECT_THROW(FSession.Run([](TDbContext&) -> int { throw EntivaError(QStringLiteral("no")); }),
                 EntivaError);
}

} // namespace

// A crash dump of a process that held a password would hold it: from the first password on, the
// process is not dumpable (which also stops core files). Run in a child process, as the mark stays.
TEST(SessionSecrets, AProcessThatHeldAPasswordIsNotDumpable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = ProcessDumpable();
            TDbSession session;
            TConnectParams p;
            p.Driver = QStringLiteral("QSQLITE");
            p.Database = QStringLiteral(":memory:");
            session.Open(p);
            const bool withoutPassword = ProcessDumpable();
            p.Password = QStringLiteral("s3cret");
            session.Open(p);
            _exit(before && withoutPassword && !ProcessDumpable() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Another thread stops the statement on the server; the session takes the next job as usual.
TEST_F(Session, InterruptStopsTheRunningStatement) {
    QFuture<QString> read = FSession.Start([](TDbContext& Context) {
        QSqlQuery query(Context.Database());
        query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 10000000000) SELECT max(i) FROM n"));
        return query.lastError().text();
    });
    QThread::msleep(200);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(FSession.Interrupt());
    read.waitForFinished();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(read.result().contains(QStringLiteral("interrupt"))) << read.result().toStdString();
    EXPECT_EQ(FSession.Run([](TDbContext& Context) { return Context.Database().isOpen(); }), true);
}
