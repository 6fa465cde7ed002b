/*
 * Builds, paints and stores the title stamp. CalcBounds fills FTextList with six label/value rows
 * from Annotations::ModelFields and sizes the box to them. Draw paints the fill, the rows (not in
 * thumbnails) and the frame, each only when its flag allows. The constructor and SetDefaultStyle
 * both reset the format from the kFormat table, which the format XML also writes and reads. The
 * XML is the box part followed by the format.
 */
#include "DbStamp.h"

#include "Annotations.h"
#include "Render.h"
#include "foundation/XMLFields.h"

#include <QPainter>

namespace {

constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;

// The format elements after FONTDATA in file order, with the defaults of a new stamp.
const TXMLField<TDbStamp> kFormat[] = {
    {"TRANSPARENT", &TDbStamp::FTransparent, false},
    {"BACKCOLOR", &TDbStamp::FFillColor, clWhite, kColor},
    {"TEXTCOLOR", &TDbStamp::FTextColor, clBlack, kColor},
    {"BORDERCOLOR", &TDbStamp::FBorderColor, Annotations::clSilver, kColor},
    {"BORDERVISIBLE", &TDbStamp::FBorderVisible, true},
    {"ROWLINECOLOR", &TDbStamp::FRowLineColor, Annotations::clSilver, kColor},
    {"ROWLINEVISIBLE", &TDbStamp::FRowLineVisible, false},
    {"ROWSPACING", &TDbStamp::FRowSpacing, 4},
};

} // namespace

TDbStamp::TDbStamp() : TBoxObject(TDesignObjectType::dotStamp) {
    FObjectStyle |= TDesignObjectStyle::osNameless;
    SetName(TypeName());
    // The table's defaults replace the member initialisers of the same fields.
    ResetFields<TDbStamp>(*this, kFormat);
}

void TDbStamp::SetDefaultStyle() {
    FFontData.clear();
    ResetFields<TDbStamp>(*this, kFormat);
}

void TDbStamp::CalcBounds(const TTextMeasurer& Measurer) {
    const TFontData font = Font2Canvas(100);
    FTextList.Clear();
    FTextList.FLeftMargin = 8;
    FTextList.FRightMargin = 16;
    // The margins are fixed. Only the spacing between rows comes from the format.
    FTextList.FTopMargin = FTextList.FBottomMargin = 0;
    FTextList.FSpacing = FRowSpacing;
    const Annotations::TModelFields fields = Annotations::ModelFields(*this);
    // Each row is the label, a tab stop, " : " and the value, e.g. "Page", tab, " : Main".
    const QString tab = DbUtils::TabStopSeparator + QStringLiteral(" : ");
    const QString rows[] = {
        QStringLiteral("Title") + tab + fields.Title,
        QStringLiteral("Page") + tab + fields.PageName,
        QStringLiteral("Author") + tab + fields.Author,
        QStringLiteral("Copyright") + tab + fields.Copyright,
        QStringLiteral("Database") + tab + fields.Dbms,
        QStringLiteral("Modified") + tab + fields.DateModified + QStringLiteral(" Version: ") +
            fields.Version,
    };
    for (const QString& text : rows) {
        DbUtils::TTextItem* row = FTextList.AddItem(text);
        row->FTextColor = FTextColor;
        // Every row takes the style letters of the stamp's font.
        row->FTextStyle = font.StyleLetters();
        row->FFillColor = FFillColor;
        // The last row is found by address, so it never gets a row line. Every other row follows
        // FRowLineVisible.
        if (&text != &rows[std::size(rows) - 1]) {
            row->FLineColor = FRowLineColor;
            row->FDrawLine = FRowLineVisible;
        }
    }
    FTextList.Measure(Measurer, font);
    // The box keeps its position and takes the measured size exactly, with no minimum.
    SetBoundsRect(QRect(Left(), Top(), FTextList.GetWidth(), FTextList.GetHeight()));
}

void TDbStamp::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const QRect r = ZoomedBounds(Info);
    if (!Info.Visible(r)) return;
    if (!FTransparent) Painter.fillRect(r, Render::ToQColor(FFillColor));
    // Thumbnails show only the fill and the frame, without the text.
    if (!(Info.PaintFlags & pfThumbnail)) FTextList.Draw(Painter, r, Info, Font2Canvas(100));
    if (FBorderVisible) Render::DrawFrame(Painter, r, FBorderColor, Info);
}

void TDbStamp::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    TBoxObject::WriteXML(*element);
    // The stamp writes nothing besides the box part and the format.
    WriteFormatXML(*element);
}

void TDbStamp::ReadXML(const TXMLNode& Node) {
    TBoxObject::ReadXML(Node);
    ReadFormatXML(Node);
}

void TDbStamp::WriteFormatXML(TXMLNode& Node) const {
    TBoxObject::WriteFormatXML(Node);
    WriteFields<TDbStamp>(*this, Node, kFormat);
}

void TDbStamp::ReadFormatXML(const TXMLNode& Node) {
    TBoxObject::ReadFormatXML(Node);
    ReadFields<TDbStamp>(*this, Node, kFormat);
}
