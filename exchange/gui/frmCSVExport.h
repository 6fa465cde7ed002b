// The CSV Export window of a document: the tables of the page shown in a selection list (all ticked;
// a filter with Select on filter, Deselect on filter, Select All, Deselect All and a short list of what
// is ticked), the kind of file ("Process data"), and Export..., which writes the ticked tables in list
// order and shows the written file in the preview grid.
#pragma once

#include "exchange/CsvExchange.h"
#include "ui/WindowPrompts.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TDesignPage;

// The preview grid's content: the field names as column titles, one row per record, 150 pixels a
// column, nothing editable. Shared by the export and import windows.
void FillCsvPreview(QTableWidget& Grid, const TTextDataSet& Data);
QTableWidget* NewCsvPreview(QWidget* Parent);

class TfrmCSVExport : public QDialog {
    Q_OBJECT
public:
    // LastFile is where the file dialogs start, and takes the file written.
    TfrmCSVExport(const TDesignPage& Page, QString& LastFile, QWidget* Parent = nullptr);

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();

    // Export...: asks for the file and writes it.
    void btnExportClick();
    // Writes the ticked tables to FileName and previews it; raises EntivaError when it cannot be written.
    void ExportTo(const QString& FileName);
    void SetMode(TCsvMode Mode);
    TCsvMode Mode() const;
    void SelectAll(bool State, bool ShownOnly);
    void SetFilter(const QString& Text);
    // Shows or hides the short list of the ticked tables beside the list.
    void SetShortList(bool Visible);
    QListWidget* List() const { return lstTables; }
    QListWidget* ShortList() const { return lstShortList; }
    QTableWidget* Preview() const { return grdPreview; }
    std::vector<TTableData*> SelectedTables() const;

private:
    void RefreshShortList();

    QString& FLastFile;
    QLabel* lblBanner;
    QComboBox* cbxMode;
    QLineEdit* edtFilter;
    QListWidget* lstTables;
    QListWidget* lstShortList;
    QPushButton* btnShortList;
    QTableWidget* grdPreview;
};
