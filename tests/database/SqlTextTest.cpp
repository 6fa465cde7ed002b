// The text helpers the readers parse catalog texts with, the SQLite and Ingres text readers, and the
// cutting of scripts into statements.
#include "database/SqlText.h"
#include "TestUtils.h"
#include "database/CatalogIngres.h"
#include "database/ScriptStatements.h"
#include "database/SqliteSchemaText.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a script with a dialect and the statements expected from it. The expected
// statements carry no terminator and no blank lines around them. A comment before a statement
// stays attached to the statement that follows it.
TEST(ScriptStatements, EndAtTheTerminatorOutsideQuotesCommentsAndBodies) {
    const TScriptDialect plain;
    TScriptDialect postgres;
    // With DollarQuotes, the stretch from $body$ to $body$ counts as one quote, so the semicolons
    // after RETURN 1 and END do not split it. A lone $1 opens no quote, so "SELECT $1" still ends
    // at its own semicolon.
    postgres.DollarQuotes = true;
    TScriptDialect mysql;
    // With BackslashEscapes, the \' inside 'a\';b' does not close the string, so its semicolon
    // stays inside. The same case shows DELIMITER lines switching the terminator to $$ and back,
    // while never appearing as statements themselves.
    mysql.BackslashEscapes = true;
    // The SET TERM case uses the plain dialect, so terminator switching by SET TERM needs no
    // dialect flag. The last case, a script of comments only, gives an empty list.
    const std::tuple<const char*, TScriptDialect, QStringList> cases[] = {
        {"/* header */\nCREATE TABLE a (x int);\n\n-- note; here\nDROP TABLE b;",
         plain,
         {QStringLiteral("/* header */\nCREATE TABLE a (x int)"),
          QStringLiteral("-- note; here\nDROP TABLE b")}},
        {"INSERT INTO t VALUES ('a;b', 'it''s;');\nSELECT \"x;y\" FROM t",
         plain,
         {QStringLiteral("INSERT INTO t VALUES ('a;b', 'it''s;')"), QStringLiteral("SELECT \"x;y\" FROM t")}},
        {"CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql;\n"
         "SELECT $1;",
         postgres,
         {QStringLiteral(
              "CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql"),
          QStringLiteral("SELECT $1")}},
        {"INSERT INTO t VALUES ('a\\';b');\nDELIMITER $$\nCREATE TRIGGER x BEFORE INSERT ON t FOR EACH ROW "
         "BEGIN SET NEW.a = 1; END$$\nDELIMITER ;\nSELECT 1;",
         mysql,
         {QStringLiteral("INSERT INTO t VALUES ('a\\';b')"),
          QStringLiteral("CREATE TRIGGER x BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.a = 1; END"),
          QStringLiteral("SELECT 1")}},
        {"SET TERM ^ ;\nCREATE TRIGGER t FOR x AS BEGIN y = 1; END^\nSET TERM ; ^\nCOMMIT;",
         plain,
         {QStringLiteral("CREATE TRIGGER t FOR x AS BEGIN y = 1; END"), QStringLiteral("COMMIT")}},
        {"/* only a comment; */\n-- and another;\n", plain, {}},
    };
    // The script is streamed into the failure message so that a failing case names itself.
    for (const auto& [script, dialect, statements] : cases)
        EXPECT_EQ(SplitScriptStatements(QString::fromUtf8(script), dialect), statements) << script;
}

// The console's batches: a terminator of the user's choice, which splits only as a whole word outside
// quotes and comments; comments left out on request; empty and comment-only statements never sent.
TEST(ScriptStatements, BatchTerminatorsAndCommentRemoval) {
    // These cases show the terminator GO matched in any letter case ("go", "Go"), only as a whole
    // word (GOODS, CARGO and go2 stay intact), never inside quotes or a -- comment. Two GOs in a
    // row give no empty batch.
    TScriptDialect go;
    go.Terminator = QStringLiteral("GO");
    // goClean differs only in RemoveComments, so the batch holding just "-- only a comment"
    // between the two GOs is dropped instead of sent.
    TScriptDialect goClean = go;
    goClean.RemoveComments = true;
    TScriptDialect semicolonClean;
    semicolonClean.RemoveComments = true;
    const std::tuple<const char*, TScriptDialect, QStringList> cases[] = {
        {"select 1 GO select 2", go, {QStringLiteral("select 1"), QStringLiteral("select 2")}},
        {"select 1\ngo\nselect 2\nGo", go, {QStringLiteral("select 1"), QStringLiteral("select 2")}},
        {"select 'GO' from t", go, {QStringLiteral("select 'GO' from t")}},
        {"select * from GOODS", go, {QStringLiteral("select * from GOODS")}},
        {"select * from CARGO", go, {QStringLiteral("select * from CARGO")}},
        {"select 1 go2", go, {QStringLiteral("select 1 go2")}},
        {"select \"go\" from t", go, {QStringLiteral("select \"go\" from t")}},
        {"select 1 -- go\nfrom t", go, {QStringLiteral("select 1 -- go\nfrom t")}},
        {"select 1 GO GO select 2", go, {QStringLiteral("select 1"), QStringLiteral("select 2")}},
        {"select 1 GO -- only a comment\nGO select 2",
         goClean,
         {QStringLiteral("select 1"), QStringLiteral("select 2")}},
        {"select 1; -- note\nselect 2;",
         semicolonClean,
         {QStringLiteral("select 1"), QStringLiteral("select 2")}},
        {"select/* a */1; /*!40101 SET x = 1 */;",
         semicolonClean,
         {QStringLiteral("select 1"), QStringLiteral("/*!40101 SET x = 1 */")}},
        {"select 1 -- note\nfrom t;", semicolonClean, {QStringLiteral("select 1 \nfrom t")}},
        {"DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\nDELIMITER ;",
         TScriptDialect{},
         {QStringLiteral("CREATE PROCEDURE p() BEGIN SELECT 1; END")}},
        // SQLite: a trigger's body keeps its statements; [names] are quotes.
        {"CREATE TRIGGER t AFTER UPDATE ON x\nBEGIN\n  UPDATE x SET [a;b] = 1;\n  DELETE FROM y; -- "
         "END;\nEND;\nSELECT [c;d] FROM x;",
         ScriptDialectOf(QStringLiteral("QSQLITE")),
         {QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON x\nBEGIN\n  UPDATE x SET [a;b] = 1;\n  DELETE "
                         "FROM y; -- END;\nEND"),
          QStringLiteral("SELECT [c;d] FROM x")}},
    };
    // A default TScriptDialect{} above still honours DELIMITER, and the QSQLITE dialect keeps a
    // trigger body whole up to its final END.
    for (const auto& [script, dialect, statements] : cases)
        EXPECT_EQ(SplitScriptStatements(QString::fromUtf8(script), dialect), statements) << script;
}

// Layers come off one pair at a time, so ((0)) gives 0. "(a) + (b)" stays as it is because its
// first parenthesis closes before the end. Parentheses inside quotes are not counted, and empty
// input gives empty output.
TEST(SqlText, StripsOnlyParenthesesThatEncloseEverything) {
    const std::pair<const char*, const char*> cases[] = {
        {"((0))", "0"},
        {" (getdate()) ", "getdate()"},
        {"(a) + (b)", "(a) + (b)"},
        {"((a > 0) AND (b < 1))", "(a > 0) AND (b < 1)"},
        {"(')(')", "')('"},
        {"(x = ')')", "x = ')'"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripEnclosingParentheses(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// The keyword is matched in any case, after whitespace and comments. It must end at a word
// boundary, so "DEFAULTS 1" is returned unchanged. The rest is trimmed, and "CHECK(a)" keeps its
// parentheses.
TEST(SqlText, StripsALeadingKeywordByParsing) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"DEFAULT 0", "DEFAULT", "0"},
        {"  default   'x y'", "DEFAULT", "'x y'"},
        {"/* c */ DEFAULT\n CURRENT_TIMESTAMP", "DEFAULT", "CURRENT_TIMESTAMP"},
        {"DEFAULTS 1", "DEFAULT", "DEFAULTS 1"},
        {"check (a > 0)", "CHECK", "(a > 0)"},
        {"CHECK(a)", "CHECK", "(a)"},
        {"", "DEFAULT", ""},
    };
    for (const auto& [in, keyword, out] : cases)
        EXPECT_EQ(StripLeadingKeyword(QString::fromUtf8(in), QString::fromUtf8(keyword)),
                  QString::fromUtf8(out))
            << in;
}

TEST(SqlText, TakesBalancedParenthesesAndSplitsAtTopLevelCommas) {
    qsizetype end = 0;
    // Matching starts at offset 0 and finds the first opening parenthesis. Only the inner text of
    // the balanced pair is returned, nested "(1, 2)" included.
    EXPECT_EQ(TakeParenthesised(QStringLiteral("CHECK (a in (1, 2)) NOT VALID"), 0, &end),
              QStringLiteral("a in (1, 2)"));
    // 19 is one past the closing parenthesis. "CHECK " fills offsets 0 to 5, "(" is at 6, and the
    // matching ")" is at 18.
    EXPECT_EQ(end, 19);
    // With no closing parenthesis, a null QString comes back and the end argument is left out.
    EXPECT_EQ(TakeParenthesised(QStringLiteral("x (unclosed"), 0), QString());
    // Only commas at depth zero and outside single or double quotes split, and each part is
    // trimmed.
    EXPECT_EQ(SplitTopLevel(QStringLiteral("a, f(b, c), 'd,e', \"g,h\"")),
              QStringList({QStringLiteral("a"), QStringLiteral("f(b, c)"), QStringLiteral("'d,e'"),
                           QStringLiteral("\"g,h\"")}));
}

// Each quoting style doubles its own closing character inside the name. UnquoteIdentifier undoes
// either style and trims an unquoted name.
TEST(SqlText, QuotesAndUnquotesIdentifiersWithDoubledQuotes) {
    EXPECT_EQ(QuoteBackQuoted(QStringLiteral("we`ird")), QStringLiteral("`we``ird`"));
    EXPECT_EQ(QuoteDoubleQuoted(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(QuoteBracketed(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    EXPECT_EQ(UnquoteIdentifier(QStringLiteral("`we``ird`")), QStringLiteral("we`ird"));
    EXPECT_EQ(UnquoteIdentifier(QStringLiteral("[a]]b]")), QStringLiteral("a]b"));
    EXPECT_EQ(UnquoteIdentifier(QStringLiteral(" plain ")), QStringLiteral("plain"));
}

// The text mixes column constraints, table constraints, three identifier quote styles and a --
// comment containing a comma. Checks and foreign keys are expected in the order they appear.
TEST(SqliteSchemaText, ReadsNamesChecksKeysAndGeneratedColumns) {
    const TSqliteTableText t = ParseSqliteCreateTable(
        QStringLiteral("CREATE TABLE \"Order Lines\" (\n"
                       "  id INTEGER CONSTRAINT pk_lines PRIMARY KEY AUTOINCREMENT,\n"
                       "  [qty] INT NOT NULL DEFAULT (1) CHECK (qty > 0), -- a comment, with a comma\n"
                       "  `name` TEXT COLLATE NOCASE CONSTRAINT ck_name CHECK (length(name) > (1)),\n"
                       "  total REAL GENERATED ALWAYS AS (qty * 2.5) STORED,\n"
                       "  part INTEGER REFERENCES parts(id) ON DELETE CASCADE,\n"
                       "  CONSTRAINT uq_name UNIQUE (name, qty),\n"
                       "  CHECK (total < 1000),\n"
                       "  CONSTRAINT fk_order FOREIGN KEY (qty, name) REFERENCES \"Orders\" (a, b),\n"
                       "  FOREIGN KEY (part) REFERENCES parts\n"
                       ")"));
    EXPECT_EQ(t.PrimaryKeyName, QStringLiteral("pk_lines"));
    // Five columns means the four table constraint lines and the comma inside the comment create
    // no columns.
    ASSERT_EQ(t.Columns.size(), 5);
    EXPECT_TRUE(t.Columns[0].AutoIncrement);
    EXPECT_EQ(t.Columns[1].Name, QStringLiteral("qty"));
    EXPECT_EQ(t.Columns[2].Collate, QStringLiteral("NOCASE"));
    // The generated expression keeps neither its enclosing parentheses nor STORED.
    EXPECT_EQ(t.Columns[3].Generated, QStringLiteral("qty * 2.5"));
    ASSERT_EQ(t.Checks.size(), 3);
    EXPECT_EQ(t.Checks[0].Column, QStringLiteral("qty"));
    EXPECT_EQ(t.Checks[0].Condition, QStringLiteral("qty > 0"));
    EXPECT_EQ(t.Checks[1].Name, QStringLiteral("ck_name"));
    // Only the enclosing pair is removed, so the inner "(1)" stays.
    EXPECT_EQ(t.Checks[1].Condition, QStringLiteral("length(name) > (1)"));
    EXPECT_TRUE(t.Checks[2].Name.isEmpty());
    ASSERT_EQ(t.Uniques.size(), 1);
    EXPECT_EQ(t.Uniques[0].Columns, QStringList({QStringLiteral("name"), QStringLiteral("qty")}));
    ASSERT_EQ(t.ForeignKeys.size(), 3);
    // The column-level REFERENCES on part comes first, before the table-level keys.
    EXPECT_EQ(t.ForeignKeys[0].Columns, QStringList{QStringLiteral("part")});
    EXPECT_EQ(t.ForeignKeys[1].Name, QStringLiteral("fk_order"));
    // The quoted "Orders" is stored unquoted.
    EXPECT_EQ(t.ForeignKeys[1].RefTable, QStringLiteral("Orders"));
    EXPECT_EQ(t.ForeignKeys[1].RefColumns, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // A REFERENCES clause without a column list yields empty RefColumns.
    EXPECT_TRUE(t.ForeignKeys[2].RefColumns.isEmpty());
}

TEST(SqliteSchemaText, ReadsIndexItemsAndTriggerHeads) {
    // Expressions are kept, while COLLATE, DESC and ASC are dropped and "b c" is unquoted.
    EXPECT_EQ(ParseSqliteIndexItems(
                  QStringLiteral("CREATE INDEX i ON t (lower(name) COLLATE NOCASE DESC, \"b c\" ASC)")),
              QStringList({QStringLiteral("lower(name)"), QStringLiteral("b c")}));
    // The pair is (timing, event); the "OF a" column list after UPDATE is not part of the event.
    EXPECT_EQ(ParseSqliteTriggerHead(
                  QStringLiteral("CREATE TRIGGER x INSTEAD OF UPDATE OF a ON v BEGIN SELECT 1; END")),
              std::make_pair(QStringLiteral("INSTEAD OF"), QStringLiteral("UPDATE")));
    // Here "after" is the quoted trigger name, not a timing, so the timing falls back to BEFORE
    // and the event comes back in upper case.
    EXPECT_EQ(
        ParseSqliteTriggerHead(QStringLiteral("create trigger \"after\" insert on t begin select 1; end")),
        std::make_pair(QStringLiteral("BEFORE"), QStringLiteral("INSERT")));
}

TEST(IngresText, MatchesParenthesesInKeysAndChecks) {
    EXPECT_EQ(IngresColumnList(QStringLiteral("PRIMARY KEY(a, \"b c\")")),
              QStringList({QStringLiteral("a"), QStringLiteral("b c")}));
    // Only the CHECK keyword and its enclosing pair go; nested parentheses remain.
    EXPECT_EQ(IngresCheckCondition(QStringLiteral("CHECK (qty > (min_qty + 1) AND (qty < 10))")),
              QStringLiteral("qty > (min_qty + 1) AND (qty < 10)"));
    // The referenced owner and table are quoted, and the table name holds a parenthesis, yet the
    // column lists are still found.
    const TIngresForeignKeyText fk = ParseIngresForeignKey(
        QStringLiteral("FOREIGN KEY (a, b) REFERENCES \"owner one\".\"parent(x)\"(x, y) ON DELETE CASCADE"));
    EXPECT_EQ(fk.Columns, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(fk.RefColumns, QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(fk.DeleteRule, QStringLiteral("CASCADE"));
    // Without an ON UPDATE clause, the update rule reads NO ACTION.
    EXPECT_EQ(fk.UpdateRule, QStringLiteral("NO ACTION"));
}

} // namespace
