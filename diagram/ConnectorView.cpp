// The canvas's view of a connector and of a relationship: a route is hit by one of its segments (a
// relationship by its labels too), dragged alone by one segment, and follows the mouse as a black
// polyline; a selected relationship shows its labels' frames.
#include "ObjectView.h"

#include "DbRelationLine.h"

#include <QPainter>

using namespace ERGeometry;

namespace {

class TConnectorView : public TObjectView {
public:
    bool Clicked(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        return static_cast<const TDbConnector&>(Object).HitSegment(X, Y, ZoomFact).has_value();
    }

    THitPart HitPart(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        THitPart part;
        part.Segment = static_cast<const TDbConnector&>(Object).HitSegment(X, Y, ZoomFact).value_or(-1);
        return part;
    }

    bool CanDrag(const TDesignObject&, int SelCount) const override { return SelCount == 1; }

    void DrawMoveImage(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info,
                       const TCanvasController&) const override {
        QPolygon line;
        const TDrawPoints& points = Object.DrawPoints();
        for (int i = 0; i < points.Count(); ++i)
            line << Info.ToDevice(points.Item(i)->XY());
        Painter.setPen(QPen(Qt::black, 2));
        Painter.drawPolyline(line);
    }
};

class TRelationView : public TConnectorView {
public:
    bool Clicked(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        const THitPart part = HitPart(Object, X, Y, ZoomFact);
        return part.Label >= 0 || part.Segment >= 0;
    }

    // A label over the route wins.
    THitPart HitPart(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        const auto& relation = static_cast<const TDbRelation&>(Object);
        TCanvasInfo info;
        info.ZoomFact = ZoomFact;
        for (int i = 0; i < 3; ++i)
            if (relation.Label(i).Visible &&
                PtInRect(info.ToDevice(relation.Label(i).EffectiveBounds()), QPoint(X, Y)))
                return {-1, i};
        return TConnectorView::HitPart(Object, X, Y, ZoomFact);
    }

    // The labels' frames, dotted and inverted, then the route's handles; nothing on the overview.
    void SelectDraw(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info) const override {
        if (Info.Satellite) return;
        const auto& relation = static_cast<const TDbRelation&>(Object);
        Painter.save();
        Painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        Painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        Painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            if (relation.Label(i).Visible)
                Painter.drawRect(Info.ToDevice(relation.Label(i).EffectiveBounds()).adjusted(0, 0, -1, -1));
        Painter.restore();
        TConnectorView::SelectDraw(Object, Painter, Info);
    }
};

} // namespace

const TObjectView& ConnectorView() {
    static const TConnectorView view;
    return view;
}

const TObjectView& RelationView() {
    static const TRelationView view;
    return view;
}
