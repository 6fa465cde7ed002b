// Feeds arbitrary text to the script splitter with each dialect, terminator and comment setting: every
// statement it gives back is a trimmed, non-empty piece of the input (less cut comments).
#include "database/ScriptStatements.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TScriptDialect dialect;
    dialect.BackslashEscapes = flags & 1;
    dialect.DollarQuotes = flags & 2;
    dialect.BracketNames = flags & 4;
    dialect.TriggerBlocks = flags & 8;
    dialect.RemoveComments = flags & 16;
    dialect.Terminator = flags & 32 ? QStringLiteral("GO") : QStringLiteral(";");
    for (const QString& statement : SplitScriptStatements(script, dialect))
        if (statement.isEmpty() || statement != statement.trimmed()) std::abort();
    return 0;
}
