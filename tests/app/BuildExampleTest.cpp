// The shop example built from an empty model through the windows alone: tools and keys on the canvas
// for new objects, the editors filled with typed keys and clicks, OK; then saved, and its create
// script compared with the one of the shipped model. The shipped model is read only to know what to
// type; the new model changes through the widgets only.
#include "AppTestUtils.h"

#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/CanvasWidget.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/TableObjects.h"
#include "model/gui/frmCheckConstraintEditor.h"
#include "model/gui/frmIndexKeyEditor.h"
#include "model/gui/frmModelProperties.h"
#include "model/gui/frmRelationshipEditor.h"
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
    for (T* w : Root.findChildren<T*>()) {
        if (w->accessibleName() == Name) return w;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text() == Name) return w;
    }
    ADD_FAILURE() << "no control " << Name.toStdString();
    return nullptr;
}

void Key(QWidget* Target, int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    ASSERT_TRUE(Target);
    QTest::keyClick(Target, Qt::Key(Code), Modifiers);
}

QWidget* Focus() {
    return QApplication::focusWidget();
}

// Replaces the text of a one-line box as a user does: select all, type.
void Retype(QWidget* Box, const QString& Text) {
    ASSERT_TRUE(Box);
    Box->setFocus();
    QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
    if (Text.isEmpty())
        QTest::keyClick(Box, Qt::Key_Delete);
    else
        QTest::keyClicks(Box, Text);
}

// A longer text goes in through the clipboard, as a user pastes prepared SQL (typed line breaks
// would be indented by the editor).
void Paste(QWidget* Editor, const QString& Text) {
    ASSERT_TRUE(Editor);
    QApplication::clipboard()->setText(Text);
    Editor->setFocus();
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor, Qt::Key_V, Qt::ControlModifier);
}

void ClickOk(QDialog& Dialog) {
    auto* buttons = Dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Drive runs on the next modal dialog once it shows (a dialog of class T).
template <class T> void WhenShown(std::function<void(T&)> Drive) {
    QTimer::singleShot(0, [Drive] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "expected " << T::staticMetaObject.className() << ", found "
                          << (QApplication::activeModalWidget()
                                  ? QApplication::activeModalWidget()->metaObject()->className()
                                  : "none");
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
            return;
        }
        QApplication::setActiveWindow(dialog);
        if (auto* editor = qobject_cast<TfrmEditorBase*>(dialog)) {
            editor->ShowMessage = [](const QString& Message) { ADD_FAILURE() << Message.toStdString(); };
            editor->Confirm = [](const QString&) { return true; };
        }
        Drive(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
}

// The lines of a create script but for the header's date and file name.
QStringList ScriptLines(const QString& Script) {
    QStringList lines = Script.split(u'\n');
    lines.removeIf([](const QString& l) {
        return l.startsWith(QStringLiteral("/*  Date")) || l.startsWith(QStringLiteral("/*  FileName"));
    });
    return lines;
}

QString CreateScript(const QString& FileName) {
    TDbDesigner designer(SchemaRegistry());
    designer.LoadFromFile(FileName);
    TScripter scripter(designer, TGenerateDatabaseConfig());
    scripter.SelectPage(*designer.DesignPages()->MainPage());
    scripter.Generate();
    return scripter.CreateSQL();
}

class BuildExampleTest : public AppTest {
protected:
    TDesignerCanvas& Canvas() const { return D->Canvas(); }
    QWidget* View() const { return D->CanvasWindow().viewport(); }
    QPoint At(QPoint PagePoint) const { return Canvas().PageToClient(PagePoint); }
    TDesignObject* Newest(TDesignObjectTypes Types) const {
        const auto objects = Canvas().ActivePage().ObjectList().GetObjectType(Types);
        return objects.empty() ? nullptr : objects.back();
    }
    // A tool letter on the canvas, then a click at Where (page coordinates).
    void CreateWithTool(int Letter, QPoint Where) {
        QApplication::setActiveWindow(Main.get());
        View()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Letter, Qt::NoModifier);
        QApplication::sendEvent(&D->CanvasWindow(), &press);
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(Where));
    }
    // Enter on the canvas with the new object selected opens its editor.
    void OpenEditorOfSelection() {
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

    TfrmDesigner* D = nullptr;
};

void BuildExampleTest::ModelProperties(const TModel& Shipped) {
    WhenShown<TfrmModelProperties>([&](TfrmModelProperties& p) {
        Retype(Child<QLineEdit>(p, QStringLiteral("Title")), Shipped.FTitle);
        Retype(Child<QLineEdit>(p, QStringLiteral("Author")), Shipped.FAuthor);
        Retype(Child<QLineEdit>(p, QStringLiteral("Version")), Shipped.FVersion);
        auto* comments = Child<QPlainTextEdit>(p, QStringLiteral("Comments"));
        comments->setFocus();
        QTest::keyClicks(comments, Shipped.FComments);
        ClickOk(p);
    });
    Main->Action(QStringLiteral("actModelProperties"))->trigger();
}

void BuildExampleTest::TypeColumns(TfrmTableEditor& Editor, const TTableData& Shipped,
                                   const std::set<QString>& Skip) {
    TEditGrid& grid = Editor.Columns();
    grid.setFocus();
    Key(&grid, Qt::Key_Insert); // the first column, its name edited
    for (int i = 0; i < Shipped.Columns()->Count(); ++i) {
        const TColumn& c = *Shipped.Columns()->Item(i);
        if (Skip.count(c.GetName())) continue;
        QTest::keyClicks(Focus(), c.GetName());
        Key(Focus(), Qt::Key_Return); // on to the type, a drop-down taking typed text
        QTest::keyClicks(Focus(), c.DataTypeDef());
        Key(Focus(), Qt::Key_Return); // PK
        if (c.PrimaryKey()) Key(&grid, Qt::Key_Space);
        Key(&grid, Qt::Key_Return); // NN
        if (c.Required() && !c.PrimaryKey()) Key(&grid, Qt::Key_Space);
        Key(&grid, Qt::Key_Return); // AI
        if (c.AutoIncrement()) Key(&grid, Qt::Key_Space);
        Key(&grid, Qt::Key_Return); // Description
        Key(&grid, Qt::Key_Return); // edited
        QTest::keyClicks(Focus(), c.FDescription);
        Key(Focus(), Qt::Key_Return); // past the last cell: the next column, its name edited
    }
    // The column begun last is not wanted.
    Key(Focus(), Qt::Key_Escape);
    grid.setFocus();
    Key(&grid, Qt::Key_Delete);
}

void BuildExampleTest::TypeParameters(TfrmTableEditor& Editor, const TTableData& Shipped) {
    TEditGrid& grid = Editor.Columns();
    const TColumns& typed = *Editor.Session().Table().Columns();
    for (int row = 0; row < typed.Count(); ++row) {
        const TColumn* c = Shipped.Columns()->ColumnByName(typed.Item(row)->GetName());
        if (!c || c->GetDataTypeDefValues().Count() == 0) continue;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualRect(grid.model()->index(row, 0)).center());
        TParameterList& list = Editor.Parameters();
        for (int p = 0; p < list.rowCount(); ++p) {
            const QString value = c->GetDataTypeDefValues().GetValue(list.item(p, 0)->text());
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
        TEditGrid& rows = k.Grid();
        rows.setFocus();
        ::Key(&rows, Qt::Key_Insert); // a row, its column cell open
        for (int i = 0; i < Key.Columns().size(); ++i) {
            QTest::keyClicks(Focus(), Key.Columns()[i]);
            ::Key(Focus(), Qt::Key_Return); // the order
            QTest::keyClicks(Focus(), Key.KeyOrder().value(i) == u"DESC" ? QStringLiteral("Descending")
                                                                         : QStringLiteral("Ascending"));
            ::Key(Focus(), Qt::Key_Return); // past the last cell: the next row
        }
        ::Key(Focus(), Qt::Key_Escape); // the row begun last is not wanted
        rows.setFocus();
        ::Key(&rows, Qt::Key_End, Qt::ControlModifier);
        ::Key(&rows, Qt::Key_Delete);
        if (!Key.FComment.isEmpty()) {
            auto* comments = Child<QPlainTextEdit>(k, QStringLiteral("Comments"));
            comments->setFocus();
            QTest::keyClicks(comments, Key.FComment);
        }
        ClickOk(k);
    });
    Editor.NewKey();
}

void BuildExampleTest::BuildTable(const TDbTable& Shipped, const std::set<QString>& RelationshipColumns) {
    const TTableData& data = *Shipped.TableData();
    CreateWithTool(Qt::Key_T, Shipped.BoundsRect().topLeft());
    std::set<QString> skip;
    for (const QString& name : RelationshipColumns)
        skip.insert(name);
    WhenShown<TfrmTableEditor>([&](TfrmTableEditor& e) {
        Retype(&e.NameBox(), data.Name());
        Key(&e.NameBox(), Qt::Key_Tab);
        TypeColumns(e, data, skip);
        TypeParameters(e, data);
        for (int i = 0; i < data.IndexKeys()->Count(); ++i)
            if (const TIndexKey* key = data.IndexKeys()->Item(i); !key->FPrimary) AddKey(e, *key);
        for (int i = 0; i < data.CheckConstraints()->Count(); ++i) {
            const TCheckConstraint& check = *data.CheckConstraints()->Item(i);
            WhenShown<TfrmCheckConstraintEditor>([&](TfrmCheckConstraintEditor& c) {
                Retype(Child<QLineEdit>(c, QStringLiteral("Name")), check.NameMask());
                Paste(&c.Condition(), check.FCondition);
                ClickOk(c);
            });
            e.NewCheck();
        }
        for (int i = 0; i < data.Triggers()->Count(); ++i) {
            const TTrigger& trigger = *data.Triggers()->Item(i);
            WhenShown<TfrmTriggerEditor>([&](TfrmTriggerEditor& t) {
                Retype(Child<QLineEdit>(t, QStringLiteral("Name")), trigger.NameMask());
                Paste(&t.Code(), trigger.FCode);
                ClickOk(t);
            });
            e.NewTrigger();
        }
        e.Pages().setCurrentIndex(e.PageIndex(QStringLiteral("Comments")));
        auto* comments = Child<QPlainTextEdit>(e, QStringLiteral("Comments"));
        comments->setFocus();
        QTest::keyClicks(comments, data.Comment());
        ClickOk(e);
    });
    OpenEditorOfSelection();
}

void BuildExampleTest::Connect(const TDbRelation& Shipped) {
    const TRelationshipData& data = *Shipped.RelationshipData();
    // A point of the box where no line or label of another relationship lies.
    const auto center = [&](const QString& Name) {
        TDesignObject* table = Canvas().ActivePage().GetTableByName(Name);
        EXPECT_TRUE(table) << Name.toStdString();
        const QRect r = table ? table->BoundsRect() : QRect();
        for (int y = r.top() + 4; y < r.bottom(); y += 6)
            for (int x = r.left() + 4; x < r.right(); x += 8)
                if (Canvas().ActivePage().GetObject(x, y, Canvas().ZoomFact()) == table) return QPoint(x, y);
        ADD_FAILURE() << "no free point on " << Name.toStdString();
        return r.center();
    };
    const auto lines =
        Canvas().ActivePage().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship));
    const QPoint parent = center(Shipped.SourceTable()->Name());
    const QPoint child = center(Shipped.TargetTable()->Name());
    QApplication::setActiveWindow(Main.get());
    View()->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
    QApplication::sendEvent(&D->CanvasWindow(), &press);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(parent));
    QTest::mouseMove(View(), At(child));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(child));

    WhenShown<TfrmRelationshipEditor>([&](TfrmRelationshipEditor& r) {
        Retype(&r.NameBox(), data.Name());
        TEditGrid& grid = r.Grid();
        for (int i = 0; i < data.KeyCount(); ++i) {
            grid.setFocus();
            grid.setCurrentIndex(grid.model()->index(i, 1));
            Key(&grid, Qt::Key_Return);
            Retype(Focus(), data.TargetColumns().value(i));
            Key(Focus(), Qt::Key_Return);
        }
        auto* mandatory = Child<QCheckBox>(r, QStringLiteral("Parent Mandatory"));
        if (mandatory->isEnabled() && mandatory->isChecked() != data.FParentMandatory)
            QTest::mouseClick(mandatory, Qt::LeftButton);
        for (const auto& [caption, rule] : {std::pair{QStringLiteral("On Update"), data.FUpdateRule},
                                            std::pair{QStringLiteral("On Delete"), data.FDeleteRule}}) {
            auto* combo = Child<QComboBox>(r, caption);
            combo->setFocus();
            QTest::keyClicks(combo, rule.isEmpty() ? QStringLiteral("-- NONE --") : rule);
        }
        ClickOk(r);
    });
    TDesignObject* line = Newest(TypeBit(TDesignObjectType::dotRelationship));
    ASSERT_EQ(
        Canvas().ActivePage().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).size(),
        lines.size() + 1)
        << data.Name().toStdString();
    if (Canvas().ActivePage().SelCount() == 1 && Canvas().ActivePage().GetSelectedObject() == line)
        OpenEditorOfSelection();
    else
        Main->EditObject(line); // a double click on the line
}

void BuildExampleTest::BuildView(const TDbView& Shipped) {
    const TViewData& data = *Shipped.ViewData();
    CreateWithTool(Qt::Key_V, Shipped.BoundsRect().topLeft());
    WhenShown<TfrmViewEditor>([&](TfrmViewEditor& v) {
        Retype(&v.NameBox(), data.Name());
        auto* comments = Child<QPlainTextEdit>(v, QStringLiteral("Comments"));
        comments->setFocus();
        QTest::keyClicks(comments, data.Comment());
        v.Pages().setCurrentIndex(1);
        Paste(&v.SQL(), data.FSQL);
        v.Pages().setCurrentIndex(2);
        QTest::mouseClick(Child<QPushButton>(v, QStringLiteral("Extract from Script")), Qt::LeftButton);
        ClickOk(v);
    });
    OpenEditorOfSelection();
}

} // namespace

TEST_F(BuildExampleTest, TheShopExampleBuiltThroughTheWindowsGeneratesTheShippedScript) {
    const QString shippedFile = Example(QStringLiteral("shop_SQLITE3"));
    TDbDesigner shipped(SchemaRegistry());
    shipped.LoadFromFile(shippedFile);
    const TDesignPage& page = *shipped.DesignPages()->MainPage();
    QRect extent;
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsModelObjects))
        extent |= o->BoundsRect();
    Main->resize(extent.right() + 600, extent.bottom() + 500);
    Main->show();

    Prompts.Schema = shipped.Schema()->FSchemaId;
    Main->Action(QStringLiteral("actFileNew"))->trigger();
    D = Main->CurrentDesigner();
    ASSERT_TRUE(D);
    ASSERT_EQ(D->Document().Schema()->FSchemaId, shipped.Schema()->FSchemaId);
    QApplication::processEvents();

    ModelProperties(*shipped.Model());

    // The columns that connecting the tables made are not typed: the foreign-key columns at the end
    // of a table that are no key columns (those before them were typed and then chosen).
    std::set<std::pair<QString, QString>> foreignKeys;
    for (TDesignObject* o : page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship))) {
        const auto* line = static_cast<TDbRelation*>(o);
        for (const QString& name : line->RelationshipData()->TargetColumns())
            foreignKeys.insert({line->TargetTable()->Name(), name});
    }
    std::map<QString, std::set<QString>> fromRelationships;
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsTables)) {
        const TTableData& t = *static_cast<TDbTable*>(o)->TableData();
        for (int i = t.Columns()->Count() - 1; i >= 0; --i) {
            const TColumn& c = *t.Columns()->Item(i);
            if (c.PrimaryKey() || !foreignKeys.count({t.Name(), c.GetName()})) break;
            fromRelationships[t.Name()].insert(c.GetName());
        }
    }
    for (TDesignObject* o : page.ObjectList().GetObjectType(dotsTables)) {
        const auto* table = static_cast<TDbTable*>(o);
        BuildTable(*table, fromRelationships[table->TableData()->Name()]);
    }
    for (TDesignObject* o : page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        Connect(*static_cast<TDbRelation*>(o));
    for (TDesignObject* o : page.ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotView)))
        BuildView(*static_cast<TDbView*>(o));
    SavePicture(*Main, QStringLiteral("shop_built_by_hand"));

    const QString built = Dir.filePath(QStringLiteral("shop_by_hand.ntm"));
    Prompts.SaveNames.push_back(built);
    Main->Action(QStringLiteral("actFileSaveAs"))->trigger();
    ASSERT_TRUE(QFile::exists(built));

    const QString shippedScript = CreateScript(shippedFile);
    const QString builtScript = CreateScript(built);
    // Both scripts beside the pictures, for a person to compare.
    for (const auto& [name, text] : {std::pair{QStringLiteral("shop_shipped.sql"), shippedScript},
                                     std::pair{QStringLiteral("shop_built_by_hand.sql"), builtScript}}) {
        QFile file(QStringLiteral(ENTIVA_PICTURES_DIR "/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    const QStringList expected = ScriptLines(shippedScript);
    const QStringList actual = ScriptLines(builtScript);
    QStringList missing, extra;
    for (const QString& line : expected)
        if (!actual.contains(line)) missing << line;
    for (const QString& line : actual)
        if (!expected.contains(line)) extra << line;
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << "only in the shipped script:\n"
        << missing.join(u'\n').toStdString() << "\nonly in the built one:\n"
        << extra.join(u'\n').toStdString();
    EXPECT_EQ(actual, expected);
}
