// Each example model translated to each system that runs here: the create script of the result runs
// on the real server unedited, its drop script removes it again, and every trigger, check constraint,
// routine, view and counter the result does not carry over is named by a message of the translation.
#include "ExampleCatalog.h"

#include "checks/ModelTranslation.h"
#include "checks/Validate.h"
#include "diagram/DbViewBox.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace examples;

namespace {

// One scratch database on one system: made at construction, dropped at destruction.
class TScratchDatabase {
public:
    virtual ~TScratchDatabase() = default;
    virtual TRunResult Run(const QString& SQL) const = 0;
};

class TPostgresDatabase : public TScratchDatabase {
public:
    TPostgresDatabase() : FName(ScratchName()) {
        const TRunResult r =
            Psql(QStringLiteral("CREATE DATABASE \"%1\";").arg(FName), QStringLiteral("postgres"));
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    ~TPostgresDatabase() override {
        Psql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE);").arg(FName),
             QStringLiteral("postgres"));
    }
    TRunResult Run(const QString& SQL) const override { return Psql(SQL, FName); }

private:
    static TRunResult Psql(const QString& SQL, const QString& Database) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), qEnvironmentVariable("ENTIVA_PG_PASSWORD"));
        return RunProgram(QStringLiteral("psql"),
                          {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                           qEnvironmentVariable("ENTIVA_PG_HOST"), QStringLiteral("-p"),
                           qEnvironmentVariable("ENTIVA_PG_PORT"), QStringLiteral("-U"),
                           qEnvironmentVariable("ENTIVA_PG_USER"), QStringLiteral("-d"), Database},
                          SQL, env);
    }
    QString FName;
};

class TMariaDatabase : public TScratchDatabase {
public:
    TMariaDatabase() : FName(ScratchName()) {
        const TRunResult r =
            Client(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4;").arg(FName), false);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    ~TMariaDatabase() override { Client(QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(FName), false); }
    TRunResult Run(const QString& SQL) const override { return Client(SQL, true); }

private:
    TRunResult Client(const QString& SQL, bool InDatabase) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("ENTIVA_MYSQL_PASSWORD"));
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--batch"),
                         QStringLiteral("--default-character-set=utf8mb4"),
                         QStringLiteral("-h"),
                         qEnvironmentVariable("ENTIVA_MYSQL_HOST"),
                         QStringLiteral("-P"),
                         qEnvironmentVariable("ENTIVA_MYSQL_PORT"),
                         QStringLiteral("-u"),
                         qEnvironmentVariable("ENTIVA_MYSQL_USER")};
        if (InDatabase) args << QStringLiteral("--database=") + FName;
        return RunProgram(QStringLiteral("mariadb"), args, SQL, env);
    }
    QString FName;
};

class TFirebirdDatabase : public TScratchDatabase {
public:
    TFirebirdDatabase()
        : FDatabase(qEnvironmentVariable("ENTIVA_FB_HOST") + u'/' + qEnvironmentVariable("ENTIVA_FB_PORT") +
                    u':' + qEnvironmentVariable("ENTIVA_FB_DATA") + u'/' + ScratchName() +
                    QStringLiteral(".fdb")) {
        const TRunResult r = Isql(QStringLiteral("CREATE DATABASE '%1';").arg(FDatabase), false);
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    }
    ~TFirebirdDatabase() override { Isql(QStringLiteral("DROP DATABASE;"), true); }
    TRunResult Run(const QString& SQL) const override { return Isql(SQL, true); }

private:
    TRunResult Isql(const QString& SQL, bool Connect) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), qEnvironmentVariable("ENTIVA_FB_USER"));
        env.insert(QStringLiteral("ISC_PASSWORD"), qEnvironmentVariable("ENTIVA_FB_PASSWORD"));
        QStringList args{QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
                         QStringLiteral("UTF8")};
        if (Connect) args << FDatabase;
        return RunProgram(QStringLiteral("isql-fb"), args, SQL, env);
    }
    QString FDatabase;
};

class TSqliteDatabase : public TScratchDatabase {
public:
    TRunResult Run(const QString& SQL) const override {
        return RunProgram(QStringLiteral("sqlite3"),
                          {QStringLiteral("-bail"), FDir.filePath(QStringLiteral("x.db"))},
                          QStringLiteral("PRAGMA foreign_keys = ON;\n") + SQL);
    }

private:
    QTemporaryDir FDir;
};

struct TTarget {
    const char* Schema;
    const char* HostVariable; // none: embedded
    const char* System;
};

std::unique_ptr<TScratchDatabase> OpenDatabase(const TTarget& Target) {
    const QString schema = QString::fromLatin1(Target.Schema);
    if (schema.startsWith(u"POSTGRESQL")) return std::make_unique<TPostgresDatabase>();
    if (schema.startsWith(u"MYSQL")) return std::make_unique<TMariaDatabase>();
    if (schema.startsWith(u"FIREBIRD")) return std::make_unique<TFirebirdDatabase>();
    return std::make_unique<TSqliteDatabase>();
}

// The messages that say something was not carried over.
const QSet<int> kLosses = {106, 302, 305, 306, 309, 403, 511, 702, 704, 706, 707, 712};

bool NamedAsLost(const TValidate& Writer, const QString& Object) {
    for (const TWriterItem& item : Writer.Items())
        if (kLosses.contains(item.MessageID) &&
            (item.ID == Object || item.ID.startsWith(Object + u'.') || Object.startsWith(item.ID + u'.') ||
             item.Argument.contains(u'"' + Object.section(u'.', -1) + u'"')))
            return true;
    return false;
}

// What the model generates: "TABLE.TRIGGER", "TABLE.checks", "GROUP.ROUTINE", views and counters.
QStringList Generated(const TDbDesigner& D) {
    QStringList objects;
    const TObjectDataList& tables = *D.TableDataList();
    for (int i = 0; i < tables.Count(); ++i) {
        const auto& t = static_cast<const TTableData&>(*tables.Item(i));
        for (int k = 0; k < t.Triggers()->Count(); ++k)
            if (t.Triggers()->Item(k)->FExportScript && !t.Triggers()->Item(k)->FAI_Enabled)
                objects << t.Name() + u'.' + t.Triggers()->Item(k)->GetName();
        if (t.CheckConstraints()->Count() > 0) objects << t.Name();
    }
    const TObjectDataList& groups = *D.RoutineGroupDataList();
    for (int i = 0; i < groups.Count(); ++i) {
        const auto& g = static_cast<const TRoutineGroupData&>(*groups.Item(i));
        for (int r = 0; r < g.FRoutines.Count(); ++r)
            if (g.FRoutines.Item(r)->FExportScript)
                objects << g.Name() + u'.' + g.FRoutines.Item(r)->GetName();
    }
    const TDesignObjectList& page = D.DesignPages()->MainPage()->ObjectList();
    for (int i = 0; i < page.Count(); ++i)
        if (const auto* view = dynamic_cast<const TDbView*>(page.Item(i)); view && view->FGenerateDB)
            objects << view->GetName();
    for (int i = 0; i < D.Sequences()->Count(); ++i)
        objects << D.Sequences()->Item(i)->GetName();
    return objects;
}

class TranslatedExample : public ::testing::TestWithParam<std::tuple<QString, TTarget>> {};

} // namespace

TEST_P(TranslatedExample, RunsOnTheServerAndNamesEveryLoss) {
    const auto& [example, target] = GetParam();
    if (target.HostVariable) {
        RequireServer(target.HostVariable, target.System);
        if (IsSkipped() || HasFatalFailure()) return;
    }
    TDbDesigner d(ShippedSchemas());
    d.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/") + example);
    const QStringList before = Generated(d);
    TValidate writer;
    TranslateModel(d, *d.FindSchema(QString::fromLatin1(target.Schema)), writer);
    ASSERT_EQ(writer.FErrors, 0);
    const QStringList after = Generated(d);
    for (const QString& object : before) {
        if (!after.contains(object)) {
            EXPECT_TRUE(NamedAsLost(writer, object)) << object.toStdString() << " was lost without a message";
        }
    }

    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter s(d, options);
    s.SelectPage(*d.DesignPages()->MainPage());
    s.Generate();
    ASSERT_TRUE(s.Warnings().isEmpty()) << s.Warnings().join(u'\n').toStdString();

    const std::unique_ptr<TScratchDatabase> db = OpenDatabase(target);
    if (HasFailure()) return;
    const TRunResult created = db->Run(s.CreateSQL());
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString() << "\n" << s.CreateSQL().toStdString();
    const TRunResult dropped = db->Run(s.DropSQL());
    EXPECT_EQ(dropped.ExitCode, 0) << dropped.Err.toStdString() << "\n" << s.DropSQL().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ToEverySystemHere, TranslatedExample,
    ::testing::Combine(::testing::ValuesIn(QDir(QStringLiteral(ENTIVA_DATA_DIR "/examples"))
                                               .entryList({QStringLiteral("*.ntm")}, QDir::Files,
                                                          QDir::Name)),
                       ::testing::Values(TTarget{"POSTGRESQL9", "ENTIVA_PG_HOST", "PostgreSQL"},
                                         TTarget{"MYSQL5", "ENTIVA_MYSQL_HOST", "MariaDB"},
                                         TTarget{"SQLITE3", nullptr, "SQLite"},
                                         TTarget{"FIREBIRD2", "ENTIVA_FB_HOST", "Firebird"})),
    [](const auto& info) {
        return QString(std::get<0>(info.param)).remove(QStringLiteral(".ntm")).toStdString() + "_to_" +
               std::get<1>(info.param).Schema;
    });
