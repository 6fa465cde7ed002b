// Pictures of a page at a zoom step: a raster picture of the area the page's objects cover (with 30
// pixels around them), or the page drawn on any paint device (SVG and PDF keep text as text). Saving
// picks the format by the file's extension and writes the file whole or not at all.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QPaintDevice;
class TDesignPage;
class TTextMeasurer;

namespace PageExport {

// The formats by extension: png, jpg (jpeg), bmp, gif, wmf, svg, pdf.
QStringList Extensions();
bool IsVector(const QString& Extension);
// A raster picture of more than this many pixels (or wider or higher than MaxSide) is refused.
constexpr qint64 MaxPixels = 256LL * 1024 * 1024;
constexpr int MaxSide = 32767;

// The device area the picture covers: the union of the objects' bounds, inflated by 30 page pixels,
// zoomed; with AutoSize false, the whole page.
QRect PictureArea(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact, bool AutoSize);
// The page painted into a new picture; raises when it would be too large to allocate.
QImage PaintPageToBitmap(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact, bool AutoSize);
// The page painted on Device at the origin of Area (PictureArea's), with Flags added to pfExport.
void PaintPage(QPaintDevice& Device, TDesignPage& Page, const QRect& Area, double ZoomFact, unsigned Flags);
// The page as an SVG picture of the area its objects cover; Area receives that area (PictureArea's).
QByteArray PageSvg(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact, QRect& Area);
// Paints and writes the page's picture; the format follows FileName's extension. Raises EntivaError
// with the cause; no file (and no temporary file) is left behind on failure.
void SavePagePicture(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact,
                     const QString& FileName);

} // namespace PageExport
