/*
 * Runs the compare subcommand on the SQLite shop example against itself, against an edited copy
 * and against bad input. Exit 0 means no difference, 1 means differences were found and 2 means an
 * input error. Differences print one tab-separated line each, or a JSON array with --json, and
 * --alter-script writes SQL.
 */
#include "CliRunner.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/TextFile.h"
#include "model/Column.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kShop = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");

class CompareCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema")); }

    // The shop with one column changed (PHONE required) and one added (CUSTOMER.FAX).
    QString ChangedShop() {
        TDbDesigner d(SchemaRegistry());
        d.LoadFromFile(kShop);
        {
            TDocumentEdit edit(d, QStringLiteral("Change"));
            auto* customer = static_cast<TDbTable*>(
                d.DesignPages()->MainPage()->GetTableByName(QStringLiteral("CUSTOMER")));
            customer->TableData()->Columns()->ColumnByName(QStringLiteral("PHONE"))->SetRequired(true);
            customer->TableData()
                ->Columns()
                ->CreateColumn(QStringLiteral("FAX"))
                ->SetDataTypeDef(QStringLiteral("TEXT"));
            edit.Commit();
        }
        const QString file = Dir.filePath(QStringLiteral("changed.ntm"));
        d.SaveToFile(file);
        return file;
    }

    QTemporaryDir Dir;
};

TEST_F(CompareCli, SameModelHasNoDifference) {
    const CliResult r = RunCli({QStringLiteral("compare"), kShop, kShop});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
}

// One line per difference; the alter script brings the other model in line with the model, and the
// column that SQLite can only drop and add again is announced on stderr.
TEST_F(CompareCli, DifferencesAndAlterScript) {
    const QString other = ChangedShop();
    const QString script = Dir.filePath(QStringLiteral("alter.sql"));
    const CliResult r =
        RunCli({QStringLiteral("compare"), kShop, other, QStringLiteral("--alter-script"), script});
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    // "<>" marks a column present in both models but different; "<" marks one present only in the
    // second model given, as FAX exists only in the edited copy.
    EXPECT_EQ(r.Out, QStringLiteral("<>\tTable Column\tCUSTOMER.PHONE\n<\tTable Column\tCUSTOMER.FAX\n"));
    const QString sql = ReadTextFile(script);
    // To bring the second model in line with the first, the script drops FAX and, because SQLite
    // cannot change the column in place, drops PHONE and adds it again without the required flag.
    EXPECT_TRUE(sql.contains(QStringLiteral("ALTER TABLE \"CUSTOMER\" DROP COLUMN \"FAX\";")))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("ALTER TABLE \"CUSTOMER\" ADD COLUMN \"PHONE\" VARCHAR(30);")))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("/* Warning: column CUSTOMER.PHONE is dropped and added again")));
    // The warning the script carries as an SQL comment is also printed on stderr, behind a
    // "warning: " prefix.
    EXPECT_TRUE(r.Err.contains(QStringLiteral("warning: Warning: column CUSTOMER.PHONE")))
        << r.Err.toStdString();

    const CliResult json = RunCli({QStringLiteral("compare"), kShop, other, QStringLiteral("--json")});
    EXPECT_EQ(json.ExitCode, 1);
    const QJsonArray items = QJsonDocument::fromJson(json.Out.toUtf8()).array();
    ASSERT_EQ(items.size(), 2) << json.Out.toStdString();
    // In JSON, the table and the column name are separate fields instead of the dotted name used
    // in the text form.
    EXPECT_EQ(
        items[1].toObject(),
        QJsonObject({{"direction", "<"}, {"kind", "Table Column"}, {"name", "FAX"}, {"table", "CUSTOMER"}}));
}

TEST_F(CompareCli, InputErrorsAreExitTwo) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{kShop}, "needs a model file and a second model file"},
        {{kShop, Dir.filePath(QStringLiteral("missing.ntm"))}, "missing.ntm"},
        {{kShop, QStringLiteral("--connect"),
          QStringLiteral("sqlite:") + Dir.filePath(QStringLiteral("missing.db"))},
         "cannot connect"},
        {{kShop, QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_POSTGRESQL9.ntm")},
         "different database systems"},
    };
    // Covers a missing second model, a second model file that does not exist, a database
    // connection that fails and models of different database systems; each must exit 2 and name
    // the cause on stderr.
    for (const auto& c : cases) {
        const CliResult r = RunCli(QStringList{QStringLiteral("compare")} + c.args);
        EXPECT_EQ(r.ExitCode, 2) << c.message;
        EXPECT_TRUE(r.Err.contains(QString::fromLatin1(c.message))) << r.Err.toStdString();
    }
}

} // namespace
