// The commands of the main window: their captions, shortcuts, menus, toolbars and enabled states.
// Commands act on the active document; those of windows not built yet are not offered.
#include "CommentWindow.h"
#include "ModelPropertiesCommand.h"
#include "Navigator.h"
#include "ObjectBrowser.h"
#include "ObjectEditors.h"
#include "PageDialogs.h"
#include "UserPrompts.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "frmModelScriptEditor.h"
#include "frmTodoList.h"
#include "help/HelpPages.h"
#include "ui/Icons.h"

#include "database/Connection.h"
#include "database/gui/ConnectionDialogs.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "diagram/PageExport.h"
#include "diagram/gui/CanvasWidget.h"
#include "foundation/Assert.h"
#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"
#include "model/Model.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

// Creates a command owned by the main window and registers it by name in FActions, the table that
// menus, toolbars, icons and refresh code all look up. Triggering it never calls Run directly but
// hands it to RunCommand with the tag "command", so exceptions thrown by a command (such as the
// help commands below) propagate into RunCommand. A second registration under the same name
// replaces the first in the lookup, while the earlier action stays alive.
QAction* TfrmMain::AddAction(const QString& Name, const QString& Text, const QKeySequence& Shortcut,
                             std::function<void()> Run, bool NeedsDocument) {
    auto* action = new QAction(Text, this);
    action->setObjectName(Name);
    action->setShortcut(Shortcut);
    // The shortcut fires only while this window is active; the help index widens it to the whole
    // application afterwards.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, Run = std::move(Run)] { RunCommand("command", Run); });
    FActions.insert(Name, action);
    // Actions collected here are enabled by RefreshCommands only while a designer is current. This
    // is what keeps the document commands from running with no document.
    if (NeedsDocument) FDocumentActions << action;
    return action;
}

// Same as AddAction, but also files the command under a menu place. CreateMenus later copies each
// place's list in the order of these calls. A command added after CreateMenus has run therefore
// gets no menu entry. With TMenuPlace::None the command is registered by name but placed nowhere.
QAction* TfrmMain::AddCommand(TMenuPlace Place, const QString& Name, const QString& Text,
                              const QKeySequence& Shortcut, std::function<void()> Run, bool NeedsDocument) {
    QAction* action = AddAction(Name, Text, Shortcut, std::move(Run), NeedsDocument);
    if (Place != TMenuPlace::None) FPlaced[Place] << action;
    return action;
}

// Returns a null pointer for an unknown name. Every caller in this file dereferences the result
// without a check, so the names it passes must have been registered.
QAction* TfrmMain::Action(const QString& Name) const {
    return FActions.value(Name);
}

// Does nothing without a current designer. Otherwise the model change runs between the creation of
// a TDocumentEdit, labelled "Change model properties", and its Commit. Commit is reached only when
// Change returns normally.
void TfrmMain::ChangeModel(const std::function<void(TModel&)>& Change) {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    TDocumentEdit edit(d->Document(), QStringLiteral("Change model properties"));
    Change(*d->Document().Model());
    edit.Commit();
}

// Registers every built-in command under a fixed name, before CreateMenus, AssignIcons and
// CreateToolBars look them up. Commands given false as the last argument work without an open
// document. The others rely on RefreshCommands disabling them when no designer is current.
void TfrmMain::CreateActions() {
    // These helpers look up the current designer each time a command runs, not when it is created,
    // so one action serves whichever document is active.
    auto canvas = [this]() -> TDesignerCanvas& { return CurrentDesigner()->Canvas(); };
    auto doc = [this]() -> TDbDesigner& { return CurrentDesigner()->Document(); };

    // File
    AddAction(
        QStringLiteral("actFileNew"), QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { NewDocument(); }, false);
    // Open, like New and Exit, passes false because it is usable with no document open.
    AddAction(
        QStringLiteral("actFileOpen"), QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { FileOpenClick(); }, false);
    // Save and Save As act on the current designer only; Save All and Close All cover every open
    // document.
    AddAction(QStringLiteral("actFileSave"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
              [this] { SaveDesigner(CurrentDesigner()); });
    AddAction(QStringLiteral("actFileSaveAs"), QStringLiteral("Save &As..."), {},
              [this] { SaveDesignerAs(CurrentDesigner()); });
    AddAction(QStringLiteral("actFileSaveAll"), QStringLiteral("Sa&ve All"), {}, [this] { SaveAll(); });
    // The file filter gets one entry per export extension, upper-cased for the label. For example,
    // extensions "png" and "svg" give "PNG (*.png);;SVG (*.svg)". The suggested name is the model
    // folder plus the design's ID plus ".png".
    AddAction(QStringLiteral("actFileSaveImage"), QStringLiteral("Save as &Image..."), {}, [this, canvas] {
        QStringList filters;
        for (const QString& e : PageExport::Extensions())
            filters << QStringLiteral("%1 (*.%2)").arg(e.toUpper(), e);
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("Save as Image"),
                                         FConfig.GetModelPath() + QLatin1Char('/') +
                                             CurrentDesigner()->DesignID() + QStringLiteral(".png"),
                                         filters.join(QStringLiteral(";;")));
        // An empty path means the dialog was cancelled. Otherwise the active page is drawn at the
        // canvas's current zoom factor.
        if (!path.isEmpty())
            PageExport::SavePagePicture(canvas().ActivePage(), FMeasurer, canvas().ZoomFact(), path);
    });
    AddAction(QStringLiteral("actFileClose"), QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4),
              [this] { CloseDesigner(CurrentDesigner()); });
    AddAction(QStringLiteral("actFileCloseAll"), QStringLiteral("C&lose All"), {}, [this] { CloseAll(); });
    AddAction(
        QStringLiteral("actFileExit"), QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
        [this] { close(); }, false);
    // Builds TConfig::MaxRecentFiles recent-file entries with no caption and no command.
    // RefreshRecent fills them in each time the File menu is about to open.
    for (int i = 0; i < TConfig::MaxRecentFiles; ++i) {
        QAction* recent = AddAction(QStringLiteral("actRecent%1").arg(i), QString(), {}, {}, false);
        // Removes every triggered connection to this window, including the RunCommand wrapper made
        // by AddAction, so the entry does nothing but open its file.
        disconnect(recent, &QAction::triggered, this, nullptr);
        // The file path is kept in the action's data. The pointer is captured because the same
        // action is reused for whatever path it holds at the time of the click.
        connect(recent, &QAction::triggered, this, [this, recent] { OpenFile(recent->data().toString()); });
        FRecentActions << recent;
    }

    // Edit
    AddAction(QStringLiteral("actEditUndo"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
              [doc] { doc().RestoreUndo(); });
    // setShortcuts replaces the single shortcut set by AddAction. Ctrl+Y comes first, so it stays
    // the primary one shown in the menu, and Ctrl+Shift+Z also works.
    AddAction(QStringLiteral("actEditRedo"), QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
              [doc] { doc().RestoreRedo(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    AddAction(QStringLiteral("actEditCut"), QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
              [doc] { doc().CutToClipboard(); });
    AddAction(QStringLiteral("actEditCopy"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
              [doc] { doc().CopyToClipboard(); });
    AddAction(QStringLiteral("actEditPaste"), QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
              [doc] { doc().PasteFromClipboard(); });
    // When ConfirmDelete is on, deletion goes ahead only on an explicit Yes; any other answer
    // leaves the selection untouched.
    AddAction(QStringLiteral("actEditDelete"), QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete),
              [this, canvas] {
                  if (FConfig.ConfirmDelete &&
                      FPrompts.Ask(this, QStringLiteral("Delete objects. Continue?"), false) != TAnswer::Yes)
                      return;
                  // "Remove Objects from Model" makes the same canvas call with true.
                  canvas().SelectDelete(false);
              });
    // CreateMenus and the context menu look up actEditObject by name, so this call has to register
    // it here, before the menus are built.
    AddEditObjectAction();
    AddAction(QStringLiteral("actEditSelectAll"), QStringLiteral("Select &All"),
              QKeySequence(Qt::CTRL | Qt::Key_A), [canvas] { canvas().SelectAll(); });
    AddAction(QStringLiteral("actCopyToPage"), QStringLiteral("Copy to Page..."), {},
              [this] { ExecuteCopyToPage(this, *CurrentDesigner()); });
    AddAction(QStringLiteral("actAddModelObjects"), QStringLiteral("Add Model Objects..."), {},
              [this] { ExecuteAddModelObjects(this, *CurrentDesigner()); });
    AddAction(QStringLiteral("actAddRelatedTables"), QStringLiteral("Add Related Tables"), {},
              [canvas] { canvas().AddRelatedTables(); });
    AddAction(QStringLiteral("actAddRelatedTablesDialog"), QStringLiteral("Add Related Tables Dialog..."), {},
              [this] { ExecuteAddRelatedTables(this, *CurrentDesigner()); });
    AddAction(QStringLiteral("actAddRelationships"), QStringLiteral("Add Missing Relationships"), {},
              [canvas] { canvas().AddRelationships(); });
    // Uses the same confirm-then-delete pattern as Delete, with its own question text.
    AddAction(QStringLiteral("actRemoveFromModel"), QStringLiteral("Remove Objects from Model"), {},
              [this, canvas] {
                  if (FConfig.ConfirmDelete &&
                      FPrompts.Ask(this, QStringLiteral("Remove selected object(s) from model?"), false) !=
                          TAnswer::Yes)
                      return;
                  canvas().SelectDelete(true);
              });

    // View
    auto applyCanvasSettings = [this] {
        for (TfrmDesigner* d : Designers())
            d->ApplySettings(FConfig);
    };
    // The click only flips the setting. RefreshChecks later sets the checkmark from FConfig, so
    // the check mark follows the stored value.
    AddAction(
        QStringLiteral("actDisplayGrid"), QStringLiteral("Display Grid"), {},
        [this, applyCanvasSettings] {
            FConfig.DisplayGrid = !FConfig.DisplayGrid;
            applyCanvasSettings();
        },
        false)
        ->setCheckable(true);
    AddAction(
        QStringLiteral("actPagePreview"), QStringLiteral("&Page Preview"), {},
        [this, applyCanvasSettings] {
            FConfig.PagePreview = !FConfig.PagePreview;
            applyCanvasSettings();
        },
        false)
        ->setCheckable(true);
    // The dock windows are toggled by their real visibility. RefreshChecks reads that visibility
    // back, so a dock closed by its own title-bar button is shown unchecked too.
    AddAction(
        QStringLiteral("actViewNavigator"), QStringLiteral("Model &Navigator"), {},
        [this] { FNavigator->setVisible(!FNavigator->isVisible()); }, false)
        ->setCheckable(true);
    AddAction(
        QStringLiteral("actViewObjectBrowser"), QStringLiteral("&Object Browser"), {},
        [this] { FObjectBrowser->setVisible(!FObjectBrowser->isVisible()); }, false)
        ->setCheckable(true);
    AddAction(
        QStringLiteral("actViewCommentWindow"), QStringLiteral("&Comment Window"), {},
        [this] { FCommentWindow->setVisible(!FCommentWindow->isVisible()); }, false)
        ->setCheckable(true);
    // Zoom commands change the canvas zoom index. RefreshCommands copies that index into the
    // toolbar's zoom box.
    AddAction(QStringLiteral("actZoomIn"), QStringLiteral("Zoom &In"), QKeySequence(Qt::CTRL | Qt::Key_I),
              [canvas] { canvas().ZoomIn(); });
    AddAction(QStringLiteral("actZoomOut"), QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_U),
              [canvas] { canvas().ZoomOut(); });
    AddAction(QStringLiteral("actZoomFit"), QStringLiteral("Zoom to Fit"),
              QKeySequence(Qt::SHIFT | Qt::Key_F9), [canvas] { canvas().ZoomToFit(); });
    AddAction(QStringLiteral("actZoom100"), QStringLiteral("&Back to 100%"),
              QKeySequence(Qt::SHIFT | Qt::Key_F10), [canvas] { canvas().Zoom100(); });
    // Shows the page list and moves focus to the page tabs, so the keyboard can pick a page right
    // away.
    AddAction(QStringLiteral("actPageList"), QStringLiteral("Page-List"), QKeySequence(Qt::CTRL | Qt::Key_L),
              [this] {
                  TfrmDesigner* d = CurrentDesigner();
                  d->ShowPageList(true);
                  d->PageTabs().setFocus();
              });
    AddAction(QStringLiteral("actTodoList"), QStringLiteral("To-Do List..."),
              QKeySequence(Qt::CTRL | Qt::Key_T),
              [this] { ExecuteTodoList(this, *CurrentDesigner(), FPrompts); });

    // Bookmark
    for (int i = 0; i < 5; ++i) {
        AddAction(QStringLiteral("actSetBookmark%1").arg(i + 1), QStringLiteral("Set Bookmark %1").arg(i + 1),
                  {}, [canvas, i] { canvas().SaveBookmark(i); })
            ->setCheckable(true);
        AddAction(QStringLiteral("actGotoBookmark%1").arg(i + 1),
                  QStringLiteral("Go to Bookmark %1").arg(i + 1), {},
                  [canvas, i] { canvas().RestoreBookmark(i); });
    }
    // Clears the bookmarks stored with the document's design pages.
    AddAction(QStringLiteral("actClearBookmarks"), QStringLiteral("Clear All Bookmarks"), {},
              [doc] { doc().DesignPages()->Bookmarks.ClearAll(); });

    // Model
    AddAction(QStringLiteral("actPageProperties"), QStringLiteral("Page Properties..."),
              QKeySequence(Qt::CTRL | Qt::Key_F3),
              [this] { ExecutePageProperties(this, *CurrentDesigner(), FPrompts); });
    AddAction(QStringLiteral("actModelProperties"), QStringLiteral("Model &Properties..."),
              QKeySequence(Qt::Key_F3),
              [this] { ExecuteModelProperties(this, CurrentDesigner()->Document(), FConfig); });
    // One editor serves both scripts; the bool picks the drop script (true) or the create script
    // (false).
    AddAction(QStringLiteral("actModelCreateScript"), QStringLiteral("Edit Model Create Script"), {},
              [this] { ExecuteModelScript(this, CurrentDesigner()->Document(), false, FConfig); });
    AddAction(QStringLiteral("actModelDropScript"), QStringLiteral("Edit Model Drop Script"), {},
              [this] { ExecuteModelScript(this, CurrentDesigner()->Document(), true, FConfig); });

    // Database, Tools, Help
    AddAction(QStringLiteral("actConnect"), QStringLiteral("&Connect..."), {}, [this] { ConnectClick(); });
    AddAction(
        QStringLiteral("actOptions"), QStringLiteral("&Options..."), {}, [this] { OptionsClick(); }, false);
    // The manual and the shortcut page are shipped HTML, shown by the desktop's browser.
    auto openHelp = [](const char* Name) {
        // The help file is looked up by name in HelpFolder().
        const QString path = HelpFolder() + u'/' + QString::fromLatin1(Name);
        // A missing file or a failure to open it is reported by throwing EntivaError. Since this
        // runs inside a command, the exception reaches RunCommand.
        if (!QFileInfo::exists(path))
            throw EntivaError(QStringLiteral("The help is not installed: %1").arg(path));
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            throw EntivaError(QStringLiteral("No program to show %1").arg(path));
    };
    // Widened to the whole application, so F1 also works while another window of the program has
    // focus.
    AddAction(
        QStringLiteral("actHelpIndex"), QStringLiteral("Help &Index..."), QKeySequence(Qt::Key_F1),
        [openHelp] { openHelp("index.html"); }, false)
        ->setShortcutContext(Qt::ApplicationShortcut);
    AddAction(
        QStringLiteral("actHelpShortcuts"), QStringLiteral("&Keyboard Shortcuts..."), {},
        [openHelp] { openHelp("shortcuts.html"); }, false);
    // The version text comes from the application object at the moment the dialog opens.
    AddAction(
        QStringLiteral("actHelpAbout"), QStringLiteral("&About..."), {},
        [this] {
            QMessageBox::about(
                this, QStringLiteral("About"),
                QStringLiteral("<h3>Entiva 6</h3>Version: %1<br>Database design with entity-relationship "
                               "diagrams.")
                    .arg(QCoreApplication::applicationVersion()));
        },
        false);
}

// Adds a checkable command that flips one bool member of the current model, given as a pointer to
// member, inside ChangeModel. It is recorded in FModelOptions so that RefreshChecks can show the
// model's actual value. It is a document command, so it is disabled with no designer.
void TfrmMain::AddModelOption(QMenu* Menu, const QString& Name, const QString& Text, bool TModel::*Option) {
    QAction* action = AddAction(
        Name, Text, {}, [this, Option] { ChangeModel([Option](TModel& m) { m.*Option = !(m.*Option); }); });
    action->setCheckable(true);
    Menu->addAction(action);
    FModelOptions.append({action, Option});
}

// Builds the menu bar from commands registered earlier by name, together with the commands
// features filed under menu places. It must run after CreateActions and after the features'
// AddCommand calls.
void TfrmMain::CreateMenus() {
    // A menu entry without its command is a mistake of this file, never an empty entry.
    auto add = [this](QMenu* Menu, const char* Name) {
        // The action is added only when the lookup found it.
        if (QAction* action = FActions.value(QString::fromLatin1(Name)); ENTIVA_ASSERT(action))
            Menu->addAction(action);
    };
    // The features' entries of a place, in the order the features added them.
    auto place = [this](QMenu* Menu, TMenuPlace Place) { Menu->addActions(FPlaced[Place]); };

    // The File menu is kept as a member.
    FFileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    // A listed file may have gone since: the entries are checked whenever the menu opens.
    connect(FFileMenu, &QMenu::aboutToShow, this, &TfrmMain::RefreshRecent);
    for (const char* n : {"actFileNew", "actFileOpen", "actFileSave", "actFileSaveAs", "actFileSaveAll"})
        add(FFileMenu, n);
    FFileMenu->addSeparator();
    add(FFileMenu, "actFileSaveImage");
    place(FFileMenu, TMenuPlace::FileOutput);
    // The Import / Export submenu holds only the commands filed under FileExchange.
    place(FFileMenu->addMenu(QStringLiteral("I&mport / Export")), TMenuPlace::FileExchange);
    FFileMenu->addSeparator();
    add(FFileMenu, "actFileClose");
    add(FFileMenu, "actFileCloseAll");
    // The recent-file entries sit between this separator and the one before Exit. The separator is
    // kept as a member.
    FRecentSeparator = FFileMenu->addSeparator();
    FFileMenu->addActions(FRecentActions);
    FFileMenu->addSeparator();
    add(FFileMenu, "actFileExit");

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, "actEditUndo");
    add(edit, "actEditRedo");
    edit->addSeparator();
    for (const char* n : {"actEditCut", "actEditCopy", "actEditPaste", "actEditDelete", "actEditSelectAll"})
        add(edit, n);
    add(edit, "actEditObject");
    edit->addSeparator();
    place(edit, TMenuPlace::EditLayout);
    // The Page Completion submenu gathers the commands that bring model objects onto the current
    // page or take them off it.
    QMenu* completion = edit->addMenu(QStringLiteral("Page Completion"));
    for (const char* n : {"actCopyToPage", "actAddModelObjects", "actAddRelatedTables",
                          "actAddRelatedTablesDialog", "actAddRelationships", "actRemoveFromModel"})
        add(completion, n);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    add(view, "actDisplayGrid");
    add(view, "actPagePreview");
    view->addSeparator();
    for (const char* n : {"actViewNavigator", "actViewObjectBrowser", "actViewCommentWindow"})
        add(view, n);
    view->addSeparator();
    for (const char* n : {"actZoomIn", "actZoomOut", "actZoomFit", "actZoom100"})
        add(view, n);
    view->addSeparator();
    place(view, TMenuPlace::ViewSearch);
    add(view, "actPageList");
    add(view, "actTodoList");
    place(view, TMenuPlace::ViewTools);

    QMenu* bookmark = menuBar()->addMenu(QStringLiteral("&Bookmark"));
    // The QByteArray from toLatin1 lives until the end of the full expression, so the pointer
    // stays valid for the whole add call that uses it.
    for (int i = 1; i <= 5; ++i)
        add(bookmark, QStringLiteral("actSetBookmark%1").arg(i).toLatin1().constData());
    bookmark->addSeparator();
    for (int i = 1; i <= 5; ++i)
        add(bookmark, QStringLiteral("actGotoBookmark%1").arg(i).toLatin1().constData());
    bookmark->addSeparator();
    add(bookmark, "actClearBookmarks");

    // Notation choices form an exclusive group, so only one of them is checked at a time.
    QMenu* model = menuBar()->addMenu(QStringLiteral("&Model"));
    QMenu* notation = model->addMenu(QStringLiteral("Notation"));
    auto* notationGroup = new QActionGroup(this);
    const std::pair<const char*, TNotation> notations[] = {
        {"Crows&feet", TNotation::Crowsfeet},
        {"IDEF1X", TNotation::IDEF1X},
        {"&Cardinality", TNotation::Cardinality},
        {"&Referential Integrity", TNotation::ReferentialIntegrity},
        {"Hide Notation", TNotation::None}};
    for (const auto& [text, value] : notations) {
        // Action names come from the enum's integer value. Clicking sets the model's notation
        // through ChangeModel, and RefreshChecks checks the entry equal to the model's current
        // notation.
        QAction* a = AddAction(QStringLiteral("actNotation%1").arg(int(value)), QString::fromLatin1(text), {},
                               [this, value] { ChangeModel([value](TModel& m) { m.FNotation = value; }); });
        a->setCheckable(true);
        notationGroup->addAction(a);
        notation->addAction(a);
        FNotationActions.append({a, value});
    }
    notation->addSeparator();
    // Relationship roles and captions are independent on/off model options, shown below the
    // exclusive notation list.
    AddModelOption(notation, QStringLiteral("actShowRelRole"), QStringLiteral("Relationship Roles"),
                   &TModel::FShowRelRole);
    AddModelOption(notation, QStringLiteral("actShowRelCaption"), QStringLiteral("Relationship Caption"),
                   &TModel::FShowRelCaption);
    QMenu* viewDisplay = model->addMenu(QStringLiteral("View Display"));
    AddModelOption(viewDisplay, QStringLiteral("actViewColumns"), QStringLiteral("Columns"),
                   &TModel::FViewColumns);
    AddModelOption(viewDisplay, QStringLiteral("actViewColumnDescription"),
                   QStringLiteral("Column Description"), &TModel::FViewColumnDescription);
    QMenu* tableDisplay = model->addMenu(QStringLiteral("Table Display"));
    auto* levelGroup = new QActionGroup(this);
    // The table detail level works the same way as the notation: an exclusive group, recorded in
    // FLevelActions for RefreshChecks.
    const std::pair<const char*, TDisplayLevel> levels[] = {
        {"&Hide All", TDisplayLevel::HideAll},
        {"&Column Name", TDisplayLevel::Name},
        {"&Column Name+Datatype", TDisplayLevel::NameAndType},
        {"&Column Name+Full Datatype", TDisplayLevel::NameAndFullType}};
    for (const auto& [text, value] : levels) {
        QAction* a =
            AddAction(QStringLiteral("actDisplayLevel%1").arg(int(value)), QString::fromLatin1(text), {},
                      [this, value] { ChangeModel([value](TModel& m) { m.FDisplayLevel = value; }); });
        a->setCheckable(true);
        levelGroup->addAction(a);
        tableDisplay->addAction(a);
        FLevelActions.append({a, value});
    }
    tableDisplay->addSeparator();
    // These options are named by their position in this array.
    const std::pair<const char*, bool TModel::*> tableOptions[] = {
        {"Column Description", &TModel::FTableColumnDescription},
        {"Keys Only", &TModel::FKeysOnly},
        {"&Indexes / Keys", &TModel::FIndexes},
        {"Check Constraints", &TModel::FShowTableCheckConstraints},
        {"Triggers", &TModel::FShowTableTriggers},
        {"&PK Indicator", &TModel::FPKIndicatorVisible},
        {"&FK Indicator", &TModel::FFKIndicatorVisible},
        {"&NN Indicator", &TModel::FNNIndicatorVisible}};
    // For example, "Keys Only" becomes actTableOption1. Reordering the array therefore renames the
    // actions.
    int k = 0;
    for (const auto& [text, option] : tableOptions)
        AddModelOption(tableDisplay, QStringLiteral("actTableOption%1").arg(k++), QString::fromLatin1(text),
                       option);
    model->addSeparator();
    // These model commands are registered outside this file and must exist by the time the menus
    // are built.
    for (const char* n : {"actDomains", "actGenerators", "actSequences", "actMoveRoutines"})
        add(model, n);
    model->addSeparator();
    // The model's feature places, in this order, each separated by a line: query, checks, report.
    place(model, TMenuPlace::ModelQuery);
    model->addSeparator();
    place(model, TMenuPlace::ModelChecks);
    model->addSeparator();
    place(model, TMenuPlace::ModelReport);
    model->addSeparator();
    add(model, "actPageProperties");
    add(model, "actModelProperties");

    // The Database and Tools menus mostly hold feature commands, after the built-in Connect and
    // Options commands.
    QMenu* database = menuBar()->addMenu(QStringLiteral("&Database"));
    add(database, "actConnect");
    database->addSeparator();
    place(database, TMenuPlace::DatabaseRun);
    database->addSeparator();
    place(database, TMenuPlace::DatabaseGenerate);
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    add(tools, "actOptions");
    tools->addSeparator();
    place(tools, TMenuPlace::ToolsEditors);
    tools->addSeparator();
    place(tools, TMenuPlace::ToolsDatabase);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    for (const char* n : {"actHelpIndex", "actHelpShortcuts", "actHelpAbout"})
        add(help, n);
}

// Each command's picture: the desktop theme's by its freedesktop name, else the bundled one.
void TfrmMain::AssignIcons() {
    // Pairs a command name with an icon name. The table includes commands registered by features,
    // such as actSearch and actValidate, so AssignIcons has to run after those are registered.
    const std::pair<const char*, const char*> icons[] = {
        {"actFileNew", "document-new"},
        {"actFileOpen", "document-open"},
        {"actFileSave", "document-save"},
        {"actFileSaveAs", "document-save-as"},
        {"actFileSaveAll", "document-save-all"},
        {"actFileSaveImage", "entiva-save-image"},
        {"actEditUndo", "edit-undo"},
        {"actEditRedo", "edit-redo"},
        {"actEditCut", "edit-cut"},
        {"actEditCopy", "edit-copy"},
        {"actEditPaste", "edit-paste"},
        {"actEditDelete", "edit-delete"},
        {"actZoomIn", "zoom-in"},
        {"actZoomOut", "zoom-out"},
        {"actZoomFit", "zoom-fit-best"},
        {"actZoom100", "zoom-original"},
        {"actSearch", "edit-find"},
        {"actValidate", "entiva-validate"},
        {"actRenameObjects", "edit-rename"},
        {"actModelCreateScript", "entiva-create-script"},
        {"actModelDropScript", "entiva-drop-script"},
        {"actConnect", "network-connect"},
        {"actExecuteSQL", "entiva-execute-sql"},
        {"actGenerateDatabase", "entiva-generate-database"},
        {"actReverseEngineering", "entiva-reverse-engineering"},
        {"actQueryDesigner", "entiva-query-designer"},
        {"actOptions", "preferences-system"},
        {"actHelpIndex", "help-contents"},
    };
    // An unknown command name is skipped, not used.
    for (const auto& [action, icon] : icons)
        if (QAction* a = FActions.value(QString::fromLatin1(action)); ENTIVA_ASSERT(a))
            a->setIcon(ThemeIcon(QString::fromLatin1(icon)));
}

// Builds the toolbars from registered commands and saves the resulting arrangement as the default
// that "Reset" restores. The order of the bar calls is the order of FToolBarList, which the saved
// layout string depends on.
void TfrmMain::CreateToolBars() {
    struct TButton {
        const char* Action;
        const char* Hint;
    };
    auto bar = [this](const QString& Title, std::initializer_list<TButton> Buttons) {
        QToolBar* toolbar = addToolBar(Title);
        // QMainWindow::saveState and restoreState identify toolbars by object name, so every
        // toolbar gets its title as its object name.
        toolbar->setObjectName(Title);
        toolbar->setAccessibleName(Title);
        FToolBarList << toolbar;
        for (const TButton& b : Buttons) {
            QAction* a = FActions.value(QString::fromLatin1(b.Action));
            // The hint is set on the shared action itself, so it is the tooltip wherever that
            // action appears as a button.
            a->setToolTip(QString::fromLatin1(b.Hint));
            toolbar->addAction(a);
        }
        return toolbar;
    };
    bar(QStringLiteral("File"), {{"actFileNew", "New"},
                                 {"actFileOpen", "Open"},
                                 {"actFileSave", "Save"},
                                 {"actFileSaveAll", "Save All"},
                                 {"actFilePrint", "Print"},
                                 {"actFileSaveImage", "Save as image"}});
    bar(QStringLiteral("Database"), {{"actConnect", "Connect to Database..."},
                                     {"actSearch", "Search Text"},
                                     {"actExecuteSQL", "Execute SQL"},
                                     {"actGenerateDatabase", "Generate Database"},
                                     {"actReverseEngineering", "Reverse engineering"}});
    QToolBar* zoom =
        bar(QStringLiteral("Zoom"),
            {{"actZoomIn", "Zoom In"}, {"actZoomOut", "Zoom Out"}, {"actZoom100", "Back to 100%"}});
    // The zoom box lists the canvas zoom steps in order, so a box index equals a canvas zoom
    // index. For example, a step of 100 becomes the entry "100%".
    FZoomBox = new QComboBox(zoom);
    FZoomBox->setAccessibleName(QStringLiteral("Zoom"));
    for (int step : TDesignerCanvas::ZoomSteps)
        FZoomBox->addItem(QStringLiteral("%1%").arg(step));
    FZoomBox->setCurrentIndex(TDesignerCanvas::DefaultZoomIndex);
    // activated fires only on a user choice, not on setCurrentIndex. The syncing in
    // RefreshCommands therefore does not feed back into the canvas.
    connect(FZoomBox, &QComboBox::activated, this, [this](int Index) {
        if (TfrmDesigner* d = CurrentDesigner()) {
            d->Canvas().SetZoomIndex(Index);
            // Focus goes back to the diagram, so keys act on the canvas instead of the box.
            d->CanvasWindow().setFocus();
        }
    });
    zoom->addWidget(FZoomBox);
    bar(QStringLiteral("Model"), {{"actRenameObjects", "Rename Objects"},
                                  {"actModelCreateScript", "Edit Model Create Script"},
                                  {"actModelDropScript", "Edit Model Drop Script"},
                                  {"actQueryDesigner", "Query Designer..."}});
    // Snapshot of the default arrangement, restored by the "Reset" entry of the toolbar context
    // menu.
    FToolBars = saveState();
}

// Encodes toolbar positions as a format marker "1;" followed by "top;left;" for each toolbar, in
// FToolBarList order. For example, two bars at (0,0) and (0,120) give "1;0;0;0;120;".
QString TfrmMain::ToolBarLayout() const {
    QString layout = QStringLiteral("1;");
    for (const QToolBar* toolbar : FToolBarList)
        layout += QStringLiteral("%1;%2;").arg(toolbar->geometry().top()).arg(toolbar->geometry().left());
    return layout;
}

// Rebuilds the toolbar rows from a ToolBarLayout string. Any malformed string is ignored as a
// whole, before any toolbar is moved.
void TfrmMain::ApplyToolBarLayout(const QString& Layout) {
    QStringList fields = Layout.split(QLatin1Char(';'));
    // The trailing ";" leaves an empty last field. A valid string therefore has the marker, two
    // numbers per toolbar and that empty field. For example, "1;0;0;0;120;" splits into 6 fields,
    // which is 2 + 2·2.
    if (fields.value(0) != u"1" || fields.size() != 2 + 2 * FToolBarList.size() || !fields.last().isEmpty())
        return;
    struct TPlace {
        int Top, Left;
        QToolBar* Bar;
    };
    std::vector<TPlace> places;
    for (int i = 0; i < FToolBarList.size(); ++i) {
        bool top = false, left = false;
        places.push_back({fields[1 + 2 * i].toInt(&top), fields[2 + 2 * i].toInt(&left), FToolBarList[i]});
        // One non-integer field abandons the whole layout, and no toolbar has been touched at that
        // point.
        if (!top || !left) return;
    }
    // Rows by their top, each row from left to right.
    std::stable_sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
        return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
    });
    for (size_t i = 0; i < places.size(); ++i) {
        // Toolbars are re-added in sorted order. A break is inserted whenever the top changes, so
        // bars that shared a top stay on one row.
        removeToolBar(places[i].Bar);
        if (i > 0 && places[i].Top != places[i - 1].Top) addToolBarBreak();
        addToolBar(places[i].Bar);
        // QMainWindow::removeToolBar hides the toolbar, so it has to be shown again after it is
        // re-added.
        places[i].Bar->show();
    }
}

// Replaces QMainWindow's context menu with one toggle per toolbar whose parent is this window,
// plus "Reset". As QMainWindow expects, the caller receives the new menu.
QMenu* TfrmMain::createPopupMenu() {
    auto* menu = new QMenu(this);
    for (QToolBar* toolbar : findChildren<QToolBar*>())
        if (toolbar->parentWidget() == this) menu->addAction(toolbar->toggleViewAction());
    menu->addSeparator();
    // Shows every toolbar first, then restores the arrangement captured at the end of
    // CreateToolBars.
    menu->addAction(QStringLiteral("Reset"), this, [this] {
        for (QToolBar* toolbar : findChildren<QToolBar*>())
            if (toolbar->parentWidget() == this) toolbar->show();
        restoreState(FToolBars);
    });
    return menu;
}

// Sets every checkmark from the actual state, not from the last click. The docks are null-checked
// because they may not exist yet. With no current designer every model option is unchecked.
void TfrmMain::RefreshChecks() {
    Action(QStringLiteral("actViewNavigator"))->setChecked(FNavigator && FNavigator->isVisible());
    Action(QStringLiteral("actViewObjectBrowser"))->setChecked(FObjectBrowser && FObjectBrowser->isVisible());
    Action(QStringLiteral("actViewCommentWindow"))->setChecked(FCommentWindow && FCommentWindow->isVisible());
    Action(QStringLiteral("actDisplayGrid"))->setChecked(FConfig.DisplayGrid);
    Action(QStringLiteral("actPagePreview"))->setChecked(FConfig.PagePreview);
    const TfrmDesigner* d = CurrentDesigner();
    const TModel* m = d ? d->Document().Model() : nullptr;
    for (const auto& [action, option] : FModelOptions)
        action->setChecked(m && m->*option);
    for (const auto& [action, value] : FNotationActions)
        action->setChecked(m && m->FNotation == value);
    for (const auto& [action, value] : FLevelActions)
        action->setChecked(m && m->FDisplayLevel == value);
}

// The single place where command states follow the current designer, its selection, undo stack and
// connection. It ends by refreshing the features, the checks, the title and the status bar.
void TfrmMain::RefreshCommands() {
    TfrmDesigner* d = CurrentDesigner();
    for (QAction* a : std::as_const(FDocumentActions))
        a->setEnabled(d != nullptr);
    FTabs->tabBar()->setVisible(d != nullptr);
    FZoomBox->setEnabled(d != nullptr);
    if (d) {
        TDbDesigner& doc = d->Document();
        TDesignerCanvas& canvas = d->Canvas();
        const TDesignPage& page = canvas.ActivePage();
        // Cut, copy and "Remove Objects from Model" all need at least one object selected on the
        // active page.
        const bool selection = page.SelCount() > 0;
        QAction* undo = Action(QStringLiteral("actEditUndo"));
        undo->setEnabled(doc.CanUndo());
        // The undo caption names the step to be undone. For example, an UndoAction of "Move" gives
        // "&Undo Move".
        undo->setText(doc.CanUndo() ? QStringLiteral("&Undo ") + doc.UndoAction() : QStringLiteral("&Undo"));
        QAction* redo = Action(QStringLiteral("actEditRedo"));
        redo->setEnabled(doc.CanRedo());
        redo->setText(doc.CanRedo() ? QStringLiteral("&Redo ") + doc.RedoAction() : QStringLiteral("&Redo"));
        Action(QStringLiteral("actEditCut"))->setEnabled(selection);
        Action(QStringLiteral("actEditCopy"))->setEnabled(selection);
        Action(QStringLiteral("actEditPaste"))->setEnabled(doc.CanPaste());
        Action(QStringLiteral("actEditDelete"))->setEnabled(canvas.CanDelete());
        RefreshEditorCommands(doc);
        // Editing needs exactly one selected object. The && ensures GetSelectedObject is called
        // only in that case.
        Action(QStringLiteral("actEditObject"))
            ->setEnabled(page.SelCount() == 1 && CanEditObject(*page.GetSelectedObject()));
        // True when any selected object has a data list. Copying to another page also needs more
        // than one design page, since there must be a page other than the current one.
        bool modelObjectSelected = false;
        for (const TDesignObject* o : page.Selected())
            modelObjectSelected = modelObjectSelected || o->DataList() != nullptr;
        Action(QStringLiteral("actCopyToPage"))
            ->setEnabled(modelObjectSelected && doc.DesignPages()->Count() > 1);
        Action(QStringLiteral("actAddModelObjects"))->setEnabled(canvas.CanAddModelObjects());
        Action(QStringLiteral("actAddRelatedTables"))->setEnabled(canvas.CanAddRelatedTables());
        Action(QStringLiteral("actAddRelatedTablesDialog"))->setEnabled(canvas.CanAddRelatedTables());
        // Adding missing relationships uses the same availability test as adding related tables.
        Action(QStringLiteral("actAddRelationships"))->setEnabled(canvas.CanAddRelatedTables());
        // Nothing can be removed from the model while the main page is active; the page menu's
        // "Delete Page" follows the same main-page rule.
        Action(QStringLiteral("actRemoveFromModel"))->setEnabled(!page.MainPage() && selection);
        for (int i = 0; i < 5; ++i) {
            Action(QStringLiteral("actSetBookmark%1").arg(i + 1))->setChecked(canvas.BookmarkValid(i));
            Action(QStringLiteral("actGotoBookmark%1").arg(i + 1))->setEnabled(canvas.BookmarkValid(i));
        }
        // This does not emit activated, so updating the box does not set the zoom again.
        FZoomBox->setCurrentIndex(canvas.ZoomIndex());
        // Caption, icon and tooltip switch together between connect and disconnect, according to
        // the current designer's connection.
        QAction* connect = Action(QStringLiteral("actConnect"));
        connect->setText(d->Connected() ? QStringLiteral("Disconnect") : QStringLiteral("&Connect..."));
        connect->setIcon(ThemeIcon(d->Connected() ? QStringLiteral("network-disconnect")
                                                  : QStringLiteral("network-connect")));
        connect->setToolTip(d->Connected() ? QStringLiteral("Disconnect")
                                           : QStringLiteral("Connect to Database..."));
    }
    // Features are refreshed even with no designer, receiving a null pointer.
    for (const std::unique_ptr<TMainFeature>& feature : FFeatures)
        feature->Refresh(d);
    RefreshChecks();
    RefreshTitle();
    RefreshStatusBar();
}

// Builds and shows the right-click menu of the diagram. Requests from a designer that is not the
// current one are ignored.
void TfrmMain::ShowContextMenu(TDesignObject* Object, QPoint GlobalPos) {
    TfrmDesigner* d = CurrentDesigner();
    if (!d || d != sender()) return;
    // The states are refreshed first, so the shared commands in the menu match the selection at
    // the moment of the click.
    RefreshCommands();
    QMenu menu(this);
    // A null Object means the click landed on empty page space, which gives the page menu.
    menu.setAccessibleName(Object ? QStringLiteral("Object menu") : QStringLiteral("Page menu"));
    auto add = [&](const char* Name) { menu.addAction(Action(QString::fromLatin1(Name))); };
    if (Object) {
        for (const char* n : {"actEditObject", "actEditCut", "actEditCopy", "actEditDelete"})
            add(n);
        menu.addSeparator();
        // These entries exist only in this menu. Each one still goes through RunCommand with its
        // own tag, like the registered commands.
        menu.addAction(QStringLiteral("Bring to Front"), this, [this] {
            RunCommand("front", [this] { CurrentDesigner()->Canvas().SelectToFront(); });
        });
        menu.addAction(QStringLiteral("Send to Back"), this, [this] {
            RunCommand("back", [this] { CurrentDesigner()->Canvas().SelectToBack(); });
        });
        // Type-specific entries are added only for the clicked object's type.
        if (Object->ObjectType() == TDesignObjectType::dotRelationship)
            menu.addAction(QStringLiteral("Reset Labels"), this, [this] {
                RunCommand("labels", [this] { CurrentDesigner()->Canvas().SelectResetLabels(); });
            });
        if (Object->ObjectType() == TDesignObjectType::dotBezier) add("actStraightenBezier");
        if (Object->ObjectType() == TDesignObjectType::dotGroupBox)
            menu.addAction(QStringLiteral("Select Contents"), this, [this] {
                RunCommand("group", [this] { CurrentDesigner()->Canvas().GroupBoxAutoSelect(); });
            });
        menu.addSeparator();
        for (const char* n :
             {"actCopyToPage", "actAddRelatedTables", "actAddRelatedTablesDialog", "actRemoveFromModel"})
            add(n);
        if (Object->ObjectType() == TDesignObjectType::dotTable) {
            menu.addSeparator();
            // Tables also get the table SQL command.
            add("actTableSQL");
        }
    } else {
        for (const char* n : {"actEditPaste", "actEditSelectAll"})
            add(n);
        menu.addSeparator();
        menu.addAction(QStringLiteral("New Page"), this,
                       [this] { RunCommand("page", [this] { CurrentDesigner()->Canvas().NewPage(); }); });
        QAction* del = menu.addAction(QStringLiteral("Delete Page"), this, [this] {
            RunCommand("page", [this] { CurrentDesigner()->Canvas().DeletePage(); });
        });
        // The main page cannot be deleted, so "Delete Page" is disabled there.
        del->setEnabled(!d->Canvas().ActivePage().MainPage());
        menu.addSeparator();
        for (const char* n : {"actAddModelObjects", "actEditAutoLayout", "actPageProperties"})
            add(n);
    }
    // exec blocks until the menu closes. The menu and the entries created here are then destroyed
    // with this function's scope.
    menu.exec(GlobalPos);
}
