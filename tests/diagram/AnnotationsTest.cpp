// The annotation kinds (note, group box, stamp, image, shape, Bezier line): their sizes, texts, points,
// hit tests and XML; and the style schemas that new objects take their format from.
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "diagram/DbBezierLine.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbGroupBox.h"
#include "diagram/DbImage.h"
#include "diagram/DbNote.h"
#include "diagram/DbShape.h"
#include "diagram/DbStamp.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "diagram/ObjectView.h"
#include "diagram/StyleSchemas.h"
#include "diagram/TextMeasurer.h"
#include "foundation/TextFile.h"
#include "foundation/XML.h"
#include "model/Model.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture is a designer on the SQLite schema whose measurer gives every character a fixed
// width, so the expected pixel sizes can be worked out by hand.
class Annotations : public ::testing::Test {
protected:
    Annotations() {
        D.SetSchema(u"SQLITE3"_s);
        // The designer and the tests' CalcBounds calls share this measurer, so sizes agree both
        // ways.
        D.SetMeasurer(&Measurer);
    }

    TDesignPage& Page() const { return *D.ActivePage(); }
    // Creates the object in the active page's list and registers it with the page. The XML readers
    // and ReadBack use CreateObject alone.
    template <class T> T* New() {
        T* object = Page().ObjectList().CreateObject<T>();
        Page().RegisterObject(object);
        return object;
    }
    // The object's element as the page writes it to a file.
    static QString ElementXML(const TDesignObject& Object) {
        // The object writes its own element under an ENTIVA root, the same way it would be written
        // to a file.
        TXMLDocument doc(u"ENTIVA"_s);
        Object.WriteXML(*doc.Root());
        return doc.GetXML();
    }
    // A new object of the same kind read from Object's element.
    template <class T> T* ReadBack(const TDesignObject& Object) {
        TXMLDocument doc(u"ENTIVA"_s);
        Object.WriteXML(*doc.Root());
        T* copy = Page().ObjectList().CreateObject<T>();
        // Child(0) is the element the object just wrote, because the document was empty before.
        copy->ReadXML(*doc.Root()->Child(0));
        return copy;
    }

    TFixedTextMeasurer Measurer; // 8 pixels a character, lines of 13 + 3
    TDbDesigner D{ShippedSchemas()};
};

// Encodes a solid-colour picture of the given size as JPEG bytes in memory, for the image tests to
// feed in as hex.
QByteArray JpegBytes(int Width, int Height) {
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Notes and group boxes

TEST_F(Annotations, ANewNoteShowsItsDefaultTextCentredAndGrowsButNeverShrinks) {
    TDbNote* note = New<TDbNote>();
    EXPECT_EQ(note->Text(), TDbNote::DefaultText);
    EXPECT_EQ(note->FLayout, DisplayList::TLayout::Center);
    EXPECT_EQ(note->FAlignment, DisplayList::TAlignment::Center);
    EXPECT_EQ(note->FBorderColor, RGBColor(192, 192, 192));
    EXPECT_EQ(note->FFillColor, clWhite);
    note->CalcBounds(Measurer);
    // 27 characters and the margins of 8; one line (its height + 2) and the margin.
    const int line = Measurer.TextHeight(note->Font2Canvas(100), u"X"_s) + 2;
    // The width is 27 × 8 = 216 plus a margin of 8 on each side, which gives 232.
    EXPECT_EQ(note->BoundsRect().size(), QSize(27 * 8 + 16, line + 8));

    note->SetText(u"short"_s);
    note->CalcBounds(Measurer);
    EXPECT_EQ(note->Width(), 27 * 8 + 16) << "a shorter text keeps the size";
    note->SetBoundsRect(QRect(note->Left(), note->Top(), 0, 0)); // a resize to the optimal size
    note->CalcBounds(Measurer);
    // "short" is 5 × 8 = 40 wide, and adding 16 for the margins gives 56.
    EXPECT_EQ(note->BoundsRect().size(), QSize(5 * 8 + 16, line + 8));

    // A text of spaces and a newline counts as blank.
    note->SetText(u"  \n "_s);
    EXPECT_EQ(note->Text(), TDbNote::DefaultText) << "a blank text becomes the default";
}

TEST_F(Annotations, NoteMacrosShowTheModelFieldsAndThePageTheNoteStandsOn) {
    TModel& model = *D.Model();
    model.FTitle = u"Shop"_s;
    model.FAuthor = u"Ann"_s;
    model.FCopyright = u"(c) Shop"_s;
    model.FVersion = u"2.1"_s;
    TDbNote* note = New<TDbNote>();
    note->SetText(u"%title% by %AUTHOR%\n%Copyright% %VERSION% on %PAGENAME%\n%DBMS%"_s);
    note->CalcBounds(Measurer);
    // The default page is named Main Page, and %DBMS% gives the schema's name.
    EXPECT_EQ(note->DisplayText(), u"Shop by Ann\n(c) Shop 2.1 on Main Page\n"_s + D.Schema()->FSchemaName);
    // The three lines of display text give three entries in the text list.
    EXPECT_EQ(note->TextList().Count(), 3);

    TDesignPage* orders = D.DesignPages()->CreatePage();
    orders->SetName(u"Orders"_s);
    // This note is only created in the second page's list, and %PAGENAME% still resolves to that
    // page's name.
    TDbNote* there = orders->ObjectList().CreateObject<TDbNote>();
    there->SetText(u"page %PAGENAME%"_s);
    there->CalcBounds(Measurer);
    EXPECT_EQ(there->DisplayText(), u"page Orders"_s);
}

TEST_F(Annotations, GroupBoxesAreAtLeast150SquareLieBeneathAndKeepAnEmptyText) {
    TDbGroupBox* group = New<TDbGroupBox>();
    // Level 0 is what the test reads as lying beneath the other objects.
    EXPECT_EQ(group->Level(), 0);
    // Without auto-size the box is not fitted to its text, yet a title wider than 150 still widens
    // it, as shown below.
    EXPECT_FALSE(group->ObjectStyle().testFlag(TDesignObjectStyle::osAutoSize));
    EXPECT_EQ(group->GetName(), u"Groupbox"_s);
    group->CalcBounds(Measurer);
    // A new box with no set size grows to the minimum of 150 by 150.
    EXPECT_EQ(group->BoundsRect().size(), QSize(150, 150));
    group->SetText(u"A subject area whose title is wider than the box"_s);
    group->CalcBounds(Measurer);
    // The title has 48 characters, so the width is 48 × 8 = 384 plus 16 of margin, which gives
    // 400.
    EXPECT_EQ(group->Width(), 48 * 8 + 16);
    group->SetText(QString());
    // Unlike a note, an empty text is not replaced by a default, and it comes back empty from XML.
    EXPECT_TRUE(ReadBack<TDbGroupBox>(*group)->Text().isEmpty());
    EXPECT_TRUE(ElementXML(*group).contains(u"<BACKCOLOR>255,255,225</BACKCOLOR>"_s))
        << "the tooltip colour is written as its colour";
}

// ---------------------------------------------------------------------------------------------------
// Stamps

TEST_F(Annotations, AStampHasSixRowsFromTheModelAndFollowsItsTitle) {
    D.Model()->FTitle = u"Shop"_s;
    D.Model()->FVersion = u"3"_s;
    TDbStamp* stamp = New<TDbStamp>();
    // Row lines are switched on so that the FDrawLine flags can be counted below.
    stamp->FRowLineVisible = true;
    stamp->CalcBounds(Measurer);
    const DbUtils::TTextList& rows = stamp->TextList();
    ASSERT_EQ(rows.Count(), 6);
    // Each row is a label and a value split by the tab stop separator, with " : " before the
    // value.
    const QChar tab = DbUtils::TabStopSeparator;
    EXPECT_EQ(rows.Item(0)->FText, u"Title"_s + tab + u" : Shop"_s);
    EXPECT_EQ(rows.Item(1)->FText, u"Page"_s + tab + u" : Main Page"_s);
    // Only the start and the end of the last row are checked, and the text between them is left
    // open.
    EXPECT_TRUE(rows.Item(5)->FText.startsWith(u"Modified"_s + tab + u" : "_s));
    EXPECT_TRUE(rows.Item(5)->FText.endsWith(u" Version: 3"_s));
    int lines = 0;
    for (int i = 0; i < rows.Count(); ++i)
        lines += rows.Item(i)->FDrawLine ? 1 : 0;
    EXPECT_EQ(lines, 5) << "no line under the last row";
    // A stamp's bounds are exactly its rows' width and height.
    EXPECT_EQ(stamp->BoundsRect().size(), QSize(rows.GetWidth(), rows.GetHeight()));

    const int width = stamp->Width();
    D.Model()->FTitle = u"A shop with a much longer title"_s;
    // The rows are rebuilt from the model, so a longer title widens the stamp on the next
    // CalcBounds.
    stamp->CalcBounds(Measurer);
    EXPECT_GT(stamp->Width(), width);
    // The set size of 999 by 999 does not last, because the next CalcBounds restores the size of
    // the rows.
    stamp->SetBoundsRect(QRect(stamp->Left(), stamp->Top(), 999, 999));
    stamp->CalcBounds(Measurer);
    EXPECT_EQ(stamp->BoundsRect().size(), QSize(rows.GetWidth(), rows.GetHeight())) << "exactly its rows";
}

// ---------------------------------------------------------------------------------------------------
// Images

TEST_F(Annotations, AJpegInUpperCaseHexIsReadIntoAtLeast24By24) {
    // A picture of 3 by 2 pixels is below the 24 by 24 minimum that is checked below.
    const QByteArray jpeg = JpegBytes(3, 2);
    const QString hex = TDbImage::BytesToHex(jpeg);
    // BytesToHex writes two upper-case hex digits per byte.
    EXPECT_EQ(hex, QString::fromLatin1(jpeg.toHex().toUpper()));
    TXMLDocument doc(u"ENTIVA"_s);
    doc.SetXML(u"<ENTIVA><IMAGE><IMAGEDATA>"_s + hex +
               u"</IMAGEDATA><X>10</X><Y>20</Y><WIDTH>0</WIDTH><HEIGHT>0</HEIGHT></IMAGE></ENTIVA>"_s);
    auto* image = Page().ObjectList().CreateObject<TDbImage>();
    // The file gives a width and height of 0, so the size comes from the picture and is raised to
    // at least 24.
    image->ReadXML(*doc.Root()->Child(0));
    ASSERT_FALSE(image->Picture().isNull());
    EXPECT_EQ(image->Picture().size(), QSize(3, 2));
    image->CalcBounds(Measurer);
    // The position from X and Y is kept, and the 3 by 2 picture grows to 24 by 24.
    EXPECT_EQ(image->BoundsRect(), QRect(10, 20, 24, 24));

    // Setting a picture replaces the box size with the picture's 60 by 40, which is above the
    // minimum.
    image->SetPicture(QImage::fromData(JpegBytes(60, 40)));
    image->CalcBounds(Measurer);
    EXPECT_EQ(image->BoundsRect(), QRect(10, 20, 60, 40)) << "a new picture gives the box its size";
    EXPECT_EQ(image->ImageData(), image->ImageData().toUpper());
}

// The cases are hex that begins a JPEG but stops early, text that is not hex at all, and
// mixed-case hex too short to decode.
TEST_F(Annotations, ImageDataThatDoesNotDecodeIsKeptAndWrittenBack) {
    const struct { const char* data; } cases[] = {{"FFD8FFE000104A464946"}, {"not hex at all"}, {"FFD8ff"}};
    for (const auto& c : cases) {
        const QString data = QString::fromLatin1(c.data);
        TXMLDocument doc(u"ENTIVA"_s);
        doc.SetXML(u"<ENTIVA><IMAGE><IMAGEDATA>"_s + data +
                   u"</IMAGEDATA><X>0</X><Y>0</Y><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT></IMAGE></ENTIVA>"_s);
        auto* image = Page().ObjectList().CreateObject<TDbImage>();
        image->ReadXML(*doc.Root()->Child(0));
        // None of the cases decodes, and each leaves the picture null instead of failing the read.
        EXPECT_TRUE(image->Picture().isNull()) << c.data;
        image->CalcBounds(Measurer);
        // With no picture, the size of 100 by 100 from the file is kept.
        EXPECT_EQ(image->BoundsRect().size(), QSize(100, 100)) << c.data;
        // The data is written back exactly as it was read, including lower-case digits and non-hex
        // text.
        EXPECT_TRUE(ElementXML(*image).contains(u"<IMAGEDATA>"_s + data + u"</IMAGEDATA>"_s)) << c.data;
    }
    // In "0a1BzZ99" the pairs 0a and 1B decode and zZ does not. Decoding stops at zZ, so the 99
    // after it is dropped.
    EXPECT_EQ(TDbImage::HexToBytes(u"0a1BzZ99"_s), QByteArray::fromHex("0a1b")) << "up to the first bad pair";
    EXPECT_EQ(TDbImage::HexToBytes(u"ABC"_s), QByteArray::fromHex("ab")) << "an odd digit is left";
}

// ---------------------------------------------------------------------------------------------------
// Shapes

TEST_F(Annotations, ShapesAreAtLeast100SquareAndAStyleNeverChangesTheirKind) {
    TDbShape* shape = New<TDbShape>();
    // A new shape is a rounded rectangle.
    EXPECT_EQ(shape->FShapeType, TShapeType::stRoundRect);
    shape->SetBoundsRect(QRect(0, 0, 40, 300));
    shape->CalcBounds(Measurer);
    // The width of 40 is raised to the minimum of 100, while the height of 300 is above the
    // minimum and is kept.
    EXPECT_EQ(shape->BoundsRect().size(), QSize(100, 300));

    shape->FShapeType = TShapeType::stEllipse;
    shape->FLineWidth = 4;
    TStyleSchemas styles;
    TDbShape* other = New<TDbShape>();
    other->FShapeType = TShapeType::stRectangle;
    other->FFillColor = RGBColor(1, 2, 3);
    // The saved format of `other` carries its fill colour and line width but not its rectangle
    // kind.
    styles.SaveFormats({other});
    // Applying the format sets the fill colour and resets the line width from 4 to the saved 1,
    // but the shape keeps its ellipse kind.
    styles.ApplyFormatXML(*shape);
    EXPECT_EQ(shape->FShapeType, TShapeType::stEllipse);
    EXPECT_EQ(shape->FFillColor, RGBColor(1, 2, 3));
    EXPECT_EQ(shape->FLineWidth, 1);
    shape->SetDefaultStyle();
    EXPECT_EQ(shape->FShapeType, TShapeType::stEllipse);

    EXPECT_EQ(ReadBack<TDbShape>(*shape)->FShapeType, TShapeType::stEllipse) << "the file keeps the kind";
    TXMLDocument doc(u"ENTIVA"_s);
    // This element has only an X and no kind.
    doc.SetXML(u"<ENTIVA><SHAPE><X>0</X></SHAPE></ENTIVA>"_s);
    shape->ReadXML(*doc.Root()->Child(0));
    EXPECT_EQ(shape->FShapeType, TShapeType::stRoundRect)
        << "a file without a kind reads a rounded rectangle";
}

// ---------------------------------------------------------------------------------------------------
// Bezier lines

TEST_F(Annotations, AStraightLineKeepsItsControlPointsOnTheQuarterPoints) {
    TDbBezierLine* line = New<TDbBezierLine>();
    // With curves disabled, Link puts the control points at (3·source + target) / 4 and (source +
    // 3·target) / 4. For (0, 0) to (100, 40) that gives (25, 10) and (75, 30).
    line->Link(QPoint(0, 0), QPoint(100, 40));
    EXPECT_EQ(line->Point(TDbBezierLine::ptSourceB), QPoint(25, 10));
    EXPECT_EQ(line->Point(TDbBezierLine::ptTargetB), QPoint(75, 30));
    line->Link(QPoint(-5, -3), QPoint(0, 0)); // division toward zero
    // Worked through: (3 × -5) / 4 = -15 / 4 gives -3 and -9 / 4 gives -2. On the target side, -5
    // / 4 gives -1 and -3 / 4 gives 0.
    EXPECT_EQ(line->Point(TDbBezierLine::ptSourceB), QPoint(-3, -2));
    EXPECT_EQ(line->Point(TDbBezierLine::ptTargetB), QPoint(-1, 0));

    line->Link(QPoint(0, 0), QPoint(100, 40));
    // With the line selected, GetObject at the end point, given in page pixels at zoom 100, grabs
    // the target handle.
    D.DesignPages()->Controller().Select(Page(), line, true);
    ASSERT_EQ(Page().GetObject(100, 40, 100), line) << "the end point's handle";
    EXPECT_EQ(D.DesignPages()->Controller().GrabbedPoint(*line), int(TDbBezierLine::ptTarget));
    TMoveInfo move;
    move.DeltaX = 100;
    move.DeltaY = 0;
    // Only the grabbed end moves. The control points are then recomputed from the new ends: (0 + 3
    // × 200) / 4 = 150 and (3 × 0 + 200) / 4 = 50, while the y values stay as before.
    Page().DragMove(move);
    EXPECT_EQ(line->Point(TDbBezierLine::ptSource), QPoint(0, 0));
    EXPECT_EQ(line->Point(TDbBezierLine::ptTarget), QPoint(200, 40));
    EXPECT_EQ(line->Point(TDbBezierLine::ptSourceB), QPoint(50, 10));
    EXPECT_EQ(line->Point(TDbBezierLine::ptTargetB), QPoint(150, 30));
    D.DesignPages()->Controller().Select(Page(), line, false);
    EXPECT_EQ(D.DesignPages()->Controller().GrabbedPoint(*line), -1) << "deselecting lets go";
}

TEST_F(Annotations, ControlPointsHaveHandlesOnlyWithCurvesAndAreTestedAfterTheEnds) {
    TDbBezierLine* line = New<TDbBezierLine>();
    line->Link(QPoint(0, 0), QPoint(100, 40));
    // With curves disabled, no handle answers at the control point (25, 10), and its draw point is
    // hidden.
    EXPECT_EQ(ViewOf(*line).HandleAt(*line, 25, 10, 100), -1);
    EXPECT_FALSE(line->DrawPoints().Item(TDbBezierLine::ptSourceB)->Visible);
    line->SetDisableCurves(false);
    EXPECT_EQ(ViewOf(*line).HandleAt(*line, 25, 10, 100), int(TDbBezierLine::ptSourceB));
    line->SetPoint(TDbBezierLine::ptTargetB, QPoint(2, 1)); // over the start point
    // The ends are tested before the control points, so (1, 1) returns the start handle even
    // though a control point lies there too.
    EXPECT_EQ(ViewOf(*line).HandleAt(*line, 1, 1, 100), int(TDbBezierLine::ptSource));
    // At zoom 200 the control point (25, 10) lies at (50, 20), so HandleAt takes window
    // coordinates and the zoom in percent.
    EXPECT_EQ(ViewOf(*line).HandleAt(*line, 50, 20, 200), int(TDbBezierLine::ptSourceB)) << "zoomed";
}

TEST_F(Annotations, ALineIsHitWithinTwoPixelsOfItsCurveOnly) {
    TDbBezierLine* line = New<TDbBezierLine>();
    line->SetDisableCurves(false);
    line->Link(QPoint(0, 0), QPoint(200, 0));
    line->SetPoint(TDbBezierLine::ptSourceB, QPoint(0, 200));
    line->SetPoint(TDbBezierLine::ptTargetB, QPoint(200, 200));
    // The curve's middle: 3/8 * 200 + 3/8 * 200 = 150 below the chord.
    const struct {
        int x, y;
        double zoom;
        bool hit;
    } cases[] = {{100, 150, 100, true},  {101, 151, 100, true},  {100, 153, 100, false},
                 {100, 100, 100, false}, {100, 190, 100, false}, {50, 75, 50, true},
                 {0, 2, 100, true},      {3, 0, 100, false}};
    // (50, 75) at zoom 50 is the curve's middle, (100, 150). (0, 2) lies on the curve as it leaves
    // the start downwards, while (3, 0) is 3 pixels to its side. (100, 153) is 3 below the middle,
    // and (100, 100) and (100, 190) are off the curve.
    for (const auto& c : cases)
        EXPECT_EQ(ViewOf(*line).Clicked(*line, c.x, c.y, c.zoom), c.hit)
            << c.x << "," << c.y << " @" << c.zoom;
    line->CalcBounds(Measurer);
    // Intersect tests the curve itself, and this rectangle covers the curve's middle at (100,
    // 150).
    EXPECT_TRUE(line->Intersect(QRect(90, 140, 20, 20)));
    EXPECT_FALSE(line->Intersect(QRect(90, 60, 20, 20))) << "between the control points, off the curve";
    const QRect bounds = line->BoundsRect();
    // The box spans x from -4 to 204 and y from -1 to 204. It reaches past the curve's lowest
    // point at 150 to the control points at 200.
    EXPECT_EQ(bounds, QRect(-4, -1, 208, 205)) << "the curve and the control points' handles";
}

TEST_F(Annotations, ArrowHeadsRoundHalvesToEven) {
    // Direction (4, 3) from the tip: u = (0.8, 0.6); 1.75 * 10 * u = (14, 10.5), 10.5 rounds to 10.
    const std::array<QPoint, 4> head = TDbBezierLine::ArrowHead(QPoint(0, 0), QPoint(-4, -3), 10);
    // The first point is the tip itself.
    EXPECT_EQ(head[0], QPoint(0, 0));
    // The side points sit 1.75 × size back from the tip at (-14, -10) and are moved by the
    // perpendicular (6, -8) one way and then the other. The third point is size back along the
    // line: 10 × (0.8, 0.6) = (8, 6) from the tip.
    EXPECT_EQ(head[1], QPoint(-14 + 6, -10 - 8));
    EXPECT_EQ(head[2], QPoint(-8, -6));
    EXPECT_EQ(head[3], QPoint(-14 - 6, -10 + 8));
    // 1.75 * 2 * (1, 0) = 3.5 rounds to 4, 2 * 1 = 2.
    const std::array<QPoint, 4> small = TDbBezierLine::ArrowHead(QPoint(10, 10), QPoint(0, 10), 2);
    // From the tip at (10, 10), pointing along x, the side points are at x 10 − 4 = 6 and y 10 ∓
    // 2.
    EXPECT_EQ(small[1], QPoint(6, 8));
    EXPECT_EQ(small[3], QPoint(6, 12));
    // When the two points coincide there is no direction, and all four points fall on the tip.
    const std::array<QPoint, 4> none = TDbBezierLine::ArrowHead(QPoint(5, 5), QPoint(5, 5), 10);
    for (const QPoint& p : none)
        EXPECT_EQ(p, QPoint(5, 5));
}

TEST_F(Annotations, PointsAreReadAndWrittenIdentically) {
    const struct {
        const char* points;
        const char* written;
    } cases[] = {{"0;0;25;10;100;40;75;30", "0;0;25;10;100;40;75;30"},
                 {"-7;12;3;4;1000000;-2;8;9", "-7;12;3;4;1000000;-2;8;9"},
                 {"1;2;x;4", "1;2;0;4;0;0;0;0"},
                 {"", "0;0;0;0;0;0;0;0"}};
    // POINTS holds eight numbers: the source, its control point, the target and its control point,
    // as x;y pairs. A bad number reads as 0 and missing ones are filled with 0, so four numbers go
    // out as eight.
    for (const auto& c : cases) {
        TXMLDocument doc(u"ENTIVA"_s);
        doc.SetXML(u"<ENTIVA><BEZIERLINE><NAME>B</NAME><POINTS>"_s + QString::fromLatin1(c.points) +
                   u"</POINTS><DISABLECURVES>0</DISABLECURVES></BEZIERLINE></ENTIVA>"_s);
        auto* line = Page().ObjectList().CreateObject<TDbBezierLine>();
        line->ReadXML(*doc.Root()->Child(0));
        TXMLDocument out(u"ENTIVA"_s);
        line->WriteXML(*out.Root());
        EXPECT_EQ(out.Root()->Child(0)->ReadString(u"POINTS", QString()), QString::fromLatin1(c.written))
            << c.points;
    }
}

// ---------------------------------------------------------------------------------------------------
// Style schemas

TEST_F(Annotations, TheLastSchemaMarkedAsDefaultIsCurrentAndAMissingKindResetsToDefault) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Styles.xml"_s);
    WriteTextFile(file,
                  u"<STYLES>"
                  "<ITEM><NAME>Blue</NAME><USERDEFAULT>1</USERDEFAULT>"
                  "<NOTE><BACKCOLOR>0,0,255</BACKCOLOR></NOTE></ITEM>"
                  "<ITEM><NAME>Print</NAME><USERDEFAULT>1</USERDEFAULT>"
                  "<NOTE><BACKCOLOR>255,255,0</BACKCOLOR><FONTDATA>Arial,9,,0,0,-12,clBlack</FONTDATA></NOTE>"
                  "</ITEM><ITEM><USERDEFAULT>0</USERDEFAULT></ITEM></STYLES>"_s);
    // The constructor loads the file. The last item with USERDEFAULT 1 becomes current, so Print
    // wins over Blue.
    TStyleSchemas styles(file);
    EXPECT_TRUE(styles.LoadError().isEmpty());
    ASSERT_EQ(styles.Count(), 3);
    EXPECT_EQ(styles.CurrentStyle(), u"Print"_s);
    // An item with no name is listed as *no name*.
    EXPECT_EQ(styles.Name(2), u"*no name*"_s);

    TDbNote* note = New<TDbNote>();
    // Only the NOTE entry applies to a note: BACKCOLOR sets the fill colour and FONTDATA sets the
    // font.
    styles.ApplyFormatXML(*note);
    EXPECT_EQ(note->FFillColor, RGBColor(255, 255, 0));
    EXPECT_EQ(note->FontData(), u"Arial,9,,0,0,-12,clBlack"_s);
    EXPECT_EQ(note->FBorderColor, RGBColor(192, 192, 192)) << "what the schema does not name keeps its value";
    TDbTable* table = Page().ObjectList().CreateObject<TDbTable>();
    // The caption colour is first set to something else so that the reset to the default style can
    // be seen.
    table->FCaptionTextColor = RGBColor(1, 1, 1);
    styles.ApplyFormatXML(*table);
    EXPECT_EQ(table->FCaptionTextColor, clMaroon) << "no TABLE entry: the default style";

    // Changing the current schema writes the file straight away, so a second instance that reads
    // the file sees Blue.
    styles.SetCurrentIndex(0);
    TStyleSchemas again(file);
    EXPECT_EQ(again.CurrentStyle(), u"Blue"_s) << "the choice is written at once";
}

TEST_F(Annotations, SavingFormatsKeepsTheLastOfAKindAndDeletingTheLastSchemaBringsAStandardStyle) {
    TStyleSchemas styles;
    // Without a file, the list starts with the standard style as current.
    EXPECT_EQ(styles.CurrentStyle(), TStyleSchemas::StandardStyle);
    TDbTable* first = Page().ObjectList().CreateObject<TDbTable>();
    TDbTable* second = Page().ObjectList().CreateObject<TDbTable>();
    first->FBackgroundColor = RGBColor(10, 10, 10);
    second->FBackgroundColor = RGBColor(20, 20, 20);
    // When two tables are saved together, the format kept for the kind is the last one's, so the
    // colour is 20.
    styles.SaveFormats({first, second});
    TDbTable* fresh = Page().ObjectList().CreateObject<TDbTable>();
    styles.ApplyFormatXML(*fresh);
    EXPECT_EQ(fresh->FBackgroundColor, RGBColor(20, 20, 20));

    styles.AddSchema(u"Mine"_s);
    EXPECT_EQ(styles.CurrentStyle(), u"Mine"_s);
    // A blank name becomes "No name".
    styles.RenameCurrent(u"   "_s);
    EXPECT_EQ(styles.CurrentStyle(), u"No name"_s);
    // The first delete removes Mine and the second removes the remaining schema. A standard style
    // is then put back, so one schema is left.
    styles.DeleteCurrent();
    styles.DeleteCurrent();
    ASSERT_EQ(styles.Count(), 1);
    EXPECT_EQ(styles.CurrentStyle(), TStyleSchemas::StandardStyle);
}

TEST_F(Annotations, AnUnreadableStyleFileIsKeptAndOnlyMovedAsideWhenStylesAreSaved) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Styles.xml"_s);
    // The XML is cut off, so it cannot be parsed.
    const QByteArray broken = "<STYLES><ITEM><NAME>Lost?</NAME></ITEM";
    WriteBytesFile(file, broken);
    {
        TStyleSchemas styles(file);
        EXPECT_FALSE(styles.LoadError().isEmpty());
        // The load error names the Styles.xml.bak file that the broken file will be moved to.
        EXPECT_TRUE(styles.LoadError().contains(u"Styles.xml.bak"_s));
        // The list in memory falls back to the standard style.
        EXPECT_EQ(styles.CurrentStyle(), TStyleSchemas::StandardStyle);
    }
    EXPECT_EQ(ReadFileBytes(file), broken) << "nothing changed: the file stays as it was";
    {
        TStyleSchemas styles(file);
        // Adding a schema saves the styles. The broken bytes end up in Styles.xml.bak and a
        // readable file takes their place.
        styles.AddSchema(u"New"_s);
    }
    EXPECT_EQ(ReadFileBytes(file + u".bak"_s), broken);
    TStyleSchemas styles(file);
    EXPECT_TRUE(styles.LoadError().isEmpty());
    // A new instance finds New as current, so AddSchema both made it current and saved that
    // choice.
    EXPECT_EQ(styles.CurrentStyle(), u"New"_s);
}
