#include "SchemaBrowser.h"

#include "TableStatements.h"

#include "foundation/StrUtils.h"

#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// The catalog query of a folder the Qt driver does not list itself; empty where the system has none.
QString CatalogQuery(const QString& Driver, TSchemaFolder Folder) {
    // MySQL and MariaDB use the same information_schema queries, so one flag covers both drivers.
    const bool mysql = Driver == u"QMYSQL" || Driver == u"QMARIADB";
    if (Folder == TSchemaFolder::Routines) {
        // A routine in the current schema keeps its bare name, and any other becomes
        // "schema.name"; the system schemas pg_catalog and information_schema are left out.
        if (Driver == u"QPSQL")
            return QStringLiteral(
                "SELECT CASE WHEN routine_schema = current_schema() THEN routine_name "
                "ELSE routine_schema || '.' || routine_name END FROM information_schema.routines "
                "WHERE routine_schema NOT IN ('pg_catalog', 'information_schema')");
        if (mysql)
            return QStringLiteral(
                "SELECT routine_name FROM information_schema.routines WHERE routine_schema = DATABASE()");
        // TRIM strips the blank padding of the catalog's fixed-width name columns. UNION merges
        // procedures and functions into one column and drops a name that appears in both.
        if (Driver == u"QIBASE")
            return QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION "
                                  "SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS "
                                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    } else if (Folder == TSchemaFolder::SystemViews) {
        if (Driver == u"QPSQL")
            return QStringLiteral("SELECT schemaname || '.' || viewname FROM pg_catalog.pg_views "
                                  "WHERE schemaname IN ('pg_catalog', 'information_schema')");
        if (mysql)
            return QStringLiteral(
                "SELECT CONCAT(table_schema, '.', table_name) FROM information_schema.tables "
                "WHERE table_schema IN ('information_schema', 'performance_schema', 'sys') "
                "AND table_type = 'SYSTEM VIEW'");
    }
    // Any other driver or folder gives empty text, which ReadSchemaObjects takes as an empty
    // folder and runs no query.
    return {};
}

} // namespace

QStringList ReadSchemaObjects(QSqlDatabase& Database, TSchemaFolder Folder) {
    QStringList names;
    switch (Folder) {
    case TSchemaFolder::Tables:
        names = Database.tables(QSql::Tables);
        break;
    case TSchemaFolder::Views:
        names = Database.tables(QSql::Views);
        break;
    case TSchemaFolder::SystemTables:
        names = Database.tables(QSql::SystemTables);
        break;
    case TSchemaFolder::Routines:
    case TSchemaFolder::SystemViews: {
        const QString sql = CatalogQuery(Database.driverName(), Folder);
        // Without a catalog query the folder stays empty instead of failing.
        if (sql.isEmpty()) break;
        QSqlQuery query(Database);
        query.setForwardOnly(true);
        // A failed query leaves the list empty; each value is trimmed as well.
        if (query.exec(sql))
            while (query.next())
                names << query.value(0).toString().trimmed();
        break;
    }
    }
    // Duplicates are dropped before the case-insensitive sort, so a name reported twice shows
    // once.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    return names;
}

// The columns come from an empty query on the table with its name quoted here (the driver's own
// catalog calls fold or cut names with quotes, dots or capitals); the key is the driver's reading.
QList<TSchemaColumn> ReadTableColumns(QSqlDatabase& Database, const QString& Table) {
    const QString driver = Database.driverName();
    // The quotes follow the driver, not the console's settings: backticks for MySQL and MariaDB,
    // double quotes elsewhere. Enabled is true, so every name part gets quoted.
    const QString quote =
        driver == u"QMYSQL" || driver == u"QMARIADB" ? QStringLiteral("`") : QStringLiteral("\"");
    const TIdentifierQuotes quotes{quote, quote, true};
    QList<TSchemaColumn> columns;
    if (driver == u"QSQLITE") {
        // Qt's SQLite driver takes double quotes out of result column names: the table's own list.
        QSqlQuery query(Database);
        // The name is bound as a parameter and needs no quoting. pk is the column's position in
        // the primary key, 0 for other columns, so > 0 marks a key column.
        query.prepare(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"));
        query.addBindValue(Table);
        if (query.exec())
            while (query.next())
                columns.append({query.value(0).toString(), query.value(1).toInt() > 0});
        return columns;
    }
    // WHERE 1 = 0 returns no rows, yet its record carries the column names in table order. Parse
    // splits "s.t" at the first dot so each part is quoted apart. A failed query leaves the
    // record, and so the list, empty.
    QSqlRecord record;
    {
        QSqlQuery query(Database);
        if (query.exec(
                QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(TTableName::Parse(Table).Text(quotes))))
            record = query.record();
    }
    // Key membership is looked up by field name in the driver's primary index; a table without a
    // primary key gives an empty index and no key columns.
    const QSqlIndex key = Database.primaryIndex(Table);
    for (int i = 0; i < record.count(); ++i)
        columns.append({record.fieldName(i), key.contains(record.fieldName(i))});
    return columns;
}
