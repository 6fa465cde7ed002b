// The rows of the translation table editor and saving them.
#include "dbms/TranslationTable.h"
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The test copies two SQLite schema files and one Firebird file into a fresh folder, and the
// registry loads from that folder, so the save below writes to the copies.
TEST(TranslationTable, RowsAreTheDefaultThenEveryTypeOfEverySchema) {
    QTemporaryDir dir;
    for (const char* name : {"SQLITE3.ini", "SQLITE3.dtm", "FIREBIRD2.ini"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/schema/") + QLatin1String(name),
                                dir.filePath(QLatin1String(name))));
    TSchemaRegistry registry;
    // The test takes an empty result from LoadSchemas to mean that all three files loaded.
    ASSERT_TRUE(registry.LoadSchemas(dir.path()).isEmpty());
    TSchema& sqlite = *registry.FindSchema(QStringLiteral("SQLITE3"));
    TTranslationTable table(sqlite, registry);
    table.Load();
    const auto& rows = table.Rows();
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows[0].Source, QStringLiteral("DEFAULT_DATATYPE"));
    // The check starts at 2 because row 0 is the default and stays first whatever its name. From
    // row 1 on, each source must be strictly below the next, which also rules out duplicate
    // sources.
    for (size_t i = 2; i < rows.size(); ++i)
        EXPECT_LT(CompareText(rows[i - 1].Source, rows[i].Source), 0);
    // Finds a source by name and returns its row index, or -1 when no row has that source.
    const auto row = [&rows](const QString& name) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Source == name) return int(i);
        return -1;
    };
    const int integer = row(QStringLiteral("INTEGER"));
    ASSERT_GE(integer, 0);
    // OwnType marks a row whose source is a type of the schema being edited. The Firebird type
    // below is not one.
    EXPECT_TRUE(rows[size_t(integer)].OwnType);
    const int blob = row(QStringLiteral("BLOB SUB_TYPE TEXT")); // a Firebird type
    ASSERT_GE(blob, 0) << "Firebird's types are rows too";
    EXPECT_FALSE(rows[size_t(blob)].OwnType);

    // A lower-case target is stored upper-cased, so "blob" becomes "BLOB", and the table is marked
    // modified.
    table.SetTarget(blob, QStringLiteral("blob"));
    EXPECT_TRUE(table.Modified());
    EXPECT_EQ(rows[size_t(blob)].Target, QStringLiteral("BLOB"));
    EXPECT_TRUE(table.ValidTarget(blob));
    // SetTarget accepts an unknown name and only ValidTarget reports it. The bad row is
    // overwritten before the successful save.
    table.SetTarget(blob, QStringLiteral("NOT_A_TYPE"));
    EXPECT_FALSE(table.ValidTarget(blob));

    table.SetTarget(0, QString());
    EXPECT_THROW_MSG(table.Save(), QStringLiteral("Invalid or unknown default datatype"));
    table.SetTarget(0, QStringLiteral("text"));
    table.SetTarget(blob, QStringLiteral("TEXT"));
    // Save clears the modified flag and writes the targets into the schema. Both TranslateDataType
    // and a freshly loaded table then see them.
    table.Save();
    EXPECT_FALSE(table.Modified());
    EXPECT_EQ(sqlite.TranslateDataType(QStringLiteral("BLOB SUB_TYPE TEXT"), false), QStringLiteral("TEXT"));
    TTranslationTable again(sqlite, registry);
    again.Load();
    // The same row index is valid in the new table because its rows are built in the same order
    // from the same registry.
    EXPECT_EQ(again.Rows()[size_t(blob)].Target, QStringLiteral("TEXT"));
    EXPECT_EQ(again.Rows()[0].Target, QStringLiteral("TEXT"));

    const auto compared = table.Compare(*registry.FindSchema(QStringLiteral("FIREBIRD2")));
    // Comparing with the Firebird schema gives one entry per datatype definition of the SQLite
    // schema.
    EXPECT_EQ(compared.size(), size_t(sqlite.FDataTypeDefs.Count()));
}
