/*
 * Edits a table in place for the table editor: grid operations create, reorder, rename and delete
 * the table's own columns, keys, check constraints and triggers as they happen. Column primary-key
 * flags and the primary key constraint are kept in step in both directions, through
 * ReconcilePrimaryKey and KeyEdited. Check runs the OK validations in a fixed order and returns
 * only the first failure. Write then reconciles the key, applies the name and passes column and
 * key renames, name regeneration and index flags to the table's relationships. TVariablesSession
 * buffers the variables page and a log of name operations that its Write hands to the model's
 * other tables.
 */
#include "TableEditSession.h"

#include "DbRelation.h"
#include "DbTable.h"
#include "Model.h"
#include "dbms/Schema.h"
#include "dbms/UserTypes.h"
#include "foundation/QualifiedName.h"
#include "foundation/StrUtils.h"

#include <QHash>
#include <algorithm>

namespace {

const QString RequiredField = QStringLiteral("Name is a required field.");

// A name free among Columns, Except not counted: Prefix, else Prefix followed by 1, 2 ...
QString FreeColumnName(const TColumns& Columns, const QString& Prefix, int Index, const TColumn* Except) {
    // The loop has no upper bound and ends at the first free name: with Prefix "COLUMN" and Index
    // 0 it tries "COLUMN", then "COLUMN1", "COLUMN2" and so on. Passing a column as Except lets it
    // keep a name that only it holds.
    for (;; ++Index) {
        const QString name = Index == 0 ? Prefix : Prefix + QString::number(Index);
        const TColumn* holder = Columns.ColumnByName(name);
        if (!holder || holder == Except) return name;
    }
}

template <class Collection> void SortByName(Collection& List) {
    // The qualified call runs the TInterfaceCollection version of SortItems even when the
    // collection declares its own.
    List.TInterfaceCollection::SortItems();
}

QString VariableNamePart(const QString& Entry) {
    // The text before the first "=", or the whole entry when there is none.
    return Entry.section(u'=', 0, 0);
}

QString VariableValuePart(const QString& Entry) {
    const int at = Entry.indexOf(u'=');
    // No "=" gives an empty value, and "A=B=C" gives "B=C", since only the first "=" splits.
    return at < 0 ? QString() : Entry.mid(at + 1);
}

std::vector<TTableData*> ModelTables(const TTableData& Table) {
    std::vector<TTableData*> tables;
    const TObjectDataList* list = Table.Designer() ? Table.Designer()->TableDataList() : nullptr;
    // Without a designer or table list, the table alone stands for the model.
    if (!list) return {const_cast<TTableData*>(&Table)};
    for (int i = 0; i < list->Count(); ++i)
        tables.push_back(static_cast<TTableData*>(list->Item(i)));
    return tables;
}

} // namespace

bool NameTakenByOther(TInterfaceControl& Designer, const QString& OwnName, const QString& Requested) {
    int count = 0;
    Designer.NameIsUnique(Requested, count);
    // The count left by NameIsUnique includes this object when it already holds the requested name
    // (compared with SameText), so it is taken off once. Renaming "ORDERS" to "orders" gives 1 - 1
    // = 0, which is not taken.
    if (SameText(OwnName, Requested)) --count;
    return count > 0;
}

// ---------------------------------------------------------------------------------------------------
// TTableEditSession: name

TTableEditSession::TTableEditSession(TTableData& ATable) : FTable(ATable) {
    // The names are backed up before any edit, so that the renames can later be told apart from
    // the originals.
    FTable.Columns()->BackupNames();
    FTable.IndexKeys()->BackupNames();
    SplitName(FTable.Name(), SchemaText, NameText);
    // Only the name part is kept, so WriteRelationships counts a change of schema alone as no
    // rename.
    FSavedTableName = NameText;
}

void TTableEditSession::SplitName(const QString& Full, QString& Schema, QString& Name) {
    Schema = NameSchemaPart(Full);
    Name = NameObjectPart(Full);
}

QString TTableEditSession::JoinedName() const {
    return QualifiedName(SchemaText.trimmed(), NameText.trimmed());
}

QString TTableEditSession::Title() const {
    return QStringLiteral("Table - ") + JoinedName();
}

void TTableEditSession::ApplyName() {
    if (NameText.trimmed().isEmpty()) return; // the OK check says so; keys keep a usable name meanwhile
    // SetName is skipped when the joined name is unchanged.
    if (FTable.Name() != JoinedName()) FTable.SetName(JoinedName());
}

// ---------------------------------------------------------------------------------------------------
// Columns

TColumn* TTableEditSession::InsertColumn(int Row, TRowPlace Place, const QString& Name) {
    TColumns& columns = *FTable.Columns();
    TColumn* column = columns.CreateColumn(Name);
    // CreateColumn has already appended the new column, so the existing rows are 0 to Count()-2. A
    // Row outside them, or Append, leaves it at the end.
    if (Place == TRowPlace::Append || Row < 0 || Row >= columns.Count() - 1) return column;
    std::vector<TTableObject*> order;
    for (int i = 0; i < columns.Count() - 1; ++i) {
        // With three columns and Row 1 Above, the order becomes c0, new, c1, c2. With Below it
        // becomes c0, c1, new, c2.
        if (i == Row && Place == TRowPlace::Above) order.push_back(column);
        order.push_back(columns.Item(i));
        if (i == Row && Place == TRowPlace::Below) order.push_back(column);
    }
    // Reorder receives every column, the new one included.
    columns.Reorder(order);
    return column;
}

TColumn* TTableEditSession::NewColumn(int Row, TRowPlace Place) {
    const TModel* model = FTable.Designer()->Model();
    // The model's name template, or "COLUMN" without a model, is expanded against the table before
    // a free name is sought.
    const QString prefix = FTable.FormatText(model ? model->FTableColumnNameTPL : QStringLiteral("COLUMN"));
    TColumn* column = InsertColumn(Row, Place, FreeColumnName(*FTable.Columns(), prefix, 0, nullptr));
    // A new column starts with the schema's default data type when there is a schema.
    if (const TSchema* schema = FTable.Designer()->Schema()) column->SetDataTypeDef(schema->FDefaultDataType);
    return column;
}

TColumn* TTableEditSession::CopyColumn(int Row) {
    TColumns& columns = *FTable.Columns();
    if (Row < 0 || Row >= columns.Count()) return nullptr;
    const TColumn* source = columns.Item(Row);
    // Copies start numbering at 1: copying "ID" gives "ID1", or the next free number.
    const QString name = FreeColumnName(columns, source->GetName(), 1, nullptr);
    TColumn* column = InsertColumn(Row, TRowPlace::Below, name);
    column->Assign(*source);
    // Assign copies the source's name as well, so the free name is set again afterwards.
    column->SetName(name);
    // The copy is no foreign key and has no old name, so WriteRelationships sees no rename for it.
    column->FForeignKeyCnt = 0;
    column->FOldName.clear();
    return column;
}

std::optional<QString> TTableEditSession::DeleteRefusal(int Row) const {
    if (FTable.Columns()->Item(Row)->ForeignKey())
        return QStringLiteral(
            "Deleting of foreign keys is not allowed. Update the parent key to remove this column.");
    return std::nullopt;
}

void TTableEditSession::DeleteColumn(int Row) {
    TColumn* column = FTable.Columns()->Item(Row);
    // This is the same test that DeleteRefusal reports, so a foreign-key column is never deleted
    // here.
    if (column->ForeignKey()) return;
    // The table is told of the removal first, while the column object still exists.
    FTable.RemoveColumn(*column);
    FTable.Columns()->Delete(column);
}

bool TTableEditSession::MoveColumn(int Row, int Delta) {
    TColumns& columns = *FTable.Columns();
    const int to = Row + Delta;
    if (Row < 0 || Row >= columns.Count() || to < 0 || to >= columns.Count()) return false;
    std::vector<TTableObject*> order;
    for (int i = 0; i < columns.Count(); ++i)
        order.push_back(columns.Item(i));
    TTableObject* moved = order[size_t(Row)];
    // The entry is removed and then inserted at its target: A, B, C with Row 0 and Delta 1 becomes
    // B, A, C.
    order.erase(order.begin() + Row);
    order.insert(order.begin() + to, moved);
    columns.Reorder(order);
    return true;
}

void TTableEditSession::RenameColumn(int Row, const QString& Text) {
    TColumn* column = FTable.Columns()->Item(Row);
    const QString text = Text.trimmed();
    // Blank or unchanged text leaves the column as it is.
    if (text.isEmpty() || text == column->GetName()) return;
    const QString name = FreeColumnName(*FTable.Columns(), text, 0, column);
    FTable.RenameColumnInTable(*column, name);
}

void TTableEditSession::SetDataType(int Row, const QString& TypeName) {
    TColumn* column = FTable.Columns()->Item(Row);
    if (column->DataTypeDef() == TypeName) return;
    column->SetDataTypeDef(TypeName);
    // A type that no longer allows auto-increment clears the flag, but a serial type keeps it.
    if (column->AutoIncrement() && !column->AllowAutoIncrement() && !column->SerialType())
        column->SetAutoIncrement(false);
}

void TTableEditSession::TogglePrimaryKey(int Row) {
    TColumn* column = FTable.Columns()->Item(Row);
    column->SetPrimaryKey(!column->PrimaryKey());
    // The primary key constraint follows the flipped flag at once.
    ReconcilePrimaryKey();
}

void TTableEditSession::ToggleRequired(int Row) {
    TColumn* column = FTable.Columns()->Item(Row);
    // The required state of a primary-key column cannot be toggled here.
    if (!column->PrimaryKey()) column->SetRequired(!column->Required());
}

void TTableEditSession::ToggleAutoIncrement(int Row) {
    TColumn* column = FTable.Columns()->Item(Row);
    if (column->SerialType()) return;
    // Where auto-increment is not allowed, the flag is forced off rather than toggled.
    column->SetAutoIncrement(column->AllowAutoIncrement() && !column->AutoIncrement());
}

void TTableEditSession::ImportColumns(const std::vector<const TColumn*>& Sources) {
    for (const TColumn* source : Sources) {
        const QString name = FreeColumnName(*FTable.Columns(), source->GetName(), 0, nullptr);
        TColumn* column = FTable.Columns()->CreateColumn(name);
        // The source's required state is saved before Assign and restored after
        // SetPrimaryKey(false), so it survives whatever clearing the key flag does.
        const bool required = source->Required();
        column->Assign(*source);
        column->SetName(name);
        column->SetPrimaryKey(false);
        column->SetRequired(required);
        column->FForeignKeyCnt = 0;
        column->FOldName.clear();
    }
}

void TTableEditSession::AddRepositoryColumns(const std::vector<const TUserType*>& Entries) {
    for (const TUserType* entry : Entries) {
        // The entry's name is expanded against the table before it is made unique.
        const QString name = FreeColumnName(*FTable.Columns(), FTable.FormatText(entry->FName), 0, nullptr);
        TColumn* column = FTable.Columns()->CreateColumn(name);
        column->SetDataTypeDef(entry->FDataTypeDef);
        // The type's values are copied pair by pair.
        for (int i = 0; i < entry->FDataTypeDefValues.Count(); ++i)
            column->DataTypeDefValues().Write(entry->FDataTypeDefValues.Name(i),
                                              entry->FDataTypeDefValues.ValueAt(i));
        column->FDescription = entry->FDescription;
        column->SetRequired(!entry->FNullable);
        column->SetAutoIncrement(false);
    }
}

// The primary key lists exactly the flagged columns, in column order: a copied or imported key column
// carries the flag, and the key must follow it.
void TTableEditSession::ReconcilePrimaryKey() {
    TIndexKeys& keys = *FTable.IndexKeys();
    const QStringList flagged = FTable.Columns()->GetPrimaryKeyStrings();
    TIndexKey* key = keys.LocatePrimaryKey();
    // With no key and no flagged column, no empty key is created.
    if (!key && flagged.isEmpty()) return;
    if (!key) key = keys.CreatePrimaryKeyConstraint();
    // CopyColumns runs only on a difference. With no column flagged, the existing key is emptied
    // rather than deleted.
    if (key->Columns() != flagged) key->CopyColumns(flagged);
}

void TTableEditSession::KeyEdited(const TIndexKey& Key) {
    // Only a primary key drives the flags. All flags are cleared first, and key columns that no
    // longer exist are skipped.
    if (!Key.FPrimary) return;
    TColumns& columns = *FTable.Columns();
    for (int i = 0; i < columns.Count(); ++i)
        columns.Item(i)->SetPrimaryKey(false);
    for (const QString& name : Key.Columns())
        if (TColumn* column = columns.ColumnByName(name)) column->SetPrimaryKey(true);
}

// ---------------------------------------------------------------------------------------------------
// Keys, check constraints, triggers

TIndexKey* TTableEditSession::NewKey() {
    return FTable.IndexKeys()->CreateIndex();
}

TCheckConstraint* TTableEditSession::NewCheckConstraint() {
    return FTable.CheckConstraints()->CreateCheckConstraint();
}

TTrigger* TTableEditSession::NewTrigger() {
    return FTable.Triggers()->CreateTrigger();
}

void TTableEditSession::DeleteKey(TIndexKey* Key) {
    // The relationship's ID is remembered so that WriteRelationships turns off its FFKAutoIndex.
    if (Key->FRelationshipID != 0) FDisableRelationshipIndex.insert(Key->FRelationshipID);
    FTable.IndexKeys()->Delete(Key);
}

void TTableEditSession::DeleteCheckConstraint(TCheckConstraint* Check) {
    FTable.CheckConstraints()->Delete(Check);
}

void TTableEditSession::DeleteTrigger(TTrigger* Trigger) {
    FTable.Triggers()->Delete(Trigger);
}

void TTableEditSession::SortLists() {
    // Index keys use their own SortItems, while triggers and check constraints use the base sort.
    FTable.IndexKeys()->SortItems();
    SortByName(*FTable.Triggers());
    SortByName(*FTable.CheckConstraints());
}

// ---------------------------------------------------------------------------------------------------
// OK

// Checked before anything is written: a failed check leaves the table's name as the user left it.
std::optional<TEditError> TTableEditSession::Check() const {
    // The checks run in order and return at the first failure, so a blank name hides all later
    // errors.
    if (NameText.trimmed().isEmpty()) return TEditError{RequiredField, TTablePage::Definition, "edName"};

    const QString requested = JoinedName();
    // The requested name is checked against the table's current full name, which the table still
    // holds as its own.
    if (NameTakenByOther(*FTable.Designer(), FTable.Name(), requested))
        return TEditError{QStringLiteral("Name \"%1\" already exists").arg(requested), TTablePage::Definition,
                          "edName"};

    const TColumns& columns = *FTable.Columns();
    QSet<QString> seen;
    for (int i = 0; i < columns.Count(); ++i) {
        // Names are compared upper-cased, so "Id" and "ID" count as duplicates.
        const QString key = columns.Item(i)->GetName().toUpper();
        if (seen.contains(key))
            return TEditError{QStringLiteral("Column name already exists. Duplicate names are not allowed."),
                              TTablePage::Definition, "gridColumns"};
        seen.insert(key);
    }

    // A serial type counts itself as auto-incremented; the limit is the system's for the flag on
    // other types (PostgreSQL allows none and has serial types, whose tables must still pass OK).
    int autoIncrements = 0;
    for (int i = 0; i < columns.Count(); ++i)
        if (columns.Item(i)->AutoIncrement() && !columns.Item(i)->SerialType()) ++autoIncrements;
    // Without a schema there is no limit.
    if (const TSchema* schema = FTable.Designer()->Schema();
        schema && autoIncrements > schema->FAutoIncrementCount)
        return TEditError{QStringLiteral("Maximum (%1) number of auto-increment columns exceeded.")
                              .arg(schema->FAutoIncrementCount),
                          TTablePage::Definition, "gridColumns"};

    const TCheckConstraints& checks = *FTable.CheckConstraints();
    for (int i = 0; i < checks.Count(); ++i)
        if (!checks.Item(i)->IsValid())
            return TEditError{QStringLiteral("Check constraint \"%1\" definition invalid or missing.")
                                  .arg(checks.Item(i)->GetName()),
                              TTablePage::CheckConstraints, "lvChecks"};

    const TTriggers& triggers = *FTable.Triggers();
    for (int i = 0; i < triggers.Count(); ++i)
        if (!triggers.Item(i)->IsValid())
            return TEditError{QStringLiteral("Trigger \"%1\" contains invalid column definitions.")
                                  .arg(triggers.Item(i)->GetName()),
                              TTablePage::Triggers, "lvTriggers"};

    if (FTable.FScriptBeforeCreate.contains(InvalidColumnRef) ||
        FTable.FScriptAfterCreate.contains(InvalidColumnRef))
        return TEditError{QStringLiteral("Script contains invalid column references."), TTablePage::Script,
                          FTable.FScriptBeforeCreate.contains(InvalidColumnRef) ? "edBeforeScript"
                                                                                : "edAfterScript"};
    return std::nullopt;
}

void TTableEditSession::Write() {
    // The key is reconciled and the name applied before the relationships are updated, so
    // RegenerateName runs after the table carries its new name.
    ReconcilePrimaryKey();
    const TModel* model = FTable.Designer()->Model();
    if (model && model->FOrderPrimaryKey) FTable.Columns()->OrderPrimaryKeys();
    ApplyName();
    WriteRelationships();
}

// Every column rename reaches each relationship as one mapping: applied one after another, a swap
// (A to B and B to A) would turn both entries into the same name.
void TTableEditSession::WriteRelationships() {
    std::vector<std::pair<QString, QString>> columnRenames;
    const TColumns& columns = *FTable.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumn* column = columns.Item(i);
        // Columns without an old name, such as new ones, copies and imports, yield no rename.
        if (!column->FOldName.isEmpty() && column->FOldName != column->GetName())
            columnRenames.emplace_back(column->FOldName, column->GetName());
    }
    std::vector<std::pair<QString, QString>> keyRenames;
    const TIndexKeys& keys = *FTable.IndexKeys();
    for (int i = 0; i < keys.Count(); ++i) {
        const TIndexKey* key = keys.Item(i);
        if (!key->FOldName.isEmpty() && key->FOldName != key->GetName())
            keyRenames.emplace_back(key->FOldName, key->GetName());
    }

    std::vector<TRelationshipData*> relations = FTable.GetPrimaryKeyRelations();
    // Relationships found as both primary-key and foreign-key relations are kept only once, so
    // each is renamed only once.
    for (TRelationshipData* r : FTable.GetForeignKeyConstraints())
        if (std::find(relations.begin(), relations.end(), r) == relations.end()) relations.push_back(r);

    // Only the name part is compared, after trimming, against the saved name.
    const bool renamed = NameText.trimmed() != FSavedTableName;
    for (TRelationshipData* r : relations) {
        // All renames reach every relationship before the second loop regenerates names and
        // synchronizes keys.
        if (!columnRenames.empty()) r->RenameColumns(FTable, columnRenames);
        for (const auto& [oldName, newName] : keyRenames)
            r->RenameParentKey(oldName, newName);
    }
    for (TRelationshipData* r : relations) {
        if (renamed) r->RegenerateName();
        r->UpdateMandatoryFlag();
        r->SynchronizeParentKey();
        if (FDisableRelationshipIndex.contains(r->ID())) r->FFKAutoIndex = false;
    }
}

// ---------------------------------------------------------------------------------------------------
// TVariablesSession

TVariablesSession::TVariablesSession(TTableData& ATable) : FTable(ATable) {
    // The table's own entries come first, with their values.
    for (const QString& entry : FTable.FVariables)
        FRows.push_back({VariableNamePart(entry), VariableValuePart(entry)});
    QStringList others;
    for (const TTableData* table : ModelTables(FTable))
        for (const QString& entry : table->FVariables)
            if (IndexOf(VariableNamePart(entry)) < 0) others << VariableNamePart(entry);
    others.removeDuplicates();
    others.sort();
    // The other tables' names follow, sorted and without duplicates, each with an empty value.
    for (const QString& name : others)
        FRows.push_back({name, QString()});
}

int TVariablesSession::IndexOf(const QString& Name) const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (SameText(FRows[i].Name, Name)) return int(i);
    return -1;
}

QStringList TVariablesSession::ValueChoices(const QString& Name) const {
    QStringList values;
    for (const TTableData* table : ModelTables(FTable))
        if (const std::optional<QString> value = table->GetVariable(Name); value && !value->isEmpty())
            values << *value;
    values.removeDuplicates();
    values.sort();
    return values;
}

// The stored form is NAME=VALUE lines and the log NAME=NEWNAME: a name must not carry "=", line
// breaks or quotes, so names are identifiers.
std::optional<QString> TVariablesSession::NameError(const QString& Name) {
    const QString name = Name.trimmed().toUpper();
    // The name is checked upper-cased, so the message shows the upper-cased form. "A1" passes,
    // while "1A", "" and "A-B" fail.
    const bool valid =
        !name.isEmpty() && !name.front().isDigit() &&
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
    if (!valid)
        return QStringLiteral("Variable name \"%1\" is not valid: use letters, digits and \"_\" only.")
            .arg(name);
    return std::nullopt;
}

std::optional<QString> TVariablesSession::AddVariable(const QString& Name) {
    const QString name = Name.trimmed().toUpper();
    // A blank name is ignored silently rather than reported.
    if (name.isEmpty()) return std::nullopt;
    if (auto error = NameError(name)) return error;
    if (IndexOf(name) >= 0) return QStringLiteral("Variable name \"%1\" already exists.").arg(name);
    FRows.push_back({name, QString()});
    // Each log entry starts with a two-character code for its operation, followed by NAME=, or
    // NAME=NEWNAME for a rename.
    FLog << QStringLiteral("01") + name + u'=';
    return std::nullopt;
}

std::optional<QString> TVariablesSession::RenameVariable(int Row, const QString& Name) {
    const QString name = Name.trimmed().toUpper();
    TRow& row = FRows[size_t(Row)];
    if (name.isEmpty() || name == row.Name) return std::nullopt;
    if (auto error = NameError(name)) return error;
    // IndexOf ignores case, so changing "abc" to "ABC" finds the row itself and is allowed.
    if (const int at = IndexOf(name); at >= 0 && at != Row)
        return QStringLiteral("Variable name \"%1\" already exists.").arg(name);
    // The log takes the old name before the row is updated.
    FLog << QStringLiteral("02") + row.Name + u'=' + name;
    row.Name = name;
    return std::nullopt;
}

void TVariablesSession::DeleteVariable(int Row) {
    // The name is logged before the row is erased.
    FLog << QStringLiteral("03") + FRows[size_t(Row)].Name + u'=';
    FRows.erase(FRows.begin() + Row);
}

void TVariablesSession::Write() {
    FTable.FVariables.clear();
    for (const TRow& row : FRows)
        FTable.FVariables << row.Name + u'=' + row.Value;
    if (FLog.isEmpty()) return;
    for (TTableData* table : ModelTables(FTable))
        if (table != &FTable) table->UpdateVariables(FLog);
}
