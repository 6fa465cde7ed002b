#include "DbRelation.h"

#include "DDL.h"
#include "DbTable.h"
#include "InterfaceObject.h"
#include "Model.h"
#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/UnitConfig.h"
#include "foundation/XMLFields.h"

#include <QLocale>
#include <algorithm>

namespace {

using TField = TXMLField<TRelationshipData>;
constexpr TXMLFieldKind kPlain = TXMLFieldKind::Plain;

// The plain elements before and after the two column lists, in file order.
const TField kHead[] = {
    {"CAPTION", &TRelationshipData::FCaptionText, QStringLiteral("%REL_NAME%")},
    {"PARENTKEY", &TRelationshipData::FParentKey, TRelationshipData::PrimaryKeyName},
    {"PARENTMANDATORY", &TRelationshipData::FParentMandatory, true},
};
const TField kTail[] = {
    {"FKAUTOINDEX", &TRelationshipData::FFKAutoIndex, false},
    {"CARDINALITY", &TRelationshipData::FCardinality, TCardinality::ZeroOrMore},
    {"PARENTROLE", &TRelationshipData::FParentRole, QString()},
    {"CHILDROLE", &TRelationshipData::FChildRole, QString()},
    {"UPDATERULE", &TRelationshipData::FUpdateRule, QString(), kPlain, TXMLMissing::TakeDefault},
    {"DELETERULE", &TRelationshipData::FDeleteRule, QString(), kPlain, TXMLMissing::TakeDefault},
};

int IndexOfText(const QStringList& List, const QString& Name) {
    for (int i = 0; i < List.size(); ++i)
        if (SameText(List[i], Name)) return i;
    return -1;
}

// SOURCE and TARGET of relationship masks are the tables' names without schema.
QString ExpandTableMacros(const QString& Mask, const TTableData& Source, const TTableData& Target) {
    return ExpandNameMask(ExpandNameMask(Mask, QStringLiteral("SOURCE"), Source.ObjectName()),
                          QStringLiteral("TARGET"), Target.ObjectName());
}

// The default "%SOURCE%_%COLUMN_NAME%" names a migrated ID after its table (CUSTOMER_ID); a parent
// column that carries its table's name already (CUSTOMER_ID of CUSTOMER) keeps its own name.
QString ForeignKeyColumnMask(const QString& Mask, const TTableData& Parent, const TColumn& ParentColumn) {
    static const QString prefixed = QStringLiteral("%SOURCE%_%COLUMN_NAME%");
    if (!Mask.contains(prefixed, Qt::CaseInsensitive) ||
        !ParentColumn.GetName().startsWith(Parent.ObjectName() + u'_', Qt::CaseInsensitive))
        return Mask;
    return QString(Mask).replace(prefixed, QStringLiteral("%COLUMN_NAME%"), Qt::CaseInsensitive);
}

std::int64_t ReadID(const TXMLNode& Node, QStringView Tag) {
    bool ok = false;
    const qint64 id = QLocale::c().toLongLong(Node.ReadString(Tag, QString()), &ok);
    return ok ? id : 0;
}

} // namespace

TRelationshipData::TRelationshipData(TInterfaceControl* ADesigner) : FDesigner(ADesigner) {
    FName = QStringLiteral("RELATIONSHIP");
    ResetFields<TRelationshipData>(*this, kHead);
    ResetFields<TRelationshipData>(*this, kTail);
}

void TRelationshipData::SetSourceID(std::int64_t Value) {
    FSourceID = Value;
    EndsChanged();
}

void TRelationshipData::SetTargetID(std::int64_t Value) {
    FTargetID = Value;
    EndsChanged();
}

void TRelationshipData::EndsChanged() const {
    if (auto* list = dynamic_cast<TRelationshipDataList*>(Owner())) list->EndsChanged();
}

TTableData* TRelationshipData::LocateTable(std::int64_t ID) const {
    const TObjectDataList* tables = FDesigner ? FDesigner->TableDataList() : nullptr;
    return tables ? dynamic_cast<TTableData*>(tables->Locate(ID)) : nullptr;
}

TTableData* TRelationshipData::SourceTable() const {
    return LocateTable(FSourceID);
}

TTableData* TRelationshipData::TargetTable() const {
    return LocateTable(FTargetID);
}

// ---------------------------------------------------------------------------------------------------
// Column pairs

void TRelationshipData::AddKey(const QString& PKColumn, const QString& FKColumn) {
    FSourceColumns << PKColumn;
    FTargetColumns << FKColumn;
}

void TRelationshipData::SetTargetColumn(int Index, const QString& FKColumn) {
    if (Index >= 0 && Index < FTargetColumns.size()) FTargetColumns[Index] = FKColumn;
}

void TRelationshipData::ClearKeys() {
    FSourceColumns.clear();
    FTargetColumns.clear();
}

void TRelationshipData::GetKey(int Index, QString& PKColumn, QString& FKColumn) const {
    const TTableData* parent = SourceTable();
    const TTableData* child = TargetTable();
    PKColumn = (parent ? parent->Name() : QString()) + u'.' + FSourceColumns[Index];
    FKColumn = (child ? child->Name() : QString()) + u'.' + FTargetColumns[Index];
}

bool TRelationshipData::KeyExists(const QString& PKColumn, const QString& FKColumn) const {
    for (int i = 0; i < KeyCount(); ++i) {
        QString pk, fk;
        GetKey(i, pk, fk);
        if (SameText(pk, PKColumn) && SameText(fk, FKColumn)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Names

void TRelationshipData::MaskName(const TTableData& Source, const TTableData& Target) {
    const TModel* model = FDesigner ? FDesigner->Model() : nullptr;
    const QString mask = model ? model->FFKConstraintNameTPL : QStringLiteral("FK_%TARGET%_%SOURCE%");
    if (!mask.contains(u'%')) return;
    const QString name = ExpandTableMacros(mask, Source, Target);
    if (!name.trimmed().isEmpty()) FName = name;
}

// Making the new name unique among the page's objects is the page's business.
void TRelationshipData::RegenerateName() {
    const TModel* model = FDesigner ? FDesigner->Model() : nullptr;
    const TTableData* parent = SourceTable();
    const TTableData* child = TargetTable();
    if (!model || !model->FRegenerateNameFK || !parent || !child) return;
    const QString oldName = FName;
    MaskName(*parent, *child);
    if (FCaptionText == oldName) FCaptionText = FName;
}

QString TRelationshipData::CheckName() const {
    const TTableData* child = TargetTable();
    const QString schema = child ? child->SchemaName() : QString();
    return schema.isEmpty() ? FName : schema + u'.' + FName;
}

void TRelationshipData::RenameParentKey(const QString& OldName, const QString& NewName) {
    if (SameText(FParentKey, OldName)) FParentKey = NewName;
}

void TRelationshipData::RenameColumn(const TTableData& Table, const QString& OldName,
                                     const QString& NewName) {
    RenameColumns(Table, {{OldName, NewName}});
}

void TRelationshipData::RenameColumns(const TTableData& Table,
                                      const std::vector<std::pair<QString, QString>>& Renames) {
    // The entry positions are found before any entry changes.
    const auto renameIn = [&](QStringList& List) {
        std::vector<std::pair<int, size_t>> hits; // entry, rename
        for (size_t r = 0; r < Renames.size(); ++r)
            if (const int at = IndexOfText(List, Renames[r].first); at >= 0) hits.emplace_back(at, r);
        for (const auto& [at, r] : hits)
            List[at] = Renames[r].second;
        return hits;
    };
    std::vector<std::pair<QString, QString>> childRenames;
    if (Table.ID() == FSourceID) {
        const QStringList targets = FTargetColumns;
        const TModel* model = FDesigner ? FDesigner->Model() : nullptr;
        for (const auto& [at, r] : renameIn(FSourceColumns))
            if (model && model->FCascadeRenameFK && FSourceID != FTargetID &&
                SameText(targets[at], Renames[r].first))
                childRenames.push_back(Renames[r]);
    }
    if (Table.ID() == FTargetID) renameIn(FTargetColumns);
    if (TTableData* child = TargetTable(); child && !childRenames.empty())
        child->RenameColumns(childRenames); // renames our child entries through the child
}

void TRelationshipData::GenerateDDL(TDDL& Target) const {
    Target.Clear();
    const TSchema* schema = FDesigner->Schema();
    if (!schema) return;
    const TGenerateRun* run = FDesigner->GenerateRun();
    const bool separate =
        !FDesigner->GenerateOptions().TableFKConstraints || (run && run->SeparateForeignKeys.contains(this));
    if (separate) {
        Target.CreateDDL =
            FinishStatement(ParseDDL(schema->GetScriptTag(QStringLiteral("CREATE_FOREIGNKEY")), false));
        if (!FComment.trimmed().isEmpty())
            Target.CommentDDL =
                FinishStatement(ParseDDL(schema->GetScriptTag(QStringLiteral("COMMENT_FOREIGNKEY")), false));
    }
    Target.DropDDL =
        FinishStatement(ParseDDL(schema->GetScriptTag(QStringLiteral("DROP_FOREIGNKEY")), false));
}

bool TRelationshipData::GenerateDB() const {
    const TInterfaceObject* first = nullptr;
    for (const TInterfaceObject* client : Clients()) {
        if (client->OnMainPage()) return client->GenerateFlag();
        if (!first) first = client;
    }
    return first ? first->GenerateFlag() : true;
}

QString TRelationshipData::RefIntAbbreviation(const QString& Action) {
    const QString action = Action.trimmed();
    if (SameText(action, u"RESTRICT")) return QStringLiteral("R");
    if (SameText(action, u"CASCADE")) return QStringLiteral("C");
    if (SameText(action, u"SET NULL")) return QStringLiteral("N");
    if (SameText(action, u"SET DEFAULT")) return QStringLiteral("D");
    return QStringLiteral("-");
}

// ---------------------------------------------------------------------------------------------------
// Propagation

void TRelationshipData::UpdateParentKey() {
    const TTableData* parent = SourceTable();
    const TIndexKey* primary = parent ? parent->IndexKeys()->LocatePrimaryKey() : nullptr;
    if (primary && SameText(FParentKey, primary->GetName())) FParentKey = PrimaryKeyName;
}

// Only columns the child has can tell: a key whose child columns are still to be made keeps the flag
// it has (otherwise the flag would change at every load of such a file).
void TRelationshipData::UpdateMandatoryFlag() {
    const TTableData* child = TargetTable();
    if (!child || KeyCount() == 0) return;
    // Only the columns that exist say it: a pair whose child column is missing (its parent column
    // is gone, say) must not turn the flag off, or every load would clear it on the others.
    QStringList existing;
    for (const QString& name : FTargetColumns)
        if (child->Columns()->ColumnByName(name)) existing << name;
    if (!existing.isEmpty()) FParentMandatory = child->Columns()->GetMandatoryFlag(existing);
}

void TRelationshipData::ApplyMandatoryFlag() {
    if (TTableData* child = TargetTable()) child->Columns()->SetMandatory(FTargetColumns, FParentMandatory);
}

void TRelationshipData::Update() {
    if (const TTableData* child = TargetTable())
        FIdentifying = child->Columns()->GetIdentifyingFlag(FTargetColumns);
}

void TRelationshipData::SynchronizeParentKey() {
    TTableData* parent = SourceTable();
    TTableData* child = TargetTable();
    if (!parent || !child) return;
    if (!FParentKey.isEmpty() && FParentKey != PrimaryKeyName) {
        const auto* key = static_cast<const TIndexKey*>(parent->IndexKeys()->LocateName(FParentKey));
        if (!key || !key->FUnique) {
            FParentKey.clear();
            ClearKeys();
            return;
        }
        if (key->FPrimary) FParentKey = PrimaryKeyName;
    }
    const QStringList keyColumns =
        FParentKey.isEmpty() ? QStringList() : parent->GetParentKeyColumns(FParentKey);
    for (int i = KeyCount() - 1; i >= 0; --i) {
        if (IndexOfText(keyColumns, FSourceColumns[i]) >= 0) continue;
        FSourceColumns.removeAt(i);
        FTargetColumns.removeAt(i);
    }
    for (const QString& column : keyColumns)
        if (IndexOfText(FSourceColumns, column) < 0) AddKey(column, QString());
    QStringList sources, targets;
    for (const QString& column : keyColumns) {
        const int at = IndexOfText(FSourceColumns, column);
        if (at < 0 || IndexOfText(sources, FSourceColumns[at]) >= 0) continue;
        sources << FSourceColumns[at];
        targets << FTargetColumns[at];
    }
    FSourceColumns = sources;
    FTargetColumns = targets;
    const TModel* model = FDesigner ? FDesigner->Model() : nullptr;
    if (model && model->FAutoCreateFK) CreateForeignKeyColumns(*parent, *child);
}

// Child columns are matched by name ignoring case, as every name of the model is: a pair whose child
// column differs from an existing column only in case must not get a second column.
void TRelationshipData::CreateForeignKeyColumns(TTableData& Parent, TTableData& Child) {
    const TModel& model = *FDesigner->Model();
    bool keyChanged = false;
    for (int i = 0; i < KeyCount(); ++i) {
        const QString childName = FTargetColumns[i].trimmed();
        const TColumn* parentColumn = Parent.Columns()->ColumnByName(FSourceColumns[i]);
        if (Child.Columns()->ColumnByName(childName) || !parentColumn) continue;
        const QString mask = !childName.isEmpty()
                                 ? childName
                                 : ExpandTableMacros(ForeignKeyColumnMask(model.FFKConstraintKeyNameTPL,
                                                                          Parent, *parentColumn),
                                                     Parent, Child);
        TColumn* column = Child.Columns()->CreateForeignKey(*parentColumn, mask, model.FConvertDomainFK,
                                                            model.FReuseExistingFK);
        // A relationship of a table to itself never puts its columns into the key they refer to: the
        // key would grow by a column on every synchronisation (every load) without end.
        if (FIdentifying && &Parent != &Child && !column->PrimaryKey()) {
            column->SetPrimaryKey(true);
            keyChanged = true;
        }
        column->SetRequired(FParentMandatory);
        FTargetColumns[i] = column->GetName();
    }
    // A column that joined the child's primary key joins the key constraint too.
    if (keyChanged) Child.UpdatePrimaryKeyConstraint();
    Child.Columns()->OrderPrimaryKeys();
}

// ---------------------------------------------------------------------------------------------------
// Script values

QString TRelationshipData::QuotedColumns(const QStringList& Columns) const {
    const TSchema* schema = FDesigner ? FDesigner->Schema() : nullptr;
    return schema ? schema->NameQuoteStrings(Columns, FDesigner->QuoteNames()) : Columns.join(u", ");
}

QString TRelationshipData::ScriptValue(const QString& Tag) const {
    const TSchema* schema = FDesigner ? FDesigner->Schema() : nullptr;
    const bool quote = FDesigner ? FDesigner->QuoteNames() : true;
    const auto formatted = [&](const QString& name) {
        return schema ? schema->FormatName(name, quote) : name;
    };
    const TTableData* parent = SourceTable();
    const TTableData* child = TargetTable();
    if (Tag == u"CONSTRAINT_NAME") return formatted(FName);
    if (Tag == u"PKTABLE_NAME") return parent ? formatted(parent->Name()) : QString();
    if (Tag == u"PKTABLE_COLUMNS") return QuotedColumns(FSourceColumns);
    if (Tag == u"FKTABLE_NAME") return child ? formatted(child->Name()) : QString();
    if (Tag == u"FKTABLE_COLUMNS") return QuotedColumns(FTargetColumns);
    if (Tag == u"UPDATE_RULE" || Tag == u"DELETE_RULE") {
        const QString& rule = Tag == u"UPDATE_RULE" ? FUpdateRule : FDeleteRule;
        const TSchema* schema = FDesigner ? FDesigner->Schema() : nullptr;
        if (rule.isEmpty() && schema && FDesigner->DesignerState().testFlag(TDesignerState::dsComparing))
            return schema->FRefIntDefault;
        return rule;
    }
    if (Tag == u"COMMENTS") return TrimTrailing(FComment);
    return TObjectData::ScriptValue(Tag);
}

// ---------------------------------------------------------------------------------------------------
// Persistence

// The two column lists are brought to equal length whatever the file holds: every pair is read by
// index from both. A missing child entry is one still to be generated; a child entry without a
// parent column pairs with nothing and is dropped, and so is a pair whose parent entry is blank (a
// list written as "A,B," reads an empty last entry): the mandatory flag is derived from the child
// columns on load, before the parent key prunes the pairs, and a stray pair would turn it off.
void TRelationshipData::ReadXML(const TXMLNode& Node, bool ReadID) {
    TObjectData::ReadXML(Node, ReadID);
    FSourceID = ::ReadID(Node, u"SOURCEID");
    FTargetID = ::ReadID(Node, u"TARGETID");
    EndsChanged();
    ReadFields<TRelationshipData>(*this, Node, kHead);
    FSourceColumns = FromCommaText(Node.ReadString(u"COLUMNS1", QString()));
    FTargetColumns = FromCommaText(Node.ReadString(u"COLUMNS2", QString()));
    ReadFields<TRelationshipData>(*this, Node, kTail);
    FSystemNamed = Node.ReadBoolean(u"SYSTEMNAME", false);
    while (FTargetColumns.size() < FSourceColumns.size())
        FTargetColumns << QString();
    FTargetColumns.resize(FSourceColumns.size());
    for (int i = KeyCount() - 1; i >= 0; --i)
        if (FSourceColumns[i].trimmed().isEmpty()) {
            FSourceColumns.removeAt(i);
            FTargetColumns.removeAt(i);
        }
}

void TRelationshipData::WriteXML(TXMLNode& Node) const {
    TXMLNode& node = *Node.AddChild(XMLTag);
    TObjectData::WriteXML(node);
    node.WriteString(QStringLiteral("SOURCEID"), QString::number(FSourceID));
    node.WriteString(QStringLiteral("TARGETID"), QString::number(FTargetID));
    WriteFields<TRelationshipData>(*this, node, kHead);
    node.WriteString(QStringLiteral("COLUMNS1"), ToCommaText(FSourceColumns));
    node.WriteString(QStringLiteral("COLUMNS2"), ToCommaText(FTargetColumns));
    WriteFields<TRelationshipData>(*this, node, kTail);
    if (FSystemNamed) node.WriteBoolean(QStringLiteral("SYSTEMNAME"), true);
}

// ---------------------------------------------------------------------------------------------------
// TRelationshipDataList

TRelationshipDataList::TRelationshipDataList(TInterfaceControl* ADesigner)
    : TObjectDataList(ADesigner, NewObjectData<TRelationshipData>) {}

namespace {

constexpr int kScansBeforeIndex = 8;

// The exact type is checked first, as the full cast costs more than the rest of a scan's step.
TRelationshipData* AsRelationship(TObjectData* Data) {
    if (typeid(*Data) == typeid(TRelationshipData)) return static_cast<TRelationshipData*>(Data);
    return dynamic_cast<TRelationshipData*>(Data);
}

} // namespace

std::vector<TRelationshipData*> TRelationshipDataList::Of(std::int64_t TableID, bool Parent) const {
    if (FIndexedAt != Changes()) {
        // Code that changes the list or an end between look-ups keeps the cost of a plain scan.
        if (FScannedAt != Changes()) {
            FScannedAt = Changes();
            FScans = 0;
        }
        if (++FScans <= kScansBeforeIndex) {
            std::vector<TRelationshipData*> list;
            for (int i = 0; i < Count(); ++i)
                if (auto* r = AsRelationship(Item(i));
                    r && (Parent ? r->SourceID() : r->TargetID()) == TableID)
                    list.push_back(r);
            return list;
        }
        FByParent.clear();
        FByChild.clear();
        for (int i = 0; i < Count(); ++i)
            if (auto* r = AsRelationship(Item(i))) {
                FByParent[r->SourceID()].push_back(r);
                FByChild[r->TargetID()].push_back(r);
            }
        FIndexedAt = Changes();
    }
    const TByTable& index = Parent ? FByParent : FByChild;
    const auto it = index.find(TableID);
    return it == index.end() ? std::vector<TRelationshipData*>() : it->second;
}

// ---------------------------------------------------------------------------------------------------
// Creating relationships

TRelationshipData* CreateRelationship(TObjectDataList& List, TTableData& Parent, TTableData& Child) {
    TInterfaceControl* designer = List.Designer();
    auto data = std::make_unique<TRelationshipData>(designer);
    data->SetID(designer->GenerateID());
    data->SetSourceID(Parent.ID());
    data->SetTargetID(Child.ID());
    if (const TModel* model = designer->Model()) data->FFKAutoIndex = model->FAutoCreateFKIndex;
    data->MaskName(Parent, Child);
    auto* relation = static_cast<TRelationshipData*>(List.Add(std::move(data)));
    relation->SynchronizeParentKey();
    return relation;
}

TTableData* CreateManyToMany(TObjectDataList& Tables, TObjectDataList& Relations, TTableData& First,
                             TTableData& Second) {
    TInterfaceControl* designer = Tables.Designer();
    const TModel* model = designer->Model();
    auto data = std::make_unique<TTableData>(designer);
    data->SetID(designer->GenerateID());
    const QString mask = model ? model->FAssociativeTableNameTPL : QStringLiteral("%TARGET%_%SOURCE%");
    data->SetName(ExpandTableMacros(mask, First, Second));
    auto* table = static_cast<TTableData*>(Tables.Add(std::move(data)));
    // The pair of foreign keys is the associative table's key: each pair of rows is linked once.
    for (TRelationshipData* r :
         {CreateRelationship(Relations, First, *table), CreateRelationship(Relations, Second, *table)})
        for (const QString& name : r->TargetColumns())
            if (TColumn* column = table->Columns()->ColumnByName(name)) column->SetPrimaryKey(true);
    table->UpdatePrimaryKeyConstraint();
    table->Columns()->OrderPrimaryKeys();
    return table;
}
