/*
 * Builds an object that can stop the statement running on an open Qt SQL connection, from another
 * thread, choosing by driver name. Create captures what it needs at once: the native client handle
 * for PostgreSQL, SQLite and Firebird, or the server's connection id for MySQL/MariaDB. Interrupt
 * then uses only that captured state and never the session's QSqlDatabase. When the handle or id
 * cannot be had, Create returns nullptr.
 */
#include "DbInterrupt.h"

#include "ClientLibrary.h"
#include "DbSession.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <ibase.h>
#include <initializer_list>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The driver's native handle when it has one of the type names the driver gives it (the name of the
// structure behind a typedef, or the integer behind a handle type).
template <class T>
T NativeHandle(const QSqlDatabase& Database, std::initializer_list<const char*> TypeNames) {
    // A handle counts only when the variant's type has exactly the size of T and one of the listed
    // names; its bytes are then read as T. Otherwise a null T comes back and Create falls through
    // to nullptr.
    const QVariant handle = Database.driver()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(T)) return T{};
    for (const char* name : TypeNames)
        if (qstrcmp(handle.typeName(), name) == 0) return *static_cast<const T*>(handle.constData());
    return T{};
}

class TPgInterrupt : public TDbInterrupt {
public:
    explicit TPgInterrupt(PGcancel* Cancel) : FCancel(Cancel) {}
    // The cancel object from PQgetCancel is owned here and freed with the interrupt.
    ~TPgInterrupt() override { CLIENT_FUNCTION(TClientLibrary::PostgreSQL, PQfreeCancel)(FCancel); }
    bool Interrupt(QString* Error) override {
        // PQcancel writes its error text here; a nonzero return means the cancel request was sent.
        char message[256] = {};
        if (CLIENT_FUNCTION(TClientLibrary::PostgreSQL, PQcancel)(FCancel, message, sizeof message))
            return true;
        if (Error) *Error = QString::fromUtf8(message).trimmed();
        return false;
    }

private:
    PGcancel* FCancel;
};

class TSqliteInterrupt : public TDbInterrupt {
public:
    explicit TSqliteInterrupt(sqlite3* Handle) : FHandle(Handle) {}
    // sqlite3_interrupt reports nothing back, so this always returns true.
    bool Interrupt(QString*) override {
        CLIENT_FUNCTION(TClientLibrary::SQLite, sqlite3_interrupt)(FHandle);
        return true;
    }

private:
    sqlite3* FHandle;
};

class TFirebirdInterrupt : public TDbInterrupt {
public:
    explicit TFirebirdInterrupt(isc_db_handle Handle) : FHandle(Handle) {}
    bool Interrupt(QString* Error) override {
        ISC_STATUS_ARRAY status = {};
        // A zero return means the cancel request was accepted; fb_cancel_raise asks that the
        // running operation be cancelled.
        if (CLIENT_FUNCTION(TClientLibrary::Firebird, fb_cancel_operation)(status, &FHandle,
                                                                           fb_cancel_raise) == 0)
            return true;
        if (Error) {
            char text[512] = {};
            const ISC_STATUS* vector = status;
            // fb_interpret turns the first status entry into text; if it gives none, Error is left
            // as it was.
            if (CLIENT_FUNCTION(TClientLibrary::Firebird, fb_interpret)(text, sizeof text, &vector) > 0)
                *Error = QString::fromUtf8(text);
        }
        return false;
    }

private:
    isc_db_handle FHandle;
};

// The query runs in the server thread CONNECTION_ID(); a second login asks the server to kill it.
class TMySqlInterrupt : public TDbInterrupt {
public:
    TMySqlInterrupt(const TConnectParams& Params, qlonglong Id) : FParams(Params), FId(Id) {}
    bool Interrupt(QString* Error) override {
        // Each attempt gets its own connection name from a shared atomic counter, so kills running
        // at the same time never share a Qt connection.
        const QString name = QStringLiteral("entiva-kill-%1").arg(++gCounter);
        QString message;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(FParams.Driver, name);
            db.setHostName(FParams.Host);
            if (FParams.Port > 0) db.setPort(FParams.Port);
            db.setDatabaseName(FParams.Database);
            db.setUserName(FParams.User);
            db.setPassword(FParams.Password);
            db.setConnectOptions(FParams.Options);
            if (!db.open()) {
                message = ScrubSecret(db.lastError().text(), FParams.Password);
            } else {
                QSqlQuery kill(db);
                // KILL QUERY ends the statement of connection FId but leaves that connection open.
                if (!kill.exec(QStringLiteral("KILL QUERY %1").arg(FId))) message = kill.lastError().text();
                kill.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        if (Error) *Error = message.trimmed();
        // An empty message means both the login and the KILL worked.
        return message.isEmpty();
    }

private:
    static inline std::atomic<int> gCounter{0};
    TConnectParams FParams;
    qlonglong FId;
};

} // namespace

std::unique_ptr<TDbInterrupt> TDbInterrupt::Create(QSqlDatabase& Database, const TConnectParams& Params) {
    const QString driver = Database.driverName();
    if (driver == u"QPSQL") {
        // Qt's PostgreSQL driver may report the handle under either type name. Without a handle,
        // or without a cancel object, nothing is returned.
        if (PGconn* connection = NativeHandle<PGconn*>(Database, {"PGconn*", "pg_conn*"}))
            if (PGcancel* cancel = CLIENT_FUNCTION(TClientLibrary::PostgreSQL, PQgetCancel)(connection))
                return std::make_unique<TPgInterrupt>(cancel);
    } else if (driver == u"QSQLITE") {
        if (sqlite3* handle = NativeHandle<sqlite3*>(Database, {"sqlite3*"}))
            return std::make_unique<TSqliteInterrupt>(handle);
    } else if (driver == u"QIBASE") {
        if (const isc_db_handle handle =
                NativeHandle<isc_db_handle>(Database, {"isc_db_handle", "uint", "unsigned int"}))
            return std::make_unique<TFirebirdInterrupt>(handle);
    } else if (driver == u"QMYSQL" || driver == u"QMARIADB") {
        // Runs on the session's own connection. It must run on the opening thread before any long
        // statement starts, or it would queue behind that statement.
        QSqlQuery id(Database);
        if (id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next())
            return std::make_unique<TMySqlInterrupt>(Params, id.value(0).toLongLong());
    }
    // ODBC and any other driver get no interrupt.
    return nullptr;
}
