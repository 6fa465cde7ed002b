// The SELECT-list scan behind view column extraction.
#include "DbView.h"

#include "foundation/StrUtils.h"

#include <algorithm>

namespace {

enum class TTokenKind { tkEnd, tkSpace, tkQuoted, tkWord, tkNumber, tkGroup, tkComment, tkSymbol };

struct TToken {
    TTokenKind Kind = TTokenKind::tkEnd;
    QString Text;
};

// Cuts SQL text into the tokens the column scan needs. Quoted parts and comments inside a
// parenthesised group are skipped while its closing parenthesis is sought, so that a ")" in a string
// does not end the group early.
class TSQLTokenizer {
public:
    explicit TSQLTokenizer(const QString& AText) : FText(AText) {}
    TToken Next();

private:
    QChar At(qsizetype i) const { return i < FText.size() ? FText[i] : QChar(); }
    static bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
    static bool IsBlank(QChar c) { return c.unicode() <= 32 && !c.isNull(); }
    static bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
    static bool IsWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }
    static QChar CloseQuote(QChar c);
    // The index after the quoted part or comment starting at i; -1 when i starts neither or it is not
    // closed (a comment opened by "/*" runs to the end of the text).
    qsizetype SkipQuoted(qsizetype i) const;
    qsizetype SkipComment(qsizetype i) const;
    qsizetype SkipGroup(qsizetype i) const; // -1 when the "(" at i has no match
    qsizetype SkipNumber(qsizetype i) const;
    TToken Take(TTokenKind Kind, qsizetype End);

    const QString& FText;
    qsizetype FPos = 0;
};

QChar TSQLTokenizer::CloseQuote(QChar c) {
    if (c == u'\'' || c == u'"' || c == u'`') return c;
    if (c == u'[') return u']';
    return QChar();
}

qsizetype TSQLTokenizer::SkipQuoted(qsizetype i) const {
    const QChar close = CloseQuote(At(i));
    if (close.isNull()) return -1;
    const qsizetype end = FText.indexOf(close, i + 1);
    return end < 0 ? -1 : end + 1;
}

qsizetype TSQLTokenizer::SkipComment(qsizetype i) const {
    if (At(i) == u'-' && At(i + 1) == u'-') {
        qsizetype j = i + 2;
        while (j < FText.size() && !IsLineBreak(FText[j]))
            ++j;
        return j;
    }
    if (At(i) == u'/' && At(i + 1) == u'*') {
        const qsizetype end = FText.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? FText.size() : end + 2;
    }
    return -1;
}

qsizetype TSQLTokenizer::SkipGroup(qsizetype i) const {
    int depth = 0;
    while (i < FText.size()) {
        const qsizetype skipped = std::max(SkipQuoted(i), SkipComment(i));
        if (skipped > 0) {
            i = skipped;
            continue;
        }
        if (FText[i] == u'(')
            ++depth;
        else if (FText[i] == u')' && --depth == 0)
            return i + 1;
        ++i;
    }
    return -1;
}

// Digits with a decimal point and an exponent ("1.5E-3").
qsizetype TSQLTokenizer::SkipNumber(qsizetype i) const {
    while (At(i).isDigit() || At(i) == u'.')
        ++i;
    if (At(i) == u'e' || At(i) == u'E') {
        qsizetype j = i + 1;
        if (At(j) == u'+' || At(j) == u'-') ++j;
        if (At(j).isDigit()) {
            i = j;
            while (At(i).isDigit())
                ++i;
        }
    }
    return i;
}

TToken TSQLTokenizer::Take(TTokenKind Kind, qsizetype End) {
    TToken token{Kind, FText.mid(FPos, End - FPos)};
    FPos = End;
    return token;
}

TToken TSQLTokenizer::Next() {
    if (FPos >= FText.size()) return TToken{};
    const QChar c = FText[FPos];
    qsizetype end = FPos + 1;
    if (IsLineBreak(c)) {
        while (IsLineBreak(At(end)))
            ++end;
        return Take(TTokenKind::tkSpace, end);
    }
    if (IsBlank(c)) {
        while (IsBlank(At(end)) && !IsLineBreak(At(end)))
            ++end;
        return Take(TTokenKind::tkSpace, end);
    }
    if (const qsizetype quoted = SkipQuoted(FPos); quoted > 0) return Take(TTokenKind::tkQuoted, quoted);
    if (IsWordStart(c)) {
        while (IsWordPart(At(end)))
            ++end;
        return Take(TTokenKind::tkWord, end);
    }
    if (c.isDigit()) return Take(TTokenKind::tkNumber, SkipNumber(FPos));
    if (c == u'(') {
        if (const qsizetype group = SkipGroup(FPos); group > 0) return Take(TTokenKind::tkGroup, group);
    }
    if (const qsizetype comment = SkipComment(FPos); comment > 0) return Take(TTokenKind::tkComment, comment);
    return Take(TTokenKind::tkSymbol, end);
}

bool IsWord(const TToken& Token, QStringView Word) {
    return Token.Kind == TTokenKind::tkWord && SameText(Token.Text, Word);
}

bool IsSymbol(const TToken& Token, QChar Symbol) {
    return Token.Kind == TTokenKind::tkSymbol && Token.Text == Symbol;
}

// The item being collected for the next column.
struct TColumnItem {
    QString Text;
    int Tokens = 0;          // tokens other than whitespace since the item was last emptied
    bool Identifier = false; // whether the last of them names something (a word or quoted name)

    void Clear() { *this = TColumnItem{}; }
    void Append(const TToken& Token, const QString& Trimmed) {
        Text += Trimmed;
        ++Tokens;
        Identifier = Token.Kind == TTokenKind::tkWord ||
                     (Token.Kind == TTokenKind::tkQuoted && !Token.Text.startsWith(u'\''));
    }
    // "name = expression" names a column only when the name is one identifier: "a.b = 1" or
    // "x + 1 = y" are comparisons, not aliases.
    bool IsSingleIdentifier() const { return Tokens == 1 && Identifier; }
    void AddTo(QStringList& Columns) const {
        QString name = Text;
        name.replace(u'\r', u' ').replace(u'\n', u' ');
        name = name.trimmed();
        if (!name.isEmpty()) Columns << name;
    }
};

} // namespace

// The list ends at FROM, or at the end of the statement (";" or the end of the text): a SELECT
// without FROM keeps its last column too. Empty items (",," or a trailing ",") name no column.
QStringList SQLExtractColumns(const QString& SQL) {
    QStringList columns;
    TSQLTokenizer tokenizer(SQL);
    TToken token;
    do
        token = tokenizer.Next();
    while (token.Kind != TTokenKind::tkEnd && !IsWord(token, u"select"));
    if (token.Kind == TTokenKind::tkEnd) return columns;

    TColumnItem item;
    bool nameTaken = false;
    for (;;) {
        token = tokenizer.Next();
        if (token.Kind == TTokenKind::tkComment) continue;
        if (token.Kind == TTokenKind::tkEnd || IsWord(token, u"from") || IsSymbol(token, u';')) {
            if (!nameTaken) item.AddTo(columns);
            return columns;
        }
        if (IsSymbol(token, u',')) {
            if (!nameTaken) item.AddTo(columns);
            item.Clear();
            nameTaken = false;
        } else if (IsSymbol(token, u'=') && !nameTaken && item.IsSingleIdentifier()) {
            item.AddTo(columns);
            item.Clear();
            nameTaken = true;
        } else if (IsWord(token, u"AS") || (IsWord(token, u"DISTINCT") && columns.isEmpty())) {
            item.Clear();
        } else if (const QString trimmed = token.Text.trimmed(); trimmed.isEmpty()) {
            item.Text += u' ';
        } else {
            item.Append(token, trimmed);
        }
    }
}
