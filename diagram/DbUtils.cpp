/*
 * Measures and paints the rows of a box's row list, and the footer band of routine groups.
 * TTextList::Measure resets the list's shared TFormatInfo, then each TTextItem::Measure stacks its
 * row below the one before by advancing a running offset, and widens the column width of each of
 * its tab fields or the widest plain row. Drawing has to follow a measure: each row paints at its
 * stored offset and height, and places its fields by the column widths in that format info. Both
 * steps work in 100 % units, and drawing scales them by the canvas zoom.
 */
#include "DbUtils.h"

#include "Render.h"
#include "TextMeasurer.h"
#include "foundation/StrUtils.h"

#include <QPainter>
#include <algorithm>

namespace DbUtils {

// Example: a text of 12 fields takes the 11th, then the new 11th (the old 12th), and appends each
// to the 10th after a space, so the 10th becomes "f10 f11 f12".
QStringList TabFields(const QString& Text) {
    QStringList fields = Text.split(TabStopSeparator);
    while (fields.size() > MaxTabFields)
        fields[MaxTabFields - 1] += u' ' + fields.takeAt(MaxTabFields);
    return fields;
}

void TTextItem::Measure(const TTextMeasurer& Measurer, const TFontData& Font, int& OffsetY,
                        TFormatInfo& FormatInfo, int Spacing) {
    TFontData font = Font;
    font.SetStyleLetters(FTextStyle);
    // Every row with an icon sets the same value; Draw shifts only icon rows by it, and GetWidth
    // adds it once for the whole list.
    if (FBitmap != TRowIcon::riNone) FormatInfo.ImageWidth = RowIconSize + FormatInfo.LeftMargin;
    FTabStops = GetTabstops();
    // A tab-stop row widens each field's column to the widest field at that index in any row,
    // which lines the fields up; a plain row only raises MaxWidth.
    if (FTabStops) {
        const QStringList fields = TabFields(FText);
        for (int i = 0; i < int(fields.size()); ++i)
            FormatInfo.TabWidths[size_t(i)] =
                std::max(FormatInfo.TabWidths[size_t(i)], Measurer.TextWidth(font, fields[i]));
    } else {
        FormatInfo.MaxWidth = std::max(FormatInfo.MaxWidth, Measurer.TextWidth(font, FText));
    }
    FOffsetY = OffsetY;
    // Example: text height 13 and spacing 2 give 17; with an icon the row is max(17, 16 + 2 + 2) =
    // 20, before FExtraHeight is added.
    FHeight = Measurer.TextHeight(font, FText) + Spacing + 2;
    if (FBitmap != TRowIcon::riNone) FHeight = std::max(FHeight, RowIconSize + Spacing + 2);
    FHeight += FExtraHeight;
    // The next row starts where this one ends, which keeps the rows stacked without gaps.
    OffsetY += FHeight;
}

void TTextItem::Draw(QPainter& Painter, int Left, const TCanvasInfo& Info, const TFontData& Font,
                     const TFormatInfo& FormatInfo, int Width, int Top) const {
    using Render::Zoomed;
    const int h = Zoomed(FHeight, Info.ZoomFact);
    // A row zoomed to no height, or any row in a thumbnail, paints nothing at all, not even its
    // fill.
    if (h <= 0 || (Info.PaintFlags & pfThumbnail)) return;
    QRect r(Left, Top + Zoomed(FOffsetY, Info.ZoomFact), Width, h);
    TColor fill = FFillColor, text = FTextColor;
    TFillStyle style = FFillStyle;
    // Highlighting replaces both colours and forces a solid fill, so a gradient row highlights the
    // same way as a solid one.
    if (FHighlight) {
        fill = FHighlightFillColor;
        text = FHighlightTextColor;
        style = TFillStyle::Solid;
    }
    switch (style) {
    case TFillStyle::Solid:
        Painter.fillRect(r, Render::ToQColor(fill));
        break;
    case TFillStyle::GradientLeftToRight:
    case TFillStyle::GradientTopToBottom:
        if (Info.PaintFlags & pfVector)
            Render::FillVectorGradient(Painter, r, fill, FGradientColor,
                                       style == TFillStyle::GradientLeftToRight);
        else
            Render::FillGradient(Painter, r, fill, FGradientColor, style == TFillStyle::GradientLeftToRight);
        break;
    case TFillStyle::None:
        break;
    }
    if (FDrawLine) {
        Painter.setPen(QPen(Render::ToQColor(FLineColor), Info.PenWidth()));
        // The line spans the whole row width at its lower edge and is drawn before the margins
        // narrow r.
        Painter.drawLine(r.left(), r.top() + r.height(), r.left() + r.width(), r.top() + r.height());
    }
    // Fill and line cover the full width; only the icon and text sit inside the margins.
    r.setLeft(r.left() + Zoomed(FormatInfo.LeftMargin, Info.ZoomFact));
    r.setRight(r.right() - Zoomed(FormatInfo.RightMargin, Info.ZoomFact));
    if (FBitmap != TRowIcon::riNone) {
        const int iw = Zoomed(RowIconSize, Info.ZoomFact), ih = Zoomed(RowIconSize, Info.ZoomFact);
        // Centred vertically, and never above the row top. Example: row height 20 and icon 16 put
        // the icon 1 + 2 = 3 pixels down.
        const QRect icon(r.left(), r.top() + std::max(0, 1 + (r.height() - ih) / 2), iw, ih);
        if (Info.PaintFlags & pfPrint) Painter.fillRect(icon, Render::ToQColor(fill));
        Render::DrawRowIcon(Painter, icon, FBitmap);
        r.setLeft(r.left() + Zoomed(FormatInfo.ImageWidth, Info.ZoomFact));
    }
    if (!Render::TextReadable(Font, Info.ZoomFact)) return; // not even split into its fields
    TFontData font = Font;
    font.SetStyleLetters(FTextStyle);
    const QColor color = Render::ToQColor(text);
    if (FTabStops) {
        const QStringList fields = TabFields(FText);
        for (int i = 0; i < int(fields.size()); ++i) {
            Render::DrawZoomStableText(Painter, r, fields[i], font, color, Info);
            // Each field starts at the previous field's left edge plus that column's width, which
            // includes the tab offset when a later column is used.
            r.setLeft(r.left() + Zoomed(FormatInfo.TabWidths[size_t(i)], Info.ZoomFact));
        }
        return;
    }
    if (FAlignment != TTextAlign::Left) {
        // Measured at the unzoomed height and scaled, so that the alignment does not drift with the zoom.
        const int w = Zoomed(QFontMetrics(Render::RealFont(font)).horizontalAdvance(FText), Info.ZoomFact);
        // Example: width 100 and text width 40 start the text 60 pixels in when right-aligned, and
        // 30 pixels in when centred.
        r.setLeft(r.left() + (FAlignment == TTextAlign::Right ? r.width() - w : (r.width() - w) / 2));
    }
    Render::DrawZoomStableText(Painter, r, FText, font, color, Info);
}

TTextItem* TTextList::AddItem(const QString& Value) {
    FItems.push_back(std::make_unique<TTextItem>(Value));
    return FItems.back().get();
}

void TTextList::Measure(const TTextMeasurer& Measurer, const TFontData& Font) {
    // The format info is rebuilt from scratch, so widths from an earlier measure cannot linger.
    FFormatInfo = TFormatInfo{};
    FFormatInfo.LeftMargin = FLeftMargin;
    FFormatInfo.RightMargin = FRightMargin;
    FFormatInfo.TabOffset = FCalculateTabOffset ? Measurer.TextWidth(Font, QStringLiteral("Wa")) : 0;
    FMaxHeight = FTopMargin;
    for (const auto& item : FItems)
        item->Measure(Measurer, Font, FMaxHeight, FFormatInfo, FSpacing);
    FMaxHeight += FBottomMargin;
    // The gap goes only to a column that has a used column after it. Example: widths {50, 30, 0,
    // ...} with offset 10 become {60, 30, 0, ...}.
    for (size_t i = 0; i + 1 < FFormatInfo.TabWidths.size(); ++i)
        if (FFormatInfo.TabWidths[i + 1] > 0) FFormatInfo.TabWidths[i] += FFormatInfo.TabOffset;
}

int TTextList::GetWidth() const {
    int tabs = 0;
    for (const int width : FFormatInfo.TabWidths)
        tabs += width;
    // The larger of the summed columns and the widest plain row, plus both margins and the icon
    // column.
    return std::max(tabs, FFormatInfo.MaxWidth) + FLeftMargin + FRightMargin + FFormatInfo.ImageWidth;
}

void TTextList::Draw(QPainter& Painter, const QRect& DestRect, const TCanvasInfo& Info,
                     const TFontData& Font) const {
    for (const auto& item : FItems)
        item->Draw(Painter, DestRect.left(), Info, Font, FFormatInfo, DestRect.width(), DestRect.top());
}

TTextItem* TTextList::GetRawItem(const QString& RawName) const {
    // A blank name matches nothing, not even a row whose raw name is blank.
    if (RawName.trimmed().isEmpty()) return nullptr;
    for (const auto& item : FItems)
        if (SameText(item->FRawName, RawName)) return item.get();
    return nullptr;
}

void TTextList::ResetHighlight() {
    for (const auto& item : FItems)
        item->FHighlight = false;
}

void TFooter::Measure(const TTextMeasurer& Measurer, const TFontData& Font) {
    // The 8 pixels pad the band's height; the margins are applied only when drawing.
    FSize = QPoint(Measurer.TextWidth(Font, FText), Measurer.TextHeight(Font, FText) + 8);
}

void TFooter::Draw(QPainter& Painter, const QRect& Dest, const TCanvasInfo& Info,
                   const TFontData& Font) const {
    const int hz = Render::Zoomed(FSize.y(), Info.ZoomFact);
    const int mz = Render::Zoomed(FMargin, Info.ZoomFact);
    const int bottom = Dest.top() + Dest.height();
    // The band hangs from the bottom of Dest, whatever Dest's height.
    const QRect band(Dest.left(), bottom - hz, Dest.width(), hz);
    Painter.fillRect(band, Render::ToQColor(FFillColor));
    Painter.setPen(QPen(Render::ToQColor(FBorderColor), Info.PenWidth()));
    Painter.drawLine(band.left(), band.top(), band.left() + band.width(), band.top());
    // Thumbnails keep the fill and the border line but skip the text.
    if (Info.PaintFlags & pfThumbnail) return;
    Render::DrawZoomStableText(Painter, band.adjusted(mz, 0, -mz, 0), FText, Font,
                               Render::ToQColor(FTextColor), Info);
}

} // namespace DbUtils
