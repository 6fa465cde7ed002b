// One result page of a query tab: the grid over the result's rows (filled as the user scrolls, sorted
// by a click on a column title) and a preview panel that shows one value whole (Enter or a double
// click; long texts and bytes show shortened in the grid).
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTableView;
class TResultModel;
class TResultStore;

class TSCfrmResultset : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = 200;

    TSCfrmResultset(std::shared_ptr<TResultStore> Store, QWidget* Parent = nullptr);
    ~TSCfrmResultset() override;

    QTableView* Grid() const { return FGrid; }
    TResultModel& Model() const { return *FModel; }
    // The preview of the current cell; hidden again by its header's close button.
    void ShowPreview();
    void HidePreview();
    bool PreviewVisible() const;
    QString PreviewText() const;
    // A title click (also for tests).
    void SortByColumn(int Column);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FitColumns();

    TResultModel* FModel;
    QTableView* FGrid;
    QWidget* FPreview;
    QLabel* FPreviewHeader;
    QPlainTextEdit* FPreviewText;
    bool FColumnsFitted = false;
};
