// The model data of a routine group (TRoutineGroupData, kept in the designer's "ROUTINEGROUPDATA" list
// and shared by every drawing of the group): its routines, which it owns, and its place in the export
// order. TRoutineCache checks and generates routine names over the whole model. TDbRoutineGroup is
// the group's box on a page; its page list owns it.
#pragma once

#include "CaptionBox.h"
#include "ObjectData.h"
#include "Routine.h"
#include "diagram/DbUtils.h"

#include <utility>
#include <vector>

class TRoutineGroupData : public TObjectData {
public:
    explicit TRoutineGroupData(TInterfaceControl* ADesigner);

    // A new routine at the end of the group, named from the model's routine template with a number
    // that no routine of the model carries yet.
    TRoutine* CreateRoutine();
    // Copies of Sources at the end of the group, each named after its source with a number from 2 on
    // that no routine of the model carries yet. Returns the copies.
    std::vector<TRoutine*> ImportRoutines(const std::vector<const TRoutine*>& Sources);
    // Every routine whose name another routine of the model carries gets its name with a number from
    // 2 on (after a paste, say).
    void ValidateRoutineNames();

    void ReadXML(const TXMLNode& Node, bool ReadID) override;
    void WriteXML(TXMLNode& Node) const override; // appends "DATA" under Node

    TRoutines FRoutines;
    int FExportIndex = 0;
};

// The names of all routines of the model (all routine group data of the designer, and the given group
// when it is not in that list yet), each with its routine. Names added through Add count at once, so
// names generated one after another never repeat.
class TRoutineCache {
public:
    explicit TRoutineCache(TInterfaceControl& ADesigner, const TRoutineGroupData* AGroup = nullptr);

    bool Exists(const QString& Name) const;
    // Prefix when Index is 0 and the name is free, else Prefix followed by the first free number from
    // Index on (from 1 when Index is 0).
    QString GenerateName(const QString& Prefix, int Index) const;
    // False when a routine other than Source carries AName.
    bool ValidateName(const TRoutine* Source, const QString& AName) const;
    TRoutine* GetSessionObject(std::int64_t ID) const;
    // Source now carries Name (a new routine, or a renamed one).
    void Add(TRoutine* Source, const QString& Name);
    int Count() const { return int(FItems.size()); }

private:
    void AddGroup(const TRoutineGroupData& AGroup);
    std::vector<std::pair<QString, TRoutine*>> FItems;
};

// The routine groups of the designer in export order (by export index; equal indexes keep list order).
std::vector<TRoutineGroupData*> GetExportOrder(const TObjectDataList& List);
// Numbers the groups 1, 2, 3 ... in the given order (the export order dialog's OK).
void SetExportOrder(const std::vector<TRoutineGroupData*>& Groups);
// The export index of a new group: 0 when there is no group, else 1 + the largest of 0 and their indexes.
int GenerateRoutineGroupIndex(const TObjectDataList& List);

// The routine-group box: a header, one row per routine (unless collapsed) and a footer band counting
// the routines. The page's object list owns the box; the box owns its rows and footer and rebuilds
// them in CalcBounds.
class TDbRoutineGroup : public TCaptionBox {
public:
    TDbRoutineGroup();

    QString TypeName() const override { return QStringLiteral("RoutineGroup"); }
    int ImageIndex() const override { return 18; }
    TObjectDataList* DataList() const override;
    TRoutineGroupData* RoutineGroupData() const { return static_cast<TRoutineGroupData*>(Data()); }
    // The name, ": " and the export index.
    QString BrowserText() const override;
    // Only the group's routines count: the group's own name is no model-wide name.
    void CountUnique(const QString& AName, int& Count) const override;
    // Against tables, relationships and views: a routine carries that object's name.
    bool CompareName(const TDesignObject& AObject) const override;

    void SetDefaultStyle() override;
    void CalcBounds(const TTextMeasurer& Measurer) override;
    const DbUtils::TTextList& TextList() const { return FTextList; }
    const DbUtils::TFooter& Footer() const { return FFooter; }

    void WriteXML(TXMLNode& Node) const override; // appends "ROUTINEGROUP" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool FCollapsed = false; // the routine rows are hidden
    bool FGenerateDB = true;
    TColor FFooterTextColor = 0x808080;
    TColor FFooterFillColor = clWhite;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override {
        return std::make_unique<TDbRoutineGroup>();
    }

private:
    DbUtils::TTextList FTextList;
    DbUtils::TFooter FFooter;
};
