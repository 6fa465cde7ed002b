/*
 * Parses and rebuilds semicolon-separated name=value connection strings, keeping items in their
 * order, duplicates included. Parse splits on ';' and the first '=' and trims names and plain
 * values. A value opened by a double quote, single quote or brace runs to the matching closer,
 * where a doubled closer stands for one. Join and Lines write the items back, double-quoting only
 * values that would not survive an unquoted parse. Lookups, SetValue and Remove compare names
 * ignoring case.
 */
#include "ConnectionString.h"

#include "foundation/StrUtils.h"

namespace {

constexpr QChar kSeparator = u';';
constexpr QChar kDoubleQuote = u'"';
constexpr QChar kSingleQuote = u'\'';
constexpr QChar kOpenBrace = u'{';
constexpr QChar kCloseBrace = u'}';

// A value is quoted when an unquoted parse would change it: a ';' would end it early, a leading
// quote or brace would open an enclosed value, and leading or trailing spaces would be trimmed. So
// "a;b" and " x" are quoted, while "a=b" is not, because Parse splits only at the first '='.
bool NeedsQuotes(const QString& Value) {
    if (Value.isEmpty()) return false;
    const QChar first = Value.front();
    return Value.contains(kSeparator) || first == kDoubleQuote || first == kSingleQuote ||
           first == kOpenBrace || first.isSpace() || Value.back().isSpace();
}

// Reads a value that starts at Text[Pos] with an opening Open and ends with Close, where a doubled
// Close stands for one; Pos ends after the closing character. Empty optional when it is not closed.
std::optional<QString> ReadEnclosed(QStringView Text, qsizetype& Pos, QChar Close) {
    QString value;
    // Example with a single-quote Close: for "'it''s';" with Pos on the opening quote, the doubled
    // quote adds one quote, the value is it's, and Pos ends on the ';' at index 7.
    for (qsizetype i = Pos + 1; i < Text.size(); ++i) {
        if (Text[i] != Close) {
            value += Text[i];
            continue;
        }
        if (i + 1 < Text.size() && Text[i + 1] == Close) {
            value += Close;
            ++i;
            continue;
        }
        Pos = i + 1;
        return value;
    }
    // Reaching the end without a lone Close leaves Pos unchanged.
    return std::nullopt;
}

} // namespace

// Example: "Driver=QPSQL; Host = db ;Options={a;b}" gives Driver=QPSQL, Host=db and Options=a;b.
// The braces keep their ';' inside the value, and pos lands at the end of the text.
TResult<TConnectionString> TConnectionString::Parse(QStringView Text) {
    TConnectionString result;
    qsizetype pos = 0;
    while (pos < Text.size()) {
        const qsizetype eq = Text.indexOf(u'=', pos);
        const qsizetype sep = Text.indexOf(kSeparator, pos);
        // A stretch with no '=' before the next ';' is allowed only when it is blank, so ";;" and
        // a trailing ';' are skipped, while "Host;..." fails.
        if (eq < 0 || (sep >= 0 && sep < eq)) {
            const QStringView item = Text.mid(pos, sep < 0 ? -1 : sep - pos).trimmed();
            if (!item.isEmpty())
                return TResult<TConnectionString>::Failure(
                    QStringLiteral("The connection string item \"%1\" has no \"=\"").arg(item.toString()));
            if (sep < 0) break;
            pos = sep + 1;
            continue;
        }
        const QString name = Text.mid(pos, eq - pos).trimmed().toString();
        if (name.isEmpty())
            return TResult<TConnectionString>::Failure(
                QStringLiteral("A connection string item has no name before \"=\""));
        pos = eq + 1;
        // Leading blanks are skipped so that "Name = 'x'" still sees the opening quote.
        while (pos < Text.size() && Text[pos].isSpace() && Text[pos] != kSeparator)
            ++pos;
        QString value;
        const QChar first = pos < Text.size() ? Text[pos] : QChar();
        if (first == kDoubleQuote || first == kSingleQuote || first == kOpenBrace) {
            const std::optional<QString> enclosed =
                ReadEnclosed(Text, pos, first == kOpenBrace ? kCloseBrace : first);
            if (!enclosed)
                return TResult<TConnectionString>::Failure(
                    QStringLiteral("The value of \"%1\" in the connection string has no closing %2")
                        .arg(name, first == kOpenBrace ? kCloseBrace : first));
            value = *enclosed;
            // Only blanks may follow the closer before the next ';', so "'a' b;" fails.
            const qsizetype end = Text.indexOf(kSeparator, pos);
            if (!Text.mid(pos, end < 0 ? -1 : end - pos).trimmed().isEmpty())
                return TResult<TConnectionString>::Failure(
                    QStringLiteral("Text follows the quoted value of \"%1\" in the connection string")
                        .arg(name));
            pos = end < 0 ? Text.size() : end + 1;
        } else {
            const qsizetype end = Text.indexOf(kSeparator, pos);
            value = Text.mid(pos, end < 0 ? -1 : end - pos).trimmed().toString();
            pos = end < 0 ? Text.size() : end + 1;
        }
        // Duplicate names are appended rather than merged; Has and Value then find the first one.
        result.FItems.append({name, value});
    }
    return result;
}

// Each line is parsed as a whole string, so one line may hold several items; the message of the
// first line that fails is returned.
TResult<TConnectionString> TConnectionString::FromLines(const QStringList& Lines) {
    TConnectionString result;
    for (const QString& line : Lines) {
        TResult<TConnectionString> one = Parse(line);
        if (!one) return one;
        result.FItems.append(one->FItems);
    }
    return result;
}

QString JoinConnectionItem(const TConnectionItem& Item) {
    if (!NeedsQuotes(Item.Value)) return Item.Name + u'=' + Item.Value;
    QString quoted = Item.Value;
    quoted.replace(kDoubleQuote, QStringLiteral("\"\""));
    return Item.Name + QStringLiteral("=\"") + quoted + kDoubleQuote;
}

// Each item is followed by ';', the last included: items A=1 and B=x;y give A=1;B="x;y"; which
// Parse reads back to the same two items.
QString TConnectionString::Join() const {
    QString text;
    for (const TConnectionItem& item : FItems)
        text += JoinConnectionItem(item) + kSeparator;
    return text;
}

QStringList TConnectionString::Lines() const {
    QStringList lines;
    for (const TConnectionItem& item : FItems)
        lines << JoinConnectionItem(item);
    return lines;
}

bool TConnectionString::Has(const QString& Name) const {
    for (const TConnectionItem& item : FItems)
        if (SameText(item.Name, Name)) return true;
    return false;
}

QString TConnectionString::Value(const QString& Name) const {
    for (const TConnectionItem& item : FItems)
        if (SameText(item.Name, Name)) return item.Value;
    return {};
}

// An empty value removes every item of that name instead of storing "Name=". Otherwise the first
// match is updated, or a new item is appended.
void TConnectionString::SetValue(const QString& Name, const QString& Value) {
    if (Value.isEmpty()) {
        Remove(Name);
        return;
    }
    for (TConnectionItem& item : FItems)
        if (SameText(item.Name, Name)) {
            item.Value = Value;
            return;
        }
    FItems.append({Name, Value});
}

void TConnectionString::Remove(const QString& Name) {
    // Removes every item of that name, ignoring case, not just the first.
    FItems.removeIf([&](const TConnectionItem& item) { return SameText(item.Name, Name); });
}
