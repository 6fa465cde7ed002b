// Text measurement for auto-sized boxes: the width and height of a text in a font at 96 dpi. Design
// objects get a measurer injected into CalcBounds, so model tests can use the fixed-width fake while
// the program and entiva-cli use TQtTextMeasurer. The caller owns the measurer.
#pragma once

#include "model/FontData.h"

#include <QFont>
#include <QString>
#include <memory>

class TTextMeasurer {
public:
    virtual ~TTextMeasurer();

    // Advance width in pixels of one line of Text in Font.
    virtual int TextWidth(const TFontData& Font, const QString& Text) const = 0;
    // Line height in pixels (ascent + descent) of Font; the text does not change it.
    virtual int TextHeight(const TFontData& Font, const QString& Text) const = 0;

    // The same for a font data text (parsed onto the TFontData defaults).
    int TextWidth(const QString& FontData, const QString& Text) const;
    int TextHeight(const QString& FontData, const QString& Text) const;
};

// A measurer for tests: every character is CharWidth pixels wide (bold ones BoldCharWidth); a line is
// the font's pixel height plus LineGap high.
class TFixedTextMeasurer : public TTextMeasurer {
public:
    explicit TFixedTextMeasurer(int CharWidth = 8, int BoldCharWidth = 9, int LineGap = 3)
        : FCharWidth(CharWidth), FBoldCharWidth(BoldCharWidth), FLineGap(LineGap) {}
    using TTextMeasurer::TextHeight;
    using TTextMeasurer::TextWidth;
    int TextWidth(const TFontData& Font, const QString& Text) const override;
    int TextHeight(const TFontData& Font, const QString& Text) const override;

private:
    int FCharWidth;
    int FBoldCharWidth;
    int FLineGap;
};

// Measures with Qt on an offscreen 96 dpi image, with the fonts installed here (fonts-dejavu-core on
// every machine of the project): a face that is not installed is measured as "DejaVu Sans", so box
// sizes do not depend on fontconfig's substitutions. Needs a QGuiApplication (any platform, offscreen
// included). RealFont is the font that painting must use too, so that drawn text fits its box. It
// caches what it measured: one measurer serves one thread.
class TQtTextMeasurer : public TTextMeasurer {
public:
    TQtTextMeasurer();
    ~TQtTextMeasurer() override;
    using TTextMeasurer::TextHeight;
    using TTextMeasurer::TextWidth;
    int TextWidth(const TFontData& Font, const QString& Text) const override;
    int TextHeight(const TFontData& Font, const QString& Text) const override;

    // The installed family that stands for Name: Name itself (matched without regard to case), else
    // "DejaVu Sans".
    static QString ResolveFamily(const QString& Name);
    // The font that measuring and painting realise for Font (pixel sizes: independent of the screen).
    static QFont RealFont(const TFontData& Font);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
