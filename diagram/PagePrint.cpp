/*
 * Splits a page into a grid of printer sheets and prints the chosen ones. TSheetLayout converts
 * one sheet's printable area from device pixels to page pixels at the print scale, then counts the
 * columns and rows that cover the page; SheetRect and SheetAt map between sheet numbers and page
 * areas. PrintSheets checks its input, then for each chosen sheet paints the objects shifted so
 * the sheet's corner is the origin and scaled up to device pixels, followed by the border and
 * number in unscaled device pixels. LayoutFor measures object bounds through PrintedArea, so an
 * AutoSelect after it works on current bounds.
 */
#include "PagePrint.h"

#include "DesignPage.h"
#include "DesignerCanvas.h"
#include "Render.h"
#include "foundation/Errors.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace ERGeometry;

namespace PagePrint {

namespace {

// The page number stands this many screen pixels from the sheet's top-left corner.
constexpr int kNumberOffset = 5;
constexpr int kNumberPoints = 8;

int CeilDiv(int A, int B) {
    // Rounds up: CeilDiv(2000, 768) is 3, so a partly covered last column still gets a sheet; B
    // must be positive.
    return (A + B - 1) / B;
}

// A length of page pixels on the miniature (the canvas's truncating zoom).
int Mini(int Length, double ZoomFact) {
    return Render::Zoomed(Length, ZoomFact);
}

void PaintSheet(QPainter& Painter, TDesignPage& Page, const TSheetLayout& Layout, int Sheet) {
    const QRect sheet = Layout.SheetRect(Sheet);
    const QRect area(QPoint(0, 0), sheet.size());
    Painter.save();
    const double scale = Layout.DeviceScale();
    // Scaling is left to the painter, so objects are painted at zoom 100 in page pixels; at 600
    // dpi and scale 100 each page pixel becomes 6.25 device pixels. The clip set after scaling is
    // therefore in page pixels too.
    Painter.scale(scale, scale);
    Painter.setClipRect(area);
    TCanvasInfo info;
    // Shifting by the sheet's corner brings it to the device origin: sheet 5 of a three-column
    // layout of 768×1056 sheets has its corner (768, 1056) drawn at (0, 0).
    info.OffsetX = -sheet.left();
    info.OffsetY = -sheet.top();
    info.ZoomFact = 100;
    info.ObjectShadow = Page.ObjectShadow();
    info.ObjectShadowColor = Page.ObjectShadowColor();
    info.PaintFlags = pfPrint | pfVector;
    info.ClipRect = area;
    TDesignerCanvas::PaintObjects(Painter, Page, info, nullptr);
    // Restoring drops the scale and clip, so PaintSheetExtras draws in device pixels.
    Painter.restore();
}

void PaintSheetExtras(QPainter& Painter, const QPaintDevice& Device, const TSheetLayout& Layout, int Sheet,
                      const TPrintOptions& Options) {
    // One screen pixel in device pixels, truncated and at least 1: 6 at 600 dpi.
    const int screenPixel = std::max(1, Layout.Dpi() / ScreenDpi);
    if (Options.PageBorder) {
        Painter.setPen(QPen(Qt::black, screenPixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        Painter.setBrush(Qt::NoBrush);
        // The pen is centred on the outline, so insetting by half its width keeps the whole stroke
        // inside the device area.
        const int inset = screenPixel / 2;
        Painter.drawRect(
            QRect(0, 0, Device.width(), Device.height()).adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    if (Options.PageNumbers) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(kNumberPoints);
        font.setBold(true);
        Painter.setFont(font);
        Painter.setPen(Qt::black);
        // Five screen pixels at the device's resolution: 31 device pixels at 600 dpi.
        const int at = kNumberOffset * Layout.Dpi() / ScreenDpi;
        Painter.drawText(QRect(at, at, Device.width() - at, Device.height() - at),
                         Qt::AlignLeft | Qt::AlignTop, QString::number(Sheet));
    }
}

} // namespace

int ScaleOf(double Factor) {
    // A factor of 0.755 gives 76; one that rounds to 0 or below gives 1.
    return std::max(1, int(std::lround(Factor * 100)));
}

bool CanLowerScale(int Scale) {
    return Scale > MinScale;
}

int LowerScale(int Scale) {
    // 25 lowers to 20, not 15; at or below MinScale the scale comes back unchanged.
    return CanLowerScale(Scale) ? std::max(MinScale, Scale - ScaleStep) : Scale;
}

bool CanRaiseScale(int Scale, int MaxScale) {
    // With MaxScale 200, 185 may rise (to 195) but 190 may not.
    return Scale < MaxScale - ScaleStep;
}

int RaiseScale(int Scale, int MaxScale) {
    return CanRaiseScale(Scale, MaxScale) ? Scale + ScaleStep : Scale;
}

TSheetLayout::TSheetLayout(QSize Printable, int Dpi, QSize Page, int Scale)
    : FPage(Page), FScale(std::max(1, Scale)), FDpi(Dpi) {
    // Without a resolution the sheet size stays empty and the counts stay 0, so the layout is
    // empty.
    if (FDpi <= 0) return;
    // In integers, so that a sheet is the same number of page pixels wherever it is computed.
    const auto toPage = [this](int Device) {
        // 64-bit products cannot overflow here. Example: 4800 device pixels at 600 dpi and scale
        // 100 give 4800·96·100 / 60000 = 768 page pixels; at scale 50 they give 384, so twice as
        // many sheets across.
        return int(qint64(Device) * ScreenDpi * FScale / (qint64(FDpi) * 100));
    };
    FSheet = QSize(toPage(std::max(0, Printable.width())), toPage(std::max(0, Printable.height())));
    // No printable area (or one under a page pixel) has no sheets rather than dividing by zero.
    if (FSheet.width() <= 0 || FSheet.height() <= 0 || Page.width() <= 0 || Page.height() <= 0) {
        FSheet = QSize();
        return;
    }
    // A 2000×1500 page with 768×1056 sheets takes 3 across and 2 down, 6 sheets in all.
    FAcross = CeilDiv(Page.width(), FSheet.width());
    FDown = CeilDiv(Page.height(), FSheet.height());
}

QRect TSheetLayout::SheetRect(int N) const {
    if (N < 1 || N > Count()) return {};
    // Row by row from the top left: with 3 across, sheet 5 is column 1, row 1, at (768, 1056).
    const int column = (N - 1) % FAcross;
    const int row = (N - 1) / FAcross;
    return QRect(QPoint(column * FSheet.width(), row * FSheet.height()), FSheet);
}

int TSheetLayout::SheetAt(QPoint PagePoint) const {
    // Checked before dividing: an empty layout has a zero sheet size.
    if (IsEmpty() || PagePoint.x() < 0 || PagePoint.y() < 0) return 0;
    const int column = PagePoint.x() / FSheet.width();
    const int row = PagePoint.y() / FSheet.height();
    if (column >= FAcross || row >= FDown) return 0;
    // The inverse of SheetRect: (800, 1100) with 3 across is column 1, row 1, so 1·3 + 1 + 1 = 5.
    return row * FAcross + column + 1;
}

double TSheetLayout::DeviceScale() const {
    // The inverse of the constructor's conversion: 600 dpi at scale 100 gives 6.25, so 768 page
    // pixels print as 4800 device pixels.
    return double(FDpi) * 100 / (double(ScreenDpi) * FScale);
}

QSize PrintedArea(TDesignPage& Page, const TTextMeasurer& Measurer) {
    // Bounds come first because the page size computed next grows to hold them.
    Page.InitObjectBounds(Measurer);
    Page.CalcPageSize();
    return QSize(Page.PageWidth(), Page.PageHeight());
}

TSheetLayout LayoutFor(const QPaintDevice& Device, TDesignPage& Page, const TTextMeasurer& Measurer,
                       int Scale) {
    return TSheetLayout(QSize(Device.width(), Device.height()), Device.logicalDpiX(),
                        PrintedArea(Page, Measurer), Scale);
}

std::set<int> AutoSelect(const TDesignPage& Page, const TSheetLayout& Layout) {
    std::set<int> sheets;
    // A sheet is chosen when any object's bounds meet its page area; an object spanning several
    // sheets selects each of them.
    for (int n = 1; n <= Layout.Count(); ++n) {
        const QRect sheet = Layout.SheetRect(n);
        const TDesignObjectList& objects = Page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            if (Intersects(sheet, objects.Item(i)->BoundsRect())) {
                sheets.insert(n);
                break;
            }
    }
    return sheets;
}

bool PrintSheets(QPagedPaintDevice& Device, TDesignPage& Page, const TSheetLayout& Layout,
                 const std::set<int>& Sheets, const TPrintOptions& Options, const TPrintProgress& Progress) {
    // Every input is checked before the painter begins, so a rejected job opens nothing on the
    // device.
    if (Layout.IsEmpty()) throw EntivaError(QStringLiteral("No printer installed"));
    if (Sheets.empty()) throw EntivaError(QStringLiteral("No pages selected to print."));
    // Sheets is a set, so the numbers arrive in ascending order without duplicates.
    for (const int n : Sheets)
        if (n < 1 || n > Layout.Count())
            throw EntivaError(QStringLiteral("There is no sheet %1: the page is printed on sheets 1 to %2.")
                                  .arg(n)
                                  .arg(Layout.Count()));
    QPainter painter;
    if (!painter.begin(&Device)) throw EntivaError(QStringLiteral("The printer cannot be started."));
    int done = 0;
    for (const int n : Sheets) {
        // Beginning the painter opened the first page; only later sheets ask for a new one.
        if (done > 0 && !Device.newPage())
            throw EntivaError(QStringLiteral("The printer cannot start a new sheet."));
        if (Options.BackgroundColor)
            painter.fillRect(QRect(0, 0, Device.width(), Device.height()),
                             Render::ToQColor(Page.PageColor()));
        PaintSheet(painter, Page, Layout, n);
        PaintSheetExtras(painter, Device, Layout, n, Options);
        ++done;
        // When Progress says stop, the remaining sheets are skipped and false is returned at once.
        if (Progress && !Progress(done, int(Sheets.size()))) return false;
    }
    return painter.end();
}

void PaintSheetGrid(QPainter& Painter, const TSheetLayout& Layout, double ZoomFact,
                    const std::set<int>& Selected, TColor PageColor) {
    if (Layout.IsEmpty()) return;
    const QSize sheet = Layout.SheetSize();
    // Grid extent and line positions are zoomed from whole page pixels with the same truncating
    // zoom as the miniature, so lines fall on sheet borders as drawn there; at zoom 50 three
    // 768-pixel sheets span 1152 pixels.
    const int width = Mini(sheet.width() * Layout.Across(), ZoomFact);
    const int height = Mini(sheet.height() * Layout.Down(), ZoomFact);
    Painter.save();
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(128, 128, 128), 2));
    for (int k = 0; k <= Layout.Across(); ++k) {
        const int x = Mini(k * sheet.width(), ZoomFact);
        Painter.drawLine(x, 0, x, height);
    }
    for (int k = 0; k <= Layout.Down(); ++k) {
        const int y = Mini(k * sheet.height(), ZoomFact);
        Painter.drawLine(0, y, width, y);
    }
    // The frame colour contrasts with the page: red only on an exactly pure-blue page, blue
    // otherwise.
    const bool blue = Render::ToQColor(PageColor) == QColor(0, 0, 255);
    Painter.setPen(QPen(blue ? QColor(255, 0, 0) : QColor(0, 0, 255), 1));
    for (const int n : Selected) {
        const QRect r = Layout.SheetRect(n);
        if (r.isEmpty()) continue;
        const QRect cell = FromEdges(Mini(r.left(), ZoomFact), Mini(r.top(), ZoomFact),
                                     Mini(Right(r), ZoomFact), Mini(Bottom(r), ZoomFact));
        // Shrinking by 2 and 3 keeps the 1-pixel frame clear of the 2-pixel grey grid lines.
        Painter.drawRect(cell.adjusted(2, 2, -3, -3));
    }
    Painter.restore();
}

} // namespace PagePrint
