// entiva-cli sql and generate --connect on SQLite files: result sets as tab-separated lines or JSON,
// row counts, failures naming their statement, stopping or going on, scripts from files and stdin,
// usage errors; a generated database compares equal with its model.
#include "CliRunner.h"
#include "TestUtils.h"
#include "foundation/TextFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SqlCli : public ::testing::Test {
protected:
    QString Url() const { return QStringLiteral("sqlite:") + Dir.filePath(QStringLiteral("t.db")); }
    CliResult Sql(const QStringList& Args) {
        return RunCli(QStringList{QStringLiteral("sql"), QStringLiteral("--connect"), Url()} + Args,
                      Config.path());
    }
    QTemporaryDir Dir;
    QTemporaryDir Config;
};

} // namespace

TEST_F(SqlCli, ResultSetsAsTabSeparatedLinesAndRowCounts) {
    const CliResult r =
        Sql({QStringLiteral("-c"),
             QStringLiteral(
                 "CREATE TABLE t (a INTEGER, b TEXT, c REAL, d BLOB);"
                 "INSERT INTO t VALUES (1, 'tab\there', 0.1, x'0aff'), (2, NULL, 2.5e10, NULL);"
                 "SELECT a, b, c, d FROM t ORDER BY a; -- the rows\n"
                 "UPDATE t SET b = 'line\nbreak' WHERE a = 2; SELECT b AS \"x\\y\" FROM t WHERE a = 2")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("0 row(s) affected\n"
                                    "2 row(s) affected\n"
                                    "a\tb\tc\td\n"
                                    "1\ttab\\there\t0.1\t\\\\x0aff\n"
                                    "2\t\t25000000000\t\n"
                                    "1 row(s) affected\n"
                                    "x\\\\y\n"
                                    "line\\nbreak\n"));
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
}

TEST_F(SqlCli, JsonHoldsOneObjectPerStatement) {
    const CliResult r =
        Sql({QStringLiteral("--json"), QStringLiteral("--continue-on-error"), QStringLiteral("-c"),
             QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x\"y');"
                            "SELECT a, b, NULL AS n FROM t; SELECT * FROM missing;")});
    EXPECT_EQ(r.ExitCode, 1);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(r.Out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.Out.toStdString();
    const QJsonArray statements = json.array();
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[1].toObject()[QStringLiteral("rowsAffected")].toInt(), 1);
    const QJsonObject select = statements[2].toObject();
    EXPECT_EQ(select[QStringLiteral("statement")].toInt(), 3);
    EXPECT_EQ(select[QStringLiteral("columns")].toArray(),
              (QJsonArray{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("n")}));
    EXPECT_EQ(select[QStringLiteral("rows")].toArray(),
              (QJsonArray{QJsonArray{1, QStringLiteral("x\"y"), QJsonValue()}}));
    EXPECT_EQ(select[QStringLiteral("rowCount")].toInt(), 1);
    EXPECT_TRUE(statements[3].toObject()[QStringLiteral("error")].toString().contains(
        QStringLiteral("no such table")));
}

TEST_F(SqlCli, TheFirstFailureStopsTheRunAndIsNamed) {
    const QString five =
        QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY);\nINSERT INTO t VALUES (1);\n"
                       "INSERT INTO t\n  VALUES (1);\nINSERT INTO t VALUES (2);\nSELECT count(*) FROM t;\n");
    const CliResult stopped = Sql({QStringLiteral("-c"), five});
    EXPECT_EQ(stopped.ExitCode, 1);
    EXPECT_EQ(stopped.Out, QStringLiteral("0 row(s) affected\n1 row(s) affected\n"));
    EXPECT_TRUE(
        stopped.Err.startsWith(QStringLiteral("entiva-cli sql: statement 3 (INSERT INTO t) failed: ")))
        << stopped.Err.toStdString();
    EXPECT_TRUE(stopped.Err.contains(QStringLiteral("UNIQUE")));

    const QString file = Dir.filePath(QStringLiteral("five.sql"));
    WriteTextFile(file, five.mid(five.indexOf(u'\n') + 1));
    QFile::remove(Dir.filePath(QStringLiteral("t.db")));
    Sql({QStringLiteral("-c"), QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)")});
    const CliResult all = Sql({file, QStringLiteral("--continue-on-error")});
    EXPECT_EQ(all.ExitCode, 1);
    EXPECT_TRUE(all.Out.endsWith(QStringLiteral("count(*)\n2\n"))) << all.Out.toStdString();
}

TEST_F(SqlCli, ReadsStandardInputWithAnotherTerminator) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), Config.path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENTIVA_CLI), {QStringLiteral("sql"), QStringLiteral("--connect"), Url(),
                                         QStringLiteral("--terminator"), QStringLiteral("GO")});
    p.write("SELECT 'GO; not here' AS goods\nGO\nSELECT 2 AS cargo\ngo\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("goods\nGO; not here\ncargo\n2\n"));
}

TEST_F(SqlCli, UsageAndConnectionErrorsExitWithTwo) {
    const QList<QStringList> cases = {
        {QStringLiteral("sql"), QStringLiteral("-c"), QStringLiteral("SELECT 1")},
        {QStringLiteral("sql"), QStringLiteral("--connect"), Url(), QStringLiteral("--timeout"),
         QStringLiteral("soon"), QStringLiteral("-c"), QStringLiteral("SELECT 1")},
        {QStringLiteral("sql"), QStringLiteral("--connect"),
         QStringLiteral("postgresql://u:secret@127.0.0.1:1/x"), QStringLiteral("-c"),
         QStringLiteral("SELECT 1")},
        {QStringLiteral("sql"), QStringLiteral("--connect"), Url(),
         Dir.filePath(QStringLiteral("missing.sql"))},
        {QStringLiteral("sql"), QStringLiteral("--connect"),
         QStringLiteral("sqlite:") + Dir.filePath(QStringLiteral("no/such/dir/x.db")), QStringLiteral("-c"),
         QStringLiteral("SELECT 1")},
    };
    for (const QStringList& args : cases) {
        const CliResult r = RunCli(args, Config.path());
        EXPECT_EQ(r.ExitCode, 2) << args.join(u' ').toStdString() << r.Err.toStdString();
        EXPECT_FALSE(r.Err.isEmpty());
        EXPECT_FALSE(r.Err.contains(QStringLiteral("secret")));
    }
}

// The shop example generated into a new SQLite file; the database then compares equal with the model,
// and a second run fails at its first statement and says so.
TEST_F(SqlCli, GenerateConnectBuildsADatabaseThatComparesEqual) {
    const QString model = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");
    const CliResult built =
        RunCli({QStringLiteral("generate"), model, QStringLiteral("--connect"), Url()}, Config.path());
    ASSERT_EQ(built.ExitCode, 0) << built.Err.toStdString();
    EXPECT_TRUE(built.Out.isEmpty());
    EXPECT_TRUE(built.Err.contains(QStringLiteral("statement(s) ran"))) << built.Err.toStdString();
    const CliResult compared =
        RunCli({QStringLiteral("compare"), model, QStringLiteral("--connect"), Url()}, Config.path());
    EXPECT_EQ(compared.ExitCode, 0) << compared.Out.toStdString() << compared.Err.toStdString();
    EXPECT_TRUE(compared.Out.isEmpty());
    const CliResult again =
        RunCli({QStringLiteral("generate"), model, QStringLiteral("--connect"), Url()}, Config.path());
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(again.Err.contains(QStringLiteral("entiva-cli generate: statement ")) &&
                again.Err.contains(QStringLiteral("already exists")))
        << again.Err.toStdString();
}
