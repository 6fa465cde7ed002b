/*
 * Lists one database system's repository of user datatypes, picked from a sorted combo box, and
 * lets the user add, edit and delete entries through TfrmDatatypeEditor. The repository is a
 * TUserTypes built for the chosen schema and folder, and switching systems rebuilds it. A failed
 * load leaves it read-only, with the error in a banner above the list and all three commands
 * disabled. Each command works on a copy or asks first, then sorts the repository and writes the
 * file at once. A failed write undoes the change, either by removing a new entry or by reloading
 * the file.
 */
#include "frmDatatypeRepository.h"

#include "frmDatatypeEditor.h"

#include "dbms/Schema.h"
#include "dbms/UserTypes.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmDatatypeRepository::TfrmDatatypeRepository(const TSchemaRegistry& Registry, QString Folder,
                                               const TSchema* Current, QWidget* Parent)
    : QDialog(Parent), FFolder(std::move(Folder)), FSchemas(Registry.ListSchemas()),
      cbDatabase(new QComboBox(this)), lblProblem(new QLabel(this)), lvTypes(new QTreeWidget(this)),
      btnNew(new QPushButton(tr("&New..."), this)), btnEdit(new QPushButton(tr("&Edit..."), this)),
      btnDelete(new QPushButton(tr("&Delete"), this)) {
    setWindowTitle(tr("Datatype Repository"));
    setObjectName(QStringLiteral("DATATYPE_REPOSITORY"));
    // Sorted by name for the combo box; the sort is stable, so systems whose names compare equal
    // keep the registry's order.
    std::stable_sort(FSchemas.begin(), FSchemas.end(), [](const TSchema* a, const TSchema* b) {
        return CompareText(a->FSchemaName, b->FSchemaName) < 0;
    });
    for (const TSchema* schema : FSchemas)
        cbDatabase->addItem(schema->FSchemaName);
    // An unknown or null Current falls back to the first system. The index is set before the combo
    // box is connected, so the repository is loaded by the explicit call at the end of the
    // constructor rather than by the signal.
    const auto current = std::find(FSchemas.begin(), FSchemas.end(), Current);
    cbDatabase->setCurrentIndex(current == FSchemas.end() ? 0 : int(current - FSchemas.begin()));
    lblProblem->setWordWrap(true);
    lblProblem->setStyleSheet(
        QStringLiteral("color: palette(highlighted-text); background: palette(highlight); padding: 4px"));
    lvTypes->setHeaderLabels({tr("Name"), tr("Datatype"), tr("Description")});
    lvTypes->setRootIsDecorated(false);
    lvTypes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTypes->header()->setSectionResizeMode(2, QHeaderView::Stretch);

    // Binds one command to its button and to an action on the list. The action gives the list a
    // keyboard shortcut while it or a child has focus, and an entry in its context menu, captioned
    // without the mnemonic ampersand.
    const auto command = [this](QPushButton* Button, const QKeySequence& Key,
                                void (TfrmDatatypeRepository::*Slot)()) {
        auto* action = new QAction(Button->text().remove(u'&'), this);
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, Slot);
        connect(Button, &QPushButton::clicked, this, Slot);
        lvTypes->addAction(action);
        // A button that is not auto-default does not become the dialog's default when it takes
        // focus, so Return is left to the Edit shortcut on the list.
        Button->setAutoDefault(false);
    };
    command(btnNew, QKeySequence::New, &TfrmDatatypeRepository::btnNewClick);
    command(btnEdit, QKeySequence(Qt::Key_Return), &TfrmDatatypeRepository::btnEditClick);
    command(btnDelete, QKeySequence::Delete, &TfrmDatatypeRepository::btnDeleteClick);
    lvTypes->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(lvTypes, &QTreeWidget::itemDoubleClicked, this, &TfrmDatatypeRepository::btnEditClick);
    connect(lvTypes, &QTreeWidget::currentItemChanged, this, &TfrmDatatypeRepository::UpdateButtons);
    connect(cbDatabase, &QComboBox::currentIndexChanged, this, &TfrmDatatypeRepository::LoadRepository);

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(tr("Data&base:"), this);
    label->setBuddy(cbDatabase);
    top->addWidget(label);
    top->addWidget(cbDatabase, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btnNew, btnEdit, btnDelete})
        side->addWidget(b);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(lvTypes, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblProblem);
    layout->addLayout(middle, 1);
    layout->addWidget(close);
    resize(620, 400);
    LoadRepository();
}

TfrmDatatypeRepository::~TfrmDatatypeRepository() = default;

void TfrmDatatypeRepository::LoadRepository() {
    // With no systems the index is -1: FTypes stays null, the list stays empty and every command
    // is disabled.
    const int index = cbDatabase->currentIndex();
    FTypes.reset();
    if (index >= 0) {
        FTypes = std::make_unique<TUserTypes>(*FSchemas[size_t(index)], FFolder);
        try {
            FTypes->LoadFromFile();
        } catch (const EntivaError&) {
            // Shown below; the repository stays read-only and its file untouched.
        }
    }
    // ReadOnly reports the failed load, and LoadError gives its text; a repository that loaded
    // keeps the banner hidden.
    const bool failed = FTypes && FTypes->ReadOnly();
    lblProblem->setVisible(failed);
    if (failed)
        lblProblem->setText(
            tr("%1\nThe repository is shown read-only; its file is left as it is.").arg(FTypes->LoadError()));
    Refill();
}

// Rebuilds the rows in repository order, so a row's index equals its entry's index in FTypes,
// which Edit and Delete rely on. Select picks the row to make current; null picks the first row,
// and an empty repository leaves no row current.
void TfrmDatatypeRepository::Refill(const TUserType* Select) {
    lvTypes->clear();
    if (!FTypes) return;
    for (int i = 0; i < FTypes->Count(); ++i) {
        const TUserType* entry = FTypes->Item(i);
        auto* row = new QTreeWidgetItem(lvTypes, {entry->FName, entry->DisplayText(), entry->FDescription});
        if (entry == Select || (!Select && i == 0)) lvTypes->setCurrentItem(row);
    }
    lvTypes->resizeColumnToContents(0);
    lvTypes->resizeColumnToContents(1);
    UpdateButtons();
}

// New needs only a writable repository; Edit and Delete also need a current row.
void TfrmDatatypeRepository::UpdateButtons() {
    const bool writable = FTypes && !FTypes->ReadOnly();
    const bool current = lvTypes->currentItem() != nullptr;
    btnNew->setEnabled(writable);
    btnEdit->setEnabled(writable && current);
    btnDelete->setEnabled(writable && current);
}

// Writes the whole repository. On failure the message is shown and the in-memory state is left for
// the caller to roll back.
bool TfrmDatatypeRepository::Save() {
    try {
        FTypes->SaveToFile();
        return true;
    } catch (const EntivaError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return false;
    }
}

bool TfrmDatatypeRepository::Edit(TUserType& Entry) {
    // The editor works on a copy tied to the same schema, so Cancel leaves Entry untouched.
    TUserType copy(&FTypes->Schema());
    copy.FName = Entry.FName;
    // An entry without a type starts from the schema's default type. Its stored values are taken
    // only when it has a type of its own; otherwise the copy keeps what SetDataTypeDef set up for
    // the default type.
    copy.SetDataTypeDef(Entry.FDataTypeDef.isEmpty() ? FTypes->Schema().FDefaultDataType
                                                     : Entry.FDataTypeDef);
    if (!Entry.FDataTypeDef.isEmpty()) copy.FDataTypeDefValues = Entry.FDataTypeDefValues;
    copy.FDescription = Entry.FDescription;
    copy.FNullable = Entry.FNullable;
    TfrmDatatypeEditor editor(copy, this);
    if (editor.exec() != QDialog::Accepted) return false;
    Entry.FName = copy.FName;
    // The type is cleared and then set to the edited one. The values are assigned afterwards, so
    // they replace whatever SetDataTypeDef put there.
    Entry.SetDataTypeDef(QString());
    Entry.SetDataTypeDef(copy.FDataTypeDef);
    Entry.FDataTypeDefValues = copy.FDataTypeDefValues;
    Entry.FDescription = copy.FDescription;
    Entry.FNullable = copy.FNullable;
    return true;
}

void TfrmDatatypeRepository::btnNewClick() {
    if (!FTypes || FTypes->ReadOnly()) return;
    // The new entry is appended before editing so the editor has a real entry to fill; Cancel
    // removes it again.
    TUserType* entry = FTypes->Add();
    if (!Edit(*entry)) {
        FTypes->Remove(entry);
        return;
    }
    FTypes->Sort();
    // If the file cannot be written, the entry is taken out of memory and no row is chosen by it,
    // so Refill falls back to the first row.
    if (!Save()) {
        FTypes->Remove(entry);
        entry = nullptr;
    }
    Refill(entry);
}

void TfrmDatatypeRepository::btnEditClick() {
    // Nothing happens without a current row (index -1) or on a read-only repository.
    const int index = lvTypes->indexOfTopLevelItem(lvTypes->currentItem());
    if (!FTypes || FTypes->ReadOnly() || index < 0) return;
    TUserType* entry = FTypes->Item(index);
    if (!Edit(*entry)) return;
    FTypes->Sort();
    if (!Save()) LoadRepository(); // the file's version again
    Refill(entry);
}

void TfrmDatatypeRepository::btnDeleteClick() {
    const int index = lvTypes->indexOfTopLevelItem(lvTypes->currentItem());
    if (!FTypes || FTypes->ReadOnly() || index < 0) return;
    TUserType* entry = FTypes->Item(index);
    // Any answer but Yes leaves the entry in place.
    if (QMessageBox::question(this, windowTitle(), tr("Delete \"%1\" ?").arg(entry->FName)) !=
        QMessageBox::Yes)
        return;
    FTypes->Remove(entry);
    // A failed write reloads the file, which brings the deleted entry back; after that the first
    // row is selected.
    if (!Save()) LoadRepository();
    Refill();
}
