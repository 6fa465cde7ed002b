// Database > Compare with Database... and File > Version Control... through the main window: the
// wizard reads the SQLite database of the example into a document of its own, the compare window shows
// the differences and takes them into the model, and that document goes with the window.
#include "AppTestUtils.h"

#include "compare/CompareObjectList.h"
#include "compare/DatabaseCompare.h"
#include "compare/gui/frmCompareDiagram.h"
#include "compare/gui/frmVersionControl.h"
#include "database/Connection.h"
#include "database/ConnectionString.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "model/Column.h"
#include "reverse/gui/frmReverseEngineering.h"
#include "sqlgen/Scripter.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QProcess>

namespace {

// Pipes the script into the sqlite3 command-line tool; -bail stops at the first failing statement
// with a nonzero exit code. The asserts record a failure if the tool runs past 60 seconds or exits
// nonzero, with its stderr in the message.
void RunSqlite(const QString& File, const QString& Script) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), File});
    p.write(Script.toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace

// The database is built from the model's main page, so the two match until FAX is added to
// CUSTOMER; that added column is the only difference the compare window is expected to report.
TEST_F(AppTest, CompareWithDatabaseUpdatesTheModelAndFreesTheDatabasesDocument) {
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_NE(d, nullptr);
    TDbDesigner& model = d->Document();
    const QString database = Dir.filePath(QStringLiteral("shop.db"));
    {
        // Header output is switched off because this script is fed straight to sqlite3 rather than
        // shown to anyone.
        TGenerateDatabaseConfig options;
        options.SetOption(QStringLiteral("includeheaders"), false);
        TScripter scripter(model, options);
        scripter.SelectPage(*model.DesignPages()->MainPage());
        scripter.Generate();
        RunSqlite(database, scripter.CreateSQL());
    }
    // The command stays disabled while the document has no connection, and its state only changes
    // once RefreshCommands runs after connecting.
    EXPECT_FALSE(Main->Action(QStringLiteral("actCompareWithDatabase"))->isEnabled());
    ConnectSqliteFile(*d, database);
    Main->RefreshCommands();
    EXPECT_TRUE(Main->Action(QStringLiteral("actCompareWithDatabase"))->isEnabled());
    {
        // The change goes through a committed TDocumentEdit, so FAX exists in the model but not in
        // shop.db.
        TDocumentEdit edit(model, QStringLiteral("Change"));
        auto* customer = static_cast<TDbTable*>(
            model.DesignPages()->MainPage()->GetTableByName(QStringLiteral("CUSTOMER")));
        customer->TableData()
            ->Columns()
            ->CreateColumn(QStringLiteral("FAX"))
            ->SetDataTypeDef(QStringLiteral("TEXT"));
        edit.Commit();
    }

    QStringList seen;
    QPointer<TDbDesigner> hidden;
    // ExecModal is replaced so each modal window is driven here in turn and returns at once with a
    // result instead of waiting for a user.
    Main->ExecModal = [&](QDialog& Window) {
        if (auto* wizard = qobject_cast<TfrmReverseEngineering*>(&Window)) {
            seen << wizard->windowTitle();
            wizard->btnNextClick();
            wizard->btnStartClick();
            wizard->btnAcceptClick();
            return int(QDialog::Accepted);
        }
        if (auto* compare = qobject_cast<TfrmCompareDiagram*>(&Window)) {
            seen << QStringLiteral("compare");
            hidden = &compare->DatabaseComparison()->Database();
            EXPECT_EQ(compare->HeaderText(), QStringLiteral("1 difference(s) found..."));
            EXPECT_EQ(compare->DifferenceList()->item(0)->text(),
                      QStringLiteral("  Table Column >  [ CUSTOMER.FAX ]"));
            compare->SelectAll(true);
            // UpdateModel asks "Update model?" (checked at 93), and this queued Yes answers it.
            Prompts.Answers = {TAnswer::Yes};
            // Updating takes the database's side, so FAX is removed from the model and the list
            // drops to 0 differences.
            compare->UpdateModel();
            EXPECT_EQ(compare->HeaderText(), QStringLiteral("0 difference(s) found..."));
            return int(QDialog::Accepted);
        }
        ADD_FAILURE() << "unexpected window " << Window.metaObject()->className();
        return int(QDialog::Rejected);
    };
    Main->Action(QStringLiteral("actCompareWithDatabase"))->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Compare with Database"), QStringLiteral("compare")}));
    EXPECT_EQ(Prompts.Questions, QStringList{QStringLiteral("Update model?")});
    EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join(u'\n').toStdString();
    // The whole update is a single undo step named "Update Model".
    EXPECT_EQ(model.UndoAction(), QStringLiteral("Update Model"));
    auto* customer =
        static_cast<TDbTable*>(model.DesignPages()->MainPage()->GetTableByName(QStringLiteral("CUSTOMER")));
    EXPECT_EQ(customer->TableData()->Columns()->ColumnByName(QStringLiteral("FAX")), nullptr);
    EXPECT_TRUE(hidden.isNull()); // the database's document went with the window
}

// Version Control is disabled for a new, never-saved document. With the example open, its archive
// is expected beside the file as shop_SQLITE3.nta.
TEST_F(AppTest, VersionControlNeedsAFile) {
    Main->Action(QStringLiteral("actFileNew"))->trigger();
    Main->RefreshCommands();
    EXPECT_FALSE(Main->Action(QStringLiteral("actVersionControl"))->isEnabled());
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_NE(d, nullptr);
    Main->RefreshCommands();
    ASSERT_TRUE(Main->Action(QStringLiteral("actVersionControl"))->isEnabled());
    bool shown = false;
    Main->ExecModal = [&](QDialog& Window) {
        auto* versions = qobject_cast<TfrmVersionControl*>(&Window);
        EXPECT_NE(versions, nullptr);
        // EXPECT_NE does not stop the lambda, so versions is tested again before ArchiveFile is
        // called on it.
        shown = versions && versions->ArchiveFile() == Dir.filePath(QStringLiteral("shop_SQLITE3.nta"));
        return int(QDialog::Accepted);
    };
    Main->Action(QStringLiteral("actVersionControl"))->trigger();
    EXPECT_TRUE(shown);
}
