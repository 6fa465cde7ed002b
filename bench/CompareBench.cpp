// The comparison of a generated model of 2000 tables (10 columns each, 2000 relationships) for
// PostgreSQL with a copy of itself changed a little (columns changed, added and dropped, tables missing
// on either side), and the alter script of every difference. The goal for the comparison with a
// database of that model is 2x the time of pg_dump -s; this is the model-against-model part of it.
#include "ModelGenerator.h"

#include "compare/CompareObjectList.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "model/Column.h"
#include "model/DbTable.h"

#include <benchmark/benchmark.h>

namespace {

// Every 100th table loses its last column, every 100th (shifted) gets a column longer, every 500th is
// missing; one table more.
void ChangeALittle(TDbDesigner& Designer) {
    TDocumentEdit edit(Designer, QStringLiteral("Change"));
    TDesignPage& page = *Designer.DesignPages()->MainPage();
    const auto tables = page.GetTables();
    std::vector<TDesignObject*> missing;
    for (size_t i = 0; i < tables.size(); ++i) {
        TTableData& table = *static_cast<TDbTable*>(tables[i].second)->TableData();
        if (i % 100 == 0) {
            TColumn* last = table.Columns()->Item(table.Columns()->Count() - 1);
            if (!last->PrimaryKey() && !last->ForeignKey()) {
                table.RemoveColumn(*last);
                table.Columns()->Delete(last);
            }
        }
        if (i % 100 == 50)
            table.Columns()->CreateColumn(QStringLiteral("EXTRA"))->SetDataTypeDef(QStringLiteral("TEXT"));
        if (i % 500 == 250) missing.push_back(tables[i].second);
    }
    page.DeleteObjects(missing, true);
    auto* added = page.ObjectList().CreateObject<TDbTable>();
    added->GenerateObjectID();
    added->SetName(QStringLiteral("ADDED_TABLE"));
    edit.Commit();
}

void BM_CompareModels(benchmark::State& state) {
    SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
    TDbDesigner model(SchemaRegistry());
    model.SetSchema(QStringLiteral("POSTGRESQL9"));
    GenerateModel(model, 2000, 10, 2000);
    TDbDesigner other(SchemaRegistry());
    other.LoadFromXML(model.GetModelXML());
    ChangeALittle(other);
    int items = 0;
    qsizetype size = 0;
    for (auto _ : state) {
        TCompareObjectList list(model, other);
        list.Compare(false);
        list.CheckAll();
        QString script;
        list.GetAlterScript(script);
        items = list.Count();
        size = script.size();
    }
    state.counters["items"] = items;
    state.counters["chars"] = double(size);
}

} // namespace

BENCHMARK(BM_CompareModels)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
