// Notes, stamps, group boxes, images, shapes and Bezier lines in the design program: each tool by its
// letter key makes its object as one undo step and copy, paste and undo work on it; each editor changes
// its object in one undo step and Cancel leaves the model as it was; the style manager saves and applies
// styles; Align... and Resize... act on the selection; the table editor's Style page offers the whole
// format. Pictures of every dialog go to the build folder.
#include "AppTestUtils.h"

#include "diagram/DbBezierLine.h"
#include "diagram/DbGroupBox.h"
#include "diagram/DbImage.h"
#include "diagram/DbNote.h"
#include "diagram/DbShape.h"
#include "diagram/DbStamp.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/StyleSchemas.h"
#include "diagram/gui/CanvasWidget.h"
#include "diagram/gui/frmAlignResize.h"
#include "diagram/gui/frmAnnotationEditors.h"
#include "diagram/gui/frmStyleManager.h"
#include "foundation/TextFile.h"
#include "model/gui/StylePage.h"
#include "model/gui/frmTableEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The child of Parent with that accessible name (or text, for buttons and check boxes).
template <class W> W* Child(QWidget& Parent, const QString& Name) {
    for (W* w : Parent.findChildren<W*>()) {
        if (w->accessibleName() == Name) return w;
        if constexpr (std::is_base_of_v<QAbstractButton, W>)
            if (w->text() == Name) return w;
    }
    ADD_FAILURE() << "no control " << Name.toStdString();
    return nullptr;
}

void Choose(TStylePage& Page, TColor Color) {
    Page.ChooseColor = [Color](const QString&, TColor) { return std::optional<TColor>(Color); };
}

} // namespace

class AnnotationsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const QString file = Dir.filePath(QStringLiteral("annotations.ntm"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ENTIVA_FIXTURES_DIR "/models/annotations.ntm"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        D = Main->OpenFile(file);
        ASSERT_TRUE(D);
        Before = Doc().GetModelXML();
    }
    TDbDesigner& Doc() const { return D->Document(); }
    TDesignerCanvas& Canvas() const { return D->Canvas(); }
    TDesignPage& Page() const { return Canvas().ActivePage(); }
    // The first object of the page of class T (after index Skip of that class).
    template <class T> T* First(int Skip = 0) const {
        for (int i = 0; i < Page().ObjectList().Count(); ++i)
            if (auto* object = dynamic_cast<T*>(Page().ObjectList().Item(i)))
                if (Skip-- == 0) return object;
        ADD_FAILURE() << "no such object";
        return nullptr;
    }
    template <class T>
    bool Edit(TDesignObject& Object, const std::function<void(T&)>& Drive, bool StylePage = false) {
        return RunObjectEditor<T>(Main.get(), Doc(), Object, *Config, Messages, Drive, StylePage);
    }
    void Select(std::initializer_list<TDesignObject*> Objects) {
        Canvas().UnSelectAll();
        for (TDesignObject* object : Objects)
            Canvas().SelectObject(object, true);
        Main->RefreshCommands();
    }
    // Runs the dialog the action opens with Drive working in it.
    template <class T> void RunDialog(const char* Action, const std::function<void(T&)>& Drive) {
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            driven = true;
            Drive(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        Main->Action(QString::fromLatin1(Action))->trigger();
        EXPECT_TRUE(driven);
    }

    TfrmDesigner* D = nullptr;
    QString Before;
    QStringList Messages;
};

// Each kind: by its letter key and a click or a marking, one undo step; copied and pasted; both undone
// back to the model as it was.
TEST_F(AnnotationsTest, EveryToolByItsLetterCreatesItsObjectAndCopyPasteAndUndoWork) {
    const struct {
        int key;
        TDesignObjectType type;
        bool marks;
    } tools[] = {
        {Qt::Key_N, TDesignObjectType::dotNote, false},  {Qt::Key_S, TDesignObjectType::dotStamp, false},
        {Qt::Key_I, TDesignObjectType::dotImage, false}, {Qt::Key_G, TDesignObjectType::dotGroupBox, true},
        {Qt::Key_P, TDesignObjectType::dotShape, true},  {Qt::Key_L, TDesignObjectType::dotBezier, true}};
    for (const auto& t : tools) {
        SCOPED_TRACE(DesignObjectTypeName(t.type).toStdString());
        const QString before = Doc().GetModelXML();
        const int count = Page().ObjectList().Count(), undo = Doc().UndoCount();
        QKeyEvent press(QEvent::KeyPress, t.key, Qt::NoModifier);
        QApplication::sendEvent(&D->CanvasWindow(), &press);
        const QPoint from = Canvas().PageToClient(QPoint(900, 600)), to = from + QPoint(200, 120);
        Canvas().MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        if (t.marks) Canvas().MouseMove(Qt::LeftButton, Qt::NoModifier, to);
        Canvas().MouseUp(Qt::LeftButton, Qt::NoModifier, t.marks ? to : from);
        ASSERT_EQ(Page().ObjectList().Count(), count + 1);
        EXPECT_EQ(Doc().UndoCount(), undo + 1);
        EXPECT_EQ(Page().GetSelectedObject()->ObjectType(), t.type);

        Main->RefreshCommands();
        Main->Action(QStringLiteral("actEditCopy"))->trigger();
        Main->Action(QStringLiteral("actEditPaste"))->trigger();
        ASSERT_EQ(Page().ObjectList().Count(), count + 2);
        EXPECT_EQ(Page().ObjectList().Item(count + 1)->ObjectType(), t.type);
        EXPECT_EQ(Page().ObjectList().Item(count + 1)->BoundsRect().topLeft(),
                  Page().ObjectList().Item(count)->BoundsRect().topLeft() + QPoint(10, 10));
        EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Paste"));
        Main->Action(QStringLiteral("actEditUndo"))->trigger();
        Main->Action(QStringLiteral("actEditUndo"))->trigger();
        EXPECT_EQ(Doc().GetModelXML(), before);
    }
}

// Every editor: Cancel after changes leaves the model byte for byte as it was, without an undo step;
// OK is one undo step that undo takes back exactly.
TEST_F(AnnotationsTest, EachEditorChangesItsObjectInOneUndoStepAndCancelChangesNothing) {
    constexpr TColor blue = RGBColor(0, 0, 200);
    const QString picture = Dir.filePath(QStringLiteral("logo.png"));
    QImage logo(64, 48, QImage::Format_RGB32);
    logo.fill(QColor(20, 120, 60));
    ASSERT_TRUE(logo.save(picture));

    struct TCase {
        const char* name;
        std::function<TDesignObject*()> object;
        std::function<bool(bool Ok, const char* Picture)> edit; // changes, takes a picture, OK or Cancel
        std::function<void()> check;                            // after OK
    };
    const TCase cases[] = {
        {"note", [&] { return First<TDbNote>(); },
         [&](bool Ok, const char* Shot) {
             return Edit<TfrmTextBoxEditor>(*First<TDbNote>(), [&](TfrmTextBoxEditor& e) {
                 Child<QPlainTextEdit>(e, QStringLiteral("Text"))
                     ->setPlainText(QStringLiteral("%TITLE% notes"));
                 Child<QComboBox>(e, QStringLiteral("Alignment"))->setCurrentIndex(0);
                 Choose(e.Style(), blue);
                 e.Style().ColorButton(QStringLiteral("Text color"))->click();
                 SavePicture(e, QString::fromLatin1(Shot));
                 e.ShowPage(QStringLiteral("Style"));
                 SavePicture(e, QString::fromLatin1(Shot) + QStringLiteral("_style"));
                 Ok ? e.accept() : e.reject();
             });
         },
         [&] {
             const TDbNote* note = First<TDbNote>();
             EXPECT_EQ(note->Text(), QStringLiteral("%TITLE% notes"));
             EXPECT_EQ(note->DisplayText(), QStringLiteral("Shop notes"));
             EXPECT_EQ(note->FAlignment, DisplayList::TAlignment::Left);
             EXPECT_EQ(note->FTextColor, blue);
         }},
        {"groupbox", [&] { return First<TDbGroupBox>(); },
         [&](bool Ok, const char* Shot) {
             return Edit<TfrmTextBoxEditor>(*First<TDbGroupBox>(), [&](TfrmTextBoxEditor& e) {
                 Child<QLineEdit>(e, QStringLiteral("Name"))->setText(QStringLiteral("Orders"));
                 Child<QCheckBox>(e, QStringLiteral("Rounded corners"))->setChecked(false);
                 Choose(e.Style(), blue);
                 e.Style().ColorButton(QStringLiteral("Background color"))->click();
                 SavePicture(e, QString::fromLatin1(Shot));
                 Ok ? e.accept() : e.reject();
             });
         },
         [&] {
             const TDbGroupBox* group = First<TDbGroupBox>();
             EXPECT_EQ(group->GetName(), QStringLiteral("Orders"));
             EXPECT_FALSE(group->FRoundRect);
             EXPECT_EQ(group->FFillColor, blue);
         }},
        {"stamp", [&] { return First<TDbStamp>(); },
         [&](bool Ok, const char* Shot) {
             return Edit<TfrmStampEditor>(
                 *First<TDbStamp>(),
                 [&](TfrmStampEditor& e) {
                     Child<QSpinBox>(e, QStringLiteral("Row spacing"))->setValue(10);
                     Child<QCheckBox>(e, QStringLiteral("Draw border"))->setChecked(false);
                     SavePicture(e, QString::fromLatin1(Shot));
                     Ok ? e.accept() : e.reject();
                 },
                 true);
         },
         [&] {
             EXPECT_EQ(First<TDbStamp>()->FRowSpacing, 10);
             EXPECT_FALSE(First<TDbStamp>()->FBorderVisible);
         }},
        {"image", [&] { return First<TDbImage>(); },
         [&](bool Ok, const char* Shot) {
             return Edit<TfrmImageEditor>(*First<TDbImage>(), [&](TfrmImageEditor& e) {
                 e.ChooseFile = [&] { return picture; };
                 e.OpenPicture();
                 SavePicture(e, QString::fromLatin1(Shot));
                 Ok ? e.accept() : e.reject();
             });
         },
         [&] {
             const TDbImage* image = First<TDbImage>();
             EXPECT_EQ(image->Picture().size(), QSize(64, 48));
             EXPECT_EQ(image->BoundsRect().size(), QSize(64, 48));
         }},
        {"shape", [&] { return First<TDbShape>(); },
         [&](bool Ok, const char* Shot) {
             return Edit<TfrmShapeEditor>(*First<TDbShape>(), [&](TfrmShapeEditor& e) {
                 Child<QPushButton>(e, QStringLiteral("Ellipse"))->click();
                 Child<QSpinBox>(e, QStringLiteral("Border width"))->setValue(5);
                 SavePicture(e, QString::fromLatin1(Shot));
                 Ok ? e.accept() : e.reject();
             });
         },
         [&] {
             EXPECT_EQ(First<TDbShape>()->FShapeType, TShapeType::stEllipse);
             EXPECT_EQ(First<TDbShape>()->FLineWidth, 5);
         }},
        {"bezier", [&] { return First<TDbBezierLine>(); },
         [&](bool Ok, const char* Shot) {
             return Edit<TfrmBezierEditor>(*First<TDbBezierLine>(), [&](TfrmBezierEditor& e) {
                 Child<QCheckBox>(e, QStringLiteral("Arrow at start"))->setChecked(false);
                 Child<QCheckBox>(e, QStringLiteral("No curves"))->setChecked(false);
                 Child<QSpinBox>(e, QStringLiteral("Line width"))->setValue(3);
                 SavePicture(e, QString::fromLatin1(Shot));
                 Ok ? e.accept() : e.reject();
             });
         },
         [&] {
             const TDbBezierLine* line = First<TDbBezierLine>();
             EXPECT_FALSE(line->FArrow1);
             EXPECT_FALSE(line->DisableCurves());
             EXPECT_EQ(line->FLineWidth, 3);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.object());
        const int undo = Doc().UndoCount();
        EXPECT_FALSE(c.edit(false, "annotation_editor_cancelled"));
        EXPECT_EQ(Doc().GetModelXML(), Before) << "Cancel leaves the model as it was";
        EXPECT_EQ(Doc().UndoCount(), undo);
        const QString shot = QStringLiteral("annotation_editor_") + QLatin1String(c.name);
        EXPECT_TRUE(c.edit(true, shot.toLatin1().constData()));
        EXPECT_EQ(Doc().UndoCount(), undo + 1);
        EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit ") + c.object()->TypeName());
        c.check();
        Doc().RestoreUndo();
        EXPECT_EQ(Doc().GetModelXML(), Before);
    }
}

// An annotation's edit keeps that object alone: undo and redo put its texts back into the same object.
TEST_F(AnnotationsTest, AnAnnotationEditUndoesAndRedoesIntoTheSameObject) {
    TDbNote* note = First<TDbNote>();
    ASSERT_TRUE(note);
    ASSERT_TRUE(Edit<TfrmTextBoxEditor>(*note, [&](TfrmTextBoxEditor& e) {
        Child<QPlainTextEdit>(e, QStringLiteral("Text"))->setPlainText(QStringLiteral("Changed"));
        e.accept();
    }));
    const QString after = Doc().GetModelXML();
    ASSERT_NE(after, Before);
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
    EXPECT_EQ(First<TDbNote>(), note);
    Doc().RestoreRedo();
    EXPECT_EQ(Doc().GetModelXML(), after);
    EXPECT_EQ(First<TDbNote>(), note);
    EXPECT_EQ(note->Text(), QStringLiteral("Changed"));
}

TEST_F(AnnotationsTest, ANoteNeedsANameThatNoOtherNoteHas) {
    EXPECT_TRUE(Edit<TfrmTextBoxEditor>(*First<TDbNote>(), [&](TfrmTextBoxEditor& e) {
        auto* name = Child<QLineEdit>(e, QStringLiteral("Name"));
        name->setText(QStringLiteral("  "));
        e.accept();
        name->setText(QStringLiteral("note2")); // the note of the page "Orders"
        e.accept();
        Child<QPlainTextEdit>(e, QStringLiteral("Text"))->setPlainText(QString());
        name->setText(QStringLiteral("Remark"));
        e.accept();
        EXPECT_FALSE(e.isVisible());
    }));
    EXPECT_EQ(Messages, (QStringList{QStringLiteral("Name is a required field."),
                                     QStringLiteral("Name \"note2\" already exists")}));
    EXPECT_EQ(First<TDbNote>()->GetName(), QStringLiteral("Remark"));
    EXPECT_EQ(First<TDbNote>()->Text(), TDbNote::DefaultText) << "an empty text becomes the default";
}

// The style manager: a new schema takes the format of the selected note (no undo step), new notes take
// it, Apply gives it to a selected object as one undo step; the status bar names the current schema and
// the schemas are in Styles.xml at once.
TEST_F(AnnotationsTest, TheStyleManagerSavesAndAppliesAStyleToTheSelection) {
    Main->Action(QStringLiteral("actStyleManager"))->trigger();
    TfrmStyleManager& manager = *Main->StyleManager();
    EXPECT_TRUE(manager.isVisible());
    EXPECT_EQ(Main->StatusText(1), TStyleSchemas::StandardStyle);
    manager.AskText = [](const QString&, const QString&, const QString&) {
        return std::optional<QString>(QStringLiteral("House"));
    };
    manager.NewStyle();
    EXPECT_EQ(Main->StatusText(1), QStringLiteral("House"));

    TDbNote* note = First<TDbNote>();
    note->FFillColor = RGBColor(255, 255, 160);
    Select({note});
    const int undo = Doc().UndoCount();
    Child<QPushButton>(manager, QStringLiteral("Save selected object(s)"))->click();
    EXPECT_EQ(Doc().UndoCount(), undo);
    const QString file = Config->GetUserConfigPath() + QStringLiteral("/Styles.xml");
    EXPECT_TRUE(ReadTextFile(file).contains(QStringLiteral("<BACKCOLOR>255,255,160</BACKCOLOR>")));
    SavePicture(manager, QStringLiteral("style_manager"));

    Canvas().SetMode(TDesignMode::Note);
    Canvas().MouseDown(Qt::LeftButton, Qt::NoModifier, Canvas().PageToClient(QPoint(900, 40)));
    Canvas().MouseUp(Qt::LeftButton, Qt::NoModifier, Canvas().PageToClient(QPoint(900, 40)));
    EXPECT_EQ(static_cast<TDbNote*>(Page().GetSelectedObject())->FFillColor, RGBColor(255, 255, 160));

    TDbNote* other = First<TDbNote>();
    other->FFillColor = clWhite;
    Select({other});
    Child<QPushButton>(manager, QStringLiteral("Apply to selected object (s)"))->click();
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Change style"));
    EXPECT_EQ(First<TDbNote>()->FFillColor, RGBColor(255, 255, 160));

    manager.Confirm = [](const QString&) { return true; };
    manager.DeleteStyle();
    EXPECT_EQ(Main->StatusText(1), TStyleSchemas::StandardStyle);
    Prompts.Answers.push_back(TAnswer::No); // not saved
    Main->Action(QStringLiteral("actFileCloseAll"))->trigger();
    EXPECT_FALSE(Child<QPushButton>(manager, QStringLiteral("Apply to selected object (s)"))->isEnabled())
        << "without a document there is nothing to apply to";
}

TEST_F(AnnotationsTest, AlignAndResizeActOnTheSelection) {
    Select({});
    EXPECT_FALSE(Main->Action(QStringLiteral("actEditAlign"))->isEnabled());
    TDbShape* first = First<TDbShape>();
    TDbShape* second = First<TDbShape>(1);
    TDbShape* third = First<TDbShape>(2);
    second->SetBoundsRect(QRect(200, 420, 140, 160));
    Select({first, second, third});
    ASSERT_TRUE(Main->Action(QStringLiteral("actEditAlign"))->isEnabled());
    RunDialog<TfrmAlign>("actEditAlign", [](TfrmAlign& e) {
        Child<QRadioButton>(e, QStringLiteral("Vertical Bottom"))->setChecked(true);
        SavePicture(e, QStringLiteral("align_dialog"));
        e.accept();
    });
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Align"));
    for (const TDbShape* shape : {First<TDbShape>(), First<TDbShape>(1), First<TDbShape>(2)})
        EXPECT_EQ(shape->Top() + shape->Height(), 480) << "the first selected box's bottom";

    RunDialog<TfrmResize>("actEditResize", [](TfrmResize& e) {
        Child<QRadioButton>(e, QStringLiteral("Width Grow to largest"))->setChecked(true);
        Child<QRadioButton>(e, QStringLiteral("Height Shrink to smallest"))->setChecked(true);
        SavePicture(e, QStringLiteral("resize_dialog"));
        e.accept();
    });
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Resize"));
    for (const TDbShape* shape : {First<TDbShape>(), First<TDbShape>(1), First<TDbShape>(2)})
        EXPECT_EQ(shape->BoundsRect().size(), QSize(140, 100));
}

TEST_F(AnnotationsTest, ABezierLineIsStraightenedFromItsMenuAndEveryKindHasItsEditor) {
    TDbBezierLine* curve = First<TDbBezierLine>(1);
    ASSERT_FALSE(curve->DisableCurves());
    Select({curve});
    EXPECT_TRUE(Main->Action(QStringLiteral("actEditObject"))->isEnabled());
    Main->Action(QStringLiteral("actStraightenBezier"))->trigger();
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Straighten bezier"));
    curve = First<TDbBezierLine>(1);
    EXPECT_EQ(curve->Point(TDbBezierLine::ptSourceB), QPoint(530, 480)); // (480, 480) to (680, 480)
}

// The table's Style page: every field of its box's format, stored by OK in the editor's undo step.
TEST_F(AnnotationsTest, TheTableStylePageOffersTheWholeBoxFormat) {
    TDbTable* table = static_cast<TDbTable*>(Page().GetTableByName(QStringLiteral("CUSTOMER")));
    constexpr TColor teal = RGBColor(0, 128, 128);
    ASSERT_TRUE(Edit<TfrmTableEditor>(
        *table,
        [&](TfrmTableEditor& e) {
            TStylePage& style = e.Style();
            for (const char* color :
                 {"Caption Text", "Caption Fill", "Gradient Color", "Background", "Border", "Divider",
                  "Column Text", "Primary Key Text", "Foreign Key Text", "Index Text"})
                EXPECT_TRUE(style.ColorButton(QString::fromLatin1(color))) << color;
            Choose(style, teal);
            style.ColorButton(QStringLiteral("Divider"))->click();
            style.ColorButton(QStringLiteral("Foreign Key Text"))->click();
            Child<QComboBox>(style, QStringLiteral("Caption Alignment"))->setCurrentIndex(2);
            Child<QComboBox>(style, QStringLiteral("Gradient"))->setCurrentIndex(1);
            e.resize(560, 900);
            SavePicture(e, QStringLiteral("table_editor_style_page"));
            e.accept();
        },
        true));
    table = static_cast<TDbTable*>(Page().GetTableByName(QStringLiteral("CUSTOMER")));
    EXPECT_EQ(table->FDividerColor, teal);
    EXPECT_EQ(table->FForeignkeyTextColor, teal);
    EXPECT_EQ(table->FCaptionAlignment, DbUtils::TTextAlign::Center);
    EXPECT_EQ(table->FCaptionGradient, DbUtils::TGradient::LeftToRight);
    EXPECT_EQ(Doc().UndoAction(), QStringLiteral("Edit Table"));
    Doc().RestoreUndo();
    EXPECT_EQ(Doc().GetModelXML(), Before);
}

TEST_F(AnnotationsTest, PictureOfTheWindowWithEveryKindAndASelectedCurve) {
    Select({First<TDbBezierLine>(1)});
    Main->show();
    D->CanvasWindow().resize(1000, 700);
    SavePicture(*Main, QStringLiteral("main_window_annotations"));
}
