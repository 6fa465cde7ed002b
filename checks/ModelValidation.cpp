/*
 * Checks a model against its target system and against itself, and writes each finding through the
 * writer. ValidateObjects refuses a model whose system is not loaded. Otherwise it runs one
 * TValidator, which walks the domains, then the sequences and generators, then the objects of the
 * main page in list order. Before reporting, each check sets the writer's FId and registers the
 * object, so every message lands on the object being checked. Uniqueness is judged against name
 * counts taken once when the validator is built, and every rule reads its flags and limits from
 * the one schema held for the run.
 */
#include "ModelValidation.h"

#include "Validate.h"

#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "foundation/StrUtils.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Sequence.h"

namespace {

class TValidator {
public:
    // The schema is taken by dereference, so a validator must only be built for a designer that
    // has one; ValidateObjects checks this first.
    TValidator(TDbDesigner& ADesigner, TValidate& AWriter)
        : FDesigner(ADesigner), FWriter(AWriter), FSchema(*ADesigner.Schema()),
          FNameCounts(ADesigner.UniqueNameCounts()) {}

    void Run();

private:
    // Name length and reserved word on the name without its schema part.
    void NameChecks(const QString& Name) {
        // Only the object part is measured, so the schema part never counts towards the limit. A
        // maximum length of 0 or less sets no limit at all.
        const QString objectName = NameObjectPart(Name);
        if (FSchema.FMaxNameLength > 0 && objectName.size() > FSchema.FMaxNameLength)
            FWriter.Fmt(kNameTooLong, {QString::number(FSchema.FMaxNameLength)});
        if (FSchema.ReservedWord(objectName)) FWriter.Fmt(711, {objectName});
    }
    // As TDbDesigner::NameIsUnique, from the counts taken once: a model of n objects checks its
    // names in time proportional to n, not n squared.
    void UniqueCheck(const QString& CheckName) {
        // Blank names are skipped, so several unnamed objects raise no duplicate message.
        if (CheckName.trimmed().isEmpty()) return;
        // The key normalises the name the same way the counts were keyed. A count of 2 means this
        // object and one other hold the name, and the message gives the total.
        const int count = FNameCounts.value(TDbDesigner::NameKey(CheckName));
        if (count > 1) FWriter.Fmt(710, {QString::number(count)});
    }
    void SchemaNameCheck(const QString& Name) {
        // A dotted name is refused only when the target has no schemas.
        if (!FSchema.FUseSchemas && Name.contains(u'.')) FWriter.Fmt(kNoSchemaNames);
    }

    void Domain(TDomain& D);
    void Sequence(TSequence& S);
    void Table(TDbTable& Box);
    void Column(const TTableData& Table, const TColumn& C);
    void Key(const TTableData& Table, const TIndexKey& K);
    void Check(const TTableData& Table, const TCheckConstraint& C);
    void Trigger(const TTableData& Table, const TTrigger& T);
    void Relationship(TDbRelation& Line);
    void View(TDbView& Box);
    void RoutineGroup(TDbRoutineGroup& Box);

    TDbDesigner& FDesigner;
    TValidate& FWriter;
    const TSchema& FSchema;
    // These counts are taken once at construction, so the whole run reports names as they stood
    // when the validator was built.
    const QHash<QString, int> FNameCounts;
};

void TValidator::Run() {
    TDomains& domains = *FDesigner.Domains();
    for (int i = 0; i < domains.Count(); ++i)
        Domain(*domains.Item(i));
    TSequences& sequences = *FDesigner.Sequences();
    for (int i = 0; i < sequences.Count(); ++i)
        Sequence(*sequences.Item(i));
    // Only the main page is validated. It is registered before its objects so their messages are
    // grouped under it, and it is reset after them so later messages are not.
    const TDesignPage& page = *FDesigner.DesignPages()->MainPage();
    FWriter.RegisterPage(page.PageID(), page.Name());
    const TDesignObjectList& objects = page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        TDesignObject* object = objects.Item(i);
        // Boxes without model data carry nothing to validate.
        if (!object->Data()) continue;
        // Objects of any other kind fall through every cast and get no checks.
        if (auto* table = dynamic_cast<TDbTable*>(object))
            Table(*table);
        else if (auto* line = dynamic_cast<TDbRelation*>(object))
            Relationship(*line);
        else if (auto* view = dynamic_cast<TDbView*>(object))
            View(*view);
        else if (auto* group = dynamic_cast<TDbRoutineGroup*>(object))
            RoutineGroup(*group);
    }
    FWriter.ResetPage();
}

void TValidator::Domain(TDomain& D) {
    FWriter.FId = D.GetName();
    FWriter.RegisterObject(&D, TWriterObjectType::wtDomain);
    // A domain's name is checked only when the target uses domains; the unused and type checks
    // below run either way.
    if (FSchema.FUseDomains) {
        NameChecks(D.GetName());
        UniqueCheck(D.GetName());
    }
    bool used = false;
    const TObjectDataList& tables = *FDesigner.TableDataList();
    // The scan stops at the first table that uses the domain. A domain that no table uses is
    // reported.
    for (int i = 0; i < tables.Count() && !used; ++i)
        used = static_cast<const TTableData*>(tables.Item(i))->ContainsDomain(D);
    if (!used) FWriter.Fmt(1);
    // A type text that resolves to no type of the target is reported with that text.
    if (!D.DataTypeDefObject()) FWriter.Fmt(2, {D.DataTypeDef()});
}

void TValidator::Sequence(TSequence& S) {
    FWriter.FId = S.GetName();
    FWriter.RegisterObject(&S, TWriterObjectType::wtSequence);
    // Sequences and generators get only name checks, whatever their counter type.
    NameChecks(S.GetName());
    UniqueCheck(S.GetName());
}

void TValidator::Table(TDbTable& Box) {
    const TTableData& data = *Box.TableData();
    FWriter.FId = data.Name();
    FWriter.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    SchemaNameCheck(data.Name());
    NameChecks(data.Name());
    // Uniqueness uses the box's check name, while length and reserved word use the table's name.
    UniqueCheck(Box.CheckName());
    const TColumns& columns = *data.Columns();
    if (columns.Count() == 0) FWriter.Fmt(502);
    // This reports a table that has columns marked as primary key but no primary key among its
    // index keys.
    if (columns.PrimaryKeyCount() > 0 && !data.IndexKeys()->LocatePrimaryKey()) FWriter.Fmt(507);
    // A count of 0 sets no limit (systems whose serial types any column may take).
    if (FSchema.FAutoIncrementCount > 0 && columns.AutoIncCount() > FSchema.FAutoIncrementCount)
        FWriter.Fmt(508, {QString::number(FSchema.FAutoIncrementCount)});
    // Check constraints are refused as a whole when the target has none, whatever their content.
    if (!FSchema.FUseCheckConstraints && data.CheckConstraints()->Count() > 0) FWriter.Fmt(405);
    // Each script is searched for the InvalidColumnRef marker separately, so the before and after
    // scripts are reported on their own.
    if (data.FScriptBeforeCreate.contains(InvalidColumnRef)) FWriter.Fmt(504);
    if (data.FScriptAfterCreate.contains(InvalidColumnRef)) FWriter.Fmt(505);
    // Members are checked after the table itself, in this order: columns, keys, checks, triggers.
    // Each member sets its own FId.
    for (int i = 0; i < columns.Count(); ++i)
        Column(data, *columns.Item(i));
    for (int i = 0; i < data.IndexKeys()->Count(); ++i)
        Key(data, *data.IndexKeys()->Item(i));
    for (int i = 0; i < data.CheckConstraints()->Count(); ++i)
        Check(data, *data.CheckConstraints()->Item(i));
    for (int i = 0; i < data.Triggers()->Count(); ++i)
        Trigger(data, *data.Triggers()->Item(i));
}

void TValidator::Column(const TTableData& Table, const TColumn& C) {
    FWriter.FId = Table.Name() + u'.' + C.GetName();
    // A type text beginning with @ is checked only for resolving a domain, because the domain
    // itself is checked against the target. Other columns are checked for name length, reserved
    // word and a known type, using the whole column name. Column names get no uniqueness check
    // here.
    if (!C.DataTypeDef().startsWith(u'@')) {
        if (FSchema.FMaxNameLength > 0 && C.GetName().size() > FSchema.FMaxNameLength)
            FWriter.Fmt(kNameTooLong, {QString::number(FSchema.FMaxNameLength)});
        if (FSchema.ReservedWord(C.GetName())) FWriter.Fmt(711, {C.GetName()});
        if (!C.GetDataTypeDefObject()) FWriter.Fmt(103, {C.DataTypeDef()});
    } else if (!C.Domain()) {
        FWriter.Fmt(101, {C.DataTypeText(false)});
    }
}

void TValidator::Key(const TTableData& Table, const TIndexKey& K) {
    FWriter.FId = Table.Name() + u'.' + K.GetName();
    NameChecks(K.GetName());
    UniqueCheck(K.UniqueName());
    // Only a non-primary key must list columns.
    if (!K.FPrimary && K.Columns().isEmpty()) FWriter.Fmt(202);
    // A large text or binary in a key without a length is refused by the server ("key too long").
    for (int i = 0; i < K.Columns().size(); ++i) {
        // KeyLength() is read at the same index as the column, so it must hold one entry per key
        // column. A column that is not found, or has no known type, is skipped.
        const TColumn* column = Table.Columns()->ColumnByName(K.Columns()[i]);
        const TDataTypeDef* def = column ? column->GetDataTypeDefObject() : nullptr;
        if (!def || !FSchema.NeedsKeyLength(def->FName)) continue;
        // Such a column is reported when the target takes no key lengths at all, or when its own
        // length entry is blank.
        if (!FSchema.FIndexKeyLength || K.KeyLength()[i].trimmed().isEmpty())
            FWriter.Fmt(205, {column->GetName(), def->FName});
    }
}

void TValidator::Check(const TTableData& Table, const TCheckConstraint& C) {
    FWriter.FId = Table.Name() + u'.' + C.GetName();
    NameChecks(C.GetName());
    UniqueCheck(C.UniqueName());
    if (!C.IsValid()) FWriter.Fmt(401);
}

void TValidator::Trigger(const TTableData& Table, const TTrigger& T) {
    FWriter.FId = Table.Name() + u'.' + T.GetName();
    // A trigger may name a schema only when the target uses schemas, and then only its table's
    // schema, compared without case.
    const QString schemaPart = NameSchemaPart(T.GetName());
    if (!schemaPart.isEmpty()) {
        if (!FSchema.FUseSchemas)
            FWriter.Fmt(kNoSchemaNames);
        else if (!SameText(schemaPart, Table.SchemaName()))
            FWriter.Fmt(304, {T.GetName()});
    }
    NameChecks(T.GetName());
    UniqueCheck(T.UniqueName());
    // An auto-increment trigger needs a counter. With none named, it is reported when it is
    // enabled or when its code uses the %AUTO_INCREMENT% placeholder. A named counter must exist
    // among the model's sequences.
    const QString counter = T.FAI_Sequence.trimmed();
    if (counter.isEmpty()) {
        if (T.FAI_Enabled || T.FCode.contains(QStringLiteral("%AUTO_INCREMENT%"), Qt::CaseInsensitive))
            FWriter.Fmt(307, {T.Object_Name()});
    } else if (!FDesigner.Sequences()->LocateObject(counter)) {
        FWriter.Fmt(310, {T.Object_Name(), counter});
    }
    // A named auto-increment column must exist in the trigger's own table.
    if (!T.FAI_Column.trimmed().isEmpty() && !Table.Columns()->ColumnByName(T.FAI_Column))
        FWriter.Fmt(308, {T.Object_Name(), T.FAI_Column});
    if (!T.IsValid()) FWriter.Fmt(301, {T.GetName()});
}

// A parent key other than the primary key must be a unique key of the parent.
bool ParentKeyValid(const TRelationshipData& R, const TTableData* Parent) {
    // The primary key name is accepted without looking the key up.
    if (SameText(R.FParentKey, TRelationshipData::PrimaryKeyName)) return true;
    // A missing parent, a key that is not found and a non-unique key all fail the check.
    const TIndexKey* key = Parent ? Parent->IndexKeys()->LocateKey(R.FParentKey) : nullptr;
    return key && key->FUnique;
}

void TValidator::Relationship(TDbRelation& Line) {
    const TRelationshipData& data = *Line.RelationshipData();
    FWriter.FId = data.Name();
    FWriter.RegisterObject(&Line, TWriterObjectType::wtDesignObject);
    NameChecks(data.Name());
    UniqueCheck(data.CheckName());
    const TTableData* parent = data.SourceTable();
    const TTableData* child = data.TargetTable();
    if (!ParentKeyValid(data, parent)) FWriter.Fmt(603);
    // A relationship with no column pairs is reported, and the loop below then does nothing.
    if (data.KeyCount() == 0) FWriter.Fmt(601);
    for (int i = 0; i < data.KeyCount(); ++i) {
        // Source and target column lists are read at the same index, up to KeyCount.
        const QString& parentName = data.SourceColumns()[i];
        const QString& childName = data.TargetColumns()[i];
        // A parent column with no child column is reported, and its pair is not checked further.
        if (childName.trimmed().isEmpty()) {
            FWriter.Fmt(602, {parentName});
            continue;
        }
        const TColumn* p = parent ? parent->Columns()->ColumnByName(parentName) : nullptr;
        const TColumn* c = child ? child->Columns()->ColumnByName(childName) : nullptr;
        // Pairs whose columns cannot be found in their tables are skipped without a message.
        if (!p || !c) continue;
        // A foreign key cannot take a key length: such a type cannot be one of its columns.
        if (const TDataTypeDef* def = c->GetDataTypeDefObject(); def && FSchema.NeedsKeyLength(def->FName))
            FWriter.Fmt(205, {child->Name() + u'.' + childName, def->FName});
        // Native types are compared first; if they are equal without case, the pair's check ends.
        const QString parentType = p->GetNativeDataType();
        const QString childType = c->GetNativeDataType();
        if (SameText(parentType, childType)) continue;
        // A parent type that its foreign keys take in another form (a serial's integer) matches that.
        const TDataTypeDef* def = p->GetDataTypeDefObject();
        // For example, a parent column whose type has FForeignKeyType INTEGER, paired with a child
        // of native type INTEGER, gives keyType INTEGER and no message. A child of type BIGINT
        // would be reported with both column paths. A child whose type text equals keyType also
        // passes.
        const QString keyType = def && !def->FForeignKeyType.isEmpty() ? def->FForeignKeyType : parentType;
        if (!SameText(keyType, childType) && !SameText(keyType, c->DataTypeDef()))
            FWriter.Fmt(605, {parent->Name() + u'.' + parentName, child->Name() + u'.' + childName});
    }
}

void TValidator::View(TDbView& Box) {
    const TViewData& data = *Box.ViewData();
    FWriter.FId = data.Name();
    FWriter.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    // Without view support, the view is reported once and none of its other checks run.
    if (!FSchema.FUseViews) {
        FWriter.Fmt(702);
        return;
    }
    SchemaNameCheck(data.Name());
    NameChecks(data.Name());
    UniqueCheck(Box.CheckName());
    if (data.FSQL.trimmed().isEmpty()) FWriter.Fmt(701);
}

void TValidator::RoutineGroup(TDbRoutineGroup& Box) {
    const TRoutineGroupData& data = *Box.RoutineGroupData();
    FWriter.FId = data.Name();
    FWriter.RegisterObject(&Box, TWriterObjectType::wtDesignObject);
    // Only routines marked for export are checked. FId names the group and the routine so that
    // messages point at the routine. The group's own name gets no check.
    for (int i = 0; i < data.FRoutines.Count(); ++i) {
        const TRoutine& routine = *data.FRoutines.Item(i);
        if (!routine.FExportScript) continue;
        FWriter.FId = data.Name() + u'.' + routine.GetName();
        SchemaNameCheck(routine.GetName());
        NameChecks(routine.GetName());
        UniqueCheck(routine.CheckName());
        if (routine.FCreateScript.trimmed().isEmpty()) FWriter.Fmt(701);
    }
}

} // namespace

void ValidateObjects(TDbDesigner& Designer, TValidate& Writer) {
    // Without a loaded system none of the checks can run. A single error naming the model's system
    // id is added directly, and FErrors is raised by hand beside AddResult.
    if (!Designer.Schema()) {
        Writer.FId = QStringLiteral("Model properties");
        ++Writer.FErrors;
        Writer.AddResult(
            Writer.FId, TValidate::ErrorCategory,
            QStringLiteral("The database system \"%1\" is not loaded").arg(Designer.Model()->FSchemaId));
        return;
    }
    TValidator(Designer, Writer).Run();
}
