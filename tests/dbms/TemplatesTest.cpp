/*
 * Exercises the template helpers used when building SQL: name-mask expansion with left, right and
 * middle modifiers, whole-word and case-insensitive replacement, FormatScript's trimming and
 * identifier quoting, and the XML template catalogs. TTemplateManager holds catalogs in file
 * order, each catalog owns its templates, and saving through one catalog writes the whole manager
 * back to its file. A schema creates its manager lazily from a template folder and keeps it until
 * CloseTemplateManager is called. Each test builds its own files in a QTemporaryDir, so no test
 * sees another's files.
 */
#include "dbms/Templates.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A text, a value and the expected result. ExpandNameMask uses `value` as the name to insert;
// ReplaceWord uses it as the replacement.
struct MaskCase {
    const char* text;
    const char* value;
    const char* expected;
};

// Writes a minimal schema file and loads it, with double quotes as identifier quotes.
std::unique_ptr<TSchema> LoadTestSchema(const QString& folder) {
    // The file is named SQLITE3.ini. The template test later names its catalog "sqlite3.TPL" and
    // expects it to be found ignoring case.
    const QString file = folder + QStringLiteral("/SQLITE3.ini");
    WriteTextFile(file, QStringLiteral("[HEADER]\nPROG_ID=NTV6\nschema_name=Test\n[CONFIG]\n"
                                       "identquotestart=\"\nidentquoteend=\"\nTERM=;\n"));
    auto schema = std::make_unique<TSchema>();
    schema->LoadFromFile(file);
    return schema;
}

// VIEWS holds three entries: a full one, a SNIPPET element without BODY, and a TEMPLATE without
// DESCRIPTION. TRIGGERS holds one. The expected output lists the SNIPPET entry as a template, with
// a default body.
const char* kCatalogFile =
    "<?xml version=\"1.0\"?>\n"
    "<SCRIPT>\n"
    " <VIEWS>\n"
    "  <TEMPLATE><DESCRIPTION>Simple view</DESCRIPTION><BODY>SELECT *#13#10FROM T</BODY></TEMPLATE>\n"
    "  <SNIPPET><DESCRIPTION>No body</DESCRIPTION></SNIPPET>\n"
    "  <TEMPLATE><BODY>x</BODY></TEMPLATE>\n"
    " </VIEWS>\n"
    " <TRIGGERS>\n"
    "  <TEMPLATE><DESCRIPTION>Audit</DESCRIPTION><BODY>BEGIN END</BODY></TEMPLATE>\n"
    " </TRIGGERS>\n"
    "</SCRIPT>\n";

// Flattens a manager into lines: each catalog name, then "  description = body" for each of its
// templates. Two managers can then be compared with one EXPECT_EQ.
QStringList Describe(const TTemplateManager& manager) {
    QStringList lines;
    for (int i = 0; i < manager.Count(); ++i) {
        const TTemplateCatalog* catalog = manager.Catalog(i);
        lines << catalog->Name();
        for (const TTemplate* t : catalog->GetTemplates())
            lines << QStringLiteral("  ") + t->FDescription + QStringLiteral(" = ") + t->FBody;
    }
    return lines;
}

} // namespace

TEST(ExpandNameMask, ModifiersAndTokens) {
    // Worked cases: L8 of CUSTOMERORDERS gives CUSTOMER, R3 of ORDERLINES gives NES, and M2,3 of
    // ABCDEF starts at position 2 and takes three characters, giving BCD.
    const MaskCase cases[] = {
        {"PK_%TABLE_NP:L8%", "CUSTOMERORDERS", "PK_CUSTOMER"},
        {"%table_np%", "ABCDEF", "ABCDEF"}, // name matched ignoring case
        {"%TABLE_NP:l3%", "ABCDEF", "ABC"}, // modifier letter in any case
        {"%TABLE_NP:R3%", "ORDERLINES", "NES"},
        {"%TABLE_NP:M2,3%", "ABCDEF", "BCD"},
        {"%TABLE_NP:M3%", "ABCDEF", "CDEF"},  // count defaults to the whole length
        {"%TABLE_NP:M%", "ABCDEF", "ABCDEF"}, // position defaults to 1
        {"%TABLE_NP:M0,2%", "ABCDEF", "AB"},  // positions before the first count as 1
        {"%TABLE_NP:M9,2%", "ABCDEF", ""},
        {"%TABLE_NP:L%", "ABCDEF", "A"},  // missing number counts as 1
        {"%TABLE_NP:Lx%", "ABCDEF", "A"}, // non-numeric number counts as 1
        {"%TABLE_NP:L99%", "ABCDEF", "ABCDEF"},
        {"%TABLE_NP:L-2%", "ABCDEF", ""}, // a negative count selects nothing
        {"%TABLE_NP:R-2%", "ABCDEF", ""},
        {"%TABLE_NP:Q3%", "ABCDEF", "ABCDEF"}, // unknown modifier
        {"%TABLE_NP:%", "ABCDEF", "ABCDEF"},
        {"X_%OTHER:L2%_%TABLE_NP%", "AB", "X_%OTHER:L2%_AB"}, // other names stay for a later call
        {"%TABLE_NP%%TABLE_NP%", "AB", "ABAB"},
        {"NO_MACRO", "AB", "NO_MACRO"},
        {"A_%TABLE_NP", "AB", "A_"}, // a token left open is dropped
        {"%%", "AB", "%%"},
    };
    // Only the token named TABLE_NP is expanded; other tokens are left for a later call.
    for (const MaskCase& c : cases)
        EXPECT_EQ(
            ExpandNameMask(QString::fromUtf8(c.text), QStringLiteral("TABLE_NP"), QString::fromUtf8(c.value)),
            QString::fromUtf8(c.expected))
            << c.text;
}

TEST(ExpandNameMask, CallersExpandOneNameAfterAnother) {
    // Expanding SOURCE first leaves %TARGET:R3% intact, and the second call resolves it.
    QString mask = QStringLiteral("FK_%SOURCE%_%TARGET:R3%");
    mask = ExpandNameMask(mask, QStringLiteral("SOURCE"), QStringLiteral("ORDERS"));
    EXPECT_EQ(mask, QStringLiteral("FK_ORDERS_%TARGET:R3%"));
    EXPECT_EQ(ExpandNameMask(mask, QStringLiteral("TARGET"), QStringLiteral("ORDERLINES")),
              QStringLiteral("FK_ORDERS_NES"));
}

TEST(ExpandNameMask, TableMasks) {
    // For "SALES.CUSTOMERORDERS", TABLE_NP is the part after the dot, TABLE_SP the part before it,
    // and TABLE_NAME the whole name. A mask holding a token is trimmed first.
    const QString table = QStringLiteral("SALES.CUSTOMERORDERS");
    EXPECT_EQ(ExpandTableNameMask(QStringLiteral("  PK_%TABLE_NP:L8% "), table),
              QStringLiteral("PK_CUSTOMER"));
    EXPECT_EQ(ExpandTableNameMask(QStringLiteral("IX_%TABLE_SP%_%TABLE_NAME%"), table),
              QStringLiteral("IX_SALES_SALES.CUSTOMERORDERS"));
    // A name without a schema part gives an empty TABLE_SP.
    EXPECT_EQ(ExpandTableNameMask(QStringLiteral("%TABLE_SP%X"), QStringLiteral("ORDERS")),
              QStringLiteral("X"));
    // A plain name (a key read from a database) is kept exactly.
    EXPECT_EQ(ExpandTableNameMask(QStringLiteral(" PK_FIXED "), table), QStringLiteral(" PK_FIXED "));
}

TEST(ReplaceWord, WholeWordsOnly) {
    const MaskCase cases[] = {
        {"VALUE > 0 AND MYVALUE < 9", "qty", "qty > 0 AND MYVALUE < 9"},
        {"value_x + (value)", "qty", "value_x + (qty)"},
        {"VALUE1 VALUEVALUE", "qty", "VALUE1 VALUEVALUE"},
        {"\u00C4VALUE VALUE", "qty", "\u00C4VALUE qty"}, // a non-ASCII letter is a word character
        {"value", "qty", "qty"},
        {"", "qty", ""},
    };
    // Underscores and digits count as word characters, so value_x and VALUE1 stay. Matching
    // ignores case, so "value" alone is replaced.
    for (const MaskCase& c : cases)
        EXPECT_EQ(ReplaceWord(QStringLiteral("VALUE"), QString::fromUtf8(c.value), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.text;
    // An empty word leaves the text unchanged, without looping.
    EXPECT_EQ(ReplaceWord(QString(), QStringLiteral("x"), QStringLiteral("a b")), QStringLiteral("a b"));
}

TEST(ReplaceText, IgnoresCaseAndDoesNotRescan) {
    // The search ignores case. Replaced text is not searched again, so "a" to "aa" turns "aXa"
    // into "aaXaa" and cannot loop forever.
    EXPECT_EQ(ReplaceText(QStringLiteral("%table_name% x %TABLE_NAME%"), QStringLiteral("%TABLE_NAME%"),
                          QStringLiteral("T")),
              QStringLiteral("T x T"));
    EXPECT_EQ(ReplaceText(QStringLiteral("aXa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaXaa"));
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(ReplaceText(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(FormatScript, TrimsAndQuotesTableAndColumnNames) {
    QTemporaryDir dir;
    const auto schema = LoadTestSchema(dir.path());
    // Leading blanks and trailing blanks, line breaks and control characters are trimmed.
    // TABLE_NAME is quoted part by part. A bracketed name that is in the column list, compared
    // ignoring case, becomes that listed spelling in quotes, so [id] gives "ID". [x] is not listed
    // and stays as written.
    const QString script =
        QStringLiteral(" \tON %TABLE_NAME% (%table_np%, %TABLE_SP%) USING [id], [Name], [x]\r\n \x01");
    EXPECT_EQ(FormatScript(script, *schema, QStringLiteral("dbo.Orders"),
                           {QStringLiteral("ID"), QStringLiteral("NAME")}),
              QStringLiteral("ON \"dbo\".\"Orders\" (\"Orders\", \"dbo\") USING \"ID\", \"NAME\", [x]"));
    // With quoting off, [id] still takes the listed name, but without quotes.
    EXPECT_EQ(FormatScript(QStringLiteral("%TABLE_NAME% [id]"), *schema, QStringLiteral("Orders"),
                           {QStringLiteral("id")}, false),
              QStringLiteral("Orders id"));
    // TrimTrailing removes only trailing whitespace and control characters; leading spaces stay.
    EXPECT_EQ(TrimTrailing(QStringLiteral("  a b \r\n\t\x02")), QStringLiteral("  a b"));
}

TEST(TemplateManager, LoadsCatalogsInFileOrderWithDefaults) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.tpl"));
    WriteTextFile(file, QString::fromUtf8(kCatalogFile));
    TTemplateManager manager;
    manager.LoadFromFile(file);
    EXPECT_EQ(Describe(manager),
              QStringList({QStringLiteral("VIEWS"), QStringLiteral("  Simple view = SELECT *#13#10FROM T"),
                           QStringLiteral("  No body = <?>"), QStringLiteral("  <no description> = x"),
                           QStringLiteral("TRIGGERS"), QStringLiteral("  Audit = BEGIN END")}));
    // GetCatalog finds a catalog ignoring case, and each template points back to its catalog
    // through Owner().
    TTemplateCatalog* views = manager.GetCatalog(QStringLiteral("views"));
    EXPECT_EQ(views, manager.Catalog(0));
    EXPECT_EQ(views->Template(1)->Owner(), views);
}

TEST(TemplateManager, SaveRoundTripKeepsOrderAndNewEmptyCatalog) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.tpl"));
    WriteTextFile(file, QString::fromUtf8(kCatalogFile));
    TTemplateManager manager;
    manager.LoadFromFile(file);
    // An unknown name creates an empty catalog and appends it, raising the count from two to
    // three.
    TTemplateCatalog* routines = manager.GetCatalog(QStringLiteral("ROUTINES"));
    EXPECT_EQ(routines->Count(), 0);
    EXPECT_EQ(manager.Count(), 3);
    TTemplateCatalog* triggers = manager.GetCatalog(QStringLiteral("TRIGGERS"));
    // The description holds markup characters and the body holds a line break. After the delete,
    // the new template moves to index 0.
    triggers->AddTemplate(QStringLiteral("With <markup> & \"quotes\""), QStringLiteral("line1\r\nline2"));
    triggers->DeleteTemplate(triggers->Template(0));
    // Saving through one catalog writes the whole manager, so the reread file also holds VIEWS and
    // the empty ROUTINES catalog.
    triggers->SaveToFile();

    TTemplateManager reread;
    reread.LoadFromFile(file);
    EXPECT_EQ(Describe(reread), Describe(manager));
    EXPECT_EQ(reread.Catalog(2)->Name(), QStringLiteral("ROUTINES"));
    EXPECT_EQ(reread.Catalog(1)->Template(0)->FBody, QStringLiteral("line1\r\nline2"));
}

TEST(TemplateManager, MissingFileGivesEmptyManagerThatSaveCreates) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("missing.tpl"));
    TTemplateManager manager;
    // A missing file gives an empty manager that still remembers the file name, so a later save
    // creates that file.
    manager.LoadFromFile(file);
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.FileName(), file);
    manager.GetCatalog(QStringLiteral("VIEWS"))->AddTemplate(QStringLiteral("d"), QStringLiteral("b"));
    manager.SaveToFile();
    TTemplateManager reread;
    reread.LoadFromFile(file);
    EXPECT_EQ(Describe(reread), QStringList({QStringLiteral("VIEWS"), QStringLiteral("  d = b")}));
}

TEST(TemplateManager, CorruptFileRaisesAndKeepsPreviousContent) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.tpl"));
    const QString bad = dir.filePath(QStringLiteral("bad.tpl"));
    WriteTextFile(good, QString::fromUtf8(kCatalogFile));
    WriteTextFile(bad, QStringLiteral("<SCRIPT><VIEWS>"));
    TTemplateManager manager;
    manager.LoadFromFile(good);
    // A truncated file throws EntivaError, and the catalogs and file name loaded from the good
    // file stay as they were.
    EXPECT_THROW(manager.LoadFromFile(bad), EntivaError);
    EXPECT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.FileName(), good); // a later save must not overwrite the unreadable file
}

TEST(SchemaTemplates, LoadsOnFirstUseFindsFileIgnoringCaseAndReloadsAfterClose) {
    QTemporaryDir dir;
    const auto schema = LoadTestSchema(dir.path());
    const QString folder = dir.filePath(QStringLiteral("templates"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/sqlite3.TPL");
    WriteTextFile(file, QString::fromUtf8(kCatalogFile));
    schema->SetTemplateFolder(folder);

    // The first call loads the catalog from the template folder, matching the file name ignoring
    // case. Later calls return the same object.
    TTemplateManager& manager = schema->GetTemplateManager();
    EXPECT_EQ(manager.FileName(), file);
    EXPECT_EQ(manager.Count(), 2);
    EXPECT_EQ(&schema->GetTemplateManager(), &manager);

    WriteTextFile(file, QStringLiteral("<SCRIPT><VIEWS/></SCRIPT>"));
    // A changed file is not reread until CloseTemplateManager is called.
    EXPECT_EQ(schema->GetTemplateManager().Count(), 2); // kept until closed
    schema->CloseTemplateManager();
    EXPECT_EQ(schema->GetTemplateManager().Count(), 1);

    WriteTextFile(file, QStringLiteral("<SCRIPT><VIEWS>"));
    schema->CloseTemplateManager();
    EXPECT_THROW(schema->GetTemplateManager(), EntivaError);
    // A failed load is not cached, so each call retries the load and throws again.
    EXPECT_THROW(schema->GetTemplateManager(), EntivaError); // not cached as an empty manager

    schema->SetTemplateFolder(dir.filePath(QStringLiteral("nowhere")));
    // A folder without a catalog file gives an empty manager rather than an error.
    EXPECT_EQ(schema->GetTemplateManager().Count(), 0);
}

// A constraint whose name the server made up is created without one; dropping it still names it.
TEST(WithoutConstraintName, CreateTemplatesLoseTheNameDropTemplatesKeepIt) {
    // Each create template loses "CONSTRAINT %CONSTRAINT_NAME%" wherever it appears. Inside
    // braces, the whole braced part goes too. A following space is removed with the name, while a
    // preceding one stays, as the fourth case shows. Both DROP templates come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"{CONSTRAINT %CONSTRAINT_NAME% }PRIMARY KEY (%CONSTRAINT_COLUMNS%)",
         "PRIMARY KEY (%CONSTRAINT_COLUMNS%)"},
        {"#13#10    CONSTRAINT %CONSTRAINT_NAME% CHECK (%CHECK%)", "#13#10    CHECK (%CHECK%)"},
        {"ALTER TABLE %FKTABLE_NAME% ADD CONSTRAINT %CONSTRAINT_NAME% FOREIGN KEY (%FKTABLE_COLUMNS%)",
         "ALTER TABLE %FKTABLE_NAME% ADD FOREIGN KEY (%FKTABLE_COLUMNS%)"},
        {"#13#10    CHECK (%CHECK%) CONSTRAINT %CONSTRAINT_NAME%", "#13#10    CHECK (%CHECK%) "},
        {"ALTER TABLE %TABLE_NAME% DROP CONSTRAINT %CONSTRAINT_NAME%%TERM%",
         "ALTER TABLE %TABLE_NAME% DROP CONSTRAINT %CONSTRAINT_NAME%%TERM%"},
        {"ALTER TABLE %TABLE_NAME% DROP INDEX %CONSTRAINT_NAME%%TERM%",
         "ALTER TABLE %TABLE_NAME% DROP INDEX %CONSTRAINT_NAME%%TERM%"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WithoutConstraintName(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
