// The compare window: the comparison of the open model (current) with a second model (a database read
// into a model, or an archived revision) as rows, the differences as a list to tick, the two texts of the
// selected row side by side. "Alter Script" shows the script of the ticked items in the DDL Viewer;
// "Update Model" (database comparisons only) applies them to the model as one undo step. The window
// owns what it compares against, so the second model goes when the window goes.
#pragma once

#include "ui/WindowPrompts.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QHeaderView;
class TCompareObject;
class TCompareObjectList;
class TDatabaseComparison;
class TDbDesigner;
class TDesignerCanvas;
class TfrmDDLViewer;
class TTextCompare;

class TfrmCompareDiagram : public QDialog {
    Q_OBJECT
public:
    // Source and Canvas: the open model and its canvas (Update Model places new objects there).
    // DesignID and ScriptFolder name the document and the folder for the DDL Viewer's Save.
    TfrmCompareDiagram(TDbDesigner& Source, TDesignerCanvas& Canvas, const QString& DesignID,
                       const QString& ScriptFolder, QWidget* Parent = nullptr);
    ~TfrmCompareDiagram() override;

    // A comparison with the database ("Revision: Database"); Update Model is offered.
    void ExecuteDatabase(std::unique_ptr<TDatabaseComparison> Comparison);
    // A comparison with an archived revision; domains are compared, Update Model is not offered.
    void ExecuteRevision(std::unique_ptr<TDbDesigner> Revision, const QString& DestName);

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();
    // Answers "Update model?"; an OK/Cancel box unless the caller sets another.
    std::function<bool(const QString& Question)> FConfirm;
    // After Update Model the database comparison is built again from the model's own texts; this
    // puts the model's server form in their place again (on a worker thread, with progress).
    std::function<void(TDatabaseComparison& Comparison)> RefineComparison;
    // Runs the alter script on the database; without it the DDL Viewer offers no Execute SQL.
    std::function<void(const QString& Script)> OnExecuteSQL;
    std::function<void(TfrmDDLViewer& Viewer)> ShowViewer;

    // The parts and commands, also for tests.
    QTreeWidget* CompareList() const { return lvCompare; }
    QListWidget* DifferenceList() const { return lstDifferences; }
    TTextCompare* TextView() const { return FTextView; }
    QHeaderView* TextHeader() const { return FTextHeader; }
    QString HeaderText() const;
    QPushButton* UpdateModelButton() const { return btnUpdateModel; }
    TCompareObjectList& List() const;
    // The database comparison shown; none for a revision.
    TDatabaseComparison* DatabaseComparison() const { return FDatabase.get(); }
    void SelectAll(bool Checked);
    void FindObject();
    void AlterScript();
    void UpdateModel();

private:
    void Build();
    void FillRows();
    void SyncTicks();
    void ItemTicked(QListWidgetItem* Entry);
    void RowSelected();
    void FollowTextView();

    TDbDesigner& FSource;
    TDesignerCanvas& FCanvas;
    QString FDesignID;
    QString FScriptFolder;
    bool FCompareDB = false;
    std::unique_ptr<TDatabaseComparison> FDatabase;
    std::unique_ptr<TDbDesigner> FTarget;
    std::unique_ptr<TCompareObjectList> FCompareList;
    bool FFilling = false;

    QLabel* lblCount;
    QLabel* lblWarnings; // what reading the database had to say
    QListWidget* lstDifferences;
    QTreeWidget* lvCompare;
    QHeaderView* FTextHeader;
    TTextCompare* FTextView;
    QPushButton* btnUpdateModel;
};
