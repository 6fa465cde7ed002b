// The catalog-function rowsets of the general reader: on QODBC the ODBC catalog functions (SQLTables,
// SQLColumns, SQLStatistics, SQLPrimaryKeys, SQLForeignKeys, SQLProcedures) on the session's own
// connection handle, with ODBC's result column names; on other drivers the little Qt's driver
// interface offers (tables, columns, primary keys) in the same shape.
#pragma once

#include "Rowset.h"

#include <QStringList>

class QSqlDatabase;

TRowset OpenOdbcCatalog(QSqlDatabase& Database, const TRowsetRequest& Request);

// The data source names that unixODBC knows (user and system DSNs), sorted.
QStringList OdbcDataSourceNames();
