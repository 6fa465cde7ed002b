// Feeds arbitrary text to the XML parser, and writes back whatever it accepted.
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "foundation/XML.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TXMLDocument doc(QStringLiteral("ROOT"));
    try {
        doc.SetXML(DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
        TXMLDocument again(QStringLiteral("ROOT"));
        again.SetXML(doc.GetXML());
    } catch (const EntivaError&) {
    }
    return 0;
}
