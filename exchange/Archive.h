// The version archive of a model: named snapshots of the whole model kept in a binary file beside it
// (X.nta for X.ntm). The file is little-endian: magic 0x0551F195, format version 1, the model's schema
// identifier, the entry count, then per entry its date (yyyymmdd), label, description, model XML (each a
// sized UTF-8 string: Int32 byte count, then the bytes) and the Int32 model format version.
// Reading checks every length and count against the bytes there are: a damaged file is an error and is
// never written over; an archive of another database schema is kept, never replaced.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDbDesigner;

// One archived version of a model.
class TArchive {
public:
    QString FDate; // eight digits yyyymmdd
    QString FVersion;
    QString FDescription;
    QString FModelData; // the whole model as GetModelXML writes it
    qint32 FModelVersion = 20;

    // The archiving date; a part that is not a number counts as 2000, January or the 1st; none when
    // the digits name no day of the calendar (a month 13, a 30th of February).
    std::optional<QDate> Date() const;
    // The date for a person (the locale's short format), or the stored text when it names no day.
    QString DateText() const;
};

class TArchiveList {
public:
    static constexpr quint32 Magic = 0x0551F195;
    static constexpr qint32 FormatVersion = 1;

    explicit TArchiveList(QString ASchemaID);

    void Clear();
    bool IsEmpty() const { return FList.empty(); }
    int Count() const { return int(FList.size()); }
    TArchive* Item(int Index) const { return FList[size_t(Index)].get(); }
    int IndexOf(const TArchive* Entry) const;
    TArchive* Add(std::unique_ptr<TArchive> Entry);
    // Takes the entry out of the list; the caller keeps it (to put it back when a save fails).
    std::unique_ptr<TArchive> Remove(TArchive* Entry);
    void Insert(int Index, std::unique_ptr<TArchive> Entry);

    const QString& SchemaID() const { return FSchemaID; }
    // The schema identifier of an archive of another database schema that was loaded; empty when the
    // archive is the model's own. Such an archive lists no entries and refuses to be saved.
    const QString& ForeignSchemaID() const { return FForeignSchemaID; }

    // Replaces the list with the file's entries. Raises EntivaError, leaving the list empty, when the
    // file cannot be read or is damaged.
    void LoadFromFile(const QString& FileName);
    void LoadFromBytes(const QByteArray& Bytes);
    // Writes the whole archive beside the file and renames it into place. Raises EntivaError for an
    // archive of another schema (its entries would be lost) and when the write fails.
    void SaveToFile(const QString& FileName) const;
    QByteArray ToBytes() const;

private:
    QString FSchemaID;
    QString FForeignSchemaID;
    std::vector<std::unique_ptr<TArchive>> FList;
};

// A new entry for the document as it is now, dated Date, the model's version property as its label.
std::unique_ptr<TArchive> ArchiveOf(TDbDesigner& Document, QDate Date = QDate::currentDate());
// The entry's model in Document, replacing its content as a load does (no undo history). Raises
// EntivaError for a model the program cannot read.
void LoadRevision(TDbDesigner& Document, const TArchive& Entry);
// The open document takes the entry's content as one undo step "Restore Version"; it becomes modified.
void RestoreRevision(TDbDesigner& Document, const TArchive& Entry);
