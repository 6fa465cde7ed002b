// The Version Control window of a saved model: the versions of its archive (X.nta beside X.ntm) with
// Archive Version, Version Properties (a double click), Delete, Compare (the compare window against the
// version) and Restore (one undo step). Every change is written to the archive at once and marks the
// document modified. An archive of another database system is shown as such and never written.
#pragma once

#include "exchange/Archive.h"
#include "ui/WindowPrompts.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TDesignerCanvas;
class TfrmCompareDiagram;
class TSchemaRegistry;

// "Version Properties": the label (required) and description of one version.
class TfrmVersionEditor : public QDialog {
    Q_OBJECT
public:
    TfrmVersionEditor(TArchive& Entry, QWidget* Parent = nullptr);
    QLineEdit* LabelEdit() const { return edtLabel; }
    QPlainTextEdit* DescriptionEdit() const { return memDescription; }
    QString Message() const;
    void accept() override;

private:
    TArchive& FEntry;
    QLineEdit* edtLabel;
    QPlainTextEdit* memDescription;
    QLabel* lblMessage;
};

class TfrmVersionControl : public QDialog {
    Q_OBJECT
public:
    TfrmVersionControl(TDbDesigner& Document, TDesignerCanvas& Canvas, const TSchemaRegistry& Registry,
                       const QString& DesignID, const QString& ScriptFolder, QWidget* Parent = nullptr);
    ~TfrmVersionControl() override;

    // Reads the archive beside the document's file; false (with the message shown) when it cannot be
    // read, and the window is then not to be shown.
    bool Load();

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();
    // Edits a version's label and description; true on OK. The Version Properties dialog by default.
    std::function<bool(TArchive& Entry)> EditVersion;
    // Shows the compare window against a version (modal by default).
    std::function<void(TfrmCompareDiagram& Window)> ShowCompare;

    QTreeWidget* VersionList() const { return lvVersions; }
    QLabel* Notice() const { return lblNotice; }
    const TArchiveList& Archive() const { return FArchiveList; }
    QString ArchiveFile() const { return FArchiveName; }
    void ArchiveVersion();
    void EditSelected();
    void DeleteSelected();
    void CompareSelected();
    void RestoreSelected();

private:
    void FillList(const TArchive* Select);
    TArchive* Selected() const;
    bool Save();
    void UpdateButtons();

    TDbDesigner& FDesigner;
    TDesignerCanvas& FCanvas;
    const TSchemaRegistry& FRegistry;
    QString FDesignID;
    QString FScriptFolder;
    QString FArchiveName;
    TArchiveList FArchiveList;
    QTreeWidget* lvVersions;
    QLabel* lblNotice;
    QPushButton* btnArchive;
    QPushButton* btnDelete;
    QPushButton* btnCompare;
    QPushButton* btnRestore;
};
