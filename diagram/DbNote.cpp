/*
 * Draws and stores a note: a box with a folded top-right corner whose text has the model's field
 * macros expanded before layout. The constructor and SetDefaultStyle apply kFormat's defaults. The
 * same table orders the format elements that WriteFormatXML and ReadFormatXML handle after the
 * base's font. SetText puts DefaultText in place of a blank text, and ReadXML puts it in place of
 * a missing TEXT element.
 */
#include "DbNote.h"

#include "Annotations.h"
#include "Render.h"
#include "foundation/XMLFields.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;
const QString kName = QStringLiteral("NAME");
const QString kText = QStringLiteral("TEXT");

// The format elements after FONTDATA in file order, with the defaults of a new note.
const TXMLField<TDbNote> kFormat[] = {
    {"TRANSPARENT", &TDbNote::FTransparent, false},
    {"BACKCOLOR", &TDbNote::FFillColor, clWhite, kColor},
    {"TEXTCOLOR", &TDbNote::FTextColor, clBlack, kColor},
    {"BORDERCOLOR", &TDbNote::FBorderColor, Annotations::clSilver, kColor},
    {"LAYOUT", &TDbNote::FLayout, DisplayList::TLayout::Center},
    {"ALIGNMENT", &TDbNote::FAlignment, DisplayList::TAlignment::Center},
    {"BORDERVISIBLE", &TDbNote::FBorderVisible, true},
};

} // namespace

TDbNote::TDbNote() : TTextBox(TDesignObjectType::dotNote, 1) {
    FName = TypeName();
    FText = DefaultText;
    ResetFields<TDbNote>(*this, kFormat);
}

void TDbNote::SetDefaultStyle() {
    FFontData.clear();
    ResetFields<TDbNote>(*this, kFormat);
}

void TDbNote::SetText(const QString& Value) {
    // Whitespace-only text counts as blank; non-blank text is kept untrimmed.
    FText = Value.trimmed().isEmpty() ? DefaultText : Value;
}

void TDbNote::CalcBounds(const TTextMeasurer& Measurer) {
    FDisplayText = Annotations::ExpandMacros(FText, Annotations::ModelFields(*this));
    // There is no minimum size, unlike the group box.
    LayOutText(Measurer, 0, 0);
}

void TDbNote::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    // A transparent note without a border draws only its text.
    if (!FTransparent || FBorderVisible) {
        // The fold is cut only when a border shows; its size is 10 units, zoomed.
        const int fold = FBorderVisible ? Render::Zoomed(10, Info.ZoomFact) : 0;
        // R and B are the inclusive right and bottom pixel coordinates.
        const int L = r.left(), T = r.top(), R = r.left() + r.width() - 1, B = r.top() + r.height() - 1;
        Painter.save();
        // Without a border the outline uses the fill colour, so the shape stays one colour.
        Painter.setPen(QPen(Render::ToQColor(FBorderVisible ? FBorderColor : FFillColor), Info.PenWidth(),
                            Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        Painter.setBrush(FTransparent ? QBrush(Qt::NoBrush) : QBrush(Render::ToQColor(FFillColor)));
        // The pentagon cuts the top-right corner diagonally, from (R - fold, T) to (R, T + fold).
        Painter.drawPolygon(
            QPolygon({QPoint(L, T), QPoint(R - fold, T), QPoint(R, T + fold), QPoint(R, B), QPoint(L, B)}));
        // The polyline draws the fold's crease.
        if (fold > 0)
            Painter.drawPolyline(
                QPolygon({QPoint(R - fold, T), QPoint(R - fold, T + fold), QPoint(R, T + fold)}));
        Painter.restore();
    }
    DrawText(Painter, r, Info);
}

void TDbNote::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    element->WriteString(kName, FName);
    TBoxObject::WriteXML(*element);
    element->WriteString(kText, FText);
    WriteFormatXML(*element);
}

void TDbNote::ReadXML(const TXMLNode& Node) {
    FName = Node.ReadString(kName, FName);
    TBoxObject::ReadXML(Node);
    // A missing TEXT gives the default text rather than keeping the current one.
    FText = Node.ReadString(kText, DefaultText);
    ReadFormatXML(Node);
}

void TDbNote::WriteFormatXML(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    WriteFields<TDbNote>(*this, Node, kFormat);
}

void TDbNote::ReadFormatXML(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    ReadFields<TDbNote>(*this, Node, kFormat);
}
