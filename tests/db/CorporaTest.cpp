// Public sample schemas that nobody here wrote, on the real servers: each is loaded with the system's own
// client and read into a model, and then
//   1. the model compares equal with its database;
//   2. the model's script builds a database whose catalog holds the same facts (CatalogFacts.h);
//   3. the model compares equal with that copy too;
//   4. after a column is added on either side, the alter script run with the client makes the next
//      comparison empty;
//   5. the page that reverse engineering laid out has no overlapping boxes, no line through a box, no
//      label over a box or label, fewer crossings than dot's layout of the same tables (none where dot has
//      none) and a screen's shape; a picture of each layout in the build's pictures/layout/corpora.
#include "CatalogFacts.h"
#include "CsvRoundTrip.h"
#include "LayoutMeasure.h"
#include "ScratchDatabases.h"

#include "ReverseTestUtils.h"
#include "checks/ModelTranslation.h"
#include "checks/Validate.h"
#include "dbms/Schema.h"
#include "diagram/PageExport.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/DbTable.h"
#include "model/DbView.h"

#include <QDir>
#include <QFileInfo>

using namespace examples;
using namespace reversetest;

namespace {

struct TCorpus {
    const char* SchemaId;
    const char* File; // under the corpora folder, sakila/ of the catalog fixtures or today/ of ours
    const char* Host; // the server's environment variable
};

std::ostream& operator<<(std::ostream& Out, const TCorpus& C) {
    return Out << C.SchemaId << ' ' << C.File;
}

bool IsMySQL(const TCorpus& C) {
    return SchemaSystemFamily(QString::fromLatin1(C.SchemaId)) == u"MYSQL";
}

QString CorpusText(const TCorpus& C) {
    const QString file = QString::fromLatin1(C.File);
    QString text = file.startsWith(u"sakila/") ? ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR) + file.mid(6))
                   : file.startsWith(u"today/") ? ReadTextFile(QStringLiteral(ENTIVA_TODAY_DIR) + file.mid(5))
                                                : ReadTextFile(QStringLiteral(ENTIVA_CORPORA_DIR "/") + file);
    // A script that makes and enters its own database runs in the test's instead.
    static const QRegularExpression ownDatabase(
        QStringLiteral("^\\s*((DROP|CREATE)\\s+(SCHEMA|DATABASE)\\b[^;]*|USE\\s+\\w+\\s*);\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    if (IsMySQL(C)) {
        text.remove(ownDatabase);
        // Sakila's views name their own database: they read the test's tables, never a `sakila` that
        // another test happens to have loaded at the same time.
        static const QRegularExpression ownQualifier(QStringLiteral("\\bsakila\\."));
        text.remove(ownQualifier);
    }
    return text;
}

// isql keeps the carriage returns of CR LF lines in stored sources.
QString ClientText(const TCorpus& C, const QString& Script) {
    if (!QString::fromLatin1(C.SchemaId).startsWith(u"FIREBIRD")) return Script;
    return QString(Script).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
           QStringLiteral("\nCOMMIT;\n");
}

QString QuotedName(const TCorpus& C, const QString& Name) {
    if (IsMySQL(C)) return u'`' + Name + u'`';
    return u'"' + QString(Name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QJsonObject CatalogJson(TLiveSession& Connection) {
    const TCatalogRead read = ReadCatalog(
        Connection.Session(), MakeCatalogRequest(Connection.Catalog(), ShippedSchemas(), nullptr));
    const TCatalogRunResult& result = read.Result;
    const TCatalogAdo* catalog = read.Catalog.get();
    EXPECT_TRUE(result.Ok()) << result.Errors.join(u'\n').toStdString();
    return CatalogToJson(*catalog);
}

facts::TFacts Facts(const TCorpus& C, TLiveSession& Connection) {
    facts::TFactOptions options;
    options.Database = Connection.Session().DatabaseName();
    const bool sqlite = QString::fromLatin1(C.SchemaId).startsWith(u"SQLITE");
    options.IdentifierQuotes = options.NullableKeys = sqlite;
    return facts::TFacts(CatalogJson(Connection), options);
}

// The table that the most views read (the one whose change touches most), else the first.
TTableData* BusiestTable(TDbDesigner& Model) {
    TTableData* busiest = nullptr;
    int most = -1;
    const TObjectDataList& tables = *Model.TableDataList();
    for (int i = 0; i < tables.Count(); ++i) {
        auto* table = static_cast<TTableData*>(tables.Item(i));
        int readers = 0;
        const TObjectDataList& views = *Model.ViewDataList();
        for (int v = 0; v < views.Count(); ++v)
            readers += NamesInQuery(static_cast<TViewData*>(views.Item(v))->FSQL)
                           .contains(table->ObjectName().toLower());
        if (readers > most) {
            most = readers;
            busiest = table;
        }
    }
    return busiest;
}

class Corpora : public ::testing::TestWithParam<TCorpus> {
protected:
    void SetUp() override {
        const char* host = GetParam().Host;
        if (QString::fromLatin1(host) == u"-" || !qEnvironmentVariableIsEmpty(host)) return;
        RequireServer(host, GetParam().SchemaId);
        GTEST_SKIP() << "no server";
    }

    // The corpus loaded into a fresh database of its system, and that database read into a model.
    void LoadAndReverse(std::unique_ptr<TScratch>& Original, std::unique_ptr<TLiveSession>& Source,
                        TReversed& Reversed) {
        const TCorpus& corpus = GetParam();
        const QString schemaId = QString::fromLatin1(corpus.SchemaId);
        Original = CreateScratch(schemaId);
        const TRunResult load = Original->Run(CorpusText(corpus));
        ASSERT_EQ(load.ExitCode, 0) << load.Err.toStdString();
        Source = Connect(Original->Url(), Original->Password());
        Reversed = Reverse(*Source, schemaId);
        ASSERT_EQ(Reversed.Failures, 0) << Reversed.Warnings.join(u'\n').toStdString();
    }
};

TEST_P(Corpora, SurviveTheRoundTrip) {
    const TCorpus& corpus = GetParam();
    const QString schemaId = QString::fromLatin1(corpus.SchemaId);
    std::unique_ptr<TScratch> original;
    std::unique_ptr<TLiveSession> source;
    TReversed reversed;
    ASSERT_NO_FATAL_FAILURE(LoadAndReverse(original, source, reversed));
    ExpectNoDifference(*reversed.Model, *source);

    const std::unique_ptr<TScratch> copy = CreateScratch(schemaId);
    const TRunResult build = copy->Run(ClientText(corpus, reversed.Create));
    ASSERT_EQ(build.ExitCode, 0) << build.Err.toStdString() << build.Out.left(2000).toStdString();
    auto target = Connect(copy->Url(), copy->Password());
    const QString lost = facts::Difference(Facts(corpus, *target), Facts(corpus, *source));
    EXPECT_TRUE(lost.isEmpty()) << "catalog facts differ:\n" << lost.toStdString();
    ExpectNoDifference(*reversed.Model, *target);

    // A column more on each side: the script adds the model's and drops the database's.
    TTableData* table = BusiestTable(*reversed.Model);
    ASSERT_TRUE(table);
    TColumn* added = table->Columns()->CreateColumn(QStringLiteral("entiva_note"));
    added->SetDataTypeDef(reversed.Model->Schema()->FDefaultDataType);
    const TRunResult extra = copy->Run(ClientText(
        corpus,
        QStringLiteral("ALTER TABLE %1 ADD entiva_extra INTEGER;").arg(QuotedName(corpus, table->Name()))));
    ASSERT_EQ(extra.ExitCode, 0) << extra.Err.toStdString();
    static const TFixedTextMeasurer measurer;
    TReverseEngineeringConfig options;
    options.AppendScriptTerm = true;
    QString script;
    {
        TDatabaseComparison comparison(*reversed.Model, *target, ShippedSchemas(), {}, options, measurer);
        ASSERT_GE(comparison.List().Count(), 2);
        comparison.List().CheckAll();
        comparison.List().GetAlterScript(script);
    }
    const TRunResult alter = copy->Run(ClientText(corpus, script));
    ASSERT_EQ(alter.ExitCode, 0) << alter.Err.toStdString() << script.toStdString();
    ExpectNoDifference(*reversed.Model, *target);
}

TEST_P(Corpora, AreLaidOutReadably) {
    std::unique_ptr<TScratch> original;
    std::unique_ptr<TLiveSession> source;
    TReversed reversed;
    ASSERT_NO_FATAL_FAILURE(LoadAndReverse(original, source, reversed));
    TDesignPage& page = *reversed.Model->DesignPages()->MainPage();
    const layouttest::TPageGeometry g = layouttest::Geometry(page);
    const TLayoutMetrics ours = MeasureLayout(g.Boxes, g.Edges, g.Routes);
    // A picture of each layout for people to look at: pictures/layout/corpora/SCHEMA_FILE.png and .svg.
    const QString dir = QStringLiteral(ENTIVA_PICTURES_DIR "/layout/corpora");
    QDir().mkpath(dir);
    const TCorpus& corpus = GetParam();
    const QFileInfo file(QString::fromLatin1(corpus.File));
    QString name = QString::fromLatin1(corpus.SchemaId) + u'_' + file.path() + u'_' + file.completeBaseName();
    name.replace(u'/', u'_');
    static const TFixedTextMeasurer measurer;
    for (const char* ext : {"png", "svg"})
        PageExport::SavePagePicture(page, measurer, 100, dir + u'/' + name + u'.' + QLatin1String(ext));
    EXPECT_EQ(ours.Overlaps, 0);
    EXPECT_EQ(ours.LinesThroughBoxes, 0);
    EXPECT_EQ(layouttest::LabelCollisions(g), 0);
    EXPECT_GE(ours.Aspect(), 0.5);
    EXPECT_LE(ours.Aspect(), 2.0);
    if (const std::optional<TLayoutMetrics> dot = layouttest::DotMetrics(g)) {
        // Fewer than dot, unless neither crosses at all.
        if (dot->Crossings > 0) {
            EXPECT_LT(ours.Crossings, dot->Crossings);
        } else {
            EXPECT_EQ(ours.Crossings, 0);
        }
    }
}

// The columns and keys of the reversed model, written as column and key files and read into a fresh
// model of the same system, give the same table script.
TEST_P(Corpora, ColumnAndKeyFilesRoundTrip) {
    std::unique_ptr<TScratch> original;
    std::unique_ptr<TLiveSession> source;
    TReversed reversed;
    ASSERT_NO_FATAL_FAILURE(LoadAndReverse(original, source, reversed));
    csvtest::ExpectCsvRoundTrip(*reversed.Model);
}

// A SQLite schema translated for MariaDB builds there: keys over TEXT columns become what MariaDB can
// key, which the translation says, instead of failing on the server ("key too long"). Views stay out:
// their queries are in SQLite's dialect (the translation asks to check their syntax).
class SQLiteCorpora : public ::testing::TestWithParam<TCorpus> {};

TEST_P(SQLiteCorpora, TranslatedForMariaDBBuildThere) {
    const TCorpus& corpus = GetParam();
    RequireServer(corpus.Host, "MariaDB");
    if (IsSkipped() || HasFatalFailure()) return;
    const std::unique_ptr<TScratch> original = CreateScratch(QStringLiteral("SQLITE3"));
    ASSERT_EQ(original->Run(CorpusText(corpus)).ExitCode, 0);
    auto source = Connect(original->Url());
    const TReversed reversed = Reverse(*source, QStringLiteral("SQLITE3"));
    TValidate messages;
    TranslateModel(*reversed.Model, *ShippedSchemas().FindSchema(QStringLiteral("MYSQL5")), messages);
    TGenerateDatabaseConfig generate;
    generate.SetOption(QStringLiteral("includeheaders"), false);
    TScripter scripter(*reversed.Model, generate);
    scripter.SelectPage(*reversed.Model->DesignPages()->MainPage());
    scripter.FViews.clear();
    scripter.Generate();
    const std::unique_ptr<TScratch> target = CreateScratch(QStringLiteral("MYSQL5"));
    const TRunResult build = target->Run(scripter.CreateSQL());
    EXPECT_EQ(build.ExitCode, 0) << build.Err.toStdString() << scripter.CreateSQL().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    PublicSchemas, Corpora,
    ::testing::Values(TCorpus{"POSTGRESQL9", "sakila/postgres-sakila-schema.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL9", "chinook/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL9", "northwind/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL9", "pagila/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"MYSQL5", "sakila/mysql-sakila-schema.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"MYSQL5", "chinook/mariadb.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"MYSQL5", "employees/mariadb.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"SQLITE3", "sakila/sqlite-sakila-schema.sql", "-"},
                      TCorpus{"SQLITE3", "chinook/sqlite.sql", "-"},
                      TCorpus{"SQLITE3", "northwind/sqlite.sql", "-"},
                      TCorpus{"SQLITE3", "gravity/sqlite.sql", "-"},
                      TCorpus{"FIREBIRD2", "chinook/firebird.sql", "ENTIVA_FB_HOST"},
                      TCorpus{"FIREBIRD2", "firebird-employee/firebird.sql", "ENTIVA_FB_HOST"}));

// The same schemas read into the models of today's versions of their systems, and a schema of what those
// versions add (tests/db/fixtures/today).
INSTANTIATE_TEST_SUITE_P(
    TodaysVersions, Corpora,
    ::testing::Values(TCorpus{"POSTGRESQL12", "sakila/postgres-sakila-schema.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL12", "chinook/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL12", "northwind/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL12", "pagila/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"POSTGRESQL12", "today/postgresql.sql", "ENTIVA_PG_HOST"},
                      TCorpus{"MARIADB10", "sakila/mysql-sakila-schema.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"MARIADB10", "chinook/mariadb.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"MARIADB10", "employees/mariadb.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"MARIADB10", "today/mariadb.sql", "ENTIVA_MYSQL_HOST"},
                      TCorpus{"SQLITE3_37", "sakila/sqlite-sakila-schema.sql", "-"},
                      TCorpus{"SQLITE3_37", "chinook/sqlite.sql", "-"},
                      TCorpus{"SQLITE3_37", "northwind/sqlite.sql", "-"},
                      TCorpus{"SQLITE3_37", "gravity/sqlite.sql", "-"},
                      TCorpus{"FIREBIRD3", "chinook/firebird.sql", "ENTIVA_FB_HOST"},
                      TCorpus{"FIREBIRD3", "firebird-employee/firebird.sql", "ENTIVA_FB_HOST"},
                      TCorpus{"FIREBIRD3", "today/firebird.sql", "ENTIVA_FB_HOST"}));

INSTANTIATE_TEST_SUITE_P(PublicSchemas, SQLiteCorpora,
                         ::testing::Values(TCorpus{"SQLITE3", "sakila/sqlite-sakila-schema.sql",
                                                   "ENTIVA_MYSQL_HOST"},
                                           TCorpus{"SQLITE3", "chinook/sqlite.sql", "ENTIVA_MYSQL_HOST"},
                                           TCorpus{"SQLITE3", "northwind/sqlite.sql", "ENTIVA_MYSQL_HOST"},
                                           TCorpus{"SQLITE3", "gravity/sqlite.sql", "ENTIVA_MYSQL_HOST"}));

} // namespace
