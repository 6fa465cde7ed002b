// A designer context for model tests: the shipped schemas, a model, and the document content that
// model objects reach through their designer. Each kind of content joins it as its classes exist.
#pragma once

#include "ShippedSchemas.h"
#include "dbms/Schema.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "foundation/UnitConfig.h"
#include "foundation/XML.h"
#include "model/Domain.h"
#include "model/InterfaceObject.h"
#include "model/Model.h"
#include "model/Sequence.h"

#include <memory>

class TTestDesigner : public TInterfaceControl {
public:
    explicit TTestDesigner(const QString& SchemaId = QStringLiteral("POSTGRESQL9"))
        : TTestDesigner(ShippedSchemas(), SchemaId) {}
    // Over other schemas (a fixture folder with statement templates, say).
    TTestDesigner(const TSchemaRegistry& Registry, const QString& SchemaId) : TInterfaceControl(Registry) {
        SetSchema(SchemaId);
        FModel->FSchemaId = SchemaId;
        FDesignPages = std::make_unique<TDesignPages>(this);
    }
    // The pages go first: their objects leave the data lists as they are freed. (A subclass with data
    // lists of its own clears the pages in its destructor.)
    ~TTestDesigner() override { FDesignPages.reset(); }

    std::int64_t GenerateID() override { return ++FLastObjectID; }
    bool NameIsUnique(const QString& CheckName, int& Count) override {
        Count = 0;
        if (CheckName.trimmed().isEmpty()) return true;
        for (const TInterfaceCollection* c : FNamed)
            c->CountUnique(CheckName, Count);
        return Count == 1;
    }
    TModel* Model() const override { return FModel.get(); }
    TDesignPages* DesignPages() const override { return FDesignPages.get(); }
    void SetLastObjectID(std::int64_t Value) { FLastObjectID = Value; }
    TDomains* Domains() const override { return FDomains.get(); }
    TSequences* Sequences() const override { return FSequences.get(); }
    TObjectDataList* ViewDataList() const override { return FViewDataList.get(); }
    TObjectDataList* RoutineGroupDataList() const override { return FRoutineGroupDataList.get(); }
    TObjectDataList* TableDataList() const override { return FTableDataList.get(); }
    TObjectDataList* RelationshipDataList() const override { return FRelationshipDataList.get(); }

    // Collections whose objects take part in name checks.
    void AddNamed(const TInterfaceCollection& Collection) { FNamed.push_back(&Collection); }

private:
    std::unique_ptr<TModel> FModel = std::make_unique<TModel>();
    std::unique_ptr<TDomains> FDomains = std::make_unique<TDomains>(this);
    std::unique_ptr<TSequences> FSequences = std::make_unique<TSequences>(this);
    std::unique_ptr<TObjectDataList> FViewDataList = [this] {
        auto list = std::make_unique<TObjectDataList>(this, NewObjectData<TViewData>);
        list->SetXMLID(QStringLiteral("VIEWDATA"));
        return list;
    }();
    std::unique_ptr<TObjectDataList> FRoutineGroupDataList = [this] {
        auto list = std::make_unique<TObjectDataList>(this, NewObjectData<TRoutineGroupData>);
        list->SetXMLID(QStringLiteral("ROUTINEGROUPDATA"));
        return list;
    }();
    std::unique_ptr<TObjectDataList> FTableDataList = [this] {
        auto list = std::make_unique<TObjectDataList>(this, NewObjectData<TTableData>);
        list->SetXMLID(QStringLiteral("TABLEDATA"));
        return list;
    }();
    std::unique_ptr<TObjectDataList> FRelationshipDataList = [this] {
        auto list = std::make_unique<TRelationshipDataList>(this);
        list->SetXMLID(QStringLiteral("RELDATA"));
        return list;
    }();
    std::int64_t FLastObjectID = 0;
    std::vector<const TInterfaceCollection*> FNamed;
    std::unique_ptr<TDesignPages> FDesignPages;
};

// The data sections and the pages of a designer as a model file holds them.
inline QString SaveDocumentXML(TTestDesigner& Designer) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    TDesignerStateGuard saving(Designer, TDesignerState::dsSaveToFile);
    for (const TObjectDataList* list : {Designer.TableDataList(), Designer.RelationshipDataList(),
                                        Designer.ViewDataList(), Designer.RoutineGroupDataList()})
        list->WriteXML(*doc.Root());
    Designer.DesignPages()->WriteXML(*doc.Root());
    return doc.GetXML();
}

// Reads such a text into Designer as the document loader does: the data sections, then the pages.
inline void LoadDocumentXML(TTestDesigner& Designer, const QString& XML) {
    TXMLDocument doc(QStringLiteral("ENTIVA"));
    doc.SetXML(XML);
    Designer.DesignPages()->Clear(); // the old objects leave the data lists before those are read anew
    for (TObjectDataList* list : {Designer.TableDataList(), Designer.RelationshipDataList(),
                                  Designer.ViewDataList(), Designer.RoutineGroupDataList()})
        list->ReadXML(*doc.Root());
    Designer.DesignPages()->ReadXML(*doc.Root());
}

// Schemas with statement templates (tests/fixtures/tables), and a designer whose generation options a
// test can change.
inline const TSchemaRegistry& TemplateSchemas() {
    static const TSchemaRegistry registry = [] {
        TSchemaRegistry r;
        r.LoadSchemas(QStringLiteral(ENTIVA_FIXTURES_DIR "/tables"));
        return r;
    }();
    return registry;
}

class TOptionsDesigner : public TTestDesigner {
public:
    TOptionsDesigner() : TTestDesigner(TemplateSchemas(), QStringLiteral("POSTGRESQL9")) {}
    const TGenerateDatabaseConfig& GenerateOptions() const override { return FOptions; }
    TGenerateDatabaseConfig FOptions;
};
