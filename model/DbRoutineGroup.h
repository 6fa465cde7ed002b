// The model data of a routine group (TRoutineGroupData, kept in the designer's "ROUTINEGROUPDATA" list
// and shared by every drawing of the group): its routines, which it owns, and its place in the export
// order. TRoutineCache checks and generates routine names over the whole model.
#pragma once

#include "ObjectData.h"
#include "Routine.h"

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
