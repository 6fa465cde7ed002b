// Printing a page over sheets: the layout of sheets for a paper, resolution, page size and scale with
// the sheets its objects select, the scale buttons' steps, and the refusals of a print job.
#include "diagram/PagePrint.h"
#include "PageTables.h"
#include "ShippedSchemas.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One sheet's printable area in device pixels: the paper less 10 mm on every side (none for Letter).
QSize Printable(QPageSize::PageSizeId Paper, QPageLayout::Orientation Orientation, int Dpi) {
    const double margin = Paper == QPageSize::Letter ? 0 : 10;
    const QPageLayout layout(QPageSize(Paper), Orientation, QMarginsF(margin, margin, margin, margin),
                             QPageLayout::Millimeter);
    // paintRectPixels is the paper less its margins at the given resolution; only the size is
    // kept, not where the area sits on the paper.
    return layout.paintRectPixels(Dpi).size();
}

class PagePrintTest : public ::testing::Test {
protected:
    PagePrintTest() { D.SetSchema(u"POSTGRESQL9"_s); }
    TDesignPage& Page() { return *D.ActivePage(); }

    TQtTextMeasurer Measurer;
    TDbDesigner D{ShippedSchemas()};
};

} // namespace

TEST_F(PagePrintTest, LayoutOfSheetsAndTheSheetsTheObjectsSelect) {
    struct Row {
        const char* Name;
        QSize Printable;
        int Dpi;
        QSize Page;
        int Scale;
        std::vector<QRect> Objects;
        QSize Sheet;
        int Across, Down;
        std::set<int> Selected;
    };
    const auto a4 = Printable(QPageSize::A4, QPageLayout::Portrait, 600);
    const auto a4Landscape = Printable(QPageSize::A4, QPageLayout::Landscape, 600);
    // 4492 x 6551 device pixels are 718 x 1048 page pixels at 96 dpi.
    ASSERT_EQ(a4, QSize(4492, 6551));
    const Row rows[] = {
        {"A4 at 600 dpi, objects in the top-left sheet only",
         a4,
         600,
         {6000, 4500},
         100,
         {{10, 10, 200, 100}, {400, 600, 150, 80}},
         {718, 1048},
         9,
         5,
         {1}},
        {"a scale of 0.5 halves the sheet, an object across two sheets selects both",
         a4,
         600,
         {6000, 4500},
         50,
         {{700, 10, 100, 50}},
         {359, 524},
         17,
         9,
         {2, 3}},
        {"landscape, sheets numbered row by row up to the last",
         a4Landscape,
         600,
         {6000, 4500},
         100,
         {{1100, 800, 100, 100}, {5500, 4400, 50, 50}},
         {1048, 718},
         6,
         7,
         {8, 42}},
        {"a larger page grows the grid",
         a4,
         600,
         {9000, 4500},
         100,
         {{8990, 4490, 5, 5}},
         {718, 1048},
         13,
         5,
         {65}},
        {"Letter at 300 dpi, a scale of 2",
         Printable(QPageSize::Letter, QPageLayout::Portrait, 300),
         300,
         {6000, 4500},
         200,
         {{1700, 10, 10, 10}},
         {1632, 2112},
         4,
         3,
         {2}},
        {"no printer: no printable area, no sheets",
         QSize(0, 0),
         600,
         {6000, 4500},
         100,
         {{10, 10, 200, 100}},
         {},
         0,
         0,
         {}},
        {"a printer reporting no resolution", a4, 0, {6000, 4500}, 100, {{10, 10, 20, 20}}, {}, 0, 0, {}},
    };
    for (const Row& r : rows) {
        // Each row starts from an empty page, so the selected sheets come from its own objects
        // only.
        Page().ObjectList().Clear();
        int k = 0;
        for (const QRect& o : r.Objects)
            AddTable(Page(), Measurer, u"T%1"_s.arg(++k), o, {})->SetBoundsRect(o);
        // In landscape, sheets are numbered row by row from 1. The object at (1100, 800) lies in
        // column 2, row 2 of a 6-wide grid, so it is sheet 6 + 2 = 8.
        const PagePrint::TSheetLayout layout(r.Printable, r.Dpi, r.Page, r.Scale);
        EXPECT_EQ(layout.SheetSize(), r.Sheet) << r.Name;
        EXPECT_EQ(layout.Across(), r.Across) << r.Name;
        EXPECT_EQ(layout.Down(), r.Down) << r.Name;
        EXPECT_EQ(PagePrint::AutoSelect(Page(), layout), r.Selected) << r.Name;
        // A click on a sheet's miniature finds the sheet again.
        for (int n = 1; n <= layout.Count(); ++n)
            ASSERT_EQ(layout.SheetAt(layout.SheetRect(n).bottomRight()), n) << r.Name;
        // One sheet width past the last column is outside the grid, so SheetAt returns 0; with an
        // empty layout, Across is 0 and the origin itself finds no sheet.
        EXPECT_EQ(layout.SheetAt(QPoint(layout.Across() * r.Sheet.width(), 0)), 0) << r.Name;
    }
}

TEST(PagePrintScale, StepsAreExactAndStopAtTheLimits) {
    int scale = 100;
    for (int press = 0; press < 8; ++press) {
        ASSERT_TRUE(PagePrint::CanLowerScale(scale)) << press;
        scale = PagePrint::LowerScale(scale);
    }
    EXPECT_EQ(scale, 20);
    // The scale is kept in whole percent, so 20 / 100.0 is exactly the double 0.2.
    EXPECT_EQ(scale / 100.0, 0.2);
    EXPECT_FALSE(PagePrint::CanLowerScale(scale));
    EXPECT_EQ(PagePrint::LowerScale(scale), 20) << "a ninth press does not reach 0.10";
    EXPECT_EQ(PagePrint::LowerScale(25), 20) << "a page's own scale steps down to the least, not past it";

    // A raise must stay below the second argument: 1980 steps to 1990, but 1990 cannot reach 2000,
    // and a refused raise returns the scale unchanged.
    EXPECT_TRUE(PagePrint::CanRaiseScale(1980, 2000));
    EXPECT_EQ(PagePrint::RaiseScale(1980, 2000), 1990);
    EXPECT_FALSE(PagePrint::CanRaiseScale(1990, 2000));
    EXPECT_EQ(PagePrint::RaiseScale(1990, 2000), 1990);

    EXPECT_EQ(PagePrint::ScaleOf(0.75), 75);
    EXPECT_EQ(PagePrint::ScaleOf(1.0), 100);
    // 0.001 would round to 0 percent; the result is held at 1 at least.
    EXPECT_EQ(PagePrint::ScaleOf(0.001), 1) << "a stored scale near 0 still covers the page with sheets";
}

TEST_F(PagePrintTest, AJobRefusesWhatItCannotPrint) {
    AddTable(Page(), Measurer, u"ORDERS"_s, QRect(10, 10, 200, 100), {u"ID"_s});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // The layout comes from the PDF writer's page and this page's single table at scale 100.
    const PagePrint::TSheetLayout layout = PagePrint::LayoutFor(pdf, Page(), Measurer, 100);
    ASSERT_FALSE(layout.IsEmpty());
    // Returns the message of the EntivaError that PrintSheets throws, or an empty string when the
    // call prints without throwing.
    const auto message = [&](const std::set<int>& Sheets, const PagePrint::TSheetLayout& Layout) {
        try {
            PagePrint::PrintSheets(pdf, Page(), Layout, Sheets, {});
        } catch (const EntivaError& e) {
            return e.message();
        }
        return QString();
    };
    // An empty selection is refused first, even though the layout is valid.
    EXPECT_EQ(message({}, layout), u"No pages selected to print."_s);
    // A default-built layout is taken as no printer at all.
    EXPECT_EQ(message({1}, PagePrint::TSheetLayout()), u"No printer installed"_s);
    EXPECT_TRUE(message({1, layout.Count() + 1}, layout)
                    .startsWith(u"There is no sheet %1"_s.arg(layout.Count() + 1)));
    // Every refusal above comes before anything reaches the buffer.
    EXPECT_TRUE(bytes.isEmpty()) << "nothing was printed";

    int told = 0;
    // The callback gets the sheets done and the total after each sheet. Returning false stops the
    // job, and PrintSheets then returns false: after sheet 2, Done < 2 is false.
    EXPECT_FALSE(PagePrint::PrintSheets(pdf, Page(), layout, {1, 2, 3}, {}, [&](int Done, int Total) {
        EXPECT_EQ(Total, 3);
        told = Done;
        return Done < 2;
    }));
    EXPECT_EQ(told, 2) << "the job stops when told to";
}
