// The version archive (see Archive.h).
#include "Archive.h"

#include "diagram/DbDesigner.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"
#include "foundation/XML.h"
#include "model/Model.h"

#include <QDir>
#include <QLocale>
#include <QtEndian>
#include <algorithm>

namespace {

// The message for input that is shorter than four bytes or does not start with the archive's magic
// number.
const QString kInvalidFormat = QStringLiteral("Invalid archive file format.");
// The smallest entry: four empty sized strings and the model format version.
constexpr qsizetype kMinEntrySize = 5 * 4;

// Reads the archive's fields in order; every length is checked against the bytes left.
class TArchiveReader {
public:
    // Keeps a reference to ABytes, so the array must outlive the reader; reading starts at the
    // first byte.
    explicit TArchiveReader(const QByteArray& ABytes) : FBytes(ABytes) {}

    // Need runs before the bytes are read, so a file that ends inside a number raises the damage
    // error instead of reading past the end.
    qint32 Int32() {
        Need(4, QStringLiteral("the file ends early"));
        const qint32 value = qFromLittleEndian<qint32>(FBytes.constData() + FPos);
        FPos += 4;
        return value;
    }

    // A sized string is an Int32 byte count followed by that many UTF-8 bytes. For example, 03 00
    // 00 00 'a' 'b' 'c' gives "abc" and moves the position on by seven bytes.
    QString String() {
        const qint32 length = Int32();
        // This check has to come before Need: a negative Count is never greater than Left(), so
        // Need alone would let it through.
        if (length < 0) Damaged(QStringLiteral("a text has a negative length"));
        Need(length, QStringLiteral("a text runs past the end of the file"));
        const QString text = QString::fromUtf8(FBytes.constData() + FPos, length);
        FPos += length;
        return text;
    }

    // Left() can never go below zero, because every move of FPos is checked by Need first.
    qsizetype Left() const { return FBytes.size() - FPos; }

    // Every damage case in this file raises its error through this function, so all of them share
    // the wording "The archive is damaged: ...".
    [[noreturn]] static void Damaged(const QString& Why) {
        throw EntivaError(QStringLiteral("The archive is damaged: %1.").arg(Why));
    }

private:
    void Need(qsizetype Count, const QString& Why) const {
        if (Count > Left()) Damaged(Why);
    }

    const QByteArray& FBytes;
    qsizetype FPos = 0;
};

// The writer appends the fields in the same order and encoding that TArchiveReader reads them
// back.
class TArchiveWriter {
public:
    // The value is written little-endian whatever the host's byte order, to match
    // qFromLittleEndian in the reader.
    void Int32(qint32 Value) {
        char bytes[4];
        qToLittleEndian(Value, bytes);
        FBytes.append(bytes, 4);
    }
    // The stored count is the number of UTF-8 bytes, not the number of QChars: "é" is one QChar
    // but is written with a count of 2.
    void String(const QString& Text) {
        const QByteArray utf8 = Text.toUtf8();
        Int32(qint32(utf8.size()));
        FBytes.append(utf8);
    }
    QByteArray FBytes;
};

} // namespace

// The date is read from fixed positions: digits 0–3 are the year, 4–5 the month and 6–7 the day.
// If FDate has only four characters, mid gives empty text for the month and day, toInt fails on
// it, and the date falls on the first of January of that year.
std::optional<QDate> TArchive::Date() const {
    const auto part = [this](int From, int Length, int Default) {
        bool ok = false;
        const int value = FDate.mid(From, Length).toInt(&ok);
        return ok ? value : Default;
    };
    // QDate builds an invalid date from parts out of range, such as month 13; isValid catches this
    // below.
    const QDate date(part(0, 4, 2000), part(4, 2, 1), part(6, 2, 1));
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString TArchive::DateText() const {
    const std::optional<QDate> date = Date();
    return date ? QLocale().toString(*date, QLocale::ShortFormat) : FDate;
}

// The schema identifier is fixed here. It decides whether a loaded archive belongs to this model,
// and it is written into every file that is saved.
TArchiveList::TArchiveList(QString ASchemaID) : FSchemaID(std::move(ASchemaID)) {}

// Clear also empties FForeignSchemaID, so a list that once loaded another schema's archive can be
// saved again after a later load succeeds.
void TArchiveList::Clear() {
    FList.clear();
    FForeignSchemaID.clear();
}

// The entry is found by pointer identity, with a linear search.
int TArchiveList::IndexOf(const TArchive* Entry) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == Entry) return int(i);
    return -1;
}

// The list takes ownership; the pointer returned stays valid while the entry remains in the list.
TArchive* TArchiveList::Add(std::unique_ptr<TArchive> Entry) {
    FList.push_back(std::move(Entry));
    return FList.back().get();
}

void TArchiveList::Insert(int Index, std::unique_ptr<TArchive> Entry) {
    // The index is clamped to [0, Count()]. With three entries, Insert(99, e) appends e as the
    // fourth entry, and Insert(-1, e) puts it first.
    FList.insert(FList.begin() + std::clamp(Index, 0, Count()), std::move(Entry));
}

std::unique_ptr<TArchive> TArchiveList::Remove(TArchive* Entry) {
    const int index = IndexOf(Entry);
    // An entry that is not in the list gives nullptr, and the list is left unchanged.
    if (index < 0) return nullptr;
    std::unique_ptr<TArchive> taken = std::move(FList[size_t(index)]);
    FList.erase(FList.begin() + index);
    return taken;
}

void TArchiveList::LoadFromFile(const QString& FileName) {
    // Clear runs first, and LoadFromBytes only fills FList at its very end, so every error leaves
    // the list empty. The catch adds the file name, in native separators, to the front of the
    // message.
    Clear();
    try {
        LoadFromBytes(ReadFileBytes(FileName));
    } catch (const EntivaError& e) {
        throw EntivaError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(FileName), e.message()));
    }
}

void TArchiveList::LoadFromBytes(const QByteArray& Bytes) {
    Clear();
    // Entries are read into a local vector and moved into FList only once the whole input has
    // passed every check.
    TArchiveReader reader(Bytes);
    // The size check short-circuits before Int32 is called, so input too short to hold the magic
    // number reports an invalid format, not damage.
    if (Bytes.size() < 4 || quint32(reader.Int32()) != Magic) throw EntivaError(kInvalidFormat);
    reader.Int32(); // the archive format version: every version so far has this layout
    const QString schemaID = reader.String();
    const qint32 count = reader.Int32();
    if (count < 0) TArchiveReader::Damaged(QStringLiteral("the number of entries is negative"));
    // Each entry needs at least 20 bytes, so a count too large for the bytes left is refused
    // before the loop starts. For example, 100 bytes left allow at most 5 entries, so a count of 6
    // is refused.
    if (count > reader.Left() / kMinEntrySize)
        TArchiveReader::Damaged(QStringLiteral("it counts more entries than the file can hold"));
    std::vector<std::unique_ptr<TArchive>> entries;
    for (qint32 i = 0; i < count; ++i) {
        auto entry = std::make_unique<TArchive>();
        entry->FDate = reader.String();
        entry->FVersion = reader.String();
        entry->FDescription = reader.String();
        entry->FModelData = reader.String();
        entry->FModelVersion = reader.Int32();
        entries.push_back(std::move(entry));
    }
    // If bytes remain after the counted entries, the count does not match the data.
    if (reader.Left() != 0) TArchiveReader::Damaged(QStringLiteral("data follows the last entry"));
    if (!SameText(schemaID, FSchemaID)) {
        // Another system's revisions: listed as none, and kept whole on disk.
        FForeignSchemaID = schemaID.isEmpty() ? QStringLiteral("(none)") : schemaID;
        // The entries just read are dropped. FList stays empty, and the FForeignSchemaID set above
        // makes SaveToFile refuse to write.
        return;
    }
    FList = std::move(entries);
}

QByteArray TArchiveList::ToBytes() const {
    TArchiveWriter writer;
    // The fields are written in exactly the order LoadFromBytes reads them, and the format version
    // written is always the current FormatVersion.
    writer.Int32(qint32(Magic));
    writer.Int32(FormatVersion);
    writer.String(FSchemaID);
    writer.Int32(qint32(FList.size()));
    for (const auto& entry : FList) {
        writer.String(entry->FDate);
        writer.String(entry->FVersion);
        writer.String(entry->FDescription);
        writer.String(entry->FModelData);
        writer.Int32(entry->FModelVersion);
    }
    return writer.FBytes;
}

void TArchiveList::SaveToFile(const QString& FileName) const {
    // The refusal comes before anything is written, so the other schema's file stays as it is on
    // disk.
    if (!FForeignSchemaID.isEmpty())
        throw EntivaError(
            QStringLiteral("The archive \"%1\" holds versions of a model for %2, not for %3; it is "
                           "left as it is. Move it aside to archive this model.")
                .arg(QDir::toNativeSeparators(FileName), FForeignSchemaID, FSchemaID));
    WriteBytesFile(FileName, ToBytes());
}

std::unique_ptr<TArchive> ArchiveOf(TDbDesigner& Document, QDate Date) {
    auto entry = std::make_unique<TArchive>();
    const QDate& today = Date;
    // Each part is zero-padded to eight digits in total, the layout that TArchive::Date reads
    // back.
    entry->FDate = QStringLiteral("%1%2%3")
                       .arg(today.year(), 4, 10, QLatin1Char('0'))
                       .arg(today.month(), 2, 10, QLatin1Char('0'))
                       .arg(today.day(), 2, 10, QLatin1Char('0'));
    entry->FVersion = Document.Model()->FVersion;
    entry->FModelData = Document.GetModelXML();
    // The entry is stamped with the current format version, which is the only version RevisionXML
    // accepts.
    entry->FModelVersion = TDbDesigner::CurrentFormatVersion;
    return entry;
}

namespace {

// The entry's model text, refused when this program cannot read its format version.
QString RevisionXML(const TArchive& Entry) {
    // The first test reports an entry from a newer program. The second refuses every other
    // mismatch, so only the exact current format version gets through.
    if (Entry.FModelVersion > TDbDesigner::CurrentFormatVersion)
        throw EntivaError(
            QStringLiteral(
                "The version \"%1\" is created with a newer version of Entiva (format version %2).")
                .arg(Entry.FVersion)
                .arg(Entry.FModelVersion));
    if (Entry.FModelVersion != TDbDesigner::CurrentFormatVersion)
        throw EntivaError(
            QStringLiteral("The version \"%1\" has format version %2, which this version of Entiva "
                           "cannot convert; it reads format version %3.")
                .arg(Entry.FVersion)
                .arg(Entry.FModelVersion)
                .arg(TDbDesigner::CurrentFormatVersion));
    return Entry.FModelData;
}

} // namespace

void LoadRevision(TDbDesigner& Document, const TArchive& Entry) {
    // The document is replaced directly, with no undo step; a refused entry throws before the
    // document is touched.
    Document.LoadFromXML(RevisionXML(Entry));
}

void RestoreRevision(TDbDesigner& Document, const TArchive& Entry) {
    // The XML is checked before the edit is opened, so a refused entry throws without starting an
    // undo step.
    const QString xml = RevisionXML(Entry);
    TDocumentEdit edit(Document, QStringLiteral("Restore Version"));
    Document.SetModelXML(xml);
    // Commit turns the SetModelXML change into the single undo step "Restore Version".
    edit.Commit();
}
