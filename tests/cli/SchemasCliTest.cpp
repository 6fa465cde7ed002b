#include "CliRunner.h"
#include "TestUtils.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SchemasCli : public ::testing::Test {
protected:
    QTemporaryDir FConfig; // an empty configuration folder: the shipped schema folder applies
};

} // namespace

TEST_F(SchemasCli, ListsShippedSchemas) {
    const CliResult r = RunCli({QStringLiteral("schemas")}, FConfig.path());
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty());
    const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("SQLITE3\tSQLite 3\t10")));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.startsWith(u"POSTGRESQL9\t"); }));
    EXPECT_TRUE(QDir(FConfig.path()).isEmpty()); // listing sets nothing up
}

TEST_F(SchemasCli, ReportsEachFailedFileAndStillListsTheOthers) {
    QTemporaryDir dir;
    WriteTextFile(dir.filePath(QStringLiteral("SQLITE3.ini")),
                  QStringLiteral("[HEADER]\nschema_name=Lite\nPROG_ID=NTV6\n[DATATYPES]\nN0=TEXT;TEXT\n"));
    const QString broken = dir.filePath(QStringLiteral("MYSQL5.ini"));
    WriteTextFile(broken, QStringLiteral("[HEADER]\nPROG_ID=NTV5\n"));
    const CliResult r = RunCli({QStringLiteral("schemas"), QStringLiteral("--schema-dir"), dir.path()});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, QStringLiteral("SQLITE3\tLite\t1\n"));
    EXPECT_EQ(r.Err, QStringLiteral("Invalid schema header version in \"%1\"\n").arg(broken));
}

TEST_F(SchemasCli, UsageAndInputErrors) {
    const QStringList cases[] = {
        {QStringLiteral("schemas"), QStringLiteral("--schema-dir"), QStringLiteral("/nonexistent/folder")},
        {QStringLiteral("schemas"), QStringLiteral("--bogus")},
        {QStringLiteral("datatypes")},
        {QStringLiteral("datatypes"), QStringLiteral("NOSUCHDB")},
        {QStringLiteral("nosuchcommand")},
        {}, // no command: the help, on stderr
    };
    for (const QStringList& args : cases) {
        const CliResult r = RunCli(args, FConfig.path());
        EXPECT_EQ(r.ExitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_FALSE(r.Err.isEmpty());
    }
}

// Asked for, help and version go to stdout with exit 0: a pager and the manual page read them there.
TEST_F(SchemasCli, HelpAndVersionOnStdout) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CliResult r = RunCli({option}, FConfig.path());
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_TRUE(r.Err.isEmpty());
        EXPECT_TRUE(r.Out.startsWith(u"usage: entiva-cli COMMAND")) << r.Out.toStdString();
        EXPECT_TRUE(r.Out.contains(u"\n  sql (--connect URL")) << r.Out.toStdString();
    }
    const CliResult r = RunCli({QStringLiteral("--version")}, FConfig.path());
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, QStringLiteral("entiva-cli %1\n").arg(TConfig::CurrentVersion));
}

TEST_F(SchemasCli, DataTypesInListOrder) {
    const CliResult r = RunCli({QStringLiteral("datatypes"), QStringLiteral("sqlite3")}, FConfig.path());
    EXPECT_EQ(r.ExitCode, 0);
    const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QStringLiteral("BLOB\tBLOB;BLOB;;;CHECK:T00&DEFAULT:T00;;"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("VARCHAR\tVARCHAR;VARCHAR(%LENGTH%){ COLLATE "
                       "%COLLATE%};;;CHECK:T00&COLLATE:T00:BINARY|NOCASE|RTRIM&DEFAULT:T00&LENGTH:I1050;;")));
}
