// The "Rename Objects" dialog: a kind, a text the names contain, a rule and a new value; "Search"
// lists the objects with their new names, all ticked; OK checks and applies the ticked renames as
// one undo step of the document.
#pragma once

#include "checks/RenameObjects.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class TDbDesigner;

class TfrmRenameObjects : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRenameObjects(TDbDesigner& Document, QWidget* Parent = nullptr);

    // Lists the candidates of the rule in the dialog; raises "No search value specified".
    void Search();
    // Checks and applies the ticked renames without asking; raises the first problem.
    void ApplyChanges();
    QTreeWidget* List() const { return lvObjects; }
    TRenameRule Rule() const;
    void accept() override;

    QComboBox* cbKind;
    QLineEdit* edContains;
    QCheckBox* cbCase;
    QRadioButton* rbReplace;
    QRadioButton* rbPrefix;
    QRadioButton* rbAppend;
    QLineEdit* edValue;

private:
    void SearchClick();
    void TakeTicks();

    TRenamePlanner FPlanner;
    QTreeWidget* lvObjects;
};
