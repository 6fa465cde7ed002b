// The main window's document life: new, open, modify, save, close with and without saving, reload,
// the recent and desktop lists, the commands' captions and states, and the tool windows.
#include "AppTestUtils.h"

#include "app/CommentWindow.h"
#include "app/ObjectBrowser.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/CanvasWidget.h"
#include "foundation/TextFile.h"
#include "model/Model.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDockWidget>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>

namespace {

// Returns the captions of all document tabs from left to right.
QStringList TabCaptions(const TfrmMain& Main) {
    QStringList captions;
    for (int i = 0; i < Main.DocumentTabs()->count(); ++i)
        captions << Main.DocumentTabs()->tabText(i);
    return captions;
}

// A change through a command: the model's relationship captions toggled.
void Modify(TfrmMain& Main) {
    // Triggering this command makes one undoable change to the current designer's model; the tests
    // use it to mark a document modified and to see whether a save reached the file.
    Main.Action(QStringLiteral("actShowRelCaption"))->trigger();
}

bool SavedCaptionOption(const QString& FileName) {
    // Loads FileName into a fresh document outside the window, so the value read is what the file
    // holds and not what is open.
    TDbDesigner d(SchemaRegistry());
    d.LoadFromFile(FileName);
    return d.Model()->FShowRelCaption;
}

} // namespace

TEST_F(AppTest, NewDocumentsTakeTheSmallestFreeNumberAndAreModifiedAtOnce) {
    // Only the close of the first document below uses this answer; the two "New Model" questions
    // are the database choice, which comes from Prompts and gives SQLITE3 here.
    Prompts.Answers = {TAnswer::No};
    TfrmDesigner* first = Main->NewDocument();
    TfrmDesigner* second = Main->NewDocument();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Prompts.Questions, QStringList({QStringLiteral("New Model"), QStringLiteral("New Model")}));
    EXPECT_EQ(TabCaptions(*Main),
              QStringList({QStringLiteral("New Model 1"), QStringLiteral("New Model 2")}));
    // The title follows the document made last, which is the active one.
    EXPECT_EQ(Main->windowTitle(), QStringLiteral("New Model 2 - Entiva 6"));
    // A new document counts as modified from the start, which is why closing it asks about saving.
    EXPECT_TRUE(first->Modified());
    EXPECT_EQ(first->Document().Schema()->FSchemaId, QStringLiteral("SQLITE3"));

    ASSERT_TRUE(Main->CloseDesigner(first)); // "Save changes?" No
    EXPECT_EQ(Prompts.Questions.last(), QStringLiteral("Save changes to \"New Model 1\"?"));
    // Closing "New Model 1" frees number 1, so the next new document takes it instead of 3.
    EXPECT_EQ(Main->NewDocument()->DesignID(), QStringLiteral("New Model 1"));

    // A configured default database asks nothing; cancelling the dialog creates nothing.
    Config->DefaultDBMS = QStringLiteral("POSTGRESQL9");
    // The question count is kept to show that a configured default database adds no question.
    const qsizetype asked = Prompts.Questions.size();
    EXPECT_EQ(Main->NewDocument()->Document().Schema()->FSchemaId, QStringLiteral("POSTGRESQL9"));
    Config->DefaultDBMS.clear();
    Prompts.Schema.reset();
    // With no default and no schema chosen the dialog counts as cancelled: the call gives nullptr,
    // one question is added and the three designers (New Model 2, the reused 1 and the POSTGRESQL9
    // one) remain.
    EXPECT_EQ(Main->NewDocument(), nullptr);
    EXPECT_EQ(Prompts.Questions.size(), asked + 1);
    EXPECT_EQ(Main->Designers().size(), 3);
}

TEST_F(AppTest, OpenModifySaveCloseAndReopenFromTheRecentList) {
    const QString file = Example();
    TfrmDesigner* d = Main->OpenFile(file);
    ASSERT_TRUE(d);
    // Opening an existing file asks nothing, unlike making a new document.
    EXPECT_TRUE(Prompts.Questions.isEmpty());
    EXPECT_EQ(Main->windowTitle(), QStringLiteral("shop_SQLITE3 - Entiva 6"));
    EXPECT_EQ(TabCaptions(*Main), QStringList(QStringLiteral("shop_SQLITE3")));
    // Status panel 3 shows the connection state and panel 4 the file path.
    EXPECT_EQ(Main->StatusText(3), QStringLiteral(" Not connected..."));
    EXPECT_EQ(Main->StatusText(4), file);
    // A freshly opened file is unmodified and has nothing to undo.
    EXPECT_FALSE(d->Modified());
    EXPECT_FALSE(Main->Action(QStringLiteral("actEditUndo"))->isEnabled());

    const bool before = d->Document().Model()->FShowRelCaption;
    Modify(*Main);
    EXPECT_TRUE(d->Modified());
    // The Undo caption names the step it would take back, after the "&Undo " mnemonic prefix.
    EXPECT_EQ(Main->Action(QStringLiteral("actEditUndo"))->text(),
              QStringLiteral("&Undo Change model properties"));
    EXPECT_EQ(Main->Action(QStringLiteral("actShowRelCaption"))->isChecked(), !before);
    // Undo, then Redo (Ctrl+Y or Ctrl+Shift+Z) takes the change again.
    QAction* redo = Main->Action(QStringLiteral("actEditRedo"));
    // Redo stays disabled until something has been undone.
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    Main->Action(QStringLiteral("actEditUndo"))->trigger();
    EXPECT_EQ(d->Document().Model()->FShowRelCaption, before);
    ASSERT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("&Redo Change model properties"));
    redo->trigger();
    EXPECT_EQ(d->Document().Model()->FShowRelCaption, !before);
    // After the redo there is nothing left to redo, so the command is disabled again.
    EXPECT_FALSE(redo->isEnabled());

    Main->Action(QStringLiteral("actFileSave"))->trigger();
    // Save clears the modified flag, and reading the file back proves the toggled option reached
    // disk.
    EXPECT_FALSE(d->Modified());
    EXPECT_EQ(SavedCaptionOption(file), !before);
    EXPECT_TRUE(Prompts.Errors.isEmpty());
    // Save stays offered on an unmodified model, and writes it again when its file went away.
    ASSERT_TRUE(Main->Action(QStringLiteral("actFileSave"))->isEnabled());
    QFile::remove(file);
    // The file was deleted while the document was unmodified; Save must still write it, so it
    // cannot be skipped for an unmodified model.
    Main->Action(QStringLiteral("actFileSave"))->trigger();
    EXPECT_EQ(SavedCaptionOption(file), !before);

    Main->Action(QStringLiteral("actFileClose"))->trigger(); // unmodified: no question
    EXPECT_TRUE(Main->Designers().isEmpty());
    // The closed file becomes the first recent file.
    EXPECT_EQ(Config->RecentFiles().value(0), file);
    QAction* recent = Main->Action(QStringLiteral("actRecent0"));
    EXPECT_TRUE(recent->isVisible() && recent->isEnabled());
    // The menu entry's text may carry a prefix; only its end, the file name, is checked.
    EXPECT_TRUE(recent->text().endsWith(QStringLiteral("shop_SQLITE3.ntm")));
    recent->trigger();
    ASSERT_EQ(Main->Designers().size(), 1);
    // Once reopened, the file leaves the recent list, so open documents are not listed as recent.
    EXPECT_FALSE(Config->RecentFiles().contains(file));
    EXPECT_EQ(Main->CurrentDesigner()->Document().Model()->FShowRelCaption, !before);
}

TEST_F(AppTest, ClosingAModifiedDocumentAsksAndKeepsEveryAnswer) {
    const QString file = Example();
    const QByteArray original = ReadFileBytes(file);
    // Each case holds the answer to "Save changes?", whether the designer must then be closed, and
    // whether the file's bytes must differ from the original afterwards.
    struct TCase {
        TAnswer Answer;
        bool Closed;
        bool Saved;
    };
    // The order matters: Cancel leaves the document open and modified for the No case; No closes
    // it unsaved, so the Yes case reopens the unchanged file and modifies it again.
    for (const TCase& c : {TCase{TAnswer::Cancel, false, false}, TCase{TAnswer::No, true, false},
                           TCase{TAnswer::Yes, true, true}}) {
        SCOPED_TRACE(int(c.Answer));
        // Reuses the designer a previous case left open, otherwise opens the file again.
        TfrmDesigner* d = Main->CurrentDesigner() ? Main->CurrentDesigner() : Main->OpenFile(file);
        ASSERT_TRUE(d);
        // Toggling an already modified document again would put the option back to its first
        // value, so it is changed only once per opening.
        if (!d->Modified()) Modify(*Main);
        Prompts.Answers = {c.Answer};
        EXPECT_EQ(Main->CloseDesigner(d), c.Closed);
        EXPECT_EQ(Main->Designers().size(), c.Closed ? 0 : 1);
        // Only Yes writes the file; Cancel and No leave it byte for byte as it was.
        EXPECT_EQ(ReadFileBytes(file) != original, c.Saved);
    }
}

TEST_F(AppTest, SavingANewDocumentAsksForItsNameAndACancelKeepsItModified) {
    TfrmDesigner* d = Main->NewDocument();
    ASSERT_TRUE(d);
    // Prompts.SaveNames is still empty, so no name comes back from the dialog.
    EXPECT_FALSE(Main->SaveDesigner(d)); // the save dialog cancelled
    // Declining the name leaves the document modified and shows no error message.
    EXPECT_TRUE(d->Modified());
    ASSERT_EQ(Prompts.SaveTitles.size(), 1);
    // The dialog title names the document and ends with a suggested path whose last part is the
    // document's name.
    EXPECT_TRUE(Prompts.SaveTitles[0].startsWith(QStringLiteral("Save \"New Model 1\" as... | ")));
    EXPECT_TRUE(Prompts.SaveTitles[0].endsWith(QStringLiteral("/New Model 1")));
    EXPECT_TRUE(Prompts.Errors.isEmpty());

    const QString target = Dir.filePath(QStringLiteral("mine.ntm"));
    // The next save dialog answers with target; afterwards the tab shows the file's base name
    // without the extension.
    Prompts.SaveNames = {target};
    EXPECT_TRUE(Main->SaveDesigner(d));
    EXPECT_FALSE(d->Modified());
    EXPECT_EQ(d->FileName(), target);
    EXPECT_EQ(TabCaptions(*Main), QStringList(QStringLiteral("mine")));
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(AppTest, AFailedSaveSaysWhyAndKeepsTheDocumentOpenAndModified) {
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_TRUE(d);
    Modify(*Main);
    // A file name inside a folder that is a file cannot be written, not even by root.
    const QString blocked = Dir.filePath(QStringLiteral("shop_SQLITE3.ntm/inside.ntm"));
    // The name points below the example file itself, so the write cannot succeed.
    d->SetFileName(blocked);
    EXPECT_FALSE(Main->SaveDesigner(d));
    // Exactly one error, and it names the file that could not be written.
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].contains(QStringLiteral("inside.ntm"))) << Prompts.Errors[0].toStdString();
    EXPECT_TRUE(d->Modified());

    Prompts.Answers = {TAnswer::Yes}; // "Save changes?" Yes, and the save fails
    // A Yes whose save fails must not close, so the changes are not lost.
    EXPECT_FALSE(Main->CloseDesigner(d));
    EXPECT_EQ(Main->Designers().size(), 1);
    EXPECT_TRUE(d->Modified());
}

TEST_F(AppTest, AFailedLoadLeavesNoTabAndAFailedReloadKeepsTheOpenDocument) {
    const QString broken = Dir.filePath(QStringLiteral("broken.ntm"));
    // A truncated model file: the open fails with one error and creates no tab.
    WriteTextFile(broken, QStringLiteral("<ENTIVA><VERSION>20</VERSION><MODEL"));
    EXPECT_EQ(Main->OpenFile(broken), nullptr);
    EXPECT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Main->Designers().isEmpty());

    const QString file = Example();
    TfrmDesigner* d = Main->OpenFile(file);
    ASSERT_TRUE(d);
    Modify(*Main);
    // Snapshot used to prove the failed reload below leaves the open model untouched.
    const QString xml = d->Document().GetModelXML();

    // Opening it again asks; No leaves it as it is.
    Prompts.Answers = {TAnswer::No};
    // Opening a path that is already open asks to reload; No gives nullptr and keeps the open
    // document modified.
    EXPECT_EQ(Main->OpenFile(file), nullptr);
    EXPECT_EQ(Prompts.Questions.last(),
              QStringLiteral("Model already exists, reload and discard any changes?"));
    EXPECT_TRUE(d->Modified());

    // Yes on a file that became unreadable: the error, and the open document unchanged.
    WriteTextFile(file, QStringLiteral("<ENTIVA><VERSION>20</VERSION><MODEL"));
    Prompts.Answers = {TAnswer::Yes};
    // The failed reload gives nullptr, adds the second error and keeps the very same designer with
    // its model XML.
    EXPECT_EQ(Main->OpenFile(file), nullptr);
    EXPECT_EQ(Prompts.Errors.size(), 2);
    ASSERT_EQ(Main->Designers().size(), 1);
    EXPECT_EQ(Main->Designers()[0], d);
    EXPECT_TRUE(d->Modified());
    EXPECT_EQ(d->Document().GetModelXML(), xml);

    // Yes on a readable file: its content replaces the changes.
    QFile::remove(file);
    // Calling Example() again writes a readable copy at the same path, which the open below relies
    // on.
    Example();
    Prompts.Answers = {TAnswer::Yes};
    // A reload returns the existing designer rather than a new one, now unmodified.
    EXPECT_EQ(Main->OpenFile(file), d);
    EXPECT_FALSE(d->Modified());
    EXPECT_EQ(Main->Designers().size(), 1);
}

TEST_F(AppTest, PathsAreComparedExactly) {
    // Two files whose names differ only in case are two documents.
    const QString lower = Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("shop"));
    const QString upper = Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("SHOP"));
    ASSERT_TRUE(Main->OpenFile(lower));
    ASSERT_TRUE(Main->OpenFile(upper));
    // No question on the second open shows that the two paths count as different documents.
    EXPECT_TRUE(Prompts.Questions.isEmpty());
    EXPECT_EQ(TabCaptions(*Main), QStringList({QStringLiteral("shop"), QStringLiteral("SHOP")}));
    // The same file through another spelling of its path is the same document.
    Prompts.Answers = {TAnswer::No};
    // The "/./" spelling names shop.ntm again, so the one question is the reload question,
    // answered No.
    Main->OpenFile(Dir.path() + QStringLiteral("/./shop.ntm"));
    EXPECT_EQ(Prompts.Questions.size(), 1);
}

TEST_F(AppTest, CloseAllAsksOnceAndAFailedSaveClosesNothing) {
    TfrmDesigner* a = Main->OpenFile(Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("a")));
    TfrmDesigner* b = Main->OpenFile(Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("b")));
    ASSERT_TRUE(a && b);
    // Modify acts on the current designer, so each one is activated first to change both.
    for (TfrmDesigner* d : {a, b}) {
        Main->ActivateDesigner(d);
        Modify(*Main);
    }
    // The question below shows a's new base name "cannot", so the question uses each file's base
    // name.
    a->SetFileName(Dir.filePath(QStringLiteral("a.ntm/cannot.ntm")));
    Prompts.Answers = {TAnswer::Yes};
    // One combined question covers all modified documents; Yes tries to save, a's save fails, and
    // CloseAll closes nothing, b included.
    EXPECT_FALSE(Main->CloseAll());
    EXPECT_EQ(Prompts.Questions, QStringList(QStringLiteral("Save changes to \"cannot\" and \"b\"?")));
    EXPECT_EQ(Main->Designers().size(), 2);

    // No discards all changes: a second question, and both designers close.
    Prompts.Answers = {TAnswer::No};
    EXPECT_TRUE(Main->CloseAll());
    EXPECT_TRUE(Main->Designers().isEmpty());
    EXPECT_EQ(Prompts.Questions.size(), 2);
}

TEST_F(AppTest, QuittingWithUntouchedModelsAsksNothingAndKeepsTheDesktop) {
    const QString a = Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("a"));
    const QString b = Example(QStringLiteral("shop_POSTGRESQL9"), QStringLiteral("b"));
    Main->OpenFiles({a, b});
    QCloseEvent close;
    // Sending the close event directly goes through the same path as quitting; accepted means the
    // window may close.
    QApplication::sendEvent(Main.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_TRUE(Prompts.Questions.isEmpty());
    // Untouched documents ask nothing, and their paths are kept as the desktop list in the order
    // they were opened.
    EXPECT_EQ(Config->DesktopFiles, QStringList({a, b}));

    // The next start reopens them in order, skipping one that is gone, and shows the first.
    QFile::remove(a);
    // A new main window over the same configuration acts as the next start.
    Main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts);
    Main->ReloadDesktop();
    // a was removed before the start, so only b reopens and becomes current.
    EXPECT_EQ(TabCaptions(*Main), QStringList(QStringLiteral("b")));
    EXPECT_EQ(Main->CurrentDesigner()->FileName(), b);
}

TEST_F(AppTest, QuittingIsRefusedWhileTheUserCancels) {
    ASSERT_TRUE(Main->NewDocument());
    // The new document is modified from creation, so quitting asks; Cancel rejects the close event
    // and keeps it.
    Prompts.Answers = {TAnswer::Cancel};
    QCloseEvent close;
    QApplication::sendEvent(Main.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(Main->Designers().size(), 1);
}

TEST_F(AppTest, TheRecentListKeepsFiveNewestFirstAndSkipsMissingFiles) {
    QStringList files;
    // Seven open-and-close rounds; each close puts its file first in the recent list.
    for (int i = 0; i < 7; ++i) {
        files << Example(QStringLiteral("shop_SQLITE3"), QStringLiteral("m%1").arg(i));
        ASSERT_TRUE(Main->OpenFile(files.last()));
        ASSERT_TRUE(Main->CloseDesigner(Main->CurrentDesigner()));
    }
    // Only the five newest are kept, newest first: m6 to m2, with m0 and m1 dropped.
    EXPECT_EQ(Config->RecentFiles(), QStringList({files[6], files[5], files[4], files[3], files[2]}));
    // A file that went missing is not listed again and its menu entry is disabled.
    QFile::remove(files[5]);
    // m6 leaves the list while open, so the removed m5 moves to actRecent0, whose entry is then
    // disabled.
    Main->OpenFile(files[6]);
    EXPECT_FALSE(Main->Action(QStringLiteral("actRecent0"))->isEnabled());
    Main->CloseAll();
    // Closing m6 puts it first again.
    EXPECT_EQ(Config->RecentFiles().value(0), files[6]);
    // Only five recent commands exist, actRecent0 to actRecent4.
    EXPECT_FALSE(Main->Action(QStringLiteral("actRecent5")));
    SavePicture(*Main, QStringLiteral("app_workspace")); // the recent files as links
}

TEST_F(AppTest, CommandsCarryTheirCaptionsShortcutsAndStates) {
    // Name is the action's object name, Text its caption with mnemonic, Key its first shortcut
    // (empty when it has none), WithoutDocument whether it is enabled while no document is open.
    struct TCommand {
        const char* Name;
        const char* Text;
        QKeySequence Key;
        bool WithoutDocument;
    };
    const TCommand commands[] = {
        {"actFileNew", "&New", QKeySequence(QStringLiteral("Ctrl+N")), true},
        {"actFileOpen", "&Open...", QKeySequence(QStringLiteral("Ctrl+O")), true},
        {"actFileSave", "&Save", QKeySequence(QStringLiteral("Ctrl+S")), false},
        {"actFileSaveAs", "Save &As...", QKeySequence(), false},
        {"actFileClose", "&Close", QKeySequence(QStringLiteral("Ctrl+F4")), false},
        {"actFileCloseAll", "C&lose All", QKeySequence(), false},
        {"actFileExit", "&Exit", QKeySequence(QStringLiteral("Ctrl+Q")), true},
        {"actEditSelectAll", "Select &All", QKeySequence(QStringLiteral("Ctrl+A")), false},
        {"actEditDelete", "&Delete", QKeySequence(Qt::Key_Delete), false},
        {"actViewNavigator", "Model &Navigator", QKeySequence(), true},
        {"actViewObjectBrowser", "&Object Browser", QKeySequence(), true},
        {"actViewCommentWindow", "&Comment Window", QKeySequence(), true},
        {"actZoomIn", "Zoom &In", QKeySequence(QStringLiteral("Ctrl+I")), false},
        {"actZoomOut", "Zoom &Out", QKeySequence(QStringLiteral("Ctrl+U")), false},
        {"actZoomFit", "Zoom to Fit", QKeySequence(QStringLiteral("Shift+F9")), false},
        {"actZoom100", "&Back to 100%", QKeySequence(QStringLiteral("Shift+F10")), false},
        {"actPageList", "Page-List", QKeySequence(QStringLiteral("Ctrl+L")), false},
        {"actTodoList", "To-Do List...", QKeySequence(QStringLiteral("Ctrl+T")), false},
        {"actPageProperties", "Page Properties...", QKeySequence(QStringLiteral("Ctrl+F3")), false},
        {"actStyleManager", "Style Manager...", QKeySequence(Qt::Key_F4), true},
        {"actEditAlign", "&Align...", QKeySequence(), false},
        {"actEditResize", "&Resize...", QKeySequence(), false},
        {"actHelpIndex", "Help &Index...", QKeySequence(Qt::Key_F1), true},
    };
    for (const TCommand& c : commands) {
        SCOPED_TRACE(c.Name);
        QAction* a = Main->Action(QString::fromLatin1(c.Name));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromLatin1(c.Text));
        // shortcut() gives only the first shortcut, so commands with a second key are checked on
        // the first one only.
        EXPECT_EQ(a->shortcut(), c.Key);
        EXPECT_EQ(a->isEnabled(), c.WithoutDocument);
    }
    // The zoom box is disabled with no document and offers 14 steps from 300% down to 10%.
    EXPECT_FALSE(Main->ZoomBox()->isEnabled());
    EXPECT_EQ(Main->ZoomBox()->count(), 14);
    EXPECT_EQ(Main->ZoomBox()->itemText(0), QStringLiteral("300%"));
    EXPECT_EQ(Main->ZoomBox()->itemText(13), QStringLiteral("10%"));

    ASSERT_TRUE(Main->OpenFile(Example()));
    EXPECT_TRUE(Main->Action(QStringLiteral("actFileClose"))->isEnabled());
    EXPECT_EQ(Main->ZoomBox()->currentText(), QStringLiteral("100%"));
    Main->Action(QStringLiteral("actZoomIn"))->trigger();
    // Zoom In moves to the next larger step, here from 100% to 150%.
    EXPECT_EQ(Main->ZoomBox()->currentText(), QStringLiteral("150%"));
    // Holds when actNotation1 is checked or the model uses another notation, so the check does not
    // depend on the example's notation.
    EXPECT_TRUE(Main->Action(QStringLiteral("actNotation1"))->isChecked() ||
                Main->CurrentDesigner()->Document().Model()->FNotation != TNotation::Crowsfeet);
    Main->Action(QStringLiteral("actNotation4"))->trigger();
    EXPECT_EQ(Main->CurrentDesigner()->Document().Model()->FNotation, TNotation::IDEF1X);
    EXPECT_TRUE(Main->Action(QStringLiteral("actNotation4"))->isChecked());
    // Choosing a notation is an undoable change of the model properties.
    EXPECT_EQ(Main->CurrentDesigner()->Document().UndoAction(), QStringLiteral("Change model properties"));
}

TEST_F(AppTest, LetterKeysOnTheCanvasChooseTools) {
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_TRUE(d);
    // The presses are sent to the canvas window in order; Q chooses no tool, so the mode stays
    // Connect, left by M.
    const std::pair<int, TDesignMode> keys[] = {
        {Qt::Key_T, TDesignMode::Table},        {Qt::Key_V, TDesignMode::View},
        {Qt::Key_B, TDesignMode::RoutineGroup}, {Qt::Key_N, TDesignMode::Note},
        {Qt::Key_G, TDesignMode::GroupBox},     {Qt::Key_S, TDesignMode::Stamp},
        {Qt::Key_I, TDesignMode::Image},        {Qt::Key_P, TDesignMode::Shape},
        {Qt::Key_L, TDesignMode::BezierLine},   {Qt::Key_M, TDesignMode::Connect},
        {Qt::Key_Q, TDesignMode::Connect}}; // a letter of no tool changes nothing
    for (const auto& [key, mode] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&d->CanvasWindow(), &press);
        EXPECT_EQ(d->Canvas().Mode(), mode) << key;
    }
    // M chooses the connect tool in its many-to-many form.
    EXPECT_TRUE(d->Canvas().ManyToMany());
}

TEST_F(AppTest, TheObjectBrowserListsEveryTableAndSelectsOnTheCanvas) {
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_TRUE(d);
    QTreeWidget& tree = Main->ObjectBrowser()->Tree();
    // Top-level item 0 is the table group, whose caption counts the tables on the active page.
    QTreeWidgetItem* tables = tree.topLevelItem(0);
    const auto boxes = d->Canvas().ActivePage().ObjectList().GetObjectType(dotsTables);
    EXPECT_EQ(tables->text(0), QStringLiteral("Tables (%1)").arg(boxes.size()));
    QStringList listed;
    for (int i = 0; i < tables->childCount(); ++i)
        listed << tables->child(i)->text(0);
    // Every table on the page must be listed; the order of the list is not checked.
    for (const TDesignObject* box : boxes)
        EXPECT_TRUE(listed.contains(box->GetName())) << box->GetName().toStdString();

    // Making a tree item current selects exactly that table on the canvas, and the browser's
    // selection text names it with its kind.
    tree.setCurrentItem(tables->child(0));
    ASSERT_EQ(d->Canvas().ActivePage().SelCount(), 1);
    EXPECT_EQ(d->Canvas().ActivePage().Selected()[0]->GetName(), listed[0]);
    EXPECT_EQ(Main->ObjectBrowser()->SelectionText(), listed[0] + QStringLiteral("   [ Table ]"));

    // The comment window edits the selected table's comment as one undo step.
    TCommentWindow& comments = *Main->CommentWindow();
    comments.Editor().setPlainText(QStringLiteral("Kept for the auditors."));
    // SaveComment commits the text as one undo step named "Edit Comments" and marks the document
    // modified.
    comments.SaveComment();
    EXPECT_EQ(d->Document().UndoAction(), QStringLiteral("Edit Comments"));
    EXPECT_EQ(d->Canvas().ActivePage().Selected()[0]->Data()->Comment(),
              QStringLiteral("Kept for the auditors."));
    EXPECT_TRUE(d->Modified());
}

TEST_F(AppTest, TheObjectBrowserFiltersAsTheUserTypesAndShowsEachKindsPicture) {
    ASSERT_TRUE(Main->OpenFile(Example()));
    // The window is shown and events processed so that focus and key handling behave as in use.
    Main->show();
    QApplication::processEvents();
    TObjectBrowser& browser = *Main->ObjectBrowser();
    QTreeWidget& tree = browser.Tree();
    QLineEdit* filter = nullptr;
    // The filter field is found by its accessible name; if several matched, the last would be
    // taken.
    for (QLineEdit* e : browser.findChildren<QLineEdit*>())
        if (e->accessibleName() == QStringLiteral("Filter")) filter = e;
    ASSERT_TRUE(filter);
    // Collects the visible children of the visible groups; a hidden group is skipped with all its
    // children.
    const auto shownObjects = [&tree] {
        QStringList shown;
        for (int g = 0; g < tree.topLevelItemCount(); ++g)
            for (int i = 0; !tree.topLevelItem(g)->isHidden() && i < tree.topLevelItem(g)->childCount(); ++i)
                if (!tree.topLevelItem(g)->child(i)->isHidden())
                    shown << tree.topLevelItem(g)->child(i)->text(0);
        return shown;
    };
    const qsizetype all = shownObjects().size();
    // Sends one key press with optional text to Target.
    const auto key = [](QWidget* Target, int Key, const QString& Text = QString()) {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
        QApplication::sendEvent(Target, &press);
    };
    filter->setFocus();
    // Types "order" letter by letter: Qt::Key_A plus the letter's offset gives its key code, e.g.
    // 'r' is Key_A + 17, Key_R, and the letter goes along as text so the field inserts it.
    for (const QChar c : QStringLiteral("order"))
        key(filter, Qt::Key_A + (c.unicode() - u'a'), QString(c));
    const QStringList shown = shownObjects();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), all);
    for (const QString& name : shown)
        EXPECT_TRUE(name.contains(QStringLiteral("ORDER"), Qt::CaseInsensitive)) << name.toStdString();
    // Groups keep their places while filtering: group 0 is still the table group.
    EXPECT_TRUE(tree.topLevelItem(0)->text(0).startsWith(QStringLiteral("Tables (")));
    EXPECT_TRUE(tree.topLevelItem(3)->isHidden()); // Notes: none is named so
    SavePicture(*Main, QStringLiteral("app_object_browser_filter"));
    // Down goes into the list; Esc in the field clears it and everything shows again.
    key(filter, Qt::Key_Down);
    // Down moves focus into the tree, onto one of the matching objects.
    EXPECT_TRUE(tree.hasFocus());
    EXPECT_TRUE(tree.currentItem()->text(0).contains(QStringLiteral("ORDER"), Qt::CaseInsensitive));
    filter->setFocus();
    key(filter, Qt::Key_Escape);
    // Escape empties the field and every object shows again.
    EXPECT_TRUE(filter->text().isEmpty());
    EXPECT_EQ(shownObjects().size(), all);

    // A table, a view and a relationship each have their own picture, none a blank page.
    const auto picture = [&tree](int Group) {
        // The first object of a group, drawn at 16 pixels.
        return tree.topLevelItem(Group)->child(0)->icon(0).pixmap(16).toImage();
    };
    const QImage table = picture(0), view = picture(1), relationship = picture(2);
    EXPECT_FALSE(table.isNull() || view.isNull() || relationship.isNull());
    // The table's picture must differ from the view's and the relationship's; view and
    // relationship are not compared with each other.
    EXPECT_NE(table, view);
    EXPECT_NE(table, relationship);
}

TEST_F(AppTest, TheStartPageOffersNewOpenTheExamplesAndTheRecentModels) {
    // A subfolder of the test folder, so the copied example lands there and not in the shipped
    // data.
    Config->ModelFolder = Dir.filePath(QStringLiteral("models"));
    Main->show();
    QApplication::processEvents();
    QStringList links;
    for (QCommandLinkButton* b : Main->StartPage()->findChildren<QCommandLinkButton*>())
        links << b->text();
    EXPECT_TRUE(links.contains(QStringLiteral("New Model")));
    EXPECT_TRUE(links.contains(QStringLiteral("Open Model...")));
    // The example's button names the model and its database.
    EXPECT_TRUE(links.contains(QStringLiteral("shop (SQLite 3)"))) << links.join(u'|').toStdString();
    SavePicture(*Main, QStringLiteral("app_start_page"));

    // An example opens as the user's own copy in the model folder; the example stays as it is.
    for (QCommandLinkButton* b : Main->StartPage()->findChildren<QCommandLinkButton*>())
        if (b->text() == QStringLiteral("shop (SQLite 3)")) b->click();
    ASSERT_EQ(Main->Designers().size(), 1);
    const QString copy = Main->CurrentDesigner()->FileName();
    EXPECT_EQ(QFileInfo(copy).path(), Config->GetModelPath());
    EXPECT_TRUE(QFileInfo(copy).isWritable());
    Modify(*Main);
    Main->Action(QStringLiteral("actFileSave"))->trigger();
    // After the save the copy differs from the shipped example, which was not the file written.
    EXPECT_NE(ReadFileBytes(copy),
              ReadFileBytes(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm")));
    ASSERT_TRUE(Main->CloseDesigner(Main->CurrentDesigner()));
    // Closed, it is a recent model on the start page.
    links.clear();
    // A recent model's button carries the path in its description, not its caption.
    for (QCommandLinkButton* b : Main->StartPage()->findChildren<QCommandLinkButton*>())
        links << b->description();
    EXPECT_TRUE(links.contains(copy));

    // New Model from the start page.
    for (QCommandLinkButton* b : Main->StartPage()->findChildren<QCommandLinkButton*>())
        if (b->text() == QStringLiteral("New Model")) b->click();
    // No designer was open after the close, so one designer means the click made exactly one
    // document.
    EXPECT_EQ(Main->Designers().size(), 1);
}

TEST_F(AppTest, EveryToolbarAndToolButtonHasItsOwnPicture) {
    ASSERT_TRUE(Main->OpenFile(Example()));
    Main->show();
    QApplication::processEvents();
    // Keys are the Base64 of each icon's raw pixels at 32 pixels, so buttons whose pictures look
    // the same collide even when the icons are different objects.
    QHash<QString, QString> seen; // picture -> the first button with it
    const auto check = [&seen](QToolBar& Bar) {
        for (QAction* a : Bar.actions()) {
            // Widget actions, such as the zoom box, have no picture to compare and are skipped.
            if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
            SCOPED_TRACE(a->toolTip().toStdString());
            const QImage image = a->icon().pixmap(32).toImage();
            ASSERT_FALSE(image.isNull());
            QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
            const QString key = QString::fromLatin1(bytes.toBase64());
            EXPECT_FALSE(seen.contains(key)) << "the same picture as " << seen.value(key).toStdString();
            seen.insert(key, a->toolTip());
        }
    };
    for (QToolBar* bar : Main->findChildren<QToolBar*>())
        check(*bar);
    // At least 30 distinct pictures across all toolbars.
    EXPECT_GE(seen.size(), 15 + 15);
    SavePicture(*Main, QStringLiteral("app_toolbar_icons"));
}

TEST_F(AppTest, PictureOfTheMainWindowWithTheExampleModel) {
    ASSERT_TRUE(Main->OpenFile(Example()));
    // Nothing is asserted here beyond the open; the window is sized to 1280 by 800 for the saved
    // picture.
    Main->resize(1280, 800);
    SavePicture(*Main, QStringLiteral("app_main_window"));
}

// The features add their commands to menu places; the menus show each place where it stands, with its
// entries in the order the features added them, and commands without a place in no menu.
TEST_F(AppTest, TheFeaturesCommandsStandInTheirMenuPlaces) {
    // Returns the entries of the top-level menu with exactly this title, mnemonic included, as
    // object names joined by single spaces, separators as "-".
    const auto entries = [this](const QString& Title) {
        QStringList names;
        for (QAction* top : Main->menuBar()->actions())
            if (top->menu() && top->text() == Title)
                for (QAction* a : top->menu()->actions())
                    names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return names.join(u' ');
    };
    const struct {
        const char* Menu;
        const char* Entries; // a run of the menu's entries, separators as "-"
    } cases[] = {
        {"&File", "actFileSaveImage actFilePrint actVersionControl  - actFileClose"},
        {"&Edit", "- actEditAlign actEditAlignGrid actEditResize actEditAutoSize actEditAutoLayout "},
        {"&View", "- actSearch actPageList actTodoList actStyleManager"},
        {"&Model", "- actQueryDesigner - actValidate actTranslate - actHtmlReport - actPageProperties"},
        {"&Database", "actConnect - actExecuteSQL actReverseEngineering actCompareWithDatabase - "
                      "actGenerateDatabase"},
        {"&Tools", "actOptions - actRenameObjects actDatatypeConversion actDatatypeRepository "
                   "actTranslationEditor actTemplateManager actSchemaEditor - actCreateSQLite"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(entries(QString::fromLatin1(c.Menu)).contains(QString::fromLatin1(c.Entries)))
            << c.Menu << ": " << entries(QString::fromLatin1(c.Menu)).toStdString();
    // File > Import / Export holds the CSV commands; Table SQL and Straighten Bezier are in no menu.
    QStringList exchange;
    // The submenu is looked for by title among all menus below the menu bar.
    for (QMenu* menu : Main->menuBar()->findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("I&mport / Export"))
            for (QAction* a : menu->actions())
                exchange << a->objectName();
    EXPECT_EQ(exchange, QStringList({QStringLiteral("actCsvImport"), QStringLiteral("actCsvExport")}));
    // These commands exist in the window but must not be in any menu.
    for (const char* placeless : {"actTableSQL", "actStraightenBezier"}) {
        ASSERT_TRUE(Main->Action(QString::fromLatin1(placeless))) << placeless;
        for (QMenu* menu : Main->menuBar()->findChildren<QMenu*>())
            EXPECT_FALSE(menu->actions().contains(Main->Action(QString::fromLatin1(placeless)))) << placeless;
    }
}

TEST_F(AppTest, MenusToolWindowsAndObjectsReachTheAccessibilityInterface) {
    ASSERT_TRUE(Main->OpenFile(Example()));
    Main->show();
    QApplication::processEvents();
    // Every menu entry carries its caption (without the mnemonic) and its shortcut.
    QMenu* file = Main->menuBar()->findChildren<QMenu*>().value(0);
    ASSERT_TRUE(file);
    // The menu's accessible children are its entries, named without the '&'.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_TRUE(menu);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        names << menu->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("New"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Close")));
    for (int i = 0; i < menu->childCount(); ++i) {
        if (menu->child(i)->text(QAccessible::Name) == QStringLiteral("Close")) {
            // The accessible accelerator of Close must equal the portable text of Ctrl+F4.
            EXPECT_EQ(menu->child(i)->text(QAccessible::Accelerator),
                      QKeySequence(QStringLiteral("Ctrl+F4")).toString());
        }
    }

    // Each dock widget must tell a screen reader a non-empty name.
    for (QDockWidget* dock : Main->findChildren<QDockWidget*>()) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(dock);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    }

    // The object browser's tree names every table to a screen reader.
    QTreeWidget& tree = Main->ObjectBrowser()->Tree();
    // Expanding every group exposes all items to the accessible walk below.
    tree.expandAll();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&tree);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Model objects"));
    QStringList shown;
    // Walks all accessible descendants depth first, collecting every name; null children are
    // skipped.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i)) {
                shown << child->text(QAccessible::Name);
                walk(child);
            }
    };
    walk(a);
    for (const char* table : {"CUSTOMER", "ORDER_LINE", "WAREHOUSE"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(table))) << table;
}

TEST_F(AppTest, ContextMenusOfferTheCommandsOfTheObjectOrThePage) {
    TfrmDesigner* d = Main->OpenFile(Example());
    ASSERT_TRUE(d);
    Main->show();
    auto menuOf = [&](TDesignObject* Object) {
        QStringList texts;
        // The emit below returns only once the popup is gone, so this zero-delay timer, queued
        // first, reads the popup's captions and closes it; texts is filled before the emit
        // returns.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(popup);
            for (QAction* a : popup->actions())
                if (!a->isSeparator()) texts << a->text();
            popup->close();
        });
        Q_EMIT d->contextMenuRequested(Object, QPoint(100, 100));
        return texts;
    };
    TDesignObject* table = d->Canvas().ActivePage().GetTableByName(QStringLiteral("ORDERS"));
    // ORDERS is selected first so the menu is the one for a selected object.
    d->Canvas().SelectObject(table, true);
    const QStringList object = menuOf(table);
    EXPECT_TRUE(object.contains(QStringLiteral("&Delete"))) << object.join(u'|').toStdString();
    EXPECT_TRUE(object.contains(QStringLiteral("Bring to Front")));
    EXPECT_TRUE(object.contains(QStringLiteral("Copy to Page...")));
    // A null object asks for the page's menu, which offers page commands but not object ones such
    // as Bring to Front.
    const QStringList page = menuOf(nullptr);
    EXPECT_TRUE(page.contains(QStringLiteral("New Page"))) << page.join(u'|').toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Page Properties...")));
    EXPECT_FALSE(page.contains(QStringLiteral("Bring to Front")));
}

TEST_F(AppTest, TheToolbarLayoutComesBackAtTheNextStart) {
    Main->show();
    QApplication::processEvents();
    auto top = [&](const char* Name) {
        // Top edge of the toolbar with the given object name.
        return Main->findChild<QToolBar*>(QString::fromLatin1(Name))->geometry().top();
    };
    EXPECT_EQ(top("File"), top("Model")); // one row as created
    const QString oneRow = Main->ToolBarLayout();
    // The layout string starts with "1;" and has nine ';'-terminated fields, the same shape as the
    // strings applied below.
    EXPECT_TRUE(oneRow.startsWith(QStringLiteral("1;")));
    EXPECT_EQ(oneRow.count(QLatin1Char(';')), 9);

    // Database and Model on a second row.
    Main->ApplyToolBarLayout(QStringLiteral("1;0;0;40;0;0;300;40;200;"));
    QApplication::processEvents();
    // File is above Database, Zoom shares File's row, and Database shares Model's.
    EXPECT_LT(top("File"), top("Database"));
    EXPECT_EQ(top("File"), top("Zoom"));
    EXPECT_EQ(top("Database"), top("Model"));
    QCloseEvent close;
    // Closing the window stores its layout in Config->ToolBars.
    QApplication::sendEvent(Main.get(), &close);
    const QString twoRows = Config->ToolBars;

    Main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts);
    Main->show();
    QApplication::processEvents();
    // A new window restores the stored layout and reports the same string.
    EXPECT_EQ(Main->ToolBarLayout(), twoRows);
    // Another program's layout, or a damaged one, changes nothing.
    for (const char* other : {"2;0;0;0;0;0;0;0;0;", "1;0;0;", "1;a;0;40;0;0;300;40;200;"}) {
        // Each string is rejected: the first has a different leading field, the second too few
        // fields, the third a field that is not a number.
        Main->ApplyToolBarLayout(QString::fromLatin1(other));
        QApplication::processEvents();
        EXPECT_EQ(Main->ToolBarLayout(), twoRows) << other;
    }
}

// Validate and Translate / Duplicate from the Model menu: the findings as a tab of the result panel;
// the translation in a new, modified document for the chosen system, the source left as it was.
TEST_F(AppTest, ValidateAndTranslateShowTheirResultsInTheResultPanel) {
    TfrmDesigner* source = Main->OpenFile(Example());
    ASSERT_TRUE(source);
    // Snapshot used to prove the translation leaves the source untouched.
    const QString before = source->Document().GetModelXML();
    Main->Action(QStringLiteral("actValidate"))->trigger();
    // Validation adds a single result tab whose caption starts with "Validate: Hints".
    ASSERT_EQ(source->ResultPanel().count(), 1);
    EXPECT_TRUE(source->ResultPanel().tabText(0).startsWith(u"Validate: Hints"))
        << source->ResultPanel().tabText(0).toStdString();

    // Prompts.Schema answers the target-database question asked below.
    Prompts.Schema = QStringLiteral("POSTGRESQL9");
    Main->Action(QStringLiteral("actTranslate"))->trigger();
    EXPECT_EQ(Prompts.Questions.last(), QStringLiteral("Translate / Duplicate [Select target database]"));
    ASSERT_EQ(Main->Designers().size(), 2);
    TfrmDesigner* copy = Main->CurrentDesigner();
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->Document().Model()->FSchemaId, QStringLiteral("POSTGRESQL9"));
    EXPECT_TRUE(copy->Document().Modified());
    // The copy is the new current designer, made modified, with as many tables as the source.
    EXPECT_EQ(copy->Document().TableDataList()->Count(), source->Document().TableDataList()->Count());
    // The copy's result panel has exactly one tab as well.
    EXPECT_EQ(copy->ResultPanel().count(), 1);
    EXPECT_EQ(source->Document().GetModelXML(), before);
    SavePicture(*Main, QStringLiteral("app_translated"));
}
