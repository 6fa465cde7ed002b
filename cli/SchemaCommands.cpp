#include "CliArgs.h"
#include "Commands.h"

#include "dbms/Schema.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"

#include <QFileInfo>

namespace {

const QSet<QString> kSchemaOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir")};

// --schema-dir, else the schema folder of the configuration (read only when it exists, so that a
// command never sets up a configuration of its own).
QString SchemaFolder(const CliArgs& args) {
    if (args.Has(QStringLiteral("--schema-dir")))
        return args.Value(QStringLiteral("--schema-dir"));
    TConfig config(args.Value(QStringLiteral("--config-dir"), UserConfigDir()));
    if (QFileInfo::exists(config.GetFileName()))
        config.ReadIni();
    return config.GetSchemaPath();
}

// Loads the registry; returns false (after saying why) when the folder does not exist.
bool LoadRegistry(const QString& folder, QStringList& errors) {
    if (!QFileInfo(folder).isDir()) {
        Err(QStringLiteral("Schema folder \"%1\" does not exist").arg(folder));
        return false;
    }
    errors = SchemaRegistry().LoadSchemas(folder);
    return true;
}

} // namespace

int SchemasCommand(const QStringList& argList) {
    const CliArgs args(argList, kSchemaOptions, {});
    if (!args.Positional().isEmpty())
        throw UsageError{QStringLiteral("schemas takes no arguments")};
    QStringList errors;
    if (!LoadRegistry(SchemaFolder(args), errors))
        return ExitUsage;
    for (const QString& e : errors)
        Err(e);
    for (const TSchema* s : SchemaRegistry().ListSchemas())
        Out(s->FSchemaId + u'\t' + s->FSchemaName + u'\t' + QString::number(s->FDataTypeDefs.Count()));
    return errors.isEmpty() ? ExitOk : ExitProblems;
}

int DataTypesCommand(const QStringList& argList) {
    const CliArgs args(argList, kSchemaOptions, {});
    if (args.Positional().size() != 1)
        throw UsageError{QStringLiteral("datatypes needs one schema identifier")};
    QStringList errors;
    if (!LoadRegistry(SchemaFolder(args), errors))
        return ExitUsage;
    const QString id = args.Positional().front();
    const TSchema* schema = SchemaRegistry().FindSchema(id);
    if (!schema) {
        for (const QString& e : errors)
            Err(e);
        Err(QStringLiteral("Unknown schema identifier \"%1\"").arg(id));
        return ExitUsage;
    }
    for (const TDataTypeDef* def : schema->GetDataTypeDefs())
        Out(def->FName + u'\t' + def->AsTemplate());
    return ExitOk;
}
