// Load, save, load is a fixed point for every model that loads: a text read into a document is saved,
// that file is loaded and saved again, and the two files are the same. Shared by the whole-model fuzz
// target and the unit test that runs the examples, the fixtures and the fuzzer's regression files.
#pragma once

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What goes wrong when Data, read as a model, is saved and read back; none when the text is no model
// (a read error is the right answer to it) or when the second save equals the first. Folder takes
// the two files.
inline std::optional<QString> ModelRoundTripProblem(const TSchemaRegistry& Schemas, const QByteArray& Data,
                                                    const QString& Folder) {
    const QString first = Folder + QStringLiteral("/first.ntm");
    const QString second = Folder + QStringLiteral("/second.ntm");
    TDbDesigner designer(Schemas);
    try {
        designer.SetModelXML(DecodeText(Data));
    } catch (const EntivaError&) {
        return std::nullopt;
    }
    try {
        designer.SaveToFile(first);
        TDbDesigner again(Schemas);
        again.LoadFromFile(first);
        again.SaveToFile(second);
    } catch (const EntivaError& e) {
        return QStringLiteral("a document that was read does not save and load back: %1").arg(e.message());
    }
    const QByteArray saved = ReadFileBytes(first);
    const QByteArray resaved = ReadFileBytes(second);
    if (saved == resaved) return std::nullopt;
    qsizetype at = 0;
    while (at < saved.size() && at < resaved.size() && saved[at] == resaved[at])
        ++at;
    return QStringLiteral("saving the document loaded from a saved file gives another file; first difference "
                          "at byte %1: \"%2\" against \"%3\"")
        .arg(at)
        .arg(QString::fromUtf8(saved.mid(at, 80)), QString::fromUtf8(resaved.mid(at, 80)));
}
