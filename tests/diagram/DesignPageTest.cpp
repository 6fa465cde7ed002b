/*
 * Exercises the page collection and single design pages with the lightweight kinds from
 * DiagramTestKinds.h and the fixture's designer D. Covered are page IDs and order, the main page
 * mirroring every model object drawn elsewhere with shared data freed with its last client, unique
 * naming, selection, z-order and hit tests, align, resize and drag, page XML round trips, and the
 * repairs a load performs on inconsistent files. LoadDocument follows the loader's order, clearing
 * pages, reading the data lists, then the pages, because pages bind drawings to data by object ID.
 * A final test repeats a round trip with the real table and view boxes.
 */
#include "DiagramTestKinds.h"

using namespace ERGeometry;
using namespace Qt::Literals::StringLiterals;

namespace {
// Declared ahead because ObjectIDsAre64Bit uses them before the XML section defines them.
void LoadDocument(TDiagramTestDesigner& D, const QString& XML);
QString SaveDocument(TDiagramTestDesigner& D);

// Names in collection order, used to check sorting and repairs.
QStringList PageNames(const TDesignPages& Pages) {
    QStringList names;
    for (int i = 0; i < Pages.Count(); ++i)
        names << Pages.Item(i)->Name();
    return names;
}

// Parses and rewrites, so expected text carries the writer's layout and line endings.
QString Canonical(const QString& XML) {
    TXMLDocument doc(u"ENTIVA"_s);
    doc.SetXML(XML);
    return doc.GetXML();
}
} // namespace

// An empty subclass so these tests report under their own fixture name.
class PagesTest : public DiagramTest {};

// ---------------------------------------------------------------------------------------------------
// Pages

TEST_F(PagesTest, NewDocumentHasOneMainPage) {
    ASSERT_EQ(D.Pages().Count(), 1);
    TDesignPage& main = D.Main();
    EXPECT_EQ(main.PageID(), 0);
    EXPECT_EQ(main.Name(), "Main Page");
    EXPECT_TRUE(main.MainPage());
    EXPECT_EQ(main.PageWidth(), 6000);
    EXPECT_EQ(main.PageHeight(), 4500);
    EXPECT_EQ(main.ZoomIndex(), 3);
    EXPECT_EQ(main.FontData(), "Verdana,12,,0,0,-13,clNone");
    // Page colors hold red in the lowest byte, green next and blue above.
    EXPECT_EQ(main.PageColor(), 230 | (248 << 8) | (255 << 16));
}

// New pages copy the model's font and page color at creation; later changes to the model do not
// touch them.
TEST_F(PagesTest, NewPagesTakeTheSmallestFreeID) {
    D.Model()->FFontData = u"Arial,9,,0,0,-12,clBlack"_s;
    D.Model()->FPageColor = 0x123456;
    TDesignPage* p1 = D.Pages().CreatePage();
    EXPECT_EQ(p1->PageID(), 1);
    EXPECT_EQ(p1->Name(), "New page 1");
    EXPECT_EQ(p1->FontData(), "Arial,9,,0,0,-12,clBlack");
    EXPECT_EQ(p1->PageColor(), 0x123456);
    TDesignPage* p2 = D.Pages().CreatePage();
    EXPECT_EQ(p2->PageID(), 2);
    D.Pages().Delete(p1);
    // With ID 2 still taken, the freed 1 is the smallest free ID.
    EXPECT_EQ(D.Pages().CreatePage()->PageID(), 1);
    EXPECT_EQ(D.Pages().GetPage(2), p2);
    EXPECT_EQ(D.Pages().GetPage(7), nullptr);
    // An unknown startup ID falls back to the main page, while GetPage returns null.
    EXPECT_EQ(D.Pages().GetStartupPage(7), &D.Main());
}

TEST_F(PagesTest, SortPagesPutsTheMainPageFirst) {
    D.Pages().CreatePage()->SetName(u"b"_s);
    D.Pages().CreatePage()->SetName(u"A"_s);
    D.Pages().CreatePage()->SetName(u"Zeta"_s);
    // Other pages sort without regard to case, "A" before "b"; the main page stays first whatever
    // its name.
    D.Pages().SortPages();
    EXPECT_EQ(PageNames(D.Pages()).join(u'|'), "Main Page|A|b|Zeta");
    EXPECT_EQ(D.Pages().MainPage(), D.Pages().Item(0));
}

TEST_F(PagesTest, DefaultPage) {
    TDesignPage* p1 = D.Pages().CreatePage();
    EXPECT_TRUE(D.Main().DefaultPage());
    // Set by page ID; only one page is default, so the main page loses the flag.
    D.Pages().SetDefaultPage(1);
    EXPECT_TRUE(p1->DefaultPage());
    EXPECT_FALSE(D.Main().DefaultPage());
}

// ---------------------------------------------------------------------------------------------------
// Identity and shared data

TEST_F(PagesTest, TwoDrawingsOfOneTableShareData) {
    TDesignPage* p1 = D.Pages().CreatePage();
    // The object is created on page 1 and then registered there.
    TTestTable* onPage = NewObject<TTestTable>(*p1, u"ORDERS"_s, QRect(10, 10, 90, 60));
    // RegisterObject placed a copy on the main page.
    ASSERT_EQ(D.Main().ObjectList().Count(), 1);
    auto* onMain = static_cast<TDesignObject*>(D.Main().ObjectList().Item(0));
    EXPECT_EQ(onMain->ObjectID(), onPage->ObjectID());
    EXPECT_EQ(onMain->Data(), onPage->Data());
    // Both drawings are clients of the one data object, and the data list holds it once.
    ASSERT_EQ(onPage->Data()->Clients().size(), 2u);
    EXPECT_EQ(D.TableDataList()->Count(), 1);

    // The name lives in the shared data, so a rename on either drawing shows on both.
    onMain->SetName(u"CUSTOMER_ORDERS"_s);
    EXPECT_EQ(onPage->GetName(), "CUSTOMER_ORDERS");
    onPage->MoveDelta(100, 0);
    EXPECT_EQ(onMain->BoundsRect().left(), 10); // own geometry

    // Removing the page drawing leaves the data with the main page drawing as its only client.
    p1->ObjectList().Delete(onPage);
    EXPECT_EQ(D.TableDataList()->Count(), 1);
    ASSERT_EQ(onMain->Data()->Clients().size(), 1u);
    D.Main().ObjectList().Delete(onMain);
    EXPECT_EQ(D.TableDataList()->Count(), 0); // freed with its last client
}

TEST_F(PagesTest, DeletingOnAPageKeepsTheMainPageAppearance) {
    // Deleting on a page other than the main page with false removes only that drawing.
    TDesignPage* p2 = D.Pages().CreatePage();
    TTestTable* t = NewObject<TTestTable>(*p2, u"T"_s);
    p2->Select(t, true);
    p2->SelectDelete(false);
    EXPECT_EQ(p2->ObjectList().Count(), 0);
    ASSERT_EQ(D.Main().ObjectList().Count(), 1);
    EXPECT_EQ(D.TableDataList()->Count(), 1);
}

TEST_F(PagesTest, DeletingOnTheMainPageRemovesEveryAppearance) {
    TDesignPage* p2 = D.Pages().CreatePage();
    TDesignPage* p3 = D.Pages().CreatePage();
    TTestTable* t = NewObject<TTestTable>(*p2, u"T"_s);
    // A third drawing on page 3; with the main page mirror the data has three clients.
    t->CopyInstance(p3->ObjectList());
    TTestTable* other = NewObject<TTestTable>(D.Main(), u"OTHER"_s);
    ASSERT_EQ(t->Data()->Clients().size(), 3u);
    TDesignObject* onMain = D.Main().LocateObject(t);
    ASSERT_NE(onMain, nullptr);
    // Deleting on the main page removes the object from every page; the unrelated OTHER and its
    // data stay.
    D.Main().Select(onMain, true);
    D.Main().SelectDelete(false);
    EXPECT_EQ(p2->ObjectList().Count(), 0);
    EXPECT_EQ(p3->ObjectList().Count(), 0);
    EXPECT_EQ(D.Main().ObjectList().Count(), 1);
    EXPECT_EQ(D.Main().ObjectList().Item(0), other);
    EXPECT_EQ(D.TableDataList()->Count(), 1);
}

TEST_F(PagesTest, RemoveAllOnAPageRemovesEveryAppearance) {
    TDesignPage* p2 = D.Pages().CreatePage();
    TTestTable* t = NewObject<TTestTable>(*p2, u"T"_s);
    p2->Select(t, true);
    // Passing true deletes from every page, including the main page, so the data goes too.
    p2->SelectDelete(true);
    EXPECT_EQ(D.Main().ObjectList().Count(), 0);
    EXPECT_EQ(D.TableDataList()->Count(), 0);
}

TEST_F(PagesTest, AnnotationsHaveNoSharedData) {
    TDesignPage* p1 = D.Pages().CreatePage();
    // Annotations have no object ID, even after GenerateObjectID, no data, and registering does
    // not mirror them.
    TDesignObject* note = p1->ObjectList().CreateObjectOfTag(u"NOTE");
    p1->RegisterObject(note);
    EXPECT_EQ(note->ObjectID(), -1);
    note->GenerateObjectID();
    EXPECT_EQ(note->ObjectID(), -1);
    EXPECT_EQ(note->Data(), nullptr);
    EXPECT_EQ(D.Main().ObjectList().Count(), 0); // not mirrored
    EXPECT_EQ(p1->LocateObject(note), note);
    EXPECT_EQ(D.Main().LocateObject(note), nullptr);
}

TEST_F(PagesTest, ObjectIDsAre64Bit) {
    // The counter holds the last ID handed out, so the next generated ID is 5,000,000,000.
    D.SetLastObjectID(std::int64_t(5'000'000'000) - 1);
    TTestTable* big = NewObject<TTestTable>(D.Main(), u"BIG"_s);
    EXPECT_EQ(big->ObjectID(), std::int64_t(5'000'000'000));
    TTestTable* low = D.Main().ObjectList().CreateObject<TTestTable>();
    // Since this ID equals the big one's low 32 bits, separate data proves IDs are compared at
    // full width.
    low->SetObjectID(705'032'704); // the low 32 bits of 5,000,000,000
    EXPECT_NE(low->Data(), big->Data());
    EXPECT_EQ(D.Main().ObjectList().GetMaxObjectID(), std::int64_t(5'000'000'000));

    // Both the drawing's OID and the data's ID are written in full and read back as two separate
    // data objects.
    const QString saved = SaveDocument(D);
    EXPECT_TRUE(saved.contains(u"<OID>5000000000</OID>"_s));
    EXPECT_TRUE(saved.contains(u"<ID>5000000000</ID>"_s));
    LoadDocument(D, saved);
    EXPECT_TRUE(D.Pages().Warnings().isEmpty());
    const TDesignObjectList& list = D.Main().ObjectList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetObjectID(std::int64_t(5'000'000'000))->GetName(), "BIG");
    EXPECT_NE(list.Item(0)->Data(), list.Item(1)->Data());
}

// Setting the ID the object already has is a no-op, so data and name stay.
TEST_F(PagesTest, SettingTheSameIDKeepsTheData) {
    TTestTable* t = NewObject<TTestTable>(D.Main(), u"KEEP"_s);
    TObjectData* data = t->Data();
    t->SetObjectID(t->ObjectID());
    EXPECT_EQ(t->Data(), data);
    EXPECT_EQ(t->GetName(), "KEEP");
    // An unused ID binds the object to fresh data with an empty name; the data list still counts
    // one, the new data.
    t->SetObjectID(t->ObjectID() + 100); // its last client leaves: the old data goes
    EXPECT_EQ(D.TableDataList()->Count(), 1);
    EXPECT_EQ(t->Data()->ID(), t->ObjectID());
    EXPECT_EQ(t->GetName(), QString());
}

TEST_F(PagesTest, FindingObjectsAcrossPages) {
    TDesignPage* p1 = D.Pages().CreatePage();
    TTestTable* t = NewObject<TTestTable>(*p1, u"sales.ORDERS"_s);
    TTestView* v = NewObject<TTestView>(*p1, u"hr.V"_s);
    NewObject<TTestTable>(*p1, u"SALES.ITEMS"_s);
    NewObject<TTestTable>(*p1, u"PLAIN"_s);
    // GetObjectPage returns the page that holds that exact drawing, so the main page mirror maps
    // to the main page.
    EXPECT_EQ(D.Pages().GetObjectPage(t), p1);
    EXPECT_EQ(D.Pages().GetObjectPage(D.Main().LocateObject(t)), &D.Main());
    EXPECT_EQ(D.Pages().GetSessionObject(v->SessionID()), v);
    EXPECT_EQ(D.Pages().GetSessionObject(-5), nullptr);
    // Schemas come once each in order of first use, matched without regard to case with the first
    // spelling kept; PLAIN has no schema.
    EXPECT_EQ(p1->GetSchemata().join(u','), "sales,hr");
    // Only the three tables, not the view.
    EXPECT_EQ(p1->GetTables().size(), 3u);
    EXPECT_EQ(p1->GetViews().front().second, v);
    int count = 0;
    p1->CountUnique(u"PLAIN"_s, count);
    EXPECT_EQ(count, 1);
    // Zoom to fit is set on every page.
    D.Pages().SetZoomToFit();
    EXPECT_TRUE(p1->ZoomToFit && D.Main().ZoomToFit);
    // Four model objects were registered, taking IDs 1 to 4.
    EXPECT_EQ(D.Pages().GetMaxObjectID(), 4);
    EXPECT_TRUE(D.Pages().ObjectIDInUse(4));
    EXPECT_FALSE(D.Pages().ObjectIDInUse(5));
}

TEST_F(PagesTest, ClipboardReadGivesFreshIdentity) {
    TTestTable* t = NewObject<TTestTable>(D.Main(), u"T"_s);
    t->Data()->SetComment(u"remark"_s);
    TXMLDocument doc(u"ENTIVA"_s);
    TDesignObjectList clip(&D);
    {
        // In the clipboard state a read gives the object a new ID and its own data, while copying
        // data values such as the comment.
        TDesignerStateGuard clipboard(D, TDesignerState::dsClipboard);
        t->WriteXML(*doc.Root());
        clip.ReadXML(*doc.Root());
    }
    ASSERT_EQ(clip.Count(), 1);
    EXPECT_NE(clip.Item(0)->ObjectID(), t->ObjectID());
    EXPECT_NE(clip.Item(0)->Data(), t->Data());
    EXPECT_EQ(clip.Item(0)->Data()->Comment(), "remark");
    // AppendObjects moves the objects out of the clipboard list and names them apart from the
    // page's objects: "T" becomes "T2".
    D.Main().AppendObjects(clip);
    EXPECT_EQ(clip.Count(), 0);
    EXPECT_EQ(D.Main().ObjectList().Item(1)->GetName(), "T2"); // named apart
}

// ---------------------------------------------------------------------------------------------------
// Names

TEST_F(PagesTest, UniqueNamesGetANumber) {
    TDesignPage* p1 = D.Pages().CreatePage();
    NewObject<TTestTable>(*p1, u"Orders"_s);
    // Names clash without regard to case across pages, the suffix keeps counting up and the given
    // spelling is kept.
    TTestTable* second = NewObject<TTestTable>(D.Main(), u"Orders"_s);
    EXPECT_EQ(second->GetName(), "Orders2");
    TTestTable* third = NewObject<TTestTable>(*p1, u"ORDERS"_s);
    EXPECT_EQ(third->GetName(), "ORDERS3");
    // Views and tables share one name space, so "orders" takes the next number, 4.
    TTestView* view = NewObject<TTestView>(D.Main(), u"orders"_s); // views clash with tables
    EXPECT_EQ(view->GetName(), "orders4");
    // The same model object on another page is no clash.
    D.Pages().GenerateObjectName(*second);
    EXPECT_EQ(second->GetName(), "Orders2");
}

// Stamps, shapes, images and Bezier lines keep duplicate names; notes get a generated name
// numbered apart.
TEST_F(PagesTest, NamelessKindsNeverGetASuffix) {
    for (const char16_t* tag : {u"STAMP", u"SHAPE", u"IMAGE", u"BEZIERLINE"}) {
        TDesignObject* a = D.Main().ObjectList().CreateObjectOfTag(QString::fromUtf16(tag));
        TDesignObject* b = D.Main().ObjectList().CreateObjectOfTag(QString::fromUtf16(tag));
        a->SetName(u"Same"_s);
        b->SetName(u"Same"_s);
        D.Main().RegisterObject(b);
        EXPECT_EQ(b->GetName(), "Same") << QString::fromUtf16(tag).toStdString();
    }
    TDesignObject* n1 = D.Main().ObjectList().CreateObjectOfTag(u"NOTE");
    D.Main().RegisterObject(n1);
    TDesignObject* n2 = D.Main().ObjectList().CreateObjectOfTag(u"NOTE");
    D.Main().RegisterObject(n2);
    EXPECT_EQ(n1->GetName(), "Note");
    EXPECT_EQ(n2->GetName(), "Note2");
}

// ---------------------------------------------------------------------------------------------------
// Selection

TEST_F(PagesTest, SelectionOrderAndSelectAll) {
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s);
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s);
    TTestTable* c = NewObject<TTestTable>(D.Main(), u"C"_s);
    TDesignPage& page = D.Main();
    // Selecting again moves an object to the end; the last selected is the one GetSelectedObject
    // returns.
    page.Select(b, true);
    page.Select(a, true);
    page.Select(b, true); // moved to the end
    EXPECT_EQ(page.Selected(), (std::vector<TDesignObject*>{a, b}));
    EXPECT_EQ(page.GetSelectedObject(), b);
    EXPECT_TRUE(page.IsSelected(*b));
    page.Select(a, false);
    EXPECT_FALSE(page.IsSelected(*a));
    EXPECT_EQ(page.SelCount(), 1);
    // A null object with true selects all in list order; with false it clears the selection.
    page.Select(nullptr, true);
    EXPECT_EQ(page.Selected(), (std::vector<TDesignObject*>{a, b, c}));
    EXPECT_TRUE(page.ObjectTypeSelected(TDesignObjectType::dotTable));
    EXPECT_FALSE(page.ObjectTypeSelected(TDesignObjectType::dotView));
    page.Select(nullptr, false);
    EXPECT_EQ(page.SelCount(), 0);
    EXPECT_FALSE(page.IsSelected(*c));
    EXPECT_EQ(page.GetSelectedObject(), nullptr);

    TDesignPage* other = D.Pages().CreatePage();
    // Selecting an object that is not on the page is ignored and leaves other pages' selections
    // alone.
    other->Select(a, true); // not on that page
    EXPECT_EQ(other->SelCount(), 0);
    EXPECT_FALSE(page.IsSelected(*a));
}

TEST_F(PagesTest, AFreedObjectLeavesNoDanglingSelectionOrCurrentObject) {
    TDesignPage* p2 = D.Pages().CreatePage();
    TTestTable* t = NewObject<TTestTable>(*p2, u"T"_s);
    TTestTable* u = NewObject<TTestTable>(*p2, u"U"_s);
    TDesignObject* onMain = D.Main().LocateObject(t);
    D.Main().Select(onMain, true);
    p2->Select(t, true);
    p2->Select(u, true);
    D.Pages().SetCurrent(t);
    std::vector<TDesignObject*> freed;
    // FreedLog records the order the test kind's drawings are destroyed.
    TTestTable::FreedLog = &freed;

    // Deleting on the main page frees the appearance on page 2, which page 2 had selected.
    D.Main().SelectDelete(false);
    EXPECT_EQ(p2->Selected(), (std::vector<TDesignObject*>{u}));
    EXPECT_EQ(D.Pages().Current(), nullptr);
    EXPECT_EQ(D.Main().SelCount(), 0);
    EXPECT_EQ(freed, (std::vector<TDesignObject*>{t, onMain}));
    TTestTable::FreedLog = nullptr;

    // Freed directly through the list, and by clearing the page.
    D.Pages().SetCurrent(u);
    // Deleting through the list also removes the object from the selection and clears the current
    // object.
    p2->ObjectList().Delete(u);
    EXPECT_EQ(p2->SelCount(), 0);
    EXPECT_EQ(D.Pages().Current(), nullptr);
    TTestTable* v = NewObject<TTestTable>(*p2, u"V"_s);
    p2->Select(v, true);
    // Clearing the page drops its selection with its objects.
    p2->Clear();
    EXPECT_EQ(p2->SelCount(), 0);
    D.Main().Select(nullptr, true);
    // Reset leaves no current object and empties the data lists.
    D.Pages().Reset();
    EXPECT_EQ(D.Pages().Current(), nullptr);
    EXPECT_EQ(D.TableDataList()->Count(), 0);
}

TEST_F(PagesTest, SelectDeleteWithBothAppearancesSelected) {
    // Two selected appearances of one table on the main page would be a fault; with one appearance
    // selected on the main page and the other deleted first nothing is freed twice.
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s);
    // A second drawing of the same table on the main page, sharing its data.
    TDesignObject* twin = a->CopyInstance(D.Main().ObjectList());
    D.Main().Select(a, true);
    D.Main().Select(twin, true);
    D.Main().SelectDelete(false);
    EXPECT_EQ(D.Main().ObjectList().Count(), 0);
    // Both drawings go and the data is freed once, with its last client.
    EXPECT_EQ(D.TableDataList()->Count(), 0);
}

// ---------------------------------------------------------------------------------------------------
// Z-order and hit tests

TEST_F(PagesTest, ZOrder) {
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s);
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s);
    TTestTable* c = NewObject<TTestTable>(D.Main(), u"C"_s);
    const TDesignObjectList& list = D.Main().ObjectList();
    // List order is drawing order from back to front, so the names spell the stacking.
    auto order = [&] {
        QString s;
        for (int i = 0; i < list.Count(); ++i)
            s += list.Item(i)->GetName();
        return s;
    };
    D.Main().BringToFront(a);
    EXPECT_EQ(order(), "BCA");
    D.Main().SendToBack(c);
    EXPECT_EQ(order(), "CBA");
    D.Main().SendToBack(c); // already at the back
    EXPECT_EQ(order(), "CBA");
    D.Main().Select(c, true);
    D.Main().Select(b, true);
    // Each selected object goes to the front in selection order, so the last selected, b, ends on
    // top.
    D.Main().SelectToFront(); // in selection order: c, then b
    EXPECT_EQ(order(), "ACB");
    // c goes to the back giving "CAB", then b giving "BCA".
    D.Main().SelectToBack(); // c to the back, then b to the back
    EXPECT_EQ(order(), "BCA");
    EXPECT_EQ(a->SessionID(), list.Item(2)->SessionID()); // moving keeps identity
}

TEST_F(PagesTest, HitTestLevelsAndHandles) {
    // Created and not registered; only its bounds and its level matter here.
    TDesignObject* group = D.Main().ObjectList().CreateObjectOfTag(u"GROUPBOX");
    group->SetBoundsRect(QRect(0, 0, 300, 300));
    TTestTable* table = NewObject<TTestTable>(D.Main(), u"T"_s, QRect(50, 50, 90, 60));
    D.Main().BringToFront(group); // the group box is above in the list but on level 0
    EXPECT_EQ(group->Level(), 0);
    // The table lies under the group box in the list but on a higher level, so it wins inside its
    // own rect.
    EXPECT_EQ(D.Main().GetObject(60, 60, 100), table);
    EXPECT_EQ(D.Main().GetObject(250, 250, 100), group);
    EXPECT_EQ(D.Main().GetObject(400, 400, 100), nullptr);
    // The third argument is the zoom in percent: (30, 30) at 50 scales to (60, 60), inside the
    // table.
    EXPECT_EQ(D.Main().GetObject(30, 30, 50), table); // zoomed

    // Overlaps the table's bottom-right corner at (140, 110) and lies above it in the list.
    TTestTable* top = NewObject<TTestTable>(D.Main(), u"TOP"_s, QRect(138, 108, 50, 50));
    EXPECT_EQ(D.Main().GetObject(139, 109, 100), top);
    D.Main().Select(table, true); // one object selected: its handle at (140, 110) wins
    EXPECT_EQ(D.Main().GetObject(139, 109, 100), table);
    D.Main().Select(top, true); // two selected: no handle rule
    EXPECT_EQ(D.Main().GetObject(139, 109, 100), top);
}

// ---------------------------------------------------------------------------------------------------
// Geometry of the page

TEST_F(PagesTest, CalcPageBounds) {
    // a starts left of zero, so the page shifts all objects right by 40: a to 0 and b from 200 to
    // 240.
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s, QRect(-40, 10, 100, 50));
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s, QRect(200, 300, 100, 50));
    D.Main().CalcPageBounds();
    EXPECT_EQ(a->BoundsRect().topLeft(), QPoint(0, 10));
    EXPECT_EQ(b->BoundsRect().topLeft(), QPoint(240, 300));
    EXPECT_EQ(D.Main().PageWidth(), 6000);
    b->SetLeft(6000); // right edge 6100
    D.Main().CalcPageBounds();
    EXPECT_EQ(D.Main().PageWidth(), 6300);
    EXPECT_EQ(D.Main().PageHeight(), 4500);
    // A page without objects reports an empty origin.
    EXPECT_EQ(D.Pages().CreatePage()->GetObjectOrigin(), QRect(0, 0, 0, 0));
}

TEST_F(PagesTest, AlignLeftMovesTheSecondAndItsRelationshipsFollow) {
    TTestTable* first = NewObject<TTestTable>(D.Main(), u"A"_s, QRect(100, 50, 90, 60));
    TTestTable* second = NewObject<TTestTable>(D.Main(), u"B"_s, QRect(300, 200, 90, 60));
    TTestTable* third = NewObject<TTestTable>(D.Main(), u"C"_s, QRect(600, 0, 90, 60));
    auto* rel = D.Main().ObjectList().CreateObject<TTestRelation>();
    rel->GenerateObjectID();
    rel->Link(*third, *second);
    // A relationship is not a box, so the first selected box, first, becomes the reference.
    D.Main().Select(rel, true); // not a box: not the reference
    D.Main().Select(first, true);
    D.Main().Select(second, true);
    TAlignInfo info;
    info.HorzAlign = TAlignMode::Start;
    // second moves from 300 to 100; the relationship linked to it records the -200 move and one
    // reroute, while third is not moved.
    D.Main().AlignObjects(info);
    EXPECT_EQ(info.RefRect, first->BoundsRect());
    EXPECT_EQ(second->BoundsRect().topLeft(), QPoint(100, 200));
    EXPECT_EQ(rel->Moved, -200);
    EXPECT_EQ(rel->Rerouted, 1);
}

TEST_F(PagesTest, ResizeToSameSize) {
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s, QRect(0, 0, 90, 60));
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s, QRect(0, 0, 120, 40));
    TTestTable* c = NewObject<TTestTable>(D.Main(), u"C"_s, QRect(0, 0, 100, 80));
    for (TDesignObject* o :
         {static_cast<TDesignObject*>(a), static_cast<TDesignObject*>(b), static_cast<TDesignObject*>(c)})
        D.Main().Select(o, true);
    // Largest width is 120 and smallest height is 40; ResizeObjects also fills in the measured
    // extremes.
    TResizeInfo info;
    info.WidthMode = TResizeMode::Largest;
    info.HeightMode = TResizeMode::Smallest;
    D.Main().ResizeObjects(info);
    EXPECT_EQ(info.MinWidth, 90);
    EXPECT_EQ(info.MaxWidth, 120);
    EXPECT_EQ(info.MinHeight, 40);
    EXPECT_EQ(info.MaxHeight, 80);
    for (TTestTable* t : {a, b, c})
        EXPECT_EQ(t->BoundsRect().size(), QSize(120, 40));
}

TEST_F(PagesTest, DragWithStaticCopiesAndSnap) {
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s);
    a->SetBoundsRect(QRect(0, 0, 0, 0)); // asks for the optimal size
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s, QRect(200, 0, 90, 60));
    auto* rel = D.Main().ObjectList().CreateObject<TTestRelation>();
    rel->GenerateObjectID();
    rel->Link(*a, *b);
    D.Main().Select(a, true);
    // Starting a drag builds a static list of copies of the selected objects and of what they link
    // to: a, b and the relationship.
    D.Main().SetDragging(true);
    ASSERT_NE(D.Main().StaticObjectList(), nullptr);
    const TDesignObjectList& statics = *D.Main().StaticObjectList();
    ASSERT_EQ(statics.Count(), 3);
    EXPECT_EQ(statics.Item(0)->BoundsRect().size(), QSize(1 * 8 + 16, 3 * 16)); // measured copies
    EXPECT_FALSE(static_cast<TTestRelation*>(statics.Item(2))->Relink);         // keeps its route
    // The copies share data with the real objects, so they count as extra clients until the drag
    // ends.
    EXPECT_EQ(statics.Item(0)->Data(), a->Data());
    EXPECT_TRUE(D.Main().IsDragging(*a));
    EXPECT_FALSE(D.Main().IsDragging(*b));
    TMoveInfo move;
    move.DeltaX = 14;
    move.DeltaY = 25;
    // DragMove moves the real selected object by the deltas and reports how many were selected.
    D.Main().DragMove(move);
    EXPECT_EQ(move.SelCount, 1);
    EXPECT_EQ(a->BoundsRect().topLeft(), QPoint(14, 25));
    TAlignInfo snap;
    snap.HorzAlign = snap.VertAlign = TAlignMode::Grid;
    snap.GridX = snap.GridY = 10;
    // Snapping to a 10 grid rounds to the nearest line: 14 becomes 10 and 25 becomes 30;
    // unselected b stays.
    D.Main().DragAlign(snap);
    EXPECT_EQ(a->BoundsRect().topLeft(), QPoint(10, 30));
    EXPECT_EQ(b->BoundsRect().topLeft(), QPoint(200, 0));
    // Ending the drag frees the copies, and a is back to its one client.
    D.Main().SetDragging(false);
    EXPECT_EQ(D.Main().StaticObjectList(), nullptr);
    EXPECT_FALSE(D.Main().IsDragging(*a));
    ASSERT_EQ(a->Data()->Clients().size(), 1u); // the copies left the data
}

TEST_F(PagesTest, CopyFromPageAddsMissingModelObjects) {
    TDesignPage* p1 = D.Pages().CreatePage();
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s, QRect(10, 10, 90, 60));
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s, QRect(300, 10, 90, 60));
    // p1 already holds a, so only b is missing there.
    a->CopyInstance(p1->ObjectList());
    TDesignObject* note = D.Main().ObjectList().CreateObjectOfTag(u"NOTE");
    D.Main().Select(nullptr, true);
    int count = 0;
    // Only model objects are copied: b gets a drawing on p1, the note does not; the returned rect
    // equals the bounds of a, the drawing p1 already held.
    const QRect origin = p1->CopyFromPage(D.Main(), count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(origin, QRect(10, 10, 90, 60));
    EXPECT_TRUE(p1->ObjectList().ContainsObjectID(b->ObjectID()));
    EXPECT_EQ(p1->LocateObject(note), nullptr);
    EXPECT_EQ(b->Data()->Clients().size(), 2u);
}

// ---------------------------------------------------------------------------------------------------
// Page XML

namespace {
// A page file section with every kind: the annotations as their kinds write them.
const char16_t* kPagesXML = uR"(<ENTIVA>
<TABLEDATA><DATA><ID>1</ID><NAME>CUSTOMER</NAME><COMMENT></COMMENT></DATA><DATA><ID>2</ID><NAME>ORDERS</NAME><COMMENT>c</COMMENT></DATA></TABLEDATA>
<VIEWDATA><DATA><ID>3</ID><NAME>V_ORDERS</NAME><COMMENT></COMMENT></DATA></VIEWDATA>
<RELDATA><DATA><ID>4</ID><NAME>FK_ORDERS</NAME><COMMENT></COMMENT></DATA></RELDATA>
<PAGES>
<PAGE>
<PAGEINFO><PNAME>Main Page</PNAME><PID>0</PID><COMMENT>main &amp;amp; more</COMMENT><FONTDATA>Verdana,12,,0,0,-13,clNone</FONTDATA><PAGECOLOR>230,248,255</PAGECOLOR><OBJECTSHADOW>1</OBJECTSHADOW><OBJECTSHADOWCOLOR>192,192,192</OBJECTSHADOWCOLOR><PRINTSCALE>1.5</PRINTSCALE><PRINTORIENTATION>1</PRINTORIENTATION></PAGEINFO>
<GROUPBOX><NAME>Sales</NAME><X>0</X><Y>0</Y><WIDTH>400</WIDTH><HEIGHT>300</HEIGHT><TEXT>Sales area</TEXT><FONTDATA></FONTDATA><TRANSPARENT>0</TRANSPARENT><ALIGNMENT>0</ALIGNMENT><LAYOUT>0</LAYOUT><BACKCOLOR>255,255,225</BACKCOLOR><TEXTCOLOR>0,0,0</TEXTCOLOR><BORDERCOLOR>192,192,192</BORDERCOLOR><BORDERVISIBLE>1</BORDERVISIBLE><ROUNDRECT>1</ROUNDRECT></GROUPBOX>
<TABLE><OID>1</OID><X>20</X><Y>30</Y><WIDTH>90</WIDTH><HEIGHT>60</HEIGHT><FONTDATA></FONTDATA></TABLE>
<TABLE><OID>2</OID><X>220</X><Y>30</Y><WIDTH>120</WIDTH><HEIGHT>80</HEIGHT><FONTDATA>Arial,9,B,0,0,-12,clMaroon</FONTDATA></TABLE>
<VIEW><OID>3</OID><X>20</X><Y>330</Y><WIDTH>100</WIDTH><HEIGHT>20</HEIGHT><FONTDATA></FONTDATA></VIEW>
<RELATION><OID>4</OID><SRC>1</SRC><TGT>2</TGT></RELATION>
<NOTE><NAME>Note</NAME><X>500</X><Y>40</Y><WIDTH>180</WIDTH><HEIGHT>60</HEIGHT><TEXT>Line one
Line two &amp;lt;b&amp;gt;</TEXT><FONTDATA></FONTDATA><TRANSPARENT>0</TRANSPARENT><BACKCOLOR>255,255,255</BACKCOLOR><TEXTCOLOR>0,0,0</TEXTCOLOR><BORDERCOLOR>192,192,192</BORDERCOLOR><LAYOUT>1</LAYOUT><ALIGNMENT>2</ALIGNMENT><BORDERVISIBLE>1</BORDERVISIBLE></NOTE>
<STAMP><X>500</X><Y>200</Y><WIDTH>220</WIDTH><HEIGHT>120</HEIGHT><FONTDATA></FONTDATA><TRANSPARENT>0</TRANSPARENT><BACKCOLOR>255,255,255</BACKCOLOR><TEXTCOLOR>0,0,0</TEXTCOLOR><BORDERCOLOR>192,192,192</BORDERCOLOR><BORDERVISIBLE>1</BORDERVISIBLE><ROWLINECOLOR>192,192,192</ROWLINECOLOR><ROWLINEVISIBLE>0</ROWLINEVISIBLE><ROWSPACING>4</ROWSPACING></STAMP>
<IMAGE><IMAGEDATA>FFD8FFE000104A464946</IMAGEDATA><X>800</X><Y>40</Y><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><FONTDATA></FONTDATA></IMAGE>
<SHAPE><X>800</X><Y>200</Y><WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><FONTDATA></FONTDATA><TRANSPARENT>1</TRANSPARENT><BACKCOLOR>255,255,255</BACKCOLOR><BORDERCOLOR>128,128,128</BORDERCOLOR><BORDERVISIBLE>1</BORDERVISIBLE><LINEWIDTH>2</LINEWIDTH><SHAPETYPE>2</SHAPETYPE></SHAPE>
<BEZIERLINE><NAME>Bezier</NAME><POINTS>0;0;25;10;100;40;75;30</POINTS><DISABLECURVES>1</DISABLECURVES><FONTDATA></FONTDATA><LINECOLOR>0,0,0</LINECOLOR><ARROW1>1</ARROW1><ARROW2>0</ARROW2><LINEWIDTH>1</LINEWIDTH></BEZIERLINE>
<FUTUREKIND><X>1</X></FUTUREKIND>
</PAGE>
<PAGE>
<PAGEINFO><PNAME>Orders</PNAME><PID>3</PID><COMMENT></COMMENT><FONTDATA>Tahoma,10,,0,0,-13,clNone</FONTDATA><PAGECOLOR>255,255,255</PAGECOLOR><OBJECTSHADOW>0</OBJECTSHADOW><OBJECTSHADOWCOLOR>128,128,128</OBJECTSHADOWCOLOR><PRINTSCALE>1</PRINTSCALE><PRINTORIENTATION>0</PRINTORIENTATION></PAGEINFO>
<TABLE><OID>2</OID><X>20</X><Y>20</Y><WIDTH>120</WIDTH><HEIGHT>80</HEIGHT><FONTDATA></FONTDATA></TABLE>
<NOTE><NAME>Note2</NAME><X>300</X><Y>40</Y><WIDTH>100</WIDTH><HEIGHT>40</HEIGHT><TEXT></TEXT><FONTDATA>Arial,8,,0,0,-11,clBlack</FONTDATA><TRANSPARENT>1</TRANSPARENT><BACKCOLOR>255,255,255</BACKCOLOR><TEXTCOLOR>0,0,0</TEXTCOLOR><BORDERCOLOR>192,192,192</BORDERCOLOR><LAYOUT>0</LAYOUT><ALIGNMENT>0</ALIGNMENT><BORDERVISIBLE>0</BORDERVISIBLE></NOTE>
</PAGE>
</PAGES>
</ENTIVA>)";

// Reads the data sections and the pages of XML into D, as the document loader does.
void LoadDocument(TDiagramTestDesigner& D, const QString& XML) {
    TXMLDocument doc(u"ENTIVA"_s);
    doc.SetXML(XML);
    D.Pages().Clear(); // the old objects leave the data lists before those are read anew
    D.TableDataList()->ReadXML(*doc.Root());
    D.ViewDataList()->ReadXML(*doc.Root());
    D.RelationshipDataList()->ReadXML(*doc.Root());
    // Pages come last so each drawing's OID finds data read above.
    D.Pages().ReadXML(*doc.Root());
}

// The data sections and the pages, as the document writes a file.
QString SaveDocument(TDiagramTestDesigner& D) {
    TXMLDocument doc(u"ENTIVA"_s);
    // File form: the writer skips what is only written outside files, such as session IDs.
    TDesignerStateGuard saving(D, TDesignerState::dsSaveToFile);
    D.TableDataList()->WriteXML(*doc.Root());
    D.ViewDataList()->WriteXML(*doc.Root());
    D.RelationshipDataList()->WriteXML(*doc.Root());
    D.Pages().WriteXML(*doc.Root());
    return doc.GetXML();
}

// Writes only the pages, for comparison with the PAGES section of a source.
QString SavePages(TDiagramTestDesigner& D) {
    TXMLDocument doc(u"ENTIVA"_s);
    TDesignerStateGuard saving(D, TDesignerState::dsSaveToFile);
    D.Pages().WriteXML(*doc.Root());
    return doc.GetXML();
}

// Copies the source's PAGES element into a fresh document so its text lines up with SavePages
// output.
QString PagesSection(const QString& XML) {
    TXMLDocument doc(u"ENTIVA"_s);
    doc.SetXML(XML);
    TXMLDocument pages(u"ENTIVA"_s);
    pages.Root()->AddCopy(*doc.Root()->Find(u"PAGES"));
    return pages.GetXML();
}
} // namespace

// The unknown kind is skipped on read, so it is absent from the written text.
TEST_F(PagesTest, PageXMLReadWriteReadGivesIdenticalText) {
    const QString source = QString::fromUtf16(kPagesXML);
    LoadDocument(D, source);
    EXPECT_TRUE(D.Pages().Warnings().isEmpty()) << D.Pages().Warnings().join(u'\n').toStdString();
    const QString written = SavePages(D);
    // Everything but the unknown element comes back as it was.
    QString expected = PagesSection(source);
    expected.remove(u"<FUTUREKIND>\r\n<X>1</X>\r\n</FUTUREKIND>\r\n"_s);
    EXPECT_EQ(written, expected);
    // The original data sections combined with the written pages must load and save the same pages
    // again.
    LoadDocument(D, source.left(source.indexOf(u"<PAGES>")) + written.mid(written.indexOf(u"<PAGES>")));
    EXPECT_EQ(SavePages(D), written);
}

TEST_F(PagesTest, PageXMLContent) {
    LoadDocument(D, QString::fromUtf16(kPagesXML));
    ASSERT_EQ(D.Pages().Count(), 2);
    TDesignPage& main = D.Main();
    EXPECT_EQ(main.Comment(), "main &amp; more"); // value escaping is the XML layer's
    EXPECT_DOUBLE_EQ(main.PrintScale(), 1.5);
    // PRINTORIENTATION 1 reads as landscape.
    EXPECT_EQ(main.PrintOrientation(), TPrintOrientation::poLandscape);
    // The page lists 11 elements; the unknown kind is not kept.
    EXPECT_EQ(main.ObjectList().Count(), 10);
    TDesignPage* orders = D.Pages().GetPage(3);
    ASSERT_NE(orders, nullptr);
    EXPECT_FALSE(orders->ObjectShadow());
    EXPECT_EQ(orders->FontData(), "Tahoma,10,,0,0,-13,clNone");
    // Table lookup by name ignores case.
    TDesignObject* t = orders->GetTableByName(u"orders"_s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Data(), main.GetTableByName(u"ORDERS"_s)->Data());
    EXPECT_EQ(t->Data()->Clients().size(), 2u);
    EXPECT_EQ(main.GetViewByName(u"V_ORDERS"_s)->BoundsRect(), QRect(20, 330, 100, 20));
    TDesignObject* line = main.GetObjectByName(u"Bezier"_s, TDesignObjectType::dotBezier);
    ASSERT_NE(line, nullptr);
    // POINTS holds x;y pairs, so the third point is 100;40.
    EXPECT_EQ(line->DrawPoints().Item(2)->XY(), QPoint(100, 40));
    // The group box is first in the list and on level 0.
    EXPECT_EQ(main.ObjectList().Item(0)->Level(), 0);                             // the group box
    // List order follows the file: group, two tables, view, relation, note, stamp, then the image
    // at index 7.
    EXPECT_EQ(static_cast<TBoxObject*>(main.ObjectList().Item(7))->Width(), 100); // the image
    // Relationships that use table ID 1.
    const auto rel = main.ObjectList().GetRelationships(1);
    ASSERT_EQ(rel.size(), 1u);
    EXPECT_EQ(rel[0]->GetName(), "FK_ORDERS");
}

TEST_F(PagesTest, AnnotationsMoveAndCopyWithTheirXML) {
    LoadDocument(D, QString::fromUtf16(kPagesXML));
    TDesignPage& main = D.Main();
    TDesignObject* note = main.GetObjectByName(u"Note"_s, TDesignObjectType::dotNote);
    note->MoveDelta(10, 5);
    note->SetName(u"Renamed"_s);
    // The copy takes the moved geometry and the new name.
    TDesignObject* copy = note->CopyInstance(main.ObjectList());
    EXPECT_EQ(copy->BoundsRect(), QRect(510, 45, 180, 60));
    TXMLDocument doc(u"ENTIVA"_s);
    {
        TDesignerStateGuard saving(D, TDesignerState::dsSaveToFile);
        copy->WriteXML(*doc.Root());
    }
    const TXMLNode* e = doc.Root()->Child(0);
    EXPECT_EQ(e->ReadString(u"NAME", QString()), "Renamed");
    EXPECT_EQ(e->ReadInteger(u"X", 0), 510);
    // The stored entities read back as plain text, and the line break is kept.
    EXPECT_EQ(e->ReadString(u"TEXT", QString()), "Line one\nLine two <b>");
    EXPECT_EQ(e->ReadString(u"ALIGNMENT", QString()), "2");

    // Outside files the session ID goes in after the name.
    TXMLDocument snap(u"ENTIVA"_s);
    // Without the save guard the session ID follows NAME as the second child.
    copy->WriteXML(*snap.Root());
    EXPECT_EQ(snap.Root()->Child(0)->Child(1)->Name(), "SID");

    TDesignObject* line = main.GetObjectByName(u"Bezier"_s, TDesignObjectType::dotBezier);
    // Every Bezier point shifts by the same (1, 2).
    line->MoveDelta(1, 2);
    TXMLDocument lineDoc(u"ENTIVA"_s);
    line->WriteXML(*lineDoc.Root());
    EXPECT_EQ(lineDoc.Root()->Child(0)->ReadString(u"POINTS", QString()), "1;2;26;12;101;42;76;32");
}

TEST_F(PagesTest, NewAnnotationsWriteTheirDefaults) {
    TDesignObject* note = D.Main().ObjectList().CreateObjectOfTag(u"NOTE");
    note->SetBoundsRect(QRect(1, 2, 3, 4));
    TDesignObject* image = D.Main().ObjectList().CreateObjectOfTag(u"IMAGE");
    // A new image defaults to 100 by 100.
    EXPECT_EQ(image->BoundsRect(), QRect(0, 0, 100, 100));
    TXMLDocument doc(u"ENTIVA"_s);
    {
        TDesignerStateGuard saving(D, TDesignerState::dsSaveToFile);
        D.Main().ObjectList().WriteXML(*doc.Root());
    }
    // New annotations write every field with its default value in a fixed order.
    EXPECT_EQ(
        doc.GetXML(),
        Canonical(u"<ENTIVA><NOTE><NAME>Note</NAME><X>1</X><Y>2</Y><WIDTH>3</WIDTH><HEIGHT>4</HEIGHT>"
                  "<TEXT>Enter your comments here...</TEXT><FONTDATA></FONTDATA><TRANSPARENT>0</TRANSPARENT>"
                  "<BACKCOLOR>255,255,255</BACKCOLOR><TEXTCOLOR>0,0,0</TEXTCOLOR>"
                  "<BORDERCOLOR>192,192,192</BORDERCOLOR><LAYOUT>1</LAYOUT><ALIGNMENT>2</ALIGNMENT>"
                  "<BORDERVISIBLE>1</BORDERVISIBLE></NOTE><IMAGE><IMAGEDATA></IMAGEDATA><X>0</X><Y>0</Y>"
                  "<WIDTH>100</WIDTH><HEIGHT>100</HEIGHT><FONTDATA></FONTDATA></IMAGE></ENTIVA>"_s));
}

TEST_F(PagesTest, PrintScaleOutOfRangeReadsAsOne) {
    struct Case {
        const char16_t* scale;
        double expected;
    };
    // Zero, negative, above 20 and non-numeric scales read as 1; 20 itself is kept.
    const Case cases[] = {{u"0", 1}, {u"-2", 1}, {u"21", 1}, {u"20", 20}, {u"0.5", 0.5}, {u"x", 1}};
    for (const Case& c : cases) {
        const QString xml = u"<ENTIVA><PAGES><PAGE><PAGEINFO><PID>0</PID><PRINTSCALE>"_s +
                            QString::fromUtf16(c.scale) +
                            u"</PRINTSCALE></PAGEINFO></PAGE></PAGES></ENTIVA>"_s;
        // Each case loads a whole document, so no earlier scale carries over.
        LoadDocument(D, xml);
        EXPECT_DOUBLE_EQ(D.Main().PrintScale(), c.expected) << QString::fromUtf16(c.scale).toStdString();
    }
}

TEST_F(PagesTest, PageInfoIsKeptAcrossAReload) {
    TDesignPage* p1 = D.Pages().CreatePage();
    // Stores scroll position and zoom index on the page.
    p1->StoreViewInfo(120, 340, 5);
    D.Main().StoreViewInfo(7, 8, 2);
    // Snapshots each page's view info, which a reload resets.
    D.Pages().SavePageInfo();
    TXMLDocument doc(u"ENTIVA"_s);
    D.Pages().WriteXML(*doc.Root());
    D.Pages().ReadXML(*doc.Root());
    EXPECT_EQ(D.Pages().GetPage(1)->TopLeft(), QPoint(0, 0));
    // Puts the snapshot back on the reloaded pages.
    D.Pages().RestorePageInfo();
    EXPECT_EQ(D.Pages().GetPage(1)->TopLeft(), QPoint(120, 340));
    EXPECT_EQ(D.Pages().GetPage(1)->ZoomIndex(), 5);
    EXPECT_EQ(D.Main().ZoomIndex(), 2);
}

TEST_F(PagesTest, AFailedReadLeavesOneEmptyMainPage) {
    // A drawing kind whose read always throws, to make a load fail halfway.
    struct TThrowingBox : TTestTable {
        void ReadXML(const TXMLNode&) override { throw EntivaError(u"broken"_s); }
    };
    NewObject<TTestTable>(D.Main(), u"A"_s);
    LoadDocument(D, QString::fromUtf16(kPagesXML));
    // Views now use the throwing kind; the old factory is kept to undo this.
    const TDesignObjectFactory old =
        RegisterDesignObjectClass(TDesignObjectType::dotView, &NewDesignObject<TThrowingBox>);
    EXPECT_THROW(LoadDocument(D, QString::fromUtf16(kPagesXML)), EntivaError);
    // Restored before the asserts so a failed assert leaves other tests unaffected.
    RegisterDesignObjectClass(TDesignObjectType::dotView, old);
    // After a failed load the pages are reset to one empty main page, not half the document.
    ASSERT_EQ(D.Pages().Count(), 1);
    EXPECT_EQ(D.Main().Name(), "Main Page");
    EXPECT_EQ(D.Main().ObjectList().Count(), 0);
}

// ---------------------------------------------------------------------------------------------------
// Repairs on load

TEST_F(PagesTest, MissingMainPageIsAdded) {
    // A file without page ID 0 gets a new main page, with one warning; the note on the other page
    // is not mirrored.
    LoadDocument(D, u"<ENTIVA><PAGES><PAGE><PAGEINFO><PNAME>Only</PNAME><PID>4</PID></PAGEINFO>"
                    "<NOTE><NAME>N</NAME></NOTE></PAGE></PAGES></ENTIVA>"_s);
    ASSERT_EQ(D.Pages().Count(), 2);
    EXPECT_EQ(PageNames(D.Pages()).join(u'|'), "Main Page|Only");
    EXPECT_EQ(D.Main().PageID(), 0);
    EXPECT_EQ(D.Main().ObjectList().Count(), 0);
    EXPECT_EQ(D.Pages().Warnings().size(), 1);
    // Warnings belong to the last load only.
    LoadDocument(D, u"<ENTIVA></ENTIVA>"_s);
    EXPECT_EQ(D.Pages().Count(), 1);
    EXPECT_TRUE(D.Pages().Warnings().isEmpty());
}

TEST_F(PagesTest, RepairObjectsWithoutIdentifier) {
    // Three tables lack a usable OID: missing, -1 and non-numeric; the fourth binds to the data
    // with ID 7.
    LoadDocument(
        D, u"<ENTIVA><TABLEDATA><DATA><ID>7</ID><NAME>KEPT</NAME></DATA></TABLEDATA><PAGES><PAGE>"
           "<PAGEINFO><PID>0</PID></PAGEINFO>"
           "<TABLE><X>1</X></TABLE><TABLE><OID>-1</OID><X>2</X></TABLE><TABLE><OID>x</OID><X>3</X></TABLE>"
           "<TABLE><OID>7</OID><X>4</X></TABLE></PAGE></PAGES></ENTIVA>"_s);
    const TDesignObjectList& list = D.Main().ObjectList();
    ASSERT_EQ(list.Count(), 4);
    QSet<std::int64_t> ids;
    QSet<TObjectData*> data;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(list.Item(i)->ObjectID(), 0);
        ids.insert(list.Item(i)->ObjectID());
        data.insert(list.Item(i)->Data());
        EXPECT_EQ(list.Item(i)->Data()->ID(), list.Item(i)->ObjectID());
    }
    EXPECT_EQ(ids.size(), 4); // never shared by accident
    EXPECT_EQ(data.size(), 4);
    EXPECT_EQ(list.Item(3)->ObjectID(), 7);
    EXPECT_EQ(list.Item(3)->GetName(), "KEPT");
    EXPECT_FALSE(ids.contains(-1));
    // One warning for each repaired table.
    EXPECT_EQ(D.Pages().Warnings().size(), 3);
    EXPECT_TRUE(D.Pages().Warnings().front().contains(u"without object identifier"_s));
}

TEST_F(PagesTest, RepairDuplicatePageIdentifiers) {
    // The first page with an ID keeps it; the later duplicates get the free IDs 2 and 3.
    LoadDocument(D, u"<ENTIVA><PAGES>"
                    "<PAGE><PAGEINFO><PNAME>Main Page</PNAME><PID>0</PID></PAGEINFO></PAGE>"
                    "<PAGE><PAGEINFO><PNAME>One</PNAME><PID>1</PID></PAGEINFO></PAGE>"
                    "<PAGE><PAGEINFO><PNAME>Also one</PNAME><PID>1</PID></PAGEINFO></PAGE>"
                    "<PAGE><PAGEINFO><PNAME>Second main</PNAME><PID>0</PID></PAGEINFO></PAGE>"
                    "</PAGES></ENTIVA>"_s);
    ASSERT_EQ(D.Pages().Count(), 4);
    QSet<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.insert(D.Pages().Item(i)->PageID());
    EXPECT_EQ(ids, (QSet<int>{0, 1, 2, 3}));
    EXPECT_EQ(D.Main().Name(), "Main Page");
    EXPECT_EQ(D.Pages().GetPage(1)->Name(), "One");
    EXPECT_EQ(D.Pages().Warnings().size(), 2);
}

TEST_F(PagesTest, RepairIdentifiersWithoutData) {
    // The same OID without data on two pages gets one new data object that both drawings share.
    LoadDocument(D,
                 u"<ENTIVA><PAGES><PAGE><PAGEINFO><PID>0</PID></PAGEINFO>"
                 "<TABLE><OID>12</OID></TABLE></PAGE>"
                 "<PAGE><PAGEINFO><PNAME>P</PNAME><PID>1</PID></PAGEINFO><TABLE><OID>12</OID></TABLE></PAGE>"
                 "</PAGES></ENTIVA>"_s);
    EXPECT_EQ(D.TableDataList()->Count(), 1);
    EXPECT_EQ(D.Main().ObjectList().Item(0)->Data(), D.Pages().GetPage(1)->ObjectList().Item(0)->Data());
    ASSERT_EQ(D.Pages().Warnings().size(), 1); // reported once, for the first appearance
    EXPECT_TRUE(D.Pages().Warnings().front().contains(u"has no data"_s));
}

TEST_F(PagesTest, RepairPageObjectsMissingFromTheMainPage) {
    // A table drawn only on page 1 gets a main page drawing with the same geometry; the note needs
    // none.
    LoadDocument(D, u"<ENTIVA><TABLEDATA><DATA><ID>5</ID><NAME>LOST</NAME></DATA></TABLEDATA><PAGES>"
                    "<PAGE><PAGEINFO><PID>0</PID></PAGEINFO></PAGE>"
                    "<PAGE><PAGEINFO><PNAME>P</PNAME><PID>1</PID></PAGEINFO>"
                    "<TABLE><OID>5</OID><X>40</X><Y>50</Y><WIDTH>90</WIDTH><HEIGHT>60</HEIGHT></TABLE>"
                    "<NOTE><NAME>N</NAME></NOTE></PAGE>"
                    "</PAGES></ENTIVA>"_s);
    const TDesignObjectList& main = D.Main().ObjectList();
    ASSERT_EQ(main.Count(), 1); // the table, not the note
    EXPECT_EQ(main.Item(0)->ObjectID(), 5);
    EXPECT_EQ(main.Item(0)->GetName(), "LOST");
    EXPECT_EQ(main.Item(0)->BoundsRect(), QRect(40, 50, 90, 60));
    EXPECT_EQ(main.Item(0)->Data()->Clients().size(), 2u);
    ASSERT_EQ(D.Pages().Warnings().size(), 1);
    EXPECT_TRUE(D.Pages().Warnings().front().contains(u"missing from the main page"_s));
}

TEST_F(PagesTest, RepairOneIdentifierOnTwoKindsAndTwiceOnOnePage) {
    // ID 5 is used by both a table and a view, and the table is drawn twice on the main page.
    LoadDocument(D,
                 u"<ENTIVA><TABLEDATA><DATA><ID>5</ID><NAME>T</NAME></DATA></TABLEDATA>"
                 "<VIEWDATA><DATA><ID>5</ID><NAME>V</NAME></DATA></VIEWDATA><PAGES>"
                 "<PAGE><PAGEINFO><PID>0</PID></PAGEINFO><TABLE><OID>5</OID></TABLE><VIEW><OID>5</OID></VIEW>"
                 "<TABLE><OID>5</OID></TABLE></PAGE>"
                 "<PAGE><PAGEINFO><PNAME>P</PNAME><PID>1</PID></PAGEINFO><VIEW><OID>5</OID></VIEW></PAGE>"
                 "</PAGES></ENTIVA>"_s);
    const TDesignObjectList& main = D.Main().ObjectList();
    // The table keeps ID 5, the view gets a new ID and the duplicate table drawing is dropped.
    ASSERT_EQ(main.Count(), 2);
    TDesignObject* table = main.GetObjectByName(u"T"_s, dotsTables);
    TDesignObject* view = main.GetObjectByName(u"V"_s, dotsViews);
    ASSERT_TRUE(table && view);
    EXPECT_EQ(table->ObjectID(), 5);
    EXPECT_NE(view->ObjectID(), 5);
    EXPECT_EQ(view->Data()->ID(), view->ObjectID());
    // The view on page 1 follows its new ID.
    EXPECT_EQ(D.Pages().GetPage(1)->ObjectList().Item(0)->ObjectID(), view->ObjectID());
    EXPECT_EQ(D.Pages().Warnings().size(), 2);
    // A new object never takes a used ID.
    TTestTable* fresh = NewObject<TTestTable>(D.Main(), u"NEW"_s);
    EXPECT_NE(fresh->ObjectID(), 5);
    EXPECT_NE(fresh->ObjectID(), view->ObjectID());
}

TEST_F(PagesTest, RepairDataWithoutDrawingPlacesItInFreeSpace) {
    // B, C and the view have data but no drawing; view ID 1 is also a table ID.
    LoadDocument(D,
                 u"<ENTIVA><TABLEDATA><DATA><ID>1</ID><NAME>A</NAME></DATA><DATA><ID>2</ID><NAME>B</NAME>"
                 "</DATA><DATA><ID>3</ID><NAME>C</NAME></DATA></TABLEDATA>"
                 "<VIEWDATA><DATA><ID>1</ID><NAME>V</NAME></DATA></VIEWDATA><PAGES><PAGE>"
                 "<PAGEINFO><PID>0</PID></PAGEINFO><TABLE><OID>1</OID><X>100</X><Y>40</Y><WIDTH>900</WIDTH>"
                 "<HEIGHT>200</HEIGHT></TABLE></PAGE></PAGES></ENTIVA>"_s);
    const TDesignObjectList& main = D.Main().ObjectList();
    ASSERT_EQ(main.Count(), 4);
    // In a row below the drawing that was there, left to right, each with its data.
    EXPECT_EQ(main.GetObjectByName(u"B"_s, dotsTables)->BoundsRect(), QRect(40, 280, 90, 60));
    EXPECT_EQ(main.GetObjectByName(u"C"_s, dotsTables)->BoundsRect(), QRect(170, 280, 90, 60));
    const TDesignObject* view = main.GetObjectByName(u"V"_s, dotsViews);
    EXPECT_EQ(view->BoundsRect(), QRect(300, 280, 100, 20));
    // The view leaves the ID shared with table A and its data moves to the new ID.
    EXPECT_NE(view->ObjectID(), 1);
    EXPECT_EQ(view->Data(), D.ViewDataList()->Locate(view->ObjectID()));
    EXPECT_EQ(D.Pages().Warnings().size(), 4);
    EXPECT_EQ(SaveDocument(D).count(u"<DATA>"_s), 4);
}

// ---------------------------------------------------------------------------------------------------
// With the real table and view boxes and their data lists

namespace {
// No relationship data list here, only tables, views and pages.
QString SaveRealDocument(TTestDesigner& Designer) {
    TXMLDocument doc(u"ENTIVA"_s);
    TDesignerStateGuard saving(Designer, TDesignerState::dsSaveToFile);
    Designer.TableDataList()->WriteXML(*doc.Root());
    Designer.ViewDataList()->WriteXML(*doc.Root());
    Designer.DesignPages()->WriteXML(*doc.Root());
    return doc.GetXML();
}

void LoadRealDocument(TTestDesigner& Designer, const QString& XML) {
    TXMLDocument doc(u"ENTIVA"_s);
    doc.SetXML(XML);
    Designer.DesignPages()->Clear();
    Designer.TableDataList()->ReadXML(*doc.Root());
    Designer.ViewDataList()->ReadXML(*doc.Root());
    Designer.DesignPages()->ReadXML(*doc.Root());
}
} // namespace

// The table is registered on page 1 and so mirrored on the main page, where the view is drawn
// directly.
TEST(RealBoxes, PagesOfTablesAndViewsRoundTrip) {
    TTestDesigner a;
    TDesignPages& pages = *a.DesignPages();
    TDesignPage* p1 = pages.CreatePage();
    TDesignObject* table = p1->ObjectList().CreateObjectOfTag(u"TABLE");
    ASSERT_EQ(table->TypeName(), "Table");
    table->GenerateObjectID();
    table->SetName(u"ORDERS"_s);
    table->SetBoundsRect(QRect(40, 50, 120, 90));
    p1->RegisterObject(table);
    TDesignObject* view = pages.MainPage()->ObjectList().CreateObjectOfTag(u"VIEW");
    ASSERT_EQ(view->TypeName(), "View");
    view->GenerateObjectID();
    view->SetName(u"V_ORDERS"_s);
    pages.MainPage()->RegisterObject(view);
    ASSERT_EQ(pages.MainPage()->ObjectList().Count(), 2);
    const QString saved = SaveRealDocument(a);

    TTestDesigner b;
    // A second designer starts empty, so everything it holds comes from the saved text.
    LoadRealDocument(b, saved);
    EXPECT_TRUE(b.DesignPages()->Warnings().isEmpty())
        << b.DesignPages()->Warnings().join(u'\n').toStdString();
    EXPECT_EQ(SaveRealDocument(b), saved);
    TDesignObject* onPage = b.DesignPages()->GetPage(1)->GetTableByName(u"ORDERS"_s);
    ASSERT_NE(onPage, nullptr);
    EXPECT_EQ(onPage->BoundsRect(), QRect(40, 50, 120, 90));
    EXPECT_EQ(onPage->Data(), b.DesignPages()->MainPage()->GetTableByName(u"ORDERS"_s)->Data());
}
