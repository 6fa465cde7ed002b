// Connectors: design objects drawn as an orthogonal route of points from a source box to a target box
// (relationships). This holds what a connector stores and how it is read and written; the route's
// generation and editing and the painting belong to the canvas.
#pragma once

#include "ERObject.h"

// One text label of a connector: the user's displacement from its computed place.
struct TDrawLabel {
    QPoint Offset;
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

    // The common part, then POINTS: "x;y;" for each route point. Reading fails on a number that does
    // not convert (a corrupt file must not load as a shortened route).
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

// "x;y;" for every point, and the points of such a text (raising on a number that does not convert).
QString DrawPointsToText(const TDrawPoints& Points);
void DrawPointsFromText(TDrawPoints& Points, const QString& Text);
