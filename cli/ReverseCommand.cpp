// entiva-cli reverse: a live database read into a new model file.
#include "CliArgs.h"
#include "Commands.h"
#include "ConnectionArgs.h"
#include "SchemaFolder.h"

#include "database/Catalog.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "reverse/ReverseDatabase.h"

namespace {

// Every option here takes a value; reverse has no flags, hence the empty set passed to CliArgs.
const QSet<QString> kValueOptions = {QStringLiteral("--schema-dir"),
                                     QStringLiteral("--config-dir"),
                                     QStringLiteral("--connect"),
                                     QStringLiteral("--dbms"),
                                     QStringLiteral("--schema"),
                                     QStringLiteral("--exclude"),
                                     QStringLiteral("-o")};

} // namespace

int ReverseCommand(const QStringList& argList) {
    const CliArgs args(argList, kValueOptions, {});
    if (!args.Positional().isEmpty())
        throw UsageError{QStringLiteral("reverse takes no positional arguments")};
    if (!args.Has(QStringLiteral("--connect")) || !args.Has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("reverse needs --connect URL and -o OUT.ntm")};
    std::unique_ptr<TConnection> connection = ConnectionOf(args);
    // Schema files that fail to load are reported on stderr but do not stop the command; only the
    // schema actually chosen must be known.
    for (const QString& e : LoadSchemaRegistry(args))
        Err(e);
    // Rejects an empty identifier as well as one the loaded registry does not hold, so --dbms ""
    // is reported as unknown too.
    const auto requireKnown = [](const QString& SchemaId) {
        if (SchemaId.isEmpty() || !SchemaRegistry().FindSchema(SchemaId))
            throw UsageError{
                QStringLiteral("unknown --dbms \"%1\"; entiva-cli schemas lists them").arg(SchemaId)};
    };
    const bool named = args.Has(QStringLiteral("--dbms"));
    QString schemaId = args.Value(QStringLiteral("--dbms"));
    // A named --dbms is checked before the session is opened, so a wrong identifier fails without
    // reaching the server.
    if (named) requireKnown(schemaId);
    TSessionRegistry sessions;
    TLiveSession* live = nullptr;
    // A failed connection is reported on stderr and ends with ExitUsage instead of propagating the
    // exception.
    try {
        live = &sessions.Open(*connection, OpenOptionsOf(args));
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli reverse: cannot connect: %1").arg(e.message()));
        return ExitUsage;
    }
    // Without --dbms: the newest schema of the connected system that the server's version runs.
    if (!named) {
        // The default is checked as well, because the registry may hold no schema that fits the
        // connected server.
        schemaId = DefaultSchemaId(*live, SchemaRegistry());
        requireKnown(schemaId);
    }
    ChooseReaderOfSystem(*live, schemaId);
    const TQtTextMeasurer measurer;
    TReverseEngineeringConfig options;
    // The model's scripts are to run as they are generated: trigger and routine texts need their ends.
    options.AppendScriptTerm = true;
    TReverseDatabaseResult result;
    try {
        // --schema and --exclude may each be repeated; Values passes every occurrence.
        result = ReverseDatabase(*live, SchemaRegistry(), schemaId, args.Values(QStringLiteral("--schema")),
                                 args.Values(QStringLiteral("--exclude")), options, measurer);
    } catch (const EntivaError& e) {
        // A failure of the whole reading is reported like a connection failure, with ExitUsage and
        // no file written.
        Err(QStringLiteral("entiva-cli reverse: %1").arg(e.message()));
        return ExitUsage;
    }
    for (const QString& warning : result.Warnings)
        Err(QStringLiteral("entiva-cli reverse: %1").arg(warning));
    // A model missing what could not be read would look complete: nothing is written.
    if (result.Failures > 0) {
        Err(QStringLiteral("entiva-cli reverse: %1 reading step(s) failed; nothing written")
                .arg(result.Failures));
        return ExitUsage;
    }
    // The model file is written only when every reading step succeeded; warnings alone do not
    // prevent it.
    result.Document->SaveToFile(args.Value(QStringLiteral("-o")));
    return ExitOk;
}
