// The model data of one diagram object (a table's columns and keys, a view's text ...), kept once per
// object identifier and shared by every drawing of that object. The designer's data lists own the
// data; a data object holds plain pointers to its clients and is freed with its last client.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

class TBaseList;
class TInterfaceControl;
class TInterfaceObject;
class TXMLNode;

// An item owned by a TBaseList.
class TBaseObject {
public:
    TBaseObject() = default;
    virtual ~TBaseObject();
    TBaseObject(const TBaseObject&) = delete;
    TBaseObject& operator=(const TBaseObject&) = delete;
    TBaseList* Owner() const { return FOwner; }

private:
    friend class TBaseList;
    TBaseList* FOwner = nullptr;
};

// An ordered list that owns its items; an item leaves the list before it is destroyed.
class TBaseList {
public:
    TBaseList() = default;
    virtual ~TBaseList();
    TBaseList(const TBaseList&) = delete;
    TBaseList& operator=(const TBaseList&) = delete;

    int Count() const { return int(FItems.size()); }
    TBaseObject* Item(int index) const { return FItems[size_t(index)].get(); }
    int IndexOf(const TBaseObject* AObject) const;
    TBaseObject* Add(std::unique_ptr<TBaseObject> AObject);
    bool Delete(TBaseObject* AObject);
    // AObject leaves the list without being destroyed (none when it is not here).
    std::unique_ptr<TBaseObject> Extract(TBaseObject* AObject);
    virtual void Clear();
    // Counts the changes of the list's membership, so that an index over the items can tell that it is
    // out of date.
    std::uint64_t Changes() const { return FChanges; }

private:
    std::vector<std::unique_ptr<TBaseObject>> FItems;
    std::uint64_t FChanges = 0;
};

// The shared data of the diagram objects that carry the identifier FID. Descendants write their
// fields into an element "DATA" that they append under the node they are given.
class TObjectData : public TBaseObject {
public:
    static const QString XMLTag; // "DATA"

    std::int64_t ID() const { return FID; }
    void SetID(std::int64_t Value);
    const QString& Name() const { return FName; }
    virtual void SetName(const QString& Value) { FName = Value; }
    const QString& Comment() const { return FComment; }
    void SetComment(const QString& Value) { FComment = Value; }
    const std::vector<TInterfaceObject*>& Clients() const { return FClients; }

    // The designer of the list that holds the data; kinds that know it earlier say so.
    virtual TInterfaceControl* Designer() const;
    QString SchemaName() const;
    QString ObjectName() const;

    // DDL macros: NAME, TERM, else the tag in question marks; kinds answer their own first.
    virtual QString ScriptValue(const QString& Tag) const;
    // As TInterfaceObject::SystemNamed.
    virtual bool SystemNamed() const { return false; }
    // Expands a template with this data's macros.
    QString ParseDDL(const QString& Script, bool Optional) const;
    // The name, its object part and its schema part as scripts write them (quoted as the document says).
    QString ScriptName() const;
    QString ScriptObjectName() const;
    QString ScriptSchemaName() const;

    // Given the data's own element; the identifier is read only when ReadID is set.
    virtual void ReadXML(const TXMLNode& Node, bool ReadID);
    virtual void WriteXML(TXMLNode& Node) const;
    // Copies Source's fields through XML and keeps this data's identifier.
    void CopyFrom(const TObjectData& Source);

protected:
    std::int64_t FID = -1;
    QString FName;
    QString FComment;

private:
    friend class TObjectDataList;
    std::vector<TInterfaceObject*> FClients;
};

// Creates an empty data object of one kind; a kind whose parts need the designer (collections) gets it
// passed to its constructor.
using TObjectDataClass = std::unique_ptr<TObjectData> (*)(TInterfaceControl* ADesigner);
template <class T> std::unique_ptr<TObjectData> NewObjectData(TInterfaceControl* ADesigner) {
    if constexpr (std::is_constructible_v<T, TInterfaceControl*>)
        return std::make_unique<T>(ADesigner);
    else
        return std::make_unique<T>();
}

// The shared data of one kind of diagram object (TABLEDATA, RELDATA ...) of one document.
class TObjectDataList : public TBaseList {
public:
    TObjectDataList(TInterfaceControl* ADesigner, TObjectDataClass ADataClassType);

    TObjectData* Item(int index) const { return static_cast<TObjectData*>(TBaseList::Item(index)); }
    TInterfaceControl* Designer() const { return FDesigner; }
    const QString& XMLID() const { return FXMLID; }
    void SetXMLID(const QString& Value) { FXMLID = Value; }

    // The data of AObject's identifier, created when there is none; AObject becomes one of its clients.
    TObjectData* RegisterObject(TInterfaceObject& AObject);
    // AObject stops being a client; data without clients is destroyed.
    void UnregisterObject(TInterfaceObject& AObject);
    bool Exists(std::int64_t ID) const { return Locate(ID) != nullptr; }
    TObjectData* Locate(std::int64_t ID) const;
    TObjectData* LocateByName(const QString& Name) const;

    // Given the parent of the container element.
    void ReadXML(const TXMLNode& Node);
    void WriteXML(TXMLNode& Node) const;

private:
    friend class TObjectData;
    void IDChanged() { FIndexedAt = FScannedAt = ~std::uint64_t(0); }
    void DeleteData(TObjectData* Data);

    TInterfaceControl* FDesigner;
    TObjectDataClass FDataClassType;
    QString FXMLID;
    // The first data of each identifier, in list order, while FIndexedAt is the list's Changes(): the
    // designer looks data up by identifier for every drawing and relationship, so a scan would make
    // loading a big model quadratic.
    mutable std::unordered_map<std::int64_t, TObjectData*> FIndex;
    mutable std::uint64_t FIndexedAt = ~std::uint64_t(0);
    mutable bool FIndexShared = false; // two data of one identifier
    mutable std::uint64_t FScannedAt = ~std::uint64_t(0);
    mutable int FScans = 0; // look-ups by scan since FScannedAt
};
