// entiva-cli validate, translate, search and rename as a user runs them.
#include "CliRunner.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"
#include "model/Column.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The MySQL shop is expected to validate without any message; the PostgreSQL shop is the one
// searched and renamed.
const QString kShopMySQL = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_MYSQL5.ntm");
const QString kShopPostgres = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_POSTGRESQL9.ntm");

class CheckCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }

    QString Path(const QString& Name) const { return FDir.filePath(Name); }
    // Points ENTIVA_CONFIG_DIR at a per-test "config" directory, so the tool never reads the
    // user's own settings and a test can change them by writing there.
    CliResult Run(const QStringList& Args) const {
        return RunCli(Args, FDir.filePath(QStringLiteral("config")));
    }

    // A table without columns and one whose name is a reserved word.
    QString FaultyModel() {
        // Builds in memory a PostgreSQL model whose first table has no columns, giving error 502,
        // and whose second is named SELECT; that table gets an ID column so its only message is
        // reserved-word warning 711.
        TDbDesigner d(SchemaRegistry());
        d.SetSchema(QStringLiteral("POSTGRESQL9"));
        for (const char* name : {"EMPTY", "SELECT"}) {
            TDbTable* box = d.DesignPages()->MainPage()->ObjectList().CreateObject<TDbTable>();
            box->GenerateObjectID();
            box->SetName(QLatin1String(name));
        }
        static_cast<TTableData*>(d.TableDataList()->LocateByName(QStringLiteral("SELECT")))
            ->Columns()
            ->CreateColumn(QStringLiteral("ID"))
            ->SetDataTypeDef(QStringLiteral("INTEGER"));
        // Saved as faulty.ntm; later steps of the validate test reopen this path without calling
        // FaultyModel again, so the first call must come before them.
        const QString file = Path(QStringLiteral("faulty.ntm"));
        d.SaveToFile(file);
        return file;
    }

    QTemporaryDir FDir;
};

} // namespace

TEST_F(CheckCli, ValidateListsOneLinePerMessageAndTheSummary) {
    const CliResult clean = Run({QStringLiteral("validate"), kShopMySQL});
    EXPECT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
    EXPECT_EQ(clean.Out, QStringLiteral("Validate: Hints 0  Warnings 0  Errors 0\n"));

    // The error is listed before the warning, each as severity, message number, object and text
    // separated by tabs, then the summary; exit 1 signals that messages were found.
    const CliResult faulty = Run({QStringLiteral("validate"), FaultyModel()});
    EXPECT_EQ(faulty.ExitCode, 1);
    EXPECT_EQ(faulty.Out, QStringLiteral("ERROR\t502\tEMPTY\tTable contains no columns\n"
                                         "WARNING\t711\tSELECT\t\"SELECT\" is a reserved word\n"
                                         "Validate: Hints 0  Warnings 1  Errors 1\n"));

    // JSON gives the counts as numbers and each message as an object with a lower-case severity, a
    // numeric id and the object name.
    const CliResult json =
        Run({QStringLiteral("validate"), Path(QStringLiteral("faulty.ntm")), QStringLiteral("--json")});
    EXPECT_EQ(json.ExitCode, 1);
    const QJsonObject o = QJsonDocument::fromJson(json.Out.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("errors")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("warnings")].toInt(), 1);
    const QJsonObject first = o[QStringLiteral("messages")].toArray()[0].toObject();
    EXPECT_EQ(first[QStringLiteral("severity")].toString(), QStringLiteral("error"));
    EXPECT_EQ(first[QStringLiteral("id")].toInt(), 502);
    EXPECT_EQ(first[QStringLiteral("object")].toString(), QStringLiteral("EMPTY"));

    // The configuration hides warnings: they are still counted, errors still listed.
    TConfig config(Path(QStringLiteral("config")));
    config.ReadIni();
    config.ShowWarnings = false;
    config.WriteIni();
    const CliResult hidden = Run({QStringLiteral("validate"), Path(QStringLiteral("faulty.ntm"))});
    EXPECT_EQ(hidden.Out, QStringLiteral("ERROR\t502\tEMPTY\tTable contains no columns\n"
                                         "Validate: Hints 0  Warnings 1  Errors 1\n"));

    WriteTextFile(Path(QStringLiteral("broken.ntm")), QStringLiteral("<ENTIVA><VERSION>20"));
    EXPECT_EQ(Run({QStringLiteral("validate"), Path(QStringLiteral("broken.ntm"))}).ExitCode, 2);
}

TEST_F(CheckCli, TranslateWritesTheModelAndEveryMessageAndTheResultGeneratesCleanly) {
    const QString out = Path(QStringLiteral("fb.ntm"));
    // On success stdout stays empty: the translation's messages, in the same tab-separated form as
    // validate plus its summary, go to stderr.
    const CliResult r = Run({QStringLiteral("translate"), kShopMySQL, QStringLiteral("--to"),
                             QStringLiteral("FIREBIRD2"), QStringLiteral("-o"), out});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains(QStringLiteral(
        "HINT\t509\tCUSTOMER\tCreating auto-increment trigger \"TR_AI_CUSTOMER\" for table \"CUSTOMER\"\n")))
        << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("\nValidate: Hints ")));
    // Strict generation of the translated model must succeed, which shows the translation left
    // nothing it rejects; the Firebird script holds a generator.
    const CliResult generated = Run({QStringLiteral("generate"), out, QStringLiteral("--strict"),
                                     QStringLiteral("-o"), Path(QStringLiteral("fb.sql"))});
    EXPECT_EQ(generated.ExitCode, 0) << generated.Err.toStdString();
    EXPECT_TRUE(ReadTextFile(Path(QStringLiteral("fb.sql"))).contains(QStringLiteral("CREATE GENERATOR")));

    // An unknown target schema is exit 2 and writes no file; leaving out -o is exit 2 as well.
    const CliResult unknown =
        Run({QStringLiteral("translate"), kShopMySQL, QStringLiteral("--to"), QStringLiteral("NOSUCH"),
             QStringLiteral("-o"), Path(QStringLiteral("x.ntm"))});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("no schema \"NOSUCH\" is loaded")))
        << unknown.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.ntm"))));
    EXPECT_EQ(
        Run({QStringLiteral("translate"), kShopMySQL, QStringLiteral("--to"), QStringLiteral("FIREBIRD2")})
            .ExitCode,
        2);
}

TEST_F(CheckCli, SearchReportsEachFoundPropertyAsWritten) {
    // --word matches whole words only, and without --case the lower-case term finds the upper-case
    // column ORDER_NO.
    const CliResult r =
        Run({QStringLiteral("search"), kShopPostgres, QStringLiteral("order_no"), QStringLiteral("--word")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Each result line is property path, object, page and found value; the last line is the
    // summary, whose count (lines.size() - 1) excludes itself.
    const QStringList lines = r.Out.trimmed().split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Table.column.name\tORDERS.ORDER_NO\tMain Page\tORDER_NO")))
        << r.Out.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Search for \"order_no\" (%1)").arg(lines.size() - 1));
    // With --case the lower-case term matches nothing in the upper-case model, so only the summary
    // with count 0 remains.
    const CliResult exact =
        Run({QStringLiteral("search"), kShopPostgres, QStringLiteral("order_no"), QStringLiteral("--case")});
    EXPECT_EQ(exact.Out, QStringLiteral("Search for \"order_no\" (0)\n"));
}

TEST_F(CheckCli, RenameWritesTheRenamedModelOrRefusesWithTheReason) {
    const QString out = Path(QStringLiteral("renamed.ntm"));
    // The contains match ignores case, since "_at" selects ORDERED_AT, and the replacement is
    // inserted as given; each rename prints table, arrow, old name, tab, new name.
    const CliResult r = Run({QStringLiteral("rename"), kShopPostgres, QStringLiteral("--kind"),
                             QStringLiteral("column"), QStringLiteral("--contains"), QStringLiteral("_at"),
                             QStringLiteral("--replace"), QStringLiteral("_ON"), QStringLiteral("-o"), out});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("ORDERS -> ORDERED_AT\tORDERED_ON\n"))) << r.Out.toStdString();
    const CliResult search =
        Run({QStringLiteral("search"), out, QStringLiteral("ORDERED_ON"), QStringLiteral("--case")});
    EXPECT_TRUE(search.Out.contains(QStringLiteral("Table.column.name\tORDERS.ORDERED_ON")))
        << search.Out.toStdString();

    const QString refused = Path(QStringLiteral("refused.ntm"));
    // ORDERS already exists, so renaming ORDER_LINE to "orders" is refused as a duplicate although
    // the case differs; a refused rename is exit 1 and writes nothing.
    const CliResult dup =
        Run({QStringLiteral("rename"), kShopPostgres, QStringLiteral("--kind"), QStringLiteral("table"),
             QStringLiteral("--contains"), QStringLiteral("ORDER_LINE"), QStringLiteral("--replace"),
             QStringLiteral("orders"), QStringLiteral("-o"), refused});
    EXPECT_EQ(dup.ExitCode, 1);
    EXPECT_TRUE(dup.Err.contains(
        QStringLiteral("Renaming \"ORDER_LINE\" to \"orders\" will result in a duplicate object name")))
        << dup.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(refused));
    EXPECT_EQ(Run({QStringLiteral("rename"), kShopPostgres, QStringLiteral("--kind"),
                   QStringLiteral("planet"), QStringLiteral("--contains"), QStringLiteral("A"),
                   QStringLiteral("--append"), QStringLiteral("B"), QStringLiteral("-o"), refused})
                  .ExitCode,
              2);
}

// Names and texts of a model reach the terminal with their control characters shown, not obeyed: a
// line break cannot split a line, a tab cannot make a field, an escape sequence cannot drive the
// terminal. The JSON form keeps the exact text.
TEST_F(CheckCli, ControlCharactersInNamesAndTextsAreShownNotWritten) {
    const QString model = QStringLiteral(ENTIVA_FIXTURES_DIR "/models/control_characters.ntm");
    const CliResult validate = Run({QStringLiteral("validate"), model});
    EXPECT_EQ(validate.ExitCode, 1) << validate.Err.toStdString();
    // Every message line except the summary must have exactly three tabs, that is four fields, so
    // no tab or line break inside a name adds a field or a line.
    for (const QString& line : validate.Out.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(QStringLiteral("Validate:"))) {
            EXPECT_EQ(line.count(u'\t'), 3) << line.toStdString();
        }
    }
    // A line break shows as backslash n and a tab as backslash t; in the search hit, escape and
    // bell show as \e and \x07.
    EXPECT_TRUE(validate.Out.contains(QStringLiteral("\tEVIL\\nNAME\t"))) << validate.Out.toStdString();
    EXPECT_TRUE(validate.Out.contains(QStringLiteral("\tT2.TAB\\tCOL\t"))) << validate.Out.toStdString();
    const CliResult search = Run({QStringLiteral("search"), model, QStringLiteral("owned")});
    EXPECT_TRUE(search.Out.contains(QStringLiteral("title \\e]0;owned\\x07 and \\e[2J clear")))
        << search.Out.toStdString();
    const CliResult info = Run({QStringLiteral("info"), model});
    EXPECT_TRUE(info.Out.contains(QStringLiteral("  table EVIL\\nNAME ()\n"))) << info.Out.toStdString();
    for (const CliResult* r : {&validate, &search, &info}) {
        EXPECT_FALSE(r->Out.contains(QChar(0x1B))) << r->Out.toStdString();
        EXPECT_FALSE(r->Out.contains(QChar(0x07))) << r->Out.toStdString();
    }
    // In JSON the name follows JSON escaping, so the line break appears as the JSON escape and
    // parses back to the exact name.
    const CliResult json = Run({QStringLiteral("info"), model, QStringLiteral("--json")});
    EXPECT_TRUE(json.Out.contains(QStringLiteral("\"EVIL\\nNAME\""))) << json.Out.toStdString();
}
