/*
 * Scans SQL text character by character for small editing tasks, stepping over quoted parts so
 * that parentheses, separators and keywords inside them do not count. Parenthesis matching
 * underlies stripping outer parentheses, taking the first parenthesised part and splitting on a
 * top-level separator. The quoting helpers double the closing character, which UnquoteIdentifier
 * undoes.
 */
#include "SqlText.h"

namespace {

// Skips a quoted part that starts at Text[Pos]; returns the position after it.
qsizetype SkipQuoted(const QString& Text, qsizetype Pos) {
    const QChar open = Text[Pos];
    const QChar close = open == u'[' ? QChar(u']') : open;
    for (qsizetype i = Pos + 1; i < Text.size(); ++i)
        if (Text[i] == close) {
            // A doubled closing quote stays inside, as in 'it''s'; a bracketed name ends at its
            // first ].
            if (i + 1 < Text.size() && Text[i + 1] == close && open != u'[') {
                ++i;
                continue;
            }
            return i + 1;
        }
    // An unclosed quote runs to the end of the text.
    return Text.size();
}

bool IsQuote(QChar C) {
    return C == u'\'' || C == u'"' || C == u'`';
}

// The position of the parenthesis that closes the one at Open, or -1.
qsizetype MatchingParenthesis(const QString& Text, qsizetype Open) {
    int depth = 0;
    for (qsizetype i = Open; i < Text.size();) {
        const QChar c = Text[i];
        if (IsQuote(c)) {
            i = SkipQuoted(Text, i);
            continue;
        }
        if (c == u'(') ++depth;
        // Depth counts from the opening parenthesis itself: for (a(b))c with Open 0 the result is
        // 5.
        if (c == u')' && --depth == 0) return i;
        ++i;
    }
    return -1;
}

qsizetype SkipBlanksAndComments(const QString& Text, qsizetype Pos) {
    while (Pos < Text.size()) {
        if (Text[Pos].isSpace()) {
            ++Pos;
        } else if (Text.mid(Pos, 2) == u"--") {
            const qsizetype end = Text.indexOf(u'\n', Pos);
            Pos = end < 0 ? Text.size() : end + 1;
        } else if (Text.mid(Pos, 2) == u"/*") {
            const qsizetype end = Text.indexOf(QStringLiteral("*/"), Pos + 2);
            Pos = end < 0 ? Text.size() : end + 2;
        } else {
            break;
        }
    }
    return Pos;
}

QString Quote(const QString& Name, QChar Open, QChar Close) {
    QString inner = Name;
    // Only the closing character is doubled: a]b becomes [a]]b].
    inner.replace(Close, QString(Close) + Close);
    return Open + inner + Close;
}

} // namespace

QString StripEnclosingParentheses(const QString& Text) {
    QString t = Text.trimmed();
    // Strips only while the first parenthesis closes at the very end: ((a)) becomes a, but (a)+(b)
    // stays whole.
    while (t.startsWith(u'(') && MatchingParenthesis(t, 0) == t.size() - 1)
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

QString StripLeadingKeyword(const QString& Text, const QString& Keyword) {
    const qsizetype start = SkipBlanksAndComments(Text, 0);
    const qsizetype end = start + Keyword.size();
    // The keyword must be followed by the end or a non-word character, so SELECT leaves SELECTED
    // alone; comments before a matched keyword go with it.
    if (Text.mid(start, Keyword.size()).compare(Keyword, Qt::CaseInsensitive) == 0 &&
        (end >= Text.size() || !(Text[end].isLetterOrNumber() || Text[end] == u'_')))
        return Text.mid(end).trimmed();
    return Text.trimmed();
}

// Gives the inside of the first parenthesis outside quotes at or after From, and sets End past its
// close; empty, with End untouched, when there is none or it never closes.
QString TakeParenthesised(const QString& Text, qsizetype From, qsizetype* End) {
    for (qsizetype i = From; i < Text.size();) {
        if (IsQuote(Text[i])) {
            i = SkipQuoted(Text, i);
            continue;
        }
        if (Text[i] == u'(') {
            const qsizetype close = MatchingParenthesis(Text, i);
            if (close < 0) return {};
            if (End) *End = close + 1;
            return Text.mid(i + 1, close - i - 1);
        }
        ++i;
    }
    return {};
}

QStringList SplitTopLevel(const QString& Text, QChar Separator) {
    QStringList items;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size();) {
        const QChar c = Text[i];
        if (IsQuote(c) || c == u'[') {
            i = SkipQuoted(Text, i);
            continue;
        }
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // For a, f(b, c), 'x,y' this gives a, f(b, c) and 'x,y'.
        if (c == Separator && depth == 0) {
            items << Text.mid(start, i - start).trimmed();
            start = i + 1;
        }
        ++i;
    }
    const QString last = Text.mid(start).trimmed();
    // Empty text gives no items, but a trailing separator adds an empty last item: a, gives a and
    // an empty string.
    if (!last.isEmpty() || !items.isEmpty()) items << last;
    return items;
}

QString UnquoteIdentifier(const QString& Name) {
    const QString t = Name.trimmed();
    if (t.size() < 2) return t;
    const QChar open = t.front();
    const QChar close = open == u'[' ? QChar(u']') : open;
    if ((open == u'"' || open == u'`' || open == u'[') && t.back() == close) {
        QString inner = t.mid(1, t.size() - 2);
        // Undoes the doubling of Quote: "a""b" gives a"b.
        inner.replace(QString(close) + close, QString(close));
        return inner;
    }
    return t;
}

QString QuoteDoubleQuoted(const QString& Name) {
    return Quote(Name, u'"', u'"');
}

QString QuoteBackQuoted(const QString& Name) {
    return Quote(Name, u'`', u'`');
}

QString QuoteBracketed(const QString& Name) {
    return Quote(Name, u'[', u']');
}
