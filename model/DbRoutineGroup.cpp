/*
 * Implements routine groups and the model-wide routine name cache. Each naming method of a group
 * builds a fresh TRoutineCache from every routine group of the designer, plus the group itself
 * when it is not listed, so a generated name is checked against all routines of the model. Add
 * keeps that cache current while several names are generated in a row. The export order lives only
 * in each group's FExportIndex, which the free functions sort by, renumber and extend.
 */
#include "DbRoutineGroup.h"

#include "Model.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <algorithm>

namespace {
const QString kExpIndex = QStringLiteral("EXPINDEX");

// The routine group data of List in list order; items of any other type are skipped.
std::vector<TRoutineGroupData*> Groups(const TObjectDataList& List) {
    std::vector<TRoutineGroupData*> groups;
    for (int i = 0; i < List.Count(); ++i)
        if (auto* group = dynamic_cast<TRoutineGroupData*>(List.Item(i))) groups.push_back(group);
    return groups;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// TRoutineGroupData

TRoutineGroupData::TRoutineGroupData(TInterfaceControl* ADesigner) : FRoutines(ADesigner) {
    FName = QStringLiteral("ROUTINEGROUP");
}

TRoutine* TRoutineGroupData::CreateRoutine() {
    const TInterfaceControl* designer = FRoutines.Designer();
    // Without a model the prefix is NEW_ROUTINE; with Index 1 the name is always numbered, for
    // example NEW_ROUTINE1, even when the bare prefix is free.
    const QString prefix =
        designer->Model() ? designer->Model()->FRoutineNameTPL : QStringLiteral("NEW_ROUTINE");
    const QString name = TRoutineCache(*FRoutines.Designer(), this).GenerateName(prefix, 1);
    auto* routine = static_cast<TRoutine*>(FRoutines.CreateItem());
    routine->SetName(name);
    return routine;
}

// One cache serves the whole import and learns each new name, so two sources of the same name (from
// different groups) do not both become NAME2.
std::vector<TRoutine*> TRoutineGroupData::ImportRoutines(const std::vector<const TRoutine*>& Sources) {
    TRoutineCache cache(*FRoutines.Designer(), this);
    std::vector<TRoutine*> copies;
    for (const TRoutine* source : Sources) {
        // Index 2 numbers every copy even when its source name is free: a source X becomes X2, or
        // X3 when X2 is taken.
        const QString name = cache.GenerateName(source->GetName(), 2);
        auto* copy = static_cast<TRoutine*>(FRoutines.CreateItem());
        copy->Assign(*source);
        copy->SetName(name);
        // Recording the copy at once keeps the next source of the same name from getting the same
        // number.
        cache.Add(copy, name);
        copies.push_back(copy);
    }
    return copies;
}

void TRoutineGroupData::ValidateRoutineNames() {
    TRoutineCache cache(*FRoutines.Designer(), this);
    for (int i = 0; i < FRoutines.Count(); ++i) {
        TRoutine* routine = FRoutines.Item(i);
        // Example: A and B both named X. At A the entry of B makes X invalid, so A becomes X2 and
        // Add erases A's old entry; at B no other routine carries X any more, so B keeps it.
        if (cache.ValidateName(routine, routine->GetName())) continue;
        const QString name = cache.GenerateName(routine->GetName(), 2);
        routine->SetName(name);
        cache.Add(routine, name);
    }
}

void TRoutineGroupData::ReadXML(const TXMLNode& Node, bool ReadID) {
    TObjectData::ReadXML(Node, ReadID);
    // A missing EXPINDEX element reads as 0.
    FExportIndex = Node.ReadInteger(kExpIndex, 0);
    FRoutines.ReadXML(Node);
}

void TRoutineGroupData::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(XMLTag);
    TObjectData::WriteXML(*element);
    element->WriteInteger(kExpIndex, FExportIndex);
    FRoutines.WriteXML(*element);
}

// ---------------------------------------------------------------------------------------------------
// TRoutineCache

TRoutineCache::TRoutineCache(TInterfaceControl& ADesigner, const TRoutineGroupData* AGroup) {
    bool groupSeen = false;
    if (const TObjectDataList* list = ADesigner.RoutineGroupDataList())
        for (const TRoutineGroupData* group : Groups(*list)) {
            AddGroup(*group);
            groupSeen = groupSeen || group == AGroup;
        }
    // The group is added only when the designer list lacks it, so its routines are not listed
    // twice, while a group not yet in the list still counts.
    if (AGroup && !groupSeen) AddGroup(*AGroup);
}

void TRoutineCache::AddGroup(const TRoutineGroupData& AGroup) {
    for (int i = 0; i < AGroup.FRoutines.Count(); ++i)
        FItems.emplace_back(AGroup.FRoutines.Item(i)->GetName(), AGroup.FRoutines.Item(i));
}

// A renamed routine leaves its old entry, so its old name becomes free.
void TRoutineCache::Add(TRoutine* Source, const QString& Name) {
    std::erase_if(FItems, [Source](const auto& item) { return item.second == Source; });
    FItems.emplace_back(Name, Source);
}

bool TRoutineCache::Exists(const QString& Name) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& item) { return SameText(item.first, Name); });
}

QString TRoutineCache::GenerateName(const QString& Prefix, int Index) const {
    if (Index == 0) {
        if (!Exists(Prefix)) return Prefix;
        Index = 1;
    }
    // No upper bound is set; the loop ends because the cache holds finitely many names.
    for (;; ++Index) {
        const QString name = Prefix + QString::number(Index);
        if (!Exists(name)) return name;
    }
}

bool TRoutineCache::ValidateName(const TRoutine* Source, const QString& AName) const {
    return std::none_of(FItems.begin(), FItems.end(), [&](const auto& item) {
        // Source's own entry is ignored, so a routine never conflicts with itself.
        return item.second != Source && SameText(item.first, AName);
    });
}

TRoutine* TRoutineCache::GetSessionObject(std::int64_t ID) const {
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [ID](const auto& item) { return item.second->SessionID() == ID; });
    return it == FItems.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------------
// Export order

std::vector<TRoutineGroupData*> GetExportOrder(const TObjectDataList& List) {
    std::vector<TRoutineGroupData*> groups = Groups(List);
    // stable_sort keeps list order among equal indexes, such as groups that all read 0.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto* a, const auto* b) { return a->FExportIndex < b->FExportIndex; });
    return groups;
}

void SetExportOrder(const std::vector<TRoutineGroupData*>& Groups) {
    int index = 0;
    for (TRoutineGroupData* group : Groups)
        group->FExportIndex = ++index;
}

int GenerateRoutineGroupIndex(const TObjectDataList& List) {
    const std::vector<TRoutineGroupData*> groups = Groups(List);
    if (groups.empty()) return 0;
    // Starting at 0 keeps negative indexes from lowering the result: indexes 3 and 1 give 4, only
    // zeros give 1.
    int largest = 0;
    for (const TRoutineGroupData* group : groups)
        largest = std::max(largest, group->FExportIndex);
    return largest + 1;
}
