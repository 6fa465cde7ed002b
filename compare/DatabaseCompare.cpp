// Comparing a model with a live database (see DatabaseCompare.h).
#include "DatabaseCompare.h"

#include "diagram/DbDesigner.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"
#include "reverse/ReverseDatabase.h"
#include "reverse/ServerForm.h"

namespace {

using enum TCompareObjectType;

// The object of Model that Object (of another document of the model's system) stands for: same list,
// same table, same name; null when the model has none.
class TModelObjects {
public:
    explicit TModelObjects(const TDbDesigner& AModel) : Model(AModel) {}

    TTableData* Table(const TTableData* Other) const {
        if (!Other) return nullptr;
        const TObjectDataList& tables = *Model.TableDataList();
        for (int i = 0; i < tables.Count(); ++i) {
            auto* table = static_cast<TTableData*>(tables.Item(i));
            if (SameText(table->Name(), Other->Name()) && SameText(table->SchemaName(), Other->SchemaName()))
                return table;
        }
        return nullptr;
    }

    TCompared Counterpart(const TCompareObject& Item, TTableData* Table) const {
        const QString name = Item.FObject1.Name();
        switch (Item.FObjectType) {
        case cotTable:
            return Table ? TCompared(Table) : TCompared();
        case cotColumn:
            return Table ? TCompared(Table->Columns()->LocateName(name)) : TCompared();
        case cotIndex:
        case cotUniqueConst:
            return Table ? TCompared(Table->IndexKeys()->LocateKey(name)) : TCompared();
        case cotCheckConst:
            return Table ? TCompared(Table->CheckConstraints()->LocateName(name)) : TCompared();
        case cotTrigger:
            return Table ? TCompared(Table->Triggers()->LocateName(name)) : TCompared();
        case cotForeignKey:
            return TCompared(Model.RelationshipDataList()->LocateByName(name));
        case cotView:
            return TCompared(Model.ViewDataList()->LocateByName(name));
        case cotDomain:
            return TCompared(Model.Domains()->LocateName(name));
        case cotSequence:
        case cotGenerator:
            return TCompared(Model.Sequences()->LocateName(name));
        case cotRoutine:
            for (TDesignObject* group :
                 Model.DesignPages()->MainPage()->ObjectList().GetObjectType(dotsRoutineGroups))
                if (TInterfaceObject* routine =
                        static_cast<TDbRoutineGroup*>(group)->RoutineGroupData()->FRoutines.LocateName(name))
                    return TCompared(routine);
            return TCompared();
        case cotPrimaryKey:
            return TCompared();
        }
        return TCompared();
    }

private:
    const TDbDesigner& Model;
};

// Items found by comparing the server form get the model's own objects as their source, so that the
// alter script writes the model's texts: the server rewrites its own forms once more (an IN list read
// back as ANY (ARRAY ...) gains other casts), the model's text it rewrites into the form compared.
// A column only the model has keeps its server form: the model's column may carry an inline check
// that the server form lists as a check of its own, which would then be created twice.
void UseModelObjects(TCompareObjectList& List, const TDbDesigner& Model) {
    const TModelObjects model(Model);
    for (int i = 0; i < List.Count(); ++i) {
        TCompareObject& item = *List.Item(i);
        TTableData* table = model.Table(item.FSourceTBL);
        if (item.FObjectType == cotPrimaryKey) {
            if (table) item.FSourceTBL = table;
            continue;
        }
        if (!item.FObject1 || (item.FObjectType == cotColumn && !item.FObject2)) continue;
        const TCompared counterpart = model.Counterpart(item, table);
        if (!counterpart) continue;
        item.FObject1 = counterpart;
        if (table) item.FSourceTBL = table;
    }
}

} // namespace

TDatabaseComparison::TDatabaseComparison(TDbDesigner& Model, TLiveSession& Connection,
                                         const TSchemaRegistry& Registry, const QStringList& Schemas,
                                         const TReverseEngineeringConfig& Options,
                                         const TTextMeasurer& Measurer, const QStringList& ExcludeList,
                                         const TDatabaseCompareSettings& Settings)
    : FModel(Model), FOptions(Options), FExcludeList(ExcludeList) {
    TReverseDatabaseResult reading = ReverseDatabase(Connection, Registry, Model.Model()->FSchemaId, Schemas,
                                                     {}, Options, Measurer, TReversePlacement::Unplaced);
    FWarnings = reading.Warnings;
    if (reading.Failures > 0)
        throw EntivaError(QStringLiteral("%1 reading step(s) failed").arg(reading.Failures));
    FDatabase = std::move(reading.Document);
    Recompare();
    // Equal texts need no second reading: the model is what the database holds.
    if (!WantsServerForm() || !Settings.UseScratch) return;
    UseServerForm(ReadServerForm(Connection, Model, Registry, Schemas, Options, Measurer, Settings.Note));
}

TDatabaseComparison::TDatabaseComparison(TDbDesigner& Model, std::unique_ptr<TDbDesigner> Database,
                                         const TReverseEngineeringConfig& Options,
                                         const QStringList& ExcludeList, bool KeepRows)
    : FModel(Model), FOptions(Options), FExcludeList(ExcludeList), FKeepRows(KeepRows),
      FDatabase(std::move(Database)) {
    Recompare();
}

TDatabaseComparison::~TDatabaseComparison() = default;

namespace {

std::unique_ptr<TCompareObjectList> Compared(TDbDesigner& Source, TDbDesigner& Database,
                                             const TReverseEngineeringConfig& Options,
                                             const QStringList& ExcludeList, bool KeepRows) {
    auto list = std::make_unique<TCompareObjectList>(Source, Database);
    list->FSettings = Options;
    list->FKeepRows = KeepRows;
    list->Compare(true, ExcludeList);
    return list;
}

} // namespace

void TDatabaseComparison::Recompare() {
    FList.reset();
    FServerForm.reset();
    FList = Compared(FModel, *FDatabase, FOptions, FExcludeList, FKeepRows);
}

void TDatabaseComparison::UseServerForm(TServerFormResult Form) {
    if (!Form.Reason.isEmpty()) {
        const QString warning = Form.Document
                                    ? Form.Reason
                                    : Form.Reason + QStringLiteral("; the model's own texts are compared");
        if (!FWarnings.contains(warning)) FWarnings << warning; // said once, however often compared again
    }
    if (!Form.Document) return;
    FList.reset();
    FServerForm = std::move(Form.Document);
    FList = Compared(*FServerForm, *FDatabase, FOptions, FExcludeList, FKeepRows);
    UseModelObjects(*FList, FModel);
}

void TDatabaseComparison::UpdateModel(TDesignerCanvas& Canvas) {
    // The update replaces model objects (a failed one puts the whole model back): the items of the
    // present list point at them, so the list is built anew on every path.
    try {
        if (FServerForm)
            UpdateFromOwnTexts(Canvas);
        else
            FList->UpdateModel(Canvas);
    } catch (...) {
        Recompare();
        throw;
    }
    Recompare();
}

void TDatabaseComparison::UpdateFromOwnTexts(TDesignerCanvas& Canvas) {
    const std::unique_ptr<TCompareObjectList> own =
        Compared(FModel, *FDatabase, FOptions, FExcludeList, false);
    const auto ticked = [this](const TCompareObject& Item) {
        for (int i = 0; i < FList->Count(); ++i) {
            const TCompareObject& shown = *FList->Item(i);
            if (shown.FChecked && shown.FObjectType == Item.FObjectType &&
                SameText(shown.QualifiedName(), Item.QualifiedName()))
                return true;
        }
        return false;
    };
    // Tables first: a foreign key to a new table is taken only with it.
    for (bool tables : {true, false})
        for (int i = 0; i < own->Count(); ++i) {
            TCompareObject& item = *own->Item(i);
            if ((item.FObjectType == TCompareObjectType::cotTable) == tables && ticked(item))
                own->SetChecked(item, true);
        }
    own->UpdateModel(Canvas);
}
