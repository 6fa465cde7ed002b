// The simple text layout of notes and group boxes: lines of text stacked in equal heights inside a
// box, placed at the top, centre or bottom and aligned left, right or centred, drawn so that they do
// not reflow with the zoom. The row renderer of tables and stamps is DbUtils.h. A box owns its list and
// refills it in CalcBounds.
#pragma once

#include "model/FontData.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class TTextMeasurer;
struct TCanvasInfo;

namespace DisplayList {

// Vertical placement of the lines and horizontal alignment of each line, as the files store them.
enum class TLayout { Top = 0, Center = 1, Bottom = 2 };
enum class TAlignment { Default = -1, Left = 0, Right = 1, Center = 2 };

class TTextItem {
public:
    explicit TTextItem(QString AText) : FText(std::move(AText)) {}

    // Width of the text in Font with the item's style at 100 %; height that of the text (of "XygJWK"
    // for a blank line) plus 2.
    void MeasureItem(const TTextMeasurer& Measurer, const TFontData& Font);

    QString FText;
    int FWidth = 0;
    int FHeight = 0;
    QString FStyle; // style letters, as font data writes them
    TColor FColor = clBlack;
    TAlignment FAlignment = TAlignment::Default; // the list's
};

class TTextList {
public:
    void Clear();
    int Count() const { return int(FItems.size()); }
    TTextItem* Item(int index) const { return FItems[size_t(index)].get(); }
    TTextItem* AddItem(const QString& AText);
    // One item per string in Color and Font's style, each measured.
    void SetStrings(const TTextMeasurer& Measurer, const TFontData& Font, const QStringList& Strings,
                    TColor Color);
    void MeasureItems(const TTextMeasurer& Measurer, const TFontData& Font);
    // 2 x margin + the widest item; the highest item x the number of items + margin.
    int GetTextWidth() const { return 2 * FMargin + FMaxWidth; }
    int GetTextHeight() const { return FMaxHeight * Count() + FMargin; }
    // The lines into DestRect (device pixels) at Info's zoom; Font is the box's font at 100 %.
    void Draw(QPainter& Painter, const QRect& DestRect, const TCanvasInfo& Info, const TFontData& Font) const;

    int FMaxWidth = 0;
    int FMaxHeight = 0;
    TLayout FLayout = TLayout::Top;
    TAlignment FAlignment = TAlignment::Left;
    int FMargin = 0;

private:
    std::vector<std::unique_ptr<TTextItem>> FItems;
};

// The lines of a text as a note shows them: split at CR LF, LF or CR.
QStringList TextLines(const QString& Text);

} // namespace DisplayList
