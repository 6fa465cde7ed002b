// The objects a catalog reader reads from a live database: tables with their columns, indexes, keys,
// check constraints, triggers and foreign keys; views; routines; sequences and generators; domains.
// Every object keeps its schema and its own name apart, so a name holding "." survives. Value types
// in lists with stable addresses, owned by the reader that prepared them.
#pragma once

#include "foundation/QualifiedName.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

enum class TCatalogObjectType : std::uint8_t {
    cotDomain,
    cotTable,
    cotForeignKey,
    cotView,
    cotRoutine,
    cotTrigger,
    cotSequence,
    cotGenerator,
    cotCheckConstraint,
    cotTableComment,
};

class TCatalogObjectTypes {
public:
    constexpr TCatalogObjectTypes(std::initializer_list<TCatalogObjectType> Types) {
        for (TCatalogObjectType t : Types)
            FBits |= Bit(t);
    }
    constexpr bool Contains(TCatalogObjectType Type) const { return (FBits & Bit(Type)) != 0; }
    constexpr void Add(TCatalogObjectType Type) { FBits |= Bit(Type); }

private:
    static constexpr std::uint32_t Bit(TCatalogObjectType Type) { return std::uint32_t(1) << unsigned(Type); }
    std::uint32_t FBits = 0;
};

// A schema-qualified object name; Signature tells overloaded routines apart.
struct TObjectName {
    QString Schema;
    QString Name;
    QString Signature;
    // "schema.name", or the name alone without a schema.
    QString Qualified() const { return QualifiedName(Schema.trimmed().isEmpty() ? QString() : Schema, Name); }
    bool operator==(const TObjectName&) const = default;
};
size_t qHash(const TObjectName& Key, size_t Seed = 0);
// Case-insensitive order with the exact text as the tie-breaker.
bool operator<(const TObjectName& A, const TObjectName& B);

// NAME=VALUE properties in the order first written, named as the input fields of the data types and
// sequence definitions of the schema files (LENGTH, DECIMALS, DEFAULT, START, CYCLE, ...).
class TCatalogProperties {
public:
    void WriteString(const QString& Tag, const QString& Value); // creates the entry, also for ""
    void WriteInteger(const QString& Tag, qint64 Value);        // writes nothing for 0
    QString Value(const QString& Tag) const;
    bool Has(const QString& Tag) const;
    int Count() const { return int(FItems.size()); }
    const std::vector<std::pair<QString, QString>>& Items() const { return FItems; }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::pair<QString, QString>> FItems;
};

// A list of named catalog objects with stable addresses.
template <class T> class TCatalogList {
public:
    int Count() const { return int(FItems.size()); }
    T& operator[](int Index) { return FItems[size_t(Index)]; }
    const T& operator[](int Index) const { return FItems[size_t(Index)]; }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    void Clear() { FItems.clear(); }
    T* Find(const QString& Name) {
        for (T& item : FItems)
            if (item.FName == Name) return &item;
        return nullptr;
    }
    const T* Find(const QString& Name) const { return const_cast<TCatalogList*>(this)->Find(Name); }
    T& Add(const QString& Name) {
        FItems.emplace_back();
        FItems.back().FName = Name;
        return FItems.back();
    }
    // The object of that name, created at the end on its first use.
    T& Get(const QString& Name) {
        if (T* item = Find(Name)) return *item;
        return Add(Name);
    }
    template <class Less> void Sort(Less L) { std::stable_sort(FItems.begin(), FItems.end(), L); }
    void Remove(int Index) { FItems.erase(FItems.begin() + Index); }

private:
    std::deque<T> FItems;
};

struct TCatalogColumn {
    QString FName;
    QString FDataType;     // the destination schema's type name (translated)
    QString FDeclaredType; // as the database declares it, with length and precision, or the domain's name
    bool FNullable = true;
    QString FDescription;
    bool FPrimaryKey = false;
    qint64 FOrdinalPosition = 0;
    bool FAutoIncrement = false;
    TCatalogProperties FDataTypeProperties;
    int FProviderType = 0; // the ODBC type code where the general reader read the column

    QString GetDefaultValue() const { return FDataTypeProperties.Value(QStringLiteral("DEFAULT")); }
};

// An index, a primary key or a unique constraint.
struct TCatalogIndex {
    QString FName;
    QStringList FColumns; // key columns in key order; an expression stands for a computed key
    QStringList FKeyOrder;
    bool FPrimary = false;
    bool FUnique = false;
    bool FConstraint = false;
    QString FComment;
    QString FIndexType;
    QStringList FOptions;
    bool FSystemNamed = false; // a key declared without a name: the server made its name up

    void SetPrimary() { FPrimary = FUnique = FConstraint = true; }
    void AppendColumn(const QString& Name); // unless listed already (ignoring case)
};

struct TCatalogCheckConstraint {
    QString FName;
    QString FDefinition; // the condition without the word CHECK and its enclosing parentheses
    QString FColumn;     // the column of an unnamed column constraint, where the reader can tell
    bool FSystemNamed = false;
};

// One foreign key, kept with the child table: the source side is the referenced (parent) table.
struct TCatalogForeignKey {
    QString FName;
    TObjectName FSourceTable;
    TObjectName FTargetTable;
    QString FParentKey;
    QStringList FSourceCols;
    QStringList FTargetCols;
    QString FUpdateRule;
    QString FDeleteRule;
    bool FSystemNamed = false;

    void RegisterColumns(const QString& SourceColumn, const QString& TargetColumn);
    int KeyCount() const { return int(FSourceCols.size()); }
    bool KeyExists(const QString& SourceColumn, const QString& TargetColumn) const;
};

struct TCatalogTrigger {
    QString FName;
    QString FDescription;
    QString FScript;
    QString FEvents; // "INSERT OR UPDATE"
    QString FTiming; // BEFORE, AFTER, INSTEAD OF
    QString FCondition;
    QString FComment;
};

struct TCatalogTable {
    TObjectName FName;
    QString FComments;
    QString FOptions; // the table's own storage clause (MySQL's engine, default character set ...)
    TCatalogList<TCatalogColumn> FColumns;
    TCatalogList<TCatalogIndex> FIndexes;
    TCatalogList<TCatalogTrigger> FTriggers;
    TCatalogList<TCatalogCheckConstraint> FCheckConstraints;
    TCatalogList<TCatalogForeignKey> FForeignKeys;

    void ClearDetails();
    TCatalogIndex* GetPrimaryKey();
    const TCatalogIndex* GetPrimaryKey() const;
    // Marks the primary key's columns as key columns; whether they take nulls stays as the database says
    // (SQLite lets a key column that is not declared NOT NULL hold them).
    void Validate();
};

struct TCatalogView {
    TObjectName FName;
    QString FDescription;
    QString FScript;
    QStringList FColumns;

    void ClearDetails() {
        FDescription.clear();
        FScript.clear();
        FColumns.clear();
    }
};

struct TCatalogRoutine {
    TObjectName FName; // Signature holds the argument types of overloaded routines
    QString FDescription;
    QString FScript;
    QString FRoutineType = QStringLiteral("PROCEDURE");
    QString FReturns;
    QString ImportScript;

    void ClearDetails() {
        FDescription.clear();
        FScript.clear();
        FRoutineType = QStringLiteral("PROCEDURE");
        FReturns.clear();
        ImportScript.clear();
    }
};

// Sequences and generators alike.
struct TCatalogSequence {
    TObjectName FName;
    TCatalogProperties FProperties;
    QString FDescription;

    void ClearDetails() {
        FProperties.Clear();
        FDescription.clear();
    }
};

struct TCatalogDomain {
    TObjectName FName;
    QString FDataType;
    QString FDeclaredType;
    bool FNullable = true;
    QString FDescription;
    TCatalogProperties FProperties; // DEFAULT, CHECK and the type's own fields

    void ClearDetails() {
        FDataType.clear();
        FDeclaredType.clear();
        FNullable = true;
        FDescription.clear();
        FProperties.Clear();
    }
};

// What the database's objects need that no kind of model object holds (PostgreSQL's extensions and
// enumerated and composite types, Firebird's exceptions): the statement that makes it, without a
// terminator. A model keeps these in its begin script.
struct TCatalogRequirement {
    TObjectName FName;
    QString FKind; // "extension", "type", "exception", "schema"
    QString FScript;
};

// Script normalisation for views, routines and triggers: tabs become four blanks, leading line breaks
// and the control characters and blanks at every line's end go, lines are joined with CR LF, and the
// text loses its trailing breaks and blanks.
QString NormalizeScript(const QString& Script);
