// The main window's style and layout commands: the style manager (View > Style Manager..., F4) over
// the program's style schemas, and Edit > Align... and Edit > Resize... with their dialogs.
#include "frmDesigner.h"
#include "frmMain.h"

#include "FormSettings.h"
#include "UserPrompts.h"

#include "diagram/StyleSchemas.h"
#include "diagram/gui/frmAlignResize.h"
#include "diagram/gui/frmStyleManager.h"
#include "foundation/UnitConfig.h"

#include <QAction>
#include <QTimer>

void TfrmMain::CreateStyleManager() {
    FStyles = std::make_unique<TStyleSchemas>(FConfig.GetUserConfigPath() + QLatin1Char('/') +
                                              TStyleSchemas::StylesFileName);
    FStyleManager = new TfrmStyleManager(*FStyles, this);
    FStyleManager->ShowError = [this](const QString& Message) { FPrompts.ShowError(FStyleManager, Message); };
    if (FFormSettings) FFormSettings->Restore(*FStyleManager, FFormSettings->Enabled);
    connect(FStyles.get(), &TStyleSchemas::styleChanged, this, &TfrmMain::RefreshStatusBar);
    if (!FStyles->LoadError().isEmpty())
        QTimer::singleShot(0, this, [this] { FPrompts.ShowError(this, FStyles->LoadError()); });
}

void TfrmMain::CreateStyleActions() {
    AddAction(
        QStringLiteral("actStyleManager"), QStringLiteral("Style Manager..."), QKeySequence(Qt::Key_F4),
        [this] {
            FStyleManager->show();
            FStyleManager->raise();
            FStyleManager->activateWindow();
        },
        false);
    AddAction(QStringLiteral("actEditAlign"), QStringLiteral("&Align..."), {}, [this] {
        TfrmAlign dialog(this);
        TFormPlacement placement(dialog);
        if (dialog.exec() == QDialog::Accepted) CurrentDesigner()->Canvas().AlignObjects(dialog.AlignInfo());
    });
    AddAction(QStringLiteral("actEditResize"), QStringLiteral("&Resize..."), {}, [this] {
        TfrmResize dialog(this);
        TFormPlacement placement(dialog);
        if (dialog.exec() == QDialog::Accepted)
            CurrentDesigner()->Canvas().ResizeObjects(dialog.ResizeInfo());
    });
    AddAction(QStringLiteral("actStraightenBezier"), QStringLiteral("Straighten Bezier"), {},
              [this] { CurrentDesigner()->Canvas().SelectStraightenBeziers(); });
}
