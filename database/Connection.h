// Stored database connections (TConnection) and the program's list of them (TConnections) with its
// file Connections.xml. A record names a connection string, the catalog reader that understands the
// database behind it, and whether the user logs in by hand. A record is never open itself: a live
// session is opened on its fields and kept apart from it (SessionRegistry.h). Passwords never enter a
// record.
#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TConnectionString;
class TXMLNode;
struct TConnectParams;

// Catalog reader ids, stored with each record. Ids missing here (2, 9, ...) stay as they are and read
// as the general reader.
enum class TCatalogId : int {
    AdoFramework = 1,
    SQLServer2005 = 3,
    Oracle10g = 4,
    PostgreSQL8 = 5,
    MySQL5 = 6,
    Oracle9i = 7,
    MaxDB7 = 8,
    Informix10 = 10,
    Informix11 = 11,
    Firebird2 = 12,
    Oracle11g = 13,
    SQLServer2008 = 14,
    PostgreSQL9 = 15,
    DB2UD9 = 16,
    Interbase2007 = 17,
    Interbase2009 = 18,
    SQLite3 = 19,
    SQLServer2012 = 20,
    Ingres10 = 21,
    InterbaseXE = 22,
};

// "Unknown" for an id without a reader.
QString GetCatalogName(TCatalogId Id);
// Every id with a reader name, in id order.
const std::vector<TCatalogId>& KnownCatalogIds();

struct TLogin {
    QString UserName;
    QString Password;
};
// Asks the user for a login prefilled with Login; empty on Cancel.
using TLoginPrompt = std::function<std::optional<TLogin>(const TLogin& Login)>;

// Where Open finds a password, in this order: Password; the secret store (when UseSecretStore and the
// record has a name); Prompt (when set). A record with manual login always asks through Prompt.
struct TOpenOptions {
    std::optional<QString> Password;
    bool UseSecretStore = true;
    TLoginPrompt Prompt;
};

class TConnections;

class TConnection {
public:
    explicit TConnection(TConnections* AOwner = nullptr);
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    QString FName;
    QString FText;
    TCatalogId FCatalog = TCatalogId::AdoFramework;
    bool FManualLogin = false;

    TConnections* Owner() const { return FOwner; }
    // A free-standing copy of the record's fields.
    std::unique_ptr<TConnection> Copy() const;

    // The session parameters with the login resolved (asking where it must), for opening a session.
    // Raises EntivaError on a malformed string; Cancel in the login prompt is a SilentAbort.
    TConnectParams PrepareOpen(const TOpenOptions& Options) const;

    // The session parameters for this record with Login's user and password.
    TConnectParams ConnectParams(const TLogin& Login) const; // raises on a malformed string
    // The record's key in the desktop's secret store.
    QString SecretKey() const;

    void ReadXML(const TXMLNode& Node);
    void WriteXML(TXMLNode& Root) const;

private:
    TLogin ResolveLogin(const TConnectionString& Text, const TOpenOptions& Options) const;

    TConnections* FOwner = nullptr;
};

class TConnections {
public:
    TConnections();
    ~TConnections();

    int Count() const { return int(FItems.size()); }
    TConnection* Item(int Index) const { return FItems[size_t(Index)].get(); }
    TConnection* Find(const QString& Name) const; // ignoring case
    int IndexOf(const TConnection* Connection) const;
    TConnection* Add(); // a new empty record at the end
    void Remove(TConnection* Connection);
    void Clear();
    QStringList GetObjects() const; // the names in list order

    // Empties the list and reads the file; a missing file is an empty list. A file that cannot be read
    // or parsed gives its message, keeps the records read before the error, and blocks SaveToFile
    // until a later LoadFromFile of that name succeeds, so the damaged file is never replaced by a
    // partial list. Stored passwords are dropped from the strings (LoadWarnings names the records).
    TResult<bool> LoadFromFile(const QString& FileName);
    // Writes the whole list through a temporary file renamed over the target, readable by the owner
    // only. Raises EntivaError.
    void SaveToFile(const QString& FileName) const;
    const QStringList& LoadWarnings() const { return FLoadWarnings; }

    // The file in the user configuration folder.
    static QString DefaultFileName();

private:
    std::vector<std::unique_ptr<TConnection>> FItems;
    QString FUnreadableFile;
    QStringList FLoadWarnings;
};
