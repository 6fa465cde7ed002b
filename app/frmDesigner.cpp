/*
 * Builds the window for one model document: a vertical tool bar on the left, then a column holding
 * the canvas, the page tabs and the hidden result panel. The tool buttons come from kTools in
 * order, so row i of the table is action i of FToolGroup, and FollowMode and SelectToolKey rely on
 * that match. Signals of the document and the canvas are passed on as this window's own, with
 * changed emitted after contentChanged so command states see the new content. Loading and saving
 * go through the owned document. The database session is held only as a key into the program's
 * session registry and is looked up on each use.
 */
#include "frmDesigner.h"

#include "UserPrompts.h"

#include "database/SessionRegistry.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/gui/CanvasWidget.h"
#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"
#include "model/Model.h"
#include "ui/Icons.h"

#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One row of the tool table. Both relation tools use the Connect mode and differ only in
// ManyToMany, so Mode alone does not identify a row.
struct TToolButton {
    TDesignMode Mode;
    bool ManyToMany;
    int Key; // the letter key that selects it; 0 for none
    const char* Text;
    const char* Hint;
    const char* Icon;
};

// The tool buttons in their order; the keys of Space, Z and W belong to the canvas itself.
constexpr TToolButton kTools[] = {
    {TDesignMode::Browse, false, 0, "Select", "Select", "entiva-tool-select"},
    {TDesignMode::Table, false, Qt::Key_T, "Table", "New Table (T)", "entiva-tool-table"},
    {TDesignMode::View, false, Qt::Key_V, "View", "New View (V)", "entiva-tool-view"},
    {TDesignMode::Connect, false, Qt::Key_R, "Relation", "New Relationship (R)", "entiva-tool-relationship"},
    {TDesignMode::Connect, true, Qt::Key_M, "M:N", "New Many-To-Many Relationship (M)",
     "entiva-tool-many-to-many"},
    {TDesignMode::RoutineGroup, false, Qt::Key_B, "Routines", "New Routine Group (B)",
     "entiva-tool-routine-group"},
    {TDesignMode::Note, false, Qt::Key_N, "Note", "New Note (N)", "entiva-tool-note"},
    {TDesignMode::Stamp, false, Qt::Key_S, "Stamp", "New Stamp (S)", "entiva-tool-stamp"},
    {TDesignMode::GroupBox, false, Qt::Key_G, "Group", "New Groupbox (G)", "entiva-tool-groupbox"},
    {TDesignMode::Image, false, Qt::Key_I, "Image", "New Image (I)", "entiva-tool-image"},
    {TDesignMode::BezierLine, false, Qt::Key_L, "Bezier", "New Bezier (L)", "entiva-tool-bezier"},
    {TDesignMode::Shape, false, Qt::Key_P, "Shape", "New Shape (P)", "entiva-tool-shape"},
    {TDesignMode::Panning, false, 0, "Pan", "Panning (Space)", "entiva-tool-panning"},
    {TDesignMode::Zoom, false, 0, "Zoom", "Zoom Area (Z)", "entiva-tool-zoom-area"},
    {TDesignMode::Satellite, false, 0, "Satellites", "Satellites (W)", "entiva-tool-satellites"},
};

} // namespace

TfrmDesigner::TfrmDesigner(const TSchemaRegistry& Registry, const TTextMeasurer& Measurer, TConfig& Config,
                           TSessionRegistry& Sessions, QWidget* Parent)
    : QWidget(Parent), FDocument(std::make_unique<TDbDesigner>(Registry)), FSessions(Sessions) {
    // New documents take the configured default model properties.
    TModel& model = *FDocument->Model();
    // The configured default model node fills in the new document's properties before any view of
    // it exists.
    model.ReadXML(Config.DefaultModelNode());
    // The dates stored with the defaults are not the new document's.
    model.FDateCreated = model.FDateModified = QDateTime::currentDateTime();

    // The canvas is a child of this window, but the destructor deletes it explicitly so it is gone
    // before the document it refers to.
    FCanvas = new CanvasWidget(*FDocument, Measurer, this);
    FCanvas->setAccessibleName(QStringLiteral("Diagram"));
    // The filter lets eventFilter see key presses before the canvas handles them.
    FCanvas->installEventFilter(this);
    // ApplySettings reaches the canvas through FCanvas, so it can only run after the canvas is
    // created.
    ApplySettings(Config);

    FPageTabs = new QTabBar(this);
    FPageTabs->setAccessibleName(QStringLiteral("Pages"));
    FPageTabs->setShape(QTabBar::RoundedSouth);
    FPageTabs->setExpanding(false);
    FPageTabs->setDocumentMode(true);
    connect(FPageTabs, &QTabBar::currentChanged, this, [this](int Index) {
        // FRefreshingTabs blocks the echo from RefreshPageTabs adding, removing or selecting tabs.
        // Index -1 arrives when the bar becomes empty, and out-of-range indexes are ignored.
        if (FRefreshingTabs || Index < 0 || Index >= FDocument->DesignPages()->Count()) return;
        Canvas().SelectPage(FDocument->DesignPages()->Item(Index));
    });

    // The result lists as tabs, each captioned with its counts once; Close/Hide in the tabs' corner.
    FResultBox = new QWidget(this);
    FResults = new QTabWidget(FResultBox);
    FResults->setAccessibleName(QStringLiteral("Results"));
    FResults->setDocumentMode(true);
    // The button closes only the current list. CloseResultList hides the whole panel once the last
    // list is gone.
    auto* hide = new QToolButton(FResults);
    hide->setText(QStringLiteral("Close/Hide"));
    hide->setAccessibleName(QStringLiteral("Close/Hide"));
    hide->setAutoRaise(true);
    connect(hide, &QToolButton::clicked, this, &TfrmDesigner::CloseResultList);
    FResults->setCornerWidget(hide, Qt::TopRightCorner);
    auto* resultLayout = new QVBoxLayout(FResultBox);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(FResults);
    // The panel stays hidden until AddResultList shows it with a first tab.
    FResultBox->hide();

    // CreateToolButtons sets FTools, which the layout below needs.
    CreateToolButtons();

    auto* canvasColumn = new QVBoxLayout;
    canvasColumn->setSpacing(0);
    // Stretch factor 1 gives the canvas all the spare height; the tabs and the results take only
    // their own size.
    canvasColumn->addWidget(FCanvas, 1);
    canvasColumn->addWidget(FPageTabs);
    canvasColumn->addWidget(FResultBox);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FTools);
    layout->addLayout(canvasColumn, 1);

    TDesignerCanvas& canvas = Canvas();
    connect(FDocument.get(), &TDesignerControl::modifiedChanged, this, &TfrmDesigner::modifiedChanged);
    connect(FDocument.get(), &TDesignerControl::contentChanged, this, [this](const TContentChange& Change) {
        // A whole-document change may add, remove or rename pages, so the tabs are rebuilt.
        // Smaller changes leave them as they are.
        if (Change.Whole) RefreshPageTabs();
        Q_EMIT contentChanged(Change);
        Q_EMIT changed();
    });
    connect(&canvas, &TDesignerCanvas::selectionChanged, this, &TfrmDesigner::selectionChanged);
    connect(&canvas, &TDesignerCanvas::pageChanged, this, [this] {
        RefreshPageTabs();
        Q_EMIT contentChanged(TContentChange{});
        Q_EMIT changed();
    });
    connect(&canvas, &TDesignerCanvas::zoomChanged, this, &TfrmDesigner::zoomChanged);
    // The canvas can change its mode by itself, for example through its own keys, and FollowMode
    // then moves the check to the matching button.
    connect(&canvas, &TDesignerCanvas::modeChanged, this, &TfrmDesigner::FollowMode);
    connect(FCanvas, &CanvasWidget::contextMenuRequested, this, &TfrmDesigner::contextMenuRequested);
    connect(FCanvas, &CanvasWidget::editRequested, this, &TfrmDesigner::editRequested);
    RefreshPageTabs();
    setFocusProxy(FCanvas);
}

TfrmDesigner::~TfrmDesigner() {
    // The canvas refers to the document: it goes first.
    delete FCanvas;
    FSessions.Close(FSessionKey);
}

TLiveSession* TfrmDesigner::Connection() const {
    return FSessions.Find(FSessionKey);
}

void TfrmDesigner::SetConnection(TLiveSession* Session) {
    const int previous = FSessionKey;
    // Example: with session 3 held, a session with key 5 closes 3; passing session 3 again closes
    // nothing; nullptr sets the key to 0 and closes 3. changed is emitted in every case.
    FSessionKey = Session ? Session->Key() : 0;
    if (previous != FSessionKey) FSessions.Close(previous);
    Q_EMIT changed();
}

QString TfrmDesigner::Provider() const {
    const TLiveSession* session = Connection();
    return session ? session->Name() : QStringLiteral("Not connected...");
}

TDesignerCanvas& TfrmDesigner::Canvas() const {
    return FCanvas->Canvas();
}

void TfrmDesigner::CreateToolButtons() {
    FTools = new QToolBar(this);
    FTools->setOrientation(Qt::Vertical);
    FTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FTools->setAccessibleName(QStringLiteral("Tools"));
    FToolGroup = new QActionGroup(this);
    // Actions are added in table order, which keeps action i tied to kTools[i]. The group keeps a
    // single button checked, and Select starts checked.
    for (const TToolButton& tool : kTools) {
        QAction* action = FTools->addAction(QString::fromLatin1(tool.Text));
        action->setIcon(BundledIcon(QString::fromLatin1(tool.Icon)));
        action->setToolTip(QString::fromLatin1(tool.Hint));
        action->setStatusTip(QString::fromLatin1(tool.Hint));
        action->setCheckable(true);
        action->setChecked(tool.Mode == TDesignMode::Browse);
        FToolGroup->addAction(action);
        // The lambda takes the table row by value, so each action keeps its own mode and
        // many-to-many flag.
        connect(action, &QAction::triggered, this, [this, tool] {
            // The flag is set before the mode so that entering Connect already has the right
            // relation kind.
            Canvas().SetManyToMany(tool.ManyToMany);
            Canvas().SetMode(tool.Mode);
            FCanvas->setFocus();
        });
    }
}

void TfrmDesigner::FollowMode(TDesignMode Mode) {
    const QList<QAction*> actions = FToolGroup->actions();
    // For Connect both relation rows match the mode, and the canvas's current many-to-many flag
    // picks one. Every other mode matches a single row. A mode with no row checks nothing new.
    for (size_t i = 0; i < std::size(kTools); ++i)
        if (kTools[i].Mode == Mode &&
            (Mode != TDesignMode::Connect || kTools[i].ManyToMany == Canvas().ManyToMany()))
            actions[qsizetype(i)]->setChecked(true);
    Q_EMIT changed();
}

bool TfrmDesigner::SelectToolKey(int Key) {
    for (size_t i = 0; i < std::size(kTools); ++i) {
        // The Key == 0 test keeps rows without a key from matching a zero key code.
        if (kTools[i].Key != Key || Key == 0) continue;
        // trigger runs the same handler as a click and checks the button, so a key behaves exactly
        // like pressing the tool.
        FToolGroup->actions()[qsizetype(i)]->trigger();
        return true;
    }
    return false;
}

bool TfrmDesigner::eventFilter(QObject* Watched, QEvent* Event) {
    // Letter keys choose tools while the canvas has the focus; with a modifier they are commands.
    if (Watched == FCanvas && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Auto-repeat is ignored so a held letter selects the tool once. The keypad flag alone
        // does not count as a modifier. During a drag letters are left to the canvas. Returning
        // true consumes the key; any other key goes on to the canvas.
        if (!key->isAutoRepeat() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            !Canvas().Dragging() && SelectToolKey(key->key()))
            return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// Existing tabs are reused rather than rebuilt. Example: with 3 tabs and 2 pages, the last tab is
// removed and the other two get the page names; with 1 tab and 3 pages, it is renamed and two are
// appended. The active page's tab is then selected.
void TfrmDesigner::RefreshPageTabs() {
    // The flag stays set for the whole rebuild, so the currentChanged handler does not send tab
    // changes back to the canvas as page selections.
    FRefreshingTabs = true;
    const TDesignPages& pages = *FDocument->DesignPages();
    while (FPageTabs->count() > pages.Count())
        FPageTabs->removeTab(FPageTabs->count() - 1);
    for (int i = 0; i < pages.Count(); ++i) {
        if (i < FPageTabs->count())
            FPageTabs->setTabText(i, pages.Item(i)->Name());
        else
            FPageTabs->addTab(pages.Item(i)->Name());
    }
    for (int i = 0; i < pages.Count(); ++i)
        if (pages.Item(i) == &Canvas().ActivePage()) FPageTabs->setCurrentIndex(i);
    FRefreshingTabs = false;
}

void TfrmDesigner::ShowPageList(bool Visible) {
    FPageTabs->setVisible(Visible);
}

void TfrmDesigner::ApplySettings(const TConfig& Config) {
    Canvas().SetSettings(TCanvasSettings::FromConfig(Config));
    FDocument->SetUndoDepth(Config.UndoSteps);
}

void TfrmDesigner::LoadFromFile(const QString& FileName) {
    FDocument->LoadFromFile(FileName);
    // When the document's load raises, Loaded is skipped and the exception reaches the caller.
    Loaded();
}

void TfrmDesigner::LoadFromXML(const QString& XML) {
    FDocument->LoadFromXML(XML);
    Loaded();
}

void TfrmDesigner::Loaded() {
    // Every result list from the previous content is removed and deleted, one at a time, through
    // CloseResultList.
    while (FResults->count() > 0)
        CloseResultList();
    RefreshPageTabs();
    // Loading resets the flag without a notification.
    Q_EMIT modifiedChanged(FDocument->Modified());
    Q_EMIT contentChanged(TContentChange{});
    Q_EMIT changed();
}

bool TfrmDesigner::SaveWindow(TUserPrompts& Prompts, const QString& ModelFolder) {
    // A never-saved document goes to SaveWindowAs, which asks for a name.
    if (!HasFile()) return SaveWindowAs(Prompts, ModelFolder);
    // Unmodified counts as saved, unless the file went away meanwhile.
    if (!FDocument->Modified() && QFileInfo::exists(FDocument->FileName())) return true;
    // The document calls this with the backup's name when saving in the new format would rename
    // the original file. Only a Yes answer continues.
    FDocument->ConfirmBackup = [&](const QString& Backup) {
        return Prompts.Ask(this,
                           QStringLiteral("Warning:\nModel will be saved in a new file format which is not "
                                          "compatible with previous releases of Entiva.\nThe original file "
                                          "will be renamed to \"%1\". Continue?")
                               .arg(Backup),
                           false) == TAnswer::Yes;
    };
    try {
        FDocument->SaveToFile(FDocument->FileName());
    } catch (const SilentAbort&) {
        return false;
    } catch (const EntivaError& e) {
        Prompts.ShowError(this, e.message());
        return false;
    }
    FDocument->SetModified(false);
    Q_EMIT changed();
    return true;
}

bool TfrmDesigner::SaveWindowAs(TUserPrompts& Prompts, const QString& ModelFolder) {
    const QString folder = HasFile() ? QFileInfo(FileName()).path() : ModelFolder;
    // Example: a document at "/m/shop.ntm" proposes "/m/shop". A never-saved one with an empty
    // ModelFolder proposes just the design ID.
    const QString proposed = folder.isEmpty() ? DesignID() : folder + QLatin1Char('/') + DesignID();
    const QString path =
        Prompts.SaveFileName(this, QStringLiteral("Save \"%1\" as...").arg(DesignID()), proposed);
    // An empty path is a cancelled dialog.
    if (path.isEmpty()) return false;
    try {
        FDocument->SaveToFile(path);
    } catch (const SilentAbort&) {
        return false;
    } catch (const EntivaError& e) {
        Prompts.ShowError(this, e.message());
        return false;
    }
    // The name changes only after a successful save, so a failure keeps the old one. Storing it
    // absolute makes HasFile true from now on.
    FDocument->SetFileName(QFileInfo(path).absoluteFilePath());
    FDocument->SetModified(false);
    Q_EMIT modifiedChanged(false);
    Q_EMIT changed();
    return true;
}

QString TfrmDesigner::FileName() const {
    return FDocument->FileName();
}
void TfrmDesigner::SetFileName(const QString& Value) {
    FDocument->SetFileName(Value);
}
QString TfrmDesigner::DesignID() const {
    // Example: "/m/shop.v2.ntm" gives "shop.v2", since only the last suffix is dropped.
    return QFileInfo(FileName()).completeBaseName();
}
bool TfrmDesigner::HasFile() const {
    // Whether the document was ever saved is judged only by the path's form: any relative file
    // name counts as never saved.
    return QFileInfo(FileName()).isAbsolute();
}
bool TfrmDesigner::Modified() const {
    return FDocument->Modified();
}

bool TfrmDesigner::SetSchema(const QString& SchemaId) {
    // The schema is not changed, nothing is emitted, and the document is not marked modified when
    // the document rejects the ID.
    if (!FDocument->SetSchema(SchemaId)) return false;
    FDocument->SetModified(true);
    Q_EMIT contentChanged(TContentChange{});
    Q_EMIT changed();
    return true;
}

void TfrmDesigner::AddResultList(QWidget* List, const QString& Caption) {
    // The new list becomes the current tab, and the panel is shown even if it had been hidden.
    FResults->setCurrentIndex(FResults->addTab(List, Caption));
    FResultBox->show();
}

void TfrmDesigner::CloseResultList() {
    const int index = FResults->currentIndex();
    // With no tabs the index is -1 and nothing happens.
    if (index < 0) return;
    QWidget* list = FResults->widget(index);
    FResults->removeTab(index);
    // The tab widget does not delete a removed page's widget, so the list is deleted here.
    delete list;
    // The tab to the left becomes current, or the first tab when the closed one was first.
    // Example: closing index 2 of 4 selects index 1.
    if (FResults->count() > 0) FResults->setCurrentIndex(std::max(0, index - 1));
    FResultBox->setVisible(FResults->count() > 0);
}
