/*
 * Modal entry points that connect the connection windows to sessions. Each one builds a dialog on
 * the stack, reads its result and lets exceptions pass to the caller. OpenConnection and
 * ReadCatalogWithProgress both start work on a TDbSession's worker, wait in a TfrmCatalogProgress
 * window and then read the outcome from the future. ConnectDatabase chains the browser and
 * OpenConnection; CreateSQLiteDatabase writes a file and may add and save a connection record.
 */
#include "ConnectionDialogs.h"

#include "frmCatalogProgress.h"
#include "frmConnectionBrowser.h"
#include "frmConnectionEditor.h"
#include "frmDatabaseLogin.h"

#include "database/ConnectionString.h"
#include "database/DbSession.h"
#include "database/SQLiteFile.h"
#include "database/SessionRegistry.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

bool ExecuteDatabaseLogin(QWidget* Parent, TLogin& Login) {
    TfrmDatabaseLogin dialog(Parent);
    dialog.SetLogin(Login);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Login changes only on OK; on Cancel the caller's values stay as passed.
    Login = dialog.Login();
    return true;
}

bool EditConnection(QWidget* Parent, TConnection& Connection) {
    TfrmConnectionEditor dialog(Parent);
    dialog.ReadData(Connection);
    if (dialog.exec() != QDialog::Accepted) return false;
    // WriteData runs only on OK, so Cancel leaves the record untouched.
    dialog.WriteData(Connection);
    return true;
}

TConnection* ExecuteConnectionBrowser(QWidget* Parent, TConnections& Connections, const QString& FileName) {
    TfrmConnectionBrowser dialog(Connections, FileName, Parent);
    // The pointer refers to a record inside Connections; it is null when the browser closes
    // without Connect.
    return dialog.exec() == QDialog::Accepted ? dialog.Selected() : nullptr;
}

TLiveSession& OpenConnection(QWidget* Parent, TSessionRegistry& Sessions, const TConnection& Record) {
    TOpenOptions options;
    // Called when a login is needed: the login window is prefilled, and Cancel there yields no
    // login.
    options.Prompt = [Parent](const TLogin& Login) -> std::optional<TLogin> {
        TLogin typed = Login;
        if (!ExecuteDatabaseLogin(Parent, typed)) return std::nullopt;
        return typed;
    };
    const TConnectParams params = Record.PrepareOpen(options);
    // The session exists before the progress window, which connects to its Progress signal in its
    // constructor.
    auto session = std::make_unique<TDbSession>();
    TfrmCatalogProgress progress(*session, QObject::tr("Connecting to %1...").arg(Record.FName), Parent);
    QFuture<void> open = session->OpenAsync(params);
    progress.Wait(open);
    open.waitForFinished(); // raises the server's error
    // Sessions takes ownership of the session; if the open threw above, the session is destroyed
    // with the unique pointer.
    return Sessions.Add(std::make_unique<TLiveSession>(Record, std::move(session)));
}

TLiveSession* ConnectDatabase(QWidget* Parent, TSessionRegistry& Sessions, TConnections& Connections,
                              const QString& FileName) {
    const TConnection* chosen = ExecuteConnectionBrowser(Parent, Connections, FileName);
    if (!chosen) return nullptr;
    return &OpenConnection(Parent, Sessions, *chosen);
}

void CreateSQLiteDatabase(QWidget* Parent, TConnections& Connections, const QString& FileName) {
    QString path = QFileDialog::getSaveFileName(Parent, QObject::tr("Enter a filename"), QString(),
                                                QObject::tr("SQLite database (*.sqlite *.db)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    // A name without a suffix gets one: "shop" becomes "shop.sqlite".
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".sqlite");
    // The file dialog was told not to confirm overwrites, so this question is the only one, and it
    // is asked only when the file exists.
    if (QFileInfo::exists(path) &&
        QMessageBox::question(Parent, QObject::tr("Create SQLite database"),
                              QObject::tr("Database already exists, overwrite?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    CreateSQLiteDatabaseFile(path);
    if (QMessageBox::question(Parent, QObject::tr("Create SQLite database"),
                              QObject::tr("Create database connection?"),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        TConnection* record = Connections.Add();
        record->FName = QFileInfo(path).fileName();
        TConnectionString text;
        text.Append(ConnectionKey::Driver, QStringLiteral("QSQLITE"));
        text.Append(ConnectionKey::Database, path);
        record->FText = text.Join();
        record->FCatalog = TCatalogId::SQLite3;
        try {
            // If the list cannot be saved, the new record is removed so the list in memory matches
            // the file, and the error goes on to the caller.
            Connections.SaveToFile(FileName);
        } catch (...) {
            Connections.Remove(record);
            throw;
        }
    }
    // Shown whether or not a connection was added; an exception above skips it.
    QMessageBox::information(Parent, QObject::tr("Create SQLite database"),
                             QObject::tr("Database created successfully. Press OK to continue..."));
}

TCatalogRead ReadCatalogWithProgress(QWidget* Parent, TDbSession& Session, TCatalogRequest Request) {
    TfrmCatalogProgress progress(Session, QObject::tr("Reading the database catalog..."), Parent);
    QFuture<TCatalogRead> read = StartCatalogRead(Session, std::move(Request));
    progress.Wait(QFuture<void>(read));
    read.waitForFinished();
    // takeResult moves the result out of the future, which was waited on just above.
    TCatalogRead result = read.takeResult();
    // A cancelled read becomes a TCancelled exception instead of a partial result.
    if (result.Result.Cancelled) throw TCancelled();
    return result;
}
