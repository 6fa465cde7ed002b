// The model data of one relationship (parent key, column pairs, rules, roles), shared by every drawing
// of it, and the propagation of the parent's key into foreign-key columns of the child. The designer's
// relationship data list ("RELDATA") owns it; the tables are found there by object identifier.
#pragma once

#include "ObjectData.h"

#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class TDDL;
class TTableData;
class TInterfaceControl;
class TObjectDataList;

// The child end of a relationship: how many child rows one parent row has.
enum class TCardinality { ZeroOrMore = 0, OneOrMore = 1, ZeroOrOne = 2, ExactlyOne = 3 };

class TRelationshipData : public TObjectData {
public:
    static inline const QString PrimaryKeyName = QStringLiteral("PRIMARY KEY");

    explicit TRelationshipData(TInterfaceControl* ADesigner);

    TInterfaceControl* Designer() const override { return FDesigner; }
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
    // Several renames of Table's columns as one mapping: every entry is renamed at most once.
    void RenameColumns(const TTableData& Table, const std::vector<std::pair<QString, QString>>& Renames);

    bool Identifying() const { return FIdentifying; }
    // The "Generate" flag of the relationship's drawing on the main page (of its first drawing when
    // none stands there); data without a drawing is generated.
    bool GenerateDB() const;
    // "-", "R", "C", "N" or "D" for a referential action.
    static QString RefIntAbbreviation(const QString& Action);

    // DDL macros of the foreign key.
    QString ScriptValue(const QString& Tag) const override;
    // CREATE_FOREIGNKEY and its comment unless the foreign key goes into CREATE TABLE (a foreign key
    // in a reference cycle never does); DROP_FOREIGNKEY always.
    void GenerateDDL(TDDL& Target) const;

    void ReadXML(const TXMLNode& Node, bool ReadID) override;
    void WriteXML(TXMLNode& Node) const override;

    // The identifiers of the parent (source) and child (target) tables.
    std::int64_t SourceID() const { return FSourceID; }
    std::int64_t TargetID() const { return FTargetID; }
    void SetSourceID(std::int64_t Value);
    void SetTargetID(std::int64_t Value);

    // Defaults and XML elements of these in DbRelation.cpp's tables.
    TCardinality FCardinality;
    bool FParentMandatory;
    QString FCaptionText;
    QString FUpdateRule;
    QString FDeleteRule;
    bool FFKAutoIndex;
    QString FParentKey;
    QString FParentRole;
    QString FChildRole;
    bool FSystemNamed = false; // element SYSTEMNAME, written only where set

    bool SystemNamed() const override { return FSystemNamed; }

private:
    TTableData* LocateTable(std::int64_t ID) const;
    void CreateForeignKeyColumns(TTableData& Parent, TTableData& Child);
    QString QuotedColumns(const QStringList& Columns) const;

    void EndsChanged() const;

    TInterfaceControl* FDesigner;
    std::int64_t FSourceID = 0;
    std::int64_t FTargetID = 0;
    QStringList FSourceColumns;
    QStringList FTargetColumns;
    bool FIdentifying = false; // computed by Update, never stored
};

// The designer's relationship data. Every table asks for the relationships of which it is the parent or
// the child on each update, so that a scan of the whole list for each table would make loading a big
// model quadratic: after a few scans the list keeps the relationships of each table identifier, in list
// order, until its membership or an end of one of its relationships changes.
class TRelationshipDataList : public TObjectDataList {
public:
    explicit TRelationshipDataList(TInterfaceControl* ADesigner);

    std::vector<TRelationshipData*> OfParent(std::int64_t TableID) const { return Of(TableID, true); }
    std::vector<TRelationshipData*> OfChild(std::int64_t TableID) const { return Of(TableID, false); }

private:
    friend class TRelationshipData;
    using TByTable = std::unordered_map<std::int64_t, std::vector<TRelationshipData*>>;
    std::vector<TRelationshipData*> Of(std::int64_t TableID, bool Parent) const;
    void EndsChanged() { FIndexedAt = FScannedAt = ~std::uint64_t(0); }

    mutable TByTable FByParent;
    mutable TByTable FByChild;
    mutable std::uint64_t FIndexedAt = ~std::uint64_t(0); // the list's Changes() the index stands for
    mutable std::uint64_t FScannedAt = ~std::uint64_t(0);
    mutable int FScans = 0; // look-ups by scan since FScannedAt
};

// A relationship from Parent to Child as the connect tool makes it: a new identifier, the model's index
// option, a name from the template, and the parent's key propagated. The list takes ownership.
TRelationshipData* CreateRelationship(TObjectDataList& List, TTableData& Parent, TTableData& Child);
// The associative table of a many-to-many connection from First to Second, with one relationship from
// each of them into it; the new table data joins Tables, the relationships join Relations.
TTableData* CreateManyToMany(TObjectDataList& Tables, TObjectDataList& Relations, TTableData& First,
                             TTableData& Second);
