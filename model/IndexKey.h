// Indexes and keys of a table (the primary key, unique constraints, plain indexes, and the indexes
// generated for foreign keys) and their collection, which the table data owns.
#pragma once

#include "TableObjects.h"

#include <cstdint>

class TColumns;
class TRelationshipData;

class TIndexKey : public TTableObject {
public:
    TIndexKey();
    QString TypeName() const override { return QStringLiteral("Index"); }
    int ImageIndex() const override { return !Valid() ? 15 : (FPrimary ? 22 : 10); }
    QString ScriptValue(const QString& Tag) const override;
    // CREATE_INDEX and its drop and comment; nothing for a key that is a constraint.
    void GenerateDDL(TDDL& Target) const override;
    void ReadXML(const TXMLNode& Node) override;
    void WriteXML(TXMLNode& Node) const override;

    int SortIndex() const { return FPrimary ? 0 : (FUnique && FConstraint ? 1 : 2); }
    QString KeyType() const;
    bool UniqueConstraint() const { return !FPrimary && FUnique && FConstraint; }
    bool Index() const { return !FConstraint; }
    bool Valid() const { return !FColumns.isEmpty() && !FName.trimmed().isEmpty(); }
    void DefinePrimaryKey() { FPrimary = FUnique = FConstraint = true; }

    // The column list with its order ("ASC"/"DESC") and key length lists, always of equal length.
    const QStringList& Columns() const { return FColumns; }
    const QStringList& KeyOrder() const { return FKeyOrder; }
    const QStringList& KeyLength() const { return FKeyLength; }
    bool ContainsColumn(const QString& Name) const { return IndexOfColumn(Name) >= 0; }
    int IndexOfColumn(const QString& Name) const;
    void AddColumn(const QString& Name, bool Descending);
    void SetKeyOrder(int Index, bool Descending);
    void SetKeyLength(int Index, const QString& Length);
    void ClearColumns();
    void RemoveColumn(const QString& Name);
    void RenameColumn(const QString& OldName, const QString& NewName);
    // The key's columns become Items, in Items' order, keeping order and length of those present.
    void CopyColumns(const QStringList& Items);
    QString ColumnOrderText() const;
    QString GetIndexOrderType() const;

    // Defaults and XML elements of the plain fields in IndexKey.cpp's tables.
    bool FPrimary;
    bool FUnique;
    bool FConstraint;
    QString FIndexType;
    std::int64_t FRelationshipID = 0;
    QString FStorage;
    QString FComment;
    QStringList FOptions; // NAME=VALUE

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TIndexKey>(); }

    // A key item that is no column of the table and no name (a computed key, "lower(name)"): written as
    // it stands.
    bool IsExpression(const QString& Item) const;

private:
    QString KeyColumnList() const;

    QStringList FColumns;
    QStringList FKeyOrder;
    QStringList FKeyLength;
};

class TIndexKeys : public TTableCollection {
public:
    explicit TIndexKeys(TTableData& ATableData);
    TIndexKey* Item(int index) const { return static_cast<TIndexKey*>(TDataCollection::Item(index)); }

    TIndexKey* CreateIndex();
    TIndexKey* CreatePrimaryKeyConstraint();
    TIndexKey* LocatePrimaryKey() const;
    TIndexKey* LocateKey(const QString& AName) const;
    TIndexKey* GetRelationshipIndex(std::int64_t AObjectID) const;

    void RemoveColumn(const QString& Name);
    void RenameColumn(const QString& OldName, const QString& NewName);
    bool ContainsColumn(const QString& Name) const;

    // Column flags follow the primary key's columns.
    void UpdatePrimaryKeyColumns(TColumns& Columns);
    // The primary key's columns follow the columns' flags.
    void UpdatePrimaryKeyConstraint(const TColumns& Columns);
    // Which key of this (parent) table the relationship references, by its source column set.
    void ResolveParentKey(TRelationshipData& Relationship) const;
    // The generated indexes follow the relationships in which this table is the child.
    void SynchronizeRelationships(const std::vector<TRelationshipData*>& Relations);
    // By kind (primary key, unique constraints, others), then by name.
    void SortItems() override;

private:
    TIndexKey* NewKey(const QString& Mask);
};
