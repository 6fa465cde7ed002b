// Printing a page over sheets of paper: the grid of sheets that covers the page at a print scale, the
// sheets that hold objects, and the chosen sheets painted one per printed page onto any paged device
// (a printer, a PDF file). Sheets are numbered from 1, row by row from the top left.
#pragma once

#include "ERObject.h"

#include <QRect>
#include <QSize>
#include <functional>
#include <set>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class TDesignPage;
class TTextMeasurer;

namespace PagePrint {

// Print scales are whole percent (100 covers one sheet with a printable area of page pixels at the
// screen's 96 dpi); the buttons step by ten, so eight steps down from 100 land on 20 exactly.
constexpr int ScaleStep = 10;
constexpr int MinScale = 20;
constexpr int ScreenDpi = 96;
// The page's stored scale (a factor) in percent, at least 1.
int ScaleOf(double Factor);
// Lowering makes more sheets cover the page, so the diagram prints larger; never below MinScale.
bool CanLowerScale(int Scale);
int LowerScale(int Scale);
// Raising stops short of MaxScale (the configuration's PrintScaleMax in percent) by a step.
bool CanRaiseScale(int Scale, int MaxScale);
int RaiseScale(int Scale, int MaxScale);

// The sheets that cover a page. Without a printable area or a resolution (no printer) there are none.
class TSheetLayout {
public:
    TSheetLayout() = default;
    // Printable: one sheet's printable area in device pixels at Dpi; Page: the page area in page
    // pixels; Scale in percent.
    TSheetLayout(QSize Printable, int Dpi, QSize Page, int Scale);

    // The page pixels one sheet covers: the printable area at 96 dpi times the scale, truncated.
    QSize SheetSize() const { return FSheet; }
    bool IsEmpty() const { return Count() == 0; }
    int Across() const { return FAcross; }
    int Down() const { return FDown; }
    int Count() const { return FAcross * FDown; }
    int Scale() const { return FScale; }
    int Dpi() const { return FDpi; }
    // The page area the sheets cover, in page pixels.
    QSize PageArea() const { return FPage; }
    // The page area of sheet N (1 ... Count()).
    QRect SheetRect(int N) const;
    // The sheet under a page point; 0 outside every sheet.
    int SheetAt(QPoint PagePoint) const;
    // Device pixels per page pixel when a sheet is printed.
    double DeviceScale() const;

private:
    QSize FSheet;
    QSize FPage;
    int FAcross = 0;
    int FDown = 0;
    int FScale = 100;
    int FDpi = ScreenDpi;
};

// The page area the sheets cover: the page's size, grown to hold every object (bounds measured).
QSize PrintedArea(TDesignPage& Page, const TTextMeasurer& Measurer);
// The layout of Page on Device (its printable area and resolution) at Scale.
TSheetLayout LayoutFor(const QPaintDevice& Device, TDesignPage& Page, const TTextMeasurer& Measurer,
                       int Scale);
// Every sheet that an object of the page meets (bounds measured).
std::set<int> AutoSelect(const TDesignPage& Page, const TSheetLayout& Layout);

struct TPrintOptions {
    bool PageBorder = false;
    bool PageNumbers = false;
    bool BackgroundColor = false;
};

// Told after each printed sheet (done, total); false stops the job.
using TPrintProgress = std::function<bool(int Done, int Total)>;

// Paints each of Sheets in ascending order on a page of its own of Device (one a painter has not
// begun), as the layout places it, at the layout's scale. Raises EntivaError when the device cannot be
// painted on, when there is no sheet to print, or when a sheet is not in the layout. Returns false when
// Progress stopped the job.
bool PrintSheets(QPagedPaintDevice& Device, TDesignPage& Page, const TSheetLayout& Layout,
                 const std::set<int>& Sheets, const TPrintOptions& Options,
                 const TPrintProgress& Progress = {});

// The sheet grid over a miniature of the page drawn at ZoomFact: grey lines between the sheets and
// a frame inside each selected one, blue, or red on a pure blue page.
void PaintSheetGrid(QPainter& Painter, const TSheetLayout& Layout, double ZoomFact,
                    const std::set<int>& Selected, TColor PageColor);

} // namespace PagePrint
