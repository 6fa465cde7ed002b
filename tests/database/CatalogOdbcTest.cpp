// The general reader over the ODBC catalog functions, on SQLite through its real ODBC driver, and the
// data source list of unixODBC.
#include "CatalogTestUtils.h"
#include "database/OdbcCatalog.h"
#include "foundation/TextFile.h"

#include <QTemporaryDir>

using namespace catalogtest;

namespace {

class OdbcCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        // FDir is declared before FFile and FSession, so the directory exists when SetUp builds
        // the file path, and the database file goes away with the directory when the fixture ends.
        FFile = FDir.filePath(QStringLiteral("odbc.db"));
        // With -bail, sqlite3 stops at the first failing statement of the fixture script.
        ClientLines(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), FFile},
                    ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
        TConnectParams p;
        p.Driver = QStringLiteral("QODBC");
        // With QODBC, the Database field carries the whole ODBC connection string: the driver name
        // {SQLite3} and the file.
        p.Database = QStringLiteral("DRIVER={SQLite3};Database=") + FFile;
        try {
            FSession.Open(p);
        } catch (const EntivaError& e) {
            // If the CI variable is set, a missing driver fails the test. Anywhere else, the test
            // is skipped.
            if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << e.message().toStdString();
            GTEST_SKIP() << "the SQLite ODBC driver is not installed (scripts/bootstrap): "
                         << e.message().toStdString();
        }
    }
    QTemporaryDir FDir;
    QString FFile;
    TDbSession FSession;
};

TEST_F(OdbcCatalog, TheGeneralReaderReadsTablesKeysAndIndexes) {
    // Reads with the general reader and no schema filter. The shipped SQLITE3 schema is the
    // destination whose type names the columns take.
    const TRead read = ReadCatalog(FSession, TCatalogId::AdoFramework, {},
                                   ShippedSchemas().FindSchema(QStringLiteral("SQLITE3")));
    EXPECT_TRUE(read.Result.Ok()) << read.Result.Errors.join(u'\n').toStdString();
    // Comments and defaults are left out, so the view's line ends in two empty fields.
    const QStringList lines = Lines(*read.Catalog, {.Comments = false, .Defaults = false});
    const QString parent = QStringLiteral("Parent \"Quoted\" Table");
    EXPECT_TRUE(Kind(lines, QStringLiteral("TABLE ")).contains(QStringLiteral("TABLE child|")));
    EXPECT_TRUE(Kind(lines, QStringLiteral("TABLE ")).contains(QStringLiteral("TABLE ") + parent + u'|'));
    EXPECT_TRUE(Kind(lines, QStringLiteral("VIEW ")).contains(QStringLiteral("VIEW Child View||")));
    // The driver's column list leaves generated columns out (it reads SQLite's table_info).
    EXPECT_EQ(Kind(lines, QStringLiteral("COLUMN child.")).size(), 4);
    EXPECT_TRUE(Kind(lines, QStringLiteral("PK ")).contains(QStringLiteral("PK child|PRIMARY_KEY|id,seq")));
    // Two keys without names to one parent stay two keys.
    EXPECT_EQ(Kind(lines, QStringLiteral("FK child|")).size(), 2) << lines.join(u'\n').toStdString();
    // The owner is empty because SQLite tables have none here.
    const TCatalogTable* child = read.Catalog->GetCatalogTable({QString(), QStringLiteral("child"), {}});
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->FIndexes.Find(QStringLiteral("ix child seq")));
    // The column types come through the destination schema's ADO type names.
    EXPECT_EQ(child->FColumns.Find(QStringLiteral("id"))->FDataType, QStringLiteral("INTEGER"));
    // No line of the catalog may contain the text ERROR.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("ERROR"))) << line.toStdString();
}

TEST(OdbcDataSources, ListsTheUsersDataSources) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    WriteTextFile(ini, QStringLiteral("[Entiva Test Source]\nDriver=SQLite3\nDatabase=/tmp/none.db\n"));
    // ODBCINI points unixODBC at this user file. It is unset afterwards so later tests in the same
    // process read the usual file.
    qputenv("ODBCINI", ini.toLocal8Bit());
    EXPECT_TRUE(OdbcDataSourceNames().contains(QStringLiteral("Entiva Test Source")));
    qunsetenv("ODBCINI");
}

} // namespace
