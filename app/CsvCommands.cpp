// CSV Import and CSV Export (see CsvCommands.h).
#include "CsvCommands.h"

#include "FormSettings.h"
#include "frmDesigner.h"

#include "diagram/DesignerCanvas.h"
#include "exchange/gui/frmCSVExport.h"
#include "exchange/gui/frmCSVImport.h"
#include "foundation/UnitConfig.h"

// Export works on the active page only, while import gets the whole document and canvas. Both
// start from the configuration's CSV file name.
void ExecuteCsvExport(const TCsvCommandContext& Context, TfrmDesigner& Designer) {
    TfrmCSVExport window(Designer.Canvas().ActivePage(), Context.Config->CsvFileName, Context.Parent);
    window.Prompts = Context.Prompts;
    // The placement restores the window's stored bounds before ExecModal, and stores them when it
    // is destroyed as the function returns.
    TFormPlacement placement(window);
    Context.ExecModal(window);
}

void ExecuteCsvImport(const TCsvCommandContext& Context, TfrmDesigner& Designer) {
    TfrmCSVImport window(Designer.Document(), Designer.Canvas(), Context.Config->CsvFileName, Context.Parent);
    window.Prompts = Context.Prompts;
    TFormPlacement placement(window);
    Context.ExecModal(window);
}
