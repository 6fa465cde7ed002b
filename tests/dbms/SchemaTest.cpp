/*
 * Tests TSchema as loaded from a schema file, covering its header and identifier checks, the
 * [CONFIG] values, quoting of names, and DDL templates whose macros sit inside string literals. It
 * also tests the companion reserved-word and type-mapping files, and TSchemaRegistry loading a
 * whole directory. The SchemaFiles fixture writes each file into its own QTemporaryDir, so files
 * written in one test never reach another. A schema's id comes from the file name, and companion
 * files are found by that name whatever its case.
 */
#include "dbms/Schema.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The smallest text the tests load: a header with a name and the PROG_ID the loader accepts, plus
// one data type.
const char* const kMinimal =
    "[HEADER]\nschema_name=Test DB\nPROG_ID=NTV6\n[DATATYPES]\nN0=INTEGER;INTEGER;;;;;\n";

class SchemaFiles : public ::testing::Test {
protected:
    // Write returns the full path, so tests can build the exact error message that names the file.
    QString Write(const QString& name, const QString& text) {
        const QString path = FDir.filePath(name);
        WriteTextFile(path, text);
        return path;
    }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(SchemaFiles, HeaderAndIdentifierChecks) {
    TSchema upper;
    // The id is the file name without its extension, and an upper-case ".INI" extension is
    // accepted.
    upper.LoadFromFile(Write(QStringLiteral("POSTGRESQL9.INI"), QString::fromLatin1(kMinimal)));
    EXPECT_EQ(upper.FSchemaId, QStringLiteral("POSTGRESQL9"));
    EXPECT_EQ(upper.FSchemaName, QStringLiteral("Test DB"));

    const QString pg10 = Write(QStringLiteral("POSTGRESQL10.ini"), QString::fromLatin1(kMinimal));
    TSchema s;
    // POSTGRESQL10 is refused as an identifier even though its header is valid.
    EXPECT_THROW_MSG(s.LoadFromFile(pg10),
                     QStringLiteral("Invalid schema identifier POSTGRESQL10 in \"%1\"").arg(pg10));
    // PROG_ID is compared with its case: "ntv6" is refused, and a header without PROG_ID gets the
    // same message.
    const QString lower = Write(QStringLiteral("MYSQL5.ini"), QStringLiteral("[HEADER]\nPROG_ID=ntv6\n"));
    EXPECT_THROW_MSG(s.LoadFromFile(lower),
                     QStringLiteral("Invalid schema header version in \"%1\"").arg(lower));
    const QString none = Write(QStringLiteral("MYSQL4.ini"), QStringLiteral("[HEADER]\nschema_name=x\n"));
    EXPECT_THROW_MSG(s.LoadFromFile(none),
                     QStringLiteral("Invalid schema header version in \"%1\"").arg(none));
    // A bad data type line fails the whole load with the data type's own message, not one about
    // the file.
    const QString badType = Write(QStringLiteral("MYSQL3.ini"), QString::fromLatin1(kMinimal) + "N1=;X\n");
    EXPECT_THROW_MSG(s.LoadFromFile(badType), "Datatype name missing.");
}

TEST_F(SchemaFiles, ConfigValues) {
    TSchema s;
    s.LoadFromFile(
        Write(QStringLiteral("SQLITE3.ini"),
              QString::fromLatin1(kMinimal) +
                  "[CONFIG]\nuse_triggers=\nuse_views=0\nterm=;#13#10GO\nindex_types=BTREE;\"HASH;X\"\n"
                  "identquotestart=[\nidentquoteend=]\nauto_increment_trigger_code=a#13#10b\n"
                  "sequence_def=START:I011&INCREMENT:I001\n"
                  "[INDEX_OPTIONS]\nFILLFACTOR=90;80\n=ignored\n[SCRIPT]\nCREATE_TABLE=x#10y\n"
                  "[ADOTYPES]\nadInteger=INTEGER\n"));
    EXPECT_TRUE(s.FUseTriggers); // present but not an integer: the default
    EXPECT_FALSE(s.FUseViews);
    EXPECT_TRUE(s.FUseRoutines); // absent
    // "#13#10" in a value becomes CR LF, and "#10" in a [SCRIPT] entry becomes LF.
    EXPECT_EQ(s.ScriptTermChar(), QStringLiteral(";\r\nGO"));
    // index_types is split at ';', and double quotes keep "HASH;X" together.
    EXPECT_EQ(s.FIndexTypes, (QStringList{"BTREE", "HASH;X"}));
    EXPECT_EQ(s.FAutoIncrementTriggerCode, QStringLiteral("a\r\nb"));
    // Script tags are looked up ignoring case, and an absent tag yields an empty string.
    EXPECT_EQ(s.GetScriptTag(QStringLiteral("create_table")), QStringLiteral("x\ny"));
    EXPECT_EQ(s.GetScriptTag(QStringLiteral("DROP_TABLE")), QString());
    // An index option keeps only its value before ';' ("90;80" gives 90), and an entry with an
    // empty key is dropped.
    EXPECT_EQ(s.GetIndexOptions(), (QStringList{"FILLFACTOR=90"}));
    EXPECT_TRUE(s.IsIndexOption(QStringLiteral("fillfactor")));
    EXPECT_EQ(s.GetAdoTypes(), (QStringList{"adInteger=INTEGER"}));
    // sequence_def is read as input fields, so its values come out sorted by name: INCREMENT
    // before START.
    EXPECT_EQ(s.GetSequencePropertyValues()->Lines(), (QStringList{"INCREMENT=1", "START=1"}));
    EXPECT_EQ(s.GetDefaultDataTypeDef()->FName, QStringLiteral("INTEGER")); // VARCHAR absent: the first type
}

TEST_F(SchemaFiles, NameQuoting) {
    TSchema s;
    s.LoadFromFile(Write(QStringLiteral("MSSQLSERVER2005.ini"),
                         QString::fromLatin1(kMinimal) + "[CONFIG]\nidentquotestart=[\nidentquoteend=]\n"));
    // The name is split at the first dot only, so "a.b.c" gives "[a].[b.c]".
    EXPECT_EQ(s.FormatName(QStringLiteral("dbo.Orders")), QStringLiteral("[dbo].[Orders]"));
    EXPECT_EQ(s.FormatName(QStringLiteral("a.b.c")), QStringLiteral("[a].[b.c]"));
    // A dot inside a quoted part belongs to the name: no schema is addressed by accident.
    EXPECT_EQ(s.FormatName(QStringLiteral("\"otherdb.victim\"")), QStringLiteral("[otherdb.victim]"));
    EXPECT_EQ(s.FormatName(QStringLiteral("dbo.\"a.b\"")), QStringLiteral("[dbo].[a.b]"));
    EXPECT_EQ(s.FormatName(QStringLiteral("Orders"), false), QStringLiteral("Orders"));
    // A quoted name is kept exactly, blanks at either end included.
    EXPECT_EQ(s.NameQuote(QStringLiteral(" we]ird ")), QStringLiteral("[ we]]ird ]"));
    // Without quoting, the outer blanks are trimmed.
    EXPECT_EQ(s.NameQuote(QStringLiteral(" plain "), false), QStringLiteral("plain"));
    EXPECT_EQ(s.NameQuoteStrings({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("[a], [b]"));
    // With schemas switched off, the schema part is dropped and only the quoted object name is
    // kept.
    s.FUseSchemas = false;
    EXPECT_EQ(s.FormatName(QStringLiteral("dbo.Orders")), QStringLiteral("[Orders]"));
    EXPECT_EQ(s.FormatName(QStringLiteral("\"a.b\"")), QStringLiteral("[a.b]"));
}

// A macro between single quotes of a template gives the body of that literal: the text reads back
// as written and cannot end the literal early. backslash_escapes says how the system reads '...'.
TEST_F(SchemaFiles, MacrosInStringLiteralsFollowTheSystemsStringRules) {
    TSchema standard;
    standard.LoadFromFile(Write(QStringLiteral("FIREBIRD2.ini"), QString::fromLatin1(kMinimal)));
    TSchema backslash;
    backslash.LoadFromFile(Write(QStringLiteral("MYSQL5.ini"),
                                 QString::fromLatin1(kMinimal) + "[CONFIG]\nbackslash_escapes=1\n"));
    EXPECT_FALSE(standard.FBackslashEscapes);
    EXPECT_TRUE(backslash.FBackslashEscapes);

    // Each case gives one template and its expected results under standard rules and under
    // backslash rules.
    struct TCase {
        const char* Template;
        const char* Standard;  // no schema gives the same
        const char* Backslash; // plain strings take backslash escapes
    };
    const TCase cases[] = {
        {"IS '%X%'", R"(IS 'it''s a \')", R"(IS 'it''s a \\')"},
        {"IS E'%X%'", R"(IS E'it''s a \\')", R"(IS E'it''s a \\')"},
        {"%X%", R"(it's a \)", R"(it's a \)"}, // outside a literal the value is the template's business
        {"'a' || %X% || 'b'", R"('a' || it's a \ || 'b')", R"('a' || it's a \ || 'b')"},
        {"'it''s' = '%X%'", R"('it''s' = 'it''s a \')", R"('it''s' = 'it''s a \\')"},
        // Where plain strings take escapes, the template's own '\' does not end its literal.
        {R"('\' = '%X%')", R"('\' = 'it''s a \')", R"('\' = 'it's a \')"},
        {R"(E'\'' = '%X%')", R"(E'\'' = 'it''s a \')", R"(E'\'' = 'it''s a \\')"},
        {"TYPE'%X%'", R"(TYPE'it''s a \')", R"(TYPE'it''s a \\')"}, // a word ending in E is no prefix
        {"{ COMMENT '%X%'}{ '%EMPTY%'}", R"( COMMENT 'it''s a \')", R"( COMMENT 'it''s a \\')"},
    };
    // Only X has a value, and it holds a quote and a trailing backslash, so either could end a
    // literal early. Under standard rules the quote is doubled; under backslash rules the
    // backslash is doubled as well. An E'…' literal doubles the backslash under both rules.
    const auto value = [](const QString& tag) {
        return tag == u"X" ? QStringLiteral(R"(it's a \)") : QString();
    };
    for (const TCase& c : cases) {
        const QString script = QString::fromLatin1(c.Template);
        EXPECT_EQ(ExpandDDLTemplate(script, &standard, value, false), QString::fromLatin1(c.Standard))
            << c.Template;
        // Without a schema the standard rules apply.
        EXPECT_EQ(ExpandDDLTemplate(script, nullptr, value, false), QString::fromLatin1(c.Standard))
            << c.Template;
        EXPECT_EQ(ExpandDDLTemplate(script, &backslash, value, false), QString::fromLatin1(c.Backslash))
            << c.Template;
    }
}

TEST_F(SchemaFiles, CompanionFilesIgnoreFileNameCase) {
    TSchema s;
    s.LoadFromFile(
        Write(QStringLiteral("ORACLE9.ini"), QString::fromLatin1(kMinimal) +
                                                 "N1=NUMBER;NUMBER;;;;;\nN2=SERIALNUM;SN;;;;;#SERIAL#\n"
                                                 "N3=COUNTER;COUNTER;;;;;SERIALNUM\n"));
    // The reserved words are read at lookup time: a file written after both the load and a first
    // lookup is still seen. Lookups ignore case, words are trimmed, and blank lines are skipped.
    EXPECT_FALSE(s.ReservedWord(QStringLiteral("select")));
    Write(QStringLiteral("oracle9.RW"), QStringLiteral(" select \n\nfrom\n"));
    EXPECT_TRUE(s.ReservedWord(QStringLiteral("Select")));
    EXPECT_FALSE(s.ReservedWord(QStringLiteral("orders")));

    // Without a DTM file every translation gives "*Error*".
    EXPECT_EQ(s.TranslateDataType(QStringLiteral("int"), false), QStringLiteral("*Error*"));
    const QString dtm = Write(QStringLiteral("Oracle9.DTM"),
                              QStringLiteral("INT=NUMBER\nAUTO=COUNTER\nDEFAULT_DATATYPE= NUMBER \n"));
    // Mapping keys ignore case, and an unmapped type falls back to DEFAULT_DATATYPE with its
    // blanks trimmed.
    EXPECT_EQ(s.TranslateDataType(QStringLiteral("int"), false), QStringLiteral("NUMBER"));
    EXPECT_EQ(s.TranslateDataType(QStringLiteral("unknown"), false), QStringLiteral("NUMBER"));
    // With the flag set, "auto" maps to COUNTER, and that definition's last field names SERIALNUM,
    // which is returned instead.
    EXPECT_EQ(s.TranslateDataType(QStringLiteral("auto"), true), QStringLiteral("SERIALNUM"));
    // SaveDTM overwrites the existing Oracle9.DTM instead of creating a second file under another
    // case, as the count of one file confirms.
    s.SaveDTM({QStringLiteral("TEXT=NUMBER")});
    EXPECT_EQ(ReadTextLines(dtm), (QStringList{"TEXT=NUMBER"}));
    EXPECT_EQ(QDir(FDir.path()).entryList({QStringLiteral("*.dtm"), QStringLiteral("*.DTM")}).size(), 1);
}

TEST_F(SchemaFiles, RegistryLoadsKnownFilesAndReportsFailures) {
    Write(QStringLiteral("SQLITE3.ini"), QString::fromLatin1(kMinimal));
    // MYSQL5.ini and mysql5.INI share one id. The listed types show the upper-case file, with TEXT
    // and INT, was the one loaded, and the other was reported as a duplicate.
    Write(QStringLiteral("MYSQL5.ini"),
          QStringLiteral("[HEADER]\nschema_name=My\nPROG_ID=NTV6\n[DATATYPES]\nN0=TEXT;TEXT\nN1=INT;INT\n"));
    Write(QStringLiteral("mysql5.INI"), QString::fromLatin1(kMinimal));
    const QString broken = Write(QStringLiteral("DB2UD9.ini"), QStringLiteral("[HEADER]\n"));
    // UNKNOWN1 is neither loaded nor reported, since the registry reports only the two errors.
    Write(QStringLiteral("UNKNOWN1.ini"), QString::fromLatin1(kMinimal));

    TSchemaRegistry registry;
    const QStringList errors = registry.LoadSchemas(FDir.path());
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], QStringLiteral("Invalid schema header version in \"%1\"").arg(broken));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Duplicate SCHEMA_ID detected [")));
    EXPECT_TRUE(errors[1].endsWith(QStringLiteral(". Schema not loaded.")));

    std::vector<QString> ids;
    for (const TSchema* s : registry.ListSchemas())
        ids.push_back(s->FSchemaId.toUpper());
    EXPECT_EQ(ids, (std::vector<QString>{"MYSQL5", "SQLITE3"}));
    EXPECT_NE(registry.FindSchema(QStringLiteral("sqlite3")), nullptr);
    // The union of all loaded schemas' type names comes out sorted.
    EXPECT_EQ(registry.ListAllDataTypes(), (QStringList{"INT", "INTEGER", "TEXT"}));
    const TSchema* sqlite = registry.FindSchema(QStringLiteral("SQLITE3"));
    // With the same schema on both sides, the type is returned unchanged, even one the schema does
    // not define.
    EXPECT_EQ(registry.TranslateType(sqlite, sqlite, QStringLiteral("whatever"), false),
              QStringLiteral("whatever"));
}

TEST(ShippedSchemas, LoadWithoutErrors) {
    TSchemaRegistry registry;
    EXPECT_TRUE(registry.LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")).isEmpty());
    for (const char* id : {"SQLITE3", "POSTGRESQL9"}) {
        const TSchema* s = registry.FindSchema(QString::fromLatin1(id));
        ASSERT_NE(s, nullptr) << id;
        EXPECT_GT(s->FDataTypeDefs.Count(), 5);
        EXPECT_NE(s->GetDefaultDataTypeDef(), nullptr);
        // Every shipped data type of these two schemas must accept a NOT NULL constraint.
        for (const TDataTypeDef* def : s->GetDataTypeDefs())
            EXPECT_TRUE(def->AllowNotNullConstraint()) << id << " " << def->FName.toStdString();
    }
    const TSchema* pg = registry.FindSchema(QStringLiteral("POSTGRESQL9"));
    // The serial types name their plain integer counterparts in FForeignKeyType.
    EXPECT_EQ(pg->GetDataTypeDef(QStringLiteral("serial"))->FForeignKeyType, QStringLiteral("INTEGER"));
    EXPECT_EQ(pg->GetDataTypeDef(QStringLiteral("BIGSERIAL"))->FForeignKeyType, QStringLiteral("BIGINT"));
}
