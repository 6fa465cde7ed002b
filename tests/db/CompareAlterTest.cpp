// The alter script of `entiva-cli compare A B` on the real systems: B generated into a fresh database,
// a row stored, the script run with the system's own client; the catalog is then the one A builds in
// a fresh database, and the row is still there (with its value where the column was altered in place).
// And `compare --connect`: the example generated into a database compares equal with it, and after a
// change on either side the alter script run with the client makes the next comparison empty.
#include "ExampleCatalog.h"
#include "ScratchDatabases.h"

#include "diagram/DbTableBox.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace examples;

namespace {

struct TSystem {
    const char* Name;
    const char* SchemaId;
    const char* HostVariable; // none for SQLite
    bool Constraints;         // the schema alters foreign keys and checks in place
    bool AltersColumns;       // a changed column keeps its data
};

TTableData* Table(TDbDesigner& D, const QString& Name) {
    return static_cast<TDbTable*>(D.DesignPages()->MainPage()->GetTableByName(Name))->TableData();
}

// The database side: the shop with every kind of change the alter script must take back.
void ChangeShop(TDbDesigner& D, bool Constraints) {
    TDocumentEdit edit(D, QStringLiteral("Change"));
    TTableData* coupon = Table(D, QStringLiteral("COUPON"));
    TColumn* validUntil = coupon->Columns()->ColumnByName(QStringLiteral("VALID_UNTIL"));
    coupon->RemoveColumn(*validUntil);
    coupon->Columns()->Delete(validUntil);

    TTableData* warehouse = Table(D, QStringLiteral("WAREHOUSE"));
    TColumn* city = warehouse->Columns()->ColumnByName(QStringLiteral("CITY"));
    city->DataTypeDefValues().Write(QStringLiteral("LENGTH"), QStringLiteral("40"));
    city->SetRequired(true);
    warehouse->Columns()->CreateColumn(QStringLiteral("LEGACY"))->SetDataTypeDef(QStringLiteral("INTEGER"));

    TIndexKeys& keys = *Table(D, QStringLiteral("PRODUCT"))->IndexKeys();
    keys.Delete(keys.LocateKey(QStringLiteral("IX_PRODUCT_NAME")));

    auto* view = static_cast<TViewData*>(D.ViewDataList()->LocateByName(QStringLiteral("V_PRODUCT_STOCK")));
    view->FSQL = QStringLiteral("/* before */ ") + view->FSQL;

    if (Constraints) {
        auto* fk = static_cast<TRelationshipData*>(
            D.RelationshipDataList()->LocateByName(QStringLiteral("FK_REVIEW_CUSTOMER")));
        fk->FDeleteRule = fk->FDeleteRule == u"CASCADE" ? QString() : QStringLiteral("CASCADE");
        TCheckConstraints& checks = *Table(D, QStringLiteral("PAYMENT"))->CheckConstraints();
        TCheckConstraint* method =
            static_cast<TCheckConstraint*>(checks.LocateName(QStringLiteral("CC_PAYMENT_METHOD")));
        method->FCondition = u'(' + method->FCondition + QStringLiteral(") OR [METHOD] = 'GIFT'");
    }
    edit.Commit();
}

// The model side: WAREHOUSE.CITY nullable, so that every system can add it again (SQLite adds no
// NOT NULL column without a default).
void ChangeModel(TDbDesigner& D) {
    TDocumentEdit edit(D, QStringLiteral("Change"));
    Table(D, QStringLiteral("WAREHOUSE"))
        ->Columns()
        ->ColumnByName(QStringLiteral("CITY"))
        ->SetRequired(false);
    edit.Commit();
}

QString Generate(TDbDesigner& D) {
    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter s(D, options);
    s.SelectPage(*D.DesignPages()->MainPage());
    s.Generate();
    return s.CreateSQL();
}

QJsonObject Catalog(const TScratch& Db) {
    const TCliRun r =
        Cli({QStringLiteral("catalog"), QStringLiteral("--connect"), Db.Url(), QStringLiteral("--json")},
            Db.Password());
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // A reference into the same database names it (MariaDB), and the server numbers the constraints it
    // names itself (Firebird): two databases differ only there.
    static const QRegularExpression scratch(QStringLiteral("entiva_t_examples_[0-9a-f]{8}"));
    static const QRegularExpression serverName(QStringLiteral(R"(\b(INTEG_|RDB\$[A-Z]+)[0-9]+\b)"));
    const QString text = QString(r.Out)
                             .replace(scratch, QStringLiteral("SCRATCH"))
                             .replace(serverName, QStringLiteral("\\1n"));
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The first place where two catalogs differ, for the failure message.
QString FirstDifference(const QJsonValue& A, const QJsonValue& B, const QString& Path = QString()) {
    if (A == B) return QString();
    if (A.isObject() && B.isObject()) {
        const QJsonObject a = A.toObject(), b = B.toObject();
        QStringList keys = a.keys() + b.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            if (QString d = FirstDifference(a.value(key), b.value(key), Path + u'.' + key); !d.isEmpty())
                return d;
    }
    if (A.isArray() && B.isArray() && A.toArray().size() == B.toArray().size())
        for (qsizetype i = 0; i < A.toArray().size(); ++i)
            if (QString d =
                    FirstDifference(A.toArray()[i], B.toArray()[i], Path + QStringLiteral("[%1]").arg(i));
                !d.isEmpty())
                return d;
    return Path + QStringLiteral(": ") +
           QString::fromUtf8(QJsonDocument(QJsonArray{A}).toJson(QJsonDocument::Compact)) +
           QStringLiteral(" / ") +
           QString::fromUtf8(QJsonDocument(QJsonArray{B}).toJson(QJsonDocument::Compact));
}

class CompareAlter : public ::testing::TestWithParam<TSystem> {};

} // namespace

TEST_P(CompareAlter, AlterScriptBuildsTheModelsCatalogAndKeepsTheData) {
    const TSystem& system = GetParam();
    if (system.HostVariable) RequireServer(system.HostVariable, system.Name);
    if (IsSkipped() || HasFatalFailure()) return;

    TExample model(QString::fromLatin1(system.SchemaId));
    ChangeModel(model.Designer);
    TDbDesigner other(ShippedSchemas());
    other.LoadFromXML(model.Designer.GetModelXML());
    ChangeShop(other, system.Constraints);
    QTemporaryDir dir;
    const QString modelFile = dir.filePath(QStringLiteral("model.ntm"));
    const QString otherFile = dir.filePath(QStringLiteral("other.ntm"));
    const QString alterFile = dir.filePath(QStringLiteral("alter.sql"));
    model.Designer.SaveToFile(modelFile);
    other.SaveToFile(otherFile);

    const TCliRun compared =
        Cli({QStringLiteral("compare"), modelFile, otherFile, QStringLiteral("--alter-script"), alterFile});
    ASSERT_EQ(compared.ExitCode, 1) << compared.Err.toStdString();
    QStringList expected = {QStringLiteral("<>\tTable Column\tWAREHOUSE.CITY"),
                            QStringLiteral("<\tTable Column\tWAREHOUSE.LEGACY"),
                            QStringLiteral(">\tTable Index\tPRODUCT.IX_PRODUCT_NAME"),
                            QStringLiteral(">\tTable Column\tCOUPON.VALID_UNTIL"),
                            QStringLiteral("<>\tView\tV_PRODUCT_STOCK")};
    if (system.Constraints)
        expected << QStringLiteral("<>\tCheck Constraint\tPAYMENT.CC_PAYMENT_METHOD")
                 << QStringLiteral("<>\tForeign Key Constraint\tREVIEW.FK_REVIEW_CUSTOMER");
    QStringList lines = compared.Out.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(compared.Err.contains(u"dropped and added again"), !system.AltersColumns)
        << compared.Err.toStdString();

    const std::unique_ptr<TScratch> wanted = CreateScratch(QString::fromLatin1(system.SchemaId));
    const TRunResult built = wanted->Run(Generate(model.Designer));
    ASSERT_EQ(built.ExitCode, 0) << built.Err.toStdString();

    const std::unique_ptr<TScratch> db = CreateScratch(QString::fromLatin1(system.SchemaId));
    const TRunResult created = db->Run(Generate(other));
    ASSERT_EQ(created.ExitCode, 0) << created.Err.toStdString();
    const QString warehouse = db->Quote(QStringLiteral("WAREHOUSE"));
    const QString city = db->Quote(QStringLiteral("CITY"));
    const TRunResult stored = db->Run(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (7, 'Main', 'Lyon');")
            .arg(warehouse, db->Quote(QStringLiteral("ID")), db->Quote(QStringLiteral("NAME")), city));
    ASSERT_EQ(stored.ExitCode, 0) << stored.Err.toStdString();

    const QString alter = ReadTextFile(alterFile);
    const TRunResult altered = db->Run(alter);
    ASSERT_EQ(altered.ExitCode, 0) << altered.Err.toStdString() << alter.toStdString();

    const QJsonObject want = Catalog(*wanted);
    const QJsonObject got = Catalog(*db);
    EXPECT_FALSE(want.isEmpty());
    EXPECT_TRUE(want == got) << FirstDifference(want, got).toStdString();

    const QStringList kept =
        db->Run(QStringLiteral("SELECT COALESCE(%1, '(null)') FROM %2;").arg(city, warehouse))
            .Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(kept.size(), 1) << kept.join(u'|').toStdString();
    EXPECT_EQ(kept.front().trimmed(),
              system.AltersColumns ? QStringLiteral("Lyon") : QStringLiteral("(null)"));
}

// The model compared with the database of Db: the exit code, the sorted lines; the alter script in
// AlterFile when one is given.
TCliRun CompareWith(const QString& ModelFile, const TScratch& Db, const QString& AlterFile = QString()) {
    QStringList args{QStringLiteral("compare"), ModelFile, QStringLiteral("--connect"), Db.Url()};
    if (!AlterFile.isEmpty()) args << QStringLiteral("--alter-script") << AlterFile;
    TCliRun r = Cli(args, Db.Password());
    QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    r.Out = lines.join(u'\n');
    return r;
}

TEST_P(CompareAlter, ModelAndItsDatabaseConvergeThroughAlterScripts) {
    const TSystem& system = GetParam();
    if (system.HostVariable) RequireServer(system.HostVariable, system.Name);
    if (IsSkipped() || HasFatalFailure()) return;

    TExample model(QString::fromLatin1(system.SchemaId));
    QTemporaryDir dir;
    const QString modelFile = dir.filePath(QStringLiteral("model.ntm"));
    const QString alterFile = dir.filePath(QStringLiteral("alter.sql"));
    model.Designer.SaveToFile(modelFile);
    const std::unique_ptr<TScratch> db = CreateScratch(QString::fromLatin1(system.SchemaId));
    ASSERT_EQ(db->Run(model.Create).ExitCode, 0);

    // The hand-drawn model against the database built from it: what the server rewrote is no difference.
    TCliRun r = CompareWith(modelFile, *db);
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_EQ(r.Out, QString());

    // Changed in the database: the alter script takes it back.
    const QString warehouse = db->Quote(QStringLiteral("WAREHOUSE"));
    ASSERT_EQ(db->Run(QStringLiteral("ALTER TABLE %1 ADD %2 INTEGER;\nCREATE INDEX %3 ON %1 (%4);")
                          .arg(warehouse, db->Quote(QStringLiteral("LEGACY")),
                               db->Quote(QStringLiteral("IX_EXTRA")), db->Quote(QStringLiteral("NAME"))))
                  .ExitCode,
              0);
    r = CompareWith(modelFile, *db, alterFile);
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("<\tTable Column\tWAREHOUSE.LEGACY\n<\tTable Index\tWAREHOUSE.IX_EXTRA"));
    TRunResult altered = db->Run(ReadTextFile(alterFile));
    ASSERT_EQ(altered.ExitCode, 0) << altered.Err.toStdString();
    r = CompareWith(modelFile, *db);
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString() << r.Err.toStdString();

    // Changed in the model, a check among the changes where the system alters them: the same.
    {
        TDocumentEdit edit(model.Designer, QStringLiteral("Change"));
        Table(model.Designer, QStringLiteral("WAREHOUSE"))
            ->Columns()
            ->CreateColumn(QStringLiteral("NOTE_NO"))
            ->SetDataTypeDef(QStringLiteral("INTEGER"));
        TIndexKeys& keys = *Table(model.Designer, QStringLiteral("PRODUCT"))->IndexKeys();
        keys.Delete(keys.LocateKey(QStringLiteral("IX_PRODUCT_NAME")));
        if (system.Constraints) {
            TCheckConstraints& checks = *Table(model.Designer, QStringLiteral("PAYMENT"))->CheckConstraints();
            auto* method =
                static_cast<TCheckConstraint*>(checks.LocateName(QStringLiteral("CC_PAYMENT_METHOD")));
            method->FCondition = u'(' + method->FCondition + QStringLiteral(") OR [METHOD] = 'GIFT'");
        }
        edit.Commit();
    }
    model.Designer.SaveToFile(modelFile);
    r = CompareWith(modelFile, *db, alterFile);
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    QStringList expected = {QStringLiteral("<\tTable Index\tPRODUCT.IX_PRODUCT_NAME"),
                            QStringLiteral(">\tTable Column\tWAREHOUSE.NOTE_NO")};
    if (system.Constraints) expected << QStringLiteral("<>\tCheck Constraint\tPAYMENT.CC_PAYMENT_METHOD");
    expected.sort();
    EXPECT_EQ(r.Out, expected.join(u'\n'));
    altered = db->Run(ReadTextFile(alterFile));
    ASSERT_EQ(altered.ExitCode, 0) << altered.Err.toStdString();
    r = CompareWith(modelFile, *db);
    EXPECT_EQ(r.ExitCode, 0) << r.Out.toStdString() << r.Err.toStdString();

    // A model the server refuses cannot be put in the server's form: its own texts are compared, with a
    // warning that says why.
    {
        TDocumentEdit edit(model.Designer, QStringLiteral("Break"));
        Table(model.Designer, QStringLiteral("WAREHOUSE"))
            ->Columns()
            ->ColumnByName(QStringLiteral("NOTE_NO"))
            ->SetDataTypeDef(QStringLiteral("NO_SUCH_TYPE"));
        edit.Commit();
    }
    model.Designer.SaveToFile(modelFile);
    r = CompareWith(modelFile, *db);
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("<>\tTable Column\tWAREHOUSE.NOTE_NO"))) << r.Out.toStdString();
    if (system.HostVariable) {
        EXPECT_TRUE(r.Err.contains(QStringLiteral("the model's script fails on the server")))
            << r.Err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, CompareAlter,
    ::testing::Values(TSystem{"PostgreSQL", "POSTGRESQL9", "ENTIVA_PG_HOST", true, true},
                      TSystem{"MariaDB", "MYSQL5", "ENTIVA_MYSQL_HOST", false, true},
                      TSystem{"SQLite", "SQLITE3", nullptr, false, false},
                      TSystem{"Firebird", "FIREBIRD2", "ENTIVA_FB_HOST", true, true},
                      TSystem{"PostgreSQL12", "POSTGRESQL12", "ENTIVA_PG_HOST", true, true},
                      TSystem{"MariaDB10", "MARIADB10", "ENTIVA_MYSQL_HOST", true, true},
                      TSystem{"SQLite337", "SQLITE3_37", nullptr, false, false},
                      TSystem{"Firebird3", "FIREBIRD3", "ENTIVA_FB_HOST", true, true}),
    [](const ::testing::TestParamInfo<TSystem>& Info) { return std::string(Info.param.Name); });
