// The life of documents in the main window: new, open and reload, save, close, the recent list and the
// desktop list. Every path that could lose changes asks first; a failure says why and leaves the
// open documents as they were.
#include "FormSettings.h"
#include "OpenRequest.h"
#include "UserPrompts.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "foundation/UnitConfig.h"
#include "ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One path for comparing and listing: absolute, cleaned, and with symbolic links resolved when the
// file exists. Paths are compared exactly: file names differing in case are different files here.
QString NormalPath(const QString& FileName) {
    // canonicalFilePath is empty for a file that does not exist, so such a path falls back to the
    // cleaned absolute path: a missing "models/../a.ntm" becomes a.ntm in the working folder.
    const QFileInfo info(FileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The path shortened to at most Max characters for a menu: leading folders give way to ".../", the
// root and the file name stay.
QString ShortPath(const QString& Path, int Max) {
    // Splits on '/' only and drops folders from the front until the text fits; with Max 20,
    // "/home/u/projects/db/model.ntm" (29 characters) becomes "/.../db/model.ntm" (17). When only
    // the file name is left, that result is returned even if it is still longer than Max.
    if (Path.size() <= Max) return Path;
    QStringList parts = Path.split(QLatin1Char('/'));
    const QString root = parts.isEmpty() ? QString() : parts.takeFirst();
    while (parts.size() > 1) {
        parts.removeFirst();
        const QString s = root + QStringLiteral("/.../") + parts.join(QLatin1Char('/'));
        if (s.size() <= Max) return s;
    }
    return root + QStringLiteral("/.../") + parts.join(QLatin1Char('/'));
}

// Busy cursor and the status bar's last panel for the time of a load.
class TBusy {
public:
    // Events other than user input are processed so the cursor and text appear before the load
    // blocks; the destructor restores only the cursor, and the status text stays until the caller
    // refreshes the status bar.
    explicit TBusy(QLabel* Status) : FStatus(Status) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (FStatus) FStatus->setText(QStringLiteral("One moment please..."));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~TBusy() { QApplication::restoreOverrideCursor(); }

private:
    QLabel* FStatus;
};

} // namespace

// The counter only grows, so object names stay unique for the run even after closes. The designer
// is not yet in a tab: the caller adds it with AddDesignerTab or deletes it. Its tab is refreshed
// on every change of its modified state, and the commands and status bar only while it is the
// current document.
TfrmDesigner* TfrmMain::CreateDesigner() {
    ++FDesignerId;
    auto* designer = new TfrmDesigner(FRegistry, FMeasurer, FConfig, *FSessions);
    designer->setObjectName(QStringLiteral("DESIGNER%1").arg(FDesignerId));
    designer->Canvas().SetStyles(FStyles.get());
    connect(designer, &TfrmDesigner::modifiedChanged, this, [this, designer] {
        RefreshTab(designer);
        if (designer == CurrentDesigner()) RefreshStatusBar();
    });
    connect(designer, &TfrmDesigner::changed, this, [this, designer] {
        if (designer == CurrentDesigner()) RefreshCommands();
    });
    connect(designer, &TfrmDesigner::selectionChanged, this, [this, designer] {
        if (designer == CurrentDesigner()) RefreshCommands();
    });
    connect(designer, &TfrmDesigner::zoomChanged, this, [this, designer] {
        if (designer == CurrentDesigner()) RefreshCommands();
    });
    connect(designer, &TfrmDesigner::contextMenuRequested, this, &TfrmMain::ShowContextMenu);
    connect(designer, &TfrmDesigner::editRequested, this,
            [this](TDesignObject* Object) { EditObject(Object); });
    return designer;
}

// The new tab becomes current and TabChanged runs directly after, so the main window's state
// follows the new document.
void TfrmMain::AddDesignerTab(TfrmDesigner* Designer) {
    const int index = FTabs->addTab(Designer, Designer->DesignID());
    FTabs->setTabToolTip(index, Designer->FileName());
    RefreshTab(Designer);
    FTabs->setCurrentIndex(index);
    TabChanged();
}

// Stores the zoom and scroll position under the normalized path for OpenFile to restore, then
// deletes the window without asking; callers that may lose changes ask before this.
void TfrmMain::RemoveDesigner(TfrmDesigner* Designer) {
    if (FFormSettings && Designer->HasFile())
        FFormSettings->StoreView(NormalPath(Designer->FileName()),
                                 {Designer->Canvas().ZoomIndex(), Designer->Canvas().ScrollPosition()});
    FTabs->removeTab(FTabs->indexOf(Designer));
    if (FBound == Designer) FBound = nullptr;
    delete Designer;
    TabChanged();
}

// Both sides are normalized, and documents without a file never match.
TfrmDesigner* TfrmMain::FindDesigner(const QString& FileName) const {
    const QString path = NormalPath(FileName);
    for (TfrmDesigner* d : Designers())
        if (d->HasFile() && NormalPath(d->FileName()) == path) return d;
    return nullptr;
}

TfrmDesigner* TfrmMain::AddNewDocument(const QString& Schema, const QString& ModelXML) {
    TfrmDesigner* designer = CreateDesigner();
    designer->SetFileName(NextNewModelName());
    designer->SetSchema(Schema);
    designer->LoadFromXML(ModelXML);
    // Marked modified so that closing it asks whether to save.
    designer->Document().SetModified(true);
    AddDesignerTab(designer);
    return designer;
}

// The lowest number whose name is not the file name of an open document, compared without case:
// with New Model 1 and 3 open it gives New Model 2. Files on disk are not checked.
QString TfrmMain::NextNewModelName() const {
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("New Model %1.ntm").arg(n);
        bool used = false;
        for (const TfrmDesigner* d : Designers())
            used = used || QFileInfo(d->FileName()).fileName().compare(name, Qt::CaseInsensitive) == 0;
        if (!used) return name;
    }
}

TfrmDesigner* TfrmMain::NewDocument() {
    QString schema = FConfig.DefaultDBMS;
    if (schema.isEmpty()) {
        const std::optional<QString> chosen = FPrompts.ChooseSchema(this, QStringLiteral("New Model"), {});
        if (!chosen) return nullptr;
        schema = *chosen;
    }
    TfrmDesigner* designer = CreateDesigner();
    designer->SetFileName(NextNewModelName());
    // The designer never entered a tab, so it is deleted here directly when the schema cannot be
    // set.
    if (!designer->SetSchema(schema)) {
        delete designer;
        FPrompts.ShowError(this, QStringLiteral("The database schema \"%1\" is not loaded.").arg(schema));
        return nullptr;
    }
    AddDesignerTab(designer);
    return designer;
}

TfrmDesigner* TfrmMain::OpenFile(const QString& FileName) {
    const QString path = NormalPath(FileName);
    TfrmDesigner* existing = FindDesigner(path);
    // A reload of an open file needs a plain Yes; the question offers no Cancel.
    if (existing &&
        FPrompts.Ask(this, QStringLiteral("Model already exists, reload and discard any changes?"), false) !=
            TAnswer::Yes)
        return nullptr;

    // A reload goes into the open document, whose load replaces its content only when the whole file
    // was read; a new document is shown only once it has loaded.
    std::unique_ptr<TfrmDesigner> created(existing ? nullptr : CreateDesigner());
    // created owns a new designer until it is shown, so any failure below deletes it when the
    // function returns.
    TfrmDesigner* target = existing ? existing : created.get();
    try {
        TBusy busy(FStatus[4]);
        target->LoadFromFile(path);
    } catch (const EntivaError& e) {
        RefreshStatusBar();
        FPrompts.ShowError(this, e.message());
        return nullptr;
    } catch (const std::exception& e) {
        RefreshStatusBar();
        FPrompts.ShowError(this, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what())));
        return nullptr;
    }
    // An open file leaves the recent list; CloseDesigner adds it back.
    FConfig.RemoveRecent(path);
    RefreshRecent();
    // A stored view is applied only with a zoom index of zero or more.
    if (const std::optional<TModelView> view =
            FFormSettings ? FFormSettings->RestoreView(path) : std::nullopt;
        view && view->ZoomIndex >= 0)
        target->Canvas().ShowView(view->ZoomIndex, view->TopLeft);
    if (created)
        AddDesignerTab(created.release());
    else {
        RefreshTab(target);
        ActivateDesigner(target);
    }
    // The warnings of a load that succeeded go to a result tab of their own.
    const QStringList warnings = target->Document().LoadWarnings();
    if (!warnings.isEmpty()) {
        auto* list = new QListWidget;
        list->setAccessibleName(QStringLiteral("Load warnings"));
        list->addItems(warnings);
        target->AddResultList(list, QStringLiteral("Load warnings"));
    }
    RefreshCommands();
    return target;
}

// Each file is opened on its own: a failure is shown and the next file still opens.
void TfrmMain::OpenFiles(const QStringList& FileNames) {
    for (const QString& f : FileNames)
        OpenFile(f);
}

TfrmDesigner* TfrmMain::OpenExample(const QString& Example) {
    const QString folder = FConfig.GetModelPath();
    const QString copy = folder + QLatin1Char('/') + QFileInfo(Example).fileName();
    // The copy is made only when it does not exist yet, so a copy the user edited is reused and
    // never overwritten.
    if (!QFileInfo::exists(copy) && !(QDir().mkpath(folder) && QFile::copy(Example, copy))) {
        FPrompts.ShowError(this, QStringLiteral("The example could not be copied to \"%1\".").arg(copy));
        return nullptr;
    }
    // A copy keeps the example's read-only mark when the example is installed read-only.
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
    return OpenFile(copy);
}

void TfrmMain::FileOpenClick() {
    const QString fileName = FPrompts.OpenFileName(this, FConfig.GetModelPath());
    if (!fileName.isEmpty()) OpenFile(fileName);
}

// The tab and commands are refreshed whatever SaveWindow answers.
bool TfrmMain::SaveDesigner(TfrmDesigner* Designer) {
    if (!Designer) return false;
    const bool saved = Designer->SaveWindow(FPrompts, FConfig.GetModelPath());
    RefreshTab(Designer);
    RefreshCommands();
    return saved;
}

bool TfrmMain::SaveDesignerAs(TfrmDesigner* Designer) {
    if (!Designer) return false;
    const bool saved = Designer->SaveWindowAs(FPrompts, FConfig.GetModelPath());
    RefreshTab(Designer);
    RefreshCommands();
    return saved;
}

bool TfrmMain::SaveAll() {
    // Every document is passed to SaveDesigner in tab order; the first failure stops the loop, and
    // the documents saved before it stay saved.
    for (TfrmDesigner* d : Designers())
        if (!SaveDesigner(d)) return false;
    return true;
}

bool TfrmMain::CloseDesigner(TfrmDesigner* Designer) {
    if (!Designer) return false;
    if (Designer->Modified()) {
        // Made current first so the question is asked over the document it concerns.
        ActivateDesigner(Designer);
        switch (FPrompts.Ask(this, SaveChangesQuestion({Designer->DesignID()}), true)) {
        case TAnswer::Cancel:
            return false;
        case TAnswer::Yes:
            if (!SaveDesigner(Designer)) return false;
            break;
        case TAnswer::No:
            break;
        }
    }
    if (Designer->HasFile()) FConfig.AddRecent(NormalPath(Designer->FileName()));
    RemoveDesigner(Designer);
    RefreshRecent();
    return true;
}

// One question covers all modified documents. On Yes every document is saved in order, and a
// failed save stops the loop with none of them closed. The documents are then removed from the
// last tab to the first.
bool TfrmMain::CloseAll() {
    const QList<TfrmDesigner*> designers = Designers();
    QStringList modified;
    for (const TfrmDesigner* d : designers)
        if (d->Modified()) modified << d->DesignID();
    if (!modified.isEmpty()) {
        switch (FPrompts.Ask(this, SaveChangesQuestion(modified), true)) {
        case TAnswer::Cancel:
            return false;
        case TAnswer::Yes:
            for (TfrmDesigner* d : designers)
                if (!SaveDesigner(d)) return false;
            break;
        case TAnswer::No:
            break;
        }
    }
    for (auto it = designers.rbegin(); it != designers.rend(); ++it) {
        if ((*it)->HasFile()) FConfig.AddRecent(NormalPath((*it)->FileName()));
        RemoveDesigner(*it);
    }
    RefreshRecent();
    return true;
}

void TfrmMain::ReloadDesktop() {
    // Missing files are skipped without a word; one that exists but fails to load still shows its
    // error through OpenFile. Painting is off while loading, and the first tab is made current at
    // the end.
    if (!FConfig.ReloadDesktop) return;
    setUpdatesEnabled(false);
    for (const QString& f : FConfig.DesktopFiles)
        if (QFileInfo::exists(f)) OpenFile(f);
    setUpdatesEnabled(true);
    if (FTabs->count() > 0) ActivateDesigner(Designers().constFirst());
}

void TfrmMain::StoreDesktop() {
    // Only documents with a file are kept, in tab order; unsaved new models are left out.
    FConfig.DesktopFiles.clear();
    for (const TfrmDesigner* d : Designers())
        if (d->HasFile()) FConfig.DesktopFiles << d->FileName();
}

void TfrmMain::ExecuteMacro(const QString& Request) {
    // A missing file is said in a notice, once however many requests name it: a box that waited
    // for an answer per request would let a flood of them stack up.
    QStringList missing;
    for (const QString& f : ParseOpenRequest(Request)) {
        if (QFileInfo::exists(f))
            OpenFile(f);
        else
            missing << f;
    }
    // The clock starts at the first request, and FMissingReports gets its elapsed milliseconds
    // along with the missing names to tell which of them are fresh.
    if (!FRequestClock.isValid()) FRequestClock.start();
    if (const QStringList fresh = FMissingReports.Fresh(missing, FRequestClock.elapsed()); !fresh.isEmpty())
        FPrompts.Notify(this, MissingFilesMessage(fresh));
    // The window comes forward even when nothing was opened.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void TfrmMain::RefreshRecent() {
    const QStringList recent = FConfig.RecentFiles();
    // The menu has a fixed number of recent entries: slots past the list's end are hidden, and a
    // listed file that no longer exists is shown disabled. The text "&1 ..." gives each entry its
    // number as its key.
    for (int i = 0; i < FRecentActions.size(); ++i) {
        QAction* action = FRecentActions[i];
        const QString path = i < recent.size() ? recent[i] : QString();
        action->setVisible(!path.isEmpty());
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(ShortPath(path, 60)));
        action->setData(path);
        action->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
    }
    if (FRecentSeparator) FRecentSeparator->setVisible(!recent.isEmpty());

    // The start page lists the same files as links.
    FNoRecent->setVisible(recent.isEmpty());
    // The links of the last refresh are removed, widget and layout item both, before the list is
    // built again; the start page shows every recent file, not only as many as the menu holds.
    while (QLayoutItem* item = FRecentLinks->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& path : recent) {
        auto* link =
            new QCommandLinkButton(QFileInfo(path).completeBaseName(), path, FNoRecent->parentWidget());
        link->setIcon(ThemeIcon(QStringLiteral("document-open")));
        link->setAccessibleName(QStringLiteral("Open %1").arg(QFileInfo(path).fileName()));
        link->setEnabled(QFileInfo::exists(path));
        // path is captured by value, so each link opens its own file after the loop's variable is
        // gone.
        connect(link, &QCommandLinkButton::clicked, this, [this, path] { OpenFile(path); });
        FRecentLinks->addWidget(link);
    }
}
