// schemora: the schema editor. With one argument naming a file it opens the file, with a folder it
// starts the Open dialog there. Without a window, --check runs the checks of Save on a file and
// --resave writes it as Save would.
#include "frmSchemaEditor.h"
#include "schemora/SchemaEditState.h"

#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char* const kUsage =
    "usage: schemora [FILE.ini | FOLDER | --check FILE.ini | --resave FILE.ini -o OUT.ini]\n"
    "Edits a DBMS schema definition file in a window: FILE.ini is opened at start, and the Open dialog\n"
    "starts in FOLDER. The options work without a window and without a display.\n"
    "options:\n"
    "  --check FILE.ini      runs the checks of Save and prints each one that fails (exit 1 when one\n"
    "                        fails, 2 when the file cannot be read)\n"
    "  --resave FILE.ini -o OUT.ini\n"
    "                        reads the file into the editor and writes it to OUT.ini as Save would\n"
    "                        (exit 1 when a check of Save fails, 2 when a file cannot be read or written)\n"
    "  --help, -h            this text\n"
    "  --version             the program's version\n";

void Fail(const QString& Message) {
    // Errors go to stderr with the program's prefix; Check prints its problems to stdout instead.
    std::fprintf(stderr, "schemora: %s\n", qUtf8Printable(Message));
}

QString ProblemLine(const TSaveProblem& Problem) {
    // Caption C, field F and message M give "C (F): M".
    return QStringLiteral("%1 (%2): %3").arg(TabCaption(Problem.Tab), Problem.Field, Problem.Message);
}

int Check(const QString& File) {
    const std::unique_ptr<TSchemaEditState> state = TSchemaEditState::Load(File);
    // Every failing check is printed on its own line; the exit code is 1 when any fails and 0 when
    // none does.
    const QList<TSaveProblem> problems = state->Problems();
    for (const TSaveProblem& problem : problems)
        std::printf("%s\n", qUtf8Printable(ProblemLine(problem)));
    return problems.isEmpty() ? 0 : 1;
}

int Resave(const QString& File, const QString& Out) {
    const std::unique_ptr<TSchemaEditState> state = TSchemaEditState::Load(File);
    // Save hands back at most one problem; when it does, the problem goes to stderr and the exit
    // code is 1.
    if (const std::optional<TSaveProblem> problem = state->Save(Out)) {
        Fail(ProblemLine(*problem));
        return 1;
    }
    return 0;
}

// The modes without a window: their exit code, or none for the window.
std::optional<int> RunWithoutWindow(const QStringList& Args) {
    if (Args.size() == 1 && (Args[0] == u"--help" || Args[0] == u"-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (Args.size() == 1 && Args[0] == u"--version") {
        std::printf("schemora %s\n", qUtf8Printable(TConfig::CurrentVersion));
        return 0;
    }
    const bool check = !Args.isEmpty() && Args[0] == u"--check";
    const bool resave = !Args.isEmpty() && Args[0] == u"--resave";
    if (!check && !resave) {
        // With neither option, the window is wanted only for no argument or for one that does not
        // start with '-'. Anything else, such as two file names or an unknown "--foo", prints the
        // usage to stderr and exits with 2.
        if (Args.size() <= 1 && !(Args.size() == 1 && Args[0].startsWith(u'-'))) return std::nullopt;
        std::fputs(kUsage, stderr);
        return 2;
    }
    // --check takes exactly one file; --resave takes exactly FILE -o OUT, with "-o" in that
    // position.
    if ((check && Args.size() != 2) || (resave && (Args.size() != 4 || Args[2] != u"-o"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // An EntivaError or out-of-memory thrown while checking or resaving is reported on stderr and
    // ends with exit code 2.
    try {
        return check ? Check(Args[1]) : Resave(Args[1], Args[3]);
    } catch (const EntivaError& e) {
        Fail(e.message());
    } catch (const std::bad_alloc&) {
        Fail(QStringLiteral("out of memory"));
    }
    return 2;
}

bool WantsWindow(int argc, char* argv[]) {
    // Any argument starting with '-' selects the mode without a window, so a file name beginning
    // with '-' is taken as an option.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-') return false;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!WantsWindow(argc, argv)) {
        // The modes without a window need no display.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("entiva"));
        const std::optional<int> code = RunWithoutWindow(QCoreApplication::arguments().mid(1));
        // Here some argument starts with '-', so RunWithoutWindow always returns a code; 2 is
        // returned when it does not.
        return code ? *code : 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("entiva"));
    QCoreApplication::setApplicationVersion(TConfig::CurrentVersion);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Arguments without '-' can still be rejected: two or more print the usage and exit with 2
    // before any window is shown.
    if (const std::optional<int> code = RunWithoutWindow(args)) return *code;
    TfrmSchemaEditor window;
    window.show();
    // Only the first argument is used; more than one was rejected above.
    if (!args.isEmpty()) window.HandleArgument(args[0]);
    return app.exec();
}
