/*
 * Gives kinds without a view of their own the default interaction: no hit, no hit part, always
 * draggable, no drag outline, and handles at the draw points. ViewOf picks the view from the
 * object's dynamic type.
 */
#include "ObjectView.h"

#include "DbBezierLine.h"
#include "DbRelationLine.h"
#include "Render.h"

using namespace ERGeometry;

bool TObjectView::Clicked(const TDesignObject&, int, int, double) const {
    return false;
}

int TObjectView::HandleAt(const TDesignObject& Object, int X, int Y, double ZoomFact) const {
    const TDrawPoints& points = Object.DrawPoints();
    for (int i = 0; i < points.Count(); ++i) {
        const int px = Render::Zoomed(points.Item(i)->X, ZoomFact);
        const int py = Render::Zoomed(points.Item(i)->Y, ZoomFact);
        // The square spans three device pixels on each side of the zoomed point, e.g. a point at
        // (100, 50) catches clicks from (97, 47); the loop returns the first match, so of
        // overlapping handles the lower index wins.
        if (PtInRect(FromEdges(px - 3, py - 3, px + 3, py + 3), QPoint(X, Y))) return i;
    }
    return -1;
}

THitPart TObjectView::HitPart(const TDesignObject&, int, int, double) const {
    return {};
}

bool TObjectView::CanDrag(const TDesignObject&, int) const {
    return true;
}

void TObjectView::DrawMoveImage(const TDesignObject&, QPainter&, const TCanvasInfo&,
                                const TCanvasController&) const {}

void TObjectView::SelectDraw(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info) const {
    Render::DrawHandles(Painter, Object.DrawPoints(), Info);
}

const TObjectView& ViewOf(const TDesignObject& Object) {
    // One static default view serves every kind without its own, so the returned reference stays
    // valid after the call.
    static const TObjectView none;
    // A relationship is a connector too: it is asked for first.
    if (dynamic_cast<const TBoxObject*>(&Object)) return BoxView();
    if (dynamic_cast<const TDbRelation*>(&Object)) return RelationView();
    if (dynamic_cast<const TDbConnector*>(&Object)) return ConnectorView();
    if (dynamic_cast<const TDbBezierLine*>(&Object)) return BezierView();
    // Any other kind, or a box-free, connector-free object, gets the default view above.
    return none;
}
