// One query tab of the SQL console: the SQL editor, four bookmarks, the pages "Messages" and one per
// result set, and a status strip (state, time, outcome). Runs go through the tab's own run engine on
// the console's connection; while one runs the editor is read-only and Cancel stops it. The tab knows
// its file: its name is the file name, or "New Query..." without one.
#pragma once

#include "console/SqlExecute.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TSCConfig;
class TSCfrmResultset;
class TSchema;
class TSqlEditor;

class TSCfrmQuery : public QWidget {
    Q_OBJECT
public:
    TSCfrmQuery(TDbSession& Session, const TSCConfig& Config, const TSchema* Schema,
                QWidget* Parent = nullptr);
    ~TSCfrmQuery() override; // stops a run and waits for it

    TSqlEditor& Editor() const { return *FEditor; }
    QString Text() const;
    void SetText(const QString& Text);

    // Batch: the text cut at the terminator of the settings (comments left out when they say so);
    // otherwise the whole text as one statement. Raises EntivaError "No statement to execute." when
    // there is none (the tab is idle again by then).
    void ExecuteQuery(bool BatchMode);
    // A script with its own terminator, stopping at its first failure (the DDL viewer's Execute).
    void ExecuteScript(const QString& Terminator);
    void Cancel();
    bool Executing() const { return FExecuting; }
    int Errors() const { return FErrors; }

    // Files.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& FileName);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    QString Caption() const; // "*" before the name while modified
    // Raises EntivaError when the file cannot be read or written.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName);

    // The pages below the editor: "Messages" first, then one per result set.
    QTabWidget* Pages() const { return FPages; }
    QString Messages() const;
    QList<TSCfrmResultset*> ResultPages() const;
    QString StatusText(int Panel) const; // 0 state, 1 time, 2 outcome

    // Bookmarks 0 to 3: an empty slot keeps the editor's text, a filled one gives it back and empties.
    void BookmarkClick(int Slot);
    QString Bookmark(int Slot) const { return FBookmarks[size_t(Slot)]; }

    void ClearQuery();

Q_SIGNALS:
    void modifiedChanged();
    void fileNameChanged();
    void caretMoved(int Line, int Column);
    void executingChanged(bool Executing);

private:
    void Start(const QStringList& Statements, const TRunOptions& Options);
    void ClearResults();
    void StatementFinished(const TStatementOutcome& Outcome);
    void AddResultPage(int Index, std::shared_ptr<class TResultStore> Store);
    void RunFinished(const TRunSummary& Summary);
    void SetExecuting(bool Value);
    void Log(const QString& Text);
    void RefreshBookmarks();

    TDbSession& FSession;
    const TSCConfig& FConfig;
    std::unique_ptr<TSqlExecutor> FExecutor;
    TSqlEditor* FEditor;
    QTabWidget* FPages;
    QPlainTextEdit* FMessages;
    std::array<QLabel*, 3> FStatus{};
    std::array<QToolButton*, 4> FBookmarkButtons{};
    std::array<QString, 4> FBookmarks;
    QString FFileName;
    bool FModified = false;
    bool FExecuting = false;
    int FErrors = 0;
    qint64 FStarted = 0;
};
