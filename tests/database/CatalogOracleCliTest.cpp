// entiva-cli on an Oracle database as a user without Oracle here reaches one: reverse, generate and
// compare on the recorded dictionary (replay:), and an ODBC data source told its system.
#include "CatalogTestUtils.h"
#include "cli/CliRunner.h"
#include "foundation/TextFile.h"

#include <QTemporaryDir>

using namespace catalogtest;

namespace {

// The replay: prefix makes --connect read a recorded dictionary from the fixtures instead of a
// live server. Every Oracle run below reads this same recording.
const QString kRecording = QStringLiteral("replay:" ENTIVA_TEST_FIXTURES "/replay/oracle.json");

TEST(OracleCli, AReversedRecordingGeneratesItsObjectsAndComparesEqual) {
    QTemporaryDir dir;
    // The config path lies inside the temporary directory and is passed to each RunCli call. The
    // runs share their settings with one another and leave the user's own settings alone.
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString model = dir.filePath(QStringLiteral("oracle.ntm"));
    // reverse reads the recording with the ORACLE10G schema and writes the model file that
    // generate, compare and rename all use. ASSERT stops the test here, since nothing after it
    // works without the model.
    const CliResult reverse =
        RunCli({QStringLiteral("reverse"), QStringLiteral("--connect"), kRecording, QStringLiteral("--dbms"),
                QStringLiteral("ORACLE10G"), QStringLiteral("-o"), model},
               config);
    ASSERT_EQ(reverse.ExitCode, 0) << reverse.Err.toStdString();
    // The sequences' start values are their next values, and the run says so.
    EXPECT_TRUE(
        reverse.Err.contains(QStringLiteral("APP.S_P: Oracle keeps no start value; it starts at its next "
                                            "value, 1021 (LAST_NUMBER)")))
        << reverse.Err.toStdString();

    const QString scriptFile = dir.filePath(QStringLiteral("oracle.sql"));
    // generate takes only the model, with no connection, and writes its script to scriptFile.
    const CliResult generate =
        RunCli({QStringLiteral("generate"), model, QStringLiteral("-o"), scriptFile}, config);
    ASSERT_EQ(generate.ExitCode, 0) << generate.Err.toStdString();
    // Line ends become \n so the expected statements, written with \n, match whatever line ends
    // generate writes.
    const QString script = ReadTextFile(scriptFile).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each fragment must appear verbatim. S_P starts at 1021, the value reverse reported.
    // Multi-line PL/SQL ends with a line holding "/". The second foreign key is added with no
    // constraint name. The package body follows its declarations as a statement of its own.
    for (const char* statement : {
             "CREATE SEQUENCE \"APP\".\"S_P\" START WITH 1021 INCREMENT BY 1 MINVALUE 1 MAXVALUE "
             "9999999999999999999999999999 CACHE 20;",
             "CREATE SEQUENCE \"APP\".\"S_CYCLE\" START WITH 10 INCREMENT BY 10 MINVALUE 10 MAXVALUE 1000 "
             "CYCLE ORDER;",
             "\"CODE\" VARCHAR2(20) NOT NULL,",
             "\"PRICE\" NUMBER(10,2) DEFAULT 0,",
             "\"AMOUNT\" NUMBER,",
             "\"QTY\" INTEGER DEFAULT 1,",
             "\"NOTE\" NVARCHAR2(50),",
             "\"STAMP\" TIMESTAMP(6) WITH LOCAL TIME ZONE,",
             "\"ZONED\" TIMESTAMP(3) WITH TIME ZONE,",
             "\"SECONDS\" TIMESTAMP(0) DEFAULT SYSTIMESTAMP,",
             "\"SPAN\" INTERVAL DAY(2) TO SECOND(6),",
             "\"AGE\" INTERVAL YEAR(3) TO MONTH,",
             "CONSTRAINT \"PK_P\" PRIMARY KEY (\"ID\"),",
             "CONSTRAINT \"UQ_P_CODE\" UNIQUE (\"CODE\"),",
             "CONSTRAINT \"CK_P_PRICE\" CHECK (price >= 0),",
             "CREATE BITMAP INDEX \"BX_P_QTY\" ON \"APP\".\"P\" (\"QTY\");",
             "CREATE INDEX \"IX_P_CREATED\" ON \"APP\".\"P\" (\"CREATED\" DESC, \"ID\");",
             "CREATE INDEX \"IX_P_UPPER\" ON \"APP\".\"P\" (UPPER(\"TITLE\")||\"CODE\");",
             "CREATE INDEX \"OTHER\".\"IX_P_TITLE\" ON \"APP\".\"P\" (\"TITLE\");",
             "ALTER TABLE \"APP\".\"C\" ADD CONSTRAINT \"FK_C_P\" FOREIGN KEY (\"P_ID\") REFERENCES "
             "\"APP\".\"P\" "
             "(\"ID\") ON DELETE CASCADE;",
             "ALTER TABLE \"APP\".\"C\" ADD FOREIGN KEY (\"P_CODE\") REFERENCES \"APP\".\"P\" (\"CODE\") ON "
             "DELETE SET "
             "NULL;",
             "CREATE VIEW \"APP\".\"V_P\" AS\nselect id, code from p;",
             "  RETURN n * 2;\nEND;\n/\n",
             "BEFORE INSERT OR UPDATE ON p FOR EACH ROW\nBEGIN\n  :NEW.created := SYSDATE;\nEND;\n/\n",
             "END pkg_util;\n/\nCREATE OR REPLACE EDITIONABLE PACKAGE BODY \"APP\".\"PKG_UTIL\" AS",
         })
        EXPECT_TRUE(script.contains(QString::fromUtf8(statement))) << statement << "\n"
                                                                   << script.toStdString();
    // The unique key's own index is no index of its own; PL/SQL keeps its one end.
    EXPECT_FALSE(script.contains(QStringLiteral("IX_P_CODE")));
    // A PL/SQL body that already ends in END; gets no second semicolon.
    EXPECT_FALSE(script.contains(QStringLiteral("END;;")));
    // No ALTER TRIGGER statement may appear anywhere in the generated script.
    EXPECT_FALSE(script.contains(QStringLiteral("ALTER TRIGGER")));

    // Compares the unchanged model against the same recording. Exit code 0 and nothing on stdout
    // mean no difference was found.
    const CliResult same = RunCli({QStringLiteral("compare"), model, QStringLiteral("--connect"), kRecording,
                                   QStringLiteral("--no-scratch")},
                                  config);
    EXPECT_EQ(same.ExitCode, 0) << same.Out.toStdString() << same.Err.toStdString();
    EXPECT_TRUE(same.Out.isEmpty()) << same.Out.toStdString();

    // A model that differs says where.
    const QString renamed = dir.filePath(QStringLiteral("renamed.ntm"));
    // rename writes a copy in which column names containing RATIO have it replaced by RATE, so
    // P.RATIO becomes P.RATE. The first model file stays as it was.
    ASSERT_EQ(RunCli({QStringLiteral("rename"), model, QStringLiteral("--kind"), QStringLiteral("column"),
                      QStringLiteral("--contains"), QStringLiteral("RATIO"), QStringLiteral("--replace"),
                      QStringLiteral("RATE"), QStringLiteral("-o"), renamed},
                     config)
                  .ExitCode,
              0);
    const CliResult other = RunCli({QStringLiteral("compare"), renamed, QStringLiteral("--connect"),
                                    kRecording, QStringLiteral("--no-scratch")},
                                   config);
    // Exit code 1 marks a difference, kept apart from the 2 that failed runs give in the next
    // test. The report on stdout names the renamed column.
    EXPECT_EQ(other.ExitCode, 1) << other.Err.toStdString();
    EXPECT_TRUE(other.Out.contains(QStringLiteral("RATE"))) << other.Out.toStdString();
}

// An ODBC data source says nothing of its system: --dbms chooses the reader. Shown on SQLite through
// its ODBC driver, which has none of Oracle's views.
TEST(OracleCli, AnOdbcSourceToldItsSystemReadsWithThatSystemsReader) {
    QTemporaryDir dir;
    // A one-table SQLite file is made with the sqlite3 client, so the ODBC source has something to
    // read.
    const QString file = dir.filePath(QStringLiteral("odbc.db"));
    ClientLines(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file},
                QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY);"));
    // The odbc: prefix carries the ODBC connection string, naming the SQLite3 driver and the file.
    const QString url = QStringLiteral("odbc:DRIVER={SQLite3};Database=") + file;
    const QString config = dir.filePath(QStringLiteral("config"));
    // Without --dbms, the general reader reads the source.
    const CliResult general = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"), url}, config);
    // Exit code 2 outside CI is taken to mean the driver is absent, and the test is skipped. On CI
    // the test goes on, and the next expectation fails.
    if (general.ExitCode == 2 && qEnvironmentVariableIsEmpty("CI"))
        GTEST_SKIP() << "the SQLite ODBC driver is not installed (scripts/bootstrap): "
                     << general.Err.toStdString();
    EXPECT_EQ(general.ExitCode, 0) << general.Err.toStdString();
    // ORACLE11G chooses the Oracle reader, whose queries SQLite cannot answer. The result is exit
    // code 2, with an error naming the oracle.tables request.
    const CliResult oracle = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"), url,
                                     QStringLiteral("--dbms"), QStringLiteral("ORACLE11G")},
                                    config);
    EXPECT_EQ(oracle.ExitCode, 2);
    EXPECT_TRUE(oracle.Err.contains(QStringLiteral("oracle.tables"))) << oracle.Err.toStdString();
    // A --dbms value that names no known schema is refused, also with exit code 2.
    const CliResult unknown = RunCli({QStringLiteral("catalog"), QStringLiteral("--connect"), url,
                                      QStringLiteral("--dbms"), QStringLiteral("NOSUCH")},
                                     config);
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("unknown --dbms"))) << unknown.Err.toStdString();
}

} // namespace
