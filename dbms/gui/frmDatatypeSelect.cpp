/*
 * Offers the entries of one system's datatype repository for choosing: either the one current row
 * or, in multi-select mode, any number of ticked rows. The repository is loaded once in the
 * constructor. A load error is shown above the list, and whatever did load is still listed.
 * Selected maps rows back to entries by index, and UpdateButtons enables OK only when that result
 * is not empty.
 */
#include "frmDatatypeSelect.h"

#include "dbms/Schema.h"
#include "dbms/UserTypes.h"
#include "foundation/Errors.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmDatatypeSelect::TfrmDatatypeSelect(const TSchema& Schema, const QString& Folder, bool MultiSelect,
                                       QWidget* Parent)
    : QDialog(Parent), FTypes(std::make_unique<TUserTypes>(Schema, Folder)), FMultiSelect(MultiSelect),
      lvTypes(new QTreeWidget(this)) {
    setWindowTitle(tr("Datatype Repository"));
    setObjectName(QStringLiteral("DATATYPE_SELECT"));
    auto* problem = new QLabel(this);
    problem->setWordWrap(true);
    try {
        FTypes->LoadFromFile();
    } catch (const EntivaError& e) {
        problem->setText(e.message());
    }
    problem->setVisible(!problem->text().isEmpty());
    lvTypes->setHeaderLabels({tr("Name"), tr("Datatype"), tr("Description")});
    lvTypes->setRootIsDecorated(false);
    lvTypes->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Rows are added in repository order and never reordered, so row i is entry i for Selected.
    for (int i = 0; i < FTypes->Count(); ++i) {
        const TUserType& entry = *FTypes->Item(i);
        auto* row = new QTreeWidgetItem(lvTypes, {entry.FName, entry.DisplayText(), entry.FDescription});
        if (FMultiSelect) row->setCheckState(0, Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // btnOK is set before the connections below can reach UpdateButtons, which uses it.
    btnOK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lvTypes, &QTreeWidget::itemChanged, this, &TfrmDatatypeSelect::UpdateButtons);
    connect(lvTypes, &QTreeWidget::currentItemChanged, this, &TfrmDatatypeSelect::UpdateButtons);
    // Double-click accepts only in single-select mode, where the clicked row is also the current
    // one.
    if (!FMultiSelect) connect(lvTypes, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem);
    layout->addWidget(lvTypes, 1);
    layout->addWidget(buttons);
    resize(520, 360);
    UpdateButtons();
}

TfrmDatatypeSelect::~TfrmDatatypeSelect() = default;

std::vector<const TUserType*> TfrmDatatypeSelect::Selected() const {
    std::vector<const TUserType*> chosen;
    for (int i = 0; i < lvTypes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvTypes->topLevelItem(i);
        // Multi-select counts ticked rows only, whatever row is current. Single-select takes the
        // current row alone, so it yields at most one entry.
        if (FMultiSelect ? row->checkState(0) == Qt::Checked : row == lvTypes->currentItem())
            chosen.push_back(FTypes->Item(i));
    }
    return chosen;
}

void TfrmDatatypeSelect::UpdateButtons() {
    btnOK->setEnabled(!Selected().empty());
}
