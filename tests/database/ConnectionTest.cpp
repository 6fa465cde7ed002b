// Connection records, Connections.xml, and opening a record with its login (on a real SQLite file).
#include "database/Connection.h"
#include "TestUtils.h"
#include "database/ConnectionString.h"
#include "database/DbSession.h"
#include "database/SQLiteFile.h"
#include "database/SessionRegistry.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The rights of the owner, the group and others (not those Qt adds for the current user).
QFileDevice::Permissions OwnerGroupOther(const QString& File) {
    // Qt adds ReadUser, WriteUser and ExeUser for the current user, so masking them out leaves
    // only the owner, group and other bits. For example, a file with ReadOwner, WriteOwner,
    // ReadUser and WriteUser gives ReadOwner and WriteOwner.
    return QFile::permissions(File) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Each test gets a fresh temporary directory, which QTemporaryDir removes afterwards; File() names
// a Connections.xml inside it that need not exist yet.
class ConnectionFile : public ::testing::Test {
protected:
    QString File() const { return FDir.filePath(QStringLiteral("Connections.xml")); }
    QTemporaryDir FDir;
};

// The first record puts XML special characters in its name and a quoted value holding semicolons
// in its text, so the round trip checks escaping in both fields. The second record checks
// non-ASCII names and an id built from a bare number.
TEST_F(ConnectionFile, RoundTripsRecordsInOrder) {
    TConnections list;
    TConnection* a = list.Add();
    a->FName = QStringLiteral("Shop <live> & \"co\"");
    a->FText = QStringLiteral("Driver=QPSQL;Host=db;Options=\"a=1;b=2\";");
    a->FCatalog = TCatalogId::PostgreSQL9;
    a->FManualLogin = true;
    TConnection* b = list.Add();
    b->FName = QStringLiteral("Ünïcode");
    b->FCatalog = TCatalogId(9);
    list.SaveToFile(File());

    TConnections read;
    ASSERT_TRUE(read.LoadFromFile(File()).Ok());
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Item(0)->FName, a->FName);
    EXPECT_EQ(read.Item(0)->FText, a->FText);
    EXPECT_EQ(read.Item(0)->FCatalog, TCatalogId::PostgreSQL9);
    EXPECT_TRUE(read.Item(0)->FManualLogin);
    EXPECT_EQ(read.Item(1)->FName, b->FName);
    // An id without a reader stays as it was stored and shows as "Unknown".
    EXPECT_EQ(read.Item(1)->FCatalog, TCatalogId(9));
    EXPECT_EQ(GetCatalogName(read.Item(1)->FCatalog), QStringLiteral("Unknown"));
    // GetObjects gives the record names in the order they were added.
    EXPECT_EQ(read.GetObjects(), QStringList({a->FName, b->FName}));
}

// The second save must take away rights the file already had, not keep the existing mode.
TEST_F(ConnectionFile, IsOwnerOnlyWhetherNewOrReplaced) {
    TConnections list;
    list.Add()->FName = QStringLiteral("x");
    list.SaveToFile(File());
    EXPECT_EQ(OwnerGroupOther(File()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Group and others are given read rights, so the second save has something to remove.
    QFile::setPermissions(File(),
                          QFile::permissions(File()) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    list.SaveToFile(File());
    EXPECT_EQ(OwnerGroupOther(File()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ConnectionFile, MissingElementsReadTheirDefaults) {
    // The first record has only a STRING. The second sits in an OTHER element instead of
    // CONNECTION and still counts as a record, with SCRIPT 19 reading as SQLite3 per the checks
    // below.
    WriteTextFile(File(), QStringLiteral("<SETUP><CONNECTION><STRING>Driver=QSQLITE;</STRING></CONNECTION>"
                                         "<OTHER><NAME>b</NAME><SCRIPT>19</SCRIPT></OTHER></SETUP>"));
    TConnections list;
    ASSERT_TRUE(list.LoadFromFile(File()).Ok());
    ASSERT_EQ(list.Count(), 2);
    // Without a NAME the record reads as "<no description>". Without a SCRIPT it reads as
    // AdoFramework, and without a manual-login element FManualLogin is false.
    EXPECT_EQ(list.Item(0)->FName, QStringLiteral("<no description>"));
    EXPECT_EQ(list.Item(0)->FCatalog, TCatalogId::AdoFramework);
    EXPECT_FALSE(list.Item(0)->FManualLogin);
    EXPECT_EQ(list.Item(1)->FCatalog, TCatalogId::SQLite3);
}

TEST_F(ConnectionFile, AMissingFileIsAnEmptyListAndTheLastDeleteLeavesAnEmptyRoot) {
    TConnections list;
    // A file that does not exist loads successfully as an empty list.
    EXPECT_TRUE(list.LoadFromFile(File()).Ok());
    EXPECT_EQ(list.Count(), 0);
    list.Add()->FName = QStringLiteral("only");
    list.SaveToFile(File());
    list.Remove(list.Item(0));
    list.SaveToFile(File());
    // Removing the only record and saving writes an empty SETUP root, rather than keeping the old
    // record or deleting the file.
    EXPECT_TRUE(ReadTextFile(File()).contains(QStringLiteral("<SETUP/>")));
}

// Damaged files: one cut short, and one with a second root whose records would otherwise be lost
// without a word (the message names its line).
TEST_F(ConnectionFile, AnUnreadableFileIsReportedAndNeverReplacedByAPartialList) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("<SETUP><CONNECTION><NAME>kept</NAME></CONNECTION><CONNECTION>"), QString()},
        {QStringLiteral("<SETUP><CONNECTION><NAME>a</NAME></CONNECTION></SETUP>\r\n"
                        "<SETUP><CONNECTION><NAME>b</NAME></CONNECTION></SETUP>\r\n"),
         QStringLiteral("Content after the root element \"SETUP\" at line 2")},
    };
    for (const auto& [damaged, says] : cases) {
        WriteTextFile(File(), damaged);
        TConnections list;
        const TResult<bool> loaded = list.LoadFromFile(File());
        ASSERT_FALSE(loaded.Ok());
        // The message names the file, so the user can find it.
        EXPECT_TRUE(loaded.Message().contains(File()));
        EXPECT_TRUE(loaded.Message().contains(says)) << loaded.Message().toStdString();
        // A record is added, so a successful save would change the file.
        list.Add()->FName = QStringLiteral("new");
        // Once a load from this path has failed, the list refuses to save over the same path. The
        // damaged file therefore stays byte for byte as it was.
        EXPECT_THROW(list.SaveToFile(File()), EntivaError);
        EXPECT_EQ(ReadTextFile(File()), damaged);
        // Another file is written as usual.
        list.SaveToFile(FDir.filePath(QStringLiteral("other.xml")));
    }
}

// A Password item in a stored string is cut from FText while loading. Exactly one warning is
// recorded, it does not repeat the value, and the next save writes the string without the value.
TEST_F(ConnectionFile, StoredPasswordsAreDroppedOnReading) {
    WriteTextFile(File(),
                  QStringLiteral("<SETUP><CONNECTION><NAME>old</NAME><STRING>Driver=QPSQL;Password=hunter2;"
                                 "Host=h;</STRING></CONNECTION></SETUP>"));
    TConnections list;
    ASSERT_TRUE(list.LoadFromFile(File()).Ok());
    EXPECT_EQ(list.Item(0)->FText, QStringLiteral("Driver=QPSQL;Host=h;"));
    ASSERT_EQ(list.LoadWarnings().size(), 1);
    EXPECT_FALSE(list.LoadWarnings().front().contains(QStringLiteral("hunter2")));
    list.SaveToFile(File());
    EXPECT_FALSE(ReadTextFile(File()).contains(QStringLiteral("hunter2")));
}

// The fixture builds a real SQLite file with one table through its own Qt connection. It then
// points a SQLite3 record with user ann at that file.
class ConnectionOpen : public ::testing::Test {
protected:
    void SetUp() override {
        FFile = FDir.filePath(QStringLiteral("db.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(FFile);
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec(QStringLiteral("create table t (a integer)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        FRecord.FName = QStringLiteral("local");
        // The path is quoted, so characters such as a semicolon in the temporary path stay part of
        // the value.
        FRecord.FText =
            QStringLiteral("Driver=QSQLITE;Database=\"") + FFile + QStringLiteral("\";User ID=ann;");
        FRecord.FCatalog = TCatalogId::SQLite3;
    }
    QTemporaryDir FDir;
    QString FFile;
    TConnection FRecord;
    // Members are destroyed in reverse order, so the registry closes its sessions before the
    // record and the temporary directory go away.
    TSessionRegistry FSessions;
};

TEST_F(ConnectionOpen, OpensASessionOnItsOwnThreadAndCloses) {
    TLiveSession& live = FSessions.Open(FRecord);
    ASSERT_TRUE(live.IsOpen());
    QThread* const caller = QThread::currentThread();
    // Run executes the lambda on the session and returns its result. The lambda is true only if
    // the database is open there and the thread is not the test's thread.
    const bool elsewhere = live.Session().Run([caller](TDbContext& Context) {
        return Context.Database().isOpen() && QThread::currentThread() != caller;
    });
    EXPECT_TRUE(elsewhere);
    FSessions.Close(live.Key());
    EXPECT_EQ(FSessions.Count(), 0);
}

// With manual login, the prompt gets the stored user ann and an empty password. The login it
// returns opens the session, but the typed password never enters the record's text.
TEST_F(ConnectionOpen, ManualLoginAsksWithTheStoredUserAndKeepsNoPassword) {
    FRecord.FManualLogin = true;
    TLogin asked;
    TOpenOptions options;
    options.Prompt = [&](const TLogin& Login) -> std::optional<TLogin> {
        asked = Login;
        return TLogin{QStringLiteral("bob"), QStringLiteral("typed-secret")};
    };
    const TLiveSession& live = FSessions.Open(FRecord, options);
    EXPECT_EQ(asked.UserName, QStringLiteral("ann"));
    EXPECT_TRUE(asked.Password.isEmpty());
    EXPECT_TRUE(live.IsOpen());
    EXPECT_FALSE(FRecord.FText.contains(QStringLiteral("typed-secret")));
    // ConnectParams takes its user from the login passed in, not from the stored User ID.
    EXPECT_EQ(FRecord.ConnectParams({QStringLiteral("bob"), QString()}).User, QStringLiteral("bob"));
}

TEST_F(ConnectionOpen, CancelInTheLoginIsASilentAbortAndLeavesItClosed) {
    FRecord.FManualLogin = true;
    TOpenOptions options;
    // Returning no login stands for the user pressing Cancel.
    options.Prompt = [](const TLogin&) -> std::optional<TLogin> { return std::nullopt; };
    // Open throws SilentAbort for a cancelled prompt, and no session is registered.
    EXPECT_THROW(FSessions.Open(FRecord, options), SilentAbort);
    EXPECT_EQ(FSessions.Count(), 0);
}

TEST_F(ConnectionOpen, AFailureRaisesTheDriversMessageWithoutThePasswordAndCloses) {
    // Port 1 on the loopback address is expected to refuse the connection, so Open fails in the
    // driver.
    FRecord.FText = QStringLiteral("Driver=QPSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;");
    TOpenOptions options;
    options.Password = QStringLiteral("pw-that-must-not-show");
    options.UseSecretStore = false;
    try {
        FSessions.Open(FRecord, options);
        FAIL() << "no error";
    } catch (const EntivaError& e) {
        // The driver's message reaches the caller and is not empty, but it never contains the
        // password from the options.
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(e.message().contains(QStringLiteral("pw-that-must-not-show")));
    }
    EXPECT_EQ(FSessions.Count(), 0);
}

TEST_F(ConnectionOpen, RefusesUnknownDriversAndBadPorts) {
    // QOCI is refused as a driver the code does not handle.
    FRecord.FText = QStringLiteral("Driver=QOCI;Database=x;");
    EXPECT_THROW(FSessions.Open(FRecord), EntivaError);
    // A port that is not a number is refused as well.
    FRecord.FText = QStringLiteral("Driver=QPSQL;Port=http;");
    EXPECT_THROW(FSessions.Open(FRecord), EntivaError);
}

// A live session lives apart from its record: what happens to the record later is no business of the
// session, and the registry's keys never find a closed session again, nor another one.
TEST_F(ConnectionOpen, ASessionOutlivesItsRecordEditedOrDeleted) {
    TConnections list;
    TConnection* record = list.Add();
    record->FName = FRecord.FName;
    record->FText = FRecord.FText;
    record->FCatalog = TCatalogId::SQLite3;
    // The session is opened from a record owned by a list. The edits below and the Remove must not
    // reach it.
    TLiveSession& live = FSessions.Open(*record);
    record->FName = QStringLiteral("renamed");
    record->FText = QStringLiteral("Driver=QPSQL;Database=elsewhere;");
    record->FCatalog = TCatalogId::PostgreSQL9;
    EXPECT_EQ(live.Name(), QStringLiteral("local"));
    EXPECT_EQ(live.Catalog(), TCatalogId::SQLite3);
    list.Remove(record);
    // SessionsOf finds the session by the name it had when opened, and "LOCAL" matches "local", so
    // the match ignores case. The record's new name finds nothing.
    ASSERT_EQ(FSessions.SessionsOf(QStringLiteral("LOCAL")).size(), size_t(1));
    EXPECT_TRUE(FSessions.SessionsOf(QStringLiteral("renamed")).empty());
    EXPECT_TRUE(live.Session().Run([](TDbContext& Context) { return Context.Database().isOpen(); }));
    // The session still points at the fixture's file, not at the edited text.
    EXPECT_EQ(live.Session().DatabaseName(), FFile);
}

TEST_F(ConnectionOpen, ClosingOneOfTwoSessionsLeavesTheOtherAndItsKeyIsNeverReused) {
    TConnection other;
    other.FName = QStringLiteral("other");
    other.FText = QStringLiteral("Driver=QSQLITE;Database=\"") + FDir.filePath(QStringLiteral("other.db")) +
                  QStringLiteral("\";");
    const int first = FSessions.Open(FRecord).Key();
    TLiveSession& second = FSessions.Open(other);
    // Two sessions that are open at the same time get different keys.
    EXPECT_NE(first, second.Key());
    FSessions.Close(first);
    FSessions.Close(first); // a second close of a closed session does nothing
    EXPECT_EQ(FSessions.Find(first), nullptr);
    // No session answers to key 0.
    EXPECT_EQ(FSessions.Find(0), nullptr);
    // Find returns the registry's own object for a live key, so the address matches the reference
    // Open gave.
    ASSERT_EQ(FSessions.Find(second.Key()), &second);
    EXPECT_TRUE(second.Session().Run([](TDbContext& Context) { return Context.Database().isOpen(); }));
    // A session opened after a close gets a new key, not the closed one's.
    const int third = FSessions.Open(FRecord).Key();
    EXPECT_NE(third, first);
    EXPECT_EQ(FSessions.Count(), 2);
    // CloseAll empties the registry, and the last key no longer finds anything.
    FSessions.CloseAll();
    EXPECT_EQ(FSessions.Count(), 0);
    EXPECT_EQ(FSessions.Find(third), nullptr);
}

TEST(Connection, ACopyIsFreeStanding) {
    TConnections list;
    TConnection* stored = list.Add();
    stored->FName = QStringLiteral("a");
    stored->FText = QStringLiteral("Driver=QSQLITE;");
    stored->FCatalog = TCatalogId::SQLite3;
    // Copy returns an owned record with no owner and the same fields. It does not add an entry to
    // the list.
    const std::unique_ptr<TConnection> copy = stored->Copy();
    EXPECT_EQ(copy->Owner(), nullptr);
    EXPECT_EQ(copy->FText, stored->FText);
    EXPECT_EQ(copy->FCatalog, TCatalogId::SQLite3);
    EXPECT_EQ(list.Count(), 1);
}

TEST(Connection, ReaderNamesCoverEveryId) {
    // KnownCatalogIds holds 20 ids. An id outside them, such as 2, has the name "Unknown".
    EXPECT_EQ(KnownCatalogIds().size(), size_t(20));
    EXPECT_EQ(GetCatalogName(TCatalogId::SQLite3), QStringLiteral("SQLite 3.x"));
    EXPECT_EQ(GetCatalogName(TCatalogId(2)), QStringLiteral("Unknown"));
}

} // namespace

namespace {

// A file at the path that is not a database is replaced by an empty SQLite database.
TEST(CreateSQLiteDatabase, ReplacesAnExistingFileOnlyWithACompleteNewOne) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shop.sqlite"));
    WriteTextFile(file, QStringLiteral("an old file that is not a database"));
    CreateSQLiteDatabaseFile(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        // The check opens the file read-only, so it cannot create or change the file it is
        // checking.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")));
        ASSERT_TRUE(q.next());
        // Zero rows in sqlite_master means the new database has no tables, views or indexes.
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("shop.sqlite")});
}

// Creation fails when the path is a directory or its parent folder does not exist. In both cases
// what was there stays and no file is left behind.
TEST(CreateSQLiteDatabase, AFailureLeavesWhatWasThere) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    EXPECT_THROW(CreateSQLiteDatabaseFile(dir.filePath(QStringLiteral("taken"))), EntivaError);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    EXPECT_THROW(CreateSQLiteDatabaseFile(dir.filePath(QStringLiteral("missing/x.sqlite"))), EntivaError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
