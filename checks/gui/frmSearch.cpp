/*
 * Builds the search dialog from an editable combo box filled from the history passed in, three
 * option boxes and a group of four object-kind boxes. UpdateButtons runs on every text change and
 * keeps OK enabled only while the trimmed text is non-blank. accept puts that text into the
 * history through AddSearchHistory before closing. Apply copies the text, options and kind mask
 * into a TSearchObject, reading only the widgets.
 */
#include "frmSearch.h"

#include "checks/Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSearch::TfrmSearch(QStringList& History, QWidget* Parent)
    : QDialog(Parent), FHistory(History), cbText(new QComboBox(this)),
      cbCase(new QCheckBox(tr("&Case sensitive"), this)),
      cbWholeWords(new QCheckBox(tr("&Whole words only"), this)),
      cbActivePage(new QCheckBox(tr("Search in &active page only"), this)),
      cbTables(new QCheckBox(tr("&Tables"), this)),
      cbRelationships(new QCheckBox(tr("&Relationships"), this)), cbViews(new QCheckBox(tr("&Views"), this)),
      cbRoutineGroups(new QCheckBox(tr("R&outine groups"), this)) {
    setWindowTitle(tr("Search"));
    setObjectName(QStringLiteral("SEARCH"));
    cbText->setEditable(true);
    // NoInsert stops Enter from adding typed text to the list, so the history grows only through
    // accept.
    cbText->setInsertPolicy(QComboBox::NoInsert);
    cbText->addItems(FHistory);
    // The history fills the drop-down list, but the edit field starts blank.
    cbText->setCurrentText(QString());
    cbText->setMinimumWidth(320);

    auto* kinds = new QGroupBox(tr("Search only in"), this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    for (QCheckBox* box : {cbTables, cbRelationships, cbViews, cbRoutineGroups})
        kindsLayout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSearch::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmSearch::reject);
    connect(cbText, &QComboBox::currentTextChanged, this, &TfrmSearch::UpdateButtons);

    auto* form = new QFormLayout;
    form->addRow(tr("Search &for:"), cbText);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* box : {cbCase, cbWholeWords, cbActivePage})
        layout->addWidget(box);
    layout->addWidget(kinds);
    layout->addWidget(buttons);
    // Sets OK for that blank start, because currentTextChanged fires only on later edits.
    UpdateButtons();
}

void TfrmSearch::UpdateButtons() {
    btnOK->setEnabled(!cbText->currentText().trimmed().isEmpty());
}

void TfrmSearch::Apply(TSearchObject& Search) const {
    Search.FText = cbText->currentText().trimmed();
    Search.FCaseSensitive = cbCase->isChecked();
    Search.FWholeWordsOnly = cbWholeWords->isChecked();
    Search.FActivePageOnly = cbActivePage->isChecked();
    // Each checked kind ORs in its bit; for example, Tables and Views give TypeBit(dotTable) |
    // TypeBit(dotView). With none checked the mask stays 0.
    TDesignObjectTypes mask = 0;
    if (cbTables->isChecked()) mask |= TypeBit(TDesignObjectType::dotTable);
    if (cbRelationships->isChecked()) mask |= TypeBit(TDesignObjectType::dotRelationship);
    if (cbViews->isChecked()) mask |= TypeBit(TDesignObjectType::dotView);
    if (cbRoutineGroups->isChecked()) mask |= TypeBit(TDesignObjectType::dotRoutineGroup);
    Search.FObjectMask = mask;
}

void TfrmSearch::accept() {
    const QString text = cbText->currentText().trimmed();
    // A blank text leaves the dialog open and the history unchanged, whatever called accept.
    if (text.isEmpty()) return;
    AddSearchHistory(FHistory, text);
    QDialog::accept();
}
