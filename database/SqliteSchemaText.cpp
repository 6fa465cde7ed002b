/*
 * Reads SQLite's stored CREATE TABLE, CREATE INDEX and CREATE TRIGGER texts by tokenizing each
 * text once and walking the token list. Tokenize drops blanks and comments and yields words,
 * string literals and single characters, each with its source span. Quoted identifiers come out
 * unquoted and marked, so they never count as keywords. Closing, NameList and Between work on
 * token indexes, and Between cuts the original source so expressions keep their spelling.
 * ParseSqliteCreateTable splits the column list at top-level commas and hands each item to
 * ParseItem, which appends to the one TSqliteTableText result.
 */
#include "SqliteSchemaText.h"

#include "SqlText.h"

#include <QRegularExpression>

namespace {

struct TToken {
    QString Text; // an identifier without its quotes, a keyword, a string with quotes, or one character
    // Offsets into the source text, End one past the token's last character, so Between can cut
    // the original spelling between two tokens.
    qsizetype Start = 0;
    qsizetype End = 0;
    bool Word = false;   // identifier or keyword
    bool Quoted = false; // a quoted identifier is never a keyword
    // A keyword match needs an unquoted word, so a quoted "select" or a string 'select' never
    // matches.
    bool Is(const char* Keyword) const {
        return Word && !Quoted && Text.compare(QLatin1String(Keyword), Qt::CaseInsensitive) == 0;
    }
};

// Scans the text once, left to right; an unclosed block comment or quote runs to the end of the
// text.
QList<TToken> Tokenize(const QString& Sql) {
    QList<TToken> tokens;
    qsizetype i = 0;
    const qsizetype n = Sql.size();
    while (i < n) {
        const QChar c = Sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && Sql[i + 1] == u'-') {
            // A line comment stops at the newline, which the blank branch then skips.
            while (i < n && Sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && Sql[i + 1] == u'*') {
            // An unclosed block comment ends the scan.
            const qsizetype end = Sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'"' || c == u'`' || c == u'[' || c == u'\'') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (Sql[j] == close) {
                    // Inside a quote, a doubled closing character other than ] belongs to the
                    // text, so 'it''s' stays one token.
                    if (close != u']' && j + 1 < n && Sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const QString raw = Sql.mid(i, j + 1 - i);
            // String literals keep their quotes and are neither Word nor Quoted; quoted
            // identifiers are stored without quotes, with Word and Quoted both set.
            tokens.append({c == u'\'' ? raw : UnquoteIdentifier(raw), i, j + 1, c != u'\'', c != u'\''});
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
            qsizetype j = i;
            while (j < n && (Sql[j].isLetterOrNumber() || Sql[j] == u'_' || Sql[j] == u'$'))
                ++j;
            tokens.append({Sql.mid(i, j - i), i, j, true, false});
            i = j;
        } else {
            // Every other character is a token of its own, so "<=" gives two tokens and each
            // parenthesis is one.
            tokens.append({QString(c), i, i + 1, false, false});
            ++i;
        }
    }
    return tokens;
}

// The index of the token that closes the parenthesis at Open.
qsizetype Closing(const QList<TToken>& T, qsizetype Open) {
    // Only non-word tokens count, so a quoted identifier spelled "(" leaves the depth alone.
    // Example: tokens ( a ( b ) ) with Open 0 give 5. When the parenthesis never closes, the last
    // token's index is returned.
    int depth = 0;
    for (qsizetype i = Open; i < T.size(); ++i) {
        if (!T[i].Word && T[i].Text == u"(") ++depth;
        if (!T[i].Word && T[i].Text == u")" && --depth == 0) return i;
    }
    return T.size() - 1;
}

// The source text between two tokens (inclusive of the first, exclusive of the last).
QString Between(const QString& Sql, const QList<TToken>& T, qsizetype From, qsizetype To) {
    // Empty for an empty range; otherwise the text runs from the first token's start to the end of
    // token To - 1, so inner spacing and comments survive.
    if (From >= To || From >= T.size()) return {};
    return Sql.mid(T[From].Start, T[To - 1].End - T[From].Start).trimmed();
}

// Items of a parenthesised list starting at token Open: names (unquoted) of each item's first token.
QStringList NameList(const QList<TToken>& T, qsizetype Open, qsizetype& After) {
    QStringList names;
    const qsizetype close = Closing(T, Open);
    bool expectName = true;
    int depth = 0;
    // Example: "( a ASC , \"b c\" )" gives a and b c. Words inside nested parentheses are never
    // taken, and After is set to the token after the closing parenthesis.
    for (qsizetype i = Open + 1; i < close; ++i) {
        if (!T[i].Word && T[i].Text == u"(") ++depth;
        if (!T[i].Word && T[i].Text == u")") --depth;
        if (depth == 0 && !T[i].Word && T[i].Text == u",") {
            expectName = true;
            continue;
        }
        if (expectName && depth == 0 && T[i].Word) {
            names << T[i].Text;
            expectName = false;
        }
    }
    After = close + 1;
    return names;
}

bool IsOpen(const QList<TToken>& T, qsizetype I) {
    return I < T.size() && !T[I].Word && T[I].Text == u"(";
}

// REFERENCES table [(columns)] starting at the token after REFERENCES.
void ReadReference(const QList<TToken>& T, qsizetype I, TSqliteTableText::TKey& Key) {
    // With no token left, Key is unchanged; otherwise the token after REFERENCES is the table, and
    // an optional "(" list gives the referenced columns.
    if (I >= T.size()) return;
    Key.RefTable = T[I].Text;
    qsizetype after = I + 1;
    if (IsOpen(T, I + 1)) Key.RefColumns = NameList(T, I + 1, after);
}

// An item is tokens From up to, not including, To. A first token of CONSTRAINT, PRIMARY, UNIQUE,
// CHECK or FOREIGN makes it a table constraint; otherwise the first token is the column name. The
// rest is read clause by clause, and a clause's type words are skipped by the final branch.
void ParseItem(const QString& Sql, const QList<TToken>& T, qsizetype From, qsizetype To,
               TSqliteTableText& R) {
    if (From >= To) return;
    // A CONSTRAINT name is held until the next clause that uses it, and each such clause clears
    // it.
    QString constraintName;
    const bool tableConstraint = T[From].Is("CONSTRAINT") || T[From].Is("PRIMARY") || T[From].Is("UNIQUE") ||
                                 T[From].Is("CHECK") || T[From].Is("FOREIGN");
    TSqliteTableText::TColumn column;
    qsizetype i = From;
    if (!tableConstraint) {
        column.Name = T[From].Text;
        ++i;
    }
    while (i < To) {
        const TToken& t = T[i];
        if (t.Is("CONSTRAINT") && i + 1 < To) {
            constraintName = T[i + 1].Text;
            i += 2;
        } else if (t.Is("CHECK") && IsOpen(T, i + 1)) {
            const qsizetype close = Closing(T, i + 1);
            R.Checks.append(
                {constraintName, column.Name, StripEnclosingParentheses(Between(Sql, T, i + 2, close))});
            constraintName.clear();
            i = close + 1;
        } else if (t.Is("PRIMARY")) {
            if (!constraintName.isEmpty()) R.PrimaryKeyName = constraintName;
            constraintName.clear();
            ++i;
        } else if (t.Is("AUTOINCREMENT")) {
            column.AutoIncrement = true;
            ++i;
        } else if (t.Is("UNIQUE")) {
            // A table constraint takes its "(" list; a column constraint names its own column.
            TSqliteTableText::TKey key{constraintName, {}, {}, {}};
            qsizetype after = i + 1;
            if (tableConstraint && IsOpen(T, i + 1))
                key.Columns = NameList(T, i + 1, after);
            else
                key.Columns = {column.Name};
            R.Uniques.append(key);
            constraintName.clear();
            i = after;
        } else if (t.Is("FOREIGN") && i + 2 < To && IsOpen(T, i + 2)) {
            // Tokens FOREIGN KEY ( ... ) REFERENCES table: i ends after the table name, so a
            // referenced column list is then skipped by the parenthesis branch.
            TSqliteTableText::TKey key{constraintName, {}, {}, {}};
            qsizetype after = i + 2;
            key.Columns = NameList(T, i + 2, after);
            if (after < To && T[after].Is("REFERENCES")) ReadReference(T, after + 1, key);
            R.ForeignKeys.append(key);
            constraintName.clear();
            i = after + 1;
        } else if (t.Is("REFERENCES") && !tableConstraint) {
            TSqliteTableText::TKey key{constraintName, {column.Name}, {}, {}};
            ReadReference(T, i + 1, key);
            R.ForeignKeys.append(key);
            constraintName.clear();
            // Passes REFERENCES and the table name; a column list after them is skipped by the
            // parenthesis branch.
            i += 2;
        } else if (t.Is("COLLATE") && i + 1 < To && !tableConstraint) {
            column.Collate = T[i + 1].Text;
            i += 2;
        } else if (t.Is("AS") && IsOpen(T, i + 1) && !tableConstraint) {
            const qsizetype close = Closing(T, i + 1);
            // The generated expression loses only its outer parentheses, unlike a CHECK condition,
            // which is stripped repeatedly.
            column.Generated = Between(Sql, T, i + 2, close);
            i = close + 1;
        } else if (IsOpen(T, i)) {
            // Skipping the whole group keeps words inside a type such as DECIMAL(10,2) or a
            // DEFAULT expression from being read as clauses.
            i = Closing(T, i) + 1;
        } else {
            ++i;
        }
    }
    // Example: "id INTEGER PRIMARY KEY AUTOINCREMENT" adds column id with AutoIncrement set and no
    // key entry.
    if (!tableConstraint) R.Columns.append(column);
}

} // namespace

TSqliteTableText ParseSqliteCreateTable(const QString& Sql) {
    TSqliteTableText result;
    const QList<TToken> t = Tokenize(Sql);
    qsizetype open = 0;
    // The first "(" opens the column list; a text without one gives an empty result.
    while (open < t.size() && !IsOpen(t, open))
        ++open;
    if (open >= t.size()) return result;
    const qsizetype close = Closing(t, open);
    qsizetype itemStart = open + 1;
    int depth = 0;
    // i runs up to close inclusive: at the close token depth drops to -1, and i == close ends the
    // last item. Commas are left out of items: (a INT, b TEXT) gives items a INT and b TEXT.
    for (qsizetype i = open + 1; i <= close; ++i) {
        if (!t[i].Word && t[i].Text == u"(") ++depth;
        if (!t[i].Word && t[i].Text == u")") --depth;
        if ((depth == 0 && !t[i].Word && t[i].Text == u",") || i == close) {
            ParseItem(Sql, t, itemStart, i, result);
            itemStart = i + 1;
        }
    }
    return result;
}

QStringList ParseSqliteIndexItems(const QString& Sql) {
    const QList<TToken> t = Tokenize(Sql);
    qsizetype on = 0;
    // The key list is the first "(" after ON; with no ON or no "(" after it the result is empty.
    while (on < t.size() && !t[on].Is("ON"))
        ++on;
    qsizetype open = on;
    while (open < t.size() && !IsOpen(t, open))
        ++open;
    if (open >= t.size()) return {};
    QStringList items;
    // Uses the raw source between the parentheses, so expression items keep their spelling.
    for (QString item : SplitTopLevel(Sql.mid(t[open].End, t[Closing(t, open)].Start - t[open].End))) {
        static const QRegularExpression tail(QStringLiteral("\\s+(COLLATE\\s+\\S+|ASC|DESC)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Removes suffixes one at a time from the end: "name COLLATE NOCASE DESC" becomes "name
        // COLLATE NOCASE", then "name".
        while (tail.match(item).hasMatch())
            item.remove(tail);
        items << UnquoteIdentifier(item.trimmed());
    }
    return items;
}

std::pair<QString, QString> ParseSqliteTriggerHead(const QString& Sql) {
    const QList<TToken> t = Tokenize(Sql);
    // BEFORE when no timing word comes before the event.
    QString timing = QStringLiteral("BEFORE");
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].Is("BEFORE") || t[i].Is("AFTER")) timing = t[i].Text.toUpper();
        if (t[i].Is("INSTEAD")) timing = QStringLiteral("INSTEAD OF");
        // The first event word ends the scan, so words in the trigger body are never read.
        // Example: AFTER UPDATE OF a ON t gives AFTER and UPDATE. No event word gives an empty
        // event.
        if (t[i].Is("INSERT") || t[i].Is("DELETE") || t[i].Is("UPDATE")) return {timing, t[i].Text.toUpper()};
    }
    return {timing, QString()};
}
