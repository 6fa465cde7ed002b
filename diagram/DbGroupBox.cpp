/*
 * Draws and stores a group box: a rectangle, rounded by default, filled and bordered in its format
 * colours, with its text laid out by the text box base. The constructor and SetDefaultStyle both
 * apply kFormat's defaults, so a new box and a reset one look alike. The same table fixes the
 * order in which WriteFormatXML and ReadFormatXML handle the format elements after the base's
 * font.
 */
#include "DbGroupBox.h"

#include "Annotations.h"
#include "Render.h"
#include "foundation/XMLFields.h"

#include <QPainter>

namespace {

constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;
constexpr int kMinSize = 150;
const QString kName = QStringLiteral("NAME");
const QString kText = QStringLiteral("TEXT");

// The format elements after FONTDATA in file order, with the defaults of a new group box.
const TXMLField<TDbGroupBox> kFormat[] = {
    {"TRANSPARENT", &TDbGroupBox::FTransparent, false},
    {"ALIGNMENT", &TDbGroupBox::FAlignment, DisplayList::TAlignment::Left},
    {"LAYOUT", &TDbGroupBox::FLayout, DisplayList::TLayout::Top},
    {"BACKCOLOR", &TDbGroupBox::FFillColor, Annotations::clInfoBk, kColor},
    {"TEXTCOLOR", &TDbGroupBox::FTextColor, clBlack, kColor},
    {"BORDERCOLOR", &TDbGroupBox::FBorderColor, Annotations::clSilver, kColor},
    {"BORDERVISIBLE", &TDbGroupBox::FBorderVisible, true},
    {"ROUNDRECT", &TDbGroupBox::FRoundRect, true},
};

} // namespace

TDbGroupBox::TDbGroupBox() : TTextBox(TDesignObjectType::dotGroupBox, 0) {
    // Auto-size is switched off; CalcBounds still keeps the box at least 150 x 150.
    FObjectStyle.setFlag(TDesignObjectStyle::osAutoSize, false);
    FName = TypeName();
    ResetFields<TDbGroupBox>(*this, kFormat);
}

void TDbGroupBox::SetDefaultStyle() {
    // The font is cleared too, so a reset covers the base's font as well as kFormat's fields.
    FFontData.clear();
    ResetFields<TDbGroupBox>(*this, kFormat);
}

void TDbGroupBox::CalcBounds(const TTextMeasurer& Measurer) {
    // The text is shown as entered, with no macro expansion.
    FDisplayText = FText;
    LayOutText(Measurer, kMinSize, kMinSize);
}

void TDbGroupBox::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    Painter.save();
    // A hidden border means no pen at all, so only the fill is drawn.
    Painter.setPen(FBorderVisible ? QPen(Render::ToQColor(FBorderColor), Info.PenWidth()) : QPen(Qt::NoPen));
    Painter.setBrush(FTransparent ? QBrush(Qt::NoBrush) : QBrush(Render::ToQColor(FFillColor)));
    if (FRoundRect) {
        // A corner of size c rounds c pixels of each side: radius c / 2.
        const qreal radius = Render::Zoomed(10, Info.ZoomFact) / 2.0;
        // Antialiasing is on for the screen only; printing draws hard edges.
        Painter.setRenderHint(QPainter::Antialiasing, !(Info.PaintFlags & pfPrint));
        // The half-pixel inset puts the stroke on pixel centres inside r.
        Painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        // QRect's right and bottom edges are inclusive, so shrinking by one keeps the outline
        // within r.
        Painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Restored before the text, so the box's pen, brush and render hint do not reach DrawText.
    Painter.restore();
    DrawText(Painter, r, Info);
}

void TDbGroupBox::WriteXML(TXMLNode& Node) const {
    // The element order is NAME, the box part, TEXT, then the format; ReadXML reads in the same
    // order.
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    element->WriteString(kName, FName);
    TBoxObject::WriteXML(*element);
    element->WriteString(kText, FText);
    WriteFormatXML(*element);
}

void TDbGroupBox::ReadXML(const TXMLNode& Node) {
    // Each read falls back to the current value, so a missing element leaves that field unchanged.
    FName = Node.ReadString(kName, FName);
    TBoxObject::ReadXML(Node);
    FText = Node.ReadString(kText, FText);
    ReadFormatXML(Node);
}

void TDbGroupBox::WriteFormatXML(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    WriteFields<TDbGroupBox>(*this, Node, kFormat);
}

void TDbGroupBox::ReadFormatXML(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    ReadFields<TDbGroupBox>(*this, Node, kFormat);
}
