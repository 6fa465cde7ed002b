// The CSV Import window (see frmCSVImport.h).
#include "frmCSVImport.h"

#include "frmCSVExport.h"

#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"
#include "ui/Buttons.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("Comma-separated Values (*.csv);;All Files (*)");

} // namespace

TfrmCSVImport::TfrmCSVImport(TDbDesigner& Document, TDesignerCanvas& Canvas, QString& LastFile,
                             QWidget* Parent)
    : QDialog(Parent), FDocument(Document), FCanvas(Canvas), FLastFile(LastFile) {
    setObjectName(QStringLiteral("CSVIMPORT"));
    setWindowTitle(QStringLiteral("CSV Import"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    // The file page is added first and the progress page second, matching pgFile and pgProgress.
    layout->addWidget(pages, 1);

    auto* filePage = new QWidget(pages);
    auto* fileLayout = new QVBoxLayout(filePage);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(PlainButton(QStringLiteral("&Open..."), filePage, [this] { btnOpenClick(); }));
    lblFile = new QLabel(QStringLiteral("No file opened"), filePage);
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileRow->addWidget(lblFile, 1);
    fileLayout->addLayout(fileRow);
    auto* modeRow = new QHBoxLayout;
    cbxMode = new QComboBox(filePage);
    // Items follow the same order as in the export window; btnStartClick maps index 0 to Columns.
    cbxMode->addItems({CsvModeText(TCsvMode::Columns), CsvModeText(TCsvMode::Keys)});
    auto* modeLabel = new QLabel(QStringLiteral("&Process data"), filePage);
    modeLabel->setBuddy(cbxMode);
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(cbxMode);
    modeRow->addStretch();
    fileLayout->addLayout(modeRow);
    auto* previewGroup = new QGroupBox(QStringLiteral(" Preview "), filePage);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    grdPreview = NewCsvPreview(previewGroup);
    previewLayout->addWidget(grdPreview);
    fileLayout->addWidget(previewGroup, 1);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch();
    btnStart = PlainButton(QStringLiteral("&Start Import >>"), filePage, [this] { btnStartClick(); });
    // Stays disabled until a file has been read.
    btnStart->setEnabled(false);
    fileButtons->addWidget(btnStart);
    fileButtons->addWidget(PlainButton(QStringLiteral("Close"), filePage, [this] { reject(); }));
    fileLayout->addLayout(fileButtons);
    pages->addWidget(filePage);

    auto* progressPage = new QWidget(pages);
    auto* progressLayout = new QVBoxLayout(progressPage);
    auto* logGroup = new QGroupBox(QStringLiteral(" Progress "), progressPage);
    auto* logLayout = new QVBoxLayout(logGroup);
    memLog = new QPlainTextEdit(logGroup);
    memLog->setReadOnly(true);
    memLog->setAccessibleName(QStringLiteral("Log"));
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    logLayout->addWidget(memLog);
    progressLayout->addWidget(logGroup, 1);
    auto* progressButtons = new QHBoxLayout;
    progressButtons->addStretch();
    progressButtons->addWidget(
        PlainButton(QStringLiteral("<< &Back"), progressPage, [this] { btnBackClick(); }));
    progressButtons->addWidget(PlainButton(QStringLiteral("Close"), progressPage, [this] { reject(); }));
    progressLayout->addLayout(progressButtons);
    pages->addWidget(progressPage);
    resize(760, 520);
}

void TfrmCSVImport::SetMode(TCsvMode Mode) {
    cbxMode->setCurrentIndex(Mode == TCsvMode::Columns ? 0 : 1);
}

int TfrmCSVImport::PageIndex() const {
    return pages->currentIndex();
}

QString TfrmCSVImport::LogText() const {
    return memLog->toPlainText();
}

void TfrmCSVImport::btnOpenClick() {
    const QString fileName = Prompts.OpenFile(this, QStringLiteral("Open"), FLastFile, kFilter);
    if (!fileName.isEmpty()) OpenFile(fileName);
}

bool TfrmCSVImport::OpenFile(const QString& FileName) {
    try {
        FData.Open(FileName);
    } catch (const EntivaError& e) {
        // Close discards any file read earlier, and Start is disabled, so data that failed to load
        // cannot be imported.
        FData.Close();
        FillCsvPreview(*grdPreview, FData);
        lblFile->setText(QStringLiteral("No file opened"));
        btnStart->setEnabled(false);
        Prompts.ShowError(this, e.message());
        return false;
    }
    // The last file changes only after a successful read.
    FLastFile = FileName;
    lblFile->setText(QDir::toNativeSeparators(FileName));
    FillCsvPreview(*grdPreview, FData);
    btnStart->setEnabled(true);
    return true;
}

void TfrmCSVImport::btnStartClick() {
    // A file holding only a header has no records, so the window stays on the file page.
    if (FData.RecordCount() == 0) {
        Prompts.ShowError(this, QStringLiteral("No data found to import..."));
        return;
    }
    // Start stays disabled after an import; only OpenFile enables it again, so the same data is
    // not imported twice.
    btnStart->setEnabled(false);
    memLog->clear();
    // Shows the progress page before the import, so its log is visible whether the import
    // completes or raises.
    pages->setCurrentIndex(pgProgress);
    const TCsvMode mode = cbxMode->currentIndex() == 0 ? TCsvMode::Columns : TCsvMode::Keys;
    try {
        const TCsvImportResult result = CsvImport(FDocument, FCanvas, mode, FData);
        // The result's log replaces the page's contents, including when a header field was
        // missing.
        memLog->setPlainText(result.Log.join(u'\n'));
    } catch (const EntivaError& e) {
        // A raised error is written to the log and also shown in a box.
        memLog->appendPlainText(e.message());
        Prompts.ShowError(this, e.message());
    }
}

void TfrmCSVImport::btnBackClick() {
    // Back discards the loaded file, so a file must be opened again before another import.
    FData.Close();
    FillCsvPreview(*grdPreview, FData);
    lblFile->setText(QStringLiteral("No file opened"));
    btnStart->setEnabled(false);
    pages->setCurrentIndex(pgFile);
}
