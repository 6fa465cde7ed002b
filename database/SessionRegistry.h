// Live database sessions, apart from the saved connection records. A live session is opened on what a
// record says at that moment and keeps a copy of it: editing, renaming or deleting the record later
// leaves the session as it is, and closing the session leaves the record as it is. The program keeps
// its sessions in one registry, which the design program and the command-line tool each make and pass
// down; a window keeps the key of its session, which finds nothing once the session is closed.
#pragma once

#include "Connection.h"

#include <QString>
#include <memory>
#include <vector>

class TDbSession;

class TLiveSession {
public:
    // Takes over Session, opened on Record's fields (a window that waited without blocking).
    TLiveSession(const TConnection& Record, std::unique_ptr<TDbSession> Session);
    ~TLiveSession(); // a job still running is cancelled and waited for, then the database is closed
    TLiveSession(const TLiveSession&) = delete;
    TLiveSession& operator=(const TLiveSession&) = delete;

    // Opens a session on Record's fields (the login found as TOpenOptions says) and waits. Raises
    // EntivaError with the server's message (never a password); Cancel in the login prompt is a
    // SilentAbort.
    static std::unique_ptr<TLiveSession> Open(const TConnection& Record, const TOpenOptions& Options = {});

    // The registry's key; 0 for a session outside a registry.
    int Key() const { return FKey; }
    // The record as it was when the session opened (the catalog reader may be chosen later).
    const TConnection& Record() const { return *FRecord; }
    const QString& Name() const { return FRecord->FName; }
    TCatalogId Catalog() const { return FRecord->FCatalog; }
    void SetCatalog(TCatalogId Id) { FRecord->FCatalog = Id; }
    TDbSession& Session() const { return *FSession; }
    bool IsOpen() const;

private:
    friend class TSessionRegistry;
    std::unique_ptr<TConnection> FRecord;
    std::unique_ptr<TDbSession> FSession;
    int FKey = 0;
};

class TSessionRegistry {
public:
    TSessionRegistry();
    ~TSessionRegistry(); // closes every session
    TSessionRegistry(const TSessionRegistry&) = delete;
    TSessionRegistry& operator=(const TSessionRegistry&) = delete;

    // Opens a session on Record's fields (see TLiveSession::Open) and keeps it under a new key.
    TLiveSession& Open(const TConnection& Record, const TOpenOptions& Options = {});
    // Keeps Session under a new key (never one used before in this registry).
    TLiveSession& Add(std::unique_ptr<TLiveSession> Session);
    // The session under Key; none once it is closed (or for key 0).
    TLiveSession* Find(int Key) const;
    // The sessions opened on records of that name (ignoring case), in the order they opened.
    std::vector<TLiveSession*> SessionsOf(const QString& Name) const;
    int Count() const { return int(FSessions.size()); }
    // Ends the session under Key (see ~TLiveSession); nothing for an unknown key.
    void Close(int Key);
    void CloseAll();

private:
    std::vector<std::unique_ptr<TLiveSession>> FSessions;
    int FLastKey = 0;
};
