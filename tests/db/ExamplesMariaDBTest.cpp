// The shop example's scripts for each MySQL schema on the private MariaDB server: the create script
// runs unedited in the mariadb client, the catalog then holds what the model says, and the drop
// script leaves the database empty.
#include "ExampleCatalog.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace examples;

namespace {

// MariaDB's COLUMN_TYPE for the model's type: integers carry their display widths.
QString MariaType(const TColumn& C) {
    // The type is lowered because information_schema reports column_type in lower case; for
    // example "INT" becomes "int" and then "int(11)".
    QString type = C.ScriptValue(QStringLiteral("DATA_TYPE")).toLower();
    // These are the display widths the server reports for integer types, and BOOLEAN is reported
    // as tinyint(1); any other type passes through lowered, such as "varchar(100)".
    static const std::pair<const char*, const char*> widths[] = {{"int", "int(11)"},
                                                                 {"smallint", "smallint(6)"},
                                                                 {"bigint", "bigint(20)"},
                                                                 {"tinyint", "tinyint(4)"},
                                                                 {"boolean", "tinyint(1)"}};
    // Only an exact match is rewritten, so a type that already carries a width or a modifier is
    // left as written.
    for (const auto& [name, shown] : widths)
        if (type == QLatin1String(name)) return QString::fromLatin1(shown);
    return type;
}

// MariaDB's COLUMN_DEFAULT: decimals written out to the column's scale, functions with parentheses.
QString MariaDefault(const TColumn& C) {
    const QString value = C.ScriptValue(QStringLiteral("DEFAULT"));
    // MariaDB reports this default in lower case with parentheses.
    if (value == u"CURRENT_TIMESTAMP") return QStringLiteral("current_timestamp()");
    // DECIMALS is the column's scale, and it is empty for columns that have no scale.
    const QString decimals = C.ScriptValue(QStringLiteral("DECIMALS"));
    bool number = false;
    const double n = value.toDouble(&number);
    // A numeric default is padded to the scale: with "0" and scale 2 it gives "0.00". A default
    // that is not a number, such as 'NEW', is returned unchanged.
    if (number && !decimals.isEmpty()) return QString::number(n, 'f', decimals.toInt());
    return value;
}

// Comments lists which kinds of comment the server keeps for this schema.
struct TMariaCase {
    const char* Schema;
    TCommentKinds Comments;
    bool Checks = false; // the schema writes check constraints (MySQL 8, MariaDB 10)
};

// Hostile: every comment of the model is one of HostileComments().
class MariaDBExample : public ::testing::TestWithParam<std::tuple<TMariaCase, bool>> {
protected:
    void SetUp() override {
        RequireServer("ENTIVA_MYSQL_HOST", "MariaDB");
        // Returning before FCreated is set means TearDown drops nothing when the server is
        // missing.
        if (IsSkipped() || HasFatalFailure()) return;
        FName = ScratchName();
        // utf8mb4 covers the full UTF-8 range, so any comment text the model holds can be stored.
        const TRunResult r = TMariaDB(FName).Run(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4;").arg(FName), false);
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        // FCreated is set only after the database exists, so TearDown touches the server only for
        // a database this test made.
        FCreated = true;
    }
    void TearDown() override {
        // The result is ignored, so cleanup never adds a failure.
        if (FCreated) TMariaDB(FName).Run(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(FName), false);
    }

    QString FName; // made of a fixed prefix and hex digits only
    bool FCreated = false;
};

} // namespace

// Each case creates, inspects, exercises and drops the example in its own scratch database.
TEST_P(MariaDBExample, CreateScriptBuildsTheModelAndDropScriptRemovesIt) {
    const auto& [param, hostile] = GetParam();
    const TExample e(QString::fromLatin1(param.Schema), hostile);
    ASSERT_TRUE(e.Warnings.isEmpty()) << e.Warnings.join(u'\n').toStdString();
    // DATABASE() in every query below refers to the scratch database this client is given.
    const TMariaDB db(FName);
    const TRunResult created = db.Run(e.Create);
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString();

    // A nullable column without a default shows the text NULL as its default.
    EXPECT_EQ(db.Query(QStringLiteral(
                  "SELECT CONCAT(c.table_name, '.', c.column_name, ' ', c.column_type, "
                  "IF(c.is_nullable = 'NO', ' NOT NULL', ' NULL'), IF(c.column_default IS NULL OR "
                  "c.column_default = 'NULL', '', CONCAT(' DEFAULT ', c.column_default))) FROM "
                  "information_schema.columns c JOIN information_schema.tables t ON t.table_schema = "
                  "c.table_schema AND t.table_name = c.table_name WHERE t.table_type = 'BASE TABLE' AND "
                  "c.table_schema = DATABASE();")),
              ExpectedColumns(e, {MariaType, MariaDefault}));
    // Every model column flagged AutoIncrement is collected as TABLE.COLUMN and compared with the
    // columns whose extra holds auto_increment; the list is sorted because the server returns its
    // own order.
    QStringList autoIncrement;
    for (const TTableData* t : e.Tables())
        for (int i = 0; i < t->Columns()->Count(); ++i)
            if (t->Columns()->Item(i)->AutoIncrement())
                autoIncrement << t->Name() + u'.' + t->Columns()->Item(i)->GetName();
    EXPECT_EQ(db.Query(QStringLiteral("SELECT CONCAT(table_name, '.', column_name) FROM "
                                      "information_schema.columns WHERE table_schema = DATABASE() AND "
                                      "extra LIKE '%auto_increment%';")),
              Sorted(autoIncrement));

    // Keys: the server's own indexes for foreign keys (named after the constraint) are left out.
    const QString columns = QStringLiteral(
        "GROUP_CONCAT(CONCAT(s.column_name, IF(s.collation = 'D', ' DESC', '')) ORDER BY s.seq_in_index)");
    // Rows of statistics are grouped per index, and GROUP_CONCAT lists the columns in seq_in_index
    // order with ' DESC' where collation is 'D'. The PRIMARY index becomes PRIMARY KEY, a unique
    // constraint becomes UNIQUE, and any other index becomes "INDEX name [UNIQUE]".
    EXPECT_EQ(
        db.Query(
            QStringLiteral(
                "SELECT CONCAT(s.table_name, CASE WHEN s.index_name = 'PRIMARY' THEN ' PRIMARY KEY (' WHEN "
                "k.constraint_type = 'UNIQUE' THEN ' UNIQUE (' ELSE CONCAT(' INDEX ', s.index_name, "
                "IF(s.non_unique = 0, ' UNIQUE', ''), ' (') END, %1, ')') FROM information_schema.statistics "
                "s "
                "LEFT JOIN information_schema.table_constraints k ON k.table_schema = s.table_schema AND "
                "k.table_name = s.table_name AND k.constraint_name = s.index_name WHERE s.table_schema = "
                "DATABASE() AND (k.constraint_type IS NULL OR k.constraint_type <> 'FOREIGN KEY') "
                "GROUP BY s.table_name, s.index_name, k.constraint_type, s.non_unique;")
                .arg(columns)),
        ExpectedKeys(e));

    // key_column_usage gives one row per column of a constraint; grouping per constraint joins the
    // local and referenced columns, both in ordinal position order, so they pair up in the output.
    EXPECT_EQ(
        db.Query(QStringLiteral(
            "SELECT CONCAT(r.table_name, ' (', GROUP_CONCAT(u.column_name ORDER BY u.ordinal_position), "
            "') -> ', r.referenced_table_name, ' (', GROUP_CONCAT(u.referenced_column_name ORDER BY "
            "u.ordinal_position), ') ON UPDATE ', r.update_rule, ' ON DELETE ', r.delete_rule) FROM "
            "information_schema.referential_constraints r JOIN information_schema.key_column_usage u "
            "ON u.constraint_schema = r.constraint_schema AND u.constraint_name = r.constraint_name AND "
            "u.table_name = r.table_name WHERE r.constraint_schema = DATABASE() GROUP BY r.table_name, "
            "r.constraint_name, r.referenced_table_name, r.update_rule, r.delete_rule;")),
        ExpectedForeignKeys(e, QStringLiteral("RESTRICT")));

    // The older MySQL schemas have no check constraints: none may appear, none may be half made. The
    // newer ones keep every check, a column's named after its column.
    EXPECT_EQ(db.Query(QStringLiteral("SELECT CONCAT(table_name, ' ', constraint_name) FROM "
                                      "information_schema.check_constraints WHERE "
                                      "constraint_schema = DATABASE();")),
              std::get<0>(GetParam()).Checks
                  ? ExpectedChecks(e, [](const QString&, const QString& Column) { return Column; })
                  : QStringList());
    // Triggers are compared by the table they fire on and by their name.
    EXPECT_EQ(db.Query(QStringLiteral("SELECT CONCAT(event_object_table, ' ', trigger_name) FROM "
                                      "information_schema.triggers WHERE trigger_schema = DATABASE();")),
              ExpectedTriggers(e));
    // Views are compared by name and by their lowered column names in ordinal order.
    EXPECT_EQ(
        db.Query(QStringLiteral(
            "SELECT CONCAT('VIEW ', v.table_name, ' (', GROUP_CONCAT(LOWER(c.column_name) ORDER BY "
            "c.ordinal_position), ')') FROM information_schema.views v JOIN information_schema.columns c "
            "ON c.table_schema = v.table_schema AND c.table_name = v.table_name WHERE v.table_schema = "
            "DATABASE() GROUP BY v.table_name;")),
        ExpectedViews(e));

    // statistics has one row per indexed column, so DISTINCT reduces an index comment to one row
    // per index. Table and column comments come from base tables only.
    EXPECT_EQ(
        db.Query(QStringLiteral(
            "SELECT CONCAT('TABLE ', table_name, ' ', table_comment) FROM information_schema.tables "
            "WHERE table_schema = DATABASE() AND table_type = 'BASE TABLE' AND table_comment <> '' "
            "UNION ALL SELECT CONCAT('COLUMN ', c.table_name, '.', c.column_name, ' ', c.column_comment) "
            "FROM information_schema.columns c JOIN information_schema.tables t ON t.table_schema = "
            "c.table_schema AND t.table_name = c.table_name WHERE c.table_schema = DATABASE() AND "
            "t.table_type = 'BASE TABLE' AND c.column_comment <> '' "
            "UNION ALL SELECT DISTINCT CONCAT('INDEX ', index_name, ' ', index_comment) FROM "
            "information_schema.statistics WHERE table_schema = DATABASE() AND index_comment <> '';")),
        ExpectedComments(e, param.Comments));

    // Schemas whose scripts create no triggers skip this step, because no audit row could appear
    // for them.
    if (!ExpectedTriggers(e).isEmpty()) {
        const TRunResult used = db.Run(
            QStringLiteral("INSERT INTO `COUNTRY` VALUES ('DE', 'Germany');\n"
                           "INSERT INTO `CUSTOMER` (`EMAIL`, `NAME`) VALUES ('a@example.org', 'Ann');\n"
                           "INSERT INTO `ORDERS` (`CUSTOMER_ID`, `ORDER_NO`) VALUES (1, 'A-1');\n"
                           "UPDATE `ORDERS` SET `STATUS` = 'PAID';\n"
                           "SELECT CONCAT(`OLD_STATUS`, '>', `NEW_STATUS`) FROM `ORDER_AUDIT`;"));
        EXPECT_EQ(used.ExitCode, 0) << used.Err.toStdString();
        // The output must be exactly the single audit row, from NEW to PAID.
        EXPECT_EQ(used.Out, QStringLiteral("NEW>PAID"));
    }

    const TRunResult dropped = db.Run(e.Drop);
    // A failed drop stops the test before the emptiness check.
    ASSERT_EQ(dropped.ExitCode, 0) << dropped.Err.toStdString();
    // The +1 keeps the two rows apart: an empty database gives "0" for tables and "1" for
    // routines.
    EXPECT_EQ(db.Query(QStringLiteral(
                  "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() UNION ALL "
                  "SELECT COUNT(*) + 1 FROM information_schema.routines WHERE routine_schema = DATABASE();")),
              (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
}

// MySQL 3 keeps only table comments, 4 also column comments, 5 also index comments; no version
// keeps view comments. MariaDB 10's schema writes check constraints.
INSTANTIATE_TEST_SUITE_P(
    Schemas, MariaDBExample,
    ::testing::Combine(::testing::Values(TMariaCase{"MYSQL3", {true, false, false, false}},
                                         TMariaCase{"MYSQL4", {true, true, false, false}},
                                         TMariaCase{"MYSQL5", {true, true, true, false}},
                                         TMariaCase{"MARIADB10", {true, true, true, false}, true}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TMariaCase, bool>>& info) {
        // The name suffix is added only for the hostile run, for example MYSQL5_HostileComments.
        return std::string(std::get<0>(info.param).Schema) +
               (std::get<1>(info.param) ? "_HostileComments" : "");
    });
