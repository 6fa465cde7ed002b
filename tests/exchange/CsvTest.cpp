/*
 * Checks the semicolon-separated exchange of table columns and keys. TTextDataSet turns text into
 * numbered records. CsvLine and CsvQuoted write lines, and SplitCsvDataType splits a written type.
 * Import and CsvExportText move tables between models built with TModelBuilder and text. Import
 * results are judged by their log lines, skipped and new-table counts, and the model's undo stack
 * and modified flag. Round trips export a model and compare it through ExpectCsvRoundTrip or
 * TableScript. The two header constants give the first record that each mode requires.
 */
#include "CsvRoundTrip.h"
#include "ModelBuilder.h"
#include "TestUtils.h"
#include "exchange/CsvDataType.h"
#include "exchange/TextDataSet.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace csvtest;

namespace {

// The seven field names of a column file, ending in CRLF so that data records can be appended
// directly; a header lacking one of them is refused, as the missing DEFAULT_VALUE case below
// shows.
const QString kColumnHeader =
    QStringLiteral("SCHEMA_NAME;TABLE_NAME;COLUMN_NAME;DATA_TYPE;NULLABLE;PRIMARY_KEY;DEFAULT_VALUE\r\n");
// The ten field names of a key file; records that are not foreign keys may stop after DIRECTION,
// leaving the last three fields out.
const QString kKeyHeader =
    QStringLiteral("SCHEMA_NAME;TABLE_NAME;CONSTRAINT_NAME;CONSTRAINT_TYPE;UNIQUE;"
                   "COLUMN_NAME;DIRECTION;FK_SCHEMA_NAME;FK_TABLE_NAME;FK_COLUMN_NAME\r\n");

// One reader case: the input text and the records it must yield.
struct TReaderCase {
    const char* Name;
    QString Text;
    std::vector<std::pair<int, QStringList>> Records; // number and fields
};

// Each case checks field names, record count, and each record's number and fields; the lookups at
// the end check reading a field by name.
TEST(CsvReader, Cases) {
    // Longer than 1024 characters, so a field cut at that length would show.
    const QString longField(3000, u'x');
    const TReaderCase cases[] = {
        {"separators and doubled quotes inside quotes",
         QStringLiteral("A;B\r\n\"x;y\";\"say \"\"hi\"\"\"\r\n"),
         {{1, {QStringLiteral("x;y"), QStringLiteral("say \"hi\"")}}}},
        {"blanks: leading skipped, inner kept, trailing trimmed",
         QStringLiteral("A;B;C\n  lead; DOUBLE PRECISION ;\t\n"),
         {{1, {QStringLiteral("lead"), QStringLiteral("DOUBLE PRECISION"), QString()}}}},
        {"empty fields, a final separator, a short record",
         QStringLiteral("A;B;C\n;;\nonly"),
         {{1, {QString(), QString(), QString()}}, {2, {QStringLiteral("only")}}}},
        {"a quoted line break; blank lines keep the numbers",
         QStringLiteral("A;B\n\"two\r\nlines\";x\n\nlast;\"\"\n"),
         {{1, {QStringLiteral("two\r\nlines"), QStringLiteral("x")}},
          {4, {QStringLiteral("last"), QString()}}}},
        {"a field over 1024 characters stays whole",
         QStringLiteral("A\n\"") + longField + u'"',
         {{1, {longField}}}},
    };
    for (const TReaderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextDataSet data;
        data.SetText(c.Text);
        // The expected name count is the semicolons in the first line plus one, e.g. "A;B;C" has
        // two semicolons and gives three names; a trailing CR in that line holds no semicolon and
        // does not change it.
        EXPECT_EQ(data.FieldNames().size(), c.Text.section(u'\n', 0, 0).count(u';') + 1);
        // Asserted rather than expected, so the loop below never indexes past the expected
        // records.
        ASSERT_EQ(data.RecordCount(), int(c.Records.size()));
        for (int i = 0; i < data.RecordCount(); ++i) {
            EXPECT_EQ(data.Record(i).Number, c.Records[size_t(i)].first);
            EXPECT_EQ(data.Record(i).Fields, c.Records[size_t(i)].second);
        }
    }
    TTextDataSet shortRecord;
    shortRecord.SetText(QStringLiteral("A;B;C\nonly\n"));
    // Name lookup ignores case and surrounding blanks, so " a " finds "A"; asking for the third
    // field of a one-field record gives an empty string.
    EXPECT_EQ(shortRecord.Field(0, QStringLiteral("c")), QString()); // missing fields read as empty
    EXPECT_EQ(shortRecord.Field(0, QStringLiteral(" a ")), QStringLiteral("only"));
}

TEST(CsvReader, ReadsByteOrderMarkElseUtf8ElseLatin1) {
    QTemporaryDir dir;
    // Three files with the same header and letter, differing only in how the letter is encoded;
    // each must read back as the same text.
    const std::pair<QByteArray, const char*> files[] = {
        {QByteArray("\xEF\xBB\xBF"
                    "A\n\xC3\xA9\n"),
         "BOM"},
        {QByteArray("A\n\xC3\xA9\n"), "UTF-8"},
        {QByteArray("A\n\xE9\n"), "Latin-1"},
    };
    for (const auto& [bytes, name] : files) {
        SCOPED_TRACE(name);
        // Each file is named after its case inside the temporary folder, so all three are removed
        // with it.
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteBytesFile(path, bytes);
        TTextDataSet data;
        data.Open(path);
        EXPECT_EQ(data.FieldNames(), QStringList{QStringLiteral("A")});
        ASSERT_EQ(data.RecordCount(), 1);
        EXPECT_EQ(data.Record(0).Fields.front(), QStringLiteral("é"));
    }
    TTextDataSet missing;
    // A missing file throws EntivaError instead of giving an empty set.
    EXPECT_THROW(missing.Open(dir.filePath(QStringLiteral("none.csv"))), EntivaError);
}

// CsvQuoted wraps a text in quotes and doubles the quotes inside it; other fields stay bare.
// CsvLine joins with semicolons and ends with CRLF, so an empty last field leaves a trailing
// separator.
TEST(CsvWriter, QuotesEveryTextAndDoublesItsQuotes) {
    EXPECT_EQ(CsvLine({CsvQuoted(QStringLiteral("say \"hi\"")), QStringLiteral("PK"), QString()}),
              QStringLiteral("\"say \"\"hi\"\"\";PK;\r\n"));
}

TEST(CsvDataType, SplitsHandWrittenTypes) {
    const struct {
        const char* Text;
        TCsvTypeParts Parts;
    } cases[] = {
        {"NUMERIC(10,2)", {"NUMERIC", "10", "2", ""}},
        {"NUMERIC (10, 2) [3]", {"NUMERIC", "10", "2", "3"}},
        {"DOUBLE   PRECISION", {"DOUBLE PRECISION", "", "", ""}},
        {"DECIMAL(8,2,9)", {"DECIMAL", "8", "2", ""}},
        {"VARCHAR", {"VARCHAR", "", "", ""}},
    };
    // Runs of blanks collapse to one, blanks around parentheses and commas are dropped, a
    // bracketed number becomes the dimension, and a third number in parentheses is ignored, as in
    // "DECIMAL(8,2,9)".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TCsvTypeParts parts = SplitCsvDataType(QString::fromLatin1(c.Text));
        EXPECT_EQ(parts.Name, c.Parts.Name);
        EXPECT_EQ(parts.Length, c.Parts.Length);
        EXPECT_EQ(parts.Decimals, c.Parts.Decimals);
        EXPECT_EQ(parts.Dimension, c.Parts.Dimension);
    }
}

// Walks box, table data and columns to the named column, recording a failure that names the column
// when it is absent.
TColumn& ColumnOf(TModelBuilder& M, const QString& Table, const QString& Column) {
    TColumn* column = M.Box(Table)->TableData()->Columns()->ColumnByName(Column);
    EXPECT_TRUE(column) << Column.toStdString();
    return *column;
}

TEST(CsvImport, ColumnFileTypesValuesAndDomains) {
    TModelBuilder m; // PostgreSQL
    // The domain exists before the import, so the AMOUNT record's lowercase "money_d" can be
    // matched to it.
    auto& domain = *static_cast<TDomain*>(m.D.Domains()->CreateItem());
    domain.SetName(QStringLiteral("MONEY_D"));
    domain.SetDataTypeDef(QStringLiteral("NUMERIC"));
    // Eight records on one new table; the seventh and eighth name types that cannot be resolved.
    const TCsvImportResult result =
        Import(m.D, TCsvMode::Columns,
               kColumnHeader + QStringLiteral(";ITEM;ID;INTEGER;N;Y;\r\n"
                                              ";ITEM;PRICE;NUMERIC(10, 2);Y;N;0\r\n"
                                              ";ITEM;RATE;DOUBLE PRECISION;Y;N;\r\n"
                                              ";ITEM;NAME;varchar;N;N;\"'say \"\"hi\"\"'\"\r\n"
                                              ";ITEM;STAMP;\"TIMESTAMP(3) WITH TIME ZONE\";Y;N;\r\n"
                                              ";ITEM;AMOUNT;money_d;Y;N;\r\n"
                                              ";ITEM;ODD;NOSUCHTYPE(5);Y;N;\r\n"
                                              ";ITEM;TAGS;text[];Y;N;\r\n"));
    // The log holds the mode, the record count, one line per bad record prefixed by its six-digit
    // record number, and the completion line.
    EXPECT_EQ(result.Log,
              QStringList({QStringLiteral("Mode: Table columns"), QStringLiteral("Processing 8 CSV lines..."),
                           QStringLiteral("000007: Column \"ITEM\".\"ODD\" refers to an invalid "
                                          "datatype: NOSUCHTYPE(5)"),
                           QStringLiteral("000008: Column \"ITEM\".\"TAGS\" refers to an invalid "
                                          "datatype: text[]"),
                           QStringLiteral("Import completed!")}));
    // The two logged records count as skipped even though their columns are still created below.
    EXPECT_EQ(result.Skipped, 2);
    EXPECT_EQ(result.NewTables, 1);
    // The whole import is one undo step.
    EXPECT_EQ(m.D.UndoCount(), 1);
    EXPECT_EQ(m.D.UndoAction(), QStringLiteral("Import CSV File"));
    EXPECT_TRUE(m.D.Modified());

    // PRIMARY_KEY "Y" both flags the column and builds a primary key constraint holding it.
    EXPECT_TRUE(ColumnOf(m, "ITEM", "ID").PrimaryKey());
    EXPECT_EQ(m.Box("ITEM")->TableData()->IndexKeys()->LocatePrimaryKey()->Columns(), QStringList{"ID"});
    const TColumn& price = ColumnOf(m, "ITEM", "PRICE");
    // "NUMERIC(10, 2)" is stored as the bare type name, with 10 and 2 as LENGTH and DECIMALS; the
    // DEFAULT_VALUE field becomes DEFAULT.
    EXPECT_EQ(price.DataTypeDef(), "NUMERIC");
    EXPECT_EQ(price.GetDataTypeDefValues().GetValue("LENGTH"), "10");
    EXPECT_EQ(price.GetDataTypeDefValues().GetValue("DECIMALS"), "2");
    EXPECT_EQ(price.GetDataTypeDefValues().GetValue("DEFAULT"), "0");
    // NULLABLE "Y" leaves the column not required, while NAME's "N" makes it required.
    EXPECT_FALSE(price.Required());
    EXPECT_EQ(ColumnOf(m, "ITEM", "RATE").DataTypeDef(), "DOUBLE PRECISION");
    // No length given: VARCHAR keeps its default length, never 0.
    const TColumn& name = ColumnOf(m, "ITEM", "NAME");
    EXPECT_EQ(name.DataTypeText(true), "VARCHAR(50)");
    // The doubled quotes of the file field read back as single ones.
    EXPECT_EQ(name.GetDataTypeDefValues().GetValue("DEFAULT"), "'say \"hi\"'");
    EXPECT_TRUE(name.Required());
    const TColumn& stamp = ColumnOf(m, "ITEM", "STAMP");
    // The precision inside "TIMESTAMP(3) WITH TIME ZONE" is taken out of the name and kept as
    // PRECISION.
    EXPECT_EQ(stamp.DataTypeDef(), "TIMESTAMP WITH TIME ZONE");
    EXPECT_EQ(stamp.GetDataTypeDefValues().GetValue("PRECISION"), "3");
    EXPECT_EQ(ColumnOf(m, "ITEM", "AMOUNT").Domain(), &domain);
    // The unknown type stays as written, the rest of the record applies.
    EXPECT_EQ(ColumnOf(m, "ITEM", "ODD").DataTypeDef(), "NOSUCHTYPE(5)");
    EXPECT_EQ(ColumnOf(m, "ITEM", "TAGS").DataTypeDef(), "text[]"); // no TEXT: that has no dimension

    // Exported again, every field reads back as it was written.
    const QString exported = CsvExportText(TCsvMode::Columns, Tables(m.D));
    // The export writes length and decimals back without the blank, and quotes the flags and the
    // default as well.
    EXPECT_TRUE(exported.contains(QStringLiteral("\"NUMERIC(10,2)\";\"Y\";\"N\";\"0\"")));
    EXPECT_TRUE(exported.contains(QStringLiteral("\"DOUBLE PRECISION\"")));
    EXPECT_TRUE(exported.contains(QStringLiteral("\"'say \"\"hi\"\"'\"")));
    // A column on a domain exports the domain's name in its type field.
    EXPECT_TRUE(exported.contains(QStringLiteral("\"AMOUNT\";\"MONEY_D\"")));
}

TEST(CsvImport, FileThatCannotBeUsedChangesNothing) {
    TModelBuilder m;
    // The header lacks DEFAULT_VALUE, so the import must stop before any record is used.
    const TCsvImportResult missing = Import(
        m.D, TCsvMode::Columns,
        QStringLiteral(
            "SCHEMA_NAME;TABLE_NAME;COLUMN_NAME;DATA_TYPE;NULLABLE;PRIMARY_KEY\r\n;T;C;INTEGER;Y;N\r\n"));
    EXPECT_EQ(missing.Status, TCsvImportResult::TStatus::HeaderMissing);
    EXPECT_EQ(
        missing.Log.last(),
        QStringLiteral("Field \"DEFAULT_VALUE\" not found. First row must contain a field description."));
    // No completion line, no undo step, no modified flag and no table T: a refused header leaves
    // the model untouched.
    EXPECT_FALSE(missing.Log.contains(QStringLiteral("Import completed!")));
    EXPECT_EQ(m.D.UndoCount(), 0);
    EXPECT_FALSE(m.D.Modified());
    EXPECT_FALSE(m.Box("T"));
    // A key file holding only its header throws instead of returning a status.
    EXPECT_THROW_MSG(Import(m.D, TCsvMode::Keys, kKeyHeader), "No data found to import...");
}

TEST(CsvImport, TableFoundByItsOwnNameAndUpdated) {
    TModelBuilder m;
    m.Table("CUSTOMER", {"ID INTEGER", "NOTE VARCHAR"});
    // A value the file has no field for, set beforehand so that its survival can be checked below.
    ColumnOf(m, "CUSTOMER", "NOTE").DataTypeDefValues().Write("CHECK", "NOTE <> ''");
    const TCsvImportResult result =
        Import(m.D, TCsvMode::Columns,
               kColumnHeader + QStringLiteral("sales;CUSTOMER;NOTE;VARCHAR(80);Y;N;\r\n"
                                              "sales;CUSTOMER;ADDED;DATE;Y;N;\r\n"));
    EXPECT_EQ(result.NewTables, 0);
    const TColumn& note = ColumnOf(m, "CUSTOMER", "NOTE");
    EXPECT_EQ(note.DataTypeText(true), "VARCHAR(80)");
    EXPECT_EQ(note.GetDataTypeDefValues().GetValue("CHECK"), "NOTE <> ''"); // what the file lacks stays
    // A new column is appended after the existing ones.
    EXPECT_EQ(m.Box("CUSTOMER")->TableData()->Columns()->ColumnNames(), QStringList({"ID", "NOTE", "ADDED"}));
    // Undoing the single import step returns NOTE to its earlier length of 50.
    m.D.RestoreUndo();
    EXPECT_EQ(ColumnOf(m, "CUSTOMER", "NOTE").DataTypeText(true), "VARCHAR(50)");
}

TEST(CsvImport, KeyFileLogsBadRecordsAndImportsTheGoodOnes) {
    TModelBuilder m;
    m.Table("PARENT", {"ID INTEGER", "CODE VARCHAR"});
    m.Table("CHILD", {"ID INTEGER", "PARENT_ID INTEGER", "CODE VARCHAR"});
    // Eight records. Records 1 and 6 both name IX_CODE. Records 2 to 5 and record 8 each have one
    // fault: no name, unknown table, unknown parent table, unknown type, or unknown column.
    const QString file =
        kKeyHeader + QStringLiteral(";CHILD;IX_CODE;IX;N;CODE;DESC\r\n"
                                    ";CHILD;;IX;N;CODE;ASC\r\n"
                                    ";NOPE;IX_X;IX;N;CODE;ASC\r\n"
                                    ";CHILD;FK_X;FK;;PARENT_ID;;;GHOST;ID\r\n"
                                    ";CHILD;ZZ;qq;N;CODE;\r\n"
                                    ";CHILD;IX_CODE;IX;N;ID;ASC\r\n"
                                    ";CHILD;FK_CHILD_PARENT;\"FK\";;PARENT_ID;;;PARENT;ID\r\n"
                                    ";CHILD;IX_GONE;AK;Y;NOCOLUMN;\r\n");
    // Imported twice, so the second pass shows that a repeated import gives the same keys.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const TCsvImportResult result = Import(m.D, TCsvMode::Keys, file);
        // Skips the mode and count lines and takes the five record messages, in record order.
        EXPECT_EQ(result.Log.mid(2, 5),
                  QStringList({QStringLiteral("000002: Constraint name not specified"),
                               QStringLiteral("000003: Destination table not found: NOPE"),
                               QStringLiteral("000004: parent table not found: GHOST"),
                               QStringLiteral("000005: Invalid constraint type specified: qq"),
                               QStringLiteral("000008: Column \"CHILD\".\"NOCOLUMN\" not found")}));
        EXPECT_EQ(result.Skipped, 5);
        // A second import replaces the columns of the keys it names instead of adding to them.
        const TIndexKey* index = m.Box("CHILD")->TableData()->IndexKeys()->LocateKey("IX_CODE");
        ASSERT_TRUE(index);
        // Records 1 and 6 join into one key in file order: CODE descending, then ID ascending.
        EXPECT_EQ(index->Columns(), QStringList({"CODE", "ID"}));
        EXPECT_EQ(index->KeyOrder(), QStringList({"DESC", "ASC"}));
        // Type IX with UNIQUE "N" yields neither a unique index nor a constraint.
        EXPECT_FALSE(index->FUnique);
        EXPECT_FALSE(index->FConstraint);
        const auto relations = m.Box("CHILD")->TableData()->GetForeignKeyConstraints();
        // Only the record naming PARENT gives a relation; FK_X was refused.
        ASSERT_EQ(relations.size(), 1u);
        EXPECT_EQ(relations[0]->Name(), "FK_CHILD_PARENT");
        // The parent named in the FK fields is the source, and its FK_COLUMN_NAME is the source
        // column; the child's COLUMN_NAME is the target.
        EXPECT_EQ(relations[0]->SourceTable(), m.Box("PARENT")->TableData());
        EXPECT_EQ(relations[0]->SourceColumns(), QStringList{"ID"});
        EXPECT_EQ(relations[0]->TargetColumns(), QStringList{"PARENT_ID"});
        EXPECT_EQ(relations[0]->FParentKey, TRelationshipData::PrimaryKeyName);
        EXPECT_TRUE(ColumnOf(m, "CHILD", "PARENT_ID").ForeignKey());
    }
    // One undo step for each pass.
    EXPECT_EQ(m.D.UndoCount(), 2);
}

// Three tables: a composite primary key, a descending index, a unique constraint and a foreign key of
// two columns, with a type holding a blank, a domain and a default holding a double quote.
TModelBuilder& ThreeTables(TModelBuilder& M) {
    // A domain with a length of its own, so the round trip covers a domain carrying a definition
    // value.
    auto& domain = *static_cast<TDomain*>(M.D.Domains()->CreateItem());
    domain.SetName(QStringLiteral("AMOUNT"));
    domain.SetDataTypeDef(QStringLiteral("NUMERIC"));
    domain.DataTypeDefValues().Write("LENGTH", "12");
    TTableData& orders = M.Table("ORDERS", {"ORDER_NO INTEGER", "REGION VARCHAR", "RATE DOUBLE PRECISION"});
    // Both columns are flagged before the constraint is created and updated, giving a composite
    // primary key.
    for (const char* key : {"ORDER_NO", "REGION"})
        orders.Columns()->ColumnByName(QString::fromLatin1(key))->SetPrimaryKey(true);
    orders.IndexKeys()->CreatePrimaryKeyConstraint();
    orders.UpdatePrimaryKeyConstraint();
    TTableData& item = M.Table("ITEM", {"ID INTEGER", "CODE VARCHAR", "NAME VARCHAR", "PRICE @AMOUNT"});
    item.Columns()->ColumnByName("NAME")->DataTypeDefValues().Write("DEFAULT", "'say \"hi\"'");
    item.Columns()->ColumnByName("CODE")->SetRequired(true);
    TIndexKey* unique = item.IndexKeys()->CreateIndex();
    unique->SetNameMask("AK_ITEM_CODE");
    // Unique and constraint together export as type AK with UNIQUE "Y".
    unique->FUnique = unique->FConstraint = true;
    // The false flag exports as "ASC"; the true one on IX_ITEM_NAME exports as "DESC".
    unique->AddColumn("CODE", false);
    TIndexKey* byName = item.IndexKeys()->CreateIndex();
    byName->SetNameMask("IX_ITEM_NAME");
    byName->AddColumn("NAME", true);
    M.Table("ORDER_LINE", {"ID INTEGER", "QTY NUMERIC"});
    M.Box("ORDER_LINE")
        ->TableData()
        ->Columns()
        ->ColumnByName("QTY")
        ->DataTypeDefValues()
        .Write("LENGTH", "10");
    // ORDER_LINE gets one relation from each parent; the first carries ORDERS' two-column key.
    M.Relation("ORDERS", "ORDER_LINE");
    M.Relation("ITEM", "ORDER_LINE");
    return M;
}

TEST(CsvRoundTrip, ThreeTablesGiveTheSameScript) {
    TModelBuilder m;
    ThreeTables(m);
    // Asserted first, so that the round trip really covers a foreign key of two columns.
    ASSERT_EQ(m.Box("ORDER_LINE")->TableData()->GetForeignKeyConstraints().front()->KeyCount(), 2);
    ExpectCsvRoundTrip(m.D);
    const QString keys = CsvExportText(TCsvMode::Keys, Tables(m.D));
    // Names and directions are quoted, while the type and the unique flag are written bare.
    EXPECT_TRUE(keys.contains(QStringLiteral("\"ITEM\";\"IX_ITEM_NAME\";IX;N;\"NAME\";\"DESC\"\r\n")));
    EXPECT_TRUE(keys.contains(QStringLiteral("\"ITEM\";\"AK_ITEM_CODE\";AK;Y;\"CODE\";\"ASC\"\r\n")));
}

// Keys whose names the server made up are created without a name; their key file, taken back into the
// same model, leaves them so.
TEST(CsvRoundTrip, ServerMadeNamesStayTheServers) {
    TModelBuilder m;
    ThreeTables(m);
    // Every index, key and foreign key in all tables is marked as named by the server.
    for (TTableData* table : Tables(m.D)) {
        for (int i = 0; i < table->IndexKeys()->Count(); ++i)
            table->IndexKeys()->Item(i)->FSystemNamed = true;
        for (TRelationshipData* relation : table->GetForeignKeyConstraints())
            relation->FSystemNamed = true;
    }
    const QString before = TableScript(m.D);
    // The model's own key export is imported back into it.
    const TCsvImportResult result = Import(m.D, TCsvMode::Keys, CsvExportText(TCsvMode::Keys, Tables(m.D)));
    EXPECT_EQ(result.Skipped, 0);
    // An unchanged script shows that the imported keys stayed server-named; the next check shows
    // that such names are left out of the script.
    EXPECT_EQ(TableScript(m.D), before);
    EXPECT_FALSE(before.contains(QStringLiteral("AK_ITEM_CODE")));
}

TEST(CsvRoundTrip, ShippedExamples) {
    // Every .ntm file in the examples folder is loaded into a model built on the shipped schemas
    // and round-tripped; an empty folder checks nothing.
    for (const QString& name : QDir(QStringLiteral(ENTIVA_DATA_DIR "/examples")).entryList({"*.ntm"})) {
        SCOPED_TRACE(name.toStdString());
        TDbDesigner model(ShippedSchemas());
        model.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/") + name);
        ExpectCsvRoundTrip(model);
    }
}

TEST(CsvExport, ChosenTablesInOrderAndNoneGivesAnEmptyFile) {
    TModelBuilder m;
    ThreeTables(m);
    // No tables give an empty text, without even a header.
    EXPECT_EQ(CsvExportText(TCsvMode::Columns, {}), QString());
    const QString text =
        CsvExportText(TCsvMode::Columns, {m.Box("ORDERS")->TableData(), m.Box("ITEM")->TableData()});
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.front() + QStringLiteral("\r\n"), kColumnHeader);
    // The empty schema is still quoted; ORDER_NO is a primary key column, so NULLABLE is "N" and
    // PRIMARY_KEY is "Y".
    EXPECT_EQ(lines[1], QStringLiteral("\"\";\"ORDERS\";\"ORDER_NO\";\"INTEGER\";\"N\";\"Y\";\"\""));
    // ORDERS has three columns on lines one to three, so ITEM starts on line four, in the order
    // the tables were given.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\"\";\"ITEM\";\"ID\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("ORDER_LINE")));
}

} // namespace
