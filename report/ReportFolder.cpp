/*
 * Stages a report's files in a hidden temporary folder beside the target, then puts that folder in
 * the target's place on Commit. The constructor sorts the target into missing, empty, an earlier
 * report (it holds the marker file) or a folder of other files (accepted only with Force), and
 * makes the stage. Add writes each file into the stage. Commit then either moves the staged files
 * one by one into the foreign folder, or renames the stage onto the target's name. Every failure
 * is raised through Fail as an EntivaError naming the path.
 */
#include "ReportFolder.h"

#include "HtmlReport.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TReportFolder::TReportFolder(const QString& Target, bool Force)
    : FTarget(QDir::cleanPath(QDir(Target).absolutePath())) {
    const QFileInfo info(FTarget);
    // An existing file of that name is refused; a missing target leaves FState at Missing.
    if (info.exists() && !info.isDir())
        throw EntivaError(QStringLiteral("%1 is a file, not a folder").arg(FTarget));
    if (info.isDir()) {
        const QDir dir(FTarget);
        // Hidden is needed because the marker file's name starts with a dot: without it an earlier
        // report would not be recognised, and a folder holding only dot files would count as
        // empty.
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // The cases are tried in this order: an empty folder, then the marker (an earlier report),
        // then Force; only the last case fails.
        if (entries.isEmpty())
            FState = TState::Empty;
        else if (entries.contains(HtmlReport::MarkerFile))
            FState = TState::Report;
        else if (Force)
            FState = TState::Foreign;
        else
            throw EntivaError(
                QStringLiteral("%1 holds other files and no earlier report: choose an empty or new "
                               "folder for the report")
                    .arg(FTarget));
    }
    // The parent is made so that the stage can sit beside the target: for target /out/shop-report
    // the stage is /out/.shop-report.partial-XXXXXX, with XXXXXX filled in by QTemporaryDir.
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent)) Fail(parent, QStringLiteral("the folder cannot be made"));
    // The stage shares the target's parent so that Commit can move it into place with one rename
    // of a folder.
    FStage = std::make_unique<QTemporaryDir>(
        QDir(parent).filePath(u'.' + info.fileName() + QStringLiteral(".partial-XXXXXX")));
    if (!FStage->isValid()) Fail(parent, FStage->errorString());
}

void TReportFolder::Fail(const QString& What, const QString& Cause) const {
    throw EntivaError(QStringLiteral("Cannot write the report %1: %2").arg(What, Cause));
}

// Name is a plain file name inside the stage; the error names the file's final path in the target,
// not its staging path.
void TReportFolder::Add(const QString& Name, const QByteArray& Bytes) {
    QFile file(FStage->filePath(Name));
    // A short write or a failed flush counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.flush())
        Fail(QDir(FTarget).filePath(Name), file.errorString());
}

// True for the files a report writes itself. Commit drops these from an earlier report and moves
// any other name into the new one, so "orders.html" is dropped and "notes.txt" is kept.
bool TReportFolder::Generated(const QString& Name) {
    return Name.endsWith(u".html") || Name.endsWith(u".svg") || Name == u"report.css" ||
           Name == u"search.js" || Name == u"search-index.js" || Name == HtmlReport::MarkerFile;
}

void TReportFolder::Commit() {
    const QString stage = FStage->path();
    QDir parent = QFileInfo(FTarget).absoluteDir();
    if (FState == TState::Foreign) {
        // Written into a folder of other files: ours replace those of their names, the rest stay.
        const QDir from(stage);
        // Only files are listed (Files, with Hidden for the marker), so a folder inside the stage
        // would not be moved.
        for (const QString& name : from.entryList(QDir::Files | QDir::Hidden)) {
            const QString to = QDir(FTarget).filePath(name);
            // An existing file of the same name is removed first, because QFile::rename does not
            // overwrite.
            if (QFileInfo::exists(to) && !QFile::remove(to))
                Fail(to, QStringLiteral("the file cannot be replaced"));
            if (!QFile::rename(from.filePath(name), to))
                Fail(to, QStringLiteral("the file cannot be moved in"));
        }
        // The stage is empty now and QTemporaryDir deletes it when this object goes.
        return;
    }
    // An empty target is removed first so that the rename below finds its name free.
    if (FState == TState::Empty && !parent.rmdir(FTarget))
        Fail(FTarget, QStringLiteral("the folder cannot be replaced"));
    // A missing target and an empty one both take the stage by a single rename.
    if (FState != TState::Report) {
        if (!parent.rename(stage, FTarget))
            Fail(FTarget, QStringLiteral("the folder cannot be put in place"));
        return;
    }
    // An earlier report: it moves aside, the new one takes its place, and what the user put beside
    // its files moves over; the rest of the earlier report goes.
    QTemporaryDir aside(
        parent.filePath(u'.' + QFileInfo(FTarget).fileName() + QStringLiteral(".old-XXXXXX")));
    // QTemporaryDir only reserves a unique name: its fresh empty folder is removed so the earlier
    // report can be renamed to that name, and aside deletes whatever remains of it when it goes
    // out of scope.
    if (!aside.isValid() || !parent.rmdir(aside.path()) || !parent.rename(FTarget, aside.path()))
        Fail(FTarget, QStringLiteral("the earlier report cannot be moved aside"));
    // When the new folder cannot take the target's name, the earlier report is renamed back before
    // the error is raised.
    if (!parent.rename(stage, FTarget)) {
        parent.rename(aside.path(), FTarget);
        Fail(FTarget, QStringLiteral("the folder cannot be put in place"));
    }
    const QDir old(aside.path());
    // Every entry, folders included, that is not a generated file moves from the earlier report
    // into the new one.
    for (const QString& name :
         old.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!Generated(name) && !QDir().rename(old.filePath(name), QDir(FTarget).filePath(name))) {
            aside.setAutoRemove(false); // nothing of the user's is removed
            Fail(old.filePath(name),
                 QStringLiteral("cannot be kept in the new report; the earlier report stays in ") +
                     aside.path());
        }
}
