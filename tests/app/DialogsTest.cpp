// The page, to-do and model script dialogs over the example model: what each adds or changes, its
// one undo step, and a picture of each.
#include "AppTestUtils.h"

#include "app/ModelPropertiesCommand.h"
#include "app/PageDialogs.h"
#include "app/frmModelScriptEditor.h"
#include "app/frmOptions.h"
#include "app/frmSelectTargetDb.h"
#include "app/frmTodoList.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "dbms/gui/frmTemplateManager.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/frmModelProperties.h"
#include "foundation/TextFile.h"
#include "model/Model.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"
#include "ui/frmScriptEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The names are sorted so that comparisons do not depend on the order of the page's object list.
QStringList Names(const std::vector<TDesignObject*>& Objects) {
    QStringList names;
    for (const TDesignObject* o : Objects)
        names << o->GetName();
    names.sort();
    return names;
}

// The texts keep the list's display order, since several tests check that order.
QStringList Items(const QListWidget& List) {
    QStringList items;
    for (int i = 0; i < List.count(); ++i)
        items << List.item(i)->text();
    return items;
}

} // namespace

// Each test starts with the example model open in designer D; the assertion in SetUp ends the test
// if opening fails.
class DialogTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        D = Main->OpenFile(Example());
        ASSERT_TRUE(D);
    }
    // The active page changes with NewPage and SelectPage, so the helpers below always act on
    // whichever page is current.
    TDesignPage& Page() const { return D->Canvas().ActivePage(); }
    QStringList Tables() const { return Names(Page().ObjectList().GetObjectType(dotsTables)); }
    int Relationships() const {
        return int(Page().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).size());
    }
    TDesignObject* Table(const QString& Name) const { return Page().GetTableByName(Name); }
    // A new page is empty and not the main page, so what a dialog adds to it can be counted
    // exactly.
    void NewPage() {
        D->Canvas().NewPage();
        ASSERT_FALSE(Page().MainPage());
    }

    TfrmDesigner* D = nullptr;
};

TEST_F(DialogTest, AddModelObjectsBringsRelationshipsOnlyBetweenTablesOnThePage) {
    NewPage();
    {
        TfrmAddModelObjects dialog(*D);
        // Every table of the model is offered on a page that holds none yet; the caption counts
        // the checked items and keeps its trailing space.
        EXPECT_EQ(dialog.List(0).List().count(), 16);
        EXPECT_EQ(dialog.List(1).List().count(), 2);
        EXPECT_EQ(dialog.TabCaption(0), QStringLiteral("Tables (0) "));
        dialog.List(0).Check({QStringLiteral("PRODUCT")});
        EXPECT_EQ(dialog.TabCaption(0), QStringLiteral("Tables (1) "));
        // The first list widget in the dialog is the short list of what is checked.
        auto* shortList = dialog.findChildren<QListWidget*>().value(0);
        ASSERT_TRUE(shortList && shortList->accessibleName() == QStringLiteral("Short list"));
        EXPECT_EQ(Items(*shortList), QStringList(QStringLiteral("PRODUCT")));
        SavePicture(dialog, QStringLiteral("app_add_model_objects"));
        // Apply returns what it added; a positive count means one undo step was made.
        EXPECT_GT(dialog.Apply(), 0);
    }
    EXPECT_EQ(Tables(), QStringList(QStringLiteral("PRODUCT")));
    // No relationship comes along, because the table it joins to is not on the page.
    EXPECT_EQ(Relationships(), 0);
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Add Model Objects"));
    {
        TfrmAddModelObjects dialog(*D);
        // A table already on the page is left out of the list: 16 - 1 = 15.
        EXPECT_EQ(dialog.List(0).List().count(), 15); // PRODUCT is on the page
        dialog.List(0).Check({QStringLiteral("CATEGORY")});
        dialog.Apply();
    }
    EXPECT_EQ(Tables(), QStringList({QStringLiteral("CATEGORY"), QStringLiteral("PRODUCT")}));
    // With both ends now on the page, the relationship between CATEGORY and PRODUCT is added.
    EXPECT_EQ(Relationships(), 1);

    // OK with nothing chosen adds nothing and no undo step.
    const int undo = D->Document().UndoCount();
    TfrmAddModelObjects nothing(*D);
    // Nothing was checked, so Apply returns 0 and leaves the undo list as it was.
    EXPECT_EQ(nothing.Apply(), 0);
    EXPECT_EQ(D->Document().UndoCount(), undo);
}

TEST_F(DialogTest, AddRelatedTablesListsOnlyTablesMissingFromThePage) {
    NewPage();
    {
        TfrmAddModelObjects add(*D);
        add.List(0).Check({QStringLiteral("PRODUCT"), QStringLiteral("CATEGORY")});
        add.Apply();
    }
    D->Canvas().SelectObject(Table(QStringLiteral("PRODUCT")), true);
    TfrmAddRelatedTables dialog(*D);
    // Only PRODUCT's related tables missing from the page are offered; CATEGORY is already there,
    // so it is not listed.
    EXPECT_EQ(Items(dialog.Tables().List()),
              QStringList({QStringLiteral("ORDER_LINE"), QStringLiteral("REVIEW"), QStringLiteral("STOCK"),
                           QStringLiteral("SUPPLIER")}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Related Tables -> PRODUCT"));
    SavePicture(dialog, QStringLiteral("app_add_related_tables"));
    dialog.Tables().Check({QStringLiteral("STOCK"), QStringLiteral("SUPPLIER")});
    EXPECT_GT(dialog.Apply(), 0);
    EXPECT_EQ(Tables(), QStringList({QStringLiteral("CATEGORY"), QStringLiteral("PRODUCT"),
                                     QStringLiteral("STOCK"), QStringLiteral("SUPPLIER")}));
    EXPECT_EQ(Relationships(), 3); // CATEGORY, STOCK and SUPPLIER to PRODUCT
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Add related tables"));
}

// "Reposition objects after page completion" decides whether the copies keep the places they have
// on the main page or are laid out beside what the page holds, for every page-completion command.
TEST_F(DialogTest, ThePageCompletionCommandsLayOutOnlyWhenTheOptionSays) {
    // mainPlace reads a table's place on the main page; placed is true when a copy's place differs
    // from it, meaning the copy was laid out anew.
    const TDesignPage& main = *D->Document().DesignPages()->MainPage();
    const auto mainPlace = [&](const QString& Name) {
        return main.GetTableByName(Name)->BoundsRect().topLeft();
    };
    // Both values of the option are tried, each on a fresh page, so the expectations compare with
    // the option itself.
    for (const bool layOut : {false, true}) {
        TCanvasSettings settings = D->Canvas().Settings();
        settings.AutoLayoutOnPageCompletion = layOut;
        D->Canvas().SetSettings(settings);
        const auto placed = [&](const QString& Name) {
            return Table(Name)->BoundsRect().topLeft() != mainPlace(Name);
        };
        NewPage();
        {
            TfrmAddModelObjects add(*D);
            add.List(0).Check({QStringLiteral("PRODUCT"), QStringLiteral("ORDERS")});
            add.Apply();
        }
        EXPECT_EQ(placed(QStringLiteral("PRODUCT")), layOut) << "Add Model Objects, option " << layOut;
        D->Canvas().SelectObject(Table(QStringLiteral("PRODUCT")), true);
        TfrmAddRelatedTables related(*D);
        related.Tables().Check({QStringLiteral("SUPPLIER")});
        related.Apply();
        EXPECT_EQ(placed(QStringLiteral("SUPPLIER")), layOut) << "Add Related Tables, option " << layOut;

        // The target page is kept before switching, because the copy takes its selection from the
        // main page.
        TDesignPage& target = Page();
        D->Canvas().SelectPage(D->Document().DesignPages()->MainPage());
        D->Canvas().SelectObject(Table(QStringLiteral("COUNTRY")), true);
        TfrmCopyReference copy(*D);
        // The target is checked by its name in the dialog's list of pages.
        for (int i = 0; i < copy.Pages().List().count(); ++i)
            if (copy.Pages().List().item(i)->text() == target.Name())
                copy.Pages().List().item(i)->setCheckState(Qt::Checked);
        EXPECT_EQ(copy.Apply(), 1);
        EXPECT_EQ(target.GetTableByName(QStringLiteral("COUNTRY"))->BoundsRect().topLeft() !=
                      mainPlace(QStringLiteral("COUNTRY")),
                  layOut)
            << "Copy to Page, option " << layOut;
    }
}

TEST_F(DialogTest, CopyToPageCopiesTheSelectionAndMarksTheDocumentModified) {
    NewPage();
    NewPage();
    TDesignPage* main = D->Document().DesignPages()->MainPage();
    D->Canvas().SelectPage(main);
    // The modified flag is cleared, so the checks below show which Apply call sets it.
    D->Document().SetModified(false);
    D->Canvas().SelectObject(Table(QStringLiteral("COUNTRY")), true);
    D->Canvas().SelectObject(Table(QStringLiteral("ADDRESS")), true);
    TfrmCopyReference dialog(*D);
    ASSERT_EQ(dialog.Pages().List().count(), 2); // every page but the main one
    SavePicture(dialog, QStringLiteral("app_copy_to_page"));
    const int undo = D->Document().UndoCount();
    EXPECT_EQ(dialog.Apply(), 0); // nothing checked: no step
    EXPECT_EQ(D->Document().UndoCount(), undo);
    EXPECT_FALSE(D->Modified());

    dialog.Pages().List().item(0)->setCheckState(Qt::Checked);
    // Both selected tables are copied to the checked page.
    EXPECT_EQ(dialog.Apply(), 2);
    EXPECT_TRUE(D->Modified());
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Copy to Page"));
    TfrmCopyReference again(*D);
    again.Pages().List().item(0)->setCheckState(Qt::Checked);
    // Copying tables that are already on the page adds nothing.
    EXPECT_EQ(again.Apply(), 0); // already there
    D->Document().RestoreUndo();
    int total = 0;
    // After one undo, every page after the first, here the two new ones, is empty again.
    for (int i = 1; i < D->Document().DesignPages()->Count(); ++i)
        total += D->Document().DesignPages()->Item(i)->ObjectList().Count();
    EXPECT_EQ(total, 0);
}

TEST_F(DialogTest, PagePropertiesChangeOnlyOnOkAsOneStep) {
    NewPage();
    TDesignPage& page = Page();
    // The page gets a colour other than the model's default, so a reset to the default style
    // shows.
    page.SetPageColor(0x00FF00);
    const int undo = D->Document().UndoCount();
    {
        // "Back to default style" and Cancel: the page keeps its style and no step is made.
        TfrmDesignPageEditor dialog(page, Prompts);
        // The queued Yes answers the question that BackToDefaultStyle asks first.
        Prompts.Answers = {TAnswer::Yes};
        dialog.BackToDefaultStyle();
        dialog.reject();
        EXPECT_EQ(page.PageColor(), 0x00FF00);
        EXPECT_EQ(D->Document().UndoCount(), undo);
    }
    TfrmDesignPageEditor dialog(page, Prompts);
    // A name of blanks only is refused with an error, and the dialog stays open with result 0.
    dialog.NameEdit().setText(QStringLiteral("   "));
    dialog.accept();
    EXPECT_EQ(Prompts.Errors, QStringList(QStringLiteral("Name is a required field.")));
    EXPECT_EQ(dialog.result(), 0);
    dialog.NameEdit().setText(QStringLiteral(" Billing "));
    Prompts.Answers = {TAnswer::Yes};
    dialog.BackToDefaultStyle();
    SavePicture(dialog, QStringLiteral("app_page_properties"));
    // The name is stored as typed, blanks included; the new name and the default style together
    // make one undo step, and undo brings back the old colour.
    dialog.Apply(*D);
    EXPECT_EQ(page.Name(), QStringLiteral(" Billing "));
    EXPECT_EQ(page.PageColor(), D->Document().Model()->FPageColor);
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Edit page properties"));
    D->Document().RestoreUndo();
    EXPECT_EQ(Page().PageColor(), 0x00FF00);
}

TEST_F(DialogTest, TheTodoListSortsAddsEditsAndDeletesAsUndoSteps) {
    TfrmTodoListBrowser browser(*D, Prompts);
    const QStringList descriptions = {QStringLiteral("beta"), QStringLiteral("Alpha"),
                                      QStringLiteral("gamma")};
    for (const QString& text : descriptions) {
        // EditItem stands in for the item editor. NewClick calls it while it runs, so text still
        // holds the current description; returning true keeps the item.
        browser.EditItem = [&](TTodoItem& Item) {
            Item.Description = text;
            Item.Owner = QStringLiteral("ann");
            return true;
        };
        browser.NewClick();
    }
    ASSERT_EQ(D->Document().TodoList().Items.size(), 3u);
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("New todo item"));
    QTreeWidget& list = browser.List();
    auto column = [&](int Column) {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(Column);
        return texts;
    };
    // Sorting the same column again turns the order round; the order ignores case, so "Alpha"
    // comes before "beta".
    browser.SortBy(1);
    EXPECT_EQ(column(1),
              QStringList({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    browser.SortBy(1);
    EXPECT_EQ(column(1),
              QStringList({QStringLiteral("gamma"), QStringLiteral("beta"), QStringLiteral("Alpha")}));
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Sorting by another column starts again in ascending order.
    browser.SortBy(0);
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(column(0), QStringList({QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")}));
    SavePicture(browser, QStringLiteral("app_todo_list"));

    // Deleting asks, marks the document modified and can be undone.
    D->Document().SetModified(false);
    // Delete acts on the current item and its question quotes that item's description.
    list.setCurrentItem(list.topLevelItem(0));
    const QString first = list.topLevelItem(0)->text(1);
    Prompts.Answers = {TAnswer::Yes};
    browser.DeleteClick();
    EXPECT_EQ(Prompts.Questions.last(), QStringLiteral("Delete \"%1\" ?").arg(first));
    EXPECT_EQ(D->Document().TodoList().Items.size(), 2u);
    EXPECT_TRUE(D->Modified());
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Delete todo item"));
    D->Document().RestoreUndo();
    EXPECT_EQ(D->Document().TodoList().Items.size(), 3u);

    TTodoItem item;
    item.Comments = QStringLiteral("line one\nline two\n\n  ");
    TfrmTodoListEditor editor(item, D->Document().TodoList());
    // The priority spin box stops at 9.
    editor.sePriority->setValue(12);
    EXPECT_EQ(editor.sePriority->value(), 9);
    SavePicture(editor, QStringLiteral("app_todo_item"));
    // On accept, the blank lines and spaces at the end of the comments are dropped.
    editor.accept();
    EXPECT_EQ(item.Comments, QStringLiteral("line one\nline two"));
}

TEST_F(DialogTest, TheModelScriptIsOneUndoStepAndTemplatesArriveDecoded) {
    TModel& model = *D->Document().Model();
    const QString before = model.FBeginScript;
    TfrmModelScriptEditor dialog(QStringLiteral("Model Create Script"), D->Document().Schema(), before,
                                 model.FEndScript, true, Dir.path());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Model Create Script"));
    // Text goes into the header pane, which BeginText reads back.
    dialog.Header().InsertEditorText(QStringLiteral("PRAGMA foreign_keys = ON;\n"));
    SavePicture(dialog, QStringLiteral("app_model_script_editor"));
    // Without templates for the system there is no blank pane: the scripts take the whole width.
    EXPECT_TRUE(dialog.Templates().isHidden());
    EXPECT_GT(dialog.Header().width(), dialog.width() * 3 / 4);
    // Texts equal to the model's own are not applied: the result is false and the document stays
    // unmodified.
    EXPECT_FALSE(ApplyModelScript(D->Document(), false, before, model.FEndScript));
    EXPECT_FALSE(D->Modified());
    // A changed begin script is applied as one undo step named "Edit Model Script", and undoing it
    // restores the old script.
    ASSERT_TRUE(ApplyModelScript(D->Document(), false, dialog.BeginText(), dialog.EndText()));
    EXPECT_TRUE(D->Document().Model()->FBeginScript.contains(QStringLiteral("PRAGMA foreign_keys")));
    EXPECT_TRUE(D->Modified());
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Edit Model Script"));
    D->Document().RestoreUndo();
    EXPECT_EQ(D->Document().Model()->FBeginScript, before);

    // As the expected text shows, #13#10 together, a lone #10 and a lone #13 each become one
    // newline.
    EXPECT_EQ(DecodeTemplateBody(QStringLiteral("BEGIN#13#10  x;#10END#13")),
              QStringLiteral("BEGIN\n  x;\nEND\n"));

    // "Undo All" brings back the text the panel was given, also after "Clear script".
    TfrmScriptEditor& header = dialog.Header();
    // Confirm answers yes, so ClearScript empties the pane without a real question.
    header.Confirm = [](const QString&) { return true; };
    header.ClearScript();
    EXPECT_TRUE(header.GetEditorText().isEmpty());
    header.UndoAll();
    EXPECT_EQ(header.GetEditorText(), before);
}

// Tools > Template Manager... edits a copy of the system's template file: OK writes it whole (kinds it
// does not know included) and the editors read the new file; a failed save keeps the dialog and the file.
TEST_F(DialogTest, TheTemplateManagerEditsTheTemplatesOfTheModelsSystem) {
    TSchema* schema = D->Document().Schema();
    const QString folder = Dir.filePath(QStringLiteral("templates"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The template file sits under Dir and is named after the model's system id, which is where
    // the manager and the editors look for it.
    const QString file = folder + u'/' + schema->FSchemaId + QStringLiteral(".tpl");
    WriteTextFile(file,
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SCRIPT><VIEWS>"
                                 "<TEMPLATE><DESCRIPTION>All rows</DESCRIPTION><BODY>SELECT *#13#10FROM t"
                                 "</BODY></TEMPLATE><TEMPLATE><DESCRIPTION>Count</DESCRIPTION>"
                                 "<BODY>SELECT count(*) FROM t</BODY></TEMPLATE></VIEWS>"
                                 "<HOUSE_RULES><TEMPLATE><DESCRIPTION>Ours</DESCRIPTION><BODY>--"
                                 "</BODY></TEMPLATE></HOUSE_RULES></SCRIPT>\n"),
                  false);
    QStringList questions, messages;
    // The manager is modal, so triggering the action blocks. A zero-delay timer queued first runs
    // inside the dialog's own loop. It finds the dialog as the active modal widget, swaps in
    // recording hooks for messages and questions, drives it, and rejects it if it is still open,
    // so the trigger returns.
    const auto open = [&](const std::function<void(TfrmTemplateManager&)>& Drive) {
        QTimer::singleShot(0, [&, Drive] {
            auto* dialog = qobject_cast<TfrmTemplateManager*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->ShowMessage = [&messages](const QString& Message) { messages << Message; };
            dialog->Confirm = [&questions](const QString& Question) {
                questions << Question;
                return true;
            };
            Drive(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        Main->Action(QStringLiteral("actTemplateManager"))->trigger();
    };
    open([&](TfrmTemplateManager& m) {
        EXPECT_EQ(m.Databases().currentText(), schema->FSchemaName) << "the model's system first";
        EXPECT_GE(m.Kinds().findText(QStringLiteral("HOUSE_RULES")), 0) << "a kind of the file's own";
        // Kinds are chosen by their stored data, not their shown text.
        m.Kinds().setCurrentIndex(m.Kinds().findData(QStringLiteral("VIEWS")));
        ASSERT_EQ(m.Templates().count(), 2);
        // The body is shown decoded; in the file, #13#10 stood for the line break.
        EXPECT_EQ(m.Body().text(), QStringLiteral("SELECT *\nFROM t"));
        // The first template moves down one place, so "All rows" ends up second and "Count" first.
        m.MoveTemplate(1);
        EXPECT_EQ(m.Templates().item(1)->text(), QStringLiteral("All rows"));
        // Deleting "Count" asks first; its question is the only one this run.
        m.Templates().setCurrentRow(0);
        m.DeleteTemplate();
        m.AddTemplate();
        m.Description().setText(QStringLiteral("Active only"));
        m.Body().setText(QStringLiteral("SELECT *\nFROM t\nWHERE active"));
        SavePicture(m, QStringLiteral("template_manager"));
        m.accept();
        EXPECT_FALSE(m.isVisible());
    });
    EXPECT_EQ(questions, QStringList{"Delete template \"Count\"?"});
    TTemplateManager saved;
    saved.LoadFromFile(file);
    QStringList views;
    for (const TTemplate* t : saved.GetCatalog(QStringLiteral("VIEWS"))->GetTemplates())
        views << t->FDescription + u'=' + t->FBody;
    // Saving encodes each line break as #10, and the added template comes after the one that was
    // kept.
    EXPECT_EQ(views,
              (QStringList{"All rows=SELECT *#10FROM t", "Active only=SELECT *#10FROM t#10WHERE active"}));
    EXPECT_EQ(saved.GetCatalog(QStringLiteral("HOUSE_RULES"))->Count(), 1);
    EXPECT_EQ(schema->GetTemplateManager().GetCatalog(QStringLiteral("VIEWS"))->Count(), 2)
        << "the editors read the saved file";

    // Cancel after a change asks before dropping it; a save that fails keeps the dialog and the file.
    const QString written = ReadTextFile(file);
    questions.clear();
    open([&](TfrmTemplateManager& m) {
        m.Kinds().setCurrentIndex(m.Kinds().findData(QStringLiteral("VIEWS")));
        m.DeleteTemplate();
        // The folder becomes a plain file for the moment of the save (permissions do not stop root).
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".kept")));
        WriteTextFile(folder, QStringLiteral("in the way"));
        m.accept();
        // A save that fails keeps the dialog open with the changes and shows one message.
        EXPECT_TRUE(m.isVisible());
        m.reject();
        QFile::remove(folder);
        QDir().rename(folder + QStringLiteral(".kept"), folder);
    });
    EXPECT_EQ(messages.size(), 1);
    // The delete question comes first, then the question on cancelling with unsaved changes.
    EXPECT_EQ(questions.value(1), QStringLiteral("Discard the changes to the templates?"));
    EXPECT_EQ(ReadTextFile(file), written);
}

// Today's versions come first (the first of them chosen), then the older files; each part sorted.
TEST_F(AppTest, TheTargetDatabaseDialogListsTheSchemasAndNeedsAChoice) {
    // The path argument leads nowhere; the list comes from the schema registry alone.
    TfrmSelectTargetDb dialog(SchemaRegistry(), QStringLiteral("/somewhere/else/schema"));
    dialog.setWindowTitle(QStringLiteral("New Model"));
    QListWidget* list = dialog.findChild<QListWidget*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), SchemaRegistry().Count());
    const QStringList names = Items(*list);
    // The first entries are today's systems, as many as CurrentSchemaIds lists; the rest are the
    // older files.
    const qsizetype today = CurrentSchemaIds().size();
    QStringList todays = names.mid(0, today), older = names.mid(today);
    for (const QStringList& part : {todays, older}) {
        QStringList sorted = part;
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(part, sorted);
    }
    EXPECT_TRUE(todays.contains(QStringLiteral("PostgreSQL 12+")) &&
                older.contains(QStringLiteral("PostgreSQL 9")))
        << names.join(u", ").toStdString();
    // The first of today's systems is chosen at the start, and the expected id follows from the
    // sorted list.
    EXPECT_EQ(dialog.SchemaId(), QStringLiteral("FIREBIRD3"));
    // The list is labelled for the keyboard.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [list](const QLabel* l) { return l->buddy() == list && !l->text().isEmpty(); }));
    dialog.show();
    QApplication::processEvents();
    // On a screen with room for them all every entry shows; else the list scrolls to the last one, and
    // no sideways bar covers it.
    QListWidgetItem* last = list->item(list->count() - 1);
    // Full visibility is only required when all rows fit into two thirds of the screen height;
    // otherwise scrolling to the last entry has to show it.
    const int rows = list->count() * list->sizeHintForRow(0);
    if (rows <= dialog.screen()->availableGeometry().height() * 2 / 3) {
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(last)))
            << rows << " " << list->viewport()->height() << " " << list->minimumHeight() << " "
            << dialog.height() << " " << dialog.screen()->availableGeometry().height();
    }
    list->scrollToItem(last);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(last)));
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    dialog.Select(QStringLiteral("SQLITE3"));
    EXPECT_EQ(dialog.SchemaId(), QStringLiteral("SQLITE3"));
    SavePicture(dialog, QStringLiteral("app_select_target_db"));
}

TEST_F(AppTest, OptionsChangeTheConfigurationOnlyOnOk) {
    QStringList tabs;
    {
        TfrmOptions dialog(*Config, SchemaRegistry());
        for (int i = 0; i < dialog.Tabs().count(); ++i)
            tabs << dialog.Tabs().tabText(i);
        // A checkbox is changed and the dialog cancelled; the configuration must come out as it
        // was, checked on ReloadDesktop.
        auto* grid = dialog.findChild<QCheckBox*>();
        ASSERT_TRUE(grid);
        grid->setChecked(!grid->isChecked());
        dialog.reject();
    }
    EXPECT_EQ(tabs,
              QStringList({QStringLiteral("Designer"), QStringLiteral("Layout"), QStringLiteral("Model"),
                           QStringLiteral("Validation"), QStringLiteral("Script"), QStringLiteral("Folders"),
                           QStringLiteral("Cache")}));
    EXPECT_TRUE(Config->ReloadDesktop);

    Config->AddRecent(Example());
    ASSERT_EQ(Config->RecentFiles().size(), 1);
    TfrmOptions dialog(*Config, SchemaRegistry());
    auto find = [&](const QString& Name) -> QWidget* {
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (w->accessibleName() == Name) return w;
        return nullptr;
    };
    auto* database = qobject_cast<QComboBox*>(find(QStringLiteral("Default database")));
    ASSERT_TRUE(database);
    // An empty default system shows as "Ask me...".
    EXPECT_EQ(database->currentText(), QStringLiteral("Ask me..."));
    database->setCurrentIndex(database->findData(QStringLiteral("POSTGRESQL9")));
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Enclose identifiers in quotes")) box->setChecked(false);
    // Clearing the recent files waits for OK, like every other change.
    qobject_cast<QPushButton*>(find(QStringLiteral("Clear recent files")))->click();
    EXPECT_EQ(Config->RecentFiles().size(), 1); // not before OK
    // Unchecking a validation message hides its number (both texts of 708, the translation's and the
    // name length's, go with it).
    auto* messages = dialog.findChild<QListWidget*>(QStringLiteral("ValidateMessages"));
    ASSERT_TRUE(messages);
    int unchecked = 0;
    // Two list entries carry this number, and unchecking both must hide it.
    for (int i = 0; i < messages->count(); ++i)
        if (messages->item(i)->data(Qt::UserRole).toInt() == 708) {
            messages->item(i)->setCheckState(Qt::Unchecked);
            ++unchecked;
        }
    EXPECT_EQ(unchecked, 2);
    dialog.Tabs().setCurrentIndex(3);
    SavePicture(dialog, QStringLiteral("app_options_validation"));
    dialog.Tabs().setCurrentIndex(0);
    SavePicture(dialog, QStringLiteral("app_options"));
    dialog.accept();
    // The hidden message is stored once, by its number.
    EXPECT_EQ(Config->ValidateMessages, QStringList{QStringLiteral("708")});
    EXPECT_EQ(Config->DefaultDBMS, QStringLiteral("POSTGRESQL9"));
    EXPECT_FALSE(Config->GenerateDatabaseConfig.QuoteNames);
    EXPECT_TRUE(Config->RecentFiles().isEmpty());

    TfrmOptions again(*Config, SchemaRegistry());
    const QList<QComboBox*> ask = again.findChildren<QComboBox*>();
    // Index 0 is "Ask me...", which stores an empty default system.
    for (QComboBox* box : ask)
        if (box->accessibleName() == QStringLiteral("Default database")) box->setCurrentIndex(0);
    again.accept();
    EXPECT_TRUE(Config->DefaultDBMS.isEmpty()); // "Ask me..."
}

TEST_F(DialogTest, ModelPropertiesAreOneUndoStepAndCanBecomeTheDefaults) {
    TModel& model = *D->Document().Model();
    model.FBeginScript = QStringLiteral("-- begin");
    const QString tableTemplate = model.FTableNameTPL;
    TfrmModelProperties dialog(model, D->Document().Schema(), false);
    QStringList pages;
    for (int i = 0; i < dialog.Pages().count(); ++i)
        pages << dialog.Pages().tabText(i);
    EXPECT_EQ(pages,
              QStringList({QStringLiteral("Info"), QStringLiteral("Pages"), QStringLiteral("Tables"),
                           QStringLiteral("Views"), QStringLiteral("Relationships"), QStringLiteral("Shared"),
                           QStringLiteral("Templates"), QStringLiteral("Script Macros")}));
    auto edit = [&](const QString& Name) {
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
            if (e->accessibleName() == Name) return e;
        return static_cast<QLineEdit*>(nullptr);
    };
    edit(QStringLiteral("Title"))->setText(QStringLiteral("Shop of the year"));
    // A name template of blanks only is not taken; the template stays as it was.
    edit(QStringLiteral("Table Name"))->setText(QStringLiteral("   ")); // keeps the template
    // With this box checked, applying also stores the properties as the defaults in the
    // configuration and writes config/Model.xml.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Default model properties")) box->setChecked(true);
    SavePicture(dialog, QStringLiteral("app_model_properties"));
    ApplyModelProperties(dialog, D->Document(), *Config);

    EXPECT_EQ(model.FTitle, QStringLiteral("Shop of the year"));
    EXPECT_EQ(model.FTableNameTPL, tableTemplate);
    EXPECT_EQ(D->Document().UndoAction(), QStringLiteral("Edit model properties"));
    EXPECT_TRUE(D->Modified());
    TModel defaults;
    defaults.ReadXML(Config->DefaultModelNode());
    EXPECT_EQ(defaults.FTitle, QStringLiteral("Shop of the year"));
    EXPECT_TRUE(defaults.FBeginScript.isEmpty()); // the create script is the document's own
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath(QStringLiteral("config/Model.xml"))));

    // A new document takes them.
    Config->DefaultDBMS = QStringLiteral("SQLITE3");
    EXPECT_EQ(Main->NewDocument()->Document().Model()->FTitle, QStringLiteral("Shop of the year"));
    // Undo takes the document's title back, but the stored defaults stay as they are.
    D->Document().RestoreUndo();
    EXPECT_NE(D->Document().Model()->FTitle, QStringLiteral("Shop of the year"));
}

// A notice waits for nothing: it shows at once, a later notice joins the open box, and the box keeps
// the newest lines however many notices come.
TEST_F(AppTest, NoticesShowWithoutWaitingInOneBox) {
    TDialogPrompts prompts(SchemaRegistry(), QString(), true);
    Main->show();
    prompts.Notify(Main.get(), QStringLiteral("The file \"/gone/a.ntm\" does not exist."));
    prompts.Notify(Main.get(), QStringLiteral("The file \"/gone/b.ntm\" does not exist."));
    QList<QMessageBox*> boxes;
    // Only visible message boxes among the top-level widgets count, to show that both notices
    // share one box.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes.front()->isModal());
    EXPECT_TRUE(boxes.front()->text().contains(QStringLiteral("/gone/a.ntm")));
    EXPECT_TRUE(boxes.front()->text().contains(QStringLiteral("/gone/b.ntm")));
    SavePicture(*boxes.front(), QStringLiteral("app_notice"));
    // A hundred more notices are sent; the box keeps at most 40 line breaks and ends with the
    // newest.
    for (int i = 0; i < 100; ++i)
        prompts.Notify(Main.get(), QStringLiteral("notice %1").arg(i));
    EXPECT_LE(boxes.front()->text().count(u'\n'), 40);
    EXPECT_TRUE(boxes.front()->text().endsWith(QStringLiteral("notice 99")));
    boxes.front()->close();
}
