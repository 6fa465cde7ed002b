// The PostgreSQL reader on the private PostgreSQL server: a database with every object kind, and
// Sakila, compared with what PostgreSQL's own catalog says through psql.
#include "CatalogTestUtils.h"
#include "foundation/TextFile.h"

#include <QRandomGenerator>

using namespace catalogtest;

namespace {

// What the server's catalog holds, as the lines of Lines(), through psql and the information schema
// where it says enough.
const char* const kExpectedLines = R"SQL(
CREATE TEMP VIEW ns AS SELECT oid, nspname FROM pg_namespace
 WHERE nspname NOT IN ('pg_catalog', 'information_schema') AND nspname NOT LIKE 'pg\_toast%' AND nspname NOT LIKE 'pg\_temp%';
SELECT 'TABLE ' || t.table_schema || '.' || t.table_name || '|' ||
       coalesce(obj_description((quote_ident(t.table_schema) || '.' || quote_ident(t.table_name))::regclass, 'pg_class'), '')
  FROM information_schema.tables t WHERE t.table_type = 'BASE TABLE' AND t.table_schema IN (SELECT nspname FROM ns)
UNION ALL
SELECT 'COLUMN ' || c.table_schema || '.' || c.table_name || '.' || c.column_name || '|' ||
       format_type(a.atttypid, a.atttypmod) || '|' || CASE c.is_nullable WHEN 'YES' THEN 'NULL' ELSE 'NOT NULL' END || '|' ||
       coalesce(c.column_default, '') || '|' || coalesce(col_description(a.attrelid, a.attnum), '')
  FROM information_schema.columns c JOIN information_schema.tables t USING (table_schema, table_name)
  JOIN pg_attribute a ON a.attrelid = (quote_ident(c.table_schema) || '.' || quote_ident(c.table_name))::regclass
   AND a.attname = c.column_name
 WHERE t.table_type = 'BASE TABLE' AND c.table_schema IN (SELECT nspname FROM ns)
UNION ALL
SELECT CASE tc.constraint_type WHEN 'PRIMARY KEY' THEN 'PK ' ELSE 'UNIQUE ' END || tc.table_schema || '.' || tc.table_name ||
       '|' || tc.constraint_name || '|' || string_agg(k.column_name, ',' ORDER BY k.ordinal_position)
  FROM information_schema.table_constraints tc JOIN information_schema.key_column_usage k
    ON k.constraint_schema = tc.constraint_schema AND k.constraint_name = tc.constraint_name AND k.table_name = tc.table_name
 WHERE tc.constraint_type IN ('PRIMARY KEY', 'UNIQUE') AND tc.table_schema IN (SELECT nspname FROM ns)
 GROUP BY tc.constraint_type, tc.table_schema, tc.table_name, tc.constraint_name
UNION ALL
SELECT 'INDEX ' || n.nspname || '.' || c.relname || '|' || i.relname || '|' || CASE WHEN x.indisunique THEN 'UNIQUE' ELSE '' END || '|' ||
       (SELECT string_agg(coalesce(a.attname, pg_get_indexdef(x.indexrelid, k, true)) ||
                          CASE WHEN x.indoption[k - 1] & 1 = 1 THEN ' DESC' ELSE '' END, ',' ORDER BY k)
          FROM generate_series(1, x.indnkeyatts) k
          LEFT JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[k - 1] AND x.indkey[k - 1] <> 0)
  FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid JOIN pg_class i ON i.oid = x.indexrelid JOIN ns n ON n.oid = c.relnamespace
 WHERE c.relkind IN ('r', 'p') AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid AND k.contype IN ('p', 'u'))
UNION ALL
SELECT 'FK ' || k.table_schema || '.' || k.table_name || '|' || rc.constraint_name || '|' ||
       string_agg(k.column_name, ',' ORDER BY k.ordinal_position) || '|' || u.table_schema || '.' || u.table_name || '|' ||
       string_agg(u.column_name, ',' ORDER BY k.ordinal_position) || '|' || rc.update_rule || '|' || rc.delete_rule
  FROM information_schema.referential_constraints rc
  JOIN information_schema.key_column_usage k ON k.constraint_schema = rc.constraint_schema AND k.constraint_name = rc.constraint_name
  JOIN information_schema.key_column_usage u ON u.constraint_schema = rc.unique_constraint_schema
   AND u.constraint_name = rc.unique_constraint_name AND u.ordinal_position = k.position_in_unique_constraint
 WHERE k.table_schema IN (SELECT nspname FROM ns)
 GROUP BY k.table_schema, k.table_name, rc.constraint_name, u.table_schema, u.table_name, rc.update_rule, rc.delete_rule
UNION ALL
SELECT 'CHECK ' || n.nspname || '.' || c.relname || '|' || k.conname || '|' ||
       trim(regexp_replace(regexp_replace(pg_get_constraintdef(k.oid, true), '^CHECK \((.*)\)$', '\1'), '\s+', ' ', 'g'))
  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN ns n ON n.oid = c.relnamespace WHERE k.contype = 'c'
UNION ALL
SELECT 'TRIGGER ' || n.nspname || '.' || c.relname || '|' || t.tgname || '|' ||
       CASE WHEN t.tgtype & 64 <> 0 THEN 'INSTEAD OF' WHEN t.tgtype & 2 <> 0 THEN 'BEFORE' ELSE 'AFTER' END || '|' ||
       concat_ws(' OR ', CASE WHEN t.tgtype & 4 <> 0 THEN 'INSERT' END, CASE WHEN t.tgtype & 16 <> 0 THEN 'UPDATE' END,
                 CASE WHEN t.tgtype & 8 <> 0 THEN 'DELETE' END, CASE WHEN t.tgtype & 32 <> 0 THEN 'TRUNCATE' END)
  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN ns n ON n.oid = c.relnamespace WHERE NOT t.tgisinternal
UNION ALL
SELECT 'VIEW ' || n.nspname || '.' || c.relname || '|' ||
       (SELECT string_agg(a.attname, ',' ORDER BY a.attnum) FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped) ||
       '|' || coalesce(obj_description(c.oid, 'pg_class'), '')
  FROM pg_class c JOIN ns n ON n.oid = c.relnamespace WHERE c.relkind IN ('v', 'm')
UNION ALL
SELECT 'ROUTINE ' || n.nspname || '.' || p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ')|' ||
       CASE p.prokind WHEN 'p' THEN 'PROCEDURE' WHEN 'a' THEN 'AGGREGATE' ELSE 'FUNCTION' END
  FROM pg_proc p JOIN ns n ON n.oid = p.pronamespace
UNION ALL
SELECT 'SEQUENCE ' || s.schemaname || '.' || s.sequencename || '|CACHE=' || s.cache_size || ';CYCLE=' ||
       CASE WHEN s.cycle THEN 'CYCLE' ELSE '' END || ';INCREMENT=' || s.increment_by || ';MAXVALUE=' || s.max_value ||
       ';MINVALUE=' || s.min_value || ';START=' || s.start_value
  FROM pg_sequences s WHERE s.schemaname IN (SELECT nspname FROM ns)
   AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = (quote_ident(s.schemaname) || '.' || quote_ident(s.sequencename))::regclass AND d.deptype = 'i')
UNION ALL
SELECT 'DOMAIN ' || d.domain_schema || '.' || d.domain_name || '|' || format_type(t.typbasetype, t.typtypmod) || '|' ||
       CASE WHEN t.typnotnull THEN 'NOT NULL' ELSE 'NULL' END || '|' || coalesce(d.domain_default, '') || '|' ||
       coalesce((SELECT string_agg(trim(regexp_replace(pg_get_constraintdef(k.oid, true), '^CHECK \((.*)\)$', '\1')), ' AND ')
                   FROM pg_constraint k WHERE k.contypid = t.oid), '')
  FROM information_schema.domains d JOIN pg_type t ON t.typname = d.domain_name
  JOIN pg_namespace n ON n.oid = t.typnamespace AND n.nspname = d.domain_schema
 WHERE d.domain_schema IN (SELECT nspname FROM ns);
)SQL";

// Each test gets a database of its own on the server named by ENTIVA_PG_HOST. It is created in
// SetUp and dropped in TearDown, so fixture scripts never meet the objects of another test or an
// earlier run. The reader's session opens only when a test first asks for it, after the test has
// loaded its script through psql.
class PostgresCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        // RequireServer can skip the test or fail it fatally. Either way, SetUp returns before
        // creating anything, so FCreated stays false and TearDown drops nothing.
        RequireServer("ENTIVA_PG_HOST", "PostgreSQL");
        if (IsSkipped() || HasFatalFailure()) return;
        // A random 32-bit number is written as eight hex digits padded with zeros. For example,
        // 0x1a2b gives entiva_t_catalog_00001a2b, so two runs on one server do not pick the same
        // database.
        FName = QStringLiteral("entiva_t_catalog_%1")
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // The new database cannot be the target of the connection before it exists, so the
        // statement runs in the postgres database. The name is quoted to keep it exactly as
        // written.
        Psql(QStringLiteral("CREATE DATABASE \"%1\";").arg(FName), QStringLiteral("postgres"));
        // Set only after CREATE DATABASE has returned, so a failed create is never followed by a
        // DROP of a database this test did not make.
        FCreated = true;
    }
    void TearDown() override {
        // The reader's connection is closed first, because PostgreSQL will not drop a database
        // while a session is connected to it.
        FSession.reset();
        if (FCreated) Psql(QStringLiteral("DROP DATABASE \"%1\";").arg(FName), QStringLiteral("postgres"));
    }
    // Runs Sql through the psql client and returns its output lines. An empty Database means the
    // test's own database; a named one such as postgres is used to create and drop it.
    QStringList Psql(const QString& Sql, const QString& Database = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password goes through the environment so psql never stops to prompt for one.
        env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("ENTIVA_PG_PASSWORD"));
        // Output is in UTF8 so names such as "Shop Ünï" come back the way the catalog reader sees
        // them.
        env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
        // -X skips the user's psqlrc and -q drops success notices. -At prints unaligned rows
        // without headers, so each row is one line shaped as Lines() writes it. ON_ERROR_STOP=1
        // ends the run at the first failing statement.
        return ClientLines(QStringLiteral("psql"),
                           {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                            qEnvironmentVariable("ENTIVA_PG_HOST"), QStringLiteral("-p"),
                            qEnvironmentVariable("ENTIVA_PG_PORT"), QStringLiteral("-U"),
                            qEnvironmentVariable("ENTIVA_PG_USER"), QStringLiteral("-d"),
                            Database.isEmpty() ? FName : Database},
                           Sql, env);
    }
    // Opens a QPSQL session to this test's database on the first call and returns that same
    // session afterwards. A test that never reads the catalog opens no connection.
    TDbSession& Session() {
        if (!FSession) {
            FSession = std::make_unique<TDbSession>();
            TConnectParams p;
            p.Driver = QStringLiteral("QPSQL");
            p.Host = qEnvironmentVariable("ENTIVA_PG_HOST");
            // toInt gives 0 when ENTIVA_PG_PORT is unset or is not a number.
            p.Port = qEnvironmentVariable("ENTIVA_PG_PORT").toInt();
            p.Database = FName;
            p.User = qEnvironmentVariable("ENTIVA_PG_USER");
            p.Password = qEnvironmentVariable("ENTIVA_PG_PASSWORD");
            FSession->Open(p);
        }
        return *FSession;
    }
    // The reader's lines and the server's, kind by kind, so that a difference names its kind.
    void ExpectCatalogAsServerSays(const TRead& Read) {
        // The errors are joined one per line into the failure message, but the kind-by-kind
        // comparison below still runs when the read reported errors.
        EXPECT_TRUE(Read.Result.Ok()) << Read.Result.Errors.join(u'\n').toStdString();
        const QStringList actual = Lines(*Read.Catalog);
        // kExpectedLines runs in one psql session in the test's database. Its temporary view ns
        // lists the schemas other than pg_catalog, information_schema and the toast and temp
        // schemas, and it lasts only for that session.
        const QStringList expected = Psql(QString::fromUtf8(kExpectedLines));
        // Lines of any kind not named in this list are compared on neither side.
        for (const char* kind : {"TABLE ", "COLUMN ", "PK ", "UNIQUE ", "INDEX ", "FK ", "CHECK ", "TRIGGER ",
                                 "VIEW ", "ROUTINE ", "SEQUENCE ", "DOMAIN "})
            EXPECT_EQ(Kind(actual, QString::fromLatin1(kind)), Kind(expected, QString::fromLatin1(kind)))
                << kind;
    }

    // The random database name made in SetUp. Psql and Session both connect to it.
    QString FName;
    bool FCreated = false;
    // Held by pointer so that TearDown can close the connection before dropping the database.
    std::unique_ptr<TDbSession> FSession;
};

TEST_F(PostgresCatalog, ReadsEveryKindAsTheServerHoldsIt) {
    // The fixture script goes in through psql before Session() is first called, so the reader sees
    // every object the script made.
    Psql(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_postgres.sql")));
    // There is no schema filter, so every schema of the test's database is read.
    const TRead read = ReadCatalog(Session(), TCatalogId::PostgreSQL9);
    ExpectCatalogAsServerSays(read);

    const TCatalogAdo& c = *read.Catalog;
    // The owner and table name are given as stored, with their spaces and accented letters, not as
    // quoted SQL.
    const TCatalogTable* orders =
        c.GetCatalogTable({QStringLiteral("Shop Ünï"), QStringLiteral("orders"), {}});
    ASSERT_TRUE(orders);
    // Index columns in key order beyond the tenth, expressions, DESC and INCLUDE.
    const TCatalogIndex* wide = orders->FIndexes.Find(QStringLiteral("ix orders wide"));
    ASSERT_TRUE(wide);
    // The index has twelve key columns. value(10) is the eleventh, which must read as DESC.
    EXPECT_EQ(wide->FColumns.size(), 12);
    EXPECT_EQ(wide->FKeyOrder.value(10), QStringLiteral("DESC"));
    // INCLUDE columns and a partial index's WHERE clause are kept as TAG=value options, not as key
    // columns.
    EXPECT_EQ(orders->FIndexes.Find(QStringLiteral("ix_include"))->FOptions,
              QStringList{QStringLiteral("INCLUDE=qty")});
    EXPECT_EQ(orders->FIndexes.Find(QStringLiteral("ix_include"))->FComment,
              QStringLiteral("Covers quantities"));
    // The access method of ix_hash is read into FIndexType as HASH.
    EXPECT_EQ(orders->FIndexes.Find(QStringLiteral("ix_hash"))->FIndexType, QStringLiteral("HASH"));
    EXPECT_EQ(orders->FIndexes.Find(QStringLiteral("ix_expr"))->FOptions,
              QStringList{QStringLiteral("WHERE=qty > 1")});
    // Constraints of the same name on two tables stay apart.
    EXPECT_EQ(orders->FCheckConstraints.Find(QStringLiteral("ck_same"))->FDefinition,
              QStringLiteral("qty < 1000"));
    // The id column of orders must read as auto-incrementing.
    EXPECT_TRUE(orders->FColumns.Find(QStringLiteral("id"))->FAutoIncrement);
    // The generated column doubled keeps its expression, qty * 2, as its STATEMENT property.
    EXPECT_EQ(orders->FColumns.Find(QStringLiteral("doubled"))
                  ->FDataTypeProperties.Value(QStringLiteral("STATEMENT")),
              QStringLiteral("qty * 2"));
    // A column of a domain type keeps the domain's name, positive_money, as its data type.
    EXPECT_EQ(orders->FColumns.Find(QStringLiteral("total"))->FDataType, QStringLiteral("positive_money"));
    const TCatalogTable* customer =
        c.GetCatalogTable({QStringLiteral("Shop Ünï"), QStringLiteral("Customer \"Quoted\""), {}});
    ASSERT_TRUE(customer);
    // The identity column id must read as auto-incrementing, with BY DEFAULT as its IDENTITYTYPE
    // property.
    const TCatalogColumn& id = *customer->FColumns.Find(QStringLiteral("id"));
    EXPECT_TRUE(id.FAutoIncrement);
    EXPECT_EQ(id.FDataTypeProperties.Value(QStringLiteral("IDENTITYTYPE")), QStringLiteral("BY DEFAULT"));
    // Looked up by its accented name as stored. It reads as VARCHAR with a LENGTH property of
    // "40", kept as text.
    const TCatalogColumn& name = *customer->FColumns.Find(QStringLiteral("Näme"));
    EXPECT_EQ(name.FDataType, QStringLiteral("VARCHAR"));
    EXPECT_EQ(name.FDataTypeProperties.Value(QStringLiteral("LENGTH")), QStringLiteral("40"));
    // The timestamp's fractional precision comes through as the PRECISION property, "3".
    EXPECT_EQ(customer->FColumns.Find(QStringLiteral("created"))
                  ->FDataTypeProperties.Value(QStringLiteral("PRECISION")),
              QStringLiteral("3"));
    // The column's collation comes through as the COLLATE property, C.
    EXPECT_EQ(customer->FColumns.Find(QStringLiteral("MixedCase"))
                  ->FDataTypeProperties.Value(QStringLiteral("COLLATE")),
              QStringLiteral("C"));
    // The key's pairs follow the referenced key.
    const TCatalogTable* lines = c.GetCatalogTable({QStringLiteral("other"), QStringLiteral("lines"), {}});
    // The source and target columns pair up position by position: line goes with y, and id goes
    // with x.
    const TCatalogForeignKey& pair = *lines->FForeignKeys.Find(QStringLiteral("fk_pair"));
    EXPECT_EQ(pair.FSourceCols, QStringList({QStringLiteral("line"), QStringLiteral("id")}));
    EXPECT_EQ(pair.FTargetCols, QStringList({QStringLiteral("y"), QStringLiteral("x")}));
    // FParentKey names the constraint of the referenced key, here the primary key orders_pkey.
    EXPECT_EQ(pair.FParentKey, QStringLiteral("orders_pkey"));
    // Overloaded routines are two, each with its own text; the sequence starts where it was told.
    const TCatalogRoutine* twiceText =
        c.GetCatalogRoutine({QStringLiteral("Shop Ünï"), QStringLiteral("twice"), QStringLiteral("v text")});
    ASSERT_TRUE(twiceText);
    EXPECT_TRUE(twiceText->FScript.contains(QStringLiteral("v || v")));
    EXPECT_EQ(c.GetCatalogRoutine(
                   {QStringLiteral("Shop Ünï"), QStringLiteral("twice"), QStringLiteral("v integer")})
                  ->FDescription,
              QStringLiteral("Doubles a number"));
    // The aggregate's key is its argument types alone, "text", and its script carries its state
    // function.
    EXPECT_TRUE(c.GetCatalogRoutine(
                     {QStringLiteral("Shop Ünï"), QStringLiteral("concat_all"), QStringLiteral("text")})
                    ->FScript.contains(QStringLiteral("SFUNC = textcat")));
    // START reads 1000, the value the sequence was told to start at.
    EXPECT_EQ(c.GetCatalogSequence({QStringLiteral("Shop Ünï"), QStringLiteral("Order No"), {}})
                  ->FProperties.Value(QStringLiteral("START")),
              QStringLiteral("1000"));
    // A trigger whose name has a space and capitals is found by that name, and its script carries
    // the name quoted.
    const TCatalogTrigger& touch = *orders->FTriggers.Find(QStringLiteral("Touch Orders"));
    EXPECT_EQ(touch.FComment, QStringLiteral("Fills the quantity"));
    EXPECT_TRUE(
        touch.FScript.startsWith(QStringLiteral("CREATE TRIGGER \"Touch Orders\" BEFORE INSERT OR UPDATE")));
    // A materialized view reads as a view whose script begins with CREATE MATERIALIZED VIEW.
    EXPECT_TRUE(c.GetCatalogView({QStringLiteral("other"), QStringLiteral("totals"), {}})
                    ->FScript.startsWith(QStringLiteral("CREATE MATERIALIZED VIEW other.totals AS")));
}

// Loads Sakila's PostgreSQL schema from ENTIVA_SAKILA_DIR, then checks the reader only against
// what the server itself says.
TEST_F(PostgresCatalog, ReadsSakilaAsTheServerHoldsIt) {
    Psql(ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR "/postgres-sakila-schema.sql")));
    ExpectCatalogAsServerSays(ReadCatalog(Session(), TCatalogId::PostgreSQL9));
}

// With the filter {"other"}, only that schema is read.
TEST_F(PostgresCatalog, ASchemaFilterReadsOnlyThoseSchemas) {
    Psql(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_postgres.sql")));
    const TRead read = ReadCatalog(Session(), TCatalogId::PostgreSQL9, {QStringLiteral("other")});
    EXPECT_TRUE(read.Result.Ok());
    QStringList tables;
    // Tables are collected in the order Tables() gives them, and the expected list below is
    // compared in that same order.
    for (const auto& t : read.Catalog->Tables())
        tables << t->FName.Qualified();
    EXPECT_EQ(tables, QStringList({QStringLiteral("other.lines"), QStringLiteral("other.orders")}));
    // No domain comes through either, although orders.total in "Shop Ünï" uses one.
    EXPECT_TRUE(read.Catalog->Domains().empty());
}

} // namespace
