// Connectors: design objects drawn as an orthogonal route of points from a source box to a target box
// (relationships): the route's generation, clipping to the boxes, straightening, its reaction to moved
// boxes and to a dragged segment, the segment under a point, painting, and how it is read and written
// (the canvas's hit testing is ConnectorView.cpp).
#pragma once

#include "ERObject.h"

#include <optional>

// One text label of a relationship: its text, the place computed for it, and the user's displacement
// from that place (the only part that is saved).
struct TDrawLabel {
    QString Text;
    int TextWidth = 0; // at 100 %
    QRect Bounds;      // as placed, page coordinates
    bool Visible = false;
    QPoint Offset;

    QRect EffectiveBounds() const { return Bounds.translated(Offset); }
    // Moves Bounds to (X, Y), keeping its size.
    void SetPosition(int X, int Y) { Bounds.moveTo(X, Y); }
};

// The route is the inherited DrawPoints, in page coordinates, from the source end to the target end.
// The page's object list owns the connector; source and target are found there by object ID.
class TDbConnector : public TDesignObject {
public:
    virtual void SetSourceObjectID(std::int64_t Value) = 0;
    virtual void SetTargetObjectID(std::int64_t Value) = 0;
    // The boxes in the connector's own list whose IDs are the source / target ID; none when missing.
    TBoxObject* Source() const;
    TBoxObject* Target() const;
    // Both boxes exist (a page update removes connectors whose boxes are gone).
    bool Valid() const override;

    // --- the route
    // Both IDs from the boxes, then a new route.
    void Link(TBoxObject& ASource, TBoxObject& ATarget);
    // A new route: a loop for a box connected to itself, else from the source's click point, round
    // one corner, to the target's click point, clipped to the boxes.
    void GenerateLines();
    // Cuts the route where it runs inside its boxes and anchors both ends on the box edges.
    void UpdateLines() override;
    // Drops every interior point that lies on a straight run.
    void StraightenLines();
    bool SelfRelation() const { return SourceObjectID() == TargetObjectID(); }
    // The corner between two points that share neither x nor y: horizontal first when they are
    // farther apart in x; none when they share one.
    static std::optional<QPoint> Corner(QPoint A, QPoint B);
    // Places the labels after the route changed (relationships).
    virtual void PlaceLabels() {}

    // --- moving
    // The end at the moved box follows it (the whole route when both boxes are dragged).
    void NotifyMove(TDesignObject& AOwner, TMoveInfo& MoveInfo) override;
    // The dragged segment (the one last hit) moves sideways; the ends are repaired.
    void MoveObject(TMoveInfo& MoveInfo) override;

    // --- hit testing, (X, Y) in device pixels relative to the page origin at ZoomFact
    // The first segment within the tolerance min(4, max(2, trunc(6 * zoom / 100))): its first point.
    std::optional<int> HitSegment(int X, int Y, double ZoomFact) const;

    // --- painting
    virtual bool Dashed() const { return false; }
    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;
    // The polyline from Start through the interior points to End (device pixels): a relationship ends
    // its line where its symbols leave room.
    void DrawRoute(QPainter& Painter, const TCanvasInfo& Info, QPoint Start, QPoint End) const;

    // The points' bounding box inflated by 1; empty without points.
    QRect GetBoundsRect() const override;
    // A connector follows its boxes (NotifyMove) and its page (MoveOffset); on its own it moves only
    // by the dragging of one segment, which is route editing.
    void MoveDelta(int, int) override {}
    void MoveOffset(int X, int Y) override;
    // Some segment, thickened by 1 pixel to both sides across it, shares area with R.
    bool Intersect(const QRect& R) const override;
    void SetRelink(bool Value) override { Relink = Value; }
    // Links a missing source / target to the first table of List named SourceName / TargetName.
    void ConnectByName(TDesignObjectList& List) override;

    // The common part, then POINTS: "x;y;" for each route point. A route that does not convert (an
    // odd count of numbers, a word) is dropped with a load warning and generated anew.
    void WriteXML(TXMLNode& Node) const override;
    void ReadXML(const TXMLNode& Node) override;

    TColor FLineColor = clBlack;
    bool Relink = false; // generate the route anew at the next bounds computation
    QString SourceName;  // box names from a clipboard text, for ConnectByName
    QString TargetName;

protected:
    TDbConnector(TDesignObjectType AType, int ALevel) : TDesignObject(AType, ALevel) {}
    // A copy on another page routes itself anew there.
    void AfterCopy() override { Relink = true; }
};

// The rectangle a segment's hit and overlap tests use: its bounding rectangle widened by one pixel on
// both sides across it.
QRect ThickSegment(QPoint A, QPoint B);

// "x;y;" for every point, and the points of such a text (raising on a number that does not convert).
QString DrawPointsToText(const TDrawPoints& Points);
void DrawPointsFromText(TDrawPoints& Points, const QString& Text);
