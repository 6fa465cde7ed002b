// A scratch database on the server a session is connected to: created empty beside the connected
// database with its login and character set, open in a session of its own, and dropped again when the
// object ends. Used to let the server itself say how it holds a script (the comparison with a database).
#pragma once

#include "Connection.h"

#include <QString>
#include <memory>

class TDbSession;

class TScratchDatabase {
public:
    // Whether scratch databases can be made for the driver (PostgreSQL, MySQL/MariaDB, Firebird).
    static bool Supported(const QString& Driver);

    // Raises EntivaError with the server's message when the database cannot be created or opened (for
    // instance without the right to create databases), leaving nothing behind.
    explicit TScratchDatabase(TConnection& Connected);
    ~TScratchDatabase(); // closes the session and drops the database
    TScratchDatabase(const TScratchDatabase&) = delete;
    TScratchDatabase& operator=(const TScratchDatabase&) = delete;

    // An open connection record of the scratch database, with the connected one's catalog reader.
    TConnection& Connection() { return FConnection; }
    TDbSession& Session() const { return *FConnection.Session(); }
    // Closes the connection and drops the database now; the server's message when that fails.
    QString Drop();

private:
    void Create();

    TDbSession& FConnected;
    QString FName; // the database name, or for Firebird the file on the server
    TConnection FConnection;
    bool FCreated = false;
};
