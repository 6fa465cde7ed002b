// The DDL Viewer: the create script and (when there is one) the drop script of a generation, each on
// its tab in an SQL editor, with the caret position and the database system in the status bar; Save
// to File, Copy to Clipboard, Print Script and Execute SQL act on the shown tab. What the generator had
// to say (foreign keys left out, unknown macros) is listed under the scripts.
#pragma once

#include "ui/WindowPrompts.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QTabWidget;
class TSchema;
class TSqlEditor;

struct TDDLViewerTexts {
    QString CreateCaption = QStringLiteral("Create");
    QString CreateText;
    QString DropCaption = QStringLiteral("Drop");
    QString DropText;
    QStringList Warnings;
};

class TfrmDDLViewer : public QDialog {
    Q_OBJECT
public:
    // DesignID names the document (its file name without folder and extension, or its caption while
    // it was never saved); ScriptFolder is where Save starts.
    TfrmDDLViewer(const TSchema* Schema, const QString& DesignID, const TDDLViewerTexts& Texts,
                  const QString& ScriptFolder, QWidget* Parent = nullptr);

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();
    // Runs the shown script on the document's connection; without it Execute SQL is not offered.
    std::function<void(const QString& Script)> OnExecute;
    void SetExecuteHandler(std::function<void(const QString& Script)> Handler);

    QTabWidget* Tabs() const { return FTabs; }
    TSqlEditor* Editor(int Tab) const;
    QString ActiveText() const;
    QString StatusText(int Panel) const;
    // The proposed file name of the shown tab: "<DesignID>_<caption>.ddl" ("ORDERS_create.ddl").
    QString DefaultFileName() const;
    QAction* Action(const QString& Name) const;

    void SaveToFile();
    void CopyToClipboard();
    void PrintScript();
    void ExecuteSQL();

private:
    TSqlEditor* AddTab(const QString& Caption, const QString& Text);
    QAction* AddAction(const QString& Name, const QString& Text, const QKeySequence& Key,
                       void (TfrmDDLViewer::*Run)());
    void ShowCaret();

    const TSchema* FSchema;
    QString FDesignID;
    QString FScriptFolder;
    QTabWidget* FTabs;
    QLabel* FCaret;
    QLabel* FInfo;
    QListWidget* FWarnings;
};
