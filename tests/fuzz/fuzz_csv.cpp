// Feeds arbitrary bytes to the column and key file reader: every text splits into records, and the
// records written again (each field quoted) read back as the same fields.
#include "exchange/TextDataSet.h"
#include "foundation/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TTextDataSet read;
    read.SetText(DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    if (read.FieldNames().isEmpty()) return 0;
    const auto line = [](const QStringList& Fields) {
        QStringList quoted;
        for (const QString& field : Fields)
            quoted << CsvQuoted(field);
        return CsvLine(quoted);
    };
    QString text = line(read.FieldNames());
    for (int i = 0; i < read.RecordCount(); ++i)
        text += line(read.Record(i).Fields);
    TTextDataSet again;
    again.SetText(text);
    if (again.FieldNames() != read.FieldNames() || again.RecordCount() != read.RecordCount()) std::abort();
    for (int i = 0; i < read.RecordCount(); ++i)
        if (again.Record(i).Fields != read.Record(i).Fields) std::abort();
    return 0;
}
