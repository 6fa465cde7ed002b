// A* over the grid of the lines that run at a margin beside the boxes' sides (the boxes' orthogonal
// visibility graph, restricted to the area around the two boxes), with a penalty per bend.
#include "ConnectorRouter.h"

#include <algorithm>
#include <array>
#include <queue>
#include <set>

namespace {

constexpr int kMargin = 24;      // the distance a route keeps from a box's side, room for its end symbol
constexpr int kBendCost = 60;    // a bend weighs as much as this many pixels of line
constexpr int kReach = 400;      // how far around the two boxes a route may swing out
constexpr int kMaxNodes = 40000; // a grid larger than this is not searched

// The open inside of R: a line along its border does not enter it.
bool SegmentEnters(QPoint A, QPoint B, const QRect& R) {
    const int x1 = std::min(A.x(), B.x()), x2 = std::max(A.x(), B.x());
    const int y1 = std::min(A.y(), B.y()), y2 = std::max(A.y(), B.y());
    const int left = R.left(), right = R.left() + R.width(), top = R.top(), bottom = R.top() + R.height();
    if (A.y() == B.y()) return A.y() > top && A.y() < bottom && x2 > left && x1 < right;
    if (A.x() == B.x()) return A.x() > left && A.x() < right && y2 > top && y1 < bottom;
    // A slanted segment: by its bounding box, which is enough for the routes drawn here.
    return x2 > left && x1 < right && y2 > top && y1 < bottom;
}

struct TPort {
    QPoint OnBox; // on the box's side
    QPoint Out;   // a margin away from it
};

std::array<TPort, 4> Ports(const QRect& R) {
    const int cx = R.left() + R.width() / 2, cy = R.top() + R.height() / 2;
    const int right = R.left() + R.width(), bottom = R.top() + R.height();
    return {TPort{{cx, R.top()}, {cx, R.top() - kMargin}}, TPort{{cx, bottom}, {cx, bottom + kMargin}},
            TPort{{R.left(), cy}, {R.left() - kMargin, cy}}, TPort{{right, cy}, {right + kMargin, cy}}};
}

} // namespace

bool RouteEntersBox(const std::vector<QPoint>& Route, const QRect& Box) {
    for (size_t i = 0; i + 1 < Route.size(); ++i)
        if (SegmentEnters(Route[i], Route[i + 1], Box)) return true;
    return false;
}

std::optional<std::vector<QPoint>> RouteAround(const QRect& From, const QRect& To,
                                               const std::vector<QRect>& Obstacles) {
    if (From.intersects(To)) return std::nullopt;
    const QRect area = From.united(To).adjusted(-kReach, -kReach, kReach, kReach);
    std::vector<QRect> walls; // what a route keeps its margin from, the two boxes too
    for (const QRect& o : Obstacles)
        if (o.intersects(area))
            walls.push_back(o.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2));
    walls.push_back(From.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2));
    walls.push_back(To.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2));
    const std::array<TPort, 4> starts = Ports(From), ends = Ports(To);
    std::set<int> xset{area.left(), area.left() + area.width()}, yset{area.top(), area.top() + area.height()};
    for (const auto* ports : {&starts, &ends})
        for (const TPort& p : *ports) {
            xset.insert(p.Out.x());
            yset.insert(p.Out.y());
        }
    for (const QRect& o : Obstacles)
        if (o.intersects(area)) {
            xset.insert({o.left() - kMargin, o.left() + o.width() + kMargin});
            yset.insert({o.top() - kMargin, o.top() + o.height() + kMargin});
        }
    for (const QRect& r : {From, To}) {
        xset.insert({r.left() - kMargin, r.left() + r.width() + kMargin});
        yset.insert({r.top() - kMargin, r.top() + r.height() + kMargin});
    }
    const std::vector<int> xs(xset.begin(), xset.end()), ys(yset.begin(), yset.end());
    const int nx = int(xs.size()), ny = int(ys.size());
    if (nx * ny > kMaxNodes) return std::nullopt;
    const auto node = [nx](int ix, int iy) { return iy * nx + ix; };
    const auto at = [&](int n) { return QPoint(xs[size_t(n % nx)], ys[size_t(n / nx)]); };
    const auto blocked = [&](QPoint A, QPoint B) {
        return std::any_of(walls.begin(), walls.end(),
                           [&](const QRect& w) { return SegmentEnters(A, B, w); });
    };
    const auto index = [](const std::vector<int>& V, int X) {
        return int(std::lower_bound(V.begin(), V.end(), X) - V.begin());
    };
    // States are (node, direction of arrival): 0 up, 1 down, 2 left, 3 right; 4 at a start.
    const int states = nx * ny * 5;
    std::vector<long long> cost(size_t(states), -1);
    std::vector<int> from(size_t(states), -1);
    using TItem = std::pair<long long, int>;
    std::priority_queue<TItem, std::vector<TItem>, std::greater<>> open;
    std::vector<int> goal(size_t(nx * ny), -1);
    for (int e = 0; e < 4; ++e)
        goal[size_t(node(index(xs, ends[size_t(e)].Out.x()), index(ys, ends[size_t(e)].Out.y())))] = e;
    const auto estimate = [&](QPoint P) {
        long long best = -1;
        for (const TPort& e : ends) {
            const long long d = std::abs(P.x() - e.Out.x()) + std::abs(P.y() - e.Out.y());
            best = best < 0 ? d : std::min(best, d);
        }
        return best;
    };
    // The way out of each start runs away from the box: its first direction is fixed.
    for (int s = 0; s < 4; ++s) {
        const int n = node(index(xs, starts[size_t(s)].Out.x()), index(ys, starts[size_t(s)].Out.y()));
        const int state = n * 5 + s;
        cost[size_t(state)] = 0;
        open.emplace(estimate(at(n)), state);
    }
    int reached = -1;
    while (!open.empty()) {
        const auto [f, state] = open.top();
        open.pop();
        const int n = state / 5, dir = state % 5;
        const long long g = cost[size_t(state)];
        if (f - estimate(at(n)) > g) continue;
        if (goal[size_t(n)] >= 0) {
            // From an end's outer point the last leg runs into the box; it may not arrive going away.
            const int e = goal[size_t(n)];
            const int into = e ^ 1; // top side: down into it; bottom: up; left: rightwards; right: leftwards
            if (dir != (into ^ 1)) {
                reached = state;
                break;
            }
        }
        const int ix = n % nx, iy = n / nx;
        const std::array<std::pair<int, int>, 4> steps = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
        for (int d = 0; d < 4; ++d) {
            const int jx = ix + steps[size_t(d)].first, jy = iy + steps[size_t(d)].second;
            if (jx < 0 || jy < 0 || jx >= nx || jy >= ny) continue;
            if (dir < 4 && ((dir ^ 1) == d)) continue; // no turning back
            const int m = node(jx, jy);
            if (blocked(at(n), at(m))) continue;
            const long long step = std::abs(at(m).x() - at(n).x()) + std::abs(at(m).y() - at(n).y()) +
                                   (dir < 4 && dir != d ? kBendCost : 0);
            const int next = m * 5 + d;
            if (cost[size_t(next)] >= 0 && cost[size_t(next)] <= g + step) continue;
            cost[size_t(next)] = g + step;
            from[size_t(next)] = state;
            open.emplace(g + step + estimate(at(m)), next);
        }
    }
    if (reached < 0) return std::nullopt;
    std::vector<QPoint> route;
    int state = reached;
    route.push_back(ends[size_t(goal[size_t(reached / 5)])].OnBox);
    for (; state >= 0; state = from[size_t(state)]) {
        route.push_back(at(state / 5));
        if (from[size_t(state)] < 0) route.push_back(starts[size_t(state % 5)].OnBox);
    }
    std::reverse(route.begin(), route.end());
    // Points on a straight run go.
    std::vector<QPoint> simple;
    for (const QPoint& p : route) {
        if (!simple.empty() && simple.back() == p) continue;
        if (simple.size() >= 2) {
            const QPoint a = simple[simple.size() - 2], b = simple.back();
            if ((a.x() == b.x() && b.x() == p.x()) || (a.y() == b.y() && b.y() == p.y())) simple.pop_back();
        }
        simple.push_back(p);
    }
    return simple;
}
