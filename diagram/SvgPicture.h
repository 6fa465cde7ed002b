// An SVG picture painted through QPainter and written straight into bytes. It writes the same document,
// byte for byte, as Qt's SVG generator for everything a page paints (rectangles, lines, polygons, paths,
// ellipses, text, images, solid and linear-gradient fills, solid and dashed pens), without going through
// a text stream of UTF-16 strings: on a page of thousands of tables that stream was most of the time.
// What it does not write that way (pattern, radial or conical fills, a linear gradient whose colours
// fade, a text item without characters) makes Supported() false; the caller then paints the page
// through the generator.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class TSvgPaintEngine;

class TSvgPicture : public QPaintDevice {
public:
    // Size and ViewBox as the generator's size and view box; Title is written as it is given.
    TSvgPicture(QSize Size, QRect ViewBox, int Resolution, QString Title);
    ~TSvgPicture() override;
    TSvgPicture(const TSvgPicture&) = delete;
    TSvgPicture& operator=(const TSvgPicture&) = delete;

    QPaintEngine* paintEngine() const override;

    // Markers shared by reference: a rectangle filled with the colour #0000nn at an opacity below 1 %, as
    // the first shape of its group, is written as Use(n, its x, y, width and height as they would be
    // written), and the definitions hold Def(n) once; where Def(n) is empty the rectangle stays.
    using TMarkerDef = std::function<QByteArray(int Marker)>;
    using TMarkerUse = std::function<QByteArray(int Marker, QByteArrayView X, QByteArrayView Y,
                                                QByteArrayView Width, QByteArrayView Height)>;
    void SetMarkers(TMarkerDef Def, TMarkerUse Use); // before painting
    // The document, complete once the painter on this picture has ended.
    QByteArray Bytes() const;
    bool Supported() const;

    // Writes Text at the baseline point At as QPainter::drawText would, without laying it out, where
    // Painter paints on a picture of this kind and the text is a short run of printable ASCII that the
    // painter's font holds, with no decoration and no background. False, with nothing written, where
    // the painter is to draw it itself.
    static bool DrawText(QPainter& Painter, QPoint At, const QString& Text);

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    std::unique_ptr<TSvgPaintEngine> FEngine;
};
