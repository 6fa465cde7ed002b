// The document window: one open model document with its canvas, its page tabs, the tool buttons and
// the result panel. It owns the document; the main window owns the document windows, one per tab, and
// reacts to their signals.
#pragma once

#include "diagram/DesignerCanvas.h"
#include "diagram/DesignerControl.h"

#include <QWidget>
#include <memory>

class CanvasWidget;
class QActionGroup;
class QTabBar;
class QTabWidget;
class QToolBar;
class TConfig;
class TLiveSession;
class TDbDesigner;
class TDesignObject;
class TSchemaRegistry;
class TSessionRegistry;
class TTextMeasurer;
class TUserPrompts;

class TfrmDesigner : public QWidget {
    Q_OBJECT
public:
    // Sessions is the program's registry of live sessions, where the document's connection is kept.
    TfrmDesigner(const TSchemaRegistry& Registry, const TTextMeasurer& Measurer, TConfig& Config,
                 TSessionRegistry& Sessions, QWidget* Parent = nullptr);
    ~TfrmDesigner() override;

    TDbDesigner& Document() const { return *FDocument; }
    TDesignerCanvas& Canvas() const;
    CanvasWidget& CanvasWindow() const { return *FCanvas; }

    // --- files
    // Replaces the document with the file's content; raises and leaves the document as it was on failure.
    void LoadFromFile(const QString& FileName);
    // A document's text, as a load of a file would bring it (Translate / Duplicate).
    void LoadFromXML(const QString& XML);
    // Saves under the present name, or asks for one when the document was never saved. An unmodified
    // document whose file is there counts as saved. A failure is shown (a cancel is not) and yields false.
    // A never-saved document is proposed in ModelFolder.
    bool SaveWindow(TUserPrompts& Prompts, const QString& ModelFolder = QString());
    bool SaveWindowAs(TUserPrompts& Prompts, const QString& ModelFolder = QString());
    QString FileName() const;
    void SetFileName(const QString& Value);
    // The file name without folder and extension: the tab's caption.
    QString DesignID() const;
    // Whether the document was ever saved (its file name has a folder).
    bool HasFile() const;
    // Makes the schema the document's and marks it modified; false when it is not loaded.
    bool SetSchema(const QString& SchemaId);
    bool Modified() const;

    // The live database session of this document, kept in Sessions(); none while not connected.
    TLiveSession* Connection() const;
    // Makes Session (one of Sessions()) the document's and closes the one it had; none disconnects.
    // The document's session is closed with the window.
    void SetConnection(TLiveSession* Session);
    bool Connected() const { return Connection() != nullptr; }
    TSessionRegistry& Sessions() const { return FSessions; }
    // The connection's name, or "Not connected...".
    QString Provider() const;

    // Applies the configuration's canvas settings (after the Options dialog).
    void ApplySettings(const TConfig& Config);
    // The tool of a letter key (T table, V view, ...); false when the key is no tool's.
    bool SelectToolKey(int Key);
    void ShowPageList(bool Visible);

    // The result panel: search and validation lists are added as its tabs.
    void AddResultList(QWidget* List, const QString& Caption);
    void CloseResultList();
    QTabWidget& ResultPanel() const { return *FResults; }
    QTabBar& PageTabs() const { return *FPageTabs; }

Q_SIGNALS:
    void modifiedChanged(bool Modified);
    // Content, page, tool or connection changed: the commands' states may differ now.
    void changed();
    // The document's content or the page shown changed (before changed): what views of the content redo.
    void contentChanged(const TContentChange& Change);
    void selectionChanged();
    void zoomChanged(int ZoomIndex);
    void contextMenuRequested(TDesignObject* Object, QPoint GlobalPos);
    // A double click or Enter on an object: its editor is asked for.
    void editRequested(TDesignObject* Object);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Loaded();
    void CreateToolButtons();
    void RefreshPageTabs();
    void FollowMode(TDesignMode Mode);

    std::unique_ptr<TDbDesigner> FDocument;
    TSessionRegistry& FSessions;
    int FSessionKey = 0; // the document's session in FSessions; 0 while not connected
    CanvasWidget* FCanvas = nullptr;
    QToolBar* FTools = nullptr;
    QActionGroup* FToolGroup = nullptr;
    QTabBar* FPageTabs = nullptr;
    QWidget* FResultBox = nullptr;
    QTabWidget* FResults = nullptr;
    bool FRefreshingTabs = false;
};
