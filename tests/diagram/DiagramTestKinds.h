// Stand-ins of the model kinds for the diagram tests, lighter than the real table, view and
// relationship classes: boxes and a connector with shared data, registered for their XML elements
// while a test runs, and a designer context with pages and plain data lists.
#pragma once

#include "TestUtils.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/XML.h"
#include "model/TestDesigner.h"

#include <gtest/gtest.h>

// Plain object data in its own "DATA" element, as every data kind writes itself.
class TTestData : public TObjectData {
public:
    void WriteXML(TXMLNode& Node) const override { TObjectData::WriteXML(*Node.AddChild(XMLTag)); }
};

class TDiagramTestDesigner : public TTestDesigner {
public:
    TDiagramTestDesigner() { DesignPages()->SetMeasurer(&FMeasurer); }
    // The pages' objects leave this class's data lists as they are freed: they go first.
    ~TDiagramTestDesigner() override { DesignPages()->Clear(); }

    TObjectDataList* TableDataList() const override { return FTables.get(); }
    TObjectDataList* ViewDataList() const override { return FViews.get(); }
    TObjectDataList* RelationshipDataList() const override { return FRelations.get(); }
    TDesignPages& Pages() const { return *DesignPages(); }
    TDesignPage& Main() const { return *DesignPages()->MainPage(); }

private:
    static std::unique_ptr<TObjectDataList> NewList(TInterfaceControl* Designer, const char* XMLID) {
        auto list = std::make_unique<TObjectDataList>(Designer, NewObjectData<TTestData>);
        list->SetXMLID(QString::fromLatin1(XMLID));
        return list;
    }
    std::unique_ptr<TObjectDataList> FTables = NewList(this, "TABLEDATA");
    std::unique_ptr<TObjectDataList> FViews = NewList(this, "VIEWDATA");
    std::unique_ptr<TObjectDataList> FRelations = NewList(this, "RELDATA");
    TFixedTextMeasurer FMeasurer;
};

// A model box: shared data from a designer list, auto-sized to its name with the measurer.
template <TDesignObjectType Kind> class TTestBox : public TBoxObject {
public:
    TTestBox() : TBoxObject(Kind, 1) {
        FObjectStyle |= TDesignObjectStyle::osSyncObject;
        SetBoundsRect(QRect(0, 0, Kind == TDesignObjectType::dotTable ? 90 : 100,
                            Kind == TDesignObjectType::dotTable ? 60 : 20));
        FResized = false;
    }
    // Each box notes itself here as it is freed, while a test sets a log.
    static inline std::vector<TDesignObject*>* FreedLog = nullptr;
    ~TTestBox() override {
        if (FreedLog) FreedLog->push_back(this);
    }
    QString TypeName() const override { return DesignObjectTypeName(Kind); }
    TObjectDataList* DataList() const override {
        TInterfaceControl* designer = Designer();
        if (!designer) return nullptr;
        return Kind == TDesignObjectType::dotTable ? designer->TableDataList() : designer->ViewDataList();
    }
    void SetDefaultStyle() override { FFontData.clear(); }
    // Tables and views conflict by name with each other and with relationships.
    bool CompareName(const TDesignObject& AObject) const override {
        return (TypeBit(AObject.ObjectType()) &
                (dotsTables | dotsViews | TypeBit(TDesignObjectType::dotRelationship))) &&
               SameText(AObject.CheckName(), CheckName());
    }
    void CalcBounds(const TTextMeasurer& Measurer) override {
        if (!FObjectStyle.testFlag(TDesignObjectStyle::osAutoSize)) return;
        const TFontData font = Font2Canvas(100);
        if (Width() == 0) SetWidth(Measurer.TextWidth(font, GetName()) + 16);
        if (Height() == 0) SetHeight(3 * Measurer.TextHeight(font, GetName()));
    }
    void WriteXML(TXMLNode& Node) const override {
        TXMLNode* element = Node.AddChild(DesignObjectXMLTag(Kind));
        TBoxObject::WriteXML(*element);
        WriteFormatXML(*element);
    }
    void ReadXML(const TXMLNode& Node) override {
        TBoxObject::ReadXML(Node);
        ReadFormatXML(Node);
    }

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TTestBox>(); }
};
using TTestTable = TTestBox<TDesignObjectType::dotTable>;
using TTestView = TTestBox<TDesignObjectType::dotView>;

// A connector between two boxes: source and target IDs in its element; records what it was told.
class TTestRelation : public TDesignObject {
public:
    TTestRelation() : TDesignObject(TDesignObjectType::dotRelationship, 1) {
        FObjectStyle |= TDesignObjectStyle::osSyncObject;
    }
    QString TypeName() const override { return QStringLiteral("Relationship"); }
    TObjectDataList* DataList() const override {
        return Designer() ? Designer()->RelationshipDataList() : nullptr;
    }
    void SetDefaultStyle() override {}
    std::int64_t SourceObjectID() const override { return FSource; }
    std::int64_t TargetObjectID() const override { return FTarget; }
    void Link(const TDesignObject& ASource, const TDesignObject& ATarget) {
        FSource = ASource.ObjectID();
        FTarget = ATarget.ObjectID();
    }
    bool Valid() const override {
        const TDesignObjectList* list = ObjectList();
        return list && list->ContainsObjectID(FSource) && list->ContainsObjectID(FTarget);
    }
    void MoveDelta(int, int) override {}
    void MoveOffset(int, int) override {}
    bool Intersect(const QRect&) const override { return false; }
    void NotifyMove(TDesignObject&, TMoveInfo& MoveInfo) override {
        Moved += MoveInfo.DeltaX + MoveInfo.DeltaY;
    }
    void UpdateLines() override { ++Rerouted; }
    void SetRelink(bool Value) override { Relink = Value; }
    void WriteXML(TXMLNode& Node) const override {
        TXMLNode* element = Node.AddChild(QStringLiteral("RELATION"));
        TDesignObject::WriteXML(*element);
        element->WriteString(QStringLiteral("SRC"), QString::number(FSource));
        element->WriteString(QStringLiteral("TGT"), QString::number(FTarget));
    }
    void ReadXML(const TXMLNode& Node) override {
        TDesignObject::ReadXML(Node);
        FSource = Node.ReadString(u"SRC", QString::number(FSource)).toLongLong();
        FTarget = Node.ReadString(u"TGT", QString::number(FTarget)).toLongLong();
    }

    int Moved = 0;
    int Rerouted = 0;
    bool Relink = false;

protected:
    void AfterCopy() override { Relink = true; }
    std::unique_ptr<TInterfaceObject> NewInstance() const override {
        return std::make_unique<TTestRelation>();
    }

private:
    std::int64_t FSource = -1;
    std::int64_t FTarget = -1;
};

// Registers the stand-ins for TABLE, VIEW and RELATION while a test runs.
class DiagramTest : public ::testing::Test {
protected:
    void SetUp() override {
        FOld[0] = RegisterDesignObjectClass(TDesignObjectType::dotTable, &NewDesignObject<TTestTable>);
        FOld[1] = RegisterDesignObjectClass(TDesignObjectType::dotView, &NewDesignObject<TTestView>);
        FOld[2] =
            RegisterDesignObjectClass(TDesignObjectType::dotRelationship, &NewDesignObject<TTestRelation>);
    }
    void TearDown() override {
        RegisterDesignObjectClass(TDesignObjectType::dotTable, FOld[0]);
        RegisterDesignObjectClass(TDesignObjectType::dotView, FOld[1]);
        RegisterDesignObjectClass(TDesignObjectType::dotRelationship, FOld[2]);
    }

    // A new model object on Page with a fresh ID and a unique name, as a designer tool makes it.
    template <class T> T* NewObject(TDesignPage& Page, const QString& Name, QRect Bounds = QRect()) {
        T* object = Page.ObjectList().CreateObject<T>();
        object->GenerateObjectID();
        object->SetName(Name);
        if (!Bounds.isNull()) object->SetBoundsRect(Bounds);
        Page.RegisterObject(object);
        return object;
    }

    TDiagramTestDesigner D;

private:
    TDesignObjectFactory FOld[3] = {};
};
