// Feeds arbitrary bytes to the version archive reader: it loads them or raises, never reading past the
// bytes nor allocating beyond what they can hold; what loads is written out again.
#include "exchange/Archive.h"
#include "foundation/Errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TArchiveList list(QStringLiteral("SQLITE3"));
    try {
        list.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EntivaError&) {
        return 0;
    }
    TArchiveList again(QStringLiteral("SQLITE3"));
    again.LoadFromBytes(list.ToBytes());
    return 0;
}
