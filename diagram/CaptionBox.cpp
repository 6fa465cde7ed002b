/*
 * Gives a caption box its default colours and stores them as XML elements through two field
 * tables: one for the caption elements and one holding only BORDERCOLOR. Writing or reading the
 * caption format first handles the base box format, then the caption table. The border colour goes
 * through its own pair of calls, so a kind can write its own elements between the two.
 */
#include "CaptionBox.h"

#include "foundation/XMLFields.h"

namespace {

using DbUtils::TGradient;
constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;

// The caption elements in file order; BORDERCOLOR stands apart, after what a kind adds.
const TXMLField<TCaptionBox> kCaption[] = {
    {"BACKCOLOR", &TCaptionBox::FFillColor, clWhite, kColor},
    {"TEXTCOLOR", &TCaptionBox::FTextColor, clBlack, kColor},
    {"CAPTEXTCOLOR", &TCaptionBox::FHdrTextColor, clGray, kColor},
    {"CAPBACKCOLOR", &TCaptionBox::FHdrFillColor, clWhite, kColor},
    {"CAPGRADIENT", &TCaptionBox::FHdrGradient, TGradient::None},
    {"CAPTEXTSTYLE", &TCaptionBox::FHdrTextStyle, QStringLiteral("B")},
    {"CAPGRADIENTCOLOR", &TCaptionBox::FHdrGradientColor, clWhite, kColor},
};
// Kept apart from kCaption so that ResetCaptionFormat resets it along with the rest, while writing
// and reading it stay a separate step.
const TXMLField<TCaptionBox> kBorder[] = {{"BORDERCOLOR", &TCaptionBox::FBorderColor, clGray, kColor}};

} // namespace

TCaptionBox::TCaptionBox(TDesignObjectType AType) : TBoxObject(AType) {
    ResetCaptionFormat();
}

void TCaptionBox::ResetCaptionFormat() {
    ResetFields<TCaptionBox>(*this, kCaption);
    ResetFields<TCaptionBox>(*this, kBorder);
}

void TCaptionBox::WriteCaptionFormat(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    WriteFields<TCaptionBox>(*this, Node, kCaption);
}

void TCaptionBox::ReadCaptionFormat(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    ReadFields<TCaptionBox>(*this, Node, kCaption);
}

void TCaptionBox::WriteBorderColor(TXMLNode& Node) const {
    WriteFields<TCaptionBox>(*this, Node, kBorder);
}

void TCaptionBox::ReadBorderColor(const TXMLNode& Node) {
    ReadFields<TCaptionBox>(*this, Node, kBorder);
}
