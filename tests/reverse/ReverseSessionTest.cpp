// Reverse engineering on SQLite: the round trip of Sakila and of the shop example, and the run's
// scenarios (staging until Accept, one undo step, a second run, the exclude list, options, parent keys).
#include "reverse/ReverseSession.h"
#include "ReverseTestUtils.h"
#include "ShopExample.h"
#include "database/DbSession.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "foundation/TextFile.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "reverse/SelectObjectList.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace reversetest;

namespace {

class ReverseSQLite : public ::testing::Test {
protected:
    // A database file built by sqlite3 from Script, and an open connection to it.
    std::unique_ptr<TLiveSession> Build(const QString& Name, const QString& Script) {
        // The file lives inside FDir, so it is removed with the fixture; building under the same
        // Name writes to the same path, which the alter-script test relies on when it reads the
        // path it computed itself.
        const QString file = FDir.filePath(Name);
        // With -bail, sqlite3 stops at the first failing statement instead of running the rest of
        // the script.
        RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, Script);
        // The connection string is "sqlite:" followed by the file path, the same form the
        // command-line tests pass to --connect.
        return Connect(QStringLiteral("sqlite:") + file);
    }
    std::unique_ptr<TLiveSession> Sakila() {
        // Each call builds a new sakila.db in FDir from the schema script in the directory given
        // by ENTIVA_SAKILA_DIR.
        return Build(QStringLiteral("sakila.db"),
                     ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR "/sqlite-sakila-schema.sql")));
    }
    // An empty SQLite model with a canvas for Accept.
    void NewModel() {
        // The model starts from the shipped schemas; SetSchema must succeed with "SQLITE3" before
        // a canvas is made on the model.
        FModel = std::make_unique<TDbDesigner>(ShippedSchemas());
        ASSERT_TRUE(FModel->SetSchema(QStringLiteral("SQLITE3")));
        // Accept takes this canvas, so every test that accepts calls NewModel first; the canvas is
        // built on FModel and uses FMeasurer.
        FCanvas = std::make_unique<TDesignerCanvas>(*FModel, FMeasurer);
    }
    // Counts the table data of the model, including tables that Accept added.
    int Tables() const { return FModel->TableDataList()->Count(); }
    // Linear search by exact name; returns nullptr when no table has that name, and the cast
    // treats every item of the list as TTableData.
    TTableData* Table(const QString& Name) const {
        for (int i = 0; i < FModel->TableDataList()->Count(); ++i)
            if (FModel->TableDataList()->Item(i)->Name() == Name)
                return static_cast<TTableData*>(FModel->TableDataList()->Item(i));
        return nullptr;
    }
    // Selects only the named objects of a kind.
    static void SelectOnly(TReverseSession& Session, TReverseKind Kind, const QStringList& Names) {
        // Every item of the list is set, not only the named ones: a name in Names is selected and
        // all others are unselected, so an empty Names clears the whole kind.
        TSelectObjectList& list = Session.List(Kind);
        for (int i = 0; i < list.ItemCount(); ++i)
            list.SetSelected(i, Names.contains(list.Item(i).Name()));
    }

    // A QTemporaryDir removes itself and its files when the fixture is destroyed.
    QTemporaryDir FDir;
    // Declared before FCanvas, so it is destroyed after the canvas that uses it.
    TFixedTextMeasurer FMeasurer;
    std::unique_ptr<TDbDesigner> FModel;
    // Declared after FModel, so the canvas is destroyed first while the model it refers to still
    // exists.
    std::unique_ptr<TDesignerCanvas> FCanvas;
};

// The Create script of the reversed model is run again through sqlite3, and its catalog must equal
// that of the database built from the Sakila script; 16 tables and 22 relationships are the counts
// expected for that schema.
TEST_F(ReverseSQLite, SakilaScriptBuildsTheSameCatalog) {
    auto original = Sakila();
    const TReversed reversed = Reverse(*original, QStringLiteral("SQLITE3"));
    EXPECT_EQ(reversed.Failures, 0);
    EXPECT_EQ(reversed.Model->TableDataList()->Count(), 16);
    EXPECT_EQ(reversed.Model->RelationshipDataList()->Count(), 22);
    // A model just produced by Reverse must be neither modified nor undoable.
    EXPECT_FALSE(reversed.Model->Modified());
    EXPECT_FALSE(reversed.Model->CanUndo());
    auto copy = Build(QStringLiteral("copy.db"), reversed.Create);
    EXPECT_EQ(CatalogText(*copy), CatalogText(*original));
    // The model is compared with both databases, the original and the one rebuilt from its own
    // script.
    ExpectNoDifference(*reversed.Model, *original);
    ExpectNoDifference(*reversed.Model, *copy);
}

TEST_F(ReverseSQLite, ShopExampleBuiltReadAndBuiltAgainKeepsItsCatalog) {
    TDbDesigner example(ShippedSchemas());
    example.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"));
    TGenerateDatabaseConfig options;
    // The scripter runs with this option turned off and only the main page selected; the script it
    // creates becomes the original database.
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter scripter(example, options);
    scripter.SelectPage(*example.DesignPages()->MainPage());
    scripter.Generate();
    auto original = Build(QStringLiteral("shop.db"), scripter.CreateSQL());
    const TReversed reversed = Reverse(*original, QStringLiteral("SQLITE3"));
    EXPECT_EQ(reversed.Failures, 0);
    // The count is compared with the loaded example rather than a fixed number.
    EXPECT_EQ(reversed.Model->TableDataList()->Count(), example.TableDataList()->Count());
    auto copy = Build(QStringLiteral("shop2.db"), reversed.Create);
    EXPECT_EQ(CatalogText(*copy), CatalogText(*original));
    ExpectNoDifference(*reversed.Model, *original);
    ExpectNoDifference(*reversed.Model, *copy);
}

TEST_F(ReverseSQLite, NothingReachesTheModelBeforeAcceptAndAcceptIsOneUndoStep) {
    auto db = Sakila();
    NewModel();
    // The snapshot of the model XML taken before any session lets the test show that a session
    // ending without Accept left nothing behind.
    const QString before = FModel->GetModelXML();
    {
        // The session lives only inside this block, so leaving the block without Accept is the
        // cancel path.
        TReverseSession session(*FModel, *db, ShippedSchemas());
        // ReadNames fills the selection lists; tests that never call SelectOnly import everything
        // read, as the count of 16 after Accept shows.
        session.ReadNames({});
        session.Run();
        EXPECT_TRUE(session.HasImports());
        // LogText is a list of lines, and "Import completed..." must be its last one; a failed
        // step ends the log with a different line.
        EXPECT_EQ(session.LogText().constLast(), QStringLiteral("Import completed..."));
    } // cancelled: the session ends without Accept
    EXPECT_EQ(FModel->GetModelXML(), before);
    EXPECT_FALSE(FModel->Modified());
    EXPECT_EQ(FModel->UndoCount(), 0);

    TReverseSession session(*FModel, *db, ShippedSchemas());
    session.ReadNames({});
    session.Run();
    // Accept adds the staged objects to the model and the canvas as a single undo step named
    // "Reverse Engineering".
    session.Accept(*FCanvas);
    EXPECT_EQ(Tables(), 16);
    EXPECT_TRUE(FModel->Modified());
    EXPECT_EQ(FModel->UndoCount(), 1);
    EXPECT_EQ(FModel->UndoAction(), QStringLiteral("Reverse Engineering"));
    // Every box was placed: none is left at the origin on top of another.
    for (TDesignObject* box : FModel->DesignPages()->MainPage()->ObjectList().GetObjectType(dotsTables))
        EXPECT_GT(box->BoundsRect().left() + box->BoundsRect().top(), 0) << box->GetName().toStdString();
    // The boxes were measured with their foreign keys known: the rows of those columns carry the mark.
    const auto* payment = static_cast<const TDbTable*>(
        FModel->DesignPages()->MainPage()->GetTableByName(QStringLiteral("payment")));
    // The payment box is looked up on the main page by name; without it the checks below cannot
    // run.
    ASSERT_TRUE(payment);
    const TColumn* customerId = payment->TableData()->Columns()->ColumnByName(QStringLiteral("customer_id"));
    ASSERT_TRUE(customerId);
    // The column data of customer_id must be marked as a foreign key before the text rows of its
    // box are checked.
    EXPECT_TRUE(customerId->ForeignKey());
    // Stays false when no text row has the raw name customer_id, so a missing row fails the test
    // as well.
    bool marked = false;
    for (int i = 0; i < payment->TextList().Count(); ++i)
        if (const auto* row = payment->TextList().Item(i); row->FRawName == QStringLiteral("customer_id"))
            marked = row->FTextStyle == payment->FForeignKeyTextStyle &&
                     row->FTextColor == payment->FForeignkeyTextColor;
    EXPECT_TRUE(marked);
    // Undoing the one step removes all 16 tables again.
    FModel->RestoreUndo();
    EXPECT_EQ(Tables(), 0);
}

TEST_F(ReverseSQLite, ASecondRunImportsNothingNew) {
    auto db = Sakila();
    NewModel();
    TReverseSession first(*FModel, *db, ShippedSchemas());
    first.ReadNames({});
    first.Run();
    first.Accept(*FCanvas);
    // The relationship count after the first Accept is the reference for after the second.
    const int relations = FModel->RelationshipDataList()->Count();

    TReverseSession second(*FModel, *db, ShippedSchemas());
    second.ReadNames({});
    second.Run();
    // Every table and foreign key is already in the model, so nothing counts as new and each is
    // logged as "already exists, ignored".
    EXPECT_EQ(second.NewObjectCount(), 0);
    EXPECT_TRUE(second.LogText().contains(QStringLiteral("[table] actor already exists, ignored")));
    EXPECT_TRUE(second.LogText().contains(
        QStringLiteral("[foreign key] fk_film_language (film) already exists, ignored")));
    second.Accept(*FCanvas); // the views are imported into again; nothing is added
    EXPECT_EQ(Tables(), 16);
    // Accepting a run that found nothing new leaves the count of relationships as the first run
    // left it.
    EXPECT_EQ(FModel->RelationshipDataList()->Count(), relations);
}

TEST_F(ReverseSQLite, ATableOnThePageGetsTheNewForeignKeysWithItsPrimaryKeyAsParentKey) {
    auto db = Sakila();
    NewModel();
    TReverseSession parents(*FModel, *db, ShippedSchemas());
    parents.ReadNames({});
    // Only language is imported in the first run, and views are cleared so that no view brings in
    // other objects.
    SelectOnly(parents, TReverseKind::Table, {QStringLiteral("language")});
    SelectOnly(parents, TReverseKind::View, {});
    parents.Run();
    parents.Accept(*FCanvas);
    ASSERT_EQ(Tables(), 1);

    TReverseSession children(*FModel, *db, ShippedSchemas());
    children.ReadNames({});
    // The second run reads the same database and imports only film, whose two foreign keys point
    // at the language already on the page.
    SelectOnly(children, TReverseKind::Table, {QStringLiteral("film")});
    SelectOnly(children, TReverseKind::View, {});
    children.Run();
    children.Accept(*FCanvas);
    ASSERT_EQ(Tables(), 2);
    const TObjectDataList& relations = *FModel->RelationshipDataList();
    ASSERT_EQ(relations.Count(), 2); // film.language_id and film.original_language_id
    // Each relation runs from language as source to film as target and names the primary key of
    // language as its parent key.
    for (int i = 0; i < relations.Count(); ++i) {
        const auto* r = static_cast<const TRelationshipData*>(relations.Item(i));
        EXPECT_EQ(r->SourceTable(), Table(QStringLiteral("language")));
        EXPECT_EQ(r->TargetTable(), Table(QStringLiteral("film")));
        EXPECT_EQ(r->FParentKey, TRelationshipData::PrimaryKeyName);
    }
}

TEST_F(ReverseSQLite, TheExcludeListNamesWhatWasLeftOutAndReverseDatabaseLeavesItOut) {
    auto db = Sakila();
    NewModel();
    QStringList exclude;
    TReverseSession session(*FModel, *db, ShippedSchemas());
    // The session writes to this list through a raw pointer, so exclude must stay alive while Run
    // works; here it is declared before the session.
    session.FExcludeList = &exclude;
    session.ReadNames({});
    SelectOnly(session, TReverseKind::View, {QStringLiteral("film_list")});
    // SetFilterMask narrows the table list, then SelectMask(false) unselects the tables the mask
    // matches; the expected list below shows film_actor and film_text as the two left out.
    session.List(TReverseKind::Table).SetFilterMask(QStringLiteral("film_[at]"));
    session.List(TReverseKind::Table).SelectMask(false);
    session.Run();
    // The list is sorted so the check doesn't depend on the order in which Run added the entries.
    exclude.sort();
    // Entries take the form KIND=name in upper case: the two unselected tables and the four views
    // other than film_list, the one view kept.
    EXPECT_EQ(
        exclude,
        (QStringList{QStringLiteral("TABLE=film_actor"), QStringLiteral("TABLE=film_text"),
                     QStringLiteral("VIEW=customer_list"), QStringLiteral("VIEW=sales_by_film_category"),
                     QStringLiteral("VIEW=sales_by_store"), QStringLiteral("VIEW=staff_list")}));

    // The fourth argument takes exclude entries, and "table=actor" in lower case is accepted;
    // leaving actor out gives 15 of the 16 tables.
    const TReversed reversed = Reverse(*db, QStringLiteral("SQLITE3"), {}, {QStringLiteral("table=actor")});
    EXPECT_EQ(reversed.Model->TableDataList()->Count(), 15);
    // A foreign key whose parent table was excluded is dropped with a warning instead of failing
    // the run.
    EXPECT_TRUE(
        reversed.Warnings.contains(QStringLiteral("[foreign key] fk_film_actor_actor (film_actor): the "
                                                  "parent table actor is not in the model, ignored")))
        << reversed.Warnings.join(u'\n').toStdString();
    // An exclude entry of kind INDEX must throw EntivaError.
    EXPECT_THROW(Reverse(*db, QStringLiteral("SQLITE3"), {}, {QStringLiteral("INDEX=x")}), EntivaError);
}

TEST_F(ReverseSQLite, WithIndexesOffOnlyThePrimaryKeysCome) {
    auto db = Sakila();
    NewModel();
    TReverseSession session(*FModel, *db, ShippedSchemas());
    // The option is set before ReadNames and Run.
    session.FOptions.TableIndexes = false;
    session.ReadNames({});
    session.Run();
    session.Accept(*FCanvas);
    const TTableData* film = Table(QStringLiteral("film"));
    ASSERT_TRUE(film);
    // With indexes off, film keeps exactly one index key: the primary key on film_id.
    ASSERT_EQ(film->IndexKeys()->Count(), 1);
    EXPECT_TRUE(film->IndexKeys()->Item(0)->FPrimary);
    EXPECT_EQ(film->IndexKeys()->Item(0)->Columns(), QStringList{QStringLiteral("film_id")});
}

TEST_F(ReverseSQLite, ATypeTheSystemDoesNotDefineIsKeptAsDeclaredAndReported) {
    // Only column a is checked for a warning; b and c are in the table without any expectation
    // about them.
    auto db =
        Build(QStringLiteral("types.db"),
              QStringLiteral("CREATE TABLE t (a DECIMAL(5,2) NOT NULL, b VARCHAR(12), c INT DEFAULT 3);"));
    const TReversed reversed = Reverse(*db, QStringLiteral("SQLITE3"));
    // The declared type stays in the Create script together with its NOT NULL.
    EXPECT_TRUE(reversed.Create.contains(QStringLiteral("DECIMAL(5,2) NOT NULL")))
        << reversed.Create.toStdString();
    EXPECT_TRUE(reversed.Warnings.contains(QStringLiteral(
        "[column] t.a: data type DECIMAL(5,2) is not defined for this database system, kept as declared")))
        << reversed.Warnings.join(u'\n').toStdString();
}

// Cases: matching ignores case ("FILM" vs "film"); ? stands for exactly one character and the mask
// covers the whole name, so "fi?" fails on "film"; [at] and [^at] are character classes; and '.',
// '(' and ')' match only themselves.
TEST(ReverseMasks, MatchLikeTheSelectionList) {
    const struct {
        const char* Name;
        const char* Mask;
        bool Match;
    } cases[] = {
        {"film_actor", "film*", true},
        {"FILM", "film", true},
        {"film", "fil?", true},
        {"film", "fi?", false},
        {"film_text", "film_[at]*", true},
        {"film_list", "film_[at]*", false},
        {"film_list", "film_[^at]*", true},
        {"a.b", "a.b", true},
        {"axb", "a.b", false},
        {"x(1)", "x(1)", true},
    };
    // A failing case prints its name and mask.
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(QString::fromUtf8(c.Name), QString::fromUtf8(c.Mask)), c.Match)
            << c.Name << " " << c.Mask;
}

// Cases: everything up to the AS that closes the CREATE ... VIEW head is dropped, along with a
// trailing semicolon and the whitespace around the query; an AS inside the query, as in "SELECT a
// AS b", is kept; a bare query comes back unchanged.
TEST(ReverseViewScripts, LoseTheirHeadAndTerminator) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE VIEW v AS SELECT 1", "SELECT 1"},
        {"create or replace view \"a b\".\"v w\" (x, y) as\r\n  select 1, 2;", "select 1, 2"},
        {"CREATE MATERIALIZED VIEW s.v AS\r\n SELECT a AS b FROM t;", "SELECT a AS b FROM t"},
        {"CREATE ALGORITHM=UNDEFINED DEFINER=`root`@`%` SQL SECURITY DEFINER VIEW `v` AS select `a` from `t`",
         "select `a` from `t`"},
        {"SELECT 2", "SELECT 2"},
    };
    // A failing case prints the script it was given.
    for (const auto& [script, query] : cases)
        EXPECT_EQ(ViewQueryOfScript(QString::fromUtf8(script)), QString::fromUtf8(query)) << script;
}

} // namespace

namespace {

TEST_F(ReverseSQLite, AFailedStepIsCountedAndReportedNotCompleted) {
    // A view whose table is gone: reading its columns fails.
    auto db = Build(QStringLiteral("broken.db"),
                    QStringLiteral("CREATE TABLE t (a INTEGER); CREATE TABLE u (b INTEGER);\n"
                                   "CREATE VIEW v AS SELECT a FROM t; DROP TABLE t;"));
    // The view is created while t exists and then t is dropped, so reading the columns of v fails.
    NewModel();
    TReverseSession session(*FModel, *db, ShippedSchemas());
    session.ReadNames({});
    session.Run();
    // Exactly one step fails, the one for the view.
    EXPECT_EQ(session.Failures(), 1);
    // After a failure, "Import completed..." must not appear anywhere; the last line gives the
    // number of failed steps instead.
    EXPECT_FALSE(session.LogText().contains(QStringLiteral("Import completed...")));
    EXPECT_EQ(
        session.LogText().constLast(),
        QStringLiteral("Import finished with 1 failed step(s); the model receives only what was read."));
}

// The read runs on the worker while the caller's thread goes on with the session's selection lists and
// its log; Cancel in the middle of the reading steps stages nothing and says so.
TEST_F(ReverseSQLite, TheCallerUsesTheSessionWhileItReadsAndCancelMidReadStagesNothing) {
    auto db = Sakila();
    NewModel();
    const QString before = FModel->GetModelXML();
    TReverseSession session(*FModel, *db, ShippedSchemas());
    session.ReadNames({});
    // StartRead returns a QFuture, and the read goes on elsewhere while this thread keeps working
    // with the session.
    QFuture<TCatalogRead> read = session.StartRead();
    TSelectObjectList& tables = session.List(TReverseKind::Table);
    // Each table's selection is flipped over and over while the read runs; nothing may fail and
    // nothing may be staged until Stage is called.
    while (!read.isFinished()) {
        for (int i = 0; i < tables.ItemCount(); ++i)
            tables.SetSelected(i, !tables.Item(i).Selected);
        EXPECT_EQ(session.Failures(), 0);
        EXPECT_FALSE(session.HasImports());
    }
    // Every table is selected again before staging, so the state left by the flipping loop, which
    // depends on how many passes it made, doesn't matter.
    for (int i = 0; i < tables.ItemCount(); ++i)
        tables.SetSelected(i, true);
    // takeResult hands the read result to Stage, which is what stages imports and writes the final
    // log line.
    session.Stage(read.takeResult());
    EXPECT_TRUE(session.HasImports());
    EXPECT_EQ(session.LogText().constLast(), QStringLiteral("Import completed..."));

    // With DirectConnection, the lambda runs in the thread that emits Progress, at the moment it
    // reports "Reading foreign keys...", so Cancel arrives in the middle of the reading steps.
    const QMetaObject::Connection cancel = QObject::connect(
        &db->Session(), &TDbSession::Progress, &db->Session(),
        [&session](const QString& Text) {
            if (Text == u"Reading foreign keys...") session.Cancel();
        },
        Qt::DirectConnection);
    session.Run();
    // The connection is removed so that the last Run below is not cancelled too.
    QObject::disconnect(cancel);
    EXPECT_FALSE(session.HasImports());
    // The cancelled read counts as one failed step.
    EXPECT_EQ(session.Failures(), 1);
    EXPECT_TRUE(session.LogText().contains(QStringLiteral("Reading was cancelled.")));
    // Accepting after a cancelled run must leave the model XML exactly as it was before any
    // session.
    session.Accept(*FCanvas);
    EXPECT_EQ(FModel->GetModelXML(), before);

    // The connection reads again after a cancelled read.
    session.Run();
    EXPECT_TRUE(session.HasImports());
}

// Result of one command-line run; ExitCode stays -1 until RunCli fills it.
struct TCliRun {
    int ExitCode = -1;
    QString Err;
    QString Out;
};

// Starts the program at ENTIVA_CLI, waits up to 60000 ms for it, and returns its exit code
// together with stderr and stdout decoded as UTF-8.
TCliRun RunCli(const QStringList& Arguments) {
    QProcess p;
    p.start(QStringLiteral(ENTIVA_CLI), Arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

// The model generated into a database compares equal with it; after changes made on the database, the
// alter script run with sqlite3 brings the database back, and the next comparison is empty again.
TEST_F(ReverseSQLite, AGeneratedModelComparesEqualAndItsAlterScriptConverges) {
    const QString shop = QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm");
    const QString file = FDir.filePath(QStringLiteral("shop.db"));
    const QString created = FDir.filePath(QStringLiteral("shop.sql"));
    // The generate command writes the create script of the example to shop.sql.
    ASSERT_EQ(RunCli({QStringLiteral("generate"), shop, QStringLiteral("-o"), created}).ExitCode, 0);
    // The script is run into the same path as file; the returned connection is not kept, because
    // the command opens the file itself.
    Build(QStringLiteral("shop.db"), ReadTextFile(created));
    const QStringList compare = {QStringLiteral("compare"), shop, QStringLiteral("--connect"),
                                 QStringLiteral("sqlite:") + file};
    // Exit code 0 from compare means no difference was found.
    const TCliRun same = RunCli(compare);
    EXPECT_EQ(same.ExitCode, 0) << same.Out.toStdString() << same.Err.toStdString();

    // Three changes are made straight on the database: an added column, a dropped index and a new
    // table.
    RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file},
              QStringLiteral("ALTER TABLE \"CUSTOMER\" ADD COLUMN \"FAX\" VARCHAR(30);\n"
                             "DROP INDEX \"IX_CUSTOMER_NAME\";\n"
                             "CREATE TABLE \"EXTRA\" (\"ID\" INTEGER PRIMARY KEY);\n"));
    const QString alter = FDir.filePath(QStringLiteral("alter.sql"));
    const TCliRun changed = RunCli(compare + QStringList{QStringLiteral("--alter-script"), alter});
    // Exit code 1 means differences were found. Each line gives a side, a kind and a name,
    // separated by tabs: "<" marks FAX and EXTRA, which exist only in the database, and ">" marks
    // the index, which exists only in the model.
    EXPECT_EQ(changed.ExitCode, 1);
    EXPECT_EQ(changed.Out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("<\tTable Column\tCUSTOMER.FAX"),
                           QStringLiteral(">\tTable Index\tCUSTOMER.IX_CUSTOMER_NAME"),
                           QStringLiteral("<\tTable\tEXTRA")}));
    // Running the alter script written by compare brings the database back, so the next compare
    // returns 0.
    RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, ReadTextFile(alter));
    const TCliRun again = RunCli(compare);
    EXPECT_EQ(again.ExitCode, 0) << again.Out.toStdString();
}

TEST_F(ReverseSQLite, TheCommandWritesTheModelOrNothingWithExit2) {
    auto db = Sakila();
    const QString out = FDir.filePath(QStringLiteral("sakila.ntm"));
    // The connection opens sakila.db, the file Sakila built in FDir, and the view film_list is
    // excluded.
    const TCliRun ok =
        RunCli({QStringLiteral("reverse"), QStringLiteral("--connect"),
                QStringLiteral("sqlite:") + FDir.filePath(QStringLiteral("sakila.db")),
                QStringLiteral("--exclude"), QStringLiteral("VIEW=film_list"), QStringLiteral("-o"), out});
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
    TDbDesigner model(ShippedSchemas());
    model.LoadFromFile(out);
    // Without --dbms: the newest schema of SQLite that the library here (3.37 or later) runs.
    EXPECT_EQ(model.Schema()->FSchemaId, QStringLiteral("SQLITE3_37"));
    EXPECT_EQ(model.TableDataList()->Count(), 16);
    // The exclude-list test shows five views in Sakila; without film_list, 4 remain.
    EXPECT_EQ(model.ViewDataList()->Count(), 4);

    // The broken database makes the read fail, so the command must exit with 2 and write no file.
    Build(QStringLiteral("broken.db"),
          QStringLiteral("CREATE TABLE t (a); CREATE VIEW v AS SELECT a FROM t; DROP TABLE t;"));
    const QString none = FDir.filePath(QStringLiteral("broken.ntm"));
    const TCliRun failed = RunCli({QStringLiteral("reverse"), QStringLiteral("--connect"),
                                   QStringLiteral("sqlite:") + FDir.filePath(QStringLiteral("broken.db")),
                                   QStringLiteral("-o"), none});
    EXPECT_EQ(failed.ExitCode, 2);
    EXPECT_TRUE(failed.Err.contains(QStringLiteral("nothing written"))) << failed.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(none));
    // Connecting to a database file that isn't there also exits with 2 and leaves no output file.
    const TCliRun missing = RunCli({QStringLiteral("reverse"), QStringLiteral("--connect"),
                                    QStringLiteral("sqlite:") + FDir.filePath(QStringLiteral("missing.db")),
                                    QStringLiteral("-o"), none});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(none));
}

// What a database says and a model keeps on SQLite: constraints declared without a name stay without
// one; a partial index keeps its predicate, a computed key its expression; an expression default keeps
// its parentheses; a view's columns come from the database; a key column the database lets hold NULL is
// declared NOT NULL with a warning; and rules a model leaves unsaid compare equal with the database.
TEST_F(ReverseSQLite, TheCatalogsFactsSurviveTheRoundTrip) {
    // The script covers unnamed and named constraints, an expression default, a partial index, an
    // expression index and a view.
    const QString script = QStringLiteral(
        "CREATE TABLE parent (code TEXT PRIMARY KEY, name TEXT UNIQUE, born INTEGER DEFAULT "
        "(strftime('%s','now')),"
        " CHECK (length(code) > 1));\n"
        "CREATE TABLE child (id INTEGER PRIMARY KEY, code TEXT REFERENCES parent, qty INTEGER,"
        " CONSTRAINT named_check CHECK (qty >= 0));\n"
        "CREATE INDEX child_open ON child (qty) WHERE qty > 0;\n"
        "CREATE INDEX parent_lower ON parent (lower(name) DESC);\n"
        "CREATE VIEW totals AS SELECT code AS parent_code, sum(qty) AS total FROM child GROUP BY code;\n");
    auto original = Build(QStringLiteral("facts.db"), script);
    const TReversed reversed = Reverse(*original, QStringLiteral("SQLITE3"));
    EXPECT_EQ(reversed.Failures, 0);
    // parent.code is declared TEXT PRIMARY KEY without NOT NULL, so the database lets it hold
    // NULL; the warning names it as a key column.
    EXPECT_TRUE(reversed.Warnings.join(u'\n').contains(QStringLiteral("parent.code: a key column")))
        << reversed.Warnings.join(u'\n').toStdString();
    // Each fragment must appear in Create as written: unnamed constraints stay unnamed,
    // named_check keeps its name, and predicates and expressions keep their text.
    for (const char* text : {"PRIMARY KEY (\"code\")", "UNIQUE (\"name\")", "CHECK (length(code) > 1)",
                             "FOREIGN KEY (\"code\") REFERENCES \"parent\"",
                             "CONSTRAINT \"named_check\" CHECK (qty >= 0)", "DEFAULT (strftime('%s','now'))",
                             "ON \"child\" (\"qty\") WHERE qty > 0", "ON \"parent\" (lower(name) DESC)"})
        EXPECT_TRUE(reversed.Create.contains(QString::fromLatin1(text))) << text << '\n'
                                                                         << reversed.Create.toStdString();
    // No generated constraint name may appear for the primary key or the foreign key that were
    // declared without a name.
    EXPECT_FALSE(reversed.Create.contains(QStringLiteral("CONSTRAINT \"PRIMARY_KEY\"")));
    EXPECT_FALSE(reversed.Create.contains(QStringLiteral("CONSTRAINT \"FK_")));
    // Item(0) is the only view, totals; its two columns are read from the database, and the second
    // is named total.
    const auto* view = static_cast<TViewData*>(reversed.Model->ViewDataList()->Item(0));
    ASSERT_EQ(view->FColumns.Count(), 2);
    EXPECT_EQ(view->FColumns.Item(1)->GetName(), QStringLiteral("total"));
    auto copy = Build(QStringLiteral("facts_copy.db"), reversed.Create);
    ExpectNoDifference(*reversed.Model, *copy);

    // Rules left unsaid (a file written elsewhere) are what the database reads back as NO ACTION.
    for (int i = 0; i < reversed.Model->RelationshipDataList()->Count(); ++i) {
        // Both rules are cleared on every relationship, as in a model that leaves them unsaid.
        auto* r = static_cast<TRelationshipData*>(reversed.Model->RelationshipDataList()->Item(i));
        r->FUpdateRule.clear();
        r->FDeleteRule.clear();
    }
    // Empty rules must still compare equal with what the database reads back as NO ACTION.
    ExpectNoDifference(*reversed.Model, *copy);
}

} // namespace
