// The "Print Preview" window of File > Print...: a miniature of the active page under the grid of the
// printer's sheets at the page's print scale. Sheets are chosen with the mouse (or the arrow keys and
// the space bar), Auto Select, Select All and Clear Selected, and printed through Qt's print support in
// numeric order. Closing keeps a changed scale or orientation in the page as one undo step.
#pragma once

#include "diagram/PagePrint.h"
#include "ui/WindowPrompts.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <set>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TDbDesigner;
class TDesignPage;
class TSheetView;
class TTextMeasurer;
struct TConfigValues;

class TfrmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // Prints the document's active page; Config gives PrintScaleMax and keeps the three check boxes.
    TfrmPrintPreview(TDbDesigner& ADocument, const TTextMeasurer& AMeasurer, TConfigValues& AConfig,
                     QWidget* Parent = nullptr);
    ~TfrmPrintPreview() override;

    TWindowPrompts Prompts = TWindowPrompts::Dialogs();
    // The printer set-up dialog; true when confirmed. Tests put their own in its place.
    std::function<bool(QPrinter& Printer, QWidget* Parent)> SetupPrinter;

    QPrinter& Printer() const { return *FPrinter; }
    int Scale() const { return FScale; }
    const PagePrint::TSheetLayout& Layout() const { return FLayout; }
    const std::set<int>& Selected() const { return FSelected; }

    // The buttons' work.
    void LowerScale();
    void RaiseScale();
    void ResetScale();
    void AutoSelect();
    void SelectAll();
    void ClearSelected();
    void ToggleSheet(int Sheet);
    void PrinterSetup();
    void StartPrinting();

    // Not while printing; keeps the settings.
    void done(int Result) override;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void SetScale(int Value);
    // Lays the sheets out for the printer and the scale, with the selection cleared.
    void Relayout();
    void Refresh();
    // The room the miniature may fill without scrolling.
    QSize Room() const;
    void PrintSelected();
    void KeepSettings();
    QString PrinterName() const;

    TDbDesigner& FDocument;
    TDesignPage& FPage;
    const TTextMeasurer& FMeasurer;
    TConfigValues& FConfig;
    std::unique_ptr<QPrinter> FPrinter;
    int FScale;
    const int FPageScale;
    PagePrint::TSheetLayout FLayout;
    std::set<int> FSelected;
    bool FPrinting = false;

    TSheetView* FView;
    QScrollArea* FScroll;
    QLabel* FScaleLabel;
    QLabel* FPagesLabel;
    QLabel* FPrinterLabel;
    QPushButton* FIncrease;
    QPushButton* FDecrease;
    QPushButton* FBack100;
    QPushButton* FStart;
    QPushButton* FSetup;
    QSpinBox* FCopies;
    QCheckBox* FBorder;
    QCheckBox* FNumbers;
    QCheckBox* FBackground;
};
