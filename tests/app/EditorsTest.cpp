// The object editors over the example model: opened from the canvas, the object browser and F2,
// filled from the keyboard, OK as one undo step that undo takes back byte for byte, Cancel leaving
// the document as it was; a picture of each editor and of every page of the table editor.
#include "AppTestUtils.h"

#include "app/ObjectBrowser.h"
#include "app/ObjectEditors.h"
#include "checks/ModelValidation.h"
#include "checks/Validate.h"
#include "checks/Writer.h"
#include "checks/gui/frmModelObjectList.h"
#include "checks/gui/frmResult.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "diagram/gui/CanvasWidget.h"
#include "model/Clipboard.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"
#include "model/gui/ColumnRefList.h"
#include "model/gui/StylePage.h"
#include "model/gui/frmCheckConstraintEditor.h"
#include "model/gui/frmDomainEditor.h"
#include "model/gui/frmImportColumns.h"
#include "model/gui/frmIndexKeyEditor.h"
#include "model/gui/frmMoveRoutines.h"
#include "model/gui/frmRelationshipEditor.h"
#include "model/gui/frmRoutineEditor.h"
#include "model/gui/frmRoutineGroupEditor.h"
#include "model/gui/frmSelectColumns.h"
#include "model/gui/frmSequenceEditor.h"
#include "model/gui/frmTableEditor.h"
#include "model/gui/frmTriggerEditor.h"
#include "model/gui/frmViewEditor.h"
#include "ui/EditGrid.h"
#include "ui/ParameterList.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

// Drives the model's object editors as a designer would and checks what reaches the document.
// Before each test the fixture opens the example model, keeps its XML as Before, and offers
// helpers to run an editor with a Drive callback that works in the dialog and closes it, to find
// objects on the active page, and to press keys or type into the focused widget. Each test then
// compares GetModelXML with a snapshot after OK, undo, redo or Cancel, reads the undo step's name,
// and checks the messages the editors showed, which collect in Messages. Tests that open the
// second example replace D, and most of them take their own snapshot.
class EditorsTest : public AppTest {
protected:
    // Before is taken right after the file opens, so every later comparison is against the
    // document as it was loaded. An ASSERT here returns from SetUp early.
    void SetUp() override {
        AppTest::SetUp();
        // D is replaced whenever a test opens another example, and Doc and Table then follow the
        // newer window.
        D = Main->OpenFile(Example());
        ASSERT_TRUE(D);
        Before = Doc().GetModelXML();
    }
    TDbDesigner& Doc() const { return D->Document(); }
    // The active page is searched on every call, so after a cancelled edit the objects found are
    // the current ones and not pointers kept from before. The static_cast relies on the name
    // belonging to a table.
    TDbTable* Table(const QString& Name) const {
        return static_cast<TDbTable*>(D->Canvas().ActivePage().GetTableByName(Name));
    }
    // Runs the table editor of Name with Drive working in it once it shows; answers whether OK closed it.
    bool EditTable(const QString& Name, const std::function<void(TfrmTableEditor&)>& Drive) {
        // The table's box is itself the object handed to the editor.
        return EditObject<TfrmTableEditor>(*Table(Name), Drive);
    }
    // Runs the editor of Object with Drive working in it (a dialog of class T); answers whether OK closed it.
    template <class T>
    bool EditObject(TDesignObject& Object, const std::function<void(T&)>& Drive, bool StylePage = false) {
        // Messages goes with every run, so the tests can read afterwards which questions and
        // refusals the editor raised. With StylePage true the tests expect the editor to open on
        // its Style page.
        return RunObjectEditor<T>(Main.get(), Doc(), Object, *Config, Messages, Drive, StylePage);
    }
    // The EXPECT names the missing object in the failure output.
    TDesignObject& Object(const QString& Name, TDesignObjectType Type) const {
        TDesignObject* object = D->Canvas().ActivePage().GetObjectByName(Name, Type);
        EXPECT_TRUE(object) << Name.toStdString();
        return *object;
    }
    // ASSERT in a void helper only returns from the helper, so a missing target fails the test
    // without sending a key.
    static void Key(QWidget* Target, int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        ASSERT_TRUE(Target);
        QTest::keyClick(Target, Qt::Key(KeyCode), Modifiers);
    }
    // The text goes to whichever widget has focus, so after Return opens a cell editor the
    // characters land in that editor, not in the grid.
    static void Type(const QString& Text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, Text);
    }
    // Each tab's picture is named from the prefix plus its lower-cased caption with spaces turned
    // into underscores, so a "Check Constraints" tab under "table_editor_" is saved as
    // "table_editor_check_constraints". Afterwards the first page is shown again.
    static void ShowPages(TfrmTableEditor& Editor, const QString& Prefix) {
        for (int i = 0; i < Editor.Pages().count(); ++i) {
            Editor.Pages().setCurrentIndex(i);
            SavePicture(Editor, Prefix + Editor.Pages().tabText(i).toLower().replace(u' ', u'_'));
        }
        Editor.Pages().setCurrentIndex(0);
    }
    // The names come back in the table's column order, which the tests index like the editor's
    // grid rows.
    static QStringList ColumnNames(const TTableData& Table) { return Table.Columns()->ColumnNames(); }
    // Colours and fonts come from these instead of the platform's dialogs.
    static void Choose(TStylePage& Page, TColor Color, const QFont& Font = QFont()) {
        // Both lambdas ignore their arguments and always answer the given colour or font, so
        // clicking a colour or font button applies that value at once.
        Page.ChooseColor = [Color](const QString&, TColor) { return std::optional<TColor>(Color); };
        Page.ChooseFont = [Font](const QFont&) { return std::optional<QFont>(Font); };
    }
    // The caption of the page now shown, which the tests compare with the page the editor should
    // open on.
    static QString PageShown(const QTabWidget& Pages) { return Pages.tabText(Pages.currentIndex()); }

    // The designer window of the file opened last. SetUp sets it and some tests reassign it.
    TfrmDesigner* D = nullptr;
    // The model XML that undo or Cancel must give back exactly; tests that open another file take
    // it again.
    QString Before;
    // Collects the messages of editor runs in the order they were shown; some tests clear it
    // between runs.
    QStringList Messages;
};

TEST_F(EditorsTest, ColumnsAreTypedWithTheKeyboardAndOkIsOneUndoStep) {
    // The editor has to be shown and active, or key clicks would not reach its widgets and
    // focusWidget would have nothing to return.
    const bool confirmed = EditTable(QStringLiteral("CUSTOMER"), [&](TfrmTableEditor& e) {
        e.show();
        QApplication::setActiveWindow(&e);
        TEditGrid& grid = e.Columns();
        grid.setFocus();
        const int last = grid.model()->rowCount() - 1;
        // The cursor goes to the last cell of the last existing row, so the next Return edits it
        // and the one after that leaves the grid's last cell.
        grid.setCurrentIndex(grid.model()->index(last, grid.model()->columnCount() - 1));
        Key(&grid, Qt::Key_Return);                       // edits the description
        Key(QApplication::focusWidget(), Qt::Key_Return); // past the last cell: a new row, its name edited
        Type(QStringLiteral("LOYALTY_POINTS"));
        Key(QApplication::focusWidget(), Qt::Key_Return); // on to the type, a drop-down taking text
        Type(QStringLiteral("integer"));
        Key(QApplication::focusWidget(), Qt::Key_Return);
        grid.setFocus();
        // Row last + 1 is the row just made, and column 3 holds its NN check, which Space toggles.
        grid.setCurrentIndex(grid.model()->index(last + 1, 3));
        Key(&grid, Qt::Key_Space); // NN
        // After Ctrl+Up the properties group is expected to name the new column's type in upper
        // case, although it was typed as "integer".
        Key(&grid, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(e.ParameterGroup().title(), QStringLiteral("Column Properties   [ INTEGER ]"));
        grid.setFocus();
        grid.setCurrentIndex(
            grid.model()->index(grid.model()->rowCount() - 1, grid.model()->columnCount() - 1));
        Key(&grid, Qt::Key_Tab); // Tab past the last cell: a new row too
        Type(QStringLiteral("FAX"));
        Key(QApplication::focusWidget(), Qt::Key_Return);
        // Each page is photographed before OK, while the edits are still only in the editor.
        ShowPages(e, QStringLiteral("table_editor_"));
        e.accept();
    });
    // If OK did not close the editor, the collected messages are printed to tell why.
    ASSERT_TRUE(confirmed) << Messages.join(u'\n').toStdString();
    const TTableData& customer = *Table(QStringLiteral("CUSTOMER"))->TableData();
    const QStringList names = ColumnNames(customer);
    ASSERT_GE(names.size(), 3);
    // LOYALTY_POINTS is expected third from last with FAX last, so by the time FAX is added after
    // the bottom row, the new column is no longer that bottom row.
    EXPECT_EQ(names.at(names.size() - 3), QStringLiteral("LOYALTY_POINTS"));
    EXPECT_EQ(names.last(), QStringLiteral("FAX"));
    const TColumn* added = customer.Columns()->ColumnByName(QStringLiteral("LOYALTY_POINTS"));
    // The type was typed as "integer" and is stored upper-cased.
    EXPECT_EQ(added->DataTypeDef(), QStringLiteral("INTEGER"));
    // The Space on the NN cell is what makes the column required.
    EXPECT_TRUE(added->Required());
    // Everything typed in the editor is one step named "Edit Table", and one RestoreUndo gives
    // back the file's XML exactly.
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit Table"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, TheTableEditorReadsAsTheScriptWritesAndNamesItselfOnLeavingTheName) {
    // The names are read before the edit because the grid's rows follow this order, so a name's
    // index is also its row.
    const QStringList names = ColumnNames(*Table(QStringLiteral("CUSTOMER"))->TableData());
    EXPECT_FALSE(EditTable(QStringLiteral("CUSTOMER"), [&](TfrmTableEditor& e) {
        e.show();
        QApplication::setActiveWindow(&e);
        // Typed into the name box and left with Tab, as a designer does.
        e.NameBox().setFocus();
        e.NameBox().selectAll();
        Type(QStringLiteral("CLIENT"));
        Key(&e.NameBox(), Qt::Key_Tab);
        // The title changes as focus leaves the name box, before OK, and Cancel later takes the
        // rename back too.
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Table - CLIENT"));

        // The type column shows length and precision; editing it still offers the type's name.
        const QAbstractItemModel& rows = *e.Columns().model();
        QStringList shown, edited;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // The display role gives the type with its parameters, and the edit role gives the
            // bare name offered in the drop-down.
            shown << rows.index(r, 1).data().toString();
            edited << rows.index(r, 1).data(Qt::EditRole).toString();
        }
        // indexOf answers -1 for a name that is missing, which the two ASSERTs turn into a failure
        // before the lists are indexed.
        const int email = int(names.indexOf(u"EMAIL"));
        const int limit = int(names.indexOf(u"CREDIT_LIMIT"));
        ASSERT_GE(email, 0);
        ASSERT_GE(limit, 0);
        EXPECT_TRUE(shown[email].startsWith(QStringLiteral("VARCHAR("))) << shown[email].toStdString();
        // A numeric type shows its length and its decimals, so the text has a comma, as in
        // "NUMERIC(12,2)".
        EXPECT_TRUE(shown[limit].startsWith(QStringLiteral("NUMERIC(")) && shown[limit].contains(u','))
            << shown[limit].toStdString();
        EXPECT_EQ(edited[email], QStringLiteral("VARCHAR"));

        // The parameters in the type's own order: length before decimals.
        e.Columns().setCurrentIndex(rows.index(limit, 0));
        QStringList parameters;
        for (int r = 0; r < e.Parameters().rowCount(); ++r)
            parameters << e.Parameters().item(r, 0)->text();
        // Only the first two are compared, so the type may list more parameters after them.
        EXPECT_EQ(parameters.mid(0, 2), (QStringList{"LENGTH", "DECIMALS"}));

        // The kinds of keys are read whole.
        QTreeWidget& keys = e.Keys();
        // Every key kind in the second column has to fit that column's width as measured with the
        // tree's own font.
        for (int i = 0; i < keys.topLevelItemCount(); ++i)
            EXPECT_GE(keys.columnWidth(1),
                      keys.fontMetrics().horizontalAdvance(keys.topLevelItem(i)->text(1)))
                << keys.topLevelItem(i)->text(1).toStdString();
        SavePicture(e, QStringLiteral("table_editor_types_as_written"));
        e.reject();
    }));
    // Rejecting the editor leaves the model exactly as loaded, rename included.
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, CancelPutsBackDeletedColumnsKeysAndRenames) {
    EXPECT_FALSE(EditTable(QStringLiteral("CUSTOMER"), [&](TfrmTableEditor& e) {
        TEditGrid& grid = e.Columns();
        // The row is chosen by index, so the test depends on the example's column order.
        grid.setCurrentIndex(grid.model()->index(4, 0)); // CREDIT_LIMIT
        // The question DeleteColumn asks becomes the first entry of Messages.
        e.DeleteColumn();
        // The rename is written through the grid's model, just as a finished cell edit would be.
        grid.model()->setData(grid.model()->index(1, 0), QStringLiteral("MAIL"));
        e.Keys().setCurrentItem(e.Keys().topLevelItem(1));
        e.DeleteKey();
        // Dragging the first row below the third moves its column there.
        QAbstractItemModel& rows = *grid.model();
        std::unique_ptr<QMimeData> dragged(rows.mimeData({rows.index(0, 0)}));
        // Dropping at row 3 inserts before the old third row; once row 0 is taken out, the moved
        // column ends up third: ID, MAIL, NAME becomes MAIL, NAME, ID.
        EXPECT_TRUE(rows.dropMimeData(dragged.get(), Qt::CopyAction, 3, 0, QModelIndex()));
        // This reads the table's data in the document, not the grid, so the editor writes its
        // changes into the model while it is open and Cancel has to take them back.
        EXPECT_EQ(ColumnNames(*Table(QStringLiteral("CUSTOMER"))->TableData()).mid(0, 3),
                  (QStringList{"MAIL", "NAME", "ID"}));
        e.NameBox().setText(QStringLiteral("CLIENT"));
        // setText does not emit editingFinished, so the signal is sent by hand to make the editor
        // take up the new name.
        Q_EMIT e.NameBox().editingFinished();
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Table - CLIENT"));
        e.reject();
    }));
    // Cancel undoes everything: the XML is as loaded and the document is not marked modified.
    EXPECT_EQ(Messages.first(), QStringLiteral("Delete column \"CREDIT_LIMIT\"?"));
    EXPECT_EQ(Doc().GetModelXML(), Before);
    EXPECT_FALSE(Doc().Modified());
}

TEST_F(EditorsTest, AFailedCheckKeepsTheEditorOpenOnThePageConcerned) {
    EXPECT_FALSE(EditTable(QStringLiteral("ORDER_LINE"), [&](TfrmTableEditor& e) {
        TEditGrid& grid = e.Columns();
        grid.setCurrentIndex(grid.model()->index(4, 0)); // DISCOUNT, used by the check constraint
        // Only the column goes; the check constraint that uses it stays, so the checks at OK fail.
        e.DeleteColumn();
        // The failed check refuses OK, keeps the dialog visible and turns to the page where the
        // problem is.
        e.accept();
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.Pages().tabText(e.Pages().currentIndex()), QStringLiteral("Check Constraints"));
        grid.setCurrentIndex(grid.model()->index(0, 0));
        e.DeleteColumn(); // ORDER_ID is a foreign key
        e.reject();
    }));
    // The order of messages shows that the foreign key column is refused at once, with no delete
    // question before the refusal.
    EXPECT_EQ(Messages,
              (QStringList{
                  "Delete column \"DISCOUNT\"?",
                  "Check constraint \"CC_ORDER_LINE_DISCOUNT\" definition invalid or missing.",
                  "Deleting of foreign keys is not allowed. Update the parent key to remove this column."}));
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, ARenamedKeyColumnReachesTheRelationshipsAtOk) {
    ASSERT_TRUE(EditTable(QStringLiteral("CUSTOMER"), [&](TfrmTableEditor& e) {
        QAbstractItemModel& columns = *e.Columns().model();
        // Row 0 is CUSTOMER's primary key column; it is renamed through the grid's model, with no
        // cell editor.
        columns.setData(columns.index(0, 0), QStringLiteral("CUSTOMER_NO"));
        e.accept();
    }));
    const TTableData& customer = *Table(QStringLiteral("CUSTOMER"))->TableData();
    // At OK the new name has to reach every relationship whose parent key is CUSTOMER's primary
    // key, and the key itself.
    for (const TRelationshipData* r : customer.GetPrimaryKeyRelations())
        EXPECT_EQ(r->SourceColumns(), QStringList{"CUSTOMER_NO"}) << r->Name().toStdString();
    EXPECT_EQ(customer.IndexKeys()->LocatePrimaryKey()->Columns(), QStringList{"CUSTOMER_NO"});
}

TEST_F(EditorsTest, SubEditorsAddAKeyACheckAndATrigger) {
    // The trigger count before the edit, so that exactly one added trigger can be checked.
    const int triggers = Table(QStringLiteral("PRODUCT"))->TableData()->Triggers()->Count();
    ASSERT_TRUE(EditTable(QStringLiteral("PRODUCT"), [&](TfrmTableEditor& e) {
        // RunEditor stands in for running each sub-dialog modally: each branch fills its dialog
        // and accepts, and the result() it returns tells the table editor whether the dialog was
        // accepted. A dialog of any other class comes back with its result untouched.
        e.RunEditor = [&](QDialog& Dialog) {
            if (auto* key = qobject_cast<TfrmIndexKeyEditor*>(&Dialog)) {
                key->AppendRow(QStringLiteral("NAME"));
                // The order is chosen as "Descending" in the key's second column and stored as
                // "DESC".
                key->Rows().setData(key->Rows().index(0, 1), QStringLiteral("Descending"));
                EXPECT_EQ(key->Rows().columnCount(), 2); // SQLite has no key lengths: no third column
                SavePicture(*key, QStringLiteral("index_key_editor"));
                key->accept();
            } else if (auto* check = qobject_cast<TfrmCheckConstraintEditor*>(&Dialog)) {
                check->Columns().setCurrentRow(1);
                // Activating the second column in the list puts its name into the condition; the
                // stored condition is expected to end in "] > 0", so the name is written in
                // brackets.
                Q_EMIT check->Columns().itemActivated(check->Columns().currentItem());
                check->Condition().append(QStringLiteral(" > 0"));
                SavePicture(*check, QStringLiteral("check_constraint_editor"));
                check->accept();
            } else if (auto* trigger = qobject_cast<TfrmTriggerEditor*>(&Dialog)) {
                trigger->Code().setText(QStringLiteral("SELECT 1;"));
                SavePicture(*trigger, QStringLiteral("trigger_editor"));
                trigger->accept();
            } else if (auto* import = qobject_cast<TfrmImportColumns*>(&Dialog)) {
                import->Tables().setCurrentText(QStringLiteral("CUSTOMER"));
                import->Columns().item(1)->setCheckState(Qt::Checked);
                SavePicture(*import, QStringLiteral("import_columns"));
                import->accept();
            }
            return Dialog.result();
        };
        // Each call opens its sub-dialog through RunEditor, and all four are accepted before the
        // table editor's own OK.
        e.NewKey();
        e.NewCheck();
        e.NewTrigger();
        e.ImportColumns();
        e.accept();
    }));
    // A non-empty Messages means a sub-editor or the OK checks refused something; it is printed to
    // tell which.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    const TTableData& product = *Table(QStringLiteral("PRODUCT"))->TableData();
    // The new key was named IX_PRODUCT1 without being typed, so the name is made up by the key
    // editor or the table editor.
    const TIndexKey* key = product.IndexKeys()->LocateKey(QStringLiteral("IX_PRODUCT1"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Columns(), QStringList{"NAME"});
    EXPECT_EQ(key->KeyOrder(), QStringList{"DESC"});
    // Exactly one check afterwards means PRODUCT had none before.
    ASSERT_EQ(product.CheckConstraints()->Count(), 1);
    EXPECT_TRUE(product.CheckConstraints()->Item(0)->FCondition.endsWith(QStringLiteral("] > 0")));
    EXPECT_EQ(product.Triggers()->Count(), triggers + 1);
    EXPECT_TRUE(product.Columns()->ColumnByName(QStringLiteral("EMAIL")));
    // The sub-editors' changes are part of the table editor's single step: one undo takes back the
    // key, check, trigger and imported column together.
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

// A table's edit names what it changed: the browser redoes those items alone, and undo and redo put the
// same objects back as they were, so that what windows hold stays valid.
TEST_F(EditorsTest, ATableEditRedoesOnlyItsItemsAndUndoKeepsTheObjects) {
    auto* browser = Main->findChild<TObjectBrowser*>();
    ASSERT_TRUE(browser);
    // Finds the first item with that text anywhere in the browser tree, or null; comparing item
    // pointers tells whether the tree was rebuilt.
    const auto item = [browser](const QString& Text) {
        const QList<QTreeWidgetItem*> items = browser->Tree().findItems(Text, Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    };
    // The PRODUCT item is kept so later lookups can check it is the very same item and was not
    // made anew.
    QTreeWidgetItem* product = item(QStringLiteral("PRODUCT"));
    ASSERT_TRUE(product);
    // The address of CUSTOMER's data is kept to check that undo and redo restore into this object
    // and do not swap in a new one.
    TTableData* customer = Table(QStringLiteral("CUSTOMER"))->TableData();
    ASSERT_TRUE(EditTable(QStringLiteral("CUSTOMER"), [&](TfrmTableEditor& e) {
        QAbstractItemModel& columns = *e.Columns().model();
        columns.setData(columns.index(0, 0), QStringLiteral("CUSTOMER_NO"));
        e.accept();
    }));
    // The XML after the edit, which redo has to give back exactly.
    const QString after = Doc().GetModelXML();
    EXPECT_TRUE(item(QStringLiteral("CUSTOMER_NO")));
    EXPECT_EQ(item(QStringLiteral("PRODUCT")), product) << "the other items stay";
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
    // Undo writes the old state back into the same TTableData, so pointers held by open windows
    // stay valid.
    EXPECT_EQ(Table(QStringLiteral("CUSTOMER"))->TableData(), customer);
    EXPECT_FALSE(item(QStringLiteral("CUSTOMER_NO")));
    EXPECT_EQ(item(QStringLiteral("PRODUCT")), product);
    // Redo brings the rename back into the same object, with the same XML as right after OK.
    Doc().RestoreRedo();
    EXPECT_EQ(Doc().GetModelXML(), after);
    EXPECT_EQ(Table(QStringLiteral("CUSTOMER"))->TableData(), customer);
    EXPECT_TRUE(item(QStringLiteral("CUSTOMER_NO")));
}

// The relationship, view and routine group editors name what they change: OK, undo and redo tell the
// browser of those objects alone (its other items stay), undo puts back exactly the document there was into
// the same objects, redo exactly the one after, and Cancel leaves the document as it was.
TEST_F(EditorsTest, ModelObjectEditsRedoOnlyTheirItemsAndUndoKeepsTheObjects) {
    // The second example is opened for these objects; each case takes its own snapshot, so Before
    // is not retaken here.
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    auto* browser = Main->findChild<TObjectBrowser*>();
    ASSERT_TRUE(browser);
    const auto item = [browser](const QString& Text) {
        const QList<QTreeWidgetItem*> items = browser->Tree().findItems(Text, Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    };
    // One edit lambda per case serves for both the OK run and the Cancel run.
    const auto close = [](QDialog& Editor, bool Ok) { Ok ? Editor.accept() : Editor.reject(); };
    struct Case {
        const char* name;
        QString object;
        TDesignObjectType type;
        // Returns whether OK closed the editor; Ok chooses between accept and reject inside the
        // Drive callback.
        std::function<bool(TDesignObject&, bool Ok)> edit;
    };
    const Case cases[] = {
        {"a relationship made identifying: its key goes into the child and on into the child's children",
         QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship,
         [&](TDesignObject& Object, bool Ok) {
             return EditObject<TfrmRelationshipEditor>(Object, [&](TfrmRelationshipEditor& e) {
                 e.IdentifyingBox().click();
                 close(e, Ok);
             });
         }},
        {"a view renamed", QStringLiteral("V_ORDER_TOTALS"), TDesignObjectType::dotView,
         [&](TDesignObject& Object, bool Ok) {
             return EditObject<TfrmViewEditor>(Object, [&](TfrmViewEditor& e) {
                 e.NameBox().setText(QStringLiteral("V_TOTALS"));
                 close(e, Ok);
             });
         }},
        {"a routine group renamed", QStringLiteral("TRIGGER_FUNCTIONS"), TDesignObjectType::dotRoutineGroup,
         [&](TDesignObject& Object, bool Ok) {
             return EditObject<TfrmRoutineGroupEditor>(Object, [&](TfrmRoutineGroupEditor& e) {
                 e.NameBox().setText(QStringLiteral("AUDIT"));
                 close(e, Ok);
             });
         }},
    };
    // The list is read through a reference, so IndexOf always sees the page's current objects.
    const TDesignObjectList& objects = D->Canvas().ActivePage().ObjectList();
    for (const Case& c : cases) {
        // Every failure inside this pass is labelled with the case's description.
        SCOPED_TRACE(c.name);
        const QString before = Doc().GetModelXML();
        // The object is looked up again at each pass, since the previous case ended with a
        // cancelled edit.
        TDesignObject& object = Object(c.object, c.type);
        const TObjectData* data = object.Data();
        // WAREHOUSE is not touched by any case, so its browser item has to survive every step
        // unchanged.
        QTreeWidgetItem* other = item(QStringLiteral("WAREHOUSE"));
        ASSERT_TRUE(other);
        ASSERT_TRUE(c.edit(object, true));
        const QString after = Doc().GetModelXML();
        // Without a real change the undo and redo checks below would prove nothing.
        ASSERT_NE(after, before);
        EXPECT_EQ(item(QStringLiteral("WAREHOUSE")), other) << "the other items stay";
        // The same drawing with the same data, not copies: windows keep what they hold.
        const auto same = [&] {
            // The ASSERT returns from the lambda only; the check that follows it shows the drawing
            // still in the list and still holding the same data object.
            const int at = objects.IndexOf(&object);
            ASSERT_GE(at, 0);
            EXPECT_EQ(objects.Item(at)->Data(), data);
        };
        Doc().RestoreUndo();
        EXPECT_EQ(Doc().GetModelXML(), before);
        same();
        EXPECT_EQ(item(QStringLiteral("WAREHOUSE")), other);
        Doc().RestoreRedo();
        EXPECT_EQ(Doc().GetModelXML(), after);
        same();
        EXPECT_EQ(item(QStringLiteral("WAREHOUSE")), other);
        // This undo brings the document back to the pass's snapshot before the Cancel run.
        Doc().RestoreUndo();
        // The object is looked up once more, and a cancelled edit must leave the XML as it was
        // before this case.
        EXPECT_FALSE(c.edit(Object(c.object, c.type), false));
        EXPECT_EQ(Doc().GetModelXML(), before) << "cancelled";
    }
}

TEST_F(EditorsTest, TheEditorOpensFromTheCanvasTheBrowserAndF2) {
    QStringList opened;
    const auto closeNext = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            opened << (modal ? modal->windowTitle() : QStringLiteral("<none>"));
            if (modal) static_cast<QDialog*>(modal)->reject();
        });
    };
    TDesignerCanvas& canvas = D->Canvas();
    TDbTable* customer = Table(QStringLiteral("CUSTOMER"));
    canvas.FocusObject(customer);
    closeNext();
    // Return on the canvas viewport opens the editor of the focused object, CUSTOMER.
    QTest::keyClick(D->CanvasWindow().viewport(), Qt::Key_Return);
    canvas.FocusObject(Table(QStringLiteral("CUSTOMER"))); // the cancelled edit brought back new objects
    closeNext();
    // The menu action edits the object in focus, again CUSTOMER.
    Main->findChild<QAction*>(QStringLiteral("actEditObject"))->trigger();
    closeNext();
    auto* browser = Main->findChild<TObjectBrowser*>();
    ASSERT_TRUE(browser);
    const QList<QTreeWidgetItem*> items =
        browser->Tree().findItems(QStringLiteral("PRODUCT"), Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    // Activating a browser item opens its object's editor; the signal is sent by hand in place of
    // a double click.
    Q_EMIT browser->Tree().itemActivated(items.first(), 0);
    // The three titles show that all three ways opened a table editor on the expected table.
    EXPECT_EQ(opened, (QStringList{"Table - CUSTOMER", "Table - CUSTOMER", "Table - PRODUCT"}));
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, RelationshipEditorChangesCardinalityAndRuleInOneStep) {
    TDesignObject& line = Object(QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship);
    ASSERT_TRUE(EditObject<TfrmRelationshipEditor>(line, [&](TfrmRelationshipEditor& e) {
        EXPECT_TRUE(e.windowTitle().startsWith(QStringLiteral("Relationship: ")));
        // Index 1 of the cardinality box is expected to give OneOrMore.
        e.Cardinality().setCurrentIndex(1);
        e.findChild<QComboBox*>(QString(), Qt::FindChildrenRecursively);
        // The On Delete combo is found by its accessible name, as the dialog holds several combos.
        for (QComboBox* combo : e.findChildren<QComboBox*>())
            if (combo->accessibleName() == u"On Delete") combo->setCurrentText(QStringLiteral("CASCADE"));
        SavePicture(e, QStringLiteral("relationship_editor"));
        // A table already has this name, so OK refuses it with a message and the dialog stays
        // open.
        e.NameBox().setText(QStringLiteral("CUSTOMER"));
        e.accept();
        EXPECT_TRUE(e.isVisible()) << "a table's name";
        // A name that is not taken lets the second OK close the dialog with both earlier changes.
        e.NameBox().setText(QStringLiteral("FK_ORDER_PLACED_BY"));
        e.accept();
    }));
    // The only message is the refusal of the duplicate name.
    EXPECT_EQ(Messages, QStringList{"Name \"CUSTOMER\" already exists"});
    const TRelationshipData& r = *static_cast<TDbRelation&>(Object(QStringLiteral("FK_ORDER_PLACED_BY"),
                                                                   TDesignObjectType::dotRelationship))
                                      .RelationshipData();
    EXPECT_EQ(r.FCardinality, TCardinality::OneOrMore);
    EXPECT_EQ(r.FDeleteRule, QStringLiteral("CASCADE"));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit Relationship"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, TheRelationshipEditorShowsItsCaptionAsDrawnAndWhetherItIsIdentifying) {
    TDesignObject& line = Object(QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship);
    // r is held across the edit, and the checks after OK read through it, so the editor changed
    // this same data object.
    const TRelationshipData& r = *static_cast<TDbRelation&>(line).RelationshipData();
    ASSERT_FALSE(r.Identifying());
    ASSERT_TRUE(EditObject<TfrmRelationshipEditor>(line, [&](TfrmRelationshipEditor& e) {
        EXPECT_EQ(e.CaptionBox().text(), QStringLiteral("FK_ORDERS_CUSTOMER"));
        // No button in the dialog may show ">".
        for (const QPushButton* button : e.findChildren<QPushButton*>())
            EXPECT_NE(button->text(), QStringLiteral(">"));
        EXPECT_FALSE(e.IdentifyingBox().isChecked());
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Relationship: Non-identifying"));
        // A caption left as it is follows the name as it is typed, and keeps following it.
        e.NameBox().setFocus();
        e.NameBox().selectAll();
        // keyClicks types one character at a time, and the caption left as it was follows each
        // change of the name.
        QTest::keyClicks(&e.NameBox(), QStringLiteral("FK_ORDERS_BUYER"));
        EXPECT_EQ(e.CaptionBox().text(), QStringLiteral("FK_ORDERS_BUYER"));
        // Ticking the identifying box changes the window title at once.
        e.IdentifyingBox().click();
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Relationship: Identifying"));
        SavePicture(e, QStringLiteral("relationship_editor_identifying"));
        e.accept();
    }));
    EXPECT_EQ(r.Name(), QStringLiteral("FK_ORDERS_BUYER"));
    // A caption that follows the name is stored as the "%REL_NAME%" placeholder, not as the name's
    // text.
    EXPECT_EQ(r.FCaptionText, QStringLiteral("%REL_NAME%"));
    EXPECT_TRUE(r.Identifying());
    const TTableData& orders = *Table(QStringLiteral("ORDERS"))->TableData();
    // Once the relationship is identifying, each of its columns in ORDERS is expected to be part
    // of ORDERS' primary key.
    for (const QString& name : r.TargetColumns())
        EXPECT_TRUE(orders.Columns()->ColumnByName(name)->PrimaryKey()) << name.toStdString();
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);

    // A caption of its own is kept as typed.
    ASSERT_TRUE(EditObject<TfrmRelationshipEditor>(
        Object(QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship),
        [&](TfrmRelationshipEditor& e) {
            // A caption typed by hand is stored as it stands, not as the placeholder.
            e.CaptionBox().setText(QStringLiteral("places"));
            e.accept();
        }));
    EXPECT_EQ(static_cast<TDbRelation&>(
                  Object(QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship))
                  .RelationshipData()
                  ->FCaptionText,
              QStringLiteral("places"));
}

TEST_F(EditorsTest, TheViewEditorsSqlPageIsTheEditorAloneWhenThereAreNoTemplates) {
    TDesignObject& view = Object(QStringLiteral("V_PRODUCT_STOCK"), TDesignObjectType::dotView);
    EXPECT_FALSE(EditObject<TfrmViewEditor>(view, [&](TfrmViewEditor& e) {
        QTabWidget* pages = e.findChild<QTabWidget*>();
        ASSERT_TRUE(pages);
        // The SQL page is chosen by its caption, and the picture shows that page.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == u"SQL") pages->setCurrentIndex(i);
        SavePicture(e, QStringLiteral("view_editor_sql"));
        // The template list is present but hidden, as the example has no templates.
        auto* templates = e.findChild<TTemplateList*>();
        ASSERT_TRUE(templates);
        EXPECT_FALSE(templates->isVisible());
        TSqlEditor* sql = nullptr;
        // The editor is picked by accessible name because the dialog may hold more than one
        // TSqlEditor.
        for (TSqlEditor* editor : e.findChildren<TSqlEditor*>())
            if (editor->accessibleName() == u"SQL") sql = editor;
        ASSERT_TRUE(sql);
        // With the template list hidden, the SQL editor is expected to fill the page: on a page
        // 800 wide it needs more than 600.
        EXPECT_GT(sql->width(), pages->currentWidget()->width() * 3 / 4);
        e.reject();
    }));
}

TEST_F(EditorsTest, ViewEditorExtractsColumnsAndCancelLeavesTheModel) {
    TDesignObject& view = Object(QStringLiteral("V_PRODUCT_STOCK"), TDesignObjectType::dotView);
    EXPECT_FALSE(EditObject<TfrmViewEditor>(view, [&](TfrmViewEditor& e) {
        // Cancel has to put the view's columns back even after they were cleared.
        e.ClearColumns();
        EXPECT_EQ(e.Columns().rowCount(), 0);
        e.reject();
    }));
    EXPECT_EQ(Doc().GetModelXML(), Before);
    // The messages of the cancelled run are dropped, so the next check sees only what extracting
    // asks.
    Messages.clear();
    // The cancelled edit brought back new objects.
    TDesignObject& again = Object(QStringLiteral("V_PRODUCT_STOCK"), TDesignObjectType::dotView);
    ASSERT_TRUE(EditObject<TfrmViewEditor>(again, [&](TfrmViewEditor& e) {
        // One column per kind of select item: qualified, aliased with AS, and an expression with a
        // bare alias.
        e.SQL().setText(QStringLiteral("SELECT p.SKU, p.NAME AS TITLE, COUNT(*) n FROM PRODUCT p"));
        // Because the view already has columns, extracting first asks whether to replace them, and
        // the answer lets the replacement go ahead.
        e.ExtractColumns();
        for (int i = 0; i < e.Pages().count(); ++i) {
            e.Pages().setCurrentIndex(i);
            // One picture per page, named from the page's lower-cased caption.
            SavePicture(e, QStringLiteral("view_editor_") + e.Pages().tabText(i).toLower());
        }
        e.accept();
    }));
    EXPECT_EQ(Messages, QStringList{"There are existing columns, replace?"});
    const TViewData& data = *static_cast<TDbView&>(again).ViewData();
    QStringList names;
    for (int i = 0; i < data.FColumns.Count(); ++i)
        names << data.FColumns.Item(i)->GetName();
    // Each select item gives its column name: "p.SKU" keeps the qualifier, "AS TITLE" gives the
    // alias, and "COUNT(*) n" is kept whole.
    EXPECT_EQ(names, (QStringList{"p.SKU", "TITLE", "COUNT(*) n"}));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit View"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, SequenceAndDomainListsCreateEditAndDeleteInOneStepEach) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    // The second example's XML becomes the snapshot for this test.
    Before = Doc().GetModelXML();
    const TEditorOptions options;
    {
        TfrmModelObjectList sequences(Doc(), TModelObjectKind::Sequences, options, Main.get());
        // The example holds one sequence, which the list's EditObject opens.
        ASSERT_EQ(sequences.List().count(), 1);
        sequences.RunEditor = [&](QDialog& Dialog) {
            // dynamic_cast on a reference throws std::bad_cast if any other dialog arrives.
            auto& editor = dynamic_cast<TfrmSequenceEditor&>(Dialog);
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Sequence Editor"));
            editor.NameBox().setText(QStringLiteral("SEQ_ORDER_NUMBER"));
            // The schema is chosen apart from the name, and the sequence is then found as
            // "sales.SEQ_ORDER_NUMBER".
            editor.Schema().setCurrentText(QStringLiteral("sales"));
            SavePicture(editor, QStringLiteral("sequence_editor"));
            editor.accept();
            return editor.result();
        };
        sequences.EditObject();
        SavePicture(sequences, QStringLiteral("sequence_list"));
    }
    EXPECT_TRUE(Doc().Sequences()->LocateName(QStringLiteral("sales.SEQ_ORDER_NUMBER")));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit Sequence"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);

    TfrmModelObjectList domains(Doc(), TModelObjectKind::Domains, options, Main.get());
    domains.RunEditor = [&](QDialog& Dialog) {
        auto& editor = dynamic_cast<TfrmDomainEditor&>(Dialog);
        editor.ShowMessage = [this](const QString& Message) { Messages << Message; };
        // With no type chosen, the first accept is refused with "No datatype selected." and the
        // dialog stays open, so the next two steps work in the same dialog.
        editor.DataType().setCurrentText(QString());
        editor.accept();
        editor.DataType().setCurrentText(QStringLiteral("NUMERIC"));
        // Choosing NUMERIC fills the parameter rows of that type.
        EXPECT_GT(editor.Parameters().rowCount(), 0);
        SavePicture(editor, QStringLiteral("domain_editor"));
        editor.accept();
        return editor.result();
    };
    domains.NewObject();
    EXPECT_EQ(Messages, QStringList{"No datatype selected."});
    // One domain afterwards means the model had none before.
    ASSERT_EQ(Doc().Domains()->Count(), 1);
    EXPECT_EQ(Doc().Domains()->Item(0)->DataTypeDef(), QStringLiteral("NUMERIC"));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Create Domain"));
    domains.RunEditor = [](QDialog& Dialog) {
        Dialog.reject();
        return Dialog.result();
    };
    // The new object's editor is rejected, and the count stays at one.
    domains.NewObject();
    EXPECT_EQ(Doc().Domains()->Count(), 1) << "a cancelled new domain goes again";
    domains.Confirm = [](const QString&) { return true; };
    domains.List().setCurrentRow(0);
    domains.DeleteObjects();
    EXPECT_EQ(Doc().Domains()->Count(), 0);
    // Two undos, for the delete and the creation, give back the snapshot, so the cancelled new
    // domain left no step.
    Doc().RestoreUndo();
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, DeletingACounterInUseNamesItsTriggersAndLeavesNoDanglingName) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    TTableData& orders = *Table(QStringLiteral("ORDERS"))->TableData();
    ASSERT_GT(orders.Triggers()->Count(), 0);
    TTrigger& trigger = *orders.Triggers()->Item(0);
    // The trigger is linked to the sequence before the snapshot, so the link is part of the state
    // undo must restore.
    trigger.FAI_Sequence = QStringLiteral("SEQ_ORDER_NO");
    trigger.FAI_Enabled = true;
    Before = Doc().GetModelXML();
    TfrmModelObjectList sequences(Doc(), TModelObjectKind::Sequences, TEditorOptions(), Main.get());
    QString question;
    // Keeps the question and answers no, so the first delete has to leave the model alone.
    sequences.Confirm = [&](const QString& Question) {
        question = Question;
        return false;
    };
    sequences.List().setCurrentRow(0);
    sequences.DeleteObjects();
    // The question names each trigger that would lose its sequence as TABLE.trigger, on lines
    // after the question itself.
    EXPECT_EQ(question,
              QStringLiteral("Delete object \"SEQ_ORDER_NO\"?\n\nThese auto-increment triggers lose "
                             "their sequence:\nORDERS.") +
                  trigger.GetName());
    EXPECT_EQ(Doc().GetModelXML(), Before) << "No leaves the model alone";

    sequences.Confirm = [](const QString&) { return true; };
    sequences.DeleteObjects();
    EXPECT_EQ(Doc().Sequences()->Count(), 0);
    // Deleting also clears the trigger's sequence name, so no name is left pointing at a missing
    // sequence.
    EXPECT_TRUE(trigger.FAI_Sequence.isEmpty());
    TValidate findings;
    // Validation reports findings under IDs such as "ORDERS.<trigger>"; those for this trigger
    // have to include the unlinked trigger.
    ValidateObjects(Doc(), findings);
    QStringList texts;
    for (const TWriterItem& item : findings.Items())
        if (item.ID == QStringLiteral("ORDERS.") + trigger.GetName()) texts << item.Argument;
    EXPECT_TRUE(texts.contains(QStringLiteral("Trigger \"%1\" is not linked to an auto_increment object")
                                   .arg(trigger.Object_Name())))
        << texts.join(u'|').toStdString();
    // One undo restores both the sequence and the trigger's link, giving the snapshot back.
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Delete Sequence(s)"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, ResultLinesOfDomainsAndCountersOpenTheirListWindowOnTheObject) {
    // The domain is made straight in the model, with no undo step, just to give validation
    // something to report.
    auto& money = *static_cast<TDomain*>(Doc().Domains()->CreateItem());
    money.SetName(QStringLiteral("MONEY")); // used by no table: validation says so
    money.SetDataTypeDef(QStringLiteral("NUMERIC"));
    // Validation adds a results page to the result panel, and the last page is the new one.
    Main->Action(QStringLiteral("actValidate"))->trigger();
    auto* result = qobject_cast<TfrmResult*>(D->ResultPanel().widget(D->ResultPanel().count() - 1));
    ASSERT_TRUE(result);
    int line = -1;
    // The loop stops at the first line about a domain, the one for MONEY.
    for (size_t i = 0; i < result->Writer().Items().size() && line < 0; ++i)
        if (result->Writer().Items()[i].WriterObjectType == TWriterObjectType::wtDomain) line = int(i);
    ASSERT_GE(line, 0);
    result->List()->setCurrentItem(result->List()->topLevelItem(line));
    // Buttons are matched by caption with the "&" of a mnemonic removed, so "&Edit..." matches
    // "Edit...".
    const auto button = [&](const QString& Caption) -> QPushButton* {
        for (QPushButton* b : result->findChildren<QPushButton*>())
            if (b->text().remove(u'&') == Caption) return b;
        return nullptr;
    };
    // Each modal window that shows is noted and closed.
    QStringList shown;
    // True while the Edit button's domain editor has not shown yet, so the list opened under it is
    // left open until the editor appears.
    bool awaitEditor = false;
    // Polls for modal windows from timers: a list window is left alone while the editor is
    // awaited, or noted with its current item and rejected; a domain editor is noted, rejected and
    // followed by a look for the list under it; with nothing modal yet it looks again after 10 ms.
    // std::function lets the lambda queue itself.
    std::function<void()> close = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* list = qobject_cast<TfrmModelObjectList*>(modal);
        if (list && awaitEditor) {
            QTimer::singleShot(10, close);
        } else if (list) {
            shown << list->windowTitle() + u':' + list->List().currentItem()->data(Qt::UserRole).toString();
            list->reject();
        } else if (auto* editor = qobject_cast<TfrmDomainEditor*>(modal)) {
            shown << editor->windowTitle() + u':' + editor->NameBox().text();
            awaitEditor = false;
            editor->reject();
            QTimer::singleShot(0, close);
        } else {
            QTimer::singleShot(10, close);
        }
    };
    QTimer::singleShot(0, close);
    // Find Object opens the Domains list on MONEY; the queued timer notes it and closes it.
    button(QStringLiteral("Find Object"))->click();
    awaitEditor = true;
    QTimer::singleShot(0, close);
    // Edit opens the list and then the domain editor over it, and both are noted as they close.
    button(QStringLiteral("Edit..."))->click();
    // The order shows the list from Find, then the editor, then the list under the editor.
    EXPECT_EQ(shown, (QStringList{"Domains:MONEY", "Domain:MONEY", "Domains:MONEY"}));
    // The rejected editor left the domain in place.
    EXPECT_TRUE(Doc().Domains()->LocateName(QStringLiteral("MONEY")));
}

TEST_F(EditorsTest, ACounterMadeForATriggerAndNotConfirmedGoesAgain) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    const int counters = Doc().Sequences()->Count();
    EXPECT_FALSE(EditTable(QStringLiteral("ORDERS"), [&](TfrmTableEditor& e) {
        e.RunEditor = [&](QDialog& Dialog) {
            auto& trigger = dynamic_cast<TfrmTriggerEditor&>(Dialog);
            // Turning on auto-increment lets the Properties button make a counter for the trigger.
            trigger.AutoIncrement().click();
            // Called with the new counter, which is already in the document, hence one more;
            // answering false means it is not confirmed.
            trigger.EditCounter = [&](TSequence&) {
                EXPECT_EQ(Doc().Sequences()->Count(), counters + 1);
                return false;
            };
            trigger.PropertiesClicked();
            // The unconfirmed counter has been taken out of the document again.
            EXPECT_EQ(Doc().Sequences()->Count(), counters);
            SavePicture(trigger, QStringLiteral("trigger_editor_auto_increment"));
            trigger.reject();
            return trigger.result();
        };
        e.NewTrigger();
        e.reject();
    }));
}

TEST_F(EditorsTest, RoutineGroupEditorEditsARoutineAndTheGroupInOneStep) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    Before = Doc().GetModelXML();
    TDesignObject& group = Object(QStringLiteral("TRIGGER_FUNCTIONS"), TDesignObjectType::dotRoutineGroup);
    ASSERT_TRUE(EditObject<TfrmRoutineGroupEditor>(group, [&](TfrmRoutineGroupEditor& e) {
        SavePicture(e, QStringLiteral("routine_group_editor"));
        // The second routine is chosen, and EditRoutine opens its editor modally.
        e.Routines().setCurrentItem(e.Routines().topLevelItem(1));
        bool edited = false;
        // The timer fires inside the routine editor's modal loop; if no routine editor is modal,
        // edited stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto* routine = qobject_cast<TfrmRoutineEditor*>(QApplication::activeModalWidget());
            if (!routine) return;
            edited = true;
            routine->ShowMessage = [this](const QString& Message) { Messages << Message; };
            routine->NameBox().setText(QStringLiteral("SET_UPDATED_AT"));
            routine->accept(); // taken by the other routine
            routine->NameBox().setText(QStringLiteral("LOG_STATUS_CHANGE"));
            // With position 0 the edited routine is expected first in the group afterwards.
            routine->Position().setCurrentIndex(0);
            SavePicture(*routine, QStringLiteral("routine_editor"));
            routine->accept();
        });
        e.EditRoutine();
        EXPECT_TRUE(edited);
        e.NameBox().setText(QStringLiteral("AUDIT"));
        // The group's rename and the routine's edit are taken back by one step, "Edit
        // RoutineGroup".
        e.accept();
    }));
    EXPECT_EQ(Messages, QStringList{"Name \"SET_UPDATED_AT\" already exists"});
    const TRoutineGroupData& data =
        *static_cast<TDbRoutineGroup&>(Object(QStringLiteral("AUDIT"), TDesignObjectType::dotRoutineGroup))
             .RoutineGroupData();
    EXPECT_EQ(data.FRoutines.Item(0)->GetName(), QStringLiteral("LOG_STATUS_CHANGE"));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit RoutineGroup"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, VariablesAreNamedThroughTheirDialogAndRenamesReachEveryTable) {
    ASSERT_TRUE(EditTable(QStringLiteral("CUSTOMER"), [&](TfrmTableEditor& e) {
        // The answers AskVariableName gives in turn; an empty queue answers as if the question was
        // cancelled.
        QStringList names{QStringLiteral("owner=x"), QStringLiteral(" owner ")};
        e.AskVariableName = [&](const QString&) -> std::optional<QString> {
            if (names.isEmpty()) return std::nullopt;
            return names.takeFirst();
        };
        e.NewVariable(); // refused: "=" would corrupt the stored "NAME=VALUE" text
        // " owner " is accepted and stored trimmed and upper-cased, as "OWNER".
        e.NewVariable();
        // The value goes into the variable's second column and is stored after "=".
        e.Variables().model()->setData(e.Variables().model()->index(0, 1), QStringLiteral("sales"));
        e.accept();
    }));
    // The refusal names the upper-cased name.
    EXPECT_TRUE(Messages.value(0).startsWith(QStringLiteral("Variable name \"OWNER=X\" is not valid")));
    EXPECT_EQ(Table(QStringLiteral("CUSTOMER"))->TableData()->FVariables, QStringList{"OWNER=sales"});
    // A new variable reaches every table; PRODUCT gets it with an empty value.
    EXPECT_EQ(Table(QStringLiteral("PRODUCT"))->TableData()->FVariables, QStringList{"OWNER="});

    Messages.clear();
    ASSERT_TRUE(EditTable(QStringLiteral("PRODUCT"), [&](TfrmTableEditor& e) {
        // The rename is asked with the current name, OWNER, and the answer is upper-cased too.
        e.AskVariableName = [](const QString& Current) -> std::optional<QString> {
            EXPECT_EQ(Current, QStringLiteral("OWNER"));
            return QStringLiteral("holder");
        };
        e.Variables().setCurrentIndex(e.Variables().model()->index(0, 0));
        e.RenameVariable();
        e.accept();
    }));
    // The rename reaches CUSTOMER as well and keeps its value, "sales".
    EXPECT_EQ(Table(QStringLiteral("CUSTOMER"))->TableData()->FVariables, QStringList{"HOLDER=sales"});
}

TEST_F(EditorsTest, EscapeCancelsOnlyWhenTheOptionSaysSo) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    // The example's only sequence, whose name stays SEQ_ORDER_NO.
    TSequence& counter = *Doc().Sequences()->Item(0);
    for (const bool escapeCancels : {false, true}) {
        TEditorOptions options;
        options.EscapeCancel = escapeCancels;
        // Built straight from the options, without RunObjectEditor, so each pass sees only its own
        // EscapeCancel setting.
        TfrmSequenceEditor editor(counter, options, Main.get());
        editor.show();
        editor.NameBox().setText(QStringLiteral("SEQ_CHANGED"));
        QTest::keyClick(&editor, Qt::Key_Escape);
        // Escape closes the editor only when EscapeCancel is set.
        EXPECT_EQ(editor.isVisible(), !escapeCancels);
        editor.reject();
        // The name set in the box is not written without OK, whether Escape closed the editor or
        // not.
        EXPECT_EQ(counter.GetName(), QStringLiteral("SEQ_ORDER_NO"));
    }
}

TEST_F(EditorsTest, SelectColumnsAndExportOrderDialogs) {
    // The list follows the given order, so item 2 is EMAIL.
    TfrmSelectColumns select({QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("EMAIL")},
                             Main.get());
    select.List().item(2)->setCheckState(Qt::Checked);
    SavePicture(select, QStringLiteral("select_columns"));
    // Only ticked items are chosen.
    EXPECT_EQ(select.Chosen(), QStringList{"EMAIL"});

    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    std::vector<TRoutineGroupData*> groups;
    // Every routine group on the active page goes into the list.
    for (TDesignObject* o :
         D->Canvas().ActivePage().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRoutineGroup)))
        groups.push_back(static_cast<TDbRoutineGroup*>(o)->RoutineGroupData());
    ASSERT_FALSE(groups.empty());
    TfrmExportOrder order({groups.front()}, Main.get());
    SavePicture(order, QStringLiteral("export_order"));
    // With one group listed, Apply gives it export index 1.
    order.Apply();
    EXPECT_EQ(groups.front()->FExportIndex, 1);
}

// Routines move between two groups of the main page at once; OK keeps the moves as one undo step, and
// Close after moves asks "Undo changes?": no keeps the dialog open, yes puts every routine back.
TEST_F(EditorsTest, MoveRoutinesBetweenGroupsIsOneStepAndCloseOffersToUndo) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    {
        // The UTILS group is made as its own step named "Create group", before the snapshot, so it
        // is part of the baseline.
        TDocumentEdit edit(Doc(), QStringLiteral("Create group"));
        auto* utils = D->Canvas().ActivePage().ObjectList().CreateObject<TDbRoutineGroup>();
        utils->GenerateObjectID();
        utils->SetName(QStringLiteral("UTILS"));
        edit.Commit();
    }
    Before = Doc().GetModelXML();
    TDesignObject& triggers = Object(QStringLiteral("TRIGGER_FUNCTIONS"), TDesignObjectType::dotRoutineGroup);
    // With the group selected, RefreshCommands enables the move action, which opens on that group.
    D->Canvas().ActivePage().Select(&triggers, true);
    QAction* command = Main->Action(QStringLiteral("actMoveRoutines"));
    Main->RefreshCommands();
    ASSERT_TRUE(command->isEnabled());
    const auto routinesOf = [&](const QString& Group) {
        QStringList names;
        const TRoutineGroupData& data =
            *static_cast<TDbRoutineGroup&>(Object(Group, TDesignObjectType::dotRoutineGroup))
                 .RoutineGroupData();
        for (int i = 0; i < data.FRoutines.Count(); ++i)
            names << data.FRoutines.Item(i)->GetName();
        return names;
    };
    const QStringList shipped = routinesOf(QStringLiteral("TRIGGER_FUNCTIONS"));
    // The example's group holds two routines; the moves below use them by index.
    ASSERT_EQ(shipped.size(), 2);

    // Drives the dialog once it shows: the failures first, then one routine across and OK.
    const auto drive = [&](const std::function<void(TfrmMoveRoutines&)>& Steps) {
        // The timer fires inside the dialog's modal loop started by trigger(); afterwards the
        // dialog is rejected if still visible, so a step that fails cannot leave the loop running.
        QTimer::singleShot(0, [&, Steps] {
            auto* dialog = qobject_cast<TfrmMoveRoutines*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->ShowMessage = [this](const QString& Message) { Messages << Message; };
            Steps(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        command->trigger();
    };
    drive([&](TfrmMoveRoutines& d) {
        EXPECT_EQ(d.SourceBox().currentText(), QStringLiteral("TRIGGER_FUNCTIONS")) << "opened for it";
        d.SourceList().item(1)->setSelected(true);
        // No destination is chosen yet, so the move is refused with a message.
        EXPECT_FALSE(d.MoveSelected());
        d.DestinationBox().setCurrentText(QStringLiteral("TRIGGER_FUNCTIONS"));
        // A destination equal to the source is refused too.
        EXPECT_FALSE(d.MoveSelected());
        d.DestinationBox().setCurrentText(QStringLiteral("UTILS"));
        // The routine is selected again before the move that succeeds.
        d.SourceList().item(1)->setSelected(true);
        EXPECT_TRUE(d.MoveSelected());
        EXPECT_EQ(d.DestinationList().count(), 1);
        SavePicture(d, QStringLiteral("move_routines"));
        d.accept();
    });
    // Only the two refusals were shown; the successful move and OK show nothing.
    EXPECT_EQ(Messages,
              (QStringList{"No destination group selected", "Cannot move routines to the same group"}));
    EXPECT_EQ(routinesOf(QStringLiteral("UTILS")), QStringList{shipped[1]});
    EXPECT_EQ(routinesOf(QStringLiteral("TRIGGER_FUNCTIONS")), QStringList{shipped[0]});
    // The move and OK make one step, "Move Routines", which undo takes back exactly.
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Move Routines"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);

    // Moved and then closed: "no" keeps the dialog open, "yes" rolls the moves back and leaves no step.
    const int steps = Doc().UndoCount();
    QStringList questions;
    drive([&](TfrmMoveRoutines& d) {
        int answers = 0;
        d.Confirm = [&](const QString& Question) {
            questions << Question;
            // The first answer is no and the second yes.
            return ++answers > 1;
        };
        d.SourceBox().setCurrentText(QStringLiteral("TRIGGER_FUNCTIONS"));
        d.DestinationBox().setCurrentText(QStringLiteral("UTILS"));
        d.SourceList().selectAll();
        EXPECT_TRUE(d.MoveSelected());
        d.DestinationList().item(0)->setSelected(true);
        // With the source cleared, moving back is refused with "No source group selected", the
        // third message overall.
        d.SourceBox().setCurrentIndex(-1);
        EXPECT_FALSE(d.MoveBack());
        // The first close asks and is answered no, so the dialog stays open.
        d.reject();
        EXPECT_TRUE(d.isVisible());
        // The second close is answered yes, so the moves are rolled back and the dialog closes.
        d.reject();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Messages.value(2), QStringLiteral("No source group selected"));
    EXPECT_EQ(questions, (QStringList{"Undo changes?", "Undo changes?"}));
    EXPECT_EQ(Doc().UndoCount(), steps);
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, StylePagesChangeTheBoxFormatInTheEditorsUndoStep) {
    constexpr TColor red = RGBColor(200, 0, 0);
    auto& line = static_cast<TDbRelation&>(
        Object(QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship));
    // The label offset is set before the snapshot, so that resetting it to the default shows in
    // the result.
    line.FCaption.Offset = QPoint(30, 12);
    Before = Doc().GetModelXML();
    ASSERT_TRUE(EditObject<TfrmRelationshipEditor>(
        line,
        [&](TfrmRelationshipEditor& e) {
            // With StylePage true the editor opens on its Style page.
            EXPECT_EQ(PageShown(e.Pages()), QStringLiteral("Style")) << "opened for the format";
            Choose(e.Style(), red);
            e.Style().ColorButton(QStringLiteral("Line Color"))->click();
            // Resetting the label positions asks first, and the reset takes the offset to
            // QPoint().
            e.DefaultLabelPosition();
            SavePicture(e, QStringLiteral("relationship_editor_style"));
            e.accept();
        },
        true));
    EXPECT_EQ(Messages, QStringList{"Reset label positions to default?"});
    // The relationship is looked up again after the editor closed, as it was for the other checks
    // after OK.
    auto& edited = static_cast<TDbRelation&>(
        Object(QStringLiteral("FK_ORDERS_CUSTOMER"), TDesignObjectType::dotRelationship));
    EXPECT_EQ(edited.FLineColor, red);
    EXPECT_EQ(edited.FCaption.Offset, QPoint());
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);

    TDesignObject& view = Object(QStringLiteral("V_ORDER_TOTALS"), TDesignObjectType::dotView);
    ASSERT_TRUE(EditObject<TfrmViewEditor>(view, [&](TfrmViewEditor& e) {
        Choose(e.Style(), red, QFont(QStringLiteral("DejaVu Serif"), 11));
        // The view editor opens on another page here, so the Style page is shown by hand.
        e.Pages().setCurrentWidget(&e.Style());
        e.Style().ColorButton(QStringLiteral("Caption Fill"))->click();
        for (QPushButton* b : e.Style().findChildren<QPushButton*>())
            if (b->accessibleName() == u"Change font") b->click();
        for (QComboBox* c : e.Style().findChildren<QComboBox*>())
            if (c->accessibleName() == u"Gradient") c->setCurrentIndex(2);
        SavePicture(e, QStringLiteral("view_editor_style"));
        e.accept();
    }));
    const auto& box =
        static_cast<TDbView&>(Object(QStringLiteral("V_ORDER_TOTALS"), TDesignObjectType::dotView));
    EXPECT_EQ(box.FHdrFillColor, red);
    EXPECT_EQ(box.FHdrGradient, DbUtils::TGradient::TopToBottom);
    // The font is stored as text beginning with family and size, as in "DejaVu Serif,11,".
    EXPECT_TRUE(box.FontData().startsWith(QStringLiteral("DejaVu Serif,11,")))
        << box.FontData().toStdString();
    // Style changes share the editor's one undo step, "Edit View".
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit View"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);

    // The table's font; a cancelled change leaves the model as it was.
    EXPECT_FALSE(EditObject<TfrmTableEditor>(
        *Table(QStringLiteral("CUSTOMER")),
        [&](TfrmTableEditor& e) {
            EXPECT_EQ(PageShown(e.Pages()), QStringLiteral("Style"));
            Choose(e.Style(), red, QFont(QStringLiteral("DejaVu Serif"), 14));
            for (QPushButton* b : e.Style().findChildren<QPushButton*>())
                if (b->accessibleName() == u"Change font") b->click();
            SavePicture(e, QStringLiteral("table_editor_style_font"));
            e.reject();
        },
        true));
    // A font chosen and then cancelled leaves the model as loaded.
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, RoutineGroupStyleKeepsTheFooterColours) {
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    Before = Doc().GetModelXML();
    TDesignObject& group = Object(QStringLiteral("TRIGGER_FUNCTIONS"), TDesignObjectType::dotRoutineGroup);
    ASSERT_TRUE(EditObject<TfrmRoutineGroupEditor>(group, [&](TfrmRoutineGroupEditor& e) {
        Choose(e.Style(), RGBColor(0, 0, 160));
        // The Style page is shown by its caption before its buttons are used.
        e.ShowPage(QStringLiteral("Style"));
        e.Style().ColorButton(QStringLiteral("Footer Fill"))->click();
        SavePicture(e, QStringLiteral("routine_group_editor_style"));
        e.accept();
    }));
    EXPECT_EQ(static_cast<TDbRoutineGroup&>(
                  Object(QStringLiteral("TRIGGER_FUNCTIONS"), TDesignObjectType::dotRoutineGroup))
                  .FFooterFillColor,
              RGBColor(0, 0, 160));
    // The footer colour is part of the editor's step, and undo puts it back.
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(EditorsTest, ListWindowsCopyPasteAndShowWhereObjectsAreUsed) {
    const TEditorOptions options;
    std::vector<std::unique_ptr<TWriterObject>> results;
    // Keeps the results the list windows show, so their captions and lines can be checked after
    // the windows are gone.
    const auto keep = [&](std::unique_ptr<TWriterObject> Result) { results.push_back(std::move(Result)); };
    {
        TfrmModelObjectList domains(Doc(), TModelObjectKind::Domains, options, Main.get());
        domains.ShowResult = keep;
        domains.RunEditor = [](QDialog& Dialog) {
            auto& editor = dynamic_cast<TfrmDomainEditor&>(Dialog);
            editor.NameBox().setText(QStringLiteral("MONEY"));
            editor.DataType().setCurrentText(QStringLiteral("NUMERIC"));
            editor.accept();
            return editor.result();
        };
        domains.NewObject();
        // PRICE is given the type "@MONEY"; the usage search then finds it, so this form counts as
        // a use of the domain.
        Table(QStringLiteral("PRODUCT"))
            ->TableData()
            ->Columns()
            ->ColumnByName(QStringLiteral("PRICE"))
            ->SetDataTypeDef(QStringLiteral("@MONEY"));
        domains.ShowUsage();
        domains.show();
        // The window is shown and active so the key clicks reach the list.
        QApplication::setActiveWindow(&domains);
        domains.List().setFocus();
        domains.List().setCurrentRow(0);
        domains.List().item(0)->setSelected(true);
        // After Ctrl+C the selection is cleared and Paste becomes available.
        QTest::keyClick(&domains.List(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(domains.List().selectedItems().isEmpty());
        EXPECT_TRUE(domains.PasteButton().isEnabled());
        // Pasting beside the existing MONEY gives the copy the name MONEY1.
        QTest::keyClick(&domains.List(), Qt::Key_V, Qt::ControlModifier);
        SavePicture(domains, QStringLiteral("domain_list"));
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->FCaption, QStringLiteral("Domain usage: MONEY"));
    ASSERT_EQ(results[0]->Count(), 1);
    EXPECT_EQ(results[0]->Items()[0].ID, QStringLiteral("PRODUCT.PRICE"));
    ASSERT_TRUE(Doc().Domains()->LocateName(QStringLiteral("MONEY1")));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Paste domain(s)"));

    // Into a model of another system: translated; counters are pasted as they are.
    D = Main->OpenFile(Example(QStringLiteral("shop_POSTGRESQL9")));
    ASSERT_TRUE(D);
    Before = Doc().GetModelXML();
    {
        TfrmModelObjectList domains(Doc(), TModelObjectKind::Domains, options, Main.get());
        domains.ShowResult = keep;
        // The clipboard still holds MONEY from Ctrl+C; this model has no MONEY, so the name is
        // kept.
        domains.PasteObjects();
    }
    const TDomain* money = Doc().Domains()->LocateDomain(QStringLiteral("MONEY"));
    ASSERT_TRUE(money);
    // A resolved type object shows the pasted type was matched to this model's system.
    EXPECT_TRUE(money->DataTypeDefObject()) << money->DataTypeDef().toStdString();
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);

    TTableData& orders = *Table(QStringLiteral("ORDERS"))->TableData();
    ASSERT_GT(orders.Triggers()->Count(), 0);
    // Linking a trigger to the sequence gives the usage search exactly one line.
    orders.Triggers()->Item(0)->FAI_Sequence = QStringLiteral("SEQ_ORDER_NO");
    results.clear();
    TfrmModelObjectList sequences(Doc(), TModelObjectKind::Sequences, options, Main.get());
    sequences.ShowResult = keep;
    sequences.List().setCurrentRow(0);
    sequences.ShowUsage();
    sequences.List().item(0)->setSelected(true);
    sequences.CopyObjects();
    // The copy is pasted into the same model as SEQ_ORDER_NO1, and the paste shows no result of
    // its own.
    sequences.PasteObjects();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->FCaption, QStringLiteral("Sequence usage: SEQ_ORDER_NO"));
    EXPECT_EQ(results[0]->Count(), 1);
    EXPECT_TRUE(Doc().Sequences()->LocateName(QStringLiteral("SEQ_ORDER_NO1")));
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Paste Sequence(s)"));
}
