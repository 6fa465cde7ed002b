// The routine group editor: name, "Generate", "Show routines in designer", the group's routines
// (New..., Edit..., Delete, Import routines...), comments; and the "Export order" dialog of the main
// page's groups. The caller opens it inside the document edit that Cancel rolls back; the box's two
// flags travel by reference.
#pragma once

#include "StylePage.h"
#include "frmEditorBase.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class TRoutine;
class TRoutineGroupData;

struct TRoutineGroupContext {
    bool Generate = true;
    bool ShowRoutines = true;
    TCaptionBoxStyle Style;                 // the box's format, on "Style"
    std::vector<TRoutineGroupData*> Groups; // the main page's groups, this one included
    QStringList Schemata;
    std::function<bool(TRoutine& Routine)> EditRoutine; // the routine editor
};

class TfrmRoutineGroupEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmRoutineGroupEditor(TRoutineGroupData& Group, TRoutineGroupContext& Context,
                           const TEditorOptions& Options, QWidget* Parent);

    QLineEdit& NameBox() const { return *edName; }
    QTreeWidget& Routines() const { return *lvRoutines; }
    TStylePage& Style() const { return *FStyle; }
    // The routine importer; a dialog unless replaced (tests): the routines of other groups to copy.
    std::function<std::vector<const TRoutine*>()> ChooseImports;

    void NewRoutine();
    void EditRoutine();
    void DeleteRoutine();
    void ImportRoutines();

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    void Fill(const TRoutine* Current = nullptr);
    std::vector<const TRoutine*> ImportDialog();

    TRoutineGroupData& FGroup;
    TRoutineGroupContext& FContext;
    QTabWidget* FPages;
    QLineEdit* edName;
    QCheckBox* cbGenerate;
    QCheckBox* cbShowRoutines;
    QTreeWidget* lvRoutines;
    TStylePage* FStyle;
    QPlainTextEdit* edComments;
};

// "Export order": the groups in their export order, "Move Up" and "Move Down"; OK numbers them 1, 2, 3 ...
class TfrmExportOrder : public QDialog {
    Q_OBJECT
public:
    TfrmExportOrder(std::vector<TRoutineGroupData*> Groups, QWidget* Parent);
    QListWidget& List() const { return *lvGroups; }
    void Move(int Delta);
    void Apply();

private:
    std::vector<TRoutineGroupData*> FGroups;
    QListWidget* lvGroups;
};
