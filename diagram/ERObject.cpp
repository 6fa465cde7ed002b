/*
 * Implements the diagram objects and their list. It holds the table of tags and type names for
 * each object kind, and rectangle helpers that treat Right and Bottom as exclusive. It also maps
 * page points to canvas pixels. TDesignObject binds its ID to a data block in the designer's data
 * list, which holds its name. TBoxObject keeps its bounds in four draw points, passes moves on to
 * its relationships, and redraws their lines after a resize. TDesignObjectList creates objects
 * from XML tags and reorders them. It finds them by ID through a lazily rebuilt index, or by type,
 * by name or by relationship end.
 */
#include "ERObject.h"

#include "DesignPage.h"
#include "Render.h"
#include "TextMeasurer.h"
#include "foundation/XML.h"
#include "model/Model.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {
const QString kOID = QStringLiteral("OID");
const QString kFontData = QStringLiteral("FONTDATA");
const QString kFormat = QStringLiteral("FORMAT");
const QString kX = QStringLiteral("X");
const QString kY = QStringLiteral("Y");
const QString kWidth = QStringLiteral("WIDTH");
const QString kHeight = QStringLiteral("HEIGHT");
const QString kDefaultFontData = QStringLiteral("Verdana,12,,0,0,-13,clNone");

struct TKindInfo {
    const char16_t* Tag;
    const char16_t* TypeName;
};
// Indexed by TDesignObjectType, so the entries must follow the enum's order.
constexpr std::array<TKindInfo, DesignObjectTypeCount> kKinds{{
    {u"TABLE", u"Table"},
    {u"NOTE", u"Note"},
    {u"GROUPBOX", u"Groupbox"},
    {u"RELATION", u"Relationship"},
    {u"STAMP", u"Stamp"},
    {u"VIEW", u"View"},
    {u"IMAGE", u"Image"},
    {u"ROUTINEGROUP", u"RoutineGroup"},
    {u"BEZIERLINE", u"Bezier"},
    {u"SHAPE", u"Shape"},
}};

// trunc(v * ZoomFact / 100), toward zero.
int Zoom(int v, double ZoomFact) {
    // Example: 7 at 150 % gives 10.5, truncated to 10.
    return int(std::trunc(v * ZoomFact / 100.0));
}

bool ReadInt64(const TXMLNode& Node, QStringView Tag, std::int64_t& Value) {
    const TXMLNode* child = Node.Find(Tag);
    if (!child) return false;
    bool ok = false;
    // Parsed in the C locale after trimming. A missing tag or unparsable text leaves Value
    // unchanged and returns false.
    const qint64 v = QLocale::c().toLongLong(child->Value().trimmed(), &ok);
    if (ok) Value = v;
    return ok;
}
} // namespace

QString DesignObjectXMLTag(TDesignObjectType AType) {
    return QString::fromUtf16(kKinds[size_t(AType)].Tag);
}

QString DesignObjectTypeName(TDesignObjectType AType) {
    return QString::fromUtf16(kKinds[size_t(AType)].TypeName);
}

std::optional<TDesignObjectType> DesignObjectTypeOfTag(QStringView Tag) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (SameText(Tag, QStringView(kKinds[i].Tag))) return TDesignObjectType(i);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------
// Geometry

namespace ERGeometry {
bool PtInRect(const QRect& R, QPoint P) {
    // Left and top are inside, Right and Bottom are not. With Left 0 and Right 10, x = 9 hits and
    // x = 10 misses.
    return P.x() >= R.left() && P.x() < Right(R) && P.y() >= R.top() && P.y() < Bottom(R);
}

bool Intersects(const QRect& A, const QRect& B) {
    // Rectangles that only touch along an edge do not intersect, because the overlap must be
    // strictly positive.
    return std::max(A.left(), B.left()) < std::min(Right(A), Right(B)) &&
           std::max(A.top(), B.top()) < std::min(Bottom(A), Bottom(B));
}

QRect UnionRect(const QRect& A, const QRect& B) {
    // An empty rectangle adds nothing to the union.
    if (IsEmpty(B)) return A;
    if (IsEmpty(A)) return B;
    return FromEdges(std::min(A.left(), B.left()), std::min(A.top(), B.top()), std::max(Right(A), Right(B)),
                     std::max(Bottom(A), Bottom(B)));
}

int Snap(int A, int B) {
    if (B <= 0) return A;
    // For positive A this rounds to the nearest multiple of B, with ties going up. Snap(14, 10) =
    // 10 and Snap(15, 10) = 20.
    const int c = A - A % B; // % keeps the sign of A
    return (A - c < c + B - A) ? c : c + B;
}
} // namespace ERGeometry

using namespace ERGeometry;

// ---------------------------------------------------------------------------------------------------
// TDrawPoints, TCanvasInfo

TDrawPoint* TDrawPoints::Add(int X, int Y) {
    return Insert(Count(), X, Y);
}

TDrawPoint* TDrawPoints::Insert(int index, int X, int Y) {
    auto point = std::make_unique<TDrawPoint>();
    point->X = X;
    point->Y = Y;
    // Index may equal Count to append. Each point has its own allocation, so the returned pointer
    // stays valid while the vector grows.
    return FItems.insert(FItems.begin() + index, std::move(point))->get();
}

int TDrawPoints::IndexOf(const TDrawPoint* APoint) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == APoint) return i;
    // Returns -1 when the point is not in the list.
    return -1;
}

void TDrawPoints::Delete(int index) {
    FItems.erase(FItems.begin() + index);
}

void TDrawPoints::Clear() {
    FItems.clear();
}

QPoint TCanvasInfo::ToDevice(QPoint P) const {
    return QPoint(OffsetX + Zoom(P.x(), ZoomFact), OffsetY + Zoom(P.y(), ZoomFact));
}

QRect TCanvasInfo::ToDevice(const QRect& R) const {
    const QPoint tl = ToDevice(R.topLeft());
    // Both corners are zoomed and truncated separately, and the rectangle is rebuilt from the
    // mapped edges.
    const QPoint br = ToDevice(QPoint(Right(R), Bottom(R)));
    return FromEdges(tl.x(), tl.y(), br.x(), br.y());
}

bool TCanvasInfo::Visible(const QRect& DeviceRect) const {
    // A null clip rectangle means no clipping, so everything counts as visible.
    return ClipRect.isNull() || Intersects(ClipRect, DeviceRect);
}

int TCanvasInfo::PenWidth() const {
    // When printing, the pen widens with the zoom: 250 % gives 2. Screen drawing keeps 1.
    return (PaintFlags & pfPrint) ? std::max(1, int(std::trunc(ZoomFact / 100.0))) : 1;
}

// ---------------------------------------------------------------------------------------------------
// TDesignObject

TDesignObject::TDesignObject(TDesignObjectType AType, int ALevel) : FLevel(ALevel), FObjectType(AType) {}

// The page and the page list forget the object before it goes (selection, current object); the data
// block loses a client and is freed with its last one.
TDesignObject::~TDesignObject() {
    const TDesignObjectList* list = ObjectList();
    TDesignPage* page = list ? list->Page() : nullptr;
    // The controller is told only when this list is the page's own object list.
    if (page && &page->ObjectList() == list) page->Controller().ObjectFreed(this);
    Unregister();
}

// Registering again under the same ID keeps the data (leaving first would free it with its last client).
void TDesignObject::Register(std::int64_t AObjectID) {
    if (FObjectData && AObjectID == FObjectID) return;
    Unregister();
    FObjectID = AObjectID;
    // The designer is told of every ID, including -1. An object with no data list, or with ID -1,
    // stays unbound with FObjectData null.
    if (TInterfaceControl* designer = Designer()) designer->NoteIDInUse(AObjectID);
    TObjectDataList* list = DataList();
    if (!list || AObjectID == -1) return;
    // A name set before binding lives in FName. It passes to the data block only when the block
    // has no name yet.
    const QString pendingName = FName;
    FObjectData = list->RegisterObject(*this);
    FRegisteredList = list;
    if (FObjectData->Name().isEmpty() && !pendingName.isEmpty()) FObjectData->SetName(pendingName);
}

void TDesignObject::Unregister() {
    if (FRegisteredList) FRegisteredList->UnregisterObject(*this);
    FRegisteredList = nullptr;
    FObjectData = nullptr;
}

void TDesignObject::GenerateObjectID() {
    TInterfaceControl* designer = Designer();
    if (!DataList() || !designer) return;
    // The ID comes from the page list when there is one, otherwise from the designer.
    const TDesignPages* pages = Pages() ? Pages() : designer->DesignPages();
    Register(pages ? pages->GenerateFreeID() : designer->GenerateID());
}

void TDesignObject::SetObjectID(std::int64_t AObjectID) {
    Register(AObjectID);
}

QString TDesignObject::GetName() const {
    // Once bound, the name lives in the data block, so objects bound to the same ID show the same
    // name.
    return FObjectData ? FObjectData->Name() : FName;
}

void TDesignObject::SetName(const QString& Value) {
    if (FObjectData)
        FObjectData->SetName(Value);
    else
        FName = Value;
}

// Tables, relationships and views share one name space.
bool TDesignObject::InTableNameSpace(const TDesignObject& AObject) {
    switch (AObject.ObjectType()) {
    case TDesignObjectType::dotTable:
    case TDesignObjectType::dotRelationship:
    case TDesignObjectType::dotView:
        return true;
    default:
        return false;
    }
}

bool TDesignObject::CompareName(const TDesignObject& AObject) const {
    // Names compare only between objects of the same type, through CheckName.
    return AObject.ObjectType() == ObjectType() && SameText(AObject.CheckName(), CheckName());
}

QString TDesignObject::EffectiveFontData() const {
    // The font falls back from the object's own data to its page, then the model, then a fixed
    // default.
    if (!FFontData.isEmpty()) return FFontData;
    if (const TDesignPage* page = Page()) return page->FontData();
    if (const TModel* model = ModelOptions()) return model->FFontData;
    return kDefaultFontData;
}

TFontData TDesignObject::Font2Canvas(double ZoomFact, int* UnzoomedHeight) const {
    TFontData font = ParseFontData(EffectiveFontData());
    const int h = font.Height;
    if (UnzoomedHeight) *UnzoomedHeight = h;
    font.Size = 0;
    // Size is cleared so that the height alone sets the font, and the height stays at -1 or below.
    // Example: -13 at 150 % gives trunc(-19.5) = -19. At 5 % it gives 0, which is clamped to -1.
    font.Height = std::min(-1, int(std::trunc(h * ZoomFact / 100.0)));
    return font;
}

TDesignObjectList* TDesignObject::ObjectList() const {
    return dynamic_cast<TDesignObjectList*>(Owner());
}

TDesignPage* TDesignObject::Page() const {
    const TDesignObjectList* list = ObjectList();
    return list ? list->Page() : nullptr;
}

bool TDesignObject::OnMainPage() const {
    const TDesignPage* page = Page();
    return page && page->MainPage();
}

TDesignPages* TDesignObject::Pages() const {
    const TDesignPage* page = Page();
    return page ? page->Pages() : nullptr;
}

TModel* TDesignObject::ModelOptions() const {
    const TInterfaceControl* designer = Designer();
    return designer ? designer->Model() : nullptr;
}

bool TMoveInfo::Dragged(const TDesignObject& AObject) const {
    return Drag && Drag->IsDragging(AObject);
}

void TDesignObject::NotifyMove(TDesignObject&, TMoveInfo&) {}

void TDesignObject::WriteXML(TXMLNode& Node) const {
    TInterfaceObject::WriteXML(Node);
    if (!DataList()) return;
    // The OID is written only for objects kept in a data list.
    Node.WriteString(kOID, QString::number(FObjectID));
    const TInterfaceControl* designer = Designer();
    // Only a clipboard text carries the data inline: files and undo snapshots hold it once, in the
    // document's data sections, and reading them never looks at an inline copy.
    if (FObjectData && designer && designer->DesignerState().testFlag(TDesignerState::dsClipboard))
        FObjectData->WriteXML(Node);
}

void TDesignObject::ReadXML(const TXMLNode& Node) {
    TInterfaceObject::ReadXML(Node);
    if (DataList()) ReadIdentity(Node);
}

// Clipboard: a fresh ID and the inline data. Otherwise the stored OID (64-bit). An object read without
// a usable OID on a page gets a provisional ID of its own (below -1), never the shared -1, until the
// page list repairs it after the load; a stored OID whose data block is missing is reported.
void TDesignObject::ReadIdentity(const TXMLNode& Node) {
    TInterfaceControl* designer = Designer();
    TObjectDataList* list = DataList();
    const TXMLNode* dataNode = Node.Find(TObjectData::XMLTag);
    if (designer && designer->DesignerState().testFlag(TDesignerState::dsClipboard)) {
        if (!FObjectData) GenerateObjectID();
        if (FObjectData && dataNode) FObjectData->ReadXML(*dataNode, false);
        return;
    }
    std::int64_t id = FObjectID;
    const bool hasOID = ReadInt64(Node, kOID, id);
    TDesignPages* pages = Pages();
    // A negative ID here means neither a stored OID nor the current ID is 0 or more.
    if (id < 0) {
        if (pages) {
            Register(pages->NextProvisionalID());
            pages->AddWarning(
                QStringLiteral("Page \"%1\": a %2 without object identifier was given a new one")
                    .arg(Page()->Name(), TypeName()));
        } else {
            GenerateObjectID();
        }
        return;
    }
    // This only warns; the ID as read is still bound below.
    if (hasOID && pages && !list->Exists(id) && !dataNode)
        pages->AddWarning(QStringLiteral("Page \"%1\": %2 %3 has no data; an empty one was created")
                              .arg(Page()->Name(), TypeName())
                              .arg(id));
    // Binding is skipped when the ID is unchanged and data is already bound.
    if (id != FObjectID || !FObjectData) Register(id);
}

void TDesignObject::WriteFormatXML(TXMLNode& Node) const {
    Node.WriteString(kFontData, FFontData);
}

void TDesignObject::ReadFormatXML(const TXMLNode& Node) {
    // A missing FONTDATA clears the object's font, so EffectiveFontData's fallbacks apply.
    FFontData = Node.ReadString(kFontData, QString());
}

QString TDesignObject::GetFormatXML() const {
    // The format round-trips through a standalone XML document rooted at FORMAT.
    TXMLDocument doc(kFormat);
    WriteFormatXML(*doc.Root());
    return doc.GetXML();
}

void TDesignObject::SetFormatXML(const QString& Text) {
    TXMLDocument doc(kFormat);
    doc.SetXML(Text);
    ReadFormatXML(*doc.Root());
}

TDesignObject* TDesignObject::CopyInstance(TDesignObjectList& AOwner) const {
    auto* copy = static_cast<TDesignObject*>(TInterfaceObject::CopyInstance(AOwner));
    // AfterCopy runs only when the base copy produced an object.
    if (copy) copy->AfterCopy();
    return copy;
}

// ---------------------------------------------------------------------------------------------------
// TBoxObject

TBoxObject::TBoxObject(TDesignObjectType AType, int ALevel) : TDesignObject(AType, ALevel) {
    // The corners are added in the order top left, bottom right, top right, bottom left; the
    // pointers stay valid while the list holds them.
    FTopLeft = FDrawPoints.Add(0, 0);
    FBottomRight = FDrawPoints.Add(0, 0);
    FTopRight = FDrawPoints.Add(0, 0);
    FBottomLeft = FDrawPoints.Add(0, 0);
}

void TBoxObject::SetLeft(int Value) {
    // Each setter rebuilds the whole rectangle, so SetLeft moves the box and keeps its width
    // rather than moving one edge.
    SetBoundsRect(QRect(Value, Top(), Width(), Height()));
}

void TBoxObject::SetTop(int Value) {
    SetBoundsRect(QRect(Left(), Value, Width(), Height()));
}

void TBoxObject::SetWidth(int Value) {
    SetBoundsRect(QRect(Left(), Top(), Value, Height()));
}

void TBoxObject::SetHeight(int Value) {
    SetBoundsRect(QRect(Left(), Top(), Width(), Value));
}

QPoint TBoxObject::ClickPoint() const {
    const TDesignPages* pages = Pages();
    return pages ? pages->Controller().ClickPoint(*this) : QPoint();
}

QPoint TBoxObject::GetClickPoint() const {
    const TDesignPages* pages = Pages();
    const TCanvasController::THit* hit = pages ? pages->Controller().LastHit(*this) : nullptr;
    // The last hit point is used only while it lies inside the bounds; otherwise the centre is
    // used.
    if (hit && PtInRect(GetBoundsRect(), hit->Point)) return hit->Point;
    return QPoint(CenterX(), CenterY());
}

QRect TBoxObject::GetBoundsRect() const {
    return FromEdges(FTopLeft->X, FTopLeft->Y, FBottomRight->X, FBottomRight->Y);
}

void TBoxObject::SetBoundsRect(const QRect& R) {
    const int oldWidth = Width();
    const int oldHeight = Height();
    FTopLeft->X = R.left();
    FTopLeft->Y = R.top();
    FBottomRight->X = Right(R);
    FBottomRight->Y = Bottom(R);
    FTopRight->X = Right(R);
    FTopRight->Y = R.top();
    FBottomLeft->X = R.left();
    FBottomLeft->Y = Bottom(R);
    // FResized marks a change of size for DoResize; a plain move never sets it.
    if (Width() != oldWidth || Height() != oldHeight) FResized = true;
}

void TBoxObject::MoveDelta(int X, int Y) {
    SetLeft(Left() + X);
    SetTop(Top() + Y);
}

void TBoxObject::MoveOffset(int X, int Y) {
    MoveDelta(X, Y);
}

bool TBoxObject::Intersect(const QRect& R) const {
    return Intersects(GetBoundsRect(), R);
}

void TBoxObject::DoResize() {
    if (!FResized) return;
    // FResized is cleared even when a line update throws, so the next DoResize does not retry a
    // failed resize.
    try {
        for (TDesignObject* relation : GetRelations(TGetRelationshipType::grPAGE))
            relation->UpdateLines();
    } catch (...) {
        FResized = false;
        throw;
    }
    FResized = false;
}

namespace {

// The move along one axis that aligns [Start, Start + Size) as Mode says.
int AlignDelta(TAlignMode Mode, int Start, int Size, int RefStart, int RefSize, int Grid) {
    switch (Mode) {
    case TAlignMode::Start:
        return RefStart - Start;
    case TAlignMode::Center:
        // Example: a reference at 100 with width 50 and a box at 10 with width 20 give 100 + 25 -
        // 10 - 10 = 105. The box moves to 115, and both centres are then at 125.
        return RefStart + RefSize / 2 - Start - Size / 2;
    case TAlignMode::End:
        return RefStart + RefSize - (Start + Size);
    case TAlignMode::Grid:
        return Snap(Start, Grid) - Start;
    case TAlignMode::None:
        break;
    }
    return 0;
}

} // namespace

void TBoxObject::AlignObject(TAlignInfo& AlignInfo) {
    const QRect& ref = AlignInfo.RefRect;
    TMoveInfo move;
    move.Drag = AlignInfo.Drag;
    move.DeltaX = AlignDelta(AlignInfo.HorzAlign, Left(), Width(), ref.left(), ref.width(), AlignInfo.GridX);
    move.DeltaY = AlignDelta(AlignInfo.VertAlign, Top(), Height(), ref.top(), ref.height(), AlignInfo.GridY);
    MoveObject(move);
    // FResized is forced so the lines of the relationships are redrawn even when alignment only
    // moved the box.
    FResized = true;
    DoResize();
}

void TBoxObject::MoveObject(TMoveInfo& MoveInfo) {
    MoveDelta(MoveInfo.DeltaX, MoveInfo.DeltaY);
    // Relationships hear of the move after the box has moved, with the same move info.
    for (TDesignObject* relation : GetRelations(TGetRelationshipType::grPAGE))
        relation->NotifyMove(*this, MoveInfo);
}

void TBoxObject::ResizeObject(TResizeInfo& ResizeInfo) {
    const bool autoSize = FObjectStyle.testFlag(TDesignObjectStyle::osAutoSize);
    // The new length along one axis, or none for no change; a size of 0 asks for the optimal size.
    const auto length = [autoSize](TResizeMode Mode, int Smallest, int Largest) -> std::optional<int> {
        switch (Mode) {
        case TResizeMode::Smallest:
            return Smallest;
        case TResizeMode::Largest:
            return Largest;
        case TResizeMode::Optimal:
            // Optimal applies only to auto-sized boxes; for the others that axis keeps its size.
            if (autoSize) return 0;
            break;
        case TResizeMode::None:
            break;
        }
        return std::nullopt;
    };
    if (const auto width = length(ResizeInfo.WidthMode, ResizeInfo.MinWidth, ResizeInfo.MaxWidth))
        SetWidth(*width);
    if (const auto height = length(ResizeInfo.HeightMode, ResizeInfo.MinHeight, ResizeInfo.MaxHeight))
        SetHeight(*height);
}

std::vector<TDesignObject*> TBoxObject::GetRelations(TGetRelationshipType AMode) const {
    const TDesignPage* page = Page();
    // An object without a page or with ID -1 has no relationships.
    if (!page || ObjectID() == -1) return {};
    const TDesignPage* source = page;
    // With grALL the relationships are searched on the page list's main page; otherwise only on
    // the box's own page.
    if (AMode == TGetRelationshipType::grALL && page->Pages() && page->Pages()->MainPage())
        source = page->Pages()->MainPage();
    return source->ObjectList().GetRelationships(ObjectID());
}

void TBoxObject::WriteXML(TXMLNode& Node) const {
    TDesignObject::WriteXML(Node);
    WriteBoxXML(Node);
}

void TBoxObject::ReadXML(const TXMLNode& Node) {
    TDesignObject::ReadXML(Node);
    ReadBoxXML(Node);
}

void TBoxObject::WriteBoxXML(TXMLNode& Node) const {
    Node.WriteInteger(kX, Left());
    Node.WriteInteger(kY, Top());
    Node.WriteInteger(kWidth, Width());
    Node.WriteInteger(kHeight, Height());
}

void TBoxObject::ReadBoxXML(const TXMLNode& Node) {
    // Missing values read as 0. Width and height are set after the position, and a changed size
    // sets FResized.
    SetLeft(Node.ReadInteger(kX, 0));
    SetTop(Node.ReadInteger(kY, 0));
    SetWidth(Node.ReadInteger(kWidth, 0));
    SetHeight(Node.ReadInteger(kHeight, 0));
}

// ---------------------------------------------------------------------------------------------------
// TDesignObjectList

TDesignObjectList::TDesignObjectList(TInterfaceControl* ADesigner, TDesignPage* APage)
    : TInterfaceCollection(ADesigner), FPage(APage) {}

TDesignObjectList::~TDesignObjectList() {
    // Cleared here while the list is still a TDesignObjectList, so each object's destructor still
    // finds its list and page through dynamic_cast.
    TInterfaceCollection::Clear();
}

bool TDesignObjectList::Accepts(const TInterfaceObject& AObject) const {
    return dynamic_cast<const TDesignObject*>(&AObject) != nullptr;
}

TDesignObject* TDesignObjectList::CreateObjectOfTag(QStringView Tag) {
    const std::optional<TDesignObjectType> type = DesignObjectTypeOfTag(Tag);
    if (!type) return nullptr;
    const TDesignObjectFactory factory = DesignObjectClass(*type);
    if (!factory) return nullptr;
    TDesignObject* object = Add(factory());
    // The object is added before its style is set, so it already has its owner.
    object->SetDefaultStyle();
    return object;
}

void TDesignObjectList::BringToFront(TDesignObject* AObject) {
    if (IndexOf(AObject) < 0) return;
    // Taking the object out and adopting it again puts it last in the list. An object not in the
    // list is ignored.
    Adopt(Extract(AObject));
}

// In place: taking every other object out from the front made laying out a page of thousands of
// relationships cubic.
void TDesignObjectList::SendToBack(TDesignObject* AObject) {
    MoveToIndex(AObject, 0);
}

void TDesignObjectList::ReadXML(const TXMLNode& Node) {
    Clear();
    for (const auto& child : Node)
        if (TDesignObject* object = CreateObjectOfTag(child->Name())) object->ReadXML(*child);
}

void TDesignObjectList::WriteXML(TXMLNode& Node) const {
    for (int i = 0; i < Count(); ++i)
        Item(i)->WriteXML(Node);
}

void TDesignObjectList::ConnectRelationships() {
    for (TDesignObject* relation : GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        relation->ConnectByName(*this);
}

void TDesignObjectList::RemoveInvalidObjects() {
    // After each deletion the search starts again from the first item, so no index is held across
    // a change of the list.
    for (;;) {
        TDesignObject* invalid = nullptr;
        for (int i = 0; i < Count() && !invalid; ++i)
            if (!Item(i)->Valid()) invalid = Item(i);
        if (!invalid) return;
        Delete(invalid);
    }
}

std::int64_t TDesignObjectList::GetMaxObjectID() const {
    // Starts at 0, so an empty list, or one with only negative IDs, gives 0.
    std::int64_t result = 0;
    for (int i = 0; i < Count(); ++i)
        result = std::max(result, Item(i)->ObjectID());
    return result;
}

TDesignObject* TDesignObjectList::GetObjectID(std::int64_t AObjectID) const {
    if (FIDIndexStale) {
        FIDIndex.clear();
        FIDIndex.reserve(Count());
        for (int i = 0; i < Count(); ++i)
            if (!FIDIndex.contains(Item(i)->GetID())) FIDIndex.insert(Item(i)->GetID(), i);
        FIDIndexStale = false;
    }
    const auto it = FIDIndex.constFind(AObjectID);
    // A cached position is checked against the list as it stands now. On a miss, a linear search
    // follows and marks the index for rebuilding.
    if (it != FIDIndex.constEnd() && *it < Count() && Item(*it)->GetID() == AObjectID) return Item(*it);
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->GetID() == AObjectID) {
            FIDIndexStale = true;
            return Item(i);
        }
    // Returns nullptr when no object has the ID.
    return nullptr;
}

std::vector<TDesignObject*> TDesignObjectList::GetObjectType(TDesignObjectTypes ATypes) const {
    std::vector<TDesignObject*> list;
    for (int i = 0; i < Count(); ++i)
        if (ATypes & TypeBit(Item(i)->ObjectType())) list.push_back(Item(i));
    return list;
}

std::vector<std::pair<QString, TDesignObject*>>
TDesignObjectList::GetObjectStrList(TDesignObjectTypes ATypes) const {
    std::vector<std::pair<QString, TDesignObject*>> list;
    for (TDesignObject* object : GetObjectType(ATypes))
        list.emplace_back(object->GetName(), object);
    return list;
}

std::vector<TDesignObject*> TDesignObjectList::GetRelationships(std::int64_t AObjectID) const {
    std::vector<TDesignObject*> list;
    for (TDesignObject* relation : GetObjectType(TypeBit(TDesignObjectType::dotRelationship)))
        if (relation->SourceObjectID() == AObjectID || relation->TargetObjectID() == AObjectID)
            list.push_back(relation);
    return list;
}

TDesignObject* TDesignObjectList::GetObjectByName(const QString& AName, TDesignObjectTypes ATypes) const {
    for (int i = 0; i < Count(); ++i)
        if ((ATypes & TypeBit(Item(i)->ObjectType())) && SameText(Item(i)->GetName(), AName)) return Item(i);
    return nullptr;
}
