/*
 * Dialog that changes the data type of chosen columns to one target type. Search fills FRows and
 * the check list in the same order, and TakeTicks copies the ticks back by index. Convert then
 * hands the ticked rows, the target and, when asked, the edited parameters to
 * ApplyDatatypeConversion. accept guards that path: it needs at least one ticked row and a
 * confirmation, and it keeps the dialog open when the conversion throws.
 */
#include "frmDatatypeConversion.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "foundation/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmDatatypeConversion::TfrmDatatypeConversion(TDbDesigner& Document, QWidget* Parent)
    : QDialog(Parent), cbTarget(new QComboBox(this)),
      cbApplyProperties(new QCheckBox(tr("Apply new &properties"), this)), tblValues(new QTableWidget(this)),
      edSearch(new QLineEdit(this)), lvColumns(new QTreeWidget(this)), FDocument(Document) {
    setWindowTitle(tr("Datatype conversion"));
    setObjectName(QStringLiteral("DATATYPE_CONVERSION"));
    cbTarget->addItems(ConversionTargets(FDocument));
    // Without a schema the combo keeps its first target. The change signal is not connected yet,
    // so this choice fills no parameters until the TargetChanged call at the end of the
    // constructor.
    if (const TSchema* schema = FDocument.Schema())
        cbTarget->setCurrentText(schema->FDefaultDataType.toUpper());
    tblValues->setColumnCount(2);
    tblValues->setHorizontalHeaderLabels({tr("Parameter"), tr("Value")});
    tblValues->horizontalHeader()->setStretchLastSection(true);
    tblValues->verticalHeader()->hide();
    tblValues->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblValues->setMaximumHeight(140);
    lvColumns->setHeaderLabels({tr("Table"), tr("Column"), tr("Datatype")});
    lvColumns->setRootIsDecorated(false);

    auto* search = new QPushButton(tr("&Search"), this);
    // Buttons without auto-default do not become the default button when they take focus, so
    // pressing Enter does not trigger them by accident.
    search->setAutoDefault(false);
    auto* selectAll = new QPushButton(tr("Select A&ll"), this);
    auto* unselectAll = new QPushButton(tr("&Unselect All"), this);
    for (QPushButton* b : {selectAll, unselectAll})
        b->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &TfrmDatatypeConversion::Search);
    connect(edSearch, &QLineEdit::returnPressed, this, &TfrmDatatypeConversion::Search);
    const auto tickAll = [this](bool Ticked) {
        for (int i = 0; i < lvColumns->topLevelItemCount(); ++i)
            lvColumns->topLevelItem(i)->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
    };
    connect(selectAll, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(unselectAll, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(cbTarget, &QComboBox::currentIndexChanged, this, &TfrmDatatypeConversion::TargetChanged);
    // The parameter table is editable only while new properties are to be applied.
    connect(cbApplyProperties, &QCheckBox::toggled, tblValues, &QWidget::setEnabled);

    auto* form = new QFormLayout;
    form->addRow(tr("&Target:"), cbTarget);
    form->addRow(QString(), cbApplyProperties);
    form->addRow(tr("Parameters:"), tblValues);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(edSearch, 1);
    searchRow->addWidget(search);
    auto* searchLabel = new QLabel(tr("Search &datatype "), this);
    searchLabel->setBuddy(edSearch);
    form->addRow(searchLabel, searchRow);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(selectAll);
    listButtons->addWidget(unselectAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmDatatypeConversion::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmDatatypeConversion::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lvColumns, 1);
    layout->addLayout(listButtons);
    layout->addWidget(buttons);
    resize(560, 560);
    TargetChanged();
}

// The table is rebuilt from the default values of the target's input fields; an unknown target or
// no schema gives an empty table. Names are read-only because Convert pairs each value with the
// name in column 0.
void TfrmDatatypeConversion::TargetChanged() {
    TInputFieldValues values;
    const TSchema* schema = FDocument.Schema();
    if (const TDataTypeDef* def = schema ? schema->GetDataTypeDef(cbTarget->currentText()) : nullptr)
        def->FInputFields.GetDefaultValues(values);
    tblValues->setRowCount(values.Count());
    for (int i = 0; i < values.Count(); ++i) {
        auto* name = new QTableWidgetItem(values.Name(i));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        tblValues->setItem(i, 0, name);
        tblValues->setItem(i, 1, new QTableWidgetItem(values.ValueAt(i)));
    }
    tblValues->setEnabled(cbApplyProperties->isChecked());
}

// Each search replaces FRows and leaves every item unticked. Rows and list items share one order,
// which TakeTicks relies on.
void TfrmDatatypeConversion::Search() {
    FRows = FindConversionColumns(FDocument, edSearch->text().trimmed());
    lvColumns->clear();
    for (const TConversionRow& row : FRows) {
        auto* item = new QTreeWidgetItem(lvColumns, {row.Table, row.Column, row.DataType});
        item->setCheckState(0, Qt::Unchecked);
    }
    for (int c = 0; c < 3; ++c)
        lvColumns->resizeColumnToContents(c);
}

void TfrmDatatypeConversion::TakeTicks() {
    // The loop is bounded by both sizes, so neither the list nor FRows is indexed past its end.
    for (int i = 0; i < lvColumns->topLevelItemCount() && i < int(FRows.size()); ++i)
        FRows[size_t(i)].Selected = lvColumns->topLevelItem(i)->checkState(0) == Qt::Checked;
}

void TfrmDatatypeConversion::Convert() {
    TakeTicks();
    TInputFieldValues values;
    for (int i = 0; i < tblValues->rowCount(); ++i)
        values.Add(tblValues->item(i, 0)->text(),
                   tblValues->item(i, 1) ? tblValues->item(i, 1)->text() : QString());
    // The parameters are passed only while the apply-properties box is ticked; otherwise null is
    // passed.
    ApplyDatatypeConversion(FDocument, FRows, cbTarget->currentText(),
                            cbApplyProperties->isChecked() ? &values : nullptr);
    // Rerunning the search with the same text rebuilds FRows from the converted model and clears
    // every tick.
    Search(); // the list shows the new types
}

void TfrmDatatypeConversion::accept() {
    TakeTicks();
    if (std::none_of(FRows.begin(), FRows.end(), [](const TConversionRow& r) { return r.Selected; })) {
        QMessageBox::warning(this, windowTitle(), tr("No columns selected for data type conversion"));
        return;
    }
    // Any answer other than Yes leaves the dialog open with nothing converted.
    if (QMessageBox::question(this, windowTitle(), tr("Apply new data type?")) != QMessageBox::Yes) return;
    try {
        Convert();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return;
    }
    QDialog::accept();
}
