// Stopping the statement that runs on an open connection, from another thread: PostgreSQL and Firebird
// cancel it through their client libraries, SQLite interrupts its engine, MySQL/MariaDB kill the query
// from a second connection. The statement then fails with the server's message. Made on the thread that
// opened the connection, right after opening; Interrupt may be called from any thread.
#pragma once

#include <QString>
#include <memory>

class QSqlDatabase;
struct TConnectParams;

class TDbInterrupt {
public:
    virtual ~TDbInterrupt() = default;
    // False when the statement could not be stopped (the server's message in Error).
    virtual bool Interrupt(QString* Error = nullptr) = 0;

    // None for a driver without a way to do it (ODBC). Params are those the database was opened with
    // (MySQL/MariaDB log in again with them).
    static std::unique_ptr<TDbInterrupt> Create(QSqlDatabase& Database, const TConnectParams& Params);
};
