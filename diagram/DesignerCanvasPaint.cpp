// The canvas: painting the page into the back buffer, and the overlay painted over it on every paint
// (selection, foreign-key highlight, move images, marking, sizing frame).
#include "DbDesigner.h"
#include "DbRelationLine.h"
#include "DbTableBox.h"
#include "DesignPage.h"
#include "DesignerCanvas.h"
#include "ObjectView.h"
#include "Render.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

using namespace ERGeometry;

namespace {

// Paints the diagram canvas in two layers: a cached back buffer holding the surround, the page
// with its shadow and border, and the page objects, plus an overlay redrawn on top on every paint.
// PaintTo rebuilds the buffer only when FInvalidated is set or the buffer no longer matches the
// client size and device pixel ratio, then blits it and paints the overlay. PaintObjects draws
// level 0 objects, then the grid, then level 1 objects, then printer page boundaries, so the grid
// sits between the two levels. The overlay shows drag outlines while dragging, or else selection
// marks and foreign-key highlights, followed by the sizing frame and the marking rectangle or
// rubber line.
const QColor kSurround(203, 208, 212);
const QColor kPageBorder(169, 176, 184);

// The page's shadow fades from the border colour to the surrounding colour over trunc(80 * zoom / 100)
// pixels.
void PaintPageShadow(QPainter& Painter, const QRect& Page, double ZoomFact) {
    const int n = Render::Zoomed(80, ZoomFact);
    QRect r = Page;
    // Each ring grows one pixel outward. Ring 0 has the border colour and ring n the surround
    // colour; at 100 % zoom that is 81 rings over 80 steps.
    for (int i = 0; i <= n; ++i) {
        r.adjust(-1, -1, 1, 1);
        // The n > 0 test avoids dividing by zero when the zoom is so small that the shadow is zero
        // pixels wide.
        const auto mix = [&](int dark, int light) { return n > 0 ? dark + i * (light - dark) / n : dark; };
        Painter.setPen(QColor(mix(kPageBorder.red(), kSurround.red()),
                              mix(kPageBorder.green(), kSurround.green()),
                              mix(kPageBorder.blue(), kSurround.blue())));
        // A 1-pixel pen draws one pixel past the rect's right and bottom, so shrinking by one
        // makes the outline match r exactly.
        Painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// Dots on the grid points of the visible part of the page, in the page colour's opposite.
void PaintGrid(QPainter& Painter, const TDesignPage& Page, const TCanvasInfo& Info,
               const TCanvasSettings& S) {
    const int gx = Render::Zoomed(S.GridSizeX, Info.ZoomFact),
              gy = Render::Zoomed(S.GridSizeY, Info.ZoomFact);
    // Grids whose zoomed spacing is 5 pixels or less would make the dots merge, so none are drawn.
    if (gx <= 5 || gy <= 5) return;
    const QColor page = Render::ToQColor(Page.PageColor());
    // Each channel becomes its opposite extreme, so a white page (255,255,255) gets black dots.
    const auto flip = [](int channel) { return channel <= 128 ? 255 : 0; };
    const QRect device = Info.ToDevice(QRect(0, 0, Page.PageWidth(), Page.PageHeight()));
    const QRect visible = Info.ClipRect.isNull() ? device : device.intersected(Info.ClipRect);
    if (visible.isEmpty()) return;
    const double z = Info.ZoomFact / 100.0;
    // The visible area's top-left is converted back to page units. It is then rounded down to a
    // grid multiple, so with GridSizeX 10 a page x of 37 starts the dots at 30.
    int x0 = int((visible.left() - Info.OffsetX) / z), y0 = int((visible.top() - Info.OffsetY) / z);
    x0 -= x0 % S.GridSizeX;
    y0 -= y0 % S.GridSizeY;
    QPolygon dots;
    for (int y = y0;; y += S.GridSizeY) {
        const int dy = Info.OffsetY + Render::Zoomed(y, Info.ZoomFact);
        if (dy >= visible.top() + visible.height()) break;
        // Rows above the visible area are skipped but not counted as the end, because rounding may
        // start one row early.
        if (dy < visible.top()) continue;
        for (int x = x0;; x += S.GridSizeX) {
            const int dx = Info.OffsetX + Render::Zoomed(x, Info.ZoomFact);
            if (dx >= visible.left() + visible.width()) break;
            if (dx >= visible.left()) dots << QPoint(dx, dy);
        }
    }
    Painter.setPen(QColor(flip(page.red()), flip(page.green()), flip(page.blue())));
    Painter.drawPoints(dots);
}

// Dotted lines where the printer's pages end.
void PaintPrinterPages(QPainter& Painter, const TDesignPage& Page, const TCanvasInfo& Info,
                       const TCanvasSettings& S) {
    if (S.PrintableSize.isEmpty()) return;
    const int w = int(Render::Zoomed(S.PrintableSize.width(), Info.ZoomFact) * Page.PrintScale());
    const int h = int(Render::Zoomed(S.PrintableSize.height(), Info.ZoomFact) * Page.PrintScale());
    if (w <= 0 || h <= 0) return;
    const QRect device = Info.ToDevice(QRect(0, 0, Page.PageWidth(), Page.PageHeight()));
    Painter.save();
    // XOR drawing keeps the dotted lines visible on any page colour. save/restore keeps this
    // raster mode from leaking into later painting.
    Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    Painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    // Lines start one printable width in from the page's left edge, so no line is drawn on the
    // edge itself.
    for (int x = device.left() + w; x < device.left() + device.width(); x += w)
        Painter.drawLine(x, device.top(), x, device.top() + device.height());
    for (int y = device.top() + h; y < device.top() + device.height(); y += h)
        Painter.drawLine(device.left(), y, device.left() + device.width(), y);
    Painter.restore();
}

void PaintLevel(QPainter& Painter, const TDesignObjectList& Objects, int Level, const TCanvasInfo& Info) {
    for (int i = 0; i < Objects.Count(); ++i)
        if (Objects.Item(i)->Level() == Level) Objects.Item(i)->Draw(Painter, Info);
}

} // namespace

void TDesignerCanvas::PaintObjects(QPainter& Painter, const TDesignPage& Page, const TCanvasInfo& Info,
                                   const TCanvasSettings* Settings) {
    // While a drag is under way the page shows its static copies; the moving ones follow as outlines.
    const TDesignObjectList* statics = Page.StaticObjectList();
    // The static copies are used only for screen painting. Other targets get the real object list.
    const TDesignObjectList& objects = statics && (Info.PaintFlags & pfScreen) ? *statics : Page.ObjectList();
    PaintLevel(Painter, objects, 0, Info);
    if (Settings && (Info.PaintFlags & pfGrid)) PaintGrid(Painter, Page, Info, *Settings);
    PaintLevel(Painter, objects, 1, Info);
    if (Settings && Settings->PagePreview && (Info.PaintFlags & pfScreen))
        PaintPrinterPages(Painter, Page, Info, *Settings);
}

void TDesignerCanvas::RenderBackBuffer() {
    TDesignPage& page = ActivePage();
    // The zoom-to-fit request is cleared before it is handled, so it runs once. The update object
    // lives only for that call.
    if (page.ZoomToFit) {
        page.ZoomToFit = false;
        TDesignerUpdate update(FDocument, false);
        ZoomToFit();
    }
    FInvalidated = false;
    // The buffer is reallocated only when the client size or pixel ratio has changed. Otherwise it
    // is reused and refilled.
    if (!BackBufferFits()) {
        FBackBuffer = QImage(FClientSize * FDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        FBackBuffer.setDevicePixelRatio(FDevicePixelRatio);
    }
    FBackBuffer.fill(kSurround);
    QPainter painter(&FBackBuffer);
    PaintPageShadow(painter, FPageRect, ZoomFact());
    painter.setPen(kPageBorder);
    painter.setBrush(Render::ToQColor(page.PageColor()));
    // Growing only the left and top edges by one lets the pen's extra right and bottom pixel
    // complete a border that lies just outside FPageRect on all four sides.
    painter.drawRect(FPageRect.adjusted(-1, -1, 0, 0));
    const TCanvasInfo info = PageInfo(FSettings.DisplayGrid ? pfScreen | pfGrid : unsigned(pfScreen));
    PaintObjects(painter, page, info, &FSettings);
}

void TDesignerCanvas::PaintTo(QPainter& Painter) {
    if (FInvalidated || !BackBufferFits()) RenderBackBuffer();
    Painter.drawImage(0, 0, FBackBuffer);
    PaintOverlay(Painter);
}

bool TDesignerCanvas::BackBufferFits() const {
    // Both the device-independent size and the pixel ratio must match. Moving the window to a
    // screen with another ratio therefore forces a new buffer.
    return FBackBuffer.deviceIndependentSize().toSize() == FClientSize &&
           qFuzzyCompare(FBackBuffer.devicePixelRatio(), FDevicePixelRatio);
}

// Renders the full canvas, including the overlay, into a fresh image of the client size.
QImage TDesignerCanvas::Picture() {
    QImage picture(FClientSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    PaintTo(painter);
    return picture;
}

// The relationship's key columns highlighted in its parent and child tables.
void TDesignerCanvas::HighlightForeignKeys(QPainter& Painter, const TCanvasInfo& Info) {
    const auto* relation = dynamic_cast<const TDbRelation*>(Current());
    const TRelationshipData* data = relation ? relation->RelationshipData() : nullptr;
    if (!data) return;
    auto* parent = dynamic_cast<TDbTable*>(relation->Source());
    auto* child = dynamic_cast<TDbTable*>(relation->Target());
    QStringList parentNames = data->SourceColumns();
    // In a self-referencing relationship parent and child are the same table, so both column lists
    // are highlighted in one call and the child call below is skipped.
    if (parent && parent == child) parentNames << data->TargetColumns();
    if (parent) parent->HighlightKeys(Painter, Info, parentNames);
    if (child && child != parent) child->HighlightKeys(Painter, Info, data->TargetColumns());
}

void TDesignerCanvas::PaintOverlay(QPainter& Painter) {
    TDesignPage& page = ActivePage();
    const TCanvasInfo info = PageInfo(pfScreen);
    if (Dragging()) {
        PaintDragImages(Painter, info);
    } else if (page.SelCount() > 0) {
        // Key highlighting is done only when exactly one relationship is selected and current. It
        // is painted before the selection marks so they stay on top.
        if (FSettings.FKHighlight && page.SelCount() == 1 && Current() &&
            Current()->ObjectType() == TDesignObjectType::dotRelationship)
            HighlightForeignKeys(Painter, info);
        for (const TDesignObject* object : page.Selected())
            ViewOf(*object).SelectDraw(*object, Painter, info);
    }
    // While a resize is under way the live FSizingRect is shown. Otherwise SizingFrame supplies
    // the frame, and a null rect means no frame.
    const QRect frame = FSizing != TSizeMode::None ? FSizingRect : SizingFrame();
    if (!frame.isNull()) {
        Painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(frame.adjusted(0, 0, -1, -1));
        // r and b are the last pixel column and row inside the frame. For a frame at (10,10) sized
        // 21×11, r is 30, b is 20, and the mid handles sit at x 20 and y 15.
        const int l = frame.left(), t = frame.top(), r = frame.left() + frame.width() - 1,
                  b = frame.top() + frame.height() - 1;
        // Eight handles are drawn: the four corners and the midpoint of each side.
        for (const QPoint p :
             {QPoint(l, t), QPoint(l, (t + b) / 2), QPoint(l, b), QPoint(r, t), QPoint(r, (t + b) / 2),
              QPoint(r, b), QPoint((l + r) / 2, t), QPoint((l + r) / 2, b)})
            Render::DrawHandle(Painter, p, Qt::white);
    }
    PaintMarking(Painter);
}

// The dragged objects as outlines, with their lines as they follow; a line that the drop would route
// round boxes is shown on its new route instead.
void TDesignerCanvas::PaintDragImages(QPainter& Painter, const TCanvasInfo& Info) const {
    const auto drawRoute = [&](const std::vector<QPoint>& Route) {
        QPolygon line;
        for (const QPoint& p : Route)
            line << Info.ToDevice(p);
        Painter.setPen(QPen(Qt::black, 2));
        Painter.drawPolyline(line);
    };
    const auto newRoute = [this](const TDesignObject* Line) -> const std::vector<QPoint>* {
        // Looks up a line's rerouted path among FDragRoutes. A null result means the line simply
        // follows the dragged box.
        for (const auto& [line, route] : FDragRoutes)
            if (line == Line) return &route;
        return nullptr;
    };
    for (const TDesignObject* object : ActivePage().Selected()) {
        const auto* box = dynamic_cast<const TBoxObject*>(object);
        // Objects that are not boxes draw their own move image through their view.
        if (!box) {
            ViewOf(*object).DrawMoveImage(*object, Painter, Info, Controller());
            continue;
        }
        // Boxes outside the visible area are skipped along with all their lines.
        if (!Info.Visible(box->ZoomedBounds(Info))) continue;
        DrawBoxOutline(*box, Painter, Info);
        for (const TDesignObject* relation : box->GetRelations(TGetRelationshipType::grPAGE))
            if (!newRoute(relation)) ViewOf(*relation).DrawMoveImage(*relation, Painter, Info, Controller());
    }
    // Every rerouted line is drawn as a 2-pixel black polyline in device coordinates, after all
    // outlines.
    for (const auto& [line, route] : FDragRoutes)
        drawRoute(route);
}

void TDesignerCanvas::PaintMarking(QPainter& Painter) const {
    if (!FMarking) return;
    const QColor page = Render::ToQColor(ActivePage().PageColor());
    if (FMode == TDesignMode::BezierLine) {
        // In bezier-line mode the marking is a rubber line from the mouse-down point. Nothing is
        // drawn until an end point exists.
        if (!FRubberEnd) return;
        Painter.setPen(QPen(page.darker(150), 2));
        Painter.drawLine(FMousePointDown, *FRubberEnd);
        return;
    }
    // Normalizing handles drags made up or to the left. Clamping the left and top to zero keeps
    // the rectangle from extending past the canvas's top-left corner.
    QRect r = FRegion.normalized();
    r.setLeft(std::max(0, r.left()));
    r.setTop(std::max(0, r.top()));
    QColor fill = page.darker(125);
    fill.setAlpha(102); // 40 % of the darkened page colour over 60 % of the picture
    Painter.fillRect(r, fill);
    Painter.setPen(page.darker(160));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(r.adjusted(0, 0, -1, -1));
}
