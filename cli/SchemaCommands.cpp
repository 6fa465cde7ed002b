/*
 * Finds the schema folder a command uses and loads the program's schema registry from it; the
 * schemas and datatypes commands are built on top of that. Both commands accept only --schema-dir
 * and --config-dir. Each goes through LoadSchemaRegistry, which raises when the folder is not a
 * directory and otherwise returns one error text per schema file that failed.
 */
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"

#include <QFileInfo>

namespace {

const QSet<QString> kSchemaOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir")};

} // namespace

QString SchemaFolder(const CliArgs& args) {
    // --schema-dir, else the configuration's folder (read only when it exists, so that a command never
    // sets up a configuration of its own).
    if (args.Has(QStringLiteral("--schema-dir"))) return args.Value(QStringLiteral("--schema-dir"));
    // Without --config-dir the user's configuration folder is used; a missing ini leaves the
    // configuration's default schema path.
    TConfig config(args.Value(QStringLiteral("--config-dir"), UserConfigDir()));
    if (QFileInfo::exists(config.GetFileName())) config.ReadIni();
    return config.GetSchemaPath();
}

QStringList LoadSchemaRegistry(const CliArgs& args) {
    const QString folder = SchemaFolder(args);
    // isDir is false both for a missing path and for a plain file, so either raises here.
    if (!QFileInfo(folder).isDir())
        throw EntivaError(QStringLiteral("Schema folder \"%1\" does not exist").arg(folder));
    return SchemaRegistry().LoadSchemas(folder);
}

int SchemasCommand(const QStringList& argList) {
    const CliArgs args(argList, kSchemaOptions, {});
    if (!args.Positional().isEmpty()) throw UsageError{QStringLiteral("schemas takes no arguments")};
    const QStringList errors = LoadSchemaRegistry(args);
    for (const QString& e : errors)
        Err(e);
    // One line per loaded schema: its identifier, its name and its number of data type
    // definitions, joined by Fields.
    for (const TSchema* s : SchemaRegistry().ListSchemas())
        Out(Fields({s->FSchemaId, s->FSchemaName, QString::number(s->FDataTypeDefs.Count())}));
    // The schemas that did load are still listed, but any load error turns the exit code into
    // ExitProblems.
    return errors.isEmpty() ? ExitOk : ExitProblems;
}

int DataTypesCommand(const QStringList& argList) {
    const CliArgs args(argList, kSchemaOptions, {});
    if (args.Positional().size() != 1)
        throw UsageError{QStringLiteral("datatypes needs one schema identifier")};
    const QStringList errors = LoadSchemaRegistry(args);
    const QString id = args.Positional().front();
    const TSchema* schema = SchemaRegistry().FindSchema(id);
    // Load errors are printed only when the schema is not found, where they may explain the miss;
    // when it is found they stay silent and the exit code is ExitOk.
    if (!schema) {
        for (const QString& e : errors)
            Err(e);
        Err(QStringLiteral("Unknown schema identifier \"%1\"").arg(id));
        return ExitUsage;
    }
    for (const TDataTypeDef* def : schema->GetDataTypeDefs())
        Out(Fields({def->FName, def->AsTemplate()}));
    return ExitOk;
}
