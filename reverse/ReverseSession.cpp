// A reverse-engineering run without a window (see ReverseSession.h).
#include "ReverseSession.h"

#include "ReverseImport.h"

#include "database/DbSession.h"
#include "database/Rowset.h"
#include "database/SessionRegistry.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbRoutineGroupBox.h"
#include "diagram/DbTableBox.h"
#include "diagram/DbViewBox.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/DocumentEdit.h"
#include "diagram/PageBounds.h"
#include "diagram/StyleSchemas.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/Model.h"
#include "model/Routine.h"
#include "model/Sequence.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Name of the one routine group box on the main page that takes every imported routine. Accept
// reuses a box of this name when there is one, and NewObjectCount counts the group as new only
// when there is none.
const QString kRoutineGroupName = QStringLiteral("RE_ROUTINEGROUP");
// Caption of the single document edit in Accept, so a whole import is grouped under this caption.
const QString kUndoCaption = QStringLiteral("Reverse Engineering");

// Lowercases a name so that the sets and maps of this file match names without regard to case:
// "Orders" and "ORDERS" give the same key.
QString Key(const QString& Name) {
    return Name.toLower();
}

} // namespace

// The word is picked by the enumerator's position, so this array keeps the order of FLists and
// FUsed: tables, views, routines, sequences, generators. Kind must be one of these five.
QString ReverseKindWord(TReverseKind Kind) {
    static const char* const words[] = {"TABLE", "VIEW", "ROUTINE", "SEQUENCE", "GENERATOR"};
    return QString::fromLatin1(words[size_t(Kind)]);
}

// Same position-based lookup and order as ReverseKindWord.
QString ReverseKindCaption(TReverseKind Kind) {
    static const char* const captions[] = {"Tables", "Views", "Routines", "Sequences", "Generators"};
    return QString::fromLatin1(captions[size_t(Kind)]);
}

// The objects Stage chose for import, held as pointers into FRead.Catalog, so they are valid only
// while FRead keeps that catalog. Stage builds a new one each run, StartRead drops it, and Accept
// consumes and resets it.
struct TReverseSession::TStaged {
    std::vector<const TCatalogDomain*> Domains;
    std::vector<const TCatalogTable*> Tables;
    // A child table's catalog entry paired with one of its foreign keys. The child may itself be
    // left out as already existing; its key is still staged, so a new key can join an existing
    // table.
    std::vector<std::pair<const TCatalogTable*, const TCatalogForeignKey*>> ForeignKeys;
    std::vector<const TCatalogView*> NewViews;
    std::vector<const TCatalogView*> UpdatedViews; // views of the main page imported into again
    std::vector<const TCatalogRoutine*> Routines;
    std::vector<const TCatalogSequence*> Sequences;
    std::vector<const TCatalogSequence*> Generators;
    QStringList Requirements; // statements for the model's begin script
};

TReverseSession::TReverseSession(TDbDesigner& Designer, TLiveSession& Connection,
                                 const TSchemaRegistry& Registry)
    : FDesigner(Designer), FConnection(Connection), FSchema(Designer.Schema()) {
    // Both checks come before any reader work, so a session object never exists without an open
    // connection and a schema.
    if (!Connection.IsOpen()) throw EntivaError(QStringLiteral("Not connected to any database."));
    if (!FSchema) throw EntivaError(QStringLiteral("Schema definition not found."));
    // Raises when the reader's own schema is missing; loads the translation tables here, so the
    // worker never loads a shared schema's table.
    FRequest = MakeCatalogRequest(Connection.Catalog(), Registry, FSchema);
}

TReverseSession::~TReverseSession() {
    // A read nobody waits for any more stops; its job holds nothing of this session.
    if (FRunning.isRunning()) FConnection.Session().Cancel();
}

// Blocks on the connection and uses the request made in the constructor, without a schema filter
// applied yet.
QStringList TReverseSession::ReadSchemata() {
    return ReadCatalogSchemata(FConnection.Session(), FRequest);
}

QFuture<TCatalogNames> TReverseSession::StartReadNames(const QStringList& SchemaFilter) {
    // A copy, so FRequest keeps its old filter until SetNames takes the filter from the names
    // actually read.
    TCatalogRequest request = FRequest;
    request.SchemaFilter = SchemaFilter;
    const TCatalogNameKinds kinds{FSchema->FUseViews, FSchema->FUseRoutines, FSchema->FUseSequences,
                                  FSchema->FUseGenerators};
    QFuture<TCatalogNames> names = StartCatalogNames(FConnection.Session(), std::move(request), kinds);
    // Kept as a plain future so the destructor can tell whether a read is still going, whichever
    // kind of read it was.
    FRunning = QFuture<void>(names);
    return names;
}

void TReverseSession::SetNames(const TCatalogNames& Names) {
    FRequest.SchemaFilter = Names.SchemaFilter;
    // Tables are always used. Views and routines follow the schema's flags. Sequences and
    // generators also need the reader to have reported that object type, so a database without
    // them offers no empty list.
    FUsed = {true, FSchema->FUseViews, FSchema->FUseRoutines,
             FSchema->FUseSequences && Names.Types.Contains(TCatalogObjectType::cotSequence),
             FSchema->FUseGenerators && Names.Types.Contains(TCatalogObjectType::cotGenerator)};
    FDomains = FSchema->FUseDomains && Names.Types.Contains(TCatalogObjectType::cotDomain);
    const std::array<const QList<TObjectName>*, ReverseKindCount> lists = {
        &Names.Tables, &Names.Views, &Names.Routines, &Names.Sequences, &Names.Generators};
    for (int k = 0; k < ReverseKindCount; ++k)
        FLists[size_t(k)].Init(FUsed[size_t(k)] ? *lists[size_t(k)] : QList<TObjectName>(), true);
}

void TReverseSession::ReadNames(const QStringList& SchemaFilter) {
    QFuture<TCatalogNames> names = StartReadNames(SchemaFilter);
    // Blocking form of StartReadNames followed by SetNames, for runs without a window.
    names.waitForFinished();
    SetNames(names.result());
}

TCatalogRequest TReverseSession::ReadRequest() const {
    TCatalogRequest request = FRequest;
    TCatalogSelection selection;
    const std::array<QList<TObjectName>*, ReverseKindCount> lists = {
        &selection.Tables, &selection.Views, &selection.Routines, &selection.Sequences,
        &selection.Generators};
    for (int k = 0; k < ReverseKindCount; ++k)
        if (FUsed[size_t(k)]) *lists[size_t(k)] = FLists[size_t(k)].GetSelected();
    selection.Domains = FDomains;
    request.Selection = std::move(selection);
    request.SaveAdoType = FOptions.AdoTypeDescription;
    // Some readers find primary keys only with the indexes: they are always read, and the import
    // leaves out the other indexes when the option is off, so no table loses its primary key.
    request.ExtractTableIndexes = true;
    request.ExtractTableCheckConstraints = FOptions.TableCheckConstraints;
    request.ExtractTableTriggers = FOptions.TableTriggers;
    request.ExtractForeignKeys = FOptions.ExtractForeignKeys;
    // An empty term means scripts are read without an appended terminator.
    request.ScriptTerm = FOptions.AppendScriptTerm ? FSchema->ScriptTermChar() : QString();
    return request;
}

QFuture<TCatalogRead> TReverseSession::StartRead() {
    // Before reading, each used kind's list passes its kind word and FExcludeList to
    // GetExcludeList, and only when an exclude list is set.
    if (FExcludeList)
        for (int k = 0; k < ReverseKindCount; ++k)
            if (FUsed[size_t(k)])
                FLists[size_t(k)].GetExcludeList(ReverseKindWord(TReverseKind(k)), *FExcludeList);
    // Log, failure count, staging and the previous read are cleared, so HasImports is false and
    // Accept does nothing until Stage runs on the new read.
    FLog.clear();
    FFailures = 0;
    FStaged.reset();
    FRead = {};
    QFuture<TCatalogRead> read = StartCatalogRead(FConnection.Session(), ReadRequest());
    FRunning = QFuture<void>(read);
    return read;
}

void TReverseSession::Cancel() {
    FConnection.Session().Cancel();
}

void TReverseSession::AddLog(const QString& Text, bool Warning) {
    FLog.push_back({Text, Warning});
}

// The objects of the home schema (the connection's own database where a schema is a database, the
// default schema elsewhere) are named without it: the model builds the same objects wherever its script
// runs, and a model drawn without schema names compares equal with the database it was generated into.
void TReverseSession::UnqualifyHomeSchema() {
    // The home schema depends on the connection's database name. When the catalog gives none,
    // nothing is unqualified.
    const QString home = FRead.Catalog->HomeSchema(FConnection.Session().DatabaseName());
    if (home.isEmpty()) return;
    const auto unqualify = [&home](TObjectName& Name) {
        if (SameText(Name.Schema, home)) Name.Schema.clear();
    };
    // A server may write the tables of a view's query and a trigger's table with their schema, quoted.
    const QString backQuoted =
        u'`' + QString(home).replace(u'`', QStringLiteral("``")) + QStringLiteral("`.");
    const QString doubleQuoted =
        u'"' + QString(home).replace(u'"', QStringLiteral("\"\"")) + QStringLiteral("\".");
    // Only quoted schema prefixes are removed. The back-quoted form matches in any case, the
    // double-quoted form only exactly, and an unquoted "sales." in a script stays as written.
    const auto unqualifyScript = [&backQuoted, &doubleQuoted](QString& Script) {
        Script.replace(backQuoted, QString(), Qt::CaseInsensitive);
        Script.replace(doubleQuoted, QString());
    };
    // The names are changed in the catalog objects themselves. Foreign keys lose the home schema
    // on both ends too, so their table names still match the unqualified table names that
    // StageTables and Accept look up.
    for (const auto& table : FRead.Catalog->Tables()) {
        unqualify(table->FName);
        for (TCatalogTrigger& trigger : table->FTriggers)
            unqualifyScript(trigger.FScript);
        for (TCatalogForeignKey& key : table->FForeignKeys) {
            unqualify(key.FSourceTable);
            unqualify(key.FTargetTable);
        }
    }
    for (const auto& view : FRead.Catalog->Views()) {
        unqualify(view->FName);
        unqualifyScript(view->FScript);
    }
    for (const auto& routine : FRead.Catalog->Routines()) {
        unqualify(routine->FName);
        unqualifyScript(routine->FScript);
    }
    for (const auto& sequence : FRead.Catalog->Sequences())
        unqualify(sequence->FName);
    for (const auto& generator : FRead.Catalog->Generators())
        unqualify(generator->FName);
    for (const auto& domain : FRead.Catalog->Domains())
        unqualify(domain->FName);
}

void TReverseSession::Stage(const TCatalogRead& Read) {
    // The read is kept because everything staged below points into its catalog.
    FRead = Read;
    const TCatalogRunResult& result = FRead.Result;
    // Unqualifying comes first, so every comparison with the model below uses the unqualified
    // names.
    if (FRead.Catalog) UnqualifyHomeSchema();
    for (const QString& line : FRead.Log)
        AddLog(line);
    FFailures = result.FailedSteps;
    for (const QString& error : result.Errors)
        AddLog(error, true);
    // Made even for a cancelled read, because ReportTotals and NewObjectCount dereference FStaged.
    FStaged = std::make_unique<TStaged>();
    // A missing catalog counts as cancelled: one more failure, totals reported, nothing staged.
    if (result.Cancelled || !FRead.Catalog) {
        AddLog(QStringLiteral("Reading was cancelled."), true);
        ++FFailures;
        ReportTotals();
        return;
    }
    AddLog(QString());
    AddLog(QStringLiteral("Importing components..."));
    // The order matters: StageCounters looks through FStaged->Tables for owned sequences, so
    // tables are staged before it. An error stops the remaining steps but keeps what was staged so
    // far and adds one failure.
    try {
        StageDomains();
        StageTables();
        StageViews();
        StageRoutines();
        if (FSchema->FUseSequences) StageCounters(TReverseKind::Sequence);
        if (FSchema->FUseGenerators) StageCounters(TReverseKind::Generator);
        StageRequirements();
    } catch (const EntivaError& e) {
        AddLog(e.message(), true);
        ++FFailures;
    }
    ReportTotals();
}

// Blocking run: read everything selected, then stage it, without a window.
void TReverseSession::Run() {
    QFuture<TCatalogRead> read = StartRead();
    read.waitForFinished();
    Stage(read.takeResult());
}

// PostgreSQL checks the body of an SQL function when it is created: one that the tables need early and
// that reads a table would fail before that table exists. The model's begin script turns the check off,
// as dumps of such databases do.
void TReverseSession::AllowEarlyRoutineBodies(const std::vector<TRoutine*>& Routines) {
    static const QString statement = QStringLiteral("SET check_function_bodies = false");
    // Matches "LANGUAGE sql" and "LANGUAGE 'sql" in any case. The word boundaries keep "plpgsql"
    // and longer words out.
    static const QRegularExpression sqlBody(QStringLiteral("\\bLANGUAGE\\s+'?sql\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Only reads from a source whose schema id starts with "POSTGRESQL" are concerned.
    if (!FRead.Catalog->SourceSchemaId().startsWith(QStringLiteral("POSTGRESQL"))) return;
    // Looks only at global routines, so this runs after MarkRoutinesUsedByObjects has set the
    // scopes.
    if (std::none_of(Routines.begin(), Routines.end(), [](const TRoutine* r) {
            return r->FScope == TRoutineScope::rsGlobal && r->FCreateScript.contains(sqlBody);
        }))
        return;
    TModel& model = *FDesigner.Model();
    // A begin script that already has the statement is left alone, so repeated imports add it
    // once.
    if (model.FBeginScript.contains(statement, Qt::CaseInsensitive)) return;
    const QString script = model.FBeginScript.trimmed();
    // The statement goes first. Example with term ";": "CREATE EXTENSION x;" becomes "SET
    // check_function_bodies = false;\r\nCREATE EXTENSION x;".
    model.FBeginScript = statement + FSchema->ScriptTermChar() +
                         (script.isEmpty() ? QString() : QStringLiteral("\r\n") + script);
}

void TReverseSession::StageDomains() {
    const TDomains& domains = *FDesigner.Domains();
    for (const auto& domain : FRead.Catalog->Domains()) {
        // Domains are matched by bare name, without schema, against all of the model's domains.
        if (domains.LocateDomain(domain->FName.Name)) {
            AddLog(QStringLiteral("[domain] %1 already exists, ignored").arg(domain->FName.Name), true);
            continue;
        }
        FStaged->Domains.push_back(domain.get());
    }
}

void TReverseSession::StageTables() {
    // Only tables and relationships present in the model count as existing; tables are taken from
    // the main page only.
    const TDesignObjectList& page = FDesigner.DesignPages()->MainPage()->ObjectList();
    QSet<QString> tables;
    QSet<QString> foreignKeys; // "child\nname" of every relationship on the main page
    for (TDesignObject* object : page.GetObjectType(dotsTables))
        tables.insert(Key(object->GetName()));
    const TObjectDataList& relations = *FDesigner.RelationshipDataList();
    for (int i = 0; i < relations.Count(); ++i) {
        const auto* data = static_cast<const TRelationshipData*>(relations.Item(i));
        if (const TTableData* child = data->TargetTable())
            foreignKeys.insert(Key(child->Name() + u'\n' + data->Name()));
    }
    for (const auto& table : FRead.Catalog->Tables()) {
        const QString name = table->FName.Qualified();
        // An existing table is skipped, but its foreign keys are still checked one by one below.
        if (tables.contains(Key(name)))
            AddLog(QStringLiteral("[table] %1 already exists, ignored").arg(name), true);
        else
            FStaged->Tables.push_back(table.get());
        for (const TCatalogForeignKey& key : table->FForeignKeys) {
            if (foreignKeys.contains(Key(name + u'\n' + key.FName))) {
                AddLog(QStringLiteral("[foreign key] %1 (%2) already exists, ignored").arg(key.FName, name),
                       true);
                continue;
            }
            FStaged->ForeignKeys.emplace_back(table.get(), &key);
        }
    }
}

void TReverseSession::StageViews() {
    const TDesignObjectList& page = FDesigner.DesignPages()->MainPage()->ObjectList();
    for (const auto& view : FRead.Catalog->Views()) {
        const QString name = view->FName.Qualified();
        // A view already on the main page is updated in place rather than created twice.
        if (page.GetObjectByName(name, dotsViews))
            FStaged->UpdatedViews.push_back(view.get());
        else
            FStaged->NewViews.push_back(view.get());
        // A view without a script is still staged; the warning only reports it.
        if (view->FScript.trimmed().isEmpty())
            AddLog(QStringLiteral("[view] %1: no script definition available").arg(name), true);
    }
}

void TReverseSession::StageRoutines() {
    QSet<QString> existing;
    const TObjectDataList& groups = *FDesigner.RoutineGroupDataList();
    // Routines of every group in the model count as existing, not only those of the main page's
    // group.
    for (int i = 0; i < groups.Count(); ++i) {
        const TRoutines& routines = static_cast<const TRoutineGroupData*>(groups.Item(i))->FRoutines;
        for (int r = 0; r < routines.Count(); ++r)
            existing.insert(Key(routines.Item(r)->GetName()));
    }
    for (const auto& routine : FRead.Catalog->Routines()) {
        const QString name = routine->FName.Qualified();
        if (existing.contains(Key(name))) {
            AddLog(QStringLiteral("[routine] %1 already exists, ignored").arg(name), true);
            continue;
        }
        // Added at once, so a name read twice in the same read is staged only the first time.
        existing.insert(Key(name));
        FStaged->Routines.push_back(routine.get());
        if (routine->FScript.trimmed().isEmpty())
            AddLog(QStringLiteral("[routine] %1: no script definition available").arg(name), true);
    }
}

// What the objects need besides themselves goes into the model's begin script, where a model of the
// database's own system keeps such statements (and once: a second read adds nothing); a model of another
// system gets a warning instead. What the model cannot say is a warning naming the object.
void TReverseSession::StageRequirements() {
    // Everything the reader could not express in the catalog is reported as a warning.
    for (const QString& loss : FRead.Catalog->Losses())
        AddLog(loss, true);
    const TModel& model = *FDesigner.Model();
    // Requirements are kept only when the source and the model belong to the same system family.
    const bool sameSystem =
        SchemaSystemFamily(FRead.Catalog->SourceSchemaId()) == SchemaSystemFamily(FSchema->FSchemaId);
    for (const TCatalogRequirement& requirement : FRead.Catalog->Requirements()) {
        const QString where = u'[' + requirement.FKind + QStringLiteral("] ") + requirement.FName.Qualified();
        if (!sameSystem) {
            AddLog(where + QStringLiteral(": the model's database system has no place for it, left out"),
                   true);
            continue;
        }
        // A statement already in the begin script, in any case, is skipped without a log line, so
        // a second read adds nothing.
        if (model.FBeginScript.contains(requirement.FScript, Qt::CaseInsensitive)) continue;
        FStaged->Requirements << requirement.FScript;
        AddLog(where + QStringLiteral(": kept in the model's begin script"), true);
    }
}

void TReverseSession::StageCounters(TReverseKind Kind) {
    const bool generator = Kind == TReverseKind::Generator;
    const QString word = generator ? QStringLiteral("[generator] ") : QStringLiteral("[sequence] ");
    const TSequences& sequences = *FDesigner.Sequences();
    // Sequences that serial columns own come with their columns.
    QSet<QString> owned;
    // Only sequences can belong to a column. The staged tables' columns name the sequences that
    // come with them.
    if (!generator)
        for (const TCatalogTable* table : FStaged->Tables)
            for (const TCatalogColumn& column : table->FColumns)
                if (const std::optional<TObjectName> sequence = OwnedSequenceOf(column)) {
                    const QString schema =
                        sequence->Schema.isEmpty() ? table->FName.Schema : sequence->Schema;
                    owned.insert(Key(TObjectName{schema, sequence->Name, {}}.Qualified()));
                }
    for (const auto& s : generator ? FRead.Catalog->Generators() : FRead.Catalog->Sequences()) {
        const QString name = s->FName.Qualified();
        if (owned.contains(Key(name))) {
            AddLog(word + name + QStringLiteral(" belongs to its serial column and comes with it"));
            continue;
        }
        // Sequences and generators are both checked against the model's one sequence list, by
        // qualified name.
        if (sequences.LocateName(name)) {
            AddLog(word + name + QStringLiteral(" already exists, ignored"), true);
            continue;
        }
        (generator ? FStaged->Generators : FStaged->Sequences).push_back(s.get());
    }
}

void TReverseSession::ReportTotals() {
    AddLog(QString());
    // Tables, foreign keys, new views and a new routine group together. Sequences, generators and
    // domains are counted on their own lines below.
    const int objects = NewObjectCount();
    if (objects > 0) AddLog(QStringLiteral("New objects: %1").arg(objects));
    if (!FStaged->Sequences.empty())
        AddLog(QStringLiteral("New sequences: %1").arg(FStaged->Sequences.size()));
    if (!FStaged->Generators.empty())
        AddLog(QStringLiteral("New generators: %1").arg(FStaged->Generators.size()));
    if (!FStaged->Domains.empty()) AddLog(QStringLiteral("New domains: %1").arg(FStaged->Domains.size()));
    AddLog(QString());
    // Failed steps are not hidden behind a success message.
    if (FFailures > 0)
        AddLog(
            QStringLiteral("Import finished with %1 failed step(s); the model receives only what was read.")
                .arg(FFailures),
            true);
    else
        AddLog(QStringLiteral("Import completed..."));
}

int TReverseSession::NewObjectCount() const {
    if (!FStaged) return 0;
    // The routine group counts as one new object only when routines are staged and no group of
    // that name is on the main page.
    const bool group = !FStaged->Routines.empty() &&
                       !FDesigner.DesignPages()->MainPage()->ObjectList().GetObjectByName(kRoutineGroupName,
                                                                                          dotsRoutineGroups);
    // Counts every staged foreign key, including those that Accept later skips because their
    // parent table is missing.
    return int(FStaged->Tables.size() + FStaged->ForeignKeys.size() + FStaged->NewViews.size()) +
           (group ? 1 : 0);
}

bool TReverseSession::HasImports() const {
    // Updated views, routines added to an existing group, begin-script statements, sequences,
    // generators and domains are imports even when no new box appears.
    return FStaged && (NewObjectCount() > 0 || !FStaged->UpdatedViews.empty() || !FStaged->Routines.empty() ||
                       !FStaged->Requirements.empty() || !FStaged->Sequences.empty() ||
                       !FStaged->Generators.empty() || !FStaged->Domains.empty());
}

QStringList TReverseSession::LogText() const {
    QStringList lines;
    for (const TReverseLogLine& line : FLog)
        lines << line.Text;
    return lines;
}

// Only lines added as warnings, in the order they were logged.
QStringList TReverseSession::Warnings() const {
    QStringList lines;
    for (const TReverseLogLine& line : FLog)
        if (line.Warning) lines << line.Text;
    return lines;
}

void TReverseSession::Accept(TDesignerCanvas& Canvas) {
    // Also guards against a second Accept, since FStaged is reset at the end.
    if (!HasImports()) return;
    // Messages of the import functions become warnings in this session's log.
    const TImportLog log = [this](const QString& Text) { AddLog(Text, true); };
    // Every change below belongs to this one edit and becomes part of the document only at Commit.
    TDocumentEdit edit(FDesigner, kUndoCaption);
    TDesignPage& page = *FDesigner.DesignPages()->MainPage();
    FDesigner.SetActivePage(&page);
    TDesignObjectList& objects = page.ObjectList();
    // Bounds taken before anything is added, so new boxes are placed against the page's earlier
    // contents.
    const QRect origin = PageObjectsBounds(page);
    std::vector<TDesignObject*> imported;

    if (!FStaged->Requirements.empty()) {
        TModel& model = *FDesigner.Model();
        const QString term = FSchema->ScriptTermChar();
        QString script = model.FBeginScript.trimmed();
        for (const QString& statement : FStaged->Requirements)
            script += (script.isEmpty() ? QString() : QStringLiteral("\r\n")) + statement + term;
        model.FBeginScript = script;
    }
    // Domains, sequences and generators become model items, not boxes, so they are not in imported
    // and are never placed.
    for (const TCatalogDomain* catalog : FStaged->Domains)
        ImportCatalogDomain(*static_cast<TDomain*>(FDesigner.Domains()->CreateItem()), *catalog, log);
    for (const TCatalogSequence* catalog : FStaged->Sequences)
        ImportCatalogSequence(*static_cast<TSequence*>(FDesigner.Sequences()->CreateItem()), *catalog, false,
                              log);
    for (const TCatalogSequence* catalog : FStaged->Generators)
        ImportCatalogSequence(*static_cast<TSequence*>(FDesigner.Sequences()->CreateItem()), *catalog, true,
                              log);

    // Indexes follow the option here, although ReadRequest always reads them, so a table keeps the
    // primary key found among its indexes.
    const TTableImportOptions tableOptions{FOptions.TableIndexes, FOptions.TableCheckConstraints,
                                           FOptions.TableTriggers};
    QHash<QString, TDbTable*> tables;
    // Existing tables of the main page by key. With duplicate names, the first one found is kept.
    for (TDesignObject* object : objects.GetObjectType(dotsTables))
        if (!tables.contains(Key(object->GetName())))
            tables.insert(Key(object->GetName()), static_cast<TDbTable*>(object));
    for (const TCatalogTable* catalog : FStaged->Tables) {
        auto* box = objects.CreateObject<TDbTable>();
        box->GenerateObjectID();
        ImportCatalogTable(*box->TableData(), *catalog, tableOptions, log);
        // Keyed by the name the import gave the table. It replaces any entry with that key, so a
        // foreign key connects to the new table.
        tables.insert(Key(box->GetName()), box);
        imported.push_back(box);
    }
    for (const auto& [child, key] : FStaged->ForeignKeys) {
        // The parent comes from the key's source table and the child from the staged table. Either
        // may be an existing box or a new one.
        TDbTable* parentBox = tables.value(Key(key->FSourceTable.Qualified()));
        TDbTable* childBox = tables.value(Key(child->FName.Qualified()));
        // A parent that was neither selected nor on the main page leaves the key out with a
        // warning.
        if (!parentBox || !childBox) {
            AddLog(QStringLiteral("[foreign key] %1 (%2): the parent table %3 is not in the model, ignored")
                       .arg(key->FName, child->FName.Qualified(), key->FSourceTable.Qualified()),
                   true);
            continue;
        }
        auto* relation = objects.CreateObject<TDbRelation>();
        relation->GenerateObjectID();
        // Source is the parent and target the child, as StageTables reads relationships. The ends
        // are set before the import so ResolveImportedParentKey finds the parent.
        relation->SetSourceObjectID(parentBox->ObjectID());
        relation->SetTargetObjectID(childBox->ObjectID());
        TRelationshipData& data = *relation->RelationshipData();
        ImportCatalogForeignKey(data, *key, FSchema);
        ResolveImportedParentKey(data);
        data.UpdateMandatoryFlag();
        data.Update();
        imported.push_back(relation);
    }
    const bool extractColumns = FOptions.ExtractViewColumns;
    // Updated views are found again by name. They are not added to imported, so their boxes keep
    // their place and style.
    for (const TCatalogView* catalog : FStaged->UpdatedViews)
        if (auto* view =
                static_cast<TDbView*>(objects.GetObjectByName(catalog->FName.Qualified(), dotsViews)))
            ImportCatalogView(*view->ViewData(), *catalog, extractColumns);
    for (const TCatalogView* catalog : FStaged->NewViews) {
        auto* view = objects.CreateObject<TDbView>();
        view->GenerateObjectID();
        // New views start at 10,10. PositionObjects moves them only when FPlaceObjects is set.
        view->SetLeft(10);
        view->SetTop(10);
        ImportCatalogView(*view->ViewData(), *catalog, extractColumns);
        imported.push_back(view);
    }
    if (!FStaged->Routines.empty()) {
        auto* group =
            static_cast<TDbRoutineGroup*>(objects.GetObjectByName(kRoutineGroupName, dotsRoutineGroups));
        // The existing group box is reused. Only a new one counts as imported and gets placed.
        if (!group) {
            group = objects.CreateObject<TDbRoutineGroup>();
            group->GenerateObjectID();
            group->SetName(kRoutineGroupName);
            group->SetLeft(10);
            group->SetTop(10);
            imported.push_back(group);
        }
        for (const TCatalogRoutine* catalog : FStaged->Routines)
            ImportCatalogRoutine(*group->RoutineGroupData(), *catalog);
        // Orders the whole group, earlier routines included, so each routine comes after the
        // routines it calls.
        OrderRoutinesByUse(group->RoutineGroupData()->FRoutines);
        std::vector<TRoutine*> routines;
        const TRoutines& list = group->RoutineGroupData()->FRoutines;
        for (int i = 0; i < list.Count(); ++i)
            routines.push_back(list.Item(i));
        // The texts that may call routines: staged tables' and domains' expressions and the
        // scripts of both new and updated views.
        QStringList callers = TableAndDomainExpressions(FStaged->Tables, FStaged->Domains);
        for (const auto& views : {FStaged->NewViews, FStaged->UpdatedViews})
            for (const TCatalogView* view : views)
                callers << view->FScript;
        // Scopes are set before AllowEarlyRoutineBodies, which looks only at global routines.
        MarkRoutinesUsedByObjects(routines, callers);
        AllowEarlyRoutineBodies(routines);
    }
    // The tables count their new foreign keys before their boxes are measured and drawn.
    page.Update();
    // Without placement, new boxes keep their default position and style.
    if (FPlaceObjects) {
        // The new boxes and lines take the current style, as those of the designer's tools do.
        if (const TStyleSchemas* styles = Canvas.Styles())
            for (TDesignObject* object : imported)
                styles->ApplyFormatXML(*object);
        // Only the new boxes and lines are positioned, relative to the bounds the page had before
        // the import.
        Canvas.PositionObjects(page, imported, origin);
    }
    edit.Commit();
    // The staging is consumed, so HasImports is false and a second Accept changes nothing.
    FStaged.reset();
}
