// Helpers shared by the view and routine-group boxes: the header row and the box size from the
// measured rows.
#pragma once

#include "DbUtils.h"
#include "ERObject.h"
#include "TextMeasurer.h"
#include "model/Model.h"

#include <algorithm>

namespace BoxRows {

inline DbUtils::TFillStyle CaptionFill(DbUtils::TGradient Gradient) {
    switch (Gradient) {
    case DbUtils::TGradient::LeftToRight:
        return DbUtils::TFillStyle::GradientLeftToRight;
    case DbUtils::TGradient::TopToBottom:
        return DbUtils::TFillStyle::GradientTopToBottom;
    default:
        return DbUtils::TFillStyle::Solid;
    }
}

// The caption row: solid fill or a gradient, a line below.
inline DbUtils::TTextItem* AddHeader(DbUtils::TTextList& List, const QString& Text, TColor TextColor,
                                     const QString& Style, TColor FillColor, TColor GradientColor,
                                     DbUtils::TGradient Gradient, TColor BorderColor) {
    DbUtils::TTextItem* row = List.AddItem(Text);
    row->FTextColor = TextColor;
    row->FTextStyle = Style;
    row->FFillColor = FillColor;
    row->FGradientColor = GradientColor;
    row->FFillStyle = CaptionFill(Gradient);
    row->FDrawLine = true;
    row->FLineColor = BorderColor;
    return row;
}

// A plain content row.
inline DbUtils::TTextItem* AddRow(DbUtils::TTextList& List, const QString& Text, TColor TextColor,
                                  TColor FillColor, DbUtils::TRowIcon Icon = DbUtils::TRowIcon::riNone) {
    DbUtils::TTextItem* row = List.AddItem(Text);
    row->FTextColor = TextColor;
    row->FFillColor = FillColor;
    row->FBitmap = Icon;
    return row;
}

// Margins of the width of "z", none above and below, the model's row spacing, tab gaps on.
inline void Prepare(DbUtils::TTextList& List, const TTextMeasurer& Measurer, const TFontData& Font,
                    const TModel& Model) {
    List.Clear();
    List.FLeftMargin = List.FRightMargin = Measurer.TextWidth(Font, QStringLiteral("z"));
    List.FTopMargin = List.FBottomMargin = 0;
    List.FSpacing = Model.FVerticalFontSpacing;
    List.FCalculateTabOffset = true;
}

// With auto-size the box takes the size; without, it only grows to it.
inline void Fit(TBoxObject& Box, int Width, int Height, bool AutoSize) {
    if (!AutoSize) {
        Width = std::max(Width, Box.Width());
        Height = std::max(Height, Box.Height());
    }
    Box.SetBoundsRect(QRect(Box.Left(), Box.Top(), Width, Height));
}

// The model the box is drawn for; the defaults when it stands in no document.
inline const TModel& ModelOf(const TDesignObject& Object) {
    static const TModel defaults;
    const TModel* model = Object.ModelOptions();
    return model ? *model : defaults;
}

} // namespace BoxRows
