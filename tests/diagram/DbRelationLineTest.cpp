/*
 * These tests cover TDbRelation, the diagram object for a relationship between two tables. They
 * check the text form of its route points, its defaults, bounds, hit testing and moves, and copies
 * on other pages. They also cover XML round trips of the pages section, names compared with other
 * objects, clipboard XML that links by table names, and the in-table foreign key clause. The
 * RelationObject fixture creates tables and relations directly on pages of a TOptionsDesigner.
 * Connect sets both table IDs before deriving the name and foreign key. The raw XML constant
 * describes two tables and one routed, formatted relationship that the round-trip test loads.
 */
#include "diagram/DbRelationLine.h"
#include "TestDesigner.h"
#include "TestUtils.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"
#include "foundation/XML.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh designer, whose main page the helpers fill.
class RelationObject : public ::testing::Test {
protected:
    TDesignPage& main() const { return *designer.DesignPages()->MainPage(); }
    // When keyColumn is given, it becomes an INTEGER primary key and the key constraint is
    // rebuilt. A relation can then derive a child column from it, such as CUSTOMER_ID.
    TDbTable* Table(TDesignPage& page, const QString& name, const QString& keyColumn = QString()) {
        auto* table = page.ObjectList().CreateObject<TDbTable>();
        table->GenerateObjectID();
        table->SetName(name);
        if (!keyColumn.isEmpty()) {
            TColumn* column = table->TableData()->Columns()->CreateColumn(keyColumn);
            column->SetDataTypeDef(QStringLiteral("INTEGER"));
            column->SetPrimaryKey(true);
            table->TableData()->UpdatePrimaryKeyConstraint();
        }
        return table;
    }
    // The IDs are set first because MaskName and SyncForeignKey work from the parent's and child's
    // table data. The name puts the child before the parent: FK_ORDERS_CUSTOMER.
    TDbRelation* Connect(TDesignPage& page, const TDbTable& parent, const TDbTable& child) {
        auto* relation = page.ObjectList().CreateObject<TDbRelation>();
        relation->GenerateObjectID();
        relation->SetSourceObjectID(parent.ObjectID());
        relation->SetTargetObjectID(child.ObjectID());
        relation->RelationshipData()->MaskName(*parent.TableData(), *child.TableData());
        relation->SyncForeignKey();
        return relation;
    }

    TOptionsDesigner designer;
};

QString Points(const TDrawPoints& points) {
    return DrawPointsToText(points);
}

// Copies only the PAGES element into a fresh ENTIVA document, so comparisons ignore the other
// sections a save writes.
QString PagesSection(const QString& XML) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(XML);
    TXMLDocument pages(QStringLiteral("ENTIVA"));
    pages.Root()->AddCopy(*doc.Root()->Find(u"PAGES"));
    return pages.GetXML();
}

// Two tables and the relationship between them, drawn with a route, moved labels and a format.
const char16_t* kRelationXML = uR"(<ENTIVA>
<TABLEDATA><DATA><ID>1</ID><NAME>CUSTOMER</NAME></DATA><DATA><ID>2</ID><NAME>sales.ORDERS</NAME></DATA></TABLEDATA>
<RELDATA><DATA><ID>3</ID><NAME>FK_ORDERS_CUSTOMER</NAME><COMMENT>who ordered</COMMENT><SOURCEID>1</SOURCEID><TARGETID>2</TARGETID><CAPTION>%REL_NAME% (FK)</CAPTION><PARENTKEY>PRIMARY KEY</PARENTKEY><PARENTMANDATORY>0</PARENTMANDATORY><CARDINALITY>2</CARDINALITY><PARENTROLE>buyer</PARENTROLE><CHILDROLE>order</CHILDROLE><UPDATERULE>CASCADE</UPDATERULE><DELETERULE>SET NULL</DELETERULE></DATA></RELDATA>
<PAGES>
<PAGE>
<PAGEINFO><PNAME>Main Page</PNAME><PID>0</PID><COMMENT></COMMENT><FONTDATA>Verdana,12,,0,0,-13,clNone</FONTDATA><PAGECOLOR>230,248,255</PAGECOLOR><OBJECTSHADOW>1</OBJECTSHADOW><OBJECTSHADOWCOLOR>192,192,192</OBJECTSHADOWCOLOR><PRINTSCALE>1</PRINTSCALE><PRINTORIENTATION>0</PRINTORIENTATION></PAGEINFO>
<TABLE><OID>1</OID><X>20</X><Y>30</Y><WIDTH>90</WIDTH><HEIGHT>60</HEIGHT><GEN_DDL>1</GEN_DDL><FONTDATA></FONTDATA><BACKCOLOR>255,255,255</BACKCOLOR><DIVCOLOR>128,128,128</DIVCOLOR><CAPTEXTCOLOR>128,0,0</CAPTEXTCOLOR><CAPBACKCOLOR>255,255,255</CAPBACKCOLOR><CAPGRADIENTCOLOR>255,255,255</CAPGRADIENTCOLOR><CAPGRADIENT>0</CAPGRADIENT><CAPALIGNMENT>0</CAPALIGNMENT><BORDERCOLOR>0,0,0</BORDERCOLOR><CLTEXTCOLOR>0,0,0</CLTEXTCOLOR><PKTEXTCOLOR>0,0,0</PKTEXTCOLOR><FKTEXTCOLOR>0,128,0</FKTEXTCOLOR><IXTEXTCOLOR>0,0,0</IXTEXTCOLOR><HDTEXTSTYLE>B</HDTEXTSTYLE><PKTEXTSTYLE></PKTEXTSTYLE><FKTEXTSTYLE>U</FKTEXTSTYLE><IXTEXTSTYLE>BI</IXTEXTSTYLE></TABLE>
<TABLE><OID>2</OID><X>220</X><Y>200</Y><WIDTH>90</WIDTH><HEIGHT>60</HEIGHT><GEN_DDL>1</GEN_DDL><FONTDATA></FONTDATA><BACKCOLOR>255,255,255</BACKCOLOR><DIVCOLOR>128,128,128</DIVCOLOR><CAPTEXTCOLOR>128,0,0</CAPTEXTCOLOR><CAPBACKCOLOR>255,255,255</CAPBACKCOLOR><CAPGRADIENTCOLOR>255,255,255</CAPGRADIENTCOLOR><CAPGRADIENT>0</CAPGRADIENT><CAPALIGNMENT>0</CAPALIGNMENT><BORDERCOLOR>0,0,0</BORDERCOLOR><CLTEXTCOLOR>0,0,0</CLTEXTCOLOR><PKTEXTCOLOR>0,0,0</PKTEXTCOLOR><FKTEXTCOLOR>0,128,0</FKTEXTCOLOR><IXTEXTCOLOR>0,0,0</IXTEXTCOLOR><HDTEXTSTYLE>B</HDTEXTSTYLE><PKTEXTSTYLE></PKTEXTSTYLE><FKTEXTSTYLE>U</FKTEXTSTYLE><IXTEXTSTYLE>BI</IXTEXTSTYLE></TABLE>
<RELATION><OID>3</OID><POINTS>110;60;265;60;265;200;</POINTS><GEN_DDL>0</GEN_DDL><CAPOFFSETX>5</CAPOFFSETX><CAPOFFSETY>-7</CAPOFFSETY><SLOFFSETX>0</SLOFFSETX><SLOFFSETY>12</SLOFFSETY><TLOFFSETX>-3</TLOFFSETX><TLOFFSETY>0</TLOFFSETY><FONTDATA>Arial,8,I,0,0,-11,clBlack</FONTDATA><LINECOLOR>0,0,255</LINECOLOR><TEXTCOLOR>128,0,128</TEXTCOLOR></RELATION>
</PAGE>
</PAGES>
</ENTIVA>)";

} // namespace

// Each case starts from the route "7;7;". A successful read replaces it, and a failed one must
// leave it untouched.
TEST(RelationPoints, TextForm) {
    struct Case {
        const char* text;
        const char* read; // the points written back, or none when reading must fail
    };
    const Case cases[] = {
        {"10;20;10;80;", "10;20;10;80;"},
        {"", ""},
        {" 1;2;-3;4 ", "1;2;-3;4;"}, // trimmed, the closing ";" optional
        {"10;20;x;5;", nullptr},
        {"10;20;30;", nullptr}, // an x without its y
        {"10;;20;", nullptr},
        {"1.5;2;", nullptr},
    };
    for (const Case& c : cases) {
        TDrawPoints points;
        points.Add(7, 7);
        if (c.read) {
            DrawPointsFromText(points, QString::fromLatin1(c.text));
            EXPECT_EQ(Points(points), QString::fromLatin1(c.read)) << c.text;
        } else {
            EXPECT_THROW(DrawPointsFromText(points, QString::fromLatin1(c.text)), EntivaError) << c.text;
            EXPECT_EQ(Points(points), QStringLiteral("7;7;")) << c.text; // a failed read keeps the route
        }
    }
}

TEST_F(RelationObject, DefaultsGeometryAndCopies) {
    TDbTable* parent = Table(main(), QStringLiteral("CUSTOMER"), QStringLiteral("ID"));
    TDbTable* child = Table(main(), QStringLiteral("ORDERS"));
    TDbRelation* relation = Connect(main(), *parent, *child);
    EXPECT_EQ(relation->TypeName(), QStringLiteral("Relationship"));
    EXPECT_EQ(relation->Level(), 1);
    EXPECT_TRUE(relation->SyncObject());
    EXPECT_TRUE(relation->FGenerateDB);
    // The name comes from MaskName in Connect: FK_, then the child, then the parent.
    EXPECT_EQ(relation->GetName(), QStringLiteral("FK_ORDERS_CUSTOMER"));
    EXPECT_EQ(relation->Source(), parent);
    EXPECT_EQ(relation->Target(), child);
    // The child column name is derived from the parent table and its key: CUSTOMER + ID gives
    // CUSTOMER_ID.
    EXPECT_EQ(relation->RelationshipData()->TargetColumns(), QStringList{QStringLiteral("CUSTOMER_ID")});

    DrawPointsFromText(relation->DrawPoints(), QStringLiteral("10;20;10;80;50;80;"));
    EXPECT_EQ(relation->BoundsRect(), QRect(QPoint(9, 19), QPoint(50, 80))); // inflated by 1
    EXPECT_TRUE(relation->Intersect(QRect(10, 30, 5, 5)));  // touches the thickened vertical segment
    EXPECT_FALSE(relation->Intersect(QRect(11, 30, 5, 5))); // right of it
    EXPECT_TRUE(relation->Intersect(QRect(30, 80, 5, 5)));  // within 1 below the horizontal one
    EXPECT_FALSE(relation->Intersect(QRect(30, 81, 5, 5)));
    // Every point moves by (5, -5): 10;20 becomes 15;15 and 50;80 becomes 55;75.
    relation->MoveOffset(5, -5);
    EXPECT_EQ(Points(relation->DrawPoints()), QStringLiteral("15;15;15;75;55;75;"));

    // A copy on another page shares the data and routes itself anew there.
    TDesignPage* other = designer.DesignPages()->CreatePage();
    // The copy is placed in the other page's object list and linked to the same relationship data
    // object.
    auto* copy = static_cast<TDbRelation*>(relation->CopyInstance(other->ObjectList()));
    EXPECT_EQ(copy->RelationshipData(), relation->RelationshipData());
    EXPECT_TRUE(copy->Relink);
    EXPECT_FALSE(copy->Valid()); // its tables are not on that page

    // Without its child the relationship goes at the page's next update.
    main().ObjectList().Delete(child);
    EXPECT_FALSE(relation->Valid());
    main().Update();
    EXPECT_EQ(main().ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)).size(), 0u);
}

TEST_F(RelationObject, PageRoundTripIsIdentical) {
    const QString source = QString::fromUtf16(kRelationXML);
    // Loads the raw XML, whose route, label offsets, font and colours all differ from their
    // defaults.
    LoadDocumentXML(designer, source);
    EXPECT_TRUE(designer.DesignPages()->Warnings().isEmpty());
    const QString written = SaveDocumentXML(designer);
    // Only the pages section is compared, since the written document also has sections the source
    // lacks.
    EXPECT_EQ(PagesSection(written), PagesSection(source));

    auto* relation = dynamic_cast<TDbRelation*>(main().ObjectList().GetObjectID(3));
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->FCaption.Offset, QPoint(5, -7));
    EXPECT_EQ(relation->FSourceLabel.Offset, QPoint(0, 12));
    EXPECT_EQ(relation->FTargetLabel.Offset, QPoint(-3, 0));
    // The XML colour 0,0,255 is held as 0xFF0000, with the last component in the high byte.
    EXPECT_EQ(relation->FLineColor, 0xFF0000);
    EXPECT_FALSE(relation->FGenerateDB);
    EXPECT_EQ(relation->RelationshipData()->FUpdateRule, QStringLiteral("CASCADE"));
    // CheckName takes the child's schema prefix "sales." from sales.ORDERS.
    EXPECT_EQ(relation->CheckName(), QStringLiteral("sales.FK_ORDERS_CUSTOMER"));
    relation->ResetLabels();
    EXPECT_EQ(relation->FCaption.Offset, QPoint());

    // Loading the written text and saving it again must reproduce it exactly.
    LoadDocumentXML(designer, written);
    EXPECT_EQ(SaveDocumentXML(designer), written);

    // A route that does not read is dropped with a warning, and the relationship gets a new one.
    for (const QString& route : {QStringLiteral("265;2OO;"), QStringLiteral("265;")}) {
        QString corrupt = source;
        corrupt.replace(QStringLiteral("265;200;"), route);
        LoadDocumentXML(designer, corrupt);
        ASSERT_EQ(designer.DesignPages()->Warnings().size(), 1) << route.toStdString();
        // The warning names the relationship so the user can find the redrawn line.
        EXPECT_TRUE(designer.DesignPages()->Warnings()[0].contains(QStringLiteral("FK_ORDERS_CUSTOMER")));
        const auto* damaged = dynamic_cast<TDbRelation*>(main().ObjectList().GetObjectID(3));
        ASSERT_NE(damaged, nullptr);
        // A new route has at least a start and an end point.
        EXPECT_GE(damaged->DrawPoints().Count(), 2);
    }
}

TEST_F(RelationObject, NamesAgainstOtherObjects) {
    TDbTable* parent = Table(main(), QStringLiteral("CUSTOMER"));
    TDbTable* child = Table(main(), QStringLiteral("sales.ORDERS"));
    TDbRelation* relation = Connect(main(), *parent, *child);
    // The child's schema prefix carries over to the relation's checked name and browser text.
    EXPECT_EQ(relation->CheckName(), QStringLiteral("sales.FK_ORDERS_CUSTOMER"));
    EXPECT_EQ(relation->BrowserText(), relation->CheckName());
    int count = 0;
    // Matching ignores case but needs the schema: "SALES.fk_orders_customer" counts and the bare
    // name does not, so the count is 1.
    relation->CountUnique(QStringLiteral("SALES.fk_orders_customer"), count);
    relation->CountUnique(QStringLiteral("FK_ORDERS_CUSTOMER"), count);
    EXPECT_EQ(count, 1);

    auto* view = main().ObjectList().CreateObject<TDbView>();
    view->GenerateObjectID();
    view->SetName(QStringLiteral("Sales.FK_Orders_Customer"));
    // Names are compared across object kinds both ways, ignoring case, so a view can clash with a
    // relationship.
    EXPECT_TRUE(relation->CompareName(*view));
    EXPECT_TRUE(view->CompareName(*relation));
    view->SetName(QStringLiteral("FK_ORDERS_CUSTOMER")); // no schema: another name
    EXPECT_FALSE(relation->CompareName(*view));
}

TEST_F(RelationObject, ClipboardTextLinksByTableNames) {
    TDbTable* parent = Table(main(), QStringLiteral("CUSTOMER"), QStringLiteral("ID"));
    TDbTable* child = Table(main(), QStringLiteral("sales.ORDERS"));
    TDbRelation* relation = Connect(main(), *parent, *child);
    DrawPointsFromText(relation->DrawPoints(), QStringLiteral("1;2;3;2;"));
    // The child column is required, the stored flag says otherwise: linking recomputes it.
    relation->RelationshipData()->FParentMandatory = false;

    TXMLDocument clip(QStringLiteral("ENTIVA"));
    {
        // Only while the clipboard state is set does writing add the source and target table names
        // after the route.
        TDesignerStateGuard copying(designer, TDesignerState::dsClipboard);
        main().ObjectList().WriteXML(*clip.Root());
    }
    const QString text = clip.GetXML();
    EXPECT_TRUE(
        text.contains(QStringLiteral("<POINTS>1;2;3;2;</POINTS>\r\n<SOURCENAME>CUSTOMER</SOURCENAME>\r\n"
                                     "<TARGETNAME>sales.ORDERS</TARGETNAME>\r\n<GEN_DDL>1</GEN_DDL>")));
    // Files and snapshots carry no names.
    EXPECT_FALSE(SaveDocumentXML(designer).contains(QStringLiteral("SOURCENAME")));

    struct Case {
        QString sourceName;
        bool linked;
    };
    // Each case puts a different parent name into the pasted text; the child name stays
    // sales.ORDERS and must always link.
    const Case cases[] = {
        {QStringLiteral("CUSTOMER"), true},
        {QStringLiteral(" customer "), true}, // trimmed, any case
        {QStringLiteral(" "), false},         // a blank name finds nothing
        {QStringLiteral("SUPPLIER"), false},
    };
    for (const Case& c : cases) {
        QString pasted = text;
        pasted.replace(QStringLiteral("<SOURCENAME>CUSTOMER</SOURCENAME>"),
                       QStringLiteral("<SOURCENAME>%1</SOURCENAME>").arg(c.sourceName));
        TXMLDocument doc(QStringLiteral("ENTIVA"));
        doc.SetXML(pasted);
        // A standalone list, not a page, receives the pasted objects.
        TDesignObjectList list(&designer);
        {
            TDesignerStateGuard pasting(designer, TDesignerState::dsClipboard);
            // Read in clipboard state, the relation drops its copied table IDs and keeps only the
            // names.
            list.ReadXML(*doc.Root());
        }
        // The list holds the objects in write order: parent, child, then the relation.
        ASSERT_EQ(list.Count(), 3);
        auto* copy = static_cast<TDbRelation*>(list.Item(2));
        EXPECT_EQ(copy->SourceObjectID(), 0); // unlinked from the tables it was copied from
        EXPECT_EQ(copy->TargetObjectID(), 0);
        EXPECT_EQ(copy->SourceName, c.sourceName);
        EXPECT_EQ(Points(copy->DrawPoints()), QStringLiteral("1;2;3;2;"));

        // Links the relation by name to tables in this list, so it points at the pasted child, not
        // the original one.
        list.ConnectRelationships();
        EXPECT_EQ(copy->TargetObjectID(), list.Item(1)->ObjectID()) << c.sourceName.toStdString();
        EXPECT_NE(copy->TargetObjectID(), child->ObjectID());
        EXPECT_EQ(copy->SourceObjectID(), c.linked ? list.Item(0)->ObjectID() : 0)
            << c.sourceName.toStdString();
        EXPECT_EQ(copy->Valid(), c.linked);
        EXPECT_TRUE(copy->RelationshipData()->FParentMandatory);
    }

    // Restoring a snapshot keeps the identifiers it holds.
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(text);
    TDesignObjectList list(&designer);
    {
        TDesignerStateGuard pasting(designer, TDesignerState::dsClipboard);
        // With the restore state also set, the stored IDs are kept and no name is kept.
        TDesignerStateGuard restoring(designer, TDesignerState::dsRestoreXML);
        list.ReadXML(*doc.Root());
    }
    auto* restored = static_cast<TDbRelation*>(list.Item(2));
    EXPECT_EQ(restored->SourceObjectID(), parent->ObjectID());
    EXPECT_TRUE(restored->SourceName.isEmpty());
}

// With TableFKConstraints on, the child table's FOREIGNKEYCONSTRAINTS value holds the clause built
// from the relation.
TEST_F(RelationObject, InTableForeignKeysFollowTheGenerateFlag) {
    designer.FOptions.TableFKConstraints = true;
    TDbTable* parent = Table(main(), QStringLiteral("CUSTOMER"), QStringLiteral("ID"));
    TDbTable* child = Table(main(), QStringLiteral("ORDERS"));
    TDbRelation* relation = Connect(main(), *parent, *child);
    const QString clause = QStringLiteral(
        "CONSTRAINT \"FK_ORDERS_CUSTOMER\" FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES \"CUSTOMER\" (\"ID\")");
    EXPECT_EQ(child->ScriptValue(QStringLiteral("FOREIGNKEYCONSTRAINTS")), clause);

    // The drawing on the main page decides, not a copy on another page.
    TDesignPage* other = designer.DesignPages()->CreatePage();
    auto* copy = static_cast<TDbRelation*>(relation->CopyInstance(other->ObjectList()));
    // Clearing the flag on the main page's relation removes the clause even though the copy still
    // has it set.
    relation->FGenerateDB = false;
    EXPECT_TRUE(copy->FGenerateDB);
    EXPECT_EQ(child->ScriptValue(QStringLiteral("FOREIGNKEYCONSTRAINTS")), QString());
    relation->FGenerateDB = true;
    // With the main relation's flag set again, the copy's cleared flag does not remove the clause.
    copy->FGenerateDB = false;
    EXPECT_EQ(child->ScriptValue(QStringLiteral("FOREIGNKEYCONSTRAINTS")), clause);
}
