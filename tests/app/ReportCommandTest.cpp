// Model > HTML Report... through the main window: the questions about unsaved changes, the settings
// file handed to the report generator (other lines kept), and the generator started from the
// program's folder with the one argument CONFIG=<settings file>.
#include "AppTestUtils.h"

#include "foundation/TextFile.h"
#include "report/ReportSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

namespace {

QStringList ModelMenuEntries(TfrmMain& Main) {
    QStringList entries;
    for (QAction* top : Main.menuBar()->actions())
        if (top->menu() && top->text() == u"&Model")
            for (QAction* entry : top->menu()->actions())
                entries << entry->objectName();
    return entries;
}

} // namespace

TEST_F(AppTest, HtmlReportStartsTheGeneratorWithItsSettingsFile) {
    QAction* report = Main->Action(QStringLiteral("actHtmlReport"));
    ASSERT_TRUE(report);
    EXPECT_TRUE(ModelMenuEntries(*Main).contains(QStringLiteral("actHtmlReport")));
    EXPECT_FALSE(report->isEnabled());
    QStringList started;
    Main->StartDetached = [&](const QString& Program, const QStringList& Arguments) {
        started << Program << Arguments;
        return true;
    };
    Config->DefaultReportOutputFolder = QStringLiteral("{USER_CONFIG}/reports");
    const QString settingsFile = Dir.filePath(QStringLiteral("config/entiva-report.ini"));
    WriteTextFile(settingsFile, QStringLiteral("# kept\nSOURCE=old.ntm\nOPEN=0\n"));

    // A model never saved: No leaves it without a file, and the report needs one.
    Prompts.Schema = QStringLiteral("SQLITE3");
    TfrmDesigner* fresh = Main->NewDocument();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(report->isEnabled());
    Prompts.Answers = {TAnswer::No};
    report->trigger();
    EXPECT_EQ(Prompts.Questions.back(), QStringLiteral("Save changes?"));
    EXPECT_EQ(Prompts.Errors,
              QStringList{QStringLiteral(
                  "HTML Report is generated with a source file, please save the model first.")});
    EXPECT_TRUE(started.isEmpty());
    // Cancel ends at once; Yes saves under the name chosen, then the generator starts.
    Prompts.Answers = {TAnswer::Cancel};
    report->trigger();
    EXPECT_TRUE(started.isEmpty());
    const QString saved = Dir.filePath(QStringLiteral("fresh model.ntm"));
    Prompts.Answers = {TAnswer::Yes};
    Prompts.SaveNames = {saved};
    report->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(fresh->Modified());
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("entiva-report"));
    EXPECT_EQ(started, (QStringList{program, QStringLiteral("CONFIG=") + settingsFile}));
    EXPECT_EQ(ReadTextFile(settingsFile),
              QStringLiteral("# kept\nSOURCE=%1\nOPEN=0\nOUTPUT=%2\nTEMPLATES=%3\n")
                  .arg(saved, Dir.filePath(QStringLiteral("config/reports")),
                       QStringLiteral(ENTIVA_DATA_DIR "/report")));

    // A saved model whose changes are not saved: No reports the version on disk, and says so.
    started.clear();
    Prompts.Errors.clear();
    TfrmDesigner* shop = Main->OpenFile(Example());
    ASSERT_TRUE(shop);
    shop->Document().SetModified(true);
    Prompts.Answers = {TAnswer::No};
    report->trigger();
    EXPECT_EQ(Prompts.Errors, QStringList{QStringLiteral(
                                  "HTML Report is generated with a previous saved version of this model!")});
    EXPECT_EQ(started.value(1), QStringLiteral("CONFIG=") + settingsFile);
    TReportSettings settings;
    settings.Load(settingsFile);
    EXPECT_EQ(settings.Value(TReportSettings::Source), shop->FileName());

    // An unchanged model asks nothing; a generator that does not start is reported.
    shop->Document().SetModified(false);
    Prompts.Errors.clear();
    Main->StartDetached = [](const QString&, const QStringList&) { return false; };
    report->trigger();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_TRUE(Prompts.Errors[0].contains(u"could not be started")) << Prompts.Errors[0].toStdString();
}
