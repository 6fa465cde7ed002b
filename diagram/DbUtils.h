// The rows of table, view and routine-group boxes (and the stamp): a list of text rows with tab-stop
// fields, icons, fills and divider lines, measured through a text measurer; and the footer band of
// routine groups. A box owns its row list and rebuilds it in CalcBounds.
#pragma once

#include "model/FontData.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QPainter;
class TTextMeasurer;
struct TCanvasInfo;

namespace DbUtils {

// The shared 16 x 16 row icons; painting maps them to pictures.
enum class TRowIcon : std::uint8_t {
    riNone,
    riColumn,
    riPrimaryKey,
    riForeignKey,
    riPrimaryForeignKey,
    riIndex,
    riPrimaryIndex,
    riIndexColumn,
    riTrigger,
    riCheckConstraint,
    riViewColumn,
    riRoutineEnabled,
    riRoutineDisabled,
};
constexpr int RowIconSize = 16;

// How a row or a caption is filled, and how the text of a row without tab stops is aligned.
enum class TFillStyle { None = 0, Solid = 1, GradientLeftToRight = 2, GradientTopToBottom = 3 };
enum class TTextAlign { Left = 0, Right = 1, Center = 2 };
// The gradient of a box caption as the files store it.
enum class TGradient { None = 0, LeftToRight = 1, TopToBottom = 2 };

constexpr QChar TabStopSeparator = QChar(8);
constexpr int MaxTabFields = 10;
// The tab-stop fields of a row text; fields past the tenth fold into the tenth (a name may carry the
// separator character), so that no row has more fields than the list has columns.
QStringList TabFields(const QString& Text);

// The column layout shared by all rows of one list, filled by measuring.
struct TFormatInfo {
    int MaxWidth = 0;
    std::array<int, 10> TabWidths{};
    int LeftMargin = 0;
    int RightMargin = 0;
    int TabOffset = 0;
    int ImageWidth = 0;
};

// One row; its list owns it.
class TTextItem {
public:
    explicit TTextItem(QString AText) : FText(std::move(AText)) {}
    virtual ~TTextItem() = default;

    // Measures the row in Font (with the row's style) at OffsetY and advances OffsetY by its height.
    virtual void Measure(const TTextMeasurer& Measurer, const TFontData& Font, int& OffsetY,
                         TFormatInfo& FormatInfo, int Spacing);
    // Draws the row at the canvas zoom into the list's rectangle (Left, Top, Width); Font is the list's
    // font at 100 %.
    virtual void Draw(QPainter& Painter, int Left, const TCanvasInfo& Info, const TFontData& Font,
                      const TFormatInfo& FormatInfo, int Width, int Top) const;
    bool GetTabstops() const { return FText.contains(TabStopSeparator); }

    QString FText;
    int FHeight = 0;
    int FOffsetY = 0;
    TColor FTextColor = clBlack;
    QString FTextStyle;                       // style letters "B", "I", "U", "S"
    TTextAlign FAlignment = TTextAlign::Left; // rows without tab stops
    TColor FFillColor = clBlack;
    TColor FGradientColor = clBlack;
    TFillStyle FFillStyle = TFillStyle::None;
    bool FDrawLine = false;
    TColor FLineColor = clBlack;
    QString FRawName;
    TRowIcon FBitmap = TRowIcon::riNone;
    bool FTabStops = false;
    bool FHighlight = false;
    TColor FHighlightFillColor = RGBColor(0, 128, 255);
    TColor FHighlightTextColor = clWhite;
    int FExtraHeight = 0;
};

class TTextList {
public:
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TTextItem* Item(int index) const { return FItems[size_t(index)].get(); }
    // A new row with that text and the defaults, for the caller to configure.
    TTextItem* AddItem(const QString& Value);
    void Measure(const TTextMeasurer& Measurer, const TFontData& Font);
    // Every row, in order, into DestRect (device pixels); rows are not clipped to it.
    void Draw(QPainter& Painter, const QRect& DestRect, const TCanvasInfo& Info, const TFontData& Font) const;
    int GetWidth() const;
    int GetHeight() const { return FMaxHeight; }
    // The first row whose raw name equals RawName (ignoring case); none for a blank name.
    TTextItem* GetRawItem(const QString& RawName) const;
    void ResetHighlight();

    int FMaxHeight = 0;
    int FLeftMargin = 0;
    int FRightMargin = 0;
    int FTopMargin = 0;
    int FBottomMargin = 0;
    int FSpacing = 0;
    TFormatInfo FFormatInfo;
    bool FCalculateTabOffset = false;

private:
    std::vector<std::unique_ptr<TTextItem>> FItems;
};

// The text band at the bottom of a routine group.
class TFooter {
public:
    void Measure(const TTextMeasurer& Measurer, const TFontData& Font);
    // The band at the bottom of Dest (device pixels): fill, a border line on top, the text.
    void Draw(QPainter& Painter, const QRect& Dest, const TCanvasInfo& Info, const TFontData& Font) const;

    QString FText;
    TColor FTextColor = clBlack;
    TColor FFillColor = clWhite;
    int FMargin = 0;
    QPoint FSize; // measured width and height
    TColor FBorderColor = clBlack;
};

} // namespace DbUtils
