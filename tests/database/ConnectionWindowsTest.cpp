// The connection windows on the offscreen platform, each saved as a picture in the build folder.
#include "CatalogTestUtils.h"
#include "database/SQLiteFile.h"
#include "database/SessionRegistry.h"
#include "database/gui/ConnectionDialogs.h"
#include "database/gui/frmCatalogProgress.h"
#include "database/gui/frmConnectionBrowser.h"
#include "database/gui/frmConnectionEditor.h"
#include "database/gui/frmDatabaseLogin.h"
#include "foundation/TextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace catalogtest;

namespace {

// The events are processed so the window is laid out and painted before it is grabbed. A picture
// that fails to save is reported without stopping the test.
void SavePicture(QWidget& Window, const char* Name) {
    Window.show();
    QApplication::processEvents();
    EXPECT_TRUE(Window.grab().save(QStringLiteral(ENTIVA_PNG_DIR "/") + QString::fromLatin1(Name) +
                                   QStringLiteral(".png")));
}

// Answers the next modal message box with Button once it shows.
void AnswerNextMessageBox(QMessageBox::StandardButton Button) {
    // A zero-delay timer fires once an event loop runs, which happens inside the message box's own
    // modal loop. If no modal box is active yet, the function schedules itself again, and so
    // checks on every turn of the loop until one shows.
    QTimer::singleShot(0, [Button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(Button)->click();
        else
            AnswerNextMessageBox(Button);
    });
}

// The function returns the Index-th descendant of type T in findChildren order, or nullptr when
// there are fewer. The tests rely on this order to reach fields such as the password edit at index
// 1.
template <class T> T* Child(QWidget& Parent, int Index = 0) {
    const QList<T*> children = Parent.findChildren<T*>();
    return Index < children.size() ? children[Index] : nullptr;
}

TEST(LoginWindow, PrefillsAndMasksThePasswordUntilShown) {
    TfrmDatabaseLogin login;
    // SetLogin fills both fields, and Login() reads them back.
    login.SetLogin({QStringLiteral("ann"), QStringLiteral("secret")});
    QLineEdit* password = Child<QLineEdit>(login, 1);
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.Login().UserName, QStringLiteral("ann"));
    EXPECT_EQ(login.Login().Password, QStringLiteral("secret"));
    SavePicture(login, "login");
    // The single tool button toggles the echo mode on each click.
    QToolButton* mask = Child<QToolButton>(login);
    EXPECT_EQ(mask->toolTip(), QStringLiteral("Hide password behind asterisks"));
    mask->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    mask->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

class ConnectionEditor : public ::testing::Test {
protected:
    TfrmConnectionEditor FEditor;
    TConnection FRecord;
};

// Each item appears on its own line without its semicolon. The quoted Database value keeps its
// inner semicolon as one item.
TEST_F(ConnectionEditor, ShowsTheStringOneItemPerLineAndKeepsItemsItHasNoFieldFor) {
    FRecord.FName = QStringLiteral("Shop");
    FRecord.FText =
        QStringLiteral("Driver=QPSQL;Host=db.example;Port=5433;Database=\"shop; live\";User ID=ann;"
                       "sslmode=require;");
    FRecord.FCatalog = TCatalogId::PostgreSQL9;
    FRecord.FManualLogin = true;
    FEditor.ReadData(FRecord);
    SavePicture(FEditor, "connection_editor");
    QPlainTextEdit* memo = Child<QPlainTextEdit>(FEditor);
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("Driver=QPSQL\nHost=db.example\nPort=5433\nDatabase=\"shop; live\"\n"
                             "User ID=ann\nsslmode=require"));
    TConnection written;
    // WriteData rebuilds the text exactly as it was, including sslmode, which has no field of its
    // own in the editor.
    FEditor.WriteData(written);
    EXPECT_EQ(written.FName, QStringLiteral("Shop"));
    EXPECT_EQ(written.FText, FRecord.FText);
    EXPECT_EQ(written.FCatalog, TCatalogId::PostgreSQL9);
    EXPECT_TRUE(written.FManualLogin);
}

// A name of only spaces counts as blank. Id 9 has no entry in the reader list, so the list falls
// back to its first entry.
TEST_F(ConnectionEditor, AnIdWithoutAReaderSelectsTheFirstEntryAndABlankNameIsRefused) {
    FRecord.FName = QStringLiteral("  ");
    FRecord.FText = QStringLiteral("Driver=QSQLITE;Database=shop.db;"); // a stored record
    FRecord.FCatalog = TCatalogId(9);
    FEditor.ReadData(FRecord);
    EXPECT_EQ(Child<QComboBox>(FEditor)->currentIndex(), 0);
    EXPECT_THROW_MSG(FEditor.CheckData(), QStringLiteral("A valid name is a required."));
}

// A record with no text starts on an installed driver, here QPSQL with the PostgreSQL9 reader, and
// shows the password field.
TEST_F(ConnectionEditor, ANewRecordStartsOnAnInstalledDriverAndShowsOnlyTheFieldsOfTheSystem) {
    FRecord.FName = QStringLiteral("new"); // no text yet, the default reader id
    FEditor.ReadData(FRecord);
    FEditor.show();
    QComboBox* catalog = Child<QComboBox>(FEditor, 0);
    QComboBox* driver = Child<QComboBox>(FEditor, 1);
    QLineEdit* password = nullptr;
    for (QLineEdit* e : FEditor.findChildren<QLineEdit*>())
        if (e->echoMode() == QLineEdit::Password) password = e;
    ASSERT_TRUE(catalog && driver && password);
    EXPECT_TRUE(QSqlDatabase::isDriverAvailable(driver->currentData().toString()));
    EXPECT_EQ(driver->currentData().toString(), QStringLiteral("QPSQL")); // the first one installed here
    EXPECT_EQ(TCatalogId(catalog->currentData().toInt()), TCatalogId::PostgreSQL9);
    EXPECT_TRUE(password->isVisible());

    // Choosing SQLite picks its driver and leaves out host, port and login.
    const auto choose = [catalog](TCatalogId Id) {
        catalog->setCurrentIndex(catalog->findData(int(Id)));
        Q_EMIT catalog->activated(catalog->currentIndex());
    };
    choose(TCatalogId::SQLite3);
    EXPECT_EQ(driver->currentData().toString(), QStringLiteral("QSQLITE"));
    EXPECT_FALSE(password->isVisible());
    const QString memo = Child<QPlainTextEdit>(FEditor)->toPlainText();
    // For SQLite the text holds no Host or User ID items.
    EXPECT_FALSE(memo.contains(QStringLiteral("Host")) || memo.contains(QStringLiteral("User ID")))
        << memo.toStdString();
    SavePicture(FEditor, "connection_editor_sqlite");

    // The driver chosen brings its system; ODBC keeps a system it reaches.
    driver->setCurrentIndex(driver->findData(QStringLiteral("QIBASE")));
    EXPECT_EQ(TCatalogId(catalog->currentData().toInt()), TCatalogId::Firebird2);
    EXPECT_TRUE(password->isVisible());
    // Choosing SQL Server selects the QODBC driver, and the reader stays SQLServer2012 instead of
    // being reset by the driver change.
    choose(TCatalogId::SQLServer2012);
    EXPECT_EQ(driver->currentData().toString(), QStringLiteral("QODBC"));
    EXPECT_EQ(TCatalogId(catalog->currentData().toInt()), TCatalogId::SQLServer2012);
}

TEST_F(ConnectionEditor, ListsOdbcDataSources) {
    QTemporaryDir dir;
    WriteTextFile(dir.filePath(QStringLiteral("odbc.ini")),
                  QStringLiteral("[Entiva Window Source]\nDriver=SQLite3\nDatabase=/tmp/none.db\n"));
    // ODBCINI points the ODBC driver manager at the temporary odbc.ini. It is set only around
    // ReadData, because the data source list is filled there.
    qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    FRecord.FName = QStringLiteral("odbc");
    FRecord.FText = QStringLiteral("Driver=QODBC;");
    FEditor.ReadData(FRecord);
    qunsetenv("ODBCINI");
    // The third combo box lists the ODBC data sources.
    QComboBox* database = Child<QComboBox>(FEditor, 2);
    ASSERT_TRUE(database);
    EXPECT_GE(database->findText(QStringLiteral("Entiva Window Source")), 0);
    SavePicture(FEditor, "connection_editor_odbc");
}

TEST_F(ConnectionEditor, TestsTheConnectionOnAWorkerAndReportsTheOutcome) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.db"));
    CreateSQLiteDatabaseFile(file);
    FRecord.FName = QStringLiteral("local");
    FRecord.FText = QStringLiteral("Driver=QSQLITE;Database=\"") + file + QStringLiteral("\";");
    FEditor.ReadData(FRecord);
    // TestFinished carries a success flag and a message. The spy waits up to ten seconds for the
    // test running in the background.
    QSignalSpy done(&FEditor, &TfrmConnectionEditor::TestFinished);
    FEditor.TestConnection();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.front().at(0).toBool());
    EXPECT_EQ(done.front().at(1).toString(), QStringLiteral("Connection succeeded."));
    SavePicture(FEditor, "connection_editor_tested");

    FRecord.FText = QStringLiteral("Driver=QPSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;");
    FEditor.ReadData(FRecord);
    // The sixth line edit takes the password typed for the failing PostgreSQL test.
    Child<QLineEdit>(FEditor, 5)->setText(QStringLiteral("typed-pw-123"));
    // The spy is cleared, so front() is the second outcome.
    done.clear();
    FEditor.TestConnection();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(done.front().at(0).toBool());
    // The failure message does not contain the typed password.
    EXPECT_FALSE(done.front().at(1).toString().contains(QStringLiteral("typed-pw-123")));
}

class ConnectionBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        // Three records are saved in the order Zeta, alpha, Mid. Id 2 has no reader, so its reader
        // name shows as "Unknown".
        for (const auto& [name, id] :
             {std::pair{"Zeta", TCatalogId::MySQL5}, std::pair{"alpha", TCatalogId::SQLite3},
              std::pair{"Mid", TCatalogId(2)}}) {
            TConnection* c = FList.Add();
            c->FName = QString::fromLatin1(name);
            c->FCatalog = id;
        }
        FFile = FDir.filePath(QStringLiteral("Connections.xml"));
        FList.SaveToFile(FFile);
    }
    QTemporaryDir FDir;
    QString FFile;
    TConnections FList;
};

TEST_F(ConnectionBrowser, ListsByNameWithReadersAndEnablesCommandsForASelection) {
    TfrmConnectionBrowser browser(FList, FFile);
    QTreeWidget* list = Child<QTreeWidget>(browser);
    // The rows are sorted by name regardless of case: alpha, Mid, Zeta. A case-sensitive order
    // would put alpha last.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("alpha"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("SQLite 3.x"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Unknown"));
    QPushButton* edit = nullptr;
    for (QPushButton* b : browser.findChildren<QPushButton*>())
        if (b->text() == u"Edit...") edit = b;
    ASSERT_TRUE(edit);
    // With nothing selected, Edit is disabled. Refill with a record selects it and enables the
    // button.
    EXPECT_FALSE(edit->isEnabled());
    browser.Refill(FList.Item(0));
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(browser.Selected(), FList.Item(0));
    SavePicture(browser, "connection_browser");
}

TEST_F(ConnectionBrowser, DeleteAsksThenSavesTheListAtOnce) {
    TfrmConnectionBrowser browser(FList, FFile);
    browser.Refill(FList.Item(0));
    // The answer has to be scheduled before btnDeleteClick, because that call blocks in the
    // confirmation box.
    AnswerNextMessageBox(QMessageBox::Ok);
    browser.btnDeleteClick();
    // FList.Item(0) is Zeta in list order, and Ok removes it. The file on disk is saved right away
    // without it.
    EXPECT_EQ(FList.Count(), 2);
    TConnections saved;
    ASSERT_TRUE(saved.LoadFromFile(FFile).Ok());
    EXPECT_EQ(saved.GetObjects(), QStringList({QStringLiteral("alpha"), QStringLiteral("Mid")}));
    browser.Refill(FList.Item(0));
    AnswerNextMessageBox(QMessageBox::Cancel);
    browser.btnDeleteClick();
    // Cancel leaves the list as it was.
    EXPECT_EQ(FList.Count(), 2);
}

TEST(OpenConnection, AsksForTheLoginOfAManualRecordAndOpensWithoutBlocking) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("login.db"));
    CreateSQLiteDatabaseFile(file);
    TConnection record;
    record.FName = QStringLiteral("asks");
    record.FText = QStringLiteral("Driver=QSQLITE;Database=\"") + file + QStringLiteral("\";User ID=ann;");
    record.FManualLogin = true;
    QString askedUser;
    // The timer fires inside the login dialog's modal loop. It reads the user already filled in,
    // saves a picture and accepts the dialog.
    QTimer::singleShot(0, [&] {
        auto* login = qobject_cast<TfrmDatabaseLogin*>(QApplication::activeModalWidget());
        ASSERT_TRUE(login);
        askedUser = login->Login().UserName;
        SavePicture(*login, "login_prompt");
        login->accept();
    });
    TSessionRegistry sessions;
    // With a null parent, OpenConnection shows the login for a manual record and returns the
    // opened session.
    const TLiveSession& live = OpenConnection(nullptr, sessions, record);
    EXPECT_EQ(askedUser, QStringLiteral("ann"));
    EXPECT_TRUE(live.IsOpen());

    TConnection refused;
    refused.FName = QStringLiteral("refused");
    // A read-only open of a file in a folder that does not exist fails, so the record is refused.
    refused.FText = QStringLiteral("Driver=QSQLITE;Database=\"") + dir.filePath(QStringLiteral("none/x.db")) +
                    QStringLiteral("\";Options=QSQLITE_OPEN_READONLY;");
    EXPECT_THROW(OpenConnection(nullptr, sessions, refused), EntivaError);
    // A failed open registers no session under the record's name.
    EXPECT_TRUE(sessions.SessionsOf(refused.FName).empty());
}

TEST(CatalogProgress, ReadsWithALogAndCancelStopsTheRead) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.db"));
    // The sqlite3 client builds the database from the fixture script, and -bail stops it at the
    // first error.
    ClientLines(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file},
                ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
    TDbSession session;
    TConnectParams p;
    p.Driver = QStringLiteral("QSQLITE");
    p.Database = file;
    session.Open(p);
    // ReadCatalogWithProgress reads the catalog through the session and returns the result
    // together with the catalog it read.
    const TCatalogRead read = ReadCatalogWithProgress(
        nullptr, session, MakeCatalogRequest(TCatalogId::SQLite3, ShippedSchemas(), nullptr));
    EXPECT_TRUE(read.Result.Ok());
    EXPECT_EQ(read.Catalog->Tables().size(), size_t(2));

    // A job that only ends when cancelled: the window stays, paints, and Cancel ends it.
    TfrmCatalogProgress progress(session, QStringLiteral("Reading the database catalog..."));
    // The job never ends on its own. CancelToken().Check() is the only way out, so the test fails
    // to finish unless Cancel reaches the job.
    QFuture<void> job = session.Start([](TDbContext& Context) {
        Context.Progress(QStringLiteral("Reading table columns..."));
        while (true) {
            Context.CancelToken().Check();
            QThread::msleep(10);
        }
    });
    // After 200 ms the window has had time to show and paint. The picture is saved, and then
    // Cancel is pressed.
    QTimer::singleShot(200, [&] {
        SavePicture(progress, "catalog_progress");
        progress.btnCancelClick();
    });
    // Wait returns once the job has ended. waitForFinished then rethrows the job's TCancelled, and
    // the log keeps the progress text the job reported.
    progress.Wait(job);
    EXPECT_THROW(job.waitForFinished(), TCancelled);
    EXPECT_TRUE(progress.Log().contains(QStringLiteral("Reading table columns...")));
}

} // namespace
