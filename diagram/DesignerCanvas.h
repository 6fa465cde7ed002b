// The canvas of a document window, without the window: one page of the document shown at a zoom step
// in a client area, the tools of the mouse and the keyboard, the sizing frame, the page commands
// (align, resize, layout, delete, related tables, pages, bookmarks), and the painting of the page into
// a back buffer with the selection overlay over it. A widget forwards its events here and paints what
// PaintTo gives; tests drive it the same way. It changes the document only through TDocumentEdit and
// keeps its interaction state in the document's TCanvasController. The window owns it.
#pragma once

#include "CanvasController.h"
#include "ERObject.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <memory>
#include <optional>

class QPainter;
class TBoxObject;
class TDbConnector;
class TDbDesigner;
class TDbTable;
class TDesignPage;
class TDocumentEdit;
class TStyleSchemas;
class TTextMeasurer;
struct TConfigValues;

// The tool in use.
enum class TDesignMode {
    Browse = 0,
    Zoom = 1,
    Panning = 2,
    Table = 3,
    Connect = 4,
    Note = 5,
    Stamp = 6,
    GroupBox = 7,
    View = 8,
    Image = 9,
    RoutineGroup = 10,
    BezierLine = 11,
    Shape = 12,
    Satellite = 13,
};

enum class TMouseWheelStyle { Zoom = 0, Scroll = 1 };

// The handle of the sizing frame under the mouse.
enum class TSizeMode {
    LeftTop,
    LeftMiddle,
    LeftBottom,
    RightTop,
    RightMiddle,
    RightBottom,
    UpperMiddle,
    LowerMiddle,
    None
};

// The mouse cursor the canvas wants at a point.
enum class TCanvasCursor {
    Arrow,
    Insert,
    Zoom,
    Pan,
    Satellite,
    SizeDiagonal,
    SizeAntiDiagonal,
    SizeHorizontal,
    SizeVertical
};

// The configuration's canvas settings (grid sizes are at least 1).
struct TCanvasSettings {
    int GridSizeX = 20;
    int GridSizeY = 20;
    bool DisplayGrid = true;
    bool SnapToGrid = true;
    bool FKHighlight = true;
    bool SelectGroupboxObjects = false;
    bool ShiftMouseScroll = true;
    bool PagePreview = false;
    int ObjectHintThreshold = 3;
    bool AutoLayoutOnPageCompletion = true;
    int AutoLayout = 0; // the grid of boxes without relationships: 0 in columns, 1 in rows
    int AutoLayoutOffset = 100;
    bool RouteAroundBoxes = true;
    TMouseWheelStyle MouseWheel = TMouseWheelStyle::Scroll;
    QSize PrintableSize; // one printer page in screen pixels at 100 %; empty without a printer

    static TCanvasSettings FromConfig(const TConfigValues& Config);
};

class TDesignerCanvas : public QObject {
    Q_OBJECT
public:
    // Zoom steps by index: 300 % ... 10 %.
    static constexpr std::array<int, 14> ZoomSteps = {300, 200, 150, 100, 90, 80, 70,
                                                      60,  50,  40,  30,  20, 15, 10};
    static constexpr int DefaultZoomIndex = 3;
    static constexpr int ScrollStep = 200;

    TDesignerCanvas(TDbDesigner& ADocument, const TTextMeasurer& AMeasurer);
    ~TDesignerCanvas() override;

    TDbDesigner& Document() const { return FDocument; }
    TDesignPage& ActivePage() const;
    TCanvasController& Controller() const;
    const TCanvasSettings& Settings() const { return FSettings; }
    void SetSettings(const TCanvasSettings& Value);

    // --- view: the page lies at PageRect in client coordinates (left and top <= 0 when scrolled)
    void SetClientSize(QSize Size);
    QSize ClientSize() const { return FClientSize; }
    // Device pixels per client pixel of the screen shown on: the back buffer has that many, so that
    // lines and text are sharp on HiDPI screens while every coordinate stays in client pixels.
    void SetDevicePixelRatio(qreal Ratio);
    qreal DevicePixelRatio() const { return FDevicePixelRatio; }
    QRect PageRect() const { return FPageRect; }
    int ZoomIndex() const { return FZoomIndex; }
    double ZoomFact() const { return ZoomSteps[size_t(FZoomIndex)]; }
    // Keeps the selection (or else what is shown of the diagram, or of the page) centred.
    void SetZoomIndex(int Value);
    void ZoomIn() { SetZoomIndex(FZoomIndex - 1); }
    void ZoomOut() { SetZoomIndex(FZoomIndex + 1); }
    void Zoom100() { SetZoomIndex(DefaultZoomIndex); }
    void ZoomOverview() { SetZoomIndex(int(ZoomSteps.size()) - 1); }
    void ZoomToFit();
    // The largest zoom at which R fits the client area, R centred; R is in client coordinates when
    // Decode, else in page coordinates. Nothing when it fits at no step.
    void ZoomToRect(const QRect& R, bool Decode);
    // The page point under a client point (snapped down to the grid when asked).
    QPoint ClientToPage(QPoint P, bool Snap = false) const;
    QPoint PageToClient(QPoint P) const;
    // The visible part of the page, in page coordinates.
    QRect GetViewPort() const;
    void ScrollBy(int DX, int DY);
    // Scroll ranges and positions: a range of -1 hides the bar.
    int HorzScrollRange() const;
    int VertScrollRange() const;
    QPoint ScrollPosition() const { return QPoint(-FPageRect.left(), -FPageRect.top()); }
    void SetScrollPosition(QPoint P);
    // Scrolls so that page point (X, Y) is at the client's centre.
    void MoveToOrigin(int X, int Y);

    // --- the style schemas whose current format new objects take; none: each kind's default style
    TStyleSchemas* Styles() const { return FStyles; }
    void SetStyles(TStyleSchemas* Value) { FStyles = Value; }

    // --- tools
    TDesignMode Mode() const { return FMode; }
    void SetMode(TDesignMode Value);
    bool ManyToMany() const { return FManyToMany; }
    void SetManyToMany(bool Value) { FManyToMany = Value; }
    using TLineRoutes = std::vector<std::pair<TDbConnector*, std::vector<QPoint>>>;
    bool Dragging() const { return FDragEdit != nullptr; }
    std::vector<TDesignObject*> DraggedObjects() const; // the objects a drag under way moves
    // The lines a drag under way shows on the new routes its drop would give them.
    const TLineRoutes& DragRoutes() const { return FDragRoutes; }
    bool Marking() const { return FMarking; }
    TCanvasCursor CursorAt(QPoint P) const;

    // --- input, in client coordinates
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers, QPoint P);
    void MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers, QPoint P);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers, QPoint P);
    void DoubleClick(QPoint P);
    // Delta in eighths of a degree (120 a notch; touchpads send less), > 0 turned away from the user.
    // With the Scroll style the wheel scrolls (Shift sideways) and Ctrl+wheel zooms; with Zoom it always
    // zooms. A zoom keeps the page point under At (the pointer) where it is.
    void Wheel(int Delta, Qt::KeyboardModifiers Modifiers, QPoint At);
    // Whether the key was the canvas's.
    bool KeyDown(int Key, Qt::KeyboardModifiers Modifiers, bool AutoRepeat = false);
    bool KeyUp(int Key, bool AutoRepeat = false);
    void MouseLeave();
    void MouseEnter();

    // --- the sizing frame: around the one selected box, in client coordinates; null when none
    QRect SizingFrame() const;
    TSizeMode SizeHandleAt(QPoint P) const;

    // --- commands
    void SelectAll();
    void UnSelectAll();
    void SelectObject(TDesignObject* AObject, bool State);
    TDesignObject* Current() const;
    void SelectToFront();
    void SelectToBack();
    void SelectDelete(bool RemoveAll);
    void SelectResetLabels();
    // The selected Bezier lines become straight ("Straighten bezier").
    void SelectStraightenBeziers();
    // The current style schema applied to the selected objects, in selection order ("Change style").
    void SelectApplyStyle();
    // The selected objects' formats saved into the current style schema: no undo step, the document
    // unchanged. Raises EntivaError when the schemas cannot be written.
    void SelectSaveStyle();
    void AlignObjects(TAlignInfo AlignInfo);
    void ResizeObjects(TResizeInfo ResizeInfo);
    void AutoLayout();
    // Places List's objects (those on SourcePage) beside or below R, as the configuration says.
    void PositionObjects(TDesignPage& SourcePage, const std::vector<TDesignObject*>& List, const QRect& R);
    // With RouteAroundBoxes: each line of Page that runs through a box it does not join, among those joined
    // to a box of Moved or passing where one of them now lies, is routed around the boxes anew (after a
    // drag, a resize).
    void RouteLinesAroundBoxes(TDesignPage& Page, const std::vector<TDesignObject*>& Moved);
    // The lines RouteLinesAroundBoxes would route anew, with their new routes, the page left as it is; a
    // drag shows them while it goes.
    TLineRoutes RoutesAroundBoxes(const TDesignPage& Page, const std::vector<TDesignObject*>& Moved) const;
    // The labels of the lines moved, reshaped by hand or joined to a moved box, and of the lines whose
    // labels a moved box now covers, that lie over a box or another label go to a free place by their
    // line; the others stay where they are.
    void PlaceMovedLabelsApart(TDesignPage& Page, const std::vector<TDesignObject*>& Moved);
    // Moves the labels of the connectors off the boxes and off each other where they can go elsewhere.
    void PlaceLabelsApart(TDesignPage& Page, const std::vector<TDbConnector*>& Connectors);
    // After a page-completion command (Copy to Page, Add Model Objects, Add Related Tables): the
    // objects from index Before on are laid out beside Origin when the configuration asks for it, and
    // keep the places they have on the main page otherwise.
    void PlaceCopies(TDesignPage& Page, int Before, const QRect& Origin);
    // Every relationship of the tables on the main page (and, unless RelationshipsOnly, the table at
    // its other end) onto the active page, as one undo step.
    void AddRelatedObjects(const std::vector<TDesignObject*>& Tables, const QString& UndoCaption,
                           bool RelationshipsOnly);
    void AddRelatedTables();
    void AddRelationships();
    void GroupBoxAutoSelect();
    // Shows the object (switching pages where needed), selected and in view.
    void FocusObject(const TDesignObject* AObject);
    void NewPage();
    // Never the main page.
    void DeletePage();
    void SelectPage(TDesignPage* APage);
    bool BookmarkValid(int Index) const;
    void SaveBookmark(int Index);
    void RestoreBookmark(int Index);
    // Shows the active page at that zoom step with TopLeft (a page point) at the top left, as it was
    // shown in an earlier run; the page is then not zoomed to fit.
    void ShowView(int ZoomIndex, QPoint TopLeft);

    // Command availability.
    bool CanDelete() const;
    bool CanAddModelObjects() const;
    bool CanAddRelatedTables() const;

    // --- painting
    // Paints the client area: the page re-rendered into the back buffer when due, then the overlay.
    void PaintTo(QPainter& Painter);
    // The full client picture as PaintTo draws it (tests, thumbnails).
    QImage Picture();
    // Every object of Page: level 0, the grid, level 1 (and on screen the printer page lines).
    static void PaintObjects(QPainter& Painter, const TDesignPage& Page, const TCanvasInfo& Info,
                             const TCanvasSettings* Settings);
    // Asks for a full re-render at the next paint.
    void Invalidate();

Q_SIGNALS:
    // The client area must be painted again (the back buffer or only the overlay changed).
    void repaintRequested();
    void modeChanged(TDesignMode Mode);
    void zoomChanged(int ZoomIndex);
    void pageChanged();
    void scrollChanged();
    void selectionChanged();
    // A right click in browse or satellite mode, at a client point, on an object or on none.
    void popupRequested(TDesignObject* Object, QPoint ClientPos);
    void editRequested(TDesignObject* Object);
    // The object hint: shown after the window's delay at ClientPos, or hidden (empty title).
    void hintRequested(QPoint ClientPos, const QString& Title, const QString& Text, const QString& Parent,
                       const QString& Child);
    void hintHidden();
    // The caption that follows the mouse in connect mode; hidden when Text is empty.
    void connectCaptionChanged(QPoint ClientPos, const QString& Text);

private:
    struct TPick {
        std::int64_t SessionID = -1; // the table picked in connect mode, by session: it may be freed
        QPoint Click;
    };

    TCanvasInfo PageInfo(unsigned PaintFlags) const;
    void NormalizePageRect();
    void ApplyZoom(int Index, const QRect& Keep);
    // The zoom step Index with the page point under the client point At left under it.
    void ApplyZoomAt(int Index, QPoint At);
    QRect ZoomRect() const;
    void RenderBackBuffer();
    bool BackBufferFits() const;
    void PaintOverlay(QPainter& Painter);
    void PaintDragImages(QPainter& Painter, const TCanvasInfo& Info) const;
    void PaintMarking(QPainter& Painter) const;
    void HighlightForeignKeys(QPainter& Painter, const TCanvasInfo& Info);

    void SetSelection(TDesignObject* AObject, bool State, bool Repaint);
    void SelectNeighbourhood(TDesignObject* AObject);
    void StartDrag();
    void DragStep(QPoint P);
    void EndDrag(bool Commit);
    void EndMarking(Qt::KeyboardModifiers Modifiers, QPoint P);
    // The click tools (table, view, routine group, note, stamp, image) at a client point; the marking
    // tools (group box, shape) over a client region; the Bezier line from one client point to another.
    void CreateAt(QPoint P);
    void CreateFromRegion(const QRect& Region);
    void CreateBezier(QPoint From, QPoint To);
    // The object of the present tool, new in the active page inside the open edit, with the current
    // style's format.
    TDesignObject* NewToolObject();
    // Registers the new object, measures it and commits the edit.
    void PlaceNewObject(TDesignObject* AObject, TDocumentEdit& Edit);
    // After the creation: the new object selected, the tool back to browsing.
    void Created(TDesignObject* AObject);
    void PickForConnect(TDesignObject* AObject, QPoint P);
    void Connect(TBoxObject& Parent, TBoxObject& Child);
    void ResizeBy(TSizeMode Mode, QPoint P);
    void ApplySizing();
    void UpdateHint(QPoint P);
    void HideConnectCaption();
    void ResetInput();
    void PageContentsChanged();
    void RecalcPage();
    // The page's size and scroll range from bounds that are current.
    void RecalcPageSize();
    TDesignObject* ObjectOfSession(std::int64_t SessionID) const;
    QString ConnectCaption() const;

    TDbDesigner& FDocument;
    const TTextMeasurer& FMeasurer;
    TStyleSchemas* FStyles = nullptr;
    TCanvasSettings FSettings;
    QSize FClientSize{200, 200};
    qreal FDevicePixelRatio = 1.0;
    QRect FPageRect;
    int FZoomIndex = DefaultZoomIndex;
    int FWheelZoom = 0; // wheel turns not yet a whole zoom step
    TDesignMode FMode = TDesignMode::Browse;
    bool FManyToMany = false;

    // mouse state
    bool FMouseDown = false;
    Qt::MouseButton FMouseButton = Qt::NoButton;
    TDesignMode FMouseDownMode = TDesignMode::Browse;
    QPoint FMousePos;
    QPoint FMousePointDown;
    bool FMarking = false;
    QRect FRegion; // the marking, from its start to the mouse (client coordinates, not normalised)
    std::optional<QPoint> FRubberEnd;
    TMoveInfo FMoveInfo;
    std::unique_ptr<TDocumentEdit> FDragEdit; // open while a drag is under way
    TLineRoutes FDragRoutes;                  // where the drop would route lines round boxes
    TSizeMode FSizing = TSizeMode::None;
    QRect FSizingRect; // the frame while a handle is dragged
    TPick FConnect1;
    bool FConnectCaptionVisible = false;
    bool FConnectCaptionWasVisible = false;
    QPoint FHintPoint{-1, -1};

    // painting
    QImage FBackBuffer;
    bool FInvalidated = true;
};
