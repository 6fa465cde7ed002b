/*
 * Builds the check constraint dialog around a TCheckConstraintEdit whose mask, description,
 * condition and comments fill the widgets. CheckInput copies mask and condition into the edit and
 * has it validate them. WriteBack adds description and comments and then stores the whole edit
 * into the constraint.
 */
#include "frmCheckConstraintEditor.h"

#include "ColumnRefList.h"
#include "model/DbTable.h"
#include "ui/SqlEditor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmCheckConstraintEditor::TfrmCheckConstraintEditor(TTableData& Table, TCheckConstraint& Check,
                                                     const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Check Constraint"), Options, Parent), FEdit(Table, Check),
      FPages(new QTabWidget(this)) {
    auto* page = new QWidget(FPages);
    edMask = new QLineEdit(FEdit.Mask, page);
    edMask->setAccessibleName(QStringLiteral("Name"));
    edDescription = new QLineEdit(FEdit.Description, page);
    edDescription->setAccessibleName(QStringLiteral("Description"));
    auto* splitter = new QSplitter(page);
    edCondition = new TSqlEditor(Table.Designer()->Schema(), Options.Highlight, splitter);
    edCondition->setAccessibleName(QStringLiteral("Check Condition"));
    edCondition->setText(FEdit.Condition);
    lvColumns = new TColumnRefList(Table, splitter);
    // The bracketed reference goes in at the cursor, and focus returns to the condition so typing
    // can continue.
    connect(lvColumns, &TColumnRefList::columnChosen, edCondition, [this](const QString& Reference) {
        edCondition->insert(Reference);
        edCondition->setFocus();
    });
    splitter->addWidget(edCondition);
    splitter->addWidget(lvColumns);
    // The condition editor takes the extra width; the column list keeps its size.
    splitter->setStretchFactor(0, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edMask);
    form->addRow(QStringLiteral("Description"), edDescription);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addWidget(new QLabel(QStringLiteral(" Check Condition"), page));
    pageLayout->addWidget(splitter, 1);
    pageLayout->addWidget(new QLabel(TColumnRefList::Hint, page));
    FPages->addTab(page, QStringLiteral("Check Constraint"));
    edComments = AddCommentsPage(FPages, FEdit.Comments);
    LayOutPages(FPages);
    resize(600, 420);
}

bool TfrmCheckConstraintEditor::CheckInput() {
    // Copied before Check so that validation sees the text as it is now.
    FEdit.Mask = edMask->text();
    FEdit.Condition = edCondition->text();
    if (const std::optional<QString> error = FEdit.Check()) {
        // An error whose text starts with "No check" focuses the condition; every other error
        // focuses the name field.
        Fail(*error, error->startsWith(u"No check") ? static_cast<QWidget*>(edCondition) : edMask, FPages);
        return false;
    }
    return true;
}

void TfrmCheckConstraintEditor::WriteBack() {
    // Description and comments need no validation, so they are copied only here.
    FEdit.Description = edDescription->text();
    FEdit.Comments = edComments->toPlainText();
    FEdit.Store();
}
