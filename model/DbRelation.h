// The model data of one relationship (parent key, column pairs, rules, roles), shared by every drawing
// of it, and the propagation of the parent's key into foreign-key columns of the child. The designer's
// relationship data list ("RELDATA") owns it; the tables are found there by object identifier.
// TDbRelation is the relationship's connector on a page; its page list owns it.
#pragma once

#include "ObjectData.h"
#include "diagram/DbConnector.h"

#include <QStringList>
#include <cstdint>

class TTableData;
class TInterfaceControl;
class TObjectDataList;

class TRelationshipData : public TObjectData {
public:
    static inline const QString PrimaryKeyName = QStringLiteral("PRIMARY KEY");

    explicit TRelationshipData(TInterfaceControl* ADesigner);

    TInterfaceControl* Designer() const { return FDesigner; }
    TTableData* SourceTable() const; // the parent
    TTableData* TargetTable() const; // the child

    // Parent key columns and the matching child columns, pair by pair (an empty child entry is still
    // to be generated); the two lists always have the same length.
    const QStringList& SourceColumns() const { return FSourceColumns; }
    const QStringList& TargetColumns() const { return FTargetColumns; }
    int KeyCount() const { return int(FSourceColumns.size()); }
    void AddKey(const QString& PKColumn, const QString& FKColumn);
    void SetTargetColumn(int Index, const QString& FKColumn);
    void ClearKeys();
    // "PARENT.COLUMN" and "CHILD.COLUMN" of one pair, and whether a pair gives exactly these texts.
    void GetKey(int Index, QString& PKColumn, QString& FKColumn) const;
    bool KeyExists(const QString& PKColumn, const QString& FKColumn) const;

    // Names from the model's foreign-key constraint template (SOURCE parent, TARGET child).
    void MaskName(const TTableData& Source, const TTableData& Target);
    void RegenerateName();
    // The name qualified with the child table's schema part.
    QString CheckName() const;

    void SynchronizeParentKey();
    void UpdateParentKey();
    void UpdateMandatoryFlag();
    void ApplyMandatoryFlag();
    // Recomputes the identifying flag from the child columns.
    void Update();
    void RenameParentKey(const QString& OldName, const QString& NewName);
    void RenameColumn(const TTableData& Table, const QString& OldName, const QString& NewName);

    bool Identifying() const { return FIdentifying; }
    // The "Generate" flag of the relationship's drawing on the main page (of its first drawing when
    // none stands there); data without a drawing is generated.
    bool GenerateDB() const;
    // "-", "R", "C", "N" or "D" for a referential action.
    static QString RefIntAbbreviation(const QString& Action);

    // DDL macros of the foreign key.
    QString ScriptValue(const QString& Tag) const;
    QString ParseDDL(const QString& Script, bool Optional) const;
    // CREATE_FOREIGNKEY and its comment unless the foreign key goes into CREATE TABLE (a foreign key
    // in a reference cycle never does); DROP_FOREIGNKEY always.
    void GenerateDDL(TDDL& Target) const;

    void ReadXML(const TXMLNode& Node, bool ReadID) override;
    void WriteXML(TXMLNode& Node) const override;

    std::int64_t FSourceID = 0;
    std::int64_t FTargetID = 0;
    int FCardinality = 0;
    bool FParentMandatory = true;
    QString FCaptionText = QStringLiteral("%REL_NAME%");
    QString FUpdateRule;
    QString FDeleteRule;
    bool FFKAutoIndex = false;
    QString FParentKey = PrimaryKeyName;
    QString FParentRole;
    QString FChildRole;

private:
    TTableData* LocateTable(std::int64_t ID) const;
    void CreateForeignKeyColumns(TTableData& Parent, TTableData& Child);
    QString QuotedColumns(const QStringList& Columns) const;

    TInterfaceControl* FDesigner;
    QStringList FSourceColumns;
    QStringList FTargetColumns;
    bool FIdentifying = false; // computed by Update, never stored
};

// A relationship from Parent to Child as the connect tool makes it: a new identifier, the model's index
// option, a name from the template, and the parent's key propagated. The list takes ownership.
TRelationshipData* CreateRelationship(TObjectDataList& List, TTableData& Parent, TTableData& Child);
// The associative table of a many-to-many connection from First to Second, with one relationship from
// each of them into it; the new table data joins Tables, the relationships join Relations.
TTableData* CreateManyToMany(TObjectDataList& Tables, TObjectDataList& Relations, TTableData& First,
                             TTableData& Second);

// A relationship on a page: a connector from the parent table's box to the child table's box, with
// its labels' offsets and format; the model data is the shared TRelationshipData.
class TDbRelation : public TDbConnector {
public:
    TDbRelation();

    QString TypeName() const override { return QStringLiteral("Relationship"); }
    int ImageIndex() const override { return 20; }
    TObjectDataList* DataList() const override;
    TRelationshipData* RelationshipData() const { return static_cast<TRelationshipData*>(Data()); }
    TTableData* SourceTable() const; // the parent
    TTableData* TargetTable() const; // the child

    std::int64_t SourceObjectID() const override;
    std::int64_t TargetObjectID() const override;
    void SetSourceObjectID(std::int64_t Value) override;
    void SetTargetObjectID(std::int64_t Value) override;

    // The name qualified with the child table's schema part.
    QString CheckName() const override;
    QString BrowserText() const override { return CheckName(); }
    void CountUnique(const QString& AName, int& Count) const override;
    // Relationships share one name space with tables and views.
    bool CompareName(const TDesignObject& AObject) const override;
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    // Every child column is a primary-key column of the child (computed by Update).
    bool Identifying() const;
    void Update() override;
    // The mandatory flag from the child columns, then the foreign-key columns from the parent key.
    void SyncForeignKey() override;
    // After linking by table names the mandatory flag follows the child's columns.
    void ConnectByName(TDesignObjectList& List) override;
    void ResetLabels() override;

    void SetDefaultStyle() override;
    // The connector part; in the clipboard state SOURCENAME and TARGETNAME; GEN_DDL; the six label
    // offsets; the format. Reading a clipboard text (not a snapshot) unlinks the pasted relationship
    // from the IDs of the tables it was copied from: it is linked again by table names.
    void WriteXML(TXMLNode& Node) const override; // appends "RELATION" under Node
    void ReadXML(const TXMLNode& Node) override;
    void WriteFormatXML(TXMLNode& Node) const override;
    void ReadFormatXML(const TXMLNode& Node) override;

    TDrawLabel FSourceLabel; // parent role
    TDrawLabel FTargetLabel; // child role
    TDrawLabel FCaption;
    TColor FTextColor = clBlack;
    bool FGenerateDB = true;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDbRelation>(); }
};
