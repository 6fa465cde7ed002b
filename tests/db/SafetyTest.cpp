// What a comparison with a database may never do, on the real servers: run the model's free texts with
// the user's rights in its scratch copy, leave a scratch database behind (also when Ctrl+C ends it, or
// after a killed run), or address another database through a dot inside a name.
#include "ExampleCatalog.h"
#include "ScratchDatabases.h"

#include "diagram/DbTableBox.h"
#include "model/Model.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace examples;

namespace {

struct TServer {
    const char* SchemaId;
    const char* HostVariable;
    // A statement that leaves a mark on the whole server, and the query that finds the mark ("1").
    const char* Mark;
    const char* FindMark;
    // The query that lists the server's scratch databases, one a line.
    const char* Scratches;
};

std::ostream& operator<<(std::ostream& Out, const TServer& S) {
    return Out << S.SchemaId;
}

const QString kMark = QStringLiteral("entiva_t_mark_%1").arg(QCoreApplication::applicationPid());

class ComparisonSafety : public ::testing::TestWithParam<TServer> {
protected:
    void SetUp() override {
        RequireServer(GetParam().HostVariable, GetParam().SchemaId);
        if (IsSkipped() || HasFatalFailure()) return;
        FDb = CreateScratch(QString::fromLatin1(GetParam().SchemaId));
        const TRunResult made = FDb->Run(
            QStringLiteral("CREATE TABLE item (id INTEGER NOT NULL PRIMARY KEY, label VARCHAR(20));\n"));
        ASSERT_EQ(made.ExitCode, 0) << made.Err.toStdString();
        const TCliRun read = Cli({QStringLiteral("reverse"), QStringLiteral("--connect"), FDb->Url(),
                                  QStringLiteral("-o"), ModelFile()},
                                 FDb->Password());
        ASSERT_EQ(read.ExitCode, 0) << read.Err.toStdString();
    }

    QString ModelFile() const { return FDir.filePath(QStringLiteral("model.ntm")); }

    // The model with a column more (a difference, so the scratch copy is built) and free texts that would
    // leave marks: its begin and end scripts and a table's script after CREATE TABLE.
    void AddFreeTextsAndADifference() {
        TDbDesigner model(ShippedSchemas());
        model.LoadFromFile(ModelFile());
        TModel& properties = *model.Model();
        properties.FBeginScript = QString::fromLatin1(GetParam().Mark).arg(kMark);
        properties.FEndScript = QString::fromLatin1(GetParam().Mark).arg(kMark + u'e');
        TTableData* item =
            static_cast<TDbTable*>(model.DesignPages()->MainPage()->GetTableByName(QStringLiteral("item")))
                ->TableData();
        item->FScriptAfterCreate = QString::fromLatin1(GetParam().Mark).arg(kMark + u'a');
        item->Columns()->CreateColumn(QStringLiteral("note"))->SetDataTypeDef(QStringLiteral("INTEGER"));
        model.SaveToFile(ModelFile());
    }

    QStringList ServerLines(const char* Query, const QString& Argument = QString()) const {
        return QueryLines(FDb->Run(QString::fromLatin1(Query).arg(Argument)), QString::fromLatin1(Query));
    }

    TCliRun Compare(const QStringList& More = {}) const {
        return Cli(
            QStringList{QStringLiteral("compare"), ModelFile(), QStringLiteral("--connect"), FDb->Url()} +
                More,
            FDb->Password());
    }

    std::unique_ptr<TScratch> FDb;
    QTemporaryDir FDir;
};

TEST_P(ComparisonSafety, TheScratchCopyRunsNoFreeTextAndIsDroppedWithANote) {
    AddFreeTextsAndADifference();
    const TCliRun compared = Compare();
    EXPECT_EQ(compared.ExitCode, 1) << compared.Err.toStdString();
    EXPECT_TRUE(compared.Out.contains(QStringLiteral("item.note"))) << compared.Out.toStdString();
    static const QRegularExpression made(QStringLiteral("made the scratch database (entiva_scratch_\\w+)"));
    const QRegularExpressionMatch m = made.match(compared.Err);
    ASSERT_TRUE(m.hasMatch()) << compared.Err.toStdString();
    EXPECT_TRUE(compared.Err.contains(QStringLiteral("dropped the scratch database ") + m.captured(1)));
    for (const QString& mark : QStringList{kMark, kMark + u'e', kMark + u'a'})
        EXPECT_EQ(ServerLines(GetParam().FindMark, mark), QStringList()) << mark.toStdString();
    EXPECT_FALSE(ServerLines(GetParam().Scratches).contains(m.captured(1)));

    const TCliRun texts = Compare({QStringLiteral("--no-scratch")});
    EXPECT_EQ(texts.ExitCode, 1);
    EXPECT_FALSE(texts.Err.contains(QStringLiteral("scratch database"))) << texts.Err.toStdString();
}

// A run that was killed left its scratch database; the next comparison drops it (and one still young
// enough to be some other run's stays).
TEST_P(ComparisonSafety, ALeftOverScratchDatabaseIsDropped) {
    const QString old = QStringLiteral("entiva_scratch_0000000001_00000000deadbeef");
    const QString young = QStringLiteral("entiva_scratch_%1_00000000cafef00d")
                              .arg(QDateTime::currentSecsSinceEpoch(), 10, 16, QChar(u'0'));
    const bool maria = QString::fromLatin1(GetParam().SchemaId).startsWith(u"MYSQL");
    const auto quoted = [maria](const QString& Name) -> QString {
        return maria ? u'`' + Name + u'`' : u'"' + Name + u'"';
    };
    for (const QString& name : {old, young})
        ASSERT_EQ(FDb->Run(QStringLiteral("CREATE DATABASE %1;").arg(quoted(name))).ExitCode, 0);
    AddFreeTextsAndADifference();
    const TCliRun compared = Compare();
    EXPECT_TRUE(compared.Err.contains(
        QStringLiteral("dropped the scratch database %1 that an earlier run left").arg(old)))
        << compared.Err.toStdString();
    const QStringList scratches = ServerLines(GetParam().Scratches);
    EXPECT_FALSE(scratches.contains(old));
    EXPECT_TRUE(scratches.contains(young));
    FDb->Run(QStringLiteral("DROP DATABASE %1;").arg(quoted(young)));
}

// Ctrl+C while the scratch copy is built: the command ends as interrupted, and drops it.
TEST_P(ComparisonSafety, AnInterruptedComparisonDropsItsScratchDatabase) {
    TDbDesigner model(ShippedSchemas());
    model.LoadFromFile(ModelFile());
    // Enough tables that the scratch copy takes a while to build and read.
    TTableData* item =
        static_cast<TDbTable*>(model.DesignPages()->MainPage()->GetTableByName(QStringLiteral("item")))
            ->TableData();
    item->Columns()->CreateColumn(QStringLiteral("note"))->SetDataTypeDef(QStringLiteral("INTEGER"));
    for (int i = 0; i < 400; ++i) {
        auto* box = model.DesignPages()->MainPage()->ObjectList().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->TableData()->SetName(QStringLiteral("extra_%1").arg(i));
        box->TableData()
            ->Columns()
            ->CreateColumn(QStringLiteral("id"))
            ->SetDataTypeDef(QStringLiteral("INTEGER"));
    }
    model.SaveToFile(ModelFile());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_PASSWORD"), FDb->Password());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENTIVA_CLI),
            {QStringLiteral("compare"), ModelFile(), QStringLiteral("--connect"), FDb->Url()});
    QString err;
    while (!err.contains(QStringLiteral("made the scratch database")) && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        err += QString::fromUtf8(p.readAllStandardError());
    }
    ASSERT_TRUE(err.contains(QStringLiteral("made the scratch database"))) << err.toStdString();
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(120000));
    err += QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 128 + SIGINT) << err.toStdString();
    static const QRegularExpression made(QStringLiteral("made the scratch database (entiva_scratch_\\w+)"));
    const QString name = made.match(err).captured(1);
    EXPECT_TRUE(err.contains(QStringLiteral("dropped the scratch database ") + name)) << err.toStdString();
    EXPECT_FALSE(ServerLines(GetParam().Scratches).contains(name));
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ComparisonSafety,
    ::testing::Values(
        TServer{"POSTGRESQL9", "ENTIVA_PG_HOST", "CREATE ROLE %1;",
                "SELECT 1 FROM pg_roles WHERE rolname = '%1';",
                "SELECT datname FROM pg_database WHERE datname LIKE 'entiva\\_scratch\\_%' ORDER BY 1;"},
        TServer{"MYSQL5", "ENTIVA_MYSQL_HOST", "CREATE DATABASE %1;",
                "SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '%1';",
                "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE "
                "'entiva\\_scratch\\_%' ORDER BY 1;"}));

// A dot inside one name is no schema: a table named "otherdb.victim" (one name) is created and dropped
// as that name, and the table victim of the database otherdb is never touched.
TEST(NameSafety, ADotInsideANameNeverAddressesAnotherDatabase) {
    RequireServer("ENTIVA_MYSQL_HOST", "MariaDB");
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    TMariaScratch own, other;
    const QString otherName = other.Url().section(u'/', -1);
    ASSERT_EQ(other.Run(QStringLiteral("CREATE TABLE victim (id INTEGER);")).ExitCode, 0);
    ASSERT_EQ(
        own.Run(QStringLiteral("CREATE TABLE `%1.victim` (id INTEGER PRIMARY KEY);").arg(otherName)).ExitCode,
        0);
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("m.ntm"));
    const QString drop = dir.filePath(QStringLiteral("drop.sql"));
    ASSERT_EQ(
        Cli({QStringLiteral("reverse"), QStringLiteral("--connect"), own.Url(), QStringLiteral("-o"), model},
            own.Password())
            .ExitCode,
        0);
    const TCliRun generated = Cli({QStringLiteral("generate"), model, QStringLiteral("--drop"), drop});
    ASSERT_EQ(generated.ExitCode, 0) << generated.Err.toStdString();
    EXPECT_TRUE(generated.Out.contains(QStringLiteral("CREATE TABLE `%1.victim`").arg(otherName)))
        << generated.Out.toStdString();
    const TRunResult dropped = own.Run(ReadTextFile(drop));
    ASSERT_EQ(dropped.ExitCode, 0) << dropped.Err.toStdString();
    EXPECT_EQ(QueryLines(other.Run(QStringLiteral("SHOW TABLES;")), QStringLiteral("SHOW TABLES")),
              QStringList(QStringLiteral("victim")));
    EXPECT_EQ(QueryLines(own.Run(QStringLiteral("SHOW TABLES;")), QStringLiteral("SHOW TABLES")),
              QStringList());
    const TCliRun compared =
        Cli({QStringLiteral("compare"), model, QStringLiteral("--connect"), own.Url()}, own.Password());
    EXPECT_EQ(compared.Out.trimmed(), QStringLiteral(">\tTable\t\"%1.victim\"").arg(otherName));
}

} // namespace
