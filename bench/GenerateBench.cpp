// The create and drop scripts of a generated model of 1000 tables with 10 columns each and 1000
// relationships, for PostgreSQL. Goal: at most 200 ms.
#include "ModelGenerator.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/UnitConfig.h"
#include "sqlgen/Scripter.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GenerateScript(benchmark::State& state) {
    SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
    TDbDesigner designer(SchemaRegistry());
    designer.SetSchema(QStringLiteral("POSTGRESQL9"));
    GenerateModel(designer, 1000, 10, 1000);
    const TGenerateDatabaseConfig options;
    qsizetype size = 0;
    for (auto _ : state) {
        TScripter scripter(designer, options);
        scripter.SelectPage(*designer.DesignPages()->MainPage());
        scripter.Generate();
        size = scripter.CreateSQL().size() + scripter.DropSQL().size();
    }
    state.counters["chars"] = double(size);
}

} // namespace

BENCHMARK(BM_GenerateScript)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
