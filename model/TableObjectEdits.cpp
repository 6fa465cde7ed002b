/*
 * Provides editing buffers for one index key, check constraint or trigger of a table. Each
 * constructor copies the object's fields into public members that a dialog edits. Check validates
 * them and returns the first message, and Store writes them back to the object, which changes only
 * there. TIndexKeyEdit derives from the table's schema which options apply and keeps the primary,
 * unique and constraint settings consistent. TTriggerEdit lists and creates auto-increment
 * counters and carries counter renames into the model's tables.
 */
#include "TableObjectEdits.h"

#include "DbRelation.h"
#include "DbTable.h"
#include "Model.h"
#include "Sequence.h"
#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

#include <QSet>

namespace {

const QString RequiredField = QStringLiteral("Name is a required field.");

QString NameExists(const QString& Name) {
    return QStringLiteral("Name \"%1\" already exists").arg(Name);
}

// Whether another object of Collection than Self carries Name.
bool NameTaken(const TTableCollection& Collection, const TTableObject& Self, const QString& Name) {
    // CheckName answers whether Name is free for Self, so its result is negated.
    return !Collection.CheckName(Self, Name);
}

const TSchema* SchemaOf(const TTableData& Table) {
    return Table.Designer() ? Table.Designer()->Schema() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TIndexKeyEdit

TIndexKeyEdit::TIndexKeyEdit(TTableData& ATable, TIndexKey& AKey) : FTable(ATable), FKey(AKey) {
    Mask = FKey.NameMask();
    Primary = FKey.FPrimary;
    Unique = FKey.FUnique;
    Constraint = FKey.FConstraint;
    // An empty stored type is shown as DefaultIndexType, and Store turns it back into empty.
    IndexType = FKey.FIndexType.isEmpty() ? DefaultIndexType : FKey.FIndexType;
    for (int i = 0; i < FKey.Columns().size(); ++i)
        Rows.push_back(
            {FKey.Columns()[i], SameText(FKey.KeyOrder().value(i), u"DESC"), FKey.KeyLength().value(i)});
    // When order is not per column, the first row's direction stands for the whole key.
    if (!Rows.empty()) FDefaultDescending = Rows.front().Descending && !OrderPerColumn();
    Options = FKey.FOptions;
    Storage = FKey.FStorage;
    Comment = FKey.FComment;
}

bool TIndexKeyEdit::Generated() const {
    return FKey.FRelationshipID != 0;
}

QString TIndexKeyEdit::RelationshipName() const {
    const TObjectDataList* list = FTable.Designer() ? FTable.Designer()->RelationshipDataList() : nullptr;
    const TObjectData* data = list && Generated() ? list->Locate(FKey.FRelationshipID) : nullptr;
    return data ? data->Name() : QString();
}

bool TIndexKeyEdit::PrimaryAllowed() const {
    const TIndexKey* primary = FTable.IndexKeys()->LocatePrimaryKey();
    // A generated key is never primary, and no key is primary while another key already is.
    return !Generated() && (!primary || primary == &FKey);
}

bool TIndexKeyEdit::OrderPerColumn() const {
    const TSchema* schema = SchemaOf(FTable);
    // Without a schema, order per column is allowed.
    return !schema || (Constraint ? schema->FConstraintKeyOrder : schema->FIndexKeyOrder);
}

void TIndexKeyEdit::SetPrimary(bool Value, bool LoadColumns) {
    Primary = Value;
    if (Value) {
        // A primary key is always unique and a constraint, with the default index type.
        Unique = Constraint = true;
        IndexType = DefaultIndexType;
    }
    if (Value && LoadColumns) {
        Rows.clear();
        // With LoadColumns, the rows are replaced by the columns flagged as primary keys,
        // ascending and with no length.
        for (const QString& name : FTable.Columns()->GetPrimaryKeyStrings())
            Rows.push_back({name, false, QString()});
    }
}

void TIndexKeyEdit::SetUnique(bool Value) {
    Unique = Value;
    // A non-unique key cannot be a constraint.
    if (!Value) Constraint = false;
    if (Value) IndexType = DefaultIndexType;
}

void TIndexKeyEdit::SetOrder(int Row, bool Descending) {
    if (OrderPerColumn()) {
        Rows[size_t(Row)].Descending = Descending;
        return;
    }
    // Without per-column order, one direction applies to every row and is remembered in
    // FDefaultDescending.
    for (TIndexKeyRow& row : Rows)
        row.Descending = Descending;
    FDefaultDescending = Descending;
}

QStringList TIndexKeyEdit::AppendChoices() const {
    QStringList names;
    for (const QString& name : FTable.Columns()->ColumnNames())
        if (std::none_of(Rows.begin(), Rows.end(),
                         [&](const TIndexKeyRow& r) { return SameText(r.Column, name); }))
            names << name;
    return names;
}

void TIndexKeyEdit::AppendColumns(const QStringList& Names) {
    for (const QString& name : Names) {
        TIndexKeyRow row = NewRow();
        row.Column = name;
        Rows.push_back(row);
    }
}

std::optional<QString> TIndexKeyEdit::Check() const {
    if (Mask.trimmed().isEmpty()) return RequiredField;
    // Uniqueness is checked on the expanded name, not on the mask.
    const QString name = FTable.FormatText(Mask.trimmed());
    if (NameTaken(*FTable.IndexKeys(), FKey, name)) return NameExists(name);
    QSet<QString> seen;
    for (const TIndexKeyRow& row : Rows) {
        if (row.Column.trimmed().isEmpty()) return QStringLiteral("No column specified");
        // Duplicate columns are found without case, so "id" and "ID" clash.
        if (seen.contains(row.Column.toUpper()))
            return QStringLiteral("Column name already exists. Duplicate names are not allowed.");
        seen.insert(row.Column.toUpper());
    }
    for (const TIndexKeyRow& row : Rows) {
        bool isNumber = false;
        row.Length.trimmed().toInt(&isNumber);
        // A length must be blank or an integer: "10" passes, while "10a" fails.
        if (!row.Length.trimmed().isEmpty() && !isNumber) return QStringLiteral("Invalid length specifier");
    }
    return std::nullopt;
}

void TIndexKeyEdit::Store() {
    // The mask is compared before SetNameMask replaces it: an edited mask marks the name as no
    // longer system-given.
    if (Mask.trimmed() != FKey.NameMask()) FKey.FSystemNamed = false;
    FKey.SetNameMask(Mask.trimmed());
    FKey.FPrimary = Primary;
    // Primary implies unique, and a constraint needs unique or primary.
    FKey.FUnique = Unique || Primary;
    FKey.FConstraint = (Unique || Primary) && Constraint;
    // The default type, or any type where the type is disabled, is stored as empty.
    FKey.FIndexType = IndexType == DefaultIndexType || !IndexTypeEnabled() ? QString() : IndexType;
    FKey.FStorage = Storage;
    FKey.FComment = Comment;
    FKey.ClearColumns();
    for (const TIndexKeyRow& row : Rows) {
        FKey.AddColumn(row.Column.trimmed(), row.Descending);
        // The length goes to the column just added, at the last index.
        FKey.SetKeyLength(FKey.Columns().size() - 1, row.Length.trimmed());
    }
    FKey.FOptions.clear();
    for (const QString& option : Options)
        if (!option.section(u'=', 1).trimmed().isEmpty()) FKey.FOptions << option;
}

// ---------------------------------------------------------------------------------------------------
// TCheckConstraintEdit

TCheckConstraintEdit::TCheckConstraintEdit(TTableData& ATable, TCheckConstraint& ACheck)
    : FTable(ATable), FCheck(ACheck) {
    Mask = FCheck.NameMask();
    Description = FCheck.FDescription;
    Condition = FCheck.FCondition;
    Comments = FCheck.FComments;
}

std::optional<QString> TCheckConstraintEdit::Check() const {
    if (Mask.trimmed().isEmpty()) return RequiredField;
    const QString name = FTable.FormatText(Mask.trimmed());
    // The dot is rejected after expansion, so a mask expanding to a schema prefix also fails.
    if (name.contains(u'.')) return QStringLiteral("Schema prefix with \".\" not allowed.");
    if (NameTaken(*FTable.CheckConstraints(), FCheck, name)) return NameExists(name);
    if (Condition.trimmed().isEmpty()) return QStringLiteral("No check condition specified.");
    return std::nullopt;
}

void TCheckConstraintEdit::Store() {
    if (Mask.trimmed() != FCheck.NameMask()) FCheck.FSystemNamed = false;
    FCheck.SetNameMask(Mask.trimmed());
    FCheck.FDescription = Description;
    FCheck.FCondition = Condition;
    FCheck.FComments = Comments;
}

// ---------------------------------------------------------------------------------------------------
// TTriggerEdit

TTriggerEdit::TTriggerEdit(TTableData& ATable, TTrigger& ATrigger) : FTable(ATable), FTrigger(ATrigger) {
    Mask = FTrigger.NameMask();
    Description = FTrigger.FDesc;
    Code = FTrigger.FCode;
    Comments = FTrigger.FComment;
    Generate = FTrigger.FExportScript;
    AutoIncrement = FTrigger.FAI_Enabled;
    Column = FTrigger.FAI_Column;
    Sequence = FTrigger.FAI_Sequence;
    UserDefined = FTrigger.FAI_UserDefined;
}

bool TTriggerEdit::CountersUsed() const {
    const TSchema* schema = SchemaOf(FTable);
    // Counters apply only when the schema uses sequences or generators.
    return schema && (schema->FUseSequences || schema->FUseGenerators);
}

QStringList TTriggerEdit::SequenceChoices() const {
    // RemoveChoice always comes first, even without a schema or sequences.
    QStringList names{RemoveChoice};
    const TSchema* schema = SchemaOf(FTable);
    const TSequences* sequences = FTable.Designer()->Sequences();
    if (!schema || !sequences) return names;
    for (int i = 0; i < sequences->Count(); ++i) {
        const TSequence* s = sequences->Item(i);
        // Only counters of a kind that the schema uses are offered.
        if ((schema->FUseSequences && s->CounterType() == TCounterType::aitSequence) ||
            (schema->FUseGenerators && s->CounterType() == TCounterType::aitGenerator))
            names << s->GetName();
    }
    return names;
}

QStringList TTriggerEdit::ColumnChoices() const {
    return QStringList{RemoveChoice} + FTable.Columns()->ColumnNames();
}

void TTriggerEdit::SetAutoIncrement(bool Value) {
    AutoIncrement = Value;
    // Turning auto-increment on fills in the schema's trigger code only when the code is blank, so
    // code the user typed is kept.
    if (const TSchema* schema = SchemaOf(FTable); Value && schema && Code.trimmed().isEmpty())
        Code = schema->FAutoIncrementTriggerCode;
}

TSequence* TTriggerEdit::CreateCounter() {
    const TSchema* schema = SchemaOf(FTable);
    const TModel* model = FTable.Designer()->Model();
    TSequences* sequences = FTable.Designer()->Sequences();
    if (!schema || !model || !sequences) return nullptr;
    // The sequence template applies when the schema uses sequences, and the generator template
    // otherwise. Without a schema, model or sequences, nullptr is returned.
    return sequences->CreateAutoIncrement(FTable.FormatText(
        schema->FUseSequences ? model->FSequenceAutoIncNameTPL : model->FGeneratorAutoIncNameTPL));
}

void TTriggerEdit::RemoveCounter(TSequence* Counter) {
    if (TSequences* sequences = FTable.Designer()->Sequences()) sequences->Delete(Counter);
}

// Every trigger that draws from the counter keeps drawing from it under its new name.
void TTriggerEdit::CounterRenamed(const QString& OldName, const QString& NewName) {
    if (OldName == NewName) return;
    // The buffer's own choice follows the rename, compared without case.
    if (SameText(Sequence, OldName)) Sequence = NewName;
    const TObjectDataList* list = FTable.Designer()->TableDataList();
    for (int i = 0; list && i < list->Count(); ++i)
        static_cast<TTableData*>(list->Item(i))->UpdateAutoIncrement(OldName, NewName);
    // Without a table list, only this table is updated.
    if (!list) FTable.UpdateAutoIncrement(OldName, NewName);
}

std::optional<QString> TTriggerEdit::Check() const {
    if (Mask.trimmed().isEmpty()) return RequiredField;
    const QString name = FTable.FormatText(Mask.trimmed());
    if (NameTaken(*FTable.Triggers(), FTrigger, name)) return NameExists(name);
    return std::nullopt;
}

void TTriggerEdit::Store() {
    FTrigger.SetNameMask(Mask.trimmed());
    FTrigger.FDesc = Description;
    FTrigger.FCode = Code;
    // The auto-increment fields are cleared first, so turning the flag off leaves no column,
    // sequence or user-defined state behind.
    FTrigger.FAI_Column.clear();
    FTrigger.FAI_Sequence.clear();
    FTrigger.FAI_UserDefined = false;
    FTrigger.FAI_Enabled = AutoIncrement;
    if (AutoIncrement) {
        // RemoveChoice is stored as empty.
        FTrigger.FAI_Column = Column == RemoveChoice ? QString() : Column;
        FTrigger.FAI_Sequence = Sequence == RemoveChoice ? QString() : Sequence;
        FTrigger.FAI_UserDefined = UserDefined;
    }
    FTrigger.FComment = Comments;
    FTrigger.FExportScript = Generate;
}
