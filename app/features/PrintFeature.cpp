/*
 * Adds File > Print... with its icon and runs the modal print preview on the current document.
 */
#include "PrintFeature.h"

#include "app/FormSettings.h"
#include "app/frmDesigner.h"
#include "app/frmMain.h"

#include "diagram/gui/frmPrintPreview.h"
#include "foundation/UnitConfig.h"
#include "ui/Icons.h"

#include <QAction>
#include <QKeySequence>

TPrintFeature::TPrintFeature(TfrmMain& Main) : FMain(Main) {
    Main.AddCommand(TMenuPlace::FileOutput, QStringLiteral("actFilePrint"), QStringLiteral("&Print..."),
                    QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); })
        ->setIcon(ThemeIcon(QStringLiteral("document-print")));
}

void TPrintFeature::Print() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    if (!d) return;
    TfrmPrintPreview preview(d->Document(), FMain.Measurer(), FMain.Config(), &FMain);
    preview.Prompts = FMain.WindowPrompts();
    TFormPlacement placement(preview);
    FMain.ExecModal(preview);
    // After the preview closes, its settings are written to the ini file and the commands' enabled
    // states recomputed.
    FMain.Config().WriteIni();
    FMain.RefreshCommands();
}
