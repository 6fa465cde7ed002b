/*
 * Tests the archive of model versions: the byte layout of an archive file, the refusal of damaged
 * or foreign files, the parsing of stored dates, and restoring or comparing an archived version of
 * a loaded model. A TArchiveList is made for one schema ID, filled with Add and written with
 * ToBytes or SaveToFile, then read back with LoadFromBytes or LoadFromFile. ArchiveOf takes an
 * entry from a designer, and LoadRevision and RestoreRevision bring that entry into a second
 * designer, or into the same one as an undoable change.
 */
#include "exchange/Archive.h"
#include "TestUtils.h"
#include "compare/CompareObjectList.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/Column.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kShop = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");

// Two entries written by hand, field by field.
const QByteArray kTwoEntries = QByteArray::fromHex("95f15105"                   // magic
                                                   "01000000"                   // format 1
                                                   "0700000053514c49544533"     // "SQLITE3"
                                                   "02000000"                   // 2 entries
                                                   "080000003230323631323134"   // "20261214"
                                                   "020000007631"               // "v1"
                                                   "050000006669727374"         // "first"
                                                   "090000003c454e544956412f3e" // "<ENTIVA/>"
                                                   "14000000"                   // format 20
                                                   "080000003230323631323135"   // "20261215"
                                                   "05000000763220c3a9"         // "v2 é"
                                                   "00000000"                   // ""
                                                   "040000003c582f3e"           // "<X/>"
                                                   "13000000");                 // format 19

// Builds one entry with every field set; Label goes to FVersion and Format to FModelVersion.
std::unique_ptr<TArchive> Entry(const QString& Date, const QString& Label, const QString& Description,
                                const QString& Model, qint32 Format) {
    auto entry = std::make_unique<TArchive>();
    entry->FDate = Date;
    entry->FVersion = Label;
    entry->FDescription = Description;
    entry->FModelData = Model;
    entry->FModelVersion = Format;
    return entry;
}

TEST(Archive, TwoEntriesByteForByte) {
    // The list's schema ID is the text the header holds after the magic and format, so it must be
    // SQLITE3 for the bytes to match.
    TArchiveList list(QStringLiteral("SQLITE3"));
    list.Add(Entry("20261214", "v1", "first", "<ENTIVA/>", 20));
    // A non-ASCII label and an empty description must be written exactly as the hand-made bytes
    // show.
    list.Add(Entry("20261215", QStringLiteral("v2 é"), "", "<X/>", 19));
    EXPECT_EQ(list.ToBytes(), kTwoEntries);

    TArchiveList read(QStringLiteral("sqlite3")); // the schema is matched without regard to case
    read.LoadFromBytes(kTwoEntries);
    ASSERT_EQ(read.Count(), 2);
    // ForeignSchemaID stays empty when the file's schema matches the list's, even in a different
    // case.
    EXPECT_TRUE(read.ForeignSchemaID().isEmpty());
    const TArchive& second = *read.Item(1);
    EXPECT_EQ(read.Item(0)->FDescription, "first");
    EXPECT_EQ(read.Item(0)->FModelData, "<ENTIVA/>");
    EXPECT_EQ(read.Item(0)->FModelVersion, 20);
    EXPECT_EQ(second.FDate, "20261215");
    EXPECT_EQ(second.FVersion, QStringLiteral("v2 é"));
    EXPECT_EQ(second.FDescription, "");
    EXPECT_EQ(second.FModelData, "<X/>");
    EXPECT_EQ(second.FModelVersion, 19);
}

// Every damage is an error before any entry is taken: no partial list, no huge allocation.
TEST(Archive, DamagedFilesAreErrors) {
    // Returns the two-entry bytes with Hex written over them from offset At; offset 8 is the
    // schema text's length, right after the 4-byte magic and the 4-byte format, and offset 19 is
    // the entry count, after that length and the 7 characters of SQLITE3.
    const auto patched = [](qsizetype At, const char* Hex) {
        QByteArray bytes = kTwoEntries;
        const QByteArray value = QByteArray::fromHex(Hex);
        bytes.replace(At, value.size(), value);
        return bytes;
    };
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Message;
    } cases[] = {
        {"foreign magic", patched(0, "00000000"), "Invalid archive file format."},
        {"empty file", QByteArray(), "Invalid archive file format."},
        {"negative length", patched(8, "feffffff"), "The archive is damaged: a text has a negative length."},
        {"length past the end", patched(8, "ffffff7f"),
         "The archive is damaged: a text runs past the end of the file."},
        {"truncated", kTwoEntries.left(kTwoEntries.size() - 3),
         "The archive is damaged: the file ends early."},
        {"oversized count", patched(19, "ffffff7f"),
         "The archive is damaged: it counts more entries than the file can hold."},
        {"negative count", patched(19, "ffffffff"),
         "The archive is damaged: the number of entries is negative."},
        {"trailing bytes", kTwoEntries + "x", "The archive is damaged: data follows the last entry."},
    };
    // Each case must throw its exact message and leave the list empty, so a failed load never
    // keeps the entries read before the damage.
    for (const auto& c : cases) {
        TArchiveList list(QStringLiteral("SQLITE3"));
        EXPECT_THROW_MSG(list.LoadFromBytes(c.Bytes), c.Message);
        EXPECT_TRUE(list.IsEmpty()) << c.Name;
    }
}

// An archive of another system lists nothing and is never written over: its versions stay.
TEST(Archive, ForeignArchiveIsKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath("model.nta");
    WriteBytesFile(file, kTwoEntries);
    TArchiveList list(QStringLiteral("POSTGRESQL9"));
    list.LoadFromFile(file);
    // A foreign archive loads no entries but records its schema, and that record makes SaveToFile
    // throw, so the added entry cannot replace the other system's versions.
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.ForeignSchemaID(), "SQLITE3");
    list.Add(Entry("20261216", "v3", "", "<ENTIVA/>", 20));
    EXPECT_THROW(list.SaveToFile(file), EntivaError);
    EXPECT_EQ(ReadFileBytes(file), kTwoEntries);
}

TEST(Archive, Dates) {
    // Dates are stored as eight characters, year, month and day. As the cases show, an unreadable
    // month counts as 1 and an unreadable year as 2000, while month 13, day 0 or 29 February
    // outside a leap year give no date.
    const struct {
        const char* Stored;
        QDate Expected;
    } cases[] = {
        {"20261214", QDate(2026, 12, 14)},
        {"2026xx05", QDate(2026, 1, 5)},
        {"xxxx0203", QDate(2000, 2, 3)},
        {"20261301", QDate()},
        {"20260229", QDate()},
        {"20240229", QDate(2024, 2, 29)},
        {"20260100", QDate()},
    };
    for (const auto& c : cases) {
        TArchive entry;
        entry.FDate = QString::fromLatin1(c.Stored);
        const std::optional<QDate> date = entry.Date();
        if (c.Expected.isValid()) {
            ASSERT_TRUE(date) << c.Stored;
            EXPECT_EQ(*date, c.Expected) << c.Stored;
        } else {
            EXPECT_FALSE(date) << c.Stored;
            // Without a valid date, DateText shows the stored text unchanged.
            EXPECT_EQ(entry.DateText(), entry.FDate) << c.Stored;
        }
    }
}

class ArchiveModel : public ::testing::Test {
protected:
    // Loads the schema definitions once for the whole suite; every designer here is built from
    // that registry.
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }

    // Makes CUSTOMER.PHONE required inside one committed TDocumentEdit, so the change is a single
    // edit of the designer.
    static void RequirePhone(TDbDesigner& D) {
        TDocumentEdit edit(D, QStringLiteral("Change"));
        auto* customer =
            static_cast<TDbTable*>(D.DesignPages()->MainPage()->GetTableByName(QStringLiteral("CUSTOMER")));
        customer->TableData()->Columns()->ColumnByName(QStringLiteral("PHONE"))->SetRequired(true);
        edit.Commit();
    }
};

// Restoring is one undo step; after a column change the revision differs by exactly that column.
TEST_F(ArchiveModel, RestoreAndCompareWithRevision) {
    TDbDesigner d(SchemaRegistry());
    d.LoadFromFile(kShop);
    const std::unique_ptr<TArchive> entry = ArchiveOf(d, QDate(2026, 12, 14));
    EXPECT_EQ(entry->FDate, "20261214");
    EXPECT_EQ(entry->FModelVersion, 20);
    RequirePhone(d);

    TDbDesigner revision(SchemaRegistry());
    // The entry is loaded into a second designer, so the comparison sets the archived model
    // against the changed one.
    LoadRevision(revision, *entry);
    TCompareObjectList list(d, revision);
    list.Compare(false);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->QualifiedName(), "CUSTOMER.PHONE");

    const QString changed = d.GetModelXML();
    RestoreRevision(d, *entry);
    // Restoring marks the designer modified and records one undo step named Restore Version; a
    // single RestoreUndo then brings back the changed XML.
    EXPECT_TRUE(d.Modified());
    EXPECT_EQ(d.UndoAction(), "Restore Version");
    TCompareObjectList restored(d, revision);
    restored.Compare(false);
    EXPECT_EQ(restored.Count(), 0);
    d.RestoreUndo();
    EXPECT_EQ(d.GetModelXML(), changed);
}

// Only the format number ArchiveOf writes, 20, is accepted: both 21 and 12 are refused, and the
// model is left as it was.
TEST_F(ArchiveModel, OtherFormatVersionIsRefused) {
    TDbDesigner d(SchemaRegistry());
    d.LoadFromFile(kShop);
    const QString before = d.GetModelXML();
    std::unique_ptr<TArchive> entry = ArchiveOf(d);
    entry->FModelVersion = 21;
    EXPECT_THROW(RestoreRevision(d, *entry), EntivaError);
    entry->FModelVersion = 12;
    EXPECT_THROW(RestoreRevision(d, *entry), EntivaError);
    EXPECT_EQ(d.GetModelXML(), before);
}

} // namespace
