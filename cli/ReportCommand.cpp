// entiva-cli report: the HTML report of a model into a folder, as entiva-report writes it.
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "checks/Validate.h"
#include "diagram/DbDesigner.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"
#include "report/HtmlReport.h"

#include <QDir>
#include <QFileInfo>

// Loads the model first, then the configuration, whose file is read only when it exists; otherwise
// its defaults apply. An explicit --templates wins over the configured default template folder,
// whose path placeholders are expanded. The validation filter of the report also comes from the
// configuration.
int ReportCommand(const QStringList& argList) {
    const QString templates = QStringLiteral("--templates"), configDir = QStringLiteral("--config-dir");
    const CliArgs args(argList, {QStringLiteral("--schema-dir"), configDir, QStringLiteral("-o"), templates},
                       {QStringLiteral("--force")});
    if (args.Positional().size() != 1) throw UsageError{QStringLiteral("report needs one model file")};
    if (!args.Has(QStringLiteral("-o"))) throw UsageError{QStringLiteral("report needs -o FOLDER")};
    const QString fileName = args.Positional().front();
    const auto designer = LoadModel(args, fileName);
    TConfig config(args.Value(configDir, UserConfigDir()));
    if (QFileInfo::exists(config.GetFileName())) config.ReadIni();
    THtmlReportOptions options;
    options.OutputFolder = args.Value(QStringLiteral("-o"));
    options.TemplateFolder = args.Has(templates) ? args.Value(templates)
                                                 : ExpandPathPlaceholders(config.DefaultReportTemplateFolder);
    options.Force = args.Has(QStringLiteral("--force"));
    options.Filter = TValidateFilter::FromConfig(config);
    const TQtTextMeasurer measurer;
    HtmlReport::Write(*designer, measurer, options);
    // Prints the absolute path of index.html in the output folder, so a relative -o such as out is
    // shown as a full path.
    Out(QDir(QDir(options.OutputFolder).absolutePath()).filePath(QStringLiteral("index.html")));
    return ExitOk;
}
