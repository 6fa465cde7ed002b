/*
 * Builds the trigger dialog around a TTriggerEdit, which holds every value between opening and OK.
 * The constructor copies the edit's fields into the widgets, and only then connects the
 * auto-increment controls, which write the sequence, column and code straight back into the edit
 * as the user changes them. CheckInput copies just the mask and lets the edit check it. WriteBack
 * copies the remaining widgets and calls Store. PropertiesClicked reaches the sequence editor
 * through the caller's EditCounter, creates or edits a counter, and then refills the sequence
 * list.
 */
#include "frmTriggerEditor.h"

#include "ColumnRefList.h"
#include "model/DbTable.h"
#include "model/Sequence.h"
#include "ui/SqlEditor.h"
#include "ui/TemplateList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmTriggerEditor::TfrmTriggerEditor(TTableData& Table, TTrigger& Trigger, const TEditorOptions& Options,
                                     QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Trigger"), Options, Parent), FTable(Table), FEdit(Table, Trigger),
      FPages(new QTabWidget(this)) {
    auto* page = new QWidget(FPages);
    edMask = new QLineEdit(FEdit.Mask, page);
    edMask->setAccessibleName(QStringLiteral("Name"));
    edDescription = new QLineEdit(FEdit.Description, page);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), page);
    cbGenerate->setChecked(FEdit.Generate);

    auto* splitter = new QSplitter(page);
    edCode = new TSqlEditor(Table.Designer()->Schema(), Options.Highlight, splitter);
    edCode->setAccessibleName(QStringLiteral("Code"));
    edCode->setText(FEdit.Code);
    auto* side = new QSplitter(Qt::Vertical, splitter);
    auto* templates = new TTemplateList(Table.Designer()->Schema(), QStringLiteral("TRIGGERS"), side);
    // A chosen template goes in at the code editor's cursor.
    connect(templates, &TTemplateList::templateChosen, edCode,
            [this](const QString& Text) { edCode->insert(Text); });
    auto* columns = new TColumnRefList(Table, side);
    // Focus goes back to the code editor so typing continues after the inserted reference.
    connect(columns, &TColumnRefList::columnChosen, edCode, [this](const QString& Reference) {
        edCode->insert(Reference);
        edCode->setFocus();
    });
    splitter->addWidget(edCode);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 1);
    auto* saveTemplate = new QPushButton(QStringLiteral("Save Script as Template"), page);
    // Saves the editor's current text, so unsaved changes to the code are included, not just
    // FEdit.Code.
    connect(saveTemplate, &QPushButton::clicked, this,
            [this, templates] { templates->SaveAsTemplate(edCode->text()); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edMask);
    form->addRow(QStringLiteral("Description"), edDescription);
    form->addRow(cbGenerate);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(splitter, 1);
    pageLayout->addWidget(new QLabel(TColumnRefList::Hint, page));
    pageLayout->addWidget(saveTemplate, 0, Qt::AlignLeft);

    gbAutoIncrement = new QGroupBox(page);
    cbAutoIncrement = new QCheckBox(QStringLiteral(" Auto-Increment"), gbAutoIncrement);
    cbSequence = new QComboBox(gbAutoIncrement);
    cbSequence->setAccessibleName(QStringLiteral("Sequence Object"));
    cbColumn = new QComboBox(gbAutoIncrement);
    cbColumn->setAccessibleName(QStringLiteral("Table Column"));
    cbColumn->addItems(FEdit.ColumnChoices());
    btnProperties = new QPushButton(QStringLiteral("Properties"), gbAutoIncrement);
    cbUserDefined = new QCheckBox(QStringLiteral("User-defined (static A/I)"), gbAutoIncrement);
    auto* aiForm = new QFormLayout(gbAutoIncrement);
    aiForm->addRow(cbAutoIncrement);
    auto* sequenceRow = new QHBoxLayout;
    sequenceRow->addWidget(cbSequence, 1);
    sequenceRow->addWidget(btnProperties);
    aiForm->addRow(QStringLiteral("Sequence Object"), sequenceRow);
    aiForm->addRow(QStringLiteral("Table Column"), cbColumn);
    aiForm->addRow(cbUserDefined);
    pageLayout->addWidget(gbAutoIncrement);
    // Only the group's visibility depends on CountersUsed; its widgets are built and wired either
    // way, and WriteBack reads them in every case.
    gbAutoIncrement->setVisible(FEdit.CountersUsed());
    FillSequences();
    // An empty column is shown as TTriggerEdit::RemoveChoice; the handler below turns that choice
    // back into an empty string.
    cbColumn->setCurrentText(FEdit.Column.isEmpty() ? TTriggerEdit::RemoveChoice : FEdit.Column);
    cbAutoIncrement->setChecked(FEdit.AutoIncrement);
    cbUserDefined->setChecked(FEdit.UserDefined);
    // The initial values are set before any handler is connected, so filling the widgets does not
    // write back into FEdit.
    ShowAutoIncrement();
    // The typed code is copied into FEdit first so SetAutoIncrement works on the current text; the
    // editor is only reset when the code actually changed, which leaves it untouched otherwise.
    connect(cbAutoIncrement, &QCheckBox::clicked, this, [this](bool Checked) {
        FEdit.Code = edCode->text();
        FEdit.SetAutoIncrement(Checked);
        if (edCode->text() != FEdit.Code) edCode->setText(FEdit.Code);
        ShowAutoIncrement();
    });
    // Choosing RemoveChoice clears the sequence in the edit.
    connect(cbSequence, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
        FEdit.Sequence = Text == TTriggerEdit::RemoveChoice ? QString() : Text;
    });
    // Choosing RemoveChoice clears the column in the edit.
    connect(cbColumn, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
        FEdit.Column = Text == TTriggerEdit::RemoveChoice ? QString() : Text;
    });
    connect(btnProperties, &QPushButton::clicked, this, &TfrmTriggerEditor::PropertiesClicked);
    FPages->addTab(page, QStringLiteral("Trigger"));

    edComments = AddCommentsPage(FPages, FEdit.Comments);
    LayOutPages(FPages);
    resize(720, 560);
}

void TfrmTriggerEditor::FillSequences() {
    // Without the blocker, clear() would fire currentTextChanged with an empty text, so
    // FEdit.Sequence would become empty and the next lines would select RemoveChoice instead of
    // the stored counter.
    const QSignalBlocker block(cbSequence);
    cbSequence->clear();
    cbSequence->addItems(FEdit.SequenceChoices());
    cbSequence->setCurrentText(FEdit.Sequence.isEmpty() ? TTriggerEdit::RemoveChoice : FEdit.Sequence);
}

void TfrmTriggerEditor::ShowAutoIncrement() {
    // The checkbox itself stays enabled; the four controls it governs follow its state.
    for (QWidget* w : std::initializer_list<QWidget*>{cbSequence, cbColumn, btnProperties, cbUserDefined})
        w->setEnabled(cbAutoIncrement->isChecked());
}

// A counter made here and then not confirmed goes again; a renamed one keeps every trigger on it.
void TfrmTriggerEditor::PropertiesClicked() {
    if (!EditCounter) return;
    TSequences* sequences = FTable.Designer()->Sequences();
    // With no sequence name, no sequence list or no match, the create path below runs.
    TSequence* counter = FEdit.Sequence.isEmpty() || !sequences
                             ? nullptr
                             : static_cast<TSequence*>(sequences->LocateName(FEdit.Sequence));
    if (!counter) {
        // A null result from CreateCounter means nothing changes.
        TSequence* created = FEdit.CreateCounter();
        if (!created) return;
        if (!EditCounter(*created)) {
            // A cancelled edit removes the new counter, so no unconfirmed counter is left behind.
            FEdit.RemoveCounter(created);
            return;
        }
        // The name is read after the editor ran, because the editor may have changed it.
        FEdit.Sequence = created->GetName();
    } else {
        // The old name is taken before the editor runs, so CounterRenamed receives both the old
        // and the new name.
        const QString oldName = counter->GetName();
        if (!EditCounter(*counter)) return;
        FEdit.CounterRenamed(oldName, counter->GetName());
    }
    // The list is refilled so it shows the new or renamed counter and selects FEdit.Sequence.
    FillSequences();
}

bool TfrmTriggerEditor::CheckInput() {
    // Only the mask is copied before Check, so a failed check leaves the other fields as they
    // were; Fail points at the name box on its page.
    FEdit.Mask = edMask->text();
    if (const std::optional<QString> error = FEdit.Check()) {
        Fail(*error, edMask, FPages);
        return false;
    }
    return true;
}

// Sequence and column are already in FEdit through the combo handlers, and the mask comes from
// CheckInput; Store runs last, once every field is set.
void TfrmTriggerEditor::WriteBack() {
    FEdit.Description = edDescription->text();
    FEdit.Code = edCode->text();
    FEdit.Comments = edComments->toPlainText();
    FEdit.Generate = cbGenerate->isChecked();
    FEdit.AutoIncrement = cbAutoIncrement->isChecked();
    FEdit.UserDefined = cbUserDefined->isChecked();
    FEdit.Store();
}
