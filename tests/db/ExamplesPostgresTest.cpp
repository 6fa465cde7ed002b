// The shop example's scripts for each PostgreSQL schema on the private server: the create script runs
// unedited, the catalog then holds what the model says, and the drop script leaves the database empty.
#include "ExampleCatalog.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace examples;

namespace {

// psql against one database of the server named by ENTIVA_PG_*; values never enter the SQL text.
class TPsql {
public:
    // FDatabase is the database each run connects to unless the caller names another one.
    explicit TPsql(QString ADatabase) : FDatabase(std::move(ADatabase)) {}

    // SetUp and TearDown pass "postgres" here, because a database cannot be created or dropped
    // over a connection to itself.
    TRunResult Run(const QString& SQL, const QString& Database = QString()) const {
        // The password reaches psql through PGPASSWORD instead of its arguments, and
        // PGCLIENTENCODING makes the session talk UTF-8.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("ENTIVA_PG_PASSWORD"));
        env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
        // -X skips any psqlrc and -At prints unaligned rows with no headings, so each row is one
        // line. ON_ERROR_STOP=1 makes psql stop at the first error and exit nonzero, which gives
        // ExitCode its meaning.
        return RunProgram(QStringLiteral("psql"),
                          {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                           QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                           qEnvironmentVariable("ENTIVA_PG_HOST"), QStringLiteral("-p"),
                           qEnvironmentVariable("ENTIVA_PG_PORT"), QStringLiteral("-U"),
                           qEnvironmentVariable("ENTIVA_PG_USER"), QStringLiteral("-d"),
                           Database.isEmpty() ? FDatabase : Database},
                          SQL, env);
    }
    // Query passes the run's result to QueryLines together with the SQL.
    QStringList Query(const QString& SQL) const { return QueryLines(Run(SQL), SQL); }

private:
    QString FDatabase;
};

// PostgreSQL's spelling of the model's types (format_type) and defaults (casts removed).
QString PgType(const TColumn& C) {
    // The type is lowered because format_type returns lower-case names.
    QString type = C.ScriptValue(QStringLiteral("DATA_TYPE")).toLower();
    // Examples: "varchar(100)" becomes "character varying(100)" and "char(2)" becomes
    // "character(2)". A serial column shows as its integer type, since its sequence appears only
    // in the default. Only a bare "timestamp" gains "without time zone".
    static const std::pair<QRegularExpression, QString> rewrites[] = {
        {QRegularExpression(QStringLiteral("^varchar")), QStringLiteral("character varying")},
        {QRegularExpression(QStringLiteral("^char\\b")), QStringLiteral("character")},
        {QRegularExpression(QStringLiteral("^bigserial$")), QStringLiteral("bigint")},
        {QRegularExpression(QStringLiteral("^serial$")), QStringLiteral("integer")},
        {QRegularExpression(QStringLiteral("^timestamp$")), QStringLiteral("timestamp without time zone")},
    };
    // The rewrites apply in order. The \b keeps the char rule off the "character varying" the
    // first rule just produced, because "char" there is followed by "a".
    for (const auto& [re, by] : rewrites)
        type.replace(re, by);
    return type;
}

QString PgDefault(const TColumn& C) {
    // DataTypeDef ending in SERIAL covers both SERIAL and BIGSERIAL. PostgreSQL names the implicit
    // sequence table_column_seq and quotes it because it is upper case, so ORDERS.ID becomes
    // nextval('"ORDERS_ID_seq"'); the ::regclass cast is stripped later on both sides.
    if (C.DataTypeDef().endsWith(QStringLiteral("SERIAL")))
        return QStringLiteral("nextval('\"") + C.TableData()->Name() + u'_' + C.GetName() +
               QStringLiteral("_seq\"')");
    const QString value = C.ScriptValue(QStringLiteral("DEFAULT"));
    // The server shows boolean defaults in lower case.
    return value == u"TRUE" || value == u"FALSE" ? value.toLower() : value;
}

// The model's defaults as PostgreSQL shows them: lower case (keywords), literals without their casts.
QStringList DefaultsWithoutCasts(QStringList Lines) {
    // The optional word covers the two-word type names, so "'NEW'::character varying" and
    // "0::double precision" both lose their whole cast.
    static const QRegularExpression cast(QStringLiteral("::[a-z_]+( varying| precision)?"));
    for (QString& line : Lines) {
        // Only the text after " DEFAULT " is edited; 9 is the length of that marker, so the marker
        // itself is kept.
        const qsizetype at = line.indexOf(QStringLiteral(" DEFAULT "));
        if (at >= 0) line = line.left(at + 9) + line.mid(at + 9).remove(cast);
    }
    return Lines;
}

// All catalog queries are limited to the public schema, where the scripts create their objects.
constexpr const char* kSchemaFilter = "n.nspname = 'public'";

// Each case is one PostgreSQL schema of the example and the string rules its scripts need.
struct TPgCase {
    const char* Schema;
    // The schema writes for servers that read backslash escapes in every string unless told
    // otherwise (PostgreSQL before 9.1): its scripts run here under those rules.
    bool BackslashStrings;
};

// Hostile: every comment of the model is one of HostileComments().
class PostgresExample : public ::testing::TestWithParam<std::tuple<TPgCase, bool>> {
protected:
    void SetUp() override {
        RequireServer("ENTIVA_PG_HOST", "PostgreSQL");
        // Returning before FCreated is set means TearDown connects nowhere when the server is
        // missing.
        if (IsSkipped() || HasFatalFailure()) return;
        FName = ScratchName();
        // The scratch name needs no escaping inside the double quotes.
        const TRunResult r = TPsql(FName).Run(QStringLiteral("CREATE DATABASE \"%1\";").arg(FName),
                                              QStringLiteral("postgres"));
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        // FCreated is set only after the database exists, so TearDown drops only what this test
        // made.
        FCreated = true;
    }
    void TearDown() override {
        if (FCreated)
            TPsql(FName).Run(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE);").arg(FName),
                             QStringLiteral("postgres"));
    }

    QString FName; // made of a fixed prefix and hex digits only
    bool FCreated = false;
};

} // namespace

// Each case creates, inspects, exercises and drops the example in its own scratch database.
TEST_P(PostgresExample, CreateScriptBuildsTheModelAndDropScriptRemovesIt) {
    const auto& [param, hostile] = GetParam();
    const TExample e(QString::fromLatin1(param.Schema), hostile);
    ASSERT_TRUE(e.Warnings.isEmpty()) << e.Warnings.join(u'\n').toStdString();
    const TPsql db(FName);
    // The setting is sent in the same psql input as the script, so it holds for the session that
    // runs it; the newer schemas get nothing extra.
    const QString rules =
        param.BackslashStrings ? QStringLiteral("SET standard_conforming_strings = off;\n") : QString();
    const TRunResult created = db.Run(rules + e.Create);
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString();

    // relkind 'r' keeps plain tables, attnum > 0 skips system columns, and dropped columns are
    // left out. The casts pg_get_expr prints are stripped with the same pattern
    // DefaultsWithoutCasts applies to the expected lines.
    EXPECT_EQ(
        db.Query(QStringLiteral(
                     "SELECT c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || "
                     "CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE ' NULL' END || "
                     "COALESCE(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), '') "
                     "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                     "JOIN pg_namespace n ON n.oid = c.relnamespace "
                     "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                     "WHERE c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped AND %1;")
                     .arg(QLatin1String(kSchemaFilter)))
            .replaceInStrings(QRegularExpression(QStringLiteral("::[a-z_]+( varying| precision)?")),
                              QString()),
        DefaultsWithoutCasts(ExpectedColumns(e, {PgType, PgDefault})));

    // Keys by kind; the primary key and unique constraint columns in key order.
    const QString keyColumns = QStringLiteral(
        "(SELECT string_agg(a.attname, ',' ORDER BY k.ord) FROM unnest(%1) WITH ORDINALITY k(attnum, ord) "
        "JOIN pg_attribute a ON a.attrelid = %2 AND a.attnum = k.attnum)");
    // keyColumns is filled with the key array and its relation. unnest WITH ORDINALITY keeps the
    // array order, so a conkey of {3,1} lists column 3 before column 1.
    QStringList keys =
        db.Query(QStringLiteral(
                     "SELECT c.relname || CASE o.contype WHEN 'p' THEN ' PRIMARY KEY (' ELSE ' UNIQUE (' END "
                     "|| %1 || ')' FROM pg_constraint o JOIN pg_class c ON c.oid = o.conrelid "
                     "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE o.contype IN ('p', 'u') AND %2;")
                     .arg(keyColumns.arg(QStringLiteral("o.conkey"), QStringLiteral("o.conrelid")),
                          QLatin1String(kSchemaFilter)));
    // Only indexes that no constraint owns are listed here. pg_get_indexdef with a column number
    // gives that key column's text; bit 1 of indoption marks DESC, and indoption is zero-based,
    // hence k - 1. indnkeyatts leaves out INCLUDE columns.
    keys += db.Query(
        QStringLiteral(
            "SELECT t.relname || ' INDEX ' || i.relname || CASE WHEN x.indisunique THEN ' UNIQUE' "
            "ELSE '' END || ' (' || (SELECT string_agg(pg_get_indexdef(x.indexrelid, k, false) || "
            "CASE WHEN x.indoption[k - 1] & 1 = 1 THEN ' DESC' ELSE '' END, ',' ORDER BY k) FROM "
            "generate_series(1, x.indnkeyatts) k) || ')' "
            "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
            "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE %1 AND NOT EXISTS "
            "(SELECT 1 FROM pg_constraint o WHERE o.conindid = x.indexrelid);")
            .arg(QLatin1String(kSchemaFilter)));
    // pg_get_indexdef quotes upper-case names, for example "ORDER_NO" with quotes, while relname
    // and attname come back bare; removing every quote makes both spell names alike.
    keys.replaceInStrings(QStringLiteral("\""), QString());
    // The two queries each return rows in the server's order; sorting makes the comparison
    // independent of both.
    EXPECT_EQ(Sorted(keys), ExpectedKeys(e));

    // Each rule letter is spelled out, and NO ACTION stays distinct from RESTRICT.
    EXPECT_EQ(
        db.Query(
            QStringLiteral(
                "SELECT c.relname || ' (' || %1 || ') -> ' || p.relname || ' (' || %2 || ') ON UPDATE ' || "
                "%3 || ' ON DELETE ' || %4 FROM pg_constraint o JOIN pg_class c ON c.oid = o.conrelid "
                "JOIN pg_class p ON p.oid = o.confrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE o.contype = 'f' AND %5;")
                .arg(
                    keyColumns.arg(QStringLiteral("o.conkey"), QStringLiteral("o.conrelid")),
                    keyColumns.arg(QStringLiteral("o.confkey"), QStringLiteral("o.confrelid")),
                    QStringLiteral("CASE o.confupdtype WHEN 'a' THEN 'NO ACTION' WHEN 'r' THEN 'RESTRICT' "
                                   "WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' ELSE 'SET DEFAULT' END"),
                    QStringLiteral("CASE o.confdeltype WHEN 'a' THEN 'NO ACTION' WHEN 'r' THEN 'RESTRICT' "
                                   "WHEN 'c' THEN 'CASCADE' WHEN 'n' THEN 'SET NULL' ELSE 'SET DEFAULT' END"),
                    QLatin1String(kSchemaFilter))),
        ExpectedForeignKeys(e));

    // Named table checks keep their names; a column check gets PostgreSQL's name for it.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT c.relname || ' ' || o.conname FROM pg_constraint o JOIN pg_class c "
                                "ON c.oid = o.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE o.contype = 'c' AND %1;")
                     .arg(QLatin1String(kSchemaFilter))),
        ExpectedChecks(e, [](const QString& t, const QString& c) -> QString {
            // This is the name PostgreSQL gives an unnamed column check, for example
            // ORDERS_STATUS_check.
            return t + u'_' + c + QStringLiteral("_check");
        }));

    // tgisinternal excludes the triggers the server creates for foreign keys, leaving only the
    // script's own triggers.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT c.relname || ' ' || g.tgname FROM pg_trigger g JOIN pg_class c ON "
                                "c.oid = g.tgrelid WHERE NOT g.tgisinternal;")),
        ExpectedTriggers(e));
    // Each view becomes "VIEW NAME (a,b)", with its columns in attnum order.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT 'VIEW ' || c.relname || ' (' || string_agg(a.attname, ',' ORDER BY "
                                "a.attnum) || ')' FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                "c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 "
                                "WHERE c.relkind = 'v' AND %1 GROUP BY c.relname;")
                     .arg(QLatin1String(kSchemaFilter))),
        ExpectedViews(e));

    // Every comment of the model, quotes and all.
    EXPECT_EQ(
        db.Query(
            QStringLiteral(
                "SELECT CASE c.relkind WHEN 'r' THEN 'TABLE ' WHEN 'v' THEN 'VIEW ' ELSE 'INDEX ' END || "
                "c.relname || ' ' || d.description FROM pg_description d JOIN pg_class c ON c.oid = d.objoid "
                "AND d.classoid = 'pg_class'::regclass AND d.objsubid = 0 JOIN pg_namespace n ON n.oid = "
                "c.relnamespace WHERE c.relkind IN ('r', 'v', 'i') AND %1 UNION ALL "
                "SELECT 'COLUMN ' || c.relname || '.' || a.attname || ' ' || d.description FROM "
                "pg_description d "
                "JOIN pg_class c ON c.oid = d.objoid AND d.classoid = 'pg_class'::regclass JOIN pg_attribute "
                "a ON "
                "a.attrelid = c.oid AND a.attnum = d.objsubid JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE d.objsubid > 0 AND %1;")
                .arg(QLatin1String(kSchemaFilter))),
        ExpectedComments(e));
    // Sequences ending in _seq are left out, since serial columns create those; \_ makes the
    // underscore literal in LIKE. What remains must be exactly one sequence, starting at 100000
    // and not cycling.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT sequencename || ' ' || start_value || ' ' || cycle FROM pg_sequences "
                                "WHERE schemaname = 'public' AND sequencename NOT LIKE '%\\_seq';")),
        QStringList{QStringLiteral("SEQ_ORDER_NO 100000 false")});
    // Each function in public is listed with its comment and compared with the model's routine
    // comments.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT p.proname || ' ' || obj_description(p.oid, 'pg_proc') FROM pg_proc p "
                                "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE %1;")
                     .arg(QLatin1String(kSchemaFilter))),
        e.RoutineComments());

    // The triggers work: an update stamps the product and logs a status change.
    const TRunResult used = db.Run(QStringLiteral(
        "INSERT INTO \"COUNTRY\" VALUES ('DE', 'Germany');\n"
        "INSERT INTO \"CUSTOMER\" (\"EMAIL\", \"NAME\") VALUES ('a@example.org', 'Ann');\n"
        "INSERT INTO \"ORDERS\" (\"CUSTOMER_ID\") VALUES (1);\n"
        "UPDATE \"ORDERS\" SET \"STATUS\" = 'PAID';\n"
        "SELECT \"ORDER_NO\" || ' ' || \"OLD_STATUS\" || '>' || \"NEW_STATUS\" FROM \"ORDER_AUDIT\" "
        "JOIN \"ORDERS\" o ON o.\"ID\" = \"ORDER_ID\";"));
    // The order insert names customer 1, so it succeeds only if the customer's serial key began at
    // 1.
    EXPECT_EQ(used.ExitCode, 0) << used.Err.toStdString();
    // The insert gives no ORDER_NO, so it must receive SEQ_ORDER_NO's first value 100000, which
    // yields "100000 NEW>PAID".
    EXPECT_EQ(used.Out, QStringLiteral("100000 NEW>PAID"));

    const TRunResult dropped = db.Run(e.Drop);
    // A failed drop stops the test before the emptiness check.
    ASSERT_EQ(dropped.ExitCode, 0) << dropped.Err.toStdString();
    // pg_class covers tables, views, indexes and sequences, and pg_proc covers functions, so both
    // counts must be 0 once the script has dropped everything.
    EXPECT_EQ(db.Query(QStringLiteral(
                           "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE %1 UNION ALL SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON "
                           "n.oid = p.pronamespace WHERE %1;")
                           .arg(QLatin1String(kSchemaFilter))),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}

// Four schemas, each with plain and with hostile comments, give eight cases.
INSTANTIATE_TEST_SUITE_P(
    Schemas, PostgresExample,
    ::testing::Combine(::testing::Values(TPgCase{"POSTGRESQL7", true}, TPgCase{"POSTGRESQL8", true},
                                         TPgCase{"POSTGRESQL9", false}, TPgCase{"POSTGRESQL12", false}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TPgCase, bool>>& info) {
        // The name suffix is added only for the hostile run, for example
        // POSTGRESQL12_HostileComments.
        return std::string(std::get<0>(info.param).Schema) +
               (std::get<1>(info.param) ? "_HostileComments" : "");
    });
