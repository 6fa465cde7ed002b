// A model of 1000 tables with 10 columns each and 1000 relationships: load, save, undo snapshot
// (GetModelXML) and restore (SetModelXML), and `xmllint --noout` on the same file. Goals: snapshot at
// most 50 ms, restore at most 200 ms, load at most twice xmllint's time.
#include "ModelGenerator.h"
#include "Xmllint.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString file;
    TDbDesigner designer{SchemaRegistry()};
    Fixture() : file(dir.filePath(QStringLiteral("big.ntm"))) {
        SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        designer.SetSchema(QStringLiteral("POSTGRESQL9"));
        GenerateModel(designer, 1000, 10, 1000);
        designer.SaveToFile(file);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_Snapshot(benchmark::State& state) {
    TDbDesigner& designer = Shared().designer; // the model is built before the clock runs
    designer.GetModelXML();
    for (auto _ : state)
        benchmark::DoNotOptimize(designer.GetModelXML().size());
}

void BM_Restore(benchmark::State& state) {
    const QString xml = Shared().designer.GetModelXML();
    for (auto _ : state)
        Shared().designer.RestoreXML(0, xml);
    state.counters["MB"] = double(xml.size()) / 1e6;
}

void BM_Save(benchmark::State& state) {
    const QString out = Shared().dir.filePath(QStringLiteral("saved.ntm"));
    for (auto _ : state)
        Shared().designer.SaveToFile(out);
    state.counters["MB"] = double(QFileInfo(out).size()) / 1e6;
}

void BM_Load(benchmark::State& state) {
    TDbDesigner designer(SchemaRegistry());
    for (auto _ : state)
        designer.LoadFromFile(Shared().file);
}

void BM_Xmllint(benchmark::State& state) {
    TimeXmllint(state, Shared().file);
}

} // namespace

BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Xmllint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
