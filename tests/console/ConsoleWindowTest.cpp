// The SQL console's windows on SQLite, offscreen: batches with their result pages and messages,
// sorting and the preview, a large result filled as the user scrolls, the history across openings,
// the schema tree's generated statements, transactions, the options dialog and closing. Pictures of
// the console and its options go to the build folder.
#include "TestUtils.h"

#include "console/ResultStore.h"
#include "console/SqlExecute.h"
#include "console/gui/ResultModel.h"
#include "console/gui/frmConsoleOptions.h"
#include "console/gui/frmHistory.h"
#include "console/gui/frmQuery.h"
#include "console/gui/frmResultset.h"
#include "console/gui/frmSQLConsole.h"
#include "console/gui/frmSchemaTree.h"
#include "database/DbSession.h"
#include "foundation/Errors.h"
#include "ui/SqlEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > Milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void SavePicture(QWidget& Window, const QString& Name) {
    Window.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    EXPECT_TRUE(Window.grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/") + Name + QStringLiteral(".png")));
}

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        TConnectParams p;
        p.Driver = QStringLiteral("QSQLITE");
        p.Database = Dir.filePath(QStringLiteral("shop.db"));
        Session.Open(p);
        Open();
    }
    void TearDown() override {
        if (Window) {
            for (TSCfrmQuery* q : Window->Queries())
                q->SetModified(false);
        }
        Window.reset();
    }
    void Open() {
        Window = std::make_unique<TSCfrmMain>(QStringLiteral("Execute SQL"), Session, nullptr,
                                              Dir.filePath(QStringLiteral("config")), Dir.path());
        Window->Prompts.Ask = [this](QWidget*, const QString& Question, bool) {
            Questions << Question;
            if (Answers.empty()) {
                ADD_FAILURE() << "unexpected question: " << Question.toStdString();
                return TWindowPrompts::TAnswer::Cancel;
            }
            const auto answer = Answers.front();
            Answers.pop_front();
            return answer;
        };
        Window->Prompts.ShowError = [this](QWidget*, const QString& Message) { Errors << Message; };
        Window->resize(1100, 700);
    }
    // Runs Text in a new tab (F9) and waits until the run has ended.
    TSCfrmQuery* Run(const QString& Text, bool Batch = true) {
        TSCfrmQuery* query = Window->NewQuery();
        query->SetText(Text);
        Window->Action(Batch ? QStringLiteral("actRunBatch") : QStringLiteral("actRunWhole"))->trigger();
        EXPECT_TRUE(WaitFor([query] { return !query->Executing(); }));
        return query;
    }
    static QStringList PageCaptions(const TSCfrmQuery& Query) {
        QStringList captions;
        for (int i = 0; i < Query.Pages()->count(); ++i)
            captions << Query.Pages()->tabText(i);
        return captions;
    }

    QTemporaryDir Dir;
    TDbSession Session;
    std::unique_ptr<TSCfrmMain> Window;
    std::deque<TWindowPrompts::TAnswer> Answers;
    QStringList Questions;
    QStringList Errors;
};

const QString kShop =
    QStringLiteral("CREATE TABLE product (id INTEGER PRIMARY KEY, name TEXT, price NUMERIC, photo BLOB);\n"
                   "-- three products\n"
                   "INSERT INTO product VALUES (1, 'Lamp', 19.5, NULL), (2, 'Chair', 120, x'89504e47'),\n"
                   "  (3, 'Desk; oak', 310, NULL);\n"
                   "SELECT id, name, price FROM product ORDER BY id;\n"
                   "SELECT count(*) AS products FROM product;\n");

} // namespace

TEST_F(Console, ABatchShowsItsResultPagesAndMessages) {
    TSCfrmQuery* query = Run(kShop);
    EXPECT_EQ(query->Errors(), 0);
    EXPECT_EQ(PageCaptions(*query),
              (QStringList{QStringLiteral("Messages"), QStringLiteral("Result (3 rows)"),
                           QStringLiteral("Result (1 rows)")}));
    EXPECT_EQ(query->StatusText(0), QStringLiteral("IDLE"));
    EXPECT_EQ(query->StatusText(2), QStringLiteral("Query completed successfully"));
    EXPECT_TRUE(query->StatusText(1).startsWith(QStringLiteral("Completed in ")));
    EXPECT_EQ(query->Messages().count(QStringLiteral("Statement completed successfully")), 4);
    EXPECT_FALSE(query->Messages().contains(QStringLiteral("three products"))); // comments left out
    const QList<TSCfrmResultset*> pages = query->ResultPages();
    ASSERT_EQ(pages.size(), 2);
    const TResultModel& model = pages[0]->Model();
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("Desk; oak"));
    EXPECT_EQ(Window->StatusText(2), QStringLiteral("Term: ;"));
    query->Pages()->setCurrentIndex(1);
    SavePicture(*Window, QStringLiteral("console_results"));

    // An error is counted and shown; without "Cancel execution on error" the rest still runs.
    TSCfrmQuery* failing = Run(QStringLiteral("SELECT 1; SELECT * FROM missing; SELECT 2;"));
    EXPECT_EQ(failing->Errors(), 1);
    EXPECT_EQ(failing->StatusText(2), QStringLiteral("Query completed with errors..."));
    EXPECT_EQ(failing->ResultPages().size(), 2);
    EXPECT_TRUE(failing->Messages().contains(QStringLiteral("no such table: missing")));
    EXPECT_EQ(failing->Pages()->currentIndex(), 0); // the messages are shown after an error
    SavePicture(*Window, QStringLiteral("console_messages"));
    Window->Config().FCancelOnError = true;
    TSCfrmQuery* stopped = Run(QStringLiteral("SELECT 1; SELECT * FROM missing; SELECT 2;"));
    EXPECT_EQ(stopped->ResultPages().size(), 1);
    EXPECT_TRUE(stopped->StatusText(2).contains(QStringLiteral("1 statement(s) not run")));

    // Nothing to run says so; the whole text runs as one statement with Ctrl+F9.
    TSCfrmQuery* empty = Window->NewQuery();
    empty->SetText(QStringLiteral("-- nothing"));
    Window->Action(QStringLiteral("actRunBatch"))->trigger();
    EXPECT_EQ(Errors.value(0), QStringLiteral("No statement to execute."));
    EXPECT_FALSE(empty->Executing());
    TSCfrmQuery* whole = Run(QStringLiteral("SELECT 'a;b' AS x"), false);
    EXPECT_EQ(whole->ResultPages().size(), 1);
}

TEST_F(Console, TitlesSortThreeWaysAndThePreviewShowsWholeValues) {
    Run(kShop);
    const QString longText = QString(300, u'x');
    TSCfrmQuery* query =
        Run(QStringLiteral("SELECT name, price, photo, '%1' AS note FROM product ORDER BY id").arg(longText));
    TSCfrmResultset& page = *query->ResultPages().value(0);
    TResultModel& model = page.Model();
    const auto column = [&model](int Column) {
        QStringList values;
        for (int r = 0; r < model.rowCount(); ++r)
            values << model.data(model.index(r, Column), Qt::DisplayRole).toString();
        return values;
    };
    page.SortByColumn(1);
    ASSERT_TRUE(WaitFor([&] { return !model.Sorting(); }));
    EXPECT_EQ(column(0),
              (QStringList{QStringLiteral("Lamp"), QStringLiteral("Chair"), QStringLiteral("Desk; oak")}));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("price [ASC]"));
    page.SortByColumn(1);
    ASSERT_TRUE(WaitFor([&] { return !model.Sorting(); }));
    EXPECT_EQ(column(0).value(0), QStringLiteral("Desk; oak"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("price [DESC]"));
    page.SortByColumn(1);
    EXPECT_EQ(column(0).value(0), QStringLiteral("Lamp"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("price"));

    EXPECT_EQ(column(2).value(1), QStringLiteral("(binary, 4 bytes)"));
    EXPECT_EQ(column(2).value(0), QStringLiteral("NULL"));
    EXPECT_EQ(column(3).value(0), QString(100, u'x') + QStringLiteral("..."));
    page.Grid()->setCurrentIndex(model.index(0, 3));
    page.ShowPreview();
    EXPECT_TRUE(page.PreviewVisible());
    EXPECT_EQ(page.PreviewText(), longText);
    page.Grid()->setCurrentIndex(model.index(1, 2));
    page.ShowPreview();
    EXPECT_TRUE(page.PreviewText().startsWith(QStringLiteral("00000000  89 50 4e 47")))
        << page.PreviewText().toStdString();
    page.HidePreview();
    EXPECT_FALSE(page.PreviewVisible());
}

// The rows wait in the store (most of them in its file); the grid takes a page at a time.
TEST_F(Console, ALargeResultFillsAsTheUserScrolls) {
    TSCfrmQuery* query = Run(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                       "SELECT i, 'row ' || i AS label, i * 0.5 AS half FROM n"));
    TSCfrmResultset& page = *query->ResultPages().value(0);
    ASSERT_TRUE(WaitFor([&] { return page.Model().Store().Finished(); }));
    EXPECT_EQ(query->Pages()->tabText(1), QStringLiteral("Result (1000000 rows)"));
    EXPECT_TRUE(page.Model().Store().Spilled());
    EXPECT_EQ(page.Model().rowCount(), TResultModel::kPageRows);
    page.Grid()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(page.Model().rowCount(), TResultModel::kPageRows);
    EXPECT_LT(page.Model().rowCount(), 1000000);
    const int last = page.Model().rowCount() - 1;
    EXPECT_EQ(page.Model().data(page.Model().index(last, 1), Qt::DisplayRole).toString(),
              QStringLiteral("row %1").arg(last + 1));
}

TEST_F(Console, TwelveRunsLeaveTheLastTenInTheHistoryForNextTime) {
    TSCfrmQuery* query = Window->NewQuery();
    for (int i = 1; i <= 12; ++i) {
        query->SetText(QStringLiteral("SELECT %1").arg(i));
        Window->Action(QStringLiteral("actRunBatch"))->trigger();
        ASSERT_TRUE(WaitFor([query] { return !query->Executing(); }));
    }
    ASSERT_EQ(Window->History().Items().size(), 10);
    EXPECT_EQ(Window->History().Items().front().Text, QStringLiteral("SELECT 3"));
    EXPECT_EQ(Window->HistoryPanel()->ItemCount(), 10);
    if (auto* side = qobject_cast<QTabWidget*>(Window->HistoryPanel()->parentWidget()->parentWidget()))
        side->setCurrentWidget(Window->HistoryPanel());
    SavePicture(*Window, QStringLiteral("console_history"));
    Answers = {TWindowPrompts::TAnswer::No};
    Window->reject();
    Window.reset();
    Open();
    ASSERT_EQ(Window->History().Items().size(), 10);
    EXPECT_EQ(Window->History().Items().front().Text, QStringLiteral("SELECT 3"));
    EXPECT_EQ(Window->History().Items().back().Text, QStringLiteral("SELECT 12"));
    Window->HistoryPanel()->Restore(9);
    ASSERT_NE(Window->CurrentQuery(), nullptr);
    EXPECT_EQ(Window->CurrentQuery()->Text(), QStringLiteral("SELECT 12"));
}

TEST_F(Console, TheSchemaTreeGeneratesStatementsWithQuotedNames) {
    Run(QStringLiteral("CREATE TABLE \"we\"\"ird\" (id INTEGER PRIMARY KEY, \"a\"\"b\" TEXT); "
                       "CREATE VIEW v AS SELECT id FROM \"we\"\"ird\";"));
    TSCfrmBrowser& tree = *Window->SchemaTree();
    tree.Refresh();
    tree.Load(tree.FindItem(QStringLiteral("Tables")));
    QTreeWidgetItem* table = tree.FindItem(QStringLiteral("Tables/we\"ird"));
    ASSERT_NE(table, nullptr);
    tree.Load(table);
    ASSERT_EQ(table->childCount(), 2);
    EXPECT_EQ(table->child(1)->text(0), QStringLiteral("a\"b"));
    tree.Load(tree.FindItem(QStringLiteral("Routines")));
    EXPECT_EQ(tree.FindItem(QStringLiteral("Routines"))->child(0)->text(0), QStringLiteral("<NO DATA>"));

    Window->Config().FQuotedIdentifiers = true;
    Window->Action(QStringLiteral("actNew"))->trigger(); // the quotes follow the settings
    tree.Generate(table, TTableStatement::Update);
    EXPECT_EQ(Window->CurrentQuery()->Text(),
              QStringLiteral("UPDATE \"we\"\"ird\"\r\nSET\r\n    \"id\" = :id,\r\n    \"a\"\"b\" = "
                             ":a\"b\r\nWHERE <condition>"));
    tree.Load(tree.FindItem(QStringLiteral("Views")));
    tree.Generate(tree.FindItem(QStringLiteral("Views/v")), TTableStatement::Select);
    EXPECT_EQ(Window->CurrentQuery()->Text(), QStringLiteral("SELECT\r\n    \"id\"\r\nFROM \"v\""));
}

TEST_F(Console, ATransactionShowsInTheStatusBarAndRollsBack) {
    Run(QStringLiteral("CREATE TABLE t (a);"));
    Window->Action(QStringLiteral("actStartTransaction"))->trigger();
    EXPECT_EQ(Window->StatusText(1), QStringLiteral("-- IN TRANSACTION --"));
    EXPECT_FALSE(Window->Action(QStringLiteral("actStartTransaction"))->isEnabled());
    Run(QStringLiteral("INSERT INTO t VALUES (1);"));
    Window->Action(QStringLiteral("actRollback"))->trigger();
    EXPECT_EQ(Window->StatusText(1), QString());
    TSCfrmQuery* count = Run(QStringLiteral("SELECT count(*) FROM t;"));
    EXPECT_EQ(
        count->ResultPages()[0]->Model().data(count->ResultPages()[0]->Model().index(0, 0), Qt::DisplayRole),
        QStringLiteral("0"));

    // Closing with the transaction open asks; No rolls it back.
    Window->Action(QStringLiteral("actStartTransaction"))->trigger();
    Run(QStringLiteral("INSERT INTO t VALUES (2);"));
    Answers = {TWindowPrompts::TAnswer::No, TWindowPrompts::TAnswer::No};
    Window->reject();
    EXPECT_FALSE(Window->Transaction().Active());
    EXPECT_EQ(Questions.value(0), QStringLiteral("The transaction is still open. Commit it?"));
}

TEST_F(Console, OptionsRefuseBadValuesAndTheFailingFieldTakesTheFocus) {
    TSCfrmOptions dialog(Window->Config(), Window.get());
    SavePicture(dialog, QStringLiteral("console_options"));
    const struct {
        QLineEdit* Field;
        QString Value;
        QString Message;
    } cases[] = {
        {dialog.edtTimeout, QStringLiteral("29"),
         QStringLiteral("Invalid timeout value (minimum of 30 seconds)")},
        {dialog.edtTimeout, QStringLiteral("x"),
         QStringLiteral("Invalid timeout value (minimum of 30 seconds)")},
        {dialog.edtTerminator, QStringLiteral("  "), QStringLiteral("Invalid statement terminator")},
        {dialog.edtQuoteEnd, QString(), QStringLiteral("Invalid quote character")},
    };
    for (const auto& c : cases) {
        const QString before = c.Field->text();
        c.Field->setText(c.Value);
        EXPECT_EQ(dialog.CheckData(), c.Message);
        EXPECT_TRUE(c.Field->hasFocus());
        c.Field->setText(before);
    }
    dialog.edtTerminator->setText(QStringLiteral("GO"));
    dialog.accept();
    EXPECT_EQ(Window->Config().FBatchTerm, QStringLiteral("GO"));

    // Through the menu: after OK the status bar shows the new terminator.
    QTimer::singleShot(0, [] {
        auto* options = qobject_cast<TSCfrmOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        options->edtTerminator->setText(QStringLiteral("$$"));
        options->accept();
    });
    Window->Action(QStringLiteral("actOptions"))->trigger();
    EXPECT_EQ(Window->StatusText(2), QStringLiteral("Term: $$"));
}

// A bookmark keeps the text while empty and gives it back (and empties) when filled.
TEST_F(Console, BookmarksKeepAndGiveBackTexts) {
    TSCfrmQuery* query = Window->NewQuery();
    query->SetText(QStringLiteral("select 1"));
    query->BookmarkClick(2);
    EXPECT_EQ(query->Bookmark(2), QStringLiteral("select 1"));
    query->SetText(QStringLiteral("select 2"));
    query->BookmarkClick(2);
    EXPECT_EQ(query->Text(), QStringLiteral("select 1"));
    EXPECT_TRUE(query->Bookmark(2).isEmpty());
}

TEST_F(Console, ClosingAsksAboutModifiedTabsAndCancelKeepsThem) {
    TSCfrmQuery* query = Window->NewQuery();
    query->SetText(QStringLiteral("select 1"));
    Answers = {TWindowPrompts::TAnswer::Cancel};
    Window->reject();
    EXPECT_EQ(Window->Queries().size(), 1);
    const QString file = Dir.filePath(QStringLiteral("q.sql"));
    Window->Prompts.SaveFile = [file](QWidget*, const QString&, const QString&, const QString&) {
        return file;
    };
    Answers = {TWindowPrompts::TAnswer::Yes};
    Window->reject();
    EXPECT_TRUE(Window->Queries().isEmpty());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(Window->Config().RecentFiles(), QStringList{file});
    TSCfrmQuery* opened = Window->OpenFile(file);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Text(), QStringLiteral("select 1"));
    EXPECT_EQ(opened->Caption(), QStringLiteral("q.sql"));
    EXPECT_TRUE(Window->Config().RecentFiles().isEmpty());
}
