// Catalog jobs (see CatalogJob.h).
#include "CatalogJob.h"

#include "DbSession.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"

namespace {

// The job's own reader, opened on the worker's catalog source. Dropping the source when the job ends
// leaves the reader with what it read and no way back to the session.
class TJobReader {
public:
    // Members are built in declaration order, so FSource is taken from the worker's context before
    // the reader is created and opened on it. An empty schema filter in the request is replaced by
    // the reader's default for the session's database.
    TJobReader(TDbContext& Context, const TCatalogRequest& Request, const QString& Database)
        : FSource(Context.CatalogSource()), FCatalog(CreateCatalog(Request.Reader)) {
        FCatalog->Open(*Request.Registry, Request.Dest, *FSource);
        FCatalog->FSchemaFilter =
            Request.SchemaFilter.isEmpty() ? FCatalog->DefaultSchemaFilter(Database) : Request.SchemaFilter;
    }
    // This closes the source when the job ends by an exception or without Take. After Take,
    // FCatalog is empty and nothing is closed a second time.
    ~TJobReader() {
        if (FCatalog) FCatalog->CloseSource();
    }
    TCatalogAdo& operator*() const { return *FCatalog; }
    TCatalogAdo* operator->() const { return FCatalog.get(); }
    // The source is closed first so that the reader handed back has no path to the session.
    // Ownership then moves into a shared_ptr, which leaves this object empty; operator* and
    // operator-> must not be used after Take.
    std::shared_ptr<TCatalogAdo> Take() {
        FCatalog->CloseSource();
        return std::shared_ptr<TCatalogAdo>(std::move(FCatalog));
    }

private:
    std::unique_ptr<TRowsetSource> FSource;
    std::unique_ptr<TCatalogAdo> FCatalog;
};

// Each public job runs this check on the caller's thread before anything is queued. A request
// without a registry therefore fails at once rather than inside the worker.
void CheckRequest(const TCatalogRequest& Request) {
    if (!Request.Registry) throw EntivaError(QStringLiteral("Schema definition not found."));
}

} // namespace

// A temporary reader of the requested kind is created only to ask for its source schema id. An
// empty id means the reader has no schema of its own; an id that Registry lacks raises. Dest wins
// when given, otherwise OwnSchema picks the source schema. For example, Dest null with OwnSchema
// false gives no destination at all.
TCatalogRequest MakeCatalogRequest(TCatalogId Reader, const TSchemaRegistry& Registry, const TSchema* Dest,
                                   bool OwnSchema) {
    TCatalogRequest request;
    request.Reader = Reader;
    request.Registry = &Registry;
    const QString sourceId = CreateCatalog(Reader)->SourceSchemaId();
    const TSchema* source = sourceId.isEmpty() ? nullptr : Registry.FindSchema(sourceId);
    if (!sourceId.isEmpty() && !source) throw EntivaError(QStringLiteral("Schema definition not found."));
    request.Dest = Dest ? Dest : OwnSchema ? source : nullptr;
    // Read here, on the caller's thread, so the worker never loads a shared schema's table.
    if (request.Dest) request.Dest->LoadDTM();
    if (source) source->LoadDTM();
    return request;
}

// The database name is read here on the caller's thread and copied into the job with the request.
// Run waits for the job to finish, and readers without schemas yield an empty list.
QStringList ReadCatalogSchemata(TDbSession& Session, TCatalogRequest Request) {
    CheckRequest(Request);
    const QString database = Session.DatabaseName();
    return Session.Run([request = std::move(Request), database](TDbContext& Context) {
        TJobReader catalog(Context, request, database);
        return catalog->HasSchemas() ? catalog->GetSchemata() : QStringList();
    });
}

QFuture<TCatalogNames> StartCatalogNames(TDbSession& Session, TCatalogRequest Request,
                                         TCatalogNameKinds Kinds) {
    CheckRequest(Request);
    const QString database = Session.DatabaseName();
    // Sequences and generators are read only when the reader's object types include them. Asking a
    // reader that lacks those types leaves the lists empty without calling it.
    return Session.Start([request = std::move(Request), Kinds, database](TDbContext& Context) {
        TJobReader catalog(Context, request, database);
        TCatalogNames names;
        names.SchemaFilter = catalog->FSchemaFilter;
        names.Types = catalog->ObjectTypes();
        names.Tables = catalog->GetTableNames();
        if (Kinds.Views) names.Views = catalog->GetViewNames();
        if (Kinds.Routines) names.Routines = catalog->GetRoutineNames();
        if (Kinds.Sequences && names.Types.Contains(TCatalogObjectType::cotSequence))
            names.Sequences = catalog->GetSequenceNames();
        if (Kinds.Generators && names.Types.Contains(TCatalogObjectType::cotGenerator))
            names.Generators = catalog->GetGeneratorNames();
        return names;
    });
}

QFuture<TCatalogRead> StartCatalogRead(TDbSession& Session, TCatalogRequest Request) {
    CheckRequest(Request);
    const QString database = Session.DatabaseName();
    return Session.Start([request = std::move(Request), database](TDbContext& Context) {
        TCatalogRead read;
        try {
            TJobReader catalog(Context, request, database);
            // Each progress line is both appended to the read's log and passed to the session
            // through the context.
            catalog->FOnCatalogProgress = [&Context, &read](const QString& Text) {
                read.Log << Text;
                Context.Progress(Text);
            };
            catalog->FSaveAdoType = request.SaveAdoType;
            catalog->FExtractTableIndexes = request.ExtractTableIndexes;
            catalog->FExtractTableCheckConstraints = request.ExtractTableCheckConstraints;
            catalog->FExtractTableTriggers = request.ExtractTableTriggers;
            catalog->FExtractForeignKeys = request.ExtractForeignKeys;
            catalog->FScriptTerm = request.ScriptTerm;
            // A selection prepares each kind from its own list. Domains are prepared from a fresh
            // name query only when the selection asks for them and the reader has domains;
            // otherwise they get an empty list.
            if (const std::optional<TCatalogSelection>& selection = request.Selection) {
                catalog->PrepareCatalogTables(selection->Tables);
                catalog->PrepareCatalogViews(selection->Views);
                catalog->PrepareCatalogRoutines(selection->Routines);
                catalog->PrepareCatalogSequences(selection->Sequences);
                catalog->PrepareCatalogGenerators(selection->Generators);
                const bool domains =
                    selection->Domains && catalog->ObjectTypes().Contains(TCatalogObjectType::cotDomain);
                catalog->PrepareCatalogDomains(domains ? catalog->GetDomainNames() : QList<TObjectName>());
            } else {
                catalog->PrepareAll();
            }
            read.Result = catalog->Execute();
            // Take runs only after Execute returns. When an exception escapes earlier, the
            // reader's destructor closes the source instead.
            read.Catalog = catalog.Take();
        } catch (const TCancelled&) {
            // Cancelled before the reading steps: nothing was read.
            read.Result.Cancelled = true;
        }
        return read;
    });
}

// takeResult moves the single result out of the future, so the future is not read again
// afterwards.
TCatalogRead ReadCatalog(TDbSession& Session, TCatalogRequest Request) {
    QFuture<TCatalogRead> read = StartCatalogRead(Session, std::move(Request));
    read.waitForFinished();
    return read.takeResult();
}
