/*
 * Turns the objects of a design document into SQL create and drop scripts, plus single-table
 * SELECT/INSERT/UPDATE/DELETE text. SelectPage (or a caller filling FTables, FViews, FRoutines,
 * FGenerators and FSequences directly) sets the input; Generate then clears every section, orders
 * tables parents-first and views after the views they read, and has each object write its DDL into
 * the scratch FDDL. AddObject copies that into one section per kind, and the sections are
 * assembled into FCreateSQL and FDropSQL with optional headers and banners. The model's
 * post-script macros are substituted last. FRun points at a record that lives only during
 * Generate, and FWarnings collects every warning of the run.
 */
#include "Scripter.h"

#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/ERObject.h"
#include "foundation/QualifiedName.h"
#include "foundation/StrUtils.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Model.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Every line of generated text ends with CRLF, whatever the platform.
const QString kCRLF = QStringLiteral("\r\n");
// Width of the separator lines and of the padded banner and header lines.
constexpr int kLineWidth = 80;

bool HasTemplate(const TSchema& Schema, const QString& Key) {
    // A template that holds only whitespace counts as missing.
    return !Schema.GetScriptTag(Key).trimmed().isEmpty();
}

// Each set of tables that reach each other through foreign keys (Tarjan), as a component number per
// table; tables outside any cycle have a component of their own.
std::vector<int> StrongComponents(const std::vector<std::vector<int>>& Edges) {
    const int n = int(Edges.size());
    // index is the discovery order, with -1 for not yet visited; low is the smallest index
    // reachable through the subtree and the stack; component stays -1 until its component is
    // closed.
    std::vector<int> index(size_t(n), -1), low(size_t(n), 0), component(size_t(n), -1);
    std::vector<bool> onStack(size_t(n), false);
    std::vector<int> stack;
    int counter = 0, components = 0;
    // The lambda is recursive, so the recursion gets as deep as the longest foreign-key path.
    std::function<void(int)> visit = [&](int v) {
        index[size_t(v)] = low[size_t(v)] = counter++;
        stack.push_back(v);
        onStack[size_t(v)] = true;
        // A tree edge takes the child's low once the child is done; an edge to a node still on the
        // stack is a back or cross edge inside the current component and takes that node's index.
        for (int w : Edges[size_t(v)]) {
            if (index[size_t(w)] < 0) {
                visit(w);
                low[size_t(v)] = std::min(low[size_t(v)], low[size_t(w)]);
            } else if (onStack[size_t(w)]) {
                low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
            }
        }
        // v closes a component only when nothing below it reaches further up. Example: with edges
        // 0→1, 1→0 and a lone table 2, visiting 1 sees 0 on the stack, so low[1]=0 and 1 returns;
        // 0 then pops 1 and itself as component 0, and 2 becomes component 1.
        if (low[size_t(v)] != index[size_t(v)]) return;
        int w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack[size_t(w)] = false;
            component[size_t(w)] = components;
        } while (w != v);
        // Components are numbered in the order they close, not by table order.
        ++components;
    };
    for (int v = 0; v < n; ++v)
        if (index[size_t(v)] < 0) visit(v);
    return component;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TScripter

// A system without one of the two forms of foreign-key declaration gets the form it has, whatever the
// option says: foreign keys are never silently left out.
TScripter::TScripter(TDbDesigner& ADesigner, const TGenerateDatabaseConfig& AOptions)
    : FDesigner(ADesigner), FOptions(AOptions) {
    // Without a schema the option stays as given.
    if (const TSchema* schema = FDesigner.Schema()) {
        const bool inTable = HasTemplate(*schema, QStringLiteral("TABLE_FOREIGNKEYCONSTRAINT"));
        const bool separate = HasTemplate(*schema, QStringLiteral("CREATE_FOREIGNKEY"));
        // Only a schema with exactly one of the two templates forces the option; with both or with
        // neither, the caller's choice stands.
        if (inTable && !separate) FOptions.TableFKConstraints = true;
        if (separate && !inTable) FOptions.TableFKConstraints = false;
    }
}

void TScripter::SelectPage(const TDesignPage& Page) {
    FTables.clear();
    FViews.clear();
    FRoutines.clear();
    std::vector<const TDbRoutineGroup*> groups;
    const TDesignObjectList& objects = Page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        TInterfaceObject* object = objects.Item(i);
        // A table, view or routine group without its generate flag is left out, and a group must
        // also carry routine data.
        if (auto* table = dynamic_cast<TDbTable*>(object); table && table->FGenerateDB)
            FTables.push_back(table);
        if (auto* view = dynamic_cast<TDbView*>(object); view && view->FGenerateDB) FViews.push_back(view);
        if (auto* group = dynamic_cast<TDbRoutineGroup*>(object);
            group && group->FGenerateDB && group->RoutineGroupData())
            groups.push_back(group);
    }
    // The sort is stable, so groups with equal export indexes keep their page order.
    std::stable_sort(groups.begin(), groups.end(), [](const TDbRoutineGroup* a, const TDbRoutineGroup* b) {
        return a->RoutineGroupData()->FExportIndex < b->RoutineGroupData()->FExportIndex;
    });
    for (const TDbRoutineGroup* group : groups) {
        const TRoutines& routines = group->RoutineGroupData()->FRoutines;
        for (int i = 0; i < routines.Count(); ++i)
            if (routines.Item(i)->FExportScript) FRoutines.push_back(routines.Item(i));
    }
    // Generators and sequences come from the whole document, not from the page.
    FGenerators = FDesigner.Sequences()->GetGenerators();
    FSequences = FDesigner.Sequences()->GetSequences();
    // By default a foreign key to a table outside the page is left out of the script.
    FOnlyInnerForeignKeys = true;
}

namespace {

// The generated foreign keys of Tables whose parent is not among them, with each one's child table.
std::vector<std::pair<const TDbTable*, const TRelationshipData*>>
OutsideReferences(const std::vector<TDbTable*>& Tables) {
    // Relations name their parent by table data, so membership is kept as table data too.
    std::set<const TTableData*> inside;
    for (const TDbTable* table : Tables)
        inside.insert(table->TableData());
    std::vector<std::pair<const TDbTable*, const TRelationshipData*>> outside;
    for (const TDbTable* table : Tables)
        for (const TRelationshipData* r : table->TableData()->GetForeignKeyConstraints())
            if (r->GenerateDB() && !inside.contains(r->SourceTable())) outside.emplace_back(table, r);
    return outside;
}

QString ParentName(const TRelationshipData& Relation) {
    // A relation without a parent table shows "?" as the parent.
    return Relation.SourceTable() ? Relation.SourceTable()->Name() : QStringLiteral("?");
}

} // namespace

QStringList TScripter::ForeignKeysOutside(const std::vector<TDbTable*>& Tables,
                                          const TGenerateDatabaseConfig& Options) {
    QStringList list;
    // When foreign keys are not generated, none is reported, because Generate omits none either.
    if (!Options.ForeignKeys) return list;
    for (const auto& [table, relation] : OutsideReferences(Tables))
        list
            << QStringLiteral("%1 (%2 -> %3)").arg(relation->Name(), table->GetName(), ParentName(*relation));
    return list;
}

void TScripter::Clear() {
    // FDDL, the scratch block every object writes into, is reset along with the sections.
    for (TDDL* section : {&FDomainDDL, &FGeneratorDDL, &FSequenceDDL, &FTableDDL, &FIndexDDL, &FForeignKeyDDL,
                          &FTriggerDDL, &FViewDDL, &FRoutineDDL, &FGlobalRoutineDDL, &FDDL})
        section->Clear();
    FCreateSQL.clear();
    FDropSQL.clear();
    FWarnings.clear();
}

// Parents before children: a topological order of the generated foreign keys in which ties go by
// name, so the script is the same for the same model. Self references do not count; the foreign keys
// of a reference cycle cannot follow any order and are written after all tables (or, where the system
// has no separate foreign-key statement, stay in CREATE TABLE); both with a warning.
// Views in the order handed over, except that a view comes after the views its query names (a view
// of a view fails before the view it reads). A cycle keeps the given order.
std::vector<const TDbView*> TScripter::OrderViews() const {
    QStringList own;
    std::vector<QSet<QString>> reads;
    for (const TDbView* view : FViews) {
        // Entry i of own and of reads belongs to FViews[i], so the indexes OrderByReads returns
        // are positions in FViews.
        own << view->ViewData()->ObjectName().toLower();
        reads.push_back(NamesInQuery(view->ViewData()->FSQL));
    }
    std::vector<const TDbView*> ordered;
    for (size_t i : OrderByReads(own, reads))
        ordered.push_back(FViews[i]);
    return ordered;
}

std::vector<TDbTable*> TScripter::OrderTables() {
    // A stable name sort fixes the tie order. Index order in sorted is the order the ready set
    // below prefers.
    std::vector<TDbTable*> sorted = FTables;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TDbTable* a, const TDbTable* b) {
        return CompareText(a->GetName(), b->GetName()) < 0;
    });
    std::map<const TTableData*, int> position;
    for (int i = 0; i < int(sorted.size()); ++i)
        position.emplace(sorted[size_t(i)]->TableData(), i);

    struct TLink {
        int Parent, Child;
        const TRelationshipData* Relation;
    };
    std::vector<TLink> links;
    std::vector<std::vector<int>> edges(sorted.size());
    for (int child = 0; child < int(sorted.size()); ++child)
        for (const TRelationshipData* r : sorted[size_t(child)]->TableData()->GetForeignKeyConstraints()) {
            const auto parent = position.find(r->SourceTable());
            if (parent == position.end() || parent->second == child || !r->GenerateDB()) continue;
            links.push_back({parent->second, child, r});
            edges[size_t(parent->second)].push_back(child);
        }

    // Only links between different components become ordering edges. The components form an
    // acyclic graph, so the loop below emits every table.
    const std::vector<int> component = StrongComponents(edges);
    const TSchema* schema = FDesigner.Schema();
    const bool separateStatement = schema && HasTemplate(*schema, QStringLiteral("CREATE_FOREIGNKEY"));
    std::vector<int> inDegree(sorted.size(), 0);
    std::vector<std::vector<int>> order(sorted.size());
    for (const TLink& link : links) {
        if (component[size_t(link.Parent)] != component[size_t(link.Child)]) {
            order[size_t(link.Parent)].push_back(link.Child);
            ++inDegree[size_t(link.Child)];
            continue;
        }
        // With foreign keys switched off, cycles need no warning: none of their keys is written.
        if (!FOptions.ForeignKeys) continue;
        const QString name = link.Relation->Name();
        if (separateStatement) {
            // FRun is valid here only because OrderTables is called from inside Generate; the set
            // marks this key to be written after the tables.
            FRun->SeparateForeignKeys.insert(link.Relation);
            FWarnings << QStringLiteral(
                             "Foreign key %1 is part of a reference cycle: it is created after the tables")
                             .arg(name);
        } else {
            FWarnings << QStringLiteral(
                             "Foreign key %1 is part of a reference cycle and the database system declares "
                             "foreign keys only in CREATE TABLE: it refers to a table created later")
                             .arg(name);
        }
    }

    // An ordered set of indexes releases the alphabetically first ready table first. Example:
    // tables A, B, C (0, 1, 2) with C the parent of A: the ready set is {1, 2}, so the order is B,
    // then C, which releases A, giving B, C, A.
    std::set<int> ready;
    for (int i = 0; i < int(sorted.size()); ++i)
        if (inDegree[size_t(i)] == 0) ready.insert(i);
    std::vector<TDbTable*> result;
    while (!ready.empty()) {
        const int next = *ready.begin();
        ready.erase(ready.begin());
        result.push_back(sorted[size_t(next)]);
        for (int child : order[size_t(next)])
            if (--inDegree[size_t(child)] == 0) ready.insert(child);
    }
    return result;
}

// Drop statements go before those of earlier objects: the drop script undoes the create order.
void TScripter::AddObject(TDDL& Section, const TDDL& Object, const QString& ObjectName) {
    // Comment text goes into the create script only with the Comments option, but it is kept in
    // the section either way.
    Section.CreateDDL += Object.CreateDDL;
    if (FOptions.Comments) Section.CreateDDL += Object.CommentDDL;
    // Prepending means the drop text of a section runs in the reverse order of creation.
    Section.DropDDL.prepend(Object.DropDDL);
    Section.CommentDDL += Object.CommentDDL;
    // Each unknown macro recorded while the object was generated is reported once for that object.
    // The record is then cleared so the next object starts empty.
    QStringList seen;
    for (const QString& tag : std::as_const(FRun->UnknownMacros))
        if (!seen.contains(tag)) {
            seen << tag;
            FWarnings << QStringLiteral("%1: unknown macro %%2% (written as ?%2?)").arg(ObjectName, tag);
        }
    FRun->UnknownMacros.clear();
}

// A type the schema does not define, or a domain that does not exist, is written as the model holds
// it: the script would fail on the server or mean something else there.
void TScripter::CheckDataTypes(const TTableData& Table) {
    const TSchema* schema = FDesigner.Schema();
    // A schema without check constraints gets one warning per table that has any, with their
    // count.
    if (schema && !schema->FUseCheckConstraints && Table.CheckConstraints()->Count() > 0)
        FWarnings << QStringLiteral("%1: %2 check constraint(s) not written: %3 takes none")
                         .arg(Table.Name())
                         .arg(Table.CheckConstraints()->Count())
                         .arg(SchemaName());
    const TColumns& columns = *Table.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumn& column = *columns.Item(i);
        const QString where = Table.Name() + u'.' + column.GetName();
        const QString type = column.DataTypeDef();
        // The tests form a single chain, so a column gets at most one warning. Example: type
        // "@Money" with no such domain gives "the domain Money does not exist (written as
        // @Money)".
        if (column.DataTypeText(true).contains(QStringLiteral("*Error*"), Qt::CaseInsensitive))
            FWarnings << QStringLiteral("%1: the data type could not be translated (*Error*)").arg(where);
        else if (type.trimmed().isEmpty())
            FWarnings << QStringLiteral("%1: the column has no data type").arg(where);
        else if (type.startsWith(u'@') && !column.Domain())
            FWarnings << QStringLiteral("%1: the domain %2 does not exist (written as %3)")
                             .arg(where, type.mid(1), type);
        else if (!column.Domain() && !column.GetDataTypeDefObject())
            FWarnings << QStringLiteral("%1: the data type %2 is not defined for %3 (written as it is)")
                             .arg(where, type, SchemaName());
    }
}

QString TScripter::SchemaName() const {
    const TSchema* schema = FDesigner.Schema();
    // Without a schema the model's schema id names the system in warnings.
    return schema ? schema->FSchemaName : FDesigner.Model()->FSchemaId;
}

void TScripter::Generate() {
    // Clearing first lets Generate run again on the same scripter without text piling up.
    Clear();
    TGenerateRun run;
    run.Options = &FOptions;
    run.ObjectsOnly = FObjectsOnly;
    TGenerateRunGuard guard(FDesigner, run);
    FRun = &run;
    // endRun is destroyed before the guard and the run, so FRun is cleared before the record it
    // points at goes away, even when an exception leaves Generate.
    struct TEndRun {
        TGenerateRun*& Run;
        ~TEndRun() { Run = nullptr; }
    } endRun{FRun};

    if (FOnlyInnerForeignKeys && FOptions.ForeignKeys)
        for (const auto& [table, relation] : OutsideReferences(FTables)) {
            // The keys are recorded in the run so the foreign-key loop below skips them.
            run.OmittedForeignKeys.insert(relation);
            FWarnings << QStringLiteral(
                             "Foreign key %1 of %2 refers to %3, which is not in the script: it is left out")
                             .arg(relation->Name(), table->GetName(), ParentName(*relation));
        }
    const std::vector<TDbTable*> tables = OrderTables();

    // Domains are written only when they are not native and are wanted. They come from the whole
    // document, and each is still written after its warning.
    if (!FOptions.NativeDomains && FOptions.Domains) {
        const TDomains& domains = *FDesigner.Domains();
        for (int i = 0; i < domains.Count(); ++i) {
            const TDomain* domain = domains.Item(i);
            if (!domain->FGenerateDB) continue;
            if (domain->DisplayText().contains(QStringLiteral("*Error*"), Qt::CaseInsensitive))
                FWarnings << QStringLiteral("Domain %1: the data type could not be translated (*Error*)")
                                 .arg(domain->GetName());
            else if (!domain->DataTypeDefObject())
                FWarnings << QStringLiteral(
                                 "Domain %1: the data type %2 is not defined for %3 (written as it is)")
                                 .arg(domain->GetName(), domain->DataTypeDef(), SchemaName());
            // Every object writes into the same FDDL; AddObject copies it out before the next
            // object overwrites it.
            domain->GenerateDDL(FDDL);
            AddObject(FDomainDDL, FDDL, domain->GetName());
        }
    }
    for (const TSequence* s : FGenerators)
        if (s->CounterType() == TCounterType::aitGenerator && s->FGenerateDB) {
            s->GenerateDDL(FDDL);
            AddObject(FGeneratorDDL, FDDL, s->GetName());
        }
    for (const TSequence* s : FSequences)
        if (s->CounterType() == TCounterType::aitSequence && s->FGenerateDB) {
            s->GenerateDDL(FDDL);
            AddObject(FSequenceDDL, FDDL, s->GetName());
        }
    // Tables in OrderTables order, so CREATE TABLES runs parents first and the prepended drop text
    // runs children first.
    for (const TDbTable* table : tables) {
        CheckDataTypes(*table->TableData());
        table->GenerateDDL(FDDL);
        AddObject(FTableDDL, FDDL, table->GetName());
    }
    for (const TDbTable* table : tables) {
        const TTableData& data = *table->TableData();
        if (FOptions.Indexes)
            for (int i = 0; i < data.IndexKeys()->Count(); ++i) {
                const TIndexKey* key = data.IndexKeys()->Item(i);
                // Keys that are not indexes produce no statement here.
                if (!key->Index()) continue;
                key->GenerateDDL(FDDL);
                AddObject(FIndexDDL, FDDL, key->GetName());
            }
    }
    if (FOptions.Triggers)
        for (const TDbTable* table : tables) {
            const TTriggers& triggers = *table->TableData()->Triggers();
            for (int i = 0; i < triggers.Count(); ++i)
                if (triggers.Item(i)->FExportScript) {
                    triggers.Item(i)->GenerateDDL(FDDL);
                    AddObject(FTriggerDDL, FDDL, triggers.Item(i)->GetName());
                }
        }
    if (FOptions.ForeignKeys)
        for (const TDbTable* table : tables)
            for (const TRelationshipData* r : table->TableData()->GetForeignKeyConstraints())
                if (r->GenerateDB() && !run.OmittedForeignKeys.contains(r)) {
                    r->GenerateDDL(FDDL);
                    AddObject(FForeignKeyDDL, FDDL, r->Name());
                }
    for (const TDbView* view : OrderViews()) {
        view->GenerateDDL(FDDL);
        AddObject(FViewDDL, FDDL, view->GetName());
    }
    for (const TRoutine* routine : FRoutines)
        if (routine->FExportScript) {
            routine->GenerateDDL(FDDL);
            // Global routines go to a section of their own, created before sequences, domains and
            // tables.
            AddObject(routine->FScope == TRoutineScope::rsGlobal ? FGlobalRoutineDDL : FRoutineDDL, FDDL,
                      routine->GetName());
        }

    const TModel& model = *FDesigner.Model();
    const QString header = ScriptHeader();
    FCreateSQL = header;
    // Without the drop script there is no drop text at all, not even its header.
    if (FOptions.DropScript) {
        FDropSQL = header;
        if (FOptions.ModelScript && !FObjectsOnly)
            AppendSection(FDropSQL, QStringLiteral("MODEL SCRIPT BEGIN"),
                          FinishStatement(model.FBeginScriptDrop));
        // Dependents are dropped before what they depend on: triggers, routines and views first,
        // then foreign keys and indexes, then tables, and last the domains, sequences, generators
        // and global routines.
        AppendSection(FDropSQL, QStringLiteral("DROP TRIGGERS"), FTriggerDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP ROUTINES"), FRoutineDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP VIEWS"), FViewDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP FOREIGN KEYS"), FForeignKeyDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP INDEXES"), FIndexDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP TABLES"), FTableDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP DOMAINS"), FDomainDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP SEQUENCES"), FSequenceDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP GENERATORS"), FGeneratorDDL.DropDDL);
        AppendSection(FDropSQL, QStringLiteral("DROP GLOBAL ROUTINES"), FGlobalRoutineDDL.DropDDL);
        if (FOptions.ModelScript && !FObjectsOnly)
            AppendSection(FDropSQL, QStringLiteral("MODEL SCRIPT END"),
                          FinishStatement(model.FEndScriptDrop));
    }
    // The model's own begin and end scripts frame the objects only for a full script, not for
    // objects only.
    if (FOptions.ModelScript && !FObjectsOnly)
        AppendSection(FCreateSQL, QStringLiteral("MODEL SCRIPT BEGIN"), FinishStatement(model.FBeginScript));
    // Schemas are created before any object that could live in them.
    AppendSection(FCreateSQL, QStringLiteral("CREATE SCHEMAS"), CreateSchemasDDL(tables));
    AppendSection(FCreateSQL, QStringLiteral("CREATE GLOBAL ROUTINES"), FGlobalRoutineDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE SEQUENCES"), FSequenceDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE GENERATOR"), FGeneratorDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE DOMAINS"), FDomainDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE TABLES"), FTableDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE INDEXES"), FIndexDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE FOREIGN KEYS"), FForeignKeyDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE VIEWS"), FViewDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE ROUTINES"), FRoutineDDL.CreateDDL);
    AppendSection(FCreateSQL, QStringLiteral("CREATE TRIGGERS"), FTriggerDDL.CreateDDL);
    if (FOptions.ModelScript && !FObjectsOnly)
        AppendSection(FCreateSQL, QStringLiteral("MODEL SCRIPT END"), FinishStatement(model.FEndScript));
    // Macros run last, so they also replace text in the header, the banners and the model scripts.
    ApplyPostScriptMacros();
}

// A schema without comment delimiters still gets comment lines: "--" is the standard's own.
QString ScriptCommentLine(const TSchema* Schema, const QString& Text) {
    QString begin = Schema ? Schema->CommentBegin() : QString();
    const QString end = Schema ? Schema->CommentEnd() : QString();
    if (begin.isEmpty() && end.isEmpty()) begin = QStringLiteral("--");
    return begin + Text + end + kCRLF;
}

QString SafeCommentText(const TSchema* Schema, const QString& Text) {
    QString text = Text;
    // Control characters and line or paragraph separators become spaces, so a value cannot break
    // out of its comment line.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    QStringList delimiters;
    if (Schema) delimiters << Schema->CommentBegin() << Schema->CommentEnd();
    for (bool changed = true; changed;) {
        changed = false;
        for (const QString& d : std::as_const(delimiters))
            if (!d.isEmpty() && text.contains(d)) {
                text.remove(d);
                changed = true;
            }
    }
    return text;
}

QString TScripter::CommentLine(const QString& Text) const {
    return ScriptCommentLine(FDesigner.Schema(), Text);
}

QString TScripter::ScriptHeader() const {
    // Without headers there is no header text, and AppendSection writes no banners either.
    if (!FOptions.IncludeHeaders) return QString();
    const TModel& model = *FDesigner.Model();
    const TSchema* schema = FDesigner.Schema();
    const QString separator = CommentLine(QString(kLineWidth, u'='));
    // Each line as wide as the separators, as the section banners are; a longer value goes past.
    const auto line = [this](const QString& Text) { return CommentLine(Text.leftJustified(kLineWidth)); };
    const auto field = [this, line](const QString& Label, const QString& Value) {
        return line(QStringLiteral("  ") + Label + QStringLiteral(" : ") +
                    SafeCommentText(FDesigner.Schema(), Value));
    };
    return separator + line(QStringLiteral(" DDL SCRIPT")) + separator +
           field(QStringLiteral("Title   "), model.FTitle) +
           field(QStringLiteral("FileName"), QFileInfo(FDesigner.FileName()).fileName()) +
           field(QStringLiteral("Platform"), schema ? schema->FSchemaName : QString()) +
           field(QStringLiteral("Version "), model.FVersion) +
           field(QStringLiteral("Date    "),
                 QLocale::c().toString(FDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"))) +
           separator;
}

// A model read from a database with several schemas (one of them new to the target) builds there only
// when its schemas exist first; the template creates each unless it exists.
QString TScripter::CreateSchemasDDL(const std::vector<TDbTable*>& Tables) const {
    const TSchema* schema = FDesigner.Schema();
    // No statements are written unless the schema uses schemas and defines a non-blank
    // CREATE_SCHEMA template.
    if (!schema || !schema->FUseSchemas || !HasTemplate(*schema, QStringLiteral("CREATE_SCHEMA"))) return {};
    QStringList owners;
    const auto add = [&owners](const QString& Name) {
        // Unqualified names add nothing. Each owner is added once, in the order it is first seen.
        const QString owner = NameSchemaPart(Name);
        if (!owner.isEmpty() && !owners.contains(owner)) owners << owner;
    };
    for (const TDbTable* table : Tables)
        add(table->GetName());
    // Views and sequences are taken from the whole document, not only from those in this script.
    const TObjectDataList& views = *FDesigner.ViewDataList();
    for (int i = 0; i < views.Count(); ++i)
        add(views.Item(i)->Name());
    const TSequences& sequences = *FDesigner.Sequences();
    for (int i = 0; i < sequences.Count(); ++i)
        add(sequences.Item(i)->GetName());
    QString ddl;
    for (const QString& owner : owners) {
        QString statement = schema->GetScriptTag(QStringLiteral("CREATE_SCHEMA"));
        // The template's own placeholders are replaced; the owner is quoted as the document's
        // quoting setting says.
        statement.replace(QStringLiteral("%SCHEMA_NAME%"), schema->NameQuote(owner, FDesigner.QuoteNames()))
            .replace(QStringLiteral("%TERM%"), schema->ScriptTermChar());
        ddl += FinishStatement(statement);
    }
    return ddl;
}

void TScripter::AppendSection(QString& Script, const QString& Name, const QString& Text) const {
    // A section with only whitespace gets no banner and no text.
    if (Text.trimmed().isEmpty()) return;
    if (FOptions.IncludeHeaders) {
        const QString separator = CommentLine(QString(kLineWidth, u'='));
        // A banner is a separator, the padded name line, a separator and an empty line.
        Script += separator + CommentLine(QString(u' ' + Name).leftJustified(kLineWidth)) + separator + kCRLF;
    }
    Script += Text;
}

void TScripter::ApplyPostScriptMacros() {
    QStringList names;
    std::vector<std::pair<QString, QString>> macros;
    for (const QString& line :
         FDesigner.Model()->FPostScriptMacros.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue; // an empty name would match everywhere
        const QString name = line.left(equals);
        // For names that SameText treats as equal, only the first definition counts.
        if (std::any_of(names.cbegin(), names.cend(), [&](const QString& n) { return SameText(n, name); }))
            continue;
        names << name;
        macros.emplace_back(name, line.mid(equals + 1));
    }
    for (const auto& [name, value] : macros) {
        // Macros are applied in definition order, so a later name can match text an earlier value
        // inserted.
        FCreateSQL = ReplaceText(FCreateSQL, name, value);
        FDropSQL = ReplaceText(FDropSQL, name, value);
    }
}

// ---------------------------------------------------------------------------------------------------
// Single-table statements

QString TScripter::TableSQLName(const QString& Name) const {
    const TSchema* schema = FDesigner.Schema();
    // Names are written unquoted unless quoting is on and there is a schema.
    if (!FOptions.QuoteNames || !schema) return Name;
    const QString owner = NameSchemaPart(Name);
    const QString object = schema->NameQuote(NameObjectPart(Name), true);
    // Owner and object are quoted separately and joined by a dot. A name with no owner part is
    // quoted alone; column names go through here too.
    return owner.isEmpty() ? object : schema->NameQuote(owner, true) + u'.' + object;
}

namespace {

QStringList ColumnNames(const TTableData& Table) {
    QStringList names;
    for (int i = 0; i < Table.Columns()->Count(); ++i)
        names << Table.Columns()->Item(i)->GetName();
    return names;
}

} // namespace

QString TScripter::SelectStatement(const TTableData& Table) const {
    QStringList columns;
    for (const QString& name : ColumnNames(Table))
        columns << QStringLiteral("    ") + TableSQLName(name);
    return QStringLiteral("SELECT") + kCRLF + columns.join(u',' + kCRLF) + kCRLF + QStringLiteral("FROM ") +
           TableSQLName(Table.Name()) + kCRLF + QStringLiteral("WHERE <condition>");
}

QString TScripter::InsertStatement(const TTableData& Table) const {
    QStringList columns, values;
    for (const QString& name : ColumnNames(Table)) {
        columns << QStringLiteral("    ") + TableSQLName(name);
        // Parameters take the raw column name after ':', unquoted.
        values << QStringLiteral("    :") + name;
    }
    return QStringLiteral("INSERT INTO ") + TableSQLName(Table.Name()) + kCRLF + u'(' + kCRLF +
           columns.join(u',' + kCRLF) + kCRLF + u')' + kCRLF + QStringLiteral("VALUES") + kCRLF + u'(' +
           kCRLF + values.join(QStringLiteral(", ") + kCRLF) + kCRLF + QStringLiteral(");");
}

QString TScripter::UpdateStatement(const TTableData& Table) const {
    QStringList assignments;
    for (const QString& name : ColumnNames(Table))
        assignments << QStringLiteral("    ") + TableSQLName(name) + QStringLiteral(" = :") + name;
    return QStringLiteral("UPDATE ") + TableSQLName(Table.Name()) + kCRLF + QStringLiteral("SET") + kCRLF +
           assignments.join(u',' + kCRLF) + kCRLF + QStringLiteral("WHERE <condition>");
}

QString TScripter::DeleteStatement(const TTableData& Table) const {
    // The "<condition>" placeholder is left for the user to fill in, as in SELECT and UPDATE.
    return QStringLiteral("DELETE FROM ") + TableSQLName(Table.Name()) + kCRLF +
           QStringLiteral("WHERE <condition>");
}
