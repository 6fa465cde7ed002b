/*
 * Implements the model data of a table: its names and macro values, column renames and removals
 * carried into index keys, triggers, check constraints and the two create scripts, and the
 * foreign-key state that Update recomputes from the relationships whose child is the table.
 * Everything outside the table comes through the designer: schema, model options, sequences, and
 * the relationship list, searched by the table identifier. Renames work in layers:
 * RenameColumnInTable changes the table's own references, RenameColumn adds the relationships, and
 * RenameColumns routes several renames through interim names. Table variables are NAME=VALUE
 * strings edited by a log of coded lines.
 */
#include "DbTable.h"

#include "DbRelation.h"
#include "Domain.h"
#include "Model.h"
#include "Sequence.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <algorithm>
#include <typeinfo>

namespace {

const QString kPrimaryKey = QStringLiteral("PRIMARY KEY");

// The text before the first '=' of a NAME=VALUE entry, or the whole entry when it has no '='.
QString VariableName(const QString& Entry) {
    const qsizetype eq = Entry.indexOf(u'=');
    return eq < 0 ? Entry : Entry.left(eq);
}

} // namespace

TTableData::TTableData(TInterfaceControl* ADesigner)
    : FDesigner(ADesigner), FColumns(std::make_unique<TColumns>(*this)),
      FIndexKeys(std::make_unique<TIndexKeys>(*this)), FTriggers(std::make_unique<TTriggers>(*this)),
      FCheckConstraints(std::make_unique<TCheckConstraints>(*this)) {
    FName = QStringLiteral("TABLE");
    // Every new table starts with a primary key constraint, which may have no columns.
    FIndexKeys->CreatePrimaryKeyConstraint();
}

TTableData::~TTableData() = default;

// ---------------------------------------------------------------------------------------------------
// Names

void TTableData::SetName(const QString& Value) {
    // The comparison is exact, so a change of case alone still counts as a change and reaches
    // ParentNameChanged.
    if (Value == FName) return;
    FName = Value;
    ParentNameChanged();
}

void TTableData::ParentNameChanged() {
    FIndexKeys->ParentNameChanged();
    FCheckConstraints->ParentNameChanged();
    FTriggers->ParentNameChanged();
}

QString TTableData::FormatText(const QString& Source) const {
    // Source is trimmed at its end before the table-name mask is expanded with this table's name.
    return ExpandTableNameMask(TrimTrailing(Source), FName);
}

QString TTableData::FormatScriptText(const QString& Script) const {
    const TSchema* schema = FDesigner->Schema();
    // Without a schema the script is only trimmed, with no table, column or quoting substitution.
    if (!schema) return Script.trimmed();
    return FormatScript(Script, *schema, FName, FColumns->ColumnNames(), FDesigner->QuoteNames());
}

QString TTableData::GetValue(const QString& Tag) const {
    if (Tag == u"TABLE_NAME") {
        const TSchema* schema = FDesigner->Schema();
        return schema ? schema->FormatName(FName, FDesigner->QuoteNames()) : FName;
    }
    if (Tag == u"U_TABLE_SP") return SchemaName();
    if (Tag == u"U_TABLE_NP") return ObjectName();
    // Only these three tags are known; any other tag throws.
    throw EntivaError(QStringLiteral("Invalid tag in TableData.GetValue"));
}

void TTableData::VisitUniqueNames(const TNameVisitor& Visit) const {
    // The table name comes first, then the unique names of index keys, triggers and check
    // constraints, in that order.
    Visit(FName);
    const auto visit = [&](const TTableCollection& items) {
        for (int i = 0; i < items.Count(); ++i)
            Visit(items.Item(i)->UniqueName());
    };
    visit(*FIndexKeys);
    visit(*FTriggers);
    visit(*FCheckConstraints);
}

// ---------------------------------------------------------------------------------------------------
// Columns

bool TTableData::RenameColumn(const QString& OldName, const QString& NewName) {
    TColumn* column = FColumns->ColumnByName(OldName);
    // Fails without change when OldName matches no column, NewName is blank, or the column
    // collection's CheckName rejects it.
    if (!column || NewName.trimmed().isEmpty() || !FColumns->CheckName(*column, NewName)) return false;
    const QString oldName = column->GetName();
    RenameColumnInTable(*column, NewName);
    // A relationship from the table to itself is both a parent and a child relationship; merging
    // the two lists without duplicates renames its columns only once.
    std::vector<TRelationshipData*> relations = GetPrimaryKeyRelations();
    for (TRelationshipData* r : GetForeignKeyConstraints())
        if (std::find(relations.begin(), relations.end(), r) == relations.end()) relations.push_back(r);
    for (TRelationshipData* r : relations)
        r->RenameColumn(*this, oldName, NewName);
    return true;
}

void TTableData::RenameColumns(const std::vector<std::pair<QString, QString>>& Renames) {
    if (Renames.size() == 1) {
        RenameColumn(Renames.front().first, Renames.front().second);
        return;
    }
    // Interim names let the renames overlap: swapping A and B goes A to ~A, B to ~B, then ~A to B
    // and ~B to A, so no step meets a name still in use.
    std::vector<std::pair<QString, QString>> interim; // interim name, new name
    for (const auto& [oldName, newName] : Renames) {
        const QString temp = FColumns->GenerateName(QStringLiteral("~") + oldName, 0);
        // A pair whose first step fails is left out of the second pass.
        if (RenameColumn(oldName, temp)) interim.emplace_back(temp, newName);
    }
    for (size_t i = 0; i < interim.size(); ++i)
        if (!RenameColumn(interim[i].first, interim[i].second))
            RenameColumn(interim[i].first, Renames[i].first);
}

void TTableData::RenameColumnInTable(TColumn& Column, const QString& NewName) {
    const QString oldName = Column.GetName();
    Column.SetName(NewName);
    // Only references inside this table change here; RenameColumn carries the rename into the
    // relationships.
    FIndexKeys->RenameColumn(oldName, NewName);
    FTriggers->RenameColumn(oldName, NewName);
    FCheckConstraints->RenameColumn(oldName, NewName);
    FScriptBeforeCreate = RenameColumnRef(FScriptBeforeCreate, oldName, NewName);
    FScriptAfterCreate = RenameColumnRef(FScriptAfterCreate, oldName, NewName);
}

void TTableData::RemoveColumn(const TColumn& Column) {
    // A column of another table is ignored. Only references to the name are dropped here; the
    // column itself stays in the collection.
    if (FColumns->IndexOf(&Column) < 0) return;
    const QString name = Column.GetName();
    FIndexKeys->RemoveColumn(name);
    FTriggers->RemoveColumn(name);
    FCheckConstraints->RemoveColumn(name);
    FScriptBeforeCreate = RemoveColumnRef(FScriptBeforeCreate, name);
    FScriptAfterCreate = RemoveColumnRef(FScriptAfterCreate, name);
}

bool TTableData::ColumnUsed(const QString& Name) const {
    // A column counts as used when any index key, check constraint, trigger or either create
    // script names it.
    return FIndexKeys->ContainsColumn(Name) || FCheckConstraints->ContainsColumn(Name) ||
           FTriggers->ContainsColumn(Name) || ContainsColumnRef(FScriptBeforeCreate, Name) ||
           ContainsColumnRef(FScriptAfterCreate, Name);
}

void TTableData::SyncPrimaryKey(const TTableData& Source) {
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumn* column = FColumns->Item(i);
        const TColumn* other = Source.Columns()->ColumnByName(column->GetName());
        // A column is primary key only where Source has a primary-key column of the same name;
        // columns without a counterpart lose the flag.
        column->SetPrimaryKey(other && other->PrimaryKey());
    }
    TIndexKey* key = FIndexKeys->LocatePrimaryKey();
    const TIndexKey* sourceKey = Source.IndexKeys()->LocatePrimaryKey();
    // When Source has no primary key constraint, this table's constraint stays in place with its
    // columns cleared.
    if (!sourceKey) {
        if (key) key->ClearColumns();
        return;
    }
    if (!key) key = FIndexKeys->CreatePrimaryKeyConstraint();
    key->Assign(*sourceKey); // the mask comes along and is expanded against this table
}

// ---------------------------------------------------------------------------------------------------
// Relationships

QStringList TTableData::GetParentKeyNames() const {
    // The list opens with two fixed entries, the undefined choice and PRIMARY KEY, followed by
    // every unique key that is not the primary one.
    QStringList names{QStringLiteral("-- UNDEFINED --"), kPrimaryKey};
    for (int i = 0; i < FIndexKeys->Count(); ++i) {
        const TIndexKey* key = FIndexKeys->Item(i);
        if (key->FUnique && !key->FPrimary) names << key->GetName();
    }
    return names;
}

QStringList TTableData::GetParentKeyColumns(const QString& KeyName) const {
    // Any name but PRIMARY KEY is looked up as a key; an unknown name gives an empty list.
    if (KeyName != kPrimaryKey) {
        const TIndexKey* key = FIndexKeys->LocateKey(KeyName);
        return key ? key->Columns() : QStringList();
    }
    const TIndexKey* key = FIndexKeys->LocatePrimaryKey();
    // A primary key constraint without columns falls back to the columns flagged as primary key.
    if (key && !key->Columns().isEmpty()) return key->Columns();
    return FColumns->GetPrimaryKeyStrings();
}

namespace {

// A designer's own list keeps the relationships by table; any other list is scanned.
std::vector<TRelationshipData*> Relations(const TInterfaceControl& Designer, bool Parent,
                                          std::int64_t TableID) {
    const TObjectDataList* data = Designer.RelationshipDataList();
    // The designer's relationship list keeps per-table indexes; any other list is scanned, and no
    // list at all gives an empty result.
    if (const auto* relations = dynamic_cast<const TRelationshipDataList*>(data))
        return Parent ? relations->OfParent(TableID) : relations->OfChild(TableID);
    std::vector<TRelationshipData*> list;
    for (int i = 0; data && i < data->Count(); ++i)
        if (auto* r = dynamic_cast<TRelationshipData*>(data->Item(i));
            r && (Parent ? r->SourceID() : r->TargetID()) == TableID)
            list.push_back(r);
    return list;
}

} // namespace

std::vector<TRelationshipData*> TTableData::GetPrimaryKeyRelations() const {
    return Relations(*FDesigner, true, FID);
}

std::vector<TRelationshipData*> TTableData::GetForeignKeyConstraints() const {
    return Relations(*FDesigner, false, FID);
}

void TTableData::Update() {
    FColumns->UpdateDomainName();
    // The former foreign-key columns are taken before ResetKeyState, so the cleanup below can
    // compare each column's old and new state.
    const std::vector<TColumn*> formerKeys = FColumns->GetForeignKeys();
    const std::vector<TRelationshipData*> relations = GetForeignKeyConstraints();
    FColumns->ResetKeyState();
    for (const TRelationshipData* r : relations) {
        for (const QString& name : r->TargetColumns()) {
            TColumn* column = FColumns->ColumnByName(name);
            if (!column) continue;
            // FForeignKeyCnt counts the relationships that target the column; a column named by
            // two relationships reaches 2.
            ++column->FForeignKeyCnt;
            // A mandatory parent makes each target column required; nothing here clears that flag
            // again.
            if (r->FParentMandatory) column->SetRequired(true);
        }
    }
    FIndexKeys->SynchronizeRelationships(relations);
    const TModel* model = FDesigner->Model();
    // Without a model, or with automatic deletion off, columns that lost their foreign key stay.
    if (!model || !model->FAutoDeleteFK) return;
    // A former foreign-key column is deleted only when no relationship, primary key or table
    // object still uses it.
    for (TColumn* column : formerKeys)
        if (!column->ForeignKey() && !column->PrimaryKey() && !ColumnUsed(column->GetName()))
            FColumns->Delete(column);
}

// ---------------------------------------------------------------------------------------------------
// Domains and sequences

bool TTableData::ContainsDomain(const TDomain& ADomain) const {
    for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->Item(i)->Domain() == &ADomain) return true;
    return false;
}

void TTableData::GetDomainColumns(const QString& Name,
                                  std::vector<std::pair<QString, TTableData*>>& Strings) {
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TColumn* column = FColumns->Item(i);
        // Entries are appended as TABLE.COLUMN together with this table, and Strings is never
        // cleared, so calls over several tables collect into one list.
        if (column->Domain() && SameText(column->Domain()->GetName(), Name))
            Strings.emplace_back(FName + u'.' + column->GetName(), this);
    }
}

void TTableData::CountSequenceUsage(const QString& ASequenceName, int& Count) const {
    // Count is only incremented, so one counter can sum over several tables.
    for (int i = 0; i < FTriggers->Count(); ++i)
        if (SameText(FTriggers->Item(i)->FAI_Sequence, ASequenceName)) ++Count;
}

void TTableData::UpdateAutoIncrement(const QString& OldName, const QString& NewName) {
    for (int i = 0; i < FTriggers->Count(); ++i)
        if (SameText(FTriggers->Item(i)->FAI_Sequence, OldName)) FTriggers->Item(i)->FAI_Sequence = NewName;
}

TTrigger* TTableData::CreateAutoIncrementTrigger(const QString& ColumnName) {
    // An existing auto-increment trigger of the column is returned unchanged, so a second call
    // creates no second sequence.
    if (TTrigger* existing = FTriggers->GetAutoIncrementTrigger(ColumnName)) return existing;
    const TSchema* schema = FDesigner->Schema();
    const TModel* model = FDesigner->Model();
    TSequences* sequences = FDesigner->Sequences();
    // nullptr when the designer has no schema, model or sequence list, or when the sequence cannot
    // be created.
    if (!schema || !model || !sequences) return nullptr;
    // The schema chooses between the sequence and the generator name template; either is expanded
    // with this table's name.
    const QString counterName =
        FormatText(schema->FUseSequences ? model->FSequenceAutoIncNameTPL : model->FGeneratorAutoIncNameTPL);
    TSequence* counter = sequences->CreateAutoIncrement(counterName);
    if (!counter) return nullptr;
    TTrigger* trigger = FTriggers->CreateAutoIncrementTrigger();
    trigger->FAI_Enabled = true;
    trigger->FAI_Column = ColumnName;
    trigger->FAI_Sequence = counter->GetName();
    trigger->FAI_UserDefined = false;
    trigger->FCode = schema->FAutoIncrementTriggerCode;
    return trigger;
}

// ---------------------------------------------------------------------------------------------------
// Variables

std::optional<QString> TTableData::GetVariable(const QString& Tag) const {
    for (const QString& entry : FVariables)
        if (SameText(VariableName(entry), Tag)) return entry.mid(VariableName(entry).size() + 1);
    return std::nullopt;
}

void TTableData::ListVariables(QStringList& Strings) const {
    Strings << FVariables;
}

void TTableData::UpdateVariables(const QStringList& VarLog) {
    for (const QString& line : VarLog) {
        // Each log line is a two-character code followed by NAME or NAME=ARGUMENT; unknown codes
        // are ignored.
        const QString code = line.left(2);
        const QString rest = line.mid(2);
        const QString name = VariableName(rest);
        const QString argument = rest.mid(name.size() + 1);
        const bool exists = GetVariable(name).has_value();
        if (code == u"01") {
            // Code 01 adds NAME= only when the name is absent.
            if (!exists) FVariables << name + u'=';
        } else if (code == u"02") {
            // Code 02 renames and keeps the value: 02OLD=NEW turns OLD=5 into NEW=5.
            for (QString& entry : FVariables)
                if (SameText(VariableName(entry), name))
                    entry = argument + u'=' + entry.mid(VariableName(entry).size() + 1);
        } else if (code == u"03") {
            // Code 03 removes every entry of the name.
            FVariables.removeIf([&](const QString& entry) { return SameText(VariableName(entry), name); });
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Persistence

void TTableData::ReadXML(const TXMLNode& Node, bool ReadID) {
    TObjectData::ReadXML(Node, ReadID);
    FColumns->ReadXML(Node);
    FIndexKeys->ReadXML(Node);
    FCheckConstraints->ReadXML(Node);
    FTriggers->ReadXML(Node);
    // Variables change only when the element is present, and empty text gives no variables; the
    // scripts and storage below keep their current values when absent.
    if (const TXMLNode* variables = Node.Find(u"VARIABLES")) {
        const QString text = variables->Value();
        FVariables = text.isEmpty() ? QStringList() : SplitDelimited(text, u';');
    }
    FStorage = Node.ReadString(u"STORAGE", FStorage);
    FScriptBeforeCreate = Node.ReadString(u"BC_SCRIPT", FScriptBeforeCreate);
    FScriptAfterCreate = Node.ReadString(u"AC_SCRIPT", FScriptAfterCreate);
}

void TTableData::WriteXML(TXMLNode& Node) const {
    TXMLNode& node = *Node.AddChild(XMLTag);
    TObjectData::WriteXML(node);
    FColumns->WriteXML(node);
    FIndexKeys->WriteXML(node);
    FCheckConstraints->WriteXML(node);
    FTriggers->WriteXML(node);
    node.WriteString(QStringLiteral("BC_SCRIPT"), FScriptBeforeCreate);
    node.WriteString(QStringLiteral("AC_SCRIPT"), FScriptAfterCreate);
    node.WriteString(QStringLiteral("STORAGE"), FStorage);
    // A list of one empty entry is written as a quoted empty string, because empty text reads back
    // as no variables at all.
    const bool oneEmpty = FVariables.size() == 1 && FVariables.front().isEmpty();
    node.WriteString(QStringLiteral("VARIABLES"),
                     oneEmpty ? QStringLiteral("\"\"") : JoinDelimited(FVariables, u';'));
}
