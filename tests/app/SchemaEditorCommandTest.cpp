// Tools > Database Schema Editor...: schemora starts from the program's folder without being waited
// for, with the model's schema file or, without a model, the schema folder; a program that does not
// start is reported.
#include "AppTestUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

namespace {

QStringList ToolsMenuEntries(TfrmMain& Main) {
    QStringList entries;
    for (QAction* top : Main.menuBar()->actions())
        if (top->menu() && top->text() == u"&Tools")
            for (QAction* entry : top->menu()->actions())
                entries << entry->objectName();
    return entries;
}

} // namespace

TEST_F(AppTest, SchemaEditorStartsWithTheModelsSchemaFileOrTheSchemaFolder) {
    QAction* editor = Main->Action(QStringLiteral("actSchemaEditor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "Database &Schema Editor...");
    EXPECT_TRUE(ToolsMenuEntries(*Main).contains(QStringLiteral("actSchemaEditor")));
    QList<QStringList> started;
    Main->StartDetached = [&](const QString& Program, const QStringList& Arguments) {
        started << (QStringList(Program) + Arguments);
        return true;
    };
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/schemora");
    editor->trigger();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], QStringList({program, Config->GetSchemaPath()}));

    ASSERT_TRUE(Main->OpenFile(Example()));
    editor->trigger();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1].size(), 2);
    EXPECT_EQ(QFileInfo(started[1][1]).fileName().toUpper(), "SQLITE3.INI");
    EXPECT_TRUE(QFileInfo::exists(started[1][1]));

    Main->StartDetached = [](const QString&, const QStringList&) { return false; };
    editor->trigger();
    EXPECT_EQ(Prompts.Errors, QStringList({"The schema editor " + program + " could not be started."}));
}
