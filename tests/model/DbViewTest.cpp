/*
 * Checks views in both the data model and the diagram. It covers how column names are taken from a
 * SELECT list, the XML round trip of view data, and the round trip of a drawn view, whose second
 * drawing shares the first one's data. It also checks how the drawn box is sized and its rows
 * filled with a fixed text measurer, and which script values and name comparisons a view gives. A
 * fixture puts a view with two columns on a page in its own designer.
 */
#include "TestDesigner.h"
#include "TestUtils.h"
#include "diagram/DbViewBox.h"
#include "diagram/TextMeasurer.h"
#include "foundation/XML.h"

#include <gtest/gtest.h>

// An AS alias or a leading "name =" replaces the expression. Comments and DISTINCT are skipped.
// Commas inside parentheses, strings, and quoted or bracketed names do not split items. A
// statement that is not a SELECT gives no columns.
TEST(ViewSQL, ExtractColumns) {
    const struct {
        const char* sql;
        QStringList columns;
    } cases[] = {
        {"SELECT a.ID, a.NAME AS CUSTOMER, TOTAL = SUM(x) FROM T", {"a.ID", "CUSTOMER", "TOTAL"}},
        {"select distinct NAME from T", {"NAME"}},
        {"CREATE VIEW V AS\r\n  SELECT\r\n    ID,\r\n    -- the name, trimmed\r\n    TRIM(NAME) AS NAME /* "
         "x, y */\r\n"
         "  FROM T",
         {"ID", "NAME"}},
        {"SELECT COALESCE(a, b, ')') AS C, CAST(x AS INT) FROM T", {"C", "CAST(x AS INT)"}},
        {"SELECT \"first name\", [last, name], `a,b` FROM T", {"\"first name\"", "[last, name]", "`a,b`"}},
        {"SELECT 'it''s', 1.5E-3 AS F FROM T", {"'it''s'", "F"}},
        // a SELECT without FROM keeps its last column, also before the statement's terminator
        {"SELECT 1, 2", {"1", "2"}},
        {"SELECT CURRENT_DATE;", {"CURRENT_DATE"}},
        // "name = expression" only when the name is one identifier; otherwise it is a comparison
        {"SELECT \"Total\" = SUM(x), n FROM T", {"\"Total\"", "n"}},
        {"SELECT a.b = 1, x + 1 = y FROM T", {"a.b = 1", "x + 1 = y"}},
        {"SELECT CASE WHEN k = 1 THEN 'one' END AS K FROM T", {"K"}},
        // a group left open is a symbol, an open quote a one-character symbol
        {"SELECT f(a, b FROM T", {"f(a", "b"}},
        {"SELECT 'a, b FROM T", {"'a", "b"}},
        // empty items name no column
        {"SELECT a,, b, FROM T", {"a", "b"}},
        {"UPDATE T SET a = 1", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SQLExtractColumns(QString::fromLatin1(c.sql)), c.columns) << c.sql;
}

TEST(ViewData, WriteReadWriteIsIdentical) {
    TTestDesigner designer;
    TObjectDataList list(&designer, &NewObjectData<TViewData>);
    list.SetXMLID(QStringLiteral("VIEWDATA"));
    // A new view is named VIEW until it is renamed.
    auto* data = static_cast<TViewData*>(list.Add(NewObjectData<TViewData>(&designer)));
    EXPECT_EQ(data->Name(), QStringLiteral("VIEW"));
    // The ID is above the 32-bit range, so the round trip must keep all 64 bits.
    data->SetID(5'000'000'000LL);
    data->SetName(QStringLiteral("sales.V_ORDERS"));
    data->SetComment(QStringLiteral("open orders"));
    data->FSQL = QStringLiteral("SELECT o.ID, o.TOTAL AS AMOUNT\r\nFROM ORDERS o WHERE o.TOTAL > 0 & 1 < 2");
    // Fills the columns from the SQL: o.ID, then the alias AMOUNT.
    data->SQLExtractColumns();
    data->FColumns.Item(1)->FComment = QStringLiteral("gross");
    data->FColumns.AddColumn(QStringLiteral("ID"), QString()); // names may repeat
    ASSERT_EQ(data->FColumns.Count(), 3);

    TXMLDocument doc(QStringLiteral("ENTIVA"));
    {
        TDesignerStateGuard guard(designer, TDesignerState::dsSaveToFile);
        data->WriteXML(*doc.Root());
    }
    const QString first = doc.GetXML();
    EXPECT_TRUE(
        first.contains(QStringLiteral("<COLUMN>\r\n<NAME>AMOUNT</NAME>\r\n<COMMENTS>gross</COMMENTS>")));

    TTestDesigner other;
    TViewData back(&other);
    back.FColumns.AddColumn(QStringLiteral("STALE"), QString()); // reading replaces the columns
    TXMLDocument parsed(QStringLiteral("ENTIVA"));
    parsed.SetXML(first);
    // The view's data is the first child of the root.
    back.ReadXML(*parsed.Root()->Child(0), true);
    EXPECT_EQ(back.ID(), 5'000'000'000LL);
    EXPECT_EQ(back.FSQL, data->FSQL);
    ASSERT_EQ(back.FColumns.Count(), 3);
    EXPECT_EQ(back.FColumns.Item(0)->GetName(), QStringLiteral("o.ID"));
    EXPECT_EQ(back.FColumns.Item(1)->FComment, QStringLiteral("gross"));

    TXMLDocument again(QStringLiteral("ENTIVA"));
    {
        TDesignerStateGuard guard(other, TDesignerState::dsSaveToFile);
        back.WriteXML(*again.Root());
    }
    EXPECT_EQ(again.GetXML(), first);

    // A view without columns writes no COLUMNS container, and reading one keeps the SQL when absent.
    back.FColumns.Clear();
    TXMLDocument bare(QStringLiteral("ENTIVA"));
    back.WriteXML(*bare.Root());
    EXPECT_FALSE(bare.GetXML().contains(QStringLiteral("COLUMNS")));
    parsed.SetXML(
        QStringLiteral("<DATA><ID>1</ID><COLUMNS><COLUMN><NAME>A</NAME></COLUMN></COLUMNS></DATA>"));
    // The file has no SQL element, so the SQL stays as it was. Its columns still replace the old
    // ones, and the new column A has no comment.
    back.ReadXML(*parsed.Root(), false);
    EXPECT_EQ(back.FSQL, data->FSQL);
    EXPECT_EQ(back.FColumns.Item(0)->FComment, QString());
}

namespace {

// Members are set up in order, so the page is built after the designer it points to.
struct TViewFixture {
    TTestDesigner designer;
    TDesignObjectList page{&designer};
    TDbView* view = nullptr;

    TViewFixture() {
        view = page.CreateObject<TDbView>();
        // The object ID is what a second drawing uses to find the same view data.
        view->GenerateObjectID();
        view->SetName(QStringLiteral("sales.V_ORDERS"));
        view->ViewData()->FColumns.AddColumn(QStringLiteral("ID"), QString());
        view->ViewData()->FColumns.AddColumn(QStringLiteral("AMOUNT"), QStringLiteral("gross"));
    }
};

// Collects the text of each row, in order.
QStringList RowTexts(const DbUtils::TTextList& list) {
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts << list.Item(i)->FText;
    return texts;
}

} // namespace

TEST(DbView, WriteReadWriteIsIdentical) {
    TViewFixture f;
    // A new view starts at 100 by 20.
    EXPECT_EQ(f.view->BoundsRect(), QRect(0, 0, 100, 20));
    f.view->SetBoundsRect(QRect(40, 60, 150, 90));
    // This value is written as 255,0,0, so the low byte comes first in the file.
    f.view->FBorderColor = 0x0000FF;
    f.view->FHdrGradient = DbUtils::TGradient::TopToBottom;
    f.view->FHdrTextStyle = QStringLiteral("BI");
    f.view->FGenerateDB = false;
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    {
        TDesignerStateGuard guard(f.designer, TDesignerState::dsSaveToFile);
        f.page.WriteXML(*doc.Root());
    }
    const QString first = doc.GetXML();
    EXPECT_TRUE(first.contains(
        QStringLiteral("<HEIGHT>90</HEIGHT>\r\n<GEN_DDL>0</GEN_DDL>\r\n<FONTDATA></FONTDATA>")));
    EXPECT_TRUE(first.contains(QStringLiteral("<BORDERCOLOR>255,0,0</BORDERCOLOR>\r\n</VIEW>")));

    // A second drawing of the same view: it shares the data by its object identifier.
    TDesignObjectList other(&f.designer);
    TXMLDocument parsed(QStringLiteral("ENTIVA"));
    parsed.SetXML(first);
    TDbView* back = other.CreateObject<TDbView>();
    back->ReadXML(*parsed.Root()->Child(0));
    EXPECT_EQ(back->ViewData(), f.view->ViewData());
    EXPECT_EQ(back->FBorderColor, 0x0000FF);
    EXPECT_EQ(back->BoundsRect(), QRect(40, 60, 150, 90));
    EXPECT_FALSE(back->FGenerateDB);
    TXMLDocument again(QStringLiteral("ENTIVA"));
    {
        TDesignerStateGuard guard(f.designer, TDesignerState::dsSaveToFile);
        other.WriteXML(*again.Root());
    }
    EXPECT_EQ(again.GetXML(), first);
}

TEST(DbView, CalcBoundsRows) {
    TViewFixture f;
    TModel& model = *f.designer.Model();
    const TFixedTextMeasurer measurer; // 8 pixels a character (bold 9), lines 13 + 3 high
    f.view->CalcBounds(measurer);
    EXPECT_EQ(RowTexts(f.view->TextList()), (QStringList{"sales.V_ORDERS", "ID", "AMOUNT"}));
    // header 14 bold characters = 126, margins 8 + 8, icons 16 + 8; rows 16 + 4 spacing + 2 high
    EXPECT_EQ(f.view->BoundsRect(), QRect(0, 0, 126 + 16 + 24 + 20, 3 * 22 + 2));

    model.FShowSchemaName = false;
    model.FViewColumnDescription = true;
    model.FMaxVisibleRows = 1;
    // Hiding the schema shortens the header, and a column's description is joined to its name by a
    // backspace character. With one row allowed, the second column becomes more....
    f.view->CalcBounds(measurer);
    EXPECT_EQ(RowTexts(f.view->TextList()), (QStringList{"V_ORDERS", "ID", "more..."}));
    model.FMaxVisibleRows = 2; // all shown: no "more..." row
    f.view->CalcBounds(measurer);
    EXPECT_EQ(RowTexts(f.view->TextList()), (QStringList{"V_ORDERS", "ID", QStringLiteral("AMOUNT\bgross")}));

    model.FViewColumns = false; // hidden columns: header and two blank rows
    model.FObjectAutoSize = false;
    // The height 10 is below what the rows need, so it grows to 68 while the width 300 stays.
    f.view->SetBoundsRect(QRect(0, 0, 300, 10));
    f.view->CalcBounds(measurer);
    EXPECT_EQ(RowTexts(f.view->TextList()), (QStringList{"V_ORDERS", " ", " "}));
    EXPECT_EQ(f.view->BoundsRect(), QRect(0, 0, 300, 3 * 22 + 2)); // without auto-size it only grows
}

TEST(DbView, ScriptValuesAndNames) {
    TViewFixture f;
    f.view->ViewData()->FSQL = QStringLiteral("SELECT 1 AS %VIEW_NP% -- %view_sp%\r\n");
    f.view->ViewData()->SetComment(QStringLiteral("open \r\n"));
    // The schema and the name are quoted separately.
    EXPECT_EQ(f.view->ScriptValue(QStringLiteral("VIEW_NAME")), QStringLiteral("\"sales\".\"V_ORDERS\""));
    EXPECT_EQ(f.view->ScriptValue(QStringLiteral("VIEW_CODE")),
              QStringLiteral("SELECT 1 AS \"V_ORDERS\" -- \"sales\""));
    EXPECT_EQ(f.view->ScriptValue(QStringLiteral("COMMENTS")), QStringLiteral("open"));

    TDbView* twin = f.page.CreateObject<TDbView>();
    twin->GenerateObjectID();
    twin->SetName(QStringLiteral("SALES.v_orders"));
    // The names differ only in case, so they compare as the same view.
    EXPECT_TRUE(f.view->CompareName(*twin));
}
