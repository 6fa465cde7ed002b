// Scratch databases on the connected server (see ScratchDatabase.h). PostgreSQL and MySQL create and
// drop databases in SQL; Firebird does it through its client library, since CREATE DATABASE and DROP
// DATABASE are no statements of an open connection there.
#include "ScratchDatabase.h"

#include "ClientLibrary.h"
#include "DbSession.h"
#include "SqlText.h"

#include "foundation/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <optional>

#include <ibase.h>

namespace {

bool IsMySQL(const QString& Driver) {
    return Driver == u"QMYSQL" || Driver == u"QMARIADB";
}

// Doubles embedded quotes: O'Brien becomes 'O''Brien'.
QString Literal(QString Text) {
    return u'\'' + Text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Runs Sql on the session's thread: the first row's values. Raises EntivaError with the server's message.
QStringList Exec(TDbSession& Session, const QString& Sql) {
    // Returns an empty list when the statement yields no row. Callers tell "nothing read" apart by
    // the list's size.
    return Session.Run([&Sql](TDbContext& Context) {
        QSqlQuery query(Context.Database());
        if (!query.exec(Sql)) throw EntivaError(query.lastError().text().trimmed());
        QStringList row;
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString().trimmed();
        return row;
    });
}

// --- Firebird through the client library

QString FirebirdMessage(const ISC_STATUS* Status) {
    QString message;
    char buffer[512];
    const ISC_STATUS* vector = Status;
    // fb_interpret moves vector along the status vector, one message per call, until it returns 0.
    // The messages are joined with spaces.
    while (CLIENT_FUNCTION(TClientLibrary::Firebird, fb_interpret)(buffer, sizeof buffer, &vector) > 0) {
        if (!message.isEmpty()) message += u' ';
        message += QString::fromLocal8Bit(buffer);
    }
    return message.isEmpty() ? QStringLiteral("Firebird error") : message;
}

// host/port:path, as the client library names a database on a server.
QByteArray FirebirdTarget(const TConnectParams& Params, const QString& File) {
    // With host "db", port 3050 and file "/data/x.fdb" this gives "db/3050:/data/x.fdb". A port of
    // 0 or less gives "db:/data/x.fdb", and an empty host leaves the file name as it is.
    QString target = File;
    if (!Params.Host.isEmpty())
        target =
            Params.Host + (Params.Port > 0 ? u'/' + QString::number(Params.Port) : QString()) + u':' + File;
    return target.toUtf8();
}

void CreateFirebirdDatabase(const TConnectParams& Params, const QString& File, const QString& CharacterSet) {
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3")
                      .arg(Literal(QString::fromUtf8(FirebirdTarget(Params, File))), Literal(Params.User),
                           Literal(Params.Password));
    if (!CharacterSet.isEmpty()) sql += QStringLiteral(" DEFAULT CHARACTER SET ") + CharacterSet;
    const QByteArray text = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle transaction = 0;
    // CREATE DATABASE runs with no open attachment, and db receives the handle of the new
    // database. That handle is detached at once because later work opens its own sessions.
    if (CLIENT_FUNCTION(TClientLibrary::Firebird, isc_dsql_execute_immediate)(
            status, &db, &transaction, 0, text.constData(), SQL_DIALECT_V6, nullptr))
        throw EntivaError(FirebirdMessage(status));
    CLIENT_FUNCTION(TClientLibrary::Firebird, isc_detach_database)(status, &db);
}

void DropFirebirdDatabase(const TConnectParams& Params, const QString& File) {
    const QByteArray user = Params.User.toUtf8();
    const QByteArray password = Params.Password.toUtf8();
    QByteArray dpb;
    // The parameter buffer is a version byte followed, for each item, by a tag byte, a one-byte
    // length and the value bytes.
    dpb.append(char(isc_dpb_version1));
    for (const auto& [tag, value] :
         {std::pair{isc_dpb_user_name, user}, std::pair{isc_dpb_password, password}}) {
        dpb.append(char(tag));
        dpb.append(char(value.size()));
        dpb.append(value);
    }
    const QByteArray target = FirebirdTarget(Params, File);
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (CLIENT_FUNCTION(TClientLibrary::Firebird, isc_attach_database)(
            status, short(target.size()), target.constData(), &db, short(dpb.size()), dpb.constData()))
        throw EntivaError(FirebirdMessage(status));
    // When the drop fails, the attachment made above is released before the error is raised, and
    // the message is read before detaching overwrites status.
    if (CLIENT_FUNCTION(TClientLibrary::Firebird, isc_drop_database)(status, &db)) {
        const QString message = FirebirdMessage(status);
        CLIENT_FUNCTION(TClientLibrary::Firebird, isc_detach_database)(status, &db);
        throw EntivaError(message);
    }
}

// --- What runs leave behind

// The creation time a scratch name tells; none for a name that is no scratch name.
std::optional<qint64> ScratchTime(const QString& Name) {
    // Matches a bare name or the last part of a path: a 10-digit hex creation time in seconds,
    // then 16 hex random digits, with an optional .fdb suffix. This is the format the constructor
    // writes.
    static const QRegularExpression name(
        QStringLiteral("(?:^|/)entiva_scratch_([0-9a-f]{10})_[0-9a-f]{16}(?:\\.fdb)?$"));
    const QRegularExpressionMatch m = name.match(Name);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 time = m.captured(1).toLongLong(&ok, 16);
    return ok ? std::optional<qint64>(time) : std::nullopt;
}

bool OldEnough(const QString& Name) {
    const std::optional<qint64> time = ScratchTime(Name);
    // A name younger than 60 seconds is left alone, so a database that another run has only just
    // created and not yet connected to is not dropped.
    return time && QDateTime::currentSecsSinceEpoch() - *time > 60;
}

// Firebird files cannot be listed through a connection: this user's runs note theirs in a file of the
// user's data folder, one "host<TAB>port<TAB>file" line each, until they are dropped.
QString LedgerFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/firebird-scratch.txt");
}

QString LedgerLine(const TConnectParams& Params, const QString& File) {
    // The port is always written, even when it is 0, so DropLeftOver's prefix is built the same
    // way.
    return Params.Host + u'\t' + QString::number(Params.Port) + u'\t' + File;
}

QStringList LedgerLines() {
    QFile file(LedgerFile());
    // A ledger that does not exist yet or cannot be opened reads as empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void WriteLedger(const QStringList& Lines) {
    QDir().mkpath(QFileInfo(LedgerFile()).absolutePath());
    QSaveFile file(LedgerFile());
    // QSaveFile replaces the ledger only on commit, so an interrupted write leaves the old one. A
    // ledger that cannot be opened is silently not updated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    file.write((Lines.join(u'\n') + (Lines.isEmpty() ? QString() : QStringLiteral("\n"))).toUtf8());
    file.commit();
}

void RememberFirebirdScratch(const TConnectParams& Params, const QString& File) {
    QStringList lines = LedgerLines();
    lines << LedgerLine(Params, File);
    WriteLedger(lines);
}

void ForgetFirebirdScratch(const TConnectParams& Params, const QString& File) {
    QStringList lines = LedgerLines();
    // Removes every copy of the line, not just the first.
    lines.removeAll(LedgerLine(Params, File));
    WriteLedger(lines);
}

} // namespace

QStringList TScratchDatabase::DropLeftOver(TDbSession& Connected) {
    const QString driver = Connected.DriverName();
    QStringList dropped;
    if (driver == u"QIBASE") {
        // Only lines for this server's host and port are considered. The rest of each line is the
        // file path, which may itself contain tabs.
        const QString prefix =
            Connected.FParams.Host + u'\t' + QString::number(Connected.FParams.Port) + u'\t';
        for (const QString& line : LedgerLines()) {
            if (!line.startsWith(prefix)) continue;
            const QString file = line.mid(prefix.size());
            // ScratchTime also accepts a full path, so the path's last part decides the age.
            if (!OldEnough(file)) continue;
            try {
                DropFirebirdDatabase(Connected.FParams, file);
                ForgetFirebirdScratch(Connected.FParams, file);
                dropped << file;
            } catch (const EntivaError&) {
                // In use by a run still going: that run drops it.
            }
        }
        return dropped;
    }
    // The databases of the prefix that no session uses.
    QString sql;
    // In the SQL text the LIKE pattern is 'entiva\_scratch\_%', with the underscores escaped so
    // they match only themselves. Databases with a current connection are left out.
    if (driver == u"QPSQL")
        sql = QStringLiteral(
            "SELECT d.datname FROM pg_catalog.pg_database d WHERE d.datname LIKE "
            "'entiva\\_scratch\\_%' AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a "
            "WHERE a.datname = d.datname)");
    else if (IsMySQL(driver))
        sql = QStringLiteral(
            "SELECT s.SCHEMA_NAME FROM information_schema.SCHEMATA s WHERE s.SCHEMA_NAME LIKE "
            "'entiva\\_scratch\\_%' AND NOT EXISTS (SELECT 1 FROM information_schema.PROCESSLIST p "
            "WHERE p.DB = s.SCHEMA_NAME)");
    else
        return dropped;
    const QStringList names = Connected.Run([&sql](TDbContext& Context) {
        QSqlQuery query(Context.Database());
        if (!query.exec(sql)) throw EntivaError(query.lastError().text().trimmed());
        QStringList list;
        while (query.next())
            list << query.value(0).toString();
        return list;
    });
    for (const QString& name : names) {
        // Because each age is checked here, a name that a run created within the last minute
        // survives even if no session shows it yet.
        if (!OldEnough(name)) continue;
        try {
            Exec(Connected, QStringLiteral("DROP DATABASE IF EXISTS %1")
                                .arg(IsMySQL(driver) ? QuoteBackQuoted(name) : QuoteDoubleQuoted(name)));
            dropped << name;
        } catch (const EntivaError&) {
            // Somebody else's, or in use after all: left alone.
        }
    }
    return dropped;
}

bool TScratchDatabase::Supported(const QString& Driver) {
    return Driver == u"QPSQL" || IsMySQL(Driver) || Driver == u"QIBASE";
}

TScratchDatabase::TScratchDatabase(TLiveSession& Connected, std::function<void(const QString&)> Note)
    : FConnected(Connected.Session()), FNote(std::move(Note)) {
    const QString driver = FConnected.DriverName();
    if (!Supported(driver))
        throw EntivaError(
            QStringLiteral("No scratch databases can be made through the driver %1").arg(driver));
    // The time is written as 10 zero-padded hex digits and the random part as 16, the layout that
    // ScratchTime parses back.
    FName = QString::fromUtf16(kScratchPrefix) +
            QStringLiteral("%1_%2")
                .arg(QDateTime::currentSecsSinceEpoch(), 10, 16, QChar(u'0'))
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
    // FCreated is set only after Create succeeds, so a failed Create leaves Drop nothing to do.
    // For Firebird, Create also turns FName into a full file path, so the ledger records that
    // path.
    Create();
    FCreated = true;
    if (driver == u"QIBASE") RememberFirebirdScratch(FConnected.FParams, FName);
    if (FNote) FNote(QStringLiteral("made the scratch database %1 on the server").arg(FName));
    TConnectParams params = FConnected.FParams;
    params.Database = FName;
    try {
        auto session = std::make_unique<TDbSession>();
        // The copied parameters differ from the connected ones only in naming the scratch
        // database.
        session->Open(params);
        TConnection record; // the connected one's reader, on the scratch database
        record.FName = FName;
        record.FCatalog = Connected.Catalog();
        FConnection = std::make_unique<TLiveSession>(record, std::move(session));
    } catch (const EntivaError&) {
        // A constructor that throws never runs the destructor, so the new database is dropped here
        // before the error passes on.
        Drop();
        throw;
    }
}

TScratchDatabase::~TScratchDatabase() {
    // Drop reports its failure as text instead of throwing, which keeps the destructor from
    // throwing. The text reaches the user only through FNote.
    if (const QString failed = Drop(); !failed.isEmpty() && FNote) FNote(failed);
}

void TScratchDatabase::Create() {
    const QString driver = FConnected.DriverName();
    if (IsMySQL(driver)) {
        // Column character sets and collations are read relative to the database's defaults.
        const QStringList settings =
            Exec(FConnected, QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                                            "information_schema.SCHEMATA WHERE SCHEMA_NAME = DATABASE()"));
        QString sql = QStringLiteral("CREATE DATABASE %1").arg(QuoteBackQuoted(FName));
        // The character set and collation are added only when both defaults were read, and are
        // passed as quoted literals.
        if (settings.size() == 2)
            sql += QStringLiteral(" CHARACTER SET %1 COLLATE %2")
                       .arg(Literal(settings[0]), Literal(settings[1]));
        Exec(FConnected, sql);
    } else if (driver == u"QPSQL") {
        // template0: whatever was added to template1 would show up as objects of the script.
        const QStringList settings =
            Exec(FConnected, QStringLiteral("SELECT pg_encoding_to_char(encoding), datcollate, datctype FROM "
                                            "pg_database WHERE datname = current_database()"));
        // The new database takes the connected database's encoding and locale settings, but only
        // when all three were read.
        QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(QuoteDoubleQuoted(FName));
        if (settings.size() == 3)
            sql += QStringLiteral(" ENCODING %1 LC_COLLATE %2 LC_CTYPE %3")
                       .arg(Literal(settings[0]), Literal(settings[1]), Literal(settings[2]));
        Exec(FConnected, sql);
    } else {
        // A file beside the connected database, which the server can write; an alias names no folder.
        const QString connected = FConnected.FParams.Database;
        if (!connected.contains(u'/'))
            throw EntivaError(
                QStringLiteral(
                    "The database %1 is named by an alias: no folder for a scratch database is known")
                    .arg(connected));
        // For a connected database "/data/main.fdb" the scratch file is "/data/" + FName + ".fdb".
        FName = connected.left(connected.lastIndexOf(u'/') + 1) + FName + QStringLiteral(".fdb");
        const QStringList charset =
            Exec(FConnected, QStringLiteral("select rdb$character_set_name from rdb$database"));
        const QString name = charset.isEmpty() ? QString() : charset.front();
        // The character set name is added to the CREATE statement unquoted, so only a plain
        // identifier is used. An empty or unusual name leaves out the DEFAULT CHARACTER SET
        // clause. Exec has already trimmed the padding from the CHAR column.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
        CreateFirebirdDatabase(FConnected.FParams, FName,
                               plainName.match(name).hasMatch() ? name : QString());
    }
}

QString TScratchDatabase::Drop() {
    // The scratch session is closed first, so this program's own connection is not using the
    // database when it is dropped.
    FConnection.reset();
    if (!FCreated) return QString();
    // Cleared before the attempt, so a second Drop, such as the one in the destructor after an
    // explicit call, does nothing even if the first attempt failed.
    FCreated = false;
    const QString driver = FConnected.DriverName();
    try {
        if (driver == u"QIBASE") {
            DropFirebirdDatabase(FConnected.FParams, FName);
            ForgetFirebirdScratch(FConnected.FParams, FName);
        } else
            Exec(FConnected, QStringLiteral("DROP DATABASE IF EXISTS %1")
                                 .arg(IsMySQL(driver) ? QuoteBackQuoted(FName) : QuoteDoubleQuoted(FName)));
    } catch (const EntivaError& e) {
        return QStringLiteral("the scratch database %1 could not be dropped: %2").arg(FName, e.message());
    }
    if (FNote) FNote(QStringLiteral("dropped the scratch database %1").arg(FName));
    return QString();
}
