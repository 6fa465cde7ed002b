#include "DbUtils.h"

#include "TextMeasurer.h"
#include "foundation/StrUtils.h"

#include <algorithm>

namespace DbUtils {

void TTextItem::Measure(const TTextMeasurer& Measurer, const TFontData& Font, int& OffsetY,
                        TFormatInfo& FormatInfo, int Spacing) {
    TFontData font = Font;
    font.SetStyleLetters(FTextStyle);
    if (FBitmap != TRowIcon::riNone) FormatInfo.ImageWidth = RowIconSize + FormatInfo.LeftMargin;
    FTabStops = GetTabstops();
    if (FTabStops) {
        const QStringList fields = FText.split(TabStopSeparator);
        for (int i = 0; i < std::min<int>(int(fields.size()), int(FormatInfo.TabWidths.size())); ++i)
            FormatInfo.TabWidths[size_t(i)] =
                std::max(FormatInfo.TabWidths[size_t(i)], Measurer.TextWidth(font, fields[i]));
    } else {
        FormatInfo.MaxWidth = std::max(FormatInfo.MaxWidth, Measurer.TextWidth(font, FText));
    }
    FOffsetY = OffsetY;
    FHeight = Measurer.TextHeight(font, FText) + Spacing + 2;
    if (FBitmap != TRowIcon::riNone) FHeight = std::max(FHeight, RowIconSize + Spacing + 2);
    FHeight += FExtraHeight;
    OffsetY += FHeight;
}

TTextItem* TTextList::AddItem(const QString& Value) {
    FItems.push_back(std::make_unique<TTextItem>(Value));
    return FItems.back().get();
}

void TTextList::Measure(const TTextMeasurer& Measurer, const TFontData& Font) {
    FFormatInfo = TFormatInfo{};
    FFormatInfo.LeftMargin = FLeftMargin;
    FFormatInfo.RightMargin = FRightMargin;
    FFormatInfo.TabOffset = FCalculateTabOffset ? Measurer.TextWidth(Font, QStringLiteral("Wa")) : 0;
    FMaxHeight = FTopMargin;
    for (const auto& item : FItems)
        item->Measure(Measurer, Font, FMaxHeight, FFormatInfo, FSpacing);
    FMaxHeight += FBottomMargin;
    for (size_t i = 0; i + 1 < FFormatInfo.TabWidths.size(); ++i)
        if (FFormatInfo.TabWidths[i + 1] > 0) FFormatInfo.TabWidths[i] += FFormatInfo.TabOffset;
}

int TTextList::GetWidth() const {
    int tabs = 0;
    for (const int width : FFormatInfo.TabWidths)
        tabs += width;
    return std::max(tabs, FFormatInfo.MaxWidth) + FLeftMargin + FRightMargin + FFormatInfo.ImageWidth;
}

TTextItem* TTextList::GetRawItem(const QString& RawName) const {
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
    FSize = QPoint(Measurer.TextWidth(Font, FText), Measurer.TextHeight(Font, FText) + 8);
}

} // namespace DbUtils
