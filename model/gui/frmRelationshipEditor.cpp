/*
 * Builds the relationship editor over FEdit, a TRelationshipEdit working copy. The constructor
 * fills the widgets from FEdit, and a few signal handlers keep linked widgets in step: the caption
 * follows the name, identifying forces a mandatory parent, and a parent-key change reloads the
 * column pairs. The pair grid is read back into FEdit.Pairs before each key change and before
 * checking. CheckInput copies the grid and the name into FEdit and lets FEdit.Check decide.
 * WriteBack then copies every other widget into FEdit and calls Store. DefaultLabelPosition
 * touches only the ResetLabels flag of the caller's TRelationStyle.
 */
#include "frmRelationshipEditor.h"

#include "StylePage.h"
#include "model/DbRelation.h"
#include "ui/EditGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Selects Current by text. Items are added before this, so a non-editable box already shows the
// first item, and a Current matching no item leaves it there. An editable box shows Current as
// typed.
QComboBox* Choices(const QStringList& Items, const QString& Current, bool Editable, const QString& Name,
                   QWidget* Parent) {
    auto* combo = new QComboBox(Parent);
    combo->setEditable(Editable);
    combo->setAccessibleName(Name);
    combo->addItems(Items);
    combo->setCurrentText(Current);
    return combo;
}

} // namespace

TfrmRelationshipEditor::TfrmRelationshipEditor(TRelationshipData& Relationship, TRelationStyle& Style,
                                               const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Relationship"), Options, Parent), FEdit(Relationship),
      FStyleValues(Style), FPages(new QTabWidget(this)) {
    setWindowTitle(FEdit.Title());
    auto* page = new QWidget(FPages);
    edName = new QLineEdit(FEdit.Name, page);
    edName->setAccessibleName(QStringLiteral("Name"));
    // The caption is shown as the line draws it; left as it is, it keeps following the name.
    edCaption = new QLineEdit(FEdit.ShownCaption(FEdit.Name), page);
    edCaption->setAccessibleName(QStringLiteral("Caption"));
    edCaption->setToolTip(QStringLiteral("The text drawn at the line; the relationship's name by default"));
    auto* copyName = new QPushButton(QStringLiteral("Use &Name"), page);
    copyName->setAccessibleName(QStringLiteral("Use name as caption"));
    copyName->setToolTip(QStringLiteral("Show the relationship's name as its caption, also after a rename"));
    // Copies the name as it is now. FShownName always equals the name after each edit, so the
    // caption keeps following later edits as well.
    connect(copyName, &QPushButton::clicked, this, [this] { edCaption->setText(edName->text()); });
    // A caption that showed the name shows the new name as it is typed.
    connect(edName, &QLineEdit::textEdited, this, [this](const QString& Name) {
        // Example: name "R1" and caption "R1"; typing "R12" sets the caption to "R12" and
        // FShownName to "R12". A caption changed to "owns" no longer equals "R1" and stays. The
        // comparison is exact, so a caption differing only in case is left alone.
        if (edCaption->text() == FShownName) edCaption->setText(Name);
        FShownName = Name;
    });
    // The starting value is the name the box was filled with, so a caption that shows the name
    // follows the first keystroke.
    FShownName = FEdit.Name;
    cbCardinality = Choices(TRelationshipEdit::CardinalityChoices(), QString(), false,
                            QStringLiteral("Cardinality"), page);
    // The empty Current leaves the first choice, and the stored cardinality is then chosen by
    // index. WriteBack reads the index back, so the order of CardinalityChoices must match
    // FEdit.Cardinality's values.
    cbCardinality->setCurrentIndex(FEdit.Cardinality);
    cbParentMandatory = new QCheckBox(QStringLiteral("Parent Mandatory"), page);
    cbParentMandatory->setChecked(FEdit.ParentMandatory);
    // An identifying relationship starts with the parent box locked, as the toggled handler would
    // leave it.
    cbParentMandatory->setEnabled(!FEdit.Identifying);
    cbIdentifying = new QCheckBox(QStringLiteral("&Identifying"), page);
    cbIdentifying->setToolTip(QStringLiteral(
        "The foreign key is part of the child's primary key: a child row cannot exist on its own"));
    cbIdentifying->setChecked(FEdit.Identifying);
    // When CanBeIdentifying is false the box stays at its stored state and cannot be switched.
    cbIdentifying->setEnabled(FEdit.CanBeIdentifying());
    connect(cbIdentifying, &QCheckBox::toggled, this, [this](bool On) {
        // A key column cannot be null: an identifying relationship always has a mandatory parent.
        if (On) cbParentMandatory->setChecked(true);
        cbParentMandatory->setEnabled(!On);
        // FEdit.Identifying is set at once, not only in WriteBack, so that Title() gives the new
        // title while the dialog is still open.
        FEdit.Identifying = On;
        setWindowTitle(FEdit.Title());
    });
    cbFKIndex = new QCheckBox(QStringLiteral("Create foreign key index"), page);
    cbFKIndex->setChecked(FEdit.FKAutoIndex);
    cbParentKey =
        Choices(FEdit.ParentKeyChoices(), FEdit.ParentKey, false, QStringLiteral("Parent Key"), page);
    // Order matters here. ReadPairs first saves the child columns typed in the grid into
    // FEdit.Pairs. SetParentKey then works on those saved pairs, and LoadPairs shows whatever
    // pairs result. Without ReadPairs, grid edits made since the last load would be lost.
    connect(cbParentKey, &QComboBox::activated, this, [this] {
        ReadPairs();
        FEdit.SetParentKey(cbParentKey->currentText());
        LoadPairs();
    });

    // Two columns, parent then child. LoadPairs adds one row per FEdit.Pairs entry, so row i
    // stands for FEdit.Pairs[i].
    FPairs = new QStandardItemModel(0, 2, this);
    FPairs->setHorizontalHeaderLabels({FEdit.ParentTitle(), FEdit.ChildTitle()});
    gridPairs = new TEditGrid(page);
    gridPairs->setAccessibleName(QStringLiteral("Columns"));
    gridPairs->setModel(FPairs);
    gridPairs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A child column may be typed as well as chosen: a name that is no column yet becomes the name of
    // the foreign-key column that OK creates.
    gridPairs->setItemDelegateForColumn(
        1, new TComboDelegate([this](const QModelIndex&) { return FEdit.ChildChoices(); }, false, gridPairs));
    LoadPairs();

    const QStringList roles = FEdit.RoleChoices();
    // The leading empty entry lets a role be cleared; the boxes are editable, so roles not in the
    // list are accepted too.
    cbParentRole =
        Choices(QStringList{QString()} + roles, FEdit.ParentRole, true, QStringLiteral("Parent Role"), page);
    cbChildRole =
        Choices(QStringList{QString()} + roles, FEdit.ChildRole, true, QStringLiteral("Child Role"), page);
    cbUpdateRule =
        Choices(FEdit.RuleChoices(true), FEdit.UpdateRule, false, QStringLiteral("On Update"), page);
    cbDeleteRule =
        Choices(FEdit.RuleChoices(false), FEdit.DeleteRule, false, QStringLiteral("On Delete"), page);

    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(edCaption, 1);
    captionRow->addWidget(copyName);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edName);
    form->addRow(QStringLiteral("Caption"), captionRow);
    form->addRow(QStringLiteral("Cardinality"), cbCardinality);
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbIdentifying);
    flags->addWidget(cbParentMandatory);
    flags->addWidget(cbFKIndex);
    flags->addStretch();
    form->addRow(flags);
    form->addRow(QStringLiteral("Parent Key"), cbParentKey);
    auto* lower = new QFormLayout;
    lower->addRow(QStringLiteral("Parent Role"), cbParentRole);
    lower->addRow(QStringLiteral("Child Role"), cbChildRole);
    lower->addRow(QStringLiteral("On Update"), cbUpdateRule);
    lower->addRow(QStringLiteral("On Delete"), cbDeleteRule);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(gridPairs, 1);
    pageLayout->addLayout(lower);
    FPages->addTab(page, QStringLiteral("Relationship"));
    FStyle = new TStylePage(FPages);
    FStyle->AddColor(QStringLiteral("Line Color"), Style.LineColor);
    FStyle->AddColor(QStringLiteral("Text Color"), Style.TextColor);
    FStyle->AddFont(Style.FontData);
    auto* labels = new QPushButton(QStringLiteral("Default Label Position"));
    connect(labels, &QPushButton::clicked, this, &TfrmRelationshipEditor::DefaultLabelPosition);
    FStyle->AddWidget(labels);
    FPages->addTab(FStyle, QStringLiteral("Style"));
    // The returned editor is the one WriteBack reads the comments from.
    edComments = AddCommentsPage(FPages, FEdit.Comments);
    LayOutPages(FPages);
    resize(560, 560);
}

void TfrmRelationshipEditor::DefaultLabelPosition() {
    // The flag is only ever set here, never cleared, so a later "no" keeps an earlier "yes".
    if (Confirm(QStringLiteral("Reset label positions to default?"))) FStyleValues.ResetLabels = true;
}

void TfrmRelationshipEditor::LoadPairs() {
    // All rows are dropped first, so a reload after a parent-key change leaves no stale pairs.
    // Parent cells are read-only because ReadPairs takes back only the child column.
    FPairs->setRowCount(0);
    for (const TRelationshipEdit::TPair& pair : FEdit.Pairs) {
        auto* parent = new QStandardItem(pair.Parent);
        parent->setEditable(false);
        FPairs->appendRow({parent, new QStandardItem(pair.Child)});
    }
}

void TfrmRelationshipEditor::ReadPairs() {
    // Child cells are copied by row index and trimmed. The loop stops at the shorter of the grid
    // and FEdit.Pairs.
    for (int i = 0; i < FPairs->rowCount() && size_t(i) < FEdit.Pairs.size(); ++i)
        FEdit.Pairs[size_t(i)].Child = FPairs->item(i, 1)->text().trimmed();
}

bool TfrmRelationshipEditor::CheckInput() {
    // CommitEdit comes first so that a cell still being edited is counted by ReadPairs.
    gridPairs->CommitEdit();
    ReadPairs();
    FEdit.Name = edName->text();
    if (const std::optional<QString> error = FEdit.Check()) {
        // The focus target follows the message: an error text starting with "Duplicate" points at
        // the grid, and any other error points at the name box.
        Fail(*error, error->startsWith(u"Duplicate") ? static_cast<QWidget*>(gridPairs) : edName, FPages);
        return false;
    }
    return true;
}

void TfrmRelationshipEditor::WriteBack() {
    // FEdit.Name here is the one CheckInput already stored, so the caption is passed the accepted
    // name.
    FEdit.SetShownCaption(edCaption->text(), FEdit.Name);
    FEdit.Identifying = cbIdentifying->isChecked();
    FEdit.Cardinality = cbCardinality->currentIndex();
    FEdit.ParentMandatory = cbParentMandatory->isChecked();
    FEdit.FKAutoIndex = cbFKIndex->isChecked();
    FEdit.ParentRole = cbParentRole->currentText();
    FEdit.ChildRole = cbChildRole->currentText();
    FEdit.UpdateRule = cbUpdateRule->currentText();
    FEdit.DeleteRule = cbDeleteRule->currentText();
    FEdit.Comments = edComments->toPlainText();
    // Store runs last, after every field is in FEdit.
    FEdit.Store();
}
