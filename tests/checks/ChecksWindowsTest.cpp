// The windows of the model-wide operations on the offscreen platform, each saved as a picture in the
// build folder's pictures/.
#include "ChecksFixture.h"

#include "checks/Search.h"
#include "checks/gui/frmDatatypeConversion.h"
#include "checks/gui/frmRenameObjects.h"
#include "checks/gui/frmResult.h"
#include "checks/gui/frmSearch.h"
#include "dbms/TranslationTable.h"
#include "dbms/UserTypes.h"
#include "dbms/gui/frmDatatypeEditor.h"
#include "dbms/gui/frmDatatypeRepository.h"
#include "dbms/gui/frmDatatypeSelect.h"
#include "dbms/gui/frmTranslationEditor.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/Domain.h"
#include "model/Sequence.h"
#include "model/gui/frmDomainEditor.h"
#include "ui/ParameterList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <utility>
#include <vector>

namespace {

// Shows the window and drains pending events so that layout and painting settle before grab()
// renders it. The pictures folder is made on every call; mkpath also succeeds when the folder
// already exists. A PNG that cannot be written fails the test without stopping it. Name becomes
// the file's base name, so "search" gives search.png.
void SavePicture(QWidget& Window, const char* Name) {
    Window.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    EXPECT_TRUE(Window.grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/") + QLatin1String(Name) +
                                   QStringLiteral(".png")));
}

// Answers the next modal message box with Button once it shows, and notes its text.
void AnswerNextMessageBox(QMessageBox::StandardButton Button, QString* Text = nullptr) {
    // The zero-delay timer runs once control reaches an event loop, which the message box's modal
    // exec() provides. If no modal box is active yet, the lambda arms a new timer, so it keeps
    // checking on each loop pass until the box appears.
    QTimer::singleShot(0, [Button, Text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The text is copied before the click because clicking a standard button closes the
            // box. The Text argument is optional.
            if (Text) *Text = box->text();
            // The box must offer Button, because QMessageBox::button returns null for a standard
            // button it does not have.
            box->button(Button)->click();
        } else {
            AnswerNextMessageBox(Button, Text);
        }
    });
}

// Captions are compared with their mnemonic ampersands removed, so "&Delete" matches "Delete". The
// first match in findChildren order wins. Callers dereference the result directly, so the caption
// must exist.
QPushButton* Button(QWidget& Parent, const QString& Text) {
    for (QPushButton* b : Parent.findChildren<QPushButton*>())
        if (b->text().remove(u'&') == Text) return b;
    return nullptr;
}

} // namespace

// The model holds one table without columns and one table named SELECT with a column TABLE.
// Validation of it yields three lines: one error and two warnings.
TEST(ResultWindow, ListsTheFindingsAndFindsTheirObjects) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("EMPTY"), {});
    m.Table(QStringLiteral("SELECT"), {QStringLiteral("ID"), QStringLiteral("TABLE VARCHAR")});
    TfrmResult* window = TfrmResult::Validate(m.D, {});
    std::unique_ptr<TfrmResult> owner(window);
    // The list shows one row per writer item, so row i and Writer().Items()[i] describe the same
    // finding. Later tests rely on this.
    ASSERT_EQ(window->List()->topLevelItemCount(), window->Writer().Count());
    ASSERT_EQ(window->List()->topLevelItemCount(), 3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Validate: Hints 0  Warnings 2  Errors 1"));
    EXPECT_EQ(window->List()->headerItem()->text(3), QStringLiteral("Message"));
    EXPECT_EQ(window->List()->topLevelItem(0)->text(1), QStringLiteral("EMPTY"));
    // The first row's tooltip carries the writer's ID text for that line.
    EXPECT_EQ(window->List()->topLevelItem(0)->toolTip(0), QStringLiteral("Validate.error"));
    window->resize(720, 200);
    SavePicture(*window, "result_validate");

    window->List()->setCurrentItem(window->List()->topLevelItem(2)); // SELECT.TABLE: its table
    // FindObject resolves the current row to its design object. As the next check shows, it also
    // makes that object the selection of the active page.
    TDesignObject* object = window->FindObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetName(), QStringLiteral("SELECT"));
    EXPECT_EQ(m.D.ActivePage()->GetSelectedObject(), object);

    // SaveOutput writes exactly the writer's OutputText. PrintOutput to a PDF printer must leave a
    // non-empty file, which shows that the print path painted something.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Results.txt"));
    window->SaveOutput(file);
    EXPECT_EQ(ReadTextFile(file), window->Writer().OutputText());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral(ENTIVA_PICTURES_DIR "/result_validate.pdf"));
    window->PrintOutput(printer);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);

    // The object is gone after the list was made.
    m.D.DesignPages()->MainPage()->Select(object, true);
    m.D.DesignPages()->MainPage()->SelectDelete(false);
    EXPECT_THROW_MSG(window->FindObject(), QStringLiteral("Unable to locate object."));
    // This is a second way a row goes stale: the writer registers a page, and that page is deleted
    // before the window is built. FindObject then names the missing page by its name, "Later".
    TDesignPage* page = m.D.DesignPages()->CreatePage();
    page->SetName(QStringLiteral("Later"));
    auto writer = std::make_unique<TValidate>();
    writer->RegisterPage(page->PageID(), page->Name());
    writer->RegisterObject(m.Box(QStringLiteral("EMPTY")), TWriterObjectType::wtDesignObject);
    // Fmt adds the single line that is tied to the page and object registered just before it.
    writer->Fmt(502);
    m.D.DesignPages()->Delete(page);
    // The constructor takes the writer by unique_ptr, so this window owns it from here on.
    TfrmResult stale(m.D, std::move(writer));
    EXPECT_THROW_MSG(stale.FindObject(), QStringLiteral("Page \"Later\" not found."));
}

// OK stays disabled while the search text is empty. On accept, the trimmed text moves to the front
// of the history and its earlier copy is dropped. For example, history ["older","id"] with input "
// id " becomes ["id","older"].
TEST(SearchWindow, TakesTheTrimmedTextIntoTheHistoryAndTheOptions) {
    QStringList history{QStringLiteral("older"), QStringLiteral("id")};
    TfrmSearch dialog(history);
    // Only one button box is expected in the dialog; the OK button is taken from it.
    QPushButton* ok =
        qobject_cast<QDialogButtonBox*>(dialog.findChild<QDialogButtonBox*>())->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    dialog.TextBox()->setCurrentText(QStringLiteral("  id "));
    EXPECT_TRUE(ok->isEnabled());
    // Boxes are matched by caption without the '&'. Only Views and whole-words are ticked, so
    // Apply yields an object mask of dotsViews alone, and case sensitivity stays off.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        if (box->text().remove(u'&') == u"Views" || box->text().remove(u'&') == u"Whole words only")
            box->setChecked(true);
    SavePicture(dialog, "search");
    dialog.accept();
    EXPECT_EQ(history, (QStringList{QStringLiteral("id"), QStringLiteral("older")}));
    // Apply copies the dialog's state into a TSearchObject. It still works after accept(), because
    // the widgets keep their values once the dialog has closed.
    TSearchObject search;
    dialog.Apply(search);
    EXPECT_EQ(search.FText, QStringLiteral("id"));
    EXPECT_TRUE(search.FWholeWordsOnly);
    EXPECT_FALSE(search.FCaseSensitive);
    EXPECT_EQ(search.FObjectMask, dotsViews);
}

// The filter "a" lists both A and T_A, so the match ignores case. The prefix T_ previews A as T_A
// and T_A as T_T_A; column 1 of row 0 shows the new name.
TEST(RenameWindow, PreviewsChecksAndRenamesInOneStep) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("A"), {QStringLiteral("ID")});
    m.Table(QStringLiteral("T_A"), {QStringLiteral("ID")});
    TfrmRenameObjects dialog(m.D);
    dialog.cbKind->setCurrentText(QStringLiteral("Table"));
    dialog.edContains->setText(QStringLiteral("a"));
    dialog.rbPrefix->setChecked(true);
    dialog.edValue->setText(QStringLiteral("T_"));
    dialog.Search();
    ASSERT_EQ(dialog.List()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(1), QStringLiteral("T_A"));
    SavePicture(dialog, "rename_objects");

    // With T_A's row unticked, renaming only A would collide with the existing T_A. Accept
    // therefore shows the duplicate message and leaves the dialog open, so its result stays
    // Rejected.
    dialog.List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    dialog.accept();
    EXPECT_EQ(shown, QStringLiteral("Renaming \"A\" to \"T_A\" will result in a duplicate object name"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // the dialog stays

    // With both rows ticked, the renames are checked together, so A may take T_A while T_A becomes
    // T_T_A. Confirming "Apply changes?" commits the renames as one undo step.
    dialog.List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    const int undo = m.D.UndoCount();
    AnswerNextMessageBox(QMessageBox::Yes, &shown);
    dialog.accept();
    EXPECT_EQ(shown, QStringLiteral("Apply changes?"));
    EXPECT_EQ(m.D.UndoCount(), undo + 1);
    EXPECT_NE(m.Box(QStringLiteral("T_T_A")), nullptr);
    EXPECT_NE(m.Box(QStringLiteral("T_A")), nullptr);
}

// Problem() returns the text that blocks accepting, or an empty string when the entry is
// acceptable. The values table lists one parameter per row for the chosen type: name in column 0,
// value in column 1.
TEST(DatatypeEditorWindow, RequiresANameAndResetsValuesWithTheType) {
    TUserType entry(ShippedSchemas().FindSchema(QStringLiteral("POSTGRESQL9")));
    entry.SetDataTypeDef(QStringLiteral("VARCHAR"));
    TfrmDatatypeEditor editor(entry);
    EXPECT_EQ(editor.Problem(), QStringLiteral("Name is a required field."));
    editor.edName->setText(QStringLiteral("postal_code"));
    EXPECT_EQ(editor.Problem(), QString());
    EXPECT_EQ(editor.cbType->currentText(), QStringLiteral("VARCHAR"));
    ASSERT_GT(editor.tblValues->rowCount(), 0);
    for (int i = 0; i < editor.tblValues->rowCount(); ++i)
        if (editor.tblValues->item(i, 0)->text() == u"LENGTH")
            editor.tblValues->item(i, 1)->setText(QStringLiteral("10"));
    SavePicture(editor, "datatype_editor");
    // Accept writes the name and parameters back into entry, so a LENGTH of 10 displays as
    // VARCHAR(10).
    editor.accept();
    EXPECT_EQ(entry.FName, QStringLiteral("postal_code"));
    EXPECT_EQ(entry.DisplayText(), QStringLiteral("VARCHAR(10)"));

    // The parameters are typed: a length takes digits only.
    for (int i = 0; i < editor.tblValues->rowCount(); ++i) {
        if (editor.tblValues->item(i, 0)->text() != u"LENGTH") continue;
        // The editor widget gets the viewport as its Qt parent but is owned by the unique_ptr.
        // Deleting a QObject detaches it from its parent, so it is not deleted twice.
        std::unique_ptr<QWidget> cell(editor.tblValues->itemDelegateForColumn(1)->createEditor(
            editor.tblValues->viewport(), QStyleOptionViewItem(), editor.tblValues->model()->index(i, 1)));
        const auto* line = qobject_cast<QLineEdit*>(cell.get());
        ASSERT_TRUE(line);
        EXPECT_TRUE(qobject_cast<const QIntValidator*>(line->validator()));
    }

    // A second editor on the same entry checks that changing the type rebuilds the parameter rows:
    // DATE offers no LENGTH row.
    TfrmDatatypeEditor again(entry);
    again.cbType->setCurrentText(QStringLiteral("DATE"));
    for (int i = 0; i < again.tblValues->rowCount(); ++i)
        EXPECT_NE(again.tblValues->item(i, 0)->text(), QStringLiteral("LENGTH"));
}

TEST(DatatypeRepositoryWindow, ListsSavesAtOnceAndLeavesAFileThatDidNotLoad) {
    QTemporaryDir dir;
    const TSchema& postgres = *ShippedSchemas().FindSchema(QStringLiteral("POSTGRESQL9"));
    {
        // The block scope ends this TUserTypes before the window reads the folder. The file itself
        // was already written by the explicit SaveToFile.
        TUserTypes types(postgres, dir.path());
        for (const char* name : {"postal_code", "amount"}) {
            TUserType* e = types.Add();
            e->FName = QLatin1String(name);
            e->SetDataTypeDef(QStringLiteral("VARCHAR"));
            e->FDescription = QStringLiteral("for ") + QLatin1String(name);
        }
        types.SaveToFile();
    }
    TfrmDatatypeRepository window(ShippedSchemas(), dir.path(), &postgres);
    // "amount" lists first although it was added second.
    ASSERT_EQ(window.List()->topLevelItemCount(), 2);
    EXPECT_EQ(window.List()->topLevelItem(0)->text(0), QStringLiteral("amount"));
    SavePicture(window, "datatype_repository");
    // Delete asks for confirmation and then writes the file at once. A fresh TUserTypes loaded
    // from disk sees only postal_code, with no separate save step.
    window.List()->setCurrentItem(window.List()->topLevelItem(0));
    QString asked;
    AnswerNextMessageBox(QMessageBox::Yes, &asked);
    window.btnDeleteClick();
    EXPECT_EQ(asked, QStringLiteral("Delete \"amount\" ?"));
    TUserTypes saved(postgres, dir.path());
    saved.LoadFromFile();
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Item(0)->FName, QStringLiteral("postal_code"));

    const TSchema& mysql = *ShippedSchemas().FindSchema(QStringLiteral("MYSQL5"));
    // The repository file written for MYSQL5 is one this window does not load. New and Delete are
    // then disabled, and even a direct btnNewClick leaves the file text exactly as written.
    const QString newer = QStringLiteral("<REPOSITORY><VERSION>2</VERSION><USERTYPES/></REPOSITORY>");
    WriteTextFile(TUserTypes(mysql, dir.path()).FileName(), newer);
    TfrmDatatypeRepository readOnly(ShippedSchemas(), dir.path(), &mysql);
    EXPECT_FALSE(Button(readOnly, QStringLiteral("New..."))->isEnabled());
    EXPECT_FALSE(Button(readOnly, QStringLiteral("Delete"))->isEnabled());
    readOnly.btnNewClick();
    EXPECT_EQ(ReadTextFile(TUserTypes(mysql, dir.path()).FileName()), newer);
    SavePicture(readOnly, "datatype_repository_read_only");
}

TEST(TranslationEditorWindow, EditsSavesAndRefusesAnUnknownDefault) {
    // The schemas are copied into a temporary folder so that saving edits never touches the
    // shipped data folder.
    QTemporaryDir dir;
    for (const char* name : {"SQLITE3.ini", "SQLITE3.dtm", "FIREBIRD2.ini", "FIREBIRD2.dtm"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_DATA_DIR "/schema/") + QLatin1String(name),
                                dir.filePath(QLatin1String(name))));
    TSchemaRegistry registry;
    // An empty return from LoadSchemas is taken as a load without problems.
    ASSERT_TRUE(registry.LoadSchemas(dir.path()).isEmpty());
    TSchema& sqlite = *registry.FindSchema(QStringLiteral("SQLITE3"));
    TfrmTranslationEditor editor(registry, &sqlite);
    QTableWidget& grid = *editor.Grid();
    // The grid has one row per row of the translation table, and the first row is always
    // DEFAULT_DATATYPE.
    ASSERT_EQ(grid.rowCount(), int(editor.Table().Rows().size()));
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("DEFAULT_DATATYPE"));
    int own = -1;
    for (int i = 0; i < grid.rowCount(); ++i)
        if (grid.item(i, 0)->text() == u"INTEGER") own = i;
    ASSERT_GE(own, 0);
    EXPECT_EQ(grid.item(own, 0)->background().color(), QColor(228, 228, 228));

    // Entered targets are upper-cased, so "no_such" becomes "NO_SUCH". A target the schema does
    // not know is painted red, and any edit enables "Save changes".
    grid.item(own, 1)->setText(QStringLiteral("no_such"));
    EXPECT_EQ(grid.item(own, 1)->text(), QStringLiteral("NO_SUCH"));
    EXPECT_EQ(grid.item(own, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(Button(editor, QStringLiteral("Save changes"))->isEnabled());
    SavePicture(editor, "translation_editor");

    // An empty default makes SaveChanges show its message and return false. Comparing is refused
    // while unsaved changes remain. Both boxes are answered by timers armed just before the call
    // that opens them.
    grid.item(0, 1)->setText(QString());
    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    EXPECT_FALSE(editor.SaveChanges());
    EXPECT_EQ(shown, QStringLiteral("Invalid or unknown default datatype"));
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    editor.CompareWith()->setCurrentIndex(1);
    editor.StartCompare();
    EXPECT_EQ(shown, QStringLiteral("Please save current changes before comparing"));

    // Restoring valid values lets the save succeed and disables "Save changes" again. The
    // comparison then fills one row per data type of the SQLite schema.
    grid.item(0, 1)->setText(QStringLiteral("TEXT"));
    grid.item(own, 1)->setText(QStringLiteral("INTEGER"));
    EXPECT_TRUE(editor.SaveChanges());
    EXPECT_FALSE(Button(editor, QStringLiteral("Save changes"))->isEnabled());
    editor.StartCompare();
    EXPECT_EQ(editor.CompareGrid()->rowCount(), sqlite.FDataTypeDefs.Count());
    SavePicture(editor, "translation_editor_compare");
}

TEST(DatatypeConversionWindow, ConvertsTheTickedColumnsInOneStep) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    m.Table(QStringLiteral("SCORE"), {QStringLiteral("ID INTEGER"), QStringLiteral("POINTS VARCHAR")});
    TfrmDatatypeConversion dialog(m.D);
    // The target box starts at the schema's default type, upper-cased.
    EXPECT_EQ(dialog.cbTarget->currentText(), m.D.Schema()->FDefaultDataType.toUpper());
    EXPECT_FALSE(dialog.tblValues->isEnabled());
    dialog.edSearch->setText(QStringLiteral("int"));
    // The search "int" lists ID by its type and POINTS by its name. Accepting with no ticked row
    // shows the message and keeps the dialog open.
    dialog.Search();
    ASSERT_EQ(dialog.lvColumns->topLevelItemCount(), 2); // ID by its type, POINTS by its name
    QString shown;
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    dialog.accept();
    EXPECT_EQ(shown, QStringLiteral("No columns selected for data type conversion"));

    // Row 1 is POINTS. Confirming "Apply new data type?" converts it to NUMERIC as one undo step.
    dialog.cbTarget->setCurrentText(QStringLiteral("NUMERIC"));
    dialog.cbApplyProperties->setChecked(true);
    dialog.lvColumns->topLevelItem(1)->setCheckState(0, Qt::Checked);
    SavePicture(dialog, "datatype_conversion");
    const int undo = m.D.UndoCount();
    AnswerNextMessageBox(QMessageBox::Yes, &shown);
    dialog.accept();
    EXPECT_EQ(shown, QStringLiteral("Apply new data type?"));
    EXPECT_EQ(m.D.UndoCount(), undo + 1);
    // The static_cast assumes that the entry found under SCORE is table data.
    const auto* score = static_cast<TTableData*>(m.D.TableDataList()->LocateByName(QStringLiteral("SCORE")));
    EXPECT_EQ(score->Columns()->ColumnByName(QStringLiteral("POINTS"))->DataTypeDef(),
              QStringLiteral("NUMERIC"));
}

// OK is enabled only once an entry is ticked, and Selected() returns the ticked entries.
TEST(DatatypeSelectWindow, OffersOkOnlyWithAChoice) {
    QTemporaryDir dir;
    const TSchema& postgres = *ShippedSchemas().FindSchema(QStringLiteral("POSTGRESQL9"));
    TUserTypes types(postgres, dir.path());
    types.Add()->FName = QStringLiteral("zip");
    types.Item(0)->SetDataTypeDef(QStringLiteral("VARCHAR"));
    types.SaveToFile();
    TfrmDatatypeSelect dialog(postgres, dir.path(), true);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    dialog.List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
    ASSERT_EQ(dialog.Selected().size(), 1u);
    EXPECT_EQ(dialog.Selected()[0]->FName, QStringLiteral("zip"));
    SavePicture(dialog, "datatype_select");
}

TEST(DomainEditorWindow, TakesItsTypeFromTheDatatypeRepository) {
    QTemporaryDir dir;
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    {
        TUserTypes types(*m.D.Schema(), dir.path());
        TUserType& zip = *types.Add();
        zip.FName = QStringLiteral("ZIP_CODE");
        zip.SetDataTypeDef(QStringLiteral("VARCHAR"));
        zip.FDataTypeDefValues.Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
        zip.FDescription = QStringLiteral("postal code");
        zip.FNullable = false;
        types.SaveToFile();
    }
    auto& domain = *static_cast<TDomain*>(m.D.Domains()->CreateItem());
    TEditorOptions options;
    options.RepositoryFolder = dir.path();
    TfrmDomainEditor editor(domain, options, nullptr);
    // RunDialog replaces the modal run of the select dialog. The test picks row 0 and returns
    // Accepted with no event loop. Here the current row, not a check mark, is what the editor
    // takes.
    editor.RunDialog = [](QDialog& Dialog) {
        auto& select = dynamic_cast<TfrmDatatypeSelect&>(Dialog);
        select.List()->setCurrentItem(select.List()->topLevelItem(0));
        SavePicture(select, "domain_editor_repository");
        return int(QDialog::Accepted);
    };
    // TakeFromRepository fills name, type and the LENGTH parameter from the entry. FNullable false
    // shows as a ticked NotNull box.
    editor.TakeFromRepository();
    EXPECT_EQ(editor.NameBox().text(), QStringLiteral("ZIP_CODE"));
    EXPECT_EQ(editor.DataType().currentText(), QStringLiteral("VARCHAR"));
    EXPECT_TRUE(editor.NotNull().isChecked());
    QString length;
    for (int i = 0; i < editor.Parameters().rowCount(); ++i)
        if (editor.Parameters().item(i, 0)->text() == u"LENGTH")
            length = editor.Parameters().item(i, 1)->text();
    EXPECT_EQ(length, QStringLiteral("10"));
    SavePicture(editor, "domain_editor_from_repository");
    // Accept writes the editor back into the domain, which gives native type VARCHAR(10) and the
    // entry's description.
    editor.accept();
    EXPECT_EQ(domain.GetName(), QStringLiteral("ZIP_CODE"));
    EXPECT_EQ(domain.GetNativeDataType(), QStringLiteral("VARCHAR(10)"));
    EXPECT_EQ(domain.FDescription, QStringLiteral("postal code"));
}

TEST(ResultWindow, LinesAboutDomainsAndCountersAskForTheirListWindow) {
    TModelBuilder m(QStringLiteral("POSTGRESQL9"));
    auto& domain = *static_cast<TDomain*>(m.D.Domains()->CreateItem());
    domain.SetName(QStringLiteral("MONEY"));
    domain.SetDataTypeDef(QStringLiteral("NUMERIC"));
    auto& counter = *static_cast<TSequence*>(m.D.Sequences()->CreateItem());
    // Because the only table-free lines in this model are about MONEY and select, the loop below
    // sees both names.
    counter.SetName(QStringLiteral("select")); // a reserved word: validation names it
    counter.SetCounterType(TCounterType::aitSequence);
    std::unique_ptr<TfrmResult> result(TfrmResult::Validate(m.D, {}));
    std::vector<std::pair<TInterfaceObject*, bool>> asked;
    QObject::connect(result.get(), &TfrmResult::modelObjectRequested,
                     [&](TInterfaceObject* Object, bool Edit) { asked.emplace_back(Object, Edit); });
    // The lambda clicks every button whose caption matches, without its '&'.
    const auto click = [&](const QString& Caption) {
        for (QPushButton* button : result->findChildren<QPushButton*>())
            if (button->text().remove(u'&') == Caption) button->click();
    };
    QTreeWidget& lines = *result->List();
    QStringList shown;
    // Each domain or sequence line must raise exactly two requests: Find Object asks with Edit
    // false, Edit... asks with Edit true, and both name the same object. The list is cleared after
    // each line.
    for (int i = 0; i < lines.topLevelItemCount(); ++i) {
        const TWriterItem& item = result->Writer().Items()[size_t(i)];
        if (item.WriterObjectType != TWriterObjectType::wtDomain &&
            item.WriterObjectType != TWriterObjectType::wtSequence)
            continue;
        lines.setCurrentItem(lines.topLevelItem(i));
        click(QStringLiteral("Find Object"));
        click(QStringLiteral("Edit..."));
        ASSERT_EQ(asked.size(), 2u);
        const TInterfaceObject* object = asked[0].first;
        ASSERT_TRUE(object);
        shown << object->GetName();
        EXPECT_FALSE(asked[0].second);
        EXPECT_TRUE(asked[1].second);
        EXPECT_EQ(asked[1].first, object);
        asked.clear();
    }
    // Several lines can name the same object, so duplicates are dropped. The expected order
    // follows line order.
    shown.removeDuplicates();
    EXPECT_EQ(shown, (QStringList{"MONEY", "select"}));
}
