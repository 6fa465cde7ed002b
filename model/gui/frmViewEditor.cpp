/*
 * Builds the view dialog over a TViewData: a definition page with name, schema, "Generate" and
 * comments, an SQL page with templates, a columns grid, a style page and the DDL page. The grid
 * edits only a QStandardItemModel filled from the view's columns, so the view's columns stay
 * untouched until WriteBack. CheckInput requires a name and rejects one taken by another object.
 * WriteBack then sets the name, SQL and comment, rebuilds the column list from the rows, and
 * stores the Generate flag through the caller's reference.
 */
#include "frmViewEditor.h"

#include "StylePage.h"
#include "foundation/QualifiedName.h"
#include "model/DbView.h"
#include "model/TableEditSession.h"
#include "ui/EditGrid.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmViewEditor::TfrmViewEditor(TViewData& View, bool& Generate, TCaptionBoxStyle& Style, QStringList Schemata,
                               std::function<QString()> DDLText, const TEditorOptions& Options,
                               QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("View"), Options, Parent), FView(View), FGenerate(Generate),
      FPages(new QTabWidget(this)) {
    QString schema, name;
    // The stored name is split so the name box and the schema box can be edited apart; JoinedName
    // puts the two parts back together on OK.
    TTableEditSession::SplitName(View.Name(), schema, name);
    setWindowTitle(QStringLiteral("View - ") + View.Name());

    auto* definition = new QWidget(FPages);
    edName = new QLineEdit(name, definition);
    edName->setAccessibleName(QStringLiteral("Name"));
    cbSchema = SchemaBox(definition, Schemata, schema);
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), definition);
    cbGenerate->setChecked(Generate);
    edComments = new QPlainTextEdit(View.Comment(), definition);
    edComments->setAccessibleName(QStringLiteral("Comments"));
    auto* form = new QFormLayout(definition);
    form->addRow(QStringLiteral("Name"), edName);
    form->addRow(QStringLiteral("Schema"), cbSchema);
    form->addRow(cbGenerate);
    form->addRow(QStringLiteral("Comments"), edComments);
    FPages->addTab(definition, QStringLiteral("Definition"));

    auto* sql = new QSplitter(FPages);
    edSQL = new TSqlEditor(View.Designer()->Schema(), Options.Highlight, sql);
    edSQL->setAccessibleName(QStringLiteral("SQL"));
    edSQL->setText(View.FSQL);
    auto* templates = new TTemplateList(View.Designer()->Schema(), QStringLiteral("VIEWS"), sql);
    connect(templates, &TTemplateList::templateChosen, edSQL,
            [this](const QString& Text) { edSQL->insert(Text); });
    sql->addWidget(edSQL);
    sql->addWidget(templates);
    sql->setStretchFactor(0, 1);
    FPages->addTab(sql, QStringLiteral("SQL"));

    auto* columns = new QWidget(FPages);
    // Two columns, name and comment, one row per column of the view.
    FColumns = new QStandardItemModel(0, 2, this);
    FColumns->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Comment")});
    for (int i = 0; i < View.FColumns.Count(); ++i)
        FColumns->appendRow({new QStandardItem(View.FColumns.Item(i)->GetName()),
                             new QStandardItem(View.FColumns.Item(i)->FComment)});
    gridColumns = new TEditGrid(columns);
    gridColumns->setAccessibleName(QStringLiteral("Columns"));
    gridColumns->setModel(FColumns);
    gridColumns->horizontalHeader()->setStretchLastSection(true);
    gridColumns->horizontalHeader()->resizeSection(0, 200);
    // Insert and append requests both go to InsertColumn, which picks its own position.
    connect(gridColumns, &TEditGrid::insertRequested, this, &TfrmViewEditor::InsertColumn);
    connect(gridColumns, &TEditGrid::appendRequested, this, &TfrmViewEditor::InsertColumn);
    connect(gridColumns, &TEditGrid::deleteRequested, this, &TfrmViewEditor::DeleteColumn);
    connect(gridColumns, &TEditGrid::moveRequested, this, &TfrmViewEditor::MoveColumn);
    auto* buttons = new QVBoxLayout;
    // The lambda captures the buttons layout by reference and is only used within the constructor.
    const auto button = [&](const QString& Caption, const std::function<void()>& Action) {
        auto* b = new QPushButton(Caption, columns);
        connect(b, &QPushButton::clicked, this, Action);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Insert"), [this] { InsertColumn(); });
    button(QStringLiteral("Delete"), [this] { DeleteColumn(); });
    button(QStringLiteral("Move up"), [this] { MoveColumn(-1); });
    button(QStringLiteral("Move down"), [this] { MoveColumn(1); });
    button(QStringLiteral("Extract from Script"), [this] { ExtractColumns(); });
    button(QStringLiteral("Clear All"), [this] { ClearColumns(); });
    buttons->addStretch();
    auto* columnsLayout = new QHBoxLayout(columns);
    columnsLayout->addWidget(gridColumns, 1);
    columnsLayout->addLayout(buttons);
    FPages->addTab(columns, QStringLiteral("Columns"));

    FStyle = new TStylePage(FPages);
    AddCaptionBoxStyle(*FStyle, Style);
    FPages->addTab(FStyle, QStringLiteral("Style"));

    AddDDLPage(FPages, View.Designer()->Schema(), std::move(DDLText));

    LayOutPages(FPages);
    resize(700, 520);
}

void TfrmViewEditor::InsertColumn() {
    // The new row goes after the current one, or at the end if there is no current row: with row 2
    // current it becomes row 3, and in an empty grid it becomes row 0.
    const int row =
        gridColumns->currentIndex().isValid() ? gridColumns->currentIndex().row() + 1 : FColumns->rowCount();
    // The placeholder name is put straight into edit mode so it can be typed over.
    FColumns->insertRow(row, {new QStandardItem(QStringLiteral("-- NEW --")), new QStandardItem()});
    gridColumns->setCurrentIndex(FColumns->index(row, 0));
    gridColumns->edit(FColumns->index(row, 0));
}

void TfrmViewEditor::DeleteColumn() {
    // With no current cell the row is -1 and nothing is asked or removed.
    const int row = gridColumns->currentIndex().row();
    if (row < 0 || !Confirm(QStringLiteral("Delete column \"%1\"?").arg(FColumns->item(row, 0)->text())))
        return;
    FColumns->removeRow(row);
}

void TfrmViewEditor::MoveColumn(int Delta) {
    const QModelIndex current = gridColumns->currentIndex();
    // Moves that would leave the grid are ignored: row 0 with Delta -1 gives -1, and the last row
    // with +1 gives rowCount.
    const int to = current.row() + Delta;
    if (!current.isValid() || to < 0 || to >= FColumns->rowCount()) return;
    // takeRow shifts the later rows up, so inserting at the target row places the moved row
    // correctly in both directions.
    FColumns->insertRow(to, FColumns->takeRow(current.row()));
    gridColumns->setCurrentIndex(FColumns->index(to, current.column()));
}

void TfrmViewEditor::ExtractColumns() {
    // The user is asked only when rows exist; replacing discards every row, along with any typed
    // comments.
    if (FColumns->rowCount() > 0 && !Confirm(QStringLiteral("There are existing columns, replace?"))) return;
    FColumns->setRowCount(0);
    for (const QString& name : SQLExtractColumns(edSQL->text()))
        FColumns->appendRow({new QStandardItem(name), new QStandardItem()});
}

void TfrmViewEditor::ClearColumns() {
    // An empty grid returns without asking.
    if (FColumns->rowCount() == 0 || !Confirm(QStringLiteral("Remove all columns?"))) return;
    FColumns->setRowCount(0);
}

QString TfrmViewEditor::JoinedName() const {
    // Both parts are trimmed, so surrounding spaces never reach the stored name.
    return QualifiedName(cbSchema->currentText().trimmed(), edName->text().trimmed());
}

// Checked before the name is given to the view: a failed OK leaves it as it was.
bool TfrmViewEditor::CheckInput() {
    // A cell still open for editing is committed first, so its text is in the model when the rows
    // are read.
    gridColumns->CommitEdit();
    if (edName->text().trimmed().isEmpty()) {
        Fail(QStringLiteral("Name is a required field."), edName, FPages);
        return false;
    }
    if (NameTakenByOther(*FView.Designer(), FView.Name(), JoinedName())) {
        Fail(QStringLiteral("Name \"%1\" already exists").arg(JoinedName()), edName, FPages);
        return false;
    }
    return true;
}

void TfrmViewEditor::WriteBack() {
    FView.SetName(JoinedName());
    FView.FSQL = edSQL->text();
    FView.SetComment(edComments->toPlainText());
    // The column list is rebuilt from the rows in grid order, with trimmed names; a missing
    // comment item gives an empty comment.
    FView.FColumns.Clear();
    for (int i = 0; i < FColumns->rowCount(); ++i)
        FView.FColumns.AddColumn(FColumns->item(i, 0)->text().trimmed(),
                                 FColumns->item(i, 1) ? FColumns->item(i, 1)->text() : QString());
    // The caller's flag is written through the reference held since construction.
    FGenerate = cbGenerate->isChecked();
}
