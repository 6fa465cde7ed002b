// The console's scenarios on the private PostgreSQL server, through its window: batches cut by GO and
// by ";" with comments left out, a run of five statements with one error with and without "Cancel
// execution on error", rollback with the IN TRANSACTION indicator, twelve runs and the history,
// generated statements with quoted names, and a one-second time-out on pg_sleep(3).
#include "TestUtils.h"

#include "console/gui/ResultModel.h"
#include "console/gui/frmQuery.h"
#include "console/gui/frmResultset.h"
#include "console/gui/frmSQLConsole.h"
#include "console/gui/frmSchemaTree.h"
#include "database/DbSession.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Polls Done while handling this thread's events in 20 ms slices, so the window's updates get
// processed. It returns false once Milliseconds have passed without Done turning true.
bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > Milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PostgresConsole : public ::testing::Test {
protected:
    void SetUp() override {
        // Without ENTIVA_PG_HOST the test is skipped, but when CI is set a missing server counts
        // as a failure.
        if (qEnvironmentVariableIsEmpty("ENTIVA_PG_HOST")) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                FAIL() << "ENTIVA_PG_HOST is not set (scripts/dbservers start)";
            GTEST_SKIP() << "no PostgreSQL server: eval \"$(scripts/dbservers start)\"";
        }
        TConnectParams p;
        p.Driver = QStringLiteral("QPSQL");
        p.Host = qEnvironmentVariable("ENTIVA_PG_HOST");
        p.Port = qEnvironmentVariableIntValue("ENTIVA_PG_PORT");
        p.User = qEnvironmentVariable("ENTIVA_PG_USER");
        p.Password = qEnvironmentVariable("ENTIVA_PG_PASSWORD");
        p.Database = QStringLiteral("postgres");
        Session.Open(p);
        // The config folder lies inside Dir, so the settings and history the tests write stay in
        // the temporary folder.
        Window = std::make_unique<TSCfrmMain>(QStringLiteral("Execute SQL"), Session, nullptr,
                                              Dir.filePath(QStringLiteral("config")), Dir.path());
        // Every question is answered No and error messages go to Errors instead of a dialog, so no
        // modal box can block a test.
        Window->Prompts.Ask = [](QWidget*, const QString&, bool) { return TWindowPrompts::TAnswer::No; };
        Window->Prompts.ShowError = [this](QWidget*, const QString& Message) { Errors << Message; };
        // Each test works in a schema of its own, dropped at the end.
        Schema = QStringLiteral("entiva_console_%1")
                     .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        // The schema name is entiva_console_ followed by eight zero-padded hex digits of a random
        // number. search_path makes the tests' unqualified names land in that schema.
        Run(QStringLiteral("CREATE SCHEMA %1; SET search_path TO %1;").arg(Schema));
    }
    void TearDown() override {
        // Window is null when SetUp skipped or failed before creating it, and then there is
        // nothing to clean up.
        if (!Window) return;
        // An open transaction is rolled back first, so the DROP SCHEMA that follows runs outside
        // it.
        if (Window->Transaction().Active()) Window->Transaction().Rollback();
        Run(QStringLiteral("DROP SCHEMA %1 CASCADE;").arg(Schema));
        // Each query is marked unmodified so closing the window does not treat the tabs as unsaved
        // work.
        for (TSCfrmQuery* q : Window->Queries())
            q->SetModified(false);
        Window.reset();
    }
    // Opens a new query tab for each text, triggers Run Batch as the menu would, and waits until
    // the tab stops executing. The tab is returned so its messages and result pages can be
    // checked.
    TSCfrmQuery* Run(const QString& Text) {
        TSCfrmQuery* query = Window->NewQuery();
        query->SetText(Text);
        Window->Action(QStringLiteral("actRunBatch"))->trigger();
        EXPECT_TRUE(WaitFor([query] { return !query->Executing(); }));
        return query;
    }
    // A missing page gives the text "<no page>", so a failed expectation shows it instead of
    // indexing out of range.
    static QString Cell(TSCfrmQuery* Query, int Page, int Row, int Column) {
        const QList<TSCfrmResultset*> pages = Query->ResultPages();
        if (Page >= pages.size()) return QStringLiteral("<no page>");
        const TResultModel& model = pages[Page]->Model();
        return model.data(model.index(Row, Column), Qt::DisplayRole).toString();
    }

    QTemporaryDir Dir;
    TDbSession Session;
    std::unique_ptr<TSCfrmMain> Window;
    QString Schema;
    QStringList Errors;
};

// The third INSERT repeats id 1 and fails on the primary key.
const QString kFive = QStringLiteral("CREATE TABLE item (id integer PRIMARY KEY, name text);\n"
                                     "INSERT INTO item VALUES (1, 'one');\n"
                                     "INSERT INTO item VALUES (1, 'again');\n"
                                     "INSERT INTO item VALUES (2, 'two');\n"
                                     "SELECT count(*) FROM item;\n");

} // namespace

TEST_F(PostgresConsole, BatchesCutAtTheTerminatorWithCommentsLeftOut) {
    // With GO as the terminator, GO is ignored inside a comment and in the string 'GO;'. The
    // comment-only batch is left out, and a lowercase go ends the last batch, so three statements
    // complete.
    Window->Config().FBatchTerm = QStringLiteral("GO");
    TSCfrmQuery* go =
        Run(QStringLiteral("CREATE TABLE goods (\"go\" integer, cargo text) -- GO in a comment\nGO\n"
                           "INSERT INTO goods VALUES (1, 'GO;') GO\n/* only a comment */ GO\n"
                           "SELECT cargo AS \"GO\" FROM goods\ngo"));
    EXPECT_EQ(go->Errors(), 0) << go->Messages().toStdString();
    EXPECT_EQ(go->Messages().count(QStringLiteral("Statement completed successfully")), 3);
    EXPECT_EQ(Cell(go, 0, 0, 0), QStringLiteral("GO;"));
    // With ";", the semicolons in a line comment, in 'a;b', in a block comment and inside the $$
    // body do not cut. Pages follow the queries: 0 for SELECT 1, 1 for 'a;b', 2 for twice(21),
    // which gives 42.
    Window->Config().FBatchTerm = QStringLiteral(";");
    TSCfrmQuery* semicolon = Run(QStringLiteral("SELECT 1; -- note\nSELECT 'a;b' /* ; */;\n"
                                                "CREATE FUNCTION twice(x integer) RETURNS integer AS $$ "
                                                "BEGIN RETURN 2 * x; END; $$ LANGUAGE plpgsql;\n"
                                                "SELECT twice(21);"));
    EXPECT_EQ(semicolon->Errors(), 0) << semicolon->Messages().toStdString();
    EXPECT_EQ(Cell(semicolon, 1, 0, 0), QStringLiteral("a;b"));
    EXPECT_EQ(Cell(semicolon, 2, 0, 0), QStringLiteral("42"));
}

TEST_F(PostgresConsole, FiveStatementsWithOneErrorWithAndWithoutCancelOnError) {
    TSCfrmQuery* all = Run(kFive);
    EXPECT_EQ(all->Errors(), 1);
    // Without Cancel on error, the run goes past the failure: one error, and the count sees rows 1
    // and 2.
    EXPECT_EQ(all->StatusText(2), QStringLiteral("Query completed with errors..."));
    EXPECT_TRUE(all->Messages().contains(QStringLiteral("duplicate key value")))
        << all->Messages().toStdString();
    EXPECT_EQ(Cell(all, 0, 0, 0), QStringLiteral("2"));

    Run(QStringLiteral("DROP TABLE item;"));
    // With FCancelOnError, the run stops at the duplicate, so the last two statements are reported
    // as not run and no page appears. No transaction is open, so the first insert stays and the
    // count is 1.
    Window->Config().FCancelOnError = true;
    TSCfrmQuery* stopped = Run(kFive);
    EXPECT_EQ(stopped->Errors(), 1);
    EXPECT_TRUE(stopped->ResultPages().isEmpty());
    EXPECT_TRUE(stopped->StatusText(2).contains(QStringLiteral("2 statement(s) not run")));
    EXPECT_EQ(Cell(Run(QStringLiteral("SELECT count(*) FROM item;")), 0, 0, 0), QStringLiteral("1"));
}

TEST_F(PostgresConsole, RollbackUndoesTheRunAndTheIndicatorFollows) {
    Run(QStringLiteral("CREATE TABLE item (id integer);"));
    Window->Action(QStringLiteral("actStartTransaction"))->trigger();
    // Status panel 1 shows the indicator while a transaction is open and is empty again after
    // rollback or commit.
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("-- IN TRANSACTION --"));
    Run(QStringLiteral("INSERT INTO item VALUES (1); INSERT INTO item VALUES (2);"));
    EXPECT_EQ(Cell(Run(QStringLiteral("SELECT count(*) FROM item;")), 0, 0, 0), QStringLiteral("2"));
    // The rollback undoes both inserts, so the count goes from 2 to 0.
    Window->Action(QStringLiteral("actRollback"))->trigger();
    EXPECT_EQ(Window->StatusText(1), QString());
    EXPECT_EQ(Cell(Run(QStringLiteral("SELECT count(*) FROM item;")), 0, 0, 0), QStringLiteral("0"));
    Window->Action(QStringLiteral("actStartTransaction"))->trigger();
    Run(QStringLiteral("INSERT INTO item VALUES (3);"));
    // The commit keeps the third insert, so the count is 1.
    Window->Action(QStringLiteral("actCommit"))->trigger();
    EXPECT_FALSE(Window->Transaction().Active());
    EXPECT_EQ(Cell(Run(QStringLiteral("SELECT count(*) FROM item;")), 0, 0, 0), QStringLiteral("1"));
}

TEST_F(PostgresConsole, TwelveRunsLeaveTenHistoryItemsInOrder) {
    // One tab is reused for twelve runs, and the history keeps the last ten texts, oldest first.
    TSCfrmQuery* query = Window->NewQuery();
    for (int i = 1; i <= 12; ++i) {
        query->SetText(QStringLiteral("SELECT %1;").arg(i));
        Window->Action(QStringLiteral("actRunBatch"))->trigger();
        ASSERT_TRUE(WaitFor([query] { return !query->Executing(); }));
    }
    QStringList texts;
    for (const auto& item : Window->History().Items())
        texts << item.Text;
    QStringList expected;
    for (int i = 3; i <= 12; ++i)
        expected << QStringLiteral("SELECT %1;").arg(i);
    EXPECT_EQ(texts, expected);
}

TEST_F(PostgresConsole, GeneratedStatementsQuoteNamesAndRun) {
    // The table is Or"der and the column no"te; in SQL text each embedded quote is written twice.
    Run(QStringLiteral("CREATE TABLE \"Or\"\"der\" (id integer PRIMARY KEY, \"no\"\"te\" text);"));
    Window->Config().FQuotedIdentifiers = true;
    // A new query tab is opened, and the generated text is then read from the current query.
    Window->Action(QStringLiteral("actNew"))->trigger();
    TSCfrmBrowser& tree = *Window->SchemaTree();
    // Loading the Tables node fills its children before FindItem looks the table up by its plain,
    // unquoted name.
    tree.Refresh();
    tree.Load(tree.FindItem(QStringLiteral("Tables")));
    QTreeWidgetItem* table = tree.FindItem(QStringLiteral("Tables/") + Schema + QStringLiteral(".Or\"der"));
    ASSERT_NE(table, nullptr);
    tree.Generate(table, TTableStatement::Select);
    const QString select = Window->CurrentQuery()->Text();
    // With FQuotedIdentifiers on, the schema, the table and the columns are quoted, and each
    // embedded quote is doubled.
    EXPECT_EQ(
        select,
        QStringLiteral("SELECT\r\n    \"id\",\r\n    \"no\"\"te\"\r\nFROM \"%1\".\"Or\"\"der\"").arg(Schema));
    // Running the generated text shows PostgreSQL accepts the quoting.
    TSCfrmQuery* run = Run(select);
    EXPECT_EQ(run->Errors(), 0) << run->Messages().toStdString();
    EXPECT_EQ(run->ResultPages().size(), 1);
    tree.Generate(table, TTableStatement::Delete);
    EXPECT_TRUE(Window->CurrentQuery()->Text().startsWith(
        QStringLiteral("DELETE FROM \"%1\".\"Or\"\"der\"").arg(Schema)));
}

TEST_F(PostgresConsole, AOneSecondTimeOutStopsPgSleep) {
    Window->Config().FQueryTimeout = 1;
    QElapsedTimer timer;
    timer.start();
    TSCfrmQuery* query = Run(QStringLiteral("SELECT pg_sleep(3); SELECT 'after';"));
    // 2800 ms is below the 3 s sleep, so a run that waited the sleep out fails this check.
    EXPECT_LT(timer.elapsed(), 2800);
    EXPECT_EQ(query->Errors(), 1);
    EXPECT_TRUE(
        query->Messages().contains(QStringLiteral("The statement ran longer than the time-out of 1 s")))
        << query->Messages().toStdString();
    // The connection goes on; the next statement is not cancelled by the late request.
    EXPECT_EQ(Cell(query, 0, 0, 0), QStringLiteral("after"));
    EXPECT_EQ(Cell(Run(QStringLiteral("SELECT 7;")), 0, 0, 0), QStringLiteral("7"));
}
