// What the console's schema tree shows of the connected database: the tables, views, routines and the
// system's own tables and views by name, and a table's columns with its key columns marked. Read on
// the session's thread (the functions take its database).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

enum class TSchemaFolder { Tables, Views, Routines, SystemTables, SystemViews };

struct TSchemaColumn {
    QString Name;
    bool Key = false;
};

// Names sorted without regard to case; a name outside the default schema is "schema.name".
QStringList ReadSchemaObjects(QSqlDatabase& Database, TSchemaFolder Folder);
// The columns in their order; none when the table cannot be read.
QList<TSchemaColumn> ReadTableColumns(QSqlDatabase& Database, const QString& Table);
