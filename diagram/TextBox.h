// A box of free text lines, the base of notes and group boxes: its name, its text, where the lines
// stand, its colours and border, and the laid-out lines. The page's object list owns it.
#pragma once

#include "DisplayList.h"
#include "ERObject.h"

class TTextBox : public TBoxObject {
public:
    QString GetName() const override { return FName; }
    void SetName(const QString& Value) override { FName = Value; }
    const QString& Text() const { return FText; }
    // The text as shown: for a note with its macros replaced (at the last CalcBounds).
    const QString& DisplayText() const { return FDisplayText; }
    const DisplayList::TTextList& TextList() const { return FTextList; }

    QString FName;
    QString FText;
    bool FTransparent = false;
    DisplayList::TLayout FLayout = DisplayList::TLayout::Top;
    DisplayList::TAlignment FAlignment = DisplayList::TAlignment::Left;
    TColor FTextColor = clBlack;
    TColor FFillColor = clWhite;
    TColor FBorderColor = clBlack;
    bool FBorderVisible = true;

protected:
    TTextBox(TDesignObjectType AType, int ALevel);
    // Lays out DisplayText in the box's font at 100 % with margin 8, and grows the box to at least the
    // size of the lines and MinWidth x MinHeight (a size of 0 becomes exactly that).
    void LayOutText(const TTextMeasurer& Measurer, int MinWidth, int MinHeight);
    // The lines drawn into the zoomed bounds R (not on thumbnails).
    void DrawText(QPainter& Painter, const QRect& R, const TCanvasInfo& Info) const;

    QString FDisplayText;
    DisplayList::TTextList FTextList;
};
