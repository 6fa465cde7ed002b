/*
 * Keeps a connector's orthogonal route of page points between its source and target boxes, which
 * it finds by object ID in its own object list. GenerateLines builds a fresh route and hands it to
 * UpdateLines, which trims the parts inside the boxes, clamps the ends onto them and calls
 * StraightenLines to drop points on straight runs. NotifyMove and MoveObject change points first
 * and then run the same repair. StraightenLines keeps the canvas controller's hit segment on the
 * same stretch of line while points vanish. The route is saved as "x;y;" text, and a text that
 * fails to parse makes ReadXML clear the route and set Relink.
 */
#include "DbConnector.h"

#include "CanvasController.h"
#include "DesignPage.h"
#include "Render.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace ERGeometry;

namespace {
const QString kPoints = QStringLiteral("POINTS");

// A null list gives nullptr, and the dynamic_cast also gives nullptr when the object with that ID
// is not a box.
TBoxObject* BoxOfID(const TDesignObjectList* List, std::int64_t ID) {
    return List ? dynamic_cast<TBoxObject*>(List->GetObjectID(ID)) : nullptr;
}

// An empty trimmed name finds nothing.
TDesignObject* TableByName(const TDesignObjectList& List, const QString& Name) {
    const QString name = Name.trimmed();
    return name.isEmpty() ? nullptr : List.GetObjectByName(name, dotsTables);
}
} // namespace

// Only a shared x counts as vertical; every other pair, a diagonal included, is widened in y
// around A. Example: A(10,5), B(10,20) gives the edges 9, 5, 11, 20.
QRect ThickSegment(QPoint A, QPoint B) {
    if (A.x() == B.x())
        return FromEdges(A.x() - 1, std::min(A.y(), B.y()), A.x() + 1, std::max(A.y(), B.y()));
    return FromEdges(std::min(A.x(), B.x()), A.y() - 1, std::max(A.x(), B.x()), A.y() + 1);
}

// The C locale writes plain digits with a minus sign and no group separators, which
// DrawPointsFromText reads back. Example: the points (1,2) and (3,-4) give "1;2;3;-4;".
QString DrawPointsToText(const TDrawPoints& Points) {
    QString text;
    const QLocale c = QLocale::c();
    for (int i = 0; i < Points.Count(); ++i)
        text += c.toString(Points.Item(i)->X) + u';' + c.toString(Points.Item(i)->Y) + u';';
    return text;
}

void DrawPointsFromText(TDrawPoints& Points, const QString& Text) {
    const QList<QStringView> values = QStringView(Text).trimmed().split(u';');
    // A closing ";" leaves one empty piece at the end; an odd count leaves an x without its y.
    qsizetype count = values.size();
    if (count > 0 && values.back().trimmed().isEmpty()) --count;
    const auto number = [&](qsizetype i) {
        bool ok = false;
        const int value = i < count ? QLocale::c().toInt(values[i].trimmed(), &ok) : 0;
        if (!ok)
            throw EntivaError(QStringLiteral("Invalid route points \"%1\": \"%2\" is not a number")
                                  .arg(Text, i < count ? values[i].toString() : QString()));
        return value;
    };
    std::vector<QPoint> read;
    // Only one trailing empty piece is dropped, so "1;2;;" keeps count 3 and fails on the empty
    // third piece. With an odd count such as "1;2;3" the last x asks for number(3), which lies
    // past count and raises with an empty piece.
    for (qsizetype i = 0; i < count; i += 2) {
        const int x = number(i);
        read.emplace_back(x, number(i + 1));
    }
    // Every number is parsed into read before Points is cleared, so a raised error leaves the old
    // points untouched.
    Points.Clear();
    for (const QPoint& p : read)
        Points.Add(p.x(), p.y());
}

TBoxObject* TDbConnector::Source() const {
    return BoxOfID(ObjectList(), SourceObjectID());
}

TBoxObject* TDbConnector::Target() const {
    return BoxOfID(ObjectList(), TargetObjectID());
}

bool TDbConnector::Valid() const {
    return Source() && Target();
}

QRect TDbConnector::GetBoundsRect() const {
    if (FDrawPoints.Count() == 0) return QRect();
    int l = FDrawPoints.Item(0)->X, t = FDrawPoints.Item(0)->Y, r = l, b = t;
    for (int i = 1; i < FDrawPoints.Count(); ++i) {
        const TDrawPoint* p = FDrawPoints.Item(i);
        l = std::min(l, p->X);
        t = std::min(t, p->Y);
        r = std::max(r, p->X);
        b = std::max(b, p->Y);
    }
    return FromEdges(l - 1, t - 1, r + 1, b + 1);
}

void TDbConnector::MoveOffset(int X, int Y) {
    for (int i = 0; i < FDrawPoints.Count(); ++i) {
        FDrawPoints.Item(i)->X += X;
        FDrawPoints.Item(i)->Y += Y;
    }
}

// With fewer than two points there is no segment, so nothing intersects.
bool TDbConnector::Intersect(const QRect& R) const {
    for (int i = 0; i + 1 < FDrawPoints.Count(); ++i)
        if (Intersects(ThickSegment(FDrawPoints.Item(i)->XY(), FDrawPoints.Item(i + 1)->XY()), R))
            return true;
    return false;
}

void TDbConnector::ConnectByName(TDesignObjectList& List) {
    // Only a missing end is looked up. A name that finds a table sets its ID, and Source() or
    // Target() resolves that ID only if the object is a box.
    if (!Source())
        if (const TDesignObject* table = TableByName(List, SourceName)) SetSourceObjectID(table->ObjectID());
    if (!Target())
        if (const TDesignObject* table = TableByName(List, TargetName)) SetTargetObjectID(table->ObjectID());
}

void TDbConnector::WriteXML(TXMLNode& Node) const {
    TDesignObject::WriteXML(Node);
    Node.WriteString(kPoints, DrawPointsToText(FDrawPoints));
}

void TDbConnector::ReadXML(const TXMLNode& Node) {
    TDesignObject::ReadXML(Node);
    try {
        DrawPointsFromText(FDrawPoints, Node.ReadString(kPoints, QString()));
    } catch (const EntivaError& e) {
        // The relationship itself is sound: it keeps its place in the model with a new route.
        FDrawPoints.Clear();
        Relink = true;
        // Without a page set the warning is lost, but the route is still cleared and Relink set.
        if (TDesignPages* pages = Pages())
            pages->AddWarning(QStringLiteral("%1 \"%2\": %3; its line is drawn anew")
                                  .arg(TypeName(), GetName(), e.message()));
    }
}

// ---------------------------------------------------------------------------------------------------
// The route

namespace {

// A point already inside R comes back unchanged, which UpdateLines uses to tell whether an end
// needs an anchor.
QPoint ClampInto(QPoint P, const QRect& R) {
    return QPoint(std::clamp(P.x(), R.left(), Right(R)), std::clamp(P.y(), R.top(), Bottom(R)));
}

bool ZeroSize(const QRect& R) {
    return R.width() == 0 && R.height() == 0;
}

} // namespace

// Example: A(0,0), B(10,4): |dx| 10 >= |dy| 4, so the corner is (10,0) and the route runs
// horizontally first; a tie also goes horizontal.
std::optional<QPoint> TDbConnector::Corner(QPoint A, QPoint B) {
    if (A.x() == B.x() || A.y() == B.y()) return std::nullopt;
    if (std::abs(B.x() - A.x()) >= std::abs(B.y() - A.y())) return QPoint(B.x(), A.y());
    return QPoint(A.x(), B.y());
}

// The IDs must be set first because GenerateLines finds both boxes through them.
void TDbConnector::Link(TBoxObject& ASource, TBoxObject& ATarget) {
    SetSourceObjectID(ASource.ObjectID());
    SetTargetObjectID(ATarget.ObjectID());
    GenerateLines();
}

void TDbConnector::GenerateLines() {
    FDrawPoints.Clear();
    const TBoxObject* source = Source();
    const TBoxObject* target = Target();
    // Without both boxes the route stays empty, and UpdateLines and Draw treat an empty route as
    // nothing to do.
    if (!source || !target) return;
    if (source == target) {
        // The loop leaves the bottom edge at a quarter of the width, runs 25 below and 25 beyond
        // the right edge, and returns to the right edge at a quarter of the height. Example:
        // l=100, t=50, w=80, h=40 gives (120,90), (120,115), (205,115), (205,60), (180,60).
        const int l = source->Left(), t = source->Top(), w = source->Width(), h = source->Height();
        const int r = l + w, b = t + h;
        FDrawPoints.Add(l + w / 4, b);
        FDrawPoints.Add(l + w / 4, b + 25);
        FDrawPoints.Add(r + 25, b + 25);
        FDrawPoints.Add(r + 25, t + h / 4);
        FDrawPoints.Add(r, t + h / 4);
        // This branch does not call UpdateLines, so when UpdateLines falls back to GenerateLines
        // for a short loop it cannot recurse.
        PlaceLabels();
        return;
    }
    const QPoint from = source->GetClickPoint();
    const QPoint to = target->GetClickPoint();
    FDrawPoints.Add(from.x(), from.y());
    if (const std::optional<QPoint> corner = Corner(from, to)) FDrawPoints.Add(corner->x(), corner->y());
    FDrawPoints.Add(to.x(), to.y());
    // UpdateLines cuts away the parts of this click-point route that run inside the boxes and
    // anchors both ends.
    UpdateLines();
    PlaceLabels();
}

void TDbConnector::UpdateLines() {
    const TBoxObject* source = Source();
    const TBoxObject* target = Target();
    if (FDrawPoints.Count() == 0 || !source || !target) return;
    const bool self = source == target;
    const auto segment = [this](int i) {
        return ThickSegment(FDrawPoints.Item(i)->XY(), FDrawPoints.Item(i + 1)->XY());
    };

    // The source end: everything up to the last segment inside the box goes, the start is anchored.
    const QRect from = source->GetBoundsRect();
    // For a self relation whose first point lies outside the box, source trimming is skipped.
    // Otherwise, with three points whose two segments both meet the box, last is 1 and the first
    // two points go, leaving the third as the new start.
    if (!(self && !PtInRect(from, FDrawPoints.Item(0)->XY()))) {
        int last = -1;
        for (int i = 0; i + 1 < FDrawPoints.Count(); ++i)
            if (Intersects(segment(i), from)) last = i;
        for (int i = 0; i <= last; ++i)
            FDrawPoints.Delete(0);
    }
    // A zero-size box is not clamped into. Otherwise a start outside the box gets the nearest box
    // point put in front of it, with a corner between them when they share neither x nor y, giving
    // the order clamped, corner, old start.
    if (FDrawPoints.Count() > 0 && !ZeroSize(from)) {
        const QPoint first = FDrawPoints.Item(0)->XY();
        const QPoint clamped = ClampInto(first, from);
        if (clamped != first) {
            if (const std::optional<QPoint> corner = Corner(clamped, first))
                FDrawPoints.Insert(0, corner->x(), corner->y());
            FDrawPoints.Insert(0, clamped.x(), clamped.y());
        }
    }

    // The target end: everything after the first segment that meets the box goes, the end is anchored.
    const QRect to = target->GetBoundsRect();
    // Scanning downward leaves first at the lowest segment index that meets the box.
    int first = -1;
    for (int i = FDrawPoints.Count() - 2; i >= 0; --i)
        if (Intersects(segment(i), to)) first = i;
    // Keeping first + 1 points also drops that segment's far end, and its near end is then clamped
    // onto the box. Example: if segment 2 is the first to meet the box, points 0 to 2 stay and
    // point 2 is clamped.
    if (first >= 0)
        while (FDrawPoints.Count() > first + 1)
            FDrawPoints.Delete(FDrawPoints.Count() - 1);
    if (FDrawPoints.Count() > 0 && !ZeroSize(to)) {
        const QPoint last = FDrawPoints.Item(FDrawPoints.Count() - 1)->XY();
        const QPoint clamped = ClampInto(last, to);
        if (clamped != last) {
            if (const std::optional<QPoint> corner = Corner(last, clamped))
                FDrawPoints.Add(corner->x(), corner->y());
            FDrawPoints.Add(clamped.x(), clamped.y());
        }
    }

    // Trimming can cut a loop below four points; it is then built again from scratch.
    if (self && FDrawPoints.Count() < 4) {
        GenerateLines();
        return;
    }
    // Straightening runs after both ends are anchored, so points added by the anchoring are
    // dropped too when they lie on a straight run.
    StraightenLines();
    PlaceLabels();
}

void TDbConnector::StraightenLines() {
    // A self relation with fewer than five points is left untouched.
    if (SelfRelation() && FDrawPoints.Count() < 5) return;
    TCanvasController* controller = Pages() ? &Pages()->Controller() : nullptr;
    const TCanvasController::THit* hit = controller ? controller->LastHit(*this) : nullptr;
    // The segment index the canvas last hit on this connector, or -1 when there is none.
    int selected = hit ? hit->Part.Segment : -1;
    const int before = selected;
    for (int i = 1; i + 1 < FDrawPoints.Count();) {
        const TDrawPoint* prev = FDrawPoints.Item(i - 1);
        const TDrawPoint* next = FDrawPoints.Item(i + 1);
        // A point whose neighbours share x or y lies on their line or doubles back along it, and
        // it is removed. i does not advance, so the point that moves into place i is checked too.
        // Example: (0,0), (50,0), (100,0) loses (50,0).
        if (prev->X != next->X && prev->Y != next->Y) {
            ++i;
            continue;
        }
        FDrawPoints.Delete(i);
        // A removed end of the hit segment hands the selection to its neighbour on that side.
        if (selected >= i) --selected;
    }
    // Example: with segment 2 selected, removing point 1 merges segments 0 and 1 and moves the
    // selection to 1. The controller is told only when the index changed.
    if (controller && selected != before) controller->SetHitSegment(*this, std::max(0, selected));
}

// ---------------------------------------------------------------------------------------------------
// Moving

void TDbConnector::NotifyMove(TDesignObject& AOwner, TMoveInfo& MoveInfo) {
    // A route of one point is repaired first; an empty route stays empty because UpdateLines
    // returns on it.
    if (FDrawPoints.Count() <= 1) UpdateLines();
    TBoxObject* source = Source();
    TBoxObject* target = Target();
    if (!source || !target) return;
    // When both boxes are dragged, the route is translated only on the source's notification, so
    // the target's notification does not shift it a second time.
    if (MoveInfo.Dragged(*source) && MoveInfo.Dragged(*target)) {
        if (&AOwner == source) {
            MoveOffset(MoveInfo.DeltaX, MoveInfo.DeltaY);
            PlaceLabels();
        }
        return;
    }
    const int n = FDrawPoints.Count();
    // A single point has no end segment to follow.
    if (n < 2) return;
    // The end at the moved box moves, and its neighbour with it along the end segment.
    const auto follow = [&](int end, int neighbour) {
        TDrawPoint* e = FDrawPoints.Item(end);
        TDrawPoint* nb = FDrawPoints.Item(neighbour);
        // The neighbour moves only across the end segment, so that segment keeps its direction.
        // Example: end (10,0), neighbour (10,50), delta (5,3) gives end (15,3) and neighbour
        // (15,50).
        const bool vertical = e->X == nb->X;
        e->X += MoveInfo.DeltaX;
        e->Y += MoveInfo.DeltaY;
        if (vertical)
            nb->X += MoveInfo.DeltaX;
        else
            nb->Y += MoveInfo.DeltaY;
    };
    // For a self relation AOwner is both boxes, so both ends follow.
    if (&AOwner == source) follow(0, 1);
    if (&AOwner == target) follow(n - 1, n - 2);
    UpdateLines();
    PlaceLabels();
}

void TDbConnector::MoveObject(TMoveInfo& MoveInfo) {
    // Only a connector that is the sole dragged object has its route edited here.
    if (!MoveInfo.Dragged(*this) || MoveInfo.SelCount != 1) return;
    TBoxObject* source = Source();
    TBoxObject* target = Target();
    const TCanvasController::THit* hit = MoveInfo.Drag->LastHit(*this);
    const int s = hit ? hit->Part.Segment : -1;
    // Nothing changes without both boxes or a hit segment, or when the index is past the last
    // segment.
    if (!source || !target || s < 0 || s + 1 >= FDrawPoints.Count()) return;
    TDrawPoint* a = FDrawPoints.Item(s);
    TDrawPoint* b = FDrawPoints.Item(s + 1);
    // A vertical segment moves only in x and any other segment only in y, so it slides sideways.
    // Example: (50,0)-(50,100) with delta (7,4) becomes (57,0)-(57,100).
    if (a->X == b->X) {
        a->X += MoveInfo.DeltaX;
        b->X += MoveInfo.DeltaX;
    } else {
        a->Y += MoveInfo.DeltaY;
        b->Y += MoveInfo.DeltaY;
    }
    const bool self = source == target;
    // An end of the segment that now crosses its box is pulled onto the box; what lies beyond goes.
    const QRect from = source->GetBoundsRect();
    // For a self relation the test is whether the first point lies in the box; otherwise it is
    // whether the moved segment meets the box. a then takes the box point nearest b, and the s
    // points before a are deleted, so a becomes the start.
    if (self ? PtInRect(from, FDrawPoints.Item(0)->XY()) : Intersects(ThickSegment(a->XY(), b->XY()), from)) {
        const QPoint p = ClampInto(b->XY(), from);
        a->X = p.x();
        a->Y = p.y();
        for (int i = 0; i < s; ++i)
            FDrawPoints.Delete(0);
    }
    // a is looked up again because the source repair may have shifted its index.
    const int s2 = FDrawPoints.IndexOf(a);
    const QRect to = target->GetBoundsRect();
    // If the segment now meets the target box, its second point takes the target box point nearest
    // a, and every point after it is deleted.
    if (s2 >= 0 && s2 + 1 < FDrawPoints.Count() &&
        Intersects(ThickSegment(FDrawPoints.Item(s2)->XY(), FDrawPoints.Item(s2 + 1)->XY()), to)) {
        TDrawPoint* second = FDrawPoints.Item(s2 + 1);
        const QPoint p = ClampInto(FDrawPoints.Item(s2)->XY(), to);
        second->X = p.x();
        second->Y = p.y();
        while (FDrawPoints.Count() > s2 + 2)
            FDrawPoints.Delete(FDrawPoints.Count() - 1);
    }
    // A loop squeezed to a segment of zero length is generated anew.
    if (self && s2 >= 0 && s2 + 1 < FDrawPoints.Count() &&
        FDrawPoints.Item(s2)->XY() == FDrawPoints.Item(s2 + 1)->XY()) {
        GenerateLines();
        return;
    }
    if (Pages()) Pages()->Controller().SetHitSegment(*this, std::max(0, s2));
    UpdateLines();
    StraightenLines();
    PlaceLabels();
}

// ---------------------------------------------------------------------------------------------------
// Hit testing and painting

std::optional<int> TDbConnector::HitSegment(int X, int Y, double ZoomFact) const {
    // The tolerance is Zoomed(6) held between 2 and 4 pixels: a zoom that gives 1 uses 2, and one
    // that gives 12 uses 4.
    const int t = std::min(4, std::max(2, Render::Zoomed(6, ZoomFact)));
    for (int i = 0; i + 1 < FDrawPoints.Count(); ++i) {
        const int x1 = Render::Zoomed(FDrawPoints.Item(i)->X, ZoomFact);
        const int y1 = Render::Zoomed(FDrawPoints.Item(i)->Y, ZoomFact);
        const int x2 = Render::Zoomed(FDrawPoints.Item(i + 1)->X, ZoomFact);
        const int y2 = Render::Zoomed(FDrawPoints.Item(i + 1)->Y, ZoomFact);
        const bool inY = Y >= std::min(y1, y2) && Y <= std::max(y1, y2);
        const bool inX = X >= std::min(x1, x2) && X <= std::max(x1, x2);
        // Verticality is judged on page coordinates, before zooming. A vertical segment is hit
        // within t across it but exactly along it; any other segment gets t above and below it but
        // no margin past its ends.
        if (FDrawPoints.Item(i)->X == FDrawPoints.Item(i + 1)->X) {
            if (inY && std::abs(X - x1) <= t) return i;
        } else if (inX && Y >= std::min(y1, y2) - t && Y <= std::max(y1, y2) + t) {
            return i;
        }
    }
    return std::nullopt;
}

// A route of fewer than two points draws nothing.
void TDbConnector::Draw(QPainter& Painter, const TCanvasInfo& Info) const {
    const int n = FDrawPoints.Count();
    if (n >= 2)
        DrawRoute(Painter, Info, Info.ToDevice(FDrawPoints.Item(0)->XY()),
                  Info.ToDevice(FDrawPoints.Item(n - 1)->XY()));
}

// Start and End take the place of the first and last points, so a caller can shorten the ends;
// only the interior points are converted to device pixels here.
void TDbConnector::DrawRoute(QPainter& Painter, const TCanvasInfo& Info, QPoint Start, QPoint End) const {
    const int n = FDrawPoints.Count();
    if (n < 2) return;
    QPolygon line;
    line << Start;
    for (int i = 1; i + 1 < n; ++i)
        line << Info.ToDevice(FDrawPoints.Item(i)->XY());
    line << End;
    QPen pen(Render::ToQColor(FLineColor), Info.PenWidth(), Dashed() ? Qt::DashLine : Qt::SolidLine);
    // A flat cap ends the stroke exactly at Start and End instead of extending it by half the pen
    // width.
    pen.setCapStyle(Qt::FlatCap);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPolyline(line);
}
