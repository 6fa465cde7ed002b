// The window settings file "Forms.wfx": per window identifier (the window's object name) its normal
// bounds (BR, kept also for a maximised window) and state (WS: 0 normal, 1 minimised, 2 maximised); tool
// windows add DOCKED and VISIBLE. Restored bounds are brought back onto the desktop. The program owns
// one, loaded at start and saved at the end; windows reach it through Current(). MODEL_VIEWS keeps the
// zoom step and scroll position a model file was last shown at.
#pragma once

#include "foundation/XML.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QDockWidget;
class QWidget;

// Where a model was looked at: the zoom step (-1 none) and the page point at the top left.
struct TModelView {
    int ZoomIndex = -1;
    QPoint TopLeft;
};

class TFormSettings {
public:
    explicit TFormSettings(QString FileName);

    // A missing file leaves the settings empty. So does one that cannot be read, and then the message
    // saying so is returned and Save leaves the file alone (it is kept for its owner to mend).
    std::optional<QString> Load();
    // Raises EntivaError when the file cannot be written.
    void Save();
    void Clear() { FDocument.Clear(); }

    void Store(const QWidget& Window);
    // Gives the window its stored bounds and state when Enabled and stored; false otherwise.
    bool Restore(QWidget& Window, bool Enabled);
    void StoreDock(const QDockWidget& Dock);
    // Tool windows are restored whether or not window settings are enabled.
    void RestoreDock(QDockWidget& Dock);

    // The view of a model file, by its full path.
    void StoreView(const QString& FileName, const TModelView& View);
    std::optional<TModelView> RestoreView(const QString& FileName) const;
    static constexpr int MaxModelViews = 30;

    // Bounds moved onto Desktop: each edge outside it moves the window back, keeping its size.
    static QRect BringOntoDesktop(QRect Bounds, const QRect& Desktop);

    // The configuration's SaveFormSettings: whether ordinary windows take their stored positions.
    bool Enabled = true;

    static TFormSettings* Current() { return FCurrent; }
    static void SetCurrent(TFormSettings* Value) { FCurrent = Value; }

private:
    TXMLNode* Entry(const QString& Id) const;
    static QRect DesktopOf(const QWidget& Window);
    static QList<TXMLNode*> Children(const TXMLNode& Node);

    QString FFileName;
    bool FUnread = false; // the file exists but could not be read
    TXMLDocument FDocument{QStringLiteral("SETTINGS")};
    static inline TFormSettings* FCurrent = nullptr;
};

// A dialog's stored position while it is shown: restored on construction, stored when it goes.
class TFormPlacement {
public:
    explicit TFormPlacement(QWidget& Window);
    ~TFormPlacement();
    TFormPlacement(const TFormPlacement&) = delete;
    TFormPlacement& operator=(const TFormPlacement&) = delete;

private:
    QWidget& FWindow;
};
