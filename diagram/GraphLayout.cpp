// The layered layout: cycles broken by a depth-first search, longest-path layers pulled towards their
// children and wrapped where a layer grows wider than the group should be, long lines split by slots in
// the layers between, the order within layers by barycentre sweeps and transpositions, the x positions
// drawn towards the neighbours by order-keeping least squares, then routes through the channels between
// the layers with one track per horizontal run.
#include "GraphLayout.h"

#include "ConnectorRouter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <tuple>
#include <unordered_map>

namespace {

constexpr int kSlotWidth = 12; // the width a line passing through a layer takes there
constexpr int kSlotGap = 12;   // between a passing line and its neighbours
constexpr int kTrackStep = 10; // between parallel runs in a channel
constexpr int kStub = 24;      // the straight end of a line at a box, where its symbol is drawn
constexpr int kOrderSweeps = 12;
// Small groups are laid out several times from different first orders and the layout whose lines cross
// least is kept; the number of tries shrinks with the group so that the work stays near a fixed budget.
constexpr unsigned kMostTries = 96;
constexpr size_t kTryBudget = 3000; // boxes laid out in all tries of one group
constexpr int kScreenWidth = 1920;

// One element of a layer: a box of the group or the slot of a line passing through.
struct TElement {
    int Box = -1; // index in the caller's boxes; -1 for a slot
    int Width = kSlotWidth;
    int Height = 0;
    int Layer = 0;
    int Order = 0;
    double X = 0;              // centre
    std::vector<int> Up, Down; // neighbour elements in the layers above and below (with repeats)
};

// A line of the group as the chain of elements it passes from its upper to its lower end.
struct TChain {
    int Edge = -1;
    bool Reversed = false; // the parent lies below the child
    std::vector<int> Elements;
};

class TLayeredGroup {
public:
    TLayeredGroup(const std::vector<int>& Boxes, const std::vector<QSize>& Sizes,
                  const std::vector<TLayoutEdge>& Edges, const std::vector<int>& GroupEdges,
                  const TLayoutOptions& Options)
        : FSizes(Sizes), FEdges(Edges), FOptions(Options) {
        for (size_t i = 0; i < Boxes.size(); ++i) {
            FLocal[Boxes[i]] = int(i);
            TElement e;
            e.Box = Boxes[i];
            e.Width = Sizes[size_t(Boxes[i])].width();
            e.Height = Sizes[size_t(Boxes[i])].height();
            FElements.push_back(e);
        }
        for (int edge : GroupEdges)
            if (Edges[size_t(edge)].Parent != Edges[size_t(edge)].Child) FGroupEdges.push_back(edge);
    }

    // Positions (top-left, the group at (0, 0)) of its boxes and the routes of its lines.
    // Variant 0 wraps wide layers and starts the ordering breadth first in the boxes' own order; odd
    // variants leave the layers as they are, and the others start from a shuffled order, so that the
    // caller can keep the variant whose lines cross least.
    void Run(unsigned Variant = 0) {
        FUnwrapped = Variant % 2 == 1;
        AssignLayers(!FUnwrapped);
        BuildChains(Variant / 2);
        OrderLayers();
        AssignX();
        AssignY();
    }

    // Laid out on its side: the layers run from left to right (the sizes given were turned round).
    bool FSideways = false;
    bool FUnwrapped = false; // wide layers were left as they are

    QSize Size() const { return FSideways ? FSize.transposed() : FSize; }
    void Emit(QPoint Offset, TGraphLayout& Out) const {
        const auto turn = [this](QPoint P) { return FSideways ? P.transposed() : P; };
        for (const TElement& e : FElements)
            if (e.Box >= 0)
                Out.Positions[size_t(e.Box)] =
                    Offset + turn(QPoint(int(std::lround(e.X - e.Width / 2.0)), FLayerTop[size_t(e.Layer)]));
        for (size_t c = 0; c < FChains.size(); ++c) {
            std::vector<QPoint> route = FRoutes[c];
            for (QPoint& p : route)
                p = Offset + turn(p);
            if (FChains[c].Reversed) std::reverse(route.begin(), route.end());
            Out.Routes[size_t(FChains[c].Edge)] = std::move(route);
        }
    }

    // The crossings of the group's routes, whether its layers were left unwrapped (which is kept only for
    // fewer crossings) and the routes' total length, by which variants are compared.
    std::tuple<int, bool, long long> Cost() const {
        std::vector<QRect> boxes(FLocal.size());
        for (const TElement& e : FElements)
            if (e.Box >= 0)
                boxes[size_t(Local(e.Box))] = QRect(int(std::lround(e.X - e.Width / 2.0)),
                                                    FLayerTop[size_t(e.Layer)], e.Width, e.Height);
        std::vector<TLayoutEdge> edges;
        std::vector<std::vector<QPointF>> routes;
        long long length = 0;
        for (size_t c = 0; c < FChains.size(); ++c) {
            const TLayoutEdge& edge = FEdges[size_t(FChains[c].Edge)];
            edges.push_back({Local(edge.Parent), Local(edge.Child)});
            routes.emplace_back();
            for (size_t p = 0; p < FRoutes[c].size(); ++p) {
                routes.back().emplace_back(FRoutes[c][p]);
                if (p > 0) length += (FRoutes[c][p] - FRoutes[c][p - 1]).manhattanLength();
            }
        }
        return {MeasureLayout(boxes, edges, routes).Crossings, FUnwrapped, length};
    }

private:
    int Local(int Box) const { return FLocal.at(Box); }
    int Gap(const TElement& A, const TElement& B) const {
        return A.Box >= 0 && B.Box >= 0 ? std::max(40, FOptions.Spacing / 2) : kSlotGap;
    }

    // --- layers
    void AssignLayers(bool Wrap) {
        const int n = int(FElements.size());
        std::vector<std::vector<int>> out(static_cast<size_t>(n)), in(static_cast<size_t>(n));
        // Depth-first search: an edge back to a box on the stack is turned round.
        std::vector<std::vector<int>> adjacency(static_cast<size_t>(n));
        for (int edge : FGroupEdges)
            adjacency[size_t(Local(FEdges[size_t(edge)].Parent))].push_back(edge);
        std::vector<int> state(size_t(n), 0); // 0 new, 1 on the stack, 2 done
        for (int root = 0; root < n; ++root) {
            if (state[size_t(root)] != 0) continue;
            std::vector<std::pair<int, size_t>> stack{{root, 0}};
            state[size_t(root)] = 1;
            while (!stack.empty()) {
                auto& [v, next] = stack.back();
                if (next == adjacency[size_t(v)].size()) {
                    state[size_t(v)] = 2;
                    stack.pop_back();
                    continue;
                }
                const int edge = adjacency[size_t(v)][next++];
                const int w = Local(FEdges[size_t(edge)].Child);
                if (state[size_t(w)] == 1) {
                    FReversed.push_back(edge);
                } else if (state[size_t(w)] == 0) {
                    state[size_t(w)] = 1;
                    stack.emplace_back(w, 0);
                }
            }
        }
        std::sort(FReversed.begin(), FReversed.end());
        for (int edge : FGroupEdges) {
            auto [u, v] = Ends(edge);
            out[size_t(u)].push_back(v);
            in[size_t(v)].push_back(u);
        }
        // Longest path from the roots, in topological order.
        std::vector<int> indegree(static_cast<size_t>(n)), topo;
        for (int v = 0; v < n; ++v)
            indegree[size_t(v)] = int(in[size_t(v)].size());
        for (int v = 0; v < n; ++v)
            if (indegree[size_t(v)] == 0) topo.push_back(v);
        for (size_t i = 0; i < topo.size(); ++i)
            for (int w : out[size_t(topo[i])])
                if (--indegree[size_t(w)] == 0) topo.push_back(w);
        for (int v : topo)
            for (int w : out[size_t(v)])
                FElements[size_t(w)].Layer =
                    std::max(FElements[size_t(w)].Layer, FElements[size_t(v)].Layer + 1);
        // A parent sits just above its nearest child.
        for (auto it = topo.rbegin(); it != topo.rend(); ++it) {
            const std::vector<int>& children = out[size_t(*it)];
            if (children.empty()) continue;
            int nearest = INT_MAX;
            for (int w : children)
                nearest = std::min(nearest, FElements[size_t(w)].Layer);
            FElements[size_t(*it)].Layer = nearest - 1;
        }
        if (Wrap) {
            WrapLayers(out);
            LiftRoots(in);
        }
    }

    // A layer wider than the group should be hands the boxes that may go lower (no child right below) on
    // to the next layer, the narrowest first kept.
    void WrapLayers(const std::vector<std::vector<int>>& Out) {
        const int limit = WidthLimit();
        for (int layer = 0;; ++layer) {
            std::vector<int> members;
            for (int v = 0; v < int(FElements.size()); ++v)
                if (FElements[size_t(v)].Layer == layer) members.push_back(v);
            if (members.empty()) {
                bool below = false;
                for (const TElement& e : FElements)
                    below = below || e.Layer > layer;
                if (!below) break;
                continue;
            }
            int width = 0;
            for (int v : members)
                width += FElements[size_t(v)].Width + FOptions.Spacing / 2;
            // Boxes without children move first (from the back of the list), then those whose children
            // lie two layers lower; a box with a child right below stays.
            std::stable_sort(members.begin(), members.end(),
                             [&](int a, int b) { return Out[size_t(a)].size() > Out[size_t(b)].size(); });
            size_t kept = members.size();
            for (size_t i = members.size(); i-- > 0 && width > limit && kept > 1;) {
                const int v = members[i];
                bool movable = true;
                for (int w : Out[size_t(v)])
                    movable = movable && FElements[size_t(w)].Layer > layer + 1;
                if (!movable) continue;
                FElements[size_t(v)].Layer = layer + 1;
                width -= FElements[size_t(v)].Width + FOptions.Spacing / 2;
                --kept;
            }
        }
    }

    // A layer still far wider than the group should be (its boxes all have a child right below) lifts the
    // boxes whose parents lie two layers higher, or that have none, to the layer above, roots first, until
    // it is narrow enough; a lifted root may open a new layer at the top. A layer only a little too wide
    // stays: the lines that lifting lengthens cost more than the width.
    void LiftRoots(const std::vector<std::vector<int>>& In) {
        const int limit = WidthLimit();
        int bottom = 0;
        for (const TElement& e : FElements)
            bottom = std::max(bottom, e.Layer);
        for (int layer = bottom, top = 0; layer >= top; --layer) {
            std::vector<int> members;
            int width = 0;
            for (int v = 0; v < int(FElements.size()); ++v)
                if (FElements[size_t(v)].Layer == layer) {
                    members.push_back(v);
                    width += FElements[size_t(v)].Width + FOptions.Spacing / 2;
                }
            if (width <= 2 * limit) continue;
            // Roots first (from the back of the list), then boxes with fewer parents.
            std::stable_sort(members.begin(), members.end(),
                             [&](int a, int b) { return In[size_t(a)].size() > In[size_t(b)].size(); });
            size_t kept = members.size();
            for (size_t i = members.size(); i-- > 0 && width > limit && kept > 1;) {
                const int v = members[i];
                bool movable = true;
                for (int u : In[size_t(v)])
                    movable = movable && FElements[size_t(u)].Layer < layer - 1;
                if (!movable) continue;
                FElements[size_t(v)].Layer = layer - 1;
                top = std::min(top, layer - 1);
                width -= FElements[size_t(v)].Width + FOptions.Spacing / 2;
                --kept;
            }
        }
        int top = 0;
        for (const TElement& e : FElements)
            top = std::min(top, e.Layer);
        for (TElement& e : FElements)
            e.Layer -= top;
    }

    // How wide a layer may grow: the width of a screen-shaped group of the same area.
    int WidthLimit() const {
        double area = 0;
        int widest = 0;
        for (const TElement& e : FElements) {
            area += double(e.Width + FOptions.Spacing / 2) * (e.Height + FOptions.Spacing);
            widest = std::max(widest, e.Width);
        }
        return std::max(widest, int(std::sqrt(area * FOptions.Aspect)));
    }

    std::pair<int, int> Ends(int Edge) const {
        const int p = Local(FEdges[size_t(Edge)].Parent), c = Local(FEdges[size_t(Edge)].Child);
        return std::binary_search(FReversed.begin(), FReversed.end(), Edge) ? std::pair(c, p)
                                                                            : std::pair(p, c);
    }

    // --- slots for long lines, and the layer lists
    void BuildChains(unsigned Variant) {
        for (int edge : FGroupEdges) {
            auto [u, v] = Ends(edge);
            TChain chain;
            chain.Edge = edge;
            chain.Reversed = std::binary_search(FReversed.begin(), FReversed.end(), edge);
            chain.Elements.push_back(u);
            for (int layer = FElements[size_t(u)].Layer + 1; layer < FElements[size_t(v)].Layer; ++layer) {
                TElement slot;
                slot.Layer = layer;
                FElements.push_back(slot);
                chain.Elements.push_back(int(FElements.size()) - 1);
            }
            chain.Elements.push_back(v);
            for (size_t i = 0; i + 1 < chain.Elements.size(); ++i) {
                FElements[size_t(chain.Elements[i])].Down.push_back(chain.Elements[i + 1]);
                FElements[size_t(chain.Elements[i + 1])].Up.push_back(chain.Elements[i]);
            }
            FChains.push_back(std::move(chain));
        }
        int layers = 0;
        for (const TElement& e : FElements)
            layers = std::max(layers, e.Layer + 1);
        FLayers.assign(size_t(layers), {});
        // First order: breadth first from the top layer's boxes, so neighbours start close.
        std::vector<int> starts(FElements.size());
        std::iota(starts.begin(), starts.end(), 0);
        std::minstd_rand random(Variant);
        const auto shuffle = [&](std::vector<int>& List) {
            if (Variant == 0) return;
            for (size_t i = List.size(); i > 1; --i)
                std::swap(List[i - 1], List[random() % i]);
        };
        shuffle(starts);
        std::vector<bool> seen(FElements.size());
        std::vector<int> queue;
        for (int v : starts) {
            if (seen[size_t(v)] || FElements[size_t(v)].Box < 0) continue;
            queue.push_back(v);
            seen[size_t(v)] = true;
            for (size_t i = queue.size() - 1; i < queue.size(); ++i) {
                const TElement& e = FElements[size_t(queue[i])];
                std::vector<int> next = e.Down;
                next.insert(next.end(), e.Up.begin(), e.Up.end());
                shuffle(next);
                for (int w : next)
                    if (!seen[size_t(w)]) {
                        seen[size_t(w)] = true;
                        queue.push_back(w);
                    }
            }
        }
        for (int v : queue)
            FLayers[size_t(FElements[size_t(v)].Layer)].push_back(v);
        Renumber();
    }

    void Renumber() {
        for (const std::vector<int>& layer : FLayers)
            for (size_t i = 0; i < layer.size(); ++i)
                FElements[size_t(layer[i])].Order = int(i);
    }

    // --- order within the layers
    // Crossings between layer L and L + 1, counted with a Fenwick tree over the lower orders.
    long long Crossings(size_t L) const {
        std::vector<std::pair<int, int>> pairs;
        for (int v : FLayers[L])
            for (int w : FElements[size_t(v)].Down)
                pairs.emplace_back(FElements[size_t(v)].Order, FElements[size_t(w)].Order);
        std::sort(pairs.begin(), pairs.end());
        const size_t size = FLayers[L + 1].size() + 1;
        std::vector<int> tree(size, 0);
        long long count = 0;
        int inserted = 0;
        for (const auto& [a, b] : pairs) {
            int lessOrEqual = 0;
            for (int i = b + 1; i > 0; i -= i & -i)
                lessOrEqual += tree[size_t(i)];
            count += inserted - lessOrEqual;
            for (size_t i = size_t(b) + 1; i < size; i += i & -i)
                ++tree[i];
            ++inserted;
        }
        return count;
    }

    long long TotalCrossings() const {
        long long total = 0;
        for (size_t l = 0; l + 1 < FLayers.size(); ++l)
            total += Crossings(l);
        return total;
    }

    void SortByBarycentre(size_t L, bool FromAbove) {
        std::vector<int>& layer = FLayers[L];
        std::vector<double> key(FElements.size());
        for (int v : layer) {
            const std::vector<int>& neighbours =
                FromAbove ? FElements[size_t(v)].Up : FElements[size_t(v)].Down;
            if (neighbours.empty()) {
                key[size_t(v)] = FElements[size_t(v)].Order;
                continue;
            }
            double sum = 0;
            for (int w : neighbours)
                sum += FElements[size_t(w)].Order;
            // Scaled to this layer's positions so boxes without neighbours keep their places among them.
            const double other = double(FLayers[FromAbove ? L - 1 : L + 1].size());
            key[size_t(v)] = sum / double(neighbours.size()) * double(layer.size()) / std::max(1.0, other);
        }
        std::stable_sort(layer.begin(), layer.end(),
                         [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
        for (size_t i = 0; i < layer.size(); ++i)
            FElements[size_t(layer[i])].Order = int(i);
    }

    // Crossings of the lines of A with those of B when A stands left of B, towards one neighbour layer.
    long long PairCrossings(int A, int B, bool Above) const {
        const auto& a = Above ? FElements[size_t(A)].Up : FElements[size_t(A)].Down;
        const auto& b = Above ? FElements[size_t(B)].Up : FElements[size_t(B)].Down;
        long long count = 0;
        for (int x : a)
            for (int y : b)
                count += FElements[size_t(x)].Order > FElements[size_t(y)].Order;
        return count;
    }

    // Swaps of neighbours while they lower the crossings with both neighbour layers.
    void Transpose() {
        for (int round = 0; round < 8; ++round) {
            bool improved = false;
            for (std::vector<int>& layer : FLayers)
                for (size_t i = 0; i + 1 < layer.size(); ++i) {
                    const int a = layer[i], b = layer[i + 1];
                    const long long now = PairCrossings(a, b, true) + PairCrossings(a, b, false);
                    const long long swapped = PairCrossings(b, a, true) + PairCrossings(b, a, false);
                    if (swapped < now) {
                        std::swap(layer[i], layer[i + 1]);
                        FElements[size_t(layer[i])].Order = int(i);
                        FElements[size_t(layer[i + 1])].Order = int(i + 1);
                        improved = true;
                    }
                }
            if (!improved) break;
        }
    }

    void OrderLayers() {
        std::vector<std::vector<int>> best = FLayers;
        long long fewest = TotalCrossings();
        for (int sweep = 0; sweep < kOrderSweeps && fewest > 0; ++sweep) {
            if (sweep % 2 == 0)
                for (size_t l = 1; l < FLayers.size(); ++l)
                    SortByBarycentre(l, true);
            else
                for (size_t l = FLayers.size() - 1; l-- > 0;)
                    SortByBarycentre(l, false);
            Transpose();
            const long long now = TotalCrossings();
            if (now < fewest) {
                fewest = now;
                best = FLayers;
            }
        }
        FLayers = std::move(best);
        Renumber();
    }

    // --- x positions
    // The centres of one layer as near to Wanted as their order and gaps allow (pool adjacent violators
    // on the centres less the least distance from the layer's first element).
    void Place(const std::vector<int>& Layer, const std::vector<double>& Wanted) {
        const size_t n = Layer.size();
        std::vector<double> least(n, 0);
        for (size_t i = 1; i < n; ++i) {
            const TElement& a = FElements[size_t(Layer[i - 1])];
            const TElement& b = FElements[size_t(Layer[i])];
            least[i] = least[i - 1] + a.Width / 2.0 + Gap(a, b) + b.Width / 2.0;
        }
        struct TBlock {
            double Sum;
            int Count;
            double Value() const { return Sum / Count; }
        };
        std::vector<TBlock> blocks;
        for (size_t i = 0; i < n; ++i) {
            blocks.push_back({Wanted[i] - least[i], 1});
            while (blocks.size() > 1 && blocks[blocks.size() - 2].Value() > blocks.back().Value()) {
                blocks[blocks.size() - 2].Sum += blocks.back().Sum;
                blocks[blocks.size() - 2].Count += blocks.back().Count;
                blocks.pop_back();
            }
        }
        size_t i = 0;
        for (const TBlock& block : blocks)
            for (int k = 0; k < block.Count; ++k, ++i)
                FElements[size_t(Layer[i])].X = block.Value() + least[i];
    }

    void AssignX() {
        for (const std::vector<int>& layer : FLayers) {
            std::vector<double> wanted(layer.size(), 0);
            Place(layer, wanted);
        }
        const auto sweep = [this](size_t L, bool Up, bool Down) {
            std::vector<double> wanted;
            for (int v : FLayers[L]) {
                const TElement& e = FElements[size_t(v)];
                double sum = 0, weight = 0;
                const auto add = [&](const std::vector<int>& List) {
                    for (int w : List) {
                        // Passing lines pull harder, so that long lines run straight.
                        const double k = e.Box < 0 && FElements[size_t(w)].Box < 0 ? 4 : 1;
                        sum += k * FElements[size_t(w)].X;
                        weight += k;
                    }
                };
                if (Up) add(e.Up);
                if (Down) add(e.Down);
                wanted.push_back(weight > 0 ? sum / weight : e.X);
            }
            Place(FLayers[L], wanted);
        };
        for (int round = 0; round < 6; ++round) {
            for (size_t l = 1; l < FLayers.size(); ++l)
                sweep(l, true, round % 3 == 2);
            for (size_t l = FLayers.size() - 1; l-- > 0;)
                sweep(l, round % 3 == 2, true);
        }
        for (size_t l = 0; l < FLayers.size(); ++l)
            sweep(l, true, true);
        double left = 0, right = 0;
        bool first = true;
        for (const TElement& e : FElements) {
            const double l = e.X - e.Width / 2.0, r = e.X + e.Width / 2.0;
            left = first ? l : std::min(left, l);
            right = first ? r : std::max(right, r);
            first = false;
        }
        // Whole pixels from here on, so that the routes meet the boxes exactly.
        for (TElement& e : FElements)
            e.X = std::round(e.X - e.Width / 2.0 - left) + e.Width / 2.0;
        FSize.setWidth(int(std::ceil(right - left)));
    }

    // --- y positions and routes
    struct TRun {
        int Chain;
        int Step;     // between the chain's elements Step and Step + 1
        int From, To; // the x where it comes down into the channel and where it leaves it
        int Track = 0;
        int X1() const { return std::min(From, To); }
        int X2() const { return std::max(From, To); }
        bool Overlaps(const TRun& B) const {
            return B.X2() >= X1() - kTrackStep && X2() >= B.X1() - kTrackStep;
        }
    };

    // The crossings of two runs of a channel when A runs above B: A's way down crosses B where it lies
    // over B, and B's way in from above crosses A.
    static int AboveCost(const TRun& A, const TRun& B) {
        if (!A.Overlaps(B)) return 0;
        const auto within = [](int X, const TRun& R) { return X >= R.X1() && X <= R.X2(); };
        return int(within(A.To, B)) + int(within(B.From, A));
    }

    // The runs of one channel in an order that crosses few of their ways in and out (each moved up past
    // those it gains against), then each on the first track below every overlapping run before it.
    // Returns the number of tracks.
    static int AssignTracks(std::vector<TRun>& Runs) {
        std::vector<TRun*> order;
        for (TRun& run : Runs)
            if (run.From != run.To) order.push_back(&run); // straight down: no track needed
        std::sort(order.begin(), order.end(), [](const TRun* a, const TRun* b) {
            return a->X1() != b->X1() ? a->X1() < b->X1() : a->X2() < b->X2();
        });
        for (int pass = 0; pass < 3; ++pass)
            for (size_t i = 1; i < order.size(); ++i) {
                TRun* r = order[i];
                int delta = 0, bestDelta = 0;
                size_t best = i;
                for (size_t j = i; j-- > 0;) {
                    delta += AboveCost(*r, *order[j]) - AboveCost(*order[j], *r);
                    if (delta < bestDelta) {
                        bestDelta = delta;
                        best = j;
                    }
                }
                if (best < i)
                    std::rotate(order.begin() + std::ptrdiff_t(best), order.begin() + std::ptrdiff_t(i),
                                order.begin() + std::ptrdiff_t(i) + 1);
            }
        int tracks = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            int track = 0;
            for (size_t j = 0; j < i; ++j)
                if (order[j]->Overlaps(*order[i])) track = std::max(track, order[j]->Track + 1);
            order[i]->Track = track;
            tracks = std::max(tracks, track + 1);
        }
        return tracks;
    }

    void AssignY() {
        const size_t layers = FLayers.size();
        std::vector<int> height(layers, 0);
        for (const TElement& e : FElements)
            height[size_t(e.Layer)] = std::max(height[size_t(e.Layer)], e.Height);
        // The x of each chain at each element: ports spread over a box's bottom (by the x of where each
        // line goes) and top (by where each comes from); a slot's centre.
        std::vector<std::vector<int>> xs(FChains.size());
        for (size_t c = 0; c < FChains.size(); ++c)
            xs[c].assign(FChains[c].Elements.size(), 0);
        struct TPort {
            double Towards;
            size_t Chain, Index;
        };
        std::vector<std::vector<TPort>> bottom(FElements.size()), top(FElements.size());
        for (size_t c = 0; c < FChains.size(); ++c) {
            const std::vector<int>& el = FChains[c].Elements;
            for (size_t i = 0; i < el.size(); ++i) {
                const TElement& e = FElements[size_t(el[i])];
                if (e.Box < 0) {
                    xs[c][i] = int(std::lround(e.X));
                    continue;
                }
                if (i == 0)
                    bottom[size_t(el[i])].push_back({FElements[size_t(el[1])].X, c, i});
                else
                    top[size_t(el[i])].push_back({FElements[size_t(el[i - 1])].X, c, i});
            }
        }
        for (size_t v = 0; v < FElements.size(); ++v)
            for (auto* ports : {&bottom[v], &top[v]}) {
                std::stable_sort(ports->begin(), ports->end(),
                                 [](const TPort& a, const TPort& b) { return a.Towards < b.Towards; });
                const TElement& e = FElements[v];
                const double left = e.X - e.Width / 2.0;
                for (size_t k = 0; k < ports->size(); ++k)
                    xs[(*ports)[k].Chain][(*ports)[k].Index] =
                        int(std::lround(left + e.Width * double(k + 1) / double(ports->size() + 1)));
            }
        // The horizontal runs of each channel, each on its own track where they overlap.
        std::vector<std::vector<TRun>> channels(layers);
        for (size_t c = 0; c < FChains.size(); ++c) {
            const std::vector<int>& el = FChains[c].Elements;
            for (size_t i = 0; i + 1 < el.size(); ++i) {
                const int a = xs[c][i], b = xs[c][i + 1];
                channels[size_t(FElements[size_t(el[i])].Layer)].push_back({int(c), int(i), a, b});
            }
        }
        std::vector<int> gap(layers, FOptions.Spacing);
        for (size_t l = 0; l < layers; ++l) {
            const int tracks = AssignTracks(channels[l]);
            gap[l] = std::max(FOptions.Spacing, 2 * kStub + tracks * kTrackStep);
            FTracks.push_back(tracks);
        }
        FLayerTop.assign(layers, 0);
        for (size_t l = 1; l < layers; ++l)
            FLayerTop[l] = FLayerTop[l - 1] + height[l - 1] + gap[l - 1];
        FSize.setHeight(layers ? FLayerTop[layers - 1] + height[layers - 1] : 0);
        // Channel l runs from the bottom of layer l's band to the top of layer l + 1.
        const auto trackY = [&](size_t L, int Track) {
            const int from = FLayerTop[L] + height[L] + kStub;
            const int to = FLayerTop[L + 1] - kStub;
            const int tracks = std::max(1, FTracks[L]);
            return from + (to - from) * (Track + 1) / (tracks + 1);
        };
        std::vector<std::vector<int>> trackOf(FChains.size());
        for (size_t c = 0; c < FChains.size(); ++c)
            trackOf[c].assign(FChains[c].Elements.size(), 0);
        for (const std::vector<TRun>& runs : channels)
            for (const TRun& run : runs)
                trackOf[size_t(run.Chain)][size_t(run.Step)] = run.Track;
        FRoutes.assign(FChains.size(), {});
        for (size_t c = 0; c < FChains.size(); ++c) {
            const std::vector<int>& el = FChains[c].Elements;
            std::vector<QPoint>& route = FRoutes[c];
            const TElement& first = FElements[size_t(el.front())];
            route.emplace_back(xs[c][0], FLayerTop[size_t(first.Layer)] + first.Height);
            for (size_t i = 0; i + 1 < el.size(); ++i) {
                const size_t layer = size_t(FElements[size_t(el[i])].Layer);
                if (xs[c][i] != xs[c][i + 1]) {
                    const int y = trackY(layer, trackOf[c][i]);
                    route.emplace_back(xs[c][i], y);
                    route.emplace_back(xs[c][i + 1], y);
                }
            }
            route.emplace_back(xs[c].back(), FLayerTop[size_t(FElements[size_t(el.back())].Layer)]);
        }
    }

    const std::vector<QSize>& FSizes;
    const std::vector<TLayoutEdge>& FEdges;
    const TLayoutOptions& FOptions;
    std::unordered_map<int, int> FLocal;
    std::vector<int> FGroupEdges;
    std::vector<int> FReversed; // sorted
    std::vector<TElement> FElements;
    std::vector<TChain> FChains;
    std::vector<std::vector<int>> FLayers;
    std::vector<int> FLayerTop;
    std::vector<int> FTracks;
    std::vector<std::vector<QPoint>> FRoutes;
    QSize FSize;
};

int Find(std::vector<int>& Parent, int V) {
    while (Parent[size_t(V)] != V)
        V = Parent[size_t(V)] = Parent[size_t(Parent[size_t(V)])];
    return V;
}

// A block to be packed: a laid-out group, or one box without lines.
struct TBlock {
    QSize Size;
    int Group = -1; // index of the group, else
    int Box = -1;   // the lone box
};

struct TPacking {
    std::vector<QPoint> At; // per block
    QSize Size;
};

// The groups in shelves no wider than Width (the tallest first), the lone boxes in a grid to the right
// (columns at least as tall as the shelves) or below (rows at least as wide).
TPacking Pack(const std::vector<TBlock>& Groups, const std::vector<TBlock>& Lone, int Width,
              const TLayoutOptions& Options) {
    const int gap = Options.Spacing;
    TPacking packing;
    int x = 0, y = 0, shelf = 0, right = 0;
    for (const TBlock& block : Groups) {
        if (x > 0 && x + block.Size.width() > Width) {
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        packing.At.emplace_back(x, y);
        x += block.Size.width() + gap;
        right = std::max(right, x - gap);
        shelf = std::max(shelf, block.Size.height());
    }
    const int groupsHeight = Groups.empty() ? 0 : y + shelf;
    const int groupsWidth = Groups.empty() ? 0 : right;
    QSize size(groupsWidth, groupsHeight);
    if (Options.GridInColumns) {
        int tallest = 0;
        for (const TBlock& block : Lone)
            tallest = std::max(tallest, block.Size.height());
        const int height = std::max({groupsHeight, tallest, int(Width / Options.Aspect)});
        int cx = Groups.empty() ? 0 : groupsWidth + gap, cy = 0, column = 0;
        for (const TBlock& block : Lone) {
            if (cy > 0 && cy + block.Size.height() > height) {
                cx += column + gap;
                cy = 0;
                column = 0;
            }
            packing.At.emplace_back(cx, cy);
            cy += block.Size.height() + gap;
            column = std::max(column, block.Size.width());
            size = size.expandedTo(QSize(cx + block.Size.width(), cy - gap));
        }
    } else {
        int widest = 0;
        for (const TBlock& block : Lone)
            widest = std::max(widest, block.Size.width());
        const int width = std::max({groupsWidth, widest, Width});
        int cx = 0, cy = Groups.empty() ? 0 : groupsHeight + gap, row = 0;
        for (const TBlock& block : Lone) {
            if (cx > 0 && cx + block.Size.width() > width) {
                cy += row + gap;
                cx = 0;
                row = 0;
            }
            packing.At.emplace_back(cx, cy);
            cx += block.Size.width() + gap;
            row = std::max(row, block.Size.height());
            size = size.expandedTo(QSize(cx - gap, cy + block.Size.height()));
        }
    }
    packing.Size = size;
    return packing;
}

} // namespace

namespace {

// The page laid out; Unwrapped allows groups whose layers are left unwrapped where that saves crossings,
// and tells whether one was chosen. PageSize is the size of the packed whole.
TGraphLayout LayoutPage(const std::vector<QSize>& Sizes, const std::vector<TLayoutEdge>& Edges,
                        const TLayoutOptions& Options, bool& Unwrapped, QSize& PageSize) {
    const bool allowUnwrapped = Unwrapped;
    Unwrapped = false;
    const int n = int(Sizes.size());
    TGraphLayout result;
    result.Positions.assign(size_t(n), QPoint());
    result.Routes.assign(Edges.size(), {});
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    for (const TLayoutEdge& e : Edges)
        parent[size_t(Find(parent, e.Parent))] = Find(parent, e.Child);
    std::vector<std::vector<int>> members(static_cast<size_t>(n)), groupEdges(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v)
        members[size_t(Find(parent, v))].push_back(v);
    for (size_t e = 0; e < Edges.size(); ++e)
        groupEdges[size_t(Find(parent, Edges[e].Parent))].push_back(int(e));

    std::vector<QSize> turned;
    for (const QSize& size : Sizes)
        turned.push_back(size.transposed());
    std::vector<std::unique_ptr<TLayeredGroup>> groups;
    std::vector<TBlock> groupBlocks, lone;
    for (int root = 0; root < n; ++root) {
        const std::vector<int>& boxes = members[size_t(root)];
        if (boxes.empty()) continue;
        bool lines = false;
        for (int e : groupEdges[size_t(root)])
            lines = lines || Edges[size_t(e)].Parent != Edges[size_t(e)].Child;
        if (!lines) {
            lone.push_back({Sizes[size_t(boxes.front())], -1, boxes.front()});
            continue;
        }
        // The variant whose lines cross least, then the shortest; small groups try several orders.
        const auto layOut = [&](const std::vector<QSize>& GroupSizes, bool Sideways) {
            const unsigned variants = unsigned(std::clamp<size_t>(kTryBudget / boxes.size(), 1, kMostTries));
            std::unique_ptr<TLayeredGroup> best;
            std::tuple<int, bool, long long> bestCost;
            for (unsigned variant = 0; variant < variants; ++variant) {
                auto group = std::make_unique<TLayeredGroup>(boxes, GroupSizes, Edges,
                                                             groupEdges[size_t(root)], Options);
                group->FSideways = Sideways;
                group->Run(variant);
                if (group->FUnwrapped && !allowUnwrapped) continue;
                const auto cost = variants > 1 ? group->Cost() : std::tuple(0, false, 0LL);
                if (!best || cost < bestCost) {
                    best = std::move(group);
                    bestCost = cost;
                }
                if (std::get<0>(bestCost) == 0) break;
            }
            return best;
        };
        groups.push_back(layOut(Sizes, false));
        // A group much taller than wide (a long chain of layers), or much wider than tall (many roots that
        // no wrapping can move), may read better on its side.
        const QSize size = groups.back()->Size();
        if (size.width() * 2 < size.height() || size.height() * 2 < size.width()) {
            auto sideways = layOut(turned, true);
            const auto misfit = [&Options](QSize S) {
                return std::abs(std::log(double(S.width()) / std::max(1, S.height()) / Options.Aspect));
            };
            if (misfit(sideways->Size()) < misfit(size)) groups.back() = std::move(sideways);
        }
        Unwrapped = Unwrapped || groups.back()->FUnwrapped;
        groupBlocks.push_back({groups.back()->Size(), int(groups.size()) - 1, -1});
    }
    std::stable_sort(groupBlocks.begin(), groupBlocks.end(),
                     [](const TBlock& a, const TBlock& b) { return a.Size.height() > b.Size.height(); });

    // The shelf width whose whole comes nearest the aimed-at shape.
    double area = 0;
    int widest = 0;
    for (const auto* list : {&groupBlocks, &lone})
        for (const TBlock& block : *list) {
            area += double(block.Size.width() + Options.Spacing) * (block.Size.height() + Options.Spacing);
            widest = std::max(widest, block.Size.width());
        }
    const double ideal = std::sqrt(area * Options.Aspect);
    TPacking best;
    double bestScore = 0;
    for (int k = 0; k <= 16; ++k) {
        const int width = std::max(widest, int(ideal * (0.4 + 0.1 * k)));
        TPacking packing = Pack(groupBlocks, lone, width, Options);
        const double aspect =
            packing.Size.height() > 0 ? double(packing.Size.width()) / packing.Size.height() : 1;
        const double score =
            std::abs(std::log(aspect / Options.Aspect)) +
            0.5 * std::log(double(packing.Size.width()) * packing.Size.height() / std::max(1.0, area) + 1);
        if (best.At.empty() || score < bestScore) {
            best = std::move(packing);
            bestScore = score;
        }
    }
    for (size_t i = 0; i < groupBlocks.size(); ++i)
        groups[size_t(groupBlocks[i].Group)]->Emit(best.At[i], result);
    for (size_t i = 0; i < lone.size(); ++i)
        result.Positions[size_t(lone[i].Box)] = best.At[groupBlocks.size() + i];
    PageSize = best.Size;
    return result;
}

void UncrossRoutes(const std::vector<QSize>& Sizes, const std::vector<TLayoutEdge>& Edges,
                   TGraphLayout& Layout);

} // namespace

TGraphLayout LayoutGraph(const std::vector<QSize>& Sizes, const std::vector<TLayoutEdge>& Edges,
                         const TLayoutOptions& Options) {
    // Groups with unwrapped layers may cross less, but only while the whole keeps a screen's shape. When it
    // does not, the boxes without lines go below the groups rather than beside them (or the other way
    // round), and then the layers are wrapped: the first of these that fits, else the nearest.
    // A page that fits on a screen reads in any shape.
    const auto fits = [](QSize S) {
        return std::max(S.width(), S.height()) <= kScreenWidth ||
               (S.width() <= 2 * S.height() && S.height() <= 2 * S.width());
    };
    const auto misfit = [](QSize S) {
        return std::abs(std::log(double(S.width()) / std::max(1, S.height())));
    };
    TLayoutOptions flipped = Options;
    flipped.GridInColumns = !Options.GridInColumns;
    const std::pair<const TLayoutOptions*, bool> tries[] = {
        {&Options, true}, {&flipped, true}, {&Options, false}, {&flipped, false}};
    TGraphLayout layout;
    QSize size;
    bool anyUnwrapped = false;
    for (const auto& [options, allowUnwrapped] : tries) {
        if (!allowUnwrapped && !anyUnwrapped) break; // the same layouts again
        bool unwrapped = allowUnwrapped;
        QSize other;
        TGraphLayout next = LayoutPage(Sizes, Edges, *options, unwrapped, other);
        anyUnwrapped = anyUnwrapped || unwrapped;
        if (layout.Positions.empty() || misfit(other) < misfit(size)) {
            layout = std::move(next);
            size = other;
        }
        if (fits(size)) break;
    }
    UncrossRoutes(Sizes, Edges, layout);
    return layout;
}

std::optional<QPoint> FreeLabelPlace(const std::vector<QPoint>& Route, QSize Size, TLabelAnchor Anchor,
                                     const std::function<bool(const QRect&)>& Taken) {
    constexpr int Gap = 4;
    if (Route.size() < 2) return std::nullopt;
    std::vector<double> along{0};
    for (size_t i = 0; i + 1 < Route.size(); ++i)
        along.push_back(along.back() + std::abs(Route[i + 1].x() - Route[i].x()) +
                        std::abs(Route[i + 1].y() - Route[i].y()));
    const double total = along.back();
    const double aim = Anchor == TLabelAnchor::Middle ? total / 2 : Anchor == TLabelAnchor::Start ? 0 : total;
    struct TCandidate {
        double Distance;
        QPoint At;
    };
    std::vector<TCandidate> candidates;
    const int w = Size.width(), h = Size.height();
    for (size_t i = 0; i + 1 < Route.size(); ++i) {
        const QPoint a = Route[i], b = Route[i + 1];
        for (const double t : {0.5, 0.3, 0.7, 0.15, 0.85}) {
            const QPoint p(int(a.x() + (b.x() - a.x()) * t), int(a.y() + (b.y() - a.y()) * t));
            const double distance = std::abs(along[i] + (along[i + 1] - along[i]) * t - aim);
            if (a.x() == b.x()) {
                candidates.push_back({distance, QPoint(p.x() + Gap, p.y() - h / 2)});
                candidates.push_back({distance + 1, QPoint(p.x() - Gap - w, p.y() - h / 2)});
            } else {
                candidates.push_back({distance, QPoint(p.x() - w / 2, p.y() - h - Gap)});
                candidates.push_back({distance + 1, QPoint(p.x() - w / 2, p.y() + Gap)});
            }
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TCandidate& x, const TCandidate& y) { return x.Distance < y.Distance; });
    for (const TCandidate& c : candidates)
        if (!Taken(QRect(c.At, Size))) return c.At;
    return std::nullopt;
}

namespace {

// Segments AB and CD share a point (touching counts; collinear overlap counts once).
bool SegmentsMeet(QPointF A, QPointF B, QPointF C, QPointF D) {
    const auto cross = [](QPointF O, QPointF P, QPointF Q) {
        return (P.x() - O.x()) * (Q.y() - O.y()) - (P.y() - O.y()) * (Q.x() - O.x());
    };
    const auto sign = [](double V) { return V > 1e-9 ? 1 : V < -1e-9 ? -1 : 0; };
    const int d1 = sign(cross(C, D, A)), d2 = sign(cross(C, D, B));
    const int d3 = sign(cross(A, B, C)), d4 = sign(cross(A, B, D));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    const auto within = [](QPointF P, QPointF Q, QPointF R) {
        return std::min(P.x(), Q.x()) - 1e-9 <= R.x() && R.x() <= std::max(P.x(), Q.x()) + 1e-9 &&
               std::min(P.y(), Q.y()) - 1e-9 <= R.y() && R.y() <= std::max(P.y(), Q.y()) + 1e-9;
    };
    return (d1 == 0 && within(C, D, A)) || (d2 == 0 && within(C, D, B)) || (d3 == 0 && within(A, B, C)) ||
           (d4 == 0 && within(A, B, D));
}

// The segment passes through the inside of R (its border excluded).
bool SegmentEntersBox(QPointF A, QPointF B, const QRectF& R) {
    // Liang-Barsky clipping against the open rectangle.
    double t0 = 0, t1 = 1;
    const double dx = B.x() - A.x(), dy = B.y() - A.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {A.x() - R.left(), R.right() - A.x(), A.y() - R.top(), R.bottom() - A.y()};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(p[i]) < 1e-12) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    return t1 - t0 > 1e-9;
}

// The lines that cross others, most crossings first, routed again round the boxes where a way with
// fewer crossings exists (a line keeps its ends where that costs no more). The channel routes cannot
// leave a layer's band; this lets a line go round the end of a layer or enter its box from below.
void UncrossRoutes(const std::vector<QSize>& Sizes, const std::vector<TLayoutEdge>& Edges,
                   TGraphLayout& Layout) {
    constexpr int kMostReroutes = 400;  // a bound on the work for a page with very many crossings
    constexpr int kCrossingCost = 1000; // a crossing saved is worth a long way round
    std::vector<QRect> boxes;
    for (size_t i = 0; i < Sizes.size(); ++i)
        boxes.emplace_back(Layout.Positions[i], Sizes[i]);
    std::vector<std::vector<QPoint>>& routes = Layout.Routes;
    const auto extentOf = [](const std::vector<QPoint>& Route) {
        QRect r;
        for (const QPoint& p : Route)
            r = r.united(QRect(p, QSize(1, 1)));
        return r.adjusted(-1, -1, 1, 1);
    };
    std::vector<QRect> extent;
    for (const std::vector<QPoint>& route : routes)
        extent.push_back(extentOf(route));
    const auto apart = [&Edges](size_t A, size_t B) {
        const TLayoutEdge& x = Edges[A];
        const TLayoutEdge& y = Edges[B];
        return x.Parent != y.Parent && x.Parent != y.Child && x.Child != y.Parent && x.Child != y.Child;
    };
    // The crossings of Route, the route of edge E or one proposed for it, with the lines of other boxes.
    const auto crossings = [&](size_t E, const std::vector<QPoint>& Route, const QRect& Extent) {
        int count = 0;
        for (size_t o = 0; o < routes.size(); ++o) {
            if (o == E || routes[o].size() < 2 || !apart(E, o) || !Extent.intersects(extent[o])) continue;
            for (size_t s = 0; s + 1 < Route.size(); ++s)
                for (size_t t = 0; t + 1 < routes[o].size(); ++t)
                    count += SegmentsMeet(Route[s], Route[s + 1], routes[o][t], routes[o][t + 1]);
        }
        return count;
    };
    std::vector<std::pair<int, size_t>> crossing;
    for (size_t e = 0; e < routes.size(); ++e)
        if (routes[e].size() >= 2)
            if (const int c = crossings(e, routes[e], extent[e]); c > 0) crossing.emplace_back(-c, e);
    std::sort(crossing.begin(), crossing.end());
    if (crossing.size() > size_t(kMostReroutes)) crossing.resize(size_t(kMostReroutes));
    for (const auto& [unused, e] : crossing) {
        const int now = crossings(e, routes[e], extent[e]);
        if (now == 0) continue;
        const QRect from = boxes[size_t(Edges[e].Parent)], to = boxes[size_t(Edges[e].Child)];
        const QRect near = RouteArea(from, to);
        std::vector<QRect> obstacles;
        for (size_t b = 0; b < boxes.size(); ++b)
            if (int(b) != Edges[e].Parent && int(b) != Edges[e].Child && boxes[b].intersects(near))
                obstacles.push_back(boxes[b]);
        TRouteContext context;
        context.CrossingCost = kCrossingCost;
        context.FromEnd = routes[e].front();
        context.ToEnd = routes[e].back();
        for (size_t o = 0; o < routes.size(); ++o)
            if (o != e && extent[o].intersects(near)) context.Others.push_back(routes[o]);
        const std::optional<std::vector<QPoint>> around = RouteAround(from, to, obstacles, context);
        if (!around) continue;
        const QRect aroundExtent = extentOf(*around);
        if (crossings(e, *around, aroundExtent) >= now) continue;
        routes[e] = *around;
        extent[e] = aroundExtent;
    }
}

} // namespace

TLayoutMetrics MeasureLayout(const std::vector<QRect>& Boxes, const std::vector<TLayoutEdge>& Edges,
                             const std::vector<std::vector<QPointF>>& Routes) {
    TLayoutMetrics metrics;
    for (const QRect& box : Boxes)
        metrics.Bounds = metrics.Bounds.united(box);
    for (size_t i = 0; i < Boxes.size(); ++i)
        for (size_t j = i + 1; j < Boxes.size(); ++j)
            metrics.Overlaps += Boxes[i].intersects(Boxes[j]);
    for (size_t e = 0; e < Routes.size(); ++e) {
        const std::vector<QPointF>& route = Routes[e];
        for (size_t b = 0; b < Boxes.size(); ++b) {
            if (int(b) == Edges[e].Parent || int(b) == Edges[e].Child) continue;
            // The inside of the box, its one-pixel border left to lines that graze it.
            const QRectF inside = QRectF(Boxes[b]).adjusted(1, 1, -1, -1);
            for (size_t s = 0; s + 1 < route.size(); ++s)
                if (SegmentEntersBox(route[s], route[s + 1], inside)) {
                    ++metrics.LinesThroughBoxes;
                    break;
                }
        }
    }
    std::vector<QRectF> extent(Routes.size());
    for (size_t e = 0; e < Routes.size(); ++e)
        for (const QPointF& p : Routes[e])
            extent[e] = extent[e].united(QRectF(p, QSizeF(0.001, 0.001)));
    for (size_t a = 0; a < Routes.size(); ++a)
        for (size_t b = a + 1; b < Routes.size(); ++b) {
            const TLayoutEdge& x = Edges[a];
            const TLayoutEdge& y = Edges[b];
            if (x.Parent == y.Parent || x.Parent == y.Child || x.Child == y.Parent || x.Child == y.Child)
                continue;
            if (!extent[a].adjusted(-1, -1, 1, 1).intersects(extent[b])) continue;
            for (size_t s = 0; s + 1 < Routes[a].size(); ++s)
                for (size_t t = 0; t + 1 < Routes[b].size(); ++t)
                    metrics.Crossings +=
                        SegmentsMeet(Routes[a][s], Routes[a][s + 1], Routes[b][t], Routes[b][t + 1]);
        }
    return metrics;
}
