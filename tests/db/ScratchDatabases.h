// Scratch databases of the db tests on each system, driven by the system's own client program: made at
// construction, dropped at destruction; their URLs for entiva-cli --connect.
#pragma once

#include "ExampleCatalog.h"

#include <QTemporaryDir>
#include <memory>

namespace examples {

// One scratch database of a system: its client, and its URL for `entiva-cli catalog`.
class TScratch {
public:
    // A virtual destructor lets the unique_ptr from CreateScratch run the subclass destructor that
    // drops the database.
    virtual ~TScratch() = default;
    virtual TRunResult Run(const QString& SQL) const = 0;
    virtual QString Url() const = 0;
    // The password is not part of the URL; callers pass it separately, as Cli does through
    // ENTIVA_PASSWORD.
    virtual QString Password() const = 0;
    // How the system spells the table and column names of the test's own statements.
    virtual QString Quote(const QString& Name) const { return Name; }
};

inline QString ServerUrl(const char* Scheme, const char* Prefix) {
    const auto env = [Prefix](const char* Suffix) {
        return qEnvironmentVariable(QByteArray(Prefix).append(Suffix).constData());
    };
    return QString::fromLatin1(Scheme) + QStringLiteral("://") + env("_USER") + u'@' + env("_HOST") + u':' +
           env("_PORT");
}

class TPgScratch : public TScratch {
public:
    // The CREATE runs in the postgres database, because the scratch database does not exist yet. A
    // failed create is reported, but the object is still built.
    TPgScratch() : FName(ScratchName()) {
        const TRunResult r =
            Psql(QStringLiteral("CREATE DATABASE \"%1\";").arg(FName), QStringLiteral("postgres"));
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    // The drop runs from postgres because a session cannot drop its own database. WITH (FORCE)
    // ends sessions still connected, and IF EXISTS keeps it quiet after a failed create.
    ~TPgScratch() override {
        Psql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE);").arg(FName),
             QStringLiteral("postgres"));
    }
    TRunResult Run(const QString& SQL) const override { return Psql(SQL, FName); }
    QString Url() const override { return ServerUrl("postgresql", "ENTIVA_PG") + u'/' + FName; }
    QString Password() const override { return qEnvironmentVariable("ENTIVA_PG_PASSWORD"); }
    QString Quote(const QString& Name) const override { return u'"' + Name + u'"'; }

private:
    // -X skips the user's psqlrc, -q and -At print bare values one row per line, and
    // ON_ERROR_STOP=1 makes psql exit nonzero at the first error. The password goes through
    // PGPASSWORD.
    static TRunResult Psql(const QString& SQL, const QString& Database) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("ENTIVA_PG_PASSWORD"));
        return RunProgram(QStringLiteral("psql"),
                          {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                           QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                           qEnvironmentVariable("ENTIVA_PG_HOST"), QStringLiteral("-p"),
                           qEnvironmentVariable("ENTIVA_PG_PORT"), QStringLiteral("-U"),
                           qEnvironmentVariable("ENTIVA_PG_USER"), QStringLiteral("-d"), Database},
                          SQL, env);
    }
    QString FName;
};

class TMariaScratch : public TScratch {
public:
    TMariaScratch() : FName(ScratchName()) {
        // Passes false for the statements that create or drop FName itself; Run passes true for
        // the test's own SQL.
        const TRunResult r =
            Client(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4;").arg(FName), false);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    ~TMariaScratch() override { Client(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(FName), false); }
    TRunResult Run(const QString& SQL) const override { return Client(SQL, true); }
    QString Url() const override { return ServerUrl("mariadb", "ENTIVA_MYSQL") + u'/' + FName; }
    QString Password() const override { return qEnvironmentVariable("ENTIVA_MYSQL_PASSWORD"); }

private:
    TRunResult Client(const QString& SQL, bool InDatabase) const {
        return TMariaDB(FName).Run(SQL, InDatabase);
    }
    QString FName;
};

// No server and no destructor: the file lives in FDir, and QTemporaryDir deletes that directory
// when the object goes.
class TSqliteScratch : public TScratch {
public:
    TRunResult Run(const QString& SQL) const override {
        return RunProgram(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), File()},
                          QStringLiteral("PRAGMA foreign_keys = ON;\n") + SQL);
    }
    QString Url() const override { return QStringLiteral("sqlite:") + File(); }
    QString Password() const override { return QString(); }

private:
    QString File() const { return FDir.filePath(QStringLiteral("scratch.db")); }
    QTemporaryDir FDir;
};

class TFirebirdScratch : public TScratch {
public:
    // The file is placed in ENTIVA_FB_DATA, and Database() prefixes it with host/port: to form the
    // Firebird connection string.
    TFirebirdScratch()
        : FFile(qEnvironmentVariable("ENTIVA_FB_DATA") + u'/' + ScratchName() + QStringLiteral(".fdb")) {
        const TRunResult r =
            Isql(QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET UTF8;").arg(Database()), false);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    // Firebird's DROP DATABASE drops the database of the current connection, so this call connects
    // first.
    ~TFirebirdScratch() override { Isql(QStringLiteral("DROP DATABASE;"), true); }
    TRunResult Run(const QString& SQL) const override { return Isql(SQL, true); }
    QString Url() const override { return ServerUrl("firebird", "ENTIVA_FB") + u'/' + FFile; }
    QString Password() const override { return qEnvironmentVariable("ENTIVA_FB_PASSWORD"); }

private:
    QString Database() const {
        return qEnvironmentVariable("ENTIVA_FB_HOST") + u'/' + qEnvironmentVariable("ENTIVA_FB_PORT") + u':' +
               FFile;
    }
    // Credentials go through ISC_USER and ISC_PASSWORD. -b stops at the first error and -ch sets
    // the client character set. Connect is false only for CREATE DATABASE, which names its
    // database in the statement. SET HEADING OFF removes column headers from the output.
    TRunResult Isql(const QString& SQL, bool Connect) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), qEnvironmentVariable("ENTIVA_FB_USER"));
        env.insert(QStringLiteral("ISC_PASSWORD"), qEnvironmentVariable("ENTIVA_FB_PASSWORD"));
        QStringList args{QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                         QStringLiteral("UTF8")};
        if (Connect) args << Database();
        return RunProgram(QStringLiteral("isql-fb"), args, QStringLiteral("SET HEADING OFF;\n") + SQL, env);
    }
    QString FFile;
};

#ifdef ENTIVA_CLI
struct TCliRun {
    // -1 stays when the process did not exit normally.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// entiva-cli with Args, the password in its environment.
inline TCliRun Cli(const QStringList& Args, const QString& Password = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_PASSWORD"), Password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENTIVA_CLI), Args);
    // Closing stdin means the CLI never waits for input. The run may take up to 180 seconds.
    p.closeWriteChannel();
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
#endif

// A scratch database of the system of SchemaId (SQLite for one without a server here).
inline std::unique_ptr<TScratch> CreateScratch(const QString& SchemaId) {
    // Dispatch goes by schema id prefix; any other id, SQLite's included, gets a SQLite file.
    if (SchemaId.startsWith(u"POSTGRESQL")) return std::make_unique<TPgScratch>();
    if (SchemaId.startsWith(u"MYSQL") || SchemaId.startsWith(u"MARIADB"))
        return std::make_unique<TMariaScratch>();
    if (SchemaId.startsWith(u"FIREBIRD")) return std::make_unique<TFirebirdScratch>();
    return std::make_unique<TSqliteScratch>();
}

} // namespace examples
