// The font of a design object or page in its stored text form, "face,size,style,pitch,charset,height,
// colour", and the colour text form that its last field uses.
#pragma once

#include <optional>

#include "foundation/StrUtils.h"

#include <QString>
#include <QStringView>

// One font as the font data text describes it. Size and Height are kept as read, side by side, so that
// a text reads back what it wrote; the height wins where the font is realised (PixelHeight).
struct TFontData {
    QString Name = QStringLiteral("Verdana");
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Pitch = 0;    // 0 default, 1 variable, 2 fixed
    int Charset = 0;  // 0 ANSI, 1 default ...
    int Height = -13; // pixels; negative: character height, positive: cell height, 0: from Size
    TColor Color = clBlack;

    // The style letters "B", "I", "U", "S" of the set styles, in that order.
    QString StyleLetters() const;
    // Sets each style whose letter occurs in Letters (any case, any place); clears the others.
    void SetStyleLetters(QStringView Letters);
    // The em height in pixels at 96 dpi: -Height when negative, Height when positive (a cell height,
    // treated as the em height: a measurer refines it), else Size * 96 / 72 rounded.
    int PixelHeight() const;

    bool operator==(const TFontData&) const = default;
};

// Applies the fields of Text in order to Font: name; size, style, pitch, charset and height (a field
// that is no integer keeps Font's value); colour (black when the text is no colour). Fewer fields leave
// the rest of Font unchanged.
void StrToFontData(QStringView Text, TFontData& Font);
// The font data text of Font: "%s,%d,%s,%d,%d,%d,%s" (pitch with its high bit cleared).
QString FontDataToStr(const TFontData& Font);
// Font data text parsed onto the default TFontData above (Verdana 10, height -13, black).
TFontData ParseFontData(QStringView Text);

// Colour text of font data: a name where one exists ("clBlack", "clNone", "clRed" ...), else "$" and
// eight upper-case hexadecimal digits of the 32-bit value.
QString ColorToString(TColor Color);
// Reads a colour name (any case), "$" hexadecimal, or a decimal integer; none otherwise.
std::optional<TColor> StringToColor(QStringView Text);
