/*
 * Keeps the designer's tables, joins and output columns in three vectors and writes a SELECT
 * statement from them. Tables get ids from a counter that only grows; links and columns point at
 * tables by id, and RemoveTable drops the links and columns of the id it removes. The setters keep
 * aliases unique, give every link of one table pair the same kind seen from each side, and
 * renumber sort orders to 1..n after changes. Sql only reads the vectors: columns give SELECT,
 * GROUP BY and ORDER BY, inner links and criteria give WHERE, and outer links become join trees in
 * FROM.
 */
#include "QueryDesign.h"

#include <algorithm>

namespace {

// Ignores case, so "Orders" and "orders" count as one table name or alias.
bool Same(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Inner gives an empty string because inner joins never appear in FROM; Sql puts their conditions
// in WHERE instead.
QString JoinText(TJoinKind Kind) {
    switch (Kind) {
    case TJoinKind::AllFrom1:
        return QStringLiteral(" LEFT OUTER JOIN ");
    case TJoinKind::AllFrom2:
        return QStringLiteral(" RIGHT OUTER JOIN ");
    case TJoinKind::Full:
        return QStringLiteral(" FULL OUTER JOIN ");
    case TJoinKind::Inner:
        break;
    }
    return QString();
}

// Swaps the one-sided kinds so that "all rows" stays with the same table when a link's sides trade
// places; Inner and Full read the same from either side and pass through.
TJoinKind Mirrored(TJoinKind Kind) {
    if (Kind == TJoinKind::AllFrom1) return TJoinKind::AllFrom2;
    if (Kind == TJoinKind::AllFrom2) return TJoinKind::AllFrom1;
    return Kind;
}

} // namespace

// A link stores its operator as an index into this list, so the order must stay fixed; index 0,
// "=", is the default for new links and the one the work area leaves unlabelled.
const QStringList& JoinOperators() {
    static const QStringList operators = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                          QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    return operators;
}

// The first entry, "Group By", is the default while grouping is on; it puts a column into GROUP BY
// instead of wrapping it in an aggregate.
const QStringList& GroupFunctions() {
    static const QStringList functions = {QStringLiteral("Group By"), QStringLiteral("Count"),
                                          QStringLiteral("Sum"),      QStringLiteral("Avg"),
                                          QStringLiteral("Min"),      QStringLiteral("Max")};
    return functions;
}

// Linear search by id; an unknown id, such as the -1 of a typed expression column, gives null.
const TQueryTable* TQueryDesign::Table(int Id) const {
    const auto it = std::find_if(FTables.begin(), FTables.end(), [Id](const auto& t) { return t.Id == Id; });
    return it == FTables.end() ? nullptr : &*it;
}

// Reuses the const lookup; the design object itself is not const here, so writing through the
// result is allowed.
TQueryTable* TQueryDesign::MutableTable(int Id) {
    return const_cast<TQueryTable*>(Table(Id));
}

// Except names the table being named, so its own current alias doesn't count as taken. Example:
// with "orders" and "ORDERS_2" in use and Base "orders", "orders" and "orders_2" are taken (case
// ignored), so "orders_3" comes back.
QString TQueryDesign::UniqueAlias(const QString& Base, int Except) const {
    const auto taken = [&](const QString& Alias) {
        return std::any_of(FTables.begin(), FTables.end(),
                           [&](const auto& t) { return t.Id != Except && Same(t.Alias, Alias); });
    };
    if (!taken(Base)) return Base;
    // Stops at the first free suffix; at most one suffix per other table can be taken.
    for (int n = 2;; ++n)
        if (const QString alias = Base + QStringLiteral("_%1").arg(n); !taken(alias)) return alias;
}

int TQueryDesign::AddTable(const QString& Name, const QStringList& Columns, QPoint Position,
                           const std::vector<TQueryRelation>& Relations) {
    TQueryTable table;
    // Ids are never reused, not even after RemoveTable or Clear, so nothing left over from an
    // earlier table can match a new one.
    table.Id = FNextId++;
    table.Name = Name;
    const int dot = Name.indexOf(u'.');
    // The schema prefix up to the first dot is dropped: "sales.orders" starts as alias "orders",
    // numbered when another window has it.
    table.Alias = UniqueAlias(dot < 0 ? Name : Name.mid(dot + 1), table.Id);
    // Checked runs parallel to Fields, with "*" at index 0, so CheckField and the window's list
    // rows share indexes.
    table.Fields = QStringList{QStringLiteral("*")} + Columns;
    table.Checked.assign(size_t(table.Fields.size()), false);
    table.Position = Position;
    const int id = table.Id;
    // The table must be in FTables before the loop, because AddLink rejects ids that Table can't
    // find.
    FTables.push_back(std::move(table));
    // Joins along the relationships to the windows already there, parent side first.
    for (const TQueryRelation& r : Relations) {
        // A relationship of a table with itself is skipped, so two windows of one table are never
        // joined here.
        if (Same(r.Parent, r.Child)) continue;
        const bool isParent = Same(r.Parent, Name);
        if (!isParent && !Same(r.Child, Name)) continue;
        const QString other = isParent ? r.Child : r.Parent;
        // Every other window of the related table gets the joins, with the new window on the
        // parent or child side as the relationship says; the loop walks a copy of FTables.
        for (const TQueryTable& t : std::vector<TQueryTable>(FTables)) {
            if (t.Id == id || !Same(t.Name, other)) continue;
            const int parent = isParent ? id : t.Id;
            const int child = isParent ? t.Id : id;
            // Key columns pair up by position up to the shorter list; a pair is joined only when
            // both windows list those columns, and AddLink drops any pair already joined.
            for (qsizetype i = 0; i < std::min(r.ParentColumns.size(), r.ChildColumns.size()); ++i)
                if (Table(parent)->Fields.contains(r.ParentColumns[i]) &&
                    Table(child)->Fields.contains(r.ChildColumns[i]))
                    AddLink(parent, r.ParentColumns[i], child, r.ChildColumns[i]);
        }
    }
    return id;
}

// Links and columns that use the id go first, then the table; Renumber closes the gaps that
// removed sorted columns leave.
void TQueryDesign::RemoveTable(int Id) {
    std::erase_if(FLinks, [Id](const auto& l) { return l.Table1 == Id || l.Table2 == Id; });
    std::erase_if(FColumns, [Id](const auto& c) { return c.Table == Id; });
    std::erase_if(FTables, [Id](const auto& t) { return t.Id == Id; });
    Renumber();
}

void TQueryDesign::MoveTable(int Id, QPoint Position) {
    // An unknown id is ignored.
    if (TQueryTable* t = MutableTable(Id)) t->Position = Position;
}

bool TQueryDesign::SetAlias(int Id, const QString& Alias, QString* Error) {
    TQueryTable* table = MutableTable(Id);
    if (!table) return false;
    // Trimmed first; an empty alias restores the default one built from the name, the same way
    // AddTable builds it.
    const QString wanted = Alias.trimmed();
    if (wanted.isEmpty()) {
        const int dot = table->Name.indexOf(u'.');
        table->Alias = UniqueAlias(dot < 0 ? table->Name : table->Name.mid(dot + 1), Id);
        return true;
    }
    // UniqueAlias gives back the wanted text unchanged only when no other window has it (case
    // ignored), so any other result means a clash and the old alias stays.
    if (UniqueAlias(wanted, Id) != wanted) {
        if (Error) *Error = QStringLiteral("Table alias \"%1\" already exists!").arg(wanted);
        return false;
    }
    table->Alias = wanted;
    return true;
}

bool TQueryDesign::AddLink(int Table1, const QString& Field1, int Table2, const QString& Field2) {
    const TQueryTable* a = Table(Table1);
    const TQueryTable* b = Table(Table2);
    // Refused: an unknown id, both ends on one window, "*" on either side, or a field the window
    // doesn't list.
    if (!a || !b || Table1 == Table2 || Field1 == u"*" || Field2 == u"*" || !a->Fields.contains(Field1) ||
        !b->Fields.contains(Field2))
        return false;
    // Duplicates count in both directions: (1,"id",2,"ref") also blocks (2,"ref",1,"id").
    for (const TQueryLink& l : FLinks)
        if ((l.Table1 == Table1 && l.Table2 == Table2 && l.Field1 == Field1 && l.Field2 == Field2) ||
            (l.Table1 == Table2 && l.Table2 == Table1 && l.Field1 == Field2 && l.Field2 == Field1))
            return false;
    TQueryLink link{Table1, Table2, Field1, Field2};
    // A second join between the same two windows follows the first one's direction and kind.
    const auto pair = std::find_if(FLinks.begin(), FLinks.end(), [&](const auto& l) {
        return (l.Table1 == Table1 && l.Table2 == Table2) || (l.Table1 == Table2 && l.Table2 == Table1);
    });
    if (pair != FLinks.end()) {
        if (pair->Table1 != Table1) link = TQueryLink{Table2, Table1, Field2, Field1};
        link.Kind = pair->Kind;
    }
    FLinks.push_back(link);
    return true;
}

void TQueryDesign::RemoveLink(int Index) {
    // Index must be valid; later links move down by one index.
    FLinks.erase(FLinks.begin() + Index);
}

void TQueryDesign::SetLinkOperator(int Index, int Operator) {
    // Clamped to the indexes of JoinOperators, 0 to 5.
    FLinks[size_t(Index)].Operator = std::clamp(Operator, 0, int(JoinOperators().size()) - 1);
}

// The windows of one pair share their kind, so that their conditions stay one join.
void TQueryDesign::SetLinkKind(int Index, TJoinKind Kind) {
    // Example: AllFrom1 set on a link 1→2 also goes to every other 1→2 link, and AllFrom2 to any
    // 2→1 link, so each keeps all rows from table 1.
    const TQueryLink& link = FLinks[size_t(Index)];
    const int a = link.Table1, b = link.Table2;
    for (TQueryLink& l : FLinks) {
        if (l.Table1 == a && l.Table2 == b) l.Kind = Kind;
        if (l.Table1 == b && l.Table2 == a) l.Kind = Mirrored(Kind);
    }
}

// Only this link turns round; other links of the pair keep their orientation. Mirroring the kind
// keeps a LEFT join's "all rows" with the same table.
void TQueryDesign::SwapLink(int Index) {
    TQueryLink& l = FLinks[size_t(Index)];
    std::swap(l.Table1, l.Table2);
    std::swap(l.Field1, l.Field2);
    l.Kind = Mirrored(l.Kind);
}

// Field is an index into the table's Fields; an unknown table or an index out of range does
// nothing. Checking again appends another column for the same field; unchecking removes every
// column of this table with that field's name.
void TQueryDesign::CheckField(int Table, int Field, bool On) {
    TQueryTable* t = MutableTable(Table);
    if (!t || Field < 0 || Field >= t->Fields.size()) return;
    t->Checked[size_t(Field)] = On;
    const QString name = t->Fields[Field];
    if (On) {
        TQueryColumn column;
        column.Field = name;
        column.Table = Table;
        // While grouping, the new column starts as "Group By" so that it lands in GROUP BY.
        if (FGroupBy) column.GroupFunction = GroupFunctions().front();
        FColumns.push_back(column);
    } else {
        std::erase_if(FColumns, [&](const auto& c) { return c.Table == Table && c.Field == name; });
        Renumber();
    }
}

void TQueryDesign::SelectAll(int Table) {
    const TQueryTable* t = this->Table(Table);
    if (!t) return;
    // Starts at 1, so "*" is never selected here; only unticked fields are checked, so no field
    // gets a second column.
    for (int i = 1; i < t->Fields.size(); ++i)
        if (!this->Table(Table)->Checked[size_t(i)]) CheckField(Table, i, true);
}

void TQueryDesign::UnselectAll(int Table) {
    TQueryTable* t = MutableTable(Table);
    if (!t) return;
    // Clears every tick, "*" included, and removes each column whose Table is this id, typed ones
    // included.
    std::fill(t->Checked.begin(), t->Checked.end(), false);
    std::erase_if(FColumns, [Table](const auto& c) { return c.Table == Table; });
    Renumber();
}

// Returns the new column's index, which is the last one; during grouping a column without a
// function gets "Group By".
int TQueryDesign::AddColumn(const TQueryColumn& Column) {
    FColumns.push_back(Column);
    if (FGroupBy && FColumns.back().GroupFunction.isEmpty())
        FColumns.back().GroupFunction = GroupFunctions().front();
    return int(FColumns.size()) - 1;
}

void TQueryDesign::RemoveColumn(int Index) {
    FColumns.erase(FColumns.begin() + Index);
    Renumber();
}

void TQueryDesign::MoveColumn(int From, int To) {
    // From equal to To, or To out of range, is ignored; From must be valid. Example: From 3, To 1
    // takes the column out at 3 and puts it at 1, and the columns at 1 and 2 move to 2 and 3. Sort
    // numbers stay.
    if (From == To || To < 0 || To >= int(FColumns.size())) return;
    TQueryColumn column = FColumns[size_t(From)];
    FColumns.erase(FColumns.begin() + From);
    FColumns.insert(FColumns.begin() + To, column);
}

void TQueryDesign::SetColumnField(int Index, const QString& Field) {
    FColumns[size_t(Index)].Field = Field;
}

void TQueryDesign::SetColumnTable(int Index, int Table) {
    // An id that no table has turns the column into an expression, -1.
    FColumns[size_t(Index)].Table = this->Table(Table) ? Table : -1;
}

void TQueryDesign::ClearCriteria() {
    for (TQueryColumn& c : FColumns)
        c.Criteria = {};
}

void TQueryDesign::SetSortType(int Index, const QString& Type) {
    TQueryColumn& c = FColumns[size_t(Index)];
    // Any other text, such as "Unsorted", clears the column's sorting.
    if (Type == u"Ascending" || Type == u"Descending") {
        // A newly sorted column goes last: with 1 and 2 in use it gets 3. A column already sorted
        // keeps its number when it only changes direction.
        if (c.SortType.isEmpty()) {
            int highest = 0;
            for (const TQueryColumn& other : FColumns)
                highest = std::max(highest, other.SortOrder);
            c.SortOrder = highest + 1;
        }
        c.SortType = Type;
    } else {
        c.SortType.clear();
        c.SortOrder = 0;
    }
    // Closes gaps: clearing the second of orders 1, 2, 3 leaves 1 and 2.
    Renumber();
}

// The column takes place N among the sorted columns; the others keep their order around it.
void TQueryDesign::SetSortOrder(int Index, int N) {
    // Does nothing for an unsorted column.
    if (FColumns[size_t(Index)].SortType.isEmpty()) return;
    std::vector<int> sorted;
    for (int i = 0; i < int(FColumns.size()); ++i)
        if (i != Index && !FColumns[size_t(i)].SortType.isEmpty()) sorted.push_back(i);
    // Stable, so columns with equal numbers keep their grid order.
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        return FColumns[size_t(a)].SortOrder < FColumns[size_t(b)].SortOrder;
    });
    // Example: A=1, B=2, C=3 and C set to 1: the others give [A, B], C goes in at 0, so C=1, A=2,
    // B=3. N of 0 or below puts it first, N past the count puts it last.
    sorted.insert(sorted.begin() + std::clamp(N - 1, 0, int(sorted.size())), Index);
    for (size_t k = 0; k < sorted.size(); ++k)
        FColumns[size_t(sorted[k])].SortOrder = int(k) + 1;
}

// Numbers the sorted columns 1..n in their present order: 2, 5, 5 become 1, 2, 3, with ties kept
// in grid order. Unsorted columns are left alone.
void TQueryDesign::Renumber() {
    std::vector<TQueryColumn*> sorted;
    for (TQueryColumn& c : FColumns)
        if (!c.SortType.isEmpty()) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->SortOrder < b->SortOrder; });
    for (size_t k = 0; k < sorted.size(); ++k)
        sorted[k]->SortOrder = int(k) + 1;
}

// Overwrites every column's function: on resets each to "Group By", off clears them all, so
// earlier choices are lost either way.
void TQueryDesign::SetGroupBy(bool On) {
    FGroupBy = On;
    for (TQueryColumn& c : FColumns)
        c.GroupFunction = On ? GroupFunctions().front() : QString();
}

// FNextId, the group flag and the options stay as they are, so ids keep counting up.
void TQueryDesign::Clear() {
    FLinks.clear();
    FColumns.clear();
    FTables.clear();
}

// A column counts as an expression when its table is unknown or its trimmed field isn't in that
// table's list; Ref writes it as typed.
bool TQueryDesign::IsExpression(const TQueryColumn& Column) const {
    const TQueryTable* t = Table(Column.Table);
    return !t || !t->Fields.contains(Column.Field.trimmed());
}

QString TQueryDesign::Quote(const QString& Text) const {
    const QString text = Text.trimmed();
    // Trims the text; "*" is never quoted, and nothing is while QuoteIdentifiers is off.
    return QuoteIdentifiers && text != u"*" ? OpenQuote + text + CloseQuote : text;
}

QString TQueryDesign::TableEntry(const TQueryTable& Table) const {
    // An alias equal to the name (case ignored) is written alone. Otherwise the name follows, its
    // schema part quoted on its own, then the alias: "sales.orders" as "o" gives "sales"."orders"
    // "o" with quoting on.
    if (Same(Table.Alias, Table.Name)) return Quote(Table.Alias);
    const int dot = Table.Name.indexOf(u'.');
    const QString name =
        dot < 0 ? Quote(Table.Name) : Quote(Table.Name.left(dot)) + u'.' + Quote(Table.Name.mid(dot + 1));
    return name + u' ' + Quote(Table.Alias);
}

QString TQueryDesign::Ref(const TQueryColumn& Column) const {
    const TQueryTable* t = Table(Column.Table);
    // A column without a table is written as typed, unquoted.
    return t ? Quote(t->Alias) + u'.' + Quote(Column.Field) : Column.Field;
}

QString TQueryDesign::Condition(const TQueryLink& Link) const {
    // Both ends must name existing tables; Operator indexes JoinOperators.
    return Quote(Table(Link.Table1)->Alias) + u'.' + Quote(Link.Field1) + u' ' +
           JoinOperators()[Link.Operator] + u' ' + Quote(Table(Link.Table2)->Alias) + u'.' +
           Quote(Link.Field2);
}

QStringList TQueryDesign::Sql() const {
    // With no table placed there is no statement.
    if (FTables.empty()) return {};
    QString select = OptionsClause;
    bool first = true;
    QStringList groupBy, where;
    std::vector<std::pair<int, QString>> orderBy;
    for (const TQueryColumn& c : FColumns) {
        // A column with a blank field is left out of SELECT, GROUP BY and ORDER BY.
        if (c.Field.trimmed().isEmpty()) continue;
        const QString ref = Ref(c);
        if (c.Show) {
            QString expression = ref;
            // Aggregates wrap the column reference, or for "*" the bare star, giving "Count(*)".
            // "Group By" and an empty function leave the reference as it is.
            if (FGroupBy && !c.GroupFunction.isEmpty() && c.GroupFunction != GroupFunctions().front())
                expression =
                    c.GroupFunction + u'(' + (c.Field.trimmed() == u"*" ? Quote(c.Field) : ref) + u')';
            if (!first) select += QStringLiteral(", ");
            if (VerticalColumns) select += QStringLiteral("\n  ");
            select += expression;
            // The alias is written except for a "*" column while not grouping.
            if (!c.Alias.trimmed().isEmpty() && !(c.Field.trimmed() == u"*" && !FGroupBy))
                select += QStringLiteral(" AS ") + Quote(c.Alias);
            first = false;
        }
        // GROUP BY takes every "Group By" column, shown or hidden.
        if (FGroupBy && c.GroupFunction == GroupFunctions().front()) groupBy << ref;
        // The sort number goes along, so ORDER BY follows SortOrder and not the grid order.
        if (!c.SortType.isEmpty())
            orderBy.emplace_back(c.SortOrder,
                                 ref + (c.SortType == u"Ascending" ? QString() : QStringLiteral(" desc")));
    }
    // Inner joins open the WHERE text, the criteria groups follow.
    for (const TQueryLink& l : FLinks)
        if (l.Kind == TJoinKind::Inner) where << Condition(l);
    // A column's non-blank criteria are ORed inside one bracket, and the brackets are ANDed after
    // the inner join conditions. Example: o.qty with "> 5" and "= 0" adds "(o.qty > 5 OR o.qty =
    // 0)".
    for (const TQueryColumn& c : FColumns) {
        QStringList alternatives;
        for (const QString& criterion : c.Criteria)
            if (!criterion.trimmed().isEmpty()) alternatives << Ref(c) + u' ' + criterion.trimmed();
        if (!alternatives.isEmpty()) where << u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
    }

    // Outer joins: each pair of windows once, as a new join tree or continuing the last one. A tree
    // continued from its second table turns the join round, so that "all rows" stays with its table.
    std::vector<int> placed;
    // An id may be in placed more than once; only whether it is there counts.
    const auto isPlaced = [&placed](int Id) {
        return std::find(placed.begin(), placed.end(), Id) != placed.end();
    };
    QStringList trees; // each a FROM item with its joins
    for (const TQueryLink& l : FLinks) {
        // A pair whose tables both already sit in trees adds nothing here.
        if (l.Kind == TJoinKind::Inner || (isPlaced(l.Table1) && isPlaced(l.Table2))) continue;
        QString group;
        if (!isPlaced(l.Table1) && !isPlaced(l.Table2)) {
            // Neither table placed yet, so a new tree starts: "a\n LEFT OUTER JOIN b".
            group = TableEntry(*Table(l.Table1)) + u'\n' + JoinText(l.Kind) + TableEntry(*Table(l.Table2));
        } else if (!isPlaced(l.Table2)) {
            // Table1 is already in a tree, so Table2 joins it.
            group = u'\n' + JoinText(l.Kind) + TableEntry(*Table(l.Table2));
        } else {
            // Only Table2 is placed, so Table1 is the table joined and the kind is mirrored.
            // Example: after "a LEFT OUTER JOIN b", a link c→b with AllFrom1 writes "RIGHT OUTER
            // JOIN c ON (c.x = b.y)", keeping all rows from c.
            group = u'\n' + JoinText(Mirrored(l.Kind)) + TableEntry(*Table(l.Table1));
        }
        const bool newTree = !isPlaced(l.Table1) && !isPlaced(l.Table2);
        placed.push_back(l.Table1);
        placed.push_back(l.Table2);
        QStringList conditions;
        // Every outer link with the same Table1 and Table2 goes into this ON clause, ANDed.
        for (const TQueryLink& same : FLinks)
            if (same.Kind != TJoinKind::Inner && same.Table1 == l.Table1 && same.Table2 == l.Table2)
                conditions << Condition(same);
        group += QStringLiteral(" ON (") + conditions.join(QStringLiteral(" AND ")) + u')';
        // A continuation is added to the last tree built.
        if (newTree || trees.isEmpty())
            trees << group;
        else
            trees.back() += group;
    }
    // The windows outside any outer join, then the join trees, all separated by commas.
    QStringList plain;
    // Tables without an outer link come first, in FTables order; inner-joined ones are among them,
    // with their conditions in WHERE.
    for (const TQueryTable& t : FTables)
        if (!isPlaced(t.Id)) plain << TableEntry(t);
    QString from = plain.join(QStringLiteral(", "));
    for (const QString& tree : trees)
        from += (from.isEmpty() ? QString() : QStringLiteral(",\n")) + tree;

    QStringList lines{QStringLiteral("SELECT ") + select, QStringLiteral("FROM ") + from};
    if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    if (!groupBy.isEmpty()) lines << QStringLiteral("GROUP BY ") + groupBy.join(QStringLiteral(", "));
    // Stable, so equal sort numbers keep the grid order.
    std::stable_sort(orderBy.begin(), orderBy.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList order;
    for (const auto& [n, text] : orderBy)
        order << text;
    if (!order.isEmpty()) lines << QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
    // The closing clause goes on a last line of its own unless it is blank.
    if (!ClosingClause.trimmed().isEmpty()) lines << ClosingClause;
    return lines;
}
