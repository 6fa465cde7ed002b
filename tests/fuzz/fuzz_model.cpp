// Loads whole model documents: the text is parsed and read into a document (TDbDesigner::SetModelXML),
// which is saved as a model file, loaded from it and saved again; the two files must be the same
// (ModelRoundTrip.h). scripts/fuzz builds this target and runs it with a seed corpus of every example,
// corpus-derived model and test fixture; what it finds goes to tests/fuzz/regressions, which a unit
// test runs on every build.
#include "ModelRoundTrip.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const TSchemaRegistry& Schemas() {
    static const TSchemaRegistry registry = [] {
        TSchemaRegistry r;
        r.LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        return r;
    }();
    return registry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir scratch;
    const std::optional<QString> problem = ModelRoundTripProblem(
        Schemas(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), scratch.path());
    if (problem) {
        std::fprintf(stderr, "fuzz_model: %s\n", qPrintable(*problem));
        std::abort();
    }
    return 0;
}
