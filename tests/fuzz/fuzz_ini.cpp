// Feeds arbitrary text to the INI reader and to the data type section that schema files hold.
#include "dbms/DataTypeDefs.h"
#include "foundation/Errors.h"
#include "foundation/NTMIni.h"
#include "foundation/TextFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TNTMIni ini;
    ini.SetText(DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    TNTMIni again;
    again.SetText(ini.GetText());
    try {
        TDataTypeDefs defs;
        defs.ReadConfig(ini);
        defs.WriteConfig(again);
    } catch (const EntivaError&) {
    }
    return 0;
}
