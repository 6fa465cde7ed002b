/*
 * Keeps a shape box of at least kMinSide on each side, paints it and stores it as XML. The
 * constructor marks the shape nameless and names it after its type. CalcBounds only ever enlarges
 * the bounds. Draw chooses the outline from FShapeType and the pen from the kFormat fields. The
 * XML holds the box part, then the format (base format plus kFormat), then SHAPETYPE. ReadXML maps
 * any unknown SHAPETYPE to the rounded rectangle.
 */
#include "DbShape.h"

#include "Render.h"
#include "foundation/XML.h"
#include "foundation/XMLFields.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;
constexpr int kMinSide = 100;
const QString kShapeType = QStringLiteral("SHAPETYPE");

// The format elements after FONTDATA in file order, with the defaults of a new shape.
const TXMLField<TDbShape> kFormat[] = {
    {"TRANSPARENT", &TDbShape::FTransparent, false},
    {"BACKCOLOR", &TDbShape::FFillColor, clWhite, kColor},
    {"BORDERCOLOR", &TDbShape::FBorderColor, clGray, kColor},
    {"BORDERVISIBLE", &TDbShape::FBorderVisible, true},
    {"LINEWIDTH", &TDbShape::FLineWidth, 1},
};

} // namespace

TDbShape::TDbShape() : TBoxObject(TDesignObjectType::dotShape) {
    FObjectStyle |= TDesignObjectStyle::osNameless;
    SetName(TypeName());
}

void TDbShape::SetDefaultStyle() {
    FFontData.clear();
    ResetFields<TDbShape>(*this, kFormat);
}

void TDbShape::CalcBounds(const TTextMeasurer&) {
    // Each side grows to at least 100 on its own: 80 x 150 becomes 100 x 150. The bounds are set
    // only when something changed.
    const int width = std::max(Width(), kMinSide), height = std::max(Height(), kMinSide);
    if (width != Width() || height != Height()) SetBoundsRect(QRect(Left(), Top(), width, height));
}

void TDbShape::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    int width = 1;
    // Thumbnails always use a 1-pixel pen, whatever FLineWidth is.
    if (!(Info.PaintFlags & pfThumbnail)) {
        width = std::max(1, FLineWidth);
        // The rectangle is inset by half the pen width so a wide border stays inside the bounds.
        // For example, width 4 insets each side by 2.
        if (width > 1) r.adjust(width / 2, width / 2, -(width / 2), -(width / 2));
    }
    Painter.save();
    // Antialiasing is used only for the curved outlines.
    Painter.setRenderHint(QPainter::Antialiasing, FShapeType != TShapeType::stRectangle);
    Painter.setPen(FBorderVisible ? QPen(Render::ToQColor(FBorderColor), width) : QPen(Qt::NoPen));
    Painter.setBrush(FTransparent ? QBrush(Qt::NoBrush) : QBrush(Render::ToQColor(FFillColor)));
    // The half-pixel inset puts a 1-pixel pen on whole pixel rows.
    const QRectF outline = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (FShapeType) {
    case TShapeType::stRectangle:
        // An integer rectangle is drawn one pixel wider and taller than its size, so it is shrunk
        // by one.
        Painter.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    case TShapeType::stRoundRect: {
        // A corner of size c rounds c pixels of each side: radius c / 2.
        const qreal radius = Render::Zoomed(10, Info.ZoomFact) / 2.0;
        Painter.drawRoundedRect(outline, radius, radius);
        break;
    }
    case TShapeType::stEllipse:
        Painter.drawEllipse(outline);
        break;
    }
    Painter.restore();
}

void TDbShape::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TBoxObject::WriteXML(*element);
    WriteFormatXML(*element);
    element->WriteInteger(kShapeType, int(FShapeType));
}

void TDbShape::ReadXML(const TXMLNode& Node) {
    TBoxObject::ReadXML(Node);
    ReadFormatXML(Node);
    const int type = Node.ReadInteger(kShapeType, int(TShapeType::stRoundRect));
    // Values outside 0..2 fall back to the rounded rectangle, the same default as a missing
    // element.
    FShapeType = type >= 0 && type <= int(TShapeType::stEllipse) ? TShapeType(type) : TShapeType::stRoundRect;
}

void TDbShape::WriteFormatXML(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    WriteFields<TDbShape>(*this, Node, kFormat);
}

void TDbShape::ReadFormatXML(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    ReadFields<TDbShape>(*this, Node, kFormat);
}
