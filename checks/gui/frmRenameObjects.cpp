/*
 * Builds a TRenameRule from the dialog's controls, lets the TRenamePlanner search for candidates
 * and shows each candidate as a ticked row with its display text and new name. Before Check or
 * Apply, ticks are copied back into the planner's candidates by row index, so rows must stay in
 * the order of Candidates(). OK checks, asks, applies and closes only after all three succeed; a
 * problem or error keeps the dialog open.
 */
#include "frmRenameObjects.h"

#include "foundation/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmRenameObjects::TfrmRenameObjects(TDbDesigner& Document, QWidget* Parent)
    : QDialog(Parent), cbKind(new QComboBox(this)), edContains(new QLineEdit(this)),
      cbCase(new QCheckBox(tr("Case &sensitive"), this)), rbReplace(new QRadioButton(tr("&Replace"), this)),
      rbPrefix(new QRadioButton(tr("&Prefix"), this)), rbAppend(new QRadioButton(tr("&Append"), this)),
      edValue(new QLineEdit(this)), FPlanner(Document), lvObjects(new QTreeWidget(this)) {
    setWindowTitle(tr("Rename Objects"));
    setObjectName(QStringLiteral("RENAME_OBJECTS"));
    // The combo's index is cast straight to TRenameKind in Rule(), so the names must come in the
    // enum's order. The dialog starts at Table.
    cbKind->addItems(RenameKindNames());
    cbKind->setCurrentIndex(int(TRenameKind::Table));
    rbReplace->setChecked(true);
    lvObjects->setHeaderLabels({tr("Object"), tr("New name")});
    lvObjects->setRootIsDecorated(false);
    lvObjects->header()->setSectionResizeMode(QHeaderView::Stretch);

    auto* search = new QPushButton(tr("S&earch"), this);
    // Search does not become the default button when it takes focus. Return in the Contains field
    // is connected to SearchClick separately.
    search->setAutoDefault(false);
    auto* selectAll = new QPushButton(tr("Select A&ll"), this);
    auto* unselectAll = new QPushButton(tr("&Unselect All"), this);
    connect(search, &QPushButton::clicked, this, &TfrmRenameObjects::SearchClick);
    connect(edContains, &QLineEdit::returnPressed, this, &TfrmRenameObjects::SearchClick);
    // Sets the check box in column 0 of every row.
    const auto tickAll = [this](bool Ticked) {
        for (int i = 0; i < lvObjects->topLevelItemCount(); ++i)
            lvObjects->topLevelItem(i)->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
    };
    connect(selectAll, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(unselectAll, &QPushButton::clicked, this, [tickAll] { tickAll(false); });

    auto* form = new QFormLayout;
    form->addRow(tr("Object &type:"), cbKind);
    form->addRow(tr("&Contains:"), edContains);
    form->addRow(QString(), cbCase);
    auto* actions = new QGroupBox(tr("Action"), this);
    auto* actionsLayout = new QHBoxLayout(actions);
    for (QRadioButton* button : {rbReplace, rbPrefix, rbAppend})
        actionsLayout->addWidget(button);
    form->addRow(actions);
    form->addRow(tr("&New value:"), edValue);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(search);
    listButtons->addStretch();
    listButtons->addWidget(selectAll);
    listButtons->addWidget(unselectAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmRenameObjects::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmRenameObjects::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(listButtons);
    layout->addWidget(lvObjects, 1);
    layout->addWidget(buttons);
    resize(520, 480);
}

TRenameRule TfrmRenameObjects::Rule() const {
    TRenameRule rule;
    rule.Kind = TRenameKind(cbKind->currentIndex());
    rule.Contains = edContains->text();
    // Replace is the fallback whenever neither Prefix nor Append is checked.
    rule.Action = rbPrefix->isChecked()   ? TRenameAction::Prefix
                  : rbAppend->isChecked() ? TRenameAction::Append
                                          : TRenameAction::Replace;
    rule.Value = edValue->text();
    rule.CaseSensitive = cbCase->isChecked();
    return rule;
}

// The planner searches before the list is cleared, so an exception from Search leaves the old rows
// in place. Rows are rebuilt in candidate order and all start ticked.
void TfrmRenameObjects::Search() {
    FPlanner.Search(Rule());
    lvObjects->clear();
    for (const TRenameCandidate& c : FPlanner.Candidates()) {
        auto* row = new QTreeWidgetItem(lvObjects, {c.Display, c.NewName});
        row->setCheckState(0, Qt::Checked);
    }
}

void TfrmRenameObjects::SearchClick() {
    try {
        Search();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

// Row i is written to Candidates()[i]; this mapping holds only because Search alone builds the
// rows.
void TfrmRenameObjects::TakeTicks() {
    for (int i = 0; i < lvObjects->topLevelItemCount(); ++i)
        FPlanner.Candidates()[size_t(i)].Selected = lvObjects->topLevelItem(i)->checkState(0) == Qt::Checked;
}

// Unlike accept, this runs no Check and asks no question; errors from Apply propagate to the
// caller.
void TfrmRenameObjects::ApplyChanges() {
    TakeTicks();
    FPlanner.Apply();
}

void TfrmRenameObjects::accept() {
    TakeTicks();
    // The first problem is shown and the dialog stays open so the ticks or the rule can be
    // changed.
    if (const std::optional<QString> problem = FPlanner.Check()) {
        QMessageBox::warning(this, windowTitle(), *problem);
        return;
    }
    if (QMessageBox::question(this, windowTitle(), tr("Apply changes?")) != QMessageBox::Yes) return;
    try {
        FPlanner.Apply();
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return;
    }
    // Only reached after a successful Apply; a failed Apply returns above with the dialog still
    // open.
    QDialog::accept();
}
