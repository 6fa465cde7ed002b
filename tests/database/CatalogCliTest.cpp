// entiva-cli catalog as a user runs it: the JSON shape and the listing on a real SQLite file, saved
// connections, refused URLs and failed connections.
#include "CatalogTestUtils.h"
#include "foundation/TextFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace catalogtest;

namespace {

struct TCli {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TCli RunCli(const QStringList& Arguments,
            const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(Environment);
    p.start(QStringLiteral(ENTIVA_CLI), Arguments);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class CatalogCli : public ::testing::Test {
protected:
    void SetUp() override {
        FFile = FDir.filePath(QStringLiteral("all kinds.db"));
        ClientLines(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), FFile},
                    ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
    }
    QTemporaryDir FDir;
    QString FFile;
};

TEST_F(CatalogCli, WritesTheJsonShapeScriptsReadOn) {
    const TCli r = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"),
                           QStringLiteral("sqlite:") + FFile, QStringLiteral("--json")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    for (const char* key : {"tables", "views", "sequences", "domains", "triggers", "routines"})
        EXPECT_TRUE(root.value(QLatin1String(key)).isArray()) << key;
    const QJsonArray tables = root[QStringLiteral("tables")].toArray();
    ASSERT_EQ(tables.size(), 2);
    const QJsonObject child = tables[0].toObject();
    EXPECT_TRUE(child[QStringLiteral("schema")].isNull());
    EXPECT_EQ(child[QStringLiteral("name")].toString(), QStringLiteral("child"));
    const QJsonObject seq = child[QStringLiteral("columns")].toArray()[1].toObject();
    EXPECT_EQ(seq[QStringLiteral("name")].toString(), QStringLiteral("seq"));
    EXPECT_EQ(seq[QStringLiteral("type")].toString(), QStringLiteral("INTEGER"));
    EXPECT_FALSE(seq[QStringLiteral("nullable")].toBool());
    EXPECT_EQ(seq[QStringLiteral("default")].toString(), QStringLiteral("1"));
    EXPECT_TRUE(child[QStringLiteral("columns")].toArray()[2].toObject()[QStringLiteral("default")].isNull());
    EXPECT_EQ(child[QStringLiteral("primary_key")].toObject()[QStringLiteral("columns")].toArray(),
              QJsonArray({QStringLiteral("id"), QStringLiteral("seq")}));
    const QJsonObject key = child[QStringLiteral("foreign_keys")].toArray()[0].toObject();
    EXPECT_EQ(key[QStringLiteral("ref_table")].toString(), QStringLiteral("Parent \"Quoted\" Table"));
    EXPECT_EQ(key[QStringLiteral("ref_columns")].toArray(), QJsonArray({QStringLiteral("Id")}));
    EXPECT_EQ(key[QStringLiteral("on_delete")].toString(), QStringLiteral("CASCADE"));
    EXPECT_TRUE(key[QStringLiteral("ref_schema")].isNull());
    // Indexes that back no key: the unique constraint is under "unique".
    const QJsonArray indexes = child[QStringLiteral("indexes")].toArray();
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes[0].toObject()[QStringLiteral("desc")].toArray(), QJsonArray({true, false}));
    EXPECT_EQ(child[QStringLiteral("unique")].toArray().size(), 1);
    const QJsonObject parent = tables[1].toObject();
    EXPECT_EQ(parent[QStringLiteral("checks")].toArray().size(), 2);
    EXPECT_EQ(parent[QStringLiteral("primary_key")].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("pk parent"));
    EXPECT_EQ(root[QStringLiteral("views")].toArray()[0].toObject()[QStringLiteral("columns")].toArray(),
              QJsonArray({QStringLiteral("id"), QStringLiteral("Sëq")}));
    EXPECT_EQ(root[QStringLiteral("triggers")].toArray()[0].toObject()[QStringLiteral("table")].toString(),
              QStringLiteral("child"));
}

TEST_F(CatalogCli, ListsTheCatalogForPeople) {
    const TCli r =
        RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"), QStringLiteral("sqlite:") + FFile});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("table child\n")));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("  seq INTEGER NOT NULL DEFAULT 1\n")));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("  index ix child seq (seq DESC, id)\n")));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("view Child View (id, Sëq)\n")));
}

TEST_F(CatalogCli, ReadsASavedConnection) {
    QTemporaryDir config;
    WriteTextFile(
        config.filePath(QStringLiteral("Connections.xml")),
        QStringLiteral("<SETUP><CONNECTION><NAME>Local file</NAME><STRING>Driver=QSQLITE;Database=\"") +
            FFile + QStringLiteral("\";</STRING><SCRIPT>19</SCRIPT></CONNECTION></SETUP>"));
    const TCli r = RunCli({QStringLiteral("catalog"), QStringLiteral("--connection"),
                           QStringLiteral("local FILE"), QStringLiteral("--config-dir"), config.path()});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("table child")));
    const TCli missing = RunCli({QStringLiteral("catalog"), QStringLiteral("--connection"),
                                 QStringLiteral("other"), QStringLiteral("--config-dir"), config.path()});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("No saved connection is named \"other\"")));
}

// An ODBC data source does not say its system: --dbms picks the reader, which then asks that system's
// own catalog (here a SQLite file through its ODBC driver, which has none of them).
TEST_F(CatalogCli, ReadsAnOdbcSourceWithTheReaderOfTheNamedSystem) {
    const QString ini = FDir.filePath(QStringLiteral("odbc.ini"));
    WriteTextFile(ini, QStringLiteral("[EntivaCliSource]\nDriver=SQLite3\nDatabase=") + FFile + u'\n');
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ODBCINI"), ini);
    // The SQLite ODBC driver keeps what it read of odbc.ini to the end: under the sanitizers that would
    // be the driver's leak, not the program's, and fail the run.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (sanitizer.isEmpty() ? QString() : sanitizer + u':') + QStringLiteral("detect_leaks=0"));
    const QStringList connect = {QStringLiteral("catalog"), QStringLiteral("--connect"),
                                 QStringLiteral("odbc:EntivaCliSource")};
    const TCli general = RunCli(connect, env);
    if (general.Err.contains(QStringLiteral("cannot connect"))) {
        if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << general.Err.toStdString();
        GTEST_SKIP() << "the SQLite ODBC driver is not installed (scripts/bootstrap)";
    }
    EXPECT_EQ(general.ExitCode, 0) << general.Err.toStdString();
    EXPECT_TRUE(general.Out.contains(QStringLiteral("child"))) << general.Out.toStdString();
    const std::pair<const char*, const char*> systems[] = {{"DB2UD8", "SYSCAT."},
                                                           {"DB2UD9", "SYSCAT."},
                                                           {"INFORMIX10", "SYSTABLES"},
                                                           {"INFORMIX11", "SYSTABLES"}};
    for (const auto& [system, relation] : systems) {
        const TCli r =
            RunCli(connect + QStringList{QStringLiteral("--dbms"), QString::fromLatin1(system)}, env);
        EXPECT_NE(r.ExitCode, 0) << system;
        EXPECT_TRUE(r.Err.contains(QString::fromLatin1(relation), Qt::CaseInsensitive))
            << system << ": " << r.Err.toStdString();
    }
}

// A recorded catalog read back as the database: reverse gives a model whose script makes what was
// recorded, and the model compares with the recording without a difference.
TEST(CatalogCliReplay, ReversesARecordedCatalogIntoAModelThatMakesItAgain) {
    struct {
        const char* System;
        const char* Recording;
        QStringList Schemas;             // the recording answers the queries of these schemas
        std::vector<const char*> Script; // pieces the create script holds
    } cases[] = {
        {"DB2UD9",
         "db2ud9.json",
         {},
         {"GENERATED BY DEFAULT AS IDENTITY (START WITH 1000, INCREMENT BY 10)",
          "GENERATED ALWAYS AS IDENTITY (START WITH -5, INCREMENT BY -1)", "BLOB(1048576) NOT LOGGED COMPACT",
          "CHAR(8) FOR BIT DATA", "ON DELETE SET NULL", "ON UPDATE RESTRICT", "ON DELETE CASCADE",
          "START WITH 1000 INCREMENT BY 10 MINVALUE 1 MAXVALUE 9999999999999999999999999999999 CACHE 20 "
          "CYCLE",
          "CHECK (QTY > 0 AND (QTY < 1000))", "CREATE PROCEDURE APP.P_TOUCH", "CREATE FUNCTION APP.F_TWICE"}},
        {"INFORMIX11",
         "informix11.json",
         {QStringLiteral("--schema"), QStringLiteral("shop")},
         {"VARCHAR(100,10) NOT NULL", "DECIMAL(10,2) DEFAULT 0.00", "DATETIME YEAR TO SECOND DEFAULT CURRENT",
          "INTERVAL HOUR TO MINUTE", "SET(integer not null)", "BYTE IN blobs1", "LVARCHAR(500)",
          "CHAR(8) DEFAULT 'abc'", "START WITH 1000 INCREMENT BY 10 MINVALUE 1 MAXVALUE 9223372036854775807",
          "ON DELETE CASCADE", "end procedure;\r\n\r\ncreate procedure p_touch(a int, b int)",
          "(price >= 0.00 )"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString model = dir.filePath(QStringLiteral("replayed.ntm"));
        const QString url =
            QStringLiteral("replay:" ENTIVA_TEST_FIXTURES "/replay/") + QString::fromLatin1(c.Recording);
        const TCli reverse = RunCli(QStringList{QStringLiteral("reverse"), QStringLiteral("--connect"), url,
                                                QStringLiteral("--dbms"), QString::fromLatin1(c.System),
                                                QStringLiteral("-o"), model} +
                                    c.Schemas);
        ASSERT_EQ(reverse.ExitCode, 0) << c.System << ": " << reverse.Err.toStdString();
        const TCli generate = RunCli({QStringLiteral("generate"), model});
        ASSERT_EQ(generate.ExitCode, 0) << c.System << ": " << generate.Err.toStdString();
        for (const char* piece : c.Script)
            EXPECT_TRUE(generate.Out.contains(QString::fromLatin1(piece)))
                << c.System << ": " << piece << "\n"
                << generate.Out.toStdString();
        const TCli compare = RunCli(QStringList{QStringLiteral("compare"), model, QStringLiteral("--connect"),
                                                url, QStringLiteral("--no-scratch")} +
                                    c.Schemas);
        EXPECT_EQ(compare.ExitCode, 0)
            << c.System << ": " << compare.Out.toStdString() << compare.Err.toStdString();
    }
    const TCli missing = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"),
                                 QStringLiteral("replay:/nonexistent/recording.json"),
                                 QStringLiteral("--dbms"), QStringLiteral("DB2UD9")});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains(
        QStringLiteral("cannot connect: Cannot open file \"/nonexistent/recording.json\"")))
        << missing.Err.toStdString();
}

TEST(CatalogCliErrors, RefusesBadArgumentsAndPasswordsInUrlsAndReportsFailedConnections) {
    const TCli usage = RunCli({QStringLiteral("catalog")});
    EXPECT_EQ(usage.ExitCode, 2);
    const TCli both =
        RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"), QStringLiteral("sqlite:x"),
                QStringLiteral("--connection"), QStringLiteral("y")});
    EXPECT_EQ(both.ExitCode, 2);
    const TCli secret = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"),
                                QStringLiteral("postgresql://me:TopSecret42@127.0.0.1:1/db")});
    EXPECT_EQ(secret.ExitCode, 2);
    EXPECT_TRUE(secret.Err.contains(QStringLiteral("password"))) << secret.Err.toStdString();
    EXPECT_FALSE(secret.Err.contains(QStringLiteral("TopSecret42")));
    QTemporaryDir dir;
    const TCli missing = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"),
                                 QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("none.db"))});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("cannot connect"))) << missing.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.db"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_PASSWORD"), QStringLiteral("Pw-0f-n0-server"));
    const TCli refused = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"),
                                 QStringLiteral("postgresql://me@127.0.0.1:1/db")},
                                env);
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("cannot connect"))) << refused.Err.toStdString();
    EXPECT_FALSE(refused.Err.contains(QStringLiteral("Pw-0f-n0-server")));
}

} // namespace

// Names and texts read from a database reach the terminal with their control characters shown, not
// obeyed (an escape sequence in a default once set the terminal's title); JSON keeps them exact.
TEST(CatalogCliText, ShowsControlCharactersOfNamesAndTextsInsteadOfWritingThem) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("evil.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("evil"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"evil\nname\" (x TEXT DEFAULT 'a\x1b]0;owned\x07z', "
                                          "\"tab\tcol\" INTEGER)")))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("evil"));
    const TCli text =
        RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"), QStringLiteral("sqlite:") + file});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    EXPECT_FALSE(text.Out.contains(QChar(0x1B))) << text.Out.toStdString();
    EXPECT_FALSE(text.Out.contains(QChar(0x07))) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains(QStringLiteral("table evil\\nname\n"))) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains(QStringLiteral("'a\\e]0;owned\\x07z'"))) << text.Out.toStdString();
    EXPECT_TRUE(text.Out.contains(QStringLiteral("  tab\\tcol INTEGER"))) << text.Out.toStdString();
    const TCli json = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"),
                              QStringLiteral("sqlite:") + file, QStringLiteral("--json")});
    const QJsonObject table =
        QJsonDocument::fromJson(json.Out.toUtf8())[QStringLiteral("tables")][0].toObject();
    EXPECT_EQ(table[QStringLiteral("name")].toString(), QStringLiteral("evil\nname"));
}
