// Building the comparison (matching, texts, filters) and the alter script of the ticked items.
#include "CompareObjectList.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"
#include "sqlgen/Scripter.h"

#include <QHash>
#include <algorithm>

using enum TCompareObjectType;

namespace {

// Shown as the name of a placeholder row when a section has no rows, and as the primary key's name
// when neither side names its key.
const QString kNone = QStringLiteral("--- NONE ---");
// GetAlterScript checks whether the schema's template under this key is non-blank. When it is,
// changed columns are altered in place rather than dropped and added again.
const QString& kAlterColumn = TSchema::AlterColumnKey;

// One compared object of one side with the text it is compared by.
struct TSide {
    // The object as both the matcher and the script templates see it; its Name() is what sides are
    // paired by.
    TCompared Object;
    // Read by the schema filter of a database comparison: TargetSchemaNames collects these names
    // and Filtered tests them.
    QString SchemaName;
};
using TSides = std::vector<TSide>;

// Keeps each item of a Count/Item collection that Include accepts, in the collection's own order,
// together with that item's Schema_Name.
template <class Collection, class Pred> TSides CollectionSides(const Collection& C, Pred Include) {
    TSides sides;
    for (int i = 0; i < C.Count(); ++i)
        if (Include(*C.Item(i))) sides.push_back({TCompared(C.Item(i)), C.Item(i)->Schema_Name()});
    return sides;
}

// Only the main page's tables take part. The order is that of the container GetTables returns, and
// Match keeps the source side's order.
TSides TableSides(const TDbDesigner& D) {
    TSides sides;
    for (const auto& [name, object] : D.DesignPages()->MainPage()->GetTables()) {
        TTableData* data = static_cast<TDbTable*>(object)->TableData();
        sides.push_back({TCompared(data), data->SchemaName()});
    }
    return sides;
}

TSides ViewSides(const TDbDesigner& D) {
    TSides sides;
    for (const auto& [name, object] : D.DesignPages()->MainPage()->GetViews()) {
        TViewData* data = static_cast<TDbView*>(object)->ViewData();
        sides.push_back({TCompared(data), data->SchemaName()});
    }
    return sides;
}

// Routines are flattened out of every routine group on the main page, so they are matched by name
// regardless of which group holds them.
TSides RoutineSides(const TDbDesigner& D) {
    TSides sides;
    for (TDesignObject* object : D.DesignPages()->MainPage()->ObjectList().GetObjectType(dotsRoutineGroups)) {
        TRoutines& routines = static_cast<TDbRoutineGroup*>(object)->RoutineGroupData()->FRoutines;
        for (int i = 0; i < routines.Count(); ++i)
            sides.push_back({TCompared(routines.Item(i)), routines.Item(i)->Schema_Name()});
    }
    return sides;
}

// Sequences and generators live in one collection and are told apart only by CounterType. Each of
// the two sections therefore filters the same list.
TSides SequenceSides(const TDbDesigner& D, TCounterType Type) {
    return CollectionSides(*D.Sequences(), [Type](const TSequence& S) { return S.CounterType() == Type; });
}

// A null table yields no sides. This lets the members of a table that only one side has be
// compared against nothing.
TSides ForeignKeySides(const TTableData* Table) {
    TSides sides;
    if (!Table) return sides;
    for (TRelationshipData* r : Table->GetForeignKeyConstraints())
        sides.push_back({TCompared(r), r->SchemaName()});
    return sides;
}

// Like ForeignKeySides, a missing table gives an empty list instead of reading its keys.
template <class Pred> TSides KeySides(const TTableData* Table, Pred Include) {
    return Table ? CollectionSides(*Table->IndexKeys(), Include) : TSides();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Building

class TCompareObjectList::TBuilder {
public:
    // S is the source model's schema, and it expands the texts of both sides. Compare has already
    // required both models to share one database system. The target's schema names are gathered
    // only for a database comparison, the only case in which Filtered uses them.
    TBuilder(TCompareObjectList& AList, bool ACompareDB, const QStringList& AExcludeList)
        : L(AList), S(*AList.FSource.Schema()), DB(ACompareDB), Exclude(AExcludeList) {
        if (DB) TargetSchemas = TargetSchemaNames();
    }

    // Sections follow a fixed order: domains, sequences, generators, tables with their members,
    // views, routines. Each optional kind appears only when the source schema supports it.
    void Run() {
        if (!DB) {
            // Domains are left out when comparing with a database.
            Heading(u"Domains");
            Section(cotDomain, u"DOMAIN", u"CREATE_DOMAIN", Domains(L.FSource), Domains(L.FTarget));
        }
        if (S.FUseSequences) {
            Heading(u"Sequences");
            Section(cotSequence, u"SEQUENCE", u"CREATE_SEQUENCE",
                    SequenceSides(L.FSource, TCounterType::aitSequence),
                    SequenceSides(L.FTarget, TCounterType::aitSequence));
        }
        if (S.FUseGenerators) {
            Heading(u"Generators");
            Section(cotGenerator, u"GENERATOR", u"CREATE_GENERATOR",
                    SequenceSides(L.FSource, TCounterType::aitGenerator),
                    SequenceSides(L.FTarget, TCounterType::aitGenerator));
        }
        Heading(u"Tables");
        Tables();
        if (S.FUseViews) {
            Heading(u"Views");
            Section(cotView, u"VIEW", u"CREATE_VIEW", ViewSides(L.FSource), ViewSides(L.FTarget));
        }
        if (S.FUseRoutines) {
            Heading(u"Routines");
            Section(cotRoutine, u"ROUTINE", u"CREATE_ROUTINE", RoutineSides(L.FSource),
                    RoutineSides(L.FTarget));
        }
        // Closes the last section opened by Heading, so that it too gets its NONE row when it
        // stayed empty.
        EndSection();
    }

private:
    // Every domain counts; nothing is filtered out.
    static TSides Domains(const TDbDesigner& D) {
        return CollectionSides(*D.Domains(), [](const TDomain&) { return true; });
    }

    // The schema names of the target's main-page objects and sequences. When the target also holds
    // objects without a schema name (those of the database's home schema), objects without one pass too.
    QStringList TargetSchemaNames() const {
        // Example: the target holds tables in "sales" plus one table without a schema, giving
        // {"sales", ""}. If nothing in the target names a schema, the list stays empty, and
        // Filtered then lets every schema pass.
        QStringList names = L.FTarget.DesignPages()->MainPage()->GetSchemata();
        bool unqualified = false;
        for (int i = 0; i < L.FTarget.Sequences()->Count(); ++i) {
            const QString name = L.FTarget.Sequences()->Item(i)->Schema_Name().trimmed();
            unqualified = unqualified || name.isEmpty();
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names << name;
        }
        for (const TSides& sides : {TableSides(L.FTarget), ViewSides(L.FTarget), RoutineSides(L.FTarget)})
            for (const TSide& side : sides)
                unqualified = unqualified || side.SchemaName.trimmed().isEmpty();
        // The empty entry is added only beside real names. On its own it would make the list
        // non-empty and so shut out every object that has a schema name.
        if (!names.isEmpty() && unqualified) names << QString();
        return names;
    }

    // Outside a database comparison every object counts.
    // Table members (no kind word) follow their table.
    TSides Filtered(TSides Sides, QStringView KindWord) const {
        // A side is dropped when "KIND=Name" is in the exclude list, case-insensitively, so
        // TABLE=orders removes a table named Orders. A side is also dropped when the target's
        // schemas are known and its own schema is not among them. The filter applies to source and
        // target alike.
        if (!DB || KindWord.isEmpty()) return Sides;
        std::erase_if(Sides, [&](const TSide& side) {
            const QString line = KindWord.toString() + u'=' + side.Object.Name();
            if (Exclude.contains(line, Qt::CaseInsensitive)) return true;
            return !TargetSchemas.isEmpty() &&
                   !TargetSchemas.contains(side.SchemaName.trimmed(), Qt::CaseInsensitive);
        });
        return Sides;
    }

    // The source's objects in their order with the target's of the same name, then the target's
    // objects that no source object matched.
    template <class F> static void Match(const TSides& Source, const TSides& Target, F Pair) {
        // Names are looked up by their case-folded form: a model has thousands of tables.
        QHash<QString, std::vector<size_t>> byName;
        // Names that fold to the same form share one bucket of indices. Two target objects named
        // "A" and "a" can thus each be paired once, in target order.
        for (size_t i = 0; i < Target.size(); ++i)
            byName[Target[i].Object.Name().toCaseFolded()].push_back(i);
        // Marks the target objects already paired, so that a second source object of the same name
        // takes the next one in the bucket, or none.
        std::vector<bool> used(Target.size(), false);
        for (const TSide& s : Source) {
            const TSide* match = nullptr;
            const auto it = byName.constFind(s.Object.Name().toCaseFolded());
            if (it != byName.cend())
                for (size_t i : *it)
                    if (!used[i]) {
                        used[i] = true;
                        match = &Target[i];
                        break;
                    }
            // A source object with no partner is paired with an empty TCompared, which Add reads
            // as an object that exists only in the source.
            Pair(s.Object, match ? match->Object : TCompared());
        }
        // Target-only objects come after all the source's objects, in the target's order.
        for (size_t i = 0; i < Target.size(); ++i)
            if (!used[i]) Pair(TCompared(), Target[i].Object);
    }

    // Rows, when kept: a section title; a section without rows shows "--- NONE ---".
    void Heading(QStringView Title) {
        // Nothing is recorded when the list keeps no rows. Otherwise the previous section is
        // closed before this title row is added.
        if (!L.FKeepRows) return;
        EndSection();
        L.FRows.push_back({0, Title.toString(), {}, {}, {}, nullptr, true});
        // The row count just after the title. EndSection compares against it to see whether
        // anything was added since.
        FSectionStart = L.FRows.size();
    }
    void EndSection() {
        // The rows-not-empty test stops a NONE row from being added before any heading exists. The
        // table heading rows that TablePair adds go through Row, not Heading, so they never move
        // FSectionStart.
        if (L.FKeepRows && !L.FRows.empty() && L.FRows.size() == FSectionStart)
            L.FRows.push_back({1, kNone, {}, {}, {}, nullptr, false});
    }
    void Row(int Level, const QString& Name, const QString& TextA, const QString& TextB,
             const QString& Direction, TCompareObject* Item, bool IsHeading = false) {
        if (!L.FKeepRows) return;
        // An empty name is shown as "--- UNDEFINED ---", and both texts are trimmed for display
        // only.
        L.FRows.push_back({Level, Name.isEmpty() ? QStringLiteral("--- UNDEFINED ---") : Name,
                           TextA.trimmed(), TextB.trimmed(), Direction, Item, IsHeading});
    }

    TCompareObject* Add(TCompareObjectType Type, const TCompared& A, const TCompared& B, const QString& TextA,
                        const QString& TextB, TTableData* SourceTable, TTableData* TargetTable) {
        // Only the "=" result is interpreted here. Any other result becomes an item that carries
        // the direction along.
        const QString direction = CompareDirection(TextA, TextB);
        const QString name = A ? A.Name() : B.Name();
        // Level 2 marks a member of a table, such as a column, key, trigger or foreign key. Tables
        // themselves stay at level 1 even though OneSidedTable passes their table data.
        const int level = (SourceTable || TargetTable) && Type != cotTable ? 2 : 1;
        // Equal objects get a display row but no item, so they can never be ticked or reach the
        // alter script.
        if (direction == u"=") {
            Row(level, name, TextA, TextB, direction, nullptr);
            return nullptr;
        }
        // The item is owned by FItems. The returned pointer stays valid until Clear or the next
        // Compare empties that list.
        TCompareObject* item = L.CreateItem(name, Type);
        item->FObject1 = A;
        item->FObject2 = B;
        item->FDirection = direction;
        item->FSourceTBL = SourceTable;
        item->FTargetTBL = TargetTable;
        Row(level, name, TextA, TextB, direction, item);
        return item;
    }

    // Constraints whose names the servers made up are matched by name first, as every object; the
    // ones left over on both sides are then paired by their texts (which leave such names out), so that
    // a copy of a database, whose server numbered its constraints anew, compares equal.
    void Section(TCompareObjectType Type, QStringView KindWord, QStringView Template, const TSides& Source,
                 const TSides& Target, TTableData* SourceTable = nullptr, TTableData* TargetTable = nullptr) {
        // The template key under which each object's text is expanded; equal expanded texts mean
        // equal objects.
        const QString key = Template.toString();
        std::vector<std::pair<TCompared, TCompared>> pairs;
        Match(Filtered(Source, KindWord), Filtered(Target, KindWord),
              [&](const TCompared& A, const TCompared& B) { pairs.emplace_back(A, B); });
        // Runs after name matching, so it can only rejoin pairs that name matching left one-sided.
        PairSystemNamed(pairs, key);
        // A pair with both sides empty is what PairSystemNamed leaves behind once it has moved a
        // target object away, and it is skipped.
        for (const auto& [a, b] : pairs)
            if (a || b) Add(Type, a, b, a.Expand(S, key), b.Expand(S, key), SourceTable, TargetTable);
    }

    // Only a source-only object with a system-made name looks for a partner: the first target-only
    // object with such a name and an equal expanded text. Example: source SYS_C001 and target
    // SYS_C042, both expanding to CHECK (x > 0), become one pair that compares equal. Each source
    // entry scans the whole list, so the cost grows with the square of the number of pairs.
    void PairSystemNamed(std::vector<std::pair<TCompared, TCompared>>& Pairs, const QString& Key) const {
        for (auto& [a, b] : Pairs) {
            if (!a || b || !a.SystemNamed()) continue;
            const QString text = a.Expand(S, Key);
            for (auto& [c, d] : Pairs)
                if (!c && d && d.SystemNamed() && d.Expand(S, Key) == text) {
                    b = d;
                    d = TCompared();
                    break;
                }
        }
    }

    // Comparison settings restrict only database comparisons; between two models every member kind
    // is compared.
    bool Compares(bool Setting) const { return !DB || Setting; }

    // Pairs found in both models get a heading row and their member sections; a table on one side
    // only becomes a table item of its own.
    void Tables() {
        Match(Filtered(TableSides(L.FSource), u"TABLE"), Filtered(TableSides(L.FTarget), u"TABLE"),
              [&](const TCompared& A, const TCompared& B) {
                  auto* source = static_cast<TTableData*>(A.Data());
                  auto* target = static_cast<TTableData*>(B.Data());
                  if (source && target)
                      TablePair(*source, *target);
                  else
                      OneSidedTable(A, B, source, target);
              });
    }

    void TablePair(TTableData& Source, TTableData& Target) {
        Row(1, Source.Name(), {}, {}, {}, nullptr, true);
        // An empty kind word makes Filtered keep every column; only whole tables are excluded.
        Section(cotColumn, u"", u"TABLE_COLUMN", CollectionSides(*Source.Columns(), All),
                CollectionSides(*Target.Columns(), All), &Source, &Target);
        PrimaryKey(Source, Target);
        Members(&Source, &Target);
    }

    // Include predicate for collections whose every item takes part.
    static bool All(const TInterfaceObject&) { return true; }

    // Indexes, unique constraints, check constraints, triggers and foreign keys of a table, as far
    // as either side has the table.
    void Members(TTableData* Source, TTableData* Target) {
        // Unique constraints and check constraints are compared only when both sides have the
        // table. Indexes and triggers need at least the source's table. Foreign keys are listed
        // for whichever side has the table.
        const bool both = Source && Target;
        if (both && Compares(L.FSettings.TableIndexes)) {
            Section(cotIndex, u"", u"CREATE_INDEX", KeySides(Source, IsIndex), KeySides(Target, IsIndex),
                    Source, Target);
            Section(cotUniqueConst, u"", u"TABLE_UNIQUECONSTRAINT", KeySides(Source, IsUnique),
                    KeySides(Target, IsUnique), Source, Target);
        } else if (Source && Compares(L.FSettings.TableIndexes)) {
            // A new table's indexes are statements of their own: without them the table would
            // arrive without its indexes.
            Section(cotIndex, u"", u"CREATE_INDEX", KeySides(Source, IsIndex), {}, Source, nullptr);
        }
        // Check constraints are compared only when both sides have the table, even when the schema
        // supports them.
        if (both && S.FUseCheckConstraints && Compares(L.FSettings.TableCheckConstraints))
            Section(cotCheckConst, u"", u"TABLE_CHECKCONSTRAINT",
                    CollectionSides(*Source->CheckConstraints(), All),
                    CollectionSides(*Target->CheckConstraints(), All), Source, Target);
        // A table that only the target has contributes none of its triggers here.
        if (S.FUseTriggers && Compares(L.FSettings.TableTriggers) && Source)
            Section(cotTrigger, u"", u"CREATE_TRIGGER", CollectionSides(*Source->Triggers(), All),
                    Target ? CollectionSides(*Target->Triggers(), All) : TSides(), Source, Target);
        // Foreign keys are listed even for a table only one side has. RequiredTable depends on
        // this when it links a key to a one-sided table item.
        if (S.FUseForeignKeys && Compares(L.FSettings.ExtractForeignKeys))
            Section(cotForeignKey, u"", u"TABLE_FOREIGNKEYCONSTRAINT", ForeignKeySides(Source),
                    ForeignKeySides(Target), Source, Target);
    }

    static bool IsIndex(const TIndexKey& K) { return K.Index(); }
    static bool IsUnique(const TIndexKey& K) { return K.UniqueConstraint(); }

    // The name prefers the target's key, then the source's, and otherwise stays NONE. The two keys
    // are compared by their primary-key DDL texts, not through Section.
    void PrimaryKey(TTableData& Source, TTableData& Target) {
        const TIndexKey* targetKey = Target.IndexKeys()->LocatePrimaryKey();
        const TIndexKey* sourceKey = Source.IndexKeys()->LocatePrimaryKey();
        QString name = kNone;
        if (targetKey && !targetKey->GetName().isEmpty())
            name = targetKey->GetName();
        else if (sourceKey && !sourceKey->GetName().isEmpty())
            name = sourceKey->GetName();
        const QString key = QStringLiteral("TABLE_PRIMARYKEY");
        const QString sourceText = Source.GetPrimaryKeyDDL(key);
        const QString targetText = Target.GetPrimaryKeyDDL(key);
        const QString direction = CompareDirection(sourceText, targetText);
        if (direction == u"=") {
            // When both texts are equal and blank, neither table has a primary key, and no row is
            // shown.
            if (!sourceText.trimmed().isEmpty()) Row(2, name, sourceText, targetText, direction, nullptr);
            return;
        }
        // The item is built as TComparePrimaryKey and added to FItems directly rather than through
        // CreateItem, which would make a plain TCompareObject.
        auto item = std::make_unique<TComparePrimaryKey>(name);
        item->FDirection = direction;
        item->FSourceTBL = &Source;
        item->FTargetTBL = &Target;
        L.FItems.push_back(std::move(item));
        Row(2, name, sourceText, targetText, direction, L.FItems.back().get());
    }

    // The table item's texts are the full CREATE_TABLE expansions. One of them is empty, since
    // only one side is set.
    void OneSidedTable(const TCompared& A, const TCompared& B, TTableData* Source, TTableData* Target) {
        const QString key = QStringLiteral("CREATE_TABLE");
        Add(cotTable, A, B, A.Expand(S, key), B.Expand(S, key), Source, Target);
        Members(Source, Target);
    }

    // Referenced rather than copied: the builder fills this list's rows and items and lives only
    // for one Compare call.
    TCompareObjectList& L;
    const TSchema& S;
    bool DB;
    QStringList Exclude;
    QStringList TargetSchemas;
    // Row count recorded just after the current section's title; 0 before any heading.
    size_t FSectionStart = 0;
};

// ---------------------------------------------------------------------------------------------------
// The list

TCompareObjectList::TCompareObjectList(TDbDesigner& ASource, TDbDesigner& ATarget)
    : FSource(ASource), FTarget(ATarget) {}

TCompareObjectList::~TCompareObjectList() = default;

// Empties the warnings too, so none from an earlier alter script remain after a new comparison.
void TCompareObjectList::Clear() {
    FRows.clear();
    FItems.clear();
    FWarnings.clear();
}

// The list owns every item made here; callers get a pointer that stays valid until the next Clear.
TCompareObject* TCompareObjectList::CreateItem(const QString& Name, TCompareObjectType Type) {
    FItems.push_back(std::make_unique<TCompareObject>(Name, Type));
    return FItems.back().get();
}

// Returns the ticked items of the given kinds in creation order, which is the order in which the
// comparison listed them.
std::vector<TCompareObject*>
TCompareObjectList::Checked(std::initializer_list<TCompareObjectType> Types) const {
    std::vector<TCompareObject*> list;
    for (const auto& item : FItems)
        if (item->FChecked && std::find(Types.begin(), Types.end(), item->FObjectType) != Types.end())
            list.push_back(item.get());
    return list;
}

void TCompareObjectList::Compare(bool CompareDB, const QStringList& ExcludeList) {
    // Any item pointer taken from an earlier comparison is destroyed at this point.
    Clear();
    const TSchema* source = FSource.Schema();
    const TSchema* target = FTarget.Schema();
    if (!source || !target) throw EntivaError(QStringLiteral("Both models need a known database system."));
    if (!SameText(source->FSchemaId, target->FSchemaId))
        throw EntivaError(QStringLiteral("The models are for different database systems (%1 and %2).")
                              .arg(source->FSchemaId, target->FSchemaId));
    // Both designers are put in the comparing state for as long as these guards live, which covers
    // the builder's whole run.
    const TDesignerStateGuard comparingSource(FSource, TDesignerState::dsComparing);
    const TDesignerStateGuard comparingTarget(FTarget, TDesignerState::dsComparing);
    TBuilder(*this, CompareDB, ExcludeList).Run();
}

// Only a foreign key whose NTV update type is crtCreate can need a table. The key's relationship
// is taken from the second side. The method then looks for a table item whose only object is on
// the second side and is one of the two tables the relationship joins, checking the relationship's
// target table before its source table.
TCompareObject* TCompareObjectList::RequiredTable(const TCompareObject& Item) const {
    if (Item.FObjectType != cotForeignKey || Item.GetUpdateTypeNTV() != TCompareResultType::crtCreate)
        return nullptr;
    const auto* relation = static_cast<const TRelationshipData*>(Item.FObject2.Data());
    for (const TTableData* table : {relation->TargetTable(), relation->SourceTable()}) {
        if (!table) continue;
        for (const auto& other : FItems)
            if (other->FObjectType == cotTable && other->FObject2.Data() == table && !other->FObject1)
                return other.get();
    }
    return nullptr;
}

// Ticking such a key is refused while its table is unticked: the message is returned and the tick
// stays as it was. Unticking a table unticks every key that needs it. Ticking a table ticks none
// of them.
std::optional<QString> TCompareObjectList::SetChecked(TCompareObject& Item, bool Checked) {
    if (Checked) {
        if (const TCompareObject* table = RequiredTable(Item); table && !table->FChecked)
            return QStringLiteral(
                       "The foreign key %1 refers to the table %2, which the model does not have: tick "
                       "the table first.")
                .arg(Item.FName, table->FName);
    } else if (Item.FObjectType == cotTable) {
        for (const auto& other : FItems)
            if (RequiredTable(*other) == &Item) other->FChecked = false;
    }
    Item.FChecked = Checked;
    return std::nullopt;
}

// Skips the dependency check of SetChecked. With every item ticked, no key can be left without its
// table.
void TCompareObjectList::CheckAll() {
    for (const auto& item : FItems)
        item->FChecked = true;
}

// ---------------------------------------------------------------------------------------------------
// Alter script

// Servers refuse to drop or change a column that a view reads (SQLite to drop any column of a table
// while such a view stands), and to drop a view another view reads. The views of the database that
// read a table whose columns the script drops or changes, and the views that read those, are dropped
// before the change and created again after it: as the model has them, else as they were. The items
// come in the order to create them.
std::vector<std::unique_ptr<TCompareObject>> TCompareObjectList::ViewsAroundColumnChanges() const {
    // Ticked columns that the database side drops or replaces. Their tables' names, in lower case,
    // seed the set of objects whose readers must be moved out of the way.
    QSet<QString> changed; // lower-case object names of the tables and views read
    for (const auto& item : FItems)
        if (item->FChecked && item->FObjectType == cotColumn && item->FTargetTBL &&
            item->GetUpdateTypeDB() != TCompareResultType::crtCreate)
            changed.insert(item->FTargetTBL->ObjectName().toLower());
    std::vector<std::unique_ptr<TCompareObject>> around;
    if (changed.isEmpty()) return around;
    // Views already ticked get dropped and created by their own items, so no extra item is made
    // for them here.
    QSet<const TObjectData*> ticked;
    for (const auto& item : FItems)
        if (item->FChecked && item->FObjectType == cotView && item->FObject2)
            ticked.insert(item->FObject2.Data());
    std::vector<std::pair<TViewData*, QSet<QString>>> views;
    for (const TSide& side : ViewSides(FTarget)) {
        auto* view = static_cast<TViewData*>(side.Object.Data());
        views.emplace_back(view, NamesInQuery(view->FSQL));
    }
    std::vector<bool> taken(views.size(), false);
    // Repeats until a pass takes no new view. Example: a column of T changes, V1 reads T and V2
    // reads V1. If V2 comes first in the list, the first pass takes only V1, the second takes V2
    // and the third finds nothing.
    for (bool more = true; more;) {
        more = false;
        for (size_t i = 0; i < views.size(); ++i) {
            if (taken[i] || !views[i].second.intersects(changed)) continue;
            taken[i] = more = true;
            changed.insert(views[i].first->ObjectName().toLower());
            // A ticked view still adds its name to the set, so the views that read it are caught,
            // but it gets no item here.
            if (ticked.contains(views[i].first)) continue;
            TViewData* model = nullptr;
            // The model's view of the same name is preferred, and the last match wins. Without
            // one, the database's own view is created again as it stands.
            for (const TSide& side : ViewSides(FSource))
                if (SameText(side.Object.Name(), views[i].first->Name()))
                    model = static_cast<TViewData*>(side.Object.Data());
            // These items are not put into FItems: the caller owns them through the returned
            // vector, and SetChecked and CheckAll never see them.
            auto item = std::make_unique<TCompareObject>(views[i].first->Name(), cotView);
            item->FObject1 = TCompared(model ? model : views[i].first);
            item->FObject2 = TCompared(views[i].first);
            around.push_back(std::move(item));
        }
    }
    // In the order to create them: a view after the views it reads.
    QStringList own;
    std::vector<QSet<QString>> reads;
    for (const auto& item : around) {
        own << item->FObject2.Data()->ObjectName().toLower();
        reads.push_back(NamesInQuery(static_cast<const TViewData*>(item->FObject2.Data())->FSQL));
    }
    std::vector<std::unique_ptr<TCompareObject>> ordered;
    for (size_t i : OrderByReads(own, reads))
        ordered.push_back(std::move(around[i]));
    return ordered;
}

// Appends to Script without clearing it; the warnings, by contrast, are reset on each call.
void TCompareObjectList::GetAlterScript(QString& Script) {
    FWarnings.clear();
    const TSchema& schema = *FSource.Schema();
    const bool alterInPlace = !schema.GetScriptTag(kAlterColumn).trimmed().isEmpty();
    // A column that the database side replaces rather than creates or drops.
    const auto changedColumn = [](const TCompareObject& Item) {
        return Item.FObjectType == cotColumn && Item.GetUpdateTypeDB() == TCompareResultType::crtReplace;
    };
    struct TAlterSection {
        const char* Title;
        std::initializer_list<TCompareObjectType> Kinds;
        const char* Template;
        bool Drop;
    };
    // Every drop comes before every create, and each half follows dependency order. Foreign keys
    // are dropped before the tables they join and created after tables, columns and keys exist.
    // Views and routines are dropped first and created last, around the table changes they read.
    static const TAlterSection sections[] = {
        {"Drop Routines", {cotRoutine}, "DROP_ROUTINE", true},
        {"Drop Views", {cotView}, "DROP_VIEW", true},
        {"Drop Foreign Key Constraints", {cotForeignKey}, "DROP_FOREIGNKEY", true},
        {"Drop Table Triggers", {cotTrigger}, "DROP_TRIGGER", true},
        {"Drop Check Constraints", {cotCheckConst}, "DROP_CHECKCONSTRAINT", true},
        {"Drop Primary Key Constraints", {cotPrimaryKey}, "DROP_PRIMARYKEY", true},
        {"Drop Unique Constraints", {cotUniqueConst}, "DROP_UNIQUECONSTRAINT", true},
        {"Drop Indexes", {cotIndex}, "DROP_INDEX", true},
        {"Drop Table Columns", {cotColumn}, "DROP_TABLECOLUMN", true},
        {"Drop Tables", {cotTable}, "DROP_TABLE", true},
        {"Drop Auto-Increments", {cotSequence, cotGenerator}, nullptr, true},
        {"Drop Domains", {cotDomain}, "DROP_DOMAIN", true},
        {"Create Domains", {cotDomain}, "CREATE_DOMAIN", false},
        {"Create Auto-Increments", {cotSequence, cotGenerator}, nullptr, false},
        {"Create Tables", {cotTable}, "CREATE_TABLE", false},
        {"Create Table Columns", {cotColumn}, "CREATE_TABLECOLUMN", false},
        {"Create Indexes", {cotIndex}, "CREATE_INDEX", false},
        {"Create Unique Constraints", {cotUniqueConst}, "CREATE_UNIQUECONSTRAINT", false},
        {"Create Primary Key Constraints", {cotPrimaryKey}, "CREATE_PRIMARYKEY", false},
        {"Create Check Constraints", {cotCheckConst}, "CREATE_CHECKCONSTRAINT", false},
        {"Create Table Triggers", {cotTrigger}, "CREATE_TRIGGER", false},
        {"Create Foreign Key Constraints", {cotForeignKey}, "CREATE_FOREIGNKEY", false},
        {"Create Views", {cotView}, "CREATE_VIEW", false},
        {"Create Routines", {cotRoutine}, "CREATE_ROUTINE", false},
    };
    // Held for the whole loop: the view sections take raw pointers into this vector.
    const std::vector<std::unique_ptr<TCompareObject>> around = ViewsAroundColumnChanges();
    for (const TAlterSection& section : sections) {
        std::vector<TCompareObject*> items = Checked(section.Kinds);
        if (section.Kinds.size() == 1 && *section.Kinds.begin() == cotView) {
            // Views read by others go last when dropping, first when creating.
            std::vector<TCompareObject*> views;
            for (const auto& view : around)
                views.push_back(view.get());
            if (section.Drop) {
                // The extra views are in create order, so they are dropped in reverse, each
                // reading view before the views it reads.
                items.insert(items.end(), views.rbegin(), views.rend());
            } else {
                views.insert(views.end(), items.begin(), items.end());
                items = views;
            }
        }
        // A section with nothing to write gets no title comment either.
        if (items.empty()) continue;
        Script += ScriptCommentLine(&schema, u' ' + QString::fromLatin1(section.Title) + u' ');
        for (const TCompareObject* item : items) {
            QString key = QString::fromLatin1(section.Template);
            // Auto-increment sections have no single template; each item picks its own from its
            // kind and from drop versus create.
            if (!section.Template) {
                const bool sequence = item->FObjectType == cotSequence;
                key = QString::fromLatin1(section.Drop ? (sequence ? "DROP_SEQUENCE" : "DROP_GENERATOR")
                                                       : (sequence ? "CREATE_SEQUENCE" : "CREATE_GENERATOR"));
            }
            // In place, nothing is written in the drop section. The ALTER goes into "Create Table
            // Columns", after the drops of indexes and constraints and before their creation.
            if (changedColumn(*item) && alterInPlace) {
                // Altered in place where the schema can: dropping the column would lose its data.
                if (!section.Drop) item->CreateDDL(schema, kAlterColumn, Script);
                continue;
            }
            if (section.Drop) {
                // Without an alter template, the column is dropped here and added back in the
                // create section. The loss of data is warned about in the script and in FWarnings.
                if (changedColumn(*item)) {
                    const QString warning =
                        QStringLiteral("Warning: column %1 is dropped and added again: its "
                                       "data is lost")
                            .arg(item->QualifiedName());
                    Script += ScriptCommentLine(&schema, u' ' + SafeCommentText(&schema, warning) + u' ');
                    FWarnings << warning;
                }
                item->DropDDL(schema, key, Script);
            } else {
                item->CreateDDL(schema, key, Script);
            }
        }
    }
}
