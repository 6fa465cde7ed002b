// The model data of one table, shared by every drawing of it: columns, keys, check constraints,
// triggers, variables and scripts, and the rules that keep them consistent when columns change. The
// designer's table data list ("TABLEDATA") owns it; it owns its four collections.
#pragma once

#include "Column.h"
#include "IndexKey.h"
#include "ObjectData.h"
#include "TableObjects.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TDDL;
class TDomain;
class TRelationshipData;

class TTableData : public TObjectData {
public:
    explicit TTableData(TInterfaceControl* ADesigner);
    ~TTableData() override;

    // The designer is known from creation on, before the data joins its list: the collections need it.
    TInterfaceControl* Designer() const override { return FDesigner; }
    TColumns* Columns() const { return FColumns.get(); }
    TIndexKeys* IndexKeys() const { return FIndexKeys.get(); }
    TTriggers* Triggers() const { return FTriggers.get(); }
    TCheckConstraints* CheckConstraints() const { return FCheckConstraints.get(); }

    // Keys, check constraints and triggers derive their names again from their masks.
    void SetName(const QString& Value) override;
    // A name mask expanded against this table (TABLE_NP, TABLE_SP, TABLE_NAME).
    QString FormatText(const QString& Source) const;
    // A user-written script of this table with its table and "[column]" references quoted.
    QString FormatScriptText(const QString& Script) const;
    // TABLE_NAME (formatted), U_TABLE_SP, U_TABLE_NP; raises for any other tag.
    QString GetValue(const QString& Tag) const;

    // Columns: renaming carries the new name into keys, code, scripts and relationships; removing
    // takes the column out of keys and marks its references in code as "[???]".
    bool RenameColumn(const QString& OldName, const QString& NewName);
    // Several renames at once, through unique interim names so that a swap lands right; a rename
    // whose new name is taken is undone.
    void RenameColumns(const std::vector<std::pair<QString, QString>>& Renames);
    // The rename within the table alone (keys, code, scripts): relationships are told later.
    void RenameColumnInTable(TColumn& Column, const QString& NewName);
    void RemoveColumn(const TColumn& Column);
    // Whether a key, a check condition, trigger code or a table script still uses the column.
    bool ColumnUsed(const QString& Name) const;
    void UpdatePrimaryKeyColumns() { FIndexKeys->UpdatePrimaryKeyColumns(*FColumns); }
    void UpdatePrimaryKeyConstraint() { FIndexKeys->UpdatePrimaryKeyConstraint(*FColumns); }
    void SyncPrimaryKey(const TTableData& Source);

    // Parent keys that relationships may reference.
    QStringList GetParentKeyNames() const;
    QStringList GetParentKeyColumns(const QString& KeyName) const;
    // The relationships in which this table is the parent, and those in which it is the child.
    std::vector<TRelationshipData*> GetPrimaryKeyRelations() const;
    std::vector<TRelationshipData*> GetForeignKeyConstraints() const;
    // The child side of foreign-key propagation: counts, required flags, generated indexes, and the
    // removal of columns that stopped being foreign keys.
    void Update();

    // Names of keys, triggers and check constraints take part in the model's name checks.
    void VisitUniqueNames(const TNameVisitor& Visit) const;
    void CountUnique(const QString& AName, int& Count) const { VisitUniqueNames(NameCounter(AName, Count)); }

    void RemoveDomain(const TDomain& ADomain) { FColumns->RemoveDomain(ADomain); }
    bool ContainsDomain(const TDomain& ADomain) const;
    // "TABLE.COLUMN" with its table for every column of the named domain.
    void GetDomainColumns(const QString& Name, std::vector<std::pair<QString, TTableData*>>& Strings);
    void CountSequenceUsage(const QString& ASequenceName, int& Count) const;
    void UpdateAutoIncrement(const QString& OldName, const QString& NewName);
    // For a system that fills auto-increment columns by trigger: the column's trigger with the
    // schema's trigger code, drawing from a new sequence or generator named by the model's templates.
    // The existing trigger when the column has one; none when the system has no counters.
    TTrigger* CreateAutoIncrementTrigger(const QString& ColumnName);

    // Table variables: "name=value" entries, names shared by the model's tables.
    // The value of the variable named Tag (any case); none when the table has no such variable.
    std::optional<QString> GetVariable(const QString& Tag) const;
    void ListVariables(QStringList& Strings) const;
    // Applies a variable log: "01NAME=" add, "02OLD=NEW" rename, "03NAME=" delete.
    void UpdateVariables(const QStringList& VarLog);

    // DDL macros of the table and the clauses they stand for.
    QString ScriptValue(const QString& Tag) const override;
    QString GetTableColumnsDDL() const;
    QString GetPrimaryKeyDDL(const QString& TemplateKey) const;
    QString GetPrimaryKeyDropDDL(const QString& TemplateKey) const;
    QString GetTableUniqueConstraintsDDL() const;
    QString GetTableUniqueConstraintsDropDDL() const;
    QString GetTableCheckConstraintsDDL() const;
    QString GetTableCheckConstraintsDropDDL() const;
    QString GetTableForeignKeyConstraintsDDL() const;
    QString GetTableCommentDDL() const;
    QString GetTableColumnCommentsDDL() const;
    // CREATE_TABLE, DROP_TABLE, and the table and column comment statements.
    void GenerateDDL(TDDL& Target) const;

    void ReadXML(const TXMLNode& Node, bool ReadID) override;
    void WriteXML(TXMLNode& Node) const override;

    QString FStorage;
    QStringList FVariables;
    QString FScriptBeforeCreate;
    QString FScriptAfterCreate;

private:
    QString ScriptTemplate(const QString& Key) const;
    void ParentNameChanged();

    TInterfaceControl* FDesigner; // declared before the collections, which need it
    std::unique_ptr<TColumns> FColumns;
    std::unique_ptr<TIndexKeys> FIndexKeys;
    std::unique_ptr<TTriggers> FTriggers;
    std::unique_ptr<TCheckConstraints> FCheckConstraints;
};
