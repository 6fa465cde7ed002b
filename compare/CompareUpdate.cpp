// Applying the ticked comparison items to the source model: one undo step, rolled back whole when any
// item fails, with the paste state and the foreign-key option restored on every path.
#include "CompareObjectList.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <set>

using enum TCompareObjectType;

namespace {

// The routine group box that collects created routines. A box with this name that already exists
// on the main page is reused.
const QString kRoutineGroupName = QStringLiteral("RE_ROUTINEGROUP");

// Keeps a model option for the duration of a change and puts it back afterwards, also on failure.
class TAutoDeleteFKGuard {
public:
    // Saves FAutoDeleteFK and clears it for the guard's lifetime. The destructor writes the saved
    // value back, also while an exception unwinds.
    explicit TAutoDeleteFKGuard(TModel& AModel) : FModel(AModel), FValue(AModel.FAutoDeleteFK) {
        FModel.FAutoDeleteFK = false;
    }
    ~TAutoDeleteFKGuard() { FModel.FAutoDeleteFK = FValue; }
    TAutoDeleteFKGuard(const TAutoDeleteFKGuard&) = delete;
    TAutoDeleteFKGuard& operator=(const TAutoDeleteFKGuard&) = delete;

private:
    TModel& FModel;
    bool FValue;
};

// The drawing of shared data on the main page.
TDesignObject* MainPageClient(const TObjectData& Data) {
    // Returns the first client that is a design object on the main page, or null when the data is
    // drawn only elsewhere or not at all.
    for (TInterfaceObject* client : Data.Clients())
        if (auto* object = dynamic_cast<TDesignObject*>(client);
            object && object->Page() && object->Page()->MainPage())
            return object;
    return nullptr;
}

} // namespace

// Holds the state one update shares across all items: the main page and canvas, the drawings
// created, the tables removed, the routine group and the origin of the existing objects. Apply
// must run before Finish.
class TCompareObjectList::TUpdater {
public:
    // The main page is the source document's, so created objects land there whichever page the
    // target drew them on.
    TUpdater(TCompareObjectList& AList, TDesignerCanvas& ACanvas)
        : L(AList), Canvas(ACanvas), MainPage(*AList.FSource.DesignPages()->MainPage()) {}

    // Step 1: the ticked items, kind by kind.
    void Apply() {
        // Runs before any change: a ticked foreign key whose required table is unticked fails the
        // whole update before the model is touched.
        for (const TCompareObject* item : L.Checked({cotForeignKey}))
            if (const TCompareObject* table = L.RequiredTable(*item); table && !table->FChecked)
                throw EntivaError(
                    QStringLiteral("The foreign key %1 needs the table %2, which is not ticked.")
                        .arg(item->FName, table->FName));
        // Taken before anything is created, so Finish places new objects after those already
        // there.
        FOrigin = MainPage.GetObjectOrigin();
        for (TCompareObject* item : L.Checked({cotDomain}))
            Domain(*item);
        for (TCompareObject* item : L.Checked({cotSequence, cotGenerator}))
            Sequence(*item);
        // Tables come before their members, so Removed is filled before Live is asked about
        // columns, keys, checks, triggers and foreign keys.
        for (TCompareObject* item : L.Checked({cotTable}))
            Table(*item);
        // Items of a table removed here, or with no source table at all, are skipped.
        for (TCompareObject* item : L.Checked({cotColumn}))
            if (Live(*item)) Column(*item);
        for (TCompareObject* item : L.Checked({cotIndex, cotUniqueConst}))
            if (Live(*item)) Member(*item, *item->FSourceTBL->IndexKeys());
        // A primary key takes over the target table's key; nothing happens when there is no target
        // table.
        for (TCompareObject* item : L.Checked({cotPrimaryKey}))
            if (Live(*item) && item->FTargetTBL) item->FSourceTBL->SyncPrimaryKey(*item->FTargetTBL);
        for (TCompareObject* item : L.Checked({cotCheckConst}))
            if (Live(*item)) Member(*item, *item->FSourceTBL->CheckConstraints());
        for (TCompareObject* item : L.Checked({cotTrigger}))
            if (Live(*item)) Member(*item, *item->FSourceTBL->Triggers());
        // A foreign key whose source table was removed is skipped. An item with no source table
        // still goes ahead, because Removed never holds null.
        for (TCompareObject* item : L.Checked({cotForeignKey}))
            if (!Removed.contains(item->FSourceTBL)) Drawn(*item);
        for (TCompareObject* item : L.Checked({cotView}))
            Drawn(*item);
        for (TCompareObject* item : L.Checked({cotRoutine}))
            Routine(*item);
    }

    // Step 2, outside the paste state: relationships linked by table names, new objects placed
    // after those that were there.
    void Finish() {
        TDesignPages& pages = *L.FSource.DesignPages();
        // Relationships copied or relinked in Apply carry table names rather than identifiers;
        // this call links them.
        pages.ConnectRelationships();
        pages.UpdateAll();
        // Only drawings created in Apply are positioned, starting from the origin taken before
        // they existed.
        if (!Created.empty()) Canvas.PositionObjects(MainPage, Created, FOrigin);
    }

private:
    // A member of a table that was removed went with it.
    bool Live(const TCompareObject& Item) const {
        return Item.FSourceTBL && !Removed.contains(Item.FSourceTBL);
    }

    void Domain(TCompareObject& Item) {
        TDomains& domains = *L.FSource.Domains();
        switch (Item.GetUpdateTypeNTV()) {
        case TCompareResultType::crtCreate:
            // The target's domain is copied into the source's domain list.
            Item.FObject2.Object()->CopyInstance(domains);
            break;
        case TCompareResultType::crtReplace:
            Item.FObject1.Object()->Assign(*Item.FObject2.Object());
            break;
        // Every source table is given RemoveDomain before the domain object is deleted, since the
        // pointer dangles afterwards.
        case TCompareResultType::crtRemove: {
            auto* domain = static_cast<TDomain*>(Item.FObject1.Object());
            const TObjectDataList& tables = *L.FSource.TableDataList();
            for (int i = 0; i < tables.Count(); ++i)
                static_cast<TTableData*>(tables.Item(i))->RemoveDomain(*domain);
            domains.Delete(domain);
            break;
        }
        }
    }

    void Sequence(TCompareObject& Item) {
        TSequences& sequences = *L.FSource.Sequences();
        switch (Item.GetUpdateTypeNTV()) {
        case TCompareResultType::crtCreate:
            Item.FObject2.Object()->CopyInstance(sequences);
            break;
        case TCompareResultType::crtReplace:
            Item.FObject1.Object()->Assign(*Item.FObject2.Object());
            break;
        case TCompareResultType::crtRemove: {
            TInterfaceObject* sequence = Item.FObject1.Object();
            const TObjectDataList& tables = *L.FSource.TableDataList();
            for (int i = 0; i < tables.Count(); ++i)
                static_cast<TTableData*>(tables.Item(i))->UpdateAutoIncrement(sequence->GetName(), QString());
            sequences.Delete(sequence);
            break;
        }
        }
    }

    void Table(TCompareObject& Item) {
        // Recorded before Drawn deletes the drawing, so the later member items of this table are
        // skipped.
        if (Item.GetUpdateTypeNTV() == TCompareResultType::crtRemove) Removed.insert(Item.FSourceTBL);
        Drawn(Item);
    }

    // Tables, relationships and views: their drawings on the main page carry the shared data.
    void Drawn(TCompareObject& Item) {
        switch (Item.GetUpdateTypeNTV()) {
        case TCompareResultType::crtCreate: {
            // The copy is made from the target's main-page drawing. Data that is not drawn there
            // cannot be created and aborts the whole update.
            TDesignObject* target = MainPageClient(*Item.FObject2.Data());
            if (!target)
                throw EntivaError(
                    QStringLiteral("%1 is not on the main page of the other model.").arg(Item.FName));
            // The new drawing is collected for placing in Finish.
            Created.push_back(target->CopyInstance(MainPage.ObjectList()));
            break;
        }
        case TCompareResultType::crtReplace: {
            TObjectData& data = *Item.FObject1.Data();
            // The target's data is copied over the source's. The source's drawings share this data
            // and so show the change.
            data.CopyFrom(*Item.FObject2.Data());
            if (auto* relation = dynamic_cast<TRelationshipData*>(&data))
                Relink(*relation, *Item.FObject2.Data());
            break;
        }
        case TCompareResultType::crtRemove:
            // Only the main-page drawing is deleted; data with no drawing there stays.
            if (TDesignObject* object = MainPageClient(*Item.FObject1.Data()))
                MainPage.DeleteObjects({object}, true);
            break;
        }
    }

    // A replaced relationship forgets the target's table identifiers and is linked again by the
    // names of its tables there.
    void Relink(TRelationshipData& Relation, const TObjectData& Target) {
        const auto& target = static_cast<const TRelationshipData&>(Target);
        // Identifiers of zero leave the relationship unlinked until Finish links it by SourceName
        // and TargetName. The copied identifiers belong to the other document's tables.
        Relation.SetSourceID(0);
        Relation.SetTargetID(0);
        for (TInterfaceObject* client : Relation.Clients())
            if (auto* line = dynamic_cast<TDbRelation*>(client)) {
                line->SetSourceObjectID(0);
                line->SetTargetObjectID(0);
                // A table missing on the target relationship leaves its name empty.
                line->SourceName = target.SourceTable() ? target.SourceTable()->Name() : QString();
                line->TargetName = target.TargetTable() ? target.TargetTable()->Name() : QString();
            }
    }

    void Column(TCompareObject& Item) {
        TTableData& table = *Item.FSourceTBL;
        switch (Item.GetUpdateTypeNTV()) {
        case TCompareResultType::crtCreate:
            Item.FObject2.Object()->CopyInstance(*table.Columns());
            break;
        case TCompareResultType::crtReplace:
            Item.FObject1.Object()->Assign(*Item.FObject2.Object());
            break;
        case TCompareResultType::crtRemove: {
            auto* column = static_cast<TColumn*>(Item.FObject1.Object());
            // RemoveColumn comes first, while the column still exists; Delete then frees it.
            table.RemoveColumn(*column);
            table.Columns()->Delete(column);
            break;
        }
        }
    }

    void Member(TCompareObject& Item, TInterfaceCollection& Collection) {
        switch (Item.GetUpdateTypeNTV()) {
        case TCompareResultType::crtCreate:
            Item.FObject2.Object()->CopyInstance(Collection);
            break;
        case TCompareResultType::crtReplace:
            Item.FObject1.Object()->Assign(*Item.FObject2.Object());
            break;
        case TCompareResultType::crtRemove:
            Collection.Delete(Item.FObject1.Object());
            break;
        }
    }

    void Routine(TCompareObject& Item) {
        switch (Item.GetUpdateTypeNTV()) {
        case TCompareResultType::crtCreate:
            Item.FObject2.Object()->CopyInstance(RoutineGroup().FRoutines);
            break;
        case TCompareResultType::crtReplace:
            Item.FObject1.Object()->Assign(*Item.FObject2.Object());
            break;
        case TCompareResultType::crtRemove:
            // Deleted from whichever collection owns it, which need not be the group that takes
            // new routines.
            Item.FObject1.Object()->Owner()->Delete(Item.FObject1.Object());
            break;
        }
    }

    // The group that takes new routines, made on first use.
    TRoutineGroupData& RoutineGroup() {
        // Looked up or made once per update, so all created routines share one group.
        if (!FRoutineGroup) {
            auto* box = static_cast<TDbRoutineGroup*>(
                MainPage.ObjectList().GetObjectByName(kRoutineGroupName, dotsRoutineGroups));
            if (!box) {
                // A new box gets an identifier and sits at 10,10. It is not in Created, so Finish
                // leaves it where it is.
                box = MainPage.ObjectList().CreateObject<TDbRoutineGroup>();
                box->GenerateObjectID();
                box->SetName(kRoutineGroupName);
                box->SetLeft(10);
                box->SetTop(10);
            }
            FRoutineGroup = box->RoutineGroupData();
        }
        return *FRoutineGroup;
    }

    TCompareObjectList& L;
    TDesignerCanvas& Canvas;
    TDesignPage& MainPage;
    std::vector<TDesignObject*> Created;
    std::set<const TTableData*> Removed;
    TRoutineGroupData* FRoutineGroup = nullptr;
    QRect FOrigin;
};

void TCompareObjectList::UpdateModel(TDesignerCanvas& Canvas) {
    TDocumentEdit edit(FSource, QStringLiteral("Update Model"));
    // The guards live inside the edit: the states are restored before a failed edit puts its snapshot
    // back (read in the paste state, the snapshot would get new identifiers).
    TDesignerUpdate targetUpdate(FTarget);
    TAutoDeleteFKGuard autoDelete(*FSource.Model());
    TUpdater updater(*this, Canvas);
    {
        TDesignerStateGuard sourcePasting(FSource, TDesignerState::dsClipboard);
        TDesignerStateGuard targetPasting(FTarget, TDesignerState::dsClipboard);
        updater.Apply();
    }
    updater.Finish();
    // Reached only when Apply and Finish both succeed; a throw skips it and the edit rolls back.
    edit.Commit();
}
