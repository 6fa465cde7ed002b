/*
 * Builds small models through the designer library, generates their create and drop scripts for a
 * chosen database system and checks the text: table and foreign-key order, where constraints go,
 * banners and sections, macros, escaping in literals and comments, schema creation, index and
 * sequence forms, single-table statements, and finally that sqlite3 runs the result. TModelBuilder
 * holds one designer whose main page gets tables with an integer ID key and relations between
 * them. Its Generate fixes the script date so headers compare exactly. TableOrder and Section read
 * statement order and section bodies back out of the script text.
 */
#include "sqlgen/Scripter.h"
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/Sequence.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A document with tables on the main page, built through the library as the editors do.
struct TModelBuilder {
    // The registry defaults to the shipped schemas; the warning test passes one loaded from a
    // temporary directory instead. SchemaId selects the database system whose templates generation
    // uses.
    explicit TModelBuilder(const char* SchemaId, const TSchemaRegistry& Registry = ShippedSchemas())
        : Designer(Registry) {
        Designer.SetSchema(QString::fromLatin1(SchemaId));
    }
    TDesignPage& Main() const { return *Designer.DesignPages()->MainPage(); }
    // Each table starts with one column ID of type INTEGER flagged as primary key;
    // UpdatePrimaryKeyConstraint turns the flag into the stored key, which the primary-key test
    // later empties again.
    TDbTable* Table(const QString& Name) {
        auto* table = Main().ObjectList().CreateObject<TDbTable>();
        table->GenerateObjectID();
        table->SetName(Name);
        TColumn* id = table->TableData()->Columns()->CreateColumn(QStringLiteral("ID"));
        id->SetDataTypeDef(QStringLiteral("INTEGER"));
        id->SetPrimaryKey(true);
        table->TableData()->UpdatePrimaryKeyConstraint();
        return table;
    }
    // Parent is the relation's source and Child its target; MaskName and SyncForeignKey name the
    // relation and give the child its foreign key. The tests expect the name FK_<child>_<parent>,
    // so Connect(P, Q) yields FK_Q_P on table Q.
    TDbRelation* Connect(const TDbTable& Parent, const TDbTable& Child) {
        auto* relation = Main().ObjectList().CreateObject<TDbRelation>();
        relation->GenerateObjectID();
        relation->SetSourceObjectID(Parent.ObjectID());
        relation->SetTargetObjectID(Child.ObjectID());
        relation->RelationshipData()->MaskName(*Parent.TableData(), *Child.TableData());
        relation->SyncForeignKey();
        return relation;
    }
    // Generates the main page with the options changed by Settings ("key=0|1").
    TScripter& Generate(std::initializer_list<const char*> Settings = {}) {
        // Starts from the default options; only the named ones change.
        TGenerateDatabaseConfig options;
        for (const char* s : Settings) {
            const QString setting = QString::fromLatin1(s);
            // The key is the text before the first '='. Only a value of exactly 1 turns it on, so
            // "dropscript=0", a missing value or any other value turns it off.
            options.SetOption(setting.section(u'=', 0, 0), setting.section(u'=', 1) == u"1");
        }
        // Each call replaces the previous scripter, so a TScripter reference from an earlier call
        // must not be used after the next one; the tests copy the text they still need first.
        Scripter = std::make_unique<TScripter>(Designer, options);
        Scripter->SelectPage(Main());
        // A fixed date makes the header's Date line predictable, which the banner test matches to
        // the character.
        Scripter->FDate = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
        Scripter->Generate();
        return *Scripter;
    }

    TDbDesigner Designer;
    // Null until the first Generate; failure messages read it to show the script just made.
    std::unique_ptr<TScripter> Scripter;
};

// The tables in the order their statements of one kind ("CREATE TABLE", "DROP TABLE") appear.
QStringList TableOrder(const QString& Script, const QString& Statement) {
    QStringList names;
    // The name is the quoted identifier right after the statement, optionally after IF EXISTS: in
    // DROP TABLE IF EXISTS "A" it captures A. A banner title such as CREATE TABLES is not followed
    // by a space and a quote, so it never matches.
    const QRegularExpression re(Statement + QStringLiteral(R"re((?: IF EXISTS)? "([^"]+)")re"));
    for (auto it = re.globalMatch(Script); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The body of the section whose banner title holds Name between spaces, up to the next banner or
// the end of the script; empty when no such banner exists. The body begins after the first blank
// line that follows the title.
QString Section(const QString& Script, const QString& Name) {
    const qsizetype header = Script.indexOf(u' ' + Name + u' ');
    if (header < 0) return QString();
    const qsizetype start = Script.indexOf(QStringLiteral("\r\n\r\n"), header) + 4;
    const qsizetype next =
        Script.indexOf(QStringLiteral("/*====="), Script.indexOf(QStringLiteral("*/\r\n"), header) + 4 + 84);
    // A negative next means this is the last section, and mid with -1 takes the rest of the
    // script.
    return Script.mid(start, next < 0 ? -1 : next - start);
}

} // namespace

TEST(Scripter, TablesFollowTheirForeignKeysWithTiesByName) {
    struct Case {
        const char* what;
        std::vector<const char*> tables;                      // in page order
        std::vector<std::pair<const char*, const char*>> fks; // parent, child
        std::vector<const char*> created;
    };
    // Expected: each parent before its children, ties broken by name, page order ignored. In the
    // fourth case A must follow its parent D, so B, C and D come first by name.
    const Case cases[] = {
        {"child sorts first", {"B", "A"}, {{"A", "B"}}, {"A", "B"}},
        {"chain named child first", {"C1", "C2", "C3"}, {{"C3", "C2"}, {"C2", "C1"}}, {"C3", "C2", "C1"}},
        // a single pass would leave GRAND before ROOT here: ROOT moves only before MID
        {"deep chain",
         {"A_GRAND", "B_MID", "Z_ROOT"},
         {{"B_MID", "A_GRAND"}, {"Z_ROOT", "B_MID"}},
         {"Z_ROOT", "B_MID", "A_GRAND"}},
        {"ties by name whatever the page order", {"D", "C", "B", "A"}, {{"D", "A"}}, {"B", "C", "D", "A"}},
        {"self reference ignored", {"B", "A"}, {{"A", "A"}, {"A", "B"}}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        TModelBuilder m("POSTGRESQL9");
        std::map<QString, TDbTable*> tables;
        for (const char* name : c.tables)
            tables[QString::fromLatin1(name)] = m.Table(QString::fromLatin1(name));
        for (const auto& [parent, child] : c.fks)
            m.Connect(*tables[QString::fromLatin1(parent)], *tables[QString::fromLatin1(child)]);
        const TScripter& s = m.Generate();
        QStringList expected;
        for (const char* name : c.created)
            expected << QString::fromLatin1(name);
        EXPECT_EQ(TableOrder(s.CreateSQL(), QStringLiteral("CREATE TABLE")), expected) << c.what;
        // The drop script is expected to remove tables in exactly the reverse of the create order,
        // children before parents.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(TableOrder(s.DropSQL(), QStringLiteral("DROP TABLE")), expected) << c.what;
        // None of these cases has a cycle, and the self reference is expected to cause no warning
        // either.
        EXPECT_TRUE(s.Warnings().isEmpty()) << c.what << s.Warnings().join(u'\n').toStdString();
    }
}

TEST(Scripter, ForeignKeysOfACycleFollowTheTablesWithAWarning) {
    TModelBuilder m("POSTGRESQL9");
    TDbTable* a = m.Table(QStringLiteral("A"));
    TDbTable* b = m.Table(QStringLiteral("B"));
    TDbTable* c = m.Table(QStringLiteral("C"));
    m.Connect(*a, *b);
    m.Connect(*b, *a);
    m.Connect(*a, *c); // outside the cycle: stays in its table
    // Foreign keys are asked for inside CREATE TABLE, yet those of the A-B cycle cannot go there:
    // whichever table comes first would name one not yet created.
    const TScripter& s = m.Generate({"tablefkconstraints=1"});
    const QString tables = Section(s.CreateSQL(), QStringLiteral("CREATE TABLES"));
    // Only FK_C_A, whose parent A is created before C, stays inside its table.
    EXPECT_EQ(tables.count(QStringLiteral("FOREIGN KEY")), 1) << tables.toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("\"FK_C_A\" FOREIGN KEY")));
    const QString fks = Section(s.CreateSQL(), QStringLiteral("CREATE FOREIGN KEYS"));
    // Each constraint of the cycle is added by ALTER TABLE on its child table: FK_B_A on B and
    // FK_A_B on A.
    EXPECT_TRUE(fks.contains(QStringLiteral("ALTER TABLE \"B\" ADD CONSTRAINT \"FK_B_A\"")));
    EXPECT_TRUE(fks.contains(QStringLiteral("ALTER TABLE \"A\" ADD CONSTRAINT \"FK_A_B\"")));
    // The separate foreign-key section must come after the last table, here C, is created.
    EXPECT_GT(s.CreateSQL().indexOf(QStringLiteral("CREATE FOREIGN KEYS")),
              s.CreateSQL().indexOf(QStringLiteral("CREATE TABLE \"C\"")));
    // One warning per constraint of the cycle, two here; the text check names only FK_A_B.
    ASSERT_EQ(s.Warnings().size(), 2) << s.Warnings().join(u'\n').toStdString();
    EXPECT_TRUE(s.Warnings().join(u'\n').contains(QStringLiteral("FK_A_B is part of a reference cycle")));

    // A system without a separate statement keeps them in CREATE TABLE, still with the warning.
    TModelBuilder lite("SQLITE3");
    TDbTable* x = lite.Table(QStringLiteral("X"));
    TDbTable* y = lite.Table(QStringLiteral("Y"));
    lite.Connect(*x, *y);
    lite.Connect(*y, *x);
    const TScripter& t = lite.Generate();
    // Both constraints of the cycle are counted inside the CREATE TABLE statements; neither moves
    // out.
    EXPECT_EQ(t.CreateSQL().count(QStringLiteral("FOREIGN KEY")), 2);
    EXPECT_EQ(t.Warnings().size(), 2);
}

TEST(Scripter, ForeignKeyFormFollowsOptionAndSystem) {
    for (const char* fk : {"tablefkconstraints=0", "tablefkconstraints=1"}) {
        TModelBuilder pg("POSTGRESQL9");
        pg.Connect(*pg.Table(QStringLiteral("P")), *pg.Table(QStringLiteral("Q")));
        const TScripter& s = pg.Generate({fk});
        // The option's value is read back from the setting text: tablefkconstraints=1 means inside
        // the table.
        const bool inTable = QByteArray(fk).endsWith('1');
        EXPECT_EQ(s.CreateSQL().contains(QStringLiteral("CREATE FOREIGN KEYS")), !inTable) << fk;
        EXPECT_EQ(
            Section(s.CreateSQL(), QStringLiteral("CREATE TABLES")).contains(QStringLiteral("FOREIGN KEY")),
            inTable)
            << fk;
        // Whichever form created it, the drop script removes the constraint by name in its own
        // section.
        EXPECT_TRUE(Section(s.DropSQL(), QStringLiteral("DROP FOREIGN KEYS"))
                        .contains(QStringLiteral("DROP CONSTRAINT IF EXISTS \"FK_Q_P\"")))
            << fk;

        // SQLite declares foreign keys only inside CREATE TABLE: there they go whatever the option.
        TModelBuilder lite("SQLITE3");
        lite.Connect(*lite.Table(QStringLiteral("P")), *lite.Table(QStringLiteral("Q")));
        const TScripter& t = lite.Generate({fk});
        EXPECT_TRUE(Section(t.CreateSQL(), QStringLiteral("CREATE TABLES"))
                        .contains(QStringLiteral("REFERENCES \"P\" (\"ID\")")))
            << fk;
    }
    TModelBuilder off("POSTGRESQL9");
    off.Connect(*off.Table(QStringLiteral("P")), *off.Table(QStringLiteral("Q")));
    // Turning foreign keys off overrides the placement option: no constraint is written at all.
    EXPECT_FALSE(off.Generate({"foreignkeys=0", "tablefkconstraints=1"})
                     .CreateSQL()
                     .contains(QStringLiteral("FOREIGN KEY")));
}

TEST(Scripter, SectionsHeadersCommentsAndMacros) {
    TModelBuilder m("POSTGRESQL9");
    TDbTable* t = m.Table(QStringLiteral("T"));
    t->TableData()->SetComment(QStringLiteral("kept by $OWNER$"));
    // Macros are one name=value per line. The comment uses $OWNER$, yet the expected text holds
    // dbo and never "ignored", so names match regardless of case and the earlier definition wins.
    // The line without '=' is expected to be passed over.
    m.Designer.Model()->FPostScriptMacros = QStringLiteral("$owner$=dbo\r\n$OWNER$=ignored\r\nnoequals");
    m.Designer.Model()->FBeginScript = QStringLiteral("SET x = 1;");
    const TScripter& s = m.Generate();
    const QString create = s.CreateSQL();
    EXPECT_TRUE(create.startsWith(QStringLiteral("/*") + QString(80, u'=') +
                                  QStringLiteral("*/\r\n/* DDL SCRIPT") + QString(80 - 11, u' ') +
                                  QStringLiteral("*/\r\n")));
    EXPECT_TRUE(create.contains(QStringLiteral("/*  Date     : 2024-05-06 07:08:09") +
                                QString(80 - 32, u' ') + QStringLiteral("*/\r\n")));
    // The header's banner is even: every line of it as wide as its separators.
    const QStringList header = create.split(QStringLiteral("\r\n")).mid(0, 9);
    for (const QString& line : header)
        EXPECT_EQ(line.size(), 84) << line.toStdString();
    EXPECT_TRUE(create.contains(QStringLiteral("/* CREATE TABLES") + QString(80 - 14, u' ') +
                                QStringLiteral("*/\r\n")));
    // The model's begin script is written in its own section before the tables.
    EXPECT_LT(create.indexOf(QStringLiteral("MODEL SCRIPT BEGIN")),
              create.indexOf(QStringLiteral("CREATE TABLES")));
    // the comment follows its table, with the macro applied
    EXPECT_TRUE(
        create.contains(QStringLiteral("\r\n);\r\n\r\nCOMMENT ON TABLE \"T\" IS E'kept by dbo';\r\n\r\n")))
        << create.toStdString();
    EXPECT_FALSE(create.contains(QStringLiteral("ignored")));

    // No drop script: no drop text, not even a header. No headers and nothing to do: empty scripts.
    EXPECT_TRUE(m.Generate({"dropscript=0"}).DropSQL().isEmpty());
    TModelBuilder empty("POSTGRESQL9");
    const TScripter& e = empty.Generate({"includeheaders=0"});
    EXPECT_TRUE(e.CreateSQL().isEmpty());
    EXPECT_TRUE(e.DropSQL().isEmpty());
}

// A quote or a backslash in a comment must not end the literal it is written into, whatever the
// object: PostgreSQL gets escape strings, which read the same whatever standard_conforming_strings says.
TEST(Scripter, CommentsAreEscapedStringLiterals) {
    TModelBuilder m("POSTGRESQL9");
    // The text is: it's, two quotes around x, a backslash and a space. Each quote and the
    // backslash are doubled, and the expected literal ends right after the backslashes, without
    // the trailing space.
    const QString text = QStringLiteral("it's ''x'' \\ ");
    TTableData* t = m.Table(QStringLiteral("T"))->TableData();
    t->SetComment(text);
    t->Columns()->Item(0)->FDescription = text;
    TIndexKey* index = t->IndexKeys()->CreateIndex();
    index->AddColumn(QStringLiteral("ID"), false);
    index->FComment = text;
    auto* view = m.Main().ObjectList().CreateObject<TDbView>();
    view->GenerateObjectID();
    view->SetName(QStringLiteral("V"));
    view->ViewData()->FSQL = QStringLiteral("SELECT 1 AS X");
    view->ViewData()->SetComment(text);
    auto* sequence = static_cast<TSequence*>(m.Designer.Sequences()->CreateItem());
    sequence->SetName(QStringLiteral("S"));
    sequence->SetCounterType(TCounterType::aitSequence);
    sequence->FComments = text;
    const QString create = m.Generate().CreateSQL();
    // The index is expected under the name IX_T1, the first index of table T. Column comments name
    // table and column.
    for (const char* head :
         {"TABLE \"T\"", "COLUMN \"T\".\"ID\"", "INDEX \"IX_T1\"", "VIEW \"V\"", "SEQUENCE \"S\""})
        EXPECT_TRUE(create.contains(QStringLiteral("COMMENT ON ") + QString::fromLatin1(head) +
                                    QStringLiteral(" IS E'it''s ''''x'''' \\\\';")))
            << head << "\n"
            << create.toStdString();
}

// Every text that a template puts into a string literal reads back as typed under the system's default
// string rules, and nothing after it can run: comments, and names in the literals of catalog lookups.
TEST(Scripter, TextsInLiteralsFollowEachSystemsStringRules) {
    struct TCase {
        const char* Schema;
        std::vector<const char*> Expected;
    };
    // Where a backslash escapes inside the literal (MySQL, a PostgreSQL 7 plain string, a
    // PostgreSQL 9 E-string), it is doubled, so the description's backslash-quote cannot close the
    // literal. Firebird, InterBase and SQL Server keep a single backslash and double only quotes.
    // O'Brien is doubled only inside a literal, as in RDB$RELATION_NAME or OBJECT_ID, and stays as
    // typed inside identifier quotes.
    const TCase cases[] = {
        {"MYSQL5",
         {R"(`ID` INTEGER NOT NULL COMMENT 'x\\''; DROP TABLE t; --')", R"() COMMENT='it''s a \\';)"}},
        {"POSTGRESQL7", {R"(COMMENT ON TABLE "O'Brien" IS 'it''s a \\';)"}},
        {"POSTGRESQL9", {R"(COMMENT ON COLUMN "O'Brien"."ID" IS E'x\\''; DROP TABLE t; --';)"}},
        {"FIREBIRD2", {R"(COMMENT ON TABLE "O'Brien" IS 'it''s a \';)"}},
        {"INTERBASEXE",
         {R"(UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = 'it''s a \' WHERE RDB$RELATION_NAME = 'O''Brien';)"}},
        {"MSSQLSERVER2012",
         {R"(@value = N'it''s a \', @level0type = N'SCHEMA', @level0name = @schema, @level1type = N'TABLE', )"
          R"(@level1name = N'O''Brien')",
          R"(IF OBJECT_ID(N'[O''Brien]', N'U') IS NOT NULL DROP TABLE [O'Brien])"}},
    };
    for (const TCase& c : cases) {
        TModelBuilder m(c.Schema);
        TTableData* t = m.Table(QStringLiteral("O'Brien"))->TableData();
        t->SetComment(QStringLiteral(R"(it's a \)"));
        t->Columns()->Item(0)->FDescription = QStringLiteral(R"(x\'; DROP TABLE t; --)");
        const TScripter& s = m.Generate({"includeheaders=0"});
        // The SQL Server drop check lives in the drop script, so both texts are searched together.
        const QString script = s.CreateSQL() + s.DropSQL();
        for (const char* expected : c.Expected)
            EXPECT_TRUE(script.contains(QString::fromLatin1(expected)))
                << c.Schema << ": " << expected << "\n"
                << script.toStdString();
    }
}

// Uniqueness and access method are separate words in PostgreSQL; a cycling sequence says so.
// The schemas that tables and sequences name are created first, once each, where the system can.
TEST(Scripter, SchemasOfQualifiedNamesAreCreatedFirst) {
    TModelBuilder m("POSTGRESQL9");
    m.Table(QStringLiteral("sales dept.order line"));
    m.Table(QStringLiteral("sales dept.customer"));
    m.Table(QStringLiteral("plain"));
    auto* sequence = static_cast<TSequence*>(m.Designer.Sequences()->CreateItem());
    sequence->SetName(QStringLiteral("audit.S"));
    sequence->SetCounterType(TCounterType::aitSequence);
    const QString create = m.Generate({"includeheaders=0"}).CreateSQL();
    // Both tables live in schema "sales dept" and the sequence in audit. The expected script opens
    // with the two CREATE SCHEMA statements, the tables' schema first, and "plain" adds none.
    EXPECT_TRUE(create.startsWith(QStringLiteral("CREATE SCHEMA IF NOT EXISTS \"sales dept\";\r\n\r\n"
                                                 "CREATE SCHEMA IF NOT EXISTS \"audit\";")))
        << create.toStdString();
    // The schema shared by two tables is created once.
    EXPECT_EQ(create.count(QStringLiteral("CREATE SCHEMA")), 2);
    TModelBuilder sqlite("SQLITE3");
    sqlite.Table(QStringLiteral("main.t"));
    EXPECT_FALSE(sqlite.Generate({"includeheaders=0"}).CreateSQL().contains(QStringLiteral("CREATE SCHEMA")));
}

TEST(Scripter, PostgreSQLIndexAndSequenceForms) {
    struct Case {
        bool unique;
        const char* method;
        const char* statement;
    };
    // UNIQUE sits between CREATE and INDEX, the access method follows the table name as USING, and
    // an empty method writes no USING clause.
    const Case cases[] = {
        {false, "", "CREATE INDEX \"IX_T1\" ON \"T\" (\"ID\");"},
        {true, "", "CREATE UNIQUE INDEX \"IX_T1\" ON \"T\" (\"ID\");"},
        {false, "HASH", "CREATE INDEX \"IX_T1\" ON \"T\" USING HASH (\"ID\");"},
        {true, "BTREE", "CREATE UNIQUE INDEX \"IX_T1\" ON \"T\" USING BTREE (\"ID\");"},
    };
    for (const Case& c : cases) {
        TModelBuilder m("POSTGRESQL9");
        TIndexKey* index = m.Table(QStringLiteral("T"))->TableData()->IndexKeys()->CreateIndex();
        index->AddColumn(QStringLiteral("ID"), false);
        index->FUnique = c.unique;
        index->FIndexType = QString::fromLatin1(c.method);
        EXPECT_TRUE(m.Generate().CreateSQL().contains(QString::fromLatin1(c.statement)))
            << c.statement << "\n"
            << m.Scripter->CreateSQL().toStdString();
    }
    TModelBuilder m("POSTGRESQL9");
    auto* sequence = static_cast<TSequence*>(m.Designer.Sequences()->CreateItem());
    sequence->SetName(QStringLiteral("S"));
    sequence->SetCounterType(TCounterType::aitSequence);
    EXPECT_TRUE(m.Generate().CreateSQL().contains(QStringLiteral("CREATE SEQUENCE \"S\" INCREMENT BY 1;")))
        << m.Scripter->CreateSQL().toStdString();
    // The CYCLE property takes effect in the next Generate, which builds a new scripter from the
    // changed model.
    sequence->Properties().Write(QStringLiteral("CYCLE"), QStringLiteral("CYCLE"));
    EXPECT_TRUE(
        m.Generate().CreateSQL().contains(QStringLiteral("CREATE SEQUENCE \"S\" INCREMENT BY 1 CYCLE;")))
        << m.Scripter->CreateSQL().toStdString();
}

// A stored primary key that lost its columns must not write "PRIMARY KEY ()".
TEST(Scripter, PrimaryKeyWithoutStoredColumnsUsesTheFlaggedColumns) {
    TModelBuilder m("POSTGRESQL9");
    TTableData* t = m.Table(QStringLiteral("T"))->TableData();
    // The stored primary key keeps existing but lists no columns. ID still carries the primary-key
    // flag set in Table, and the expected key lists it.
    t->IndexKeys()->LocatePrimaryKey()->ClearColumns();
    EXPECT_TRUE(m.Generate().CreateSQL().contains(QStringLiteral("PRIMARY KEY (\"ID\")")))
        << m.Scripter->CreateSQL().toStdString();
}

TEST(Scripter, HeaderTextCannotLeaveItsComment) {
    TModelBuilder m("POSTGRESQL9");
    m.Table(QStringLiteral("T"));
    m.Designer.Model()->FTitle = QStringLiteral("Shop */ DROP TABLE x; /* nested\r\nDROP TABLE y;\n**//");
    m.Designer.SetFileName(QStringLiteral("/tmp/a*/b.ntm"));
    const TScripter& s = m.Generate();
    // The header is all text before the CREATE TABLES banner title.
    const QString header = s.CreateSQL().left(s.CreateSQL().indexOf(QStringLiteral("/* CREATE TABLES")));
    // Blank lines are skipped; every other line must be one whole comment.
    for (const QString& line : header.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("/*")) && line.endsWith(QStringLiteral("*/")))
            << line.toStdString();
        EXPECT_EQ(line.count(QStringLiteral("*/")), 1) << line.toStdString();
        EXPECT_EQ(line.count(QStringLiteral("/*")), 1) << line.toStdString();
    }
    EXPECT_TRUE(header.contains(QStringLiteral("Title    : Shop  DROP TABLE x;  nested  DROP TABLE y; ")));
}

TEST(Scripter, UnknownMacrosAndFailedTypesAreWarnings) {
    QTemporaryDir dir;
    // A minimal schema: one data type, INTEGER, and templates that use %FOO% inside braces and
    // %BAR% in every column, neither of which generation knows.
    WriteTextFile(
        dir.filePath(QStringLiteral("SQLITE3.ini")),
        QStringLiteral(
            "[HEADER]\nschema_name=Test\nPROG_ID=NTV6\n[CONFIG]\nidentquotestart=\"\nidentquoteend=\"\n"
            "commentbegin=/*\ncommentend=*/\nterm=;\n[DATATYPES]\nN0=INTEGER;INTEGER;;;DEFAULT:T00;;\n"
            "[SCRIPT]\nCREATE_TABLE=CREATE TABLE %TABLE_NAME% (%COLUMNS%{ %FOO%})%TERM%\n"
            "TABLE_COLUMN=%COLUMN_NAME% %DATA_TYPE% %BAR%\n"));
    // SQLITE3 here is the schema written above, not the shipped one.
    TSchemaRegistry registry;
    registry.LoadSchemas(dir.path());
    TModelBuilder m("SQLITE3", registry);
    TDbTable* t = m.Table(QStringLiteral("T"));
    t->TableData()->Columns()->CreateColumn(QStringLiteral("X"))->SetDataTypeDef(QStringLiteral("*Error*"));
    const TScripter& s = m.Generate();
    // Unknown macros are written as ?NAME?, and the untranslatable type *Error* is written
    // unchanged. Columns are joined by a bare comma, and the braced part holding %FOO% is kept.
    EXPECT_TRUE(s.CreateSQL().contains(
        QStringLiteral("CREATE TABLE \"T\" (\"ID\" INTEGER ?BAR?,\"X\" *Error* ?BAR? ?FOO?);")))
        << s.CreateSQL().toStdString();
    // %BAR% appears in both columns yet warns once for table T; the type warning names table and
    // column and comes first.
    EXPECT_EQ(s.Warnings(),
              (QStringList{QStringLiteral("T.X: the data type could not be translated (*Error*)"),
                           QStringLiteral("T: unknown macro %BAR% (written as ?BAR?)"),
                           QStringLiteral("T: unknown macro %FOO% (written as ?FOO?)")}));
}

TEST(Scripter, SingleTableStatements) {
    TModelBuilder m("POSTGRESQL9");
    TDbTable* t = m.Table(QStringLiteral("sales.ORDERS"));
    t->TableData()->Columns()->CreateColumn(QStringLiteral("NO\"TE"))->SetDataTypeDef(QStringLiteral("TEXT"));
    const TTableData& data = *t->TableData();
    // These statements need no Generate and no selected page, only the designer and the options.
    TScripter quoted(m.Designer, TGenerateDatabaseConfig());
    // A qualified name is quoted part by part and a quote inside a name is doubled. The bind
    // parameters keep the name as typed, as :NO"TE.
    EXPECT_EQ(
        quoted.SelectStatement(data),
        QStringLiteral(
            "SELECT\r\n    \"ID\",\r\n    \"NO\"\"TE\"\r\nFROM \"sales\".\"ORDERS\"\r\nWHERE <condition>"));
    EXPECT_EQ(
        quoted.InsertStatement(data),
        QStringLiteral(
            "INSERT INTO \"sales\".\"ORDERS\"\r\n(\r\n    \"ID\",\r\n    \"NO\"\"TE\"\r\n)\r\nVALUES\r\n(\r\n"
            "    :ID, \r\n    :NO\"TE\r\n);"));
    EXPECT_EQ(quoted.UpdateStatement(data),
              QStringLiteral("UPDATE \"sales\".\"ORDERS\"\r\nSET\r\n    \"ID\" = :ID,\r\n    \"NO\"\"TE\" = "
                             ":NO\"TE\r\nWHERE <condition>"));
    TGenerateDatabaseConfig plain;
    plain.QuoteNames = false;
    // With QuoteNames off, names are written bare, dot included.
    EXPECT_EQ(TScripter(m.Designer, plain).DeleteStatement(data),
              QStringLiteral("DELETE FROM sales.ORDERS\r\nWHERE <condition>"));
}

// The script of a small model runs in the real sqlite3 program and the catalog shows what was drawn.
TEST(Scripter, SQLiteAcceptsTheScript) {
    // Needs a sqlite3 program on the PATH.
    TModelBuilder m("SQLITE3");
    TDbTable* customer = m.Table(QStringLiteral("CUSTOMER"));
    customer->TableData()->Columns()->Item(0)->SetAutoIncrement(true); // the column declares the key
    TColumn* name = customer->TableData()->Columns()->CreateColumn(QStringLiteral("NAME"));
    name->SetDataTypeDef(QStringLiteral("VARCHAR"));
    name->SetRequired(true);
    customer->TableData()->SetComment(QStringLiteral("it's */ here"));
    TDbTable* orders = m.Table(QStringLiteral("ORDER LINES"));
    TIndexKey* index = orders->TableData()->IndexKeys()->CreateIndex();
    index->AddColumn(QStringLiteral("ID"), true);
    m.Connect(*customer, *orders);
    m.Designer.Model()->FTitle = QStringLiteral("Shop */ ;");
    const TScripter& s = m.Generate();
    ASSERT_TRUE(s.Warnings().isEmpty()) << s.Warnings().join(u'\n').toStdString();

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shop.db"));
    const auto run = [&](const QString& sql) {
        QProcess p;
        // -bail makes sqlite3 stop at the first failing statement with a nonzero exit code, which
        // the check below reports with the error text. Each run is a new process on the same
        // database file, so tables persist between runs.
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db});
        p.write(sql.toUtf8());
        p.closeWriteChannel();
        // A run that does not finish within 30 seconds fails here.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << sql.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    run(s.CreateSQL());
    // sqlite_sequence exists because of the AUTOINCREMENT key; the names sort with upper case
    // before lower case.
    EXPECT_EQ(run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;")),
              QStringLiteral("CUSTOMER\nORDER LINES\nsqlite_sequence"));
    // Each row reads name, declared type, not-null flag and primary-key position. NAME was given
    // VARCHAR without a length and is expected as VARCHAR(50).
    EXPECT_EQ(run(QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM "
                                 "pragma_table_info('CUSTOMER');")),
              QStringLiteral("ID INTEGER 1 1\nNAME VARCHAR(50) 1 0"));
    EXPECT_EQ(run(QStringLiteral("SELECT \"table\" || ' ' || \"from\" || ' ' || \"to\" FROM "
                                 "pragma_foreign_key_list('ORDER LINES');")),
              QStringLiteral("CUSTOMER CUSTOMER_ID ID")); // named after the parent, beside the child's ID
    // Indexes SQLite makes for keys have no SQL text, so this counts only the index the script
    // created.
    EXPECT_EQ(run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                 "'ORDER LINES' AND sql IS NOT NULL;")),
              QStringLiteral("1"));
    // The drop script runs with foreign-key enforcement turned on.
    run(QStringLiteral("PRAGMA foreign_keys = ON;\n") + s.DropSQL());
    // sqlite_sequence is SQLite's own table and is left out of the count; nothing else may remain.
    EXPECT_EQ(run(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name <> 'sqlite_sequence';")),
              QStringLiteral("0"));
}
