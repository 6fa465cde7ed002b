// The main window's test bench: a scratch configuration folder, the shipped schemas, a copy of an
// example model, and prompts that answer from a script and record what they were asked.
#pragma once

#include "TestUtils.h"

#include "app/FormSettings.h"
#include "app/ObjectEditors.h"
#include "app/UserPrompts.h"
#include "app/frmDesigner.h"
#include "app/frmMain.h"
#include "database/Connection.h"
#include "database/ConnectionString.h"
#include "database/SessionRegistry.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/TextMeasurer.h"
#include "foundation/UnitConfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Connects the document window to the SQLite database file Database (a connection named "shop database").
inline void ConnectSqliteFile(TfrmDesigner& Designer, const QString& Database) {
    TConnection connection;
    connection.FName = QStringLiteral("shop database");
    TConnectionString text;
    text.Append(ConnectionKey::Driver, QStringLiteral("QSQLITE"));
    text.Append(ConnectionKey::Database, Database);
    connection.FText = text.Join();
    connection.FCatalog = TCatalogId::SQLite3;
    Designer.SetConnection(&Designer.Sessions().Open(connection));
}

class TScriptedPrompts : public TUserPrompts {
public:
    std::deque<TAnswer> Answers;   // the next answers to Ask; an unexpected question fails the test
    std::deque<QString> SaveNames; // the next paths of the save dialog; empty cancels
    QString OpenName;
    std::optional<QString> Schema = QStringLiteral("SQLITE3");
    QStringList Questions;
    QStringList Errors;
    QStringList Notices;
    QStringList SaveTitles;

    TAnswer Ask(QWidget*, const QString& Question, bool) override {
        Questions << Question;
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << Question.toStdString();
            return TAnswer::Cancel;
        }
        const TAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowError(QWidget*, const QString& Message) override { Errors << Message; }
    void Notify(QWidget*, const QString& Message) override { Notices << Message; }
    QString OpenFileName(QWidget*, const QString&) override { return OpenName; }
    QString SaveFileName(QWidget*, const QString& Title, const QString& Proposed) override {
        SaveTitles << Title + QStringLiteral(" | ") + Proposed;
        if (SaveNames.empty()) return {};
        const QString name = SaveNames.front();
        SaveNames.pop_front();
        return name;
    }
    std::optional<QString> ChooseSchema(QWidget*, const QString& Caption, const QString&) override {
        Questions << Caption;
        return Schema;
    }
};

// Runs the editor of Object (a dialog of class T) with Drive working in it once it shows; the editor's
// messages and questions go to Messages (questions answered yes). Answers whether OK closed it.
template <class T>
bool RunObjectEditor(QWidget* Parent, TDbDesigner& Document, TDesignObject& Object, const TConfig& Config,
                     QStringList& Messages, const std::function<void(T&)>& Drive, bool StylePage = false) {
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!editor) {
            ADD_FAILURE() << "no editor of the kind";
            QApplication::activeModalWidget()->close();
            return;
        }
        driven = true;
        editor->ShowMessage = [&Messages](const QString& Message) { Messages << Message; };
        editor->Confirm = [&Messages](const QString& Question) {
            Messages << Question;
            return true;
        };
        Drive(*editor);
        if (editor->isVisible()) editor->reject();
    });
    const bool confirmed = EditDesignObject(Parent, Document, Object, Config, StylePage);
    EXPECT_TRUE(driven);
    return confirmed;
}

class AppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (SchemaRegistry().Count() == 0)
            SchemaRegistry().LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    }

    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QDir().mkpath(Dir.filePath(QStringLiteral("config")));
        qputenv("ENTIVA_CONFIG_DIR", Dir.filePath(QStringLiteral("config")).toUtf8());
        Config = std::make_unique<TConfig>(Dir.filePath(QStringLiteral("config")));
        Config->DefaultDBMS.clear();
        Config->TemplateFolder = Dir.filePath(QStringLiteral("templates")); // none of the user's own
        Main = std::make_unique<TfrmMain>(*Config, SchemaRegistry(), Measurer, Prompts, &Forms);
        Main->resize(1200, 800);
    }

    void TearDown() override {
        EXPECT_TRUE(Prompts.Answers.empty()) << "questions expected but not asked";
        // Nothing is left to ask about: the window goes without questions.
        for (TfrmDesigner* d : Main->Designers())
            d->Document().SetModified(false);
        Main.reset();
    }

    // A copy of an example model in the scratch folder.
    QString Example(const QString& Name = QStringLiteral("shop_SQLITE3"), const QString& As = QString()) {
        const QString target = Dir.filePath((As.isEmpty() ? Name : As) + QStringLiteral(".ntm"));
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/examples/") + Name + QStringLiteral(".ntm"),
                                target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    static void SavePicture(QWidget& Window, const QString& Name) {
        Window.show();
        QApplication::processEvents();
        EXPECT_TRUE(
            Window.grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/") + Name + QStringLiteral(".png")));
    }

    QTemporaryDir Dir;
    TScriptedPrompts Prompts;
    TQtTextMeasurer Measurer;
    TFormSettings Forms{QString()};
    std::unique_ptr<TConfig> Config;
    std::unique_ptr<TfrmMain> Main;
};
