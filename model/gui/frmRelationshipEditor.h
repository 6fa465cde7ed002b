// "Relationship": name, caption (shown as drawn), whether it is identifying, cardinality, parent key and the
// column pairs, roles, rules, the index option and comments, through a TRelationshipEdit that checks and
// stores on OK. The caller opens it inside the document edit that Cancel rolls back.
#pragma once

#include "frmEditorBase.h"
#include "model/RelationshipEdit.h"

#include "foundation/StrUtils.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class TEditGrid;
class TStylePage;

// The format of the relationship's line that the editor shows on "Style".
struct TRelationStyle {
    QString FontData; // empty: the page's font
    TColor LineColor = 0;
    TColor TextColor = 0;
    bool ResetLabels = false; // "Default Label Position" was confirmed
};

class TfrmRelationshipEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmRelationshipEditor(TRelationshipData& Relationship, TRelationStyle& Style,
                           const TEditorOptions& Options, QWidget* Parent);

    TRelationshipEdit& Edit() { return FEdit; }
    QLineEdit& NameBox() const { return *edName; }
    QLineEdit& CaptionBox() const { return *edCaption; }
    QCheckBox& IdentifyingBox() const { return *cbIdentifying; }
    QComboBox& Cardinality() const { return *cbCardinality; }
    QComboBox& ParentKey() const { return *cbParentKey; }
    QStandardItemModel& Pairs() const { return *FPairs; }
    TEditGrid& Grid() const { return *gridPairs; }
    QTabWidget& Pages() const { return *FPages; }
    TStylePage& Style() const { return *FStyle; }
    // "Default Label Position": after the question, the labels go back to their places at OK.
    void DefaultLabelPosition();

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    void LoadPairs();
    void ReadPairs();

    TRelationshipEdit FEdit;
    TRelationStyle& FStyleValues;
    TStylePage* FStyle;
    QTabWidget* FPages;
    QLineEdit* edName;
    QLineEdit* edCaption;
    QString FShownName; // the name the caption box followed last
    QCheckBox* cbIdentifying;
    QComboBox* cbCardinality;
    QCheckBox* cbParentMandatory;
    QCheckBox* cbFKIndex;
    QComboBox* cbParentKey;
    TEditGrid* gridPairs;
    QStandardItemModel* FPairs;
    QComboBox* cbParentRole;
    QComboBox* cbChildRole;
    QComboBox* cbUpdateRule;
    QComboBox* cbDeleteRule;
    QPlainTextEdit* edComments;
};
