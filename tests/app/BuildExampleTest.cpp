// The shop example built from an empty model through the windows alone: tools and keys on the canvas
// for new objects, the editors filled with typed keys and clicks, OK; then saved, and its create
// script compared with the one of the shipped model. The shipped model is read only to know what to
// type; the new model changes through the widgets only.
#include "AppTestUtils.h"

#include "checks/gui/frmModelObjectList.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/CanvasWidget.h"
#include "diagram/gui/frmModelProperties.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"
#include "model/gui/frmCheckConstraintEditor.h"
#include "model/gui/frmIndexKeyEditor.h"
#include "model/gui/frmRelationshipEditor.h"
#include "model/gui/frmRoutineEditor.h"
#include "model/gui/frmRoutineGroupEditor.h"
#include "model/gui/frmSequenceEditor.h"
#include "model/gui/frmTableEditor.h"
#include "model/gui/frmTriggerEditor.h"
#include "model/gui/frmViewEditor.h"
#include "sqlgen/Scripter.h"
#include "ui/EditGrid.h"
#include "ui/ParameterList.h"
#include "ui/SqlEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <set>

namespace {

// The first child of Root of class T whose accessible name (or, for buttons, text) is Name.
template <class T> T* Child(const QWidget& Root, const QString& Name) {
    // findChildren searches the whole tree below Root, not just direct children. The accessible
    // name is tested first and the button text second, and the first widget in findChildren order
    // that matches either one is returned. With no match the failure is recorded without stopping
    // the test, and null goes back to the caller, whose own ASSERT_TRUE or click then meets it.
    for (T* w : Root.findChildren<T*>()) {
        if (w->accessibleName() == Name) return w;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text() == Name) return w;
    }
    ADD_FAILURE() << "no control " << Name.toStdString();
    return nullptr;
}

void Key(QWidget* Target, int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    // A null target records a fatal failure and skips the key. The ASSERT returns only from this
    // void helper, so the calling code goes on.
    ASSERT_TRUE(Target);
    QTest::keyClick(Target, Qt::Key(Code), Modifiers);
}

// Callers read the focus anew after each key, because Return moves a grid from one cell to the
// next and the focused widget is then the new cell's editor, not the grid.
QWidget* Focus() {
    return QApplication::focusWidget();
}

// Replaces the text of a one-line box as a user does: select all, type.
void Retype(QWidget* Box, const QString& Text) {
    ASSERT_TRUE(Box);
    // Focus first, so the Ctrl+A and the typing land in Box and not in whatever widget held the
    // focus.
    Box->setFocus();
    QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A has selected everything. Typed text replaces the selection, but an empty Text types
    // nothing, so Delete is what clears the box.
    if (Text.isEmpty())
        QTest::keyClick(Box, Qt::Key_Delete);
    else
        QTest::keyClicks(Box, Text);
}

// A longer text goes in through the clipboard, as a user pastes prepared SQL (typed line breaks
// would be indented by the editor).
void Paste(QWidget* Editor, const QString& Text) {
    ASSERT_TRUE(Editor);
    // The system clipboard is overwritten; whatever it held before is lost for the rest of the
    // run.
    QApplication::clipboard()->setText(Text);
    Editor->setFocus();
    // Select all, then paste, so the pasted text replaces the editor's whole content instead of
    // being inserted at the cursor.
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
}

// Types Text into the multi-line box of Root named Name (a "Comments" page and the like).
void TypeText(QWidget& Root, const QString& Name, const QString& Text) {
    // An empty Text returns before the box is even looked up, so a model item with no comment does
    // not need a box by that name.
    if (Text.isEmpty()) return;
    auto* box = Child<QPlainTextEdit>(Root, Name);
    ASSERT_TRUE(box);
    // Only the first QTabWidget found below Root is searched. Its page holding the box is made
    // current so the box is visible and can take focus and keys.
    if (auto* pages = Root.findChild<QTabWidget*>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(box) || pages->widget(i) == box) pages->setCurrentIndex(i);
    box->setFocus();
    // Unlike Retype, nothing is selected first, so the text goes in at the cursor after anything
    // already in the box.
    QTest::keyClicks(box, Text);
}

// Shows the page of Editor titled Page and clicks its "New..." button.
void ClickNew(TfrmTableEditor& Editor, const QString& Page) {
    const int index = Editor.PageIndex(Page);
    // A negative index means no page carries that title.
    ASSERT_GE(index, 0) << Page.toStdString();
    Editor.Pages().setCurrentIndex(index);
    // The button is looked up only inside the shown page's widget, so "New..." buttons on other
    // pages of the editor cannot be hit by mistake.
    QTest::mouseClick(Child<QPushButton>(*Editor.Pages().widget(index), QStringLiteral("New...")),
                      Qt::LeftButton);
}

void ClickOk(QDialog& Dialog) {
    auto* buttons = Dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Drive runs on the next modal dialog once it shows (a dialog of class T).
template <class T> void WhenShown(std::function<void(T&)> Drive) {
    // The zero-delay timer fires from the event loop that the modal dialog's exec runs, so
    // WhenShown must be called before the click or action that opens the dialog; every caller
    // keeps that order. Drive is copied into the lambda because it outlives this call. References
    // the caller's Drive holds stay valid, because exec blocks the caller until the dialog closes.
    QTimer::singleShot(0, [Drive] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "expected " << T::staticMetaObject.className() << ", found "
                          << (QApplication::activeModalWidget()
                                  ? QApplication::activeModalWidget()->metaObject()->className()
                                  : "none");
            // A dialog of another kind is rejected so its exec returns and the run does not hang
            // waiting for a user.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
            return;
        }
        // Makes the dialog the active window, so setFocus and key clicks inside Drive reach its
        // widgets.
        QApplication::setActiveWindow(dialog);
        if (auto* editor = qobject_cast<TfrmEditorBase*>(dialog)) {
            // In a scripted run any message from an editor is unexpected and fails the test; every
            // confirmation is answered yes.
            editor->ShowMessage = [](const QString& Message) { ADD_FAILURE() << Message.toStdString(); };
            editor->Confirm = [](const QString&) { return true; };
        }
        Drive(*dialog);
        // Drive is expected to close the dialog with OK. A dialog still shown means OK did not
        // accept, and reject keeps the run from hanging.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
}

// The lines of a create script but for the header's date and file name.
QStringList ScriptLines(const QString& Script) {
    QStringList lines = Script.split(u'\n');
    // Only the header lines for the date and the file name are dropped; every other line, blank
    // ones included, stays and is compared.
    lines.removeIf([](const QString& l) {
        return l.startsWith(QStringLiteral("/*  Date")) || l.startsWith(QStringLiteral("/*  FileName"));
    });
    return lines;
}

QString CreateScript(const QString& FileName) {
    // A fresh document loaded straight from the file, apart from any window, so the shipped and
    // the built model are scripted in exactly the same way.
    TDbDesigner designer(SchemaRegistry());
    designer.LoadFromFile(FileName);
    TScripter scripter(designer, TGenerateDatabaseConfig());
    // The page is selected before Generate, and CreateSQL is read only after Generate has run.
    scripter.SelectPage(*designer.DesignPages()->MainPage());
    scripter.Generate();
    return scripter.CreateSQL();
}

class BuildExampleTest : public AppTest {
protected:
    TDesignerCanvas& Canvas() const { return D->Canvas(); }
    QWidget* View() const { return D->CanvasWindow().viewport(); }
    // Turns a point in page coordinates into the point in the viewport where mouse events are
    // sent.
    QPoint At(QPoint PagePoint) const { return Canvas().PageToClient(PagePoint); }
    TDesignObject* Newest(TDesignObjectTypes Types) const {
        const auto objects = Canvas().ActivePage().ObjectList().GetObjectType(Types);
        // The last object of the given types in the list order, or null when the page has none.
        return objects.empty() ? nullptr : objects.back();
    }
    // A tool letter on the canvas, then a click at Where (page coordinates).
    void CreateWithTool(int Letter, QPoint Where) {
        // The tool letter is sent straight to the canvas window with sendEvent, so it does not
        // depend on which widget holds the focus. The click then goes to the viewport.
        QApplication::setActiveWindow(Main.get());
        View()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Letter, Qt::NoModifier);
        QApplication::sendEvent(&D->CanvasWindow(), &press);
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(Where));
    }
    // A page point where Object is the one hit (no line or label of another object lies there).
    QPoint FreePoint(const TDesignObject& Object, int Step) const {
        const QRect r = Object.GetBoundsRect();
        // Scans the bounds in a grid of Step pixels, row by row, and takes the first point where
        // GetObject at the current zoom hits Object itself. For a box spanning x 100 to 160 with
        // Step 6, the x values tried are 100, 106, …, 160.
        for (int y = r.top(); y <= r.bottom(); y += Step)
            for (int x = r.left(); x <= r.right(); x += Step)
                if (Canvas().ActivePage().GetObject(x, y, Canvas().ZoomFact()) == &Object)
                    return QPoint(x, y);
        ADD_FAILURE() << "no free point on " << Object.GetName().toStdString();
        // After the failure the centre is returned, so the caller still clicks somewhere.
        return r.center();
    }
    // Enter on the canvas with the new object selected opens its editor.
    void OpenEditorOfSelection() {
        // Exactly one selected object, so Return opens the editor of the object just created and
        // of no other.
        ASSERT_EQ(Canvas().ActivePage().SelCount(), 1);
        QApplication::setActiveWindow(Main.get());
        View()->setFocus();
        QTest::keyClick(View(), Qt::Key_Return);
    }

    void ModelProperties(const TModel& Shipped);
    void BuildTable(const TDbTable& Shipped, const std::set<QString>& RelationshipColumns);
    void TypeColumns(TfrmTableEditor& Editor, const TTableData& Shipped, const std::set<QString>& Skip);
    void TypeParameters(TfrmTableEditor& Editor, const TTableData& Shipped);
    void AddKey(TfrmTableEditor& Editor, const TIndexKey& Key);
    void Connect(const TDbRelation& Shipped);
    void BuildView(const TDbView& Shipped);
    void BuildSequences(const TSequences& Shipped);
    void BuildRoutineGroup(const TDbRoutineGroup& Shipped);
    // Builds the example Name as a user would and compares the create scripts.
    void BuildAndCompare(const QString& Name);

    // The document window under test; null until BuildAndCompare sets it after File New.
    TfrmDesigner* D = nullptr;
};

void BuildExampleTest::ModelProperties(const TModel& Shipped) {
    WhenShown<TfrmModelProperties>([&](TfrmModelProperties& p) {
        Retype(Child<QLineEdit>(p, QStringLiteral("Title")), Shipped.FTitle);
        Retype(Child<QLineEdit>(p, QStringLiteral("Author")), Shipped.FAuthor);
        Retype(Child<QLineEdit>(p, QStringLiteral("Version")), Shipped.FVersion);
        TypeText(p, QStringLiteral("Comments"), Shipped.FComments);
        ClickOk(p);
    });
    // The action opens the dialog modally, and the callback registered above runs inside it.
    Main->Action(QStringLiteral("actModelProperties"))->trigger();
}

void BuildExampleTest::TypeColumns(TfrmTableEditor& Editor, const TTableData& Shipped,
                                   const std::set<QString>& Skip) {
    TEditGrid& grid = Editor.Columns();
    grid.setFocus();
    // Insert starts a new row with its name cell open for editing.
    Key(&grid, Qt::Key_Insert); // the first column, its name edited
    for (int i = 0; i < Shipped.Columns()->Count(); ++i) {
        const TColumn& c = *Shipped.Columns()->Item(i);
        // Columns in Skip are left out because connecting the tables adds them later.
        if (Skip.count(c.GetName())) continue;
        QTest::keyClicks(Focus(), c.GetName());
        Key(Focus(), Qt::Key_Return); // on to the type, a drop-down taking typed text
        QTest::keyClicks(Focus(), c.DataTypeDef());
        Key(Focus(), Qt::Key_Return); // PK
        // Space toggles the check box of the current cell.
        if (c.PrimaryKey()) Key(&grid, Qt::Key_Space);
        Key(&grid, Qt::Key_Return); // NN
        // The NN cell is toggled only for required columns that are not primary-key columns; a PK
        // column's NN cell is left as the grid set it.
        if (c.Required() && !c.PrimaryKey()) Key(&grid, Qt::Key_Space);
        Key(&grid, Qt::Key_Return); // AI
        if (c.AutoIncrement()) Key(&grid, Qt::Key_Space);
        Key(&grid, Qt::Key_Return); // Description
        Key(&grid, Qt::Key_Return); // edited
        QTest::keyClicks(Focus(), c.FDescription);
        // Each column ends with this Return, so after the loop one unwanted row has been begun.
        Key(Focus(), Qt::Key_Return); // past the last cell: the next column, its name edited
    }
    // The column begun last is not wanted.
    Key(Focus(), Qt::Key_Escape);
    grid.setFocus();
    // Escape cancels the cell edit, and Delete on the grid removes the unwanted row begun by the
    // loop's last Return.
    Key(&grid, Qt::Key_Delete);
}

void BuildExampleTest::TypeParameters(TfrmTableEditor& Editor, const TTableData& Shipped) {
    TEditGrid& grid = Editor.Columns();
    // The columns as typed in the editor, not the shipped ones. Grid row numbers are taken to
    // match their order.
    const TColumns& typed = *Editor.Session().Table().Columns();
    for (int row = 0; row < typed.Count(); ++row) {
        const TColumn* c = Shipped.Columns()->ColumnByName(typed.Item(row)->GetName());
        // Columns whose type has no parameter values are skipped; a typed column absent from the
        // shipped table gives null and is skipped too.
        if (!c || c->GetDataTypeDefValues().Count() == 0) continue;
        // Clicking the row's first cell makes that column current, so the parameter list shows its
        // parameters.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualRect(grid.model()->index(row, 0)).center());
        TParameterList& list = Editor.Parameters();
        for (int p = 0; p < list.rowCount(); ++p) {
            const QString value = c->GetDataTypeDefValues().GetValue(list.item(p, 0)->text());
            // A parameter whose shown value already equals the shipped one is not touched.
            // Otherwise a double click opens the value cell, the value is retyped, and Return
            // commits it.
            if (value == list.item(p, 1)->text()) continue;
            const QPoint cell = list.visualRect(list.model()->index(p, 1)).center();
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
            Retype(Focus(), value);
            Key(Focus(), Qt::Key_Return);
        }
    }
}

void BuildExampleTest::AddKey(TfrmTableEditor& Editor, const TIndexKey& Key) {
    WhenShown<TfrmIndexKeyEditor>([&](TfrmIndexKeyEditor& k) {
        Retype(Child<QLineEdit>(k, QStringLiteral("Name")), Key.NameMask());
        if (Key.FUnique)
            QTest::mouseClick(Child<QCheckBox>(k, QStringLiteral("Create UNIQUE")), Qt::LeftButton);
        if (Key.FConstraint)
            QTest::mouseClick(Child<QRadioButton>(k, QStringLiteral("Constraint")), Qt::LeftButton);
        if (!Key.FIndexType.isEmpty()) {
            auto* type = Child<QComboBox>(k, QStringLiteral("Index type"));
            type->setFocus();
            QTest::keyClicks(type, Key.FIndexType);
        }
        // Inside this member the parameter Key hides the free function Key, so the calls below are
        // written ::Key.
        TEditGrid& rows = k.Grid();
        rows.setFocus();
        ::Key(&rows, Qt::Key_Insert); // a row, its column cell open
        for (int i = 0; i < Key.Columns().size(); ++i) {
            QTest::keyClicks(Focus(), Key.Columns()[i]);
            ::Key(Focus(), Qt::Key_Return); // the order
            // The order is chosen by typing its display word. value(i) yields an empty string when
            // no order is stored for the column, which picks Ascending.
            QTest::keyClicks(Focus(), Key.KeyOrder().value(i) == u"DESC" ? QStringLiteral("Descending")
                                                                         : QStringLiteral("Ascending"));
            // A third grid column exists only when the system has key lengths. A missing length
            // gives an empty value, and nothing is typed for it.
            if (k.Rows().columnCount() > 2) { // the system has key lengths
                ::Key(Focus(), Qt::Key_Return);
                QTest::keyClicks(Focus(), Key.KeyLength().value(i));
            }
            ::Key(Focus(), Qt::Key_Return); // past the last cell: the next row
        }
        ::Key(Focus(), Qt::Key_Escape); // the row begun last is not wanted
        // Ctrl+End moves to the last row, the one begun by the final Return, and Delete removes
        // it.
        rows.setFocus();
        ::Key(&rows, Qt::Key_End, Qt::ControlModifier);
        ::Key(&rows, Qt::Key_Delete);
        TypeText(k, QStringLiteral("Comments"), Key.FComment);
        ClickOk(k);
    });
    // "New..." on the Definition page opens the key editor modally; the callback registered above
    // runs inside it.
    ClickNew(Editor, QStringLiteral("Definition"));
}

void BuildExampleTest::BuildTable(const TDbTable& Shipped, const std::set<QString>& RelationshipColumns) {
    const TTableData& data = *Shipped.TableData();
    // The table is placed at the shipped top-left corner, so the built layout follows the shipped
    // one and later clicks can find each table.
    CreateWithTool(Qt::Key_T, Shipped.BoundsRect().topLeft());
    WhenShown<TfrmTableEditor>([&](TfrmTableEditor& e) {
        Retype(&e.NameBox(), data.Name());
        // Tab leaves the name box, so the name is taken before the grid is used.
        Key(&e.NameBox(), Qt::Key_Tab);
        TypeColumns(e, data, RelationshipColumns);
        TypeParameters(e, data);
        for (int i = 0; i < data.IndexKeys()->Count(); ++i)
            if (const TIndexKey* key = data.IndexKeys()->Item(i); !key->FPrimary) AddKey(e, *key);
        for (int i = 0; i < data.CheckConstraints()->Count(); ++i) {
            const TCheckConstraint& check = *data.CheckConstraints()->Item(i);
            WhenShown<TfrmCheckConstraintEditor>([&](TfrmCheckConstraintEditor& c) {
                Retype(Child<QLineEdit>(c, QStringLiteral("Name")), check.NameMask());
                Retype(Child<QLineEdit>(c, QStringLiteral("Description")), check.FDescription);
                Paste(&c.Condition(), check.FCondition);
                TypeText(c, QStringLiteral("Comments"), check.FComments);
                ClickOk(c);
            });
            // ClickNew blocks until the nested editor closes, so each check's callback runs and
            // finishes before the next iteration; this is why capturing the loop's check by
            // reference works.
            ClickNew(e, QStringLiteral("Check Constraints"));
        }
        for (int i = 0; i < data.Triggers()->Count(); ++i) {
            const TTrigger& trigger = *data.Triggers()->Item(i);
            WhenShown<TfrmTriggerEditor>([&](TfrmTriggerEditor& t) {
                Retype(Child<QLineEdit>(t, QStringLiteral("Name")), trigger.NameMask());
                Retype(Child<QLineEdit>(t, QStringLiteral("Description")), trigger.FDesc);
                Paste(&t.Code(), trigger.FCode);
                TypeText(t, QStringLiteral("Comments"), trigger.FComment);
                ClickOk(t);
            });
            ClickNew(e, QStringLiteral("Triggers"));
        }
        TypeText(e, QStringLiteral("Comments"), data.Comment());
        ClickOk(e);
    });
    // Return on the canvas opens the table editor, and the callback registered above drives it.
    OpenEditorOfSelection();
}

void BuildExampleTest::Connect(const TDbRelation& Shipped) {
    const TRelationshipData& data = *Shipped.RelationshipData();
    const auto center = [&](const QString& Name) {
        const TDesignObject* table = Canvas().ActivePage().GetTableByName(Name);
        EXPECT_TRUE(table) << Name.toStdString();
        // A missing table records a failure and gives a null point instead of a point on the
        // table.
        return table ? FreePoint(*table, 6) : QPoint();
    };
    // The relationships counted beforehand, to check below that the clicks made exactly one.
    const auto lines =
        Canvas().ActivePage().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship));
    const QPoint parent = center(Shipped.SourceTable()->Name());
    const QPoint child = center(Shipped.TargetTable()->Name());
    QApplication::setActiveWindow(Main.get());
    View()->setFocus();
    // The R key picks the connect tool. Then the source table is clicked first and the target
    // second, with a move in between.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
    QApplication::sendEvent(&D->CanvasWindow(), &press);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(parent));
    QTest::mouseMove(View(), At(child));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(child));

    // Registered after the connecting clicks; the editor is opened only by the double click at the
    // end of this method.
    WhenShown<TfrmRelationshipEditor>([&](TfrmRelationshipEditor& r) {
        Retype(&r.NameBox(), data.Name());
        TEditGrid& grid = r.Grid();
        for (int i = 0; i < data.KeyCount(); ++i) {
            grid.setFocus();
            // Row i, column 1 holds the target column of the i-th key pair. Return opens its
            // editor, the name is retyped, and Return commits it.
            grid.setCurrentIndex(grid.model()->index(i, 1));
            Key(&grid, Qt::Key_Return);
            Retype(Focus(), data.TargetColumns().value(i));
            Key(Focus(), Qt::Key_Return);
        }
        auto* mandatory = Child<QCheckBox>(r, QStringLiteral("Parent Mandatory"));
        // A click toggles the box, so it is clicked only when enabled and its state differs from
        // the shipped one.
        if (mandatory->isEnabled() && mandatory->isChecked() != data.FParentMandatory)
            QTest::mouseClick(mandatory, Qt::LeftButton);
        for (const auto& [caption, rule] : {std::pair{QStringLiteral("On Update"), data.FUpdateRule},
                                            std::pair{QStringLiteral("On Delete"), data.FDeleteRule}}) {
            auto* combo = Child<QComboBox>(r, caption);
            combo->setFocus();
            // Typing into a combo box picks the matching item by keyboard search; an empty rule is
            // typed as "-- NONE --".
            QTest::keyClicks(combo, rule.isEmpty() ? QStringLiteral("-- NONE --") : rule);
        }
        ClickOk(r);
    });
    TDesignObject* line = Newest(TypeBit(TDesignObjectType::dotRelationship));
    // Exactly one relationship more than before the clicks.
    ASSERT_EQ(
        Canvas().ActivePage().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).size(),
        lines.size() + 1)
        << data.Name().toStdString();
    // Escape leaves the connect tool; a double click on the new line opens its editor.
    Key(View(), Qt::Key_Escape);
    // Step 2 because a line is thin. The single click selects the line, and the double click opens
    // its editor.
    const QPoint onLine = At(FreePoint(*line, 2));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, onLine);
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, onLine);
}

void BuildExampleTest::BuildView(const TDbView& Shipped) {
    const TViewData& data = *Shipped.ViewData();
    CreateWithTool(Qt::Key_V, Shipped.BoundsRect().topLeft());
    WhenShown<TfrmViewEditor>([&](TfrmViewEditor& v) {
        Retype(&v.NameBox(), data.Name());
        TypeText(v, QStringLiteral("Comments"), data.Comment());
        // Pages are picked by fixed index: 1 for the SQL and 2 before the button is clicked. Child
        // finds the button anywhere in the dialog.
        v.Pages().setCurrentIndex(1);
        Paste(&v.SQL(), data.FSQL);
        v.Pages().setCurrentIndex(2);
        QTest::mouseClick(Child<QPushButton>(v, QStringLiteral("Extract from Script")), Qt::LeftButton);
        ClickOk(v);
    });
    OpenEditorOfSelection();
}

// Model > Sequences... (or Generators...), New... (Insert) for each, the editor filled, OK; Close.
void BuildExampleTest::BuildSequences(const TSequences& Shipped) {
    // Two passes, sequences and then generators, each through its own menu action; a kind with no
    // counters never opens the list.
    for (const TCounterType kind : {TCounterType::aitSequence, TCounterType::aitGenerator}) {
        std::vector<TSequence*> counters;
        for (int i = 0; i < Shipped.Count(); ++i)
            if (Shipped.Item(i)->CounterType() == kind) counters.push_back(Shipped.Item(i));
        if (counters.empty()) continue;
        WhenShown<TfrmModelObjectList>([&](TfrmModelObjectList& list) {
            for (const TSequence* counter : counters) {
                WhenShown<TfrmSequenceEditor>([&](TfrmSequenceEditor& e) {
                    Retype(&e.NameBox(), counter->Object_Name());
                    // The schema box is a combo whose line edit takes the text.
                    Retype(e.Schema().lineEdit(), counter->Schema_Name());
                    Retype(Child<QLineEdit>(e, QStringLiteral("Description")), counter->FDescription);
                    // The click toggles the box, so the code takes it to start checked for a new
                    // counter and clicks only when the counter is not generated.
                    if (!counter->FGenerateDB)
                        QTest::mouseClick(Child<QCheckBox>(e, QStringLiteral("Generate")), Qt::LeftButton);
                    TParameterList& properties = e.Properties();
                    for (int p = 0; p < properties.rowCount(); ++p) {
                        const QString value = counter->Properties().GetValue(properties.item(p, 0)->text());
                        if (value == properties.item(p, 1)->text()) continue;
                        QTest::mouseDClick(properties.viewport(), Qt::LeftButton, Qt::NoModifier,
                                           properties.visualRect(properties.model()->index(p, 1)).center());
                        Retype(Focus(), value);
                        Key(Focus(), Qt::Key_Return);
                    }
                    TypeText(e, QStringLiteral("Comments"), counter->FComments);
                    ClickOk(e);
                });
                // Insert in the list opens the sequence editor modally; the editor's callback runs
                // and closes it before the next counter.
                list.List().setFocus();
                Key(&list.List(), Qt::Key_Insert);
            }
            // Rejecting the list counts as closing it, so WhenShown's check that the dialog was
            // closed passes.
            list.reject(); // Close
        });
        Main->Action(kind == TCounterType::aitSequence ? QStringLiteral("actSequences")
                                                       : QStringLiteral("actGenerators"))
            ->trigger();
    }
}

// The routine group tool, then the group's editor: its name and, through "New...", each routine.
void BuildExampleTest::BuildRoutineGroup(const TDbRoutineGroup& Shipped) {
    const TRoutineGroupData& data = *Shipped.RoutineGroupData();
    CreateWithTool(Qt::Key_B, Shipped.BoundsRect().topLeft());
    WhenShown<TfrmRoutineGroupEditor>([&](TfrmRoutineGroupEditor& g) {
        Retype(&g.NameBox(), data.Name());
        for (int i = 0; i < data.FRoutines.Count(); ++i) {
            const TRoutine& routine = *data.FRoutines.Item(i);
            WhenShown<TfrmRoutineEditor>([&](TfrmRoutineEditor& r) {
                Retype(&r.NameBox(), routine.Object_Name());
                auto* type = Child<QComboBox>(r, QStringLiteral("Type"));
                type->setFocus();
                // The routine type is picked by typing it into the combo.
                QTest::keyClicks(type, routine.FRoutineType);
                Retype(Child<QLineEdit>(r, QStringLiteral("Description")), routine.FDescription);
                TypeText(r, QStringLiteral("Comments"), routine.FComments);
                Paste(&r.Code(), routine.FCreateScript);
                ClickOk(r);
            });
            // Each "New..." opens the routine editor inside the group's editor; it closes before
            // the next routine.
            QTest::mouseClick(Child<QPushButton>(g, QStringLiteral("New...")), Qt::LeftButton);
        }
        TypeText(g, QStringLiteral("Comments"), data.Comment());
        ClickOk(g);
    });
    OpenEditorOfSelection();
}

} // namespace

void BuildExampleTest::BuildAndCompare(const QString& Name) {
    // A scratch copy of the shipped file, read only to learn what to type.
    const QString shippedFile = Example(Name);
    TDbDesigner shipped(SchemaRegistry());
    shipped.LoadFromFile(shippedFile);
    const TDesignPage& page = *shipped.DesignPages()->MainPage();
    QRect extent;
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsModelObjects))
        extent |= o->BoundsRect();
    // For objects reaching x 900 and y 700, the window becomes 1500 by 1200.
    Main->resize(extent.right() + 600, extent.bottom() + 500);
    Main->show();

    // ChooseSchema answers File New with this value, so the new model gets the shipped system, as
    // checked two lines below.
    Prompts.Schema = shipped.Schema()->FSchemaId;
    Main->Action(QStringLiteral("actFileNew"))->trigger();
    D = Main->CurrentDesigner();
    ASSERT_TRUE(D);
    ASSERT_EQ(D->Document().Schema()->FSchemaId, shipped.Schema()->FSchemaId);
    // Lets pending events of the new document window run before it is driven.
    QApplication::processEvents();

    ModelProperties(*shipped.Model());
    // Tables come before relationships, since Connect finds both ends by name on the canvas.
    BuildSequences(*shipped.Sequences());

    // The columns that connecting the tables made are not typed: the foreign-key columns at the end
    // of a table that are no key columns (those before them were typed and then chosen).
    std::set<std::pair<QString, QString>> foreignKeys;
    // Every (target table, column) pair named by a relationship.
    for (TDesignObject* o : page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship))) {
        const auto* line = static_cast<TDbRelation*>(o);
        for (const QString& name : line->RelationshipData()->TargetColumns())
            foreignKeys.insert({line->TargetTable()->Name(), name});
    }
    std::map<QString, std::set<QString>> fromRelationships;
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsTables)) {
        const TTableData& t = *static_cast<TDbTable*>(o)->TableData();
        // Scans each table's columns from the last one backwards and stops at the first
        // primary-key column or the first column no relationship names. For id(PK), customer_id,
        // note, order_id, product_id, where note is no foreign key, the skip set is {product_id,
        // order_id}.
        for (int i = t.Columns()->Count() - 1; i >= 0; --i) {
            const TColumn& c = *t.Columns()->Item(i);
            if (c.PrimaryKey() || !foreignKeys.count({t.Name(), c.GetName()})) break;
            fromRelationships[t.Name()].insert(c.GetName());
        }
    }
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsTables)) {
        const auto* table = static_cast<TDbTable*>(o);
        // operator[] gives an empty set for tables with no such columns.
        BuildTable(*table, fromRelationships[table->TableData()->Name()]);
    }
    for (TDesignObject* o : page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        Connect(*static_cast<TDbRelation*>(o));
    for (TDesignObject* o : page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotView)))
        BuildView(*static_cast<TDbView*>(o));
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsRoutineGroups))
        BuildRoutineGroup(*static_cast<TDbRoutineGroup*>(o));
    Main->resize(1200, 800);
    // Back to the usual size, zoomed to fit, for the picture.
    Main->Action(QStringLiteral("actZoomFit"))->trigger();
    SavePicture(*Main, Name + QStringLiteral("_built_by_hand"));

    const QString built = Dir.filePath(Name + QStringLiteral("_by_hand.ntm"));
    // Queued so the Save As dialog answers with this path.
    Prompts.SaveNames.push_back(built);
    Main->Action(QStringLiteral("actFileSaveAs"))->trigger();
    ASSERT_TRUE(QFile::exists(built));

    const QString shippedScript = CreateScript(shippedFile);
    // Both scripts are made from saved files in the same way, so the comparison sees only what the
    // models hold.
    const QString builtScript = CreateScript(built);
    // Both scripts beside the pictures, for a person to compare.
    for (const auto& [name, text] :
         {std::pair{QString(Name + QStringLiteral("_shipped.sql")), shippedScript},
          std::pair{QString(Name + QStringLiteral("_built_by_hand.sql")), builtScript}}) {
        // Written to the pictures folder for a person to compare.
        QFile file(QStringLiteral(ENTIVA_PICTURES_DIR "/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    const QStringList expected = ScriptLines(shippedScript);
    const QStringList actual = ScriptLines(builtScript);
    QStringList missing, extra;
    // Membership tests that ignore order and repetition, so the message lists the lines that
    // differ.
    for (const QString& line : expected)
        if (!actual.contains(line)) missing << line;
    for (const QString& line : actual)
        if (!expected.contains(line)) extra << line;
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << "only in the shipped script:\n"
        << missing.join(u'\n').toStdString() << "\nonly in the built one:\n"
        << extra.join(u'\n').toStdString();
    // The stricter check: same lines in the same order and number. Lines that match but in another
    // order pass the check above and fail here.
    EXPECT_EQ(actual, expected);
}

TEST_F(BuildExampleTest, TheSQLiteShopBuiltThroughTheWindowsGeneratesTheShippedScript) {
    // The name is the example file without its .ntm extension; Example copies it from the shipped
    // examples folder.
    BuildAndCompare(QStringLiteral("shop_SQLITE3"));
}

TEST_F(BuildExampleTest, ThePostgreSQLShopBuiltThroughTheWindowsGeneratesTheShippedScript) {
    BuildAndCompare(QStringLiteral("shop_POSTGRESQL9"));
}

TEST_F(BuildExampleTest, TheMySQLShopBuiltThroughTheWindowsGeneratesTheShippedScript) {
    BuildAndCompare(QStringLiteral("shop_MYSQL5"));
}
