// The model data of one table, shared by every drawing of it: columns, keys, check constraints,
// triggers, variables and scripts, and the rules that keep them consistent when columns change. The
// designer's table data list ("TABLEDATA") owns it; it owns its four collections.
#pragma once

#include "Column.h"
#include "IndexKey.h"
#include "ObjectData.h"
#include "TableObjects.h"
#include "diagram/DbUtils.h"
#include "diagram/ERObject.h"

#include <memory>
#include <utility>
#include <vector>

class TDomain;
class TRelationshipData;

class TTableData : public TObjectData {
public:
    explicit TTableData(TInterfaceControl* ADesigner);
    ~TTableData() override;

    // The designer is known from creation on, before the data joins its list: the collections need it.
    TInterfaceControl* Designer() const { return FDesigner; }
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
    void CountUnique(const QString& AName, int& Count) const;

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
    QString GetVariable(const QString& Tag, bool& Valid) const;
    void ListVariables(QStringList& Strings) const;
    // Applies a variable log: "01NAME=" add, "02OLD=NEW" rename, "03NAME=" delete.
    void UpdateVariables(const QStringList& VarLog);

    // DDL macros of the table and the clauses they stand for.
    QString ScriptValue(const QString& Tag) const;
    QString ParseDDL(const QString& Script, bool Optional) const;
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

// A generated statement that is not blank gets one empty line after it.
QString FinishStatement(const QString& Text);

// The table box of a page: its format and its rows; the model data is the shared TTableData. The
// page's object list owns the box; the box owns its row list and rebuilds it in CalcBounds.
class TDbTable : public TBoxObject {
public:
    TDbTable();

    QString TypeName() const override { return QStringLiteral("Table"); }
    TObjectDataList* DataList() const override;
    TTableData* TableData() const { return static_cast<TTableData*>(Data()); }
    // Tables share one name space with relationships and views.
    bool CompareName(const TDesignObject& AObject) const override;
    // The table's name, then the names of its keys, triggers and check constraints.
    void CountUnique(const QString& AName, int& Count) const override;
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    // The child side of foreign-key propagation.
    void Update() override;
    bool RenameColumn(const QString& OldName, const QString& NewName);
    void RegenerateRelationshipNames();

    void SetDefaultStyle() override;
    void CalcBounds(const TTextMeasurer& Measurer) override;
    const DbUtils::TTextList& TextList() const { return FTextList; }

    void WriteXML(TXMLNode& Node) const override; // appends "TABLE" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    bool FGenerateDB = true;
    TColor FCaptionTextColor = 0x000080;
    TColor FCaptionFillColor = clWhite;
    int FCaptionGradient = 0; // 0 none, 1 left to right, 2 top to bottom
    TColor FCaptionGradientColor = clWhite;
    int FCaptionAlignment = 0; // 0 left, 1 right, 2 centre
    TColor FBorderColor = clBlack;
    TColor FBackgroundColor = clWhite;
    TColor FDividerColor = 0x808080;
    TColor FColumnTextColor = clBlack;
    TColor FPrimaryKeyTextColor = clBlack;
    TColor FIndexKeyTextColor = clBlack;
    TColor FForeignkeyTextColor = 0x008000;
    QString FHeaderTextStyle = QStringLiteral("B");
    QString FPrimaryKeyTextStyle;
    QString FIndexKeyTextStyle = QStringLiteral("BI");
    QString FForeignKeyTextStyle = QStringLiteral("U");

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbTable>(); }

private:
    void AddColumnRows(const TTableData& Data, const TModel& Model);
    void AddPartRows(const TTableData& Data, const TModel& Model);
    DbUtils::TTextItem* AddRow(const QString& Text, TColor Color, const QString& Style,
                               DbUtils::TRowIcon Icon);
    // A divider below the rows so far, before a group of rows that follows.
    void AddDivider();

    DbUtils::TTextList FTextList;
};
