// Stand-ins for the kinds whose own classes do not exist yet: the annotation kinds (note,
// group box, stamp, image, shape, Bezier line) and, until their Parts register theirs, the model
// kinds. A stand-in models the common part (name, SID, bounds or points, FONTDATA) and keeps every
// other child of its element verbatim, in its place, so a page reads and writes back unchanged.
#pragma once

#include "ERObject.h"
#include "foundation/XML.h"

// The children of one object element in their order: modelled elements by name (written from the
// object's fields), all others as verbatim copies.
class TVerbatimElement {
public:
    TVerbatimElement();
    ~TVerbatimElement();
    TVerbatimElement(const TVerbatimElement&) = delete;
    TVerbatimElement& operator=(const TVerbatimElement&) = delete;

    // Remembers the order of Node's children: those named in Modelled by name (the object writes them
    // itself), the others as copies. A name of DefaultOrder missing from Node is inserted after its
    // predecessor there.
    void Read(const TXMLNode& Node, const QStringList& Modelled, const QStringList& DefaultOrder);
    // Appends the children in order; Write(Node, Name) writes a modelled element (or nothing).
    template <class F> void Write(TXMLNode& Node, F WriteModelled) const {
        for (const TEntry& entry : FEntries)
            if (entry.Copy)
                CopyNode(*entry.Copy->Child(0), Node);
            else
                WriteModelled(Node, entry.Name);
    }
    // The order of an object that was not read: the modelled names of DefaultOrder.
    void SetDefaultOrder(const QStringList& DefaultOrder);

    // Deep copy of Source appended under Dest (names, values and empty elements as they are).
    static void CopyNode(const TXMLNode& Source, TXMLNode& Dest);

private:
    struct TEntry {
        QString Name;
        std::unique_ptr<TXMLNode> Copy; // a nameless holder of the copy
    };
    std::vector<TEntry> FEntries;
};

// A rectangular kind kept verbatim: notes, group boxes, stamps, images, shapes, and the model kinds'
// boxes until their classes are registered (those keep their OID as ID, without data).
class TVerbatimBox : public TBoxObject {
public:
    explicit TVerbatimBox(TDesignObjectType AType);
    ~TVerbatimBox() override;

    QString TypeName() const override { return DesignObjectTypeName(ObjectType()); }
    QString GetName() const override { return FName; }
    void SetName(const QString& Value) override { FName = Value; }
    void SetDefaultStyle() override;
    void WriteXML(TXMLNode& Node) const override;
    void ReadXML(const TXMLNode& Node) override;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override;

private:
    QString FName;
    TVerbatimElement FElement;
};

// A Bezier line kept verbatim: S, SB, T, TB as its four draw points (POINTS), bounds from them.
class TVerbatimLine : public TDesignObject {
public:
    TVerbatimLine();
    ~TVerbatimLine() override;

    QString TypeName() const override { return DesignObjectTypeName(ObjectType()); }
    QString GetName() const override { return FName; }
    void SetName(const QString& Value) override { FName = Value; }
    void SetDefaultStyle() override;
    QRect GetBoundsRect() const override;
    void MoveDelta(int X, int Y) override;
    void MoveOffset(int X, int Y) override;
    bool Intersect(const QRect& R) const override;
    void WriteXML(TXMLNode& Node) const override;
    void ReadXML(const TXMLNode& Node) override;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override;

private:
    QString FName = QStringLiteral("Bezier");
    TVerbatimElement FElement;
};
