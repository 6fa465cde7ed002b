// Validation against generation of one model of 2000 tables (10 columns each) and 2000 relationships,
// for PostgreSQL. Goal: validate takes at most twice as long as generating the create and drop scripts.
#include "ModelGenerator.h"

#include "checks/ModelValidation.h"
#include "checks/Validate.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/UnitConfig.h"
#include "sqlgen/Scripter.h"

#include <benchmark/benchmark.h>

namespace {

TDbDesigner& BigModel() {
    // Built once on first use and never deleted, so both benchmarks share one model and its
    // building stays outside their timed loops; the schemas are loaded before the designer is
    // created from the registry.
    static TDbDesigner* designer = [] {
        SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        auto* d = new TDbDesigner(SchemaRegistry());
        d->SetSchema(QStringLiteral("POSTGRESQL9"));
        GenerateModel(*d, 2000, 10, 2000);
        return d;
    }();
    return *designer;
}

void BM_Generate2000(benchmark::State& state) {
    TDbDesigner& designer = BigModel();
    const TGenerateDatabaseConfig options;
    for (auto _ : state) {
        // A fresh scripter each iteration, so no generated script carries over between runs.
        TScripter scripter(designer, options);
        scripter.SelectPage(*designer.DesignPages()->MainPage());
        scripter.Generate();
        // Using both sizes keeps the generated scripts from being optimised away.
        benchmark::DoNotOptimize(scripter.CreateSQL().size() + scripter.DropSQL().size());
    }
}

void BM_Validate2000(benchmark::State& state) {
    TDbDesigner& designer = BigModel();
    int messages = 0;
    for (auto _ : state) {
        // A new writer per iteration keeps messages from piling up; the counter reports the last
        // run's count.
        TValidate writer;
        ValidateObjects(designer, writer);
        messages = int(writer.Items().size());
    }
    state.counters["messages"] = messages;
}

} // namespace

BENCHMARK(BM_Generate2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Validate2000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
