// entiva-cli sql: statements run on a live database through the console's run engine.
#include "CliArgs.h"
#include "Commands.h"
#include "ConnectionArgs.h"
#include "SqlRun.h"

#include "database/DbSession.h"
#include "database/ScriptStatements.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QFile>

namespace {

// Options that take a value; kFlags below holds the two switches.
const QSet<QString> kValueOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                     QStringLiteral("--connect"),    QStringLiteral("--connection"),
                                     QStringLiteral("-c"),           QStringLiteral("--terminator"),
                                     QStringLiteral("--timeout")};
const QSet<QString> kFlags = {QStringLiteral("--continue-on-error"), QStringLiteral("--json")};

// The script: -c TEXT, the file named, or standard input.
QString ScriptOf(const CliArgs& Args) {
    // -c may be repeated, and each value becomes one line of the script: -c "select 1" -c "select
    // 2" gives two lines. A file given together with -c is refused.
    if (Args.Has(QStringLiteral("-c"))) {
        if (!Args.Positional().isEmpty()) throw UsageError{QStringLiteral("give either FILE.sql or -c TEXT")};
        return Args.Values(QStringLiteral("-c")).join(u'\n');
    }
    if (Args.Positional().size() > 1) throw UsageError{QStringLiteral("sql takes one script file")};
    // "-" as the file name means standard input, as does giving no file at all.
    if (Args.Positional().size() == 1 && Args.Positional().front() != u"-") {
        const QString file = Args.Positional().front();
        try {
            return ReadTextFile(file);
        } catch (const EntivaError& e) {
            // A file that cannot be read becomes a usage error carrying the same message.
            throw UsageError{e.message()};
        }
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("cannot read standard input")};
    // The whole input is read until end of file before anything runs, and DecodeText turns the
    // bytes into text.
    return DecodeText(input.readAll());
}

// 0 is both the default and an explicit "no limit"; a negative or non-integer value raises.
int Timeout(const CliArgs& Args) {
    if (!Args.Has(QStringLiteral("--timeout"))) return 0;
    bool ok = false;
    const int seconds = Args.Value(QStringLiteral("--timeout")).toInt(&ok);
    if (!ok || seconds < 0)
        throw UsageError{QStringLiteral("--timeout takes a whole number of seconds (0: no limit)")};
    return seconds;
}

} // namespace

int SqlCommand(const QStringList& argList) {
    const CliArgs args(argList, kValueOptions, kFlags);
    // Has(--connect) == Has(--connection) holds both when neither and when both are given, so
    // exactly one is required.
    if (args.Has(QStringLiteral("--connect")) == args.Has(QStringLiteral("--connection")))
        throw UsageError{QStringLiteral("give either --connect URL or --connection NAME")};
    TRunOptions options;
    options.TimeoutSeconds = Timeout(args);
    options.StopOnError = !args.Has(QStringLiteral("--continue-on-error"));
    const QString terminator = args.Value(QStringLiteral("--terminator"), QStringLiteral(";"));
    // A blank terminator is refused; surrounding spaces are trimmed before use, so " GO " becomes
    // "GO".
    if (terminator.trimmed().isEmpty()) throw UsageError{QStringLiteral("--terminator must not be blank")};
    // The script is read before connecting, so a mistake in the input fails without opening a
    // session.
    const QString script = ScriptOf(args);

    std::unique_ptr<TConnection> connection = ConnectionOf(args, true);
    TSessionRegistry sessions;
    TLiveSession* live = nullptr;
    try {
        live = &sessions.Open(*connection, OpenOptionsOf(args));
    } catch (const EntivaError& e) {
        Err(QStringLiteral("entiva-cli sql: cannot connect: %1").arg(e.message()));
        return ExitUsage;
    }
    TDbSession& session = live->Session();
    // The dialect comes from the session's driver; only its terminator is replaced by the option's
    // value.
    TScriptDialect dialect = ScriptDialectOf(session.DriverName());
    dialect.Terminator = terminator.trimmed();
    const QStringList statements = SplitScriptStatements(script, dialect);
    // RunSqlStatements returns ExitOk only when the run summary reports success, ExitProblems
    // otherwise.
    return RunSqlStatements(session, statements, options,
                            args.Has(QStringLiteral("--json")) ? TSqlOutput::Json : TSqlOutput::Text,
                            QStringLiteral("sql"));
}
