// The compare window over a real SQLite database and against an archived revision, the side-by-side
// text view, and the Version Control window, on the offscreen platform.
#include "CompareWindowUtils.h"

#include "compare/gui/frmVersionControl.h"
#include "exchange/Archive.h"
#include "foundation/TextFile.h"
#include "model/TableObjects.h"
#include "ui/TextCompare.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

using namespace comparetest;
using namespace reversetest;

namespace {

// ---------------------------------------------------------------------------------------------------
// The text view

TEST(TextCompare, LayoutNumbers) {
    // An 8x16 cell, 800x600 pixels, 120 lines ("120" is 24 pixels wide).
    const TTextCompareLayout l = TTextCompareLayout::Compute(QSize(8, 16), QSize(800, 600), 24);
    // These expected values pin the computation for this cell size, view size and 24-pixel number
    // width; FOffset1 and FOffset2 are where the two panes begin.
    EXPECT_EQ(l.FGutterWidth, 44);
    EXPECT_EQ(l.FVisibleLines, 37);
    EXPECT_EQ(l.FCharsPerLine, 42);
    EXPECT_EQ(l.FOffset1, 48);
    EXPECT_EQ(l.FOffset2, 426);
    // A view narrower than its gutter shows no characters, never a negative count.
    EXPECT_EQ(TTextCompareLayout::Compute(QSize(8, 16), QSize(100, 600), 24).FCharsPerLine, 0);
    // A 10-pixel view, far narrower than the gutter, also clamps to zero columns.
    EXPECT_EQ(TTextCompareLayout::Compute(QSize(8, 16), QSize(10, 600), 24).FCharsPerLine, 0);
}

TEST(TextCompare, LinesPairedByPositionAndMarked) {
    TTextCompare view;
    view.resize(600, 300);
    // The left text has two leading blank lines, one holding spaces, and three real lines; the
    // right text has five lines, so five rows are shown.
    view.Execute(QStringLiteral("\n  \nselect a\nfrom t\nwhere x = 1"),
                 QStringLiteral("select a\nfrom t\nwhere x = 12\norder by a\nlimit 1"));
    ASSERT_EQ(view.LineCount(), 5); // leading blank lines are not shown
    EXPECT_EQ(view.Buf1().at(0), QStringLiteral("select a"));
    EXPECT_EQ(view.Buf1().at(2), QStringLiteral("where x = 1 ")); // padded to its partner's length
    // Row 3 exists only on the right ("order by a", 10 characters), so the left side is filled
    // with 10 spaces.
    EXPECT_EQ(view.Buf1().at(3), QString(10, u' '));
    // The longest line of either side is "where x = 12", 12 characters.
    EXPECT_EQ(view.LineLength(), 12);
    // Rows 0 and 1 are equal; row 2 differs by one character; rows 3 and 4 exist on one side only,
    // and so count as different.
    const bool marks[] = {false, false, true, true, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(view.LineDiffers(i), marks[i]) << i;
    // Two empty texts leave no rows at all.
    view.Execute(QString(), QString());
    EXPECT_EQ(view.LineCount(), 0);
}

// End goes to the last column that still fills the pane; a 100-pixel view shows nothing and survives.
TEST(TextCompare, EndAndNarrowViews) {
    TTextCompare view;
    view.resize(800, 300);
    // The view is shown and events processed so that its layout comes from a real size before keys
    // arrive.
    view.show();
    QApplication::processEvents();
    view.Execute(QString(200, u'a'), QString(200, u'b'));
    QTest::keyClick(&view, Qt::Key_End);
    // With 200 characters, End puts the first shown column at 200 minus the visible column count.
    EXPECT_EQ(view.TopLeft().x(), 200 - view.Layout().FCharsPerLine);
    QTest::keyClick(&view, Qt::Key_Right);
    // Right at the end column does not scroll further.
    EXPECT_EQ(view.TopLeft().x(), 200 - view.Layout().FCharsPerLine);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.TopLeft().x(), 0);
    view.resize(100, 300);
    QApplication::processEvents();
    EXPECT_EQ(view.Layout().FCharsPerLine, 0);
    QTest::keyClick(&view, Qt::Key_End);
    // With zero visible columns, End goes to 200 − 0 = 200; grab then checks that painting still
    // succeeds.
    EXPECT_EQ(view.TopLeft().x(), 200);
    EXPECT_FALSE(view.grab().isNull());
    view.resize(800, 300);
    QApplication::processEvents();
    EXPECT_EQ(view.TopLeft().x(), 200 - view.Layout().FCharsPerLine); // clamped again on growing
}

// ---------------------------------------------------------------------------------------------------
// The window over SQLite

class CompareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Model.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"));
        TGenerateDatabaseConfig options;
        options.SetOption(QStringLiteral("includeheaders"), false);
        TScripter scripter(Model, options);
        scripter.SelectPage(*Model.DesignPages()->MainPage());
        scripter.Generate();
        // sqlite3 with -bail stops at the first failing statement, so the test database holds
        // exactly the shop's CREATE script.
        RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), DatabaseFile}, scripter.CreateSQL());
        Connection = Connect(QStringLiteral("sqlite:") + DatabaseFile);
        // Every question is recorded and answered Yes, and every error message is collected, so
        // tests can assert on what was asked and that nothing failed.
        Prompts.Ask = [this](QWidget*, const QString& Question, bool) {
            Questions << Question;
            return TWindowPrompts::TAnswer::Yes;
        };
        Prompts.ShowError = [this](QWidget*, const QString& Message) { Errors << Message; };
    }

    // Three differences: a column only the model has, a column the database has otherwise, and a new
    // column in a second table.
    void ChangeModel() {
        Change(Model, [this] {
            Table(Model, "CUSTOMER").Columns()->CreateColumn(QStringLiteral("FAX"))->SetDataTypeDef("TEXT");
            Table(Model, "CUSTOMER").Columns()->ColumnByName(QStringLiteral("PHONE"))->SetRequired(true);
            Table(Model, "ORDERS").Columns()->CreateColumn(QStringLiteral("NOTE"))->SetDataTypeDef("TEXT");
        });
    }

    std::unique_ptr<TfrmCompareDiagram> Window() {
        auto window = std::make_unique<TfrmCompareDiagram>(Model, Canvas, QStringLiteral("shop"), Dir.path());
        // The prompt hooks are assigned from the fixture's Prompts, so questions and errors from
        // every window land in the same lists.
        window->Prompts = Prompts;
        // FConfirm records the question and returns ConfirmAnswer, letting a test choose between
        // OK and Cancel.
        window->FConfirm = [this](const QString& Question) {
            Questions << Question;
            return ConfirmAnswer;
        };
        // The window passes each comparison it builds to this hook, which refines it against the
        // test's model and live connection.
        window->RefineComparison = [this](TDatabaseComparison& C) { Refine(C, Model, *Connection); };
        return window;
    }

    // Dir is declared before DatabaseFile, and Model and Measurer before Canvas, because members
    // are initialized in declaration order and the later ones are built from the earlier.
    QTemporaryDir Dir;
    QString DatabaseFile = Dir.filePath(QStringLiteral("shop.db"));
    TDbDesigner Model{ShippedSchemas()};
    TQtTextMeasurer Measurer;
    TDesignerCanvas Canvas{Model, Measurer};
    // Connection stays empty until SetUp connects to the built database file.
    std::unique_ptr<TLiveSession> Connection;
    TWindowPrompts Prompts;
    QStringList Questions;
    QStringList Errors;
    bool ConfirmAnswer = true;
};

TEST_F(CompareWindow, DifferencesTicksAndTheAlterScript) {
    ChangeModel();
    auto window = Window();
    window->ExecuteDatabase(CompareWithDatabase(Model, *Connection));
    EXPECT_EQ(window->HeaderText(), QStringLiteral("3 difference(s) found..."));
    EXPECT_TRUE(window->UpdateModelButton()->isEnabled());
    // Column 3's heading names the other side of the comparison.
    EXPECT_EQ(window->CompareList()->headerItem()->text(3), QStringLiteral("Revision: Database"));
    QListWidget& list = *window->DifferenceList();
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("  Table Column <>  [ CUSTOMER.PHONE ]"));
    // The list shows PHONE first, marked "<>" because it exists on both sides but differs; FAX and
    // NOTE are marked ">" because only the model has them.
    EXPECT_EQ(Items(window->List()),
              (QStringList{"<>\tTable Column\tCUSTOMER.PHONE", ">\tTable Column\tCUSTOMER.FAX",
                           ">\tTable Column\tORDERS.NOTE"}));

    // Select All gives the engine's script of every difference, as entiva-cli compare --connect writes it.
    window->SelectAll(true);
    // An independent comparison with the same options and every entry checked must yield the same
    // script the window produces when all are selected.
    TReverseEngineeringConfig options = CompareOptions();
    TDatabaseComparison engine(Model, *Connection, ShippedSchemas(), {}, options, TFixedTextMeasurer());
    engine.List().CheckAll();
    QString expected;
    engine.List().GetAlterScript(expected);
    EXPECT_EQ(AlterScriptOf(*window), expected);

    // Find Object shows the row of the entry and its two texts side by side.
    list.setCurrentRow(1);
    // Row 1 of the difference list is FAX; Find Object selects its row in the compare tree and
    // loads its two texts into the text view.
    window->FindObject();
    QTreeWidgetItem* row = window->CompareList()->currentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0).trimmed(), QStringLiteral("FAX"));
    EXPECT_EQ(row->text(2), QStringLiteral(">"));
    EXPECT_EQ(window->TextView()->LineCount(), 1);
    EXPECT_TRUE(window->TextView()->LineDiffers(0));
    // The header's first section spans the gutter plus the frame, so the column headings line up
    // over the two panes.
    EXPECT_EQ(window->TextHeader()->sectionSize(0),
              window->TextView()->Layout().FGutterWidth + window->TextView()->frameWidth());
    window->resize(1100, 700);
    SavePicture(*window, QStringLiteral("compare_database"));

    // Two ticked, their script run on the database: compared again, only the third is left.
    window->SelectAll(false);
    Tick(list, {"CUSTOMER.FAX", "ORDERS.NOTE"});
    const QString script = AlterScriptOf(*window, QStringLiteral("compare_alter_script"));
    // FAX must be added, and PHONE, which was not ticked, must not appear in the script at all.
    EXPECT_TRUE(script.contains(QStringLiteral("ADD COLUMN \"FAX\""))) << script.toStdString();
    EXPECT_FALSE(script.contains(QStringLiteral("PHONE"))) << script.toStdString();
    RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), DatabaseFile}, script);
    auto again = Window();
    again->ExecuteDatabase(CompareWithDatabase(Model, *Connection));
    // After the script runs, a new comparison leaves only the unticked PHONE difference.
    EXPECT_EQ(Items(again->List()), QStringList{"<>\tTable Column\tCUSTOMER.PHONE"});
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// Cancel changes nothing; OK is one undo step, and the lists are built anew from the updated model
// before anything touches them.
TEST_F(CompareWindow, UpdateModel) {
    ChangeModel();
    auto window = Window();
    window->ExecuteDatabase(CompareWithDatabase(Model, *Connection));
    window->SelectAll(true);
    const QString before = Model.GetModelXML();
    // The first UpdateModel is answered Cancel: one question is asked, and the model XML and the
    // difference count stay unchanged.
    ConfirmAnswer = false;
    window->UpdateModel();
    EXPECT_EQ(Questions, QStringList{"Update model?"});
    EXPECT_EQ(Model.GetModelXML(), before);
    EXPECT_EQ(window->HeaderText(), QStringLiteral("3 difference(s) found..."));

    ConfirmAnswer = true;
    window->UpdateModel();
    // OK records the whole update as a single undo step named "Update Model".
    EXPECT_EQ(Model.UndoAction(), QStringLiteral("Update Model"));
    EXPECT_EQ(window->HeaderText(), QStringLiteral("0 difference(s) found..."));
    EXPECT_EQ(window->DifferenceList()->count(), 0);
    // The model took the database's side, so FAX, which the database lacks, is gone from the
    // model.
    EXPECT_EQ(Table(Model, "CUSTOMER").Columns()->ColumnByName(QStringLiteral("FAX")), nullptr);
    window->SelectAll(true);
    EXPECT_TRUE(AlterScriptOf(*window).trimmed().isEmpty());
    // Each row is selected and events processed, so any selection handler runs against the lists
    // rebuilt from the updated model.
    for (int i = 0; i < window->CompareList()->topLevelItemCount(); ++i) {
        window->CompareList()->setCurrentItem(window->CompareList()->topLevelItem(i));
        QApplication::processEvents();
    }
    // A single undo brings back the exact XML from before the update.
    Model.RestoreUndo();
    EXPECT_EQ(Model.GetModelXML(), before);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A revision: domains compared, no Update Model, and a CR LF trigger body shown on one line as #13#10
// and in the text view line by line as it is.
TEST_F(CompareWindow, RevisionWithALineBrokenTrigger) {
    TTrigger* trigger = nullptr;
    const TObjectDataList& tables = *Model.TableDataList();
    // The first table that has any trigger supplies the trigger; the loop ends as soon as one is
    // found.
    for (int i = 0; i < tables.Count() && !trigger; ++i)
        if (static_cast<TTableData*>(tables.Item(i))->Triggers()->Count() > 0)
            trigger = static_cast<TTableData*>(tables.Item(i))->Triggers()->Item(0);
    ASSERT_NE(trigger, nullptr);
    // The archive is taken before the edit, so the revision holds the original trigger body.
    const std::unique_ptr<TArchive> entry = ArchiveOf(Model);
    QString body = trigger->FCode;
    // Line breaks are made LF first and then CR LF, so breaks that were already CR LF do not
    // become CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    body += QStringLiteral("\r\n-- checked");
    Change(Model, [&] { trigger->FCode = body; });

    auto revision = std::make_unique<TDbDesigner>(ShippedSchemas());
    LoadRevision(*revision, *entry);
    auto window = Window();
    // The window takes ownership of the revision; a revision comparison offers no Update Model.
    window->ExecuteRevision(std::move(revision), QStringLiteral("Revision: 1.0 [12/14/26]"));
    EXPECT_FALSE(window->UpdateModelButton()->isEnabled());
    EXPECT_EQ(window->HeaderText(), QStringLiteral("1 difference(s) found..."));
    EXPECT_EQ(window->CompareList()->headerItem()->text(3), QStringLiteral("Revision: 1.0 [12/14/26]"));
    EXPECT_EQ(window->CompareList()->topLevelItem(0)->text(0), QStringLiteral("Domains"));
    // Domains heads the tree, and "--- NONE ---" follows it as the second row.
    EXPECT_EQ(window->CompareList()->topLevelItem(1)->text(0).trimmed(), QStringLiteral("--- NONE ---"));
    window->DifferenceList()->setCurrentRow(0);
    window->FindObject();
    QTreeWidgetItem* row = window->CompareList()->currentItem();
    ASSERT_NE(row, nullptr);
    // In the one-line tree cell, the CR LF breaks are written out as #13#10 and no real line break
    // remains.
    EXPECT_TRUE(row->text(1).contains(QStringLiteral("#13#10-- checked"))) << row->text(1).toStdString();
    EXPECT_FALSE(row->text(1).contains(u'\n'));
    const QStringList lines = window->TextView()->Buf1();
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("-- checked"));
    // The text view splits the body on its real breaks, with no CR left and no #13 written out.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u'\r') || line.contains(QStringLiteral("#13")));
    // With Update Model not offered, the call asks nothing and changes nothing.
    window->UpdateModel(); // not offered: nothing happens
    EXPECT_TRUE(Questions.isEmpty());
    SavePicture(*window, QStringLiteral("compare_revision"));
}

// ---------------------------------------------------------------------------------------------------
// Version Control

class VersionControl : public CompareWindow {
protected:
    void SetUp() override {
        CompareWindow::SetUp();
        // The model is saved and marked unmodified, so a later Modified result shows what
        // archiving itself did.
        Model.SaveToFile(ModelFile);
        Model.SetFileName(ModelFile);
        Model.SetModified(false);
    }

    std::unique_ptr<TfrmVersionControl> Window() {
        auto window = std::make_unique<TfrmVersionControl>(Model, Canvas, ShippedSchemas(),
                                                           QStringLiteral("shop"), Dir.path());
        window->Prompts = Prompts;
        // EditVersion takes the next label from Labels, sets a description built from it, and
        // consumes it; with Labels empty it returns false, which the window treats as Cancel.
        window->EditVersion = [this](TArchive& Entry) {
            if (Labels.empty()) return false;
            Entry.FVersion = Labels.front();
            Entry.FDescription = QStringLiteral("about ") + Labels.front();
            Labels.pop_front();
            return true;
        };
        return window;
    }

    QString ModelFile = Dir.filePath(QStringLiteral("shop.ntm"));
    QString ArchiveFile = Dir.filePath(QStringLiteral("shop.nta"));
    std::deque<QString> Labels;
};

TEST_F(VersionControl, ArchiveDeleteCompareRestore) {
    auto window = Window();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(window->ArchiveFile(), ArchiveFile);
    Labels = {"1.0", "1.1", "1.2"};
    for (int i = 0; i < 3; ++i)
        window->ArchiveVersion();
    Labels = {};
    window->ArchiveVersion(); // Cancel in Version Properties adds nothing
    ASSERT_EQ(window->VersionList()->topLevelItemCount(), 3);
    // The newest archive, 1.2, becomes the current item; the list runs oldest first, so item 0 is
    // 1.0.
    EXPECT_EQ(window->VersionList()->currentItem()->text(1), QStringLiteral("1.2"));
    EXPECT_EQ(window->VersionList()->topLevelItem(0)->text(2), QStringLiteral("about 1.0"));
    // Archiving marks the model modified.
    EXPECT_TRUE(Model.Modified());
    TArchiveList onDisk(QStringLiteral("SQLITE3"));
    onDisk.LoadFromFile(ArchiveFile);
    EXPECT_EQ(onDisk.Count(), 3);

    window->VersionList()->setCurrentItem(window->VersionList()->topLevelItem(1));
    // Deleting the middle entry asks for confirmation first; the current item then moves to item
    // 0, which is 1.0.
    window->DeleteSelected();
    EXPECT_EQ(Questions.last(), QStringLiteral("Delete archive \"1.1\"? This can not be undone."));
    ASSERT_EQ(window->VersionList()->topLevelItemCount(), 2);
    EXPECT_EQ(window->VersionList()->currentItem(), window->VersionList()->topLevelItem(0));
    window->resize(640, 380);
    SavePicture(*window, QStringLiteral("version_control"));

    // After a column change the revision differs by exactly that column.
    Change(Model, [this] { Table(Model, "CUSTOMER").Columns()->ColumnByName("PHONE")->SetRequired(true); });
    int compared = -1;
    // ShowCompare receives the compare window built for the current archive, 1.0, so the test can
    // inspect it.
    window->ShowCompare = [&](TfrmCompareDiagram& Compare) {
        compared = Compare.List().Count();
        EXPECT_FALSE(Compare.UpdateModelButton()->isEnabled());
        EXPECT_TRUE(
            Compare.CompareList()->headerItem()->text(3).startsWith(QStringLiteral("Revision: 1.0 [")));
    };
    window->CompareSelected();
    EXPECT_EQ(compared, 1);

    const QString changed = Model.GetModelXML();
    // Restoring asks first, closes the dialog as Accepted, and records one undo step, bringing
    // back PHONE as not required.
    window->RestoreSelected();
    EXPECT_EQ(Questions.last(), QStringLiteral("Restore archive \"1.0\"?"));
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(Model.UndoAction(), QStringLiteral("Restore Version"));
    EXPECT_FALSE(Table(Model, "CUSTOMER").Columns()->ColumnByName("PHONE")->Required());
    Model.RestoreUndo();
    EXPECT_EQ(Model.GetModelXML(), changed);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();

    // Save As takes the archive along.
    const QString other = Dir.filePath(QStringLiteral("copy.ntm"));
    // Saving under a new name writes copy.nta with the same bytes as the original archive.
    Model.SaveToFile(other);
    EXPECT_EQ(ReadFileBytes(Dir.filePath(QStringLiteral("copy.nta"))), ReadFileBytes(ArchiveFile));
}

// A damaged archive keeps the window shut; one of another system is shown as such and never written.
TEST_F(VersionControl, DamagedAndForeignArchives) {
    // A short byte string that is not a valid archive is written, so Load fails and reports
    // exactly one "damaged" error.
    WriteBytesFile(ArchiveFile, QByteArray::fromHex("95f1510501000000070000005351"));
    auto damaged = Window();
    EXPECT_FALSE(damaged->Load());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.front().contains(QStringLiteral("The archive is damaged")))
        << Errors.front().toStdString();

    // An archive written for POSTGRESQL9 loads, but the notice names that system and no versions
    // are listed.
    TArchiveList foreign(QStringLiteral("POSTGRESQL9"));
    foreign.Add(ArchiveOf(Model));
    foreign.SaveToFile(ArchiveFile);
    const QByteArray bytes = ReadFileBytes(ArchiveFile);
    auto window = Window();
    ASSERT_TRUE(window->Load());
    EXPECT_TRUE(window->Notice()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Notice()->text().contains(QStringLiteral("POSTGRESQL9")));
    EXPECT_EQ(window->VersionList()->topLevelItemCount(), 0);
    Labels = {"2.0"};
    // Archiving into the other system's archive is refused: the file's bytes and the model's
    // unmodified state are both unchanged.
    window->ArchiveVersion();
    EXPECT_EQ(ReadFileBytes(ArchiveFile), bytes);
    EXPECT_FALSE(Model.Modified());
}

TEST(VersionEditor, LabelIsRequired) {
    TArchive entry;
    TfrmVersionEditor editor(entry);
    editor.show();
    editor.DescriptionEdit()->setPlainText(QStringLiteral("first cut"));
    // Accepting with an empty label shows the message and keeps the editor open.
    editor.accept();
    EXPECT_EQ(editor.Message(), QStringLiteral("Version label is required"));
    EXPECT_TRUE(editor.isVisible());
    editor.LabelEdit()->setText(QStringLiteral(" 1.0 "));
    SavePicture(editor, QStringLiteral("version_properties"));
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // The label " 1.0 " is stored trimmed as "1.0".
    EXPECT_EQ(entry.FVersion, QStringLiteral("1.0"));
    EXPECT_EQ(entry.FDescription, QStringLiteral("first cut"));
}

} // namespace
