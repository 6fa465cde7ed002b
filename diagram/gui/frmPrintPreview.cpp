/*
 * A print preview dialog that lays the active page out on printer sheets at the page's print
 * scale, shows the result in a TSheetView miniature inside a scroll area, and keeps a set of
 * selected 1-based sheet numbers that the side buttons and the view both change. Relayout rebuilds
 * the layout and clears the selection whenever the scale or the printer changes, and Refresh then
 * brings the labels, the button states and the view's selection up to date. StartPrinting checks
 * the layout, the selection and the output file before it asks to go on. PrintSelected then draws
 * the sheets either straight to the printer or into a memory buffer that becomes the PDF file only
 * when PrintSheets reports success. Closing through done stores the check boxes in the
 * configuration and, if the scale or orientation changed, writes them to the page as one undo
 * step.
 */
#include "frmPrintPreview.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "diagram/PageExport.h"
#include "diagram/Render.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "foundation/UnitConfig.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using namespace ERGeometry;

namespace {

// The miniature is at least this zoom, however small the window: a larger page scrolls instead.
constexpr double kMinZoom = 9;

} // namespace

// The miniature of the page under the sheet grid. A click toggles the sheet under the pointer; with
// the focus, the arrow keys move a dotted frame from sheet to sheet and the space bar toggles it.
class TSheetView : public QWidget {
public:
    TSheetView(TDesignPage& APage, const TTextMeasurer& AMeasurer, QWidget* Parent)
        : QWidget(Parent), FPage(APage), FMeasurer(AMeasurer) {
        // StrongFocus lets both a click and Tab give the view focus, which it needs to receive the
        // arrow keys and the space bar.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Sheets"));
    }

    // Called with a 1-based sheet number on a click or on the space bar; the dialog points it at
    // ToggleSheet, which owns the selection.
    std::function<void(int Sheet)> OnToggle;

    void SetSheets(const PagePrint::TSheetLayout& Layout, const std::set<int>& Selected, QSize Room) {
        FLayout = Layout;
        // Keeps the dotted frame on an existing sheet after the layout shrinks; the max(1, …)
        // keeps the range valid for an empty layout, so a Count of 0 leaves FCurrent at 1.
        FCurrent = std::clamp(FCurrent, 1, std::max(1, Layout.Count()));
        SetSelected(Selected);
        Fit(Room);
    }

    void SetSelected(const std::set<int>& Selected) {
        FSelected = Selected;
        update();
    }

    // Fits the page and its sheets into Room (not below kMinZoom); the miniature is painted again only
    // when its zoom changes.
    void Fit(QSize Room) {
        const QSize sheet = FLayout.SheetSize();
        // The extent covers both the page area and the whole grid of sheets across by down,
        // because the grid can reach past the page.
        const QSize extent = FLayout.PageArea().expandedTo(
            QSize(sheet.width() * FLayout.Across(), sheet.height() * FLayout.Down()));
        if (extent.isEmpty()) return;
        // Each room side is floored at the extent at kMinZoom percent: extent 2000×1000 in room
        // 100×300 gives w = max(100, 180) = 180 and h = max(300, 90) = 300, so zoom = min(0.09,
        // 0.3)·100 = 9, and the scroll area scrolls the rest.
        const double w = std::max(double(Room.width()), extent.width() * kMinZoom / 100);
        const double h = std::max(double(Room.height()), extent.height() * kMinZoom / 100);
        const double zoom = std::min(w / extent.width(), h / extent.height()) * 100;
        // The bitmap is also repainted when the device pixel ratio changes; it is painted at zoom
        // × ratio for sharp pixels, then tagged with the ratio so drawImage shows it at its
        // logical size.
        if (zoom != FZoom || devicePixelRatioF() != FMiniature.devicePixelRatio()) {
            FZoom = zoom;
            const qreal ratio = devicePixelRatioF();
            FMiniature = PageExport::PaintPageToBitmap(FPage, FMeasurer, FZoom * ratio, false);
            FMiniature.setDevicePixelRatio(ratio);
        }
        // One extra pixel in each direction keeps the right and bottom frame lines inside the
        // widget.
        setFixedSize(Render::Zoomed(extent.width(), FZoom) + 1, Render::Zoomed(extent.height(), FZoom) + 1);
        update();
    }
    double ZoomFact() const { return FZoom; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.drawImage(0, 0, FMiniature);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        const QSizeF mini = FMiniature.deviceIndependentSize();
        // The outline uses the miniature's logical size, pulled in by one pixel so its right and
        // bottom edges fall on the image.
        painter.drawRect(QRectF(QPointF(0, 0), mini).adjusted(0, 0, -1, -1));
        PagePrint::PaintSheetGrid(painter, FLayout, FZoom, FSelected, FPage.PageColor());
        // The dotted frame shows only with focus; the inset keeps it inside the grid lines of the
        // current sheet.
        if (hasFocus() && !FLayout.IsEmpty()) {
            const QRect r = FLayout.SheetRect(FCurrent);
            painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
            painter.drawRect(FromEdges(Render::Zoomed(r.left(), FZoom), Render::Zoomed(r.top(), FZoom),
                                       Render::Zoomed(Right(r), FZoom), Render::Zoomed(Bottom(r), FZoom))
                                 .adjusted(5, 5, -6, -6));
        }
    }

    void mousePressEvent(QMouseEvent* Event) override {
        if (Event->button() != Qt::LeftButton || FZoom <= 0) return;
        // Dividing by FZoom/100 turns widget pixels into page units: at zoom 50 a click at (30,
        // 40) maps to (60, 80). A SheetAt result of zero or less means no sheet, so such clicks
        // change nothing.
        const QPointF at = Event->position() * 100 / FZoom;
        if (const int sheet = FLayout.SheetAt(QPoint(int(at.x()), int(at.y()))); sheet > 0) {
            FCurrent = sheet;
            if (OnToggle) OnToggle(sheet);
        }
    }

    void keyPressEvent(QKeyEvent* Event) override {
        // An empty layout passes every key on before Across is used as a divisor below.
        if (FLayout.IsEmpty()) return QWidget::keyPressEvent(Event);
        const int across = FLayout.Across();
        // Sheets are numbered row by row from 1: with 3 across, sheet 7 is column 0, row 2, and
        // Right makes it sheet 8. Moves stop at the grid edges and do not wrap.
        int column = (FCurrent - 1) % across;
        int row = (FCurrent - 1) / across;
        switch (Event->key()) {
        case Qt::Key_Left:
            column = std::max(0, column - 1);
            break;
        case Qt::Key_Right:
            column = std::min(across - 1, column + 1);
            break;
        case Qt::Key_Up:
            row = std::max(0, row - 1);
            break;
        case Qt::Key_Down:
            row = std::min(FLayout.Down() - 1, row + 1);
            break;
        case Qt::Key_Space:
            // No update here, because toggling comes back through the dialog's SetSelected, which
            // repaints.
            if (OnToggle) OnToggle(FCurrent);
            return;
        default:
            return QWidget::keyPressEvent(Event);
        }
        FCurrent = row * across + column + 1;
        update();
    }

    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    TDesignPage& FPage;
    const TTextMeasurer& FMeasurer;
    PagePrint::TSheetLayout FLayout;
    std::set<int> FSelected;
    QImage FMiniature;
    double FZoom = 0;
    int FCurrent = 1;
};

// FPageScale keeps the page's scale as it was at opening, so that KeepSettings can tell whether it
// changed; the printer starts with the page's orientation.
TfrmPrintPreview::TfrmPrintPreview(TDbDesigner& ADocument, const TTextMeasurer& AMeasurer,
                                   TConfigValues& AConfig, QWidget* Parent)
    : QDialog(Parent), FDocument(ADocument), FPage(*ADocument.ActivePage()), FMeasurer(AMeasurer),
      FConfig(AConfig), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FScale(PagePrint::ScaleOf(FPage.PrintScale())), FPageScale(FScale) {
    setObjectName(QStringLiteral("PRINTPREVIEW"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setMinimumSize(600, 525);
    FPrinter->setPageOrientation(FPage.PrintOrientation() == TPrintOrientation::poLandscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);

    FView = new TSheetView(FPage, FMeasurer, this);
    FView->OnToggle = [this](int Sheet) { ToggleSheet(Sheet); };
    FScroll = new QScrollArea(this);
    FScroll->setWidget(FView);
    FScroll->setWidgetResizable(false);
    FScroll->setAlignment(Qt::AlignCenter);

    // autoDefault is off on every button made here, so Enter always reaches Start Printing, the
    // one default button.
    auto button = [this](const QString& Text, void (TfrmPrintPreview::*Work)(), const QString& Hint = {}) {
        auto* b = new QPushButton(Text, this);
        b->setAutoDefault(false);
        if (!Hint.isEmpty()) b->setToolTip(Hint);
        connect(b, &QPushButton::clicked, this, Work);
        return b;
    };
    FPrinterLabel = new QLabel(this);
    FPrinterLabel->setWordWrap(true);
    FSetup = button(QStringLiteral("Printer &Setup..."), &TfrmPrintPreview::PrinterSetup);
    FCopies = new QSpinBox(this);
    FCopies->setRange(1, 999);
    FCopies->setAccessibleName(QStringLiteral("Copies"));
    auto* copiesLabel = new QLabel(QStringLiteral("Co&pies:"), this);
    copiesLabel->setBuddy(FCopies);
    FStart = button(QStringLiteral("Start P&rinting"), &TfrmPrintPreview::StartPrinting);
    FStart->setDefault(true);
    FScaleLabel = new QLabel(this);
    // Increase is wired to LowerScale and Decrease to RaiseScale; Refresh enables each one against
    // the matching CanLowerScale or CanRaiseScale check, so the captions and checks must move in
    // pairs.
    FIncrease = button(QStringLiteral("&Increase"), &TfrmPrintPreview::LowerScale,
                       QStringLiteral("Decrease pagesize"));
    FDecrease = button(QStringLiteral("&Decrease"), &TfrmPrintPreview::RaiseScale,
                       QStringLiteral("Increase Pagesize"));
    FBack100 = button(QStringLiteral("&Back to 100%"), &TfrmPrintPreview::ResetScale);
    FPagesLabel = new QLabel(this);
    FBorder = new QCheckBox(QStringLiteral("Page b&order"), this);
    FNumbers = new QCheckBox(QStringLiteral("Page &numbers"), this);
    FBackground = new QCheckBox(QStringLiteral("Back&ground color"), this);
    FBorder->setChecked(FConfig.PrintPageBorder);
    FNumbers->setChecked(FConfig.PrintPageNumbers);
    FBackground->setChecked(FConfig.PrintBackgroundColor);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(FPrinterLabel);
    side->addWidget(FSetup);
    auto* copies = new QHBoxLayout;
    copies->addWidget(copiesLabel);
    copies->addWidget(FCopies, 1);
    side->addLayout(copies);
    side->addWidget(FStart);
    side->addSpacing(12);
    side->addWidget(FScaleLabel);
    for (QPushButton* b : {FIncrease, FDecrease, FBack100})
        side->addWidget(b);
    side->addSpacing(12);
    side->addWidget(FPagesLabel);
    side->addWidget(button(QStringLiteral("&Auto Select"), &TfrmPrintPreview::AutoSelect));
    side->addWidget(button(QStringLiteral("Select A&ll"), &TfrmPrintPreview::SelectAll));
    side->addWidget(button(QStringLiteral("Cl&ear Selected"), &TfrmPrintPreview::ClearSelected));
    side->addSpacing(12);
    for (QCheckBox* c : {FBorder, FNumbers, FBackground})
        side->addWidget(c);
    side->addStretch(1);
    side->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FScroll, 1);
    layout->addLayout(side);
    resize(820, 600);

    // Relayout must come first, because AutoSelect needs the layout and replaces the empty
    // selection that Relayout leaves.
    Relayout();
    AutoSelect();
    FView->setFocus();
}

TfrmPrintPreview::~TfrmPrintPreview() = default;

void TfrmPrintPreview::LowerScale() {
    SetScale(PagePrint::LowerScale(FScale));
}

void TfrmPrintPreview::RaiseScale() {
    // FScale is in percent (100 means 100%), so the configured maximum factor is multiplied by
    // 100.
    SetScale(PagePrint::RaiseScale(FScale, FConfig.PrintScaleMax * 100));
}

void TfrmPrintPreview::ResetScale() {
    SetScale(100);
}

// Every scale change rebuilds the layout, which clears the selection because the sheet numbers
// then refer to a different grid.
void TfrmPrintPreview::SetScale(int Value) {
    FScale = Value;
    Relayout();
}

void TfrmPrintPreview::AutoSelect() {
    FSelected = PagePrint::AutoSelect(FPage, FLayout);
    Refresh();
}

void TfrmPrintPreview::SelectAll() {
    FSelected.clear();
    for (int n = 1; n <= FLayout.Count(); ++n)
        FSelected.insert(n);
    Refresh();
}

void TfrmPrintPreview::ClearSelected() {
    FSelected.clear();
    Refresh();
}

void TfrmPrintPreview::ToggleSheet(int Sheet) {
    if (Sheet < 1 || Sheet > FLayout.Count()) return;
    // erase returns 0 when the sheet is absent, and only then is the sheet inserted.
    if (!FSelected.erase(Sheet)) FSelected.insert(Sheet);
    Refresh();
}

void TfrmPrintPreview::Relayout() {
    FLayout = PagePrint::LayoutFor(*FPrinter, FPage, FMeasurer, FScale);
    FSelected.clear();
    // The view is given Room so that the new grid is fitted to the current viewport.
    FView->SetSheets(FLayout, FSelected, Room());
    Refresh();
}

void TfrmPrintPreview::Refresh() {
    // Shows the percent as a factor: 125 becomes "1.25".
    FScaleLabel->setText(QStringLiteral(" Scale: %1").arg(FScale / 100.0, 0, 'f', 2));
    FPagesLabel->setText(QStringLiteral(" Pages: %1").arg(FSelected.size()));
    FPrinterLabel->setText(QStringLiteral("Printer: %1").arg(PrinterName()));
    // While FPrinting is set, every scale and print action is disabled, so the event processing in
    // PrintSelected's progress step cannot start a relayout or a second print.
    FIncrease->setEnabled(!FPrinting && PagePrint::CanLowerScale(FScale));
    FDecrease->setEnabled(!FPrinting && PagePrint::CanRaiseScale(FScale, FConfig.PrintScaleMax * 100));
    FBack100->setEnabled(!FPrinting);
    FStart->setEnabled(!FPrinting);
    FSetup->setEnabled(!FPrinting);
    FView->SetSelected(FSelected);
}

QSize TfrmPrintPreview::Room() const {
    // Two pixels smaller than the viewport, so that the fitted miniature fits without scroll bars.
    return FScroll->viewport()->size() - QSize(2, 2);
}

void TfrmPrintPreview::resizeEvent(QResizeEvent* Event) {
    QDialog::resizeEvent(Event);
    // A resize only refits the miniature and keeps the layout, so the selection survives.
    FView->Fit(Room());
}

QString TfrmPrintPreview::PrinterName() const {
    // For PDF output, the name shown is the output file, or just "PDF file" until one is chosen.
    if (FPrinter->outputFormat() != QPrinter::PdfFormat) return FPrinter->printerName();
    const QString file = FPrinter->outputFileName();
    return file.isEmpty() ? QStringLiteral("PDF file") : QStringLiteral("PDF file %1").arg(file);
}

void TfrmPrintPreview::PrinterSetup() {
    // SetupPrinter, when set, takes the place of Qt's print dialog.
    const bool confirmed = SetupPrinter ? SetupPrinter(*FPrinter, this) : [this] {
        QPrintDialog dialog(FPrinter.get(), this);
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                          QAbstractPrintDialog::PrintCollateCopies);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!confirmed) return;
    // After confirmation the copy count is taken from the printer, and the sheets are laid out
    // again because paper or orientation may have changed; this clears the selection.
    FCopies->setValue(FPrinter->copyCount());
    Relayout();
}

void TfrmPrintPreview::StartPrinting() {
    if (FPrinting) return;
    // An empty layout is reported as a missing printer before the selection is checked.
    if (FLayout.IsEmpty()) return Prompts.ShowError(this, QStringLiteral("No printer installed"));
    if (FSelected.empty()) return Prompts.ShowError(this, QStringLiteral("No pages selected to print."));
    // PDF output without a file name asks for one, proposing the model's name with .pdf in its
    // folder, or Model.pdf for an unsaved document; a cancelled prompt stops here.
    if (FPrinter->outputFormat() == QPrinter::PdfFormat && FPrinter->outputFileName().isEmpty()) {
        const QFileInfo model(FDocument.FileName());
        const QString proposed =
            model.fileName().isEmpty()
                ? QStringLiteral("Model.pdf")
                : model.absolutePath() + QLatin1Char('/') + model.completeBaseName() + QStringLiteral(".pdf");
        const QString file = Prompts.SaveFile(this, QStringLiteral("Print to File"), proposed,
                                              QStringLiteral("PDF Files (*.pdf)"));
        if (file.isEmpty()) return;
        FPrinter->setOutputFileName(file);
        // Refresh makes the printer label, and PrinterName in the question, show the chosen file.
        Refresh();
    }
    const QString question =
        QStringLiteral("You are about to print %1 page(s) to \"%2\". Press OK to continue...")
            .arg(FSelected.size())
            .arg(PrinterName());
    if (Prompts.Ask(this, question, false) != TWindowPrompts::TAnswer::Yes) return;
    PrintSelected();
}

void TfrmPrintPreview::PrintSelected() {
    // FPrinting is set and shown first, which disables the buttons and makes done refuse to close.
    // The scope guard undoes this and clears the selection on every way out, including cancel and
    // exceptions.
    FPrinting = true;
    Refresh();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto finish = qScopeGuard([this] {
        QGuiApplication::restoreOverrideCursor();
        FPrinting = false;
        FSelected.clear();
        Refresh();
    });
    PagePrint::TPrintOptions options;
    options.PageBorder = FBorder->isChecked();
    options.PageNumbers = FNumbers->isChecked();
    options.BackgroundColor = FBackground->isChecked();
    const QString title = QFileInfo(FDocument.FileName()).fileName();
    QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0,
                             int(FSelected.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    // The progress window appears only if printing takes longer than 500 ms.
    progress.setMinimumDuration(500);
    const bool toFile = FPrinter->outputFormat() == QPrinter::PdfFormat;
    // PrintSheets calls this with the number of sheets done; processEvents lets the Cancel click
    // arrive, and returning false stops the printing.
    const auto step = [&](int Done, int) {
        progress.setValue(Done);
        QCoreApplication::processEvents();
        // A printer's job is withdrawn while it is open; a file is simply not written.
        if (progress.wasCanceled() && !toFile) FPrinter->abort();
        return !progress.wasCanceled();
    };
    try {
        if (toFile) {
            // A PDF file is written whole or not at all, as every file of ours is.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            // The PDF writer takes the printer's resolution and page layout, so the sheets match
            // the layout that was built for that printer.
            pdf.setResolution(FPrinter->resolution());
            pdf.setPageLayout(FPrinter->pageLayout());
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("Entiva"));
            if (PagePrint::PrintSheets(pdf, FPage, FLayout, FSelected, options, step))
                WriteBytesFile(FPrinter->outputFileName(), bytes);
        } else {
            FPrinter->setDocName(title);
            // Copies apply only to a real printer; the PDF path writes one copy.
            FPrinter->setCopyCount(FCopies->value());
            PagePrint::PrintSheets(*FPrinter, FPage, FLayout, FSelected, options, step);
        }
    } catch (const EntivaError& e) {
        // Only EntivaError is shown here; the scope guard still runs for any exception.
        Prompts.ShowError(this, e.message());
    }
}

void TfrmPrintPreview::done(int Result) {
    // Ignored while printing, so Close or Esc handled during processEvents cannot end the dialog
    // in the middle of a print.
    if (FPrinting) return;
    KeepSettings();
    QDialog::done(Result);
}

void TfrmPrintPreview::KeepSettings() {
    FConfig.PrintPageBorder = FBorder->isChecked();
    FConfig.PrintPageNumbers = FNumbers->isChecked();
    FConfig.PrintBackgroundColor = FBackground->isChecked();
    // The orientation is read back from the printer, since the set-up dialog can change it.
    const TPrintOrientation orientation = FPrinter->pageLayout().orientation() == QPageLayout::Landscape
                                              ? TPrintOrientation::poLandscape
                                              : TPrintOrientation::poPortrait;
    // Nothing is recorded when scale and orientation are unchanged. Otherwise one TDocumentEdit
    // holds both: the scale is stored as a factor (125 gives 1.25) only if it changed, and the
    // orientation is always written.
    if (FScale == FPageScale && orientation == FPage.PrintOrientation()) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Print Settings"));
    if (FScale != FPageScale) FPage.SetPrintScale(FScale / 100.0);
    FPage.SetPrintOrientation(orientation);
    edit.Commit();
}
