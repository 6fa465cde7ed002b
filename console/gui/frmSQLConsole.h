// The SQL console: a modal window over an open connection with any number of query tabs, the schema
// tree and the history beside them, and the File, Edit, Execute and Tools menus. It keeps its own
// settings and history in the configuration folder; it never closes the connection. Every tab runs on
// the connection's session, one run after another.
#pragma once

#include "console/SCConfig.h"
#include "console/SqlHistory.h"
#include "ui/WindowPrompts.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;
class TDbSession;
class TSCfrmBrowser;
class TSCfrmHistory;
class TSCfrmQuery;
class TSchema;
class TSqlTransaction;

class TSCfrmMain : public QDialog {
    Q_OBJECT
public:
    // ConfigFolder holds the settings file and the history; ScriptFolder is where file dialogs start.
    TSCfrmMain(const QString& Caption, TDbSession& Session, const TSchema* Schema,
               const QString& ConfigFolder, const QString& ScriptFolder, QWidget* Parent = nullptr);
    ~TSCfrmMain() override; // writes the settings and the history

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();

    // Tabs. NewQuery opens an empty one and makes it current.
    TSCfrmQuery* NewQuery();
    TSCfrmQuery* CurrentQuery() const;
    QList<TSCfrmQuery*> Queries() const;
    void SetCurrentQuery(TSCfrmQuery* Query);
    TSCfrmQuery* OpenFile(const QString& FileName); // none when it could not be read (shown)
    // Save (As when the tab has no file, or always with As); false when cancelled or failed (shown).
    bool SaveQuery(TSCfrmQuery* Query, bool As);
    bool SaveAll();
    bool CloseQuery(TSCfrmQuery* Query);
    bool CloseAll();

    // Runs the current tab (F9 in batches, Ctrl+F9 whole); the text joins the history first.
    void RunQuery(bool BatchMode);
    // A new tab with Text, run at once with its own terminator, stopping at its first failure.
    TSCfrmQuery* RunScript(const QString& Text, const QString& Terminator);
    void CancelQuery();

    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    TSqlTransaction& Transaction() const { return *FTransaction; }

    void OptionsClick();
    QAction* Action(const QString& Name) const { return FActions.value(Name); }
    QString StatusText(int Panel) const; // 0 caret, 1 transaction, 2 terminator, 3 file
    TSCfrmBrowser* SchemaTree() const { return FBrowser; }
    TSCfrmHistory* HistoryPanel() const { return FHistoryPanel; }
    TSqlHistory& History() { return FHistory; }
    TSCConfig& Config() { return FConfig; }

    // Closing asks about modified tabs and an open transaction; it stays open when the user cancels.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateActions();
    void CreateMenus(QVBoxLayout* Layout);
    QAction* AddAction(const QString& Name, const QString& Text, const QKeySequence& Key,
                       std::function<void()> Run);
    void Guarded(const std::function<void()>& Work);
    void RefreshState();
    void RefreshTab(TSCfrmQuery* Query);
    void RefreshRecent();
    void FillRecentMenu();
    void AddRecent(const QString& FileName);
    void PrintResult();
    void GeneratedText(const QString& Text);
    bool ResolveTransaction();

    TDbSession& FSession;
    const TSchema* FSchema;
    TSCConfig FConfig;
    TSqlHistory FHistory;
    std::unique_ptr<TSqlTransaction> FTransaction;
    QHash<QString, QAction*> FActions;
    QMenu* FRecentMenu = nullptr;
    TSCfrmBrowser* FBrowser;
    TSCfrmHistory* FHistoryPanel;
    QStackedWidget* FWork;
    QWidget* FRecentPanel;
    QVBoxLayout* FRecentLinks;
    QTabWidget* FTabs;
    std::array<QLabel*, 4> FStatus{};
};
