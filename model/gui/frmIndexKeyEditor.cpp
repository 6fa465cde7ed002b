/*
 * Builds the key editor's pages and keeps the widgets in step with the TIndexKeyEdit FEdit, which
 * holds the key's state and rules. ReadRows copies the grid into FEdit.Rows before any step that
 * rebuilds it, LoadRows rebuilds the grid from FEdit.Rows, and ShowFlags sets the kind check boxes
 * and radio buttons from FEdit. FUpdating is raised while code fills widgets, so the change
 * handlers ignore those signals. On OK, CheckInput validates through FEdit, then WriteBack copies
 * storage, comments and options into it and calls Store.
 */
#include "frmIndexKeyEditor.h"

#include "dbms/Schema.h"
#include "foundation/UnitConfig.h"
#include "frmSelectColumns.h"
#include "model/DbTable.h"
#include "ui/EditGrid.h"
#include "ui/TemplateList.h"
#include "ui/frmScriptEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Grid column indices; the rcLength column exists only when the schema supports key lengths.
enum { rcColumn, rcOrder, rcLength };
const QString Ascending = QStringLiteral("Ascending");
const QString Descending = QStringLiteral("Descending");

} // namespace

TfrmIndexKeyEditor::TfrmIndexKeyEditor(TTableData& Table, TIndexKey& Key, const TEditorOptions& Options,
                                       QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Index/Key Editor"), Options, Parent), FTable(Table), FEdit(Table, Key),
      FPages(new QTabWidget(this)) {
    // Every schema-dependent part below is left out when there is no schema.
    TSchema* schema = Table.Designer()->Schema();
    auto* page = new QWidget(FPages);
    edMask = new QLineEdit(FEdit.Mask, page);
    edMask->setObjectName(QStringLiteral("edMask"));
    edMask->setAccessibleName(QStringLiteral("Name"));
    cbPrimary = new QCheckBox(QStringLiteral("Primary key constraint"), page);
    cbUnique = new QCheckBox(QStringLiteral("Create UNIQUE"), page);
    rbIndex = new QRadioButton(QStringLiteral("Index"), page);
    rbConstraint = new QRadioButton(QStringLiteral("Constraint"), page);
    auto* kind = new QButtonGroup(page);
    kind->addButton(rbIndex);
    kind->addButton(rbConstraint);
    cbIndexType = new QComboBox(page);
    cbIndexType->setAccessibleName(QStringLiteral("Index type"));
    // The default index type is item 0, which ShowFlags falls back to when the index type is
    // disabled.
    cbIndexType->addItem(TIndexKeyEdit::DefaultIndexType);
    if (schema) cbIndexType->addItems(schema->FIndexTypes);

    QStringList titles{QStringLiteral("Column"), QStringLiteral("Order")};
    // The Length column is added only for such schemas; LoadRows checks the column count before
    // adding length cells.
    if (schema && schema->FIndexKeyLength) titles << QStringLiteral("Length");
    FRows = new QStandardItemModel(0, int(titles.size()), this);
    FRows->setHorizontalHeaderLabels(titles);
    gridKeys = new TEditGrid(page);
    gridKeys->setObjectName(QStringLiteral("gridKeys"));
    gridKeys->setAccessibleName(QStringLiteral("Columns"));
    gridKeys->setModel(FRows);
    gridKeys->horizontalHeader()->setStretchLastSection(true);
    // The column choices come from a callback on the table's columns rather than from a fixed
    // list.
    gridKeys->setItemDelegateForColumn(
        rcColumn, new TComboDelegate([this](const QModelIndex&) { return FTable.Columns()->ColumnNames(); },
                                     true, gridKeys));
    gridKeys->setItemDelegateForColumn(rcOrder, new TComboDelegate(
                                                    [](const QModelIndex&) {
                                                        return QStringList{Ascending, Descending};
                                                    },
                                                    true, gridKeys));
    gridKeys->setItemDelegateForColumn(rcLength, new TGridDelegate(gridKeys));
    auto* btnAppend = new QPushButton(QStringLiteral("Append..."), page);
    auto* btnDelete = new QPushButton(QStringLiteral("Delete"), page);
    // A generated key has fixed rows: append, delete and cell editing are all disabled, and its
    // relationship is shown under the name.
    const bool generated = FEdit.Generated();
    btnAppend->setEnabled(!generated);
    btnDelete->setEnabled(!generated);
    if (generated) gridKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edMask);
    if (generated) form->addRow(QStringLiteral("Relationship"), new QLabel(FEdit.RelationshipName(), page));
    auto* flags = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cbPrimary, cbUnique, rbIndex, rbConstraint})
        flags->addWidget(w);
    flags->addStretch();
    form->addRow(flags);
    form->addRow(QStringLiteral("Index type"), cbIndexType);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btnAppend);
    rowButtons->addWidget(btnDelete);
    rowButtons->addStretch();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(gridKeys, 1);
    pageLayout->addLayout(rowButtons);
    FPages->addTab(page, QStringLiteral("Index/Key"));

    // Each option line has the form name=value;value, for example "Mode=Fast;Safe", which gives an
    // editable combo named Mode with the items empty, Fast and Safe; a stored "mode=Safe" then
    // selects Safe, because names are compared without case.
    if (schema && !schema->FIndexOptions.isEmpty()) {
        auto* options = new QWidget(FPages);
        auto* optionForm = new QFormLayout(options);
        for (const QString& line : schema->FIndexOptions) {
            const QString name = line.section(u'=', 0, 0);
            auto* combo = new QComboBox(options);
            combo->setEditable(true);
            combo->setAccessibleName(name);
            combo->addItem(QString());
            combo->addItems(line.section(u'=', 1).split(u';', Qt::SkipEmptyParts));
            for (const QString& stored : FEdit.Options)
                if (stored.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
                    combo->setCurrentText(stored.section(u'=', 1));
            optionForm->addRow(name, combo);
            // The pairs are kept in page order, and WriteBack stores each one as name=value.
            FOptions.emplace_back(name, combo);
        }
        FPages->addTab(options, QStringLiteral("Options"));
    }

    auto* storage = new QSplitter(FPages);
    FStorage = new TfrmScriptEditor(schema, Options.Highlight, Options.ScriptFolder, storage);
    FStorage->SetEditorCaption(QStringLiteral(" Storage"));
    FStorage->SetEditorText(FEdit.Storage);
    auto* templates = new TTemplateList(schema, QStringLiteral("INDEX_STORAGE"), storage);
    // A chosen template is inserted into the storage text, and a script saved as a template goes
    // to the same list.
    connect(templates, &TTemplateList::templateChosen, FStorage, &TfrmScriptEditor::InsertEditorText);
    FStorage->OnSaveAsTemplate = [templates](const QString& Script) { templates->SaveAsTemplate(Script); };
    storage->addWidget(FStorage);
    storage->addWidget(templates);
    storage->setStretchFactor(0, 1);
    FPages->addTab(storage, QStringLiteral("Storage"));
    edComments = AddCommentsPage(FPages, FEdit.Comment);

    LayOutPages(FPages);
    resize(560, 460);

    // Rows, flags and index type are shown before any handler is connected, so filling them
    // triggers none.
    LoadRows();
    ShowFlags();
    cbIndexType->setCurrentText(FEdit.IndexType);
    connect(cbPrimary, &QCheckBox::clicked, this, &TfrmIndexKeyEditor::PrimaryClicked);
    // ShowFlags redraws every flag from FEdit after Unique has changed.
    connect(cbUnique, &QCheckBox::clicked, this, [this](bool Checked) {
        FEdit.SetUnique(Checked);
        ShowFlags();
    });
    // Only the constraint button is watched: the two buttons are exclusive in one group, so
    // choosing Index also toggles this one off.
    connect(rbConstraint, &QRadioButton::toggled, this, [this](bool Checked) {
        if (FUpdating) return;
        FEdit.Constraint = Checked;
        ShowFlags();
    });
    connect(cbIndexType, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
        if (!FUpdating) FEdit.IndexType = Text;
    });
    // Only edits of an Order cell are handled here; column and length cells are read at the next
    // ReadRows.
    connect(FRows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* Item) {
        if (FUpdating || Item->column() != rcOrder) return;
        ReadRows();
        FEdit.SetOrder(Item->row(), Item->text() == Descending);
        // The order cells follow in place: rebuilding the rows would drop the current cell and the
        // editor that is just closing, so that typing could not go on to the next row.
        FUpdating = true;
        // Every order cell is reset from FEdit.Rows after SetOrder, with FUpdating raised so that
        // these setText calls do not re-enter this handler.
        for (int i = 0; i < FRows->rowCount() && size_t(i) < FEdit.Rows.size(); ++i)
            FRows->item(i, rcOrder)->setText(FEdit.Rows[size_t(i)].Descending ? Descending : Ascending);
        FUpdating = false;
    });
    connect(btnAppend, &QPushButton::clicked, this, &TfrmIndexKeyEditor::AppendClicked);
    // A row added from the keyboard has its column cell open, so that typing goes on there.
    const auto typeRow = [this, generated] {
        if (generated) return;
        AppendRow(QString());
        gridKeys->edit(gridKeys->currentIndex());
    };
    connect(gridKeys, &TEditGrid::insertRequested, this, typeRow);
    connect(gridKeys, &TEditGrid::appendRequested, this, typeRow);
    const auto deleteRow = [this, generated] {
        // Nothing is deleted without a current cell, and FEdit.Rows keeps the removed row until
        // the next ReadRows.
        if (generated || !gridKeys->currentIndex().isValid()) return;
        FRows->removeRow(gridKeys->currentIndex().row());
    };
    connect(btnDelete, &QPushButton::clicked, this, deleteRow);
    connect(gridKeys, &TEditGrid::deleteRequested, this, deleteRow);
}

void TfrmIndexKeyEditor::ShowFlags() {
    // Primary implies Unique, so the Unique box then shows checked and locked. The Index and
    // Constraint choice needs Unique without Primary, and a generated key cannot become a
    // constraint.
    FUpdating = true;
    const bool generated = FEdit.Generated();
    cbPrimary->setChecked(FEdit.Primary);
    cbPrimary->setEnabled(FEdit.PrimaryAllowed());
    cbUnique->setChecked(FEdit.Unique || FEdit.Primary);
    cbUnique->setEnabled(!FEdit.Primary);
    rbConstraint->setChecked(FEdit.Constraint);
    rbIndex->setChecked(!FEdit.Constraint);
    rbIndex->setEnabled(FEdit.Unique && !FEdit.Primary);
    rbConstraint->setEnabled(FEdit.Unique && !FEdit.Primary && !generated);
    cbIndexType->setEnabled(FEdit.IndexTypeEnabled());
    // Because FUpdating is set, the combo returns to the default without changing FEdit.IndexType.
    if (!FEdit.IndexTypeEnabled()) cbIndexType->setCurrentIndex(0);
    FUpdating = false;
}

void TfrmIndexKeyEditor::LoadRows() {
    FUpdating = true;
    FRows->setRowCount(0);
    // The length cell only where the grid has that column: a longer row would add an untitled column.
    const bool lengths = FRows->columnCount() > rcLength;
    for (const TIndexKeyRow& row : FEdit.Rows) {
        QList<QStandardItem*> cells{new QStandardItem(row.Column),
                                    new QStandardItem(row.Descending ? Descending : Ascending)};
        if (lengths) cells << new QStandardItem(row.Length);
        FRows->appendRow(cells);
    }
    FUpdating = false;
}

void TfrmIndexKeyEditor::ReadRows() {
    FEdit.Rows.clear();
    for (int i = 0; i < FRows->rowCount(); ++i) {
        const auto text = [&](int Column) {
            const QStandardItem* item = FRows->item(i, Column);
            return item ? item->text() : QString();
        };
        // A missing cell reads as empty, column names are trimmed, and only the exact text
        // Descending counts as descending.
        FEdit.Rows.push_back({text(rcColumn).trimmed(), text(rcOrder) == Descending, text(rcLength)});
    }
}

void TfrmIndexKeyEditor::AppendRow(const QString& Column) {
    // The grid is read first so that edits not yet in FEdit survive the rebuild by LoadRows.
    ReadRows();
    TIndexKeyRow row = FEdit.NewRow();
    row.Column = Column;
    FEdit.Rows.push_back(row);
    LoadRows();
    // The new last row's column cell becomes current, so that typeRow can open it.
    gridKeys->setCurrentIndex(FRows->index(FRows->rowCount() - 1, rcColumn));
}

void TfrmIndexKeyEditor::PrimaryClicked(bool Checked) {
    ReadRows();
    // The question is asked only when Primary is switched on; answering No still sets Primary
    // without loading columns.
    const bool load = Checked && Confirm(QStringLiteral("Load primary key columns?"));
    FEdit.SetPrimary(Checked, load);
    LoadRows();
    ShowFlags();
}

void TfrmIndexKeyEditor::AppendClicked() {
    ReadRows();
    TfrmSelectColumns dialog(FEdit.AppendChoices(), this);
    // When the selection is cancelled, FEdit.Rows keeps what was just read and the grid is
    // unchanged.
    if (dialog.exec() != QDialog::Accepted) return;
    FEdit.AppendColumns(dialog.Chosen());
    LoadRows();
}

bool TfrmIndexKeyEditor::CheckInput() {
    ReadRows();
    FEdit.Mask = edMask->text();
    if (const std::optional<QString> error = FEdit.Check()) {
        // An error whose text starts with Name points at the name box; every other error points at
        // the grid.
        Fail(*error, error->startsWith(u"Name") ? static_cast<QWidget*>(edMask) : gridKeys, FPages);
        return false;
    }
    return true;
}

void TfrmIndexKeyEditor::WriteBack() {
    FEdit.Storage = FStorage->GetEditorText();
    FEdit.Comment = edComments->toPlainText();
    // The options are rebuilt from the combos, so an empty choice is still stored as name=.
    FEdit.Options.clear();
    for (const auto& [name, combo] : FOptions)
        FEdit.Options << name + u'=' + combo->currentText().trimmed();
    FEdit.Store();
}
