// The editing session of the table editor, without its window: the grid operations on columns, keys,
// check constraints and triggers, the OK checks in their order, and the write-back. It works on the
// table's own objects while the editor is open; the caller's document edit takes the whole change back
// when the editor is cancelled. The window (or a test) owns the session; the session owns nothing.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class TCheckConstraint;
class TColumn;
class TIndexKey;
class TTableData;
class TTrigger;
class TUserType;

// The pages of the table editor, where a failed check sends the user.
enum class TTablePage : std::uint8_t {
    Definition,
    CheckConstraints,
    Triggers,
    Storage,
    Variables,
    Script,
    Style,
    Comments,
    DDL
};

// A failed OK check: its message and the page and control concerned.
struct TEditError {
    QString Message;
    TTablePage Page = TTablePage::Definition;
    QString Control; // the object name of the control to focus
};

class TInterfaceControl;

// Whether an object other than the one named OwnName carries Requested in the designer's name checks
// (tables, relationships, views and the rest share one name space). Nothing is renamed to find out.
bool NameTakenByOther(TInterfaceControl& Designer, const QString& OwnName, const QString& Requested);

enum class TRowPlace : std::uint8_t { Append, Above, Below };

class TTableEditSession {
public:
    explicit TTableEditSession(TTableData& ATable);

    TTableData& Table() const { return FTable; }

    // The name and schema boxes; leaving either gives the table at once the joined name.
    QString NameText;
    QString SchemaText;
    void ApplyName();
    // schema "." name, or just the name when the schema is blank.
    QString JoinedName() const;
    // The dialog title: "Table - " and the name.
    QString Title() const;
    static void SplitName(const QString& Full, QString& Schema, QString& Name);

    // Columns, addressed by row.
    TColumn* NewColumn(int Row, TRowPlace Place);
    TColumn* CopyColumn(int Row);
    // The refusal message for a foreign-key column; none when the column may go (after a question).
    std::optional<QString> DeleteRefusal(int Row) const;
    void DeleteColumn(int Row);
    // Moves the row by Delta; false at either end.
    bool MoveColumn(int Row, int Delta);
    // A name typed into the grid: blank keeps the old name, a taken one is numbered.
    void RenameColumn(int Row, const QString& Text);
    void SetDataType(int Row, const QString& TypeName);
    void TogglePrimaryKey(int Row);
    void ToggleRequired(int Row);
    void ToggleAutoIncrement(int Row);
    // Copies of other tables' columns at the end: numbered when taken, not primary, no foreign key.
    void ImportColumns(const std::vector<const TColumn*>& Sources);
    // A column per repository entry at the end: the entry's name expanded against the table and made
    // unique, its type, values and description; required when the entry is not nullable.
    void AddRepositoryColumns(const std::vector<const TUserType*>& Entries);
    // The columns' primary-key flags follow a key that left its editor as the primary key.
    void KeyEdited(const TIndexKey& Key);

    // Keys, check constraints, triggers: new ones carry the model's template mask.
    TIndexKey* NewKey();
    TCheckConstraint* NewCheckConstraint();
    TTrigger* NewTrigger();
    void DeleteKey(TIndexKey* Key);
    void DeleteCheckConstraint(TCheckConstraint* Check);
    void DeleteTrigger(TTrigger* Trigger);
    void SortLists();

    // The OK checks in their order; none when all pass.
    std::optional<TEditError> Check() const;
    // The write-back after the checks (the box's own fields are the window's); Variables applied by
    // the caller afterwards.
    void Write();

    const QSet<std::int64_t>& DisabledRelationshipIndexes() const { return FDisableRelationshipIndex; }
    const QString& SavedTableName() const { return FSavedTableName; }

private:
    TColumn* InsertColumn(int Row, TRowPlace Place, const QString& Name);
    void ReconcilePrimaryKey();
    void WriteRelationships();

    TTableData& FTable;
    QString FSavedTableName;
    QSet<std::int64_t> FDisableRelationshipIndex;
};

// The variables page: the table's own variables with their values, the other tables' names with an
// empty value, and the log of name operations that OK applies to every table.
class TVariablesSession {
public:
    struct TRow {
        QString Name;
        QString Value;
    };

    explicit TVariablesSession(TTableData& ATable);

    const std::vector<TRow>& Rows() const { return FRows; }
    void SetValue(int Row, const QString& Value) { FRows[size_t(Row)].Value = Value; }
    // The values any table of the model uses for that name.
    QStringList ValueChoices(const QString& Name) const;
    // The trimmed, upper-cased name, or a message: identifier characters only, no name shown twice.
    static std::optional<QString> NameError(const QString& Name);
    std::optional<QString> AddVariable(const QString& Name);
    std::optional<QString> RenameVariable(int Row, const QString& Name);
    void DeleteVariable(int Row);
    const QStringList& Log() const { return FLog; }

    // The table's variable list becomes the rows; the log reaches every table of the model.
    void Write();

private:
    int IndexOf(const QString& Name) const;

    TTableData& FTable;
    std::vector<TRow> FRows;
    QStringList FLog;
};
