/*
 * Named model objects and collections that create their items through a stored factory and persist
 * as one container element with one child element per object. Assign replaces the contents with
 * copies, Append adds copies under generated names, and AppendObjects moves objects over from
 * another collection and renames any clashes. ReadXML clears the collection before rebuilding it,
 * so reading replaces the contents rather than merging into them.
 */
#include "DataObject.h"

#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <stdexcept>

namespace {
const QString kName = QStringLiteral("NAME");
} // namespace

// ---------------------------------------------------------------------------------------------------
// TDataObject

void TDataObject::ReadXML(const TXMLNode& Node) {
    TInterfaceObject::ReadXML(Node);
    // FName is passed as the fallback, so the current name stays when no NAME is read.
    FName = Node.ReadString(kName, FName);
}

void TDataObject::WriteXML(TXMLNode& Node) const {
    TInterfaceObject::WriteXML(Node);
    Node.WriteString(kName, FName);
}

// ---------------------------------------------------------------------------------------------------
// TDataCollection

TDataCollection::TDataCollection(TInterfaceControl* ADesigner, QString AXMLID, QString AItemXMLID,
                                 TDataObjectType AType)
    : TInterfaceCollection(ADesigner), FXMLID(std::move(AXMLID)), FItemXMLID(std::move(AItemXMLID)),
      FDataObjectType(AType) {
    // CreateItem calls the factory without a check, so a null factory is rejected here.
    if (!FDataObjectType) throw std::invalid_argument("TDataCollection: no item type");
}

bool TDataCollection::Accepts(const TInterfaceObject& AObject) const {
    return dynamic_cast<const TDataObject*>(&AObject) != nullptr;
}

TDataObject* TDataCollection::CreateItem() {
    return Add(FDataObjectType());
}

void TDataCollection::Assign(const TDataCollection& Source) {
    // Self-assignment returns early; otherwise Clear would empty Source before it could be copied.
    if (&Source == this) return;
    Clear();
    for (int i = 0; i < Source.Count(); ++i)
        CreateItem()->Assign(*Source.Item(i));
}

// The source objects are taken before any copy is added, so that appending a collection to itself
// copies each object once.
void TDataCollection::Append(const TDataCollection& Source) {
    std::vector<const TDataObject*> sources;
    for (int i = 0; i < Source.Count(); ++i)
        sources.push_back(Source.Item(i));
    for (const TDataObject* source : sources) {
        TDataObject* copy = CreateItem();
        // The name is generated before Assign copies the source's name onto the new item, and it
        // is then set over that name.
        const QString name = GenerateName(source->GetName(), 0);
        copy->Assign(*source);
        copy->SetName(name);
    }
}

void TDataCollection::AppendObjects(TDataCollection& List) {
    if (&List == this) return;
    // Each pass moves List's first object here, so the loop depends on MoveTo removing that object
    // from List.
    while (List.Count() > 0) {
        TDataObject* object = List.Item(0);
        if (Exists(object->GetName())) object->SetName(GenerateName(object->GetName(), 1));
        List.MoveTo(object, *this);
    }
}

bool TDataCollection::Rename(const QString& OldName, const QString& NewName) {
    TInterfaceObject* object = LocateName(OldName);
    if (!object) return false;
    object->SetName(NewName);
    return true;
}

bool TDataCollection::DestroyObject(const QString& Name) {
    // A name that is not found passes a null pointer to Delete, and Delete's result is returned.
    return Delete(LocateName(Name));
}

// Only the collection's own item elements become objects: a stray element in the container (from a
// newer version or a damaged file) must not turn into an object of this kind.
void TDataCollection::ReadXML(const TXMLNode& Node) {
    Clear();
    const TXMLNode* container = Node.Find(FXMLID);
    if (!container) return;
    for (const auto& child : *container)
        if (SameText(child->Name(), FItemXMLID)) CreateItem()->ReadXML(*child);
}

void TDataCollection::WriteXML(TXMLNode& Node) const {
    // An empty collection writes no container; ReadXML then finds none and leaves the collection
    // empty.
    if (Count() == 0) return;
    TXMLNode* container = Node.AddChild(FXMLID);
    for (int i = 0; i < Count(); ++i)
        Item(i)->WriteXML(*container);
}
