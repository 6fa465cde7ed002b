// Named model objects (columns, keys, triggers, routines, domains, sequences ...) and the collections
// of one such kind that persist as one container element. A collection owns its objects.
#pragma once

#include "InterfaceObject.h"

class TDataObject;
// Creates an empty object of one kind; a collection creates its items through it.
using TDataObjectType = std::unique_ptr<TDataObject> (*)();
template <class T> std::unique_ptr<TDataObject> NewDataObject() {
    return std::make_unique<T>();
}

// A model object with a stored name.
class TDataObject : public TInterfaceObject {
public:
    QString GetName() const override { return FName; }
    void SetName(const QString& Value) override { FName = Value; }
    void ReadXML(const TXMLNode& Node) override;
    void WriteXML(TXMLNode& Node) const override;

protected:
    QString FName;
};

// The objects of one kind, written as the container FXMLID holding one FItemXMLID element per object.
class TDataCollection : public TInterfaceCollection {
public:
    TDataCollection(TInterfaceControl* ADesigner, QString AXMLID, QString AItemXMLID, TDataObjectType AType);

    TDataObject* Item(int index) const {
        return static_cast<TDataObject*>(TInterfaceCollection::Item(index));
    }
    const QString& XMLID() const { return FXMLID; }
    void SetXMLID(const QString& Value) { FXMLID = Value; }
    const QString& ItemXMLID() const { return FItemXMLID; }

    // A new empty object of the collection's kind.
    TDataObject* CreateItem();
    // This collection becomes a copy of Source (new objects, new session identifiers).
    void Assign(const TDataCollection& Source);
    // Copies of Source's objects; a name that is taken here gets a number appended.
    void Append(const TDataCollection& Source);
    // Moves every object of List here; a name that is taken here gets a number appended.
    void AppendObjects(TDataCollection& List);
    bool Rename(const QString& OldName, const QString& NewName);
    bool DestroyObject(const QString& Name);

    // Given the parent of the container element.
    virtual void ReadXML(const TXMLNode& Node);
    virtual void WriteXML(TXMLNode& Node) const;

protected:
    bool Accepts(const TInterfaceObject& AObject) const override;

private:
    QString FXMLID;
    QString FItemXMLID;
    TDataObjectType FDataObjectType;
};
