// Small text helpers of the catalog readers: catalog texts lose their keyword and enclosing
// parentheses by parsing, not by a fixed cut; identifier quoting for the few places where a name
// cannot be bound; column lists of constraint texts.
#pragma once

#include <QString>
#include <QStringList>

// The text without the parentheses that enclose all of it, as often as they do: "((a > 0))" is
// "a > 0", while "(a) + (b)" stays as it is. Quotes and strings are respected.
QString StripEnclosingParentheses(const QString& Text);
// The text after a leading keyword (ignoring case, after blanks and comments), trimmed; the text
// unchanged (trimmed) when it does not start with the keyword.
QString StripLeadingKeyword(const QString& Text, const QString& Keyword);
// The balanced parenthesised part that starts at the first "(" at or after From (without the outer
// parentheses); End receives the position after its ")". Empty when there is none or it never closes.
QString TakeParenthesised(const QString& Text, qsizetype From, qsizetype* End = nullptr);
// Splits at top-level commas (outside quotes and parentheses) and trims each item.
QStringList SplitTopLevel(const QString& Text, QChar Separator = u',');
// A name without the quotes around it ("...", `...`, [...]), the inner doubled quote made single.
QString UnquoteIdentifier(const QString& Name);
// Identifiers quoted with the closing quote doubled: "na""me", `na``me`, [na]]me].
QString QuoteDoubleQuoted(const QString& Name);
QString QuoteBackQuoted(const QString& Name);
QString QuoteBracketed(const QString& Name);
