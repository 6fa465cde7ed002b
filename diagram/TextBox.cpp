/*
 * Fills the box's text list from the display text and grows the box to fit it, then draws that
 * list into the zoomed rectangle. LayOutText must run before DrawText, which draws only what was
 * last laid out.
 */
#include "TextBox.h"

#include "TextMeasurer.h"

#include <algorithm>

namespace {
constexpr int kTextMargin = 8;
} // namespace

TTextBox::TTextBox(TDesignObjectType AType, int ALevel) : TBoxObject(AType, ALevel) {}

void TTextBox::LayOutText(const TTextMeasurer& Measurer, int MinWidth, int MinHeight) {
    const TFontData font = Font2Canvas(100);
    FTextList.SetStrings(Measurer, font, DisplayList::TextLines(FDisplayText), FTextColor);
    FTextList.FLayout = FLayout;
    FTextList.FAlignment = FAlignment;
    FTextList.FMargin = kTextMargin;
    // The box only grows: width 120, text width 90 and MinWidth 100 keep 120; the bounds are reset
    // only when a side changed, keeping the top-left corner.
    const int width = std::max({Width(), FTextList.GetTextWidth(), MinWidth});
    const int height = std::max({Height(), FTextList.GetTextHeight(), MinHeight});
    if (width != Width() || height != Height()) SetBoundsRect(QRect(Left(), Top(), width, height));
}

void TTextBox::DrawText(QPainter& Painter, const QRect& R, const TCanvasInfo& Info) const {
    if (Info.PaintFlags & pfThumbnail) return;
    FTextList.Draw(Painter, R, Info, Font2Canvas(100));
}
