// A box with a caption band and plain rows (views, routine groups): their shared colours and the
// format elements that store them. Owned like every design object, by its page's object list.
#pragma once

#include "DbUtils.h"
#include "ERObject.h"
#include "foundation/StrUtils.h"

#include <QString>

class TCaptionBox : public TBoxObject {
public:
    // The format; defaults and XML elements in CaptionBox.cpp's tables.
    TColor FTextColor;
    TColor FFillColor;
    TColor FBorderColor;
    TColor FHdrTextColor;
    TColor FHdrFillColor;
    TColor FHdrGradientColor;
    DbUtils::TGradient FHdrGradient;
    QString FHdrTextStyle;

protected:
    explicit TCaptionBox(TDesignObjectType AType);
    // The caption format and the border colour of a new box (a kind may change the header colour).
    void ResetCaptionFormat();
    // The font and the caption elements, BACKCOLOR to CAPGRADIENTCOLOR; BORDERCOLOR comes last, after
    // what a kind adds of its own.
    void WriteCaptionFormat(TXMLNode& Node) const;
    void ReadCaptionFormat(const TXMLNode& Node);
    void WriteBorderColor(TXMLNode& Node) const;
    void ReadBorderColor(const TXMLNode& Node);
};
