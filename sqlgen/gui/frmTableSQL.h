// The Table SQL window: the SELECT, INSERT, UPDATE and DELETE statements of one table on four tabs,
// names quoted as the generation options say; Save to File, Copy to Clipboard and Execute SQL act on
// the shown tab; Escape closes.
#pragma once

#include "foundation/UnitConfig.h"
#include "ui/WindowPrompts.h"

#include <QDialog>
#include <functional>

class QTabWidget;
class TDbDesigner;
class TDbTable;
class TSqlEditor;

class TfrmTableSQL : public QDialog {
    Q_OBJECT
public:
    TfrmTableSQL(TDbDesigner& Document, const TDbTable& Table, const TGenerateDatabaseConfig& Options,
                 const QString& ScriptFolder, QWidget* Parent = nullptr);

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();
    // Without a handler Execute SQL is not offered.
    void SetExecuteHandler(std::function<void(const QString& Script)> Handler);

    QTabWidget* Tabs() const { return FTabs; }
    QString ActiveText() const;
    QString DefaultFileName() const; // "<table>_<tab>.sql"
    QAction* Action(const QString& Name) const;

    void SaveToFile();
    void CopyToClipboard();
    void ExecuteSQL();

private:
    QString FTableName;
    QString FScriptFolder;
    QTabWidget* FTabs;
    std::function<void(const QString& Script)> FOnExecute;
};
