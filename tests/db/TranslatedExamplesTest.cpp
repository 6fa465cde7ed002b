// Each example model translated to each system that runs here: the create script of the result runs
// on the real server unedited, its drop script removes it again, and every trigger, check constraint,
// routine, view and counter the result does not carry over is named by a message of the translation.
// For today's versions on the servers the database built also compares equal with the translated model.
#include "ExampleCatalog.h"
#include "ScratchDatabases.h"

#include "ReverseTestUtils.h"

#include "checks/ModelTranslation.h"
#include "checks/Validate.h"
#include "diagram/DbViewBox.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace examples;

namespace {

struct TTarget {
    const char* Schema;
    const char* HostVariable; // none: embedded
    const char* System;
    bool CompareBack = false;
};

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

    const std::unique_ptr<TScratch> db = CreateScratch(QString::fromLatin1(target.Schema));
    if (HasFailure()) return;
    const TRunResult created = db->Run(s.CreateSQL());
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString() << "\n" << s.CreateSQL().toStdString();
    if (target.CompareBack) {
        const auto connection = reversetest::Connect(db->Url(), db->Password());
        reversetest::ExpectNoDifference(d, *connection);
    }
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
                                         TTarget{"FIREBIRD2", "ENTIVA_FB_HOST", "Firebird"},
                                         TTarget{"POSTGRESQL12", "ENTIVA_PG_HOST", "PostgreSQL", true},
                                         TTarget{"MARIADB10", "ENTIVA_MYSQL_HOST", "MariaDB", true},
                                         // MySQL 8's scripts in the dialect the two share, on MariaDB.
                                         TTarget{"MYSQL8", "ENTIVA_MYSQL_HOST", "MariaDB"},
                                         // Not compared: SQLite's comparison reads the model itself,
                                         // which keeps the triggers the translation stopped generating.
                                         TTarget{"SQLITE3_37", nullptr, "SQLite"},
                                         TTarget{"FIREBIRD3", "ENTIVA_FB_HOST", "Firebird", true})),
    [](const auto& info) {
        return QString(std::get<0>(info.param)).remove(QStringLiteral(".ntm")).toStdString() + "_to_" +
               std::get<1>(info.param).Schema;
    });
