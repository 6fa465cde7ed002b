// The SELECT, INSERT, UPDATE and DELETE texts the console's schema tree writes for a table or view
// of the database, with names in the quotes of the console's settings (the closing quote doubled
// inside a name) when quoting is on. Values are left as ":COLUMN" parameters to fill in.
#pragma once

#include <QString>
#include <QStringList>

struct TIdentifierQuotes {
    QString Start = QStringLiteral("\"");
    QString End = QStringLiteral("\"");
    bool Enabled = false;
    QString Quote(const QString& Name) const;
};

struct TTableName {
    QString Schema; // empty without a schema
    QString Name;
    // "schema.name" (a name without a dot has no schema).
    static TTableName Parse(const QString& Qualified);
    QString Text(const TIdentifierQuotes& Quotes) const;
};

enum class TTableStatement { Select, Insert, Update, Delete };

// Raises EntivaError "Unable to read column data..." without columns.
QString TableStatement(TTableStatement Kind, const TTableName& Table, const QStringList& Columns,
                       const TIdentifierQuotes& Quotes);
