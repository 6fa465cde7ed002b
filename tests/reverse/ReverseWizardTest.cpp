// The reverse-engineering wizard on the offscreen platform, driven over the SQLite shop example: its
// pages are saved as pictures in the build folder's pictures/ folder.
#include "ReverseTestUtils.h"
#include "diagram/DesignerCanvas.h"
#include "reverse/gui/frmReverseEngineering.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace reversetest;

namespace {

// Shows the window and runs pending events before grabbing it, so the picture holds laid-out
// widgets. The pictures folder is created on every call; mkpath also succeeds when the folder
// already exists. A failed save marks the test failed but lets it go on.
void SavePicture(QWidget& Window, const QString& Name) {
    Window.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    EXPECT_TRUE(Window.grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/") + Name + QStringLiteral(".png")));
}

// Each test gets a new SQLite file built from the shipped shop example, a live session on it, and
// an empty SQLITE3 model with a canvas for the wizard to draw into.
class ReverseWizard : public ::testing::Test {
protected:
    void SetUp() override {
        // The example model is scripted without headers and piped into the sqlite3 client with
        // -bail, so the first failing statement stops the client and RunClient reports its nonzero
        // exit.
        TDbDesigner example(ShippedSchemas());
        example.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"));
        TGenerateDatabaseConfig options;
        options.SetOption(QStringLiteral("includeheaders"), false);
        TScripter scripter(example, options);
        scripter.SelectPage(*example.DesignPages()->MainPage());
        scripter.Generate();
        const QString file = FDir.filePath(QStringLiteral("shop.db"));
        RunClient(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, scripter.CreateSQL());
        // An empty password; the session is named "shop".
        FConnection = Connect(QStringLiteral("sqlite:") + file, QString(), QStringLiteral("shop"));
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(FModel.SetSchema(QStringLiteral("SQLITE3")));
    }

    // FDir is declared first, so it is destroyed last: the session is closed before the temporary
    // folder and its database file are removed.
    QTemporaryDir FDir;
    std::unique_ptr<TLiveSession> FConnection;
    TDbDesigner FModel{ShippedSchemas()};
    TQtTextMeasurer FMeasurer;
    // The canvas keeps FModel and FMeasurer, which are declared before it, so they are built
    // before it and outlive it.
    TDesignerCanvas FCanvas{FModel, FMeasurer};
    TReverseEngineeringConfig FOptions;
};

TEST_F(ReverseWizard, ReadsFiltersAndAcceptsAsOneUndoStep) {
    TfrmReverseEngineering wizard(FCanvas, *FConnection, ShippedSchemas(), FOptions,
                                  QStringLiteral("Reverse Engineering..."));
    SavePicture(wizard, QStringLiteral("reverse_schemas"));
    // SQLite has no schemas: nothing to tick on the first page, and one verb for clearing ticks.
    const auto button = [&wizard](const QString& Text) -> QPushButton* {
        // A caption alone is not enough. Only buttons visible within the wizard count, because
        // pages that are not shown may carry buttons with the same caption. The lambda returns
        // nullptr when no button matches.
        for (QPushButton* b : wizard.findChildren<QPushButton*>())
            if (b->text() == Text && b->isVisibleTo(&wizard)) return b;
        return nullptr;
    };
    // This is asserted first, so the dereference on the next line cannot meet a null pointer.
    ASSERT_TRUE(button(QStringLiteral("Select All")));
    EXPECT_FALSE(button(QStringLiteral("Select All"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Unselect All"))->isEnabled());
    // No button may use the word "Deselect"; the verb for clearing ticks is "Unselect".
    for (QPushButton* b : wizard.findChildren<QPushButton*>())
        EXPECT_FALSE(b->text().contains(QStringLiteral("Deselect"))) << b->text().toStdString();
    EXPECT_EQ(wizard.BannerText(), QStringLiteral("Select the database schemas to read from...."));
    wizard.btnNextClick();
    ASSERT_EQ(wizard.PageIndex(), 1);
    EXPECT_EQ(wizard.BannerText(), QStringLiteral("Select the objects to read from the database...."));
    EXPECT_TRUE(button(QStringLiteral("Unselect All"))->isEnabled());
    QTabWidget& tabs = *wizard.Tabs();
    EXPECT_TRUE(tabs.tabText(0).startsWith(QStringLiteral("Tables (")));
    auto* tables = qobject_cast<QListWidget*>(tabs.widget(0));
    ASSERT_TRUE(tables);
    // The filter hides rows that do not match instead of removing them, so the loop counts rows
    // that are not hidden. Some rows shown but not all proves that the filter both matched and
    // excluded.
    wizard.FilterBox()->setText(QStringLiteral("ORDER"));
    int shown = 0;
    for (int i = 0; i < tables->count(); ++i)
        shown += tables->item(i)->isHidden() ? 0 : 1;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, tables->count());
    SavePicture(wizard, QStringLiteral("reverse_objects"));
    wizard.FilterBox()->clear();

    // The short list shows the selected names of the kind shown, follows the ticks, and stays shown
    // when another kind is shown.
    wizard.ShortListButton()->click();
    // The count is taken from the ticks, not fixed, so the test does not depend on how many tables
    // the example has. At least two are needed so that unticking one still leaves a nonempty short
    // list.
    int selected = 0;
    for (int i = 0; i < tables->count(); ++i)
        selected += tables->item(i)->checkState() == Qt::Checked ? 1 : 0;
    ASSERT_GT(selected, 1);
    EXPECT_EQ(wizard.ShortList()->count(), selected);
    // Unticking updates the short list at once, without pressing its button again.
    tables->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(wizard.ShortList()->count(), selected - 1);
    EXPECT_TRUE(wizard.ShortList()->findItems(tables->item(0)->text(), Qt::MatchExactly).isEmpty());
    SavePicture(wizard, QStringLiteral("reverse_selected_items"));
    tabs.setCurrentIndex(1);
    tabs.setCurrentIndex(0);
    EXPECT_FALSE(wizard.ShortList()->parentWidget()->isHidden());
    EXPECT_EQ(wizard.ShortList()->count(), selected - 1);
    // The first table is ticked again before the run, so the import reads it too.
    tables->item(0)->setCheckState(Qt::Checked);
    // Start runs the import and moves to the log page, index 2.
    wizard.btnStartClick();
    ASSERT_EQ(wizard.PageIndex(), 2);
    EXPECT_FALSE(wizard.BannerText().contains(QStringLiteral("Select")));
    EXPECT_TRUE(wizard.LogText().contains(QStringLiteral("Import completed...")))
        << wizard.LogText().toStdString();
    SavePicture(wizard, QStringLiteral("reverse_log"));
    // The run alone does not touch the model; the objects reach it only on Accept.
    EXPECT_EQ(FModel.TableDataList()->Count(), 0);
    wizard.btnAcceptClick();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_GT(FModel.TableDataList()->Count(), 5);
    // The whole import can be undone as one step.
    EXPECT_EQ(FModel.UndoCount(), 1);
}

TEST_F(ReverseWizard, CancelAfterTheRunAsksAndLeavesTheModelAsItWas) {
    // The model's XML from before the wizard opens is what the end state must equal.
    const QString before = FModel.GetModelXML();
    TfrmReverseEngineering wizard(FCanvas, *FConnection, ShippedSchemas(), FOptions,
                                  QStringLiteral("Reverse Engineering..."));
    QStringList asked;
    bool answer = false;
    // FConfirm stands in for the question box. It records each question and returns the current
    // value of answer, which the test flips between the two rejects.
    wizard.FConfirm = [&](const QString& Question) {
        asked << Question;
        return answer;
    };
    // The wizard is shown so that isVisible can tell whether the first reject left it open.
    wizard.show();
    wizard.btnNextClick();
    wizard.btnStartClick();
    wizard.reject(); // answered No: the wizard stays
    EXPECT_TRUE(wizard.isVisible());
    answer = true;
    // Answered Yes, the wizard closes as rejected.
    wizard.reject();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    // Each reject asked, so the same question appears exactly twice.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("Cancel reverse engineering process?")));
    EXPECT_EQ(FModel.GetModelXML(), before);
    // The rejected run leaves no undo step behind.
    EXPECT_EQ(FModel.UndoCount(), 0);
}

} // namespace
