// entiva-cli catalog against the private servers: the password from ENTIVA_PASSWORD, and a refused
// login ends with exit 2 and the server's message, never the password.
#include "CatalogTestUtils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

using namespace catalogtest;

namespace {

struct TCli {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TCli RunCli(const QString& Url, const QString& Password) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_PASSWORD"), Password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENTIVA_CLI),
            {QStringLiteral("catalog"), QStringLiteral("--connect"), Url, QStringLiteral("--json")});
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

struct TServer {
    const char* HostVariable;
    const char* Name;
    // The URL of a database that exists on the server.
    QString (*Url)();
    const char* PasswordVariable;
};

QString Server(const char* Prefix) {
    return qEnvironmentVariable(QByteArray(Prefix).append("_USER").constData()) + u'@' +
           qEnvironmentVariable(QByteArray(Prefix).append("_HOST").constData()) + u':' +
           qEnvironmentVariable(QByteArray(Prefix).append("_PORT").constData());
}

class CliOnServers : public ::testing::TestWithParam<TServer> {};

TEST_P(CliOnServers, ReadsWithThePasswordAndRefusesAWrongOneWithTheServersMessage) {
    const TServer& s = GetParam();
    RequireServer(s.HostVariable, s.Name);
    if (IsSkipped() || HasFatalFailure()) return;
    const TCli ok = RunCli(s.Url(), qEnvironmentVariable(s.PasswordVariable));
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(ok.Out.toUtf8()).object().contains(QStringLiteral("tables")));
    const QString wrong = QStringLiteral("wrong-%1").arg(QRandomGenerator::global()->generate());
    const TCli refused = RunCli(s.Url(), wrong);
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_TRUE(refused.Err.startsWith(QStringLiteral("entiva-cli catalog: cannot connect: ")))
        << refused.Err.toStdString();
    EXPECT_GT(refused.Err.size(), 40) << "the server's message: " << refused.Err.toStdString();
    EXPECT_FALSE(refused.Err.contains(wrong));
    EXPECT_FALSE(refused.Out.contains(wrong));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, CliOnServers,
    ::testing::Values(TServer{"ENTIVA_PG_HOST", "PostgreSQL",
                              []() -> QString {
                                  return QStringLiteral("postgresql://") + Server("ENTIVA_PG") +
                                         QStringLiteral("/postgres");
                              },
                              "ENTIVA_PG_PASSWORD"},
                      TServer{"ENTIVA_MYSQL_HOST", "MariaDB",
                              []() -> QString {
                                  return QStringLiteral("mariadb://") + Server("ENTIVA_MYSQL") +
                                         QStringLiteral("/mysql");
                              },
                              "ENTIVA_MYSQL_PASSWORD"},
                      TServer{"ENTIVA_FB_HOST", "Firebird",
                              []() -> QString {
                                  return QStringLiteral("firebird://") + Server("ENTIVA_FB") +
                                         QStringLiteral("/") + qEnvironmentVariable("ENTIVA_FB_DATA") +
                                         QStringLiteral("/cli.fdb");
                              },
                              "ENTIVA_FB_PASSWORD"}),
    [](const ::testing::TestParamInfo<TServer>& Info) { return std::string(Info.param.Name); });

// The Firebird case reads a database of its own.
class FirebirdDatabase : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("ENTIVA_FB_HOST")) return;
        const QString file = qEnvironmentVariable("ENTIVA_FB_DATA") + QStringLiteral("/cli.fdb");
        if (QFileInfo::exists(file)) return;
        ClientLines(QStringLiteral("isql-fb"), {QStringLiteral("-q")},
                    QStringLiteral(
                        "create database '%1/%2:%3' user '%4' password '%5';\ncreate table t (a integer);\n")
                        .arg(qEnvironmentVariable("ENTIVA_FB_HOST"), qEnvironmentVariable("ENTIVA_FB_PORT"),
                             file, qEnvironmentVariable("ENTIVA_FB_USER"),
                             qEnvironmentVariable("ENTIVA_FB_PASSWORD")));
    }
};
const auto* const kFirebirdDatabase = ::testing::AddGlobalTestEnvironment(new FirebirdDatabase);

} // namespace
