// Feeds arbitrary text to the data type definition line parser and the template expansion.
#include "dbms/DataTypeDefs.h"
#include "foundation/Errors.h"

#include <cstddef>
#include <cstdint>

// Decodes the bytes as UTF-8, builds a definition, rebuilds another from its AsTemplate text and
// formats the default values as script; separately expands the text as a script with one value,
// X=1. EntivaError counts as a correct rejection; any other failure is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const TDataTypeDef def(text);
        const TDataTypeDef again(def.AsTemplate());
        TInputFieldValues values;
        def.FInputFields.GetDefaultValues(values);
        def.Format(values, TFormatType::ftScript);
    } catch (const EntivaError&) {
    }
    try {
        TInputFieldValues values;
        values.Add(QStringLiteral("X"), QStringLiteral("1"));
        ParseScript(text, values, false);
    } catch (const EntivaError&) {
    }
    return 0;
}
