// The canvas without a window: the view, the tools of the mouse and the keyboard, and the page
// commands, driven as a widget would drive them.
#include "diagram/DesignerCanvas.h"
#include "PageTables.h"
#include "RouteChecks.h"
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "diagram/ConnectorRouter.h"
#include "diagram/DbBezierLine.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbNote.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbShape.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "diagram/StyleSchemas.h"
#include "diagram/TextMeasurer.h"
#include "foundation/UnitConfig.h"
#include "model/Column.h"
#include "model/DbTable.h"
#include "model/TableEditSession.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class Canvas : public ::testing::Test {
protected:
    Canvas() {
        D.SetSchema(u"POSTGRESQL9"_s);
        C = std::make_unique<TDesignerCanvas>(D, Measurer);
        TCanvasSettings settings;
        settings.SnapToGrid = false;
        C->SetSettings(settings);
        C->SetClientSize(QSize(800, 600));
    }

    TDbTable* Table(const QString& Name, QPoint At, const QStringList& Columns = {u"ID"_s}) {
        return AddTable(Page(), Measurer, Name, QRect(At, QSize(90, 60)), Columns);
    }

    TDesignPage& Page() const { return *D.ActivePage(); }
    // Lines go round the boxes dropped on them; drops land where the mouse leaves them.
    void RouteLinesAroundBoxes() {
        TCanvasSettings settings = C->Settings();
        settings.RouteAroundBoxes = true;
        settings.SnapToGrid = false;
        C->SetSettings(settings);
    }
    QPoint At(const TDesignObject* Object) const { return C->PageToClient(Object->BoundsRect().center()); }
    void Click(QPoint P, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        C->MouseDown(Qt::LeftButton, Modifiers, P);
        C->MouseUp(Qt::LeftButton, Modifiers, P);
    }
    // Press on From, move in steps to To, and release with Button.
    void Drag(QPoint From, QPoint To, Qt::MouseButton Release = Qt::LeftButton) {
        C->MouseDown(Qt::LeftButton, Qt::NoModifier, From);
        C->MouseMove(Qt::LeftButton, Qt::NoModifier, From + (To - From) / 2);
        C->MouseMove(Qt::LeftButton, Qt::NoModifier, To);
        if (Release == Qt::RightButton) {
            C->MouseDown(Qt::RightButton, Qt::NoModifier, To);
            C->MouseUp(Qt::RightButton, Qt::NoModifier, To);
        }
        C->MouseUp(Qt::LeftButton, Qt::NoModifier, To);
    }

    TFixedTextMeasurer Measurer;
    TDbDesigner D{ShippedSchemas()};
    std::unique_ptr<TDesignerCanvas> C;
};

} // namespace

TEST_F(Canvas, ZoomStepsAreClampedAndFitNeverEnlarges) {
    C->SetZoomIndex(0);
    C->ZoomIn();
    EXPECT_EQ(C->ZoomFact(), 300);
    C->SetZoomIndex(13);
    C->ZoomOut();
    EXPECT_EQ(C->ZoomFact(), 10);
    Table(u"SMALL"_s, QPoint(40, 40));
    C->ZoomToFit();
    EXPECT_EQ(C->ZoomFact(), 100);
    // A rectangle of 3000 x 500 page pixels fits 800 x 600 first at 20 %.
    C->ZoomToRect(QRect(0, 0, 3000, 500), false);
    EXPECT_EQ(C->ZoomFact(), 20);
}

TEST_F(Canvas, BackTo100KeepsTheSelectionOrTheDiagramInViewCentred) {
    // A page shown whole at 10 % with its tables in the top left corner: 100 % shows the tables, not
    // the empty middle of the page.
    TDbTable* a = Table(u"A"_s, QPoint(100, 100));
    TDbTable* b = Table(u"B"_s, QPoint(500, 300));
    C->SetZoomIndex(13);
    C->Zoom100();
    const QRect view = C->GetViewPort();
    EXPECT_TRUE(view.contains(a->BoundsRect()) && view.contains(b->BoundsRect()));
    // With a selection, the selection is the centre.
    TDbTable* far = Table(u"FAR"_s, QPoint(4000, 3000));
    C->SetZoomIndex(13);
    Page().Select(far, true);
    C->Zoom100();
    EXPECT_LE((C->GetViewPort().center() - far->BoundsRect().center()).manhattanLength(), 4);
}

TEST_F(Canvas, APageSmallerThanTheWindowIsCentredAndABiggerOneStaysWithinItsEdges) {
    C->SetZoomIndex(13); // 6000 x 4500 at 10 %: 600 x 450
    EXPECT_EQ(C->PageRect(), QRect(100, 75, 600, 450));
    EXPECT_EQ(C->HorzScrollRange(), -1);
    EXPECT_EQ(C->VertScrollRange(), -1);
    C->Zoom100();
    C->ScrollBy(-100000, -100000);
    EXPECT_EQ(C->ScrollPosition(), QPoint(0, 0));
    C->ScrollBy(100000, 100000);
    EXPECT_EQ(C->ScrollPosition(), QPoint(6000 - 800, 4500 - 600));
    EXPECT_EQ(C->HorzScrollRange(), 6000 - 800);
}

// A drag is one undo step; the right button or Escape leaves everything as it was, without a step,
// and ends the drag and the button for good (a later release commits nothing).
TEST_F(Canvas, DragMovesWithSnapAsOneUndoStepAndCancelsWithoutTrace) {
    TDbTable* table = Table(u"T"_s, QPoint(100, 100));
    const QString before = D.GetModelXML();
    Drag(At(table), At(table) + QPoint(47, 10), Qt::RightButton);
    EXPECT_FALSE(C->Dragging());
    EXPECT_FALSE(D.CanUndo());
    EXPECT_EQ(D.GetModelXML(), before);

    const QPoint at = At(Page().ObjectList().Item(0)); // the rollback rebuilt the objects
    C->MouseDown(Qt::LeftButton, Qt::NoModifier, at);
    C->MouseMove(Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 0));
    EXPECT_TRUE(C->Dragging());
    C->KeyDown(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(C->Dragging());
    C->MouseUp(Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 0));
    EXPECT_FALSE(D.CanUndo());
    EXPECT_EQ(D.GetModelXML(), before);

    TCanvasSettings snap = C->Settings();
    snap.SnapToGrid = true;
    C->SetSettings(snap);
    table = static_cast<TDbTable*>(Page().ObjectList().Item(0));
    const struct {
        int dx, left;
    } cases[] = {{-53, 40}, {-50, 60}}; // from 100: 47 snaps to 40, 50 to 60 (grid 20)
    for (const auto& c : cases) {
        table = static_cast<TDbTable*>(Page().ObjectList().Item(0));
        const QPoint from = At(table);
        const int start = table->Left();
        Drag(from, from + QPoint(c.dx - (start - 100), 0));
        EXPECT_EQ(table->Left(), c.left);
        EXPECT_EQ(D.UndoAction(), u"Move"_s);
        D.RestoreUndo();
        EXPECT_EQ(static_cast<TDbTable*>(Page().ObjectList().Item(0))->Left(), 100);
    }
}

// A press where no move went before (a touch, or a click after the view changed under a still mouse)
// followed by a move to where the last move ended still drags.
TEST_F(Canvas, DragStartsFromAPressWithoutAMoveBefore) {
    const QPoint from = At(Table(u"T"_s, QPoint(100, 100)));
    for (int round = 0; round < 2; ++round) {
        C->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        C->MouseMove(Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
        C->MouseUp(Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
        EXPECT_EQ(D.UndoAction(), u"Move"_s) << "round " << round;
        D.RestoreUndo();
    }
}

// Moves and alignments keep only the page they change as their undo snapshot: undoing them,
// or cancelling them, gives back exactly the document there was, on the main page and on another one.
TEST_F(Canvas, PageEditsUndoToTheSameDocument) {
    D.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_POSTGRESQL9.ntm"));
    C->NewPage();
    std::vector<TDesignObject*> tables = D.DesignPages()->MainPage()->ObjectList().GetObjectType(dotsTables);
    tables.resize(3);
    C->AddRelatedObjects(tables, u"Add related tables"_s, false);
    for (TDesignPage* page : {D.DesignPages()->MainPage(), D.ActivePage()}) {
        C->SelectPage(page);
        const QString before = D.GetModelXML();
        const auto undoesExactly = [&](const char* What, auto&& Edit) {
            C->SelectAll();
            Edit();
            EXPECT_NE(D.GetModelXML(), before) << What;
            D.RestoreUndo();
            EXPECT_EQ(D.GetModelXML(), before) << What << " on page " << page->Name().toStdString();
        };
        // Pressed on a box: a press on a straight line would only drag that line's segment.
        const auto firstBox = [this] {
            for (TDesignObject* object : Page().Selected())
                if (dynamic_cast<TBoxObject*>(object)) return object;
            return Page().Selected().front();
        };
        undoesExactly("move", [&] {
            const QPoint from = At(firstBox());
            Drag(from, from + QPoint(37, 23));
        });
        // Redo of a page's edit gives the page after it back, and undo the page before it again.
        {
            C->SelectAll();
            const QPoint from = At(firstBox());
            Drag(from, from + QPoint(37, 23));
            const QString moved = D.GetModelXML();
            D.RestoreUndo();
            D.RestoreRedo();
            EXPECT_EQ(D.GetModelXML(), moved) << "redo of a move on page " << page->Name().toStdString();
            D.RestoreUndo();
            EXPECT_EQ(D.GetModelXML(), before);
        }
        undoesExactly("align", [&] {
            TAlignInfo align;
            align.HorzAlign = TAlignMode::Start;
            C->AlignObjects(align);
        });

        C->SelectAll();
        const QPoint from = At(firstBox());
        C->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
        C->MouseMove(Qt::LeftButton, Qt::NoModifier, from + QPoint(50, 50));
        C->KeyDown(Qt::Key_Escape, Qt::NoModifier);
        EXPECT_EQ(D.GetModelXML(), before) << "cancelled move";
    }
}

TEST_F(Canvas, ConnectToolCreatesTheRelationshipWithItsKeyAndReturnsToBrowse) {
    TDbTable* parent = Table(u"CUSTOMER"_s, QPoint(100, 100), {u"ID"_s, u"NAME"_s});
    TDbTable* child = Table(u"ORDERS"_s, QPoint(400, 300), {u"ID"_s});
    C->SetMode(TDesignMode::Connect);
    Click(At(parent));
    Click(At(child));
    EXPECT_EQ(C->Mode(), TDesignMode::Browse);
    ASSERT_EQ(D.RelationshipDataList()->Count(), 1);
    EXPECT_EQ(D.UndoAction(), u"Create relationship"_s);
    auto* relation = dynamic_cast<TDbRelation*>(
        Page().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).at(0));
    ASSERT_NE(relation, nullptr);
    EXPECT_GE(relation->DrawPoints().Count(), 2);
    // The parent key is propagated: a foreign-key column named by the model's template, after the
    // parent (never ID1 beside the child's own ID).
    QStringList columns;
    for (int i = 0; i < child->TableData()->Columns()->Count(); ++i)
        columns << child->TableData()->Columns()->Item(i)->GetName();
    EXPECT_EQ(columns.join(u','), u"ID,CUSTOMER_ID"_s);
    EXPECT_EQ(relation->RelationshipData()->TargetColumns(), QStringList{u"CUSTOMER_ID"_s});

    C->SetManyToMany(true);
    C->SetMode(TDesignMode::Connect);
    Click(At(parent));
    Click(At(static_cast<TDbTable*>(Page().ObjectList().GetObjectByName(u"ORDERS"_s, dotsTables))));
    EXPECT_EQ(D.TableDataList()->Count(), 3); // the associative table, keyed by its two foreign keys
    EXPECT_EQ(D.RelationshipDataList()->Count(), 3);
    const auto* link = static_cast<const TTableData*>(D.TableDataList()->Item(2));
    EXPECT_EQ(link->Columns()->GetPrimaryKeyStrings(), (QStringList{u"CUSTOMER_ID"_s, u"ORDERS_ID"_s}));
    D.RestoreUndo();
    EXPECT_EQ(D.TableDataList()->Count(), 2);
}

// Each annotation tool makes its object where it was clicked or marked, as one undo step under its
// caption, and hands back to browsing with the new object selected.
TEST_F(Canvas, AnnotationToolsCreateTheirObjectsAsOneUndoStepEach) {
    const struct {
        TDesignMode mode;
        TDesignObjectType type;
        const char* caption;
        bool marks;
        QSize size; // of the new object
    } cases[] = {
        {TDesignMode::Note, TDesignObjectType::dotNote, "Create note", false, QSize()},
        {TDesignMode::Stamp, TDesignObjectType::dotStamp, "Create stamp", false, QSize()},
        {TDesignMode::Image, TDesignObjectType::dotImage, "Create image", false, QSize(100, 100)},
        {TDesignMode::GroupBox, TDesignObjectType::dotGroupBox, "Create groupbox", true, QSize(180, 150)},
        {TDesignMode::Shape, TDesignObjectType::dotShape, "Create shape", true, QSize(180, 100)},
        {TDesignMode::BezierLine, TDesignObjectType::dotBezier, "Create bezier", true, QSize()},
    };
    int y = 100;
    for (const auto& c : cases) {
        const QString before = D.GetModelXML();
        const int undo = D.UndoCount();
        C->SetMode(c.mode);
        const QPoint from = C->PageToClient(QPoint(100, y)), to = from + QPoint(180, 60);
        c.marks ? Drag(from, to) : Click(from);
        ASSERT_EQ(Page().SelCount(), 1) << c.caption;
        TDesignObject* object = Page().GetSelectedObject();
        EXPECT_EQ(object->ObjectType(), c.type) << c.caption;
        EXPECT_EQ(D.UndoCount(), undo + 1) << c.caption;
        EXPECT_EQ(D.UndoAction(), QString::fromLatin1(c.caption));
        EXPECT_EQ(C->Mode(), TDesignMode::Browse) << c.caption;
        if (c.type == TDesignObjectType::dotBezier) {
            auto* line = static_cast<TDbBezierLine*>(object);
            EXPECT_EQ(line->Point(TDbBezierLine::ptSource), QPoint(100, y));
            EXPECT_EQ(line->Point(TDbBezierLine::ptTarget), QPoint(280, y + 60));
            EXPECT_EQ(line->Point(TDbBezierLine::ptSourceB), QPoint(145, y + 15));
        } else {
            EXPECT_EQ(object->BoundsRect().topLeft(), QPoint(100, y)) << c.caption;
            if (c.size.isValid()) {
                EXPECT_EQ(object->BoundsRect().size(), c.size) << c.caption;
            }
        }
        D.RestoreUndo();
        EXPECT_EQ(D.GetModelXML(), before) << c.caption;
        C->SetMode(c.mode);
        c.marks ? Drag(from, to) : Click(from);
        y += 200;
    }
    EXPECT_EQ(Page().ObjectList().Count(), 6);
}

// A line clicked straight down gets a length; its end point is dragged alone, the control points
// following when curves are off; "Straighten bezier" is one undo step.
TEST_F(Canvas, BezierLinesDragTheirEndsAndStraighten) {
    C->SetMode(TDesignMode::BezierLine);
    const QPoint at = C->PageToClient(QPoint(100, 100));
    Drag(at, at + QPoint(1, 80));
    auto* line = static_cast<TDbBezierLine*>(Page().GetSelectedObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Point(TDbBezierLine::ptTarget), QPoint(160, 180));
    Drag(C->PageToClient(QPoint(160, 180)), C->PageToClient(QPoint(260, 180)));
    line = static_cast<TDbBezierLine*>(Page().GetSelectedObject());
    EXPECT_EQ(line->Point(TDbBezierLine::ptSource), QPoint(100, 100));
    EXPECT_EQ(line->Point(TDbBezierLine::ptTarget), QPoint(260, 180));
    EXPECT_EQ(line->Point(TDbBezierLine::ptTargetB), QPoint(220, 160));
    EXPECT_EQ(D.UndoAction(), u"Move"_s);

    line->SetDisableCurves(false);
    line->SetPoint(TDbBezierLine::ptSourceB, QPoint(100, 300));
    const int undo = D.UndoCount();
    C->SelectStraightenBeziers();
    EXPECT_EQ(D.UndoCount(), undo + 1);
    EXPECT_EQ(D.UndoAction(), u"Straighten bezier"_s);
    line = static_cast<TDbBezierLine*>(Page().ObjectList().Item(0));
    EXPECT_EQ(line->Point(TDbBezierLine::ptSourceB), QPoint(140, 120));
}

// New objects take the current style; Apply gives it to the selection as one undo step, Save takes the
// selection's formats into it without one.
TEST_F(Canvas, NewObjectsTakeTheCurrentStyleWhichIsSavedAndApplied) {
    TStyleSchemas styles;
    C->SetStyles(&styles);
    TDbNote* pattern = Page().ObjectList().CreateObject<TDbNote>();
    pattern->FFillColor = RGBColor(255, 255, 0);
    Page().Select(pattern, true);
    const int undo = D.UndoCount();
    C->SelectSaveStyle();
    EXPECT_EQ(D.UndoCount(), undo);
    EXPECT_FALSE(D.Modified());

    C->SetMode(TDesignMode::Note);
    Click(C->PageToClient(QPoint(300, 300)));
    auto* note = static_cast<TDbNote*>(Page().GetSelectedObject());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->FFillColor, RGBColor(255, 255, 0));

    note->FFillColor = RGBColor(255, 0, 0);
    styles.AddSchema(u"Plain"_s);
    C->SelectApplyStyle();
    EXPECT_EQ(D.UndoAction(), u"Change style"_s);
    note = static_cast<TDbNote*>(Page().GetSelectedObject());
    EXPECT_EQ(note->FFillColor, clWhite) << "a schema without notes gives them their default";
}

TEST_F(Canvas, SelectionByClickShiftAndSatellite) {
    TDbTable* a = Table(u"A"_s, QPoint(100, 100));
    TDbTable* b = Table(u"B"_s, QPoint(400, 100));
    TDbTable* lone = Table(u"C"_s, QPoint(100, 400));
    C->SetMode(TDesignMode::Connect);
    Click(At(a));
    Click(At(b));
    a = static_cast<TDbTable*>(Page().ObjectList().GetObjectByName(u"A"_s, dotsTables));
    b = static_cast<TDbTable*>(Page().ObjectList().GetObjectByName(u"B"_s, dotsTables));
    lone = static_cast<TDbTable*>(Page().ObjectList().GetObjectByName(u"C"_s, dotsTables));

    Click(At(a));
    Click(At(lone), Qt::ShiftModifier);
    EXPECT_EQ(Page().SelCount(), 2);
    Click(At(lone), Qt::ShiftModifier); // a second shift-click deselects
    EXPECT_EQ(Page().Selected(), (std::vector<TDesignObject*>{a}));
    Click(C->PageToClient(QPoint(3000, 3000)));
    EXPECT_EQ(Page().SelCount(), 0);

    C->KeyDown(Qt::Key_W, Qt::NoModifier);
    EXPECT_EQ(C->Mode(), TDesignMode::Satellite);
    Click(At(b));
    EXPECT_EQ(Page().SelCount(), 3); // B, its relationship and A
    EXPECT_FALSE(Page().IsSelected(*lone));
    C->KeyUp(Qt::Key_W);
    EXPECT_EQ(C->Mode(), TDesignMode::Browse);
}

TEST_F(Canvas, MarkingSelectsWhatItMeets) {
    Table(u"A"_s, QPoint(100, 100));
    Table(u"B"_s, QPoint(300, 100));
    Table(u"C"_s, QPoint(100, 400));
    C->MouseDown(Qt::LeftButton, Qt::NoModifier, C->PageToClient(QPoint(50, 50)));
    C->MouseMove(Qt::LeftButton, Qt::NoModifier, C->PageToClient(QPoint(350, 120)));
    EXPECT_TRUE(C->Marking());
    C->MouseUp(Qt::LeftButton, Qt::NoModifier, C->PageToClient(QPoint(350, 120)));
    EXPECT_EQ(Page().SelCount(), 2);
}

TEST_F(Canvas, BookmarksToggleAndForgetDeletedPages) {
    C->NewPage();
    TDesignPage* second = &Page();
    EXPECT_FALSE(second->MainPage());
    C->KeyDown(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(C->BookmarkValid(1));
    C->KeyDown(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(C->BookmarkValid(1));
    C->KeyDown(Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
    C->SelectPage(D.DesignPages()->MainPage());
    C->KeyDown(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(&Page(), second);
    C->DeletePage();
    EXPECT_TRUE(Page().MainPage());
    C->KeyDown(Qt::Key_2, Qt::ControlModifier); // the page is gone: nothing, and the mark is dropped
    EXPECT_TRUE(Page().MainPage());
    EXPECT_FALSE(C->BookmarkValid(1));
    C->DeletePage(); // the main page is never deleted
    EXPECT_EQ(D.DesignPages()->Count(), 1);
}

TEST_F(Canvas, SettingsFromTheConfigurationNeverDivideByZero) {
    TConfigValues config;
    config.GridSizeX = 0;
    config.GridSizeY = -5;
    const TCanvasSettings settings = TCanvasSettings::FromConfig(config);
    EXPECT_EQ(settings.GridSizeX, 1);
    EXPECT_EQ(settings.GridSizeY, 1);
    C->SetSettings(settings);
    EXPECT_EQ(C->ClientToPage(C->PageToClient(QPoint(7, 9)), true), QPoint(7, 9));
}

TEST_F(Canvas, AutoLayoutPutsParentsAboveChildrenAndLoneBoxesBesideThemInOneStep) {
    TDbTable* a = Table(u"A"_s, QPoint(3000, 3000));
    TDbTable* b = Table(u"B"_s, QPoint(3000, 3200));
    Table(u"LONE"_s, QPoint(3000, 3400));
    C->SetMode(TDesignMode::Connect);
    Click(At(a));
    Click(At(b));
    C->AutoLayout();
    EXPECT_EQ(D.UndoAction(), u"Auto layout"_s);
    const auto box = [this](const QString& Name) {
        return Page().ObjectList().GetObjectByName(Name, dotsTables)->BoundsRect();
    };
    EXPECT_EQ(box(u"A"_s).top(), 20);
    EXPECT_EQ(std::min(box(u"A"_s).left(), box(u"B"_s).left()), 20);
    EXPECT_GT(box(u"B"_s).top(), box(u"A"_s).bottom()) << "the child below its parent";
    EXPECT_GT(box(u"LONE"_s).left(), std::max(box(u"A"_s).right(), box(u"B"_s).right()))
        << "beside the group";
    // The line runs straight down from the parent's bottom to the child's top.
    const auto* relation = static_cast<TDbConnector*>(
        Page().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).front());
    const TDrawPoints& points = relation->DrawPoints();
    ASSERT_GE(points.Count(), 2);
    EXPECT_EQ(points.Item(0)->X, points.Item(points.Count() - 1)->X);
    EXPECT_LE(points.Item(0)->Y, box(u"A"_s).bottom() + 1);
    EXPECT_GE(points.Item(points.Count() - 1)->Y, box(u"B"_s).top() - 1);
    D.RestoreUndo();
    EXPECT_EQ(box(u"LONE"_s).topLeft(), QPoint(3000, 3400));
}

// A box dropped onto a line sends the line around it, in the same undo step as the move; with the
// setting off the line keeps its way.
TEST_F(Canvas, ABoxDroppedOntoALineSendsTheLineAroundIt) {
    for (const bool around : {true, false}) {
        TCanvasSettings settings = C->Settings();
        settings.RouteAroundBoxes = around;
        settings.SnapToGrid = false;
        C->SetSettings(settings);
        const QString suffix = QString::number(around);
        TDbTable* a = Table(u"A"_s + suffix, QPoint(100, 100));
        TDbTable* b = Table(u"B"_s + suffix, QPoint(900, 100));
        TDbTable* c = Table(u"C"_s + suffix, QPoint(400, 600));
        C->SetMode(TDesignMode::Connect);
        Click(At(a));
        Click(At(b));
        auto* line = static_cast<TDbConnector*>(a->GetRelations(TGetRelationshipType::grALL).front());
        const auto route = [line] { return RoutePoints(*line); };
        const std::vector<QPoint> before = route();
        ASSERT_FALSE(before.empty());
        const QString document = D.GetModelXML();
        // C's centre onto the middle of the line.
        const QPoint middle = (before.front() + before.back()) / 2;
        Drag(At(c), C->PageToClient(middle));
        ASSERT_TRUE(c->BoundsRect().contains(middle)) << "the box lies on the line's old way";
        EXPECT_EQ(D.UndoAction(), u"Move"_s);
        if (around) {
            EXPECT_FALSE(RouteEntersBox(route(), c->BoundsRect()));
            EXPECT_NE(route(), before);
        } else {
            EXPECT_EQ(route(), before);
        }
        D.RestoreUndo();
        EXPECT_EQ(D.GetModelXML(), document) << "one step undoes the move and the new way";
    }
}

// While a box is dragged over two lines, the lines are shown on the ways round it that the drop then
// gives them, and the page changes only at the drop; the two take separate lanes.
TEST_F(Canvas, ADraggedBoxShowsTheWaysRoundItThatTheDropGives) {
    RouteLinesAroundBoxes();
    TDbTable* a = Table(u"A"_s, QPoint(100, 500));
    TDbTable* b = Table(u"B"_s, QPoint(900, 500));
    TDbTable* d = Table(u"D"_s, QPoint(100, 700));
    TDbTable* e = Table(u"E"_s, QPoint(900, 700));
    QStringList columns; // C tall enough to cover both lines
    for (int i = 0; i < 20; ++i)
        columns << u"COLUMN_"_s + QString::number(i);
    TDbTable* c = Table(u"C"_s, QPoint(400, 1200), columns);
    C->SetMode(TDesignMode::Connect);
    Click(At(a));
    Click(At(b));
    C->SetMode(TDesignMode::Connect);
    Click(At(d));
    Click(At(e));
    C->SetMode(TDesignMode::Browse);
    auto* upper = static_cast<TDbConnector*>(a->GetRelations(TGetRelationshipType::grALL).front());
    auto* lower = static_cast<TDbConnector*>(d->GetRelations(TGetRelationshipType::grALL).front());
    const std::vector<QPoint> upperBefore = RoutePoints(*upper), lowerBefore = RoutePoints(*lower);
    // C's centre between the two lines, over both.
    const QPoint between((upperBefore.front().x() + upperBefore.back().x()) / 2,
                         (upperBefore.front().y() + lowerBefore.front().y()) / 2);
    const QPoint from = At(c), to = C->PageToClient(between);
    C->MouseDown(Qt::LeftButton, Qt::NoModifier, from);
    C->MouseMove(Qt::LeftButton, Qt::NoModifier, from + (to - from) / 2);
    C->MouseMove(Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(RouteEntersBox(upperBefore, c->BoundsRect()) && RouteEntersBox(lowerBefore, c->BoundsRect()))
        << "the box lies over both lines";
    const TDesignerCanvas::TLineRoutes shown = C->DragRoutes();
    ASSERT_EQ(shown.size(), 2U);
    for (const auto& [line, route] : shown)
        EXPECT_FALSE(RouteEntersBox(route, c->BoundsRect()));
    EXPECT_EQ(RoutePoints(*upper), upperBefore) << "the page is not changed before the drop";
    EXPECT_EQ(RoutePoints(*lower), lowerBefore);
    C->MouseUp(Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(C->DragRoutes().empty());
    for (const auto& [line, route] : shown)
        EXPECT_EQ(RoutePoints(*line), route) << "the drop gives the way shown";
    EXPECT_EQ(SharedTrack(RoutePoints(*upper), RoutePoints(*lower)), 0) << "the lines keep apart";
}

// A box that an edit makes taller over a line sends the line round it, in the edit's one undo step.
TEST_F(Canvas, ABoxGrownOverALineSendsTheLineAroundIt) {
    RouteLinesAroundBoxes();
    TDbTable* a = Table(u"A"_s, QPoint(100, 300));
    TDbTable* b = Table(u"B"_s, QPoint(900, 300));
    TDbTable* c = Table(u"C"_s, QPoint(450, 100));
    C->SetMode(TDesignMode::Connect);
    Click(At(a));
    Click(At(b));
    auto* line = static_cast<TDbConnector*>(a->GetRelations(TGetRelationshipType::grALL).front());
    const std::vector<QPoint> before = RoutePoints(*line);
    ASSERT_FALSE(RouteEntersBox(before, c->BoundsRect()));
    const QString document = D.GetModelXML();
    {
        TDocumentEdit edit(D, u"Edit Table"_s);
        for (int i = 0; i < 20; ++i)
            c->TableData()->Columns()->CreateColumn(u"COLUMN_"_s + QString::number(i));
        D.DesignPages()->UpdateAll();
        edit.Commit();
    }
    ASSERT_TRUE(RouteEntersBox(before, c->BoundsRect())) << "the grown box covers the line's old way";
    EXPECT_FALSE(RouteEntersBox(RoutePoints(*line), c->BoundsRect()));
    D.RestoreUndo();
    EXPECT_EQ(D.GetModelXML(), document) << "one step undoes the columns and the new way";
}

// A box dropped onto a line's label, clear of the line, sends the label to a free place beside its line;
// the line keeps its way, and one undo takes both back.
TEST_F(Canvas, ABoxDroppedOntoALabelSendsTheLabelAside) {
    RouteLinesAroundBoxes();
    TDbTable* a = Table(u"A"_s, QPoint(100, 300));
    TDbTable* b = Table(u"B"_s, QPoint(900, 300));
    TDbTable* c = Table(u"C"_s, QPoint(450, 700));
    C->SetMode(TDesignMode::Connect);
    Click(At(a));
    Click(At(b));
    C->SetMode(TDesignMode::Browse);
    auto* line = static_cast<TDbRelation*>(a->GetRelations(TGetRelationshipType::grALL).front());
    const std::vector<QPoint> route = RoutePoints(*line);
    int shown = -1;
    for (int l = 0; l < 3 && shown < 0; ++l)
        if (line->Label(l).Visible) shown = l;
    ASSERT_GE(shown, 0) << "the line shows a label";
    const QRect label = line->Label(shown).EffectiveBounds();
    const QString document = D.GetModelXML();
    // C's bottom edge just over the label's, its centre on the label's: it covers the label, not the line.
    const QPoint target(label.center().x(), label.bottom() + 1 - c->BoundsRect().height() / 2);
    Drag(At(c), C->PageToClient(target));
    ASSERT_TRUE(c->BoundsRect().intersects(label));
    ASSERT_FALSE(RouteEntersBox(route, c->BoundsRect()));
    EXPECT_EQ(RoutePoints(*line), route) << "the line keeps its way";
    EXPECT_FALSE(c->BoundsRect().intersects(line->Label(shown).EffectiveBounds()));
    D.RestoreUndo();
    EXPECT_EQ(D.GetModelXML(), document);
}

// Objects added to a page go beside what is there: to the right in columns, below in rows.
TEST_F(Canvas, PositionObjectsPlacesTheNewBoxesBesideWhatIsThere) {
    for (const int rows : {0, 1}) {
        TCanvasSettings settings = C->Settings();
        settings.AutoLayout = rows;
        C->SetSettings(settings);
        TDbTable* added = Table(u"ADDED"_s + QString::number(rows), QPoint(50, 50));
        const QRect there(0, 0, 500, 300);
        C->PositionObjects(Page(), {added}, there);
        EXPECT_EQ(added->BoundsRect().topLeft(), rows ? QPoint(20, 300 + 100) : QPoint(500 + 100, 20));
    }
}

TEST_F(Canvas, NamesNoObjectBearsAreUnique) {
    Table(u"ORDERS"_s, QPoint(100, 100));
    int count = -1;
    EXPECT_TRUE(D.NameIsUnique(u"FREE_NAME"_s, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(D.NameIsUnique(u"orders"_s, count));
    EXPECT_EQ(count, 1);
}

// A table's editor names what it changes: the table, its relationships and the tables they join. Undo puts
// back exactly the document there was into the same objects, redo exactly the one after; an edit that
// reaches further (other tables' variables) keeps the whole document from then on, and a cancelled edit
// leaves nothing behind.
TEST_F(Canvas, TableEditsUndoAndRedoTheObjectsTheyName) {
    D.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_POSTGRESQL9.ntm"));
    RouteLinesAroundBoxes();
    // A parent whose key its children carry, so that renaming the key renames their columns too.
    TTableData* parent = nullptr;
    for (TDesignObject* o : Page().ObjectList().GetObjectType(dotsTables)) {
        TTableData* t = static_cast<TDbTable*>(o)->TableData();
        if (!parent || t->GetPrimaryKeyRelations().size() > parent->GetPrimaryKeyRelations().size())
            parent = t;
    }
    ASSERT_TRUE(parent && parent->GetPrimaryKeyRelations().size() >= 2);
    const std::int64_t parentID = parent->ID(); // a widened step brings back new objects
    const auto keyColumn = [](TTableData& T) {
        for (int i = 0; i < T.Columns()->Count(); ++i)
            if (T.Columns()->Item(i)->PrimaryKey()) return i;
        return -1;
    };
    struct Case {
        const char* name;
        std::function<void(TTableEditSession&, TVariablesSession&)> edit;
        bool widens;
    };
    const std::vector<Case> cases{
        {"rename the key column",
         [&](TTableEditSession& S, TVariablesSession&) {
             S.RenameColumn(keyColumn(S.Table()), u"KEY_RENAMED"_s);
         },
         false},
        {"rename the table",
         [](TTableEditSession& S, TVariablesSession&) { S.NameText = S.Table().Name() + u"_NEW"_s; }, false},
        {"add columns, so that the box grows over its neighbours",
         [](TTableEditSession& S, TVariablesSession&) {
             for (int i = 0; i < 12; ++i)
                 S.NewColumn(0, TRowPlace::Append);
         },
         false},
        {"a comment where there was none",
         [](TTableEditSession& S, TVariablesSession&) { S.Table().SetComment(u"Who buys"_s); }, false},
        {"a variable, which reaches every table",
         [](TTableEditSession&, TVariablesSession& V) { ASSERT_FALSE(V.AddVariable(u"OWNER"_s)); }, true},
    };
    // The editor's OK (or its Cancel, which leaves the edit without Commit).
    const auto runEdit = [&](const Case& c, bool Ok) {
        TDocumentEdit edit(D, u"Edit Table"_s, TEditScope::Objects);
        D.WillChangeTable(*parent);
        TTableEditSession session(*parent);
        TVariablesSession variables(*parent);
        session.NameText = parent->Name();
        c.edit(session, variables);
        session.Write();
        if (!variables.Log().isEmpty()) edit.Widen();
        variables.Write();
        if (Ok) edit.Commit();
    };
    for (const Case& c : cases) {
        const QString before = D.GetModelXML();
        const std::vector<TRelationshipData*> relations = parent->GetPrimaryKeyRelations();
        runEdit(c, true);
        const QString after = D.GetModelXML();
        ASSERT_NE(after, before) << c.name;
        D.RestoreUndo();
        EXPECT_EQ(D.GetModelXML(), before) << c.name;
        if (!c.widens) {
            // The same objects, not copies: windows keep what they hold.
            EXPECT_EQ(D.TableDataList()->Locate(parentID), parent) << c.name;
            EXPECT_EQ(parent->GetPrimaryKeyRelations(), relations) << c.name;
        }
        parent = static_cast<TTableData*>(D.TableDataList()->Locate(parentID));
        D.RestoreRedo();
        EXPECT_EQ(D.GetModelXML(), after) << c.name;
        D.RestoreUndo();
        EXPECT_EQ(D.GetModelXML(), before) << c.name;
        parent = static_cast<TTableData*>(D.TableDataList()->Locate(parentID));
        runEdit(c, false);
        EXPECT_EQ(D.GetModelXML(), before) << c.name << ": cancelled";
        parent = static_cast<TTableData*>(D.TableDataList()->Locate(parentID));
    }
}

// A line sent above the page's top moves every object down: the step keeps that move as such, not the
// whole page, and takes it back exactly.
TEST_F(Canvas, AnEditOfNamedObjectsTakesBackTheMoveOfItsPage) {
    TDbTable* a = Table(u"A"_s, QPoint(10, 10));
    Table(u"B"_s, QPoint(300, 200));
    const QString before = D.GetModelXML();
    {
        TDocumentEdit edit(D, u"Edit Table"_s, TEditScope::Objects);
        D.WillChangeTable(*a->TableData());
        a->TableData()->SetComment(u"moved"_s);
        D.ShiftPage(Page(), 30, 40);
        edit.Commit();
    }
    const QString after = D.GetModelXML();
    D.RestoreUndo();
    EXPECT_EQ(D.GetModelXML(), before);
    D.RestoreRedo();
    EXPECT_EQ(D.GetModelXML(), after);
    {
        TDocumentEdit cancelled(D, u"Edit Table"_s, TEditScope::Objects);
        D.WillChangeTable(*a->TableData());
        D.ShiftPage(Page(), 5, 0);
    }
    EXPECT_EQ(D.GetModelXML(), after);
}

// The history keeps as many steps as it is told (Options), a hundred unless told.
TEST_F(Canvas, UndoKeepsTheDepthItIsGiven) {
    EXPECT_EQ(D.UndoDepth(), 100);
    TDbTable* table = Table(u"T"_s, QPoint(10, 10));
    D.SetUndoDepth(3);
    for (int i = 0; i < 5; ++i) {
        TDocumentEdit edit(D, u"Edit %1"_s.arg(i));
        table->SetName(u"T%1"_s.arg(i));
        edit.Commit();
    }
    int undone = 0;
    while (D.CanUndo()) {
        D.RestoreUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(Page().GetTableByName(u"T1"_s) != nullptr, true);
}

// A drag and the page commands that change places and formats name the drawings they change and the lines
// that join them: the views hear of those objects alone, undo puts back exactly the document there was into
// the same objects, and redo exactly the one after.
TEST_F(Canvas, MovesAndFormatsUndoAndRedoTheObjectsTheyName) {
    RouteLinesAroundBoxes();
    TDbTable* a = Table(u"A"_s, QPoint(400, 300));
    TDbTable* b = Table(u"B"_s, QPoint(1200, 300));
    TDbTable* c = Table(u"C"_s, QPoint(750, 700));
    C->SetMode(TDesignMode::Connect);
    Click(At(a));
    Click(At(b));
    C->SetMode(TDesignMode::Note);
    Click(C->PageToClient(QPoint(900, 100)));
    auto* note = static_cast<TDbNote*>(Page().GetSelectedObject());
    ASSERT_TRUE(note);
    auto* line = static_cast<TDbRelation*>(a->GetRelations(TGetRelationshipType::grALL).front());
    const std::vector<QPoint> route = RoutePoints(*line);
    const QPoint onLine = route.front() + (route.back() - route.front()) / 2;
    TDbShape* wide = Page().ObjectList().CreateObject<TDbShape>();
    wide->SetBoundsRect(QRect(100, 1000, 140, 160));
    TDbShape* narrow = Page().ObjectList().CreateObject<TDbShape>();
    narrow->SetBoundsRect(QRect(400, 1000, 80, 60));
    for (TDbShape* shape : {wide, narrow})
        shape->CalcBounds(Measurer);
    std::optional<TContentChange> heard;
    QObject listener;
    QObject::connect(&D, &TDesignerControl::contentChanged, &listener,
                     [&](const TContentChange& Change) { heard = Change; });
    const auto red = RGBColor(200, 0, 0);
    struct Case {
        const char* name;
        std::vector<TDesignObject*> selected;
        std::function<void()> prepare; // a change made before, outside the step
        std::function<void()> command;
    };
    const std::vector<Case> cases{
        {"a box dragged onto the line, which goes round it",
         {c},
         {},
         [&] { Drag(At(c), C->PageToClient(onLine)); }},
        {"a box dragged past the page's left edge, which moves the page",
         {a},
         {},
         [&] { Drag(At(a), At(a) - QPoint(500, 0)); }},
        {"a note dragged", {note}, {}, [&] { Drag(At(note), At(note) + QPoint(40, 30)); }},
        {"boxes aligned",
         {b, c},
         {},
         [&] {
             TAlignInfo align;
             align.HorzAlign = TAlignMode::Start;
             C->AlignObjects(align);
         }},
        {"shapes resized",
         {wide, narrow},
         {},
         [&] {
             TResizeInfo resize;
             resize.WidthMode = TResizeMode::Largest;
             C->ResizeObjects(resize);
         }},
        {"formats put back",
         {a, line, note},
         [&] {
             a->FCaptionFillColor = red;
             line->FLineColor = red;
             note->FFillColor = red;
         },
         [&] { C->SelectApplyStyle(); }},
        {"labels put back",
         {line},
         [&] { line->FCaption.Offset = QPoint(30, 12); },
         [&] { C->SelectResetLabels(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.prepare) k.prepare();
        C->UnSelectAll();
        for (TDesignObject* object : k.selected)
            C->SelectObject(object, true);
        const QString before = D.GetModelXML();
        const std::vector<TDesignObject*> objects = {a, b, c, line, note, wide, narrow};
        heard.reset();
        k.command();
        const QString after = D.GetModelXML();
        ASSERT_NE(after, before);
        const auto named = [&](const char* When) {
            ASSERT_TRUE(heard) << When;
            EXPECT_FALSE(heard->Whole) << When;
            for (const TDesignObject* object : k.selected)
                EXPECT_NE(std::find(heard->Changed.begin(), heard->Changed.end(), object->ObjectID()),
                          heard->Changed.end())
                    << When;
            heard.reset();
        };
        named("done");
        D.RestoreUndo();
        EXPECT_EQ(D.GetModelXML(), before);
        named("undone");
        for (TDesignObject* object : objects)
            EXPECT_GE(Page().ObjectList().IndexOf(object), 0) << "the same objects";
        D.RestoreRedo();
        EXPECT_EQ(D.GetModelXML(), after);
        named("redone");
    }
}
