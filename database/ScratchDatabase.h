// A scratch database on the server a session is connected to: created empty beside the connected
// database with its login and character set, open in a session of its own, and dropped again when the
// object ends. Used to let the server itself say how it holds a script (the comparison with a database).
#pragma once

#include "SessionRegistry.h"

#include <QString>
#include <functional>
#include <memory>

class TDbSession;

class TScratchDatabase {
public:
    // Whether scratch databases can be made for the driver (PostgreSQL, MySQL/MariaDB, Firebird).
    static bool Supported(const QString& Driver);

    // Raises EntivaError with the server's message when the database cannot be created or opened (for
    // instance without the right to create databases), leaving nothing behind.
    // Note, when given, hears "made ..." and "dropped ..." as they happen (also when the work unwinds).
    explicit TScratchDatabase(TLiveSession& Connected, std::function<void(const QString&)> Note = {});
    ~TScratchDatabase(); // closes the session and drops the database
    TScratchDatabase(const TScratchDatabase&) = delete;
    TScratchDatabase& operator=(const TScratchDatabase&) = delete;

    // The database's name (for Firebird its file on the server).
    const QString& Name() const { return FName; }
    // Drops the scratch databases on the connected server that runs which were killed left behind:
    // those no connection uses and older than a minute (a younger one may be on its way to its first
    // connection). Firebird's are known from the files this user's runs made. The names dropped.
    static QStringList DropLeftOver(TDbSession& Connected);

    // The open session of the scratch database, with the connected one's catalog reader.
    TLiveSession& Connection() { return *FConnection; }
    TDbSession& Session() const { return FConnection->Session(); }
    // Closes the connection and drops the database now; the server's message when that fails.
    QString Drop();

private:
    void Create();

    TDbSession& FConnected;
    QString FName; // the database name, or for Firebird the file on the server
    std::unique_ptr<TLiveSession> FConnection;
    bool FCreated = false;
    std::function<void(const QString&)> FNote;
};

// The name prefix of scratch databases: "entiva_scratch_" and the creation time in hexadecimal seconds
// since 1970, then a random part: two runs never share a name, and a left-over one tells its age.
inline constexpr char16_t kScratchPrefix[] = u"entiva_scratch_";
