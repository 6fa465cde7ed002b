/*
 * Quotes identifiers and builds the statement texts for a table from its column names. Lines are
 * joined with CRLF, and each column line is indented by four blanks. Column names are quoted, but
 * each ":name" parameter uses the raw column name.
 */
#include "TableStatements.h"

#include "foundation/Errors.h"

namespace {
const QString kBreak = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("    ");
} // namespace

QString TIdentifierQuotes::Quote(const QString& Name) const {
    if (!Enabled) return Name;
    QString inner = Name;
    // Doubling the closing quote keeps a name that contains it from ending the quoted identifier:
    // with double quotes, a"b becomes "a""b".
    if (!End.isEmpty()) inner.replace(End, End + End);
    return Start + inner + End;
}

TTableName TTableName::Parse(const QString& Qualified) {
    // Splits at the first dot only: "s.t.x" gives schema "s" and name "t.x".
    const qsizetype dot = Qualified.indexOf(u'.');
    if (dot < 0) return {QString(), Qualified};
    return {Qualified.left(dot), Qualified.mid(dot + 1)};
}

QString TTableName::Text(const TIdentifierQuotes& Quotes) const {
    return Schema.isEmpty() ? Quotes.Quote(Name) : Quotes.Quote(Schema) + u'.' + Quotes.Quote(Name);
}

QString TableStatement(TTableStatement Kind, const TTableName& Table, const QStringList& Columns,
                       const TIdentifierQuotes& Quotes) {
    // Checked first, so an empty column list never yields a statement.
    if (Columns.isEmpty()) throw EntivaError(QStringLiteral("Unable to read column data..."));
    const QString table = Table.Text(Quotes);
    QStringList names, values, assignments;
    for (const QString& column : Columns) {
        names << kIndent + Quotes.Quote(column);
        values << kIndent + u':' + column;
        // Example with quoting on: a column ID gives the line    "ID" = :ID.
        assignments << kIndent + Quotes.Quote(column) + QStringLiteral(" = :") + column;
    }
    switch (Kind) {
    case TTableStatement::Select:
        return QStringLiteral("SELECT") + kBreak + names.join(u',' + kBreak) + kBreak +
               QStringLiteral("FROM ") + table;
    case TTableStatement::Insert:
        return QStringLiteral("INSERT INTO ") + table + kBreak + u'(' + kBreak +
               names.join(QStringLiteral(", ") + kBreak) + kBreak + u')' + kBreak + QStringLiteral("VALUES") +
               kBreak + u'(' + kBreak + values.join(QStringLiteral(", ") + kBreak) + kBreak +
               QStringLiteral(");");
    case TTableStatement::Update:
        return QStringLiteral("UPDATE ") + table + kBreak + QStringLiteral("SET") + kBreak +
               assignments.join(u',' + kBreak) + kBreak + QStringLiteral("WHERE <condition>");
    case TTableStatement::Delete:
        return QStringLiteral("DELETE FROM ") + table + kBreak + QStringLiteral("WHERE <condition>");
    }
    // Reached only for a Kind value outside the enum's four.
    return {};
}
