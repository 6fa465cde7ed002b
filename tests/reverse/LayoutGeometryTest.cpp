// The geometry of Auto Layout on real schemas: the shipped examples laid out, and the public sample
// schemas read from SQLite into new models (placed as reverse engineering places them). For each a row of
// a table: overlapping boxes, lines through boxes, labels over boxes or labels, crossings (with dot's
// count for the same boxes and lines beside them when dot is installed, printed, not yet held to it) and
// the shape; pictures of every layout (PNG and SVG) go to the build folder's pictures/layout.
#include "ReverseTestUtils.h"
#include "diagram/DbConnector.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/GraphLayout.h"
#include "diagram/PageExport.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace reversetest;

namespace {

struct TSubject {
    const char* Name;
    const char* File; // a model under data/examples, or a SQLite script under the corpora
};

std::ostream& operator<<(std::ostream& Out, const TSubject& S) {
    return Out << S.Name;
}

// The page as the measures see it: its boxes, the lines between two boxes, their routes and labels.
struct TPageGeometry {
    std::vector<QRect> Boxes;
    std::vector<TLayoutEdge> Edges;
    std::vector<std::vector<QPointF>> Routes;
    std::vector<QRect> Labels;
};

TPageGeometry Geometry(const TDesignPage& Page) {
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

int LabelCollisions(const TPageGeometry& G) {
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
std::optional<TLayoutMetrics> DotMetrics(const TPageGeometry& G) {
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

QString PicturesDir() {
    const QString dir = QStringLiteral(ENTIVA_PICTURES_DIR "/layout");
    QDir().mkpath(dir);
    return dir;
}

class LayoutGeometry : public ::testing::TestWithParam<TSubject> {
protected:
    static void TearDownTestSuite() {
        std::printf("\n%-22s %5s %5s %8s %8s %7s %9s %5s %7s %9s\n", "layout", "boxes", "lines", "overlaps",
                    "through", "labels", "crossings", "dot", "aspect", "dotaspect");
        for (const std::string& row : Rows())
            std::printf("%s\n", row.c_str());
    }
    static std::vector<std::string>& Rows() {
        static std::vector<std::string> rows;
        return rows;
    }
    const TQtTextMeasurer FMeasurer;
};

TEST_P(LayoutGeometry, HasNoOverlapsNorLinesThroughBoxes) {
    const TSubject& s = GetParam();
    const QString file = QString::fromLatin1(s.File);
    std::unique_ptr<TDbDesigner> model;
    if (file.endsWith(u".ntm")) {
        model = std::make_unique<TDbDesigner>(ShippedSchemas());
        model->LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/") + file);
        TDesignerCanvas canvas(*model, FMeasurer);
        canvas.AutoLayout();
    } else {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("corpus.db"));
        const QString script = file.startsWith(u"sakila")
                                   ? QStringLiteral(ENTIVA_SAKILA_DIR "/sqlite-sakila-schema.sql")
                                   : QStringLiteral(ENTIVA_CORPORA_DIR "/") + file;
        ASSERT_NO_FATAL_FAILURE(
            RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), db}, ReadTextFile(script)));
        const std::unique_ptr<TConnection> connection = Connect(QStringLiteral("sqlite:") + db);
        TReverseEngineeringConfig options;
        TReverseDatabaseResult read = ReverseDatabase(*connection, ShippedSchemas(),
                                                      QStringLiteral("SQLITE3"), {}, {}, options, FMeasurer);
        ASSERT_EQ(read.Failures, 0) << read.Warnings.join(u'\n').toStdString();
        model = std::move(read.Document);
    }
    TDesignPage& page = *model->DesignPages()->MainPage();
    const TPageGeometry g = Geometry(page);
    const TLayoutMetrics ours = MeasureLayout(g.Boxes, g.Edges, g.Routes);
    const std::optional<TLayoutMetrics> dot = DotMetrics(g);
    const int labels = LabelCollisions(g);
    char row[200];
    std::snprintf(row, sizeof row, "%-22s %5zu %5zu %8d %8d %7d %9d %5s %7.2f %9s", s.Name, g.Boxes.size(),
                  g.Edges.size(), ours.Overlaps, ours.LinesThroughBoxes, labels, ours.Crossings,
                  dot ? std::to_string(dot->Crossings).c_str() : "-", ours.Aspect(),
                  dot ? QString::number(dot->Aspect(), 'f', 2).toStdString().c_str() : "-");
    Rows().push_back(row);
    for (const char* ext : {"png", "svg"})
        PageExport::SavePagePicture(page, FMeasurer, 100,
                                    PicturesDir() + u'/' + QString::fromLatin1(s.Name) + u'.' +
                                        QLatin1String(ext));

    EXPECT_EQ(ours.Overlaps, 0);
    EXPECT_EQ(ours.LinesThroughBoxes, 0);
    EXPECT_EQ(labels, 0);
    EXPECT_GE(ours.Aspect(), 0.5);
    EXPECT_LE(ours.Aspect(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Models, LayoutGeometry,
                         ::testing::Values(TSubject{"shop_SQLITE3", "shop_SQLITE3.ntm"},
                                           TSubject{"shop_POSTGRESQL9", "shop_POSTGRESQL9.ntm"},
                                           TSubject{"shop_MYSQL5", "shop_MYSQL5.ntm"},
                                           TSubject{"sakila", "sakila"},
                                           TSubject{"chinook", "chinook/sqlite.sql"},
                                           TSubject{"northwind", "northwind/sqlite.sql"},
                                           TSubject{"gravity", "gravity/sqlite.sql"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
