// The shop example's scripts for each Firebird schema on the private Firebird server: the create
// script runs unedited in isql, the system tables then hold what the model says, the triggers fill
// keys and log changes, and the drop script leaves the database empty.
#include "ExampleCatalog.h"

#include <gtest/gtest.h>

using namespace examples;

namespace {

// isql against one database file of the server named by ENTIVA_FB_*; the credentials go through
// the environment, values never enter the SQL text.
class TIsql {
public:
    // The connection string joins host, port, data directory and file as host/port:directory/file,
    // the form isql takes for a database on a remote server; with host fb, port 3050, directory
    // /data and file x.fdb it reads "fb/3050:/data/x.fdb".
    explicit TIsql(QString AFile)
        : FDatabase(qEnvironmentVariable("ENTIVA_FB_HOST") + u'/' + qEnvironmentVariable("ENTIVA_FB_PORT") +
                    u':' + qEnvironmentVariable("ENTIVA_FB_DATA") + u'/' + AFile) {}

    // SetUp reads this to name the same file inside CREATE DATABASE, which has to run before any
    // connection to the file is possible.
    const QString& Database() const { return FDatabase; }

    // Without Connect the input itself creates or names the database.
    TRunResult Run(const QString& SQL, bool Connect = true) const {
        // The child starts from this process's whole environment, so PATH and the rest still reach
        // isql; only the two login variables are added to it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // isql reads ISC_USER and ISC_PASSWORD when no login is given on its command line, so
        // neither value shows up in the arguments or in the SQL input.
        env.insert(QStringLiteral("ISC_USER"), qEnvironmentVariable("ENTIVA_FB_USER"));
        env.insert(QStringLiteral("ISC_PASSWORD"), qEnvironmentVariable("ENTIVA_FB_PASSWORD"));
        // -q drops the interactive banner and -b makes isql stop at the first failing statement
        // with a nonzero exit code, which is what the ExitCode checks rely on; -ch sets the
        // connection character set.
        QStringList args{QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                         QStringLiteral("UTF8")};
        // Only the connected form names the file; the unconnected form starts isql unattached.
        if (Connect) args << FDatabase;
        // The SQL goes to the program as its input rather than as an argument.
        return RunProgram(QStringLiteral("isql-fb"), args, SQL, env);
    }
    QStringList Query(const QString& SQL) const {
        // Headings are switched off before the caller's SQL, so each output line holds only the
        // selected value; the SQL is also handed to QueryLines along with the result.
        return QueryLines(Run(QStringLiteral("SET HEADING OFF;\n") + SQL), SQL);
    }

private:
    QString FDatabase;
};

// The declared type of a column as the system tables describe it.
const char* const kType =
    "CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND f.RDB$FIELD_SUB_TYPE IN (1, 2) THEN "
    "IIF(f.RDB$FIELD_SUB_TYPE = 1, 'NUMERIC(', 'DECIMAL(') || f.RDB$FIELD_PRECISION || ',' || "
    "(-f.RDB$FIELD_SCALE) || ')' ELSE CASE f.RDB$FIELD_TYPE WHEN 7 THEN 'SMALLINT' WHEN 8 THEN 'INTEGER' "
    "WHEN 16 THEN 'BIGINT' WHEN 10 THEN 'FLOAT' WHEN 27 THEN 'DOUBLE PRECISION' WHEN 12 THEN 'DATE' "
    "WHEN 13 THEN 'TIME' WHEN 35 THEN 'TIMESTAMP' WHEN 23 THEN 'BOOLEAN' WHEN 14 THEN 'CHAR(' || "
    "f.RDB$CHARACTER_LENGTH || ')' "
    "WHEN 37 THEN 'VARCHAR(' || f.RDB$CHARACTER_LENGTH || ')' WHEN 261 THEN IIF(f.RDB$FIELD_SUB_TYPE = 1, "
    "'BLOB SUB_TYPE TEXT', 'BLOB') ELSE 'TYPE ' || f.RDB$FIELD_TYPE END END";

// The segments of an index, in order: "(c1,c2)" (LIST gives a blob, which isql shows by its id).
const char* const kSegments =
    "'(' || CAST((SELECT LIST(TRIM(s.RDB$FIELD_NAME), ',') FROM (SELECT s.RDB$FIELD_NAME FROM "
    "RDB$INDEX_SEGMENTS s WHERE s.RDB$INDEX_NAME = %1 ORDER BY s.RDB$FIELD_POSITION) s) AS VARCHAR(1000)) || "
    "')'";

// The %1 of kSegments is filled with an SQL expression rather than a literal name, so
// Segments("c.RDB$INDEX_NAME") correlates the subquery with the outer row c and yields, for
// example, "(CUSTOMER_ID,ORDER_NO)" for that row's index.
QString Segments(const char* IndexName) {
    return QString::fromLatin1(kSegments).arg(QLatin1String(IndexName));
}

// Each case is one Firebird schema of the example, plus whether its scripts are expected to store
// comments.
struct TFirebirdCase {
    const char* Schema;
    bool Comments; // COMMENT ON came with version 2
};

// Hostile: every comment of the model is one of HostileComments().
class FirebirdExample : public ::testing::TestWithParam<std::tuple<TFirebirdCase, bool>> {
protected:
    void SetUp() override {
        RequireServer("ENTIVA_FB_HOST", "Firebird");
        // Returning before FDb is set leaves it null, so TearDown drops nothing when the server is
        // missing.
        if (IsSkipped() || HasFatalFailure()) return;
        // The scratch name can sit inside single quotes in SQL without escaping.
        FDb = std::make_unique<TIsql>(ScratchName() + QStringLiteral(".fdb"));
        // CREATE DATABASE runs unattached because the file does not exist yet. FDb is already set
        // at this point, so TearDown still tries DROP DATABASE even when this assertion fails.
        const TRunResult r = FDb->Run(QStringLiteral("CREATE DATABASE '%1';").arg(FDb->Database()), false);
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    void TearDown() override {
        // DROP DATABASE attaches to the file and deletes it. Its result is ignored, so cleanup
        // never adds a failure, and it also runs after the body stopped on a failed assertion.
        if (FDb) FDb->Run(QStringLiteral("DROP DATABASE;"));
    }

    std::unique_ptr<TIsql> FDb; // the file name is a fixed prefix and hex digits only
};

} // namespace

// Each case runs the whole cycle on its own database: build the example, run its create script,
// compare the system tables with the model, exercise the triggers, run the drop script, and check
// that nothing of the user's is left.
TEST_P(FirebirdExample, CreateScriptBuildsTheModelAndDropScriptRemovesIt) {
    const auto& [param, hostile] = GetParam();
    const TExample e(QString::fromLatin1(param.Schema), hostile);
    // A warning from building the example ends the test before anything reaches the server.
    ASSERT_TRUE(e.Warnings.isEmpty()) << e.Warnings.join(u'\n').toStdString();
    const TIsql& db = *FDb;
    const TRunResult created = db.Run(e.Create);
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString();

    // For Firebird both the column type and the default are compared exactly as the schema's
    // DATA_TYPE and DEFAULT script values spell them; the MariaDB and PostgreSQL tests rewrite
    // these first.
    const TDialect firebird{[](const TColumn& c) { return c.ScriptValue(QStringLiteral("DATA_TYPE")); },
                            [](const TColumn& c) { return c.ScriptValue(QStringLiteral("DEFAULT")); }};
    // The system flag keeps out the RDB$ relations, and a null view BLR keeps out views, whose
    // columns are checked separately.
    const QString tables = QStringLiteral("r.RDB$SYSTEM_FLAG = 0 AND r.RDB$VIEW_BLR IS NULL");
    // Each column becomes "TABLE.COLUMN TYPE NULL|NOT NULL" plus its default source. A column's
    // own null flag and default win over those of its domain, and with neither it counts as
    // nullable. With no default, ' ' || NULL is NULL, so the COALESCE adds nothing.
    EXPECT_EQ(
        db.Query(
            QStringLiteral(
                "SELECT TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME) || ' ' || %1 || "
                "IIF(COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1, ' NOT NULL', ' NULL') || "
                "COALESCE(' ' || TRIM(CAST(COALESCE(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE) AS "
                "VARCHAR(500))), '') FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
                "rf.RDB$FIELD_SOURCE JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                "WHERE %2;")
                .arg(QLatin1String(kType), tables)),
        ExpectedColumns(e, firebird));

    // Keys; the indexes the server makes for constraints are not listed again. Index direction is
    // one for the whole index here, so no column shows one.
    QStringList keys = db.Query(
        QStringLiteral("SELECT TRIM(c.RDB$RELATION_NAME) || ' ' || TRIM(c.RDB$CONSTRAINT_TYPE) || ' ' || %1 "
                       "FROM RDB$RELATION_CONSTRAINTS c JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = "
                       "c.RDB$RELATION_NAME WHERE r.RDB$SYSTEM_FLAG = 0 AND c.RDB$CONSTRAINT_TYPE IN "
                       "('PRIMARY KEY', 'UNIQUE');")
            .arg(Segments("c.RDB$INDEX_NAME")));
    // NOT EXISTS drops the indexes behind constraints. Both IIF branches are cast to VARCHAR(8),
    // so the empty branch is not padded to the length of the 'UNIQUE ' literal.
    keys += db.Query(
        QStringLiteral(
            "SELECT TRIM(i.RDB$RELATION_NAME) || ' INDEX ' || TRIM(i.RDB$INDEX_NAME) || "
            "' ' || IIF(i.RDB$UNIQUE_FLAG = 1, CAST('UNIQUE ' AS VARCHAR(8)), CAST('' AS VARCHAR(8))) || %1 "
            "FROM RDB$INDICES i WHERE "
            "COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
            "RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = i.RDB$INDEX_NAME);")
            .arg(Segments("i.RDB$INDEX_NAME")));
    // The two queries each return rows in the server's order; sorting makes the comparison
    // independent of both row order and query order.
    EXPECT_EQ(Sorted(keys), ExpectedKeys(e));

    // NO ACTION is stored as RESTRICT.
    EXPECT_EQ(
        db.Query(
              QStringLiteral(
                  "SELECT TRIM(c.RDB$RELATION_NAME) || ' ' || %1 || ' -> ' || TRIM(p.RDB$RELATION_NAME) || "
                  "' ' || %2 || ' ON UPDATE ' || TRIM(f.RDB$UPDATE_RULE) || ' ON DELETE ' || "
                  "TRIM(f.RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS f JOIN RDB$RELATION_CONSTRAINTS c ON "
                  "c.RDB$CONSTRAINT_NAME = f.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS p ON "
                  "p.RDB$CONSTRAINT_NAME = f.RDB$CONST_NAME_UQ;")
                  .arg(Segments("c.RDB$INDEX_NAME"), Segments("p.RDB$INDEX_NAME")))
            .replaceInStrings(QStringLiteral("RESTRICT"), QStringLiteral("NO ACTION")),
        ExpectedForeignKeys(e));

    // Named table checks keep their names; column checks get the server's INTEG_n names.
    EXPECT_EQ(
        db.Query(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || ' ' || IIF(RDB$CONSTRAINT_NAME "
                                "STARTING WITH 'INTEG_', 'INTEG', TRIM(RDB$CONSTRAINT_NAME)) FROM "
                                "RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'CHECK';")),
        ExpectedChecks(e, [](const QString&, const QString&) -> QString { return QStringLiteral("INTEG"); }));
    // Triggers that enforce CHECK constraints appear in RDB$CHECK_CONSTRAINTS and are excluded
    // here, so only the triggers the script itself declares are compared.
    EXPECT_EQ(db.Query(QStringLiteral(
                  "SELECT TRIM(t.RDB$RELATION_NAME) || ' ' || TRIM(t.RDB$TRIGGER_NAME) FROM RDB$TRIGGERS t "
                  "WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                  "RDB$CHECK_CONSTRAINTS k WHERE k.RDB$TRIGGER_NAME = t.RDB$TRIGGER_NAME);")),
              ExpectedTriggers(e));
    // Each view becomes "VIEW NAME (a,b)", with the column names lowered and in field position
    // order; the LIST is cast for the same reason as in kSegments.
    EXPECT_EQ(
        db.Query(QStringLiteral(
            "SELECT 'VIEW ' || TRIM(r.RDB$RELATION_NAME) || ' (' || CAST((SELECT LIST(LOWER(TRIM("
            "x.RDB$FIELD_NAME)), ',') FROM (SELECT rf.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS rf WHERE "
            "rf.RDB$RELATION_NAME = r.RDB$RELATION_NAME ORDER BY rf.RDB$FIELD_POSITION) x) AS VARCHAR(1000)) "
            "|| ')' FROM RDB$RELATIONS r "
            "WHERE r.RDB$VIEW_BLR IS NOT NULL AND r.RDB$SYSTEM_FLAG = 0;")),
        ExpectedViews(e));

    // The Firebird 1.5 schema is expected to store no comments of any kind, and the 2 and 3
    // schemas comments of all four kinds.
    const TCommentKinds kinds{param.Comments, param.Comments, param.Comments, param.Comments};
    // Descriptions are gathered from tables and views, from columns of base tables only, and from
    // any index that has one; each blob is cast to VARCHAR(500) so isql prints its text.
    EXPECT_EQ(
        db.Query(
            QStringLiteral(
                "SELECT TRIM(IIF(r.RDB$VIEW_BLR IS NULL, 'TABLE', 'VIEW')) || ' ' || "
                "TRIM(r.RDB$RELATION_NAME) || ' ' "
                "|| CAST(r.RDB$DESCRIPTION AS VARCHAR(500)) FROM RDB$RELATIONS r WHERE r.RDB$SYSTEM_FLAG = 0 "
                "AND r.RDB$DESCRIPTION IS NOT NULL UNION ALL SELECT 'COLUMN ' || TRIM(rf.RDB$RELATION_NAME) "
                "|| '.' || TRIM(rf.RDB$FIELD_NAME) || ' ' || CAST(rf.RDB$DESCRIPTION AS VARCHAR(500)) FROM "
                "RDB$RELATION_FIELDS rf JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                "WHERE %1 AND rf.RDB$DESCRIPTION IS NOT NULL UNION ALL SELECT 'INDEX ' || "
                "TRIM(i.RDB$INDEX_NAME) || ' ' || CAST(i.RDB$DESCRIPTION AS VARCHAR(500)) FROM RDB$INDICES i "
                "WHERE i.RDB$DESCRIPTION IS NOT NULL;")
                .arg(tables)),
        ExpectedComments(e, kinds));

    // The keys come from generators through triggers; a status change is logged.
    const TRunResult used = db.Run(
        QStringLiteral("SET HEADING OFF;\n"
                       "INSERT INTO \"COUNTRY\" VALUES ('DE', 'Germany');\n"
                       "INSERT INTO \"CUSTOMER\" (\"EMAIL\", \"NAME\") VALUES ('a@example.org', 'Ann');\n"
                       "INSERT INTO \"ORDERS\" (\"CUSTOMER_ID\", \"ORDER_NO\") VALUES (1, 'A-1');\n"
                       "UPDATE \"ORDERS\" SET \"STATUS\" = 'PAID';\n"
                       "SELECT a.\"ORDER_ID\" || ' ' || a.\"OLD_STATUS\" || '>' || a.\"NEW_STATUS\" FROM "
                       "\"ORDER_AUDIT\" a;\n"
                       "COMMIT;"));
    // The order insert names customer 1, so it only succeeds if the customer trigger drew 1 as the
    // first key from its generator.
    EXPECT_EQ(used.ExitCode, 0) << used.Err.toStdString();
    // simplified folds away the blank lines and padding isql prints around the row, leaving "1
    // NEW>PAID": order 1 logged going from NEW to PAID.
    EXPECT_EQ(used.Out.simplified(), QStringLiteral("1 NEW>PAID"));

    const TRunResult dropped = db.Run(e.Drop);
    // A failed drop stops the test here, before the emptiness check could report a confusing
    // result.
    ASSERT_EQ(dropped.ExitCode, 0) << dropped.Err.toStdString();
    // Each count is labelled, so the three rows stay distinguishable even though they all should
    // read 0.
    EXPECT_EQ(
        db.Query(QStringLiteral(
            "SELECT 'relations ' || COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 UNION ALL "
            "SELECT 'generators ' || COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0 UNION ALL "
            "SELECT 'procedures ' || COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;")),
        (QStringList{QStringLiteral("generators 0"), QStringLiteral("procedures 0"),
                     QStringLiteral("relations 0")}));
}

// Three schemas, each with plain and with hostile comments, give six cases.
INSTANTIATE_TEST_SUITE_P(Schemas, FirebirdExample,
                         ::testing::Combine(::testing::Values(TFirebirdCase{"FIREBIRD15", false},
                                                              TFirebirdCase{"FIREBIRD2", true},
                                                              TFirebirdCase{"FIREBIRD3", true}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TFirebirdCase, bool>>& info) {
                             // The name suffix is added only for the hostile run, for example
                             // FIREBIRD2_HostileComments.
                             return std::string(std::get<0>(info.param).Schema) +
                                    (std::get<1>(info.param) ? "_HostileComments" : "");
                         });
