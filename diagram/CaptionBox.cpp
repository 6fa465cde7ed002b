#include "CaptionBox.h"

#include "foundation/XML.h"

namespace {
const QString kBackColor = QStringLiteral("BACKCOLOR");
const QString kTextColor = QStringLiteral("TEXTCOLOR");
const QString kCapTextColor = QStringLiteral("CAPTEXTCOLOR");
const QString kCapBackColor = QStringLiteral("CAPBACKCOLOR");
const QString kCapGradient = QStringLiteral("CAPGRADIENT");
const QString kCapTextStyle = QStringLiteral("CAPTEXTSTYLE");
const QString kCapGradientColor = QStringLiteral("CAPGRADIENTCOLOR");
const QString kBorderColor = QStringLiteral("BORDERCOLOR");
} // namespace

void TCaptionBox::WriteCaptionFormat(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    Node.WriteColor(kBackColor, FFillColor);
    Node.WriteColor(kTextColor, FTextColor);
    Node.WriteColor(kCapTextColor, FHdrTextColor);
    Node.WriteColor(kCapBackColor, FHdrFillColor);
    Node.WriteInteger(kCapGradient, FHdrGradient);
    Node.WriteString(kCapTextStyle, FHdrTextStyle);
    Node.WriteColor(kCapGradientColor, FHdrGradientColor);
}

void TCaptionBox::ReadCaptionFormat(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    FFillColor = Node.ReadColor(kBackColor, FFillColor);
    FTextColor = Node.ReadColor(kTextColor, FTextColor);
    FHdrTextColor = Node.ReadColor(kCapTextColor, FHdrTextColor);
    FHdrFillColor = Node.ReadColor(kCapBackColor, FHdrFillColor);
    FHdrGradient = Node.ReadInteger(kCapGradient, FHdrGradient);
    FHdrTextStyle = Node.ReadString(kCapTextStyle, FHdrTextStyle);
    FHdrGradientColor = Node.ReadColor(kCapGradientColor, FHdrGradientColor);
}

void TCaptionBox::WriteBorderColor(TXMLNode& Node) const {
    Node.WriteColor(kBorderColor, FBorderColor);
}

void TCaptionBox::ReadBorderColor(const TXMLNode& Node) {
    FBorderColor = Node.ReadColor(kBorderColor, FBorderColor);
}
