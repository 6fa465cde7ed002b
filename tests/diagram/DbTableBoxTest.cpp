/*
 * Exercises the table box: its defaults and the table data it creates, XML write, read, write
 * stability with the data shared through the object ID, the rows CalcBounds builds under the
 * model's display options, and sizing with and without auto-size. The fixture owns a standalone
 * object list on the test designer rather than a page, creates one named box with an ID in it and
 * keeps the table data so Column() can add integer columns. Rows() reads back the text list, which
 * is only current after CalcBounds.
 */
#include "diagram/DbTableBox.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "diagram/TextMeasurer.h"
#include "foundation/XML.h"

#include <gtest/gtest.h>

namespace {

using DbUtils::TRowIcon;

class TableBox : public ::testing::Test {
protected:
    TableBox() {
        box = objects.CreateObject<TDbTable>();
        box->GenerateObjectID();
        box->SetName(QStringLiteral("SALES.ORDERS"));
        data = box->TableData();
    }
    // Every column is INTEGER so the type field in row text is predictable; the primary key flag
    // alone does not rebuild the key constraint, which UpdatePrimaryKeyConstraint does.
    TColumn* Column(const QString& name, bool pk = false) {
        TColumn* column = data->Columns()->CreateColumn(name);
        column->SetDataTypeDef(QStringLiteral("INTEGER"));
        column->SetPrimaryKey(pk);
        return column;
    }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < box->TextList().Count(); ++i)
            rows << box->TextList().Item(i)->FText;
        return rows;
    }
    const DbUtils::TTextItem& Row(int i) const { return *box->TextList().Item(i); }
    TModel& model() { return *designer.Model(); }

    TTestDesigner designer;
    // Not a page: it owns the boxes created here and frees them with the fixture.
    TDesignObjectList objects{&designer};
    TFixedTextMeasurer measurer;
    TDbTable* box = nullptr;
    TTableData* data = nullptr;
};

} // namespace

TEST_F(TableBox, DefaultsAndSharedData) {
    EXPECT_EQ(box->Width(), 90);
    EXPECT_EQ(box->Height(), 60);
    EXPECT_TRUE(box->SyncObject());
    // An empty font description makes the box use the page or model font.
    EXPECT_TRUE(box->FontData().isEmpty());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Name(), QStringLiteral("SALES.ORDERS"));
    // The key constraint name drops the schema: "SALES.ORDERS" gives "PK_ORDERS".
    EXPECT_EQ(data->IndexKeys()->LocatePrimaryKey()->GetName(), QStringLiteral("PK_ORDERS"));
    // Schema and name are quoted separately.
    EXPECT_EQ(box->ScriptValue(QStringLiteral("TABLE_NAME")), QStringLiteral("\"SALES\".\"ORDERS\""));
}

TEST_F(TableBox, WriteReadWriteIsIdentical) {
    box->SetBoundsRect(QRect(10, 20, 150, 80));
    box->FGenerateDB = false;
    box->FCaptionGradient = DbUtils::TGradient::TopToBottom;
    box->FCaptionAlignment = DbUtils::TTextAlign::Right;
    box->FDividerColor = 0x123456;
    box->FIndexKeyTextStyle = QStringLiteral("I");
    // The guard lasts to the end of the test, so the read and the second write also run in the
    // save-to-file state.
    TDesignerStateGuard guard(designer, TDesignerState::dsSaveToFile);
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    box->WriteXML(*doc.Root());
    const QString first = doc.GetXML();
    EXPECT_TRUE(first.contains(QStringLiteral("<GEN_DDL>0</GEN_DDL>")));
    // The foreign key style keeps its default "U" and is written just before the index style,
    // which closes the element.
    EXPECT_TRUE(first.contains(
        QStringLiteral("<FKTEXTSTYLE>U</FKTEXTSTYLE>\r\n<IXTEXTSTYLE>I</IXTEXTSTYLE>\r\n</TABLE>")));

    TDbTable* back = objects.CreateObject<TDbTable>();
    // The same OID makes the read box bind to the existing table data instead of creating new
    // data.
    back->ReadXML(*doc.Root()->Child(0));
    EXPECT_EQ(back->TableData(), data); // the same object identifier shares the data
    EXPECT_EQ(back->BoundsRect(), QRect(10, 20, 150, 80));
    EXPECT_EQ(back->FDividerColor, 0x123456);
    TXMLDocument again(QStringLiteral("ENTIVA"));
    back->WriteXML(*again.Root());
    // Writing the read box again must give the first text exactly.
    EXPECT_EQ(again.GetXML(), first);
}

TEST_F(TableBox, RowsFollowTheModelsDisplayOptions) {
    Column(QStringLiteral("ID"), true);
    TColumn* cust = Column(QStringLiteral("CUSTOMER_ID"));
    // A non-zero foreign key count is enough for the row to show "FK", take the foreign key color
    // and the underline style.
    cust->FForeignKeyCnt = 1;
    Column(QStringLiteral("NOTE"));
    // Rebuilds the primary key constraint from the column flags, giving the "PK_ORDERS" index row.
    data->UpdatePrimaryKeyConstraint();
    // The trigger gets a name derived from the table, "TR_ORDERS1".
    data->Triggers()->CreateTrigger();

    model().FShowSchemaName = false;
    model().FDisplayLevel = TDisplayLevel::NameAndType;
    model().FShowTableTriggers = true;
    box->CalcBounds(measurer);
    // Row text joins its fields with character 8: name, type, primary key mark, foreign key mark,
    // with empty fields kept.
    const QChar sep(8);
    EXPECT_EQ(Rows(),
              (QStringList{"ORDERS", QStringLiteral("ID") + sep + "INTEGER" + sep + "PK" + sep,
                           QStringLiteral("CUSTOMER_ID") + sep + "INTEGER" + sep + sep + "FK",
                           QStringLiteral("NOTE") + sep + "INTEGER" + sep + sep, "PK_ORDERS", "TR_ORDERS1"}));
    // The caption row is bold and 8 pixels taller than a column row.
    EXPECT_EQ(Row(0).FExtraHeight, 8);
    EXPECT_EQ(Row(0).FTextStyle, QStringLiteral("B"));
    EXPECT_EQ(Row(1).FBitmap, TRowIcon::riPrimaryKey);
    EXPECT_EQ(Row(2).FTextColor, box->FForeignkeyTextColor);
    EXPECT_EQ(Row(2).FTextStyle, QStringLiteral("U"));
    EXPECT_EQ(Row(2).FRawName, QStringLiteral("CUSTOMER_ID"));
    EXPECT_TRUE(Row(3).FDrawLine); // divider before the keys
    EXPECT_EQ(Row(3).FLineColor, box->FDividerColor);
    EXPECT_EQ(Row(4).FBitmap, TRowIcon::riPrimaryIndex);
    EXPECT_TRUE(Row(4).FDrawLine);  // divider before the triggers
    EXPECT_FALSE(Row(5).FDrawLine); // the last row never draws one
    // Width and height are the text list's extent plus the frame: 22 across and 2 down.
    EXPECT_EQ(box->Width(), box->TextList().GetWidth() + 22);
    EXPECT_EQ(box->Height(), box->TextList().GetHeight() + 2);

    // Keys only, index columns, name level and a one-row limit: the type field drops out, the
    // limit turns the remaining column rows into "more...", and the index row is followed by its
    // column "- ID".
    model().FKeysOnly = true;
    model().FIndexColumns = true;
    model().FShowTableTriggers = false;
    model().FDisplayLevel = TDisplayLevel::Name;
    model().FMaxVisibleRows = 1;
    box->CalcBounds(measurer);
    EXPECT_EQ(Rows(), (QStringList{"ORDERS", QStringLiteral("ID") + sep + "PK" + sep, "more...", "PK_ORDERS",
                                   "- ID"}));
}

TEST_F(TableBox, SizeWithAndWithoutAutoSize) {
    // Without indexes and with no columns the caption is the only row.
    model().FIndexes = false;
    box->CalcBounds(measurer);
    EXPECT_EQ(Rows(), QStringList{"SALES.ORDERS"});
    EXPECT_EQ(box->Height(), 100); // a caption alone is at least 100 high
    EXPECT_EQ(box->Width(), box->TextList().GetWidth() + 22);

    model().FObjectAutoSize = false;
    // With auto-size off the box keeps the larger of its own and the content size on each axis.
    box->SetBoundsRect(QRect(0, 0, 400, 10));
    box->CalcBounds(measurer);
    EXPECT_EQ(box->Width(), 400); // only grows
    EXPECT_EQ(box->Height(), box->TextList().GetHeight() + 2);
}
