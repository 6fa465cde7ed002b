/*
 * Builds the main window: the document windows are tabs of FTabs, held in a stack with a start
 * page, and the start page shows whenever no document is current. The constructor creates the
 * workspace, the style manager and the StartDetached hook first. It then creates the actions, then
 * the features, which add their own commands through AddCommand, then the menus, tool bars, status
 * bar and tool windows. TabChanged binds the current document to the object browser, the
 * navigator, the comment window and the style manager, and FBound limits rebinding to real
 * document switches. RunCommand wraps command work, turning errors into messages and refreshing
 * command states afterwards. closeEvent stores the layout into the configuration, then stores the
 * window and dock placement only once every document has been closed.
 */
#include "frmMain.h"

#include "CommentWindow.h"
#include "FormSettings.h"
#include "Navigator.h"
#include "ObjectBrowser.h"
#include "UserPrompts.h"
#include "features/Features.h"
#include "frmDesigner.h"
#include "frmOptions.h"

#include "database/Connection.h"
#include "database/SessionRegistry.h"
#include "database/gui/ConnectionDialogs.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/StyleSchemas.h"
#include "diagram/gui/CanvasWidget.h"
#include "diagram/gui/frmStyleManager.h"
#include "foundation/Errors.h"
#include "foundation/GuardedCall.h"
#include "foundation/Paths.h"
#include "foundation/UnitConfig.h"
#include "ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmMain::TfrmMain(TConfig& Config, const TSchemaRegistry& Registry, const TTextMeasurer& Measurer,
                   TUserPrompts& Prompts, TFormSettings* FormSettings, QWidget* Parent)
    : QMainWindow(Parent), FConfig(Config), FRegistry(Registry), FMeasurer(Measurer), FPrompts(Prompts),
      FFormSettings(FormSettings), FConnections(std::make_unique<TConnections>()),
      FSessions(std::make_unique<TSessionRegistry>()) {
    setObjectName(QStringLiteral("MAIN"));
    setWindowTitle(AppTitle);
    setAccessibleName(AppTitle);
    CreateWorkspace();
    CreateStyleManager();
    // StartDetached is a replaceable member function. By default it starts the program through
    // QProcess with the arguments passed as they are, without a shell, and returns false when the
    // start fails.
    StartDetached = [](const QString& Program, const QStringList& Arguments) {
        return QProcess::startDetached(Program, Arguments);
    };
    CreateActions();
    ApplyTemplateFolder();
    FFeatures = MakeFeatures(*this);
    CreateMenus();
    AssignIcons();
    CreateToolBars();
    CreateStatusBar();
    CreateDocks();
    ApplyToolBarLayout(FConfig.ToolBars);
    // A broken connection list leaves the list empty or partial; the browser says so when opened.
    (void)FConnections->LoadFromFile(TConnections::DefaultFileName());
    RefreshRecent();
    RefreshCommands();
    // The normal bounds when none are stored: most of the screen, centred.
    if (const QScreen* s = screen(); s && FFormSettings) {
        const QRect desktop = s->availableGeometry();
        const QSize size = desktop.size() * 4 / 5;
        setGeometry(QRect(desktop.topLeft() + QPoint((desktop.width() - size.width()) / 2,
                                                     (desktop.height() - size.height()) / 2),
                          size));
    }
    // When Restore does not apply stored bounds, the window opens maximized.
    if (FFormSettings && !FFormSettings->Restore(*this, FFormSettings->Enabled))
        setWindowState(Qt::WindowMaximized);
}

TfrmMain::~TfrmMain() {
    // The tool windows hide as the window goes: their notes must not reach its members any more.
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        dock->disconnect(this);
    // The document windows go before the tool windows and connections that watch them.
    for (TfrmDesigner* d : Designers())
        delete d;
}

void TfrmMain::CreateWorkspace() {
    FTabs = new QTabWidget;
    FTabs->setDocumentMode(true);
    FTabs->setMovable(false);
    FTabs->setAccessibleName(QStringLiteral("Documents"));
    FTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTabs, &QTabWidget::currentChanged, this, &TfrmMain::TabChanged);
    connect(FTabs->tabBar(), &QWidget::customContextMenuRequested, this, [this](QPoint P) {
        const int index = FTabs->tabBar()->tabAt(P);
        // A right-click outside every tab gives -1 and shows no menu.
        if (index < 0) return;
        // The clicked tab is made current first, because Close and Save act on CurrentDesigner.
        FTabs->setCurrentIndex(index);
        QMenu menu(this);
        menu.addAction(QStringLiteral("Close"), this, [this] { CloseDesigner(CurrentDesigner()); });
        menu.addAction(QStringLiteral("Close All"), this, [this] { CloseAll(); });
        menu.addAction(QStringLiteral("Save..."), this, [this] { SaveDesigner(CurrentDesigner()); });
        menu.exec(FTabs->tabBar()->mapToGlobal(P));
    });

    // The start page: what there is to do without a document, by keyboard too (Tab and Enter).
    FWorkspace = new QWidget;
    FWorkspace->setAccessibleName(QStringLiteral("Start"));
    auto* page = new QWidget(FWorkspace);
    page->setMaximumWidth(640);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("<h2>%1</h2>").arg(AppTitle), page));
    const auto heading = [page, layout](const QString& Text) {
        auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(Text), page);
        layout->addSpacing(label->fontMetrics().height() / 2);
        layout->addWidget(label);
    };
    const auto link = [page, layout](const QString& Text, const QString& Detail, const QString& Icon) {
        auto* button = new QCommandLinkButton(Text, Detail, page);
        button->setIcon(ThemeIcon(Icon));
        button->setAccessibleName(Text);
        layout->addWidget(button);
        return button;
    };
    heading(QStringLiteral("Start"));
    connect(link(QStringLiteral("New Model"),
                 QStringLiteral("Draw a new diagram for a database system (Ctrl+N)"),
                 QStringLiteral("document-new")),
            &QCommandLinkButton::clicked, this, [this] { NewDocument(); });
    connect(link(QStringLiteral("Open Model..."), QStringLiteral("Open a model file (Ctrl+O)"),
                 QStringLiteral("document-open")),
            &QCommandLinkButton::clicked, this, [this] { FileOpenClick(); });
    // Only *.ntm files are listed, sorted by name, and the heading appears only when at least one
    // exists.
    const QFileInfoList examples = QDir(CommonDataDir() + QStringLiteral("/examples"))
                                       .entryInfoList({QStringLiteral("*.ntm")}, QDir::Files, QDir::Name);
    if (!examples.isEmpty()) heading(QStringLiteral("Example models"));
    for (const QFileInfo& example : examples) {
        // shop_SQLITE3: the example's name and its database system.
        const QString id = example.completeBaseName().section(QLatin1Char('_'), -1);
        const TSchema* schema = FRegistry.FindSchema(id);
        const QString system = schema ? schema->FSchemaName : id;
        auto* button = link(QStringLiteral("%1 (%2)").arg(
                                example.completeBaseName().section(QLatin1Char('_'), 0, -2), system),
                            QStringLiteral("Opened as your own copy in the model folder"),
                            QStringLiteral("entiva-tool-table"));
        connect(button, &QCommandLinkButton::clicked, this,
                [this, path = example.absoluteFilePath()] { OpenExample(path); });
    }
    heading(QStringLiteral("Recent models"));
    FNoRecent = new QLabel(QStringLiteral("None yet: the models you close are listed here."), page);
    layout->addWidget(FNoRecent);
    FRecentLinks = new QVBoxLayout;
    layout->addLayout(FRecentLinks);
    layout->addStretch(1);
    auto* scroll = new QScrollArea(FWorkspace);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QHBoxLayout(FWorkspace);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Page 0 of the stack is the start page and page 1 the tabs; TabChanged switches between them.
    FStack = new QStackedWidget;
    FStack->addWidget(FWorkspace);
    FStack->addWidget(FTabs);
    setCentralWidget(FStack);
}

void TfrmMain::CreateStatusBar() {
    // Width 0 marks the file panel: it gets no minimum width and stretch factor 1, so it takes the
    // rest of the bar. RefreshStatusBar addresses the panels by these indexes 0 to 4.
    static const int widths[] = {140, 120, 110, 160, 0};
    static const char* names[] = {"Database", "Style", "Page size", "Connection", "File"};
    for (int i = 0; i < 5; ++i) {
        FStatus[size_t(i)] = new QLabel(this);
        FStatus[size_t(i)]->setAccessibleName(QString::fromLatin1(names[i]));
        if (widths[i]) FStatus[size_t(i)]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(FStatus[size_t(i)], widths[i] ? 0 : 1);
    }
}

void TfrmMain::CreateDocks() {
    // A nonzero DockPanelPos puts the tool windows on the right; zero puts them on the left.
    const Qt::DockWidgetArea side = FConfig.DockPanelPos ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    FNavigator = new TNavigator(this);
    FObjectBrowser = new TObjectBrowser(this);
    connect(FObjectBrowser, &TObjectBrowser::editRequested, this,
            [this](TDesignObject* Object) { EditObject(Object); });
    FCommentWindow = new TCommentWindow(this);
    for (QDockWidget* dock :
         {static_cast<QDockWidget*>(FNavigator), static_cast<QDockWidget*>(FObjectBrowser),
          static_cast<QDockWidget*>(FCommentWindow)}) {
        addDockWidget(side, dock);
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { RefreshChecks(); });
        // Each dock is added to the configured side first, and its stored placement, when there is
        // one, then overrides that side.
        if (FFormSettings) FFormSettings->RestoreDock(*dock);
    }
    resizeDocks({FNavigator, FObjectBrowser, FCommentWindow},
                {FConfig.DockPanelWidth, FConfig.DockPanelWidth, FConfig.DockPanelWidth}, Qt::Horizontal);
    FObjectBrowser->ApplyOptions(FConfig);
    // On a first run the comment window starts hidden.
    if (FConfig.FirstRun()) FCommentWindow->hide();
}

TfrmDesigner* TfrmMain::CurrentDesigner() const {
    return qobject_cast<TfrmDesigner*>(FTabs->currentWidget());
}

QList<TfrmDesigner*> TfrmMain::Designers() const {
    QList<TfrmDesigner*> list;
    for (int i = 0; i < FTabs->count(); ++i)
        list << static_cast<TfrmDesigner*>(FTabs->widget(i));
    return list;
}

void TfrmMain::ActivateDesigner(TfrmDesigner* Designer) {
    FTabs->setCurrentWidget(Designer);
    // Calling TabChanged directly also covers the case where the tab was already current and
    // currentChanged does not fire, so commands are still refreshed.
    TabChanged();
}

void TfrmMain::TabChanged() {
    TfrmDesigner* current = CurrentDesigner();
    FStack->setCurrentWidget(current ? static_cast<QWidget*>(FTabs) : FWorkspace);
    // The tool windows and the style manager are rebound only on a real document switch, not on
    // every refresh. A null current document unbinds them.
    if (current != FBound) {
        FBound = current;
        FObjectBrowser->Bind(current);
        FNavigator->Bind(current);
        FCommentWindow->Bind(current);
        FStyleManager->SetDesigner(current ? &current->Canvas() : nullptr);
        if (current) current->CanvasWindow().setFocus();
    }
    RefreshCommands();
}

void TfrmMain::RefreshTab(TfrmDesigner* Designer) {
    const int index = FTabs->indexOf(Designer);
    if (index < 0) return;
    FTabs->setTabText(index, Designer->DesignID());
    FTabs->setTabToolTip(index, Designer->FileName());
    // A modified document's tab shows the save icon; a saved one shows none.
    FTabs->setTabIcon(index,
                      Designer->Modified() ? style()->standardIcon(QStyle::SP_DialogSaveButton) : QIcon());
    if (Designer == CurrentDesigner()) RefreshTitle();
}

void TfrmMain::RefreshTitle() {
    const TfrmDesigner* d = CurrentDesigner();
    setWindowTitle(d ? d->DesignID() + QStringLiteral(" - ") + AppTitle : AppTitle);
}

QString TfrmMain::StatusText(int Panel) const {
    // Panel must be an index from 0 to 4.
    return FStatus[size_t(Panel)]->text();
}

void TfrmMain::RefreshStatusBar() {
    const TfrmDesigner* d = CurrentDesigner();
    if (!d) {
        for (QLabel* label : FStatus)
            label->clear();
        return;
    }
    const TSchema* schema = d->Document().Schema();
    // The leading space matches the connection panel's; without a schema the panel is empty.
    FStatus[0]->setText(schema ? QLatin1Char(' ') + schema->FSchemaName : QString());
    FStatus[1]->setText(FStyles->CurrentStyle());
    const TDesignPage& page = d->Canvas().ActivePage();
    FStatus[2]->setText(QStringLiteral("%1 x %2").arg(page.PageWidth()).arg(page.PageHeight()));
    FStatus[3]->setText(QLatin1Char(' ') + d->Provider());
    FStatus[4]->setText(d->FileName());
}

// SilentAbort is dropped without a message. Other exceptions from the standard hierarchy are shown
// with Where in front, for example "connect: ...". An exception of any other type propagates and
// skips the refresh.
void TfrmMain::RunCommand(const char* Where, const std::function<void()>& Work) {
    try {
        Work();
    } catch (const SilentAbort&) {
    } catch (const EntivaError& e) {
        FPrompts.ShowError(this, e.message());
    } catch (const std::exception& e) {
        FPrompts.ShowError(
            this, QStringLiteral("%1: %2").arg(QString::fromLatin1(Where), QString::fromUtf8(e.what())));
    }
    RefreshCommands();
}

void TfrmMain::ConnectClick() {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    // The command toggles: a connected document is disconnected, which closes its session through
    // SetConnection.
    if (d->Connected()) {
        d->SetConnection(nullptr);
    } else {
        RunCommand("connect", [&] {
            if (TLiveSession* session =
                    ConnectDatabase(this, *FSessions, *FConnections, TConnections::DefaultFileName()))
                d->SetConnection(session);
        });
    }
    RefreshCommands();
}

void TfrmMain::OptionsClick() {
    TfrmOptions dialog(FConfig, FRegistry, this);
    // The placement object lives for as long as the dialog runs.
    TFormPlacement placement(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // Cleared form settings are applied only when the dialog is accepted.
    if (dialog.FormSettingsCleared() && FFormSettings) FFormSettings->Clear();
    ApplyOptions();
    // The configuration is written after the options take effect, and a failure to write is shown
    // as a message.
    RunCommand("options", [this] { FConfig.WriteIni(); });
}

// The script templates of every system are read from, and saved to, the configured folder.
void TfrmMain::ApplyTemplateFolder() {
    for (TSchema* schema : FRegistry.ListSchemas())
        schema->SetTemplateFolder(FConfig.GetScriptTemplatePath());
}

void TfrmMain::ApplyOptions() {
    ApplyTemplateFolder();
    for (TfrmDesigner* d : Designers())
        d->ApplySettings(FConfig);
    const Qt::DockWidgetArea side = FConfig.DockPanelPos ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    for (QDockWidget* dock :
         {static_cast<QDockWidget*>(FNavigator), static_cast<QDockWidget*>(FObjectBrowser),
          static_cast<QDockWidget*>(FCommentWindow)})
        if (!dock->isFloating() && dockWidgetArea(dock) != side) addDockWidget(side, dock);
    FObjectBrowser->ApplyOptions(FConfig);
    RefreshRecent();
    RefreshCommands();
}

void TfrmMain::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange && isMinimized() && FConfig.MinimizeToTray &&
        QSystemTrayIcon::isSystemTrayAvailable())
        // Hiding inside the state change confuses some window managers: it waits for the event loop.
        QTimer::singleShot(0, this, &TfrmMain::MinimizeToTray);
}

void TfrmMain::MinimizeToTray() {
    // The window may have been restored before the queued call ran.
    if (!isMinimized()) return;
    if (!FTray) {
        FTray = new QSystemTrayIcon(QApplication::windowIcon(), this);
        FTray->setToolTip(AppTitle);
        connect(FTray, &QSystemTrayIcon::activated, this, &TfrmMain::RestoreFromTray);
    }
    FHiddenModals.clear();
    // Visible modal windows are hidden along with the main window and remembered, so none stay on
    // screen without it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->isModal()) {
            FHiddenModals.append(w);
            w->hide();
        }
    hide();
    FTray->show();
}

void TfrmMain::RestoreFromTray() {
    showNormal();
    raise();
    activateWindow();
    // The remembered dialogs reappear in the reverse order of hiding, and entries that test null
    // are skipped.
    for (auto it = FHiddenModals.rbegin(); it != FHiddenModals.rend(); ++it)
        if (*it) (*it)->show();
    FHiddenModals.clear();
    if (FTray) FTray->hide();
}

void TfrmMain::closeEvent(QCloseEvent* Event) {
    // The tool bar, desktop and dock settings are taken into the configuration before CloseAll, so
    // they change even when the close is then cancelled.
    FConfig.ToolBars = ToolBarLayout();
    StoreDesktop();
    // A left dock gives 0; any other area gives 1.
    FConfig.DockPanelPos = dockWidgetArea(FObjectBrowser) == Qt::LeftDockWidgetArea ? 0 : 1;
    // The width is kept only while the browser is docked and has a nonzero width.
    if (!FObjectBrowser->isFloating() && FObjectBrowser->width() > 0)
        FConfig.DockPanelWidth = FObjectBrowser->width();
    // When a document refuses to close, the close is ignored and the window stays open.
    if (!CloseAll()) {
        Event->ignore();
        return;
    }
    if (FFormSettings) {
        FFormSettings->Store(*this);
        FFormSettings->Store(*FStyleManager);
        for (QDockWidget* dock :
             {static_cast<QDockWidget*>(FNavigator), static_cast<QDockWidget*>(FObjectBrowser),
              static_cast<QDockWidget*>(FCommentWindow)})
            FFormSettings->StoreDock(*dock);
    }
    Event->accept();
}
