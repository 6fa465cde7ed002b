#include "TextFile.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ReadError(const char* what, const QString& fileName, const QString& cause) {
    throw EntivaError(QStringLiteral("Cannot %1 file \"%2\": %3").arg(QLatin1String(what), fileName, cause));
}

[[noreturn]] void WriteError(const QString& fileName, const QString& cause) {
    throw EntivaError(QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, cause));
}

const QString kNotRegular = QStringLiteral("not a regular file");

QString TooLarge() {
    return QStringLiteral("larger than %1 MB, the most that is read").arg(kMaxReadFileSize >> 20);
}

} // namespace

QByteArray ReadFileBytes(const QString& fileName) {
    // Checked before opening too: opening a named pipe would wait for a writer.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) ReadError("open", fileName, kNotRegular);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        ReadError("open", fileName, file.errorString());
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0) ReadError("read", fileName, qt_error_string(errno));
    if (!S_ISREG(status.st_mode)) ReadError("open", fileName, kNotRegular);
    if (status.st_size > kMaxReadFileSize) ReadError("read", fileName, TooLarge());

    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype used = 0;
    while (used < bytes.size()) {
        const qint64 n = file.read(bytes.data() + used, bytes.size() - used);
        if (n < 0) ReadError("read", fileName, file.errorString());
        if (n == 0) break;
        used += qsizetype(n);
    }
    bytes.truncate(used);
    // A file that grows while it is read, or reports no size (as /proc files do), is read on in pieces.
    char piece[1 << 16];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0) ReadError("read", fileName, file.errorString());
        if (n == 0) break;
        if (bytes.size() + n > kMaxReadFileSize) ReadError("read", fileName, TooLarge());
        bytes.append(piece, qsizetype(n));
    }
    return bytes;
}

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

QString ReadTextFile(const QString& fileName) {
    return DecodeText(ReadFileBytes(fileName));
}

QStringList ReadTextLines(const QString& fileName) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = ReadTextFile(fileName).split(lineBreak);
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// ---------------------------------------------------------------------------------------------------
// TFileSet

struct TFileSet::TPending {
    QString FileName;
    std::unique_ptr<QSaveFile> File; // discards its temporary file unless committed
    // While a set of several files commits: the file the rename replaces (symbolic links followed, as
    // the save file does), whether it existed, and a second name that keeps its old content.
    QString Target;
    bool Existed = false;
    QString Kept;
    bool Committed = false;

    ~TPending() {
        if (!Kept.isEmpty()) QFile::remove(Kept);
    }
};

namespace {

// The file a save to fileName replaces: QSaveFile writes through symbolic links.
QString FinalTarget(const QString& fileName) {
    QFileInfo info(fileName);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : fileName;
}

// A second name in the target's folder for its present content: a hard link, which costs nothing and
// keeps owner and permissions; a copy where the file system has no hard links.
QString KeepContent(const QString& target) {
    const QFileInfo info(target);
    const QByteArray from = QFile::encodeName(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString kept = info.dir().filePath(QStringLiteral(".%1.%2~").arg(
            info.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
        if (::link(from.constData(), QFile::encodeName(kept).constData()) == 0) return kept;
        const int error = errno;
        if (error == EEXIST) continue;
        if (QFile::copy(target, kept)) return kept;
        WriteError(target, QStringLiteral("cannot keep its present content: %1").arg(qt_error_string(error)));
    }
    WriteError(target, QStringLiteral("cannot keep its present content under a free name"));
}

} // namespace

TFileSet::TFileSet() = default;
TFileSet::~TFileSet() = default;

void TFileSet::Add(const QString& fileName, const QByteArray& bytes) {
    auto pending = std::make_unique<TPending>();
    pending->FileName = fileName;
    pending->File = std::make_unique<QSaveFile>(fileName);
    QSaveFile& file = *pending->File;
    // Unbuffered, so that every write reaches the temporary file at once and a failing one reports the
    // system's reason; a short write is retried, and the retry reports why the rest does not fit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) WriteError(fileName, file.errorString());
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) WriteError(fileName, file.errorString());
        done += qsizetype(n);
    }
    if (!file.flush()) WriteError(fileName, file.errorString());
    // Some file systems report a full disk only when the data goes to the device.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        WriteError(fileName, qt_error_string(errno));
    FFiles.push_back(std::move(pending));
}

// Every file is complete and synced before the first rename, and with several files every target's
// present content has a second name too: all that can fail for want of space or rights has failed
// before anything is replaced. What is left is one rename per file, in the order the files were added;
// when one fails, the targets already replaced get their old content back by a rename (or are removed
// when they did not exist), last first. Only if the process dies between two renames do some targets
// hold the new content and others the old.
void TFileSet::Commit() {
    if (FFiles.size() > 1) {
        for (auto& f : FFiles) {
            f->Target = FinalTarget(f->FileName);
            // A folder has no content to keep, and no rename replaces it.
            const QFileInfo target(f->Target);
            f->Existed = target.exists() && !target.isDir();
            if (f->Existed) f->Kept = KeepContent(f->Target);
        }
    }
    for (auto& f : FFiles) {
        if (!f->File->commit()) {
            QString cause = f->File->errorString();
            for (auto it = FFiles.rbegin(); it != FFiles.rend(); ++it) {
                TPending& done = **it;
                if (!done.Committed) continue;
                if (!done.Existed) {
                    if (!QFile::remove(done.Target))
                        cause += QStringLiteral("; \"%1\" was written and stays").arg(done.Target);
                } else if (::rename(QFile::encodeName(done.Kept).constData(),
                                    QFile::encodeName(done.Target).constData()) == 0) {
                    done.Kept.clear();
                } else {
                    cause += QStringLiteral("; \"%1\" was replaced, its old content is in \"%2\"")
                                 .arg(done.Target, done.Kept);
                    done.Kept.clear();
                }
            }
            const QString fileName = f->FileName;
            FFiles.clear();
            WriteError(fileName, cause);
        }
        f->Committed = true;
    }
    FFiles.clear();
}

void WriteBytesFile(const QString& fileName, const QByteArray& bytes) {
    TFileSet file;
    file.Add(fileName, bytes);
    file.Commit();
}

void WriteTextFile(const QString& fileName, const QString& text, bool byteOrderMark) {
    WriteBytesFile(fileName, (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8());
}
