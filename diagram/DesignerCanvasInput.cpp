// The canvas: mouse and keyboard. A press picks, selects or starts a tool; moves drag, mark, pan or
// size; a release ends what the press began. A drag is one document edit from its first step to the
// release, and Escape or the right button rolls it back.
#include "DbBezierLine.h"
#include "DbDesigner.h"
#include "DbGroupBox.h"
#include "DbImage.h"
#include "DbNote.h"
#include "DbRelationLine.h"
#include "DbRoutineGroupBox.h"
#include "DbShape.h"
#include "DbStamp.h"
#include "DbTableBox.h"
#include "DbViewBox.h"
#include "DesignPage.h"
#include "DesignerCanvas.h"
#include "DocumentEdit.h"
#include "ObjectView.h"
#include "Render.h"
#include "StyleSchemas.h"
#include "model/DbRoutineGroup.h"
#include "model/Model.h"

#include <algorithm>

using namespace ERGeometry;

namespace {

// Handles are 6 by 6 pixels, and the sizing frame lies 3 pixels outside the box on each side.
constexpr int kHandle = 6;      // sizing handles are 6 x 6
constexpr int kFrameMargin = 3; // the sizing frame stands 3 pixels outside the box
constexpr int kEdgeBand = 25;   // Shift scrolls when the mouse is this close to an edge
// Pixels scrolled per Shift press near an edge.
constexpr int kEdgeScroll = 100;

bool IsBox(const TDesignObject* AObject) {
    return dynamic_cast<const TBoxObject*>(AObject) != nullptr;
}

// Tools that create their object with a single click through CreateAt.
bool IsCreationTool(TDesignMode Mode) {
    switch (Mode) {
    case TDesignMode::Table:
    case TDesignMode::Note:
    case TDesignMode::Stamp:
    case TDesignMode::View:
    case TDesignMode::Image:
    case TDesignMode::RoutineGroup:
        return true;
    default:
        return false;
    }
}

// Tools that create their object from a dragged region instead.
bool MarksRegion(TDesignMode Mode) {
    return Mode == TDesignMode::GroupBox || Mode == TDesignMode::BezierLine || Mode == TDesignMode::Shape;
}

// The undo caption of each creation tool.
QString CreateCaption(TDesignMode Mode) {
    // Empty for modes that create nothing.
    switch (Mode) {
    case TDesignMode::Table:
        return QStringLiteral("Create table");
    case TDesignMode::View:
        return QStringLiteral("Create view");
    case TDesignMode::RoutineGroup:
        return QStringLiteral("Create routine group");
    case TDesignMode::Note:
        return QStringLiteral("Create note");
    case TDesignMode::Stamp:
        return QStringLiteral("Create stamp");
    case TDesignMode::Image:
        return QStringLiteral("Create image");
    case TDesignMode::GroupBox:
        return QStringLiteral("Create groupbox");
    case TDesignMode::Shape:
        return QStringLiteral("Create shape");
    case TDesignMode::BezierLine:
        return QStringLiteral("Create bezier");
    default:
        return QString();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Modes and selection

void TDesignerCanvas::SetMode(TDesignMode Value) {
    // The mode cannot change during a drag. A change also drops the connect pick, its caption and
    // the selection.
    if (Dragging()) return;
    FMode = Value;
    FConnect1 = TPick();
    HideConnectCaption();
    Q_EMIT modeChanged(FMode);
    UnSelectAll();
    Invalidate();
}

TCanvasCursor TDesignerCanvas::CursorAt(QPoint P) const {
    // Being over a sizing handle wins over the mode's own cursor. Every mode not named below shows
    // the insert cursor.
    switch (SizeHandleAt(P)) {
    case TSizeMode::LeftTop:
    case TSizeMode::RightBottom:
        return TCanvasCursor::SizeDiagonal;
    case TSizeMode::RightTop:
    case TSizeMode::LeftBottom:
        return TCanvasCursor::SizeAntiDiagonal;
    case TSizeMode::LeftMiddle:
    case TSizeMode::RightMiddle:
        return TCanvasCursor::SizeHorizontal;
    case TSizeMode::UpperMiddle:
    case TSizeMode::LowerMiddle:
        return TCanvasCursor::SizeVertical;
    case TSizeMode::None:
        break;
    }
    switch (FMode) {
    case TDesignMode::Browse:
        return TCanvasCursor::Arrow;
    case TDesignMode::Zoom:
        return TCanvasCursor::Zoom;
    case TDesignMode::Panning:
        return TCanvasCursor::Pan;
    case TDesignMode::Satellite:
        return TCanvasCursor::Satellite;
    default:
        return TCanvasCursor::Insert;
    }
}

TDesignObject* TDesignerCanvas::Current() const {
    // The page's selected object is the current one.
    return ActivePage().GetSelectedObject();
}

// Every selection change comes here: the page's selection, then the listeners and the overlay.
void TDesignerCanvas::SetSelection(TDesignObject* AObject, bool State, bool Repaint) {
    // A null AObject acts on every object: SelectAll and UnSelectAll pass null.
    TDesignPage& page = ActivePage();
    const TDesignObject* current = Current();
    const int count = page.SelCount();
    page.Select(AObject, State);
    Controller().SetCurrent(Current());
    // The document hears of a change only when the current object or the selection count really
    // changed. The controller is told about the current object each time.
    if (Current() != current || page.SelCount() != count) FDocument.SelectionChanged();
    if (Repaint) Q_EMIT repaintRequested();
}

void TDesignerCanvas::SelectObject(TDesignObject* AObject, bool State) {
    SetSelection(AObject, State, true);
}

void TDesignerCanvas::SelectAll() {
    SetSelection(nullptr, true, true);
}

void TDesignerCanvas::UnSelectAll() {
    SetSelection(nullptr, false, true);
}

// A table with every relationship that refers to it on the main page and the tables at their other
// ends; a relationship with its two tables.
void TDesignerCanvas::SelectNeighbourhood(TDesignObject* AObject) {
    TDesignPage& page = ActivePage();
    // A line brings both of its ends.
    if (auto* relation = dynamic_cast<TDbConnector*>(AObject)) {
        if (TBoxObject* source = relation->Source()) SetSelection(source, true, false);
        if (TBoxObject* target = relation->Target()) SetSelection(target, true, false);
        return;
    }
    auto* box = dynamic_cast<TBoxObject*>(AObject);
    // Anything other than a table clears the selection.
    if (!box || AObject->ObjectType() != TDesignObjectType::dotTable) {
        SetSelection(nullptr, false, false);
        return;
    }
    // Relationships of the table that are not on the active page are skipped. Each one that is
    // here brings both of its ends.
    for (TDesignObject* main : box->GetRelations(TGetRelationshipType::grALL)) {
        TDesignObject* here = page.LocateObject(main);
        if (!here) continue;
        SetSelection(here, true, false);
        if (auto* connector = dynamic_cast<TDbConnector*>(here)) {
            if (TBoxObject* source = connector->Source()) SetSelection(source, true, false);
            if (TBoxObject* target = connector->Target()) SetSelection(target, true, false);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Mouse

void TDesignerCanvas::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers, QPoint P) {
    // A press while another button is down is ignored.
    if (FMouseDown) return;
    FMouseDown = true;
    FMouseButton = Button;
    FMousePos = P;
    FHintPoint = P; // a move to where the last move ended is a move from here (touch input jumps)
    // Kept so that the release of the middle button can restore the mode in use at the press.
    FMouseDownMode = FMode;
    if (Button == Qt::MiddleButton) {
        // Panning with the middle button keeps the selection: it only moves the view.
        if (FMode != TDesignMode::Panning) {
            FMode = TDesignMode::Panning;
            Q_EMIT modeChanged(FMode);
        }
        return;
    }
    Q_EMIT hintHidden();

    // A left press on a sizing handle starts sizing. FSizingRect begins as the frame at the press,
    // and ResizeBy changes it from there.
    if (Button == Qt::LeftButton && !Dragging()) {
        FSizing = SizeHandleAt(P);
        if (FSizing != TSizeMode::None) {
            FSizingRect = SizingFrame();
            return;
        }
    }

    TDesignPage& page = ActivePage();
    // Converts the client point into coordinates relative to the page.
    const QPoint relative = P - FPageRect.topLeft();
    if (FMode == TDesignMode::Browse || FMode == TDesignMode::Connect || FMode == TDesignMode::Satellite) {
        TDesignObject* object = Controller().ObjectAt(page, relative.x(), relative.y(), ZoomFact());
        const bool shift = Modifiers & Qt::ShiftModifier;
        // Without Shift, a press on empty space or on an unselected object clears the selection. A
        // press on an already selected object keeps the whole selection, so it can be dragged
        // together.
        if (!shift && (!object || !page.IsSelected(*object))) SetSelection(nullptr, false, false);
        if (object) {
            if ((Modifiers & Qt::ControlModifier) && object->Level() == 0) {
                // A marking starts on the group box instead.
            } else if (shift && FMode != TDesignMode::Satellite) {
                SetSelection(object, !page.IsSelected(*object), false);
            } else {
                SetSelection(object, true, false);
            }
        }
        // In Satellite mode a press on empty space clears the selection.
        if (FMode == TDesignMode::Satellite) SelectNeighbourhood(object);
        // A press outside the page only repaints.
        if (!PtInRect(FPageRect, P)) {
            Q_EMIT repaintRequested();
            return;
        }
        // DragStep measures each move from this page point.
        FMoveInfo.LastPoint = ClientToPage(P);
    }

    if (Button == Qt::LeftButton) {
        if (FMode == TDesignMode::Panning) {
            FMousePos = P;
        } else if (IsCreationTool(FMode)) {
            // Creation tools place their object at the pressed point.
            CreateAt(P);
        } else if (FMode == TDesignMode::Connect) {
            // Connect works on the object just selected by this press.
            PickForConnect(Current(), P);
        } else {
            FRubberEnd.reset();
            FMousePointDown = P;
            TDesignObject* current = Current();
            // A selected group box with SelectGroupboxObjects set picks up the objects it covers,
            // unless Alt is held.
            if (current && current->ObjectType() == TDesignObjectType::dotGroupBox &&
                FSettings.SelectGroupboxObjects) {
                if (!(Modifiers & Qt::AltModifier)) GroupBoxAutoSelect();
            } else if (!current) {
                FMarking = true;
                FRegion = QRect(P, P);
            }
        }
    }
    if (FMode != TDesignMode::Browse) Invalidate();
    Q_EMIT repaintRequested();
}

void TDesignerCanvas::MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers, QPoint P) {
    // A move that ends where the last one did is ignored. FHintPoint was set by the press, so a
    // touch jump does not count as movement.
    if (P == FHintPoint) return;
    Q_EMIT hintHidden();
    FHintPoint = P;
    Q_UNUSED(Modifiers);
    // While sizing, moves only reshape the frame; the box changes on release.
    if (FSizing != TSizeMode::None) {
        ResizeBy(FSizing, P);
        return;
    }
    if (FMarking) {
        FRegion.setBottomRight(P);
        // For a bezier, the rubber line follows the mouse.
        if (FMode == TDesignMode::BezierLine) FRubberEnd = P;
        Q_EMIT repaintRequested();
    } else if (FMode != TDesignMode::Connect && FMouseDown) {
        if (FMode == TDesignMode::Panning) {
            // The view moves opposite to the mouse. For example, a move 10 pixels right gives
            // ScrollBy(-10, 0), so the page follows the hand.
            ScrollBy(FMousePos.x() - P.x(), FMousePos.y() - P.y());
            FMousePos = P;
        } else if ((Buttons & Qt::LeftButton) && FMouseButton == Qt::LeftButton) {
            const TDesignObject* current = Current();
            if (current && ViewOf(*current).CanDrag(*current, ActivePage().SelCount())) DragStep(P);
        }
    }
    // After the first Connect pick, the caption follows 20 pixels right of the mouse.
    if (FMode == TDesignMode::Connect && FConnect1.SessionID >= 0) {
        FConnectCaptionVisible = true;
        Q_EMIT connectCaptionChanged(P + QPoint(20, 0), ConnectCaption());
    }
    // Hints are only shown while no button is down.
    if (!FMouseDown) UpdateHint(P);
}

void TDesignerCanvas::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers, QPoint P) {
    // The right button, pressed during a drag with the left one, cancels the drag when released.
    if (Dragging() && Button == Qt::RightButton) {
        EndDrag(false);
        return;
    }
    // Only the release of the button that made the press ends what it began.
    if (!FMouseDown || Button != FMouseButton) return;
    FMouseDown = false;
    FRubberEnd.reset();
    if (Button == Qt::MiddleButton) {
        // The middle button gives back the mode in use at its press. If that mode was already
        // Panning, for example while Space is held, it stays.
        if (FMode == TDesignMode::Panning && FMouseDownMode != TDesignMode::Panning) {
            FMode = FMouseDownMode;
            Q_EMIT modeChanged(FMode);
        }
        return;
    }
    // Sizing is applied with one undo step, and the release ends there.
    if (FSizing != TSizeMode::None) {
        ApplySizing();
        return;
    }
    if (Dragging()) {
        EndDrag(Button != Qt::RightButton);
        return;
    }
    if (FMarking) {
        EndMarking(Modifiers, P);
        return;
    }
    // A right release with nothing under way opens the popup in Browse and Satellite. In Zoom mode
    // it zooms to fit, and in any other tool it returns to Browse.
    if (Button != Qt::RightButton) return;
    switch (FMode) {
    case TDesignMode::Browse:
    case TDesignMode::Satellite:
        Q_EMIT popupRequested(Current(), P);
        break;
    case TDesignMode::Zoom:
        ZoomToFit();
        break;
    default:
        SetMode(TDesignMode::Browse);
        break;
    }
}

void TDesignerCanvas::DoubleClick(QPoint P) {
    const QPoint relative = P - FPageRect.topLeft();
    // A double click on any object asks for its editor; on empty space nothing happens.
    if (TDesignObject* object = Controller().ObjectAt(ActivePage(), relative.x(), relative.y(), ZoomFact()))
        Q_EMIT editRequested(object);
}

void TDesignerCanvas::Wheel(int Delta, Qt::KeyboardModifiers Modifiers, QPoint At) {
    if (Delta == 0) return;
    // The wheel zooms when the setting says so or Ctrl is held; otherwise it scrolls.
    const bool zoom = FSettings.MouseWheel == TMouseWheelStyle::Zoom || (Modifiers & Qt::ControlModifier);
    if (zoom) {
        // A notch is a step; a touchpad's small turns add up to one.
        if ((FWheelZoom > 0) != (Delta > 0)) FWheelZoom = 0;
        FWheelZoom += Delta;
        const int steps = FWheelZoom / 120;
        FWheelZoom -= steps * 120;
        const int index = std::clamp(FZoomIndex - steps, 0, int(ZoomSteps.size()) - 1);
        if (index != FZoomIndex) ApplyZoomAt(index, At);
        return;
    }
    // For example, one notch forward (120) scrolls by -ScrollStep. Shift makes the scroll
    // horizontal.
    const int step = -Delta * ScrollStep / 120;
    if (Modifiers & Qt::ShiftModifier)
        ScrollBy(step, 0);
    else
        ScrollBy(0, step);
}

void TDesignerCanvas::MouseLeave() {
    // Leaving rolls back any open drag and ends any marking or sizing.
    ResetInput();
    Q_EMIT hintHidden();
    // Whether the caption was showing is kept so that MouseEnter can show it again.
    FConnectCaptionWasVisible = FConnectCaptionVisible;
    HideConnectCaption();
}

void TDesignerCanvas::MouseEnter() {
    // The caption returns at the last known mouse point, and only if Connect still has its first
    // pick.
    if (FConnectCaptionWasVisible && FMode == TDesignMode::Connect && FConnect1.SessionID >= 0) {
        FConnectCaptionVisible = true;
        Q_EMIT connectCaptionChanged(FHintPoint + QPoint(20, 0), ConnectCaption());
    }
}

// Leaving the control or pressing Escape forgets the button; a drag still open is rolled back.
void TDesignerCanvas::ResetInput() {
    // The drag is rolled back before the button state is cleared.
    if (Dragging()) EndDrag(false);
    FMouseDown = false;
    FMarking = false;
    FSizing = TSizeMode::None;
    FRubberEnd.reset();
}

// ---------------------------------------------------------------------------------------------------
// Keyboard

bool TDesignerCanvas::KeyDown(int Key, Qt::KeyboardModifiers Modifiers, bool AutoRepeat) {
    const bool ctrl = Modifiers & Qt::ControlModifier;
    const bool shift = Modifiers & Qt::ShiftModifier;
    // Holding a key lends its tool until it is released; the selection stays.
    const auto lend = [&](TDesignMode Mode) {
        // Auto-repeats, the tool already in use and a running drag change nothing.
        if (AutoRepeat || FMode == Mode || Dragging()) return;
        FMode = Mode;
        Q_EMIT modeChanged(FMode);
        Q_EMIT repaintRequested();
    };
    switch (Key) {
    case Qt::Key_Escape:
        // Escape rolls back any drag and drops the connect pick. It returns to Browse and clears
        // the selection.
        ResetInput();
        HideConnectCaption();
        FConnect1 = TPick();
        if (FMode != TDesignMode::Browse) {
            FMode = TDesignMode::Browse;
            Q_EMIT modeChanged(FMode);
        }
        UnSelectAll();
        Invalidate();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens the editor of the one selected object, as a double click does.
        if (ActivePage().SelCount() != 1) return false;
        Q_EMIT editRequested(ActivePage().GetSelectedObject());
        return true;
    case Qt::Key_Space:
        lend(TDesignMode::Panning);
        return true;
    case Qt::Key_Z:
        // Ctrl+Z and Ctrl+W return false and are left to others.
        if (ctrl) return false;
        lend(TDesignMode::Zoom);
        return true;
    case Qt::Key_W:
        if (ctrl) return false;
        lend(TDesignMode::Satellite);
        return true;
    case Qt::Key_PageUp:
        // Page Up and Page Down move by the client height. Home and End move by the page's own
        // height.
        ScrollBy(0, -FClientSize.height());
        return true;
    case Qt::Key_PageDown:
        ScrollBy(0, FClientSize.height());
        return true;
    case Qt::Key_Home:
        ScrollBy(0, -FPageRect.height());
        return true;
    case Qt::Key_End:
        ScrollBy(0, FPageRect.height());
        return true;
    case Qt::Key_Up:
        ScrollBy(0, -ScrollStep);
        return true;
    case Qt::Key_Down:
        ScrollBy(0, ScrollStep);
        return true;
    case Qt::Key_Left:
        // Ctrl makes Left and Right move by the client width.
        ScrollBy(ctrl ? -FClientSize.width() : -ScrollStep, 0);
        return true;
    case Qt::Key_Right:
        ScrollBy(ctrl ? FClientSize.width() : ScrollStep, 0);
        return true;
    case Qt::Key_Shift: {
        // Shift scrolls only when ShiftMouseScroll is set and no marking or panning is under way.
        if (!FSettings.ShiftMouseScroll || FMarking || FMode == TDesignMode::Panning) return false;
        const QPoint p = FHintPoint;
        const int w = FClientSize.width(), h = FClientSize.height();
        int dx = 0, dy = 0;
        // The side bands leave out the corners, so corners scroll vertically. For example, with a
        // client of 800 by 600, a point at (10, 300) scrolls left by 100, while (10, 10) scrolls
        // up.
        if (p.x() >= 0 && p.x() < kEdgeBand && p.y() >= kEdgeBand && p.y() < h - kEdgeBand)
            dx = -kEdgeScroll;
        else if (p.x() >= w - kEdgeBand && p.x() < w && p.y() >= kEdgeBand && p.y() < h - kEdgeBand)
            dx = kEdgeScroll;
        else if (p.y() >= 0 && p.y() < kEdgeBand)
            dy = -kEdgeScroll;
        else if (p.y() >= h - kEdgeBand && p.y() < h)
            dy = kEdgeScroll;
        // Away from every edge, Shift is left to others.
        if (dx == 0 && dy == 0) return false;
        ScrollBy(dx, dy);
        return true;
    }
    default:
        break;
    }
    // Ctrl with 1 to 5 works on bookmarks 0 to 4: Shift saves, which clears a set bookmark, and no
    // Shift restores.
    if (ctrl && Key >= Qt::Key_1 && Key <= Qt::Key_5) {
        const int index = Key - Qt::Key_1;
        shift ? SaveBookmark(index) : RestoreBookmark(index);
        return true;
    }
    // Shift+Ctrl+1 arrives as Ctrl+! on most layouts: the shifted digits of the number row.
    static const int shifted[] = {Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar,
                                  Qt::Key_Percent};
    // The shifted digits reach the same save.
    for (int i = 0; i < 5; ++i)
        if (ctrl && Key == shifted[i]) {
            SaveBookmark(i);
            return true;
        }
    return false;
}

bool TDesignerCanvas::KeyUp(int Key, bool AutoRepeat) {
    // Auto-repeats are ignored.
    if (AutoRepeat) return false;
    const auto giveBack = [&](TDesignMode Mode) {
        // The tool is given back only if it is still in use and no drag is running. The mode then
        // returns to Browse, not to whatever came before.
        if (FMode != Mode || Dragging()) return;
        FMode = TDesignMode::Browse;
        Q_EMIT modeChanged(FMode);
        Invalidate();
    };
    switch (Key) {
    case Qt::Key_Space:
        giveBack(TDesignMode::Panning);
        return true;
    case Qt::Key_Z:
        giveBack(TDesignMode::Zoom);
        return true;
    case Qt::Key_W:
        giveBack(TDesignMode::Satellite);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Drag

void TDesignerCanvas::DragStep(QPoint P) {
    const QPoint p = ClientToPage(P);
    // With no movement in page coordinates, the step only repaints.
    if (p == FMoveInfo.LastPoint) {
        Q_EMIT repaintRequested();
        return;
    }
    if (!Dragging()) {
        // The first real step opens the edit and keeps it in FDragEdit, so it spans every step
        // until EndDrag. The selection's positions are announced once, here.
        FDragEdit = std::make_unique<TDocumentEdit>(FDocument, QStringLiteral("Move"), TEditScope::Objects);
        FDocument.WillMove(ActivePage().Selected());
        ActivePage().SetDragging(true);
        Invalidate(); // the static copies are painted once; the dragged objects follow as outlines
    }
    // Moving guards against a step starting inside another step. The delta runs from the last
    // point, and PageBounds gives the page's size to the move.
    if (!FMoveInfo.Moving) {
        FMoveInfo.Moving = true;
        FMoveInfo.DeltaX = p.x() - FMoveInfo.LastPoint.x();
        FMoveInfo.DeltaY = p.y() - FMoveInfo.LastPoint.y();
        FMoveInfo.PageBounds = QRect(0, 0, ActivePage().PageWidth(), ActivePage().PageHeight());
        ActivePage().DragMove(FMoveInfo);
        FMoveInfo.Moving = false;
        // The preview routes are recomputed after each move, for the objects now being dragged.
        FDragRoutes = RoutesAroundBoxes(ActivePage(), DraggedObjects());
    }
    FMoveInfo.LastPoint = p;
    Q_EMIT repaintRequested();
}

// Objects are listed in page order, as the controller reports them being dragged.
std::vector<TDesignObject*> TDesignerCanvas::DraggedObjects() const {
    std::vector<TDesignObject*> dragged;
    const TDesignObjectList& objects = ActivePage().ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (Controller().IsDragging(*objects.Item(i))) dragged.push_back(objects.Item(i));
    return dragged;
}

// Ends the drag: committed as one undo step, or rolled back (no undo step) with the right button,
// Escape or when the mouse leaves.
void TDesignerCanvas::EndDrag(bool Commit) {
    TDesignPage& page = ActivePage();
    // Taking the edit out of FDragEdit ends the drag in either branch.
    std::unique_ptr<TDocumentEdit> edit = std::move(FDragEdit);
    FMouseDown = false;
    FDragRoutes.clear();
    if (Commit) {
        // Snapping to the grid happens before the moved objects are read, so rerouting and labels
        // use the snapped places.
        if (FSettings.SnapToGrid) {
            TAlignInfo snap;
            snap.HorzAlign = snap.VertAlign = TAlignMode::Grid;
            snap.GridX = FSettings.GridSizeX;
            snap.GridY = FSettings.GridSizeY;
            page.DragAlign(snap);
        }
        // The moved objects are collected while the page still marks them as dragging.
        const std::vector<TDesignObject*> moved = DraggedObjects();
        page.SetDragging(false);
        RouteLinesAroundBoxes(page, moved);
        PlaceMovedLabelsApart(page, moved);
        // Rerouting, label placement and fitting the page all happen inside the drag's edit, so
        // one undo restores all of it.
        FDocument.FitPage(page);
        edit->Commit();
    } else {
        page.SetDragging(false);
        edit.reset(); // puts the snapshot back
    }
    RecalcPage();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// Marking

void TDesignerCanvas::EndMarking(Qt::KeyboardModifiers Modifiers, QPoint P) {
    FMarking = false;
    // The region is normalised, since a drag up or left leaves its corners reversed.
    const QRect region = FRegion.normalized();
    if (FMode == TDesignMode::BezierLine) {
        // A bezier runs from the press point to the release point, not along the region.
        CreateBezier(FMousePointDown, P);
        return;
    }
    // Region tools create even from a tiny region.
    if (MarksRegion(FMode)) {
        CreateFromRegion(region);
        return;
    }
    // A region under 2 pixels on either side, such as a plain click, only repaints.
    if (region.width() < 2 || region.height() < 2) {
        Q_EMIT repaintRequested();
        return;
    }
    if (FMode == TDesignMode::Zoom) {
        ZoomToRect(region, true);
        return;
    }
    // The client corners of the region are converted into page coordinates.
    const QPoint tl = ClientToPage(region.topLeft());
    const QPoint br = ClientToPage(QPoint(Right(region), Bottom(region)));
    const QRect pageRegion = FromEdges(tl.x(), tl.y(), br.x(), br.y());
    // Ctrl with nothing current selects only objects at level 1 or higher. Objects are added to
    // any selection already there.
    const bool upperOnly = (Modifiers & Qt::ControlModifier) && !Current();
    TDesignObjectList& objects = ActivePage().ObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        TDesignObject* object = objects.Item(i);
        if ((!upperOnly || object->Level() >= 1) && object->Intersect(pageRegion))
            SetSelection(object, true, false);
    }
    Q_EMIT repaintRequested();
}

// ---------------------------------------------------------------------------------------------------
// Creating objects

TDesignObject* TDesignerCanvas::NewToolObject() {
    const TModel& model = *FDocument.Model();
    TDesignObjectList& objects = ActivePage().ObjectList();
    TDesignObject* object = nullptr;
    // The object is made in the active page's list but not registered; PlaceNewObject does that.
    // Tables and views get a new ID and their template name. Any mode that is not a tool returns
    // null.
    switch (FMode) {
    case TDesignMode::Table: {
        auto* table = objects.CreateObject<TDbTable>();
        table->GenerateObjectID();
        table->SetName(model.FTableNameTPL);
        object = table;
        break;
    }
    case TDesignMode::View: {
        auto* view = objects.CreateObject<TDbView>();
        view->GenerateObjectID();
        view->SetName(model.FViewNameTPL);
        object = view;
        break;
    }
    case TDesignMode::RoutineGroup: {
        auto* group = objects.CreateObject<TDbRoutineGroup>();
        group->GenerateObjectID();
        group->RoutineGroupData()->FExportIndex =
            GenerateRoutineGroupIndex(*FDocument.RoutineGroupDataList());
        object = group;
        break;
    }
    case TDesignMode::Note:
        object = objects.CreateObject<TDbNote>();
        break;
    case TDesignMode::Stamp:
        object = objects.CreateObject<TDbStamp>();
        break;
    case TDesignMode::Image:
        object = objects.CreateObject<TDbImage>();
        break;
    case TDesignMode::GroupBox:
        object = objects.CreateObject<TDbGroupBox>();
        break;
    case TDesignMode::Shape:
        object = objects.CreateObject<TDbShape>();
        break;
    case TDesignMode::BezierLine:
        object = objects.CreateObject<TDbBezierLine>();
        break;
    default:
        return nullptr;
    }
    if (FStyles) FStyles->ApplyFormatXML(*object);
    return object;
}

void TDesignerCanvas::PlaceNewObject(TDesignObject* AObject, TDocumentEdit& Edit) {
    TDesignPage& page = ActivePage();
    // Registers the object, measures it and commits the caller's edit, so the object is complete
    // when its undo step is recorded.
    page.RegisterObject(AObject);
    AObject->CalcBounds(FMeasurer);
    Edit.Commit();
}

void TDesignerCanvas::CreateAt(QPoint P) {
    // A click outside the page creates nothing.
    if (!PtInRect(FPageRect, P)) return;
    const QPoint at = ClientToPage(P, FSettings.SnapToGrid);
    TDesignObject* object = nullptr;
    {
        TDocumentEdit edit(FDocument, CreateCaption(FMode));
        object = NewToolObject();
        // With no object made, the edit is discarded and the mode returns to Browse.
        if (!object) {
            edit.Discard();
            SetMode(TDesignMode::Browse);
            return;
        }
        // MoveOffset takes a delta, so the object's top-left is moved onto the clicked point.
        object->MoveOffset(at.x() - object->BoundsRect().left(), at.y() - object->BoundsRect().top());
        PlaceNewObject(object, edit);
    }
    // Created runs only after the edit's block has closed.
    Created(object);
}

void TDesignerCanvas::CreateFromRegion(const QRect& Region) {
    // Only the top-left corner snaps to the grid.
    const QPoint tl = ClientToPage(Region.topLeft(), FSettings.SnapToGrid);
    const QPoint br = ClientToPage(Region.bottomRight());
    TDesignObject* object = nullptr;
    {
        TDocumentEdit edit(FDocument, CreateCaption(FMode));
        object = NewToolObject();
        if (!object) {
            edit.Discard();
            return;
        }
        // The max keeps the size from going negative when snapping pushes the top-left past the
        // bottom-right. For example, a left edge snapped to 40 with a right edge at 35 gives zero
        // width.
        object->SetBoundsRect(FromEdges(tl.x(), tl.y(), std::max(br.x(), tl.x()), std::max(br.y(), tl.y())));
        PlaceNewObject(object, edit);
    }
    Created(object);
}

void TDesignerCanvas::CreateBezier(QPoint From, QPoint To) {
    const QPoint from = ClientToPage(From);
    QPoint to = ClientToPage(To);
    // A line drawn straight down (or a mere click) gets a length to show.
    if (std::abs(to.x() - from.x()) < 3) to.setX(from.x() + 60);
    TDbBezierLine* line = nullptr;
    {
        TDocumentEdit edit(FDocument, CreateCaption(FMode));
        // The static_cast holds because this is only called in BezierLine mode, where
        // NewToolObject makes a TDbBezierLine.
        line = static_cast<TDbBezierLine*>(NewToolObject());
        line->Link(from, to);
        PlaceNewObject(line, edit);
    }
    Created(line);
}

void TDesignerCanvas::Created(TDesignObject* AObject) {
    TDesignPage& page = ActivePage();
    // Creating ends the tool, and the new object, found on the page, becomes the only selection.
    FMode = TDesignMode::Browse;
    Q_EMIT modeChanged(FMode);
    SetSelection(nullptr, false, false);
    SetSelection(page.LocateObject(AObject), true, false);
    RecalcPage();
    Invalidate();
}

QString TDesignerCanvas::ConnectCaption() const {
    const TDesignObject* parent = ObjectOfSession(FConnect1.SessionID);
    if (!parent) return QString();
    // The cardinality shown depends on FManyToMany.
    return parent->GetName() + (FManyToMany ? QStringLiteral(" [*..*]") : QStringLiteral(" [0..*]"));
}

TDesignObject* TDesignerCanvas::ObjectOfSession(std::int64_t SessionID) const {
    // A negative ID means no pick. An object no longer on the active page also yields null.
    if (SessionID < 0) return nullptr;
    TDesignObjectList& objects = ActivePage().ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.Item(i)->SessionID() == SessionID) return objects.Item(i);
    return nullptr;
}

void TDesignerCanvas::PickForConnect(TDesignObject* AObject, QPoint P) {
    // Only tables can be picked.
    if (!AObject || AObject->ObjectType() != TDesignObjectType::dotTable) return;
    TDesignObject* parent = ObjectOfSession(FConnect1.SessionID);
    // The first pick keeps the table's session ID, not a pointer. A table deleted in the meantime
    // is therefore found missing rather than used.
    if (!parent) {
        FConnect1 = TPick{AObject->SessionID(), P};
        FConnectCaptionVisible = true;
        Q_EMIT connectCaptionChanged(P + QPoint(20, 0), ConnectCaption());
        return;
    }
    FConnect1 = TPick();
    HideConnectCaption();
    Connect(*static_cast<TBoxObject*>(parent), *static_cast<TBoxObject*>(AObject));
}

// One relationship from parent to child, or for many-to-many an associative table between them with a
// relationship from each; one undo step.
void TDesignerCanvas::Connect(TBoxObject& Parent, TBoxObject& Child) {
    TDesignPage& page = ActivePage();
    auto* parentTable = dynamic_cast<TDbTable*>(&Parent);
    auto* childTable = dynamic_cast<TDbTable*>(&Child);
    // Both ends must be tables with table data; otherwise nothing is created and no edit is
    // opened.
    if (!parentTable || !childTable || !parentTable->TableData() || !childTable->TableData()) return;
    TObjectDataList& relations = *FDocument.RelationshipDataList();
    // Makes one relationship line for the given data: styled, given the data's ID, linked, synced
    // to its foreign key and registered.
    const auto line = [&](TBoxObject& From, TBoxObject& To, TRelationshipData& Data) {
        auto* relation = page.ObjectList().CreateObject<TDbRelation>();
        if (FStyles) FStyles->ApplyFormatXML(*relation);
        relation->SetObjectID(Data.ID());
        relation->Link(From, To);
        relation->SyncForeignKey();
        page.RegisterObject(relation);
        return relation;
    };
    TDocumentEdit edit(FDocument, QStringLiteral("Create relationship"));
    if (!FManyToMany) {
        TRelationshipData* data =
            CreateRelationship(relations, *parentTable->TableData(), *childTable->TableData());
        line(Parent, Child, *data);
    } else {
        TTableData* data = CreateManyToMany(*FDocument.TableDataList(), relations, *parentTable->TableData(),
                                            *childTable->TableData());
        auto* table = page.ObjectList().CreateObject<TDbTable>();
        if (FStyles) FStyles->ApplyFormatXML(*table);
        table->SetObjectID(data->ID());
        table->CalcBounds(FMeasurer);
        const QPoint mid((Parent.CenterX() + Child.CenterX()) / 2, (Parent.CenterY() + Child.CenterY()) / 2);
        table->MoveOffset(mid.x() - table->CenterX(), mid.y() - table->CenterY());
        page.RegisterObject(table);
        // Each foreign key of the new table gets a line from whichever end its source ID names:
        // the parent if it matches, else the child.
        for (TRelationshipData* r : data->GetForeignKeyConstraints())
            line(r->SourceID() == parentTable->ObjectID() ? Parent : Child, *table, *r);
    }
    // The page is updated before the commit, so the undo step holds the finished state.
    page.Update();
    edit.Commit();
    FMode = TDesignMode::Browse;
    Q_EMIT modeChanged(FMode);
    RecalcPage();
    Invalidate();
}

void TDesignerCanvas::HideConnectCaption() {
    // A hidden caption is not signalled again. An empty point and text hide it in the listener.
    if (!FConnectCaptionVisible) return;
    FConnectCaptionVisible = false;
    Q_EMIT connectCaptionChanged(QPoint(), QString());
}

// ---------------------------------------------------------------------------------------------------
// Sizing frame

QRect TDesignerCanvas::SizingFrame() const {
    const TDesignPage& page = ActivePage();
    // The frame exists only for exactly one selected box, outside Connect mode and outside a drag.
    // Otherwise it is a null rectangle.
    if (page.SelCount() != 1 || FMode == TDesignMode::Connect || Dragging()) return QRect();
    const TDesignObject* object = page.GetSelectedObject();
    if (!IsBox(object)) return QRect();
    const QRect bounds = object->BoundsRect();
    const QPoint tl = PageToClient(bounds.topLeft());
    const QPoint br = PageToClient(QPoint(Right(bounds), Bottom(bounds)));
    // The box's page bounds are converted to client coordinates and widened by 3 pixels on every
    // side.
    return FromEdges(tl.x(), tl.y(), br.x(), br.y())
        .adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
}

TSizeMode TDesignerCanvas::SizeHandleAt(QPoint P) const {
    // During sizing, the frame being dragged is tested rather than the box's frame.
    const QRect frame = FSizing != TSizeMode::None ? FSizingRect : SizingFrame();
    if (frame.isNull() || !PtInRect(frame, P)) return TSizeMode::None;
    const int x = P.x() - frame.left(), y = P.y() - frame.top();
    const int w = frame.width(), h = frame.height();
    const auto in = [&](int L, int T) { return x >= L && x < L + kHandle && y >= T && y < T + kHandle; };
    // In the order the frame tests them.
    const std::pair<TSizeMode, QPoint> handles[] = {
        {TSizeMode::LeftTop, {0, 0}},
        {TSizeMode::RightBottom, {w - kHandle, h - kHandle}},
        {TSizeMode::LeftMiddle, {0, h / 2 - kFrameMargin}},
        {TSizeMode::RightMiddle, {w - kHandle, h / 2 - kFrameMargin}},
        {TSizeMode::RightTop, {w - kHandle, 0}},
        {TSizeMode::LeftBottom, {0, h - kHandle}},
        {TSizeMode::UpperMiddle, {w / 2 - kFrameMargin, 0}},
        {TSizeMode::LowerMiddle, {w / 2 - kFrameMargin, h - kHandle}},
    };
    // On a small frame the handles overlap, and the first one in the list wins. For example, on a
    // 100 by 60 frame the right-bottom handle starts at (94, 54) and the left-middle one at (0,
    // 27).
    for (const auto& [mode, at] : handles)
        if (in(at.x(), at.y())) return mode;
    return TSizeMode::None;
}

void TDesignerCanvas::ResizeBy(TSizeMode Mode, QPoint P) {
    QRect& r = FSizingRect;
    // Only the edges that belong to the handle follow the mouse; a corner moves two edges.
    const bool left =
        Mode == TSizeMode::LeftTop || Mode == TSizeMode::LeftMiddle || Mode == TSizeMode::LeftBottom;
    const bool right =
        Mode == TSizeMode::RightTop || Mode == TSizeMode::RightMiddle || Mode == TSizeMode::RightBottom;
    const bool top =
        Mode == TSizeMode::LeftTop || Mode == TSizeMode::RightTop || Mode == TSizeMode::UpperMiddle;
    const bool bottom =
        Mode == TSizeMode::LeftBottom || Mode == TSizeMode::RightBottom || Mode == TSizeMode::LowerMiddle;
    // An edge may be dragged past the opposite one. ApplySizing normalises the result.
    if (left) r.setLeft(P.x());
    if (right) r.setRight(P.x());
    if (top) r.setTop(P.y());
    if (bottom) r.setBottom(P.y());
    Q_EMIT repaintRequested();
}

// The frame's new bounds become the box's: position snapped down to the grid when asked, size
// unzoomed; one undo step.
void TDesignerCanvas::ApplySizing() {
    FSizing = TSizeMode::None;
    auto* box = dynamic_cast<TBoxObject*>(Current());
    // Both rectangles have the frame margin taken off. With no box, no frame or no change, nothing
    // is recorded.
    const QRect reference = SizingFrame().adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin);
    const QRect result =
        FSizingRect.normalized().adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin);
    if (!box || reference.isNull() || result == reference) {
        Q_EMIT repaintRequested();
        return;
    }
    TDocumentEdit edit(FDocument, QStringLiteral("Resize"), TEditScope::Objects);
    FDocument.WillMove({box});
    // Edges and sizes are set only where they changed. The top-left snaps to the grid when asked.
    const QPoint at = ClientToPage(result.topLeft(), FSettings.SnapToGrid);
    // ZoomFact is a percentage. For example, at 200 a frame 300 pixels wide makes the box 150
    // wide.
    const double z = ZoomFact() / 100.0;
    if (result.left() != reference.left()) box->SetLeft(at.x());
    if (result.top() != reference.top()) box->SetTop(at.y());
    if (result.width() != reference.width()) box->SetWidth(int(std::trunc(result.width() / z)));
    if (result.height() != reference.height()) box->SetHeight(int(std::trunc(result.height() / z)));
    // The box is measured and resized, then lines are rerouted around it, all within the same undo
    // step.
    box->CalcBounds(FMeasurer);
    box->DoResize();
    RouteLinesAroundBoxes(ActivePage(), {box});
    edit.Commit();
    RecalcPage();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// Hint

void TDesignerCanvas::UpdateHint(QPoint P) {
    // Below the zoom index set by ObjectHintThreshold no hints are shown.
    if (FZoomIndex < FSettings.ObjectHintThreshold) {
        Q_EMIT hintHidden();
        return;
    }
    const QPoint relative = P - FPageRect.topLeft();
    const TDesignObjectList& objects = ActivePage().ObjectList();
    // The list is searched from the top object down, looking only at objects at level 1. The first
    // one hit decides the result.
    for (int i = objects.Count() - 1; i >= 0; --i) {
        const TDesignObject* object = objects.Item(i);
        if (object->Level() != 1 || !ViewOf(*object).Clicked(*object, relative.x(), relative.y(), ZoomFact()))
            continue;
        // The current object, or one without a hint, hides the hint rather than letting an object
        // below show one.
        if (object == Current() || object->DesignerHint().isEmpty()) break;
        QString parent, child;
        // A line's hint also names the boxes at its two ends.
        if (const auto* connector = dynamic_cast<const TDbConnector*>(object)) {
            if (const TBoxObject* source = connector->Source()) parent = source->GetName();
            if (const TBoxObject* target = connector->Target()) child = target->GetName();
        }
        Q_EMIT hintRequested(P + QPoint(10, 20), object->TypeName(), object->DesignerHint(), parent, child);
        return;
    }
    Q_EMIT hintHidden();
}
