// Catalog jobs: a read of a database's catalog that runs on a session's worker thread with nothing
// shared with the caller. The job gets its request by value, makes its own reader inside the job,
// and hands the reader back with what it read when it ends, so the caller's thread never touches a
// reader that the worker may still be writing. Cancel goes through the session's cancel token.
#pragma once

#include "Catalog.h"

#include <QFuture>
#include <QStringList>
#include <memory>
#include <optional>

class TDbSession;
class TSchema;
class TSchemaRegistry;

// The objects a read prepares, kind by kind.
struct TCatalogSelection {
    QList<TObjectName> Tables;
    QList<TObjectName> Views;
    QList<TObjectName> Routines;
    QList<TObjectName> Sequences;
    QList<TObjectName> Generators;
    bool Domains = false; // every domain within the schema filter (where the reader has domains)
};

// What a catalog job needs, taken by value. Registry and Dest point at schemas the program shares and
// no thread changes; MakeCatalogRequest loads their translation tables on the caller's thread.
struct TCatalogRequest {
    TCatalogId Reader = TCatalogId::AdoFramework;
    const TSchemaRegistry* Registry = nullptr;
    const TSchema* Dest = nullptr;              // none: names and types stay as the database says them
    QStringList SchemaFilter;                   // empty: the reader's default for the session's database
    std::optional<TCatalogSelection> Selection; // none: every object within the schema filter
    bool SaveAdoType = false;
    bool ExtractTableIndexes = true;
    bool ExtractTableCheckConstraints = true;
    bool ExtractTableTriggers = true;
    bool ExtractForeignKeys = true;
    QString ScriptTerm;
};

// A request for Reader into Dest (the reader's own schema when Dest is none and OwnSchema is set).
// Raises "Schema definition not found." when the reader's own schema is not in Registry.
TCatalogRequest MakeCatalogRequest(TCatalogId Reader, const TSchemaRegistry& Registry, const TSchema* Dest,
                                   bool OwnSchema = true);

// What a read gives back: the reader with the objects it read (no longer tied to the session), how the
// run went, and the progress lines it wrote.
struct TCatalogRead {
    std::shared_ptr<TCatalogAdo> Catalog;
    TCatalogRunResult Result;
    QStringList Log;
};

// The names a schema filter yields, with what the reader knows of the database.
struct TCatalogNames {
    QStringList SchemaFilter; // the filter the names were read with (the reader's default filled in)
    TCatalogObjectTypes Types{};
    QList<TObjectName> Tables;
    QList<TObjectName> Views;
    QList<TObjectName> Routines;
    QList<TObjectName> Sequences;  // empty where the reader has none
    QList<TObjectName> Generators; // likewise
};
// Which name lists a names job reads: tables always.
struct TCatalogNameKinds {
    bool Views = true;
    bool Routines = true;
    bool Sequences = true;
    bool Generators = true;
};

// The database's schemas (empty for systems without schemas); waits.
QStringList ReadCatalogSchemata(TDbSession& Session, TCatalogRequest Request);
// The names of every kind Kinds asks for within the request's schema filter.
QFuture<TCatalogNames> StartCatalogNames(TDbSession& Session, TCatalogRequest Request,
                                         TCatalogNameKinds Kinds = {});
// Reads the request's selection (or everything within its filter). Progress goes to the session's
// Progress signal as well as to the read's log. A cancelled read finishes with Result.Cancelled.
QFuture<TCatalogRead> StartCatalogRead(TDbSession& Session, TCatalogRequest Request);
// The same, waiting. Raises what opening the reader and the name queries raise.
TCatalogRead ReadCatalog(TDbSession& Session, TCatalogRequest Request);
