// entiva-cli catalog: what a catalog reader finds in a live database, as JSON or as a listing.
#include "CliArgs.h"
#include "Commands.h"
#include "ConnectionArgs.h"
#include "SchemaFolder.h"

#include "database/CatalogJob.h"
#include "database/CatalogReport.h"
#include "database/DbSession.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"

#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {

// Options that take a value; --schema may be repeated, and all of its values are used as the
// filter.
const QSet<QString> kValueOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                     QStringLiteral("--connect"),    QStringLiteral("--connection"),
                                     QStringLiteral("--schema"),     QStringLiteral("--dbms")};
const QSet<QString> kFlags = {QStringLiteral("--json"), QStringLiteral("--progress")};
} // namespace

int CatalogCommand(const QStringList& argList) {
    const CliArgs args(argList, kValueOptions, kFlags);
    if (!args.Positional().isEmpty())
        throw UsageError{QStringLiteral("catalog takes no positional arguments")};
    // Both given or both absent compare equal, so exactly one of the two is required.
    if (args.Has(QStringLiteral("--connect")) == args.Has(QStringLiteral("--connection")))
        throw UsageError{QStringLiteral("give either --connect URL or --connection NAME")};
    std::unique_ptr<TConnection> connection = ConnectionOf(args);
    // Problems from the schema folder are printed to stderr but do not stop the command.
    for (const QString& e : LoadSchemaRegistry(args))
        Err(e);
    // An ODBC data source says nothing of its system: --dbms names it, and with it the reader.
    if (args.Has(QStringLiteral("--dbms"))) {
        const QString schemaId = args.Value(QStringLiteral("--dbms"));
        // Checked only after the registry has been loaded, since FindSchema looks there.
        if (!SchemaRegistry().FindSchema(schemaId))
            throw UsageError{
                QStringLiteral("unknown --dbms \"%1\"; entiva-cli schemas lists them").arg(schemaId)};
        ChooseReaderOfSystem(*connection, schemaId);
    }

    const TOpenOptions open = OpenOptionsOf(args);
    TSessionRegistry sessions;
    TLiveSession* live = nullptr;
    // A failed connection prints its reason and returns ExitUsage instead of letting the error
    // propagate.
    try {
        live = &sessions.Open(*connection, open);
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli catalog: cannot connect: %1").arg(e.message()));
        return ExitUsage;
    }

    TDbSession& session = live->Session();
    // DirectConnection prints each progress text to stderr at the moment it is emitted, in the
    // emitting thread.
    if (args.Has(QStringLiteral("--progress")))
        QObject::connect(
            &session, &TDbSession::Progress, &session, [](const QString& Text) { Err(Text); },
            Qt::DirectConnection);
    TCatalogRead read;
    // An error from building the request or reading the catalog is reported the same way as a
    // connect failure.
    try {
        TCatalogRequest request = MakeCatalogRequest(live->Catalog(), SchemaRegistry(), nullptr);
        request.SchemaFilter = args.Values(QStringLiteral("--schema"));
        read = ReadCatalog(session, std::move(request));
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli catalog: %1").arg(e.message()));
        return ExitUsage;
    }
    if (!read.Catalog) throw TCancelled(); // stopped before it read anything (Ctrl+C)
    const TCatalogRunResult& result = read.Result;
    const TCatalogAdo& catalog = *read.Catalog;
    // Errors met while reading do not prevent output: they go to stderr, the catalog that was read
    // is still printed, and the exit code follows result.Ok().
    for (const QString& error : result.Errors)
        Err(QStringLiteral("entiva-cli catalog: %1").arg(error));
    if (args.Has(QStringLiteral("--json"))) {
        OutJson(QJsonDocument(CatalogToJson(catalog)).toJson(QJsonDocument::Indented));
    } else {
        for (const QString& line : CatalogToText(catalog))
            Out(Printable(line)); // a listing, not fields: a tab in a name is shown too
    }
    return result.Ok() ? ExitOk : ExitProblems;
}
