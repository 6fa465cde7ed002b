// The end symbols of relationship lines in each notation, as shapes in device pixels: what the line
// ends at, and the lines, circles, diamond and text that mark the end. Pure geometry, so that the
// notations can be checked without painting; the relationship paints the shapes.
#pragma once

#include "model/DbRelation.h"
#include "model/Model.h"

#include <QLine>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The side of a box where a route ends.
enum class TAttachSide { None, Left, Top, Right, Bottom };

// From the end segment (End, the route's end point, and its neighbour) and the box's bounds: a vertical
// segment attaches at the top when End lies above the box's centre, else at the bottom; a horizontal one
// at the left when End lies left of the centre, else at the right.
TAttachSide AttachSide(QPoint End, QPoint Neighbour, const QRect& Box);

struct TEndSymbol {
    QPoint LineEnd;             // where the route's line stops
    std::vector<QLine> Lines;   // centre line, prongs, bar
    std::vector<QRect> Circles; // bounding squares
    bool FilledCircles = false; // IDEF1X's dot
    std::optional<QPolygon> Diamond;
    QString Text;
    QRect TextRect; // where the text's box stands
};

// The symbol at one end. End is the zoomed end point on the box edge; TextSize measures a symbol text in
// device pixels. Parent ends are never many; Cardinality texts and the Referential Integrity text of the
// child end take their content from Data.
struct TSymbolInput {
    TNotation Notation = TNotation::None;
    TAttachSide Side = TAttachSide::None;
    QPoint End;
    double ZoomFact = 100;
    bool Parent = false;
    bool Mandatory = false;
    bool Many = false;
    TCardinality Cardinality = TCardinality::ZeroOrMore;
    QString UpdateRule;
    QString DeleteRule;
};
TEndSymbol EndSymbol(const TSymbolInput& Input, const std::function<QSize(const QString&)>& TextSize);

// "0..*", "1..*", "0..1" or "1".
QString CardinalityText(TCardinality Cardinality);
