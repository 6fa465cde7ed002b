/*
 * Holds a cubic Bézier line of four draw points (two ends and a control point beside each) and
 * draws it with an optional filled arrow head at either end. For bounds and hit tests it keeps a
 * flattened polyline, FBezierPoints, and its extent, FBezierRect. Each method here that moves
 * points ends in Flatten, or in StraightenLine, which resets the control points before flattening.
 * With curves disabled, the control points are hidden and put back between the ends after each
 * drag. The points and the format fields are stored as XML elements.
 */
#include "DbBezierLine.h"

#include "Annotations.h"
#include "CanvasController.h"
#include "DesignPage.h"
#include "Render.h"
#include "foundation/XML.h"
#include "foundation/XMLFields.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace ERGeometry;

namespace {

constexpr TXMLFieldKind kColor = TXMLFieldKind::Color;
const QString kName = QStringLiteral("NAME");
const QString kPoints = QStringLiteral("POINTS");
const QString kDisableCurves = QStringLiteral("DISABLECURVES");
constexpr double kFlatness = 0.25; // the flattened curve stays within a quarter pixel of the curve

// The format elements after FONTDATA in file order, with the defaults of a new line.
const TXMLField<TDbBezierLine> kFormat[] = {
    {"LINECOLOR", &TDbBezierLine::FLineColor, clBlack, kColor},
    {"ARROW1", &TDbBezierLine::FArrow1, true},
    {"ARROW2", &TDbBezierLine::FArrow2, false},
    {"LINEWIDTH", &TDbBezierLine::FLineWidth, 1},
};

// Integer halves, truncated toward zero: Mid((0,0),(3,-3)) is (1,-1).
QPoint Mid(QPoint A, QPoint B) {
    return QPoint((A.x() + B.x()) / 2, (A.y() + B.y()) / 2);
}

// De Casteljau halving until the control points lie within kFlatness of the chord; the points after
// P0 go to Out.
void FlattenCubic(QPointF P0, QPointF P1, QPointF P2, QPointF P3, int Depth, std::vector<QPointF>& Out) {
    const QPointF chord = P3 - P0;
    const double length2 = QPointF::dotProduct(chord, chord);
    const auto distance = [&](QPointF P) {
        // A chord whose squared length is under 1e-12 has no direction, so the distance to the
        // start point is used instead.
        if (length2 < 1e-12) return std::hypot(P.x() - P0.x(), P.y() - P0.y());
        // The cross product with the chord, divided by the chord's length, is the perpendicular
        // distance to the line through P0 and P3.
        return std::abs((P.x() - P0.x()) * chord.y() - (P.y() - P0.y()) * chord.x()) / std::sqrt(length2);
    };
    // Depth 16 caps the recursion even if the flatness test never passes. Each accepted piece adds
    // only its end point, so the pieces join without repeating a point.
    if (Depth >= 16 || std::max(distance(P1), distance(P2)) <= kFlatness) {
        Out.push_back(P3);
        return;
    }
    // Split at t = 0.5; the two halves share mid and together trace the original curve.
    const QPointF p01 = (P0 + P1) / 2, p12 = (P1 + P2) / 2, p23 = (P2 + P3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2, mid = (p012 + p123) / 2;
    FlattenCubic(P0, p01, p012, mid, Depth + 1, Out);
    FlattenCubic(mid, p123, p23, P3, Depth + 1, Out);
}

QRect HandleSquare(QPoint P) {
    return FromEdges(P.x() - 3, P.y() - 3, P.x() + 3, P.y() + 3);
}

} // namespace

// All four points start at the origin, so Flatten gives a single point, (0,0). Curves start
// disabled, which keeps the control points hidden.
TDbBezierLine::TDbBezierLine() : TDesignObject(TDesignObjectType::dotBezier, 1) {
    FObjectStyle |= TDesignObjectStyle::osNameless;
    FName = TypeName();
    for (int i = 0; i < 4; ++i)
        FDrawPoints.Add(0, 0);
    SetDisableCurves(true);
    ResetFields<TDbBezierLine>(*this, kFormat);
    Flatten();
}

// Clears the font data and restores the colour, arrows and width to the new-line defaults; the
// points and the curve mode stay as they are.
void TDbBezierLine::SetDefaultStyle() {
    FFontData.clear();
    ResetFields<TDbBezierLine>(*this, kFormat);
}

// Moves the one point and then only flattens, without straightening, even when curves are
// disabled.
void TDbBezierLine::SetPoint(TPoint Which, QPoint P) {
    TDrawPoint* point = FDrawPoints.Item(Which);
    point->X = P.x();
    point->Y = P.y();
    Flatten();
}

// Puts each control point a quarter of the way from its end toward the other end. Source (0,0) and
// Target (100,40) give m (50,20) and control points (25,10) and (75,30), so the curve is a
// straight line.
void TDbBezierLine::Link(QPoint Source, QPoint Target) {
    const QPoint m = Mid(Source, Target);
    const QPoint points[] = {Source, Mid(Source, m), Target, Mid(Target, m)};
    for (int i = 0; i < 4; ++i) {
        FDrawPoints.Item(i)->X = points[i].x();
        FDrawPoints.Item(i)->Y = points[i].y();
    }
    Flatten();
}

void TDbBezierLine::StraightenLine() {
    Link(Point(ptSource), Point(ptTarget));
}

// Only shows or hides the control points; neither the points nor the polyline change here.
void TDbBezierLine::SetDisableCurves(bool Value) {
    FDisableCurves = Value;
    FDrawPoints.Item(ptSourceB)->Visible = !Value;
    FDrawPoints.Item(ptTargetB)->Visible = !Value;
}

// With curves disabled, the control points go back onto the straight line before flattening.
void TDbBezierLine::CalcBounds(const TTextMeasurer&) {
    if (FDisableCurves)
        StraightenLine();
    else
        Flatten();
}

// Rounds each flattened point to whole pixels with RoundEven, drops a point equal to the one
// before it, and takes the points' extent as FBezierRect.
void TDbBezierLine::Flatten() {
    const QPointF s = Point(ptSource), sb = Point(ptSourceB), t = Point(ptTarget), tb = Point(ptTargetB);
    std::vector<QPointF> points{s};
    FlattenCubic(s, sb, tb, t, 0, points);
    FBezierPoints.clear();
    for (const QPointF& p : points) {
        const QPoint q(Render::RoundEven(p.x()), Render::RoundEven(p.y()));
        if (FBezierPoints.empty() || FBezierPoints.back() != q) FBezierPoints.push_back(q);
    }
    // FBezierPoints always holds at least the source point, so front() exists.
    int l = FBezierPoints.front().x(), t0 = FBezierPoints.front().y(), r = l, b = t0;
    for (const QPoint& p : FBezierPoints) {
        l = std::min(l, p.x());
        t0 = std::min(t0, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    // One past the largest x and y is passed as the right and bottom edges.
    FBezierRect = FromEdges(l, t0, r + 1, b + 1);
}

// The flattened curve's rect joined with the handle squares around both control points, then grown
// by one pixel on each side.
QRect TDbBezierLine::GetBoundsRect() const {
    const QRect r =
        UnionRect(UnionRect(FBezierRect, HandleSquare(Point(ptSourceB))), HandleSquare(Point(ptTargetB)));
    return r.adjusted(-1, -1, 1, 1);
}

// Only the vertices of the flattened polyline are tested; one inside R is enough.
bool TDbBezierLine::Intersect(const QRect& R) const {
    return std::any_of(FBezierPoints.begin(), FBezierPoints.end(),
                       [&](const QPoint& P) { return PtInRect(R, P); });
}

// A negative Grabbed moves all four points, otherwise only that index. With curves disabled,
// StraightenLine then puts the control points back between the ends, so a dragged hidden control
// point does not stay where it was moved.
void TDbBezierLine::MovePoints(int X, int Y, int Grabbed) {
    for (int i = 0; i < FDrawPoints.Count(); ++i)
        if (Grabbed < 0 || Grabbed == i) {
            FDrawPoints.Item(i)->X += X;
            FDrawPoints.Item(i)->Y += Y;
        }
    if (FDisableCurves)
        StraightenLine();
    else
        Flatten();
}

// Shifts every point by the same offset and only flattens, so the curve's shape is kept.
void TDbBezierLine::MoveOffset(int X, int Y) {
    for (int i = 0; i < FDrawPoints.Count(); ++i) {
        FDrawPoints.Item(i)->X += X;
        FDrawPoints.Item(i)->Y += Y;
    }
    Flatten();
}

// With more than one object selected, the whole line shifts. Alone, only the point the drag
// grabbed moves, or every point when there is no drag.
void TDbBezierLine::MoveObject(TMoveInfo& MoveInfo) {
    if (MoveInfo.SelCount > 1)
        MoveOffset(MoveInfo.DeltaX, MoveInfo.DeltaY);
    else
        MovePoints(MoveInfo.DeltaX, MoveInfo.DeltaY, MoveInfo.Drag ? MoveInfo.Drag->GrabbedPoint(*this) : -1);
}

// The corners of an arrow with its tip at P, pointing away from F. For P (0,0), F (-10,0) and A
// 10: u is (1,0) and n is (0,-1), giving (0,0), (-18,-10), (-10,0) and (-18,10), since
// RoundEven(17.5) is 18.
std::array<QPoint, 4> TDbBezierLine::ArrowHead(QPoint P, QPoint F, int A) {
    const QPoint d = P - F;
    QPointF u, n;
    // When P equals F there is no direction: u and n stay zero, and all four corners collapse onto
    // P.
    if (!d.isNull()) {
        const double length = std::hypot(double(d.x()), double(d.y()));
        u = QPointF(d.x() / length, d.y() / length);
        n = QPointF(u.y(), -u.x());
    }
    const auto rounded = [](QPointF V) { return QPoint(Render::RoundEven(V.x()), Render::RoundEven(V.y())); };
    const QPoint base = P - rounded(1.75 * A * u);
    const QPoint notch = P - rounded(A * u);
    const QPoint wing = rounded(A * n);
    return {P, base + wing, notch, base - wing};
}

void TDbBezierLine::DrawCurve(QPainter& Painter, const TCanvasInfo& Info, const QPen& Pen) const {
    const QPoint s = Info.ToDevice(Point(ptSource)), sb = Info.ToDevice(Point(ptSourceB)),
                 tb = Info.ToDevice(Point(ptTargetB)), t = Info.ToDevice(Point(ptTarget));
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, !(Info.PaintFlags & pfPrint));
    Painter.setPen(Pen);
    Painter.setBrush(Qt::NoBrush);
    // Qt draws the exact cubic in device coordinates, not the flattened polyline; antialiasing is
    // off only when printing.
    QPainterPath curve(s);
    curve.cubicTo(sb, tb, t);
    Painter.drawPath(curve);
    // Heads are 10 pixels scaled by zoom, with a one-pixel mitred outline, and are filled in the
    // line colour.
    const int a = Render::Zoomed(10, Info.ZoomFact);
    QPen head = Pen;
    head.setWidth(1);
    head.setJoinStyle(Qt::MiterJoin);
    Painter.setPen(head);
    Painter.setBrush(Pen.color());
    // Each head points along the tangent at its end, which runs from that end's control point.
    const auto arrow = [&](QPoint Tip, QPoint From) {
        const std::array<QPoint, 4> points = ArrowHead(Tip, From, a);
        Painter.drawPolygon(points.data(), int(points.size()));
    };
    if (FArrow1) arrow(s, sb);
    if (FArrow2) arrow(t, tb);
    Painter.restore();
}

void TDbBezierLine::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    if (!Info.Visible(ZoomedBounds(Info))) return;
    // A thumbnail is always drawn one pixel wide; otherwise the width is at least 1, even when
    // FLineWidth is zero or less.
    const int width = (Info.PaintFlags & pfThumbnail) ? 1 : std::max(1, FLineWidth);
    DrawCurve(Painter, Info,
              QPen(Render::ToQColor(FLineColor), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void TDbBezierLine::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(DesignObjectXMLTag(ObjectType()));
    element->WriteString(kName, FName);
    TDesignObject::WriteXML(*element);
    QStringList values;
    for (int i = 0; i < 4; ++i)
        values << QString::number(FDrawPoints.Item(i)->X) << QString::number(FDrawPoints.Item(i)->Y);
    // The four points' x and y in index order, joined by ';'. The Link example above gives
    // "0;0;25;10;100;40;75;30".
    element->WriteString(kPoints, values.join(u';'));
    element->WriteBoolean(kDisableCurves, FDisableCurves);
    WriteFormatXML(*element);
}

void TDbBezierLine::ReadXML(const TXMLNode& Node) {
    FName = Node.ReadString(kName, FName);
    TDesignObject::ReadXML(Node);
    if (const TXMLNode* points = Node.Find(kPoints)) {
        // One value after the other up to each ";"; a missing or non-numeric value is 0.
        const QList<QStringView> values = QStringView(points->Value()).split(u';');
        // Value i goes to point i / 2, as x when i is even; values beyond the eighth are ignored.
        for (int i = 0; i < 8; ++i) {
            const int v = i < values.size() ? StrToIntDef(values[i].trimmed(), 0) : 0;
            TDrawPoint* p = FDrawPoints.Item(i / 2);
            (i % 2 == 0 ? p->X : p->Y) = v;
        }
    }
    // Without the element, the present mode is kept; the control points are shown or hidden to
    // match.
    SetDisableCurves(Node.ReadBoolean(kDisableCurves, FDisableCurves));
    ReadFormatXML(Node);
    Flatten();
}

void TDbBezierLine::WriteFormatXML(TXMLNode& Node) const {
    // The base format comes first and the kFormat elements after it, the order the file holds them
    // in.
    TDesignObject::WriteFormatXML(Node);
    WriteFields<TDbBezierLine>(*this, Node, kFormat);
}

void TDbBezierLine::ReadFormatXML(const TXMLNode& Node) {
    TDesignObject::ReadFormatXML(Node);
    ReadFields<TDbBezierLine>(*this, Node, kFormat);
}
