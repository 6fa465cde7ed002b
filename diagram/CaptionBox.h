// A box with a caption band and plain rows (views, routine groups): their shared colours and the
// format elements that store them. Owned like every design object, by its page's object list.
#pragma once

#include "ERObject.h"
#include "foundation/StrUtils.h"

#include <QString>

class TCaptionBox : public TBoxObject {
public:
    using TBoxObject::TBoxObject;

    TColor FTextColor = clBlack;
    TColor FFillColor = clWhite;
    TColor FBorderColor = 0x808080;
    TColor FHdrTextColor = 0x808080;
    TColor FHdrFillColor = clWhite;
    TColor FHdrGradientColor = clWhite;
    int FHdrGradient = 0; // 0 none, 1 left to right, 2 top to bottom
    QString FHdrTextStyle = QStringLiteral("B");

protected:
    // The font and the caption elements, BACKCOLOR to CAPGRADIENTCOLOR; BORDERCOLOR comes last, after
    // what a kind adds of its own.
    void WriteCaptionFormat(TXMLNode& Node) const;
    void ReadCaptionFormat(const TXMLNode& Node);
    void WriteBorderColor(TXMLNode& Node) const;
    void ReadBorderColor(const TXMLNode& Node);
};
