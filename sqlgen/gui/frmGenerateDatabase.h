// The Generate Database window of one document: a page chooser, the page's tables, views, routines,
// generators and sequences on tabs (with search, selection buttons and a short list of what is
// selected), the generation options the schema allows, and the foreign keys a partial selection leaves
// out. Execute generates the scripts (one moment, on this thread: the model has no locks) and shows
// them in the DDL Viewer. The options persist in the configuration object the caller gives.
#pragma once

#include "foundation/UnitConfig.h"
#include "sqlgen/GenerateDatabase.h"
#include "sqlgen/gui/frmDDLViewer.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QGroupBox;
class QPushButton;
class QTabWidget;
class TDbDesigner;
class TDesignPage;

class TfrmGenerateDatabase : public QDialog {
    Q_OBJECT
public:
    // DesignID names the document in proposed file names; ScriptFolder is where saving starts.
    TfrmGenerateDatabase(TDbDesigner& Document, const TDesignPage& ActivePage,
                         TGenerateDatabaseConfig& Options, const QString& DesignID,
                         const QString& ScriptFolder, QWidget* Parent = nullptr);
    ~TfrmGenerateDatabase() override;

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();
    // Hands a script to the document's connection (the DDL viewer's Execute SQL); none hides it.
    std::function<void(const QString& Script)> OnExecuteSQL;
    // Shows the viewer; modal unless a test sets another.
    std::function<void(TfrmDDLViewer& Viewer)> ShowViewer = [](TfrmDDLViewer& Viewer) { Viewer.exec(); };

    // Execute (Ctrl+E): the options are stored, the scripts generated and shown.
    void btnExecuteClick();
    // The scripts of the present selection and options, with what the generator had to say. Raises
    // EntivaError when a template is broken.
    TDDLViewerTexts Generate();

    void SelectPage(int Index);
    void SelectAllObjects(bool State); // F10, Ctrl+F10
    void SelectCurrentList(bool State, bool ShownOnly);
    void SetFilter(const QString& Text);
    void SetShortList(bool Visible);
    void RemoveFromShortList(); // deselects the highlighted entries

    TGenerateObjectLists& Lists() { return FLists; }
    QTabWidget* Tabs() const { return tabObjects; }
    QListWidget* List(TGenerateKind Kind) const { return FListWidgets[size_t(Kind)]; }
    QListWidget* ShortList() const { return lstShortList; }
    QListWidget* LeftOut() const { return lstLeftOut; }
    QComboBox* PageBox() const { return cbxPage; }
    QCheckBox* OptionBox(const QString& Key) const;
    bool TabShown(TGenerateKind Kind) const;
    TGenerateKind CurrentKind() const;

protected:
    void done(int Result) override;

private:
    void BuildLists();
    void FillList(TGenerateKind Kind);
    void ListChanged(TGenerateKind Kind, QListWidgetItem* Item);
    void RefreshCaptions();
    void RefreshShortList();
    void RefreshLeftOut();
    void LoadOptions();
    void StoreOptions();
    TGenerateDatabaseConfig CurrentOptions() const;

    TDbDesigner& FDocument;
    TGenerateDatabaseConfig& FOptions;
    QString FDesignID;
    QString FScriptFolder;
    std::vector<const TDesignPage*> FPages;
    TGenerateObjectLists FLists;
    bool FFilling = false;

    QComboBox* cbxPage;
    QLineEdit* edtFilter;
    QTabWidget* tabObjects;
    std::array<QListWidget*, GenerateKindCount> FListWidgets{};
    QGroupBox* grpShortList;
    QListWidget* lstShortList;
    QPushButton* btnShortList;
    QListWidget* lstLeftOut;
    QGroupBox* grpLeftOut;
    std::vector<std::pair<QCheckBox*, bool TGenerateDatabaseConfig::*>> FOptionBoxes;
};
