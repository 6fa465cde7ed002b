// Loads whole model documents: the text is parsed and read into a document (TDbDesigner::SetModelXML),
// which is saved as a model file, loaded from it and saved again; the two files must be the same.
// Build and run, seeded with the example models, inputs up to 4 MB (a scratch folder in memory keeps
// the saves fast):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DENTIVA_FUZZ=ON -DENTIVA_BUILD_TESTS=OFF \
//     -DENTIVA_BUILD_BENCH=OFF && cmake --build build-fuzz --target fuzz_model
//   mkdir -p corpus && TMPDIR=/dev/shm build-fuzz/tests/fuzz/fuzz_model -max_len=4194304 corpus data/examples
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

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

[[noreturn]] void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz_model: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir scratch;
    static const QString first = scratch.filePath(QStringLiteral("first.ntm"));
    static const QString second = scratch.filePath(QStringLiteral("second.ntm"));

    TDbDesigner designer(Schemas());
    try {
        designer.SetModelXML(DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    } catch (const EntivaError&) {
        return 0;
    }
    // A document that was read must save and read back as it was.
    try {
        designer.SaveToFile(first);
        TDbDesigner again(Schemas());
        again.LoadFromFile(first);
        again.SaveToFile(second);
    } catch (const EntivaError& e) {
        Fail("a document that was read does not save and load back", e.message());
    }
    const QByteArray saved = ReadFileBytes(first);
    const QByteArray resaved = ReadFileBytes(second);
    if (saved != resaved) {
        qsizetype at = 0;
        while (at < saved.size() && at < resaved.size() && saved[at] == resaved[at])
            ++at;
        Fail("saving the document loaded from a saved file gives another file",
             QStringLiteral("first difference at byte %1: \"%2\" against \"%3\"")
                 .arg(at)
                 .arg(QString::fromUtf8(saved.mid(at, 80)), QString::fromUtf8(resaved.mid(at, 80))));
    }
    return 0;
}
