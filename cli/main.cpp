// entiva-cli: the headless command-line tool over the Entiva libraries.
#include "CliArgs.h"
#include "Commands.h"
#include "Interrupts.h"

#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"

#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <string>

namespace {

// The help text: --help writes it to stdout with fputs as it stands, while the missing- and
// unknown-command paths pass it through QString::fromLatin1 to Err. Each byte becomes one
// character on that path, so any text beyond ASCII would print differently on stderr than on
// stdout. Each command added to kCommands needs its line here as well.
const char* const kUsage =
    "usage: entiva-cli COMMAND [ARGS...]\n"
    "commands:\n"
    "  schemas [--schema-dir DIR]            list the loaded DBMS schemas\n"
    "  datatypes ID [--schema-dir DIR]       list the data types of one schema\n"
    "  info MODEL.ntm [--json]               summarise a model\n"
    "  save MODEL.ntm -o OUT.ntm             write a model again in the current format\n"
    "  layout MODEL.ntm [--page NAME] -o OUT.ntm\n"
    "                                        Auto Layout of one page, or of every page; one line per\n"
    "                                        page: NAME, then WIDTH x HEIGHT of its drawing (tab-separated)\n"
    "  generate MODEL.ntm [-o CREATE.sql] [--drop DROP.sql] [--set KEY=0|1 ...] [--page NAME] [--strict]\n"
    "           [--connect URL | --connection NAME] [--timeout SECONDS]\n"
    "                                        the DDL script (stdout without -o); KEY is a\n"
    "                                        [GENERATE DATABASE] key of Config.ini; with --connect the\n"
    "                                        create script runs on that database, stopping at the first\n"
    "                                        statement that fails\n"
    "  export-image MODEL.ntm -o OUT.png|.jpg|.bmp|.gif|.wmf|.svg|.pdf [--page NAME] [--zoom PERCENT]\n"
    "                                        a picture of a page (the main page at 100 % by default)\n"
    "  print MODEL.ntm -o OUT.pdf [--page NAME] [--sheets 1,3,...] [--scale PERCENT] [--page-numbers]\n"
    "        [--border] [--background] [--paper A4|A3|Letter] [--landscape | --portrait]\n"
    "                                        a page printed over sheets into a PDF file, one sheet a PDF\n"
    "                                        page; by default the sheets that hold objects, at the page's\n"
    "                                        print scale and orientation, on A4\n"
    "  catalog (--connect URL | --connection NAME) [--dbms ID] [--json] [--schema NAME ...] [--progress]\n"
    "                                        what a live database's catalog holds; URL: sqlite:PATH,\n"
    "                                        postgresql://USER@HOST:PORT/DB, mariadb://..., mysql://...,\n"
    "                                        firebird://USER@HOST:PORT//PATH, odbc:DSN, replay:FILE.json\n"
    "                                        (recorded catalog queries); the password comes from\n"
    "                                        ENTIVA_PASSWORD or is asked for; --dbms names the system\n"
    "                                        behind odbc:DSN or replay:FILE, and so its own reader\n"
    "  reverse --connect URL [--dbms ID] [--schema NAME ...] [--exclude KIND=NAME ...] -o OUT.ntm\n"
    "                                        a live database read into a new model; KIND: TABLE, VIEW,\n"
    "                                        ROUTINE, SEQUENCE, GENERATOR; --dbms defaults to the newest\n"
    "                                        schema of the system that the server's version runs\n"
    "  validate MODEL.ntm [--json]           check the model against its database system; one line per\n"
    "                                        message: SEVERITY, ID, OBJECT, TEXT (tab-separated)\n"
    "  translate MODEL.ntm --to SCHEMA_ID -o OUT.ntm\n"
    "                                        the model for another database system; what changed on stderr\n"
    "  search MODEL.ntm TEXT [--case] [--word]\n"
    "                                        where the text occurs in the model's properties\n"
    "  rename MODEL.ntm --kind KIND --contains TEXT (--replace X | --prefix X | --append X) -o OUT.ntm "
    "[--case]\n"
    "                                        rename every object of a kind whose name contains TEXT; KIND:\n"
    "                                        domain, generator, sequence, table, column, relationship,\n"
    "                                        view, routine\n"
    "  compare MODEL.ntm (OTHER.ntm | --revision N | --connect URL [--schema NAME ...] [--no-scratch])\n"
    "          [--alter-script OUT.sql] [--json]\n"
    "                                        the differences, one line each: DIRECTION, KIND, NAME\n"
    "                                        (tab-separated); the alter script brings OTHER (the archived\n"
    "                                        version N, or the database) in line with MODEL; exit 1 when\n"
    "                                        there are differences; --no-scratch compares the model's own\n"
    "                                        texts without building them in a scratch database\n"
    "  archive MODEL.ntm (list [--json] | add --label TEXT [--description TEXT] | restore N -o OUT.ntm\n"
    "          | delete N)                   the versions kept in MODEL.nta: list (NUMBER, DATE, LABEL,\n"
    "                                        DESCRIPTION, tab-separated; 1 the oldest), archive the saved\n"
    "                                        file, write version N as a model, delete version N\n"
    "  sql (--connect URL | --connection NAME) [FILE.sql | -c TEXT] [--terminator TEXT]\n"
    "      [--continue-on-error] [--timeout SECONDS] [--json]\n"
    "                                        run statements (from FILE, TEXT or stdin) in order: result\n"
    "                                        sets as tab-separated lines under a header line, other\n"
    "                                        statements as \"N row(s) affected\"; stops at the first\n"
    "                                        error; exit 1 when a statement failed\n"
    "  csv-export MODEL.ntm --columns COLUMNS.csv [--keys KEYS.csv] [--table NAME ...]\n"
    "                                        the columns (and keys) of the main page's tables, or of\n"
    "                                        the tables named, as semicolon-separated UTF-8 files\n"
    "  csv-import MODEL.ntm [--columns COLUMNS.csv] [--keys KEYS.csv] -o OUT.ntm\n"
    "                                        columns, then keys, into the model's main page; skipped\n"
    "                                        records on stderr (\"FILE: 000002: ...\"); exit 1 when a\n"
    "                                        record was skipped, 2 when a file cannot be used\n"
    "  report MODEL.ntm -o FOLDER [--templates FOLDER] [--force]\n"
    "                                        the HTML report: index, a page per object, the diagrams as\n"
    "                                        SVG, the validation findings, an offline search; FOLDER must\n"
    "                                        be new, empty or an earlier report (--force writes into any)\n"
    "options:\n"
    "  --schema-dir DIR                      the DBMS schema folder (every command)\n"
    "  --config-dir DIR                      the configuration folder (every command)\n"
    "  --help, -h                            this text\n"
    "  --version                             the program's version\n";

// The first argument is looked up here by exact, case-sensitive match, so "Info" is an unknown
// command. Each handler receives only the arguments after the command's name and returns the
// process's exit code, which Finished may still replace.
const std::map<QString, std::function<int(const QStringList&)>> kCommands = {
    {QStringLiteral("schemas"), SchemasCommand},
    {QStringLiteral("datatypes"), DataTypesCommand},
    {QStringLiteral("info"), InfoCommand},
    {QStringLiteral("save"), SaveCommand},
    {QStringLiteral("layout"), LayoutCommand},
    {QStringLiteral("generate"), GenerateCommand},
    {QStringLiteral("export-image"), ExportImageCommand},
    {QStringLiteral("print"), PrintCommand},
    {QStringLiteral("catalog"), CatalogCommand},
    {QStringLiteral("validate"), ValidateCommand},
    {QStringLiteral("translate"), TranslateCommand},
    {QStringLiteral("search"), SearchCommand},
    {QStringLiteral("rename"), RenameCommand},
    {QStringLiteral("compare"), CompareCommand},
    {QStringLiteral("archive"), ArchiveCommand},
    {QStringLiteral("reverse"), ReverseCommand},
    {QStringLiteral("sql"), SqlCommand},
    {QStringLiteral("csv-export"), CsvExportCommand},
    {QStringLiteral("csv-import"), CsvImportCommand},
    {QStringLiteral("report"), ReportCommand},
};

// Qt's notes about the desktop session (a missing runtime folder, say) mean nothing to a command-line
// run: they would only mix with the command's own messages on stderr.
void QuietMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    // Only non-fatal messages that begin with "QStandardPaths:" are dropped. A fatal message
    // always gets through, so the reason for an abort is never lost.
    if (Type != QtFatalMsg && Message.startsWith(u"QStandardPaths:")) return;
    // Everything else is formatted by qFormatLogMessage, so QT_MESSAGE_PATTERN still shapes it,
    // and it goes to stderr with a line break.
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(Type, Context, Message)));
}

} // namespace

// A command that a signal ended reports it as the shell does.
int Finished(int Code) {
    // InterruptSignal gives 0 when no signal was recorded, and then the command's own code passes
    // through. A SIGINT (2), for example, turns any code into 130.
    const int signal = InterruptSignal();
    return signal != 0 ? 128 + signal : Code;
}

int main(int argc, char* argv[]) {
    // Called first, before the application object and the command exist, so that what
    // InterruptSignal reports later covers the whole run.
    WatchInterrupts();
    // Installed before QGuiApplication is built, so the messages of the platform's own start-up
    // already pass through the filter.
    qInstallMessageHandler(QuietMessages);
    // No display is needed: pictures are painted offscreen, and text is measured there too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication reads QT_QPA_PLATFORM when it is constructed, which is why the qputenv above
    // must come first. Painting and font measurement need this object to exist before any command
    // runs.
    QGuiApplication app(argc, argv);
    // Qt's standard locations derive per-application folder names from this name.
    QCoreApplication::setApplicationName(QStringLiteral("entiva"));
    // mid(1) drops the program path, so args holds only what the user typed.
    QStringList args = QCoreApplication::arguments().mid(1);
    // Asked for, the help goes to stdout (for a pager, and for the manual page made from it); a
    // missing command is a usage error, with the help on stderr.
    if (args.isEmpty()) {
        // With no arguments at all, the help goes to stderr and the run ends with the usage exit
        // code, not ExitOk.
        Err(QString::fromLatin1(kUsage));
        return ExitUsage;
    }
    // Only the first argument is checked for these flags. "entiva-cli info --help" therefore
    // reaches the info command's own parsing rather than this text.
    if (args.front() == u"--help" || args.front() == u"-h") {
        std::fputs(kUsage, stdout);
        return ExitOk;
    }
    if (args.front() == u"--version") {
        // The version comes from TConfig::CurrentVersion and is printed on stdout with exit code
        // ExitOk.
        std::printf("entiva-cli %s\n", qUtf8Printable(TConfig::CurrentVersion));
        return ExitOk;
    }
    // takeFirst removes the command's name, so for "entiva-cli info m.ntm --json" the handler
    // receives ["m.ntm", "--json"].
    const QString command = args.takeFirst();
    const auto it = kCommands.find(command);
    if (it == kCommands.end()) {
        // The unknown name is reported first, then the full help, both on stderr.
        Err(QStringLiteral("entiva-cli: unknown command \"%1\"").arg(command));
        Err(QString::fromLatin1(kUsage));
        return ExitUsage;
    }
    // Converted before the try block so that the out-of-memory handler below has a ready byte
    // string and need not build one.
    const std::string commandName = command.toStdString();
    try {
        // A normal return also goes through Finished, so a command that ends after an interrupt
        // reports 128 plus the signal instead of its own code.
        return Finished(it->second(args));
    } catch (const UsageError& e) {
        // A usage error is prefixed with the command's name and ends with ExitUsage directly: no
        // signal can replace this code.
        Err(QStringLiteral("entiva-cli %1: %2").arg(command, e.Message));
        return ExitUsage;
    } catch (const EntivaError& e) {
        // The error's own message is printed without the command prefix, and a recorded signal
        // still takes precedence over ExitUsage.
        Err(e.message());
        return Finished(ExitUsage);
    } catch (const SilentAbort&) {
        // Nothing is printed here for this exception; only the exit code is decided.
        return Finished(ExitUsage);
    } catch (const std::bad_alloc&) {
        // The stack has unwound and freed the work; still, nothing here allocates.
        std::fprintf(stderr, "entiva-cli %s: out of memory\n", commandName.c_str());
        // Exceptions of any other type are not caught here and leave main, which ends the program
        // through std::terminate.
        return ExitUsage;
    }
}
