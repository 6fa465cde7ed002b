// The canvas's view of a Bezier line: hit near the curve, its end points and (with curves on) its
// control points as handles, the grabbed handle shown while it is dragged, and dotted red lines to the
// control points when it is the only object selected.
#include "ObjectView.h"

#include "Annotations.h"
#include "CanvasController.h"
#include "DbBezierLine.h"
#include "Render.h"

#include <QPainter>
#include <cmath>

using namespace ERGeometry;

namespace {

// The curve is sampled at kHitSteps + 1 points; a point within kHitDistance (the sum of both
// distances, device pixels) of one hits it.
constexpr int kHitSteps = 512;
constexpr int kHitDistance = 2;

class TBezierView : public TObjectView {
public:
    // S, T, then (with curves) SB and TB.
    int HandleAt(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        const auto& line = static_cast<const TDbBezierLine&>(Object);
        using P = TDbBezierLine::TPoint;
        for (const P which : {P::ptSource, P::ptTarget, P::ptSourceB, P::ptTargetB}) {
            if (line.DisableCurves() && (which == P::ptSourceB || which == P::ptTargetB)) continue;
            const QPoint p = line.Point(which);
            const int px = Render::Zoomed(p.x(), ZoomFact), py = Render::Zoomed(p.y(), ZoomFact);
            if (PtInRect(FromEdges(px - 3, py - 3, px + 3, py + 3), QPoint(X, Y))) return which;
        }
        return -1;
    }

    bool Clicked(const TDesignObject& Object, int X, int Y, double ZoomFact) const override {
        const auto& line = static_cast<const TDbBezierLine&>(Object);
        const auto zoomed = [&](TDbBezierLine::TPoint Which) {
            const QPoint p = line.Point(Which);
            return QPointF(Render::Zoomed(p.x(), ZoomFact), Render::Zoomed(p.y(), ZoomFact));
        };
        const QPointF s = zoomed(TDbBezierLine::ptSource), sb = zoomed(TDbBezierLine::ptSourceB),
                      tb = zoomed(TDbBezierLine::ptTargetB), t = zoomed(TDbBezierLine::ptTarget);
        for (int i = 0; i <= kHitSteps; ++i) {
            const double u = double(i) / kHitSteps, v = 1 - u;
            const QPointF c = v * v * v * s + 3 * u * v * v * sb + 3 * u * u * v * tb + u * u * u * t;
            if (std::abs(Render::RoundEven(c.x()) - X) + std::abs(Render::RoundEven(c.y()) - Y) <=
                kHitDistance)
                return true;
        }
        return false;
    }

    void DrawMoveImage(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info,
                       const TCanvasController& Controller) const override {
        const auto& line = static_cast<const TDbBezierLine&>(Object);
        line.DrawCurve(Painter, Info, QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (Info.SelCount == 1 && Controller.GrabbedPoint(Object) >= 0) SelectDraw(Object, Painter, Info);
    }

    void SelectDraw(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info) const override {
        const auto& line = static_cast<const TDbBezierLine&>(Object);
        if (Info.SelCount == 1 && !line.DisableCurves()) {
            Painter.save();
            Painter.setPen(QPen(Render::ToQColor(Annotations::clRed), 1, Qt::DotLine));
            Painter.drawLine(Info.ToDevice(line.Point(TDbBezierLine::ptSource)),
                             Info.ToDevice(line.Point(TDbBezierLine::ptSourceB)));
            Painter.drawLine(Info.ToDevice(line.Point(TDbBezierLine::ptTarget)),
                             Info.ToDevice(line.Point(TDbBezierLine::ptTargetB)));
            Painter.restore();
        }
        TObjectView::SelectDraw(Object, Painter, Info);
    }
};

} // namespace

const TObjectView& BezierView() {
    static const TBezierView view;
    return view;
}
