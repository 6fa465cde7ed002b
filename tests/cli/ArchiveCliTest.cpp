/*
 * Drives the archive subcommand of the command-line tool against a copy of the SQLite shop
 * example, in a fresh temporary directory for each test. Tests add versions, then list, compare,
 * restore or delete them. They check exit codes (0 success, 1 differences found, 2 errors), the
 * exact output and the archive's bytes. SOURCE_DATE_EPOCH fixes the date printed for each version,
 * and RequirePhone edits the model between two adds so the versions differ by one column.
 */
#include "CliRunner.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/TextFile.h"
#include "model/Column.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kShop = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");

class ArchiveCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }
    void SetUp() override {
        qputenv("SOURCE_DATE_EPOCH", "1797206400"); // 2026-12-14
        // The copy goes into a new, empty temporary directory, so the destination never exists yet
        // and every test starts from the unmodified example.
        QFile::copy(kShop, Model);
    }
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    // Arguments become "archive <model> <Args...>": the model is prepended first, then the command
    // name goes in front of it.
    CliResult Archive(QStringList Args) {
        Args.prepend(Model);
        Args.prepend(QStringLiteral("archive"));
        return RunCli(Args);
    }

    void RequirePhone() {
        TDbDesigner d(SchemaRegistry());
        d.LoadFromFile(Model);
        {
            TDocumentEdit edit(d, QStringLiteral("Change"));
            auto* customer = static_cast<TDbTable*>(
                d.DesignPages()->MainPage()->GetTableByName(QStringLiteral("CUSTOMER")));
            customer->TableData()->Columns()->ColumnByName(QStringLiteral("PHONE"))->SetRequired(true);
            edit.Commit();
        }
        d.SaveToFile(Model);
    }

    // Dir is declared before Model and ArchiveFile, so it is constructed first and their
    // initializers can call filePath on it; moving it below them would use an unconstructed
    // directory.
    QTemporaryDir Dir;
    QString Model = Dir.filePath(QStringLiteral("shop.ntm"));
    // This path is never passed to the tool: the tests expect the archive of shop.ntm to appear
    // beside it under this name.
    QString ArchiveFile = Dir.filePath(QStringLiteral("shop.nta"));
};

// Archive, change, compare with the revision, restore: the restored file is the archived model.
TEST_F(ArchiveCli, AddListCompareRestoreDelete) {
    const CliResult add1 = Archive({"add", "--label", "1.0", "--description", "first\tcut"});
    ASSERT_EQ(add1.ExitCode, 0) << add1.Err.toStdString();
    EXPECT_EQ(add1.Out, "1\n");
    RequirePhone();
    ASSERT_EQ(Archive({"add", "--label", "1.1"}).ExitCode, 0);

    const CliResult list = Archive({"list"});
    EXPECT_EQ(list.ExitCode, 0) << list.Err.toStdString();
    // A tab in a description is listed as backslash and t, so each line keeps one tab per field;
    // the JSON form below keeps the real tab.
    EXPECT_EQ(list.Out, "1\t2026-12-14\t1.0\tfirst\\tcut\n2\t2026-12-14\t1.1\t\n");
    const CliResult json = Archive({"list", "--json"});
    const QJsonArray entries = QJsonDocument::fromJson(json.Out.toUtf8()).array();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject().value("description").toString(), "first\tcut");

    const CliResult compare = RunCli({"compare", Model, "--revision", "1"});
    EXPECT_EQ(compare.ExitCode, 1) << compare.Err.toStdString();
    EXPECT_EQ(compare.Out, "<>\tTable Column\tCUSTOMER.PHONE\n");
    EXPECT_EQ(RunCli({"compare", Model, "--revision", "2"}).ExitCode, 0);

    const QString restored = Dir.filePath("restored.ntm");
    ASSERT_EQ(Archive({"restore", "1", "-o", restored}).ExitCode, 0);
    const CliResult same = RunCli({"compare", restored, kShop});
    EXPECT_EQ(same.ExitCode, 0) << same.Out.toStdString();

    ASSERT_EQ(Archive({"delete", "1"}).ExitCode, 0);
    // After version 1 is deleted, the remaining version is listed as number 1, so the numbers
    // close up.
    EXPECT_EQ(Archive({"list"}).Out, "1\t2026-12-14\t1.1\t\n");
    const CliResult missing = Archive({"restore", "5", "-o", restored});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_TRUE(missing.Err.contains("no version 5")) << missing.Err.toStdString();
}

// A damaged archive or one of another system is exit 2 with a message, and the file stays as it is.
TEST_F(ArchiveCli, DamagedAndForeignArchivesStayUntouched) {
    ASSERT_EQ(Archive({"add", "--label", "1.0"}).ExitCode, 0);
    const QByteArray good = ReadFileBytes(ArchiveFile);
    QByteArray foreign = good;
    // Overwrites seven bytes at offset 12 with text of the same length, so every later offset
    // stays in place; the tool reports these bytes as the system the archive belongs to.
    foreign.replace(12, 7, "FOREIGN");
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    } cases[] = {
        {"truncated", good.left(good.size() - 2), "damaged"},
        {"oversized count", good.left(19) + QByteArray::fromHex("ffffff7f") + good.mid(23), "damaged"},
        {"foreign", foreign, "holds versions of a model for FOREIGN"},
    };
    // Every command, whether it writes (add, delete) or only reads (list, and compare below), must
    // stop with exit 2 and leave the file byte for byte as written.
    for (const auto& c : cases) {
        WriteBytesFile(ArchiveFile, c.Bytes);
        for (const QStringList& args :
             {QStringList{"add", "--label", "2.0"}, QStringList{"delete", "1"}, QStringList{"list"}}) {
            const CliResult r = Archive(args);
            EXPECT_EQ(r.ExitCode, 2) << c.Name << " " << args.join(' ').toStdString();
            EXPECT_TRUE(r.Err.contains(QString::fromLatin1(c.Message))) << r.Err.toStdString();
        }
        EXPECT_EQ(RunCli({"compare", Model, "--revision", "1"}).ExitCode, 2) << c.Name;
        EXPECT_EQ(ReadFileBytes(ArchiveFile), c.Bytes) << c.Name;
    }
}

// A write that fails half-way (the file size limit stands for a full disk) keeps every version.
TEST_F(ArchiveCli, FailedWriteKeepsTheArchive) {
    ASSERT_EQ(Archive({"add", "--label", "1.0"}).ExitCode, 0);
    const QByteArray before = ReadFileBytes(ArchiveFile);
    // The child may write files only up to 100 bytes beyond the current archive size, so storing a
    // second version fails part-way; the archive must still hold exactly its former bytes.
    const CliResult r =
        RunCli({"archive", Model, "add", "--label", "2.0"}, {}, FileSizeLimit(before.size() + 100));
    EXPECT_EQ(r.ExitCode, 2) << r.Err.toStdString();
    EXPECT_EQ(ReadFileBytes(ArchiveFile), before);
}

TEST_F(ArchiveCli, UsageErrors) {
    for (const QStringList& args :
         {QStringList{"add"}, QStringList{"add", "--label", " "}, QStringList{"restore", "1"},
          QStringList{"delete"}, QStringList{"prune"}}) {
        const CliResult r = Archive(args);
        EXPECT_EQ(r.ExitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(ArchiveFile));
    }
}

} // namespace
