// The layered layout as geometry: on small graphs of the shapes schemas have (chains, stars, diamonds,
// cycles, repeated and looped lines, lone boxes), no two boxes overlap, every route is orthogonal, runs
// from the parent's edge to the child's and passes through no other box, and the whole keeps a screen's
// shape; the measures count what they should.
#include "diagram/GraphLayout.h"
#include "RouteChecks.h"
#include "diagram/ConnectorRouter.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* Name;
    int Boxes;
    std::vector<TLayoutEdge> Edges;
    double MaxCrossings = 0;
    bool Chain = false; // a single chain (or a graph as deep) may be as long as it is
};

std::ostream& operator<<(std::ostream& Out, const TCase& C) {
    return Out << C.Name;
}

std::vector<TLayoutEdge> Star(int Children) {
    std::vector<TLayoutEdge> edges;
    for (int i = 1; i <= Children; ++i)
        edges.push_back({0, i});
    return edges;
}

// A table that refers to Parents lookup tables: a first layer that no wrapping below can narrow.
std::vector<TLayoutEdge> ManyParents(int Parents) {
    std::vector<TLayoutEdge> edges;
    for (int i = 1; i <= Parents; ++i)
        edges.push_back({i, 0});
    return edges;
}

// A hub with Children children, every other one with a child of its own: only the leaves may wrap.
std::vector<TLayoutEdge> HubWithGrandchildren(int Children) {
    std::vector<TLayoutEdge> edges = Star(Children);
    for (int i = 1; i <= Children; i += 2)
        edges.push_back({i, Children + 1 + i / 2});
    return edges;
}

std::vector<TLayoutEdge> Grid(int Side) {
    std::vector<TLayoutEdge> edges;
    for (int r = 0; r < Side; ++r)
        for (int c = 0; c < Side; ++c) {
            if (c + 1 < Side) edges.push_back({r * Side + c, r * Side + c + 1});
            if (r + 1 < Side) edges.push_back({r * Side + c, (r + 1) * Side + c});
        }
    return edges;
}

class Layout : public ::testing::TestWithParam<TCase> {};

TEST_P(Layout, KeepsBoxesApartAndLinesOutOfThem) {
    const TCase& c = GetParam();
    std::vector<QSize> sizes;
    for (int i = 0; i < c.Boxes; ++i)
        sizes.emplace_back(120 + (i * 37) % 90, 60 + (i * 53) % 200);
    const TGraphLayout layout = LayoutGraph(sizes, c.Edges, TLayoutOptions());
    std::vector<QRect> boxes;
    for (int i = 0; i < c.Boxes; ++i)
        boxes.emplace_back(layout.Positions[size_t(i)], sizes[size_t(i)]);
    std::vector<std::vector<QPointF>> routes;
    for (size_t e = 0; e < c.Edges.size(); ++e) {
        const std::vector<QPoint>& route = layout.Routes[e];
        const TLayoutEdge& edge = c.Edges[e];
        routes.emplace_back(route.begin(), route.end());
        if (edge.Parent == edge.Child) {
            EXPECT_TRUE(route.empty()) << "a loop is left to the line itself";
            continue;
        }
        ASSERT_GE(route.size(), 2u) << "edge " << e;
        for (size_t i = 0; i + 1 < route.size(); ++i)
            EXPECT_TRUE(route[i].x() == route[i + 1].x() || route[i].y() == route[i + 1].y())
                << "edge " << e << " bends off the axes at point " << i;
        // The ends lie on the boxes' outlines (a box's bottom and right edges are the lines just past it).
        const auto onEdge = [](QPoint P, const QRect& B) {
            const bool across = P.x() >= B.left() && P.x() <= B.right() &&
                                (P.y() == B.top() || P.y() == B.top() + B.height());
            const bool down = P.y() >= B.top() && P.y() <= B.bottom() &&
                              (P.x() == B.left() || P.x() == B.left() + B.width());
            return across || down;
        };
        EXPECT_TRUE(onEdge(route.front(), boxes[size_t(edge.Parent)]))
            << "edge " << e << " starts off its parent";
        EXPECT_TRUE(onEdge(route.back(), boxes[size_t(edge.Child)])) << "edge " << e << " ends off its child";
    }
    const TLayoutMetrics metrics = MeasureLayout(boxes, c.Edges, routes);
    EXPECT_EQ(metrics.Overlaps, 0);
    EXPECT_EQ(metrics.LinesThroughBoxes, 0);
    EXPECT_LE(metrics.Crossings, c.MaxCrossings);
    EXPECT_EQ(metrics.Bounds.topLeft(), QPoint(0, 0));
    if (!c.Chain && c.Boxes > 3) {
        EXPECT_GE(metrics.Aspect(), 0.5) << metrics.Bounds.width() << " x " << metrics.Bounds.height();
        EXPECT_LE(metrics.Aspect(), 2.0) << metrics.Bounds.width() << " x " << metrics.Bounds.height();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Layout,
    ::testing::Values(TCase{"chain", 6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, 0, true},
                      TCase{"tree", 7, {{0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}, 0},
                      // One lookup table that thirty tables refer to: too wide for one layer, it wraps.
                      TCase{"star", 31, Star(30), 0}, TCase{"many parents", 21, ManyParents(20), 0},
                      TCase{"hub with grandchildren", 31, HubWithGrandchildren(20), 0},
                      // A link table between two parents, and a diamond.
                      TCase{"diamond", 5, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 0}}, 1, true},
                      TCase{"cycle", 3, {{0, 1}, {1, 2}, {2, 0}}, 0, true},
                      TCase{"repeated and looped lines", 3, {{0, 1}, {0, 1}, {1, 1}, {1, 2}}, 0, true},
                      TCase{"lone boxes and two groups", 14, {{0, 1}, {1, 2}, {3, 4}, {3, 5}}, 0},
                      TCase{"no lines", 20, {}, 0},
                      // Layers of a square mesh run along its diagonals: as deep as a chain.
                      TCase{"mesh", 25, Grid(5), 30, true}));

TEST(LayoutMetrics, CountOverlapsLinesThroughBoxesAndCrossings) {
    const std::vector<QRect> boxes = {QRect(0, 0, 100, 100), QRect(50, 50, 100, 100), QRect(300, 0, 100, 100),
                                      QRect(300, 300, 100, 100), QRect(0, 300, 100, 100)};
    // 0 -> 3 runs straight through box 1's middle; 2 -> 4 crosses it; 4 -> 3 shares box 3 with 0 -> 3.
    const std::vector<TLayoutEdge> edges = {{0, 3}, {2, 4}, {4, 3}};
    const std::vector<std::vector<QPointF>> routes = {
        {{100, 100}, {300, 300}}, {{300, 100}, {100, 300}}, {{100, 350}, {300, 350}}};
    const TLayoutMetrics metrics = MeasureLayout(boxes, edges, routes);
    EXPECT_EQ(metrics.Overlaps, 1);
    EXPECT_EQ(metrics.LinesThroughBoxes, 1);
    EXPECT_EQ(metrics.Crossings, 1);
    EXPECT_EQ(metrics.Bounds, QRect(0, 0, 400, 400));
}

} // namespace

// Routes around boxes: from a side of one box to a side of the other, at right angles, past the boxes
// between them; none for boxes that overlap.
// A route between the same boxes as another line takes a lane of its own; a line across the straight way
// is gone round when crossing it weighs more than the way round.
TEST(RouteAround, KeepsOffOtherLines) {
    const QRect from(0, 0, 100, 100), to(600, 0, 100, 100);
    const std::vector<QRect> inTheWay{QRect(250, -50, 200, 200)};
    const std::optional<std::vector<QPoint>> first = RouteAround(from, to, inTheWay);
    ASSERT_TRUE(first);
    TRouteContext beside;
    beside.Others = {*first};
    const std::optional<std::vector<QPoint>> second = RouteAround(from, to, inTheWay, beside);
    ASSERT_TRUE(second);
    EXPECT_FALSE(RouteEntersBox(*second, inTheWay.front()));
    EXPECT_EQ(SharedTrack(*first, *second), 0);

    const std::vector<QPoint> wall{{350, -30}, {350, 130}};
    TRouteContext across;
    across.Others = {wall};
    across.CrossingCost = 1000;
    const std::optional<std::vector<QPoint>> round = RouteAround(from, to, {}, across);
    ASSERT_TRUE(round);
    const std::vector<TLayoutEdge> edges{{0, 1}, {2, 3}};
    const std::vector<QRect> boxes{from, to, QRect(2000, 0, 10, 10),
                                   QRect(2000, 100, 10, 10)}; // the wall's, aside
    const std::vector<std::vector<QPointF>> routes{{round->begin(), round->end()},
                                                   {wall.begin(), wall.end()}};
    EXPECT_EQ(MeasureLayout(boxes, edges, routes).Crossings, 0);
}

TEST(RouteAround, GoesRoundTheBoxesInTheWay) {
    const QRect from(0, 0, 100, 80), to(600, 0, 100, 80);
    const std::vector<std::vector<QRect>> cases = {
        {},                          // a straight line
        {QRect(250, -40, 100, 160)}, // a wall across the way
        {QRect(250, -40, 100, 160), QRect(250, -300, 100, 240), QRect(400, 100, 80, 80)}, // and more
    };
    for (const std::vector<QRect>& obstacles : cases) {
        const std::optional<std::vector<QPoint>> route = RouteAround(from, to, obstacles);
        ASSERT_TRUE(route) << obstacles.size();
        ASSERT_GE(route->size(), 2u);
        for (size_t i = 0; i + 1 < route->size(); ++i)
            EXPECT_TRUE((*route)[i].x() == (*route)[i + 1].x() || (*route)[i].y() == (*route)[i + 1].y());
        for (const QRect& o : obstacles)
            EXPECT_FALSE(RouteEntersBox(*route, o)) << obstacles.size();
        EXPECT_FALSE(RouteEntersBox(*route, from));
        EXPECT_FALSE(RouteEntersBox(*route, to));
        const auto onBorder = [](QPoint P, const QRect& R) {
            const int right = R.left() + R.width(), bottom = R.top() + R.height();
            return ((P.x() == R.left() || P.x() == right) && P.y() >= R.top() && P.y() <= bottom) ||
                   ((P.y() == R.top() || P.y() == bottom) && P.x() >= R.left() && P.x() <= right);
        };
        EXPECT_TRUE(onBorder(route->front(), from));
        EXPECT_TRUE(onBorder(route->back(), to));
        if (obstacles.empty()) {
            EXPECT_EQ(route->size(), 2u) << "side to side, straight";
        }
    }
    EXPECT_FALSE(RouteAround(from, from.translated(50, 0), {}));
}
