/*
 * Tests the csv-export and csv-import subcommands with the SQLite shop example. Export writes a
 * columns file and a keys file with semicolon-separated, quoted fields and CRLF line ends; import
 * reads them into a model and writes the result to -o. A round trip into an empty model must
 * reproduce both files byte for byte. Bad records are skipped and logged with exit 1, and files
 * that cannot be used at all give exit 2 and no output.
 */
#include "CliRunner.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "model/DbTable.h"
#include "model/IndexKey.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kShop = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");
// The header row import expects in a keys file, ending in the referenced schema, table and column
// of a foreign key.
const QString kKeyHeader =
    QStringLiteral("SCHEMA_NAME;TABLE_NAME;CONSTRAINT_NAME;CONSTRAINT_TYPE;UNIQUE;"
                   "COLUMN_NAME;DIRECTION;FK_SCHEMA_NAME;FK_TABLE_NAME;FK_COLUMN_NAME\r\n");

class CsvCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }
    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
    // A model of the shop's system without any table.
    QString EmptyModel() const {
        TDbDesigner d(SchemaRegistry());
        d.SetSchema(QStringLiteral("SQLITE3"));
        d.SaveToFile(Path("empty.ntm"));
        return Path("empty.ntm");
    }
    QTemporaryDir Dir;
};

TEST_F(CsvCli, ExportedFilesBuildTheTablesOfAnEmptyModel) {
    CliResult r = RunCli({"csv-export", kShop, "--columns", Path("c.csv"), "--keys", Path("k.csv")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    r = RunCli({"csv-import", EmptyModel(), "--columns", Path("c.csv"), "--keys", Path("k.csv"), "-o",
                Path("out.ntm")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral(": Import completed!")));
    r = RunCli({"csv-export", Path("out.ntm"), "--columns", Path("c2.csv"), "--keys", Path("k2.csv")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Equal bytes show that the import kept every column and key the export wrote, in the same
    // order.
    EXPECT_EQ(ReadFileBytes(Path("c2.csv")), ReadFileBytes(Path("c.csv")));
    EXPECT_EQ(ReadFileBytes(Path("k2.csv")), ReadFileBytes(Path("k.csv")));
}

TEST_F(CsvCli, ExportOfNamedTables) {
    CliResult r = RunCli(
        {"csv-export", kShop, "--columns", Path("c.csv"), "--table", "country", "--table", "CUSTOMER"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = ReadTextLines(Path("c.csv"));
    ASSERT_GT(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"\";\"COUNTRY\";")));
    for (const QString& line : lines.mid(1))
        EXPECT_TRUE(line.isEmpty() || line.contains(u"\"COUNTRY\"") || line.contains(u"\"CUSTOMER\""));
    r = RunCli({"csv-export", kShop, "--columns", Path("x.csv"), "--table", "NOSUCH"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains(u"NOSUCH"));
    EXPECT_FALSE(QFileInfo::exists(Path("x.csv")));
}

TEST_F(CsvCli, SkippedRecordsAreLoggedAndTheRestImported) {
    // The first record is valid, the second has no constraint name and the third names a missing
    // table; records are numbered from the first one after the header, so the log reports records
    // 2 and 3.
    WriteTextFile(Path("k.csv"), kKeyHeader + QStringLiteral(";CUSTOMER;IX_CITY;IX;N;EMAIL;DESC\r\n"
                                                             ";CUSTOMER;;IX;N;EMAIL;ASC\r\n"
                                                             ";NOPE;IX_X;IX;N;A;ASC\r\n"));
    const CliResult r = RunCli({"csv-import", kShop, "--keys", Path("k.csv"), "-o", Path("out.ntm")});
    // Exit 1 still writes the model: the valid index IX_CITY is loaded back from it with its DESC
    // order.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(Path("k.csv") + QStringLiteral(": 000002: Constraint name not specified")))
        << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral(": 000003: Destination table not found: NOPE")));
    TDbDesigner out(SchemaRegistry());
    out.LoadFromFile(Path("out.ntm"));
    const auto* customer = static_cast<TDbTable*>(out.DesignPages()->MainPage()->GetTableByName("CUSTOMER"));
    const TIndexKey* index = customer->TableData()->IndexKeys()->LocateKey(QStringLiteral("IX_CITY"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->KeyOrder(), QStringList{"DESC"});
}

TEST_F(CsvCli, FilesThatCannotBeUsedWriteNothing) {
    WriteTextFile(Path("c.csv"), QStringLiteral("SCHEMA_NAME;TABLE_NAME\r\n;T\r\n"));
    WriteTextFile(Path("k.csv"), kKeyHeader);
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{"--columns", Path("c.csv")},
         "Field \"COLUMN_NAME\" not found. First row must contain a field description."},
        {{"--keys", Path("k.csv")}, "No data found to import..."},
        {{"--columns", Path("none.csv")}, "none.csv"},
        {{}, "needs --columns"},
    };
    // The cases are a columns file without COLUMN_NAME in its header, a keys file with only the
    // header, a missing file and no file option at all; SCOPED_TRACE names the failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const CliResult r =
            RunCli(QStringList{"csv-import", kShop} + c.Args + QStringList{"-o", Path("out.ntm")});
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Message))) << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("out.ntm")));
    }
}

} // namespace
