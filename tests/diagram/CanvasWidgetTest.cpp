// The canvas window driven by real mouse events: a drag moves a table as one undo step, the connect
// tool draws a relationship with its foreign-key columns. Each test saves a picture of the window.
#include "diagram/gui/CanvasWidget.h"
#include "PageTables.h"
#include "ShippedSchemas.h"
#include "diagram/ConnectorRouter.h"
#include "diagram/DbConnector.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "model/Column.h"
#include "model/DbRelation.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture is a real 800 by 600 widget on the PostgreSQL schema with a Qt text measurer.
// Snapping to the grid is off, so a drag moves a box by exactly the mouse's offset.
class CanvasWindow : public ::testing::Test {
protected:
    CanvasWindow() {
        D.SetSchema(u"POSTGRESQL9"_s);
        W = std::make_unique<CanvasWidget>(D, Measurer);
        TCanvasSettings settings;
        settings.SnapToGrid = false;
        W->Canvas().SetSettings(settings);
        W->resize(800, 600);
        W->show();
        // The tests wait until the window is exposed so the mouse events below go to a viewport
        // that is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    }

    TDbTable* Table(const QString& Name, QPoint At, const QStringList& Columns) {
        // Each table is placed in a 120 by 80 box, and Invalidate has the canvas redraw with it.
        TDbTable* box = AddTable(*D.ActivePage(), Measurer, Name, QRect(At, QSize(120, 80)), Columns);
        W->Canvas().Invalidate();
        return box;
    }
    TDbTable* TableNamed(const QString& Name) const {
        // Tests look a table up again by name after a drag or an undo instead of keeping the
        // pointer, because the box may then be a different object.
        return static_cast<TDbTable*>(D.ActivePage()->ObjectList().GetObjectByName(Name, dotsTables));
    }
    QPoint At(const TDesignObject* Object) const {
        // Turns the box's centre from page coordinates into viewport coordinates, where the mouse
        // events are sent.
        return W->Canvas().PageToClient(Object->BoundsRect().center());
    }
    QWidget* View() const { return W->viewport(); }

    void SavePicture(const QString& Name) const {
        QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
        // Each picture is saved as a PNG in a folder set at build time, named after the given
        // word.
        W->grab().save(QStringLiteral(ENTIVA_PICTURES_DIR "/canvas_widget_%1.png").arg(Name));
    }

    TQtTextMeasurer Measurer;
    TDbDesigner D{ShippedSchemas()};
    std::unique_ptr<CanvasWidget> W;
};

} // namespace

TEST_F(CanvasWindow, MouseDragMovesTheTableAsOneUndoStep) {
    TDbTable* table = Table(u"CUSTOMER"_s, QPoint(100, 100), {u"ID"_s, u"NAME"_s});
    const QPoint from = At(table);
    // A press, two moves and a release give an offset of (40, 20), which moves the box's corner
    // from (100, 100) to (140, 120).
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(View(), from + QPoint(20, 10));
    QTest::mouseMove(View(), from + QPoint(40, 20));
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 20));

    table = TableNamed(u"CUSTOMER"_s);
    EXPECT_EQ(table->BoundsRect().topLeft(), QPoint(140, 120));
    EXPECT_EQ(D.UndoAction(), u"Move"_s);
    SavePicture(u"moved"_s);

    // One undo takes back the whole drag and leaves nothing more to undo, so the mouse moves were
    // not recorded one by one.
    D.RestoreUndo();
    EXPECT_FALSE(D.CanUndo());
    EXPECT_EQ(TableNamed(u"CUSTOMER"_s)->BoundsRect().topLeft(), QPoint(100, 100));
}

TEST_F(CanvasWindow, ConnectToolDrawsTheRelationshipWithItsForeignKey) {
    const TDbTable* parent = Table(u"CUSTOMER"_s, QPoint(60, 60), {u"ID"_s, u"NAME"_s});
    const TDbTable* child = Table(u"ORDERS"_s, QPoint(400, 260), {u"ORDER_ID"_s});
    // In connect mode, a click on the parent and then a click on the child creates the
    // relationship.
    W->Canvas().SetMode(TDesignMode::Connect);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(parent));
    QTest::mouseMove(View(), At(child) + QPoint(-30, -10));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(child));

    ASSERT_EQ(D.RelationshipDataList()->Count(), 1);
    EXPECT_EQ(D.UndoAction(), u"Create relationship"_s);
    const TColumns* columns = TableNamed(u"ORDERS"_s)->TableData()->Columns();
    ASSERT_EQ(columns->Count(), 2);
    // The new foreign-key column CUSTOMER_ID is added after ORDER_ID as the second column.
    EXPECT_EQ(columns->Item(1)->GetName(), u"CUSTOMER_ID"_s);
    // The selection is cleared so the picture shows the line without its handles.
    W->Canvas().SelectObject(nullptr, false);
    W->viewport()->repaint();
    SavePicture(u"connected"_s);

    // The undo removes both the relationship and the column it added to ORDERS.
    D.RestoreUndo();
    EXPECT_EQ(D.RelationshipDataList()->Count(), 0);
    EXPECT_EQ(TableNamed(u"ORDERS"_s)->TableData()->Columns()->Count(), 1);
}

// A table dragged onto a relationship line sends the line around it; one undo step puts back both.
TEST_F(CanvasWindow, DraggingATableOntoALineRoutesTheLineAroundIt) {
    // The two tables stand on one row, and NOTE sits below, between them.
    const TDbTable* parent = Table(u"CUSTOMER"_s, QPoint(40, 200), {u"ID"_s, u"NAME"_s});
    const TDbTable* child = Table(u"ORDERS"_s, QPoint(560, 200), {u"ORDER_ID"_s});
    TDbTable* lone = Table(u"NOTE"_s, QPoint(300, 420), {u"ID"_s});
    W->Canvas().SetMode(TDesignMode::Connect);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(parent));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, At(child));
    ASSERT_EQ(D.RelationshipDataList()->Count(), 1);
    const auto* line = static_cast<const TDbConnector*>(
        D.ActivePage()->ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).front());
    // Reads the line's current route each time it is called.
    const auto route = [line] { return RoutePoints(*line); };
    const std::vector<QPoint> before = route();
    // The whole model as XML before the drag, to compare with after the undo.
    const QString document = D.GetModelXML();

    const QPoint from = At(lone);
    // The drop point is halfway between the route's two ends, on the line between the tables.
    const QPoint to = W->Canvas().PageToClient((before.front() + before.back()) / 2);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(View(), (from + to) / 2);
    QTest::mouseMove(View(), to);
    // Before the drop the line is shown on the way round the table that the drop will give it.
    ASSERT_EQ(W->Canvas().DragRoutes().size(), 1U);
    // Each drag route pairs a connector with the route it is shown on. The route of the only pair
    // is kept to compare with the route after the drop.
    const std::vector<QPoint> shown = W->Canvas().DragRoutes().front().second;
    W->viewport()->repaint();
    SavePicture(u"line_around_box_while_dragged"_s);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, to);

    lone = TableNamed(u"NOTE"_s);
    EXPECT_EQ(route(), shown);
    // The dropped table now covers the point where the line used to run.
    EXPECT_TRUE(lone->BoundsRect().contains((before.front() + before.back()) / 2));
    EXPECT_EQ(D.UndoAction(), u"Move"_s);
    // After the drop, the route no longer passes through the moved box.
    EXPECT_FALSE(RouteEntersBox(route(), lone->BoundsRect()));
    W->Canvas().SelectObject(nullptr, false);
    W->viewport()->repaint();
    SavePicture(u"line_around_box"_s);

    D.RestoreUndo();
    // The undo restores the model's XML exactly, routes included.
    EXPECT_EQ(D.GetModelXML(), document);
}

// The window keeps its scroll bars in step with the canvas both ways.
TEST_F(CanvasWindow, ScrollBarsFollowZoomAndScrollTheCanvas) {
    // A table this far from the origin makes the page larger than the window, so the vertical
    // scroll bar appears.
    Table(u"FAR"_s, QPoint(1400, 1200), {u"ID"_s});
    W->Canvas().Zoom100();
    ASSERT_TRUE(W->verticalScrollBar()->isVisible());
    W->verticalScrollBar()->setValue(W->verticalScrollBar()->maximum());
    // Setting the scroll bar scrolls the canvas, and ScrollBy moves the bar in turn.
    EXPECT_EQ(W->Canvas().ScrollPosition().y(), W->verticalScrollBar()->maximum());
    W->Canvas().ScrollBy(0, -100);
    EXPECT_EQ(W->verticalScrollBar()->value(), W->verticalScrollBar()->maximum() - 100);
}

TEST_F(CanvasWindow, TheWheelScrollsAndCtrlWheelZoomsAroundThePointer) {
    TDbTable* t = Table(u"ORDERS"_s, QPoint(1400, 1200), {u"ID"_s});
    W->Canvas().Zoom100();
    W->Canvas().MoveToOrigin(t->BoundsRect().center().x(), t->BoundsRect().center().y());
    const auto wheel = [this](QPoint At, int Delta, Qt::KeyboardModifiers Modifiers) {
        // A vertical delta of 120 is one notch, and the final false means the scroll direction is
        // not inverted.
        QWheelEvent e(QPointF(At), QPointF(View()->mapToGlobal(At)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &e);
    };
    // The wheel scrolls: a notch towards the user moves the page up under the window.
    const QPoint before = W->Canvas().ScrollPosition();
    wheel(QPoint(300, 300), -120, Qt::NoModifier);
    EXPECT_EQ(W->Canvas().ZoomFact(), 100);
    // One notch of -120 scrolls by ScrollStep and leaves the zoom unchanged.
    EXPECT_EQ(W->Canvas().ScrollPosition(), before + QPoint(0, TDesignerCanvas::ScrollStep));

    // Ctrl+wheel zooms, and the table's corner stays under the pointer both ways.
    const QPoint corner = At(t) - QPoint(30, 20);
    const QPoint page = W->Canvas().ClientToPage(corner);
    wheel(corner, 120, Qt::ControlModifier);
    // One notch up from 100 gives 150, and two notches down from there give 90.
    EXPECT_EQ(W->Canvas().ZoomFact(), 150);
    // The page point that was under the corner before zooming comes back to within 2 pixels of it,
    // which allows for rounding.
    EXPECT_LE((W->Canvas().PageToClient(page) - corner).manhattanLength(), 2);
    wheel(corner, -120, Qt::ControlModifier);
    wheel(corner, -120, Qt::ControlModifier);
    EXPECT_EQ(W->Canvas().ZoomFact(), 90);
    EXPECT_LE((W->Canvas().PageToClient(page) - corner).manhattanLength(), 2);
    // A touchpad's small turns zoom once they make a notch.
    for (int i = 0; i < 3; ++i)
        wheel(corner, 30, Qt::ControlModifier);
    EXPECT_EQ(W->Canvas().ZoomFact(), 90);
    wheel(corner, 30, Qt::ControlModifier);
    EXPECT_EQ(W->Canvas().ZoomFact(), 100);
    SavePicture(u"wheel_zoom"_s);
}
