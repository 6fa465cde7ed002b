// The main window's style manager: the tool window over the program's style schemas (Styles.xml),
// made with the window; its command is the layout feature's (features/LayoutFeature.cpp).
#include "frmDesigner.h"
#include "frmMain.h"

#include "FormSettings.h"
#include "UserPrompts.h"

#include "diagram/StyleSchemas.h"
#include "diagram/gui/frmStyleManager.h"
#include "foundation/UnitConfig.h"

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
