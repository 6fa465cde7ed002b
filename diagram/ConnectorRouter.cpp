// A* over the grid of the lines that run at a margin beside the boxes' sides (the boxes' orthogonal
// visibility graph, restricted to the area around the two boxes), with a penalty per bend.
#include "ConnectorRouter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <queue>
#include <set>
#include <tuple>

namespace {

constexpr int kMargin = 24;       // the distance a route keeps from a box's side, room for its end symbol
constexpr int kLane = 14;         // a second lane beside each side, for a line whose first lane is taken
constexpr int kBendCost = 60;     // a bend weighs as much as this many pixels of line
constexpr int kMovedEndCost = 40; // leaving a line's present end for the middle of a side
constexpr int kCloseBy = 6;       // lines nearer than this side by side read as one
constexpr int kReach = 400;       // how far around the two boxes a route may swing out
constexpr int kMaxNodes = 90000;  // a grid larger than this is not searched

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

// Where a route leaves or enters a box: the point on its side, the point a margin away, the direction
// away from the box (0 up, 1 down, 2 left, 3 right) and what choosing it costs.
struct TPort {
    QPoint OnBox;
    QPoint Out;
    int Away = 0;
    int Cost = 0;
};

TPort PortAt(QPoint OnBox, int Away, int Cost) {
    static constexpr std::array<QPoint, 4> step = {QPoint(0, -kMargin), QPoint(0, kMargin),
                                                   QPoint(-kMargin, 0), QPoint(kMargin, 0)};
    return {OnBox, OnBox + step[size_t(Away)], Away, Cost};
}

// The middles of R's four sides, and the line's present end on it (moved onto its nearest side) when
// there is one; leaving that end for a middle costs a little.
std::vector<TPort> Ports(const QRect& R, const std::optional<QPoint>& End) {
    const int cx = R.left() + R.width() / 2, cy = R.top() + R.height() / 2;
    const int right = R.left() + R.width(), bottom = R.top() + R.height();
    const int middleCost = End ? kMovedEndCost : 0;
    std::vector<TPort> ports{PortAt({cx, R.top()}, 0, middleCost), PortAt({cx, bottom}, 1, middleCost),
                             PortAt({R.left(), cy}, 2, middleCost), PortAt({right, cy}, 3, middleCost)};
    if (End) {
        const int x = std::clamp(End->x(), R.left(), right), y = std::clamp(End->y(), R.top(), bottom);
        const std::array<int, 4> distance = {std::abs(y - R.top()), std::abs(y - bottom),
                                             std::abs(x - R.left()), std::abs(x - right)};
        const int side = int(std::min_element(distance.begin(), distance.end()) - distance.begin());
        const QPoint onBox = side == 0   ? QPoint(x, R.top())
                             : side == 1 ? QPoint(x, bottom)
                             : side == 2 ? QPoint(R.left(), y)
                                         : QPoint(right, y);
        ports.push_back(PortAt(onBox, side, 0));
    }
    return ports;
}

// The other lines' segments near the route, by direction and sorted, so that a step finds the ones it
// crosses or runs along without looking at all of them.
class TOtherLines {
public:
    TOtherLines(const std::vector<std::vector<QPoint>>& Lines, const QRect& Area, int CrossingCost)
        : FCrossCost(CrossingCost), FAlongCost(2 * CrossingCost) {
        for (const std::vector<QPoint>& line : Lines)
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                const QPoint a = line[i], b = line[i + 1];
                if (a == b || !QRect(a, b).normalized().adjusted(-1, -1, 1, 1).intersects(Area)) continue;
                if (a.y() == b.y())
                    FAcross.push_back({a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x())});
                else if (a.x() == b.x())
                    FDown.push_back({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y())});
                else
                    FSlanted.push_back(QRect(a, b).normalized());
            }
        std::sort(FAcross.begin(), FAcross.end());
        std::sort(FDown.begin(), FDown.end());
    }

    // What the step from A to B (one grid step, straight) costs for the lines it meets. A line met at A
    // itself is left to the step that ends there.
    long long Cost(QPoint A, QPoint B) const {
        if (FAcross.empty() && FDown.empty() && FSlanted.empty()) return 0;
        long long cost = 0;
        if (A.x() == B.x()) {
            cost += Meetings(FAcross, FDown, A.x(), A.y(), B.y());
        } else {
            cost += Meetings(FDown, FAcross, A.y(), A.x(), B.x());
        }
        const QRect step = QRect(A, B).normalized();
        for (const QRect& s : FSlanted)
            cost += s.intersects(step) ? FCrossCost : 0;
        return cost;
    }

private:
    struct TSegment {
        int At, From, To; // the fixed coordinate and the range of the other
        bool operator<(const TSegment& O) const {
            return std::tie(At, From, To) < std::tie(O.At, O.From, O.To);
        }
    };

    // A step along the coordinate Fixed from Start to End: the segments across it whose fixed coordinate
    // lies in (Start, End] and whose range holds Fixed, and the segments on its own track (or so close
    // beside it that the two read as one) that overlap it.
    long long Meetings(const std::vector<TSegment>& Across, const std::vector<TSegment>& Along, int Fixed,
                       int Start, int End) const {
        long long cost = 0;
        const int low = Start < End ? Start + 1 : End, high = Start < End ? End : Start - 1;
        for (auto it = std::lower_bound(Across.begin(), Across.end(), TSegment{low, INT_MIN, INT_MIN});
             it != Across.end() && it->At <= high; ++it)
            cost += it->From <= Fixed && Fixed <= it->To ? FCrossCost : 0;
        const int from = std::min(Start, End), to = std::max(Start, End);
        for (auto it =
                 std::lower_bound(Along.begin(), Along.end(), TSegment{Fixed - kCloseBy, INT_MIN, INT_MIN});
             it != Along.end() && it->At <= Fixed + kCloseBy; ++it)
            cost += std::min(to, it->To) > std::max(from, it->From) ? FAlongCost : 0;
        return cost;
    }

    std::vector<TSegment> FAcross; // horizontal: At is y
    std::vector<TSegment> FDown;   // vertical: At is x
    std::vector<QRect> FSlanted;
    long long FCrossCost, FAlongCost;
};

} // namespace

QRect RouteArea(const QRect& From, const QRect& To) {
    return From.united(To).adjusted(-kReach, -kReach, kReach, kReach);
}

bool RouteEntersBox(const std::vector<QPoint>& Route, const QRect& Box) {
    for (size_t i = 0; i + 1 < Route.size(); ++i)
        if (SegmentEnters(Route[i], Route[i + 1], Box)) return true;
    return false;
}

std::optional<std::vector<QPoint>> RouteAround(const QRect& From, const QRect& To,
                                               const std::vector<QRect>& Obstacles,
                                               const TRouteContext& Context) {
    if (From.intersects(To)) return std::nullopt;
    const QRect area = RouteArea(From, To);
    std::vector<QRect> walls; // what a route keeps its margin from, the two boxes too
    for (const QRect& o : Obstacles)
        if (o.intersects(area))
            walls.push_back(o.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2));
    walls.push_back(From.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2));
    walls.push_back(To.adjusted(-kMargin / 2, -kMargin / 2, kMargin / 2, kMargin / 2));
    const std::vector<TPort> starts = Ports(From, Context.FromEnd), ends = Ports(To, Context.ToEnd);
    std::set<int> xset{area.left(), area.left() + area.width()}, yset{area.top(), area.top() + area.height()};
    for (const auto* ports : {&starts, &ends})
        for (const TPort& p : *ports) {
            xset.insert(p.Out.x());
            yset.insert(p.Out.y());
        }
    const auto lanes = [&](const QRect& R) {
        for (const int d : {kMargin, kMargin + kLane}) {
            xset.insert({R.left() - d, R.left() + R.width() + d});
            yset.insert({R.top() - d, R.top() + R.height() + d});
        }
    };
    for (const QRect& o : Obstacles)
        if (o.intersects(area)) lanes(o);
    lanes(From);
    lanes(To);
    const std::vector<int> xs(xset.begin(), xset.end()), ys(yset.begin(), yset.end());
    const int nx = int(xs.size()), ny = int(ys.size());
    if (nx * ny > kMaxNodes) return std::nullopt;
    const TOtherLines others(Context.Others, area, Context.CrossingCost);
    const auto node = [nx](int ix, int iy) { return iy * nx + ix; };
    const auto at = [&](int n) { return QPoint(xs[size_t(n % nx)], ys[size_t(n / nx)]); };
    const auto index = [](const std::vector<int>& V, int X) {
        return int(std::lower_bound(V.begin(), V.end(), X) - V.begin());
    };
    // The grid steps that enter a wall, marked once per wall: the step right from a node, and the step
    // down from it (the same test as SegmentEnters, for the steps that lie across each wall).
    std::vector<char> rightBlocked(size_t(nx * ny), 0), downBlocked(size_t(nx * ny), 0);
    for (const QRect& w : walls) {
        const int left = w.left(), right = w.left() + w.width(), top = w.top(), bottom = w.top() + w.height();
        const int rowsFrom = index(ys, top + 1), rowsTo = index(ys, bottom); // top < y < bottom
        const int colsFrom = index(xs, left + 1), colsTo = index(xs, right); // left < x < right
        // Steps right from column i span (xs[i], xs[i + 1]), which meets (left, right) for these i.
        for (int iy = rowsFrom; iy < rowsTo; ++iy)
            for (int ix = std::max(0, colsFrom - 1); ix < std::min(nx - 1, colsTo); ++ix)
                rightBlocked[size_t(iy * nx + ix)] = 1;
        for (int ix = colsFrom; ix < colsTo; ++ix)
            for (int iy = std::max(0, rowsFrom - 1); iy < std::min(ny - 1, rowsTo); ++iy)
                downBlocked[size_t(iy * nx + ix)] = 1;
    }
    const auto blocked = [&](int N, int M) {
        if (M == N + 1) return rightBlocked[size_t(N)] != 0;
        if (M == N - 1) return rightBlocked[size_t(M)] != 0;
        if (M > N) return downBlocked[size_t(N)] != 0;
        return downBlocked[size_t(M)] != 0;
    };
    // States are (node, direction of arrival): 0 up, 1 down, 2 left, 3 right (a start counts as arriving
    // away from its box). The last state is the route's end, reached from an end port's outer point.
    const int states = nx * ny * 4;
    const int finish = states;
    std::vector<long long> cost(size_t(states) + 1, -1);
    std::vector<int> from(size_t(states) + 1, -1);
    using TItem = std::pair<long long, int>;
    std::priority_queue<TItem, std::vector<TItem>, std::greater<>> open;
    std::vector<std::vector<int>> goal(size_t(nx * ny)); // the end ports whose outer point is the node
    for (size_t e = 0; e < ends.size(); ++e)
        goal[size_t(node(index(xs, ends[e].Out.x()), index(ys, ends[e].Out.y())))].push_back(int(e));
    const auto estimate = [&](QPoint P) {
        long long best = -1;
        for (const TPort& e : ends) {
            const long long d = std::abs(P.x() - e.Out.x()) + std::abs(P.y() - e.Out.y());
            best = best < 0 ? d : std::min(best, d);
        }
        return best;
    };
    // The way out of each start runs away from the box: its first direction is fixed.
    std::vector<int> startOf(size_t(states), -1); // the start port a start state stands for
    for (size_t s = 0; s < starts.size(); ++s) {
        const int n = node(index(xs, starts[s].Out.x()), index(ys, starts[s].Out.y()));
        const int state = n * 4 + starts[s].Away;
        const long long g = starts[s].Cost + others.Cost(starts[s].OnBox, starts[s].Out);
        if (cost[size_t(state)] >= 0 && cost[size_t(state)] <= g) continue;
        cost[size_t(state)] = g;
        startOf[size_t(state)] = int(s);
        open.emplace(g + estimate(at(n)), state);
    }
    int endPort = -1;
    while (!open.empty()) {
        const auto [f, state] = open.top();
        open.pop();
        if (state == finish) break;
        const int n = state / 4, dir = state % 4;
        const long long g = cost[size_t(state)];
        if (f - estimate(at(n)) > g) continue;
        // From an end's outer point the last leg runs into the box; it may not arrive going away.
        for (const int e : goal[size_t(n)]) {
            if (dir == ends[size_t(e)].Away) continue;
            const long long total =
                g + ends[size_t(e)].Cost + others.Cost(ends[size_t(e)].Out, ends[size_t(e)].OnBox);
            if (cost[size_t(finish)] >= 0 && cost[size_t(finish)] <= total) continue;
            cost[size_t(finish)] = total;
            from[size_t(finish)] = state;
            endPort = e;
            open.emplace(total, finish);
        }
        const int ix = n % nx, iy = n / nx;
        const std::array<std::pair<int, int>, 4> steps = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
        for (int d = 0; d < 4; ++d) {
            const int jx = ix + steps[size_t(d)].first, jy = iy + steps[size_t(d)].second;
            if (jx < 0 || jy < 0 || jx >= nx || jy >= ny) continue;
            if ((dir ^ 1) == d) continue; // no turning back
            const int m = node(jx, jy);
            if (blocked(n, m)) continue;
            const long long step = std::abs(at(m).x() - at(n).x()) + std::abs(at(m).y() - at(n).y()) +
                                   (dir != d ? kBendCost : 0) + others.Cost(at(n), at(m));
            const int next = m * 4 + d;
            if (cost[size_t(next)] >= 0 && cost[size_t(next)] <= g + step) continue;
            cost[size_t(next)] = g + step;
            from[size_t(next)] = state;
            open.emplace(g + step + estimate(at(m)), next);
        }
    }
    if (cost[size_t(finish)] < 0) return std::nullopt;
    std::vector<QPoint> route;
    route.push_back(ends[size_t(endPort)].OnBox);
    for (int state = from[size_t(finish)]; state >= 0; state = from[size_t(state)]) {
        route.push_back(at(state / 4));
        if (from[size_t(state)] < 0) route.push_back(starts[size_t(startOf[size_t(state)])].OnBox);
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
