// The schema editor's window driven as a user does: open, edit, save, the unsaved-edits question on
// Open and at closing, a failed open, the checks of Save pointing at their tab. Pictures of each tab
// go to the build's pictures folder.
#include "SchemaFixture.h"
#include "TestUtils.h"
#include "schemora/gui/InputFieldEditor.h"
#include "schemora/gui/frmSchemaEditor.h"
#include "schemora/gui/frmTestDataType.h"

#include "foundation/TextFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using TAnswer = TWindowPrompts::TAnswer;

// The window's prompts are replaced by recorders, so no dialog can block the offscreen run. Ask
// returns FAnswer, OpenFile returns FOpenAnswer and records the folder it starts in, and errors
// and notices are collected in lists.
class SchemaEditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture is written in SetUp, after FWindow is constructed; the prompts are set
        // before the window is shown.
        FFile = WriteSchemaFixture(QDir(FDir.path()));
        FWindow.FPrompts.Ask = [this](QWidget*, const QString& question, bool) {
            FQuestions << question;
            return FAnswer;
        };
        FWindow.FPrompts.ShowError = [this](QWidget*, const QString& message) { FErrors << message; };
        FWindow.FPrompts.OpenFile = [this](QWidget*, const QString&, const QString& start, const QString&) {
            FOpenStart = start;
            return FOpenAnswer;
        };
        // Notices are kept apart from errors, so a test can tell the restart notice from a
        // failure.
        FWindow.FInform = [this](QWidget*, const QString& message) { FInforms << message; };
        FWindow.show();
    }
    // Looks a widget up by its object name. A missing widget fails the test with that name and
    // returns nullptr.
    template <class T> T* Find(const QString& Name) {
        T* w = FWindow.findChild<T*>(Name);
        EXPECT_TRUE(w) << Name.toStdString();
        return w;
    }
    void Trigger(const char* Action) { Find<QAction>(QString::fromLatin1(Action))->trigger(); }
    // Unlike the wizard test's helper, this one does not show the window, since SetUp already did.
    void SavePicture(const QString& Name) {
        QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
        QApplication::processEvents();
        EXPECT_TRUE(
            FWindow.grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/") + Name + QStringLiteral(".png")));
    }

    // FDir is declared before FWindow, so the folder outlives the window.
    QTemporaryDir FDir;
    QString FFile;
    TfrmSchemaEditor FWindow;
    // Cancel is the default answer, so a question a test does not expect leaves everything as it
    // was.
    TAnswer FAnswer = TAnswer::Cancel;
    QString FOpenAnswer;
    QString FOpenStart;
    QStringList FQuestions, FErrors, FInforms;
};

TEST_F(SchemaEditorWindow, OpensAFileIntoSixTabs) {
    EXPECT_EQ(FWindow.windowTitle(), "Entiva - Schema Editor");
    // The tabs stay disabled until a file is open.
    EXPECT_FALSE(FWindow.Tabs()->isEnabled());
    // Given a folder, HandleArgument makes it the folder the Open dialog starts in, as FOpenStart
    // shows.
    FWindow.HandleArgument(FDir.path());
    FOpenAnswer = FFile;
    Trigger("actOpen");
    EXPECT_EQ(FOpenStart, FDir.path());
    ASSERT_TRUE(FWindow.State());
    EXPECT_EQ(FWindow.windowTitle(), "Entiva - Schema Editor - TESTDB.ini");
    QStringList captions;
    for (int i = 0; i < FWindow.Tabs()->count(); ++i)
        captions << FWindow.Tabs()->tabText(i).remove(u'&');
    EXPECT_EQ(captions,
              QStringList({"Globals", "Datatypes", "Auto-Increment", "Sequences", "Scripts", "ADO Types"}));
    EXPECT_EQ(Find<QLineEdit>("schema_name")->text(), "Test DB 1");
    EXPECT_TRUE(Find<QCheckBox>("use_views")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("max_name_length")->text(), "0");
    EXPECT_EQ(Find<QLineEdit>("auto_increment_count")->text(), "1");
    EXPECT_EQ(Find<QTreeWidget>("datatypeList")->topLevelItemCount(), 4);

    // An ADO value that names no data type is drawn red.
    auto* ado = Find<QTableWidget>("adoGrid");
    // Column 0 holds the ADO names and column 1 the mapped type. The mapping is checked as it is
    // edited, whatever its case: "CHAR" turns red and "varchar" does not.
    const int row = ado->findItems("adChar", Qt::MatchExactly).front()->row();
    ado->item(row, 1)->setText("CHAR");
    EXPECT_EQ(ado->item(row, 1)->foreground().color(), QColor(Qt::red));
    ado->item(row, 1)->setText("varchar");
    EXPECT_NE(ado->item(row, 1)->foreground().color(), QColor(Qt::red));
}

// A shipped file in each tab, for people to look at (a copy: nothing is saved).
TEST_F(SchemaEditorWindow, PicturesOfEachTab) {
    const QString copy = FDir.filePath("POSTGRESQL12.ini");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/schema/POSTGRESQL12.ini"), copy));
    ASSERT_TRUE(FWindow.OpenFile(copy));
    FWindow.resize(1000, 720);
    auto* types = Find<QTreeWidget>("datatypeList");
    types->setCurrentItem(types->findItems("NUMERIC", Qt::MatchExactly).value(0));
    auto* scripts = Find<QTableWidget>("scriptGrid");
    // The script rows follow the order of ScriptKeys, and column 1 holds the value. Selecting the
    // cell loads its text into scriptText.
    scripts->setCurrentCell(int(TSchemaEditState::ScriptKeys().indexOf("CREATE_TABLE")), 1);
    EXPECT_TRUE(Find<QPlainTextEdit>("scriptText")->toPlainText().contains("CREATE TABLE"));
    auto* ado = Find<QTableWidget>("adoGrid");
    // Row 1 is mapped to a name that is no data type, so the picture shows it red. Nothing is
    // saved.
    ado->item(1, 1)->setText("NO_SUCH_TYPE"); // drawn red
    const char* names[] = {"globals", "datatypes", "auto_increment", "sequences", "scripts", "ado_types"};
    // The six pictures follow the tabs in the order of their captions.
    for (int i = 0; i < 6; ++i) {
        FWindow.Tabs()->setCurrentIndex(i);
        SavePicture(QStringLiteral("schemora_") + QString::fromLatin1(names[i]));
    }
}

TEST_F(SchemaEditorWindow, EditsAreSavedAndUnsavedOnesAreAskedAbout) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    Find<QLineEdit>("schema_name")->setText("Renamed");
    Find<QCheckBox>("use_triggers")->setChecked(false);
    const QString other = WriteSchemaFixture(QDir(FDir.path()), "OTHER.ini");

    // Cancel keeps the current file and its edits, and OpenFile returns false.
    FAnswer = TAnswer::Cancel;
    EXPECT_FALSE(FWindow.OpenFile(other));
    EXPECT_EQ(FQuestions, QStringList({"Save changes to \"TESTDB.ini\"?"}));
    EXPECT_EQ(QFileInfo(FWindow.State()->FileName()).fileName(), "TESTDB.ini");
    EXPECT_EQ(FWindow.State()->SchemaName, "Renamed");

    // Yes saves first. Only the changed keys are written: schema_name under HEADER, use_triggers
    // as "0", and use_views stays absent.
    FAnswer = TAnswer::Yes;
    EXPECT_TRUE(FWindow.OpenFile(other));
    const TNTMIni saved(FFile);
    EXPECT_EQ(saved.ReadString(u"HEADER", u"schema_name", ""), "Renamed");
    EXPECT_EQ(saved.ReadString(u"CONFIG", u"use_triggers", ""), "0");
    EXPECT_FALSE(saved.ValueExists(u"CONFIG", u"use_views"));
    EXPECT_EQ(FWindow.windowTitle(), "Entiva - Schema Editor - OTHER.ini");

    // Discard: the edits are dropped and the file is left as it was.
    const QByteArray before = ReadFileBytes(other);
    Find<QLineEdit>("schema_name")->setText("Dropped");
    // No drops the edits to OTHER.ini without writing them.
    FAnswer = TAnswer::No;
    EXPECT_TRUE(FWindow.OpenFile(FFile));
    EXPECT_EQ(ReadFileBytes(other), before);

    // Closing asks too, and after a save says that the design program must start again.
    Find<QLineEdit>("schema_name")->setText("Closing");
    // The list is cleared so that only the question asked by close is counted.
    FQuestions.clear();
    FAnswer = TAnswer::Cancel;
    EXPECT_FALSE(FWindow.close());
    EXPECT_EQ(FQuestions.size(), 1);
    FAnswer = TAnswer::No;
    // The restart notice appears once, because a save was made earlier in this session; the test
    // that never saves gets none.
    EXPECT_TRUE(FWindow.close());
    EXPECT_EQ(FInforms, QStringList({"Restart \"Entiva\" to apply any changes..."}));
}

TEST_F(SchemaEditorWindow, AFailedOpenKeepsTheFileOpenBefore) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    Find<QLineEdit>("schema_name")->setText("Edited");
    const QString bad = FDir.filePath("BAD.ini");
    // A Boolean input with no pick list cannot be read, so opening BAD.ini fails.
    WriteTextFile(bad, "[HEADER]\nschema_name=Bad\n[DATATYPES]\nN0=INTEGER;INTEGER;;;B:B00;;\n");
    FAnswer = TAnswer::No;
    EXPECT_FALSE(FWindow.OpenFile(bad));
    EXPECT_EQ(FErrors, QStringList({"invalid number(need 2) of boolean picklist values."}));
    // The new file is read before the current one is let go. The failed read keeps the open file,
    // its four types and even the edit whose saving was just answered No.
    EXPECT_EQ(FWindow.State()->FileName(), FFile);
    EXPECT_EQ(FWindow.State()->DataTypes.Count(), 4);
    EXPECT_EQ(Find<QLineEdit>("schema_name")->text(), "Edited");
    EXPECT_EQ(FWindow.windowTitle(), "Entiva - Schema Editor - TESTDB.ini");
}

TEST_F(SchemaEditorWindow, AFailedCheckShowsItsTabAndLeavesTheFile) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    const QByteArray before = ReadFileBytes(FFile);
    Find<QLineEdit>("auto_increment_count")->setText("");
    // Scripts is shown when Save runs, so the jump to Auto-Increment proves that the failed check
    // selects its own tab.
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Scripts));
    Trigger("actSave");
    EXPECT_EQ(FErrors, QStringList({"Invalid auto-increment count value."}));
    EXPECT_EQ(FWindow.Tabs()->currentIndex(), int(TSchemaTab::AutoIncrement));
    EXPECT_EQ(ReadFileBytes(FFile), before);
    // Saved stays false after the refused save.
    EXPECT_FALSE(FWindow.Saved());
}

// A Boolean input with three pick-list lines is refused when the user leaves it; the file never
// gets it.
TEST_F(SchemaEditorWindow, TheInputFieldEditorRefusesABooleanWithThreeLines) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Sequences));
    auto* sequences = Find<TInputFieldEditor>("sequenceFields");
    QStringList errors;
    sequences->ShowError = [&](QWidget*, const QString& m) { errors << m; };
    // inputInsert adds a new field to the sequence fields.
    sequences->findChild<QPushButton*>("inputInsert")->click();
    sequences->findChild<QLineEdit*>("inputName")->setText("FLAG");
    auto* type = sequences->findChild<QComboBox*>("inputType");
    type->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // signal is emitted here by hand; index 4 is the Boolean type.
    Q_EMIT type->activated(4);
    sequences->findChild<QPlainTextEdit*>("inputPickList")->setPlainText("0=\n1=ON\n2=MAYBE");
    // Commit checks the field. It refuses three pick-list lines and reports through ShowError.
    EXPECT_FALSE(sequences->Commit());
    EXPECT_EQ(errors, QStringList({"invalid number(need 2) of boolean picklist values."}));
    sequences->findChild<QPlainTextEdit*>("inputPickList")->setPlainText("0=\n1=ON");
    EXPECT_TRUE(sequences->Commit());
    // FLAG sorts before INCREMENT and START.
    EXPECT_EQ(FWindow.State()->SequenceText(TSequenceKind::Sequence),
              "FLAG:B11:0=|1=ON&INCREMENT:I001&START:I001");

    // Switching to Generator and back keeps the Sequence edits.
    Find<QComboBox>("sequenceKind")->setCurrentIndex(1);
    EXPECT_EQ(FWindow.State()->SequenceText(TSequenceKind::Generator), "START:I000");
    Find<QComboBox>("sequenceKind")->setCurrentIndex(0);
    EXPECT_TRUE(FWindow.State()->SequenceText(TSequenceKind::Sequence).startsWith("FLAG:B11"));
    SavePicture(QStringLiteral("schemora_sequences_edited"));
    // SaveClick writes the sequence definition with the new field.
    EXPECT_TRUE(FWindow.SaveClick());
    EXPECT_EQ(TNTMIni(FFile).ReadString(u"CONFIG", u"sequence_def", ""),
              "FLAG:B11:0=|1=ON&INCREMENT:I001&START:I001");
}

TEST_F(SchemaEditorWindow, ADataTypeEditIsWrittenWhenTheUserLeavesIt) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Datatypes));
    auto* list = Find<QTreeWidget>("datatypeList");
    list->setCurrentItem(list->findItems("VARCHAR", Qt::MatchExactly).front());
    Find<QLineEdit>("datatypeName")->setText("ATEXT");
    Find<QLineEdit>("datatypeTemplate")->setText("");
    // Leaving the Datatypes tab commits the edit. The empty template is refused, and the tab is
    // switched back.
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Globals));
    EXPECT_EQ(FErrors, QStringList({"Datatype template missing."}));
    EXPECT_EQ(FWindow.Tabs()->currentIndex(), int(TSchemaTab::Datatypes));
    Find<QLineEdit>("datatypeTemplate")->setText("TEXT");
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Globals));
    // The renamed type takes its place in name order.
    EXPECT_EQ(FWindow.State()->DataTypeNames(), QStringList({"ATEXT", "BIGINT", "INTEGER", "SERIAL"}));
    // VARCHAR was the default type and an ADO mapping: Save now points at them.
    Trigger("actSave");
    EXPECT_EQ(FErrors.last(), "Unknown default data type.");
    EXPECT_EQ(FWindow.Tabs()->currentIndex(), int(TSchemaTab::Globals));
}

// A definition the editor refuses does not hold the user in the program: Discard still closes.
TEST_F(SchemaEditorWindow, ARefusedDefinitionCanBeDiscarded) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    const QByteArray before = ReadFileBytes(FFile);
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Datatypes));
    auto* list = Find<QTreeWidget>("datatypeList");
    list->setCurrentItem(list->topLevelItem(0));
    // The first data type is given an empty name, which Commit refuses.
    Find<QLineEdit>("datatypeName")->setText("");
    FAnswer = TAnswer::Yes;
    // Yes tries to save; the refused definition keeps the window open.
    EXPECT_FALSE(FWindow.close());
    EXPECT_EQ(FErrors.last(), "Datatype name missing.");
    FAnswer = TAnswer::No;
    // No closes without writing, and no restart notice follows because nothing was saved.
    EXPECT_TRUE(FWindow.close());
    EXPECT_EQ(ReadFileBytes(FFile), before);
    EXPECT_TRUE(FInforms.isEmpty());
}

TEST_F(SchemaEditorWindow, TestSelectAndHelp) {
    ASSERT_TRUE(FWindow.OpenFile(FFile));
    const TDataTypeDef& varchar = *FWindow.State()->DataTypes.LocateDef("VARCHAR");
    TfrmTestDataType test(varchar, &FWindow);
    EXPECT_EQ(test.windowTitle(), "Testing: VARCHAR");
    // The template VARCHAR(%LENGTH%), with LENGTH defaulting to 50, expands to "VARCHAR(50)".
    EXPECT_EQ(test.Expansion(), "VARCHAR(50)");

    // Select... inserts a field for each line ticked.
    FWindow.Tabs()->setCurrentIndex(int(TSchemaTab::Sequences));
    auto* sequences = Find<TInputFieldEditor>("sequenceFields");
    QStringList offered;
    // Stands in for the selection dialog: it records the lines offered and returns the ticked
    // ones.
    sequences->ChooseDefaults = [&](QWidget*, const QStringList& lines) {
        offered = lines;
        return QStringList({"CACHE:I00", "CYCLE:B11:0=|1=CYCLE"});
    };
    sequences->findChild<QPushButton*>("inputSelect")->click();
    EXPECT_TRUE(offered.contains("LENGTH:I1050"));
    // The chosen fields join the existing ones in name order.
    EXPECT_EQ(FWindow.State()->SequenceText(TSequenceKind::Sequence),
              "CACHE:I00&CYCLE:B11:0=|1=CYCLE&INCREMENT:I001&START:I001");

    QString opened;
    // Replaces the browser call. Help must ask for a page ending in /help/schemora.html and show
    // no error.
    FWindow.FOpenUrl = [&](const QString& url) {
        opened = url;
        return true;
    };
    Trigger("actHelp");
    EXPECT_TRUE(opened.endsWith("/help/schemora.html")) << opened.toStdString();
    EXPECT_TRUE(FErrors.isEmpty());
}

} // namespace
