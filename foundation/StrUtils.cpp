/*
 * Gathers the text helpers the other code relies on: case-insensitive comparison, the integer,
 * float and colour text forms of settings, the quoted delimited-list form, a scan for the names a
 * query mentions, and an ordering of items by the names they read. Every Try parser returns false
 * on bad text and leaves its output untouched.
 */
#include "StrUtils.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <set>

bool SameText(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    // Names are nearly always ASCII: compare those by hand, and leave the rest to full case folding.
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t c = p[i], d = q[i];
        if (c == d) continue;
        // At the first differing non-ASCII character, the whole text goes to Qt's case-insensitive
        // compare.
        if (c >= 0x80 || d >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        // Or-ing 0x20 lowers an ASCII letter, so 'A' (0x41) and 'a' (0x61) both give 0x61. The
        // range check stops pairs such as '@' and '`', which also differ only by that bit, from
        // matching.
        const char16_t lc = c | 0x20;
        if (lc != (d | 0x20) || lc < u'a' || lc > u'z') return false;
    }
    return true;
}

int CompareText(QStringView a, QStringView b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Ties of case are broken case-sensitively, so only equal texts give 0 and 'ABC' sorts before
    // 'abc'.
    return c != 0 ? c : a.compare(b, Qt::CaseSensitive);
}

QString StrUpperCase(const QString& s) {
    return s.toUpper();
}

bool TryStrToInt(QStringView text, int& value) {
    if (text.isEmpty()) return false;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    int base = 10;
    // A '$' or '0x' prefix after the sign selects hexadecimal; a sign or prefix with no digits
    // after it fails.
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) return false;
    qint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        result = result * base + digit;
        // Stopping past 32 bits keeps the 64-bit sum from overflowing on long input, and rejects
        // '4294967296' at once.
        if (result > 0xFFFFFFFFLL) return false;
    }
    if (base == 16 && result <= 0xFFFFFFFFLL && result > 0x7FFFFFFFLL && !negative)
        result -= 0x100000000LL; // hexadecimal text covers the full 32-bit pattern
    // So '$80000000' gives -2147483648 and '$FFFFFFFF' gives -1, while decimal '2147483648' fails
    // the range check below.
    if (negative) result = -result;
    if (result < INT32_MIN || result > INT32_MAX) return false;
    value = static_cast<int>(result);
    return true;
}

int StrToIntDef(QStringView text, int defaultValue) {
    int v;
    return TryStrToInt(text, v) ? v : defaultValue;
}

QString NativeFloatToStr(double value) {
    // The value is written with four decimals, then trailing zeros and a bare point are dropped:
    // 2.5 gives '2.5' and 3.0 gives '3', while -0.00001 rounds to '-0.0000' and ends as '0'.
    QString s = QString::number(value, 'f', 4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

bool TryNativeStrToFloat(QStringView text, double& value) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The C locale fixes '.' as the decimal point; blanks around the number, infinities and NaN
    // are all refused.
    if (!ok || text.trimmed().size() != text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

TColor ResolveSystemColor(TColor color) {
    if (color >= 0 || color == clNone || color == clDefault) return color;
    // The usual desktop system colours, by system colour index; a stand-in for the platform query.
    static const TColor table[] = {0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x000000,
                                   0x000000, 0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x6A240A,
                                   0xFFFFFF, 0xF0F0F0, 0x808080, 0x808080, 0x000000, 0xD8CCC0, 0xFFFFFF,
                                   0x404040, 0xE3E3E3, 0xCC6600, 0xE1FFFF, 0x000000, 0xCC6600, 0xF0CAA6,
                                   0xF0E3D7, 0xD77800, 0xF0F0F0};
    // A system colour keeps its index in the low byte; an index past the table gives black.
    const int index = color & 0xFF;
    if (index < int(std::size(table))) return table[index];
    return clBlack;
}

QString RGBToStr(TColor color) {
    const TColor c = ResolveSystemColor(color);
    // The low byte comes first: 0x0080FF is written as '255,128,0'.
    return QString::number(c & 0xFF) + u',' + QString::number((c >> 8) & 0xFF) + u',' +
           QString::number((c >> 16) & 0xFF);
}

bool TryStrToRGB(QStringView text, TColor& color) {
    int parts[3];
    QStringView rest = text;
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        const QStringView part = comma < 0 ? rest : rest.left(comma);
        rest = comma < 0 ? QStringView() : rest.mid(comma + 1);
        // Fewer than three parts leave an empty part, which TryStrToInt refuses; each part keeps
        // only its low byte, so 256 reads as 0.
        if (!TryStrToInt(part, parts[i])) return false;
    }
    color = (parts[0] & 0xFF) | ((parts[1] & 0xFF) << 8) | ((parts[2] & 0xFF) << 16);
    return true;
}

QString Text2CRLF(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("#13"), QLatin1String("\r"));
    s.replace(QLatin1String("#10"), QLatin1String("\n"));
    return s;
}

QString CRLF2Text(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("\r"), QLatin1String("#13"));
    s.replace(QLatin1String("\n"), QLatin1String("#10"));
    return s;
}

QStringList SplitDelimited(QStringView text, QChar separator) {
    QStringList result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i] == u' ')
            ++i;
        QString item;
        // A quoted item keeps its blanks and separators, and a doubled quote inside it stands for
        // one quote: ' a , "b,""c" ,d' splits into 'a', 'b,"c' and 'd'. Empty text gives an empty
        // list.
        if (i < n && text[i] == u'"') {
            for (++i; i < n; ++i) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
            while (i < n && text[i] != separator) // text after the closing quote is dropped
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != separator)
                ++i;
            item = text.mid(start, i - start).trimmed().toString();
        }
        result << item;
        if (i < n) ++i; // the separator
    }
    return result;
}

QString JoinDelimited(const QStringList& items, QChar separator) {
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString& item : items) {
        // Items holding the separator, a quote, or blanks at either end are quoted, because
        // SplitDelimited would otherwise split or trim them.
        if (item.contains(separator) || item.contains(u'"') || item != item.trimmed()) {
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            quoted << u'"' + q + u'"';
        } else {
            quoted << item;
        }
    }
    return quoted.join(separator);
}

QSet<QString> NamesInQuery(const QString& Text) {
    QSet<QString> names;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty()) names.insert(word.toLower());
        word.clear();
    };
    // For SELECT a FROM "My T" WHERE b='x', the set is select, a, from, my t, where and b, all
    // lower-cased.
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // Names in double quotes, backquotes or brackets are taken whole, blanks included; an
        // unclosed one ends the scan.
        if (c == u'"' || c == u'`' || c == u'[') {
            flush();
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = Text.indexOf(close, i + 1);
            if (end < 0) break;
            names.insert(Text.mid(i + 1, end - i - 1).toLower());
            i = end;
        } else if (c == u'\'') {
            flush();
            const qsizetype end = Text.indexOf(u'\'', i + 1);
            if (end < 0) break;
            i = end;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
            word += c;
        } else {
            flush();
        }
    }
    flush();
    return names;
}

// Own[i] names item i, and Reads[i], which needs an entry for every item, holds the names that
// item reads. Item i must come after every other item owning one of those names. With Own v1, v2
// and Reads {v2}, {}, the order is 1, 0.
std::vector<size_t> OrderByReads(const QStringList& Own, const std::vector<QSet<QString>>& Reads) {
    const size_t n = size_t(Own.size());
    QHash<QString, std::vector<size_t>> byName;
    for (size_t i = 0; i < n; ++i)
        byName[Own[qsizetype(i)]].push_back(i);
    // Kahn's order, always taking the first ready item of the given order.
    std::vector<std::vector<size_t>> readers(n);
    std::vector<int> waiting(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // A set, so an item reached through several names or owners is counted once.
        std::set<size_t> read;
        for (const QString& name : Reads[i])
            for (size_t j : byName.value(name))
                if (j != i) read.insert(j);
        for (size_t j : read) {
            readers[j].push_back(i);
            ++waiting[i];
        }
    }
    // Because ready items are kept in an ordered set, the lowest index is always taken, so
    // independent items keep their given order.
    std::set<size_t> ready;
    for (size_t i = 0; i < n; ++i)
        if (waiting[i] == 0) ready.insert(i);
    std::vector<bool> placed(n, false);
    std::vector<size_t> order;
    while (order.size() < n) {
        // A cycle: its first item goes first.
        const size_t next = ready.empty()
                                ? size_t(std::find(placed.begin(), placed.end(), false) - placed.begin())
                                : *ready.begin();
        ready.erase(next);
        placed[next] = true;
        order.push_back(next);
        // An item already placed through a cycle is skipped when its own count drops later.
        for (size_t reader : readers[next])
            if (!placed[reader] && --waiting[reader] == 0) ready.insert(reader);
    }
    return order;
}
