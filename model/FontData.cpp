/*
 * Converts fonts and colours to and from the text forms used in stored design data. A font is
 * seven comma-separated fields, read in a fixed order onto an existing font value and written back
 * in the same order. Colours use a fixed name table first, then "$" hexadecimal, and on reading
 * also plain decimal. The style field holds letters, and the height field is turned into a pixel
 * size by PixelHeight.
 */
#include "FontData.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <cmath>

namespace {
struct TColorName {
    TColor Color;
    const char16_t* Name;
};
// The colour names of the platform's colour text form.
constexpr std::array<TColorName, 22> kColorNames{{
    {0x000000, u"clBlack"},      {0x000080, u"clMaroon"},   {0x008000, u"clGreen"}, {0x008080, u"clOlive"},
    {0x800000, u"clNavy"},       {0x800080, u"clPurple"},   {0x808000, u"clTeal"},  {0x808080, u"clGray"},
    {0xC0C0C0, u"clSilver"},     {0x0000FF, u"clRed"},      {0x00FF00, u"clLime"},  {0x00FFFF, u"clYellow"},
    {0xFF0000, u"clBlue"},       {0xFF00FF, u"clFuchsia"},  {0xFFFF00, u"clAqua"},  {0xFFFFFF, u"clWhite"},
    {0xC0DCC0, u"clMoneyGreen"}, {0xF0CAA6, u"clSkyBlue"},  {0xF0FBFF, u"clCream"}, {0xA4A0A0, u"clMedGray"},
    {clNone, u"clNone"},         {clDefault, u"clDefault"},
}};

bool TryInt(QStringView Text, int& Value) {
    // Surrounding spaces are allowed, so " 12" reads as 12.
    return TryStrToInt(Text.trimmed(), Value);
}
} // namespace

QString TFontData::StyleLetters() const {
    // For bold and underline this gives "BU". No style gives an empty field.
    QString letters;
    if (Bold) letters += u'B';
    if (Italic) letters += u'I';
    if (Underline) letters += u'U';
    if (StrikeOut) letters += u'S';
    return letters;
}

void TFontData::SetStyleLetters(QStringView Letters) {
    // Each flag is set or cleared on its own, so "ub" sets bold and underline and clears italic
    // and strike-out.
    Bold = Letters.contains(u'B', Qt::CaseInsensitive);
    Italic = Letters.contains(u'I', Qt::CaseInsensitive);
    Underline = Letters.contains(u'U', Qt::CaseInsensitive);
    StrikeOut = Letters.contains(u'S', Qt::CaseInsensitive);
}

int TFontData::PixelHeight() const {
    if (Height < 0) return -Height;
    if (Height > 0) return Height;
    // With height 0 the size decides: 10 points gives 10 * 96 / 72 = 13.33, which rounds to 13.
    return int(std::lround(Size * 96.0 / 72.0));
}

void StrToFontData(QStringView Text, TFontData& Font) {
    const QList<QStringView> fields = Text.split(u',');
    int value = 0;
    // Fields past the seventh are ignored. "Arial,12" changes only the name and size and leaves
    // style, height and colour as they were.
    for (int i = 0; i < fields.size() && i < 7; ++i) {
        const QStringView field = fields[i];
        switch (i) {
        case 0:
            Font.Name = field.toString();
            break;
        case 1:
            if (TryInt(field, value)) Font.Size = value;
            break;
        case 2:
            Font.SetStyleLetters(field);
            break;
        case 3:
            // Only the low seven bits are kept, so 130 becomes 2.
            if (TryInt(field, value)) Font.Pitch = value & 0x7F;
            break;
        case 4:
            if (TryInt(field, value)) Font.Charset = value;
            break;
        case 5:
            if (TryInt(field, value)) Font.Height = value;
            break;
        case 6:
            // Unlike the integer fields, a colour that does not parse does not keep the old value:
            // it becomes black.
            Font.Color = StringToColor(field.trimmed()).value_or(clBlack);
            break;
        }
    }
}

QString FontDataToStr(const TFontData& Font) {
    // The name is written as is, so a face name containing a comma would split into extra fields
    // when read back.
    return QStringList{Font.Name,
                       QString::number(Font.Size),
                       Font.StyleLetters(),
                       QString::number(Font.Pitch & 0x7F),
                       QString::number(Font.Charset),
                       QString::number(Font.Height),
                       ColorToString(Font.Color)}
        .join(u',');
}

TFontData ParseFontData(QStringView Text) {
    TFontData font;
    StrToFontData(Text, font);
    return font;
}

QString ColorToString(TColor Color) {
    // A name from the table wins over the hexadecimal form.
    for (const TColorName& entry : kColorNames)
        if (entry.Color == Color) return QString::fromUtf16(entry.Name);
    // For the value 0x123456 this gives "$00123456".
    return u'$' + QStringLiteral("%1").arg(std::uint32_t(Color), 8, 16, QChar(u'0')).toUpper();
}

std::optional<TColor> StringToColor(QStringView Text) {
    for (const TColorName& entry : kColorNames)
        if (SameText(Text, QStringView(entry.Name))) return entry.Color;
    if (Text.startsWith(u'$')) {
        bool ok = false;
        const quint32 value = Text.mid(1).toUInt(&ok, 16);
        // At most eight digits after "$" are accepted. "$" alone or a non-hexadecimal digit fails
        // to parse and gives none.
        if (!ok || Text.size() > 9) return std::nullopt;
        return TColor(value);
    }
    int value = 0;
    // Anything else must be a whole decimal integer, such as "255".
    if (!TryStrToInt(Text, value)) return std::nullopt;
    return value;
}
