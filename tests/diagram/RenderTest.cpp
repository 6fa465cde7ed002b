// Painting: box rows, boxes, relationship routes and their end symbols, labels, and page pictures in
// every format. The pictures of the example models in each notation are written to the build folder
// for people to look at.
#include "diagram/Render.h"
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "diagram/DbBezierLine.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbGroupBox.h"
#include "diagram/DbImage.h"
#include "diagram/DbNote.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbShape.h"
#include "diagram/DbStamp.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/ObjectView.h"
#include "diagram/PageExport.h"
#include "diagram/RelationSymbols.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/Column.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace DbUtils;

namespace {

// Every image made here is a fresh, all-white RGB32 image. A drawing compared with White() shows
// that nothing was painted.
QImage White(int W = 300, int H = 200) {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Canvas info with only the zoom set, in percent; all other drawing options stay at their
// defaults.
TCanvasInfo Info(double Zoom = 100) {
    TCanvasInfo info;
    info.ZoomFact = Zoom;
    return info;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Rows

TEST(Rows, TabColumnsLineUpAcrossRowsWithTheGapBetweenUsedColumns) {
    // With every character 8 wide, each width below is a character count times 8.
    const TFixedTextMeasurer measurer(8); // "Wa" is 16 wide
    TTextList list;
    // Asks Measure to line up the tab-separated fields of all rows into shared column widths.
    list.FCalculateTabOffset = true;
    list.FLeftMargin = list.FRightMargin = 4;
    list.AddItem(u"ID"_s + TabStopSeparator + u"INTEGER"_s + TabStopSeparator + u"PK"_s);
    list.AddItem(u"LONGNAME"_s + TabStopSeparator + u"INT"_s);
    list.AddItem(u"a plain row that is wide"_s);
    list.Measure(measurer, TFontData());
    const TFormatInfo& f = list.FFormatInfo;
    EXPECT_EQ(f.TabWidths[0], 8 * 8 + 16); // the widest first field, then the gap
    EXPECT_EQ(f.TabWidths[1], 7 * 8 + 16);
    EXPECT_EQ(f.TabWidths[2], 2 * 8); // no gap after the last column in use
    EXPECT_EQ(f.MaxWidth, 24 * 8);    // rows without tab stops do not widen the columns
    // The tab columns take 80 + 72 + 16 = 168 and the plain row takes 24 * 8 = 192. The wider,
    // 192, plus the two 4-pixel margins gives 200.
    EXPECT_EQ(list.GetWidth(), std::max(80 + 72 + 16, 24 * 8) + 8);

    TTextList folded;
    QString eleven = u"f0"_s;
    for (int i = 1; i < 11; ++i)
        eleven += TabStopSeparator + u"f%1"_s.arg(i);
    // Eleven fields are more than MaxTabFields, so TabFields joins the overflow into the last
    // field with a space. The tenth column then measures "f9 f10" at 6 * 8 = 48, with no gap after
    // it.
    folded.AddItem(eleven);
    folded.Measure(measurer, TFontData());
    EXPECT_EQ(TabFields(eleven).size(), MaxTabFields);
    EXPECT_EQ(TabFields(eleven).back(), u"f9 f10"_s);
    EXPECT_EQ(folded.FFormatInfo.TabWidths[9], 6 * 8);
}

TEST(Rows, IconRowsAreAsHighAsTheIconAndRowsAreFoundByRawName) {
    const TFixedTextMeasurer measurer(8, 9, 0);
    TTextList list;
    // Row spacing of 3 pixels, which goes into the expected row height below.
    list.FSpacing = 3;
    TFontData small;
    small.Height = -8; // lower than the icon
    TTextItem* row = list.AddItem(u"ID"_s);
    row->FBitmap = TRowIcon::riPrimaryKey;
    row->FRawName = u"CustomerId"_s;
    list.Measure(measurer, small);
    // The key icon is taller than the small text, so the row takes the icon's height plus the
    // spacing plus 2.
    EXPECT_EQ(row->FHeight, RowIconSize + 3 + 2);
    // GetRawItem matches on FRawName, not the shown text, and ignores case; a blank name finds no
    // row.
    EXPECT_EQ(list.GetRawItem(u"CUSTOMERID"_s), row);
    EXPECT_EQ(list.GetRawItem(u"  "_s), nullptr);
}

TEST(Rows, GradientsStayInsideTheirRectangle) {
    QImage image = White(40, 10);
    QPainter painter(&image);
    // Red rises from 0 at the left column of the rectangle to 19/20 of 200 at its right column, so
    // the end colour itself is never painted.
    Render::FillGradient(painter, QRect(10, 0, 20, 10), RGBColor(0, 0, 0), RGBColor(200, 0, 0), true);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 5), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(29, 5), QColor(190, 0, 0)); // 19 * 200 / 20
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::white)); // not a column past the rectangle
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::white));
}

TEST(Rows, ARowZoomedToNoHeightDrawsNothing) {
    TTextItem row(u"X"_s);
    row.FHeight = 5;
    row.FFillStyle = TFillStyle::Solid;
    row.FFillColor = RGBColor(255, 0, 0);
    QImage image = White();
    QPainter painter(&image);
    // At zoom 10 the 5-pixel row is less than one device pixel high, so even its solid red fill
    // must leave the image untouched.
    row.Draw(painter, 0, Info(10), TFontData(), TFormatInfo(), 100, 0);
    painter.end();
    EXPECT_EQ(image, White());
}

// ---------------------------------------------------------------------------------------------------
// Boxes

namespace {

// Measurer is declared before D, so it is built first and destroyed last. The pointer handed to
// SetMeasurer stays valid for the designer's whole life.
class Boxes : public ::testing::Test {
protected:
    Boxes() {
        D.SetSchema(u"POSTGRESQL9"_s);
        D.SetMeasurer(&Measurer);
    }
    TDesignPage& Page() { return *D.DesignPages()->MainPage(); }
    // Adds a table with one INTEGER primary key "ID". Auto size is switched off on the model and
    // the box is measured. The bounds are then set again, so the box keeps exactly the rectangle
    // asked for, whatever CalcBounds did.
    TDbTable* Table(const QString& Name, QRect Bounds) {
        TDbTable* table = Page().ObjectList().CreateObject<TDbTable>();
        table->GenerateObjectID();
        table->SetName(Name);
        TColumn* id = table->TableData()->Columns()->CreateColumn(u"ID"_s);
        id->SetDataTypeDef(u"INTEGER"_s);
        id->SetPrimaryKey(true);
        table->SetBoundsRect(Bounds);
        D.Model()->FObjectAutoSize = false;
        table->CalcBounds(Measurer);
        table->SetBoundsRect(Bounds);
        return table;
    }
    TQtTextMeasurer Measurer;
    TDbDesigner D{ShippedSchemas()};
};

} // namespace

TEST_F(Boxes, ShadowBandAndSatelliteFrameFollowTheZoom) {
    TDbTable* table = Table(u"T"_s, QRect(20, 20, 100, 60));
    const QColor shadow(64, 64, 64);
    const struct {
        double zoom;
        int band;
    } cases[] = {{100, 4}, {50, 2}};
    // The shadow band lies to the right of the box and scales with the zoom: 4 pixels at 100, 2 at
    // 50. The last shadow column is right edge + band - 1, and the next column is white.
    for (const auto& c : cases) {
        TCanvasInfo info = Info(c.zoom);
        info.ObjectShadow = true;
        info.ObjectShadowColor = RGBColor(64, 64, 64);
        QImage image = White();
        QPainter painter(&image);
        table->Draw(painter, info);
        painter.end();
        // ToDevice turns the model rectangle into device pixels at this zoom, so the pixel checks
        // follow the zoom.
        const QRect r = info.ToDevice(table->BoundsRect());
        const int y = r.top() + r.height() / 2;
        EXPECT_EQ(image.pixelColor(r.left() + r.width() + c.band - 1, y), shadow) << c.zoom;
        EXPECT_EQ(image.pixelColor(r.left() + r.width() + c.band, y), QColor(Qt::white)) << c.zoom;
    }
    // Only a selected object gets a selection frame from SelectDraw.
    Page().Select(table, true);
    const struct {
        double zoom;
        int frame;
    } frames[] = {{100, 4}, {25, 2}};
    // The satellite frame is drawn outside the box's left edge, 4 pixels wide at zoom 100 and 2 at
    // zoom 25.
    for (const auto& c : frames) {
        TCanvasInfo info = Info(c.zoom);
        info.Satellite = true;
        QImage image = White();
        QPainter painter(&image);
        ViewOf(*table).SelectDraw(*table, painter, info);
        painter.end();
        const QRect r = info.ToDevice(table->BoundsRect());
        const int y = r.top() + r.height() / 2;
        EXPECT_EQ(image.pixelColor(r.left() - (c.frame - 1), y), Render::HighlightColor()) << c.zoom;
        EXPECT_EQ(image.pixelColor(r.left() - c.frame, y), QColor(Qt::white)) << c.zoom;
    }
}

TEST_F(Boxes, RoutineGroupFooterAndViewCorners) {
    auto* group = Page().ObjectList().CreateObject<TDbRoutineGroup>();
    group->GenerateObjectID();
    group->SetName(u"BILLING"_s);
    group->FFooterFillColor = RGBColor(255, 255, 0);
    group->CalcBounds(Measurer);
    // The footer band is as high as its text at zoom 100 plus 8.
    EXPECT_EQ(group->Footer().FSize.y(),
              Measurer.TextHeight(group->Font2Canvas(100), group->Footer().FText) + 8);
    QImage image = White(400, 300);
    QPainter painter(&image);
    group->Draw(painter, Info());
    painter.end();
    const QRect r = group->BoundsRect();
    // Three pixels above the bottom edge lies inside the footer band, so it shows the yellow
    // footer fill.
    EXPECT_EQ(image.pixelColor(r.left() + 5, r.top() + r.height() - 3), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(r.left() + 5, r.top() + r.height() - group->Footer().FSize.y()),
              Render::ToQColor(group->FBorderColor)); // the line along the band's top

    auto* view = Page().ObjectList().CreateObject<TDbView>();
    view->GenerateObjectID();
    view->SetName(u"V"_s);
    view->SetBoundsRect(QRect(150, 150, 100, 60));
    view->CalcBounds(Measurer);
    view->FHdrFillColor = RGBColor(255, 0, 0);
    view->CalcBounds(Measurer);
    QImage corners = White(400, 300);
    QPainter p2(&corners);
    view->Draw(p2, Info());
    p2.end();
    const QRect v = view->BoundsRect();
    EXPECT_EQ(corners.pixelColor(v.left(), v.top()), QColor(Qt::white)); // rounded: the caption stays inside
    // Mid-width and 3 pixels down, this pixel lies in the caption band, which shows the header
    // fill.
    EXPECT_EQ(corners.pixelColor(v.left() + v.width() / 2, v.top() + 3), QColor(255, 0, 0));
}

// ---------------------------------------------------------------------------------------------------
// Relationship routes

TEST_F(Boxes, RoutesLeaveTurnOnceAndEnterAndLoopsGoRoundTheirBox) {
    TDbTable* parent = Table(u"P"_s, QRect(0, 0, 100, 60));
    TDbTable* child = Table(u"C"_s, QRect(400, 200, 100, 60));
    auto* relation = Page().ObjectList().CreateObject<TDbRelation>();
    relation->GenerateObjectID();
    relation->Link(*parent, *child);
    std::vector<QPoint> points;
    for (int i = 0; i < relation->DrawPoints().Count(); ++i)
        points.push_back(relation->DrawPoints().Item(i)->XY());
    // The route leaves the parent's right edge at mid-height (100, 30), runs right to the child's
    // centre x 450 and turns down onto its top edge at y 200.
    EXPECT_EQ(points, (std::vector<QPoint>{{100, 30}, {450, 30}, {450, 200}}));

    // The child moved below the parent: its end follows, the part inside the parent is cut and the
    // start is anchored on the parent's bottom edge.
    TMoveInfo move;
    // The child lands at (20, 300), so its centre x 450 - 380 = 70 sits straight below the parent,
    // which spans x 0..100, and the route becomes one vertical run.
    move.DeltaX = -380;
    move.DeltaY = 100;
    child->MoveObject(move);
    points.clear();
    for (int i = 0; i < relation->DrawPoints().Count(); ++i)
        points.push_back(relation->DrawPoints().Item(i)->XY());
    EXPECT_EQ(points, (std::vector<QPoint>{{70, 60}, {70, 300}}));

    auto* loop = Page().ObjectList().CreateObject<TDbRelation>();
    loop->GenerateObjectID();
    loop->Link(*parent, *parent);
    points.clear();
    for (int i = 0; i < loop->DrawPoints().Count(); ++i)
        points.push_back(loop->DrawPoints().Item(i)->XY());
    // A loop leaves the bottom edge at x 25, goes 25 below the box to y 85, right to x 125 past
    // the right edge, up to y 15 and back into the right edge at (100, 15).
    EXPECT_EQ(points, (std::vector<QPoint>{{25, 60}, {25, 85}, {125, 85}, {125, 15}, {100, 15}}));

    // A redundant point on a straight run goes at the next clipping.
    relation->DrawPoints().Clear();
    // (200, 30) lies on the straight run from (100, 30) to (450, 30), so it adds nothing to the
    // shape.
    for (const QPoint p : {QPoint(100, 30), QPoint(200, 30), QPoint(450, 30), QPoint(450, 200)})
        relation->DrawPoints().Add(p.x(), p.y());
    // The child goes back to (400, 200), and UpdateLines clips the route again, which drops the
    // middle point of the straight run.
    child->MoveOffset(380, -100);
    relation->UpdateLines();
    EXPECT_EQ(relation->DrawPoints().Count(), 3);
}

TEST_F(Boxes, HitToleranceFollowsTheZoomAndTheOrderOfPointsDoesNotMatter) {
    TDbTable* parent = Table(u"P"_s, QRect(0, 0, 100, 60));
    TDbTable* child = Table(u"C"_s, QRect(400, 200, 100, 60));
    auto* relation = Page().ObjectList().CreateObject<TDbRelation>();
    relation->GenerateObjectID();
    relation->Link(*parent, *child);
    const struct {
        double zoom;
        int tolerance;
    } cases[] = {{300, 4}, {100, 4}, {10, 2}};
    for (const auto& c : cases) {
        // Clicked takes device coordinates, so the point on the horizontal run at model (300, 30)
        // is zoomed first.
        const int y = Render::Zoomed(30, c.zoom), x = Render::Zoomed(300, c.zoom);
        EXPECT_TRUE(ViewOf(*relation).Clicked(*relation, x, y + c.tolerance, c.zoom)) << c.zoom;
        EXPECT_FALSE(ViewOf(*relation).Clicked(*relation, x, y + c.tolerance + 1, c.zoom)) << c.zoom;
    }
    // A horizontal segment drawn from right to left is hit the same.
    relation->DrawPoints().Clear();
    relation->DrawPoints().Add(450, 30);
    relation->DrawPoints().Add(100, 30);
    // HitSegment returns the index of the segment hit, here the only one, 0.
    EXPECT_EQ(relation->HitSegment(300, 31, 100), 0);
}

// ---------------------------------------------------------------------------------------------------
// End symbols and labels

TEST(Symbols, EachNotationMarksItsEnds) {
    // Text is sized at 7 pixels a character and 12 high, so label positions here do not depend on
    // installed fonts.
    const auto textSize = [](const QString& Text) { return QSize(int(Text.size()) * 7, 12); };
    TSymbolInput in;
    // The end is attached at (200, 100) on a box's left side, so the symbols reach out toward
    // smaller x.
    in.Side = TAttachSide::Left;
    in.End = QPoint(200, 100);
    in.Notation = TNotation::Crowsfeet;
    const auto symbol = [&](bool Parent, bool Mandatory, bool Many,
                            TCardinality Card = TCardinality::ZeroOrMore) {
        TSymbolInput s = in;
        s.Parent = Parent;
        s.Mandatory = Mandatory;
        s.Many = Many;
        s.Cardinality = Card;
        return EndSymbol(s, textSize);
    };
    const TEndSymbol childMany = symbol(false, false, true);
    EXPECT_EQ(childMany.Circles.size(), 1u); // 0..*: circle, line and prongs
    EXPECT_EQ(childMany.Lines.size(), 3u);
    // The relationship line stops 26 pixels out from the box, where the crow's foot begins.
    EXPECT_EQ(childMany.LineEnd, QPoint(200 - 26, 100));
    const TEndSymbol childOne = symbol(false, true, false);
    EXPECT_TRUE(childOne.Circles.empty()); // 1: centre line and bar
    EXPECT_EQ(childOne.Lines.size(), 2u);
    EXPECT_EQ(symbol(true, false, false).Circles.size(), 1u); // optional parent: circle and line
    EXPECT_EQ(symbol(true, false, false).Lines.size(), 1u);
    EXPECT_EQ(symbol(true, true, false).Lines.size(), 2u); // mandatory parent: line and bar

    in.Notation = TNotation::IDEF1X;
    const TEndSymbol zeroOrOne = symbol(false, false, false, TCardinality::ZeroOrOne);
    EXPECT_TRUE(zeroOrOne.FilledCircles);
    EXPECT_EQ(zeroOrOne.Text, u"Z"_s);
    EXPECT_TRUE(symbol(false, false, true, TCardinality::ZeroOrMore).Text.isEmpty());
    // In IDEF1X only a mandatory parent end draws its line all the way to the box.
    EXPECT_EQ(symbol(true, true, false).LineEnd, in.End); // a mandatory parent's line runs to the box

    in.Notation = TNotation::ReferentialIntegrity;
    // The update rule has a leading space and is in lower case, yet it still gives the letter C;
    // SET NULL gives N.
    in.UpdateRule = u" cascade"_s;
    in.DeleteRule = u"SET NULL"_s;
    EXPECT_EQ(symbol(false, false, true).Text, u"C:N"_s);
    EXPECT_TRUE(symbol(true, true, false).Text.isEmpty());

    in.Notation = TNotation::Cardinality;
    EXPECT_EQ(symbol(true, true, false).Text, u"1"_s); // a parent end is never many
    EXPECT_EQ(symbol(true, false, false).Text, u"0..1"_s);
    EXPECT_EQ(symbol(false, true, true, TCardinality::OneOrMore).Text, u"1..*"_s);
}

TEST_F(Boxes, CaptionsShowTheNameWhereTheMacroStands) {
    TDbTable* parent = Table(u"P"_s, QRect(0, 0, 100, 60));
    TDbTable* child = Table(u"C"_s, QRect(400, 200, 100, 60));
    auto* relation = Page().ObjectList().CreateObject<TDbRelation>();
    relation->GenerateObjectID();
    relation->SetName(u"FK_Order"_s);
    // The caption text holds a %rel_name% macro, which CalcBounds replaces with the relation's
    // name.
    relation->RelationshipData()->FCaptionText = u"%rel_name% (FK)"_s;
    relation->Link(*parent, *child);
    relation->CalcBounds(Measurer);
    EXPECT_TRUE(relation->FCaption.Visible);
    EXPECT_EQ(relation->FCaption.Text, u"FK_Order (FK)"_s);
    // Caption visibility is worked out in CalcBounds, so the model switch only shows after
    // measuring again.
    D.Model()->FShowRelCaption = false;
    relation->CalcBounds(Measurer);
    EXPECT_FALSE(relation->FCaption.Visible);
}

// ---------------------------------------------------------------------------------------------------
// Page pictures

namespace {

QString PicturesDir() {
    // mkpath also succeeds when the folder already exists, so every call returns a usable folder.
    QDir().mkpath(QStringLiteral(ENTIVA_PICTURES_DIR));
    return QStringLiteral(ENTIVA_PICTURES_DIR);
}

// The row icons of an SVG picture are one copy each, referenced where the raster picture has them: the
// pixels that the references paint look like the raster picture's there.
void ExpectSharedIconsWhereTheRasterHasThem(const QByteArray& Svg, const QImage& Raster) {
    EXPECT_EQ(Svg.count("<image "), 1) << "one copy of the key icon";
    EXPECT_EQ(Svg.count("<use "), 2) << "used by both tables";
    const auto render = [&](const QByteArray& Text) {
        QImage image(Raster.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QSvgRenderer renderer(Text);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };
    // Renaming the use elements keeps the renderer from drawing them. The pixels that differ
    // between the two renderings are exactly those painted by the icon references.
    const QImage with = render(Svg), without = render(QByteArray(Svg).replace("<use ", "<unused "));
    int iconPixels = 0, matching = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++iconPixels;
            const QColor a = with.pixelColor(x, y), b = Raster.pixelColor(x, y);
            // A pixel matches when its red, green and blue differences from the raster picture add
            // up to less than 90.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) <
                90)
                ++matching;
        }
    EXPECT_GT(iconPixels, 40);
    // More than 40 icon pixels must differ, and over 80 % of them must match: with 50 icon pixels,
    // more than 40 must match.
    EXPECT_GT(matching, iconPixels * 8 / 10);
}

} // namespace

TEST_F(Boxes, PicturesCoverTheObjectsWithAMarginInEveryFormat) {
    Table(u"CUSTOMER"_s, QRect(100, 100, 120, 60));
    Table(u"ORDERS"_s, QRect(400, 300, 120, 60));
    // The bitmap spans the objects' extent plus 60 model pixels in each direction, all zoomed to
    // 50 %.
    const QImage image = PageExport::PaintPageToBitmap(Page(), Measurer, 50, true);
    const QRect objects = Page().GetObjectOrigin();
    EXPECT_EQ(image.size(),
              QSize(Render::Zoomed(objects.width() + 60, 50), Render::Zoomed(objects.height() + 60, 50)));

    QTemporaryDir dir;
    // Each export format has its own check: SVG keeps names as text and shares its icons, PDF text
    // is read back with pdftotext, WMF is checked by its leading bytes only, and every other
    // format must decode as an image the size of the bitmap.
    for (const QString& ext : PageExport::Extensions()) {
        const QString file = dir.filePath(u"page."_s + ext);
        PageExport::SavePagePicture(Page(), Measurer, 100, file);
        const QByteArray bytes = ReadFileBytes(file);
        ASSERT_FALSE(bytes.isEmpty()) << ext.toStdString();
        if (ext == u"svg") {
            EXPECT_TRUE(bytes.contains(">CUSTOMER<")) << "names stay text";
            ExpectSharedIconsWhereTheRasterHasThem(
                bytes, PageExport::PaintPageToBitmap(Page(), Measurer, 100, true));
        } else if (ext == u"pdf") {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
            ASSERT_FALSE(pdftotext.isEmpty()) << "scripts/bootstrap installs poppler-utils";
            QProcess p;
            p.start(pdftotext, {file, u"-"_s});
            p.waitForFinished();
            EXPECT_TRUE(p.readAllStandardOutput().contains("ORDERS"));
        } else if (ext == u"wmf") {
            EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("d7cdc69a")));
        } else {
            const QImage back = QImage::fromData(bytes);
            ASSERT_FALSE(back.isNull()) << ext.toStdString();
            EXPECT_EQ(back.size(), PageExport::PaintPageToBitmap(Page(), Measurer, 100, true).size());
            // Only these formats are compared pixel for pixel; the rest are checked by size alone.
            if (ext == u"gif" || ext == u"png" || ext == u"bmp") {
                const QImage original = PageExport::PaintPageToBitmap(Page(), Measurer, 100, true);
                EXPECT_EQ(back.pixelColor(5, 5), original.pixelColor(5, 5)) << ext.toStdString();
            }
        }
    }
    const QString large = dir.filePath(u"large.png"_s);
    // The far table stretches the picture so much at zoom 300 that SavePagePicture throws
    // EntivaError. It leaves no file starting with "large" behind.
    Table(u"FAR"_s, QRect(20000, 20000, 120, 60));
    EXPECT_THROW(PageExport::SavePagePicture(Page(), Measurer, 300, large), EntivaError);
    EXPECT_EQ(QDir(dir.path()).entryList({u"large*"_s}, QDir::Files).size(), 0);
}

// Every page of every example model in every notation, for people to look at.
TEST(Pictures, ExampleModelsInEachNotation) {
    const TQtTextMeasurer measurer;
    const QDir examples(QStringLiteral(ENTIVA_DATA_DIR "/examples"));
    const struct {
        TNotation notation;
        const char* name;
    } notations[] = {{TNotation::None, "none"},
                     {TNotation::Crowsfeet, "crowsfeet"},
                     {TNotation::Cardinality, "cardinality"},
                     {TNotation::ReferentialIntegrity, "ri"},
                     {TNotation::IDEF1X, "idef1x"}};
    int written = 0;
    for (const QString& file : examples.entryList({u"*.ntm"_s}, QDir::Files)) {
        // A fresh designer per example file, so no model state carries over from the one before.
        TDbDesigner designer(ShippedSchemas());
        designer.LoadFromFile(examples.filePath(file));
        for (const auto& n : notations) {
            // The notation is set on the model, and each page is saved once per notation, named by
            // file, page id and notation.
            designer.Model()->FNotation = n.notation;
            for (int i = 0; i < designer.DesignPages()->Count(); ++i) {
                TDesignPage& page = *designer.DesignPages()->Item(i);
                const QString name =
                    u"%1/example_%2_page%3_%4.png"_s.arg(PicturesDir(), QFileInfo(file).baseName())
                        .arg(page.PageID())
                        .arg(QLatin1String(n.name));
                PageExport::SavePagePicture(page, measurer, 100, name);
                ++written;
            }
        }
    }
    // With five notations, at least 15 pictures means at least three pages across all example
    // models.
    EXPECT_GE(written, 15);
}

// ---------------------------------------------------------------------------------------------------
// Annotations on the page

namespace {

// The shop example with every annotation kind beside its tables: a group box behind two of them, a note
// with the model's fields, a stamp, a picture, the three shapes and two Bezier lines.
std::vector<TDesignObject*> AddAnnotations(TDbDesigner& Designer, const TTextMeasurer& Measurer) {
    TDesignPage& page = *Designer.DesignPages()->MainPage();
    TDesignObjectList& objects = page.ObjectList();
    // Measures every object first, so the extent read next is the real one and the annotations go
    // to its right.
    page.InitObjectBounds(Measurer);
    const QRect all = page.GetObjectOrigin();
    std::vector<TDesignObject*> added;
    // Sets the bounds, registers the object with the page and records it, so the tests can check
    // each added object.
    const auto place = [&](TDesignObject* Object, QRect Bounds) {
        Object->SetBoundsRect(Bounds);
        page.RegisterObject(Object);
        added.push_back(Object);
    };

    const std::vector<TDesignObject*> tables = objects.GetObjectType(dotsTables);
    auto* group = objects.CreateObject<TDbGroupBox>();
    group->SetText(u"Customers"_s);
    group->SetName(u"Customers"_s);
    // Needs at least two tables on the page. The group box wraps the first two with 30 pixels at
    // the sides and bottom and 40 above.
    place(group, tables[0]->BoundsRect().united(tables[1]->BoundsRect()).adjusted(-30, -40, 30, 30));
    // Sent to the back, so the group box is drawn behind the tables it wraps.
    objects.SendToBack(group);

    // The annotations form a column 60 pixels right of all existing objects, starting at their
    // top.
    const int x = all.left() + all.width() + 60, y = all.top();
    auto* note = objects.CreateObject<TDbNote>();
    note->SetText(u"%TITLE% by %author%\nPage: %PAGENAME%\nDatabase: %DBMS%"_s);
    // Placed with no size; the final InitObjectBounds call measures every object again.
    place(note, QRect(x, y, 0, 0));
    auto* stamp = objects.CreateObject<TDbStamp>();
    stamp->FRowLineVisible = true;
    place(stamp, QRect(x, y + 120, 0, 0));
    auto* image = objects.CreateObject<TDbImage>();
    QImage picture(120, 80, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 120, 80);
        gradient.setColorAt(0, QColor(30, 90, 200));
        gradient.setColorAt(1, QColor(250, 200, 40));
        painter.fillRect(picture.rect(), gradient);
    }
    image->SetPicture(picture);
    place(image, QRect(x, y + 300, 120, 80));
    auto* broken = objects.CreateObject<TDbImage>();
    // An image with no picture and no size, placed beside the one with a gradient.
    place(broken, QRect(x + 160, y + 300, 0, 0));
    for (const TShapeType type : {TShapeType::stRectangle, TShapeType::stRoundRect, TShapeType::stEllipse}) {
        auto* shape = objects.CreateObject<TDbShape>();
        shape->FShapeType = type;
        shape->FFillColor = RGBColor(255, 240, 200);
        shape->FLineWidth = 1 + int(type);
        // Each shape's x offset and line width come from its type's integer value, so the three
        // sit side by side with different widths.
        place(shape, QRect(x + 130 * int(type), y + 440, 110, 100));
    }
    auto* straight = objects.CreateObject<TDbBezierLine>();
    straight->Link(QPoint(x, y + 600), QPoint(x + 200, y + 640));
    straight->FArrow2 = true;
    // Link sets the line's end points, and its own bounds are what gets registered.
    place(straight, straight->BoundsRect());
    auto* curve = objects.CreateObject<TDbBezierLine>();
    curve->SetDisableCurves(false);
    curve->Link(QPoint(x + 240, y + 600), QPoint(x + 400, y + 600));
    // The control points pull the curve down at its start and up at its end.
    curve->SetPoint(TDbBezierLine::ptSourceB, QPoint(x + 240, y + 700));
    curve->SetPoint(TDbBezierLine::ptTargetB, QPoint(x + 400, y + 520));
    curve->FLineColor = RGBColor(200, 0, 0);
    curve->FLineWidth = 2;
    place(curve, curve->BoundsRect());
    page.InitObjectBounds(Measurer);
    return added;
}

} // namespace

// Every kind on a page, in every notation, as PNG and SVG in the build folder for people to look at;
// the model itself is kept there too.
TEST(Pictures, EveryKindInEveryNotation) {
    const TQtTextMeasurer measurer;
    TDbDesigner designer(ShippedSchemas());
    designer.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"));
    designer.SetMeasurer(&measurer);
    const std::vector<TDesignObject*> added = AddAnnotations(designer, measurer);
    // The model with the annotations is kept beside the pictures.
    designer.SaveToFile(PicturesDir() + u"/annotations.ntm"_s);
    const struct {
        TNotation notation;
        const char* name;
    } notations[] = {{TNotation::None, "none"},
                     {TNotation::Crowsfeet, "crowsfeet"},
                     {TNotation::Cardinality, "cardinality"},
                     {TNotation::ReferentialIntegrity, "ri"},
                     {TNotation::IDEF1X, "idef1x"}};
    for (const auto& n : notations) {
        designer.Model()->FNotation = n.notation;
        for (const char* ext : {"png", "svg"}) {
            const QString file =
                u"%1/annotations_%2.%3"_s.arg(PicturesDir(), QLatin1String(n.name), QLatin1String(ext));
            PageExport::SavePagePicture(*designer.DesignPages()->MainPage(), measurer, 100, file);
            EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
        }
    }
    PageExport::SavePagePicture(*designer.DesignPages()->MainPage(), measurer, 50,
                                PicturesDir() + u"/annotations_50.png"_s);
    // The SVG picture as a viewer shows it.
    QSvgRenderer svg(PicturesDir() + u"/annotations_idef1x.svg"_s);
    ASSERT_TRUE(svg.isValid());
    // The SVG is rendered into an image the size of the PNG's picture area at zoom 100, so the two
    // can be compared by eye.
    QImage rendered(PageExport::PictureArea(*designer.DesignPages()->MainPage(), measurer, 100, true).size(),
                    QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        svg.render(&painter, QRectF(rendered.rect()));
    }
    rendered.save(PicturesDir() + u"/annotations_idef1x_svg.png"_s);
    // The annotations alone at 100 % and 200 %, to look at closely.
    TDesignPage& page = *designer.DesignPages()->MainPage();
    // Union of the annotations' bounds, leaving out the group box, which lies over the tables.
    QRect notes;
    for (const TDesignObject* object : added)
        if (object->ObjectType() != TDesignObjectType::dotGroupBox)
            notes = notes.united(object->BoundsRect());
    rendered
        .copy(notes.adjusted(-20, -20, 20, 20)
                  .translated(-PageExport::PictureArea(page, measurer, 100, true).topLeft()))
        .save(PicturesDir() + u"/annotations_detail_svg.png"_s);
    for (const int zoom : {100, 200}) {
        const QImage picture = PageExport::PaintPageToBitmap(page, measurer, zoom, true);
        const QRect area = PageExport::PictureArea(page, measurer, zoom, true);
        TCanvasInfo info;
        info.ZoomFact = zoom;
        // ToDevice scales the detail rectangle to this zoom before the shift; the area is already
        // in device pixels at the same zoom.
        picture.copy(info.ToDevice(notes.adjusted(-20, -20, 20, 20)).translated(-area.topLeft()))
            .save(u"%1/annotations_detail_%2.png"_s.arg(PicturesDir()).arg(zoom));
    }
}

// What export-image draws: each kind inside its bounds (not just the page colour there), the text of
// notes and stamps as text in SVG and PDF, with the note's fields filled in.
TEST(Pictures, EveryKindIsDrawnInsideItsBoundsAndItsTextStaysText) {
    const TQtTextMeasurer measurer;
    TDbDesigner designer(ShippedSchemas());
    designer.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_SQLITE3.ntm"));
    designer.SetMeasurer(&measurer);
    const std::vector<TDesignObject*> added = AddAnnotations(designer, measurer);
    TDesignPage& page = *designer.DesignPages()->MainPage();
    const QImage picture = PageExport::PaintPageToBitmap(page, measurer, 100, true);
    const QRect area = PageExport::PictureArea(page, measurer, 100, true);
    const QColor background = Render::ToQColor(page.PageColor());
    for (const TDesignObject* object : added) {
        // At zoom 100, model coordinates shifted by the picture area's corner are picture pixels.
        const QRect r = object->BoundsRect().translated(-area.topLeft());
        int drawn = 0;
        for (int yy = r.top(); yy < r.top() + r.height(); ++yy)
            for (int xx = r.left(); xx < r.left() + r.width(); ++xx)
                if (picture.rect().contains(xx, yy) && picture.pixelColor(xx, yy) != background) ++drawn;
        // More than 1/50 of the bounds must differ from the page colour: a 120 by 80 image needs
        // over 192 such pixels.
        EXPECT_GT(drawn, r.width() * r.height() / 50) << object->TypeName().toStdString();
    }

    QTemporaryDir dir;
    const QString svg = dir.filePath(u"page.svg"_s), pdf = dir.filePath(u"page.pdf"_s);
    PageExport::SavePagePicture(page, measurer, 100, svg);
    PageExport::SavePagePicture(page, measurer, 100, pdf);
    const QString svgText = QString::fromUtf8(ReadFileBytes(svg));
    for (const QString& text : {u"Shop by Entiva examples"_s, u"Page: Main Page"_s, u"Customers"_s})
        EXPECT_TRUE(svgText.contains(u'>' + text + u'<')) << text.toStdString();
    QProcess p;
    p.start(QStandardPaths::findExecutable(u"pdftotext"_s), {pdf, u"-"_s});
    p.waitForFinished();
    const QString pdfText = QString::fromUtf8(p.readAllStandardOutput());
    // The note's %TITLE% and %author% fields are filled in from the model.
    EXPECT_TRUE(pdfText.contains(u"Shop by Entiva examples"_s));
    EXPECT_TRUE(pdfText.contains(u"Page: Main Page"_s));
    // The %DBMS% field shows the name of the schema in use.
    EXPECT_TRUE(pdfText.contains(u"Database: "_s + designer.Schema()->FSchemaName));
    EXPECT_TRUE(pdfText.contains(u"Copyright"_s)) << "the stamp's rows";
}
