/*
 * Edits the translation table of one database system, where each row maps a source type name to a
 * target type of this system. The table is held and loaded and saved by TTranslationTable. The
 * Definition tab shows the rows and edits the target column through a combo box of the system's
 * type names. Each edit goes through SetTarget and is then painted: grey for the system's own
 * types, red for a non-empty target that ValidTarget rejects. Switching systems or undoing reloads
 * the table, and a switch offers to save first when the table is modified. The Compare tab lists
 * the pairs Compare returns for another system, but only while nothing is unsaved.
 */
#include "frmTranslationEditor.h"

#include "dbms/Schema.h"
#include "dbms/TranslationTable.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Targets are chosen from the system's own type names; what is typed is upper-cased.
class TTargetDelegate : public QStyledItemDelegate {
public:
    TTargetDelegate(const TfrmTranslationEditor& AEditor, QObject* Parent)
        : QStyledItemDelegate(Parent), FEditor(AEditor) {}

    // The combo box is editable: its list offers the schema's type names, and any other name may
    // be typed.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(Parent);
        box->setEditable(true);
        for (const TDataTypeDef* def : FEditor.Table().Schema().GetDataTypeDefs())
            box->addItem(def->FName);
        // Upper-cases typed text while keeping the cursor where it was. textEdited is not emitted
        // for setText, so this does not loop.
        connect(box->lineEdit(), &QLineEdit::textEdited, box->lineEdit(), [box](const QString& Text) {
            const int cursor = box->lineEdit()->cursorPosition();
            box->lineEdit()->setText(Text.toUpper());
            box->lineEdit()->setCursorPosition(cursor);
        });
        return box;
    }
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override {
        static_cast<QComboBox*>(Editor)->setCurrentText(Index.data().toString());
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override {
        // Stored trimmed and upper-cased, also when a name was picked from the list; CellChanged
        // then passes it to the table.
        Model->setData(Index, static_cast<QComboBox*>(Editor)->currentText().trimmed().toUpper());
    }

private:
    const TfrmTranslationEditor& FEditor;
};

// Rows of the system's own types are set off in light grey.
const QColor kOwnTypeBackground(228, 228, 228);

} // namespace

TfrmTranslationEditor::TfrmTranslationEditor(const TSchemaRegistry& Registry, const TSchema* Current,
                                             QWidget* Parent)
    : QDialog(Parent), FRegistry(Registry), FSchemas(Registry.ListSchemas()), cbDatabase(new QComboBox(this)),
      tblDefinition(new QTableWidget(this)), btnSave(new QPushButton(tr("&Save changes"), this)),
      btnUndo(new QPushButton(tr("&Undo changes"), this)), cbCompare(new QComboBox(this)),
      btnCompare(new QPushButton(tr("S&tart Compare"), this)), tblCompare(new QTableWidget(this)) {
    setWindowTitle(tr("Database Translation Editor"));
    setObjectName(QStringLiteral("TRANSLATION_EDITOR"));
    // Sorted by name; the sort is stable, so systems whose names compare equal keep the registry's
    // order.
    std::stable_sort(FSchemas.begin(), FSchemas.end(), [](const TSchema* a, const TSchema* b) {
        return CompareText(a->FSchemaName, b->FSchemaName) < 0;
    });
    // A blank first entry means no comparison, so compare index i stands for FSchemas[i - 1].
    cbCompare->addItem(QString());
    for (const TSchema* schema : FSchemas) {
        cbDatabase->addItem(schema->FSchemaName);
        cbCompare->addItem(schema->FSchemaName);
    }
    const auto current = std::find(FSchemas.begin(), FSchemas.end(), Current);
    // Set before the combo box is connected, so setCurrentIndex here does not reach
    // DatabaseChanged; LoadTable at the end loads this system.
    FShownDatabase = current == FSchemas.end() ? 0 : int(current - FSchemas.begin());
    cbDatabase->setCurrentIndex(FShownDatabase);

    tblDefinition->setColumnCount(2);
    tblDefinition->setHorizontalHeaderLabels({tr("Source"), tr("Target")});
    tblDefinition->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblDefinition->verticalHeader()->hide();
    // Rows as high as the text needs: the table lists several hundred types.
    for (QTableWidget* grid : {tblDefinition, tblCompare})
        grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Only the target column gets the combo box editor; source cells are made read-only in
    // FillGrid.
    tblDefinition->setItemDelegateForColumn(1, new TTargetDelegate(*this, tblDefinition));
    tblCompare->setColumnCount(2);
    tblCompare->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblCompare->verticalHeader()->hide();
    tblCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QPushButton* b : {btnSave, btnUndo, btnCompare})
        b->setAutoDefault(false);

    auto* definition = new QWidget(this);
    auto* definitionLayout = new QVBoxLayout(definition);
    definitionLayout->addWidget(tblDefinition);
    auto* definitionButtons = new QHBoxLayout;
    definitionButtons->addStretch();
    definitionButtons->addWidget(btnSave);
    definitionButtons->addWidget(btnUndo);
    definitionLayout->addLayout(definitionButtons);
    auto* compare = new QWidget(this);
    auto* compareLayout = new QVBoxLayout(compare);
    auto* compareTop = new QHBoxLayout;
    auto* compareLabel = new QLabel(tr("&Compare with:"), compare);
    compareLabel->setBuddy(cbCompare);
    compareTop->addWidget(compareLabel);
    compareTop->addWidget(cbCompare, 1);
    compareTop->addWidget(btnCompare);
    compareLayout->addLayout(compareTop);
    compareLayout->addWidget(tblCompare);
    auto* tabs = new QTabWidget(this);
    tabs->addTab(definition, tr("Definition"));
    tabs->addTab(compare, tr("Compare"));

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("Data&base:"), this);
    label->setBuddy(cbDatabase);
    top->addWidget(label);
    top->addWidget(cbDatabase, 1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addWidget(close);

    connect(tblDefinition, &QTableWidget::cellChanged, this, &TfrmTranslationEditor::CellChanged);
    connect(btnSave, &QPushButton::clicked, this, &TfrmTranslationEditor::SaveChanges);
    connect(btnUndo, &QPushButton::clicked, this, &TfrmTranslationEditor::UndoChanges);
    connect(btnCompare, &QPushButton::clicked, this, &TfrmTranslationEditor::StartCompare);
    connect(cbDatabase, &QComboBox::currentIndexChanged, this, &TfrmTranslationEditor::DatabaseChanged);
    connect(cbCompare, &QComboBox::currentIndexChanged, this, &TfrmTranslationEditor::UpdateButtons);
    resize(560, 600);
    LoadTable();
}

TfrmTranslationEditor::~TfrmTranslationEditor() = default;

void TfrmTranslationEditor::LoadTable() {
    // A fresh table is built each time, so Undo and a change of system both drop the edits held in
    // memory. A load error is reported, and the grid shows whatever rows the table holds.
    FTable = std::make_unique<TTranslationTable>(*FSchemas[size_t(FShownDatabase)], FRegistry);
    try {
        FTable->Load();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
    FillGrid();
}

void TfrmTranslationEditor::FillGrid() {
    // Set while filling so that the cellChanged signals from setItem are not taken as edits.
    FFilling = true;
    const auto& rows = FTable->Rows();
    tblDefinition->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* source = new QTableWidgetItem(rows[size_t(i)].Source);
        source->setFlags(source->flags() & ~Qt::ItemIsEditable);
        tblDefinition->setItem(i, 0, source);
        tblDefinition->setItem(i, 1, new QTableWidgetItem(rows[size_t(i)].Target));
        PaintRow(i);
    }
    FFilling = false;
    UpdateButtons();
}

// Own types get the grey background with black text. A non-empty target that ValidTarget rejects
// gets red text; an empty target is never red.
void TfrmTranslationEditor::PaintRow(int Row) {
    const TTranslationRow& row = FTable->Rows()[size_t(Row)];
    for (int c = 0; c < 2; ++c)
        if (QTableWidgetItem* item = tblDefinition->item(Row, c)) {
            if (row.OwnType) item->setBackground(kOwnTypeBackground);
            if (row.OwnType) item->setForeground(Qt::black); // readable on the grey in a dark theme too
        }
    if (QTableWidgetItem* target = tblDefinition->item(Row, 1))
        if (!row.Target.isEmpty() && !FTable->ValidTarget(Row)) target->setForeground(Qt::red);
}

void TfrmTranslationEditor::CellChanged(int Row, int Column) {
    // Changes made while filling are ignored, and so is the source column.
    if (FFilling || Column != 1) return;
    // The typed text goes through SetTarget, and the cell is then rewritten with the value the
    // table kept, so the grid shows the table's form of it.
    FTable->SetTarget(Row, tblDefinition->item(Row, 1)->text());
    FFilling = true;
    tblDefinition->item(Row, 1)->setText(FTable->Rows()[size_t(Row)].Target);
    // The old foreground is cleared first, so a target that was red and is now valid loses the
    // colour before PaintRow repaints it.
    tblDefinition->item(Row, 1)->setData(Qt::ForegroundRole, QVariant());
    PaintRow(Row);
    FFilling = false;
    UpdateButtons();
}

void TfrmTranslationEditor::UpdateButtons() {
    // Save and Undo are offered only while the table reports changes.
    btnSave->setEnabled(FTable->Modified());
    btnUndo->setEnabled(FTable->Modified());
    // Index 0 is the blank entry, so Compare stays disabled until another system is chosen.
    btnCompare->setEnabled(cbCompare->currentIndex() > 0);
}

// Returns false after showing the error, which lets DatabaseChanged keep the current system.
bool TfrmTranslationEditor::SaveChanges() {
    try {
        FTable->Save();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return false;
    }
    UpdateButtons();
    return true;
}

void TfrmTranslationEditor::UndoChanges() {
    if (QMessageBox::question(this, windowTitle(), tr("Undo all changes?")) != QMessageBox::Yes) return;
    LoadTable();
}

void TfrmTranslationEditor::DatabaseChanged(int Index) {
    // Index is -1 only when the combo box has no current item; nothing is loaded then.
    if (Index == FShownDatabase || Index < 0) return;
    if (FTable->Modified()) {
        const auto answer = QMessageBox::question(this, windowTitle(), tr("Save changes?"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or Yes with a failed save, puts the old system back without signalling so that
        // this method does not run again. No switches systems and drops the edits.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !SaveChanges())) {
            const QSignalBlocker blocker(cbDatabase);
            cbDatabase->setCurrentIndex(FShownDatabase);
            return;
        }
    }
    FShownDatabase = Index;
    LoadTable();
}

void TfrmTranslationEditor::StartCompare() {
    // Shifted past the blank entry: compare index 1 gives FSchemas[0].
    const int other = cbCompare->currentIndex() - 1;
    if (other < 0) return;
    if (FTable->Modified()) {
        // Comparing is refused while edits are unsaved.
        QMessageBox::warning(this, windowTitle(), tr("Please save current changes before comparing"));
        return;
    }
    const TSchema& compared = *FSchemas[size_t(other)];
    // The columns are headed by the two systems' names, and row i shows the pair Compare returned
    // at position i.
    tblCompare->setHorizontalHeaderLabels({FTable->Schema().FSchemaName, compared.FSchemaName});
    const auto rows = FTable->Compare(compared);
    tblCompare->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        tblCompare->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].first));
        tblCompare->setItem(i, 1, new QTableWidgetItem(rows[size_t(i)].second));
    }
}
