// entiva-cli generate: the create (and drop) DDL script of a model or of one of its pages, written out
// or (--connect) run on a database.
#include "CliArgs.h"
#include "Commands.h"
#include "ConnectionArgs.h"
#include "SchemaFolder.h"
#include "SqlRun.h"

#include "database/DbSession.h"
#include "database/ScriptStatements.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"
#include "sqlgen/Scripter.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// --connect and --connection both run the script on a database; --timeout is refused without one
// of them.
const QSet<QString> kGenerateOptions = {
    QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"), QStringLiteral("-o"),
    QStringLiteral("--drop"),       QStringLiteral("--set"),        QStringLiteral("--page"),
    QStringLiteral("--connect"),    QStringLiteral("--connection"), QStringLiteral("--timeout")};
// --strict turns generator warnings into errors and exit 1.
const QSet<QString> kGenerateFlags = {QStringLiteral("--strict")};

// The configured options (Config.ini is read only when it exists), then each --set KEY=0|1.
TGenerateDatabaseConfig GenerateOptions(const CliArgs& args) {
    // The configuration comes from --config-dir or, without it, from the user's configuration
    // folder.
    TConfig config(args.Value(QStringLiteral("--config-dir"), UserConfigDir()));
    // A missing Config.ini leaves the defaults of TConfig in place instead of failing.
    if (QFileInfo::exists(config.GetFileName())) config.ReadIni();
    TGenerateDatabaseConfig options = config.GenerateDatabaseConfig;
    for (const QString& setting : args.Values(QStringLiteral("--set"))) {
        // For example "--set dropscript=0" sets the key "dropscript" to false. "--set dropscript"
        // has no '=', so the value is empty and the setting is refused.
        const qsizetype equals = setting.indexOf(u'=');
        const QString value = equals < 0 ? QString() : setting.mid(equals + 1);
        if (value != u"0" && value != u"1")
            throw UsageError{QStringLiteral("--set %1: expected KEY=0 or KEY=1").arg(setting)};
        try {
            // An unknown key raised by SetOption is reported as a usage error, giving exit 2.
            options.SetOption(setting.left(equals), value == u"1");
        } catch (const EntivaError& e) {
            throw UsageError{e.message()};
        }
    }
    return options;
}

// Without --page the main page is used. A name is matched case-insensitively against every page,
// and the first match wins.
const TDesignPage& FindPage(const TDbDesigner& designer, const CliArgs& args) {
    const TDesignPages& pages = *designer.DesignPages();
    if (!args.Has(QStringLiteral("--page"))) return *pages.MainPage();
    const QString name = args.Value(QStringLiteral("--page"));
    for (int i = 0; i < pages.Count(); ++i)
        if (SameText(pages.Item(i)->Name(), name)) return *pages.Item(i);
    throw UsageError{QStringLiteral("the model has no page \"%1\"").arg(name)};
}

// Runs the create script on the database the arguments name, statement by statement, stopping at the
// first failure.
int RunOnDatabase(const CliArgs& args, const TDbDesigner& designer, const QString& script) {
    // Writable is true here, so a missing SQLite file is created and the script can run on it.
    std::unique_ptr<TConnection> connection = ConnectionOf(args, true);
    TSessionRegistry sessions;
    TLiveSession* live = nullptr;
    try {
        live = &sessions.Open(*connection, OpenOptionsOf(args));
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli generate: cannot connect: %1").arg(e.message()));
        return ExitUsage;
    }
    TDbSession& session = live->Session();
    // The terminator comes from the driver's dialect unless the model's schema names a non-blank
    // one, which then splits the script.
    TScriptDialect dialect = ScriptDialectOf(session.DriverName());
    if (const TSchema* schema = designer.Schema(); schema && !schema->ScriptTermChar().trimmed().isEmpty())
        dialect.Terminator = schema->ScriptTermChar().trimmed();
    const QStringList statements = SplitScriptStatements(script, dialect);
    TRunOptions options;
    if (args.Has(QStringLiteral("--timeout"))) {
        bool ok = false;
        // 0 means no limit; a negative number or a non-number is a usage error.
        options.TimeoutSeconds = args.Value(QStringLiteral("--timeout")).toInt(&ok);
        if (!ok || options.TimeoutSeconds < 0)
            throw UsageError{QStringLiteral("--timeout takes a whole number of seconds (0: no limit)")};
    }
    // The exit code of the run is the exit code of the command.
    const int code =
        RunSqlStatements(session, statements, options, TSqlOutput::Quiet, QStringLiteral("generate"));
    if (code == ExitOk)
        Err(QStringLiteral("entiva-cli generate: %1 statement(s) ran").arg(statements.size()));
    return code;
}

} // namespace

int GenerateCommand(const QStringList& argList) {
    const CliArgs args(argList, kGenerateOptions, kGenerateFlags);
    if (args.Positional().size() != 1) throw UsageError{QStringLiteral("generate needs one model file")};
    // Either option selects a run on a database; giving both is refused just below.
    const bool connect = args.Has(QStringLiteral("--connect")) || args.Has(QStringLiteral("--connection"));
    if (args.Has(QStringLiteral("--connect")) && args.Has(QStringLiteral("--connection")))
        throw UsageError{QStringLiteral("give either --connect URL or --connection NAME")};
    if (args.Has(QStringLiteral("--timeout")) && !connect)
        throw UsageError{QStringLiteral("--timeout applies to --connect only")};
    const TGenerateDatabaseConfig options = GenerateOptions(args);
    // A drop script asked for with --drop but turned off by configuration is refused rather than
    // written empty.
    if (args.Has(QStringLiteral("--drop")) && !options.DropScript)
        throw UsageError{
            QStringLiteral("--drop asks for the drop script, which the option dropscript=0 turns off")};
    // The date is taken once, before generation, so SOURCE_DATE_EPOCH gives the same script on
    // every run.
    const QDateTime date = ReproducibleNow();

    const QString fileName = args.Positional().front();
    std::unique_ptr<TDbDesigner> model = LoadModel(args, fileName);
    TDbDesigner& designer = *model;

    TScripter scripter(designer, options);
    // Only the objects of the chosen page go into the scripts.
    scripter.SelectPage(FindPage(designer, args));
    scripter.FDate = date;
    scripter.Generate();

    const bool strict = args.Has(QStringLiteral("--strict"));
    // Warnings are always printed. With --strict they are labelled errors and the command stops
    // before any file is written.
    for (const QString& warning : scripter.Warnings())
        Err(QStringLiteral("%1: %2: %3")
                .arg(fileName, strict ? QStringLiteral("error") : QStringLiteral("warning"), warning));
    if (strict && !scripter.Warnings().isEmpty()) return ExitProblems;

    // The scripts are written together, both or neither, and the create script goes to stdout only
    // when the drop script is in place.
    TFileSet files;
    const bool createFile = args.Has(QStringLiteral("-o"));
    // With -o the create script goes to that file and not to stdout.
    if (createFile) files.Add(args.Value(QStringLiteral("-o")), scripter.CreateSQL().toUtf8());
    if (args.Has(QStringLiteral("--drop")))
        files.Add(args.Value(QStringLiteral("--drop")), scripter.DropSQL().toUtf8());
    // Files are committed before the database run, so they exist even when a statement then fails.
    files.Commit();
    // With a database the create script is run rather than printed, and the return happens before
    // LeaveToExit, so the model is destroyed normally.
    if (connect) return RunOnDatabase(args, designer, scripter.CreateSQL());
    if (!createFile) {
        const QByteArray bytes = scripter.CreateSQL().toUtf8();
        // The script is written as raw bytes, not through Out, so its line breaks and any control
        // characters are kept as they are.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    }
    LeaveToExit(std::move(model));
    return ExitOk;
}
