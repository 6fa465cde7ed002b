/*
 * Exercises the diagram box that draws a routine group: its defaults, how CalcBounds lays out
 * header, routine rows and footer through a fixed-width text measurer, how it survives a page XML
 * round trip while two drawings on different pages share one group data object, and how its names
 * compare with other objects. The fixture puts one box on the designer's main page, gives it an
 * object ID and a name, and keeps the group data pointer so Routine() can add routines straight to
 * the data. Rows() and the bounds only reflect those routines, the model's display options or a
 * new name after CalcBounds runs again.
 */
#include "diagram/DbRoutineGroupBox.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "diagram/TextMeasurer.h"
#include "foundation/XML.h"

#include <gtest/gtest.h>

using DbUtils::TRowIcon;

namespace {

class RoutineGroupBox : public ::testing::Test {
protected:
    // The ID is generated before the data pointer is read, so data is the group data bound to that
    // ID, the same object the name was stored in.
    RoutineGroupBox() {
        box = page().ObjectList().CreateObject<TDbRoutineGroup>();
        box->GenerateObjectID();
        box->SetName(QStringLiteral("billing.GRP"));
        data = box->RoutineGroupData();
    }
    // The box lives on the main page, so the page's object list owns it and frees it with the
    // designer.
    TDesignPage& page() const { return *designer.DesignPages()->MainPage(); }
    // Adds the routine to the shared group data, not to the box; a row only appears after the next
    // CalcBounds. Passing exported as false makes that row use the disabled routine icon.
    TRoutine* Routine(const QString& name, const QString& type, bool exported = true) {
        // CreateItem returns the collection's generic item type, so the cast is needed to reach
        // the routine fields.
        auto* routine = static_cast<TRoutine*>(data->FRoutines.CreateItem());
        routine->SetName(name);
        routine->FRoutineType = type;
        routine->FExportScript = exported;
        return routine;
    }
    // Collects every text list row in order, header first; a routine row joins its type and name
    // with the '\b' separator.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < box->TextList().Count(); ++i)
            rows << box->TextList().Item(i)->FText;
        return rows;
    }
    // The model holds the display options CalcBounds reads: visible row limit, schema names,
    // object images and auto-size.
    TModel& model() { return *designer.Model(); }

    TTestDesigner designer;
    TFixedTextMeasurer measurer; // 8 pixels a character (bold 9), lines 13 + 3 high
    // Owned by the main page's object list, not by the fixture.
    TDbRoutineGroup* box = nullptr;
    // Shared with any other drawing of the same group ID.
    TRoutineGroupData* data = nullptr;
};

// A document with two routine groups on the main page and one of them again on a second page.
const char16_t* kGroupsXML = uR"(<ENTIVA>
<ROUTINEGROUPDATA>
<DATA>
<ID>4</ID>
<NAME>billing.GRP</NAME>
<COMMENT>group</COMMENT>
<EXPINDEX>2</EXPINDEX>
<ROUTINES>
<ROUTINE>
<NAME>billing.CALC</NAME>
<DESC></DESC>
<CODE>BEGIN END;</CODE>
<ROUTINETYPE>FUNCTION</ROUTINETYPE>
<ROUTINESCOPE>0</ROUTINESCOPE>
<COMMENTS></COMMENTS>
<EXPORT>1</EXPORT>
</ROUTINE>
</ROUTINES>
</DATA>
<DATA>
<ID>5</ID>
<NAME>EMPTY</NAME>
<COMMENT></COMMENT>
<EXPINDEX>1</EXPINDEX>
</DATA>
</ROUTINEGROUPDATA>
<PAGES>
<PAGE>
<PAGEINFO>
<PNAME>Main Page</PNAME>
<PID>0</PID>
<COMMENT></COMMENT>
<FONTDATA>Verdana,12,,0,0,-13,clNone</FONTDATA>
<PAGECOLOR>230,248,255</PAGECOLOR>
<OBJECTSHADOW>1</OBJECTSHADOW>
<OBJECTSHADOWCOLOR>192,192,192</OBJECTSHADOWCOLOR>
<PRINTSCALE>1</PRINTSCALE>
<PRINTORIENTATION>0</PRINTORIENTATION>
</PAGEINFO>
<ROUTINEGROUP>
<OID>4</OID>
<X>40</X>
<Y>50</Y>
<WIDTH>180</WIDTH>
<HEIGHT>90</HEIGHT>
<COLLAPSED>1</COLLAPSED>
<GEN_DDL>0</GEN_DDL>
<FONTDATA>Arial,9,B,0,0,-12,clBlack</FONTDATA>
<BACKCOLOR>1,2,3</BACKCOLOR>
<TEXTCOLOR>4,5,6</TEXTCOLOR>
<CAPTEXTCOLOR>7,8,9</CAPTEXTCOLOR>
<CAPBACKCOLOR>10,11,12</CAPBACKCOLOR>
<CAPGRADIENT>2</CAPGRADIENT>
<CAPTEXTSTYLE>BI</CAPTEXTSTYLE>
<CAPGRADIENTCOLOR>13,14,15</CAPGRADIENTCOLOR>
<FOOTERTEXTCOLOR>16,17,18</FOOTERTEXTCOLOR>
<FOOTERFILLCOLOR>19,20,21</FOOTERFILLCOLOR>
<BORDERCOLOR>0,0,255</BORDERCOLOR>
</ROUTINEGROUP>
<ROUTINEGROUP>
<OID>5</OID>
<X>300</X>
<Y>50</Y>
<WIDTH>100</WIDTH>
<HEIGHT>46</HEIGHT>
<COLLAPSED>0</COLLAPSED>
<GEN_DDL>1</GEN_DDL>
<FONTDATA></FONTDATA>
<BACKCOLOR>255,255,255</BACKCOLOR>
<TEXTCOLOR>0,0,0</TEXTCOLOR>
<CAPTEXTCOLOR>128,128,128</CAPTEXTCOLOR>
<CAPBACKCOLOR>255,255,255</CAPBACKCOLOR>
<CAPGRADIENT>0</CAPGRADIENT>
<CAPTEXTSTYLE>B</CAPTEXTSTYLE>
<CAPGRADIENTCOLOR>255,255,255</CAPGRADIENTCOLOR>
<FOOTERTEXTCOLOR>128,128,128</FOOTERTEXTCOLOR>
<FOOTERFILLCOLOR>255,255,255</FOOTERFILLCOLOR>
<BORDERCOLOR>128,128,128</BORDERCOLOR>
</ROUTINEGROUP>
</PAGE>
<PAGE>
<PAGEINFO>
<PNAME>Billing</PNAME>
<PID>1</PID>
<COMMENT></COMMENT>
<FONTDATA>Verdana,12,,0,0,-13,clNone</FONTDATA>
<PAGECOLOR>255,255,255</PAGECOLOR>
<OBJECTSHADOW>0</OBJECTSHADOW>
<OBJECTSHADOWCOLOR>128,128,128</OBJECTSHADOWCOLOR>
<PRINTSCALE>1</PRINTSCALE>
<PRINTORIENTATION>0</PRINTORIENTATION>
</PAGEINFO>
<ROUTINEGROUP>
<OID>4</OID>
<X>10</X>
<Y>10</Y>
<WIDTH>120</WIDTH>
<HEIGHT>70</HEIGHT>
<COLLAPSED>0</COLLAPSED>
<GEN_DDL>1</GEN_DDL>
<FONTDATA></FONTDATA>
<BACKCOLOR>255,255,255</BACKCOLOR>
<TEXTCOLOR>0,0,0</TEXTCOLOR>
<CAPTEXTCOLOR>128,128,128</CAPTEXTCOLOR>
<CAPBACKCOLOR>255,255,255</CAPBACKCOLOR>
<CAPGRADIENT>0</CAPGRADIENT>
<CAPTEXTSTYLE>B</CAPTEXTSTYLE>
<CAPGRADIENTCOLOR>255,255,255</CAPGRADIENTCOLOR>
<FOOTERTEXTCOLOR>128,128,128</FOOTERTEXTCOLOR>
<FOOTERFILLCOLOR>255,255,255</FOOTERFILLCOLOR>
<BORDERCOLOR>128,128,128</BORDERCOLOR>
</ROUTINEGROUP>
</PAGE>
</PAGES>
</ENTIVA>)";

// Parses and writes the text back, so an expected string has exactly the layout and line endings
// the save path produces, whatever the whitespace in a literal.
QString Canonical(const QString& XML) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(XML);
    return doc.GetXML();
}

} // namespace

// A new box is 100 by 20 with auto-size on, a grey border and footer, a bold header style,
// collapsed off and DDL generation on.
TEST_F(RoutineGroupBox, Defaults) {
    EXPECT_EQ(box->BoundsRect(), QRect(0, 0, 100, 20));
    EXPECT_TRUE(box->SyncObject());
    EXPECT_TRUE(box->ObjectStyle().testFlag(TDesignObjectStyle::osAutoSize));
    EXPECT_EQ(box->TypeName(), QStringLiteral("RoutineGroup"));
    EXPECT_FALSE(box->FCollapsed);
    EXPECT_TRUE(box->FGenerateDB);
    // Colors are held with red in the lowest byte; 0x808080 reads the same in either order.
    EXPECT_EQ(box->FBorderColor, 0x808080);
    EXPECT_EQ(box->FFooterTextColor, 0x808080);
    EXPECT_EQ(box->FHdrTextStyle, QStringLiteral("B"));
    ASSERT_NE(data, nullptr);
    // BrowserText reads the export index from the group data, giving "name: index".
    data->FExportIndex = 3;
    EXPECT_EQ(box->BrowserText(), QStringLiteral("billing.GRP: 3"));
}

// The source holds group 4 drawn on the main page and on page 1, and group 5 only on the main
// page, so loading needs no repair and saving must reproduce the canonical text byte for byte.
TEST_F(RoutineGroupBox, PageRoundTripIsIdentical) {
    const QString source = Canonical(QString::fromUtf16(kGroupsXML));
    LoadDocumentXML(designer, source);
    // Any repair would add a warning; none is expected because every drawing has data and the main
    // page holds both groups.
    EXPECT_TRUE(designer.DesignPages()->Warnings().isEmpty());
    const QString written = SaveDocumentXML(designer);
    EXPECT_EQ(written, source);

    const TDesignPage* billing = designer.DesignPages()->GetPage(1);
    ASSERT_NE(billing, nullptr);
    // Looked up by name and kind, since the main page holds two routine groups.
    auto* main = dynamic_cast<TDbRoutineGroup*>(
        page().GetObjectByName(QStringLiteral("billing.GRP"), TDesignObjectType::dotRoutineGroup));
    auto* other = dynamic_cast<TDbRoutineGroup*>(billing->ObjectList().Item(0));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(main->RoutineGroupData(), other->RoutineGroupData()); // one group, two drawings
    EXPECT_TRUE(main->FCollapsed);
    EXPECT_FALSE(main->FGenerateDB);
    // The file writes red, green, blue; in memory red is the lowest byte, so 0,0,255 becomes
    // 0xFF0000.
    EXPECT_EQ(main->FBorderColor, 0xFF0000); // blue: 0,0,255
    // CAPGRADIENT 2 in the file reads back as the top-to-bottom gradient.
    EXPECT_EQ(main->FHdrGradient, DbUtils::TGradient::TopToBottom);

    // A copy on another page shares the group's data and writes the same element.
    TDbRoutineGroup* copy = static_cast<TDbRoutineGroup*>(main->CopyInstance(billing->ObjectList()));
    // CopyInstance adds the copy to the billing page's list with the same object ID, so it binds
    // to the same group data.
    EXPECT_EQ(copy->RoutineGroupData(), main->RoutineGroupData());
    {
        // Written in the save-to-file state, the form the page writer uses, so the copy's element
        // must equal the main drawing's.
        TDesignerStateGuard saving(designer, TDesignerState::dsSaveToFile);
        EXPECT_EQ(ObjectToXML(*copy), ObjectToXML(*main));
    }
    // The copy is removed so the document matches the written text again before the reload below.
    billing->ObjectList().Delete(copy);

    // Reloading the saved text over the current document must give the same text on a second save.
    LoadDocumentXML(designer, written);
    EXPECT_EQ(SaveDocumentXML(designer), written);
}

TEST_F(RoutineGroupBox, CalcBoundsExpandedAndCollapsed) {
    // Exported routine: enabled icon.
    Routine(QStringLiteral("billing.P1"), QStringLiteral("PROCEDURE"));
    // Not exported: disabled icon on its row.
    Routine(QStringLiteral("F2"), QStringLiteral("FUNCTION"), false);
    // A bold box font: the rows take it, the footer is measured regular.
    box->SetFontData(QStringLiteral("Verdana,12,B,0,0,-13,clNone"));

    // Both routines show because the model's default row limit does not cut two rows.
    box->CalcBounds(measurer);
    // Rows keep creation order; the header keeps its schema and routine names keep theirs while
    // schema names are shown.
    EXPECT_EQ(Rows(), (QStringList{"billing.GRP", "PROCEDURE\bbilling.P1", "FUNCTION\bF2"}));
    EXPECT_EQ(box->TextList().Item(1)->FBitmap, TRowIcon::riRoutineEnabled);
    EXPECT_EQ(box->TextList().Item(2)->FBitmap, TRowIcon::riRoutineDisabled);
    // The header takes the grey footer color and draws the line that separates it from the
    // routines.
    EXPECT_EQ(box->TextList().Item(0)->FTextColor, 0x808080);
    EXPECT_TRUE(box->TextList().Item(0)->FDrawLine);
    // The footer counts routines in the group data, not visible rows.
    EXPECT_EQ(box->Footer().FText, QStringLiteral("Routines: 2"));
    EXPECT_EQ(box->Footer().FMargin, 9);                // "z" in the bold box font
    EXPECT_EQ(box->Footer().FSize, QPoint(11 * 8, 24)); // regular, text height + 8
    // Tabs: "PROCEDURE" 72 + "Wa" 18 and "billing.P1" 80; margins 9 + 9; icons 16 + 9; + 20. Rows 22
    // high (16 + spacing 4 + 2), the footer 24.
    EXPECT_EQ(box->BoundsRect(), QRect(0, 0, 90 + 80 + 18 + 25 + 20, 3 * 22 + 24));

    // Collapsed: the header and the footer, which still counts every routine.
    box->FCollapsed = true;
    // Collapsed keeps only the header row but the footer is still built.
    box->CalcBounds(measurer);
    EXPECT_EQ(Rows(), (QStringList{"billing.GRP"}));
    EXPECT_EQ(box->Footer().FText, QStringLiteral("Routines: 2"));
    // Header "billing.GRP" is 11 bold characters, 11 * 9 = 99, plus margins 9 + 9 and 20 gives
    // 137; the footer "Routines: 2" needs only 11 * 8 = 88. Height is one 22 row plus the 24
    // footer, 46.
    EXPECT_EQ(box->BoundsRect(), QRect(0, 0, 11 * 9 + 18 + 20, 22 + 24));
    // With a short name the footer sets the width.
    box->SetName(QStringLiteral("G"));
    box->CalcBounds(measurer);
    // Header "G" gives 9 + 18 + 20 = 47, less than the footer's 88 + 20 = 108, so the width is
    // 108.
    EXPECT_EQ(box->Width(), 11 * 8 + 20);
}

// Each case changes model options and recalculates the same box, so the rows come only from the
// options of that case.
TEST_F(RoutineGroupBox, CalcBoundsRowOptions) {
    Routine(QStringLiteral("billing.P1"), QStringLiteral("PROCEDURE"));
    Routine(QStringLiteral("F2"), QStringLiteral("FUNCTION"));
    struct Case {
        int maxRows;
        bool schema;
        bool images;
        QStringList rows;
    };
    // A limit of 1 cuts the second routine into "more..."; with 2, or with 0, both routines are
    // shown; hiding schemas strips "billing." only from routine rows.
    const Case cases[] = {
        {1, true, true, {"billing.GRP", "PROCEDURE\bbilling.P1", "more..."}},
        {2, true, true, {"billing.GRP", "PROCEDURE\bbilling.P1", "FUNCTION\bF2"}}, // all shown: no "more..."
        {0, false, false, {"billing.GRP", "PROCEDURE\bP1", "FUNCTION\bF2"}}, // the header keeps its schema
    };
    for (const Case& c : cases) {
        model().FMaxVisibleRows = c.maxRows;
        model().FShowSchemaName = c.schema;
        model().FObjectImages = c.images;
        box->CalcBounds(measurer);
        EXPECT_EQ(Rows(), c.rows) << c.maxRows;
        // Only the images option decides the routine row's icon; the export flag picks which one.
        EXPECT_EQ(box->TextList().Item(1)->FBitmap, c.images ? TRowIcon::riRoutineEnabled : TRowIcon::riNone);
    }

    // Without auto-size the box only grows.
    model().FObjectAutoSize = false;
    // The box is set 400 wide but 10 high; with auto-size off CalcBounds keeps the larger width
    // and raises the height to the content, header and two routines 3 * 22 plus the 24 footer, 90.
    box->SetBoundsRect(QRect(5, 5, 400, 10));
    box->CalcBounds(measurer);
    EXPECT_EQ(box->BoundsRect(), QRect(5, 5, 400, 3 * 22 + 24));
}

TEST_F(RoutineGroupBox, NamesAgainstOtherObjects) {
    Routine(QStringLiteral("CUSTOMER"), QStringLiteral("PROCEDURE"));
    // A table on the same page whose name differs from the routine "CUSTOMER" only in case.
    auto* table = page().ObjectList().CreateObject<TDbTable>();
    table->GenerateObjectID();
    table->SetName(QStringLiteral("customer"));
    auto* other = page().ObjectList().CreateObject<TDbRoutineGroup>();
    other->GenerateObjectID();
    // Differs from the box's name only in case.
    other->SetName(QStringLiteral("BILLING.grp"));

    // A routine's name clashes with a table; the group's own name only with another group.
    EXPECT_TRUE(box->CompareName(*table));
    // The table's comparison does not look at the routines inside a group.
    EXPECT_FALSE(table->CompareName(*box));
    // Group names compare without regard to case.
    EXPECT_TRUE(box->CompareName(*other));
    other->SetName(QStringLiteral("CUSTOMER"));
    // A group named like one of this box's routines is no clash: routines are checked against
    // tables only.
    EXPECT_FALSE(box->CompareName(*other));

    // CountUnique adds to count rather than resetting it, so the two calls total one match between
    // them.
    int count = 0;
    box->CountUnique(QStringLiteral("Customer"), count);
    box->CountUnique(QStringLiteral("billing.GRP"), count);
    EXPECT_EQ(count, 1);

    // Page naming: a new table may not take a routine's name.
    designer.DesignPages()->GenerateObjectName(*table);
    // "customer" clashes case-insensitively with the routine, so page naming appends 2.
    EXPECT_EQ(table->GetName(), QStringLiteral("customer2"));
}
