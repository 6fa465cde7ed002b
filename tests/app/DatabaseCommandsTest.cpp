// The main window's commands from model to database: the menus hold only commands that were made,
// Generate Database (F10) with the example (the window, the DDL Viewer, the script as entiva-cli
// generate writes it), Execute SQL building a SQLite database through the console, Table SQL, the
// Options dialog and Create SQLite database. Pictures of each window go to the build folder.
#include "AppTestUtils.h"

#include "console/gui/ResultModel.h"
#include "console/gui/frmQuery.h"
#include "console/gui/frmResultset.h"
#include "console/gui/frmSQLConsole.h"
#include "database/Connection.h"
#include "database/ConnectionString.h"
#include "database/DbSession.h"
#include "database/SessionRegistry.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/CanvasWidget.h"
#include "foundation/TextFile.h"
#include "sqlgen/gui/frmDDLViewer.h"
#include "sqlgen/gui/frmGenerateDatabase.h"
#include "sqlgen/gui/frmTableSQL.h"
#include "ui/SqlEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Holds warning, critical and fatal messages collected by Capture; debug and info messages are
// dropped.
QStringList gMessages;
void Capture(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type != QtDebugMsg && Type != QtInfoMsg) gMessages << Message;
}

// Polls Done, processing events in slices of up to 20 ms so the work being waited on can progress.
// Returns false once more than Milliseconds (default 30 s) have passed without Done becoming true.
bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!Done()) {
        if (timer.elapsed() > Milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Returns the tab labels in their on-screen order.
QStringList TabTexts(const QTabWidget& Tabs) {
    QStringList texts;
    for (int i = 0; i < Tabs.count(); ++i)
        texts << Tabs.tabText(i);
    return texts;
}

// What entiva-cli generate writes for the same model, options and page, with the header's date taken
// out (the window stamps the present time).
QString CliScript(const QString& Model, const QString& ConfigDir, const QString& Page) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_CONFIG_DIR"), ConfigDir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENTIVA_CLI), {QStringLiteral("generate"), Model, QStringLiteral("--page"), Page});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString WithoutDate(QString Script) {
    // Replaces "Date     : " and the digits, colons, spaces and dashes after it with "Date     :
    // -", so two scripts stamped at different moments compare equal.
    static const QRegularExpression date(QStringLiteral("Date     : [0-9: -]+"));
    return Script.replace(date, QStringLiteral("Date     : -"));
}

} // namespace

// A fresh TfrmMain is built while Capture is installed, so any warning raised while its commands
// are made fails the test. The previous handler is restored straight afterwards.
TEST_F(AppTest, EveryMenuEntryIsACommandThatWasMade) {
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    auto main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts, &Forms);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(gMessages.isEmpty()) << gMessages.join(u'\n').toStdString();

    QStringList entries;
    // Walks submenus recursively and records each leaf entry as "Menu > Entry" with ampersands
    // removed; separators are skipped.
    std::function<void(QMenu*)> walk = [&](QMenu* Menu) {
        for (QAction* a : Menu->actions()) {
            ASSERT_NE(a, nullptr);
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator())
                entries << Menu->title().remove(u'&') + QStringLiteral(" > ") + a->text().remove(u'&');
        }
    };
    for (QAction* top : main->menuBar()->actions())
        walk(top->menu());
    for (const char* entry : {"Tools > Options...", "Tools > Create SQLite database...",
                              "Database > Execute SQL...", "Database > Generate Database..."})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(entry))) << entry;
    EXPECT_EQ(main->Action(QStringLiteral("actGenerateDatabase"))->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_TRUE(main->Action(QStringLiteral("actOptions"))->isEnabled());
    EXPECT_TRUE(main->Action(QStringLiteral("actCreateSQLite"))->isEnabled());
}

TEST_F(AppTest, ToolsOptionsOpensTheOptionsDialog) {
    bool shown = false;
    // trigger() blocks in the dialog's own event loop, and this zero-delay timer fires inside that
    // loop. It finds the active modal dialog, saves its picture and rejects it so trigger()
    // returns. If no dialog appeared, shown stays false.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_TRUE(dialog->grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/options.png")));
        static_cast<QDialog*>(dialog)->reject();
    });
    Main->Action(QStringLiteral("actOptions"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(AppTest, CreateSQLiteDatabaseMakesTheFileAndItsConnection) {
    const QString file = Dir.filePath(QStringLiteral("made.sqlite"));
    int steps = 0;
    // Polls every 50 ms while the command's modal windows block. File dialogs get the target
    // folder and name and are accepted; message boxes are closed with Ok. Three windows in all
    // must be answered.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->setDirectory(QFileInfo(file).path());
            // fileNameEdit is the name field of Qt's widget-based file dialog; it is looked up by
            // object name and skipped if it is absent.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(file).fileName());
            static_cast<QDialog*>(files)->accept();
            ++steps;
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(box->buttons().contains(box->button(QMessageBox::Ok)) ? QMessageBox::Ok
                                                                              : QMessageBox::Ok)
                ->click();
            ++steps;
        }
    });
    driver.start(50);
    Main->Action(QStringLiteral("actCreateSQLite"))->trigger();
    driver.stop();
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(QFileInfo::exists(file));
    TConnections saved;
    // The new file's connection is stored in the default connections file under the file's name.
    ASSERT_TRUE(saved.LoadFromFile(TConnections::DefaultFileName()));
    EXPECT_NE(saved.Find(QStringLiteral("made.sqlite")), nullptr);
}

// F10 on the example, with its page's selection; the viewer's Execute builds a fresh SQLite database
// through the console, which then queries the new tables.
TEST_F(AppTest, F10GeneratesThePageScriptAndExecuteBuildsTheDatabase) {
    const QString model = Example();
    TfrmDesigner* d = Main->OpenFile(model);
    ASSERT_NE(d, nullptr);
    const QString database = Dir.filePath(QStringLiteral("shop.db"));
    ConnectSqliteFile(*d, database);
    Main->RefreshCommands();
    EXPECT_TRUE(Main->Action(QStringLiteral("actExecuteSQL"))->isEnabled());

    QStringList seen;
    Main->ExecModal = [&](QDialog& Window) {
        if (auto* generate = qobject_cast<TfrmGenerateDatabase*>(&Window)) {
            seen << QStringLiteral("generate");
            SavePicture(*generate, QStringLiteral("generate_database"));
            EXPECT_TRUE(generate->TabShown(TGenerateKind::Views));
            // Generators are hidden because SQLite has none; the domain options are hidden or
            // disabled for the same dialect.
            EXPECT_FALSE(generate->TabShown(TGenerateKind::Generators)); // SQLite has none
            EXPECT_FALSE(generate->OptionBox(QStringLiteral("domains"))->isVisibleTo(generate));
            EXPECT_FALSE(generate->OptionBox(QStringLiteral("nativedomains"))->isEnabled());
            // Byte for byte what entiva-cli generate writes for the page with the same options.
            EXPECT_EQ(WithoutDate(generate->Generate().CreateText),
                      WithoutDate(
                          CliScript(model, Config->GetUserConfigPath(), generate->PageBox()->currentText())));
            generate->btnExecuteClick();
        } else if (auto* viewer = qobject_cast<TfrmDDLViewer*>(&Window)) {
            seen << QStringLiteral("viewer");
            SavePicture(*viewer, QStringLiteral("ddl_viewer"));
            EXPECT_EQ(TabTexts(*viewer->Tabs()),
                      (QStringList{QStringLiteral("Create"), QStringLiteral("Drop")}));
            // The default name joins the model's file name, shop_SQLITE3, with "_create.ddl".
            EXPECT_EQ(viewer->DefaultFileName(), QStringLiteral("shop_SQLITE3_create.ddl"));
            EXPECT_EQ(viewer->StatusText(0), QStringLiteral("1, 1"));
            EXPECT_TRUE(viewer->Action(QStringLiteral("actExecute"))->isVisible());
            viewer->Action(QStringLiteral("actExecute"))->trigger();
        } else if (auto* console = qobject_cast<TSCfrmMain*>(&Window)) {
            seen << QStringLiteral("console");
            TSCfrmQuery* run = console->CurrentQuery();
            // The script runs in the console's current query; the test waits for it to finish,
            // then requires zero errors.
            EXPECT_TRUE(WaitFor([run] { return !run->Executing(); }));
            EXPECT_EQ(run->Errors(), 0) << run->Messages().toStdString();
            EXPECT_EQ(run->StatusText(2), QStringLiteral("Query completed successfully"));
            TSCfrmQuery* query = console->NewQuery();
            query->SetText(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;\n"
                               "SELECT count(*) AS tables FROM sqlite_master WHERE type = 'table';"));
            // The two SELECT statements give two result pages; index 1 is the table count.
            console->RunQuery(true);
            EXPECT_TRUE(WaitFor([query] { return !query->Executing(); }));
            EXPECT_EQ(query->ResultPages().size(), 2);
            query->Pages()->setCurrentIndex(1);
            SavePicture(*console, QStringLiteral("console_after_execute"));
            // Every query is marked unmodified before the console is left.
            for (TSCfrmQuery* q : console->Queries())
                q->SetModified(false);
        }
        return 0;
    };
    // The window is shown, activated and the canvas focused so the F10 key press reaches the
    // shortcut.
    Main->show();
    QApplication::setActiveWindow(Main.get());
    d->CanvasWindow().setFocus();
    QTest::keyClick(&d->CanvasWindow(), Qt::Key_F10);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("generate"), QStringLiteral("viewer"), QStringLiteral("console")}));
    EXPECT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.join(u'\n').toStdString();

    {
        // A separately named connection reads the file. The inner block ends so the QSqlDatabase
        // and QSqlQuery objects are gone before removeDatabase, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) &&
                    q.next());
        // More than 5 tables shows the generated script really built the schema.
        EXPECT_GT(q.value(0).toInt(), 5);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

// Leaving out a parent table lists the foreign keys that go with it; the search shows names that start
// as typed.
TEST_F(AppTest, APartialSelectionListsTheForeignKeysItLeavesOut) {
    ASSERT_NE(Main->OpenFile(Example()), nullptr);
    bool shown = false;
    Main->ExecModal = [&](QDialog& Window) {
        auto* generate = qobject_cast<TfrmGenerateDatabase*>(&Window);
        if (!generate) return 0;
        shown = true;
        QListWidget* tables = generate->List(TGenerateKind::Tables);
        const QList<QListWidgetItem*> customer =
            tables->findItems(QStringLiteral("CUSTOMER"), Qt::MatchExactly);
        EXPECT_EQ(customer.size(), 1);
        if (customer.isEmpty()) return 0;
        customer.front()->setCheckState(Qt::Unchecked);
        EXPECT_EQ(generate->Tabs()->tabText(0), QStringLiteral("Tables (15)"));
        QStringList leftOut;
        for (int i = 0; i < generate->LeftOut()->count(); ++i)
            leftOut << generate->LeftOut()->item(i)->text();
        EXPECT_FALSE(leftOut.isEmpty());
        for (const QString& entry : leftOut)
            EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> CUSTOMER)"))) << entry.toStdString();
        EXPECT_FALSE(generate->Generate().CreateText.contains(QStringLiteral("REFERENCES \"CUSTOMER\"")));

        // "ORD" shows the four names that start with it. Deselecting those on the filter leaves 15
        // − 4 = 11 selected, which is what the short list holds; removing one selected entry from
        // it leaves 10.
        generate->SetFilter(QStringLiteral("ORD"));
        QStringList shownNames;
        for (int i = 0; i < tables->count(); ++i)
            if (!tables->item(i)->isHidden()) shownNames << tables->item(i)->text();
        EXPECT_EQ(shownNames, (QStringList{QStringLiteral("ORDER_AUDIT"), QStringLiteral("ORDER_COUPON"),
                                           QStringLiteral("ORDER_LINE"), QStringLiteral("ORDERS")}));
        generate->SelectCurrentList(false, true); // Deselect on filter
        EXPECT_EQ(generate->Lists().SelectedCount(TGenerateKind::Tables), 11);
        generate->SetShortList(true);
        EXPECT_EQ(generate->ShortList()->count(), 11);
        generate->ShortList()->item(0)->setSelected(true);
        generate->RemoveFromShortList();
        EXPECT_EQ(generate->ShortList()->count(), 10);
        generate->SetFilter(QString());
        SavePicture(*generate, QStringLiteral("generate_database_partial"));
        generate->SelectAllObjects(false);
        EXPECT_EQ(generate->Tabs()->tabText(0), QStringLiteral("Tables"));
        return 0;
    };
    Main->Action(QStringLiteral("actGenerateDatabase"))->trigger();
    EXPECT_TRUE(shown);
}

// A model never saved proposes its caption in file names, not an empty name.
TEST_F(AppTest, TheViewerOfANewModelProposesItsCaption) {
    // A never-saved model is captioned "New Model 1". ShowViewer is replaced so the viewer's
    // proposed name is checked without the viewer opening.
    TfrmDesigner* d = Main->NewDocument();
    ASSERT_NE(d, nullptr);
    Main->ExecModal = [&](QDialog& Window) {
        if (auto* generate = qobject_cast<TfrmGenerateDatabase*>(&Window)) {
            generate->ShowViewer = [](TfrmDDLViewer& Viewer) {
                EXPECT_EQ(Viewer.DefaultFileName(), QStringLiteral("New Model 1_create.ddl"));
            };
            generate->btnExecuteClick();
        }
        return 0;
    };
    Main->Action(QStringLiteral("actGenerateDatabase"))->trigger();
}

TEST_F(AppTest, TableSqlShowsTheFourStatementsOfTheSelectedTable) {
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_NE(d, nullptr);
    TDesignPage& page = d->Canvas().ActivePage();
    TDesignObject* product = page.GetTableByName(QStringLiteral("PRODUCT"));
    ASSERT_NE(product, nullptr);
    // Selecting PRODUCT on the canvas is what enables Table SQL after RefreshCommands.
    d->Canvas().SelectObject(product, true);
    Main->RefreshCommands();
    ASSERT_TRUE(Main->Action(QStringLiteral("actTableSQL"))->isEnabled());
    bool shown = false;
    Main->ExecModal = [&](QDialog& Window) {
        auto* window = qobject_cast<TfrmTableSQL*>(&Window);
        if (!window) return 0;
        shown = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Table SQL \"PRODUCT\""));
        EXPECT_EQ(TabTexts(*window->Tabs()),
                  (QStringList{QStringLiteral("Select"), QStringLiteral("Insert"), QStringLiteral("Update"),
                               QStringLiteral("Delete")}));
        // The Select text starts with SELECT, a CRLF, four spaces of indent and a double-quoted
        // identifier.
        EXPECT_TRUE(window->ActiveText().startsWith(QStringLiteral("SELECT\r\n    \"")));
        window->Tabs()->setCurrentIndex(1);
        // On tab 1 the default name is the table plus the tab's label, PRODUCT_Insert.sql.
        EXPECT_EQ(window->DefaultFileName(), QStringLiteral("PRODUCT_Insert.sql"));
        SavePicture(*window, QStringLiteral("table_sql"));
        return 0;
    };
    Main->Action(QStringLiteral("actTableSQL"))->trigger();
    EXPECT_TRUE(shown);
}

// Each document window has its own session in the program's registry: Disconnect closes that one, and
// closing a document closes its own, whatever the other document does.
TEST_F(AppTest, DisconnectAndClosingADocumentCloseOnlyThatDocumentsSession) {
    TfrmDesigner* first = Main->OpenFile(Example());
    ASSERT_NE(first, nullptr);
    // The second document is a copy of the example under another name. The two connect to separate
    // files but share the main window's session registry, and both sessions count under "shop
    // database".
    TfrmDesigner* second = Main->OpenFile(Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("other")));
    ASSERT_NE(second, nullptr);
    ConnectSqliteFile(*first, Dir.filePath(QStringLiteral("first.db")));
    ConnectSqliteFile(*second, Dir.filePath(QStringLiteral("second.db")));
    TSessionRegistry& sessions = first->Sessions();
    ASSERT_EQ(&sessions, &second->Sessions());
    EXPECT_EQ(sessions.Count(), 2);
    EXPECT_EQ(sessions.SessionsOf(QStringLiteral("shop database")).size(), size_t(2));
    TLiveSession* kept = second->Connection();
    ASSERT_NE(kept, nullptr);

    // The first document is activated so Connect acts on it; while connected, its text reads
    // "Disconnect".
    Main->ActivateDesigner(first);
    Main->RefreshCommands();
    EXPECT_EQ(Main->Action(QStringLiteral("actConnect"))->text(), QStringLiteral("Disconnect"));
    Main->Action(QStringLiteral("actConnect"))->trigger();
    EXPECT_FALSE(first->Connected());
    EXPECT_EQ(first->Provider(), QStringLiteral("Not connected..."));
    EXPECT_EQ(sessions.Count(), 1);
    // Disconnecting the first document leaves the second's session the very same object.
    EXPECT_EQ(second->Connection(), kept);

    ConnectSqliteFile(*first, Dir.filePath(QStringLiteral("first.db")));
    // After the first reconnects, closing the second removes only its own session, so the count
    // stays at 1 and the first's session stays open.
    ASSERT_TRUE(Main->CloseDesigner(second));
    EXPECT_EQ(sessions.Count(), 1);
    ASSERT_NE(first->Connection(), nullptr);
    EXPECT_TRUE(first->Connection()->IsOpen());
}
