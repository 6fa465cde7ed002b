// The canvas on a model of 2000 tables and 2000 relationships on one page, measured and routed as a
// loaded document is: a full repaint of a 1920x1080 view at 100 % and at fit-to-page, one drag step
// (mouse move and repaint) with 50 tables selected, the undo of that drag, and the drop of one table onto
// a line (the line sent round it, the step kept for undo), and the edit of one table through its editor
// session (a column renamed, OK) with its undo and redo. Goals: repaint at most 16 ms, drag step and
// drop at most 33 ms, undo of the drag at most 250 ms; the table edit, its undo and its redo at most 20 ms
// each with the repaint, and 100 such steps at most 10 % more memory than the model alone.
//
// `bench_canvas --save-model FILE` only writes the model, for bench/export_image_vs_info.
#include "ModelGenerator.h"

#include "dbms/Schema.h"
#include "diagram/DbConnector.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/TextMeasurer.h"
#include "model/Column.h"
#include "model/DbTable.h"
#include "model/TableEditSession.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>

namespace {

constexpr int kTables = 2000;
constexpr int kRelationships = 2000;
constexpr int kSelected = 50;
const QSize kView(1920, 1080);

void MakeModel(const QString& File) {
    TDbDesigner designer(SchemaRegistry());
    designer.SetSchema(QStringLiteral("POSTGRESQL9"));
    GenerateModel(designer, kTables, 10, kRelationships);
    // 64 tables a row: the page is about as wide as a screen is, so that fit-to-page shows all of it.
    TDesignObjectList& objects = designer.DesignPages()->MainPage()->ObjectList();
    int t = 0;
    for (int i = 0; i < objects.Count(); ++i)
        if (auto* table = dynamic_cast<TDbTable*>(objects.Item(i))) {
            table->SetBoundsRect(QRect((t % 64) * 250, (t / 64) * 300, 200, 240));
            ++t;
        }
    designer.SaveToFile(File);
}

// The model as the program has it after opening the file: loaded, boxes measured, routes drawn.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

struct Fixture {
    std::size_t heapBefore = HeapInUse();
    std::size_t modelBytes = 0;
    QTemporaryDir dir;
    TQtTextMeasurer measurer;
    TDbDesigner designer{SchemaRegistry()};
    std::unique_ptr<TDesignerCanvas> canvas;
    QImage view{kView, QImage::Format_ARGB32_Premultiplied};

    Fixture() {
        const QString file = dir.filePath(QStringLiteral("big.ntm"));
        MakeModel(file);
        designer.LoadFromFile(file);
        canvas = std::make_unique<TDesignerCanvas>(designer, measurer);
        canvas->SetClientSize(kView);
        Paint();
        modelBytes = HeapInUse() - heapBefore;
    }
    void Paint() {
        QPainter painter(&view);
        canvas->PaintTo(painter);
    }
    // The 50 tables at the top left of the page, the part the view shows at 100 %.
    void SelectTables() {
        canvas->UnSelectAll();
        TDesignObjectList& objects = canvas->ActivePage().ObjectList();
        int selected = 0;
        for (int i = 0; i < objects.Count() && selected < kSelected; ++i)
            if (auto* table = dynamic_cast<TDbTable*>(objects.Item(i))) {
                canvas->SelectObject(table, true);
                ++selected;
            }
    }
    QPoint FirstTableCentre() const {
        TDesignObjectList& objects = canvas->ActivePage().ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            if (auto* table = dynamic_cast<TDbTable*>(objects.Item(i)))
                return canvas->PageToClient(table->BoundsRect().center());
        return {};
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Repaint(benchmark::State& state, bool Fit) {
    Fixture& f = Shared();
    f.canvas->UnSelectAll();
    if (Fit)
        f.canvas->ZoomToFit();
    else
        f.canvas->Zoom100();
    f.canvas->SetScrollPosition(QPoint(0, 0));
    for (auto _ : state) {
        f.canvas->Invalidate();
        f.Paint();
    }
    state.counters["zoom"] = f.canvas->ZoomFact();
}

void BM_Repaint100(benchmark::State& state) {
    Repaint(state, false);
}

void BM_RepaintFit(benchmark::State& state) {
    Repaint(state, true);
}

// One mouse move of a drag and the paint it causes.
void BM_DragStep(benchmark::State& state) {
    Fixture& f = Shared();
    f.canvas->Zoom100();
    f.canvas->SetScrollPosition(QPoint(0, 0));
    f.SelectTables();
    const QPoint from = f.FirstTableCentre();
    f.canvas->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        f.canvas->MouseMove(Qt::LeftButton, Qt::NoModifier, from + QPoint(8 + step * 4, 8 + step * 2));
        f.Paint();
    }
    f.canvas->MouseUp(Qt::LeftButton, Qt::NoModifier, from + QPoint(8 + step * 4, 8 + step * 2));
}

// Undo of a drag of 50 tables, with the repaint that shows it; the drag itself is not timed.
void BM_UndoDrag(benchmark::State& state) {
    Fixture& f = Shared();
    f.canvas->Zoom100();
    f.canvas->SetScrollPosition(QPoint(0, 0));
    for (auto _ : state) {
        f.SelectTables();
        const QPoint from = f.FirstTableCentre();
        f.canvas->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        f.canvas->MouseMove(Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 30));
        f.canvas->MouseUp(Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 30));
        if (f.designer.UndoAction() != u"Move") {
            state.SkipWithError("the drag made no undo step");
            break;
        }
        f.Paint();
        QElapsedTimer timer;
        timer.start();
        f.designer.RestoreUndo();
        f.Paint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// The first table of the page and the first line joined to neither end of it, routes around boxes on.
std::pair<TDbTable*, TDbConnector*> TableAndLineApart(Fixture& f) {
    TCanvasSettings settings = f.canvas->Settings();
    settings.RouteAroundBoxes = true;
    f.canvas->SetSettings(settings);
    f.canvas->Zoom100();
    f.canvas->SetScrollPosition(QPoint(0, 0));
    TDesignObjectList& objects = f.canvas->ActivePage().ObjectList();
    TDbTable* table = nullptr;
    TDbConnector* line = nullptr;
    for (int i = 0; i < objects.Count() && (!table || !line); ++i) {
        if (auto* t = dynamic_cast<TDbTable*>(objects.Item(i)); t && !table) table = t;
        if (auto* l = dynamic_cast<TDbConnector*>(objects.Item(i));
            l && table && !line && l->Source() != table && l->Target() != table &&
            l->DrawPoints().Count() >= 2)
            line = l;
    }
    return {table, line};
}

// The drop of one table whose centre was dragged onto the middle of a line it is not joined to: the
// line goes round it in the same step. Only the release is timed; the undo after it is not.
void BM_DropOntoLine(benchmark::State& state) {
    Fixture& f = Shared();
    const auto [table, line] = TableAndLineApart(f);
    if (!table || !line) {
        state.SkipWithError("no table and line");
        return;
    }
    const QPoint middle =
        (line->DrawPoints().Item(0)->XY() + line->DrawPoints().Item(line->DrawPoints().Count() - 1)->XY()) /
        2;
    int rerouted = 0;
    for (auto _ : state) {
        f.canvas->UnSelectAll();
        const QPoint from = f.canvas->PageToClient(table->BoundsRect().center());
        const QPoint to = f.canvas->PageToClient(middle);
        f.canvas->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        f.canvas->MouseMove(Qt::LeftButton, Qt::NoModifier, (from + to) / 2);
        f.canvas->MouseMove(Qt::LeftButton, Qt::NoModifier, to);
        const auto points = [line] {
            std::vector<QPoint> route;
            for (int p = 0; p < line->DrawPoints().Count(); ++p)
                route.push_back(line->DrawPoints().Item(p)->XY());
            return route;
        };
        const std::vector<QPoint> before = points();
        QElapsedTimer timer;
        timer.start();
        f.canvas->MouseUp(Qt::LeftButton, Qt::NoModifier, to);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        rerouted += points() != before;
        f.designer.RestoreUndo();
    }
    state.counters["rerouted"] = rerouted;
}

// One drag step that brings a table over a line it is not joined to, with the repaint: the line is shown
// on its way round the table. Only the step and its repaint are timed.
void BM_DragStepOntoLine(benchmark::State& state) {
    Fixture& f = Shared();
    const auto [table, line] = TableAndLineApart(f);
    if (!table || !line) {
        state.SkipWithError("no table and line");
        return;
    }
    const QPoint middle =
        (line->DrawPoints().Item(0)->XY() + line->DrawPoints().Item(line->DrawPoints().Count() - 1)->XY()) /
        2;
    int shown = 0;
    for (auto _ : state) {
        f.canvas->UnSelectAll();
        const QPoint from = f.canvas->PageToClient(table->BoundsRect().center());
        const QPoint to = f.canvas->PageToClient(middle);
        f.canvas->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        f.canvas->MouseMove(Qt::LeftButton, Qt::NoModifier, (from + to) / 2);
        f.Paint();
        QElapsedTimer timer;
        timer.start();
        f.canvas->MouseMove(Qt::LeftButton, Qt::NoModifier, to);
        f.Paint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        shown += int(f.canvas->DragRoutes().size());
        f.canvas->MouseDown(Qt::RightButton, Qt::NoModifier, to); // no drop: the right button takes it back
        f.canvas->MouseUp(Qt::RightButton, Qt::NoModifier, to);
        f.canvas->MouseUp(Qt::LeftButton, Qt::NoModifier, to);
    }
    state.counters["shown"] = shown;
}

// The first table that is a parent, shown at the top left of the view (found again for each edit: a step
// that keeps the whole model brings back new objects).
TDbTable* ParentTable(Fixture& f) {
    f.canvas->Zoom100();
    f.canvas->SetScrollPosition(QPoint(0, 0));
    TDesignObjectList& objects = f.canvas->ActivePage().ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (auto* t = dynamic_cast<TDbTable*>(objects.Item(i));
            t && !t->TableData()->GetPrimaryKeyRelations().empty())
            return t;
    return nullptr;
}

// The table editor's OK after a column was renamed in its grid: the write-back, the commit and the
// repaint. Opening the edit and typing the name are not timed.
double RenameColumn(Fixture& f, TDbTable& Table, const QString& Name) {
    TDocumentEdit edit(f.designer, QStringLiteral("Edit Table"), TEditScope::Objects);
    f.designer.WillChangeTable(*Table.TableData());
    TTableEditSession session(*Table.TableData());
    session.NameText = Table.TableData()->Name();
    session.RenameColumn(0, Name);
    QElapsedTimer timer;
    timer.start();
    session.Write();
    edit.Commit();
    f.Paint();
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_EditTable(benchmark::State& state) {
    Fixture& f = Shared();
    int n = 0;
    for (auto _ : state)
        state.SetIterationTime(RenameColumn(f, *ParentTable(f), QStringLiteral("RENAMED_%1").arg(++n % 2)));
}

// The undo and the redo of that edit, each with its repaint.
void UndoOrRedo(benchmark::State& state, bool Redo) {
    Fixture& f = Shared();
    int n = 0;
    for (auto _ : state) {
        RenameColumn(f, *ParentTable(f), QStringLiteral("RENAMED_%1").arg(++n % 2));
        if (Redo) f.designer.RestoreUndo();
        QElapsedTimer timer;
        timer.start();
        if (Redo)
            f.designer.RestoreRedo();
        else
            f.designer.RestoreUndo();
        f.Paint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_UndoEditTable(benchmark::State& state) {
    UndoOrRedo(state, false);
}

void BM_RedoEditTable(benchmark::State& state) {
    UndoOrRedo(state, true);
}

// What 100 steps of that edit hold, against what the model holds.
void BM_UndoMemory100(benchmark::State& state) {
    Fixture& f = Shared();
    double ratio = 0;
    for (auto _ : state) {
        f.designer.ClearUndoList();
        malloc_trim(0);
        const std::size_t before = HeapInUse();
        for (int i = 0; i < 100; ++i)
            RenameColumn(f, *ParentTable(f), QStringLiteral("RENAMED_%1").arg(i));
        ratio = double(HeapInUse() - before) / double(f.modelBytes);
    }
    state.counters["model_MB"] = double(f.modelBytes) / 1e6;
    state.counters["steps_vs_model"] = ratio;
}

} // namespace

BENCHMARK(BM_EditTable)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(BM_UndoEditTable)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(BM_RedoEditTable)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();
BENCHMARK(BM_UndoMemory100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Repaint100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDrag)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_DropOntoLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_DragStepOntoLine)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
    if (argc == 3 && std::strcmp(argv[1], "--save-model") == 0) {
        MakeModel(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
