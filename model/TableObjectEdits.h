// What the index/key, check constraint and trigger editors hold while they are open: loaded from
// one object of a table, checked on OK with the editors' messages, then stored into it. The editor
// window (or a test) owns the edit; the edit refers to the table's object, which the table owns.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TCheckConstraint;
class TIndexKey;
class TSequence;
class TTableData;
class TTrigger;

struct TIndexKeyRow {
    QString Column;
    bool Descending = false;
    QString Length;
};

class TIndexKeyEdit {
public:
    static inline const QString DefaultIndexType = QStringLiteral("-- DEFAULT --");

    TIndexKeyEdit(TTableData& ATable, TIndexKey& AKey);

    QString Mask;
    bool Primary = false;
    bool Unique = false;
    bool Constraint = false;
    QString IndexType; // DefaultIndexType for none
    std::vector<TIndexKeyRow> Rows;
    QStringList Options; // NAME=VALUE, one per schema option, blank values not stored
    QString Storage;
    QString Comment;

    TIndexKey& Key() const { return FKey; }
    // A key generated for a relationship keeps its rows and stays an index.
    bool Generated() const;
    QString RelationshipName() const;
    // Disabled when the table has another primary key.
    bool PrimaryAllowed() const;
    bool IndexTypeEnabled() const { return !Primary && !Unique; }
    // Whether the schema keeps an order per column for this kind of key.
    bool OrderPerColumn() const;

    // Ticking locks "Create UNIQUE" and "Constraint"; LoadColumns takes the table's primary-key columns.
    void SetPrimary(bool Value, bool LoadColumns);
    // Unticking selects "Index".
    void SetUnique(bool Value);
    // Without an order per column, one row's order becomes every row's and the default.
    void SetOrder(int Row, bool Descending);
    TIndexKeyRow NewRow() const { return {QString(), FDefaultDescending, QString()}; }
    // The table's columns not yet in the key.
    QStringList AppendChoices() const;
    void AppendColumns(const QStringList& Names);

    std::optional<QString> Check() const;
    void Store();

private:
    TTableData& FTable;
    TIndexKey& FKey;
    bool FDefaultDescending = false;
};

class TCheckConstraintEdit {
public:
    TCheckConstraintEdit(TTableData& ATable, TCheckConstraint& ACheck);

    QString Mask;
    QString Description;
    QString Condition;
    QString Comments;

    std::optional<QString> Check() const;
    void Store();

private:
    TTableData& FTable;
    TCheckConstraint& FCheck;
};

class TTriggerEdit {
public:
    static inline const QString RemoveChoice = QStringLiteral("-- REMOVE --");

    TTriggerEdit(TTableData& ATable, TTrigger& ATrigger);

    QString Mask;
    QString Description;
    QString Code;
    QString Comments;
    bool Generate = true;
    bool AutoIncrement = false;
    QString Column;   // empty for none
    QString Sequence; // empty for none
    bool UserDefined = false;

    // The auto-increment group shows only when the schema has counters.
    bool CountersUsed() const;
    // "-- REMOVE --" and the model's counters of the kinds the schema uses.
    QStringList SequenceChoices() const;
    QStringList ColumnChoices() const;
    // Ticking fills empty code with the schema's auto-increment trigger code.
    void SetAutoIncrement(bool Value);
    // "Properties" with no counter chosen: a new one named by the model's template. The caller
    // removes it again (RemoveCounter) when its editor is cancelled.
    TSequence* CreateCounter();
    void RemoveCounter(TSequence* Counter);
    // After the counter's editor renamed it: the choice and every trigger of the model follow.
    void CounterRenamed(const QString& OldName, const QString& NewName);

    std::optional<QString> Check() const;
    void Store();

private:
    TTableData& FTable;
    TTrigger& FTrigger;
};
