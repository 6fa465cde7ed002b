// Writes a generated document of about 50 MB with the XML tree, loads it back, and times
// `xmllint --noout` on the same file for comparison. Goals: load at most twice xmllint's time,
// write at most the load's time.
#include "Xmllint.h"
#include "foundation/XML.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A model-shaped tree: tables with columns, their properties and comments that need escaping.
void BuildDocument(TXMLDocument& doc, int tables) {
    TXMLNode* list = doc.Root()->AddChild(QStringLiteral("TABLES"));
    for (int t = 0; t < tables; ++t) {
        TXMLNode* table = list->AddChild(QStringLiteral("TABLE"));
        table->WriteInteger(QStringLiteral("ID"), t);
        table->WriteString(QStringLiteral("NAME"), QStringLiteral("table_%1").arg(t));
        // The comment holds a double quote, <, ' and &, so every table exercises escaping of all
        // of them.
        table->WriteString(QStringLiteral("COMMENTS"),
                           QStringLiteral("Rows of table %1 where \"a\" < 'b' & c").arg(t));
        TXMLNode* columns = table->AddChild(QStringLiteral("COLUMNS"));
        for (int c = 0; c < 20; ++c) {
            TXMLNode* column = columns->AddChild(QStringLiteral("COLUMN"));
            column->WriteString(QStringLiteral("NAME"), QStringLiteral("column_%1").arg(c));
            column->WriteString(QStringLiteral("TYPE"), QStringLiteral("VARCHAR"));
            TXMLNode* props = column->AddChild(QStringLiteral("PROPERTIES"));
            props->WriteInteger(QStringLiteral("LENGTH"), 50 + c);
            // An empty value here and an empty child below cover the writer's empty cases.
            props->WriteString(QStringLiteral("DEFAULT"), QString());
            column->WriteString(QStringLiteral("DESCRIPTION"),
                                QStringLiteral("Column %1 of table %2").arg(c).arg(t));
            column->WriteBoolean(QStringLiteral("PRIMARYKEY"), c == 0);
            column->WriteBoolean(QStringLiteral("REQUIRED"), c < 3);
            column->AddChild(QStringLiteral("EMPTY"));
        }
    }
}

struct Fixture {
    QTemporaryDir dir;
    QString file;
    // dir is declared before file, so the directory exists when its path is taken in the
    // initialiser; the document is built and saved once here, and the directory is removed with
    // the fixture.
    Fixture() : file(dir.filePath(QStringLiteral("big.xml"))) {
        TXMLDocument doc(QStringLiteral("ENTIVA"));
        BuildDocument(doc, 9600);
        doc.SaveToFile(file);
    }
};

Fixture& Shared() {
    // Built on the first call; in the registered order that call is BM_Write's, made before any
    // timed loop.
    static Fixture fixture;
    return fixture;
}

void BM_Write(benchmark::State& state) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    // The tree is loaded once and each iteration saves it over the shared file, so BM_Load and
    // xmllint read what was last written.
    doc.LoadFromFile(Shared().file);
    for (auto _ : state)
        doc.SaveToFile(Shared().file);
    // File size after the last save, in megabytes of 10^6 bytes.
    state.counters["MB"] = double(QFileInfo(Shared().file).size()) / 1e6;
}

void BM_Load(benchmark::State& state) {
    for (auto _ : state) {
        TXMLDocument doc(QStringLiteral("ENTIVA"));
        doc.LoadFromFile(Shared().file);
        // Reading the root's child count keeps the loaded tree in use.
        benchmark::DoNotOptimize(doc.Root()->Count());
    }
}

void BM_Xmllint(benchmark::State& state) {
    TimeXmllint(state, Shared().file);
}

} // namespace

BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(3);
// Real time, as xmllint runs in a child process whose CPU time the benchmark process does not
// count.
BENCHMARK(BM_Xmllint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
