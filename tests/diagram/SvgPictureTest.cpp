// The SVG picture writes the same bytes as Qt's SVG generator: each scene is painted on both and the
// documents compared, text written directly included. Scenes the picture leaves to the generator must
// say so rather than write something else.
#include "diagram/SvgPicture.h"
#include "diagram/Render.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using TScene = std::function<void(QPainter&)>;

// Both documents get the same size, view box and 96 dpi resolution, so any difference in the bytes
// comes from the painting alone.
const QSize kSize(640, 480);
const QRect kViewBox(0, 0, 640, 480);

// Text the way the diagram paints it: the picture's direct path where it applies, the painter's else.
void Text(QPainter& Painter, QPoint At, const QString& Text) {
    // DrawText returns false when it does not write the text itself, and the painter then draws
    // it, so each string is put on the page once whichever device is painted.
    if (!TSvgPicture::DrawText(Painter, At, Text)) Painter.drawText(At, Text);
}

// Paints the scene on Qt's generator with the settings the main test gives TSvgPicture, and
// returns the written document as the reference.
QByteArray Generated(const TScene& Scene, const QString& Title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(kSize);
    svg.setViewBox(kViewBox);
    svg.setResolution(96);
    svg.setTitle(Title);
    {
        // The painter is scoped so that it ends before the bytes are returned: the generator
        // closes its document when painting ends, and the buffer would be incomplete otherwise.
        QPainter painter(&svg);
        Scene(painter);
    }
    return bytes;
}

QFont Font(const QString& Family, int Pixels, bool Bold = false, bool Italic = false) {
    QFont font(Family);
    font.setPixelSize(Pixels);
    font.setBold(Bold);
    font.setItalic(Italic);
    return font;
}

// Supported is what TSvgPicture must report for the scene; for cases set to false the bytes are
// never compared, only the report.
struct TCase {
    const char* Name;
    TScene Scene;
    bool Supported = true;
};

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"rectangles and lines",
         [](QPainter& p) {
             p.fillRect(QRect(0, 0, 640, 480), QColor(0xe6, 0xf8, 0xff));
             p.fillRect(QRect(10, 10, 100, 50), QColor(0, 0, 1, 1));
             p.setPen(QPen(Qt::black, 1));
             p.drawRect(QRect(20, 20, 30, 40));
             p.drawRect(QRectF(20.5, 20.25, -30, 40)); // normalized
             p.drawLine(QPoint(0, 5), QPoint(300, 5));
             // One line reaches 1e7, so large coordinates must be formatted the same way on both
             // sides.
             p.drawLines(std::vector<QLineF>{{1.5, 2.5, 3.5, 4.5}, {-7, 8, 1e7, 3}}.data(), 2);
             p.drawPolyline(QPolygon({QPoint(1, 1), QPoint(50, 9), QPoint(3, 70)}));
             p.drawPoint(QPointF(9.5, 9.5));
         }},
        {"pens and brushes",
         [](QPainter& p) {
             // A translucent dashed pen with a dash offset, flat cap and miter join covers pen
             // attributes beyond a plain solid line.
             QPen dashed(QColor(200, 10, 10, 128), 2, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
             dashed.setDashOffset(1.5);
             p.setPen(dashed);
             p.setBrush(QColor(1, 2, 3, 77));
             p.drawRect(QRect(5, 5, 20, 20));
             p.setPen(QPen(Qt::blue, 0, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin)); // cosmetic
             p.drawRect(QRect(6, 6, 20, 20));
             p.setPen(QPen(Qt::green, 1.5, Qt::DashDotDotLine, Qt::SquareCap, Qt::BevelJoin));
             p.drawEllipse(QRect(30, 30, 40, 20));
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::NoBrush);
             // With neither pen nor brush the ellipse paints nothing, yet both devices must agree
             // on what, if anything, they write for it.
             p.drawEllipse(QPointF(100, 100), 7.5, 7.5);
             p.setOpacity(0.5);
             p.setBrush(Qt::red);
             p.drawRect(QRect(1, 1, 2, 2));
         }},
        {"gradients, paths and polygons",
         [](QPainter& p) {
             QLinearGradient gradient(QPointF(0, 0), QPointF(100.5, 0));
             gradient.setColorAt(0, QColor(255, 255, 255));
             gradient.setColorAt(0.3, QColor(10, 20, 30));
             gradient.setColorAt(1, QColor(0, 0, 128));
             p.fillRect(QRect(0, 0, 100, 30), gradient);
             QLinearGradient box(QPointF(0, 0), QPointF(0, 1));
             // ObjectBoundingMode makes the 0 to 1 coordinates relative to the rounded rectangle
             // being filled, unlike the absolute gradient above.
             box.setCoordinateMode(QGradient::ObjectBoundingMode);
             box.setColorAt(0, Qt::yellow);
             box.setColorAt(1, Qt::cyan);
             p.setBrush(box);
             p.drawRoundedRect(QRectF(10.5, 40.5, 80, 30), 6, 6);
             QPainterPath curve(QPointF(0, 0));
             curve.cubicTo(QPointF(10, 50), QPointF(60, -20), QPointF(90, 40));
             curve.lineTo(120, 40);
             curve.setFillRule(Qt::WindingFill);
             p.setBrush(Qt::NoBrush);
             p.drawPath(curve);
             p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(10.25, 0), QPointF(5, 8)}), Qt::WindingFill);
             p.translate(3.5, -2);
             p.drawConvexPolygon(QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(5, 8)}));
         }},
        {"text",
         [](QPainter& p) {
             p.setFont(Font(u"DejaVu Sans"_s, 13, true));
             p.setPen(QColor(0x80, 0, 0));
             Text(p, QPoint(37, 49), u"TABLE_0000"_s);
             p.setFont(Font(u"DejaVu Sans"_s, 13));
             p.setPen(Qt::black);
             Text(p, QPoint(60, 75), u"ID"_s);
             Text(p, QPoint(162, 75), u"DOUBLE PRECISION"_s);
             // Less-than, ampersand and quote characters must be escaped in the SVG exactly as the
             // generator escapes them.
             Text(p, QPoint(162, 97), u"a < b && c > \"d\" 'e'"_s);
             p.setFont(Font(u"DejaVu Sans"_s, 11, false, true));
             // A position far below the 480-pixel page checks that off-page text is still written
             // as the generator writes it.
             Text(p, QPoint(-5, 2000), u"NUMERIC(12,2)"_s);
             QFont points(u"DejaVu Serif"_s);
             // A size in points rather than pixels goes through the 96 dpi resolution on both
             // sides.
             points.setPointSizeF(7.5);
             p.setFont(points);
             Text(p, QPoint(1, 1), u"~!@#$%^*()_+{}|:?`-=[]\\;,./"_s);
             p.setPen(Qt::NoPen);
             // With no pen the text is invisible; both documents must still agree on what they
             // write for it.
             Text(p, QPoint(1, 1), u"not drawn"_s);
         }},
        {"text the painter lays out",
         [](QPainter& p) {
             // Other scripts, a tab, a 5000-character run, underline, small capitals, an opaque
             // background, scaling and right-to-left direction all go through Text, and whichever
             // path it takes the result must match the generator's.
             p.setFont(Font(u"DejaVu Sans"_s, 13));
             p.setPen(Qt::black);
             Text(p, QPoint(5, 20), u"Grüße, ПРИВЕТ, 東京, שלום"_s); // other scripts, a fallback font
             Text(p, QPoint(5, 40), u"tab\there"_s);
             Text(p, QPoint(5, 60), QString(5000, u'x'));
             QFont underlined = Font(u"DejaVu Sans"_s, 13);
             underlined.setUnderline(true);
             p.setFont(underlined);
             Text(p, QPoint(5, 80), u"underlined"_s);
             QFont capitals = Font(u"DejaVu Sans"_s, 13);
             capitals.setCapitalization(QFont::SmallCaps);
             p.setFont(capitals);
             Text(p, QPoint(5, 100), u"Small Caps"_s);
             p.setFont(Font(u"DejaVu Sans"_s, 13));
             p.setBackgroundMode(Qt::OpaqueMode);
             p.setBackground(Qt::yellow);
             Text(p, QPoint(5, 120), u"on yellow"_s);
             p.setBackgroundMode(Qt::TransparentMode);
             // Passing false with the current hints clears all of them, so the scaled texts after
             // it are drawn without antialiasing.
             p.setRenderHints(p.renderHints(), false);
             p.scale(2, 2);
             Text(p, QPoint(5, 140), u"scaled"_s);
             Text(p, QPoint(5, 150), u"scaled again"_s); // in a group of its own, for the antialiasing
             p.resetTransform();
             p.setLayoutDirection(Qt::RightToLeft);
             Text(p, QPoint(5, 160), u"right to left."_s);
         }},
        {"images",
         [](QPainter& p) {
             // The translucent 8 by 6 image is drawn once scaled to 16 by 12 and once at its own
             // size after smooth transformation is turned on.
             QImage image(8, 6, QImage::Format_ARGB32);
             image.fill(QColor(10, 200, 30, 100));
             p.drawImage(QRect(3, 4, 16, 12), image);
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             p.drawImage(QPointF(20.5, 1), image);
         }},
        {"a radial gradient goes to the generator",
         [](QPainter& p) { p.fillRect(QRect(0, 0, 50, 50), QRadialGradient(QPointF(25, 25), 20)); }, false},
        {"a pattern goes to the generator",
         [](QPainter& p) { p.fillRect(QRect(0, 0, 50, 50), QBrush(Qt::red, Qt::Dense4Pattern)); }, false},
    };
    return cases;
}

TEST(SvgPicture, WritesWhatTheGeneratorWrites) {
    // Without any installed font family the text scenes could not be laid out, so the test stops
    // before comparing.
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    // The titles include an empty one and one with non-ASCII and entity-like text, so the title
    // must be written and escaped as the generator does.
    for (const QString& title : {u"Main Page"_s, u""_s, u"Über &amp; &lt;x&gt;"_s}) {
        for (const TCase& c : Cases()) {
            SCOPED_TRACE(c.Name);
            // Built with the same size, view box, resolution and title that Generated uses, so
            // only the painting code differs.
            TSvgPicture picture(kSize, kViewBox, 96, title);
            {
                QPainter painter(&picture);
                c.Scene(painter);
            }
            // Checked for every case, so a scene left to the generator must be reported as
            // unsupported rather than written some other way.
            EXPECT_EQ(picture.Supported(), c.Supported);
            if (c.Supported) {
                EXPECT_EQ(picture.Bytes().toStdString(), Generated(c.Scene, title).toStdString());
            }
        }
    }
}

// Row icons as markers: each becomes a reference to one copy, as the generator's document after
// ShareSvgRowIcons has them; a colour that is no icon, and a marker that is not the first shape of its
// group, stay rectangles.
TEST(SvgPicture, SharesMarkersAsTheGeneratorsDocumentWouldBe) {
    // A gradient first, then rectangles at the marker alpha in several colours, drawn both with
    // fillRect and with a brush and pen.
    const TScene scene = [](QPainter& p) {
        QLinearGradient gradient(QPointF(0, 0), QPointF(10, 0));
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::black);
        p.fillRect(QRect(0, 0, 10, 10), gradient);
        p.fillRect(QRect(37, 63, 16, 16), QColor(0, 0, 2, Render::SvgIconMarkerAlpha));
        p.fillRect(QRectF(37.5, 85, 8, 8.25), QColor(0, 0, 1, Render::SvgIconMarkerAlpha));
        p.fillRect(QRect(1, 2, 3, 4), QColor(0, 0, 0xEE, Render::SvgIconMarkerAlpha));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 1, Render::SvgIconMarkerAlpha));
        p.drawRect(QRect(5, 5, 16, 16));
        p.drawRect(QRect(6, 6, 16, 16)); // the second shape of the group
        p.setPen(QPen(Qt::black, 0));    // cosmetic: the rectangle has another attribute first
        p.drawRect(QRect(7, 7, 16, 16));
    };
    TSvgPicture picture(kSize, kViewBox, 96, u"t"_s);
    picture.SetMarkers(Render::SvgRowIconDef, Render::SvgRowIconUse);
    {
        QPainter painter(&picture);
        scene(painter);
    }
    const QByteArray expected = Render::ShareSvgRowIcons(Generated(scene, u"t"_s));
    // Without a shared icon in the expected document, equal bytes would prove nothing about the
    // sharing.
    ASSERT_TRUE(expected.contains("<use xlink:href=\"#row-icon-1\""));
    EXPECT_EQ(picture.Bytes().toStdString(), expected.toStdString());
}

// DrawText writes directly only on a painter of a TSvgPicture and not for every string: the word
// with a non-ASCII letter is refused, as are painters on an image or on Qt's generator.
TEST(SvgPicture, WritesTextOnlyOnItsOwnPictures) {
    TSvgPicture picture(kSize, kViewBox, 96, u"t"_s);
    {
        QPainter own(&picture);
        own.setFont(Font(u"DejaVu Sans"_s, 13));
        EXPECT_TRUE(TSvgPicture::DrawText(own, QPoint(1, 1), u"ID"_s));
        EXPECT_FALSE(TSvgPicture::DrawText(own, QPoint(1, 1), u"Über"_s));
    }
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(TSvgPicture::DrawText(painter, QPoint(1, 1), u"ID"_s));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    QPainter generator(&svg);
    EXPECT_FALSE(TSvgPicture::DrawText(generator, QPoint(1, 1), u"ID"_s));
}

// A zero size and a null view box must give the same document as a generator that is given no view
// box at all.
TEST(SvgPicture, EmptyPicture) {
    TSvgPicture picture(QSize(0, 0), QRect(), 96, u"t"_s);
    { QPainter painter(&picture); }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(0, 0));
    svg.setResolution(96);
    svg.setTitle(u"t"_s);
    { QPainter painter(&svg); }
    EXPECT_EQ(picture.Bytes().toStdString(), bytes.toStdString());
}

} // namespace
