// The SQL console's core on SQLite: the run engine (order, results, errors, stop or go on, Cancel,
// time-out), the result rows kept past their memory budget, the settings file, the history files and
// the generated table statements.
#include "TestUtils.h"

#include "console/ResultStore.h"
#include "console/SCConfig.h"
#include "console/SqlExecute.h"
#include "console/SqlHistory.h"
#include "console/TableStatements.h"
#include "database/DbSession.h"
#include "foundation/Errors.h"
#include "foundation/NTMIni.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A query that keeps SQLite busy for far longer than any test waits.
const QString kEndless =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000000000) "
                   "SELECT max(i) FROM n");

// Each test gets a fresh SQLite file in its own temporary folder, so tables made by one test never
// reach another.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        TConnectParams p;
        p.Driver = QStringLiteral("QSQLITE");
        p.Database = Dir.filePath(QStringLiteral("t.db"));
        Session.Open(p);
    }

    // Runs Statements; the outcomes and every result set's rows (as text) in order.
    struct TRun {
        TRunSummary Summary;
        QList<TStatementOutcome> Outcomes;
        QList<QStringList> Results; // "col1|col2" header, then "v1|v2" rows
    };
    // Builds a new executor for each call and records every outcome through statementFinished.
    // Each result set gets a fresh TResultStore from the factory. After the future ends, each
    // store becomes text lines: the column names joined by '|', then one such line per row.
    TRun Run(const QStringList& Statements, TRunOptions Options = {}) {
        TRun run;
        TSqlExecutor executor(Session);
        // DirectConnection runs the lambda on whichever thread emits. This thread blocks in
        // waitForFinished, so queued calls would only arrive after run.Outcomes had already been
        // read.
        QObject::connect(
            &executor, &TSqlExecutor::statementFinished, &executor,
            [&run](const TStatementOutcome& O) { run.Outcomes << O; }, Qt::DirectConnection);
        std::vector<std::shared_ptr<TResultStore>> stores;
        // The factory is called once per result set, not once per statement. Results[i] is
        // therefore the i-th result set: in the first test, the third and fourth statements give
        // Results[0] and Results[1].
        QFuture<TRunSummary> f = executor.Run(Statements, Options, [&stores](int, const QString&) {
            stores.push_back(std::make_shared<TResultStore>());
            return stores.back();
        });
        // waitForFinished blocks until the whole run is over, so the summary, the outcomes and
        // every store are complete before they are read.
        f.waitForFinished();
        run.Summary = f.result();
        for (const auto& store : stores) {
            QStringList lines;
            QStringList header;
            for (const TResultColumn& c : store->Columns())
                header << c.Name;
            lines << header.join(u'|');
            for (qint64 r = 0; r < store->RowCount(); ++r) {
                QStringList values;
                for (const QVariant& v : store->Row(r))
                    values << (v.isNull() ? QStringLiteral("NULL") : SqlValueText(v));
                lines << values.join(u'|');
            }
            run.Results << lines;
        }
        return run;
    }

    // Dir is declared before Session, so Session is destroyed first and lets go of t.db before the
    // temporary folder is removed.
    QTemporaryDir Dir;
    TDbSession Session;
};

} // namespace

TEST_F(Engine, RunsInOrderWithResultsRowCountsAndErrors) {
    const TRun run =
        Run({QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT, c BLOB)"),
             QStringLiteral("INSERT INTO t VALUES (1, 'x', NULL), (2, NULL, x'00ff')"),
             QStringLiteral("SELECT a, b, c FROM t ORDER BY a"),
             QStringLiteral("SELECT a FROM t WHERE a > 5"), QStringLiteral("UPDATE t SET b = 'y'")});
    EXPECT_TRUE(run.Summary.Ok());
    // One outcome per statement. Rows is the affected count for INSERT and UPDATE (2 each) and the
    // fetched count for queries.
    ASSERT_EQ(run.Outcomes.size(), 5);
    EXPECT_EQ(run.Outcomes[1].Rows, 2);
    EXPECT_FALSE(run.Outcomes[1].ResultSet);
    EXPECT_TRUE(run.Outcomes[2].ResultSet);
    EXPECT_EQ(run.Outcomes[2].Rows, 2);
    EXPECT_TRUE(run.Outcomes[3].ResultSet); // a query without rows is still a result set
    EXPECT_EQ(run.Outcomes[3].Rows, 0);
    EXPECT_EQ(run.Outcomes[4].Rows, 2);
    // Only the two SELECTs produce stores. The one that matches nothing still has its header line,
    // so its text is just "a".
    ASSERT_EQ(run.Results.size(), 2);
    EXPECT_EQ(run.Results[0], (QStringList{QStringLiteral("a|b|c"), QStringLiteral("1|x|NULL"),
                                           QStringLiteral("2|NULL|\\x00ff")}));
    EXPECT_EQ(run.Results[1], QStringList{QStringLiteral("a")});
}

// The failure is the driver's error state, whatever its text; the run stops there unless told not to.
TEST_F(Engine, AFailedStatementStopsTheRunOrNot) {
    // The third statement repeats key 1 and breaks the primary key.
    const QStringList five = {
        QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"), QStringLiteral("INSERT INTO t VALUES (1)"),
        QStringLiteral("INSERT INTO t VALUES (1)"), QStringLiteral("INSERT INTO t VALUES (2)"),
        QStringLiteral("SELECT count(*) FROM t")};
    // Default options stop at the first error: statements one and two succeed, three fails, and
    // four and five get no outcome at all.
    TRunOptions stop;
    const TRun stopped = Run(five, stop);
    EXPECT_EQ(stopped.Summary.Succeeded, 2);
    EXPECT_EQ(stopped.Summary.Failed, 1);
    ASSERT_EQ(stopped.Outcomes.size(), 3);
    // The word UNIQUE only confirms which statement failed; the failure itself comes from the
    // driver's error state.
    EXPECT_TRUE(stopped.Outcomes[2].Error.contains(QStringLiteral("UNIQUE")))
        << stopped.Outcomes[2].Error.toStdString();

    TRunOptions goOn;
    goOn.StopOnError = false;
    // DELETE empties t left by the first run, and mid(1) drops the CREATE. That leaves the DELETE,
    // three inserts and the count: four succeed, the duplicate fails, and the count is 2.
    const TRun all = Run(QStringList{QStringLiteral("DELETE FROM t")} + five.mid(1), goOn);
    EXPECT_EQ(all.Summary.Failed, 1);
    EXPECT_EQ(all.Summary.Succeeded, 4);
    ASSERT_EQ(all.Results.size(), 1);
    // value(1) is the first row, after the header line.
    EXPECT_EQ(all.Results[0].value(1), QStringLiteral("2"));
}

TEST_F(Engine, CancelStopsTheRunningStatementAndSkipsTheRest) {
    TSqlExecutor executor(Session);
    QFuture<TRunSummary> f = executor.Run({kEndless, QStringLiteral("CREATE TABLE never (a)")}, {});
    // The pause gives the endless query time to start, so Cancel must interrupt a running
    // statement and not just skip queued ones.
    QThread::msleep(200);
    QElapsedTimer timer;
    timer.start();
    executor.Cancel();
    f.waitForFinished();
    // kEndless would run far longer than 5 s, so finishing inside this bound shows the statement
    // itself was stopped.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(f.result().Cancelled);
    EXPECT_EQ(f.result().Succeeded, 0);
    // The second statement must have been skipped, so no table named never exists.
    const TRun after = Run({QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'never'")});
    EXPECT_EQ(after.Results[0].value(1), QStringLiteral("0"));
}

TEST_F(Engine, ATimeOutStopsTheStatementWithAMessage) {
    TRunOptions options;
    options.TimeoutSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    // The timed-out statement stops the run under the default options, so SELECT 1 gets no
    // outcome.
    const TRun run = Run({kEndless, QStringLiteral("SELECT 1")}, options);
    // The 6 s bound leaves room past the 1 s time-out for the statement to be interrupted and the
    // run to end.
    EXPECT_LT(timer.elapsed(), 6000);
    ASSERT_EQ(run.Outcomes.size(), 1);
    EXPECT_TRUE(run.Outcomes[0].TimedOut);
    EXPECT_TRUE(
        run.Outcomes[0].Error.startsWith(QStringLiteral("The statement ran longer than the time-out of 1 s")))
        << run.Outcomes[0].Error.toStdString();
    // A quick statement is not touched by its time-out.
    const TRun quick = Run({QStringLiteral("SELECT 1")}, options);
    EXPECT_TRUE(quick.Summary.Ok());
}

TEST_F(Engine, TransactionsRollBack) {
    Run({QStringLiteral("CREATE TABLE t (a)")});
    // The transaction works on the same Session as the executors made by Run, so the INSERT below
    // runs inside it.
    TSqlTransaction transaction(Session);
    bool shown = false;
    // shown mirrors activeChanged. Without a context object, the connection is direct and updates
    // shown at once.
    QObject::connect(&transaction, &TSqlTransaction::activeChanged, [&](bool Active) { shown = Active; });
    transaction.Start();
    EXPECT_TRUE(transaction.Active());
    EXPECT_TRUE(shown);
    Run({QStringLiteral("INSERT INTO t VALUES (1)")});
    transaction.Rollback();
    EXPECT_FALSE(transaction.Active());
    EXPECT_FALSE(shown);
    // The rollback undid the insert, so the count is back to 0.
    EXPECT_EQ(Run({QStringLiteral("SELECT count(*) FROM t")}).Results[0].value(1), QStringLiteral("0"));
    EXPECT_THROW(transaction.Commit(), EntivaError); // none is open
}

// Past the memory budget the blocks go to a temporary file and come back intact, in any order.
TEST(ResultStore, RowsBeyondTheBudgetLiveInAFile) {
    // 20000 rows of three values go far past this budget, so the store must spill to its file.
    TResultStore store(4096);
    store.Start(QList<TResultColumn>{{QStringLiteral("n"), QMetaType::fromType<qint64>()},
                                     {QStringLiteral("s"), QMetaType::fromType<QString>()},
                                     {QStringLiteral("d"), QMetaType::fromType<double>()}});
    const int rows = 20000;
    for (int i = 0; i < rows; ++i)
        store.AddRow(
            {qint64(i), QStringLiteral("röw %1").arg(i), i % 7 == 0 ? QVariant() : QVariant(i / 4.0)});
    store.Finish(rows, true);
    EXPECT_TRUE(store.Spilled());
    EXPECT_TRUE(store.Complete());
    ASSERT_EQ(store.RowCount(), rows);
    // Reads jump from the last row to the first and back and forth, so blocks are fetched from the
    // file in no set order.
    for (const int r : {rows - 1, 0, 12345, 256, 255, 7}) {
        const QVariantList row = store.Row(r);
        EXPECT_EQ(row.value(0).toLongLong(), r);
        EXPECT_EQ(row.value(1).toString(), QStringLiteral("röw %1").arg(r));
        EXPECT_EQ(row.value(2).isNull(), r % 7 == 0);
        if (r % 7 != 0) {
            EXPECT_DOUBLE_EQ(row.value(2).toDouble(), r / 4.0);
        }
    }
    // A row index one past the end gives an empty list instead of failing.
    EXPECT_TRUE(store.Row(rows).isEmpty());
}

TEST(SCConfig, KeepsSettingsAndRecentFilesButNoConnectionText) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(folder);
    // An older file with a connection text: it is read past and gone after the next write.
    WriteTextFile(
        folder + QStringLiteral("/SQLConsole.ini"),
        QStringLiteral("[NTVSQL]\nconnectionstring=Password=secret;\nbatchterm=GO\nquerytimeout=5\n"));
    QStringList files;
    for (int i = 0; i < 7; ++i) {
        files << dir.filePath(QStringLiteral("s%1.sql").arg(i));
        WriteTextFile(files.back(), QStringLiteral("select %1").arg(i));
    }
    TSCConfig config(folder);
    config.Read();
    EXPECT_EQ(config.FBatchTerm, QStringLiteral("GO"));
    EXPECT_EQ(config.FQueryTimeout, TSCConfig::kMinTimeout);
    // Seven files are added, then files[2] again, which moves it to the front instead of
    // duplicating it. The expected list shows five kept (2, 6, 5, 4, 3); files[5] is deleted after
    // the write and dropped when read back, leaving 2, 6, 4, 3.
    for (const QString& file : files)
        config.AddRecent(file);
    config.AddRecent(files[2]);
    config.FQuotedIdentifiers = true;
    config.Write();
    // The file is removed only after Write, so the written settings still list it.
    QFile::remove(files[5]);

    const QString text = ReadTextFile(config.FileName());
    EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("connectionstring")));
    TSCConfig again(folder);
    again.Read();
    EXPECT_TRUE(again.FQuotedIdentifiers);
    EXPECT_EQ(again.RecentFiles(), (QStringList{files[2], files[6], files[4], files[3]}));
}

TEST(SqlHistory, KeepsTheLastTenInOrderAcrossSaves) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("SQLHistory"));
    TSqlHistory history;
    // Twelve adds against a ten-item limit drop runs 1 and 2, oldest first, so the front is run 3.
    for (int i = 1; i <= 12; ++i)
        history.Add(QStringLiteral("run %1").arg(i), QStringLiteral("select %1\r\nfrom t").arg(i));
    ASSERT_EQ(history.Items().size(), 10);
    EXPECT_EQ(history.Items().front().Caption, QStringLiteral("run 3"));
    // The SQLHistory folder was never made, so a successful Save shows it creates the folder
    // itself.
    ASSERT_TRUE(history.Save(folder));
    TSqlHistory read;
    read.Load(folder);
    ASSERT_EQ(read.Items().size(), 10);
    EXPECT_EQ(read.Items().front().Caption, QStringLiteral("run 3"));
    EXPECT_EQ(read.Items().back().Text, QStringLiteral("select 12\r\nfrom t"));

    // Fewer items leave no stale file behind; nothing else in the folder is touched.
    read.Remove(0);
    // Two removals at index 0 drop runs 3 and 4, leaving eight items that start at run 5.
    read.Remove(0);
    WriteTextFile(folder + QStringLiteral("/notes.txt"), QStringLiteral("mine"));
    ASSERT_TRUE(read.Save(folder));
    // hist_8, written by the earlier ten-item save, must be gone now that only eight items are
    // saved.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/hist_8")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/notes.txt")));
    TSqlHistory third;
    third.Load(folder);
    EXPECT_EQ(third.Items().size(), 8);
    EXPECT_EQ(third.Items().front().Caption, QStringLiteral("run 5"));
}

// A quote inside a name is doubled; parameters keep the plain name.
TEST(TableStatements, QuotedNamesDoubleTheirClosingQuote) {
    // Both opening and closing quotes are the double quote here.
    const TIdentifierQuotes quotes{QStringLiteral("\""), QStringLiteral("\""), true};
    // Parse splits at the dot into the schema sales and the name OR"DERS.
    const TTableName table = TTableName::Parse(QStringLiteral("sales.OR\"DERS"));
    const QStringList columns = {QStringLiteral("ID"), QStringLiteral("NO\"TE")};
    // Each column sits on its own indented line. The embedded quote is doubled in both the column
    // NO"TE and the table name.
    EXPECT_EQ(TableStatement(TTableStatement::Select, table, columns, quotes),
              QStringLiteral("SELECT\r\n    \"ID\",\r\n    \"NO\"\"TE\"\r\nFROM \"sales\".\"OR\"\"DERS\""));
    // Column lines end in ", " before \r\n, note the trailing space. Parameters are a colon plus
    // the plain name, so :NO"TE keeps a single quote.
    EXPECT_EQ(TableStatement(TTableStatement::Insert, table, columns, quotes),
              QStringLiteral(
                  "INSERT INTO \"sales\".\"OR\"\"DERS\"\r\n(\r\n    \"ID\", \r\n    \"NO\"\"TE\"\r\n)\r\n"
                  "VALUES\r\n(\r\n    :ID, \r\n    :NO\"TE\r\n);"));
    EXPECT_EQ(
        TableStatement(TTableStatement::Update, table, columns, quotes),
        QStringLiteral(
            "UPDATE \"sales\".\"OR\"\"DERS\"\r\nSET\r\n    \"ID\" = :ID,\r\n    \"NO\"\"TE\" = :NO\"TE\r\n"
            "WHERE <condition>"));
    // With brackets, only the closing bracket inside a name is doubled: a]b becomes [a]]b].
    const TIdentifierQuotes brackets{QStringLiteral("["), QStringLiteral("]"), true};
    EXPECT_EQ(
        TableStatement(TTableStatement::Delete, TTableName::Parse(QStringLiteral("a]b")), columns, brackets),
        QStringLiteral("DELETE FROM [a]]b]\r\nWHERE <condition>"));
    // Empty quotes leave the name as it is.
    EXPECT_EQ(TableStatement(TTableStatement::Delete, TTableName::Parse(QStringLiteral("t")), columns, {}),
              QStringLiteral("DELETE FROM t\r\nWHERE <condition>"));
    // An empty column list throws instead of producing a statement.
    EXPECT_THROW_MSG(TableStatement(TTableStatement::Select, table, {}, quotes),
                     QStringLiteral("Unable to read column data..."));
}
