// entiva-cli layout: Edit > Auto Layout without the window, on one page or on every page.
#include "CliArgs.h"
#include "Commands.h"
#include "PageOption.h"
#include "SchemaFolder.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/PageBounds.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

// Accepts no flags. Without --page every page is laid out, and the result always goes to the -o
// file.
int LayoutCommand(const QStringList& argList) {
    const CliArgs args(argList,
                       {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"), QStringLiteral("-o"),
                        QStringLiteral("--page")},
                       {});
    // -o is required: the input model is never overwritten.
    if (args.Positional().size() != 1 || !args.Has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("layout needs one model file and -o OUT.ntm")};
    const auto designer = LoadModel(args, args.Positional().front());
    const TQtTextMeasurer measurer;
    // The layout runs through a canvas with a real text measurer, so box sizes follow the text as
    // measured here.
    TDesignerCanvas canvas(*designer, measurer);
    std::vector<TDesignPage*> pages;
    if (args.Has(QStringLiteral("--page"))) {
        pages.push_back(&PageNamed(*designer, args));
    } else {
        TDesignPages& all = *designer->DesignPages();
        for (int i = 0; i < all.Count(); ++i)
            pages.push_back(all.Item(i));
    }
    // Each page is selected on the canvas before AutoLayout, which lays out only the selected
    // page. The bounds are measured after the layout.
    for (TDesignPage* page : pages) {
        canvas.SelectPage(page);
        canvas.AutoLayout();
        const QRect bounds = PageObjectsBounds(*page);
        // One line per page: the name, a tab, then the width and height of the laid-out objects,
        // such as "Main\t1200 x 800".
        Out(QStringLiteral("%1\t%2 x %3").arg(page->Name()).arg(bounds.width()).arg(bounds.height()));
    }
    // All pages are laid out before the single save, so a failure partway through writes nothing.
    designer->SaveToFile(args.Value(QStringLiteral("-o")));
    return ExitOk;
}
