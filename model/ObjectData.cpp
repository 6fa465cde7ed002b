/*
 * Owns diagram object data in lists that count every change of their membership, and keeps one
 * shared data per object identifier. TBaseList holds items through unique_ptr and sets each item's
 * owner. TObjectData finds its designer through the list that owns it, and uses that designer's
 * schema to quote names and expand DDL macros. TObjectDataList gives out data per identifier
 * through RegisterObject and frees it in UnregisterObject when the last client leaves. Its hash
 * index is trusted only while it was built at the list's present change count. Each change first
 * allows a few plain scans, and Register and Delete patch the index in place where they can.
 */
#include "ObjectData.h"

#include "InterfaceObject.h"
#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <QLocale>
#include <algorithm>
#include <stdexcept>

namespace {
// Element names of the base fields inside a data element.
const QString kID = QStringLiteral("ID");
const QString kName = QStringLiteral("NAME");
const QString kComment = QStringLiteral("COMMENT");
} // namespace

// ---------------------------------------------------------------------------------------------------
// TBaseObject, TBaseList

TBaseObject::~TBaseObject() = default;

// Qualified, because derived Clear overrides are already gone once this destructor runs.
TBaseList::~TBaseList() {
    TBaseList::Clear();
}

// Linear scan; returns -1 for a null pointer or an object held by another list.
int TBaseList::IndexOf(const TBaseObject* AObject) const {
    const auto it =
        std::find_if(FItems.begin(), FItems.end(), [AObject](const auto& p) { return p.get() == AObject; });
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Rejects null and objects that are already owned, so an item can sit in only one list. The
// returned pointer stays valid while the list owns it.
TBaseObject* TBaseList::Add(std::unique_ptr<TBaseObject> AObject) {
    if (!AObject || AObject->FOwner)
        throw std::invalid_argument("TBaseList: no object, or one that already has an owner");
    AObject->FOwner = this;
    FItems.push_back(std::move(AObject));
    ++FChanges;
    return FItems.back().get();
}

// The item is moved into a local before the erase and destroyed on return, so by then it is no
// longer in FItems. Returns false without counting a change when the item is not found.
bool TBaseList::Delete(TBaseObject* AObject) {
    const int index = IndexOf(AObject);
    if (index < 0) return false;
    std::unique_ptr<TBaseObject> object = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    ++FChanges;
    return true;
}

// FOwner is cleared so the object can be passed to Add again, which refuses owned objects.
std::unique_ptr<TBaseObject> TBaseList::Extract(TBaseObject* AObject) {
    const int index = IndexOf(AObject);
    if (index < 0) return nullptr;
    std::unique_ptr<TBaseObject> object = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    ++FChanges;
    object->FOwner = nullptr;
    return object;
}

// The items are moved out first, so code that looks at the list while an item is destroyed sees it
// empty. One change is counted even when the list was already empty.
void TBaseList::Clear() {
    std::vector<std::unique_ptr<TBaseObject>> items = std::move(FItems);
    FItems.clear();
    ++FChanges;
    for (auto& object : items)
        object.reset();
}

// ---------------------------------------------------------------------------------------------------
// TObjectData

const QString TObjectData::XMLTag = QStringLiteral("DATA");

// Null when the data is unowned or its owner is not a TObjectDataList.
TInterfaceControl* TObjectData::Designer() const {
    const auto* list = dynamic_cast<const TObjectDataList*>(Owner());
    return list ? list->Designer() : nullptr;
}

// The index key of this data has changed, so IDChanged marks both the index and the scan count as
// out of date before the designer records the new identifier.
void TObjectData::SetID(std::int64_t Value) {
    FID = Value;
    if (auto* list = dynamic_cast<TObjectDataList*>(Owner())) list->IDChanged();
    if (TInterfaceControl* designer = Designer()) designer->NoteIDInUse(Value);
}

QString TObjectData::SchemaName() const {
    return NameSchemaPart(FName);
}

QString TObjectData::ObjectName() const {
    return NameObjectPart(FName);
}

// Tags match in any case. TERM is empty when there is no schema to ask.
QString TObjectData::ScriptValue(const QString& Tag) const {
    const TInterfaceControl* designer = Designer();
    if (SameText(Tag, u"NAME")) return FName;
    if (SameText(Tag, u"TERM"))
        return designer && designer->Schema() ? designer->Schema()->ScriptTermChar() : QString();
    return UnknownMacro(designer, Tag);
}

// For system-named data the constraint name is taken out of the template before the macros are
// expanded.
QString TObjectData::ParseDDL(const QString& Script, bool Optional) const {
    const TInterfaceControl* designer = Designer();
    return ExpandDDLTemplate(
        SystemNamed() ? WithoutConstraintName(Script) : Script, designer ? designer->Schema() : nullptr,
        [this](const QString& tag) { return ScriptValue(tag); }, Optional);
}

// Without a designer or schema the name is used as stored, unquoted.
QString TObjectData::ScriptName() const {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->Schema()) return FName;
    return designer->Schema()->FormatName(FName, designer->QuoteNames());
}

QString TObjectData::ScriptObjectName() const {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->Schema()) return ObjectName();
    return designer->Schema()->NameQuote(ObjectName(), designer->QuoteNames());
}

QString TObjectData::ScriptSchemaName() const {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->Schema()) return SchemaName();
    return designer->Schema()->NameQuote(SchemaName(), designer->QuoteNames());
}

// The C locale keeps the parse independent of user settings. A missing or unreadable ID becomes
// -1. A missing name or comment keeps its present value.
void TObjectData::ReadXML(const TXMLNode& Node, bool ReadID) {
    if (ReadID) {
        bool ok = false;
        const qint64 id = QLocale::c().toLongLong(Node.ReadString(kID, QString()), &ok);
        FID = ok ? id : -1;
        if (auto* list = dynamic_cast<TObjectDataList*>(Owner())) list->IDChanged();
        if (TInterfaceControl* designer = Designer()) designer->NoteIDInUse(FID);
    }
    FName = Node.ReadString(kName, FName);
    FComment = Node.ReadString(kComment, FComment);
}

void TObjectData::WriteXML(TXMLNode& Node) const {
    Node.WriteString(kID, QString::number(FID));
    Node.WriteString(kName, FName);
    Node.WriteString(kComment, FComment);
}

// A round trip through a scratch document. Its root's first child is read with ReadID false, so
// this data keeps its own FID.
void TObjectData::CopyFrom(const TObjectData& Source) {
    TXMLDocument doc(QStringLiteral("OBJECT_DATA"));
    Source.WriteXML(*doc.Root());
    if (doc.Root()->Count() > 0) ReadXML(*doc.Root()->Child(0), false);
}

// ---------------------------------------------------------------------------------------------------
// TObjectDataList

TObjectDataList::TObjectDataList(TInterfaceControl* ADesigner, TObjectDataClass ADataClassType)
    : FDesigner(ADesigner), FDataClassType(ADataClassType) {
    // A null factory is refused here, because RegisterObject and ReadXML call it without checking.
    if (!FDataClassType) throw std::invalid_argument("TObjectDataList: no data class");
}

namespace {
constexpr int kScansBeforeIndex = 8;
} // namespace

// After each change, the first eight look-ups scan the list and the ninth builds the index that
// later ones use until the next change. Both paths return the first data of a shared identifier:
// emplace keeps the first entry and only flags FIndexShared.
TObjectData* TObjectDataList::Locate(std::int64_t ID) const {
    if (FIndexedAt != Changes()) {
        // Right after a change a few plain scans cost less than building the index: code that changes
        // the list between look-ups stays as cheap as it was.
        if (FScannedAt != Changes()) {
            FScannedAt = Changes();
            FScans = 0;
        }
        if (++FScans <= kScansBeforeIndex) {
            for (int i = 0; i < Count(); ++i)
                if (Item(i)->FID == ID) return Item(i);
            return nullptr;
        }
        FIndex.clear();
        FIndex.reserve(size_t(Count()));
        FIndexShared = false;
        for (int i = 0; i < Count(); ++i)
            if (!FIndex.emplace(Item(i)->FID, Item(i)).second) FIndexShared = true;
        FIndexedAt = Changes();
    }
    const auto it = FIndex.find(ID);
    return it == FIndex.end() ? nullptr : it->second;
}

// Linear and case-insensitive; returns the first match or null.
TObjectData* TObjectDataList::LocateByName(const QString& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->FName, Name)) return Item(i);
    return nullptr;
}

TObjectData* TObjectDataList::RegisterObject(TInterfaceObject& AObject) {
    const std::int64_t id = AObject.GetID();
    TObjectData* data = Locate(id);
    if (!data) {
        std::unique_ptr<TObjectData> created = FDataClassType(FDesigner);
        created->FID = id;
        // Read before Add, which counts a change and would make the index look stale.
        const bool indexed = FIndexedAt == Changes();
        data = static_cast<TObjectData*>(Add(std::move(created)));
        // The new data is the only one of its identifier (Locate found none): the index stays whole.
        if (indexed) {
            FIndex.emplace(id, data);
            FIndexedAt = Changes();
        }
    }
    // Registering the same object twice leaves it listed once.
    if (std::find(data->FClients.begin(), data->FClients.end(), &AObject) == data->FClients.end())
        data->FClients.push_back(&AObject);
    return data;
}

// The client is looked up by itself, not by its present identifier: an object whose identifier
// changed after it registered must still leave its data, or the data would keep a dangling client.
void TObjectDataList::UnregisterObject(TInterfaceObject& AObject) {
    // An object is the client of one data at most: the data of its present identifier, found through
    // the index, is nearly always that one, and only a changed identifier needs the scan.
    if (TObjectData* data = Locate(AObject.GetID()); data && std::erase(data->FClients, &AObject) > 0) {
        // The fast path: the data of the object's present identifier held it.
        if (data->FClients.empty()) DeleteData(data);
        return;
    }
    // Only reached when the object's identifier changed after it registered, or when it was never
    // registered.
    for (int i = 0; i < Count(); ++i) {
        TObjectData* data = Item(i);
        if (std::erase(data->FClients, &AObject) == 0) continue;
        if (data->FClients.empty()) DeleteData(data);
        return;
    }
}

// Closing a big model frees its data one by one: the index follows each step rather than being built
// again for the next look-up, unless another data shares the identifier and would have to take over.
void TObjectDataList::DeleteData(TObjectData* Data) {
    // Read before Delete counts the change. With a shared identifier, erasing the entry would hide
    // the other data, so the index is left to be rebuilt instead.
    const bool indexed = FIndexedAt == Changes() && !FIndexShared;
    const std::int64_t id = Data->FID;
    if (!Delete(Data) || !indexed) return;
    // Only an entry that points at this very data is erased.
    if (const auto it = FIndex.find(id); it != FIndex.end() && it->second == Data) FIndex.erase(it);
    FIndexedAt = Changes();
}

// Existing data is dropped first, and its clients' links go with it. Only "DATA" children are
// read, each with its identifier. Every Add counts a change, so the next look-ups start with
// scans.
void TObjectDataList::ReadXML(const TXMLNode& Node) {
    Clear();
    const TXMLNode* container = Node.Find(FXMLID);
    if (!container) return;
    for (const auto& child : *container) {
        if (!SameText(child->Name(), TObjectData::XMLTag)) continue;
        static_cast<TObjectData*>(Add(FDataClassType(FDesigner)))->ReadXML(*child, true);
    }
}

// An empty list writes no container. Data without clients is skipped, so the container written can
// still be empty.
void TObjectDataList::WriteXML(TXMLNode& Node) const {
    if (Count() == 0) return;
    TXMLNode* container = Node.AddChild(FXMLID);
    for (int i = 0; i < Count(); ++i)
        if (!Item(i)->FClients.empty()) Item(i)->WriteXML(*container);
}
