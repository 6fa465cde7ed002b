/*
 * Shows a query result as a vertical splitter: a read-only grid over a TResultModel on top and a
 * hidden preview panel below. The form owns the model, which is built from the shared result
 * store. Column widths are fitted to their content and capped at kMaxColumnWidth. This happens
 * once when the first rows arrive and again whenever columns are added. A title click passes the
 * column to the model's CycleSort. Enter (caught by an event filter on the grid) or a double click
 * puts the current cell's column name and full text into the preview and shows it; its close
 * button hides it and returns focus to the grid.
 */
#include "frmResultset.h"

#include "ResultModel.h"
#include "console/ResultStore.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TSCfrmResultset::TSCfrmResultset(std::shared_ptr<TResultStore> Store, QWidget* Parent) : QWidget(Parent) {
    // The model is parented to this form, so Qt deletes it with the form; the store pointer is
    // moved in, leaving the parameter empty.
    FModel = new TResultModel(std::move(Store), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);

    FGrid = new QTableView(splitter);
    FGrid->setAccessibleName(QStringLiteral("Result"));
    FGrid->setModel(FModel);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setWordWrap(false);
    // Each row is one text line plus 6 pixels high; Fixed mode stops resizing and word wrap is
    // off, so every row keeps that height.
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
    FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FGrid->horizontalHeader()->setSectionsClickable(true);
    FGrid->horizontalHeader()->setHighlightSections(false);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSCfrmResultset::SortByColumn);
    connect(FGrid, &QTableView::doubleClicked, this, &TSCfrmResultset::ShowPreview);
    // Lets eventFilter see the grid's key presses before the view handles them, so Enter can open
    // the preview.
    FGrid->installEventFilter(this);
    // Once a fit has seen rows, later row fetches leave the column widths as they are.
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!FColumnsFitted) FitColumns();
    });
    connect(FModel, &QAbstractItemModel::columnsInserted, this, &TSCfrmResultset::FitColumns);

    FPreview = new QWidget(splitter);
    auto* previewLayout = new QVBoxLayout(FPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    FPreviewHeader = new QLabel(FPreview);
    header->addWidget(FPreviewHeader, 1);
    auto* close = new QToolButton(FPreview);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Hide the preview"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &TSCfrmResultset::HidePreview);
    header->addWidget(close);
    previewLayout->addLayout(header);
    FPreviewText = new QPlainTextEdit(FPreview);
    FPreviewText->setReadOnly(true);
    FPreviewText->setAccessibleName(QStringLiteral("Preview"));
    FPreviewText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    previewLayout->addWidget(FPreviewText);
    FPreview->hide();
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // Fits whatever the store already holds; an empty model returns early.
    FitColumns();
}

TSCfrmResultset::~TSCfrmResultset() = default;

void TSCfrmResultset::FitColumns() {
    // With columns but no rows, widths fit the titles only and FColumnsFitted stays false, so the
    // first rowsInserted fits again.
    if (FModel->rowCount() == 0 && FModel->columnCount() == 0) return;
    FGrid->resizeColumnsToContents();
    for (int c = 0; c < FModel->columnCount(); ++c)
        if (FGrid->columnWidth(c) > kMaxColumnWidth) FGrid->setColumnWidth(c, kMaxColumnWidth);
    FColumnsFitted = FModel->rowCount() > 0;
}

void TSCfrmResultset::SortByColumn(int Column) {
    FModel->CycleSort(Column);
}

void TSCfrmResultset::ShowPreview() {
    const QModelIndex index = FGrid->currentIndex();
    if (!index.isValid()) return;
    FPreviewHeader->setText(u' ' + FModel->ColumnName(index.column()));
    // FullText gives the whole value, where the grid cell may show it shortened.
    FPreviewText->setPlainText(FModel->FullText(index));
    FPreview->show();
}

void TSCfrmResultset::HidePreview() {
    FPreview->hide();
    FGrid->setFocus();
}

bool TSCfrmResultset::PreviewVisible() const {
    // isVisibleTo this form answers even while the form itself is not shown; const_cast is needed
    // only because isVisibleTo takes a non-const pointer.
    return FPreview->isVisibleTo(const_cast<TSCfrmResultset*>(this));
}

QString TSCfrmResultset::PreviewText() const {
    return FPreviewText->toPlainText();
}

bool TSCfrmResultset::eventFilter(QObject* Watched, QEvent* Event) {
    // Only Return and Enter on the grid are consumed (returning true keeps them from the grid);
    // everything else goes to the base handler.
    if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ShowPreview();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
