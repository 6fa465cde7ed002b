// The CSV Import window of a document: Open... reads a column or key file into the preview grid with
// the kind of file ("Process data"); Start Import >> runs it into the model as one undo step
// ("Import CSV File") and shows the log with the numbers of the records it skipped; << Back returns to
// the first page. A file without the header fields logs which one is missing and changes nothing.
#pragma once

#include "exchange/CsvExchange.h"
#include "ui/WindowPrompts.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDbDesigner;
class TDesignerCanvas;

class TfrmCSVImport : public QDialog {
    Q_OBJECT
public:
    enum TPage { pgFile = 0, pgProgress = 1 };

    // LastFile is where the file dialog starts, and takes the file opened.
    TfrmCSVImport(TDbDesigner& Document, TDesignerCanvas& Canvas, QString& LastFile,
                  QWidget* Parent = nullptr);

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();

    void btnOpenClick();
    // Reads the file into the preview; false (with the message shown) when it cannot be read.
    bool OpenFile(const QString& FileName);
    void btnStartClick();
    void btnBackClick();
    void SetMode(TCsvMode Mode);
    int PageIndex() const;
    QString LogText() const;
    QTableWidget* Preview() const { return grdPreview; }
    QPushButton* StartButton() const { return btnStart; }

private:
    TDbDesigner& FDocument;
    TDesignerCanvas& FCanvas;
    QString& FLastFile;
    TTextDataSet FData;
    QStackedWidget* pages;
    QLabel* lblFile;
    QComboBox* cbxMode;
    QTableWidget* grdPreview;
    QPushButton* btnStart;
    QPlainTextEdit* memLog;
};
