// The SQLite example model's scripts in the sqlite3 program: the create script runs unedited, the
// catalog then holds what the model says, and the drop script leaves the file empty. A table's storage
// text makes a STRICT table of today's schema.
#include "ExampleCatalog.h"
#include "ModelBuilder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace examples;

namespace {

// Drives the sqlite3 command-line program against one database file. Each Run starts a new process
// and so a new connection, so only what is written to the file carries over from one call to the
// next.
class TSqlite {
public:
    explicit TSqlite(QString AFile) : FFile(std::move(AFile)) {}
    TRunResult Run(const QString& SQL) const {
        return RunProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), FFile},
                          QStringLiteral("PRAGMA foreign_keys = ON;\n") + SQL);
    }
    // Hands the run and its SQL to QueryLines, and the tests compare the lines it returns against
    // the catalog's expectations.
    QStringList Query(const QString& SQL) const { return QueryLines(Run(SQL), SQL); }

private:
    QString FFile;
};

// Columns of every table through the pragma functions, in the shape of ExpectedColumns.
const char* const kColumns = "SELECT m.name || '.' || c.name || ' ' || c.type || CASE WHEN c.\"notnull\" OR "
                             "c.pk THEN ' NOT NULL' ELSE "
                             "' NULL' END || COALESCE(' DEFAULT ' || c.dflt_value, '') FROM sqlite_schema m, "
                             "pragma_table_info(m.name) c "
                             "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%';";

} // namespace

// With hostile comments (HostileComments()) as well: SQLite keeps no comments, but the scripts must
// run and build the same database.
class SQLiteExample : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(SQLiteExample, CreateScriptBuildsTheModelAndDropScriptRemovesIt) {
    // The schema id chooses the example's dialect; hostile adds hostile comments to the generated
    // scripts.
    const auto& [schema, hostile] = GetParam();
    // Warnings from building the example scripts stop the test before sqlite3 is run at all.
    const TExample e(QString::fromLatin1(schema), hostile);
    ASSERT_TRUE(e.Warnings.isEmpty()) << e.Warnings.join(u'\n').toStdString();
    QTemporaryDir dir;
    // The file sits in a temporary directory, so each parameter combination starts from an empty
    // database.
    const TSqlite db(dir.filePath(QStringLiteral("shop.db")));
    // The create script runs exactly as generated, and with -bail the first failing statement
    // fails the test.
    const TRunResult created = db.Run(e.Create);
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString();

    // The expected column lines take the type and default from each column's DATA_TYPE and DEFAULT
    // script values, matching what sqlite3 prints for kColumns.
    const TDialect sqlite{[](const TColumn& c) { return c.ScriptValue(QStringLiteral("DATA_TYPE")); },
                          [](const TColumn& c) { return c.ScriptValue(QStringLiteral("DEFAULT")); }};
    // kColumns prints NOT NULL for a primary-key column even when notnull is 0, so a key column
    // with type TEXT shows as "TABLE.COL TEXT NOT NULL".
    EXPECT_EQ(db.Query(QString::fromLatin1(kColumns)), ExpectedColumns(e, sqlite));

    // Keys: the primary key by column position, unique constraints and created indexes by origin.
    QStringList keys = db.Query(QStringLiteral(
        "SELECT name || ' PRIMARY KEY (' || group_concat(col, ',') || ')' FROM (SELECT m.name AS name, "
        "c.name "
        "AS col FROM sqlite_schema m, pragma_table_info(m.name) c WHERE c.pk > 0 AND m.type = 'table' "
        "ORDER BY m.name, c.pk) GROUP BY name;"));
    keys += db.Query(QStringLiteral(
        "SELECT m.name || CASE i.origin WHEN 'u' THEN ' UNIQUE' ELSE ' INDEX ' || i.name || "
        "CASE WHEN i.\"unique\" THEN ' UNIQUE' ELSE '' END END || ' (' || (SELECT group_concat(x.name || "
        "CASE WHEN x.\"desc\" THEN ' DESC' ELSE '' END, ',') FROM (SELECT * FROM pragma_index_xinfo(i.name) "
        "WHERE key ORDER BY seqno) x) || ')' FROM sqlite_schema m, pragma_index_list(m.name) i "
        "WHERE m.type = 'table' AND i.origin IN ('u', 'c');"));
    // The lines of the two queries are merged in no fixed order, so they are sorted before the
    // comparison.
    EXPECT_EQ(Sorted(keys), ExpectedKeys(e));

    // Grouping by f.id joins the columns of a multi-column foreign key into one line.
    EXPECT_EQ(
        db.Query(QStringLiteral(
            "SELECT m.name || ' (' || group_concat(f.\"from\", ',') || ') -> ' || f.\"table\" || ' (' || "
            "group_concat(f.\"to\", ',') || ') ON UPDATE ' || f.on_update || ' ON DELETE ' || f.on_delete "
            "FROM sqlite_schema m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table' "
            "GROUP BY m.name, f.id;")),
        ExpectedForeignKeys(e));
    // Each trigger shows as its table name followed by its own name.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT tbl_name || ' ' || name FROM sqlite_schema WHERE type = 'trigger';")),
        ExpectedTriggers(e));
    // View column names are lowercased before they are compared.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT 'VIEW ' || m.name || ' (' || group_concat(lower(c.name), ',') || ')' "
                                "FROM sqlite_schema m, pragma_table_info(m.name) c WHERE m.type = 'view' "
                                "GROUP BY m.name;")),
        ExpectedViews(e));

    // SQLite keeps no catalog of checks: they show by refusing rows. Auto-increment keys count in
    // sqlite_sequence, and the triggers stamp and log.
    const TRunResult used = db.Run(
        QStringLiteral("INSERT INTO \"COUNTRY\" VALUES ('DE', 'Germany');\n"
                       "INSERT INTO \"CUSTOMER\" (\"EMAIL\", \"NAME\") VALUES ('a@example.org', 'Ann');\n"
                       "INSERT INTO \"ORDERS\" (\"CUSTOMER_ID\", \"ORDER_NO\") VALUES (1, 'A-1');\n"
                       "UPDATE \"ORDERS\" SET \"STATUS\" = 'PAID';\n"
                       "SELECT \"OLD_STATUS\" || '>' || \"NEW_STATUS\" FROM \"ORDER_AUDIT\";\n"
                       "SELECT name || ' ' || seq FROM sqlite_sequence ORDER BY name;"));
    // All six statements run in a single process; -bail would stop at the first failure.
    EXPECT_EQ(used.ExitCode, 0) << used.Err.toStdString();
    // NEW>PAID shows that the status update fired the audit trigger with the old and new values.
    // Each sqlite_sequence row of 1 shows that its AUTOINCREMENT table has handed out one id;
    // ORDER_AUDIT's row comes from the trigger's insert.
    EXPECT_EQ(used.Out, QStringLiteral("NEW>PAID\nCUSTOMER 1\nORDERS 1\nORDER_AUDIT 1"));
    // Each statement runs alone and must fail: a status the check refuses, a negative credit
    // limit, an address with kind 'X', and a delete of the customer the order still refers to.
    for (const char* refused :
         {"UPDATE \"ORDERS\" SET \"STATUS\" = 'LOST';", "UPDATE \"CUSTOMER\" SET \"CREDIT_LIMIT\" = -1;",
          "INSERT INTO \"ADDRESS\" (\"CUSTOMER_ID\", \"COUNTRY_CODE\", \"KIND\", \"STREET\", "
          "\"CITY\") VALUES (1, 'DE', 'X', 'Main St', 'Berlin');",
          "DELETE FROM \"CUSTOMER\";"})
        EXPECT_NE(db.Run(QString::fromLatin1(refused)).ExitCode, 0) << refused;

    // Once the drop script has run, only SQLite's own sqlite_ objects, such as sqlite_sequence,
    // may remain, which is why the count leaves them out.
    const TRunResult dropped = db.Run(e.Drop);
    ASSERT_EQ(dropped.ExitCode, 0) << dropped.Err.toStdString();
    EXPECT_EQ(db.Query(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%';")),
              QStringList{QStringLiteral("0")});
}

// Two schema ids times plain and hostile comments give four runs.
INSTANTIATE_TEST_SUITE_P(Comments, SQLiteExample,
                         ::testing::Combine(::testing::Values("SQLITE3", "SQLITE3_37"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             // Test names join the schema id and the variant, for example
                             // SQLITE3_37_Hostile.
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_Hostile" : "_Plain");
                         });

// SQLite 3.37's schema writes a table's storage text after the table: a STRICT table, whose INTEGER and ANY
// columns SQLite then checks, and a table without rowid.
TEST(SQLiteToday, TheStorageTextMakesStrictAndRowidlessTables) {
    TModelBuilder m(QStringLiteral("SQLITE3_37"));
    // FStorage is the text written after the table's closing parenthesis.
    m.Table(QStringLiteral("ACCOUNT"),
            {QStringLiteral("ID INTEGER"), QStringLiteral("BALANCE INTEGER"), QStringLiteral("DATA ANY")})
        .FStorage = QStringLiteral("STRICT");
    m.Table(QStringLiteral("CODE"), {QStringLiteral("ID TEXT"), QStringLiteral("LABEL TEXT")}).FStorage =
        QStringLiteral("WITHOUT ROWID");
    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter s(m.D, options);
    // The main page must be selected before Generate, since the scripter works from the selected
    // page.
    s.SelectPage(*m.D.DesignPages()->MainPage());
    s.Generate();
    ASSERT_TRUE(s.Warnings().isEmpty()) << s.Warnings().join(u'\n').toStdString();
    QTemporaryDir dir;
    const TSqlite db(dir.filePath(QStringLiteral("today.db")));
    const TRunResult created = db.Run(s.CreateSQL());
    // On failure the generated create script is printed next to the error.
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString() << s.CreateSQL().toStdString();
    EXPECT_EQ(db.Query(QStringLiteral("SELECT name || ' ' || strict || ' ' || wr FROM pragma_table_list "
                                      "WHERE schema = 'main' AND name NOT LIKE 'sqlite_%' ORDER BY name;")),
              (QStringList{QStringLiteral("ACCOUNT 1 0"), QStringLiteral("CODE 0 1")}));
    // 'any' is accepted because DATA is declared ANY.
    EXPECT_EQ(db.Run(QStringLiteral("INSERT INTO \"ACCOUNT\" VALUES (1, 10, 'any');")).ExitCode, 0);
    EXPECT_NE(db.Run(QStringLiteral("INSERT INTO \"ACCOUNT\" VALUES (2, 'ten', 1);")).ExitCode, 0)
        << "a STRICT table takes no text in an INTEGER column";
}
