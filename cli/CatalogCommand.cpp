// entiva-cli catalog: what a catalog reader finds in a live database, as JSON or as a listing.
#include "CliArgs.h"
#include "Commands.h"
#include "ConnectionArgs.h"
#include "SchemaFolder.h"

#include "database/Catalog.h"
#include "database/CatalogReport.h"
#include "database/DbSession.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"

#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {

const QSet<QString> kValueOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                     QStringLiteral("--connect"),    QStringLiteral("--connection"),
                                     QStringLiteral("--schema"),     QStringLiteral("--dbms")};
const QSet<QString> kFlags = {QStringLiteral("--json"), QStringLiteral("--progress")};
} // namespace

int CatalogCommand(const QStringList& argList) {
    const CliArgs args(argList, kValueOptions, kFlags);
    if (!args.Positional().isEmpty())
        throw UsageError{QStringLiteral("catalog takes no positional arguments")};
    if (args.Has(QStringLiteral("--connect")) == args.Has(QStringLiteral("--connection")))
        throw UsageError{QStringLiteral("give either --connect URL or --connection NAME")};
    std::unique_ptr<TConnection> connection = ConnectionOf(args);
    for (const QString& e : LoadSchemaRegistry(args))
        Err(e);

    const TOpenOptions open = OpenOptionsOf(args);
    try {
        connection->Open(open);
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli catalog: cannot connect: %1").arg(e.message()));
        return ExitUsage;
    }

    std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(connection->FCatalog);
    TDbSession& session = *connection->Session();
    if (args.Has(QStringLiteral("--progress")))
        QObject::connect(
            &session, &TDbSession::Progress, &session, [](const QString& Text) { Err(Text); },
            Qt::DirectConnection);
    TCatalogRunResult result;
    try {
        result = ReadCatalog(session, *catalog, SchemaRegistry(), nullptr,
                             args.Values(QStringLiteral("--schema")));
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli catalog: %1").arg(e.message()));
        return ExitUsage;
    }
    for (const QString& error : result.Errors)
        Err(QStringLiteral("entiva-cli catalog: %1").arg(error));
    if (args.Has(QStringLiteral("--json"))) {
        OutJson(QJsonDocument(CatalogToJson(*catalog)).toJson(QJsonDocument::Indented));
    } else {
        for (const QString& line : CatalogToText(*catalog))
            Out(Printable(line)); // a listing, not fields: a tab in a name is shown too
    }
    return result.Ok() ? ExitOk : ExitProblems;
}
