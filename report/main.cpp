// entiva-report: writes the HTML report that the settings file names. The design program starts it
// with the one argument CONFIG=<settings file> and does not wait for it.
#include "HtmlReport.h"
#include "ReportSettings.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <cstdio>

namespace {

const char* const kUsage =
    "usage: entiva-report CONFIG=SETTINGS.ini\n"
    "Writes the HTML report of a model as the settings file says, one name=value a line. The schema\n"
    "folder and the validation settings come from Config.ini beside the settings file.\n"
    "settings:\n"
    "  SOURCE=MODEL.ntm      the model\n"
    "  OUTPUT=FOLDER         where reports go: the report is FOLDER/NAME-report (NAME the model's file\n"
    "                        name); empty: beside the model\n"
    "  TEMPLATES=FOLDER      report.css and search.js to use instead of the shipped ones\n"
    "  OPEN=0                do not open the report in the browser when it is written\n"
    "options:\n"
    "  --help, -h            this text\n"
    "  --version             the program's version\n";

// Prints only the message; main then returns exit code 2.
void Fail(const QString& Message) {
    std::fprintf(stderr, "entiva-report: %s\n", qUtf8Printable(Message));
}

// The order matters: settings, then the required SOURCE, then Config.ini from the settings file's
// folder, then the schemas (into the registry the designer is built on), then the model, then the
// options and the report itself.
int Run(const QString& SettingsFile) {
    TReportSettings settings;
    settings.Load(SettingsFile);
    const QString source = settings.Value(TReportSettings::Source);
    if (source.isEmpty()) throw EntivaError(QStringLiteral("%1 names no model (SOURCE=)").arg(SettingsFile));
    // Config.ini is read only when it exists beside the settings file; otherwise TConfig's own
    // values stand.
    TConfig config(QFileInfo(SettingsFile).absolutePath());
    if (QFileInfo::exists(config.GetFileName())) config.ReadIni();
    const QString schemas = config.GetSchemaPath();
    // The schema folder is checked before loading so that a wrong path is reported by name.
    if (!QFileInfo(schemas).isDir())
        throw EntivaError(QStringLiteral("Schema folder \"%1\" does not exist").arg(schemas));
    SchemaRegistry().LoadSchemas(schemas);
    TDbDesigner designer(SchemaRegistry());
    designer.LoadFromFile(source);
    THtmlReportOptions options;
    // A blank OUTPUT puts the report beside the model; placeholders are expanded before the folder
    // is derived.
    options.OutputFolder =
        ReportFolderFor(source, ExpandPathPlaceholders(settings.Value(TReportSettings::Output)));
    options.TemplateFolder = ExpandPathPlaceholders(settings.Value(TReportSettings::Templates));
    options.Filter = TValidateFilter::FromConfig(config);
    const TQtTextMeasurer measurer;
    HtmlReport::Write(designer, measurer, options);
    const QString index = QDir(options.OutputFolder).filePath(QStringLiteral("index.html"));
    // The index page's path goes to standard output for whoever started the program.
    std::printf("%s\n", qUtf8Printable(index));
    // The desktop's browser shows the report; its address goes as one argument, never through a shell.
    const bool desktop = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    // The browser is opened only with a display variable set and OPEN not exactly "0": a missing
    // or blank OPEN opens it. startDetached does not wait for the browser.
    if (desktop && settings.Value(TReportSettings::Open) != u"0")
        QProcess::startDetached(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(index).toString()});
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Pictures are painted offscreen; the program never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made after the platform variable is set, since the application picks its platform when it is
    // constructed.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("entiva"));
    // The program's own name is dropped, so args holds only the user's arguments.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == u"--version") {
        std::printf("entiva-report %s\n", qUtf8Printable(TConfig::CurrentVersion));
        return 0;
    }
    // Anything other than one CONFIG= argument with text after it is a usage error, exit code 2;
    // "CONFIG=" alone is 7 characters, so it gives no path.
    if (args.size() != 1 || !args[0].startsWith(u"CONFIG=") || args[0].size() == 7) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        // mid(7) is the path after "CONFIG=".
        return Run(args[0].mid(7));
    } catch (const EntivaError& e) {
        Fail(e.message());
    } catch (const SilentAbort&) {
    } catch (const std::bad_alloc&) {
        Fail(QStringLiteral("out of memory"));
    }
    // Each caught failure ends here with exit code 2; SilentAbort prints nothing. Other exception
    // types are not caught.
    return 2;
}
