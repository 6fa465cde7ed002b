// The canvas: construction, the view (zoom steps, page placement, scrolling, coordinates).
#include "DesignerCanvas.h"

#include "DbDesigner.h"
#include "DesignPage.h"
#include "DocumentEdit.h"
#include "Render.h"
#include "foundation/UnitConfig.h"

#include <algorithm>
#include <cmath>

using namespace ERGeometry;

TCanvasSettings TCanvasSettings::FromConfig(const TConfigValues& Config) {
    TCanvasSettings s;
    // A grid of 0 or less would divide by zero when snapping.
    s.GridSizeX = std::max(1, Config.GridSizeX);
    s.GridSizeY = std::max(1, Config.GridSizeY);
    s.DisplayGrid = Config.DisplayGrid;
    s.SnapToGrid = Config.SnapToGrid;
    s.FKHighlight = Config.FKHighlight;
    s.SelectGroupboxObjects = Config.SelectGroupboxObjects;
    s.ShiftMouseScroll = Config.ShiftMouseScroll;
    s.PagePreview = Config.PagePreview;
    s.ObjectHintThreshold = Config.ObjectHintThreshold;
    s.AutoLayoutOnPageCompletion = Config.AutoLayoutOnPageCompletion;
    s.AutoLayout = Config.AutoLayout;
    s.AutoLayoutOffset = Config.AutoLayoutOffset;
    s.RouteAroundBoxes = Config.RouteAroundBoxes;
    s.MouseWheel = Config.MouseWheel == 1 ? TMouseWheelStyle::Scroll : TMouseWheelStyle::Zoom;
    return s;
}

// Registers this canvas's measurer with the document, which lets RecalcPage take the document's
// own measuring path. It then hooks the document's signals and places the active page. The
// BoxesResized callback captures this, which is why the destructor clears it.
TDesignerCanvas::TDesignerCanvas(TDbDesigner& ADocument, const TTextMeasurer& AMeasurer)
    : FDocument(ADocument), FMeasurer(AMeasurer) {
    FDocument.SetMeasurer(&FMeasurer);
    // A full render follows every change the document reports.
    connect(&FDocument, &TDesignerControl::invalidated, this, &TDesignerCanvas::Invalidate);
    connect(&FDocument, &TDesignerControl::changed, this, [this] {
        // A commit or a load has measured the page already; an undo has not.
        if (FDocument.BoundsCurrent(ActivePage()))
            RecalcPageSize();
        else
            RecalcPage();
        Invalidate();
    });
    connect(&FDocument, &TDesignerControl::selectionChanged, this, &TDesignerCanvas::selectionChanged);
    // After boxes change size, their lines are routed again before the document fits the page.
    FDocument.BoxesResized = [this](TDesignPage& Page, const std::vector<TDesignObject*>& Resized) {
        RouteLinesAroundBoxes(Page, Resized);
        FDocument.FitPage(Page);
    };
    RecalcPage();
}

TDesignerCanvas::~TDesignerCanvas() {
    // The callback holds this; clearing it keeps the document from calling into a canvas that no
    // longer exists.
    FDocument.BoxesResized = nullptr;
    // An unfinished drag puts the document back.
    FDragEdit.reset();
}

TDesignPage& TDesignerCanvas::ActivePage() const {
    return *FDocument.ActivePage();
}

TCanvasController& TDesignerCanvas::Controller() const {
    return FDocument.DesignPages()->Controller();
}

// The clamp is repeated here because settings may arrive without FromConfig, and ClientToPage
// takes the grid size as a divisor.
void TDesignerCanvas::SetSettings(const TCanvasSettings& Value) {
    FSettings = Value;
    FSettings.GridSizeX = std::max(1, FSettings.GridSizeX);
    FSettings.GridSizeY = std::max(1, FSettings.GridSizeY);
    Invalidate();
}

void TDesignerCanvas::Invalidate() {
    FInvalidated = true;
    Q_EMIT repaintRequested();
}

// ---------------------------------------------------------------------------------------------------
// View

void TDesignerCanvas::SetClientSize(QSize Size) {
    // A zero or negative size becomes 1 x 1, so the placement and scroll arithmetic always has a
    // client area.
    FClientSize = Size.expandedTo(QSize(1, 1));
    NormalizePageRect();
    Invalidate();
}

void TDesignerCanvas::SetDevicePixelRatio(qreal Ratio) {
    // The ratio is clamped to the range 1 to 8. An unchanged ratio returns early, which avoids a
    // needless full re-render.
    Ratio = std::clamp(Ratio, 1.0, 8.0);
    if (qFuzzyCompare(Ratio, FDevicePixelRatio)) return;
    FDevicePixelRatio = Ratio;
    Invalidate();
}

// Removes the page offset, divides by the zoom percentage over 100 and truncates. At 50 % with the
// page left at -70, client x 130 gives (130 + 70) / 0.5 = 400. With a grid of 20, a result of 410
// snaps to 400.
QPoint TDesignerCanvas::ClientToPage(QPoint P, bool Snap) const {
    const double z = ZoomFact() / 100.0;
    int x = int(std::trunc((P.x() - FPageRect.left()) / z));
    int y = int(std::trunc((P.y() - FPageRect.top()) / z));
    if (Snap) {
        x -= x % FSettings.GridSizeX;
        y -= y % FSettings.GridSizeY;
    }
    return QPoint(x, y);
}

QPoint TDesignerCanvas::PageToClient(QPoint P) const {
    return QPoint(FPageRect.left() + Render::Zoomed(P.x(), ZoomFact()),
                  FPageRect.top() + Render::Zoomed(P.y(), ZoomFact()));
}

// The page rectangle is first cut to the client area, so margins around a centred page are not
// counted. The far corner is one past the last pixel, so the last visible row and column are
// included.
QRect TDesignerCanvas::GetViewPort() const {
    const QRect visible = FPageRect.intersected(QRect(QPoint(0, 0), FClientSize));
    const QPoint tl = ClientToPage(visible.topLeft());
    const QPoint br =
        ClientToPage(QPoint(visible.left() + visible.width(), visible.top() + visible.height()));
    return FromEdges(tl.x(), tl.y(), br.x(), br.y());
}

// A page narrower than the client area is centred; a wider one may not leave a gap at either edge.
void TDesignerCanvas::NormalizePageRect() {
    const TDesignPage& page = ActivePage();
    const int w = Render::Zoomed(page.PageWidth(), ZoomFact());
    const int h = Render::Zoomed(page.PageHeight(), ZoomFact());
    int left = FPageRect.left(), top = FPageRect.top();
    // A worked case for a page longer than the client area, with client 800 and length 1200. A
    // start of -500 ends at 700, leaving a gap, so the start becomes -400. A start of 10 becomes
    // 0. A page of 600 gets a start of 100.
    const auto place = [](int& Start, int Length, int Client) {
        if (Client < Length) {
            if (Start + Length < Client) Start = Client - Length;
            if (Start > 0) Start = 0;
        } else {
            Start = (Client - Length) / 2;
        }
    };
    place(left, w, FClientSize.width());
    place(top, h, FClientSize.height());
    FPageRect = QRect(left, top, w, h);
}

// The range is how far the page extends past the client area. A smaller page is centred and
// reports -1.
int TDesignerCanvas::HorzScrollRange() const {
    return FPageRect.width() >= FClientSize.width() ? FPageRect.width() - FClientSize.width() : -1;
}

int TDesignerCanvas::VertScrollRange() const {
    return FPageRect.height() >= FClientSize.height() ? FPageRect.height() - FClientSize.height() : -1;
}

// The page moves opposite to the scroll. NormalizePageRect then stops it at the edges, so
// scrolling past the end goes only as far as the page allows. The hint is hidden because objects
// have moved under it.
void TDesignerCanvas::ScrollBy(int DX, int DY) {
    FPageRect.translate(-DX, -DY);
    NormalizePageRect();
    Q_EMIT hintHidden();
    Q_EMIT scrollChanged();
    Invalidate();
}

void TDesignerCanvas::SetScrollPosition(QPoint P) {
    ScrollBy(P.x() + FPageRect.left(), P.y() + FPageRect.top());
}

// Scrolls by the distance between the point's client position and the client centre.
void TDesignerCanvas::MoveToOrigin(int X, int Y) {
    const QPoint at = PageToClient(QPoint(X, Y));
    ScrollBy(at.x() - FClientSize.width() / 2, at.y() - FClientSize.height() / 2);
}

// The selected objects' bounds; with no selection the part of the diagram in view, so that the empty
// rest of a page shown whole does not become the centre; the visible page when no object is in view.
QRect TDesignerCanvas::ZoomRect() const {
    const TDesignPage& page = ActivePage();
    if (page.SelCount() > 0) return page.GetSelectedOrigin();
    const QRect view = GetViewPort();
    const QRect shown = view.intersected(page.GetObjectOrigin());
    return shown.isEmpty() ? view : shown;
}

// Sizes the page at the new step and moves it so the zoomed Keep rectangle is centred in the
// client area. Normalizing may shift it back from an edge. The resulting scroll position and step
// are stored on the page.
void TDesignerCanvas::ApplyZoom(int Index, const QRect& Keep) {
    FZoomIndex = Index;
    const TDesignPage& page = ActivePage();
    const double z = ZoomFact();
    FPageRect.setSize(QSize(Render::Zoomed(page.PageWidth(), z), Render::Zoomed(page.PageHeight(), z)));
    const int w = Render::Zoomed(Keep.width(), z), h = Render::Zoomed(Keep.height(), z);
    FPageRect.moveTo((FClientSize.width() - w) / 2 - Render::Zoomed(Keep.left(), z),
                     (FClientSize.height() - h) / 2 - Render::Zoomed(Keep.top(), z));
    NormalizePageRect();
    ActivePage().StoreViewInfo(-FPageRect.left(), -FPageRect.top(), FZoomIndex);
    Q_EMIT zoomChanged(FZoomIndex);
    Q_EMIT scrollChanged();
    Invalidate();
}

// The page point under At is taken at the old zoom, without rounding. FZoomIndex must change
// before ZoomFact is read again. The size is left to NormalizePageRect, which recomputes it from
// the page. At 100 %, At x 400 with left -200 gives page x 600; at 200 % the left becomes 400 -
// 1200 = -800.
void TDesignerCanvas::ApplyZoomAt(int Index, QPoint At) {
    const double before = ZoomFact() / 100.0;
    const QPointF page((At.x() - FPageRect.left()) / before, (At.y() - FPageRect.top()) / before);
    FZoomIndex = Index;
    const double z = ZoomFact() / 100.0;
    FPageRect.moveTo(At.x() - int(std::lround(page.x() * z)), At.y() - int(std::lround(page.y() * z)));
    NormalizePageRect();
    ActivePage().StoreViewInfo(-FPageRect.left(), -FPageRect.top(), FZoomIndex);
    Q_EMIT zoomChanged(FZoomIndex);
    Q_EMIT scrollChanged();
    Invalidate();
}

// Out-of-range values are clamped, so ZoomIn at 300 % does nothing. ZoomRect is read before the
// index changes, so the view being kept is the current one.
void TDesignerCanvas::SetZoomIndex(int Value) {
    Value = std::clamp(Value, 0, int(ZoomSteps.size()) - 1);
    if (Value == FZoomIndex) return;
    ApplyZoom(Value, ZoomRect());
}

void TDesignerCanvas::ZoomToRect(const QRect& R, bool Decode) {
    QRect r = R;
    if (Decode) {
        const QPoint tl = ClientToPage(R.topLeft());
        const QPoint br = ClientToPage(QPoint(Right(R), Bottom(R)));
        r = FromEdges(tl.x(), tl.y(), br.x(), br.y());
    }
    // The steps run from largest to smallest, so the first step that fits is the largest. If R
    // fits at no step, even 10 %, the view is left unchanged.
    for (int i = 0; i < int(ZoomSteps.size()); ++i)
        if (Render::Zoomed(r.width(), ZoomSteps[size_t(i)]) <= FClientSize.width() &&
            Render::Zoomed(r.height(), ZoomSteps[size_t(i)]) <= FClientSize.height()) {
            ApplyZoom(i, r);
            return;
        }
}

// Never above 100 %: a page with one small table is shown at its natural size.
void TDesignerCanvas::ZoomToFit() {
    const TDesignPage& page = ActivePage();
    // A page with no objects goes to 100 % and keeps the current view centred.
    if (page.ObjectList().Count() == 0) {
        ApplyZoom(DefaultZoomIndex, GetViewPort());
        return;
    }
    const QRect origin = page.GetObjectOrigin();
    ZoomToRect(origin, false);
    // An index below DefaultZoomIndex means above 100 %. Index 0 (300 %) would therefore be
    // brought back to 100 %, still centred on the objects.
    if (FZoomIndex < DefaultZoomIndex) ApplyZoom(DefaultZoomIndex, origin);
}

// Bounds of every object and the page size after the page's content changed.
void TDesignerCanvas::RecalcPage() {
    // When the document holds this canvas's measurer, measuring through it lets BoundsCurrent
    // report the page as measured. Otherwise the bounds are set on the page directly.
    if (FDocument.Measurer() == &FMeasurer)
        FDocument.MeasurePageNow(ActivePage()); // the document then knows the page is measured
    else
        ActivePage().InitObjectBounds(FMeasurer);
    RecalcPageSize();
}

void TDesignerCanvas::RecalcPageSize() {
    ActivePage().CalcPageSize();
    NormalizePageRect();
}

// A snapshot of the view for painting. The offsets are the page's client position, and clipping
// covers the whole client area.
TCanvasInfo TDesignerCanvas::PageInfo(unsigned PaintFlags) const {
    const TDesignPage& page = ActivePage();
    TCanvasInfo info;
    info.OffsetX = FPageRect.left();
    info.OffsetY = FPageRect.top();
    info.ZoomFact = ZoomFact();
    info.SelCount = page.SelCount();
    info.ObjectShadow = page.ObjectShadow();
    info.ObjectShadowColor = page.ObjectShadowColor();
    info.PaintFlags = PaintFlags;
    info.ClipRect = QRect(QPoint(0, 0), FClientSize);
    info.Satellite = FMode == TDesignMode::Satellite;
    return info;
}
