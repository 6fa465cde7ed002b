// entiva-cli: the headless command-line tool over the Entiva libraries.
#include "CliArgs.h"
#include "Commands.h"

#include "foundation/Errors.h"

#include <QCoreApplication>
#include <functional>
#include <map>

namespace {

const char* const kUsage =
    "usage: entiva-cli COMMAND [ARGS...]\n"
    "commands:\n"
    "  schemas [--schema-dir DIR]            list the loaded DBMS schemas\n"
    "  datatypes ID [--schema-dir DIR]       list the data types of one schema\n"
    "  info MODEL.ntm [--json]               summarise a model\n"
    "  save MODEL.ntm -o OUT.ntm             write a model again in the current format\n"
    "  generate MODEL.ntm [-o CREATE.sql] [--drop DROP.sql] [--set KEY=0|1 ...] [--page NAME] [--strict]\n"
    "                                        the DDL script (stdout without -o); KEY is a\n"
    "                                        [GENERATE DATABASE] key of Config.ini\n"
    "  catalog (--connect URL | --connection NAME) [--json] [--schema NAME ...] [--progress]\n"
    "                                        what a live database's catalog holds; URL: sqlite:PATH,\n"
    "                                        postgresql://USER@HOST:PORT/DB, mariadb://..., mysql://...,\n"
    "                                        firebird://USER@HOST:PORT//PATH, odbc:DSN; the password\n"
    "                                        comes from ENTIVA_PASSWORD or is asked for\n"
    "options of every command: --schema-dir DIR, --config-dir DIR\n";

const std::map<QString, std::function<int(const QStringList&)>> kCommands = {
    {QStringLiteral("schemas"), SchemasCommand},   {QStringLiteral("datatypes"), DataTypesCommand},
    {QStringLiteral("info"), InfoCommand},         {QStringLiteral("save"), SaveCommand},
    {QStringLiteral("generate"), GenerateCommand}, {QStringLiteral("catalog"), CatalogCommand},
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("entiva"));
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.front() == u"--help" || args.front() == u"-h") {
        Err(QString::fromLatin1(kUsage));
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    const QString command = args.takeFirst();
    const auto it = kCommands.find(command);
    if (it == kCommands.end()) {
        Err(QStringLiteral("entiva-cli: unknown command \"%1\"").arg(command));
        Err(QString::fromLatin1(kUsage));
        return ExitUsage;
    }
    try {
        return it->second(args);
    } catch (const UsageError& e) {
        Err(QStringLiteral("entiva-cli %1: %2").arg(command, e.Message));
        return ExitUsage;
    } catch (const EntivaError& e) {
        Err(e.message());
        return ExitUsage;
    } catch (const SilentAbort&) {
        return ExitUsage;
    }
}
