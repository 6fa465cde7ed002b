#include "foundation/TextFile.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/NTMIni.h"
#include "foundation/XML.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lowers this process's file size limit while it lives: a write beyond it fails with EFBIG ("File too
// large") as a write to a full disk fails with ENOSPC, instead of raising SIGXFSZ.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{bytes, FOld.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a folder holds, hidden files included: no temporary or kept file may stay behind.
QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString WriteFailure(const QString& path, int error) {
    return QStringLiteral("Cannot write file \"%1\": %2").arg(path, qt_error_string(error));
}

} // namespace

// The writers of every kind of file the program saves, on a disk with room for 1 KB. A text smaller
// than a file buffer once reached the disk only at the commit, which did not check it, and left an
// empty file in place of the old one.
TEST(WriteFile, WhatDoesNotFitLeavesTheOldFileAndNamesTheCause) {
    const std::pair<const char*, std::function<void(const QString&, int)>> writers[] = {
        {"bytes", [](const QString& path, int size) { WriteBytesFile(path, QByteArray(size, 'x')); }},
        {"xml",
         [](const QString& path, int size) {
             TXMLDocument doc(QStringLiteral("R"));
             doc.Root()->WriteString(QStringLiteral("V"), QString(size, u'x'));
             doc.SaveToFile(path);
         }},
        {"ini",
         [](const QString& path, int size) {
             TNTMIni ini;
             ini.SetFileName(path);
             ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QString(size, u'x'));
             ini.UpdateFile();
         }},
    };
    for (const auto& [kind, write] : writers) {
        for (const int size : {2000, 100000}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("out"));
            PutFile(path, "old");
            try {
                const TFileSizeLimit limit(1024);
                write(path, size);
                ADD_FAILURE() << kind << " " << size << " written";
            } catch (const EntivaError& e) {
                EXPECT_EQ(e.message(), WriteFailure(path, EFBIG)) << kind << " " << size;
            }
            EXPECT_EQ(FileBytes(path), "old") << kind << " " << size;
            EXPECT_EQ(Listing(dir.path()), QStringList{QStringLiteral("out")}) << kind << " " << size;
        }
    }
}

TEST(FileSet, CommitsEveryFileOrNone) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.sql"));
    const QString b = dir.filePath(QStringLiteral("b.sql"));
    PutFile(a, "old a");
    PutFile(b, "old b");
    {
        TFileSet files;
        files.Add(a, "new a");
        EXPECT_THROW(files.Add(dir.filePath(QStringLiteral("missing/b.sql")), "new b"), EntivaError);
    }
    EXPECT_EQ(FileBytes(a), "old a");

    TFileSet files;
    files.Add(a, "new a");
    files.Add(b, "new b");
    files.Commit();
    EXPECT_EQ(FileBytes(a), "new a");
    EXPECT_EQ(FileBytes(b), "new b");
    EXPECT_EQ(Listing(dir.path()), (QStringList{QStringLiteral("a.sql"), QStringLiteral("b.sql")}));
}

// The second rename fails after the first has replaced its target: the first gets its old content back,
// or goes again when it did not exist.
TEST(FileSet, ALaterFailedRenamePutsBackTheTargetsAlreadyReplaced) {
    for (const bool existed : {true, false}) {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.sql"));
        const QString b = dir.filePath(QStringLiteral("b.sql"));
        if (existed) PutFile(a, "old a");
        PutFile(b, "old b");
        TFileSet files;
        files.Add(a, "new a");
        files.Add(b, "new b");
        // Between writing and renaming, b becomes a folder that a file cannot replace.
        ASSERT_TRUE(QFile::remove(b));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b.sql/inside")));
        try {
            files.Commit();
            ADD_FAILURE() << "committed";
        } catch (const EntivaError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write file \"%1\": ").arg(b)))
                << e.message().toStdString();
        }
        EXPECT_EQ(FileBytes(a), existed ? QByteArray("old a") : QByteArray("<missing>")) << existed;
        const QStringList expected = existed ? QStringList{QStringLiteral("a.sql"), QStringLiteral("b.sql")}
                                             : QStringList{QStringLiteral("b.sql")};
        EXPECT_EQ(Listing(dir.path()), expected) << existed;
    }
}

TEST(FileSet, WritesThroughASymbolicLinkAndKeepsIt) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.sql"));
    const QString link = dir.filePath(QStringLiteral("link.sql"));
    PutFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    TFileSet files;
    files.Add(link, "new");
    files.Add(dir.filePath(QStringLiteral("other.sql")), "other");
    files.Commit();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(real), "new");
    EXPECT_EQ(Listing(dir.path()), (QStringList{QStringLiteral("link.sql"), QStringLiteral("other.sql"),
                                                QStringLiteral("real.sql")}));
}

TEST(ReadFile, RefusesWhatIsNotARegularFileOfSaneSize) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxReadFileSize + 1)); // sparse: no disk space taken
    }
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const std::pair<QString, QString> cases[] = {
        {dir.path(), QStringLiteral("Cannot open file \"%1\": not a regular file").arg(dir.path())},
        {fifo, QStringLiteral("Cannot open file \"%1\": not a regular file").arg(fifo)},
        {QStringLiteral("/dev/zero"), QStringLiteral("Cannot open file \"/dev/zero\": not a regular file")},
        {huge,
         QStringLiteral("Cannot read file \"%1\": larger than 512 MB, the most that is read").arg(huge)},
        {missing, QStringLiteral("Cannot open file \"%1\": No such file or directory").arg(missing)},
    };
    for (const auto& [path, message] : cases)
        EXPECT_THROW_MSG(ReadTextFile(path), message);
}

TEST(ReadFile, ReadsFilesWithoutAKnownSize) {
    // /proc files report size 0 and are read on to their end.
    const QString status = ReadTextFile(QStringLiteral("/proc/self/status"));
    EXPECT_TRUE(status.contains(QStringLiteral("\nPid:"))) << status.toStdString();
}
