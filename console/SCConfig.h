// The SQL console's settings: one instance while a console is open, read from "SQLConsole.ini" in the
// user configuration folder when it opens and written back when it closes. No connection text and no
// password is ever stored here. The history of runs lives beside it, in the folder "SQLHistory".
#pragma once

#include <QString>
#include <QStringList>

class TSCConfig {
public:
    static constexpr int kMaxRecentFiles = 5;
    static constexpr int kMinTimeout = 30;

    // Folder: the configuration folder (the user's, unless a test gives another).
    explicit TSCConfig(QString Folder);

    QString FQuoteStart = QStringLiteral("\"");
    QString FQuoteEnd = QStringLiteral("\"");
    bool FQuotedIdentifiers = false;
    QString FBatchTerm = QStringLiteral(";");
    bool FCancelOnError = false;
    bool FRemoveComments = true;
    bool FLogErrorsOnly = false;
    bool FStartNewQuery = false;
    int FQueryTimeout = kMinTimeout; // seconds
    QString FDefaultScriptPath;      // where the file dialogs start; not stored

    // A missing or unreadable file gives the defaults.
    void Read();
    // Raises EntivaError when the file cannot be written.
    void Write() const;
    QString FileName() const;
    QString HistoryFolder() const;

    // Recent script files, newest first: existing files only, at most kMaxRecentFiles.
    QStringList RecentFiles() const;
    void AddRecent(const QString& FileName);
    void RemoveRecent(const QString& FileName);

private:
    void AddRecentAtEnd(const QString& FileName);

    QString FFolder;
    QStringList FRecentFiles;
};
