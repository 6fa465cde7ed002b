/*
 * Loads one relationship into public editor fields, swapping an empty rule, an unlisted parent key
 * and an empty child column for the NoRule, Undefined and Generate markers that the editor's lists
 * show. The choice methods build those lists from the parent and child tables, the designer's
 * relationships and the schema. Check reads only the edit fields and returns the first message, or
 * nothing. Store writes every field back, turning the markers into empty strings. When Identifying
 * changed, it also flips the child's primary-key flags and resynchronises relationships that hang
 * from the child's key.
 */
#include "RelationshipEdit.h"

#include "Column.h"
#include "DbRelation.h"
#include "DbTable.h"
#include "Model.h"
#include "TableEditSession.h"
#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

#include <QSet>

namespace {

// The placeholder a caption may hold for the relationship name; ShownCaption replaces it ignoring
// case, so "%rel_name%" counts too.
const QString CaptionNameMacro = QStringLiteral("%REL_NAME%");

// Gives an empty title for a missing table, the bare name without a schema, and "ORDERS [SALES]"
// for table ORDERS in schema SALES.
QString TableTitle(const TTableData* Table) {
    if (!Table) return QString();
    const QString schema = Table->SchemaName();
    return schema.isEmpty() ? Table->ObjectName()
                            : QStringLiteral("%1 [%2]").arg(Table->ObjectName(), schema);
}

} // namespace

TRelationshipEdit::TRelationshipEdit(TRelationshipData& ARelationship) : FRelationship(ARelationship) {
    const TRelationshipData& r = FRelationship;
    Name = r.Name();
    Caption = r.FCaptionText;
    Cardinality = int(r.FCardinality);
    ParentMandatory = r.FParentMandatory;
    Identifying = r.Identifying();
    FKAutoIndex = r.FFKAutoIndex;
    ParentRole = r.FParentRole;
    ChildRole = r.FChildRole;
    // An empty stored rule means none; Store maps NoRule back to an empty string.
    UpdateRule = r.FUpdateRule.isEmpty() ? NoRule : r.FUpdateRule;
    DeleteRule = r.FDeleteRule.isEmpty() ? NoRule : r.FDeleteRule;
    Comments = r.Comment();
    // A stored key that the parent no longer lists shows as Undefined; without a parent table the
    // only choice is Undefined, so every stored key becomes Undefined.
    ParentKey = ParentKeyChoices().contains(r.FParentKey) ? r.FParentKey : Undefined;
    // Source and target columns are read by the same index up to KeyCount; an empty target means
    // the child column is still to be generated.
    for (int i = 0; i < r.KeyCount(); ++i)
        Pairs.push_back(
            {r.SourceColumns()[i], r.TargetColumns()[i].isEmpty() ? Generate : r.TargetColumns()[i]});
}

QString TRelationshipEdit::Title() const {
    return QStringLiteral("Relationship: ") +
           (Identifying ? QStringLiteral("Identifying") : QStringLiteral("Non-identifying"));
}

QString TRelationshipEdit::ParentTitle() const {
    return TableTitle(FRelationship.SourceTable());
}

QString TRelationshipEdit::ChildTitle() const {
    return TableTitle(FRelationship.TargetTable());
}

QStringList TRelationshipEdit::ParentKeyChoices() const {
    const TTableData* parent = FRelationship.SourceTable();
    // Without a parent table the list holds only Undefined, which SetParentKey turns into an empty
    // pair list.
    return parent ? parent->GetParentKeyNames() : QStringList{Undefined};
}

void TRelationshipEdit::SetParentKey(const QString& Key) {
    ParentKey = Key;
    const TTableData* parent = FRelationship.SourceTable();
    // Undefined or a missing parent gives no columns, so Pairs ends up empty.
    const QStringList columns = parent && Key != Undefined ? parent->GetParentKeyColumns(Key) : QStringList();
    std::vector<TPair> pairs;
    for (const QString& column : columns) {
        QString child = Generate;
        // The last old pair with a matching parent wins; old pairs ID→ORDER_ID with new key
        // columns ID, CODE give ID→ORDER_ID and CODE→Generate.
        for (const TPair& old : Pairs)
            if (SameText(old.Parent, column)) child = old.Child;
        pairs.push_back({column, child});
    }
    Pairs = std::move(pairs);
}

QStringList TRelationshipEdit::ChildChoices() const {
    QStringList names;
    const TModel* model = FRelationship.Designer() ? FRelationship.Designer()->Model() : nullptr;
    // Generate is offered only when the model creates foreign key columns automatically; the
    // child's columns follow it.
    if (model && model->FAutoCreateFK) names << Generate;
    if (const TTableData* child = FRelationship.TargetTable()) names << child->Columns()->ColumnNames();
    return names;
}

QStringList TRelationshipEdit::RoleChoices() const {
    QStringList roles;
    const TObjectDataList* list =
        FRelationship.Designer() ? FRelationship.Designer()->RelationshipDataList() : nullptr;
    for (int i = 0; list && i < list->Count(); ++i) {
        const auto* r = static_cast<const TRelationshipData*>(list->Item(i));
        // Both roles of every relationship in the designer's list count, including the stored
        // roles of the one being edited.
        for (const QString& role : {r->FParentRole, r->FChildRole})
            if (!role.trimmed().isEmpty()) roles << role;
    }
    roles.removeDuplicates();
    roles.sort();
    return roles;
}

QStringList TRelationshipEdit::RuleChoices(bool Update) const {
    // NoRule is always first; the schema's update or delete rules follow, and without a schema it
    // stands alone.
    QStringList rules{NoRule};
    if (const TSchema* schema = FRelationship.Designer() ? FRelationship.Designer()->Schema() : nullptr)
        rules << (Update ? schema->FRefIntOnUpdate : schema->FRefIntOnDelete);
    return rules;
}

QStringList TRelationshipEdit::CardinalityChoices() {
    // Each entry is the notation, a tab, then its description.
    return {QStringLiteral("0..*\tZero, one or more"), QStringLiteral("1..*\tOne or more"),
            QStringLiteral("0..1\tZero or one"), QStringLiteral("1\tExactly one")};
}

bool TRelationshipEdit::CanBeIdentifying() const {
    // A relationship from a table to itself can't be identifying; two missing tables also compare
    // equal and give false.
    return FRelationship.SourceTable() != FRelationship.TargetTable();
}

QString TRelationshipEdit::ShownCaption(const QString& AName) const {
    // Works on a copy so Caption keeps its placeholder: "%rel_name% (1)" with AName "FK_A" shows
    // "FK_A (1)".
    return QString(Caption).replace(CaptionNameMacro, AName, Qt::CaseInsensitive);
}

void TRelationshipEdit::SetShownCaption(const QString& Shown, const QString& AName) {
    // Text shown unchanged keeps the stored template, so it still follows the name.
    if (Shown == ShownCaption(AName)) return;
    // Typing exactly the name stores the placeholder so the caption follows later renames; a blank
    // name never becomes the placeholder.
    Caption = !AName.trimmed().isEmpty() && Shown == AName ? CaptionNameMacro : Shown;
}

// Checked before the name is given to the relationship: a failed OK leaves it as it was.
std::optional<QString> TRelationshipEdit::Check() const {
    const QString name = Name.trimmed();
    if (name.isEmpty()) return QStringLiteral("Name is a required field.");
    if (name.contains(u'.')) return QStringLiteral("Schema prefix with \".\" not allowed.");
    const TTableData* child = FRelationship.TargetTable();
    const QString schema = child ? child->SchemaName() : QString();
    // The name is checked with the child's schema prefix, so "FK_ORDER" on a child in schema SALES
    // is looked up as "SALES.FK_ORDER".
    const QString qualified = schema.isEmpty() ? name : schema + u'.' + name;
    TInterfaceControl* designer = FRelationship.Designer();
    if (designer && NameTakenByOther(*designer, FRelationship.CheckName(), qualified))
        return QStringLiteral("Name \"%1\" already exists").arg(name);
    QSet<QString> seen;
    for (const TPair& pair : Pairs) {
        // Generate and empty entries are skipped, so any number of pairs may still await generated
        // columns.
        if (pair.Child.isEmpty() || pair.Child == Generate) continue;
        // QSet compares exactly, so names differing only in case pass here.
        if (seen.contains(pair.Child)) return QStringLiteral("Duplicate column name \"%1\"").arg(pair.Child);
        seen.insert(pair.Child);
    }
    return std::nullopt;
}

void TRelationshipEdit::Store() {
    TRelationshipData& r = FRelationship;
    // Compared before SetName so a real rename, not just trimmed spaces, clears the system-named
    // flag.
    if (Name.trimmed() != r.Name()) r.FSystemNamed = false;
    r.SetName(Name.trimmed());
    r.FCaptionText = Caption;
    r.FCardinality = TCardinality(Cardinality);
    r.FFKAutoIndex = FKAutoIndex;
    r.FParentRole = ParentRole;
    r.FChildRole = ChildRole;
    r.FUpdateRule = UpdateRule == NoRule ? QString() : UpdateRule;
    r.FDeleteRule = DeleteRule == NoRule ? QString() : DeleteRule;
    r.SetComment(Comments);
    r.FParentKey = ParentKey == Undefined ? QString() : ParentKey;
    // The keys are rebuilt in Pairs order, with Generate stored as an empty target column.
    r.ClearKeys();
    for (const TPair& pair : Pairs)
        r.AddKey(pair.Parent, pair.Child == Generate ? QString() : pair.Child);
    r.FParentMandatory = ParentMandatory;
    // Runs after the new pairs are in place.
    r.SynchronizeParentKey();
    // The stored Identifying is read before any column flag changes; nothing happens without a
    // child, for a relationship to itself, or when the value is unchanged.
    if (TTableData* child = r.TargetTable(); child && CanBeIdentifying() && Identifying != r.Identifying()) {
        for (const QString& name : r.TargetColumns())
            if (TColumn* column = child->Columns()->ColumnByName(name)) column->SetPrimaryKey(Identifying);
        child->UpdatePrimaryKeyConstraint();
        child->Columns()->OrderPrimaryKeys();
        r.Update();
        // The child's own children follow its new key, as after a key change in the table editor.
        for (TRelationshipData* grandchild : child->GetPrimaryKeyRelations())
            if (grandchild != &r) grandchild->SynchronizeParentKey();
    }
    // Applied last, once key columns and identifying state are final.
    r.ApplyMandatoryFlag();
}
