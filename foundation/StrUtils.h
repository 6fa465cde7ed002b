// Text helpers shared by every subsystem: the one case-insensitive name comparison, number and colour
// text forms, and the "#13"/"#10" line-break escapes of INI values. Locale-independent throughout.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

using TColor = std::int32_t; // red in the low byte, then green, then blue; negative values are special

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor RGBColor(int Red, int Green, int Blue) {
    return TColor(Red | (Green << 8) | (Blue << 16));
}
constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clGray = RGBColor(128, 128, 128);

// Names are compared without regard to case everywhere.
bool SameText(QStringView a, QStringView b);
// Stable case-insensitive ordering (ties broken case-sensitively) for sorted lists of names.
int CompareText(QStringView a, QStringView b);
QString StrUpperCase(const QString& s);

// Strict integer text: optional sign, decimal digits, or hex after "$" or "0x"; whole text, 32 bits.
bool TryStrToInt(QStringView text, int& value);
int StrToIntDef(QStringView text, int defaultValue);

// Float text with "." as decimal point and at most four decimals ("0.####").
QString NativeFloatToStr(double value);
bool TryNativeStrToFloat(QStringView text, double& value);

// Colour text "R,G,B"; system colours are resolved to fixed RGB values first.
QString RGBToStr(TColor color);
bool TryStrToRGB(QStringView text, TColor& color);
TColor ResolveSystemColor(TColor color);

// Multi-line INI values: "#13" stands for CR and "#10" for LF.
QString Text2CRLF(const QString& text); // escapes -> line breaks
QString CRLF2Text(const QString& text); // line breaks -> escapes

// Delimited text with one separator: an element that starts with a double quote runs to the matching
// quote (a doubled quote stands for one) and is taken as it is; every other element runs to the next
// separator and is trimmed. JoinDelimited quotes what would not read back.
QStringList SplitDelimited(QStringView text, QChar separator);
// The names a query text may refer to objects by: its words and the insides of its quoted names (" ` [),
// in lower case, string literals left out; a qualified name gives its parts. What a view or routine
// reads is found among them.
QSet<QString> NamesInQuery(const QString& text);
// The order of items that read one another by name (views, routines): each after the items whose names
// it reads, otherwise as given; a cycle keeps the given order. own[i] is item i's lower-case name,
// reads[i] the lower-case names it reads (NamesInQuery).
std::vector<size_t> OrderByReads(const QStringList& own, const std::vector<QSet<QString>>& reads);
QString JoinDelimited(const QStringList& items, QChar separator);
