// entiva-cli print: the sheets of one page printed into a PDF file, as File > Print... prints them on
// paper: the same layout of sheets, the same selection of the sheets that hold objects, the same painting.
#include "CliArgs.h"
#include "Commands.h"
#include "PageOption.h"
#include "SchemaFolder.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/PagePrint.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>

namespace {

// Passed to CliArgs together with kFlags: the options here take a value, while the flags below
// stand alone.
const QSet<QString> kOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                QStringLiteral("-o"),           QStringLiteral("--page"),
                                QStringLiteral("--sheets"),     QStringLiteral("--scale"),
                                QStringLiteral("--paper")};
const QSet<QString> kFlags = {QStringLiteral("--page-numbers"), QStringLiteral("--border"),
                              QStringLiteral("--background"), QStringLiteral("--landscape"),
                              QStringLiteral("--portrait")};
// A printer cannot print to the paper's edge; the PDF keeps the same border.
constexpr double kMarginMillimetres = 10;

// Matches --paper, A4 when absent, against the three names without regard to case, so "letter"
// gives QPageSize::Letter; any other name raises UsageError.
QPageSize PaperOf(const CliArgs& Args) {
    const QString paper = Args.Value(QStringLiteral("--paper"), QStringLiteral("A4"));
    const std::pair<const char*, QPageSize::PageSizeId> papers[] = {
        {"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"Letter", QPageSize::Letter}};
    for (const auto& [name, id] : papers)
        if (paper.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return QPageSize(id);
    throw UsageError{QStringLiteral("--paper %1: the paper is A4, A3 or Letter").arg(paper)};
}

// The command line overrides the page's stored print orientation, and giving both flags raises
// instead of letting one win. Without either flag, a page whose PrintOrientation is poLandscape
// prints landscape and any other value prints portrait.
QPageLayout::Orientation OrientationOf(const CliArgs& Args, const TDesignPage& Page) {
    const bool landscape = Args.Has(QStringLiteral("--landscape"));
    if (landscape && Args.Has(QStringLiteral("--portrait")))
        throw UsageError{QStringLiteral("--landscape and --portrait exclude each other")};
    if (landscape) return QPageLayout::Landscape;
    if (Args.Has(QStringLiteral("--portrait"))) return QPageLayout::Portrait;
    return Page.PrintOrientation() == TPrintOrientation::poLandscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait;
}

// Without --scale, PagePrint::ScaleOf converts the page's stored print scale. A given value must
// parse as an integer from PagePrint::MinScale to MaxScale inclusive; "75.5" or "abc" fail toInt
// and raise.
int ScaleOf(const CliArgs& Args, const TDesignPage& Page, int MaxScale) {
    if (!Args.Has(QStringLiteral("--scale"))) return PagePrint::ScaleOf(Page.PrintScale());
    bool ok = false;
    const int scale = Args.Value(QStringLiteral("--scale")).toInt(&ok);
    if (!ok || scale < PagePrint::MinScale || scale > MaxScale)
        throw UsageError{QStringLiteral("--scale %1: the scale is a whole percent from %2 to %3")
                             .arg(Args.Value(QStringLiteral("--scale")))
                             .arg(PagePrint::MinScale)
                             .arg(MaxScale)};
    return scale;
}

// Without --sheets, PagePrint::AutoSelect picks the sheets, and PrintCommand reports an empty pick
// as a page holding no object. Given numbers are 1-based indices into Layout, from 1 to
// Layout.Count(); duplicates collapse in the set, so "2,2,1" yields {1,2}.
std::set<int> SheetsOf(const CliArgs& Args, const TDesignPage& Page, const PagePrint::TSheetLayout& Layout) {
    if (!Args.Has(QStringLiteral("--sheets"))) return PagePrint::AutoSelect(Page, Layout);
    std::set<int> sheets;
    // SkipEmptyParts drops empty items, so "1,,3" gives {1,3}, while "," leaves nothing and is
    // caught by the empty check below.
    for (const QString& item : Args.Value(QStringLiteral("--sheets")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > Layout.Count())
            throw UsageError{
                QStringLiteral("--sheets: there is no sheet \"%1\"; the page is printed on sheets "
                               "1 to %2 (%3 across, %4 down)")
                    .arg(item.trimmed())
                    .arg(Layout.Count())
                    .arg(Layout.Across())
                    .arg(Layout.Down())};
        sheets.insert(n);
    }
    if (sheets.empty())
        throw UsageError{QStringLiteral("--sheets names no sheet: give their numbers, as 1,3")};
    return sheets;
}

// std::set iterates in ascending order, so the summary lists the sheets sorted: {3,1} is written
// "1,3".
QString Joined(const std::set<int>& Sheets) {
    QStringList numbers;
    for (const int n : Sheets)
        numbers << QString::number(n);
    return numbers.join(u',');
}

} // namespace

// Checks the arguments and the paper before the model is loaded, so a wrong -o or --paper fails
// without reading the file. Scale, orientation and sheets are then taken from the loaded page
// unless the command line gives them.
int PrintCommand(const QStringList& argList) {
    const CliArgs args(argList, kOptions, kFlags);
    if (args.Positional().size() != 1) throw UsageError{QStringLiteral("print needs one model file")};
    const QString output = args.Value(QStringLiteral("-o"));
    // The suffix test ignores case, so OUT.PDF is accepted; a missing -o gives an empty value and
    // fails the same way.
    if (output.isEmpty() || QFileInfo(output).suffix().compare(u"pdf", Qt::CaseInsensitive) != 0)
        throw UsageError{QStringLiteral("print needs -o OUT.pdf")};
    const QPageSize paper = PaperOf(args);
    const TConfig config(args.Value(QStringLiteral("--config-dir"), UserConfigDir()));
    const QString fileName = args.Positional().front();
    const std::unique_ptr<TDbDesigner> designer = LoadModel(args, fileName);
    TDesignPage& page = PageNamed(*designer, args);
    // The configured maximum is multiplied by 100 to compare it with a percent: a PrintScaleMax of
    // 4 caps --scale at 400.
    const int scale = ScaleOf(args, page, config.PrintScaleMax * 100);
    PagePrint::TPrintOptions options;
    options.PageNumbers = args.Has(QStringLiteral("--page-numbers"));
    options.PageBorder = args.Has(QStringLiteral("--border"));
    options.BackgroundColor = args.Has(QStringLiteral("--background"));

    const TQtTextMeasurer measurer;
    // The PDF is built in memory, and WriteBytesFile runs only after every sheet is printed, so an
    // exception while printing writes nothing at the output path.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(
        QPageLayout(paper, OrientationOf(args, page),
                    QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                    QPageLayout::Millimeter));
    pdf.setTitle(QFileInfo(fileName).fileName());
    pdf.setCreator(QStringLiteral("Entiva"));
    // LayoutFor is given the writer after its page layout is set, so the sheet grid it returns
    // reflects this paper, orientation and 10 mm margin.
    const PagePrint::TSheetLayout layout = PagePrint::LayoutFor(pdf, page, measurer, scale);
    const std::set<int> sheets = SheetsOf(args, page, layout);
    // Only the automatic selection can be empty here; an explicit --sheets that names nothing has
    // already raised inside SheetsOf.
    if (sheets.empty())
        throw EntivaError(QStringLiteral("%1: page \"%2\" holds no object: no pages selected to print.")
                              .arg(fileName, page.Name()));
    PagePrint::PrintSheets(pdf, page, layout, sheets, options);
    // The buffer is closed before its bytes are written out, after the writer has finished
    // painting the sheets.
    buffer.close();
    WriteBytesFile(output, bytes);
    // With two of six sheets this prints, for example, "2 sheet(s) of 6 (3 across, 2 down) at 100
    // %: 1,4".
    Out(QStringLiteral("%1 sheet(s) of %2 (%3 across, %4 down) at %5 %: %6")
            .arg(sheets.size())
            .arg(layout.Count())
            .arg(layout.Across())
            .arg(layout.Down())
            .arg(scale)
            .arg(Joined(sheets)));
    return ExitOk;
}
