// The main window of the design program: the open documents as tabs, the menus and toolbars with the
// zoom box, the status bar, the tool windows and the recent and desktop lists. It owns the document
// windows; the configuration, schemas, measurer and prompts belong to the program and outlive it.
#pragma once

#include "MainFeature.h"
#include "OpenRequest.h"

#include "ui/WindowPrompts.h"
#include <QElapsedTimer>

#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class TCommentWindow;
class TConfig;
class TConnections;
class TSessionRegistry;
class TDesignObject;
class TInterfaceObject;
enum class TModelObjectKind : std::uint8_t;
class TFormSettings;
class TModel;
class TNavigator;
class TObjectBrowser;
class TSchemaRegistry;
class TStyleSchemas;
class TTextMeasurer;
class TUserPrompts;
class TDbDesigner;
class TfrmDesigner;
class TfrmResult;
class TfrmStyleManager;
enum class TNotation;
enum class TDisplayLevel;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString AppTitle = QStringLiteral("Entiva 6");

    TfrmMain(TConfig& Config, const TSchemaRegistry& Registry, const TTextMeasurer& Measurer,
             TUserPrompts& Prompts, TFormSettings* FormSettings = nullptr, QWidget* Parent = nullptr);
    ~TfrmMain() override;

    // --- documents
    TfrmDesigner* CurrentDesigner() const;
    // Opens the editor of Object (of the selected object when none) on the current document.
    bool EditObject(TDesignObject* Object = nullptr);
    QList<TfrmDesigner*> Designers() const;
    void ActivateDesigner(TfrmDesigner* Designer);
    // "&New": the configured default database or the target-database dialog; none when cancelled.
    TfrmDesigner* NewDocument();
    // Opens a model file (or reloads it when it is open, after asking); none when it failed or the user
    // declined. A failure is shown and leaves every open document as it was.
    TfrmDesigner* OpenFile(const QString& FileName);
    QWidget* StartPage() const { return FWorkspace; }
    void OpenFiles(const QStringList& FileNames);
    bool SaveDesigner(TfrmDesigner* Designer);
    bool SaveDesignerAs(TfrmDesigner* Designer);
    bool SaveAll();
    // Asks before losing changes; false when the user cancelled or a save failed.
    bool CloseDesigner(TfrmDesigner* Designer);
    bool CloseAll();
    // At start: the desktop list of the last run (when configured), unless files were named.
    void ReloadDesktop();
    // A request of the single-instance channel (OpenRequest.h): opens its files in order; missing
    // ones are named in a notice (once while requests for them keep coming).
    void ExecuteMacro(const QString& Request);

    // The command of that object name ("actFileNew" ...), for tests and the accessibility tree.
    QAction* Action(const QString& Name) const;
    QString StatusText(int Panel) const;
    TObjectBrowser* ObjectBrowser() const { return FObjectBrowser; }
    TNavigator* Navigator() const { return FNavigator; }
    TCommentWindow* CommentWindow() const { return FCommentWindow; }
    // The style schemas of the program's run (Styles.xml) and their tool window.
    TStyleSchemas& Styles() const { return *FStyles; }
    TfrmStyleManager* StyleManager() const { return FStyleManager; }
    QComboBox* ZoomBox() const { return FZoomBox; }
    QTabWidget* DocumentTabs() const { return FTabs; }
    TConfig& Config() const { return FConfig; }
    TUserPrompts& Prompts() const { return FPrompts; }

    // The toolbar layout string of the configuration: "1;" and each toolbar's top and left, each ended
    // by ";". Applying one of another form, or for other toolbars, changes nothing.
    QString ToolBarLayout() const;
    void ApplyToolBarLayout(const QString& Layout);
    // After the Options dialog: canvas settings, tool window side, object browser, recent list.
    void ApplyOptions();
    void ApplyTemplateFolder();
    // Shows the modal windows of the database commands (Generate Database, the DDL Viewer, Table SQL,
    // the SQL console); tests drive them through another function.
    std::function<int(QDialog& Window)> ExecModal = [](QDialog& Window) { return Window.exec(); };
    // Starts a program beside this one without waiting for it (Model > HTML Report...); tests record
    // the start through another function. Answers whether it started.
    std::function<bool(const QString& Program, const QStringList& Arguments)> StartDetached;
    // Execute SQL on the current document: it connects first when it has no connection; Script goes
    // into the console, and runs at once (stopping at its first failure) when Run says so.
    void RunSQL(const QString& Script, bool Run);
    // Refreshes every command's enabled and checked state, the captions and the status bar.
    void RefreshCommands();

    // --- what the features (MainFeature.h) add their commands through and run them with
    // A command under its object name, run through RunCommand; with NeedsDocument it is enabled only
    // while a document is open. It joins the end of Place's entries.
    QAction* AddCommand(TMenuPlace Place, const QString& Name, const QString& Text,
                        const QKeySequence& Shortcut, std::function<void()> Run, bool NeedsDocument = true);
    // Runs Work, showing what it raises as an error of the Where command.
    void RunCommand(const char* Where, const std::function<void()>& Work);
    const TSchemaRegistry& Registry() const { return FRegistry; }
    const TTextMeasurer& Measurer() const { return FMeasurer; }
    TConnections& Connections() const { return *FConnections; }
    // The window prompts of the database windows, asking through the main window's prompts.
    TWindowPrompts WindowPrompts();
    // The result list becomes a tab of Designer's result panel; Find Object shows the object's page.
    void ShowResult(TfrmDesigner* Designer, TfrmResult* Result);
    // A new, modified document of database system Schema that holds ModelXML, in a tab of its own.
    TfrmDesigner* AddNewDocument(const QString& Schema, const QString& ModelXML);

protected:
    void closeEvent(QCloseEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    // The toolbars' context menu: each toolbar shown or hidden, and "Reset" to their first layout.
    QMenu* createPopupMenu() override;

private:
    // frmMainMenus.cpp
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void AssignIcons();
    QAction* AddAction(const QString& Name, const QString& Text, const QKeySequence& Shortcut,
                       std::function<void()> Run, bool NeedsDocument = true);
    void AddModelOption(QMenu* Menu, const QString& Name, const QString& Text, bool TModel::*Option);
    void ChangeModel(const std::function<void(TModel&)>& Change);
    void RefreshChecks();
    void ShowContextMenu(TDesignObject* Object, QPoint GlobalPos);
    // "Edit..." (F2), and the editor a double click or Enter asks for (frmMainEditors.cpp).
    void AddEditObjectAction();
    // "Domains...", "Sequences...", "Generators...": the list window of Kind, on Current when given
    // (with its editor open when Edit is set); also for result lines about such objects.
    void OpenObjectList(TfrmDesigner* Designer, TModelObjectKind Kind, const QString& Current = QString(),
                        bool Edit = false);
    void OpenObjectList(TfrmDesigner* Designer, TInterfaceObject& Current, bool Edit);
    // Shows "Generators..." and "Sequences..." as the document's schema has them.
    void RefreshEditorCommands(const TDbDesigner& Document);

    // frmMainStyles.cpp
    void CreateStyleManager();

    // frmMainFiles.cpp
    TfrmDesigner* CreateDesigner();
    void AddDesignerTab(TfrmDesigner* Designer);
    void RemoveDesigner(TfrmDesigner* Designer);
    TfrmDesigner* FindDesigner(const QString& FileName) const;
    QString NextNewModelName() const;
    void FileOpenClick();
    // Opens the user's copy of an example model, made in the model folder the first time, so that
    // saving never changes the example itself.
    TfrmDesigner* OpenExample(const QString& Example);
    void RefreshRecent();
    void StoreDesktop();

    // frmMain.cpp
    void CreateStatusBar();
    void CreateDocks();
    void CreateWorkspace();
    void TabChanged();
    void RefreshStatusBar();
    void RefreshTitle();
    void RefreshTab(TfrmDesigner* Designer);
    void ConnectClick();
    // Minimised with MinimizeToTray: the window leaves the task bar for the tray icon; a click on the
    // icon brings it back with the modal windows that were open.
    void MinimizeToTray();
    void RestoreFromTray();
    void OptionsClick();

    TConfig& FConfig;
    const TSchemaRegistry& FRegistry;
    const TTextMeasurer& FMeasurer;
    TUserPrompts& FPrompts;
    TFormSettings* FFormSettings;
    std::unique_ptr<TConnections> FConnections;
    // The live sessions of the document windows, apart from the saved records; the windows go first.
    std::unique_ptr<TSessionRegistry> FSessions;
    int FDesignerId = 0;

    QStackedWidget* FStack = nullptr;
    QTabWidget* FTabs = nullptr;
    QWidget* FWorkspace = nullptr;
    QVBoxLayout* FRecentLinks = nullptr;
    QLabel* FNoRecent = nullptr;
    QComboBox* FZoomBox = nullptr;
    std::array<QLabel*, 5> FStatus{};
    QHash<QString, QAction*> FActions;
    QList<QAction*> FDocumentActions;
    std::map<TMenuPlace, QList<QAction*>> FPlaced;
    std::vector<std::unique_ptr<TMainFeature>> FFeatures;
    QMenu* FFileMenu = nullptr;
    QList<QAction*> FRecentActions;
    QAction* FRecentSeparator = nullptr;
    TObjectBrowser* FObjectBrowser = nullptr;
    TNavigator* FNavigator = nullptr;
    TCommentWindow* FCommentWindow = nullptr;
    std::unique_ptr<TStyleSchemas> FStyles;
    TfrmStyleManager* FStyleManager = nullptr;
    QPointer<TfrmDesigner> FBound;
    QSystemTrayIcon* FTray = nullptr;
    QByteArray FToolBars;          // the toolbar layout as created, for "Reset"
    QList<QToolBar*> FToolBarList; // in creation order

    QList<QPointer<QWidget>> FHiddenModals;
    QList<std::pair<QAction*, bool TModel::*>> FModelOptions;
    QList<std::pair<QAction*, TNotation>> FNotationActions;
    QList<std::pair<QAction*, TDisplayLevel>> FLevelActions;
    TMissingFileReports FMissingReports;
    QElapsedTimer FRequestClock;
};
