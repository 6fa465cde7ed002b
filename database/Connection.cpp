/*
 * Keeps the list of stored connection records, reads and writes it as XML, and turns one record
 * into session parameters. LoadFromFile empties the list, builds one record per child of the root
 * through the kFields table, and strips any password from each record's string. SaveToFile writes
 * the records back readable by the owner only, and refuses to write over a file that failed to
 * load. Opening goes through PrepareOpen: the string is parsed, ResolveLogin picks where the
 * password comes from, and ConnectParams checks the driver and port. A fixed table maps catalog
 * reader ids to display names.
 */
#include "Connection.h"

#include "ConnectionString.h"
#include "DbSession.h"
#include "SecretMemory.h"
#include "SecretStore.h"

#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"
#include "foundation/XMLFields.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

// The document root tag; LoadFromFile and SaveToFile both build their TXMLDocument on it, and each
// child of the root is read as one record.
const QString kRootTag = QStringLiteral("SETUP");
const QString kConnectionTag = QStringLiteral("CONNECTION");
const QString kFileName = QStringLiteral("Connections.xml");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// One entry per stored field: its XML name, the member it fills, and the default taken when it is
// missing. A record with no NAME reads as "<no description>", and one with no SCRIPT as the
// general reader. ReadXML and WriteXML both go through this table.
const std::array<TXMLField<TConnection>, 4> kFields = {{
    {"NAME", &TConnection::FName, QStringLiteral("<no description>"), TXMLFieldKind::Plain,
     TXMLMissing::TakeDefault},
    {"STRING", &TConnection::FText, QString(), TXMLFieldKind::Plain, TXMLMissing::TakeDefault},
    {"SCRIPT", &TConnection::FCatalog, TCatalogId::AdoFramework, TXMLFieldKind::Plain,
     TXMLMissing::TakeDefault},
    {"MANUALLOGIN", &TConnection::FManualLogin, false, TXMLFieldKind::Plain, TXMLMissing::TakeDefault},
}};

struct TCatalogName {
    TCatalogId Id;
    const char* Name;
};

// Kept in ascending id order, which is the order KnownCatalogIds hands out; ids not listed here
// have no name.
constexpr std::array<TCatalogName, 20> kCatalogNames = {{
    {TCatalogId::AdoFramework, "Ado Framework (general purpose)"},
    {TCatalogId::SQLServer2005, "SQL Server 2005"},
    {TCatalogId::Oracle10g, "Oracle 10g"},
    {TCatalogId::PostgreSQL8, "PostgreSQL 8.x"},
    {TCatalogId::MySQL5, "MySQL 5.x"},
    {TCatalogId::Oracle9i, "Oracle 9i"},
    {TCatalogId::MaxDB7, "MaxDB 7.x"},
    {TCatalogId::Informix10, "Informix 10.x"},
    {TCatalogId::Informix11, "Informix 11.x"},
    {TCatalogId::Firebird2, "Firebird 2.x"},
    {TCatalogId::Oracle11g, "Oracle 11g"},
    {TCatalogId::SQLServer2008, "SQL Server 2008"},
    {TCatalogId::PostgreSQL9, "PostgreSQL 9.x"},
    {TCatalogId::DB2UD9, "IBM DB2 UD 9.x"},
    {TCatalogId::Interbase2007, "Interbase 2007.x"},
    {TCatalogId::Interbase2009, "Interbase 2009.x"},
    {TCatalogId::SQLite3, "SQLite 3.x"},
    {TCatalogId::SQLServer2012, "SQL Server 2012"},
    {TCatalogId::Ingres10, "Ingres 10.x"},
    {TCatalogId::InterbaseXE, "Interbase XE"},
}};

} // namespace

// A linear search of the table; an id read from a file that is not listed, such as 2, gives
// "Unknown".
QString GetCatalogName(TCatalogId Id) {
    for (const TCatalogName& n : kCatalogNames)
        if (n.Id == Id) return QString::fromLatin1(n.Name);
    return QStringLiteral("Unknown");
}

const std::vector<TCatalogId>& KnownCatalogIds() {
    // Built once from the table on the first call, then shared by every later call.
    static const std::vector<TCatalogId> ids = [] {
        std::vector<TCatalogId> list;
        for (const TCatalogName& n : kCatalogNames)
            list.push_back(n.Id);
        return list;
    }();
    return ids;
}

// TConnection

TConnection::TConnection(TConnections* AOwner) : FOwner(AOwner) {}

// The copy is made without an owner, so Owner() on it is null and it belongs to no list until a
// caller stores it.
std::unique_ptr<TConnection> TConnection::Copy() const {
    auto copy = std::make_unique<TConnection>();
    copy->FName = FName;
    copy->FText = FText;
    copy->FCatalog = FCatalog;
    copy->FManualLogin = FManualLogin;
    return copy;
}

// The name is trimmed, so "Prod " and "Prod" share the key "connection/Prod".
QString TConnection::SecretKey() const {
    return QStringLiteral("connection/") + FName.trimmed();
}

// Parses the string afresh on each call. The driver is upper-cased before the check against
// KnownDrivers, so a lower-case name matches when its upper-case form is known.
TConnectParams TConnection::ConnectParams(const TLogin& Login) const {
    const TResult<TConnectionString> text = TConnectionString::Parse(FText);
    if (!text) throw EntivaError(text.Message());
    TConnectParams p;
    p.Driver = text->Value(ConnectionKey::Driver).toUpper();
    if (p.Driver.isEmpty())
        throw EntivaError(
            QStringLiteral("The connection string names no driver (%1=...)").arg(ConnectionKey::Driver));
    if (!KnownDrivers().contains(p.Driver))
        throw EntivaError(QStringLiteral("Unknown database driver \"%1\"; known drivers: %2")
                              .arg(p.Driver, KnownDrivers().join(QStringLiteral(", "))));
    p.Host = text->Value(ConnectionKey::Host);
    // A missing or empty port leaves p.Port as TConnectParams initialises it. A port that is given
    // must parse as an integer from 1 to 65535, so "0", "70000" or "5432x" raise.
    if (const QString port = text->Value(ConnectionKey::Port); !port.isEmpty()) {
        bool ok = false;
        p.Port = port.toInt(&ok);
        if (!ok || p.Port <= 0 || p.Port > 65535)
            throw EntivaError(QStringLiteral("The port \"%1\" is not a port number").arg(port));
    }
    p.Database = text->Value(ConnectionKey::Database);
    p.Options = text->Value(ConnectionKey::Options);
    // The login's user replaces any user in the string; ResolveLogin is what puts the string's
    // user id into the login.
    p.User = Login.UserName;
    p.Password = Login.Password;
    return p;
}

// Starts from the string's user id with an empty password. Manual login goes to the prompt alone,
// ahead of even an explicit password. Otherwise the order is Options.Password, then no password
// for a driver that needs no login, then the secret store, then the prompt. With no prompt set,
// the login returns with an empty password.
TLogin TConnection::ResolveLogin(const TConnectionString& Text, const TOpenOptions& Options) const {
    TLogin login{Text.Value(ConnectionKey::UserId), QString()};
    const bool needsLogin = DriverNeedsLogin(Text.Value(ConnectionKey::Driver).toUpper());
    if (FManualLogin) {
        // Manual login cannot go on without a prompt, so it ends as a SilentAbort rather than
        // connecting with no password.
        if (!Options.Prompt) throw SilentAbort();
        const std::optional<TLogin> typed = Options.Prompt(login);
        if (!typed) throw SilentAbort();
        return *typed;
    }
    if (Options.Password) {
        login.Password = *Options.Password;
        return login;
    }
    if (!needsLogin) return login;
    // An unnamed record has no usable secret key, so the store is skipped for it.
    if (Options.UseSecretStore && !FName.trimmed().isEmpty())
        if (std::optional<QString> stored = SecretStore::ReadPassword(SecretKey())) {
            login.Password = *stored;
            return login;
        }
    // Cancel in this prompt is also a SilentAbort.
    if (Options.Prompt) {
        const std::optional<TLogin> typed = Options.Prompt(login);
        if (!typed) throw SilentAbort();
        return *typed;
    }
    return login;
}

// Parses the string once for the login, and ConnectParams parses it again. A malformed string
// raises before any prompt is shown.
TConnectParams TConnection::PrepareOpen(const TOpenOptions& Options) const {
    const TResult<TConnectionString> text = TConnectionString::Parse(FText);
    if (!text) throw EntivaError(text.Message());
    const TLogin login = ResolveLogin(*text, Options);
    HoldingSecret(login.Password);
    return ConnectParams(login);
}

void TConnection::ReadXML(const TXMLNode& Node) {
    ReadFields<TConnection>(*this, Node, kFields);
}

void TConnection::WriteXML(TXMLNode& Root) const {
    WriteFields<TConnection>(*this, *Root.AddChild(kConnectionTag), kFields);
}

// TConnections

TConnections::TConnections() = default;
TConnections::~TConnections() = default;

// Returns the first record whose name matches ignoring case; a later record with the same name is
// never found.
TConnection* TConnections::Find(const QString& Name) const {
    for (const auto& item : FItems)
        if (SameText(item->FName, Name)) return item.get();
    return nullptr;
}

int TConnections::IndexOf(const TConnection* Connection) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Connection) return int(i);
    return -1;
}

TConnection* TConnections::Add() {
    FItems.push_back(std::make_unique<TConnection>(this));
    return FItems.back().get();
}

// Destroys the matching record, so the caller's pointer must not be used afterwards; a pointer
// that is not in the list changes nothing.
void TConnections::Remove(TConnection* Connection) {
    std::erase_if(FItems, [&](const auto& item) { return item.get() == Connection; });
}

void TConnections::Clear() {
    FItems.clear();
}

QStringList TConnections::GetObjects() const {
    QStringList names;
    for (const auto& item : FItems)
        names << item->FName;
    return names;
}

// A missing file gives success with false and an empty list, and a successful read gives true. A
// file that fails to load leaves the list empty, remembers its path for SaveToFile, and returns
// the failure message.
TResult<bool> TConnections::LoadFromFile(const QString& FileName) {
    Clear();
    FLoadWarnings.clear();
    FUnreadableFile.clear();
    if (!QFileInfo::exists(FileName)) return false;
    TXMLDocument document(kRootTag);
    try {
        document.LoadFromFile(FileName);
    } catch (const EntivaError& e) {
        // The absolute path is what SaveToFile compares, so a relative name and an absolute name
        // of the same file are both blocked.
        FUnreadableFile = QFileInfo(FileName).absoluteFilePath();
        return TResult<bool>::Failure(
            QStringLiteral("The connections in \"%1\" could not be read: %2").arg(FileName, e.message()));
    }
    for (const auto& node : *document.Root()) {
        TConnection* connection = Add();
        connection->ReadXML(*node);
        // A string that does not parse is kept as it is. Only a parsable one with a Password item
        // is rewritten, and Join rebuilds it with values quoted where needed and a ';' after each
        // item.
        TResult<TConnectionString> text = TConnectionString::Parse(connection->FText);
        if (text && text->Has(ConnectionKey::Password)) {
            TConnectionString withoutPassword = *text;
            withoutPassword.Remove(ConnectionKey::Password);
            connection->FText = withoutPassword.Join();
            FLoadWarnings << QStringLiteral("The connection \"%1\" held a password; it was dropped and "
                                            "will be asked for at connect time")
                                 .arg(connection->FName);
        }
    }
    return true;
}

void TConnections::SaveToFile(const QString& FileName) const {
    // Blocks only the exact file that failed to load; saving under another name still works.
    if (!FUnreadableFile.isEmpty() && FUnreadableFile == QFileInfo(FileName).absoluteFilePath())
        throw EntivaError(QStringLiteral("The connections were not saved: \"%1\" could not be read, and "
                                         "saving would replace it with the connections read before the "
                                         "error. Repair or move the file, then open the list again.")
                              .arg(FileName));
    TXMLDocument document(kRootTag);
    for (const auto& item : FItems)
        item->WriteXML(*document.Root());
    // The new file takes the rights of the file it replaces: make those owner-only first, or create an
    // empty owner-only file where there is none.
    QFile file(FileName);
    const bool created = !file.exists();
    if (!created) {
        file.setPermissions(kOwnerOnly);
    } else if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly, kOwnerOnly)) {
        throw EntivaError(QStringLiteral("Cannot write file \"%1\": %2").arg(FileName, file.errorString()));
    } else {
        file.close();
    }
    try {
        document.SaveToFile(FileName);
    } catch (...) {
        // Only the empty file this call created is removed; a file that existed before the call is
        // not deleted.
        if (created) QFile::remove(FileName);
        throw;
    }
}

// The user configuration folder joined with "Connections.xml".
QString TConnections::DefaultFileName() {
    return UserConfigDir() + u'/' + kFileName;
}
