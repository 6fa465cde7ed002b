// The canvas's view of a box (tables, views, routine groups and the box annotations): hit by its
// zoomed bounds, dragged as its outline with its relationships' routes, its handles drawn only when
// it is in sight.
#include "ObjectView.h"

#include "Render.h"

#include <QPainter>

using namespace ERGeometry;

namespace {

class TBoxView : public TObjectView {
public:
    bool Clicked(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        const QRect r = Object.GetBoundsRect();
        const QRect zoomed =
            FromEdges(Render::Zoomed(r.left(), ZoomFact), Render::Zoomed(r.top(), ZoomFact),
                      Render::Zoomed(Right(r), ZoomFact), Render::Zoomed(Bottom(r), ZoomFact));
        return PtInRect(zoomed, QPoint(X, Y));
    }

    void DrawMoveImage(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info,
                       const TCanvasController& Controller) const override {
        if (!Info.Visible(Object.ZoomedBounds(Info))) return;
        DrawBoxOutline(Object, Painter, Info);
        for (const TDesignObject* relation :
             static_cast<const TBoxObject&>(Object).GetRelations(TGetRelationshipType::grPAGE))
            ViewOf(*relation).DrawMoveImage(*relation, Painter, Info, Controller);
    }

    // Handles only when the box is in sight; in satellite mode a selected table stands out by a frame.
    void SelectDraw(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info) const override {
        const QRect r = Object.ZoomedBounds(Info);
        if (!Info.Visible(r)) return;
        if (Info.Satellite && Object.ObjectType() == TDesignObjectType::dotTable)
            Render::DrawHighlightFrame(Painter, r, Info);
        TObjectView::SelectDraw(Object, Painter, Info);
    }
};

} // namespace

void DrawBoxOutline(const TDesignObject& Box, QPainter& Painter, const TCanvasInfo& Info) {
    Painter.setPen(QPen(Qt::black, 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(Box.ZoomedBounds(Info));
}

const TObjectView& BoxView() {
    static const TBoxView view;
    return view;
}
