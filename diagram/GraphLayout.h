// Automatic layout of boxes joined by lines, as pure geometry: boxes that refer to each other are placed in
// layers along their lines (parents above children), the connected groups packed beside each other and
// the boxes without lines in a grid beside them, the whole roughly the shape of a screen. Each line gets
// an orthogonal route between the layers that passes through no box. Also the measures by which a layout
// is judged (overlaps, lines through boxes, crossings).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

// A line from the box Parent (drawn above) to the box Child; a box joined to itself is allowed.
struct TLayoutEdge {
    int Parent = 0;
    int Child = 0;
};

struct TLayoutOptions {
    int Spacing = 100;         // between layers, between groups and between grid cells
    bool GridInColumns = true; // the boxes without lines fill columns (top to bottom), else rows
    double Aspect = 1.5;       // width : height aimed at for the whole
};

struct TGraphLayout {
    std::vector<QPoint> Positions; // the top-left corner of each box; the whole starts at (0, 0)
    std::vector<std::vector<QPoint>>
        Routes; // per edge, from the parent's edge to the child's; empty for a loop
};

TGraphLayout LayoutGraph(const std::vector<QSize>& Sizes, const std::vector<TLayoutEdge>& Edges,
                         const TLayoutOptions& Options);

// Where a label of Size beside Route is not Taken: the free place nearest the route's middle (or its start
// or end), as the label's top-left corner; none when every place tried is taken. Candidates lie beside each
// segment at a few points along it, on both sides.
enum class TLabelAnchor { Middle, Start, End };
std::optional<QPoint> FreeLabelPlace(const std::vector<QPoint>& Route, QSize Size, TLabelAnchor Anchor,
                                     const std::function<bool(const QRect&)>& Taken);

struct TLayoutMetrics {
    int Overlaps = 0;          // pairs of boxes that share area
    int LinesThroughBoxes = 0; // (line, box) pairs where the line enters a box it does not join
    int Crossings = 0;         // points where lines of different box pairs cross
    QRect Bounds;              // of the boxes
    double Aspect() const { return Bounds.height() > 0 ? double(Bounds.width()) / Bounds.height() : 0; }
};

// Routes are polylines in the same coordinates as Boxes, one per edge (an empty one is not counted). Lines
// that share a box are not counted as crossing each other: they meet at that box by design.
TLayoutMetrics MeasureLayout(const std::vector<QRect>& Boxes, const std::vector<TLayoutEdge>& Edges,
                             const std::vector<std::vector<QPointF>>& Routes);
