// A Bezier line on a page: a cubic curve from its start point S to its end point T with the control
// points SB (next to S) and TB (next to T), or a straight line whose control points stay on its quarter
// points, with an arrowhead at either end. The page's object list owns it.
#pragma once

#include "ERObject.h"

#include <array>
#include <vector>

class QPen;

class TDbBezierLine : public TDesignObject {
public:
    // The draw points in their order.
    enum TPoint { ptSource = 0, ptSourceB = 1, ptTarget = 2, ptTargetB = 3 };

    TDbBezierLine();

    QString TypeName() const override { return QStringLiteral("Bezier"); }
    int ImageIndex() const override { return 20; }
    QString GetName() const override { return FName; }
    void SetName(const QString& Value) override { FName = Value; }
    void SetDefaultStyle() override;

    QPoint Point(TPoint Which) const { return FDrawPoints.Item(Which)->XY(); }
    void SetPoint(TPoint Which, QPoint P);
    // S := Source, T := Target; the control points on the quarter points (division toward zero).
    void Link(QPoint Source, QPoint Target);
    // Link with the present end points.
    void StraightenLine() override;
    bool DisableCurves() const { return FDisableCurves; }
    // With curves off the control points follow the end points and have no handles.
    void SetDisableCurves(bool Value);

    // With curves off the line is straightened first; then the curve is flattened.
    void CalcBounds(const TTextMeasurer& Measurer) override;
    // The flattened curve's bounds with the handle squares of the control points, inflated by 1.
    QRect GetBoundsRect() const override;
    // The flattened curve, in page coordinates.
    const std::vector<QPoint>& BezierPoints() const { return FBezierPoints; }

    // Any flattened point inside R.
    bool Intersect(const QRect& R) const override;
    // All four points; with curves off the control points follow.
    void MoveDelta(int X, int Y) override { MovePoints(X, Y, -1); }
    // All four points, as they are.
    void MoveOffset(int X, int Y) override;
    // Several selected objects move whole; one line dragged by a handle moves that point alone (the
    // drag's controller knows which), else the whole line as MoveDelta.
    void MoveObject(TMoveInfo& MoveInfo) override;

    void Draw(QPainter& Painter, const TCanvasInfo& Info) const override;
    // The curve with Pen and the arrowheads (what Draw and the drag's outline paint).
    void DrawCurve(QPainter& Painter, const TCanvasInfo& Info, const QPen& Pen) const;

    // NAME, the common part, POINTS, DISABLECURVES, the format.
    void WriteXML(TXMLNode& Node) const override; // appends "BEZIERLINE" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    // The polygon of an arrowhead of size A with its tip at P, pointing away from F: the tip, a wing,
    // the notch and the other wing (coordinates rounded half to even).
    static std::array<QPoint, 4> ArrowHead(QPoint P, QPoint F, int A);

    QString FName;
    bool FArrow1 = true;
    bool FArrow2 = false;
    TColor FLineColor = clBlack;
    int FLineWidth = 1;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override {
        return std::make_unique<TDbBezierLine>();
    }

private:
    // The draw point Grabbed alone, or every point for -1; with curves off the control points follow.
    void MovePoints(int X, int Y, int Grabbed);
    void Flatten();

    bool FDisableCurves = true;
    std::vector<QPoint> FBezierPoints;
    QRect FBezierRect;
};
