// entiva-cli export-image: a picture of one page of a model, raster or vector by the output's extension.
#include "CliArgs.h"
#include "Commands.h"
#include "PageOption.h"
#include "SchemaFolder.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/PageExport.h"
#include "diagram/TextMeasurer.h"

#include <QFileInfo>

namespace {

// No flags are accepted; --page and --zoom are optional.
const QSet<QString> kOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                QStringLiteral("-o"), QStringLiteral("--page"), QStringLiteral("--zoom")};

// Without --zoom the picture is drawn at 100. A given zoom must be a whole number equal to one of
// the canvas zoom steps; anything else, such as a non-number or a value between two steps, is a
// usage error.
int ZoomOf(const CliArgs& Args) {
    if (!Args.Has(QStringLiteral("--zoom"))) return 100;
    bool ok = false;
    const int zoom = Args.Value(QStringLiteral("--zoom")).toInt(&ok);
    const auto& steps = TDesignerCanvas::ZoomSteps;
    if (!ok || std::find(steps.begin(), steps.end(), zoom) == steps.end()) {
        QStringList allowed;
        for (const int step : steps)
            allowed << QString::number(step);
        // The message lists every allowed step so the user can pick one.
        throw UsageError{QStringLiteral("--zoom %1: the zoom is one of %2")
                             .arg(Args.Value(QStringLiteral("--zoom")), allowed.join(QStringLiteral(", ")))};
    }
    return zoom;
}

} // namespace

int ExportImageCommand(const QStringList& argList) {
    const CliArgs args(argList, kOptions, {});
    if (args.Positional().size() != 1) throw UsageError{QStringLiteral("export-image needs one model file")};
    if (!args.Has(QStringLiteral("-o")))
        throw UsageError{
            QStringLiteral("export-image needs -o OUT.png (or .jpg, .bmp, .gif, .wmf, .svg, .pdf)")};
    const QString output = args.Value(QStringLiteral("-o"));
    // The suffix is lowercased and "jpeg" is mapped to "jpg" before the check, so OUT.JPEG is
    // accepted as a jpg picture.
    if (!PageExport::Extensions().contains(
            QFileInfo(output).suffix().toLower().replace(QStringLiteral("jpeg"), QStringLiteral("jpg"))))
        throw UsageError{QStringLiteral("-o %1: the picture format is one of %2")
                             .arg(output, PageExport::Extensions().join(QStringLiteral(", ")))};
    // The zoom is checked before the model is loaded, so every usage error comes before any work.
    const int zoom = ZoomOf(args);
    const QString fileName = args.Positional().front();
    std::unique_ptr<TDbDesigner> designer = LoadModel(args, fileName);
    // PageNamed resolves --page or supplies a default page when it is absent.
    TDesignPage& page = PageNamed(*designer, args);
    const TQtTextMeasurer measurer;
    PageExport::SavePagePicture(page, measurer, zoom, output);
    // The picture is already saved; LeaveToExit only decides whether the model is destroyed before
    // the process ends.
    LeaveToExit(std::move(designer));
    return ExitOk;
}
