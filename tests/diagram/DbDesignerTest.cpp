/*
 * These tests cover the document-level behaviour of TDbDesigner: saving and loading files, taking
 * and restoring XML snapshots, undo and redo through TDocumentEdit, clipboard copy and paste, the
 * modified flag and object identifiers. Each test starts from the Document fixture, which sets the
 * PostgreSQL schema and adds two tables, a domain, a sequence and a to-do item, so saved files
 * have domain, sequence and to-do sections to write. Most checks compare the whole model XML or
 * file text before and after an operation. Any change to serialization order, line ends or
 * whitespace therefore shows up as a text mismatch. Temporary files live in a QTemporaryDir owned
 * by the fixture.
 */
#include "diagram/DbDesigner.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/Clipboard.h"
#include "model/Routine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

// gtest builds a fresh fixture for each test, so every test starts with the same two tables and
// empty undo history.
class Document : public ::testing::Test {
protected:
    // CUSTOMER(ID, NAME) and ORDERS(ID, CUSTOMER_ID) give the relation and copy tests a parent and
    // a child table to work on.
    Document() {
        D.SetSchema(QStringLiteral("POSTGRESQL9"));
        D.Model()->FTitle = QStringLiteral("Shop");
        customer = AddTable(QStringLiteral("CUSTOMER"), {QStringLiteral("ID"), QStringLiteral("NAME")});
        orders = AddTable(QStringLiteral("ORDERS"), {QStringLiteral("ID"), QStringLiteral("CUSTOMER_ID")});
        TDomain* domain = static_cast<TDomain*>(D.Domains()->CreateItem());
        domain->SetName(QStringLiteral("D_MONEY"));
        domain->SetDataTypeDef(QStringLiteral("NUMERIC"));
        D.Sequences()->CreateItem()->SetName(QStringLiteral("SEQ_ORDERS"));
        D.TodoList().Items.push_back(
            {QStringLiteral("me"), QStringLiteral("keys"), 2, QStringLiteral("check"), {}, false});
    }

    // Adds the table to the given page, or to the main page when none is passed, with one INTEGER
    // column per name. Only a column named exactly "ID" (case-sensitive) is marked as primary key.
    // An empty list yields a table with no columns, as the identifier test uses.
    TDbTable* AddTable(const QString& name, const QStringList& columns, TDesignPage* page = nullptr) {
        page = page ? page : D.DesignPages()->MainPage();
        TDbTable* box = page->ObjectList().CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(name);
        for (const QString& c : columns) {
            TColumn* column = box->TableData()->Columns()->CreateColumn(c);
            column->SetDataTypeDef(QStringLiteral("INTEGER"));
            column->SetPrimaryKey(c == u"ID");
        }
        return box;
    }

    // Returns a path inside the fixture's temporary directory; the file is not created here.
    QString TempFile(const QString& name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
    TDbDesigner D{ShippedSchemas()};
    TDbTable* customer = nullptr;
    TDbTable* orders = nullptr;
};

} // namespace

// A second page holding copies of both tables must survive a snapshot restore and a save-load-save
// cycle as identical text.
TEST_F(Document, SnapshotAndFileRoundTripsAreIdentical) {
    TDesignPage* second = D.DesignPages()->CreatePage();
    int copied = 0;
    // Passing a null object selects every object on the page. CopyFromPage is then expected to
    // report both fixture tables as copied.
    D.DesignPages()->MainPage()->Select(nullptr, true);
    second->CopyFromPage(*D.DesignPages()->MainPage(), copied);
    D.DesignPages()->MainPage()->ClearSelected();
    EXPECT_EQ(copied, 2);

    const QString snapshot = D.GetModelXML();
    D.RestoreXML(second->PageID(), snapshot); // a restore keeps the session IDs
    EXPECT_EQ(D.GetModelXML(), snapshot);
    // The first argument of RestoreXML chooses the page made active afterwards; the second page's
    // ID is 1.
    EXPECT_EQ(D.ActivePage()->PageID(), 1);

    const QString file = TempFile(QStringLiteral("shop.ntm"));
    D.SaveToFile(file);
    const QString text = ReadTextFile(file);
    // Files start with an XML declaration, CRLF line ends and format version 20. The failed-load
    // test edits that version tag.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ENTIVA>\r\n<VERSION>20</VERSION>")));
    // Session identifiers must not be written to the file.
    EXPECT_FALSE(text.contains(QStringLiteral("<SID>")));

    TDbDesigner back{ShippedSchemas()};
    back.LoadFromFile(file);
    EXPECT_EQ(back.FileName(), file);
    EXPECT_TRUE(back.LoadWarnings().isEmpty());
    const QString again = TempFile(QStringLiteral("again.ntm"));
    back.SaveToFile(again);
    // A file loaded and saved again must match the first save byte for byte.
    EXPECT_EQ(ReadTextFile(again), text);
}

// Adds a relation, a view and a routine group with one routine to the fixture. Each kind of data
// section and page element then has something to write and read back.
TEST_F(Document, EveryKindOfObjectSurvivesFileAndSnapshot) {
    TDesignObjectList& objects = D.DesignPages()->MainPage()->ObjectList();
    auto* relation = objects.CreateObject<TDbRelation>();
    relation->GenerateObjectID();
    relation->Link(*customer, *orders); // a line without a route would be drawn anew at the load
    relation->RelationshipData()->MaskName(*customer->TableData(), *orders->TableData());
    // Derives the foreign key from the linked tables after the relationship's name has been set
    // from both tables.
    relation->SyncForeignKey();
    auto* view = objects.CreateObject<TDbView>();
    view->GenerateObjectID();
    view->SetName(QStringLiteral("V_ORDERS"));
    view->ViewData()->FSQL =
        QStringLiteral("SELECT o.ID, c.NAME AS BUYER FROM ORDERS o JOIN CUSTOMER c ON c.ID = o.CUSTOMER_ID");
    // Fills the view's columns from the SELECT text, so the view data section carries both the SQL
    // and the extracted columns.
    view->ViewData()->SQLExtractColumns();
    auto* group = objects.CreateObject<TDbRoutineGroup>();
    group->GenerateObjectID();
    group->SetName(QStringLiteral("BILLING"));
    auto* routine = static_cast<TRoutine*>(group->RoutineGroupData()->FRoutines.CreateItem());
    routine->SetName(QStringLiteral("TOTAL"));
    routine->FRoutineType = QStringLiteral("FUNCTION");

    const QString file = TempFile(QStringLiteral("all.ntm"));
    D.SaveToFile(file);
    const QString text = ReadTextFile(file);
    // Each tag is checked on its own, so a failure names the section that is missing.
    for (const char* section :
         {"<DOMAINS>", "<SEQUENCES>", "<TABLEDATA>", "<RELDATA>", "<VIEWDATA>", "<ROUTINEGROUPDATA>",
          "<PAGES>", "<TODOLIST>", "<RELATION>", "<ROUTINEGROUP>"})
        EXPECT_TRUE(text.contains(QLatin1String(section))) << section;

    TDbDesigner back{ShippedSchemas()};
    back.LoadFromFile(file);
    // Any load warning counts as a failure and is printed joined by line breaks.
    EXPECT_TRUE(back.LoadWarnings().isEmpty()) << back.LoadWarnings().join(u'\n').toStdString();
    const QString again = TempFile(QStringLiteral("all2.ntm"));
    back.SaveToFile(again);
    EXPECT_EQ(ReadTextFile(again), text);

    const QString snapshot = D.GetModelXML();
    // Page 0 is the main page; the snapshot must come back unchanged.
    D.RestoreXML(0, snapshot);
    EXPECT_EQ(D.GetModelXML(), snapshot);
}

// CUSTOMER is copied onto two new pages. Its object ID then appears once per page (three times),
// but its table data, with the name, is written only once.
TEST_F(Document, ATableOnThreePagesIsStoredOnce) {
    for (int i = 0; i < 2; ++i) {
        int copied = 0;
        D.DesignPages()->CreatePage()->CopyFromList({customer}, copied);
    }
    const QString file = TempFile(QStringLiteral("pages.ntm"));
    D.SaveToFile(file);
    const QString text = ReadTextFile(file);
    const QString oid = QStringLiteral("<OID>%1</OID>").arg(customer->ObjectID());
    EXPECT_EQ(text.count(oid), 3);
    EXPECT_EQ(text.count(QStringLiteral("<NAME>CUSTOMER</NAME>")), 1);
}

// Each bad file must throw and leave the model text, the undo history and the file name as they
// were after the good load.
TEST_F(Document, FailedLoadsLeaveTheDocumentAsItWas) {
    const QString good = TempFile(QStringLiteral("good.ntm"));
    D.SaveToFile(good);
    const QString text = ReadTextFile(good);
    const struct {
        const char* name;
        QString content;
        QString message;
    } cases[] = {
        {"unknown.ntm",
         QString(text).replace(QStringLiteral("<DBMS>POSTGRESQL9</DBMS>"),
                               QStringLiteral("<DBMS>XYZ</DBMS>")),
         QStringLiteral("Invalid or unknown database definition \"XYZ\"")},
        {"newer.ntm",
         QString(text).replace(QStringLiteral("<VERSION>20</VERSION>"),
                               QStringLiteral("<VERSION>21</VERSION>")),
         QStringLiteral(
             "This file is created with a newer version of Entiva. Please visit our website and download "
             "the latest version.")},
        {"old.ntm", QString(text).replace(QStringLiteral("<VERSION>20</VERSION>"), QString()), QString()},
        {"cut.ntm", text.left(text.size() / 2), QString()},
    };
    // A separate designer is used so the fixture's document does not change the file name being
    // checked.
    TDbDesigner other{ShippedSchemas()};
    other.LoadFromFile(good);
    // One committed edit gives the document an undo step, so the test can see that a failed load
    // does not clear the history.
    TDocumentEdit(other, QStringLiteral("Move")).Commit();
    const QString before = other.GetModelXML();
    for (const auto& c : cases) {
        const QString path = TempFile(QString::fromLatin1(c.name));
        WriteTextFile(path, c.content);
        try {
            other.LoadFromFile(path);
            // Reached only when the load did not throw, which is itself a failure.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const EntivaError& e) {
            // Cases with an empty expected message only have to throw; the truncated file's exact
            // message is not checked.
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message) << c.name;
            }
            // With the version tag removed, the reported format version is 0.
            if (QString::fromLatin1(c.name) == u"old.ntm") {
                EXPECT_TRUE(e.message().contains(QStringLiteral("format version 0")))
                    << e.message().toStdString();
            }
        }
        EXPECT_EQ(other.GetModelXML(), before) << c.name;
        EXPECT_EQ(other.UndoCount(), 1) << c.name;
        EXPECT_EQ(other.FileName(), good);
    }
    // Setting model XML with an unknown DBMS must also throw without touching the loaded model.
    EXPECT_THROW(other.SetModelXML(QStringLiteral("<ENTIVA><MODEL><DBMS>NOPE</DBMS></MODEL></ENTIVA>")),
                 EntivaError);
    EXPECT_EQ(other.GetModelXML(), before);
}

// With an undo depth of 11, twelve edits take twelve snapshots, each made before its edit, and
// only the newest 11 are kept. Undoing everything therefore stops at the state after edit 0, so
// the name is T0, not CUSTOMER.
TEST_F(Document, UndoKeepsElevenSnapshotsAndRestoresSessionIDs) {
    D.SetUndoDepth(11);
    const std::int64_t sid = customer->SessionID();
    for (int i = 0; i < 12; ++i) {
        TDocumentEdit edit(D, QStringLiteral("Edit %1").arg(i));
        customer->SetName(QStringLiteral("T%1").arg(i));
        edit.Commit();
    }
    EXPECT_EQ(D.UndoAction(), QStringLiteral("Edit 11"));
    int undone = 0;
    while (D.CanUndo()) {
        D.RestoreUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 11);
    // A restore rebuilds the objects, so the table is found again by its session ID rather than
    // through the old pointer.
    TDesignObject* restored = D.DesignPages()->GetSessionObject(sid);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetName(), QStringLiteral("T0"));

    {
        TDocumentEdit drag(D, QStringLiteral("Move"));
        restored->SetName(QStringLiteral("DRAGGED"));
    } // left without Commit: rolled back
    // A rolled-back edit adds no undo step; the history was already fully undone.
    EXPECT_FALSE(D.CanUndo());
    EXPECT_EQ(D.DesignPages()->GetSessionObject(sid)->GetName(), QStringLiteral("T0"));
}

// Redo gives back each undone step in turn, with its caption; a new edit forgets the steps undone.
TEST_F(Document, RedoTakesBackWhatUndoTookAndANewEditForgetsIt) {
    // states[k] holds the model after k edits, so states[0] is the fixture as built.
    std::vector<QString> states{D.GetModelXML()};
    for (int i = 0; i < 3; ++i) {
        TDocumentEdit edit(D, QStringLiteral("Edit %1").arg(i));
        customer->SetName(QStringLiteral("T%1").arg(i));
        edit.Commit();
        states.push_back(D.GetModelXML());
    }
    EXPECT_FALSE(D.CanRedo());
    D.RestoreUndo();
    D.RestoreUndo();
    EXPECT_EQ(D.GetModelXML(), states[1]);
    ASSERT_TRUE(D.CanRedo());
    // RedoAction names the step the next redo would apply: after undoing edits 2 and 1, that is
    // Edit 1.
    EXPECT_EQ(D.RedoAction(), QStringLiteral("Edit 1"));
    D.RestoreRedo();
    EXPECT_EQ(D.GetModelXML(), states[2]);
    EXPECT_EQ(D.UndoAction(), QStringLiteral("Edit 1"));
    EXPECT_EQ(D.RedoAction(), QStringLiteral("Edit 2"));
    D.RestoreUndo(); // undo, redo and undo again meet the same states
    EXPECT_EQ(D.GetModelXML(), states[1]);
    D.RestoreRedo();
    D.RestoreRedo();
    EXPECT_EQ(D.GetModelXML(), states[3]);
    EXPECT_FALSE(D.CanRedo());

    D.RestoreUndo();
    {
        TDocumentEdit edit(D, QStringLiteral("Other"));
        // After the restores the old pointers are stale; states[2] has the table named T1, so it
        // is looked up by that name.
        D.DesignPages()->MainPage()->GetTableByName(QStringLiteral("T1"))->SetName(QStringLiteral("OTHER"));
        edit.Commit();
    }
    EXPECT_FALSE(D.CanRedo()) << "a new edit forgets the steps undone";
    // Calling redo with nothing to redo must leave both the model and the undo caption alone.
    D.RestoreRedo(); // nothing to redo: nothing changes
    EXPECT_EQ(D.UndoAction(), QStringLiteral("Other"));
}

// Copying clears the selection. Pasting selects the single new object, which gets its own ID and a
// name that starts with CUSTOMER but differs from it, and is placed 10 right and 10 down: (100,
// 50) becomes (110, 60).
TEST_F(Document, PasteGivesNewNamesIDsAndOffset) {
    TDesignPage* page = D.DesignPages()->MainPage();
    customer->SetBoundsRect(QRect(100, 50, 90, 60));
    page->Select(customer, true);
    D.CopyToClipboard();
    EXPECT_EQ(page->SelCount(), 0);
    ASSERT_TRUE(D.CanPaste());
    D.PasteFromClipboard();
    ASSERT_EQ(page->SelCount(), 1);
    TDesignObject* copy = page->GetSelectedObject();
    EXPECT_NE(copy, customer);
    EXPECT_NE(copy->ObjectID(), customer->ObjectID());
    EXPECT_NE(copy->GetName().compare(QStringLiteral("CUSTOMER"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(copy->GetName().startsWith(QStringLiteral("CUSTOMER")));
    EXPECT_EQ(copy->GetBoundsRect().topLeft(), QPoint(110, 60));
    EXPECT_EQ(D.UndoAction(), QStringLiteral("Paste"));
    D.RestoreUndo();
    // Undoing the paste leaves only the two fixture tables.
    EXPECT_EQ(D.DesignPages()->MainPage()->ObjectList().Count(), 2); // pages are rebuilt by the restore
}

// The diagram clipboard slot is filled with an unknown schema and then with SQLITE3, which differs
// from the document's POSTGRESQL9. Both pastes must throw before any undo step or model change.
TEST_F(Document, FailedPasteChangesNothing) {
    TClipboard& slot = Clipboard(TClipboardSlot::csDiagram);
    const QString before = D.GetModelXML();
    for (const char* schema : {"NOSUCHDB", "SQLITE3"}) {
        slot.Prepare(QString::fromLatin1(schema), QString());
        slot.XML = QStringLiteral("<ENTIVA>\r\n</ENTIVA>\r\n");
        EXPECT_THROW(D.PasteFromClipboard(), EntivaError) << schema;
        EXPECT_FALSE(D.CanUndo());
        EXPECT_EQ(D.GetModelXML(), before);
    }
    // Clearing the slot keeps the prepared contents from reaching later tests.
    slot.Clear();
}

// Setting the flag twice to the same value fires modifiedChanged only once. Setting it stamps the
// model's modification date with today.
TEST_F(Document, ModifiedFlagStampsTheModel) {
    int fired = 0;
    QObject::connect(&D, &TDbDesigner::modifiedChanged, [&] { ++fired; });
    // A date in 2000 makes the new stamp visible in the check below.
    D.Model()->FDateModified = QDateTime(QDate(2000, 1, 1), QTime());
    D.SetModified(true);
    D.SetModified(true);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(D.Model()->FDateModified.date(), QDate::currentDate());
}

// The first change after a load or a save stamps the model. An edit of named objects keeps that stamp
// beside its objects: undo gives the old one back with them, redo the new one, and a cancelled edit
// leaves it alone, so that the model's text is exactly what it was.
TEST_F(Document, AnEditOfNamedObjectsTakesItsModifiedStampBackWithIt) {
    const QDateTime old(QDate(2000, 1, 1), QTime());
    D.Model()->FDateModified = old;
    // The flag is cleared first so the next change counts as the first one after a save.
    D.SetModified(false);
    // The old date is set again after clearing the flag, so the baseline text holds the old stamp
    // whatever clearing did.
    D.Model()->FDateModified = old;
    const QString before = D.GetModelXML();
    {
        TDocumentEdit edit(D, QStringLiteral("Edit Table"), TEditScope::Objects);
        // In an Objects-scope edit the table is announced through WillChangeTable before its name
        // changes.
        D.WillChangeTable(*customer->TableData());
        customer->SetName(QStringLiteral("CLIENT"));
        edit.Commit();
    }
    EXPECT_EQ(D.Model()->FDateModified.date(), QDate::currentDate());
    const QString after = D.GetModelXML();
    D.RestoreUndo();
    EXPECT_EQ(D.Model()->FDateModified, old);
    EXPECT_EQ(D.GetModelXML(), before);
    D.RestoreRedo();
    EXPECT_EQ(D.GetModelXML(), after);
    // Undoing again and resetting flag and date brings the document back to the baseline, so the
    // cancelled edit can be compared with before.
    D.RestoreUndo();
    D.SetModified(false);
    D.Model()->FDateModified = old;
    {
        // Left without Commit, so the rename and any stamp must both roll back.
        TDocumentEdit cancelled(D, QStringLiteral("Edit Table"), TEditScope::Objects);
        D.WillChangeTable(*customer->TableData());
        customer->SetName(QStringLiteral("CLIENT"));
    }
    EXPECT_EQ(D.GetModelXML(), before);
}

// Every change goes through one edit: a commit is one undo step, one modified flag and one change
// notification however the work nests; an exception or an early leave puts the document back.
TEST_F(Document, EditsCommitOnceAndRollBackWhole) {
    int changes = 0;
    QObject::connect(&D, &TDbDesigner::changed, [&] { ++changes; });
    const QString before = D.GetModelXML();
    const std::int64_t customerSID = customer->SessionID(); // a rollback rebuilds the objects

    // The edit is still open when the exception leaves the block. Its destructor undoes the rename
    // and the new column, with no undo step, modified flag or change signal.
    EXPECT_THROW(
        {
            TDocumentEdit edit(D, QStringLiteral("Rename"));
            customer->SetName(QStringLiteral("CLIENT"));
            orders->TableData()->Columns()->CreateColumn(QStringLiteral("TOTAL"));
            throw EntivaError(QStringLiteral("refused"));
        },
        EntivaError);
    EXPECT_EQ(D.GetModelXML(), before);
    EXPECT_FALSE(D.CanUndo());
    EXPECT_FALSE(D.Modified());
    EXPECT_EQ(changes, 0);

    {
        TDocumentEdit edit(D, QStringLiteral("Rename"));
        D.DesignPages()->GetSessionObject(customerSID)->SetName(QStringLiteral("CLIENT"));
        {
            // A nested edit's commit does not add a step of its own; only the outer commit counts,
            // giving one undo step named Rename.
            TDocumentEdit inner(D, QStringLiteral("Inner"));
            inner.Commit();
        }
        edit.Commit();
    }
    EXPECT_EQ(D.UndoCount(), 1);
    EXPECT_EQ(D.UndoAction(), QStringLiteral("Rename"));
    EXPECT_TRUE(D.Modified());
    EXPECT_EQ(changes, 1);

    {
        TDocumentEdit nothing(D, QStringLiteral("Nothing"));
        // Discarding an edit that changed nothing adds no undo step.
        nothing.Discard();
    }
    EXPECT_EQ(D.UndoCount(), 1);
    D.RestoreUndo();
    // The restore by undo sends one more change notification, making two.
    EXPECT_EQ(changes, 2);
    EXPECT_NE(D.DesignPages()->MainPage()->GetTableByName(QStringLiteral("CUSTOMER")), nullptr);
}

// An identifier given by hand can run ahead of the document's counter: new objects skip it.
TEST_F(Document, NewObjectsSkipIdentifiersInUse) {
    // The new table's ID is pushed two past what it was given. If it got n, the counter's next
    // values are n+1 and then n+2, and n+2 is already in use.
    TDbTable* ahead = AddTable(QStringLiteral("AHEAD"), {QStringLiteral("ID")});
    ahead->SetObjectID(ahead->ObjectID() + 2);
    const TDesignObjectList& objects = D.DesignPages()->MainPage()->ObjectList();
    std::set<std::int64_t> ids;
    for (int i = 0; i < objects.Count(); ++i)
        ids.insert(objects.Item(i)->ObjectID());
    for (int i = 0; i < 4; ++i) {
        const std::int64_t id = AddTable(QStringLiteral("NEW%1").arg(i), {})->ObjectID();
        // insert(...).second is false when the ID was already in the set, meaning a duplicate was
        // handed out.
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
}
