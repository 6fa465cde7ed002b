/*
 * Keeps the SQL console's settings and recent files in SQLConsole.ini inside the given folder,
 * with a SQLHistory folder beside it. Read takes each key from the file and falls back to a fresh
 * default-built TSCConfig for missing ones. It also repairs blank quotes, a blank batch terminator
 * and a timeout below the minimum. Write loads the existing file first and changes only its own
 * keys. Recent files are stored as absolute paths, newest first, up to kMaxRecentFiles, and files
 * that no longer exist are left out when listed.
 */
#include "SCConfig.h"

#include "foundation/NTMIni.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kSection = QStringLiteral("NTVSQL");
const QString kRecentSection = QStringLiteral("NTVSQL_RECENT");
} // namespace

TSCConfig::TSCConfig(QString Folder) : FFolder(std::move(Folder)) {}

QString TSCConfig::FileName() const {
    return FFolder + QStringLiteral("/SQLConsole.ini");
}

QString TSCConfig::HistoryFolder() const {
    return FFolder + QStringLiteral("/SQLHistory");
}

// A file that cannot be parsed leaves every setting as it was. A missing file gives the default
// for every key, replacing the current values.
void TSCConfig::Read() {
    TNTMIni ini;
    try {
        if (QFileInfo::exists(FileName())) ini.LoadFromFile(FileName());
    } catch (const std::exception&) {
        return;
    }
    const TSCConfig defaults(FFolder);
    FQuoteStart = ini.ReadString(kSection, u"quotestart", defaults.FQuoteStart);
    FQuoteEnd = ini.ReadString(kSection, u"quoteend", defaults.FQuoteEnd);
    FQuotedIdentifiers = ini.ReadBool(kSection, u"quoteident", defaults.FQuotedIdentifiers);
    FBatchTerm = ini.ReadString(kSection, u"batchterm", defaults.FBatchTerm);
    FCancelOnError = ini.ReadBool(kSection, u"cancelonerror", defaults.FCancelOnError);
    FRemoveComments = ini.ReadBool(kSection, u"removecomments", defaults.FRemoveComments);
    FLogErrorsOnly = ini.ReadBool(kSection, u"logerrorsonly", defaults.FLogErrorsOnly);
    FStartNewQuery = ini.ReadBool(kSection, u"startnewquery", defaults.FStartNewQuery);
    // A smaller stored timeout, zero or negative included, is raised to kMinTimeout.
    FQueryTimeout = std::max(kMinTimeout, ini.ReadInteger(kSection, u"querytimeout", defaults.FQueryTimeout));
    // A blank quote or terminator in a hand-edited file would make every generated text or batch wrong.
    if (FQuoteStart.isEmpty() || FQuoteEnd.isEmpty()) {
        // Both quotes are reset together, so a half-edited pair never mixes a custom start with
        // the default end.
        FQuoteStart = defaults.FQuoteStart;
        FQuoteEnd = defaults.FQuoteEnd;
    }
    if (FBatchTerm.trimmed().isEmpty()) FBatchTerm = defaults.FBatchTerm;
    FRecentFiles.clear();
    // AddRecentAtEnd keeps the stored order, drops files that are gone and duplicates, and stops
    // at the cap.
    for (const QString& file : ini.ReadStrings(kRecentSection, u"N"))
        AddRecentAtEnd(file);
}

// A settings file that cannot be parsed is dropped and written anew, rather than stopping the
// save.
void TSCConfig::Write() const {
    QDir().mkpath(FFolder);
    TNTMIni ini;
    if (QFileInfo::exists(FileName())) {
        try {
            ini.LoadFromFile(FileName()); // keys of other versions survive
        } catch (const std::exception&) {
            ini.Clear();
        }
    }
    ini.SetFileName(FileName());
    ini.WriteString(kSection, QStringLiteral("quotestart"), FQuoteStart);
    ini.WriteString(kSection, QStringLiteral("quoteend"), FQuoteEnd);
    ini.WriteBool(kSection, QStringLiteral("quoteident"), FQuotedIdentifiers);
    ini.WriteString(kSection, QStringLiteral("batchterm"), FBatchTerm);
    ini.WriteBool(kSection, QStringLiteral("cancelonerror"), FCancelOnError);
    ini.WriteBool(kSection, QStringLiteral("removecomments"), FRemoveComments);
    ini.WriteBool(kSection, QStringLiteral("logerrorsonly"), FLogErrorsOnly);
    ini.WriteBool(kSection, QStringLiteral("startnewquery"), FStartNewQuery);
    ini.WriteInteger(kSection, QStringLiteral("querytimeout"), FQueryTimeout);
    // Older settings files held the connection text (with any password in it): never again.
    ini.DeleteKey(kSection, u"connectionstring");
    // RecentFiles() leaves out files that no longer exist, so the stored list shrinks on each
    // save.
    ini.WriteStrings(kRecentSection, QStringLiteral("N"), RecentFiles());
    ini.UpdateFile();
}

QStringList TSCConfig::RecentFiles() const {
    QStringList files;
    for (const QString& file : FRecentFiles)
        if (QFileInfo::exists(file)) files << file;
    return files;
}

// Moves the file to the front. Adding c to [a, b, c] gives [c, a, b]; a new file on a full list
// pushes out the oldest.
void TSCConfig::AddRecent(const QString& FileName) {
    if (FileName.isEmpty() || !QFileInfo::exists(FileName)) return;
    const QString path = QFileInfo(FileName).absoluteFilePath();
    FRecentFiles.removeAll(path);
    FRecentFiles.prepend(path);
    while (FRecentFiles.size() > kMaxRecentFiles)
        FRecentFiles.removeLast();
}

void TSCConfig::RemoveRecent(const QString& FileName) {
    // The name is compared as an absolute path, so a relative name removes the matching stored
    // entry.
    FRecentFiles.removeAll(QFileInfo(FileName).absoluteFilePath());
}

void TSCConfig::AddRecentAtEnd(const QString& FileName) {
    if (FRecentFiles.size() >= kMaxRecentFiles || !QFileInfo::exists(FileName)) return;
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (!FRecentFiles.contains(path)) FRecentFiles << path;
}
