/*
 * Stores rowset answers as JSON and gives them back for matching requests. Load and Save convert
 * between TRowsetRecording and the file layout, turning each value to and from JSON. Find matches
 * on the request key plus a text form of the binds. Three sources build on this: TRecordingSource
 * runs each request live and appends the answer, TReplaySource answers only from a recording, and
 * TSplitSource sends each request to one of two sources depending on its key prefix.
 */
#include "RowsetRecording.h"

#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only small integers, floats and booleans become JSON numbers or booleans. Every other type,
// including 64-bit integers, is written as VariantText.
QJsonValue ToJson(const QVariant& Value) {
    if (Value.isNull()) return QJsonValue::Null;
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return Value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Value.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
        return Value.toDouble();
    default:
        // Longer integers and decimals stay exact as text.
        return VariantText(Value);
    }
}

QVariant FromJson(const QJsonValue& Value) {
    switch (Value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return Value.toBool();
    case QJsonValue::Double: {
        const double d = Value.toDouble();
        // A whole-valued double comes back as qint64, so 42.0 is read as 42 while 2.5 stays a
        // double. A value written as text comes back as a string.
        if (d == double(qint64(d))) return qint64(d);
        return d;
    }
    default:
        return Value.toVariant();
    }
}

// Binds are compared by text and joined with the unit separator 0x1f. An int 5 and a string "5"
// therefore give the same key, and a recorded 5 that is read back as qint64 still matches a live
// int 5. A null becomes "<null>".
QString BindsKey(const QVariantList& Binds) {
    QStringList parts;
    for (const QVariant& b : Binds)
        parts << (b.isNull() ? QStringLiteral("<null>") : VariantText(b));
    return parts.join(u'\x1f');
}

} // namespace

TRowsetRecording TRowsetRecording::Load(const QString& FileName) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(ReadTextFile(FileName).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw EntivaError(
            QStringLiteral("The recording \"%1\" is not valid JSON: %2").arg(FileName, error.errorString()));
    TRowsetRecording recording;
    recording.FSystem = document[QStringLiteral("system")].toString();
    // Missing "queries", "binds", "fields" or "rows" arrays read as empty, so the smallest
    // recording is just an object.
    for (const QJsonValue& q : document[QStringLiteral("queries")].toArray()) {
        TEntry entry;
        entry.Request.Key = q[QStringLiteral("key")].toString();
        entry.Request.Text = q[QStringLiteral("sql")].toString();
        for (const QJsonValue& b : q[QStringLiteral("binds")].toArray())
            entry.Request.Binds << FromJson(b);
        for (const QJsonValue& f : q[QStringLiteral("fields")].toArray())
            entry.Rowset.Fields << f.toString();
        for (const QJsonValue& r : q[QStringLiteral("rows")].toArray()) {
            const QJsonArray cells = r.toArray();
            // Every row must have exactly one value per field. A recording whose second row has 3
            // values for 4 fields is rejected as a whole.
            if (cells.size() != entry.Rowset.Fields.size())
                throw EntivaError(
                    QStringLiteral("The recording \"%1\": a row of %2 has %3 values for %4 fields")
                        .arg(FileName, entry.Request.Key)
                        .arg(cells.size())
                        .arg(entry.Rowset.Fields.size()));
            QVariantList row;
            for (const QJsonValue& c : cells)
                row << FromJson(c);
            entry.Rowset.Rows.push_back(std::move(row));
        }
        recording.FEntries.push_back(std::move(entry));
    }
    return recording;
}

void TRowsetRecording::Save(const QString& FileName) const {
    QJsonArray queries;
    for (const TEntry& e : FEntries) {
        QJsonArray binds;
        for (const QVariant& b : e.Request.Binds)
            binds.append(ToJson(b));
        QJsonArray rows;
        for (const QVariantList& row : e.Rowset.Rows) {
            QJsonArray cells;
            for (const QVariant& v : row)
                cells.append(ToJson(v));
            rows.append(cells);
        }
        queries.append(QJsonObject{{"key", e.Request.Key},
                                   {"binds", binds},
                                   {"sql", e.Request.Text},
                                   {"fields", QJsonArray::fromStringList(e.Rowset.Fields)},
                                   {"rows", rows}});
    }
    WriteTextFile(FileName,
                  QString::fromUtf8(QJsonDocument(QJsonObject{{"system", FSystem}, {"queries", queries}})
                                        .toJson(QJsonDocument::Indented)));
}

void TRowsetRecording::Add(const TRowsetRequest& Request, const TRowset& Rowset) {
    // Entries are appended without checking for duplicates, and Find returns the earliest match.
    FEntries.push_back({Request, Rowset});
}

const TRowset* TRowsetRecording::Find(const TRowsetRequest& Request) const {
    const QString binds = BindsKey(Request.Binds);
    // Linear scan that rebuilds each entry's bind key on every call. The first entry with an equal
    // key and equal bind text wins.
    for (const TEntry& e : FEntries)
        if (e.Request.Key == Request.Key && BindsKey(e.Request.Binds) == binds) return &e.Rowset;
    return nullptr;
}

TRowset TRecordingSource::Open(const TRowsetRequest& Request) {
    // If the live source throws, nothing is recorded, so a recording holds only answers that
    // succeeded.
    TRowset rowset = FLive.Open(Request);
    FInto.Add(Request, rowset);
    return rowset;
}

TRowset TReplaySource::Open(const TRowsetRequest& Request) {
    // The request is kept before the lookup, so Requests() also lists the requests that had no
    // answer.
    FRequests.push_back(Request);
    if (const TRowset* rowset = FRecording.Find(Request)) return *rowset;
    throw EntivaError(
        QStringLiteral("The recording holds no answer for the catalog query %1 with the values (%2)")
            .arg(Request.Key, BindsKey(Request.Binds).replace(u'\x1f', QStringLiteral(", "))));
}

TRowset TSplitSource::Open(const TRowsetRequest& Request) {
    // Prefixes are tried in order and the first match decides. With no prefixes, every request
    // goes to FSecond.
    for (const QString& prefix : FPrefixes)
        if (Request.Key.startsWith(prefix)) return FFirst.Open(Request);
    return FSecond.Open(Request);
}
