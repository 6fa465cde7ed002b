// The query designer's document: the tables placed in the work area (each with its alias and its
// fields, "*" first), the joins between their fields, the output columns with alias, sort, group
// function and criteria, and the SELECT statement written from them. It works on names only and
// never touches a model; the window fills it from the page's tables and relationships.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

enum class TJoinKind : int { Inner = 0, AllFrom1 = 1, AllFrom2 = 2, Full = 3 };

// Comparison operators of a join, by index.
const QStringList& JoinOperators();
// The group functions a column may take ("Group By", "Count", "Sum", "Avg", "Min", "Max").
const QStringList& GroupFunctions();

struct TQueryTable {
    int Id = 0;
    QString Name;       // the model table's name, possibly "schema.table"
    QString Alias;      // unique among the tables placed
    QStringList Fields; // "*", then the table's column names in order
    std::vector<bool> Checked;
    QPoint Position;
};

struct TQueryLink {
    int Table1 = 0; // table identifiers
    int Table2 = 0;
    QString Field1;
    QString Field2;
    int Operator = 0; // index into JoinOperators()
    TJoinKind Kind = TJoinKind::Inner;
};

struct TQueryColumn {
    QString Field; // a field of Table, "*", or an expression typed by the user (Table -1)
    QString Alias;
    int Table = -1; // table identifier, -1 for an expression
    bool Show = true;
    QString GroupFunction;
    QString SortType; // "Ascending", "Descending" or empty
    int SortOrder = 0;
    std::array<QString, 5> Criteria;
};

// A relationship between two tables of the page, as pairs of key columns.
struct TQueryRelation {
    QString Parent;
    QString Child;
    QStringList ParentColumns;
    QStringList ChildColumns;
};

class TQueryDesign {
public:
    // Options
    bool QuoteIdentifiers = false;
    QString OpenQuote = QStringLiteral("\"");
    QString CloseQuote = QStringLiteral("\"");
    bool VerticalColumns = false;
    QString OptionsClause; // written right after "SELECT "
    QString ClosingClause; // a last line of its own

    const std::vector<TQueryTable>& Tables() const { return FTables; }
    const std::vector<TQueryLink>& Links() const { return FLinks; }
    const std::vector<TQueryColumn>& Columns() const { return FColumns; }
    bool GroupBy() const { return FGroupBy; }
    const TQueryTable* Table(int Id) const;

    // A window for the table: its alias is the name without a schema, numbered "_2", "_3" ... while
    // another window has it. With Relations, joins to the windows of related tables come along.
    int AddTable(const QString& Name, const QStringList& Columns, QPoint Position = {},
                 const std::vector<TQueryRelation>& Relations = {});
    void RemoveTable(int Id); // its links and columns go with it
    void MoveTable(int Id, QPoint Position);
    // False with Error set when another window has the alias; an empty alias gives the table's name,
    // numbered like a new window's when another window has that.
    bool SetAlias(int Id, const QString& Alias, QString* Error = nullptr);

    // A join from Field1 of Table1 to Field2 of Table2; false when it exists already or names "*".
    bool AddLink(int Table1, const QString& Field1, int Table2, const QString& Field2);
    void RemoveLink(int Index);
    void SetLinkOperator(int Index, int Operator);
    void SetLinkKind(int Index, TJoinKind Kind);
    void SwapLink(int Index); // exchanges the two sides; "all rows from" follows its table

    // Checking a field appends an output column for it, unchecking removes its columns.
    void CheckField(int Table, int Field, bool On);
    void SelectAll(int Table);
    void UnselectAll(int Table);

    // Grid edits
    int AddColumn(const TQueryColumn& Column);
    void RemoveColumn(int Index);
    void MoveColumn(int From, int To);
    void SetColumnField(int Index, const QString& Field);
    void SetColumnAlias(int Index, const QString& Alias) { FColumns[size_t(Index)].Alias = Alias; }
    void SetColumnTable(int Index, int Table);
    void SetColumnShow(int Index, bool Show) { FColumns[size_t(Index)].Show = Show; }
    void SetColumnGroup(int Index, const QString& Function) {
        FColumns[size_t(Index)].GroupFunction = Function;
    }
    void SetCriterion(int Index, int Slot, const QString& Text) {
        FColumns[size_t(Index)].Criteria[size_t(Slot)] = Text;
    }
    void ClearCriteria();
    // "Ascending", "Descending", or anything else for unsorted; renumbers the sorted columns.
    void SetSortType(int Index, const QString& Type);
    // The user typed order N for the column; the others make room and the numbers close up.
    void SetSortOrder(int Index, int N);
    void SetGroupBy(bool On);
    void Clear(); // "New Query"

    // The statement's lines (a join line may hold a line break); none for an empty work area.
    QStringList Sql() const;
    // A column whose field is not one of its table's fields is an expression.
    bool IsExpression(const TQueryColumn& Column) const;

private:
    TQueryTable* MutableTable(int Id);
    QString UniqueAlias(const QString& Base, int Except) const;
    QString Quote(const QString& Text) const;
    QString TableEntry(const TQueryTable& Table) const;
    QString Ref(const TQueryColumn& Column) const;
    QString Condition(const TQueryLink& Link) const;
    void Renumber();

    std::vector<TQueryTable> FTables;
    std::vector<TQueryLink> FLinks;
    std::vector<TQueryColumn> FColumns;
    bool FGroupBy = false;
    int FNextId = 1;
};
