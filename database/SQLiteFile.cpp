/*
 * Creates an empty SQLite database file so that it appears all at once. A hidden temporary file is
 * made in the target's folder, a QSQLITE connection under a unique name writes the database into
 * it, and std::rename moves it onto the target path. Any failure is raised as an EntivaError
 * naming the target path.
 */
#include "SQLiteFile.h"

#include "foundation/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Makes each connection name unique, so concurrent calls never share a Qt connection.
std::atomic<int> gCounter{0};

EntivaError Failure(const QString& Path, const QString& Reason) {
    return EntivaError(QStringLiteral("Unable to create the database \"%1\": %2").arg(Path, Reason));
}

// Writes the file header of an empty database into File.
void Initialize(const QString& File, const QString& Path) {
    const QString name = QStringLiteral("entiva-create-%1").arg(++gCounter);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(File);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // VACUUM makes SQLite write the database header, so the file is not left with zero
            // bytes.
            if (!q.exec(QStringLiteral("PRAGMA user_version = 0")) || !q.exec(QStringLiteral("VACUUM")))
                error = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isEmpty()) throw Failure(Path, error);
}

} // namespace

void CreateSQLiteDatabaseFile(const QString& Path) {
    const QFileInfo target(Path);
    if (target.isDir()) throw Failure(Path, QStringLiteral("a folder of that name exists"));
    QTemporaryFile temporary(
        target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary.open()) throw Failure(Path, temporary.errorString());
    // Closed so that SQLite opens the file itself. The QTemporaryFile object stays alive and still
    // removes the file if anything below throws.
    temporary.close();
    Initialize(temporary.fileName(), Path);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw Failure(Path, QString::fromLocal8Bit(std::strerror(errno)));
    // After a successful rename the temporary name no longer exists, so the file must not be
    // auto-removed. On a failed rename this line is never reached, and the temporary file is
    // removed as usual.
    temporary.setAutoRemove(false);
}
