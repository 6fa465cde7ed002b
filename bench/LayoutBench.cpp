// Auto Layout of the 2000-table, 2000-relationship model on one page (measuring, layout, routes and the
// undo step, as Edit > Auto Layout runs it), and of its bare graph (boxes and lines only); beside them
// dot (-Tplain) on the same graph, when dot is installed. Goal: Auto Layout at most dot's time.
#include "ModelGenerator.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/GraphLayout.h"
#include "diagram/TextMeasurer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTables = 2000;
constexpr int kRelationships = 2000;

// Members are built in declaration order, so Measurer must stay above Designer and Canvas, which
// is handed it. Each box's measured size sits in Sizes, and Edges refer to boxes by their position
// there.
struct TModel {
    TModel() : Designer(SchemaRegistry()), Canvas(Designer, Measurer) {
        Designer.SetSchema(QStringLiteral("POSTGRESQL9"));
        GenerateModel(Designer, kTables, 10, kRelationships);
        TDesignPage& page = *Designer.DesignPages()->MainPage();
        page.Update();
        // This maps each box to its position in Sizes; index.at throws if a relation's end is not
        // a box of this page.
        std::unordered_map<const TDesignObject*, int> index;
        const TDesignObjectList& objects = page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            if (auto* box = dynamic_cast<TBoxObject*>(objects.Item(i))) {
                // The box is measured first so that BoundsRect gives its drawn size.
                box->CalcBounds(Measurer);
                index.emplace(box, int(Sizes.size()));
                Sizes.push_back(box->BoundsRect().size());
            }
        for (int i = 0; i < objects.Count(); ++i)
            if (auto* relation = dynamic_cast<TDbRelation*>(objects.Item(i)))
                Edges.push_back({index.at(relation->Source()), index.at(relation->Target())});
    }
    TFixedTextMeasurer Measurer;
    TDbDesigner Designer;
    TDesignerCanvas Canvas;
    std::vector<QSize> Sizes;
    std::vector<TLayoutEdge> Edges;
};

// The model is built once, on first use outside any timed loop, and all three benchmarks share it.
TModel& Model() {
    static TModel model;
    return model;
}

void BM_AutoLayout(benchmark::State& State) {
    TModel& m = Model();
    for (auto _ : State)
        m.Canvas.AutoLayout();
}
BENCHMARK(BM_AutoLayout)->Unit(benchmark::kMillisecond);

void BM_LayoutGraph(benchmark::State& State) {
    TModel& m = Model();
    for (auto _ : State)
        benchmark::DoNotOptimize(LayoutGraph(m.Sizes, m.Edges, TLayoutOptions()));
}
BENCHMARK(BM_LayoutGraph)->Unit(benchmark::kMillisecond);

void BM_Dot(benchmark::State& State) {
    const QString dot = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dot.isEmpty()) {
        State.SkipWithError("dot is not installed");
        return;
    }
    TModel& m = Model();
    // fixedsize makes dot keep the given sizes instead of sizing nodes by their labels.
    QString graph = QStringLiteral("digraph g {\nnode [shape=box fixedsize=true];\n");
    // Pixels are taken as points, 72 per inch: a box 216 wide becomes width=3.
    for (size_t i = 0; i < m.Sizes.size(); ++i)
        graph += QStringLiteral("n%1 [width=%2 height=%3];\n")
                     .arg(i)
                     .arg(m.Sizes[i].width() / 72.0)
                     .arg(m.Sizes[i].height() / 72.0);
    for (const TLayoutEdge& e : m.Edges)
        graph += QStringLiteral("n%1 -> n%2;\n").arg(e.Parent).arg(e.Child);
    graph += u'}';
    // Each iteration starts a new dot process, so its start-up is timed too.
    for (auto _ : State) {
        QProcess p;
        p.start(dot, {QStringLiteral("-Tplain")});
        p.write(graph.toUtf8());
        // Without closing its input, dot would wait for more and waitForFinished(-1), which has no
        // timeout, would never return.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}
BENCHMARK(BM_Dot)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is the default unless one is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Schemas are loaded before any benchmark runs, since the shared model is built inside the
    // first one.
    SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
