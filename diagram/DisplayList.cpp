/*
 * Fills, measures and draws the stacked text lines of a TTextList. SetStrings makes one item per
 * line and measures each at 100 %, keeping the widest and highest in FMaxWidth and FMaxHeight.
 * GetTextWidth and GetTextHeight depend on those maxima, so MeasureItems must run again after
 * items change. Draw scales the total height to the zoom and splits it into near-equal rows. It
 * places the rows by the list's layout and each line by its own or the list's alignment.
 */
#include "DisplayList.h"

#include "ERObject.h"
#include "Render.h"
#include "TextMeasurer.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace DisplayList {

void TTextItem::MeasureItem(const TTextMeasurer& Measurer, const TFontData& Font) {
    TFontData font = Font;
    font.SetStyleLetters(FStyle);
    FWidth = Measurer.TextWidth(font, FText);
    // A blank line is measured with sample text, so it still takes the height of a line in that
    // font.
    FHeight = Measurer.TextHeight(font, FText.trimmed().isEmpty() ? QStringLiteral("XygJWK") : FText) + 2;
}

void TTextList::Clear() {
    FItems.clear();
    FMaxWidth = FMaxHeight = 0;
}

TTextItem* TTextList::AddItem(const QString& AText) {
    FItems.push_back(std::make_unique<TTextItem>(AText));
    return FItems.back().get();
}

void TTextList::SetStrings(const TTextMeasurer& Measurer, const TFontData& Font, const QStringList& Strings,
                           TColor Color) {
    Clear();
    for (const QString& line : Strings) {
        TTextItem* item = AddItem(line);
        item->FColor = Color;
        item->FStyle = Font.StyleLetters();
    }
    MeasureItems(Measurer, Font);
}

void TTextList::MeasureItems(const TTextMeasurer& Measurer, const TFontData& Font) {
    FMaxWidth = FMaxHeight = 0;
    for (const auto& item : FItems) {
        item->MeasureItem(Measurer, Font);
        FMaxWidth = std::max(FMaxWidth, item->FWidth);
        FMaxHeight = std::max(FMaxHeight, item->FHeight);
    }
}

void TTextList::Draw(QPainter& Painter, const QRect& DestRect, const TCanvasInfo& Info,
                     const TFontData& Font) const {
    if (FItems.empty()) return;
    const int m = Render::Zoomed(FMargin, Info.ZoomFact);
    // The vertical inset is half the zoomed horizontal margin, rounded.
    const int mv = int(std::nearbyint(m / 2.0));
    const QRect r = DestRect.adjusted(m, mv, -m, -mv);
    const int count = Count();
    const int total = Render::Zoomed(FMaxHeight * count, Info.ZoomFact);
    const int itemHeight = total / std::max(1, count);
    // The rows share the remainder. Example: total 50 over 3 items gives itemHeight 16 and extra
    // 1. The first row gets 17 and the others 16, so 49 pixels are used.
    int extra = total - itemHeight * count - 1; // one more pixel for each of the first items
    // Free is negative when the rows outgrow the box, so centre and bottom layouts then start
    // above r's top.
    const int free = r.height() - total;
    int y = r.top();
    if (FLayout == TLayout::Center)
        y += free / 2;
    else if (FLayout == TLayout::Bottom)
        y += free;
    for (const auto& item : FItems) {
        const int h = itemHeight + (extra-- > 0 ? 1 : 0);
        const int w = Render::Zoomed(item->FWidth, Info.ZoomFact);
        int x = r.left();
        const TAlignment alignment = item->FAlignment == TAlignment::Default ? FAlignment : item->FAlignment;
        if (alignment == TAlignment::Right)
            x += r.width() - w;
        else if (alignment == TAlignment::Center)
            x += (r.width() - w) / 2;
        TFontData font = Font;
        font.SetStyleLetters(item->FStyle);
        // The width is at least 1, so an empty line still gets a non-empty rectangle.
        Render::DrawZoomStableText(Painter, QRect(x, y, std::max(w, 1), h), item->FText, font,
                                   Render::ToQColor(item->FColor), Info);
        y += h;
    }
}

QStringList TextLines(const QString& Text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return Text.split(breaks);
}

} // namespace DisplayList
