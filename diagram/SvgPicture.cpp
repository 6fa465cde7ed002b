/*
 * Implements a QPaintEngine that turns QPainter calls into SVG bytes, and the TSvgPicture device
 * that owns it and reports its metrics. begin writes the header and opens an outer group. Each
 * updateState closes the previous state group and opens a new one carrying brush, pen, transform,
 * font and opacity, and each draw call appends one element to the body. end closes the groups and
 * inserts the gathered definitions at the offset remembered after the header. Anything the engine
 * cannot express clears a flag that Supported() reports, and TSvgPicture::DrawText passes short
 * ASCII text to the engine through a pending pointer that drawPoints consumes.
 */
#include "SvgPicture.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <bitset>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace {

// A number as the generator's text stream writes it: six significant digits, the shortest form.
void AppendReal(QByteArray& Out, double Value) {
    // Whole numbers below a million in magnitude print as plain integers, which is what six
    // significant digits give anyway (250.0 becomes "250") without going through the general
    // formatter; negative zero is kept out so it falls through and keeps its sign.
    if (std::fabs(Value) < 1e6 && Value == std::trunc(Value) && !(Value == 0 && std::signbit(Value))) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(Value)).ptr;
        Out.append(digits, end - digits);
        return;
    }
    // Everything else goes through the 'g' format with six significant digits, e.g. 12.345678
    // becomes "12.3457" and 0.5 stays "0.5".
    Out += QByteArray::number(Value, 'g', 6);
}

// Decimal text through to_chars without a temporary string; a 32-bit int with its sign needs at
// most 11 of the 16 characters.
void AppendInt(QByteArray& Out, int Value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
    Out.append(digits, end - digits);
}

// Writes #rrggbb in lower-case hex from the 8-bit channels and drops alpha, which callers write
// separately as an opacity; red 255, green 128, blue 0 gives "#ff8000".
QByteArray HexColor(const QColor& Color) {
    static const char hex[] = "0123456789abcdef";
    // Seven bytes all set to '#'; the loop overwrites positions 1 to 6, leaving only the leading
    // '#'.
    QByteArray text(7, '#');
    const int channels[] = {Color.red(), Color.green(), Color.blue()};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = hex[(channels[i] >> 4) & 15];
        text[2 + 2 * i] = hex[channels[i] & 15];
    }
    return text;
}

QByteArray RealText(double Value) {
    QByteArray text;
    AppendReal(text, Value);
    return text;
}

// Text content with <, >, & and " escaped, in UTF-8.
void AppendEscaped(QByteArray& Out, const QString& Text) {
    // Scans first: when every character is below 0x80 and none needs escaping, the UTF-16 units
    // are narrowed one byte each straight into the grown buffer, which for ASCII is the same as
    // UTF-8.
    bool plain = true;
    for (const QChar c : Text)
        if (c.unicode() >= 0x80 || c == u'<' || c == u'>' || c == u'&' || c == u'"') {
            plain = false;
            break;
        }
    if (plain) {
        const qsizetype at = Out.size();
        Out.resize(at + Text.size());
        char* to = Out.data() + at;
        for (const QChar c : Text)
            *to++ = char(c.unicode());
        return;
    }
    // Otherwise toHtmlEscaped replaces the four characters with entities and the whole text is
    // converted to UTF-8.
    Out += Text.toHtmlEscaped().toUtf8();
}

// All features except perspective transforms, conical gradients and Porter-Duff composition;
// QPainter handles what an engine lacks itself, so for those the engine receives the emulated
// results instead.
QPaintEngine::PaintEngineFeatures Features() {
    QPaintEngine::PaintEngineFeatures features(QPaintEngine::AllFeatures);
    features.setFlag(QPaintEngine::PerspectiveTransform, false);
    features.setFlag(QPaintEngine::ConicalGradientFill, false);
    features.setFlag(QPaintEngine::PorterDuff, false);
    return features;
}

} // namespace

// The generator's document: a header, the definitions (gradients, shared markers) and the body, which is
// written after the header while the definitions gather apart and go in between when painting ends.
// Every change of the painter's state closes the group of the last one and opens one with the whole state.
class TSvgPaintEngine : public QPaintEngine {
public:
    // Only stores the parameters; nothing is written until begin.
    TSvgPaintEngine(QSize Size, QRect ViewBox, int Resolution, QString Title)
        : QPaintEngine(Features()), FSize(Size), FViewBox(ViewBox), FResolution(Resolution),
          FTitle(std::move(Title)) {}

    QSize Size() const { return FSize; }
    int Resolution() const { return FResolution; }
    // The document as built so far; it holds the definitions only after end has inserted them.
    const QByteArray& Document() const { return FBody; }
    void SetMarkers(TSvgPicture::TMarkerDef Def, TSvgPicture::TMarkerUse Use) {
        FMarkerDef = std::move(Def);
        FMarkerUse = std::move(Use);
    }
    bool Supported() const { return FSupported; }
    bool DrawText(QPainter& Painter, QPoint At, const QString& Text);

    bool begin(QPaintDevice*) override;
    bool end() override;
    void updateState(const QPaintEngineState& State) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPoints(const QPointF* Points, int Count) override;
    void drawEllipse(const QRectF& R) override;
    void drawPath(const QPainterPath& Path) override;
    void drawPixmap(const QRectF& R, const QPixmap& Pixmap, const QRectF& Source) override;
    void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override;
    void drawRects(const QRectF* Rects, int Count) override;
    void drawTextItem(const QPointF& P, const QTextItem& Item) override;
    void drawImage(const QRectF& R, const QImage& Image, const QRectF& Source,
                   Qt::ImageConversionFlags Flags) override;
    Type type() const override { return QPaintEngine::SVG; }

private:
    void WriteBrush(const QBrush& Brush);
    void WritePen(const QPen& Pen);
    void WritePenText(const QPen& Pen);
    void WriteFont(const QFont& Font);
    void WriteFontText(const QFont& Font);
    void WriteLinearGradient(const QLinearGradient& Gradient);
    void WriteText(QPointF At, const QString& Text, const QFont& Font);
    bool Covers(const QFont& Font, const QString& Text);
    // Marks that the current group already has an element, so WriteMarker applies only to the
    // first shape after a state change.
    void Element() { FAtGroupStart = false; }
    bool WriteMarker(const QRectF& R);
    // A cosmetic pen keeps its width under the group's transform, which SVG expresses as a
    // non-scaling stroke.
    const char* StrokeEffect() const { return state->pen().isCosmetic() ? "non-scaling-stroke" : "none"; }

    QSize FSize;
    QRect FViewBox;
    int FResolution;
    QString FTitle;
    // The document, its header first; the definitions go in after the header when painting ends.
    QByteArray FBody, FDefs;
    // Offset in FBody just after the description, where end inserts FDefs.
    qsizetype FDefsAt = 0;
    // False until the first updateState has opened a state group; updateState and end close a
    // group only when it is true.
    bool FAfterFirstUpdate = false;
    // Cleared by any feature the engine cannot write and never set back, so one unsupported call
    // marks the whole picture.
    bool FSupported = true;
    // Number of gradients written so far; the latest one has the id gradient followed by this
    // number, starting at 1.
    int FGradients = 0;
    // Style of the last pen written; text is skipped while it is NoPen, since text is filled with
    // the pen colour.
    Qt::PenStyle FPenStyle = Qt::SolidLine;
    QByteArray FStroke, FStrokeOpacity; // of the last pen, for text
    // The last brush, pen and font as written, so that an unchanged one is not formatted again.
    QRgba64 FBrushColor;
    QByteArray FBrushText;
    QPen FPen{Qt::NoPen};
    QByteArray FPenText;
    QFont FFont;
    QByteArray FFontText;
    bool FPenKnown = false, FBrushKnown = false, FFontKnown = false;
    TSvgPicture::TMarkerDef FMarkerDef;
    TSvgPicture::TMarkerUse FMarkerUse;
    // Def(n) is called once per marker number; an empty result is stored too, so later rectangles
    // of that colour stay plain without asking again.
    std::map<int, QByteArray> FMarkerDefs; // by marker; empty where the colour is no marker
    // Markers that some rectangle actually referenced; only their definitions reach the document.
    std::set<int> FMarkersUsed;
    int FMarker = -1;           // the marker the brush fills with
    bool FAtGroupStart = false; // nothing written since the group opened
    // A text DrawText hands to the next drawPoints, which the painter calls after bringing the state up
    // to date.
    const QString* FPendingText = nullptr;
    // The printable ASCII characters (from the space on) that the last font asked about holds.
    QFont FCoverageFont;
    // Bit c - 0x20 is set when the font supports character c, for the 95 characters from 0x20 to
    // 0x7E.
    std::bitset<95> FCovered;
    bool FCoverageKnown = false;
};

// Size is converted from pixels to millimetres through the resolution, e.g. 800 px at 96 dpi gives
// 800 × 25.4 / 96, written "211.667mm"; the view box is written as left, top, width, height, and
// each part is left out when its size or rectangle is invalid.
bool TSvgPaintEngine::begin(QPaintDevice*) {
    FBody = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg";
    if (FSize.isValid()) {
        FBody += " width=\"";
        AppendReal(FBody, FSize.width() * 25.4 / FResolution);
        FBody += "mm\" height=\"";
        AppendReal(FBody, FSize.height() * 25.4 / FResolution);
        FBody += "mm\"\n";
    }
    const QRectF viewBox(FViewBox);
    if (viewBox.isValid()) {
        FBody += " viewBox=\"";
        for (const double v : {viewBox.left(), viewBox.top(), viewBox.width()}) {
            AppendReal(FBody, v);
            FBody += ' ';
        }
        AppendReal(FBody, viewBox.height());
        FBody += "\"\n";
    }
    FBody += " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"  "
             "version=\"1.2\" baseProfile=\"tiny\">\n";
    if (!FTitle.isEmpty()) FBody += "<title>" + FTitle.toUtf8() + "</title>\n";
    FBody += "<desc>Generated with Qt</desc>\n";
    // Definitions are collected apart because gradients and markers are found while the body is
    // written, yet must come before it.
    FDefsAt = FBody.size();
    FDefs = "<defs>\n";
    // Outer group with the defaults; a state group that writes no fill, cap or join inherits
    // these. It is closed in end.
    FBody += "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\" "
             "stroke-linecap=\"square\" "
             "stroke-linejoin=\"bevel\" >\n\n";
    return true;
}

// Closes the last state group only if one was opened, then the outer group, and appends the used
// marker definitions in ascending marker number, as the map orders them.
bool TSvgPaintEngine::end() {
    if (FAfterFirstUpdate) FBody += "</g>\n";
    FBody += "</g>\n</svg>\n";
    for (const auto& [icon, def] : FMarkerDefs)
        if (FMarkersUsed.count(icon)) FDefs += def;
    FDefs += "</defs>\n";
    // A single insertion at the end keeps FDefsAt valid throughout painting; everything after it
    // shifts by the size of the definitions.
    FBody.insert(FDefsAt, FDefs);
    FDefs.clear();
    return true;
}

// The changed flags in State are not consulted: brush, pen, transform and font are written every
// time, and even an identity transform is written as an explicit matrix.
void TSvgPaintEngine::updateState(const QPaintEngineState& State) {
    // The whole state each time, whatever changed.
    if (FAfterFirstUpdate) FBody += "</g>\n\n";
    FBody += "<g ";
    WriteBrush(State.brush());
    WritePen(State.pen());
    const QTransform m = State.transform();
    if (m.isIdentity()) {
        FBody += "transform=\"matrix(1,0,0,1,0,0)\"\n";
    } else {
        FBody += "transform=\"matrix(";
        for (const double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx()}) {
            AppendReal(FBody, v);
            FBody += ',';
        }
        AppendReal(FBody, m.dy());
        FBody += ")\"\n";
    }
    WriteFont(State.font());
    // qFuzzyIsNull on the difference treats an opacity within rounding of 1 as fully opaque; 0.5
    // writes opacity="0.5".
    if (!qFuzzyIsNull(State.opacity() - 1)) {
        FBody += "opacity=\"";
        AppendReal(FBody, State.opacity());
        FBody += "\" ";
    }
    FBody += ">\n";
    FAfterFirstUpdate = true;
    // Set last so that the next drawn shape counts as the first of this group.
    FAtGroupStart = true;
}

void TSvgPaintEngine::WriteBrush(const QBrush& Brush) {
    // Reset on every state change, so only a solid brush of a marker colour in the current state
    // enables a marker.
    FMarker = -1;
    switch (Brush.style()) {
    case Qt::SolidPattern: {
        const QColor& color = Brush.color();
        // The fill text is rebuilt only when the colour differs from the last solid brush; a
        // gradient or empty brush in between leaves the cache intact.
        if (!FBrushKnown || color.rgba64() != FBrushColor) {
            FBrushText =
                "fill=\"" + HexColor(color) + "\" fill-opacity=\"" + RealText(color.alphaF()) + "\" ";
            FBrushColor = color.rgba64();
            FBrushKnown = true;
        }
        FBody += FBrushText;
        // A marker: #0000nn, at an opacity written 0.00...
        if (color.red() == 0 && color.green() == 0 && FBrushText.contains("fill-opacity=\"0.00"))
            FMarker = color.blue();
        return;
    }
    case Qt::LinearGradientPattern:
        // The definition is written first, which increments FGradients, so the reference names the
        // gradient just written; an unchanged gradient in a later state gets a new definition and
        // id.
        WriteLinearGradient(*static_cast<const QLinearGradient*>(Brush.gradient()));
        FBody += "fill=\"url(#gradient";
        AppendInt(FBody, FGradients);
        FBody += ")\" ";
        return;
    case Qt::NoBrush:
        FBody += "fill=\"none\" ";
        return;
    default:
        // Nothing is written for the fill in this case, so the group inherits the outer group's
        // fill.
        FSupported = false; // patterns, radial and conical gradients, textures
        return;
    }
}

void TSvgPaintEngine::WriteLinearGradient(const QLinearGradient& Gradient) {
    const QGradientStops stops = Gradient.stops();
    // With colour interpolation, any stop whose alpha differs from the first marks the picture
    // unsupported, although the gradient is still written.
    if (Gradient.interpolationMode() == QGradient::ColorInterpolation)
        for (const QGradientStop& stop : stops)
            if (stop.second.alpha() != stops.front().second.alpha()) FSupported = false; // faded stops
    const QGradient::CoordinateMode mode = Gradient.coordinateMode();
    FDefs += "<linearGradient gradientUnits=\"";
    // Both object-relative modes map to the bounding box of the filled shape; the logical and
    // stretch-to-device modes map to user space.
    FDefs += mode == QGradient::ObjectBoundingMode || mode == QGradient::ObjectMode ? "objectBoundingBox"
                                                                                    : "userSpaceOnUse";
    FDefs += "\" x1=\"" + RealText(Gradient.start().x()) + "\" y1=\"" + RealText(Gradient.start().y()) +
             "\" x2=\"" + RealText(Gradient.finalStop().x()) + "\" y2=\"" +
             RealText(Gradient.finalStop().y()) + "\" id=\"gradient";
    AppendInt(FDefs, ++FGradients);
    FDefs += "\">\n";
    // One stop per Qt stop: offset, colour without alpha, and the alpha as stop-opacity.
    for (const QGradientStop& stop : stops)
        FDefs += "    <stop offset=\"" + RealText(stop.first) + "\" stop-color=\"" + HexColor(stop.second) +
                 "\" stop-opacity=\"" + RealText(stop.second.alphaF()) + "\" />\n";
    FDefs += "</linearGradient>\n";
}

void TSvgPaintEngine::WritePen(const QPen& Pen) {
    // An equal pen copies the bytes written last time; FStroke, FStrokeOpacity and FPenStyle still
    // describe it, because they were set when those bytes were made.
    if (FPenKnown && Pen == FPen) {
        FBody += FPenText;
        return;
    }
    const qsizetype at = FBody.size();
    WritePenText(Pen);
    // Takes exactly what WritePenText appended, so a later equal pen reproduces it byte for byte.
    FPenText = FBody.sliced(at);
    FPen = Pen;
    FPenKnown = true;
}

void TSvgPaintEngine::WritePenText(const QPen& Pen) {
    FPenStyle = Pen.style();
    switch (Pen.style()) {
    // No pen writes no width, cap or join; FStroke becomes "none" and the opacity empty.
    case Qt::NoPen:
        FBody += "stroke=\"none\" ";
        FStroke = "none";
        FStrokeOpacity.clear();
        return;
    case Qt::SolidLine:
        FStroke = HexColor(Pen.color());
        FStrokeOpacity = RealText(Pen.color().alphaF());
        FBody += "stroke=\"" + FStroke + "\" stroke-opacity=\"" + FStrokeOpacity + "\" ";
        break;
    case Qt::DashLine:
    case Qt::DotLine:
    case Qt::DashDotLine:
    case Qt::DashDotDotLine:
    case Qt::CustomDashLine: {
        // Dash lengths are absolute in SVG and relative to the pen's width in Qt.
        const double width = Pen.width() == 0 ? 1.0 : Pen.widthF();
        FStroke = HexColor(Pen.color());
        FStrokeOpacity = RealText(Pen.color().alphaF());
        FBody += "stroke=\"" + FStroke + "\" stroke-opacity=\"" + FStrokeOpacity + "\" stroke-dasharray=\"";
        const QList<qreal> pattern = Pen.dashPattern();
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (i > 0) FBody += ',';
            AppendReal(FBody, pattern[i] * width);
        }
        FBody += "\" stroke-dashoffset=\"" + RealText(Pen.dashOffset() * width) + "\" ";
        break;
    }
    default:
        FSupported = false;
        break;
    }
    // A zero-width (cosmetic hairline) pen is written as width 1.
    if (Pen.widthF() == 0)
        FBody += "stroke-width=\"1\" ";
    else
        FBody += "stroke-width=\"" + RealText(Pen.widthF()) + "\" ";
    switch (Pen.capStyle()) {
    case Qt::FlatCap:
        FBody += "stroke-linecap=\"butt\" ";
        break;
    case Qt::SquareCap:
        FBody += "stroke-linecap=\"square\" ";
        break;
    case Qt::RoundCap:
        FBody += "stroke-linecap=\"round\" ";
        break;
    default:
        // An unlisted cap style marks the picture unsupported and writes no cap, leaving the outer
        // group's square cap.
        FSupported = false;
    }
    switch (Pen.joinStyle()) {
    // Both miter kinds write the pen's miter limit with the join.
    case Qt::SvgMiterJoin:
    case Qt::MiterJoin:
        FBody += "stroke-linejoin=\"miter\" stroke-miterlimit=\"" + RealText(Pen.miterLimit()) + "\" ";
        break;
    case Qt::BevelJoin:
        FBody += "stroke-linejoin=\"bevel\" ";
        break;
    case Qt::RoundJoin:
        FBody += "stroke-linejoin=\"round\" ";
        break;
    default:
        FSupported = false;
    }
}

void TSvgPaintEngine::WriteFont(const QFont& Font) {
    // The family is compared as well as the whole font before the cached text is reused.
    if (FFontKnown && Font == FFont && Font.family() == FFont.family()) {
        FBody += FFontText;
        return;
    }
    const qsizetype at = FBody.size();
    WriteFontText(Font);
    FFontText = FBody.sliced(at);
    FFont = Font;
    FFontKnown = true;
}

void TSvgPaintEngine::WriteFontText(const QFont& Font) {
    FBody += "font-family=\"" + Font.family().toUtf8() + "\" font-size=\"";
    // Without a pixel size, the point size is converted to pixels at the resolution: 10 pt at 96
    // dpi gives 10 × 96 / 72, written "13.3333"; a pixel size is written as an integer.
    if (Font.pixelSize() == -1)
        AppendReal(FBody, Font.pointSizeF() * FResolution / 72);
    else
        AppendInt(FBody, Font.pixelSize());
    FBody += "\" font-weight=\"";
    // The numeric QFont weight is written as it stands.
    AppendInt(FBody, Font.weight());
    FBody += Font.italic() ? "\" font-style=\"italic\" \n" : "\" font-style=\"normal\" \n";
}

void TSvgPaintEngine::drawEllipse(const QRectF& R) {
    Element();
    // Exactly equal sides give a circle of radius width / 2, e.g. a 10 × 10 rectangle at 0,0 gives
    // cx 5, cy 5, r 5; otherwise the two radii are written separately.
    const bool circle = R.width() == R.height();
    FBody += circle ? "<circle" : "<ellipse";
    // Unlike paths and polylines, the vector effect is written here only for a cosmetic pen.
    if (state->pen().isCosmetic()) FBody += " vector-effect=\"non-scaling-stroke\"";
    const QPointF c = R.center();
    FBody += " cx=\"" + RealText(c.x()) + "\" cy=\"" + RealText(c.y());
    if (circle)
        FBody += "\" r=\"" + RealText(R.width() / 2.0);
    else
        FBody += "\" rx=\"" + RealText(R.width() / 2.0) + "\" ry=\"" + RealText(R.height() / 2.0);
    FBody += "\"/>\n";
}

void TSvgPaintEngine::drawPath(const QPainterPath& Path) {
    Element();
    FBody += "<path vector-effect=\"";
    FBody += StrokeEffect();
    FBody += Path.fillRule() == Qt::OddEvenFill ? "\" fill-rule=\"evenodd\" d=\""
                                                : "\" fill-rule=\"nonzero\" d=\"";
    // Each element becomes one command and the commands are separated by single spaces.
    const int count = Path.elementCount();
    const auto point = [&](const QPainterPath::Element& E) {
        AppendReal(FBody, E.x);
        FBody += ',';
        AppendReal(FBody, E.y);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = Path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            FBody += 'M';
            point(e);
            break;
        case QPainterPath::LineToElement:
            FBody += 'L';
            point(e);
            break;
        // A cubic is one curve element followed by its data elements: the control point and end
        // point are appended after the first point, giving "C x1,y1 x2,y2 x,y".
        case QPainterPath::CurveToElement:
            FBody += 'C';
            point(e);
            for (++i; i < count; ++i) {
                const QPainterPath::Element& data = Path.elementAt(i);
                if (data.type != QPainterPath::CurveToDataElement) {
                    // Steps back so that the outer loop's increment lands on the element that
                    // ended the curve.
                    --i;
                    break;
                }
                FBody += ' ';
                point(data);
            }
            break;
        // A data element outside a curve writes no command.
        default:
            break;
        }
        if (i != count - 1) FBody += ' ';
    }
    FBody += "\"/>\n";
}

void TSvgPaintEngine::drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) {
    if (Mode == PolylineMode) {
        Element();
        // fill="none" overrides the group's brush, since an open polyline is only stroked; each
        // point is followed by a space.
        FBody += "<polyline fill=\"none\" vector-effect=\"";
        FBody += StrokeEffect();
        FBody += "\" points=\"";
        for (int i = 0; i < Count; ++i) {
            AppendReal(FBody, Points[i].x());
            FBody += ',';
            AppendReal(FBody, Points[i].y());
            FBody += ' ';
        }
        FBody += "\" />\n";
        return;
    }
    // A closed polygon is written as a path, with the path's own (even-odd) fill rule.
    QPainterPath path(Points[0]);
    for (int i = 1; i < Count; ++i)
        path.lineTo(Points[i]);
    path.closeSubpath();
    drawPath(path);
}

void TSvgPaintEngine::drawRects(const QRectF* Rects, int Count) {
    const bool cosmetic = state->pen().isCosmetic();
    for (int i = 0; i < Count; ++i) {
        // Normalised so a negative size is written positive: 10,10 with size -4 × -6 becomes x 6,
        // y 4, width 4, height 6.
        const QRectF r = Rects[i].normalized();
        // Only the first rectangle of a call with a non-cosmetic pen may become a marker;
        // WriteMarker further requires it to be the first element of its group.
        if (i == 0 && !cosmetic && WriteMarker(r)) continue;
        Element();
        FBody += cosmetic ? "<rect vector-effect=\"non-scaling-stroke\" x=\"" : "<rect x=\"";
        AppendReal(FBody, r.x());
        FBody += "\" y=\"";
        AppendReal(FBody, r.y());
        FBody += "\" width=\"";
        AppendReal(FBody, r.width());
        FBody += "\" height=\"";
        AppendReal(FBody, r.height());
        FBody += "\"/>\n";
    }
}

bool TSvgPaintEngine::WriteMarker(const QRectF& R) {
    // Requires a marker-coloured brush, nothing yet drawn in the group, and a Use function from
    // SetMarkers.
    if (!FAtGroupStart || FMarker < 0 || !FMarkerUse) return false;
    auto def = FMarkerDefs.find(FMarker);
    // Def(n) is called the first time marker n is met, and its result is kept even when empty.
    if (def == FMarkerDefs.end()) def = FMarkerDefs.emplace(FMarker, FMarkerDef(FMarker)).first;
    if (def->second.isEmpty()) return false;
    Element();
    // Use receives the coordinates formatted exactly as the rectangle would have written them.
    FBody += FMarkerUse(FMarker, RealText(R.x()), RealText(R.y()), RealText(R.width()), RealText(R.height()));
    FBody += '\n';
    // Recorded so that end writes this marker's definition once, however many rectangles use it.
    FMarkersUsed.insert(FMarker);
    return true;
}

void TSvgPaintEngine::drawTextItem(const QPointF& P, const QTextItem& Item) {
    // With no pen the text is dropped, because text elements are filled with the pen's colour.
    if (FPenStyle == Qt::NoPen) return;
    const QString text = Item.text();
    if (text.isEmpty()) {
        // The picture is marked unsupported and nothing is written for this item.
        FSupported = false; // glyphs without characters are drawn as outlines
        return;
    }
    WriteText(P, text, Item.font());
}

void TSvgPaintEngine::WriteText(QPointF At, const QString& Text, const QFont& Font) {
    Element();
    // The fill takes the last pen's colour and opacity; the stroke is turned off, and
    // xml:space="preserve" keeps runs of spaces.
    FBody += "<text fill=\"" + FStroke + "\" fill-opacity=\"" + FStrokeOpacity +
             "\" stroke=\"none\" xml:space=\"preserve\" x=\"";
    AppendReal(FBody, At.x());
    FBody += "\" y=\"";
    AppendReal(FBody, At.y());
    FBody += "\" ";
    // The font is written on the element as well as on the group; an equal font reuses the cached
    // text.
    WriteFont(Font);
    FBody += " >";
    AppendEscaped(FBody, Text);
    FBody += "</text>\n";
}

void TSvgPaintEngine::drawPoints(const QPointF* Points, int Count) {
    // Ordinary point drawing goes to QPaintEngine's default implementation.
    if (!FPendingText) return QPaintEngine::drawPoints(Points, Count);
    const QString& text = *FPendingText;
    // Cleared before writing so that DrawText sees a null pointer as the signal that the text was
    // taken; the pen style is current here because the painter has already synchronised its state.
    FPendingText = nullptr;
    if (FPenStyle != Qt::NoPen) WriteText(Points[0], text, painter()->font());
}

// Coverage is cached for one font and rebuilt only when a different font is asked about; any
// character outside 0x20 to 0x7E, such as a tab or é, makes the answer false.
bool TSvgPaintEngine::Covers(const QFont& Font, const QString& Text) {
    if (!FCoverageKnown || Font != FCoverageFont) {
        const QRawFont raw = QRawFont::fromFont(Font);
        for (char16_t c = 0x20; c < 0x7F; ++c)
            FCovered[c - 0x20] = raw.supportsCharacter(QChar(c));
        FCoverageFont = Font;
        FCoverageKnown = true;
    }
    for (const QChar c : Text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F || !FCovered[c.unicode() - 0x20]) return false;
    return true;
}

// QPainter::drawText lays the text out and hands the engine one item per run of one script, direction
// and font, then draws its decoration. A short run of printable ASCII in a font that holds all of it
// is one item, so the engine's text element can be written directly; what could come out otherwise
// is left to the painter: a background, decoration, capitals made by the font, a scaled or rotated
// painter (which turns antialiasing on for the text and so opens a new group after it), state the
// painter emulates, and missing characters (a fallback font is a second item).
bool TSvgPaintEngine::DrawText(QPainter& Painter, QPoint At, const QString& Text) {
    constexpr qsizetype kMaxRun = 1024; // longer texts are cut into several items
    // A translation-only transform is allowed; scaling, rotation, shear and projection have types
    // from TxScale upwards and are refused.
    if (Text.isEmpty() || Text.size() > kMaxRun || Painter.pen().style() == Qt::NoPen ||
        Painter.backgroundMode() != Qt::TransparentMode || Painter.layoutDirection() == Qt::RightToLeft ||
        Painter.combinedTransform().type() >= QTransform::TxScale ||
        Painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        Painter.brush().style() == Qt::ConicalGradientPattern ||
        Painter.pen().brush().style() == Qt::ConicalGradientPattern)
        return false;
    const QFont& font = Painter.font();
    if (font.underline() || font.overline() || font.strikeOut() ||
        font.capitalization() != QFont::MixedCase || !Covers(font, Text))
        return false;
    // The pointer is set just before the call and cleared just after, so the reference to Text
    // never outlives this function.
    FPendingText = &Text;
    const QPointF at(At);
    Painter.drawPoints(&at, 1);
    // If the painter never reached the engine's drawPoints, the pointer is still set and the text
    // counts as not written.
    const bool written = !FPendingText;
    FPendingText = nullptr;
    return written;
}

void TSvgPaintEngine::drawPixmap(const QRectF& R, const QPixmap& Pixmap, const QRectF& Source) {
    // The pixmap is converted to an image and drawn through the same path as images.
    drawImage(R, Pixmap.toImage(), Source, Qt::AutoColor);
}

void TSvgPaintEngine::drawImage(const QRectF& R, const QImage& Image, const QRectF&,
                                Qt::ImageConversionFlags) {
    Element();
    // The whole image is PNG-encoded into a base64 data URI and stretched to fill R, since
    // preserveAspectRatio is none.
    FBody += "<image x=\"" + RealText(R.x()) + "\" y=\"" + RealText(R.y()) + "\" width=\"" +
             RealText(R.width()) + "\" height=\"" + RealText(R.height()) +
             "\" preserveAspectRatio=\"none\" image-rendering=\"";
    // The smooth-pixmap render hint selects quality rendering; otherwise speed.
    FBody += state->renderHints() & QPainter::SmoothPixmapTransform ? "optimizeQuality" : "optimizeSpeed";
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QBuffer::ReadWrite);
    Image.save(&buffer, "PNG");
    buffer.close();
    FBody += "\" xlink:href=\"data:image/png;base64," + png.toBase64() + "\" />\n";
}

// The engine is created with the picture and owned by it for its whole life.
TSvgPicture::TSvgPicture(QSize Size, QRect ViewBox, int Resolution, QString Title)
    : FEngine(std::make_unique<TSvgPaintEngine>(Size, ViewBox, Resolution, std::move(Title))) {}

TSvgPicture::~TSvgPicture() = default;

// Returns the same engine every time, so every painter on this device writes into one document.
QPaintEngine* TSvgPicture::paintEngine() const {
    return FEngine.get();
}

void TSvgPicture::SetMarkers(TMarkerDef Def, TMarkerUse Use) {
    FEngine->SetMarkers(std::move(Def), std::move(Use));
}

QByteArray TSvgPicture::Bytes() const {
    return FEngine->Document();
}

bool TSvgPicture::Supported() const {
    return FEngine->Supported();
}

bool TSvgPicture::DrawText(QPainter& Painter, QPoint At, const QString& Text) {
    // Another engine of type SVG fails the dynamic_cast, so its painter draws the text itself.
    QPaintEngine* engine = Painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::SVG) return false;
    auto* svg = dynamic_cast<TSvgPaintEngine*>(engine);
    return svg && svg->DrawText(Painter, At, Text);
}

// Width and height are the pixel size; millimetres derive from the pixels and resolution, e.g. 800
// px at 96 dpi gives qRound(211.67) = 212.
int TSvgPicture::metric(PaintDeviceMetric Metric) const {
    const QSize size = FEngine->Size();
    const int dpi = FEngine->Resolution();
    switch (Metric) {
    case PdmDepth:
        return 32;
    case PdmWidth:
        return size.width();
    case PdmHeight:
        return size.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi;
    case PdmWidthMM:
        return qRound(size.width() * 25.4 / dpi);
    case PdmHeightMM:
        return qRound(size.height() * 25.4 / dpi);
    case PdmNumColors:
        return int(0xffffffff);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(1 * devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(Metric);
    }
}
