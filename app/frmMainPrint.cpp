// The main window's File > Print... (Ctrl+P): the Print Preview of the active page (diagram/gui), whose
// check boxes are kept in the configuration and its bounds in Forms.wfx.
#include "FormSettings.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "diagram/gui/frmPrintPreview.h"
#include "foundation/UnitConfig.h"
#include "ui/Icons.h"

#include <QAction>
#include <QKeySequence>

void TfrmMain::CreatePrintActions() {
    QAction* print = AddAction(QStringLiteral("actFilePrint"), QStringLiteral("&Print..."),
                               QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintClick(); });
    print->setIcon(ThemeIcon(QStringLiteral("document-print")));
}

void TfrmMain::PrintClick() {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    TfrmPrintPreview preview(d->Document(), FMeasurer, FConfig, this);
    preview.Prompts = WindowPrompts();
    TFormPlacement placement(preview);
    ExecModal(preview);
    FConfig.WriteIni();
    RefreshCommands();
}
