// Reading and writing whole files. Reading decodes by byte-order mark, else UTF-8 when valid, else
// Latin-1, and takes only regular files of a sane size. Every file the program writes goes through
// TFileSet: written whole or not at all, with the operating system's reason when it fails.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>
#include <vector>

// The largest file that is read, far above any real model (the biggest are a few megabytes): a wrong
// file ends with a message instead of taking all memory.
constexpr qint64 kMaxReadFileSize = qint64(512) << 20;

QString DecodeText(const QByteArray& bytes);
// Each raises EntivaError naming the file: missing, unreadable, not a regular file, or larger than
// kMaxReadFileSize.
QByteArray ReadFileBytes(const QString& fileName);
QString ReadTextFile(const QString& fileName);
QStringList ReadTextLines(const QString& fileName); // split at LF, CR LF or CR

// Files written together, all or none. Add() writes a file's bytes to a temporary file beside its
// target and checks every write, the flush and the sync, so that a full disk fails there with the
// operating system's reason. Commit() then puts the temporary files in place by renaming, and when
// one rename fails it puts back the targets already replaced. Destroyed without Commit(), the set
// leaves every target as it was.
class TFileSet {
public:
    TFileSet();
    ~TFileSet();
    TFileSet(const TFileSet&) = delete;
    TFileSet& operator=(const TFileSet&) = delete;

    void Add(const QString& fileName, const QByteArray& bytes); // raises EntivaError
    void Commit();                                              // raises EntivaError

private:
    struct TPending;
    std::vector<std::unique_ptr<TPending>> FFiles;
};

// One file through a TFileSet; raise EntivaError naming the file and the cause.
void WriteBytesFile(const QString& fileName, const QByteArray& bytes);
void WriteTextFile(const QString& fileName, const QString& text, bool byteOrderMark = false); // UTF-8
