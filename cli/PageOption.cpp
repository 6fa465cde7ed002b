/*
 * Resolves the page a command works on: without --page the designer's main page, otherwise the
 * first page whose name matches by SameText, and a UsageError naming the page when none does.
 */
#include "PageOption.h"

#include "CliArgs.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/StrUtils.h"

TDesignPage& PageNamed(TDbDesigner& Designer, const CliArgs& Args) {
    TDesignPages& pages = *Designer.DesignPages();
    if (!Args.Has(QStringLiteral("--page"))) return *pages.MainPage();
    const QString name = Args.Value(QStringLiteral("--page"));
    for (int i = 0; i < pages.Count(); ++i)
        if (SameText(pages.Item(i)->Name(), name)) return *pages.Item(i);
    throw UsageError{QStringLiteral("the model has no page \"%1\"").arg(name)};
}
