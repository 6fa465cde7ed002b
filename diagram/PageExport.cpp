/*
 * Writes a page's drawing as a picture: raster formats through QImage and encoders, SVG through
 * TSvgPicture with QSvgGenerator as fallback, PDF through QPdfWriter. Every path paints through
 * PaintPage, which fills the page colour and shifts the drawing so the chosen area starts at the
 * device origin. PictureArea comes first, since it measures the objects' bounds with the given
 * measurer. SavePagePicture picks the format from the file's extension and always sizes the
 * picture to the objects.
 */
#include "PageExport.h"

#include "DesignPage.h"
#include "DesignerCanvas.h"
#include "PictureFormats.h"
#include "Render.h"
#include "SvgPicture.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

using namespace ERGeometry;

namespace PageExport {

namespace {

// Space around the objects of an auto-sized picture, in page units; ToDevice zooms it with them.
constexpr int kMargin = 30;

QString ExtensionOf(const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toLower();
    // Folding jpeg into jpg lets both spellings pass the Extensions() check and reach the same
    // writer.
    return ext == u"jpeg" ? QStringLiteral("jpg") : ext;
}

QByteArray RasterBytes(const QImage& Image, const QString& Extension) {
    // These two formats are encoded by the program's own functions instead of QImageWriter.
    if (Extension == u"gif") return EncodeGif(Image);
    if (Extension == u"wmf") return EncodeWmf(Image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer's format is the extension itself, e.g. "png"; a format it cannot write makes
    // write() fail and the error below is thrown.
    QImageWriter writer(&buffer, Extension.toLatin1());
    // Pictures are written without an alpha channel: every format shows the page colour behind the objects.
    if (!writer.write(Image.convertToFormat(QImage::Format_RGB32)))
        throw EntivaError(QStringLiteral("Cannot encode the picture as %1: %2")
                              .arg(Extension.toUpper(), writer.errorString()));
    return bytes;
}

QByteArray SvgBytes(TDesignPage& Page, const QRect& Area, double ZoomFact) {
    // The page name is written as it is given: it could otherwise end the title, or add markup.
    const QString title = Page.Name().toHtmlEscaped();
    // The view box starts at the origin because PaintPage already shifts the drawing by the area's
    // top-left.
    const QRect viewBox(QPoint(0, 0), Area.size());
    {
        TSvgPicture picture(Area.size(), viewBox, 96, title);
        picture.SetMarkers(Render::SvgRowIconDef, Render::SvgRowIconUse);
        PaintPage(picture, Page, Area, ZoomFact, pfVector);
        // Only when the picture reports Supported() are its bytes used; otherwise the page is
        // painted a second time through QSvgGenerator and its output is passed through
        // ShareSvgRowIcons.
        if (picture.Supported()) return picture.Bytes();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(Area.size());
    svg.setViewBox(viewBox);
    svg.setResolution(96);
    svg.setTitle(title);
    PaintPage(svg, Page, Area, ZoomFact, pfVector);
    return Render::ShareSvgRowIcons(bytes);
}

QByteArray PdfBytes(TDesignPage& Page, const QRect& Area, double ZoomFact) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(96);
        // The area is in 96-dpi pixels and the page size in points (72 per inch), e.g. 960 x 480
        // pixels gives a 720 x 360 point page.
        pdf.setPageSize(QPageSize(QSizeF(Area.size()) * 72.0 / 96.0, QPageSize::Point));
        // Zero margins let the drawing fill the whole page.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(Page.Name());
        pdf.setCreator(QStringLiteral("Entiva"));
        PaintPage(pdf, Page, Area, ZoomFact, pfVector);
    }
    return bytes;
}

} // namespace

// The formats SavePagePicture accepts, in lower case; its error message also lists them.
QStringList Extensions() {
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("gif"),
            QStringLiteral("wmf"), QStringLiteral("svg"), QStringLiteral("pdf")};
}

// Expects a lower-case extension, as ExtensionOf gives.
bool IsVector(const QString& Extension) {
    return Extension == u"svg" || Extension == u"pdf";
}

// InitObjectBounds runs first, so both branches see bounds measured with Measurer.
QRect PictureArea(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact, bool AutoSize) {
    Page.InitObjectBounds(Measurer);
    TCanvasInfo info;
    info.ZoomFact = ZoomFact;
    if (!AutoSize) {
        Page.CalcPageSize();
        return info.ToDevice(QRect(0, 0, Page.PageWidth(), Page.PageHeight()));
    }
    // The objects' rectangle widened by kMargin on each side, e.g. QRect(100, 50, 200, 100)
    // becomes (70, 20) with size 260 x 160 before zooming.
    const QRect objects = Page.GetObjectOrigin().adjusted(-kMargin, -kMargin, kMargin, kMargin);
    return info.ToDevice(objects);
}

void PaintPage(QPaintDevice& Device, TDesignPage& Page, const QRect& Area, double ZoomFact, unsigned Flags) {
    QPainter painter(&Device);
    // The fill covers the area's size from the device origin, the same place the offsets below
    // move the area to.
    painter.fillRect(QRect(QPoint(0, 0), Area.size()), Render::ToQColor(Page.PageColor()));
    TCanvasInfo info;
    info.OffsetX = -Area.left();
    info.OffsetY = -Area.top();
    info.ZoomFact = ZoomFact;
    info.ObjectShadow = Page.ObjectShadow();
    info.ObjectShadowColor = Page.ObjectShadowColor();
    // pfExport is always set; callers add only pfVector or nothing.
    info.PaintFlags = pfExport | Flags;
    TDesignerCanvas::PaintObjects(painter, Page, info, nullptr);
}

QImage PaintPageToBitmap(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact, bool AutoSize) {
    const QRect area = PictureArea(Page, Measurer, ZoomFact, AutoSize);
    // The pixel count is taken in qint64 because width times height can exceed int, e.g. 50000 x
    // 50000 is 2.5 billion.
    if (area.width() > MaxSide || area.height() > MaxSide || qint64(area.width()) * area.height() > MaxPixels)
        throw EntivaError(
            QStringLiteral("The picture would be %1 x %2 pixels, more than the %3 x %3 or %4 million "
                           "pixels a picture may have. Choose a smaller zoom.")
                .arg(area.width())
                .arg(area.height())
                .arg(MaxSide)
                .arg(MaxPixels / (1024 * 1024)));
    // expandedTo(1, 1) keeps an empty area from giving a null image, so isNull below means the
    // allocation failed.
    QImage image(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw EntivaError(
            QStringLiteral(
                "There is not enough memory for a picture of %1 x %2 pixels. Choose a smaller zoom.")
                .arg(area.width())
                .arg(area.height()));
    // 3780 dots per metre is about 96 dots per inch, the resolution the vector formats use.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    PaintPage(image, Page, area, ZoomFact, 0);
    return image;
}

QByteArray PageSvg(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact, QRect& Area) {
    // Always sized to the objects; Area hands the rectangle back to the caller along with the
    // bytes.
    Area = PictureArea(Page, Measurer, ZoomFact, true);
    return SvgBytes(Page, Area, ZoomFact);
}

void SavePagePicture(TDesignPage& Page, const TTextMeasurer& Measurer, double ZoomFact,
                     const QString& FileName) {
    const QString ext = ExtensionOf(FileName);
    // The message shows the suffix as the user typed it, not the lowered form.
    if (!Extensions().contains(ext))
        throw EntivaError(QStringLiteral("Unknown picture format \"%1\": use one of %2")
                              .arg(QFileInfo(FileName).suffix(), Extensions().join(QStringLiteral(", "))));
    QByteArray bytes;
    if (IsVector(ext)) {
        const QRect area = PictureArea(Page, Measurer, ZoomFact, true);
        bytes = ext == u"svg" ? SvgBytes(Page, area, ZoomFact) : PdfBytes(Page, area, ZoomFact);
    } else {
        // Raster pictures go through PaintPageToBitmap, so its size limits apply; vector pictures
        // have none.
        bytes = RasterBytes(PaintPageToBitmap(Page, Measurer, ZoomFact, true), ext);
    }
    WriteBytesFile(FileName, bytes);
}

} // namespace PageExport
