// "View": name and schema, "Generate", the SQL with the schema's view templates, the documented
// columns (typed in or extracted from the SELECT list), comments and the generator's script. Works
// on the view's data; the caller opens it inside the document edit that Cancel rolls back.
#pragma once

#include "frmEditorBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class TEditGrid;
class TSqlEditor;
class TStylePage;
class TViewData;
struct TCaptionBoxStyle;

class TfrmViewEditor : public TfrmEditorBase {
    Q_OBJECT
public:
    TfrmViewEditor(TViewData& View, bool& Generate, TCaptionBoxStyle& Style, QStringList Schemata,
                   std::function<QString()> DDLText, const TEditorOptions& Options, QWidget* Parent);

    QTabWidget& Pages() const { return *FPages; }
    QLineEdit& NameBox() const { return *edName; }
    TSqlEditor& SQL() const { return *edSQL; }
    QStandardItemModel& Columns() const { return *FColumns; }
    TEditGrid& Grid() const { return *gridColumns; }
    TStylePage& Style() const { return *FStyle; }

    void InsertColumn();
    void DeleteColumn();
    void MoveColumn(int Delta);
    void ExtractColumns();
    void ClearColumns();

protected:
    bool CheckInput() override;
    void WriteBack() override;

private:
    QString JoinedName() const;

    TViewData& FView;
    bool& FGenerate;
    QTabWidget* FPages;
    QLineEdit* edName;
    QComboBox* cbSchema;
    QCheckBox* cbGenerate;
    TSqlEditor* edSQL;
    TEditGrid* gridColumns;
    QStandardItemModel* FColumns;
    QPlainTextEdit* edComments;
    TStylePage* FStyle;
};
