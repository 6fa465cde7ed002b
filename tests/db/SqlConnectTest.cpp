// entiva-cli generate --connect and sql on every system here: the example built by its own generated
// script compares equal with its model, in the system's older schema and in today's, and reverse without
// --dbms reads into today's; five statements with one failure stop at it or go on; a one-second
// time-out stops a slow statement on the server.
#include "ExampleCatalog.h"
#include "ScratchDatabases.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace examples;

namespace {

// One row per system under test. Name goes to RequireServer and becomes the suffix of each
// instance's name. SchemaId is the older schema: the scratch database is created for it and the
// first test's example is built in it. Newest is the schema the second test builds in and expects
// reverse to choose.
struct TSystem {
    const char* Name;
    const char* SchemaId;
    const char* HostVariable; // none for SQLite
    const char* Slow;         // a statement that keeps the server busy for long
    const char* Newest;       // the schema of the version that runs here
};

class SqlConnect : public ::testing::TestWithParam<TSystem> {
protected:
    // When HostVariable is set, RequireServer can skip or fail the test. SetUp then returns before
    // CreateScratch, Db stays null and each test body ends at its `if (!Db)` guard. SQLite has no
    // host variable, so its scratch database is always created.
    void SetUp() override {
        if (GetParam().HostVariable) RequireServer(GetParam().HostVariable, GetParam().Name);
        if (IsSkipped() || HasFatalFailure()) return;
        Db = CreateScratch(QString::fromLatin1(GetParam().SchemaId));
    }
    // Every sql run goes to this test's own scratch database: the URL is passed as an argument and
    // the password is handed to Cli separately.
    TCliRun Sql(const QStringList& Args) {
        return Cli(QStringList{QStringLiteral("sql"), QStringLiteral("--connect"), Db->Url()} + Args,
                   Db->Password());
    }
    std::unique_ptr<TScratch> Db;
};

// Statement 3 repeats key 1, so it fails after statements 1 and 2 succeed. A run that stops there
// leaves the table holding only row 1.
const QString kFive =
    QStringLiteral("CREATE TABLE item (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20));\n"
                   "INSERT INTO item VALUES (1, 'one');\n"
                   "INSERT INTO item VALUES (1, 'again');\n"
                   "INSERT INTO item VALUES (2, 'two');\n"
                   "SELECT COUNT(*) AS n FROM item;\n");

} // namespace

TEST_P(SqlConnect, TheGeneratedDatabaseComparesEqualWithItsModel) {
    if (!Db) return;
    TExample model(QString::fromLatin1(GetParam().SchemaId));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shop.ntm"));
    model.Designer.SaveToFile(file);
    const TCliRun built =
        Cli({QStringLiteral("generate"), file, QStringLiteral("--connect"), Db->Url()}, Db->Password());
    ASSERT_EQ(built.ExitCode, 0) << built.Err.toStdString();
    const TCliRun compared =
        Cli({QStringLiteral("compare"), file, QStringLiteral("--connect"), Db->Url()}, Db->Password());
    // Both the exit code 0 and an empty standard output are required. On failure both streams are
    // printed, so any listed difference shows in the message.
    EXPECT_EQ(compared.ExitCode, 0) << compared.Out.toStdString() << compared.Err.toStdString();
    EXPECT_EQ(compared.Out, QString());
}

// The example of today's schema builds through entiva-cli and compares equal; a database read without
// --dbms becomes a model of that schema, which compares equal with the database it came from.
TEST_P(SqlConnect, TodaysSchemaBuildsComparesAndIsWhatReverseChooses) {
    if (!Db) return;
    TExample model(QString::fromLatin1(GetParam().Newest));
    // A model built with warnings stops the test here, before anything is written to the database.
    ASSERT_TRUE(model.Warnings.isEmpty()) << model.Warnings.join(u'\n').toStdString();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shop.ntm"));
    model.Designer.SaveToFile(file);
    const TCliRun built =
        Cli({QStringLiteral("generate"), file, QStringLiteral("--connect"), Db->Url()}, Db->Password());
    ASSERT_EQ(built.ExitCode, 0) << built.Err.toStdString();
    const TCliRun compared =
        Cli({QStringLiteral("compare"), file, QStringLiteral("--connect"), Db->Url()}, Db->Password());
    EXPECT_EQ(compared.ExitCode, 0) << compared.Out.toStdString() << compared.Err.toStdString();
    EXPECT_EQ(compared.Out, QString());

    const QString reversed = dir.filePath(QStringLiteral("reversed.ntm"));
    const TCliRun read = Cli(
        {QStringLiteral("reverse"), QStringLiteral("--connect"), Db->Url(), QStringLiteral("-o"), reversed},
        Db->Password());
    ASSERT_EQ(read.ExitCode, 0) << read.Err.toStdString();
    // The reversed file is loaded against the shipped schemas to read which schema reverse chose.
    // Comparing it back with the same database then checks the read lost nothing.
    TDbDesigner back(ShippedSchemas());
    back.LoadFromFile(reversed);
    EXPECT_EQ(back.Model()->FSchemaId, QString::fromLatin1(GetParam().Newest));
    const TCliRun again =
        Cli({QStringLiteral("compare"), reversed, QStringLiteral("--connect"), Db->Url()}, Db->Password());
    EXPECT_EQ(again.ExitCode, 0) << again.Out.toStdString() << again.Err.toStdString();
    EXPECT_EQ(again.Out, QString());
}

TEST_P(SqlConnect, FiveStatementsWithOneFailureStopOrGoOn) {
    if (!Db) return;
    const TCliRun stopped = Sql({QStringLiteral("-c"), kFive});
    EXPECT_EQ(stopped.ExitCode, 1);
    EXPECT_TRUE(
        stopped.Err.contains(QStringLiteral("statement 3 (INSERT INTO item VALUES (1, 'again')) failed")))
        << stopped.Err.toStdString();
    // Had the run gone on past statement 3, the count of the single row would print as a line
    // holding 1.
    EXPECT_FALSE(stopped.Out.contains(QStringLiteral("\n1\n")));

    // section(u'\n', 1) drops the CREATE TABLE line, because the table survives from the first
    // run. With row 1 already present, both inserts of key 1 fail, key 2 succeeds and the count
    // prints 2. The exit code stays 1 because of the failures.
    const TCliRun rest =
        Sql({QStringLiteral("--continue-on-error"), QStringLiteral("-c"), kFive.section(u'\n', 1)});
    EXPECT_EQ(rest.ExitCode, 1);
    EXPECT_TRUE(rest.Out.endsWith(QStringLiteral("\n2\n")))
        << rest.Out.toStdString() << rest.Err.toStdString();
    // The JSON rows show that the stopped run kept 'one' and the run that went on added 'two', in
    // key order.
    const TCliRun count = Sql({QStringLiteral("--json"), QStringLiteral("-c"),
                               QStringLiteral("SELECT name FROM item ORDER BY id")});
    EXPECT_EQ(count.ExitCode, 0) << count.Err.toStdString();
    EXPECT_TRUE(count.Out.contains(QStringLiteral("[\"one\"],\n[\"two\"]"))) << count.Out.toStdString();
}

TEST_P(SqlConnect, AOneSecondTimeOutStopsASlowStatement) {
    if (!Db) return;
    QElapsedTimer timer;
    timer.start();
    // A second statement follows the slow one, and the error must name statement 1 together with
    // the time-out message.
    const TCliRun r =
        Sql({QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("-c"),
             QString::fromLatin1(GetParam().Slow) + QStringLiteral(";\nSELECT 1 AS one FROM item;")});
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("statement 1 (")) &&
                r.Err.contains(QStringLiteral("ran longer than the time-out of 1 s")))
        << r.Err.toStdString();
}

// Each system pairs its older schema with its newest. The name generator yields instances such as
// Systems/SqlConnect.AOneSecondTimeOutStopsASlowStatement/SQLite.
INSTANTIATE_TEST_SUITE_P(
    Systems, SqlConnect,
    ::testing::Values(
        TSystem{"PostgreSQL", "POSTGRESQL9", "ENTIVA_PG_HOST", "SELECT pg_sleep(5) FROM (VALUES (1)) AS item",
                "POSTGRESQL12"},
        TSystem{"MariaDB", "MYSQL5", "ENTIVA_MYSQL_HOST", "SELECT BENCHMARK(4000000000, SHA1('entiva'))",
                "MARIADB10"},
        TSystem{"SQLite", "SQLITE3", nullptr,
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000000000) "
                "SELECT MAX(i) FROM n",
                "SQLITE3_37"},
        TSystem{"Firebird", "FIREBIRD2", "ENTIVA_FB_HOST",
                "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d", "FIREBIRD3"}),
    [](const ::testing::TestParamInfo<TSystem>& Info) { return std::string(Info.param.Name); });
