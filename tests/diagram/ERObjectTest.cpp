#include "DiagramTestKinds.h"
#include "diagram/ObjectView.h"

using namespace ERGeometry;
using namespace Qt::Literals::StringLiterals;

// Positive values round to the nearest multiple, with a half going up (15 on 10 gives 20, 33 on 20
// gives 40). A grid of 0 returns the value unchanged (7 stays 7).
TEST(ERGeometry, SnapToGrid) {
    struct Case {
        int a, b, snapped;
    };
    const Case cases[] = {{14, 10, 10},   {15, 10, 20},
                          {16, 10, 20},   {0, 10, 0},
                          {20, 10, 20},   {-14, 10, -10},
                          {-15, 10, -10}, {-16, 10, -10} /* the snap formula: c = -10 and a - c = -6 < 16 */,
                          {7, 0, 7},      {33, 20, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(Snap(c.a, c.b), c.snapped) << c.a << " on " << c.b;
}

// FromEdges takes left, top, right and bottom, and Right and Bottom return those exclusive edges.
// So r covers x 10 to 29 and y 20 to 39, and (30, 39) or (29, 40) fall outside.
TEST(ERGeometry, HalfOpenRectangles) {
    const QRect r = FromEdges(10, 20, 30, 40);
    EXPECT_EQ(Right(r), 30);
    EXPECT_EQ(Bottom(r), 40);
    EXPECT_TRUE(PtInRect(r, QPoint(10, 20)));
    EXPECT_TRUE(PtInRect(r, QPoint(29, 39)));
    EXPECT_FALSE(PtInRect(r, QPoint(30, 39)));
    EXPECT_FALSE(PtInRect(r, QPoint(29, 40)));
    EXPECT_FALSE(PtInRect(FromEdges(30, 40, 10, 20), QPoint(20, 30))); // inverted: never
    EXPECT_TRUE(Intersects(r, FromEdges(29, 39, 50, 50)));
    // Touching only along x = 30 is no intersection, since that column lies outside r.
    EXPECT_FALSE(Intersects(r, FromEdges(30, 20, 50, 50)));
    EXPECT_EQ(UnionRect(QRect(0, 0, 0, 0), r), r);
    EXPECT_EQ(UnionRect(r, FromEdges(100, 100, 100, 200)), r); // empty counts as nothing
    EXPECT_EQ(UnionRect(r, FromEdges(0, 50, 5, 60)), FromEdges(0, 20, 30, 60));
}

// ToDevice scales by ZoomFact as a percentage and then adds the offset, cutting fractions toward
// zero. For example, 101 gives 75 and -101 gives -75, and the rectangle's right edge 100 maps to
// 75 + 5 = 80 and its bottom 40 to 30 - 3 = 27.
TEST(CanvasInfo, MapsPageToDevice) {
    TCanvasInfo info;
    info.OffsetX = 5;
    info.OffsetY = -3;
    info.ZoomFact = 75;
    EXPECT_EQ(info.ToDevice(QPoint(101, -101)), QPoint(5 + 75, -3 - 75));
    EXPECT_EQ(info.ToDevice(FromEdges(0, 0, 100, 40)), FromEdges(5, -3, 80, 27));
    // On screen the pen stays 1 wide even at 250 percent. Only the print flag widens it, here to
    // 2.
    EXPECT_EQ(info.PenWidth(), 1);
    info.ZoomFact = 250;
    EXPECT_EQ(info.PenWidth(), 1);
    info.PaintFlags = pfPrint;
    EXPECT_EQ(info.PenWidth(), 2);
}

// Insert puts the new point at the given index and shifts the later ones. The pointers handed out
// keep pointing at the same points across inserts and deletes, and a new point starts visible.
TEST(DrawPoints, OwnsAndKeepsAddresses) {
    TDrawPoints points;
    TDrawPoint* a = points.Add(1, 2);
    TDrawPoint* c = points.Add(5, 6);
    TDrawPoint* b = points.Insert(1, 3, 4);
    EXPECT_EQ(points.Count(), 3);
    EXPECT_EQ(points.Item(0), a);
    EXPECT_EQ(points.Item(1), b);
    EXPECT_EQ(points.IndexOf(c), 2);
    EXPECT_TRUE(b->Visible);
    EXPECT_EQ(b->XY(), QPoint(3, 4));
    points.Delete(0);
    EXPECT_EQ(points.Item(0), b);
    points.Clear();
    EXPECT_EQ(points.Count(), 0);
}

class BoxTest : public DiagramTest {
protected:
    // Sets the bounds and then clears the resized flag, as the TTestBox constructor does, so later
    // Resized checks see only what the test itself changed.
    TTestTable* Box(QRect R) {
        TTestTable* box = D.Main().ObjectList().CreateObject<TTestTable>();
        box->SetBoundsRect(R);
        box->SetResized(false);
        return box;
    }
};

// A freshly created object has no ID (-1) and no data yet. It gets the table size from the
// TTestBox constructor, four corner draw points, and the page, page set and model options of the
// list that created it.
TEST_F(BoxTest, CreationDefaults) {
    TTestTable* table = D.Main().ObjectList().CreateObject<TTestTable>();
    EXPECT_EQ(table->ObjectID(), -1);
    EXPECT_EQ(table->Data(), nullptr);
    EXPECT_EQ(table->Level(), 1);
    EXPECT_TRUE(table->ObjectStyle().testFlag(TDesignObjectStyle::osAutoSize));
    EXPECT_TRUE(table->SyncObject());
    EXPECT_EQ(table->DrawPoints().Count(), 4);
    EXPECT_EQ(table->BoundsRect(), QRect(0, 0, 90, 60));
    EXPECT_EQ(table->Page(), &D.Main());
    EXPECT_EQ(table->Pages(), &D.Pages());
    EXPECT_EQ(table->ModelOptions(), D.Model());
}

TEST_F(BoxTest, BoundsCornersAndResized) {
    TTestTable* box = Box(QRect(10, 20, 30, 40));
    EXPECT_EQ(box->Left(), 10);
    EXPECT_EQ(box->Top(), 20);
    EXPECT_EQ(box->Width(), 30);
    EXPECT_EQ(box->Height(), 40);
    const TDrawPoints& p = box->DrawPoints();
    EXPECT_EQ(p.Item(0)->XY(), QPoint(10, 20)); // top-left
    EXPECT_EQ(p.Item(1)->XY(), QPoint(40, 60)); // bottom-right
    EXPECT_EQ(p.Item(2)->XY(), QPoint(40, 20)); // top-right
    EXPECT_EQ(p.Item(3)->XY(), QPoint(10, 60)); // bottom-left
    box->MoveDelta(5, -5);
    EXPECT_EQ(box->BoundsRect(), QRect(15, 15, 30, 40));
    EXPECT_FALSE(box->Resized());
    // Moving leaves the flag alone, a size change raises it, and DoResize clears it again.
    box->SetWidth(31);
    EXPECT_TRUE(box->Resized());
    box->DoResize();
    EXPECT_FALSE(box->Resized());
    box->SetBoundsRect(FromEdges(50, 50, 40, 40)); // not normalised
    // Inverted edges are kept as given, so the width is negative and CenterX is 50 + (-10) / 2 =
    // 45.
    EXPECT_EQ(box->Width(), -10);
    EXPECT_EQ(box->CenterX(), 45);
}

TEST_F(BoxTest, ClickedAndClickPoint) {
    TTestTable* box = Box(QRect(100, 100, 50, 30));
    TCanvasController& canvas = D.Pages().Controller();
    // The last argument is the zoom percent. At 100 the box covers x 100 to 149, so x 150 misses.
    EXPECT_TRUE(ViewOf(*box).Clicked(*box, 100, 100, 100));
    EXPECT_FALSE(ViewOf(*box).Clicked(*box, 150, 110, 100));
    EXPECT_TRUE(ViewOf(*box).Clicked(*box, 50, 50, 50)); // zoomed bounds (50, 50, 75, 65)
    EXPECT_FALSE(ViewOf(*box).Clicked(*box, 75, 50, 50));
    // HitTest stores the clicked point. Once the box has moved away from that point, GetClickPoint
    // falls back to the centre of the new bounds (200, 100, 50, 30).
    EXPECT_TRUE(canvas.HitTest(*box, 120, 110, 100));
    EXPECT_EQ(box->GetClickPoint(), QPoint(120, 110));
    box->MoveDelta(100, 0);
    EXPECT_EQ(box->GetClickPoint(), QPoint(225, 115)); // outside: the centre
}

// At 100 percent the top-left handle answers from 97 to 102 on each axis, while 96 and 103 miss.
// The bottom-right corner (150, 130) also hits, but the middle (125, 115) does not. At 50 percent
// the handles move with the scaled box, whose bottom-right corner is (75, 65).
TEST_F(BoxTest, HandleClickedWithinThreePixels) {
    TTestTable* box = Box(QRect(100, 100, 50, 30));
    struct Case {
        int x, y;
        double zoom;
        bool hit;
    };
    const Case cases[] = {{100, 100, 100, true},  {97, 97, 100, true},    {102, 102, 100, true},
                          {103, 100, 100, false}, {96, 100, 100, false},  {150, 130, 100, true},
                          {75, 65, 50, true},     {125, 115, 100, false}, {77, 67, 50, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ViewOf(*box).HandleClicked(*box, c.x, c.y, c.zoom), c.hit)
            << c.x << "," << c.y << " @" << c.zoom;
}

// Start matches the reference's left or top edge and End its right or bottom edge. For example,
// the right case gives 100 + 80 - 40 = 140 and the bottom case 100 + 40 - 20 = 120. Center halves
// the difference, giving 100 + (80 - 40) / 2 = 120. Grid snaps the position to GridX and GridY (14
// to 10, 25 to 30). In the odd case (7 - 2) / 2 = 2.5 cuts down to 2. The size never changes.
TEST_F(BoxTest, AlignCases) {
    using A = TAlignMode;
    struct Case {
        const char* what;
        TAlignMode horz, vert;
        QRect ref, box, expected;
    };
    const QRect ref(100, 100, 80, 40);
    const Case cases[] = {
        {"no change", A::None, A::None, ref, QRect(300, 50, 40, 20), QRect(300, 50, 40, 20)},
        {"left", A::Start, A::None, ref, QRect(300, 50, 40, 20), QRect(100, 50, 40, 20)},
        {"centre horizontally", A::Center, A::None, ref, QRect(300, 50, 40, 20), QRect(120, 50, 40, 20)},
        {"right", A::End, A::None, ref, QRect(300, 50, 40, 20), QRect(140, 50, 40, 20)},
        {"top", A::None, A::Start, ref, QRect(300, 50, 40, 20), QRect(300, 100, 40, 20)},
        {"centre vertically", A::None, A::Center, ref, QRect(300, 50, 40, 20), QRect(300, 110, 40, 20)},
        {"bottom", A::None, A::End, ref, QRect(300, 50, 40, 20), QRect(300, 120, 40, 20)},
        {"snap both", A::Grid, A::Grid, ref, QRect(14, 25, 40, 20), QRect(10, 30, 40, 20)},
        {"odd centre", A::Center, A::Center, QRect(0, 0, 7, 7), QRect(50, 50, 2, 2), QRect(2, 2, 2, 2)},
    };
    for (const Case& c : cases) {
        TTestTable* box = Box(c.box);
        TAlignInfo info;
        info.RefRect = c.ref;
        info.HorzAlign = c.horz;
        info.VertAlign = c.vert;
        info.GridX = info.GridY = 10;
        box->AlignObject(info);
        EXPECT_EQ(box->BoundsRect(), c.expected) << c.what;
        EXPECT_FALSE(box->Resized()) << c.what; // DoResize ran
    }
}

// Smallest sets a side to its minimum and Largest to its maximum. Optimal on an auto-sized box
// sets both sides to 0, which are the sides TTestBox::CalcBounds fills in, while without
// osAutoSize it leaves 50 by 30. The top-left corner stays at (5, 5) in every case.
TEST_F(BoxTest, ResizeCases) {
    using R = TResizeMode;
    struct Case {
        const char* what;
        TResizeMode widthMode, heightMode;
        bool autoSize;
        QSize expected;
    };
    const Case cases[] = {
        {"no change", R::None, R::None, true, QSize(50, 30)},
        {"shrink", R::Smallest, R::Smallest, true, QSize(20, 10)},
        {"grow", R::Largest, R::Largest, true, QSize(90, 70)},
        {"optimal", R::Optimal, R::Optimal, true, QSize(0, 0)},
        {"optimal, fixed size", R::Optimal, R::Optimal, false, QSize(50, 30)},
        {"shrink width, grow height", R::Smallest, R::Largest, true, QSize(20, 70)},
    };
    for (const Case& c : cases) {
        TTestTable* box = Box(QRect(5, 5, 50, 30));
        // Switches only osAutoSize, keeping every other style flag.
        box->SetObjectStyle(c.autoSize
                                ? box->ObjectStyle() | TDesignObjectStyle::osAutoSize
                                : box->ObjectStyle() & ~TDesignObjectStyles(TDesignObjectStyle::osAutoSize));
        TResizeInfo info;
        info.WidthMode = c.widthMode;
        info.HeightMode = c.heightMode;
        info.MinWidth = 20;
        info.MaxWidth = 90;
        info.MinHeight = 10;
        info.MaxHeight = 70;
        box->ResizeObject(info);
        EXPECT_EQ(box->BoundsRect().size(), c.expected) << c.what;
        EXPECT_EQ(box->BoundsRect().topLeft(), QPoint(5, 5)) << c.what;
    }
}

// CalcBounds fills only sides that are 0: the width is 16 plus the name's text width, and the
// height is three text heights. With this measurer the plain font gives 10 per letter of "ORDERS"
// and a height of the font's pixel height plus 2. A new page font changes the height of a box
// without its own font. The box's bold font then overrides the page font, giving 11 per letter and
// 3 * (10 + 2).
TEST_F(BoxTest, CalcBoundsMeasuresAZeroSize) {
    TTestTable* box = Box(QRect(0, 0, 0, 0));
    box->SetName(u"ORDERS"_s);
    const TFixedTextMeasurer measurer(10, 11, 2);
    box->CalcBounds(measurer);
    EXPECT_EQ(box->Width(), 6 * 10 + 16);
    EXPECT_EQ(box->Height(), 3 * (13 + 2)); // the page font: height -13
    D.Main().SetFontData(u"Verdana,12,,0,0,-20,clNone"_s);
    box->SetHeight(0);
    box->CalcBounds(measurer);
    EXPECT_EQ(box->Height(), 3 * (20 + 2));
    box->SetFontData(u"Verdana,12,B,0,0,-10,clNone"_s);
    box->SetBoundsRect(QRect(0, 0, 0, 0));
    box->CalcBounds(measurer);
    EXPECT_EQ(box->Width(), 6 * 11 + 16);
    EXPECT_EQ(box->Height(), 3 * 12);
}

// The optional second argument receives the unscaled height, here the page font's -13. The
// returned height is scaled by the zoom percent and cut toward zero, so -19.5 becomes -19. At 1
// percent it stays -1 rather than 0. The size comes back as 0, so that only the height counts.
TEST_F(BoxTest, Font2CanvasScalesTheHeight) {
    TTestTable* box = Box(QRect(0, 0, 10, 10));
    int h = 0;
    TFontData font = box->Font2Canvas(150, &h);
    EXPECT_EQ(h, -13);
    EXPECT_EQ(font.Height, -19);
    EXPECT_EQ(font.Size, 0);
    font = box->Font2Canvas(1, &h);
    EXPECT_EQ(font.Height, -1);
    box->SetFontData(u"Arial,8,,0,0,11,clBlack"_s);
    font = box->Font2Canvas(200, &h);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(font.Height, -1); // min(-1, 22): the rule for positive heights
    EXPECT_EQ(font.Name, "Arial");
}

TEST_F(BoxTest, FormatXMLCarriesTheFont) {
    TTestTable* a = Box(QRect(0, 0, 10, 10));
    TTestTable* b = Box(QRect(0, 0, 10, 10));
    a->SetFontData(u"Arial,8,B,0,0,-11,clRed"_s);
    // The format text holds the font data and can be applied to another box. An empty FORMAT
    // element resets the font to empty, the same value SetDefaultStyle leaves.
    const QString format = a->GetFormatXML();
    EXPECT_TRUE(format.startsWith(u"<FORMAT>"_s)) << format.toStdString();
    b->SetFormatXML(format);
    EXPECT_EQ(b->FontData(), a->FontData());
    b->SetFormatXML(u"<FORMAT></FORMAT>"_s);
    EXPECT_EQ(b->FontData(), QString()); // default empty
}

TEST_F(BoxTest, BoxXMLAndCopies) {
    TTestTable* a = Box(QRect(12, 34, 56, 78));
    a->GenerateObjectID();
    a->SetName(u"ORDERS"_s);
    // The copy shares the object ID, data, bounds and name, but it gets its own session ID.
    TDesignObject* copy = a->CopyInstance(D.Main().ObjectList());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->BoundsRect(), a->BoundsRect());
    EXPECT_EQ(copy->ObjectID(), a->ObjectID());
    EXPECT_EQ(copy->Data(), a->Data());
    EXPECT_NE(copy->SessionID(), a->SessionID());
    EXPECT_EQ(copy->GetName(), "ORDERS");

    // Each TDesignerStateGuard is scoped to its braces, so the write inside runs in that state and
    // the snapshot write between them runs in neither.
    TXMLDocument doc(u"ENTIVA"_s);
    {
        TDesignerStateGuard saving(D, TDesignerState::dsSaveToFile);
        a->WriteXML(*doc.Root());
    }
    const TXMLNode* e = doc.Root()->Find(u"TABLE");
    ASSERT_NE(e, nullptr);
    QStringList names;
    for (const auto& child : *e)
        names << child->Name();
    // Saving to a file writes only these elements, in this order, with no session ID and no data.
    EXPECT_EQ(names.join(u','), "OID,X,Y,WIDTH,HEIGHT,FONTDATA");
    EXPECT_EQ(e->ReadString(u"OID", QString()), QString::number(a->ObjectID()));

    TXMLDocument snap(u"ENTIVA"_s);
    a->WriteXML(*snap.Root());
    const TXMLNode* s = snap.Root()->Find(u"TABLE");
    ASSERT_NE(s->Find(u"SID"), nullptr);
    EXPECT_EQ(s->Find(u"DATA"), nullptr); // snapshots hold the data once, in the data sections

    TXMLDocument clip(u"ENTIVA"_s);
    {
        TDesignerStateGuard copying(D, TDesignerState::dsClipboard);
        a->WriteXML(*clip.Root());
    }
    ASSERT_NE(clip.Root()->Find(u"TABLE")->Find(u"DATA"), nullptr); // a clipboard text carries it inline
}

// Both boxes are registered through NewObject, so the relationship linked between them is counted
// on the page and found from either end.
TEST_F(BoxTest, ConnectorsFollowMovesAndResizes) {
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s, QRect(0, 0, 50, 50));
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s, QRect(200, 0, 50, 50));
    auto* rel = D.Main().ObjectList().CreateObject<TTestRelation>();
    rel->GenerateObjectID();
    rel->Link(*a, *b);
    EXPECT_EQ(a->GetRelationCount(TGetRelationshipType::grPAGE), 1);
    EXPECT_EQ(b->GetRelations(TGetRelationshipType::grALL).front(), rel);
    TMoveInfo move;
    move.DeltaX = 7;
    move.DeltaY = 3;
    a->MoveObject(move);
    EXPECT_EQ(a->BoundsRect().topLeft(), QPoint(7, 3));
    // MoveObject passes its move on to the connected line, which adds up 7 + 3.
    EXPECT_EQ(rel->Moved, 10);
    a->SetWidth(70);
    a->DoResize();
    // DoResize reroutes the lines only while the box is marked as resized, and then clears that
    // mark.
    EXPECT_EQ(rel->Rerouted, 1);
    a->DoResize(); // not resized any more
    EXPECT_EQ(rel->Rerouted, 1);
}

TEST_F(BoxTest, ObjectListQueries) {
    TDesignObjectList& list = D.Main().ObjectList();
    TTestTable* t1 = NewObject<TTestTable>(D.Main(), u"T1"_s);
    TTestView* v1 = NewObject<TTestView>(D.Main(), u"V1"_s);
    TTestTable* t2 = NewObject<TTestTable>(D.Main(), u"T2"_s);
    // The tag is matched regardless of case, and a tag with no object kind, such as PAGEINFO,
    // gives null.
    auto* note = list.CreateObjectOfTag(u"note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->ObjectType(), TDesignObjectType::dotNote);
    EXPECT_EQ(list.CreateObjectOfTag(u"PAGEINFO"), nullptr);
    // Results follow list order and are filtered by kind set. The model-object set counts the two
    // tables and the view but not the note.
    EXPECT_EQ(list.GetObjectType(dotsTables), (std::vector<TDesignObject*>{t1, t2}));
    EXPECT_EQ(list.GetObjectType(dotsModelObjects).size(), 3u);
    const auto strs = list.GetObjectStrList(dotsViews);
    ASSERT_EQ(strs.size(), 1u);
    EXPECT_EQ(strs[0].first, "V1");
    // IDs come from GenerateObjectID in creation order, so t2, made last, holds the largest.
    EXPECT_EQ(list.GetObjectID(t2->ObjectID()), t2);
    EXPECT_FALSE(list.ContainsObjectID(999));
    EXPECT_EQ(list.GetMaxObjectID(), t2->ObjectID());
    // Name lookup ignores case but only searches the given kinds.
    EXPECT_EQ(list.GetObjectByName(u"v1"_s, dotsViews), v1);
    EXPECT_EQ(list.GetObjectByName(u"v1"_s, dotsTables), nullptr);
}

TEST_F(BoxTest, RemoveInvalidObjects) {
    TTestTable* a = NewObject<TTestTable>(D.Main(), u"A"_s);
    TTestTable* b = NewObject<TTestTable>(D.Main(), u"B"_s);
    auto* good = D.Main().ObjectList().CreateObject<TTestRelation>();
    good->Link(*a, *b);
    auto* bad = D.Main().ObjectList().CreateObject<TTestRelation>();
    bad->Link(*a, *a);
    auto* bad2 = D.Main().ObjectList().CreateObject<TTestRelation>();
    for (TDesignObject* r : {static_cast<TDesignObject*>(good), static_cast<TDesignObject*>(bad),
                             static_cast<TDesignObject*>(bad2)})
        r->GenerateObjectID();
    // With b gone, RemoveInvalidObjects drops every relationship that fails TTestRelation::Valid.
    // That removes good, which points at b, and bad2, whose unset ends are -1. The a-to-a line
    // stays.
    D.Main().ObjectList().Delete(b);
    D.Main().ObjectList().RemoveInvalidObjects();
    EXPECT_EQ(D.Main().ObjectList().Count(), 2); // a and the relationship of a to a
    EXPECT_EQ(D.Main().ObjectList().IndexOf(good), -1);
    EXPECT_EQ(D.Main().ObjectList().IndexOf(bad), 1);
}
