/*
 * Keeps a document's pages and the objects on each. A TDesignPage owns one object list and handles
 * selection, z-order, deleting and copying objects, measuring, page size and its own XML.
 * TDesignPages owns the pages, keeps the main page (ID 0), hands out page IDs and free object IDs,
 * and makes object names unique across all pages. A model object on another page must also stand
 * on the main page, where CopyInstance puts a copy. Reading clears everything, reads every page,
 * then repairs page IDs, object identity, main-page members and undrawn data, reports broken
 * lines, sorts and updates; any exception leaves one empty main page.
 */
#include "DesignPage.h"

#include "DbConnector.h"
#include "TextMeasurer.h"
#include "foundation/Assert.h"
#include "foundation/Errors.h"
#include "foundation/XML.h"
#include "model/Model.h"

#include <QCollator>
#include <QSet>
#include <algorithm>
#include <map>
#include <unordered_set>

namespace {
const QString kPage = QStringLiteral("PAGE");
const QString kPages = QStringLiteral("PAGES");
const QString kPageInfo = QStringLiteral("PAGEINFO");
const QString kPrintScale = QStringLiteral("PRINTSCALE");
const QString kPrintOrientation = QStringLiteral("PRINTORIENTATION");
const QString kMainPageName = QStringLiteral("Main Page");
// CalcPageSize never makes a page smaller than this width or the height below.
constexpr int kMinPageWidth = 6000;
// Debug builds check that an identifier above the ceiling really is free.
#ifdef NDEBUG
constexpr bool kCheckIDCeiling = false;
#else
constexpr bool kCheckIDCeiling = true;
#endif
constexpr int kMinPageHeight = 4500;
constexpr int kPageMargin = 200; // beyond the objects

bool IsBox(const TDesignObject* AObject) {
    // Any kind derived from TBoxObject counts as a box; lines do not.
    return dynamic_cast<const TBoxObject*>(AObject) != nullptr;
}
} // namespace

using namespace ERGeometry;

namespace {
// Where boxes added to a page go: left to right, in rows below everything that stands on the page.
class TFreeSpace {
public:
    explicit TFreeSpace(const TDesignPage& Page) {
        const QRect used = Page.GetObjectOrigin();
        // On an empty page the first row starts at the margin; otherwise it starts below the
        // lowest object, one gap down.
        FRowTop = IsEmpty(used) ? kMargin : Bottom(used) + kGap;
        // Rows are at least 1300 wide, or wider to reach the right edge of what already stands
        // there.
        FRowWidth = std::max(kRowWidth, IsEmpty(used) ? 0 : Right(used));
    }
    // Measured first when there is a measurer (a new box's size is its kind's default until then).
    void Place(TBoxObject& Box, const TTextMeasurer* Measurer) {
        if (Measurer) Box.CalcBounds(*Measurer);
        // A box wraps only when it is not first in its row, so a box wider than the row still gets
        // a row of its own. Example: at x 1000 a box 400 wide ends at 1400 > 1300, so it starts a
        // new row, 40 below the tallest box of the row before.
        if (FX > kMargin && FX + Box.Width() > FRowWidth) {
            FRowTop += FRowHeight + kGap;
            FX = kMargin;
            FRowHeight = 0;
        }
        Box.SetLeft(FX);
        Box.SetTop(FRowTop);
        FX += Box.Width() + kGap;
        FRowHeight = std::max(FRowHeight, Box.Height());
    }

private:
    static constexpr int kMargin = 40;
    static constexpr int kGap = 40;
    static constexpr int kRowWidth = 1300;
    int FX = kMargin;
    int FRowTop = kMargin;
    int FRowWidth = kRowWidth;
    int FRowHeight = 0;
};
} // namespace

// ---------------------------------------------------------------------------------------------------
// TDesignPage

TDesignPage::TDesignPage(TDesignPages* AOwner)
    : FPages(AOwner), FObjectList(std::make_unique<TDesignObjectList>(AOwner->Designer(), this)) {
    // The info fields take their table defaults before Clear sets the size, zoom and objects.
    ResetFields(*this, InfoFields());
    Clear();
}

std::span<const TXMLField<TDesignPage>> TDesignPage::InfoFields() {
    using C = TDesignPage;
    // The PAGEINFO fields and their defaults; ResetFields, WriteFields and ReadFields all work
    // from this table.
    static const TXMLField<C> fields[] = {
        {"PNAME", &C::FName, QString()},
        {"PID", &C::FPageID, 0},
        {"COMMENT", &C::FComment, QString()},
        {"FONTDATA", &C::FFontData, DefaultFontData},
        {"PAGECOLOR", &C::FPageColor, DefaultPageColor, TXMLFieldKind::Color},
        {"OBJECTSHADOW", &C::FObjectShadow, true},
        {"OBJECTSHADOWCOLOR", &C::FObjectShadowColor, DefaultShadowColor, TXMLFieldKind::Color},
    };
    return fields;
}

// The objects go while the page is whole: each one leaves the controller as it is freed.
TDesignPage::~TDesignPage() {
    Controller().PageFreed(this);
    FObjectList->Clear();
}

TCanvasController& TDesignPage::Controller() const {
    return FPages->Controller();
}

TDesignPages* TDesignPage::Pages() const {
    return static_cast<TDesignPages*>(Owner());
}

TInterfaceControl* TDesignPage::Designer() const {
    return FObjectList->Designer();
}

void TDesignPage::Clear() {
    FPageWidth = kMinPageWidth;
    FPageHeight = kMinPageHeight;
    FZoomIndex = 3;
    ClearSelected();
    FObjectList->Clear();
}

bool TDesignPage::DefaultPage() const {
    const TModel* model = Designer() ? Designer()->Model() : nullptr;
    // A page is the default page when the model's default page ID equals its own; without a
    // designer or model it is not.
    return model && model->FDefaultPageID == FPageID;
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool TDesignPage::ObjectTypeSelected(TDesignObjectType AType) const {
    return std::any_of(Selected().begin(), Selected().end(),
                       [AType](const TDesignObject* o) { return o->ObjectType() == AType; });
}

std::vector<TDesignObject*> TDesignPage::SelectedBoxes() const {
    std::vector<TDesignObject*> boxes;
    // Selected lines and other objects that are not boxes are left out.
    std::copy_if(Selected().begin(), Selected().end(), std::back_inserter(boxes), IsBox);
    return boxes;
}

// ---------------------------------------------------------------------------------------------------
// Finding objects

TDesignObject* TDesignPage::LocateObject(const TDesignObject* AObject) const {
    if (!AObject) return nullptr;
    // An object without a model ID (-1) is found only as this very object; others by ID, which can
    // return this page's drawing of an object selected on another page.
    if (AObject->ObjectID() == -1)
        return FObjectList->IndexOf(AObject) >= 0 ? const_cast<TDesignObject*>(AObject) : nullptr;
    return FObjectList->GetObjectID(AObject->ObjectID());
}

TDesignObject* TDesignPage::GetObjectByName(const QString& AName, TDesignObjectType AType) const {
    return FObjectList->GetObjectByName(AName, TypeBit(AType));
}

TDesignObject* TDesignPage::GetTableByName(const QString& AName) const {
    return GetObjectByName(AName, TDesignObjectType::dotTable);
}

TDesignObject* TDesignPage::GetViewByName(const QString& AName) const {
    return GetObjectByName(AName, TDesignObjectType::dotView);
}

std::vector<std::pair<QString, TDesignObject*>> TDesignPage::GetTables() const {
    return FObjectList->GetObjectStrList(dotsTables);
}

std::vector<std::pair<QString, TDesignObject*>> TDesignPage::GetViews() const {
    return FObjectList->GetObjectStrList(dotsViews);
}

QStringList TDesignPage::GetSchemata() const {
    QStringList schemata;
    for (TDesignObjectTypes types : {dotsTables, dotsViews, dotsRoutineGroups})
        for (const TDesignObject* object : FObjectList->GetObjectType(types)) {
            const QString schema = object->Schema_Name().trimmed();
            // Schema names are trimmed, blanks skipped, and a name that differs only in case keeps
            // its first spelling, in the order tables, views, routine groups.
            if (!schema.isEmpty() && !schemata.contains(schema, Qt::CaseInsensitive)) schemata << schema;
        }
    return schemata;
}

void TDesignPage::VisitUniqueNames(const TNameVisitor& Visit) const {
    for (const TDesignObject* object : FObjectList->GetObjectType(dotsModelObjects))
        object->VisitUniqueNames(Visit);
}

// ---------------------------------------------------------------------------------------------------
// Z-order

void TDesignPage::BringToFront(TDesignObject* AObject) {
    FObjectList->BringToFront(AObject);
}

void TDesignPage::SendToBack(TDesignObject* AObject) {
    FObjectList->SendToBack(AObject);
}

void TDesignPage::SelectToFront() {
    for (TDesignObject* object : Selected())
        BringToFront(object);
}

void TDesignPage::SelectToBack() {
    for (TDesignObject* object : Selected())
        SendToBack(object);
}

// ---------------------------------------------------------------------------------------------------
// Editing

// Each freed object leaves the selection through the controller, so the loop works on a copy (the list
// handed over may be the selection) and asks again, for every object, whether it is still here (an
// earlier deletion may have taken it along).
void TDesignPage::DeleteObjects(std::vector<TDesignObject*> Objects, bool RemoveAll) {
    for (TDesignObject* object : Objects) {
        if (FObjectList->IndexOf(object) < 0) continue;
        // Deleting a model object on the main page, or with RemoveAll, also removes every other
        // drawing of the same data through that drawing's own owner.
        if (object->SyncObject() && (MainPage() || RemoveAll) && object->Data()) {
            const std::vector<TInterfaceObject*> clients = object->Data()->Clients();
            // The client list is copied first, because each owner's Delete can change the live
            // list.
            for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
                if (*it == object) continue;
                // An earlier deletion in this loop may have freed it: free only what is still a client.
                TObjectData* data = object->Data();
                if (!data ||
                    std::find(data->Clients().begin(), data->Clients().end(), *it) == data->Clients().end())
                    continue;
                if (TInterfaceCollection* owner = (*it)->Owner()) owner->Delete(*it);
            }
        }
        // The object itself goes last, after the other drawings of its data.
        FObjectList->Delete(object);
    }
}

void TDesignPage::SelectDelete(bool RemoveAll) {
    DeleteObjects(Selected(), RemoveAll);
    // The selection is cleared after the loop, which worked on its own copy of the selection.
    ClearSelected();
}

void TDesignPage::SelectResetLabels() {
    for (TDesignObject* object : Selected())
        if (object->ObjectType() == TDesignObjectType::dotRelationship) object->ResetLabels();
}

void TDesignPage::SelectStraightenBezier() {
    for (TDesignObject* object : Selected())
        if (object->ObjectType() == TDesignObjectType::dotBezier) object->StraightenLine();
}

void TDesignPage::RegisterObject(TDesignObject* AObject) {
    if (!AObject) return;
    // The name may change to one that no object on any page carries.
    if (TDesignPages* pages = Pages()) pages->GenerateObjectName(*AObject);
    // A model object added to another page also gets a copy on the main page.
    if (!MainPage() && AObject->SyncObject() && Pages() && Pages()->MainPage())
        AObject->CopyInstance(Pages()->MainPage()->ObjectList());
}

void TDesignPage::AppendObjects(TDesignObjectList& List) {
    std::vector<TDesignObject*> moved;
    // Taking item 0 until the list is empty moves every object across and leaves List empty.
    while (List.Count() > 0) {
        TDesignObject* object = List.Item(0);
        List.MoveTo(object, *FObjectList);
        moved.push_back(object);
    }
    TDesignPage* mainPage = Pages() ? Pages()->MainPage() : nullptr;
    if (!MainPage() && mainPage)
        for (TDesignObject* object : moved)
            if (object->SyncObject()) object->CopyInstance(mainPage->ObjectList());
    // Relationships are reconnected on the main page once the copies stand there, so their lines
    // find their tables.
    if (mainPage) mainPage->ObjectList().ConnectRelationships();
    if (TDesignPages* pages = Pages())
        for (TDesignObject* object : moved)
            pages->GenerateObjectName(*object);
    // Update runs last, over the objects just moved.
    Update();
}

QRect TDesignPage::CopyFromList(const std::vector<TDesignObject*>& List, int& ObjectCount) {
    TDesignObjectList copies(Designer());
    for (const TDesignObject* object : List)
        if (object->SyncObject() && !FObjectList->ContainsObjectID(object->ObjectID()))
            object->CopyInstance(copies);
    // Taken before the copies arrive, so the rectangle is that of the objects that stood here
    // before.
    const QRect origin = GetObjectOrigin();
    while (copies.Count() > 0) {
        copies.MoveTo(copies.Item(0), *FObjectList);
        // The count is added to, not reset, so a caller can total several copies.
        ++ObjectCount;
    }
    Update();
    return origin;
}

QRect TDesignPage::CopyFromPage(const TDesignPage& Source, int& ObjectCount) {
    return CopyFromList(Source.Selected(), ObjectCount);
}

void TDesignPage::Update() {
    // Invalid objects go first, so that the updates below never reach them.
    FObjectList->RemoveInvalidObjects();
    // A line without a route (a damaged file) is never drawn nor hit: it gets a new one.
    for (TDesignObject* relation : FObjectList->GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        if (auto* connector = dynamic_cast<TDbConnector*>(relation);
            connector && connector->DrawPoints().Count() < 2)
            connector->GenerateLines();
    // Tables update before relationships; a table's update is the child side of foreign-key
    // propagation, and the relationships update after it.
    for (TDesignObject* table : FObjectList->GetObjectType(dotsTables))
        table->Update();
    for (TDesignObject* relation : FObjectList->GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        relation->Update();
}

// ---------------------------------------------------------------------------------------------------
// Geometry

void TDesignPage::MeasureObjects(const TTextMeasurer* Measurer, const std::unordered_set<std::int64_t>& IDs,
                                 const std::unordered_set<std::int64_t>& Sessions) {
    std::vector<TDesignObject*> lines;
    std::unordered_set<std::int64_t> resized;
    for (int i = 0; i < FObjectList->Count(); ++i) {
        TDesignObject* object = FObjectList->Item(i);
        if (dynamic_cast<TDbConnector*>(object)) {
            // A line is picked when it, or either box it joins, is listed; lines are handled after
            // every box.
            if (IDs.contains(object->ObjectID()) || IDs.contains(object->SourceObjectID()) ||
                IDs.contains(object->TargetObjectID()))
                lines.push_back(object);
            continue;
        }
        // Other objects are handled only when their object ID or session ID is listed.
        if (!IDs.contains(object->ObjectID()) && !Sessions.contains(object->SessionID())) continue;
        object->Update();
        // Without a measurer objects are updated but not measured.
        if (!Measurer) continue;
        object->CalcBounds(*Measurer);
        if (auto* box = dynamic_cast<TBoxObject*>(object)) {
            // Resized boxes are collected by ID so their lines reroute below; boxes without an ID
            // (-1) cannot be matched by a line. Clearing the flag makes the next pass start fresh.
            if (box->Resized() && box->ObjectID() != -1) resized.insert(box->ObjectID());
            box->SetResized(false);
        } else {
            // Objects that are neither boxes nor lines resize themselves.
            object->DoResize();
        }
    }
    for (TDesignObject* line : lines) {
        line->Update();
        if (!Measurer) continue;
        // Only relationship lines that touch a resized box reroute; every picked line is measured
        // afterwards.
        if (line->ObjectType() == TDesignObjectType::dotRelationship &&
            (resized.contains(line->SourceObjectID()) || resized.contains(line->TargetObjectID())))
            line->UpdateLines();
        line->CalcBounds(*Measurer);
    }
}

// Boxes first: a box that changed its size re-routes its lines, which then place their labels.
void TDesignPage::InitObjectBounds(const TTextMeasurer& Measurer) {
    std::vector<TDesignObject*> lines;
    std::unordered_set<std::int64_t> resized;
    for (int i = 0; i < FObjectList->Count(); ++i) {
        TDesignObject* object = FObjectList->Item(i);
        if (dynamic_cast<TDbConnector*>(object)) {
            lines.push_back(object);
            continue;
        }
        object->CalcBounds(Measurer);
        if (auto* box = dynamic_cast<TBoxObject*>(object)) {
            if (box->Resized() && box->ObjectID() != -1) resized.insert(box->ObjectID());
            box->SetResized(false);
        } else {
            object->DoResize();
        }
    }
    // The lines of the boxes that changed size, found in one pass over the lines rather than one per box
    // (a page of thousands of tables would take a quadratic time).
    for (TDesignObject* line : lines)
        if (line->ObjectType() == TDesignObjectType::dotRelationship &&
            (resized.contains(line->SourceObjectID()) || resized.contains(line->TargetObjectID())))
            line->UpdateLines();
    // Labels are measured after all rerouting, so they follow the final routes.
    for (TDesignObject* line : lines)
        line->CalcBounds(Measurer);
}

QRect TDesignPage::GetObjectOrigin() const {
    // An empty page gives the empty rectangle at the origin.
    QRect result(0, 0, 0, 0);
    for (int i = 0; i < FObjectList->Count(); ++i)
        result = UnionRect(result, FObjectList->Item(i)->BoundsRect());
    return result;
}

QRect TDesignPage::GetSelectedOrigin() const {
    QRect result(0, 0, 0, 0);
    for (const TDesignObject* object : Selected())
        result = UnionRect(result, object->BoundsRect());
    return result;
}

void TDesignPage::CalcPageBounds() {
    QRect bounds = GetObjectOrigin();
    // Objects to the left of or above the origin are shifted back onto the page. Example: bounds
    // left -50 and top 20 move everything by dx 50, dy 0.
    if (bounds.left() < 0 || bounds.top() < 0) {
        const int dx = bounds.left() < 0 ? -bounds.left() : 0;
        const int dy = bounds.top() < 0 ? -bounds.top() : 0;
        for (int i = 0; i < FObjectList->Count(); ++i)
            FObjectList->Item(i)->MoveOffset(dx, dy);
    }
    CalcPageSize();
}

void TDesignPage::CalcPageSize() {
    const QRect bounds = GetObjectOrigin();
    // Example: objects reaching x 7000 make the page 7200 wide; objects within 5800 leave it at
    // 6000.
    FPageWidth = std::max(kMinPageWidth, Right(bounds) + kPageMargin);
    FPageHeight = std::max(kMinPageHeight, Bottom(bounds) + kPageMargin);
}

void TDesignPage::AlignObjects(TAlignInfo& AlignInfo) {
    const std::vector<TDesignObject*> boxes = SelectedBoxes();
    if (boxes.empty()) return;
    // The first selected box is the reference the others align to.
    AlignInfo.RefRect = boxes.front()->BoundsRect();
    for (TDesignObject* box : boxes)
        box->AlignObject(AlignInfo);
}

void TDesignPage::ResizeObjects(TResizeInfo& ResizeInfo) {
    const std::vector<TDesignObject*> boxes = SelectedBoxes();
    if (boxes.empty()) return;
    const QRect first = boxes.front()->BoundsRect();
    // The range is seeded from the first box, then widened over all selected boxes, and each box
    // resizes with that range.
    ResizeInfo.MinWidth = ResizeInfo.MaxWidth = first.width();
    ResizeInfo.MinHeight = ResizeInfo.MaxHeight = first.height();
    for (const TDesignObject* box : boxes) {
        const QRect r = box->BoundsRect();
        ResizeInfo.MinWidth = std::min(ResizeInfo.MinWidth, r.width());
        ResizeInfo.MaxWidth = std::max(ResizeInfo.MaxWidth, r.width());
        ResizeInfo.MinHeight = std::min(ResizeInfo.MinHeight, r.height());
        ResizeInfo.MaxHeight = std::max(ResizeInfo.MaxHeight, r.height());
    }
    for (TDesignObject* box : boxes)
        static_cast<TBoxObject*>(box)->ResizeObject(ResizeInfo);
}

void TDesignPage::DragMove(TMoveInfo& MoveInfo) {
    MoveInfo.SelCount = SelCount();
    MoveInfo.Drag = &Controller();
    // The moves run over a copy of the selection taken beforehand.
    const std::vector<TDesignObject*> selected = Selected();
    for (TDesignObject* object : selected)
        object->MoveObject(MoveInfo);
    // The controller is attached only for the duration of the moves.
    MoveInfo.Drag = nullptr;
}

void TDesignPage::DragAlign(TAlignInfo& AlignInfo) {
    AlignInfo.Drag = &Controller();
    for (int i = 0; i < FObjectList->Count(); ++i)
        if (Controller().IsDragging(*FObjectList->Item(i))) FObjectList->Item(i)->AlignObject(AlignInfo);
    AlignInfo.Drag = nullptr;
}

void TDesignPage::StoreViewInfo(int X, int Y, int AZoomIndex) {
    FTopLeft = QPoint(X, Y);
    FZoomIndex = AZoomIndex;
}

// ---------------------------------------------------------------------------------------------------
// XML

void TDesignPage::WriteXML(TXMLNode& Node) const {
    TXMLNode* page = Node.AddChild(kPage);
    TXMLNode* info = page->AddChild(kPageInfo);
    WriteFields(*this, *info, InfoFields());
    info->WriteFloat(kPrintScale, FPrintScale);
    // Stored as an integer; reading takes 1 as landscape and any other value as portrait.
    info->WriteInteger(kPrintOrientation, int(FPrintOrientation));
    FObjectList->WriteXML(*page);
}

void TDesignPage::ReadXML(const TXMLNode* Node) {
    // Cleared first, so a null node leaves a cleared page.
    Clear();
    if (!Node) return;
    ReadInfoXML(*Node);
    FObjectList->ReadXML(*Node);
}

void TDesignPage::ReadInfoXML(const TXMLNode& Node) {
    if (const TXMLNode* info = Node.Find(kPageInfo)) {
        ReadFields(*this, *info, InfoFields());
        FPrintScale = info->ReadFloat(kPrintScale, 1);
        const double maxScale = Pages() ? Pages()->MaxPrintScale : 20;
        // A scale at or below 0 or above the maximum falls back to 1; the maximum is 20 when the
        // page has no owner list.
        if (FPrintScale <= 0 || FPrintScale > maxScale) FPrintScale = 1.0;
        FPrintOrientation = info->ReadInteger(kPrintOrientation, int(FPrintOrientation)) == 1
                                ? TPrintOrientation::poLandscape
                                : TPrintOrientation::poPortrait;
    }
}

void TDesignPage::WriteSelectXML(TXMLNode& Node) const {
    // Each selected object appends its own element under Node.
    for (const TDesignObject* object : Selected())
        object->WriteXML(Node);
}

void TDesignPage::ReadPageInfoXML(const TXMLNode& Node) {
    // A missing attribute keeps the current value.
    FTopLeft.setX(Node.ReadInteger(u"X", FTopLeft.x()));
    FTopLeft.setY(Node.ReadInteger(u"Y", FTopLeft.y()));
    FZoomIndex = Node.ReadInteger(u"ZI", FZoomIndex);
}

void TDesignPage::WritePageInfoXML(TXMLNode& Node) const {
    Node.WriteInteger(QStringLiteral("X"), FTopLeft.x());
    Node.WriteInteger(QStringLiteral("Y"), FTopLeft.y());
    Node.WriteInteger(QStringLiteral("ZI"), FZoomIndex);
}

// ---------------------------------------------------------------------------------------------------
// TDesignPages

TDesignPages::TDesignPages(TInterfaceControl* ADesigner)
    : FDesigner(ADesigner), FController(std::make_unique<TCanvasController>(*this)) {
    // Nothing is created without a designer.
    if (!ADesigner) throw EntivaError(QStringLiteral("Designer context not assigned"));
    NewMainPage();
}

// The pages go while the list is whole: their objects report to it as they are freed.
TDesignPages::~TDesignPages() {
    // Called by its qualified name; the list's Clear below then frees the pages.
    TDesignPages::Clear();
}

void TDesignPages::Clear() {
    // The main-page pointer is cleared before the pages are freed, so it never points at a freed
    // page.
    FMainPage = nullptr;
    TBaseList::Clear();
}

TDesignPage* TDesignPages::NewMainPage() {
    auto* page = static_cast<TDesignPage*>(Add(std::make_unique<TDesignPage>(this)));
    // ID 0 marks the main page; reading looks for it by that ID.
    page->FPageID = 0;
    page->FName = kMainPageName;
    FMainPage = page;
    return page;
}

void TDesignPages::Reset() {
    Clear();
    NewMainPage();
}

TDesignPage* TDesignPages::CreatePage() {
    QSet<int> used;
    for (int i = 0; i < Count(); ++i)
        used.insert(Item(i)->PageID());
    // The lowest free positive ID. Example: pages with IDs 0, 1 and 3 give the new page 2.
    int id = 1;
    while (used.contains(id))
        ++id;
    auto* page = static_cast<TDesignPage*>(Add(std::make_unique<TDesignPage>(this)));
    page->FPageID = id;
    SetDefaultStyle(*page);
    page->FName = QStringLiteral("New page ") + QString::number(id);
    return page;
}

TDesignPage* TDesignPages::GetPage(int APageID) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->PageID() == APageID) return Item(i);
    return nullptr;
}

TDesignPage* TDesignPages::GetStartupPage(int APageID) const {
    TDesignPage* page = GetPage(APageID);
    return page ? page : FMainPage;
}

void TDesignPages::SetDefaultPage(int APageID) {
    if (TModel* model = FDesigner->Model()) model->FDefaultPageID = APageID;
}

void TDesignPages::SetDefaultStyle(TDesignPage& APage) const {
    const TModel* model = FDesigner->Model();
    // Without a model the page keeps its field defaults.
    if (!model) return;
    APage.FFontData = model->FFontData;
    APage.FPageColor = model->FPageColor;
    APage.FObjectShadow = model->FObjectShadow;
    APage.FObjectShadowColor = model->FObjectShadowColor;
}

// TBaseList keeps its items private: the pages are taken out and put back in the sorted order.
void TDesignPages::SortPages() {
    std::vector<TDesignPage*> pages;
    for (int i = 0; i < Count(); ++i)
        pages.push_back(Item(i));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(pages.begin(), pages.end(), [&](const TDesignPage* a, const TDesignPage* b) {
        // The main page sorts before every other page; the rest sort by name ignoring case, and
        // the stable sort keeps equal names in their order.
        if ((a == FMainPage) != (b == FMainPage)) return a == FMainPage;
        return collator.compare(a->Name(), b->Name()) < 0;
    });
    std::vector<std::unique_ptr<TBaseObject>> owned;
    for (TDesignPage* page : pages)
        owned.push_back(Extract(page));
    for (auto& page : owned)
        Add(std::move(page));
}

void TDesignPages::UpdateAll() {
    if (!FMainPage) return;
    // The main page is updated and its relationships sync their foreign keys before any page
    // updates; the loop below updates the main page once more.
    FMainPage->Update();
    for (TDesignObject* relation :
         FMainPage->ObjectList().GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        relation->SyncForeignKey();
    for (int i = 0; i < Count(); ++i)
        Item(i)->Update();
}

void TDesignPages::GenerateObjectName(TDesignObject& AObject) const {
    // Nameless objects keep their name as it is.
    if (AObject.ObjectStyle().testFlag(TDesignObjectStyle::osNameless)) return;
    const QString base = AObject.GetName();
    int n = 1;
    // Every clash renames and restarts the search over all pages. Example: "Table" taken becomes
    // "Table2"; if that is taken too, "Table3".
    for (bool clash = true; clash;) {
        clash = false;
        for (int p = 0; p < Count() && !clash; ++p) {
            const TDesignObjectList& list = Item(p)->ObjectList();
            for (int i = 0; i < list.Count() && !clash; ++i) {
                const TDesignObject* other = list.Item(i);
                // An object with an ID skips every drawing of that ID, its own copies on other
                // pages included; one without an ID skips only itself.
                if (other->ObjectID() != -1 ? other->ObjectID() == AObject.ObjectID() : other == &AObject)
                    continue;
                // The other object's CompareName decides the name space and the case rule.
                clash = other->CompareName(AObject);
            }
        }
        if (clash) AObject.SetName(base + QString::number(++n));
    }
}

TDesignPage* TDesignPages::GetObjectPage(const TDesignObject* AObject) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->ObjectList().IndexOf(AObject) >= 0) return Item(i);
    return nullptr;
}

TDesignObject* TDesignPages::GetSessionObject(std::int64_t ID) const {
    for (int i = 0; i < Count(); ++i)
        if (TInterfaceObject* object = Item(i)->ObjectList().LocateSessionID(ID))
            return static_cast<TDesignObject*>(object);
    return nullptr;
}

void TDesignPages::ConnectRelationships() {
    if (FMainPage) FMainPage->ObjectList().ConnectRelationships();
}

void TDesignPages::SetZoomToFit() {
    // Every page is flagged, the hidden ones too.
    for (int i = 0; i < Count(); ++i)
        Item(i)->ZoomToFit = true;
}

std::int64_t TDesignPages::GetMaxObjectID() const {
    std::int64_t result = 0;
    for (int i = 0; i < Count(); ++i)
        result = std::max(result, Item(i)->ObjectList().GetMaxObjectID());
    return result;
}

bool TDesignPages::ObjectIDInUse(std::int64_t AObjectID) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->ObjectList().ContainsObjectID(AObjectID)) return true;
    // The model data lists count as well, since data can hold an ID that no drawing carries.
    for (const TObjectDataList* list : {FDesigner->TableDataList(), FDesigner->RelationshipDataList(),
                                        FDesigner->ViewDataList(), FDesigner->RoutineGroupDataList()})
        if (list && list->Exists(AObjectID)) return true;
    return false;
}

// The designer's counter may lag behind the IDs of a document being loaded: IDs in use are skipped.
// Above the document's ceiling nothing needs a search, which keeps adding thousands of objects linear.
std::int64_t TDesignPages::GenerateFreeID() const {
    std::int64_t id = FDesigner->GenerateID();
    // Negative IDs are skipped, and so are IDs up to the ceiling that are already in use.
    while (id < 0 || (id <= FDesigner->IDCeiling() && ObjectIDInUse(id)))
        id = FDesigner->GenerateID();
    // Debug builds also check an ID above the ceiling.
    ENTIVA_ASSERT(!kCheckIDCeiling || !ObjectIDInUse(id));
    return id;
}

void TDesignPages::WriteXML(TXMLNode& Node) const {
    TXMLNode* pages = Node.AddChild(kPages);
    for (int i = 0; i < Count(); ++i)
        Item(i)->WriteXML(*pages);
}

void TDesignPages::ReadXML(const TXMLNode& Node) {
    FWarnings.clear();
    FProvisionalID = -1;
    try {
        Clear();
        if (const TXMLNode* pages = Node.Find(kPages))
            for (const auto& child : *pages)
                CreatePage()->ReadXML(child.get());
        RepairPages();
        // The main page is the page with ID 0; when none was read, a new one is added, with a
        // warning only when other pages exist.
        FMainPage = GetPage(0);
        if (!FMainPage) {
            NewMainPage();
            if (Count() > 1)
                AddWarning(QStringLiteral("The document had no main page; an empty one was added"));
        }
        // The repairs run in this order: main-page copies need repaired IDs, and the undrawn-data
        // check needs every drawing, those copies included, already in place.
        RepairObjectIdentity();
        RepairMainPageMembers();
        RepairUndrawnData();
        ReportBrokenConnectors();
        SortPages();
        UpdateAll();
    } catch (...) {
        // Any failure leaves a single empty main page, and the exception goes on to the caller.
        Reset();
        throw;
    }
}

// Two pages with one ID: the later one gets a free ID (the first page 0 stays the main page).
void TDesignPages::RepairPages() {
    QSet<int> seen;
    std::vector<TDesignPage*> duplicates;
    for (int i = 0; i < Count(); ++i) {
        // The first page with an ID keeps it; later ones are collected as duplicates.
        if (seen.contains(Item(i)->PageID()))
            duplicates.push_back(Item(i));
        else
            seen.insert(Item(i)->PageID());
    }
    for (TDesignPage* page : duplicates) {
        // New IDs join seen, so two duplicates get different IDs. Example: pages 0, 1, 1 give the
        // second 1 the ID 2.
        int id = 1;
        while (seen.contains(id))
            ++id;
        seen.insert(id);
        AddWarning(QStringLiteral("Page \"%1\" had the identifier %2 of another page; it now has %3")
                       .arg(page->Name())
                       .arg(page->PageID())
                       .arg(id));
        page->FPageID = id;
    }
}

// Objects read without an ID carry a provisional one (below -1), each its own: they get free IDs, and
// their data blocks move along. A model object ID carried by two kinds (a table and a view, say) would
// make lookups by ID find the wrong one: the later kind gets a free ID. A model object shown twice on
// one page keeps its first appearance.
void TDesignPages::RepairObjectIdentity() {
    std::map<std::int64_t, std::int64_t> provisional;
    std::map<std::int64_t, TDesignObjectType> kindOfID;
    std::map<std::pair<std::int64_t, TDesignObjectType>, std::int64_t> rekeyed;
    auto rekey = [this](TDesignObject* object, std::int64_t newID) {
        // With data, the new ID goes to the data block and to every drawing of it on every page;
        // without, only to this object.
        if (TObjectData* data = object->Data()) {
            // The clients are copied before SetID changes anything.
            const std::vector<TInterfaceObject*> clients = data->Clients();
            data->SetID(newID);
            for (TInterfaceObject* client : clients)
                static_cast<TDesignObject*>(client)->FObjectID = newID;
        } else {
            object->SetObjectID(newID);
        }
    };
    for (int p = 0; p < Count(); ++p) {
        TDesignObjectList& list = Item(p)->ObjectList();
        for (int i = 0; i < list.Count(); ++i) {
            TDesignObject* object = list.Item(i);
            if (!object->DataList()) continue;
            const std::int64_t id = object->ObjectID();
            if (id < -1) {
                // Objects that share one provisional ID share one new ID as well.
                if (!provisional.contains(id)) {
                    provisional[id] = GenerateFreeID();
                    rekey(object, provisional[id]);
                }
                // The kind is recorded under the object's current ID, the new one after a rekey.
                kindOfID[object->ObjectID()] = object->ObjectType();
                continue;
            }
            auto kind = kindOfID.find(id);
            if (kind == kindOfID.end()) {
                kindOfID[id] = object->ObjectType();
            } else if (kind->second != object->ObjectType()) {
                const auto key = std::make_pair(id, object->ObjectType());
                // Keyed by ID and kind, so every drawing of the later kind with that ID moves to
                // one new ID.
                if (!rekeyed.contains(key)) {
                    rekeyed[key] = GenerateFreeID();
                    AddWarning(
                        QStringLiteral("The identifier %1 was used by a %2 and a %3; the %3 now has %4")
                            .arg(id)
                            .arg(DesignObjectTypeName(kind->second), object->TypeName())
                            .arg(rekeyed[key]));
                    rekey(object, rekeyed[key]);
                    kindOfID[rekeyed[key]] = object->ObjectType();
                }
            }
        }
    }
    for (int p = 0; p < Count(); ++p) {
        TDesignPage* page = Item(p);
        TDesignObjectList& list = page->ObjectList();
        QSet<std::int64_t> seen;
        std::vector<TDesignObject*> twice;
        for (int i = 0; i < list.Count(); ++i) {
            TDesignObject* object = list.Item(i);
            // Objects without a data list or with a negative ID are not checked for duplicates.
            if (!object->DataList() || object->ObjectID() < 0) continue;
            if (seen.contains(object->ObjectID()))
                twice.push_back(object);
            else
                seen.insert(object->ObjectID());
        }
        for (TDesignObject* object : twice) {
            AddWarning(
                QStringLiteral("Page \"%1\": %2 \"%3\" stood twice on the page; the second was removed")
                    .arg(page->Name(), object->TypeName(), object->GetName()));
            list.Delete(object);
        }
    }
}

// Every model object stands on the main page: one missing there gets a copy there.
void TDesignPages::RepairMainPageMembers() {
    for (int p = 0; p < Count(); ++p) {
        TDesignPage* page = Item(p);
        if (page == FMainPage) continue;
        TDesignObjectList& list = page->ObjectList();
        for (int i = 0; i < list.Count(); ++i) {
            TDesignObject* object = list.Item(i);
            // Only model objects with a valid ID need a main-page member.
            if (!object->SyncObject() || object->ObjectID() < 0) continue;
            if (FMainPage->ObjectList().ContainsObjectID(object->ObjectID())) continue;
            AddWarning(
                QStringLiteral("Page \"%1\": %2 \"%3\" was missing from the main page; it was added there")
                    .arg(page->Name(), object->TypeName(), object->GetName()));
            object->CopyInstance(FMainPage->ObjectList());
        }
    }
}

// Model data that no drawing shows would be listed, yet neither scripted nor saved: each such block
// is drawn on the main page, in rows below what stands there. A block whose identifier is missing or
// already carried (by a drawing, or by a block drawn before it) first gets a free one, so that two
// blocks of one identifier are both kept. A relationship needs both its tables on the main page; one
// without them cannot be drawn and is removed.
void TDesignPages::RepairUndrawnData() {
    QSet<std::int64_t> claimed;
    for (int p = 0; p < Count(); ++p) {
        const TDesignObjectList& list = Item(p)->ObjectList();
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item(i)->DataList()) claimed.insert(list.Item(i)->ObjectID());
    }
    TFreeSpace freeSpace(*FMainPage);
    const std::pair<TObjectDataList*, TDesignObjectType> kinds[] = {
        {FDesigner->TableDataList(), TDesignObjectType::dotTable},
        {FDesigner->ViewDataList(), TDesignObjectType::dotView},
        {FDesigner->RoutineGroupDataList(), TDesignObjectType::dotRoutineGroup},
        {FDesigner->RelationshipDataList(), TDesignObjectType::dotRelationship},
    };
    for (const auto& [list, type] : kinds) {
        if (!list) continue;
        std::vector<TObjectData*> undrawn;
        // The undrawn blocks are collected first, since the loop below may delete blocks from the
        // list.
        for (int i = 0; i < list->Count(); ++i)
            if (list->Item(i)->Clients().empty()) undrawn.push_back(list->Item(i));
        for (TObjectData* data : undrawn) {
            const QString what = QStringLiteral("%1 \"%2\"").arg(DesignObjectTypeName(type), data->Name());
            if (data->ID() < 0 || claimed.contains(data->ID())) {
                const std::int64_t id = GenerateFreeID();
                AddWarning(data->ID() < 0
                               ? QStringLiteral("%1 had no valid identifier; it now has %2").arg(what).arg(id)
                               : QStringLiteral("%1 had the identifier %2 of another object; it now has %3")
                                     .arg(what)
                                     .arg(data->ID())
                                     .arg(id));
                data->SetID(id);
            }
            claimed.insert(data->ID());
            // The drawing is created on the main page from the kind's XML tag, and gets the
            // block's ID only when it uses this data list.
            TDesignObject* drawing = FMainPage->ObjectList().CreateObjectOfTag(DesignObjectXMLTag(type));
            if (drawing && drawing->DataList() == list) drawing->SetObjectID(data->ID());
            // The drawing counts as drawn only when it resolves to this very block.
            const bool drawn = drawing && drawing->Data() == data;
            if (!drawn || !drawing->Valid()) {
                AddWarning((drawn ? QStringLiteral("%1 had no drawing and connects a table that does not "
                                                   "exist; it was removed")
                                  : QStringLiteral("%1 had no drawing and none can be made; it was removed"))
                               .arg(what));
                if (drawing) FMainPage->ObjectList().Delete(drawing); // drawn: the data goes with it
                if (!drawn) list->Delete(data);
                continue;
            }
            // Only boxes are placed in the free rows; lines follow the boxes they join.
            if (auto* box = dynamic_cast<TBoxObject*>(drawing)) freeSpace.Place(*box, FMeasurer);
            AddWarning(QStringLiteral("%1 had no drawing; it was placed on the main page").arg(what));
        }
    }
}

// A relationship line on the main page whose tables are gone is removed by the next update, and its
// data with it.
void TDesignPages::ReportBrokenConnectors() {
    // This only warns; the removal itself happens in the update that runs after sorting.
    for (const TDesignObject* object : FMainPage->ObjectList().GetObjectType(dotsAll))
        if (object->Data() && !object->Valid())
            AddWarning(QStringLiteral("%1 \"%2\" connects a table that does not exist; it was removed")
                           .arg(object->TypeName(), object->GetName()));
}

void TDesignPages::SavePageInfo() {
    TXMLDocument doc(QStringLiteral("root"));
    for (int i = 0; i < Count(); ++i)
        Item(i)->WritePageInfoXML(*doc.Root()->AddChild(QString::number(Item(i)->PageID())));
    FPageInfoXML = doc.GetXML();
}

void TDesignPages::RestorePageInfo() {
    // Nothing saved means nothing is restored.
    if (FPageInfoXML.isEmpty()) return;
    TXMLDocument doc(QStringLiteral("root"));
    doc.SetXML(FPageInfoXML);
    for (int i = 0; i < Count(); ++i)
        if (const TXMLNode* node = doc.Root()->Find(QString::number(Item(i)->PageID())))
            Item(i)->ReadPageInfoXML(*node);
}
