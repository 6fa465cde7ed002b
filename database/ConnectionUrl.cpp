/*
 * Turns a command-line connection URL into a connection target, or into a failure message. The
 * target holds a connection string, the catalog kind and, for replay, a recording file.
 * ParseConnectionUrl splits off the scheme at the first colon and handles sqlite:, replay: and
 * odbc: itself. For the server schemes in the table it strips "//" and hands the rest to
 * ParseServerUrl. A password found anywhere in the URL turns the whole parse into a failure, and
 * no message quotes the URL back.
 */
#include "ConnectionUrl.h"

#include <QUrl>
#include <array>
#include <optional>

namespace {

// One server scheme: the lowercase name compared with the URL's scheme, the Qt driver name written
// as the Driver item, the catalog the target gets, and the port used when the URL gives none.
struct TScheme {
    const char* Name;
    const char* Driver;
    TCatalogId Catalog;
    int DefaultPort;
};

// Searched in order by ParseConnectionUrl; "postgresql" and "postgres" map to the same driver,
// while "mariadb" and "mysql" share a catalog but keep their own Qt drivers.
constexpr std::array<TScheme, 5> kServerSchemes = {{
    {"postgresql", "QPSQL", TCatalogId::PostgreSQL9, 5432},
    {"postgres", "QPSQL", TCatalogId::PostgreSQL9, 5432},
    {"mariadb", "QMARIADB", TCatalogId::MySQL5, 3306},
    {"mysql", "QMYSQL", TCatalogId::MySQL5, 3306},
    {"firebird", "QIBASE", TCatalogId::Firebird2, 3050},
}};

using TTargetResult = TResult<TConnectionTarget>;

TTargetResult Fail(const QString& Message) {
    return TTargetResult::Failure(Message);
}

// Percent-decodes a URL part and reads the bytes as UTF-8, so "a%20b" becomes "a b".
QString Decode(QStringView Part) {
    return QUrl::fromPercentEncoding(Part.toString().toUtf8());
}

// USER@HOST:PORT/REST of a server URL (after "scheme://").
TTargetResult ParseServerUrl(const TScheme& Scheme, QStringView Rest) {
    // The authority ends at the first "/", and everything after it is the database. "u@h:5/db"
    // gives authority "u@h:5" and path "db"; with no slash the path is empty.
    const qsizetype slash = Rest.indexOf(u'/');
    const QStringView authority = slash < 0 ? Rest : Rest.left(slash);
    // Only the first slash is dropped, so firebird's "h//abs/path" leaves "/abs/path", an absolute
    // path, while "h/alias" leaves "alias".
    const QStringView path = slash < 0 ? QStringView() : Rest.mid(slash + 1);
    // Query options are refused rather than being folded into the host or the database name.
    if (authority.contains(u'?') || path.contains(u'?'))
        return Fail(QStringLiteral("Connection URLs take no query options (\"?...\")"));

    QStringView hostPort = authority;
    QString user;
    // The last "@" splits user info from host, so an "@" before it stays part of the user name.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QStringView userInfo = authority.left(at);
        // Any ":" in the user info means a password was given; the failure text names no part of
        // it.
        if (userInfo.contains(u':'))
            return Fail(QStringLiteral(
                "The connection URL holds a password. A password on the command line shows in the process "
                "list and the shell history: leave it out of the URL and set ENTIVA_PASSWORD, use a saved "
                "connection, or type it when asked."));
        user = Decode(userInfo);
        hostPort = authority.mid(at + 1);
    }
    QString host;
    QStringView portText;
    // A bracketed host is taken between "[" and "]" without decoding. A port counts only when ":"
    // follows "]" at once: "[::1]:5433" gives host "::1" and port "5433", and "[::1]x" has no
    // port.
    if (hostPort.startsWith(u'[')) {
        const qsizetype close = hostPort.indexOf(u']');
        if (close < 0) return Fail(QStringLiteral("The host of the connection URL has no closing \"]\""));
        host = hostPort.mid(1, close - 1).toString();
        if (hostPort.mid(close + 1).startsWith(u':')) portText = hostPort.mid(close + 2);
    } else {
        // Otherwise the last ":" splits host from port: "h:5433" gives "h" and "5433", and a bare
        // "h" keeps the default.
        const qsizetype colon = hostPort.lastIndexOf(u':');
        host = Decode(colon < 0 ? hostPort : hostPort.left(colon));
        if (colon >= 0) portText = hostPort.mid(colon + 1);
    }
    if (host.isEmpty()) return Fail(QStringLiteral("The connection URL names no host"));
    int port = Scheme.DefaultPort;
    // An empty port text, as in "h:", leaves the scheme's default port.
    if (!portText.isEmpty()) {
        bool ok = false;
        port = portText.toInt(&ok);
        // Ports must be 1 to 65535, so "0", "70000" and "abc" all fail.
        if (!ok || port <= 0 || port > 65535)
            return Fail(QStringLiteral("The port of the connection URL is not a port number"));
    }
    QString database = Decode(path);
    // Firebird has no default database, so an empty path is refused; the other server schemes
    // simply leave the Database item out.
    if (Scheme.Catalog == TCatalogId::Firebird2 && database.isEmpty())
        return Fail(
            QStringLiteral("A Firebird URL needs the database: firebird://USER@HOST:PORT//ABSOLUTE/PATH "
                           "or an alias after one slash"));

    // Items go in a fixed order; Database and User ID appear only when non-empty, and no password
    // item is ever written.
    TConnectionTarget target;
    target.Catalog = Scheme.Catalog;
    target.Text.Append(ConnectionKey::Driver, QString::fromLatin1(Scheme.Driver));
    target.Text.Append(ConnectionKey::Host, host);
    target.Text.Append(ConnectionKey::Port, QString::number(port));
    if (!database.isEmpty()) target.Text.Append(ConnectionKey::Database, database);
    if (!user.isEmpty()) target.Text.Append(ConnectionKey::UserId, user);
    return target;
}

// The key of an ODBC connection string that carries a password, if any. Drivers take it under
// several names (PWD, Password, SSLPassword, ...), in any case: every key that holds "pwd" or
// "password" counts. Values in braces may hold ";" and "=".
std::optional<QString> OdbcPasswordKey(QStringView Text) {
    // Walks "key=value;" items by hand. A key runs to the next "=" or ";", and a piece with no "="
    // is skipped. For "Driver={a;b};PWD=x", the braced value is passed over whole and "PWD" is
    // returned.
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        const qsizetype keyStart = i;
        while (i < n && Text[i] != u'=' && Text[i] != u';')
            ++i;
        const QString key = Text.mid(keyStart, i - keyStart).trimmed().toString();
        if (i < n && Text[i] == u'=') {
            if (key.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
                key.contains(QLatin1String("password"), Qt::CaseInsensitive))
                return key;
            ++i;
            while (i < n && Text[i].isSpace())
                ++i;
            // Inside braces "}}" stands for one brace and the scan goes on; a single "}" ends the
            // value. An unclosed brace runs to the end of the text, which then holds no further
            // keys.
            if (i < n && Text[i] == u'{') {
                for (++i; i < n; ++i)
                    if (Text[i] == u'}') {
                        if (i + 1 < n && Text[i + 1] == u'}')
                            ++i;
                        else
                            break;
                    }
            }
            // Anything after the value up to the next ";" belongs to it and is skipped too.
            while (i < n && Text[i] != u';')
                ++i;
        }
        // At the end of a text without a final ";" this steps past n, which ends the loop.
        ++i; // past the ";"
    }
    return std::nullopt;
}

} // namespace

TResult<TConnectionTarget> ParseConnectionUrl(const QString& Url) {
    // The scheme is everything before the first colon, compared in lowercase. No colon, or an
    // empty scheme as in ":x", fails before any scheme is tried.
    const qsizetype colon = Url.indexOf(u':');
    if (colon <= 0)
        return Fail(
            QStringLiteral("A connection URL starts with sqlite:, postgresql://, mariadb://, mysql://, "
                           "firebird:// or odbc:"));
    const QString scheme = Url.left(colon).toLower();
    const QStringView rest = QStringView(Url).mid(colon + 1);

    if (scheme == u"sqlite") {
        // sqlite:///abs/path is the URL spelling of sqlite:/abs/path.
        const QStringView path = rest.startsWith(u"///") ? rest.mid(2) : rest;
        if (path.isEmpty()) return Fail(QStringLiteral("An SQLite URL needs the database file: sqlite:PATH"));
        TConnectionTarget target;
        target.Catalog = TCatalogId::SQLite3;
        target.Text.Append(ConnectionKey::Driver, QStringLiteral("QSQLITE"));
        target.Text.Append(ConnectionKey::Database, path.toString());
        return target;
    }
    // A replay target keeps the default catalog and opens an in-memory SQLite database; the
    // recording's file name goes into Replay unchanged.
    if (scheme == u"replay") {
        if (rest.isEmpty())
            return Fail(QStringLiteral("A replay URL names a recorded catalog: replay:FILE.json"));
        TConnectionTarget target;
        target.Text.Append(ConnectionKey::Driver, QStringLiteral("QSQLITE"));
        target.Text.Append(ConnectionKey::Database, QStringLiteral(":memory:"));
        target.Replay = rest.toString();
        return target;
    }
    // Everything after "odbc:" becomes the Database item, so it may be a DSN or a whole ODBC
    // string; a leading "/" is refused.
    if (scheme == u"odbc") {
        if (rest.isEmpty() || rest.startsWith(u'/'))
            return Fail(QStringLiteral("An ODBC URL names a data source: odbc:DSN"));
        // The message names only the key that was found, never its value.
        if (const std::optional<QString> key = OdbcPasswordKey(rest))
            return Fail(QStringLiteral("The connection URL holds a password (%1=); leave it out and set "
                                       "ENTIVA_PASSWORD, use a saved connection, or type it when asked.")
                            .arg(*key));
        TConnectionTarget target;
        target.Text.Append(ConnectionKey::Driver, QStringLiteral("QODBC"));
        target.Text.Append(ConnectionKey::Database, rest.toString());
        return target;
    }
    for (const TScheme& s : kServerSchemes)
        if (scheme == QLatin1String(s.Name)) {
            // Server schemes need "//" after the colon, so "postgresql:h" fails with the form that
            // scheme expects.
            if (!rest.startsWith(u"//"))
                return Fail(QStringLiteral("A %1 URL is written %1://USER@HOST:PORT/...").arg(scheme));
            return ParseServerUrl(s, rest.mid(2));
        }
    return Fail(QStringLiteral("Unknown kind of connection URL \"%1:\"; known: sqlite:, postgresql://, "
                               "mariadb://, mysql://, firebird://, odbc:")
                    .arg(scheme));
}
