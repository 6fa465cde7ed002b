// The CSV Export window (see frmCSVExport.h).
#include "frmCSVExport.h"

#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "foundation/NameMask.h"
#include "model/DbTable.h"
#include "ui/Buttons.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Each list item holds its table pointer as a void* under this role; SelectedTables casts it back.
constexpr int kTableRole = Qt::UserRole;
constexpr int kPreviewColumnWidth = 150;
const QString kFilter = QStringLiteral("Comma-separated Values (*.csv);;All Files (*)");

} // namespace

QTableWidget* NewCsvPreview(QWidget* Parent) {
    auto* grid = new QTableWidget(Parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAccessibleName(QStringLiteral("Preview"));
    grid->horizontalHeader()->setDefaultSectionSize(kPreviewColumnWidth);
    // Rows are the font height plus six pixels high, so they follow the font size.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

void FillCsvPreview(QTableWidget& Grid, const TTextDataSet& Data) {
    // The previous items and headers are removed first, so an empty data set leaves an empty grid.
    Grid.clear();
    // Columns come from the field names alone: fields past the header are not shown, and cells
    // missing from short records are shown empty.
    Grid.setColumnCount(int(Data.FieldNames().size()));
    Grid.setHorizontalHeaderLabels(Data.FieldNames());
    Grid.setRowCount(Data.RecordCount());
    for (int r = 0; r < Data.RecordCount(); ++r) {
        const TTextDataSet::TRecord& record = Data.Record(r);
        // Row titles are the record numbers rather than the row positions, so blank lines skipped
        // in the file still leave gaps in the numbering.
        Grid.setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(record.Number)));
        for (int c = 0; c < Grid.columnCount(); ++c)
            Grid.setItem(r, c, new QTableWidgetItem(record.Fields.value(c)));
    }
}

TfrmCSVExport::TfrmCSVExport(const TDesignPage& Page, QString& LastFile, QWidget* Parent)
    : QDialog(Parent), FLastFile(LastFile) {
    setObjectName(QStringLiteral("CSVEXPORT"));
    setWindowTitle(QStringLiteral("CSV Export"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    lblBanner = new QLabel(QStringLiteral("Select the tables to export..."), this);
    QFont bold = lblBanner->font();
    bold.setBold(true);
    lblBanner->setFont(bold);
    layout->addWidget(lblBanner);

    auto* modeRow = new QHBoxLayout;
    cbxMode = new QComboBox(this);
    // Index 0 is Columns and index 1 is Keys; SetMode and Mode depend on this order.
    cbxMode->addItems({CsvModeText(TCsvMode::Columns), CsvModeText(TCsvMode::Keys)});
    auto* modeLabel = new QLabel(QStringLiteral("&Process data"), this);
    modeLabel->setBuddy(cbxMode);
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(cbxMode);
    modeRow->addStretch();
    layout->addLayout(modeRow);

    auto* filterRow = new QHBoxLayout;
    edtFilter = new QLineEdit(this);
    edtFilter->setPlaceholderText(QStringLiteral("Filter (* any text, ? one character, [abc] one of a set)"));
    edtFilter->setAccessibleName(QStringLiteral("Filter"));
    edtFilter->setClearButtonEnabled(true);
    connect(edtFilter, &QLineEdit::textChanged, this, &TfrmCSVExport::SetFilter);
    filterRow->addWidget(edtFilter, 1);
    filterRow->addWidget(
        PlainButton(QStringLiteral("Select on filter"), this, [this] { SelectAll(true, true); }));
    filterRow->addWidget(
        PlainButton(QStringLiteral("Deselect on filter"), this, [this] { SelectAll(false, true); }));
    filterRow->addWidget(PlainButton(QStringLiteral("Select All"), this, [this] { SelectAll(true, false); }));
    filterRow->addWidget(
        PlainButton(QStringLiteral("Deselect All"), this, [this] { SelectAll(false, false); }));
    btnShortList =
        PlainButton(QStringLiteral("Short list"), this, [this] { SetShortList(btnShortList->isChecked()); });
    btnShortList->setCheckable(true);
    filterRow->addWidget(btnShortList);
    layout->addLayout(filterRow);

    auto* lists = new QSplitter(Qt::Horizontal, this);
    lstTables = new QListWidget(lists);
    lstTables->setAccessibleName(QStringLiteral("Tables"));
    for (const auto& [name, table] : CsvPageTables(Page)) {
        auto* item = new QListWidgetItem(name, lstTables);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every table starts ticked and carries its pointer for SelectedTables.
        item->setCheckState(Qt::Checked);
        item->setData(kTableRole, QVariant::fromValue(static_cast<void*>(table)));
    }
    // itemChanged fires when a tick changes, which keeps the short list in step.
    connect(lstTables, &QListWidget::itemChanged, this, &TfrmCSVExport::RefreshShortList);
    auto* shortGroup = new QGroupBox(QStringLiteral(" Selected Items"), lists);
    auto* shortLayout = new QVBoxLayout(shortGroup);
    lstShortList = new QListWidget(shortGroup);
    lstShortList->setAccessibleName(QStringLiteral("Selected Items"));
    shortLayout->addWidget(lstShortList);
    // The short list starts hidden, and SetShortList shows or hides this group through the list's
    // parent.
    shortGroup->hide();
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);
    lists->setChildrenCollapsible(false);

    auto* previewGroup = new QGroupBox(QStringLiteral(" Preview "), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    grdPreview = NewCsvPreview(previewGroup);
    previewLayout->addWidget(grdPreview);
    auto* parts = new QSplitter(Qt::Vertical, this);
    parts->addWidget(lists);
    parts->addWidget(previewGroup);
    parts->setChildrenCollapsible(false);
    layout->addWidget(parts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* exportButton = PlainButton(QStringLiteral("&Export..."), this, [this] { btnExportClick(); });
    exportButton->setDefault(true);
    buttons->addWidget(exportButton);
    buttons->addWidget(PlainButton(QStringLiteral("Close"), this, [this] { reject(); }));
    layout->addLayout(buttons);
    resize(760, 560);
}

void TfrmCSVExport::SetMode(TCsvMode Mode) {
    cbxMode->setCurrentIndex(Mode == TCsvMode::Columns ? 0 : 1);
}

TCsvMode TfrmCSVExport::Mode() const {
    return cbxMode->currentIndex() == 0 ? TCsvMode::Columns : TCsvMode::Keys;
}

void TfrmCSVExport::SetFilter(const QString& Text) {
    // When called from code, setting the box's text signals back into SetFilter; the comparison
    // stops that second call from setting the text again.
    if (edtFilter->text() != Text) edtFilter->setText(Text);
    for (int i = 0; i < lstTables->count(); ++i)
        lstTables->item(i)->setHidden(!MatchesMask(lstTables->item(i)->text(), Text + u'*'));
}

void TfrmCSVExport::SetShortList(bool Visible) {
    // Keeps the button in step when the call comes from code rather than a click.
    btnShortList->setChecked(Visible);
    lstShortList->parentWidget()->setVisible(Visible);
    // Refreshes after showing, since RefreshShortList does nothing while the list is hidden.
    RefreshShortList();
}

void TfrmCSVExport::SelectAll(bool State, bool ShownOnly) {
    for (int i = 0; i < lstTables->count(); ++i)
        if (!ShownOnly || !lstTables->item(i)->isHidden())
            lstTables->item(i)->setCheckState(State ? Qt::Checked : Qt::Unchecked);
}

std::vector<TTableData*> TfrmCSVExport::SelectedTables() const {
    std::vector<TTableData*> tables;
    // Ticked tables follow list order, including those the filter hides.
    for (int i = 0; i < lstTables->count(); ++i)
        if (lstTables->item(i)->checkState() == Qt::Checked)
            tables.push_back(static_cast<TTableData*>(lstTables->item(i)->data(kTableRole).value<void*>()));
    return tables;
}

void TfrmCSVExport::RefreshShortList() {
    // isVisibleTo checks only visibility within the dialog, so the list still refreshes before the
    // dialog itself is shown.
    if (!lstShortList->isVisibleTo(this)) return;
    lstShortList->clear();
    for (const TTableData* table : SelectedTables())
        lstShortList->addItem(table->Name());
}

void TfrmCSVExport::btnExportClick() {
    // An empty name means the dialog was cancelled.
    const QString fileName = Prompts.SaveFile(this, QStringLiteral("Export"), FLastFile, kFilter);
    if (fileName.isEmpty()) return;
    try {
        ExportTo(fileName);
    } catch (const EntivaError& e) {
        Prompts.ShowError(this, e.message());
    }
}

void TfrmCSVExport::ExportTo(const QString& FileName) {
    // If writing raises, FLastFile is not updated and the preview keeps its earlier contents.
    CsvExportFile(Mode(), SelectedTables(), FileName);
    FLastFile = FileName;
    TTextDataSet written;
    // The written file is read back, so the preview shows what is on disk, parsed as an import
    // would parse it.
    written.Open(FileName);
    FillCsvPreview(*grdPreview, written);
}
