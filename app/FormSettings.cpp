/*
 * Keeps window placements and per-model view positions in one XML document, loaded from and saved
 * to a single file. Store and Restore write and read each window's entry, keyed by its object
 * name. StoreDock and RestoreDock add docked and visible flags to that entry. StoreView and
 * RestoreView keep a capped list of VIEW entries keyed by file path. TFormPlacement ties restoring
 * and storing to a scope through the process-wide Current instance.
 */
#include "FormSettings.h"

#include "foundation/Errors.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TFormSettings::TFormSettings(QString FileName) : FFileName(std::move(FileName)) {}

std::optional<QString> TFormSettings::Load() {
    // Resetting the flag first means a later successful load lifts the block that an earlier
    // failure put on Save.
    FUnread = false;
    if (!QFileInfo::exists(FFileName)) return std::nullopt;
    try {
        FDocument.LoadFromFile(FFileName);
        return std::nullopt;
    } catch (const EntivaError& e) {
        // The half-read document is dropped so no partial settings are used, and FUnread keeps
        // Save from overwriting the file.
        FDocument.Clear();
        FUnread = true;
        return QStringLiteral("The window settings file \"%1\" could not be read: %2\nIt is kept as it is "
                              "and not written.")
            .arg(FFileName, e.message());
    }
}

void TFormSettings::Save() {
    if (!FUnread) FDocument.SaveToFile(FFileName);
}

TXMLNode* TFormSettings::Entry(const QString& Id) const {
    return FDocument.Root()->Find(Id);
}

QRect TFormSettings::DesktopOf(const QWidget& Window) {
    // Falls back to the primary screen when the window has none, and to a fixed 1024x768 area when
    // there is no screen at all.
    QScreen* screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

QRect TFormSettings::BringOntoDesktop(QRect Bounds, const QRect& Desktop) {
    // Left is checked before right, so a window wider than the desktop ends with its right edge on
    // the desktop's right. Example: on a desktop from 0 to 1919, bounds at left 1800 and width 300
    // have right 2099, so moveRight(1919) puts left at 1620.
    if (Bounds.left() < Desktop.left()) Bounds.moveLeft(Desktop.left());
    if (Bounds.right() > Desktop.right()) Bounds.moveRight(Desktop.right());
    if (Bounds.top() < Desktop.top()) Bounds.moveTop(Desktop.top());
    if (Bounds.bottom() > Desktop.bottom()) Bounds.moveBottom(Desktop.bottom());
    return Bounds;
}

void TFormSettings::Store(const QWidget& Window) {
    // The object name is the entry's key, so an unnamed window is not stored.
    if (Window.objectName().isEmpty()) return;
    TXMLNode* entry = FDocument.Root()->AddUnique(Window.objectName());
    const Qt::WindowStates state = Window.windowState();
    // Maximised is tested first, so a state holding both flags is stored as 2.
    const int ws = state & Qt::WindowMaximized ? 2 : state & Qt::WindowMinimized ? 1 : 0;
    // The normal bounds are kept for a maximised window too: they are where it goes when restored.
    const QRect r =
        Window.isWindow() && Window.normalGeometry().isValid() ? Window.normalGeometry() : Window.geometry();
    entry->WriteString(
        QStringLiteral("BR"),
        QStringLiteral("%1;%2;%3;%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    entry->WriteInteger(QStringLiteral("WS"), ws);
}

bool TFormSettings::Restore(QWidget& Window, bool Enabled) {
    // When disabled, the window is left untouched and false is returned.
    const TXMLNode* entry = Enabled ? Entry(Window.objectName()) : nullptr;
    if (!entry) return false;
    const int ws = entry->ReadInteger(u"WS", 0);
    const QStringList br = entry->ReadString(u"BR", QString()).split(QLatin1Char(';'));
    // A BR value with the wrong field count, a non-integer part or a non-positive size, such as
    // "10;20;0;600", is ignored. The state is still applied and true is returned. "10;20;800;600"
    // is applied.
    if (br.size() == 4) {
        bool ok[4];
        const QRect r(br[0].toInt(&ok[0]), br[1].toInt(&ok[1]), br[2].toInt(&ok[2]), br[3].toInt(&ok[3]));
        if (ok[0] && ok[1] && ok[2] && ok[3] && r.width() > 0 && r.height() > 0)
            Window.setGeometry(BringOntoDesktop(r, DesktopOf(Window)));
    }
    if (ws == 2)
        Window.setWindowState(Qt::WindowMaximized);
    else
        Window.setWindowState(Qt::WindowNoState); // a minimised window comes back normal
    return true;
}

void TFormSettings::StoreView(const QString& FileName, const TModelView& View) {
    TXMLNode* views = FDocument.Root()->AddUnique(QStringLiteral("MODEL_VIEWS"));
    // Older entries for the same file are removed first, so each file keeps at most one entry, and
    // the new one is appended last.
    for (TXMLNode* v : Children(*views))
        if (v->ReadString(u"FILE", QString()) == FileName) views->DestroyNode(v);
    TXMLNode* v = views->AddChild(QStringLiteral("VIEW"));
    v->WriteString(QStringLiteral("FILE"), FileName);
    v->WriteInteger(QStringLiteral("ZI"), View.ZoomIndex);
    v->WriteInteger(QStringLiteral("X"), View.TopLeft.x());
    v->WriteInteger(QStringLiteral("Y"), View.TopLeft.y());
    // The newest are kept: the list grows by one per model ever closed.
    while (views->Count() > MaxModelViews)
        views->DestroyNode(views->Child(0));
}

std::optional<TModelView> TFormSettings::RestoreView(const QString& FileName) const {
    const TXMLNode* views = FDocument.Root()->Find(u"MODEL_VIEWS");
    if (!views) return std::nullopt;
    // The first entry with a matching FILE wins. A missing ZI reads as -1, meaning no zoom step.
    for (const TXMLNode* v : Children(*views))
        if (v->ReadString(u"FILE", QString()) == FileName)
            return TModelView{v->ReadInteger(u"ZI", -1),
                              QPoint(v->ReadInteger(u"X", 0), v->ReadInteger(u"Y", 0))};
    return std::nullopt;
}

QList<TXMLNode*> TFormSettings::Children(const TXMLNode& Node) {
    QList<TXMLNode*> result;
    // Attribute nodes are skipped. StoreView destroys nodes while looping over the result, which
    // is a separate list of pointers.
    for (const auto& child : Node)
        if (!child->Attribute()) result << child.get();
    return result;
}

void TFormSettings::StoreDock(const QDockWidget& Dock) {
    // Store writes BR and WS first, and AddUnique then returns that same entry, so the dock flags
    // sit beside them.
    Store(Dock);
    TXMLNode* entry = FDocument.Root()->AddUnique(Dock.objectName());
    entry->WriteBoolean(QStringLiteral("DOCKED"), !Dock.isFloating());
    entry->WriteBoolean(QStringLiteral("VISIBLE"), Dock.isVisible());
}

void TFormSettings::RestoreDock(QDockWidget& Dock) {
    const TXMLNode* entry = Entry(Dock.objectName());
    if (!entry) return;
    const bool docked = entry->ReadBoolean(u"DOCKED", true);
    // Floating is set before Restore, so stored bounds apply only to a floating dock. Restore is
    // passed true, ignoring Enabled.
    Dock.setFloating(!docked);
    if (!docked) Restore(Dock, true);
    Dock.setVisible(entry->ReadBoolean(u"VISIBLE", true));
}

TFormPlacement::TFormPlacement(QWidget& Window) : FWindow(Window) {
    // Restoring honours the Enabled setting.
    if (TFormSettings* settings = TFormSettings::Current()) settings->Restore(FWindow, settings->Enabled);
}

TFormPlacement::~TFormPlacement() {
    // Storing happens even when Enabled is false, so positions keep being recorded.
    if (TFormSettings* settings = TFormSettings::Current()) settings->Store(FWindow);
}
