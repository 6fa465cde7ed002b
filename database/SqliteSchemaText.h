// What SQLite's pragmas do not say about a table, read from the CREATE TABLE text it keeps: constraint
// names, check conditions, generated column expressions, collations and AUTOINCREMENT.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TSqliteTableText {
    struct TCheck {
        QString Name;   // empty when the constraint has none
        QString Column; // the column of a column constraint, empty for a table constraint
        QString Condition;
    };
    struct TKey {
        QString Name;
        QStringList Columns;
        QString RefTable;
        QStringList RefColumns;
    };
    struct TColumn {
        QString Name;
        QString Collate;
        QString Generated; // the expression of a generated column
        bool AutoIncrement = false;
    };
    QString PrimaryKeyName;
    QList<TColumn> Columns;
    QList<TCheck> Checks;
    QList<TKey> Uniques;
    QList<TKey> ForeignKeys;
};

TSqliteTableText ParseSqliteCreateTable(const QString& Sql);
// The key items of a CREATE INDEX statement (columns or expressions, without COLLATE/ASC/DESC).
QStringList ParseSqliteIndexItems(const QString& Sql);
// The timing (BEFORE, AFTER, INSTEAD OF) and events of a CREATE TRIGGER statement.
std::pair<QString, QString> ParseSqliteTriggerHead(const QString& Sql);
