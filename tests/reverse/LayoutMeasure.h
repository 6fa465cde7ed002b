// The geometry of a laid-out page as the layout measures see it (boxes, lines between two boxes, their
// routes and labels), label collisions, and the same boxes and lines laid out by dot and measured the same
// way, for the tests that hold Auto Layout to its goals.
#pragma once

#include "diagram/DbConnector.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DesignPage.h"
#include "diagram/GraphLayout.h"

#include <QProcess>
#include <QStandardPaths>
#include <optional>
#include <unordered_map>

namespace layouttest {

// The page as the measures see it: its boxes, the lines between two boxes, their routes and labels.
struct TPageGeometry {
    std::vector<QRect> Boxes;
    std::vector<TLayoutEdge> Edges;
    std::vector<std::vector<QPointF>> Routes;
    std::vector<QRect> Labels;
};

inline TPageGeometry Geometry(const TDesignPage& Page) {
    TPageGeometry g;
    std::unordered_map<const TDesignObject*, int> index;
    const TDesignObjectList& objects = Page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (auto* box = dynamic_cast<TBoxObject*>(objects.Item(i))) {
            index.emplace(box, int(g.Boxes.size()));
            g.Boxes.push_back(box->BoundsRect());
        }
    for (int i = 0; i < objects.Count(); ++i) {
        auto* relation = dynamic_cast<TDbRelation*>(objects.Item(i));
        if (!relation || relation->SelfRelation()) continue;
        g.Edges.push_back({index.at(relation->Source()), index.at(relation->Target())});
        std::vector<QPointF> route;
        for (int p = 0; p < relation->DrawPoints().Count(); ++p)
            route.push_back(relation->DrawPoints().Item(p)->XY());
        g.Routes.push_back(route);
        for (int l = 0; l < 3; ++l)
            if (relation->Label(l).Visible) g.Labels.push_back(relation->Label(l).EffectiveBounds());
    }
    return g;
}

inline int LabelCollisions(const TPageGeometry& G) {
    int collisions = 0;
    for (size_t i = 0; i < G.Labels.size(); ++i) {
        for (const QRect& box : G.Boxes)
            collisions += G.Labels[i].intersects(box);
        for (size_t j = i + 1; j < G.Labels.size(); ++j)
            collisions += G.Labels[i].intersects(G.Labels[j]);
    }
    return collisions;
}

// The same boxes (as fixed-size nodes) and lines laid out by dot, measured the same way; none without dot.
inline std::optional<TLayoutMetrics> DotMetrics(const TPageGeometry& G) {
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dot.isEmpty()) return std::nullopt;
    constexpr double Dpi = 72;
    QString graph = QStringLiteral("digraph g {\nnode [shape=box fixedsize=true];\n");
    for (size_t i = 0; i < G.Boxes.size(); ++i)
        graph += QStringLiteral("n%1 [width=%2 height=%3];\n")
                     .arg(i)
                     .arg(G.Boxes[i].width() / Dpi, 0, 'f', 3)
                     .arg(G.Boxes[i].height() / Dpi, 0, 'f', 3);
    for (const TLayoutEdge& e : G.Edges)
        graph += QStringLiteral("n%1 -> n%2;\n").arg(e.Parent).arg(e.Child);
    graph += u'}';
    QProcess p;
    p.start(dot, {QStringLiteral("-Tplain")});
    p.write(graph.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return std::nullopt;
    std::vector<QRect> boxes(G.Boxes.size());
    std::vector<std::vector<QPointF>> routes;
    std::vector<TLayoutEdge> edges;
    double height = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QStringList f = line.split(u' ');
        if (f.value(0) == u"graph") height = f.value(3).toDouble() * Dpi;
        if (f.value(0) == u"node") {
            const double x = f[2].toDouble() * Dpi, y = height - f[3].toDouble() * Dpi;
            const double w = f[4].toDouble() * Dpi, h = f[5].toDouble() * Dpi;
            boxes[size_t(f[1].mid(1).toInt())] = QRectF(x - w / 2, y - h / 2, w, h).toRect();
        }
        if (f.value(0) == u"edge") {
            edges.push_back({f[1].mid(1).toInt(), f[2].mid(1).toInt()});
            std::vector<QPointF> control;
            for (int k = 0; k < f[3].toInt(); ++k)
                control.emplace_back(f[4 + 2 * k].toDouble() * Dpi, height - f[5 + 2 * k].toDouble() * Dpi);
            // Each cubic piece of the spline as a polyline of eight steps.
            std::vector<QPointF> route{control.front()};
            for (size_t k = 0; k + 3 < control.size(); k += 3)
                for (int s = 1; s <= 8; ++s) {
                    const double t = s / 8.0, u = 1 - t;
                    route.push_back(u * u * u * control[k] + 3 * u * u * t * control[k + 1] +
                                    3 * u * t * t * control[k + 2] + t * t * t * control[k + 3]);
                }
            routes.push_back(route);
        }
    }
    return MeasureLayout(boxes, edges, routes);
}

} // namespace layouttest
