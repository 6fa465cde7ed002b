/*
 * Edits a routine group and its list of routines. The constructor builds the name, flags, routine
 * list with buttons, style page and comments, then Fill lists FGroup.FRoutines. New, Edit, Delete
 * and Import change the group at once and refill the list with the affected routine current. Only
 * the name, the comment and the two flags wait for WriteBack after CheckInput passes. Routines are
 * edited through FContext.EditRoutine and imported through ChooseImports. TfrmExportOrder reorders
 * FContext.Groups and numbers their FExportIndex when Apply is called.
 */
#include "frmRoutineGroupEditor.h"

#include "model/DbRoutineGroup.h"
#include "model/Routine.h"
#include "model/TableEditSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmRoutineGroupEditor::TfrmRoutineGroupEditor(TRoutineGroupData& Group, TRoutineGroupContext& Context,
                                               const TEditorOptions& Options, QWidget* Parent)
    : TfrmEditorBase(QStringLiteral("Routine Group"), Options, Parent), FGroup(Group), FContext(Context),
      FPages(new QTabWidget(this)) {
    // This is the default importer. ImportRoutines calls through the member, so a replacement set
    // after construction takes effect.
    ChooseImports = [this] { return ImportDialog(); };
    setWindowTitle(QStringLiteral("Routine Group - ") + Group.Name());
    auto* page = new QWidget(FPages);
    edName = new QLineEdit(Group.Name(), page);
    edName->setAccessibleName(QStringLiteral("Name"));
    cbGenerate = new QCheckBox(QStringLiteral("Generate"), page);
    cbGenerate->setChecked(Context.Generate);
    cbShowRoutines = new QCheckBox(QStringLiteral("Show routines in designer"), page);
    cbShowRoutines->setChecked(Context.ShowRoutines);
    lvRoutines = new QTreeWidget(page);
    lvRoutines->setAccessibleName(QStringLiteral("Routines"));
    lvRoutines->setRootIsDecorated(false);
    lvRoutines->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Generate")});
    // Activating a row edits the current routine, the same as "Edit...".
    connect(lvRoutines, &QTreeWidget::itemActivated, this, [this] { EditRoutine(); });
    auto* buttons = new QVBoxLayout;
    const auto button = [&](const QString& Caption, const std::function<void()>& Action) {
        auto* b = new QPushButton(Caption, page);
        connect(b, &QPushButton::clicked, this, Action);
        buttons->addWidget(b);
    };
    button(QStringLiteral("New..."), [this] { NewRoutine(); });
    button(QStringLiteral("Edit..."), [this] { EditRoutine(); });
    button(QStringLiteral("Delete"), [this] { DeleteRoutine(); });
    button(QStringLiteral("Import routines..."), [this] { ImportRoutines(); });
    // Apply writes FExportIndex into the groups only after OK; Cancel leaves them unchanged.
    button(QStringLiteral("Export order..."), [this] {
        TfrmExportOrder dialog(FContext.Groups, this);
        if (dialog.exec() == QDialog::Accepted) dialog.Apply();
    });
    buttons->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), edName);
    auto* flags = new QHBoxLayout;
    flags->addWidget(cbGenerate);
    flags->addWidget(cbShowRoutines);
    flags->addStretch();
    form->addRow(flags);
    auto* list = new QHBoxLayout;
    list->addWidget(lvRoutines, 1);
    list->addLayout(buttons);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(form);
    pageLayout->addLayout(list, 1);
    FPages->addTab(page, QStringLiteral("Routine Group"));
    FStyle = new TStylePage(FPages);
    AddCaptionBoxStyle(*FStyle, Context.Style, true);
    FPages->addTab(FStyle, QStringLiteral("Style"));
    edComments = AddCommentsPage(FPages, Group.Comment());
    LayOutPages(FPages);
    resize(620, 460);
    // Runs after every widget exists; with no argument, the first routine becomes current.
    Fill();
}

void TfrmRoutineGroupEditor::Fill(const TRoutine* Current) {
    // The list is rebuilt from scratch. Each row keeps a raw TRoutine pointer under UserRole,
    // which Edit and Delete read back, so the list must be refilled after any change to FRoutines.
    lvRoutines->clear();
    for (int i = 0; i < FGroup.FRoutines.Count(); ++i) {
        TRoutine* routine = FGroup.FRoutines.Item(i);
        auto* item = new QTreeWidgetItem(
            lvRoutines, {routine->GetName(), routine->FRoutineType,
                         routine->FExportScript ? QStringLiteral("Generate") : QStringLiteral("-")});
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(routine));
        // A null Current selects the first row. A Current that is not in the group leaves no row
        // current.
        if (routine == Current || (!Current && i == 0)) lvRoutines->setCurrentItem(item);
    }
    lvRoutines->resizeColumnToContents(0);
}

void TfrmRoutineGroupEditor::NewRoutine() {
    // The routine is created before editing. If there is no editor, or it returns false, the
    // routine is deleted again, so a cancelled New leaves nothing behind.
    TRoutine* routine = FGroup.CreateRoutine();
    if (!FContext.EditRoutine || !FContext.EditRoutine(*routine)) {
        FGroup.FRoutines.Delete(routine);
        Fill();
        return;
    }
    Fill(routine);
}

void TfrmRoutineGroupEditor::EditRoutine() {
    const QTreeWidgetItem* item = lvRoutines->currentItem();
    if (!item || !FContext.EditRoutine) return;
    auto* routine = static_cast<TRoutine*>(item->data(0, Qt::UserRole).value<void*>());
    // The editor's result is ignored; the list is refilled either way, because name, type or
    // position may have changed.
    FContext.EditRoutine(*routine);
    Fill(routine);
}

void TfrmRoutineGroupEditor::DeleteRoutine() {
    const QTreeWidgetItem* item = lvRoutines->currentItem();
    if (!item) return;
    auto* routine = static_cast<TRoutine*>(item->data(0, Qt::UserRole).value<void*>());
    if (!Confirm(QStringLiteral("Delete Routine \"%1\"?").arg(routine->GetName()))) return;
    // Runs only after a "yes"; the list is then refilled with the first row current.
    FGroup.FRoutines.Delete(routine);
    Fill();
}

void TfrmRoutineGroupEditor::ImportRoutines() {
    const std::vector<const TRoutine*> chosen = ChooseImports();
    if (chosen.empty()) return;
    const std::vector<TRoutine*> copies = FGroup.ImportRoutines(chosen);
    // The last copy becomes current; if no copies come back, the first row does.
    Fill(copies.empty() ? nullptr : copies.back());
}

// Another group of the main page and the routines of it to copy here.
std::vector<const TRoutine*> TfrmRoutineGroupEditor::ImportDialog() {
    std::vector<TRoutineGroupData*> others;
    // Every group except this one, compared by pointer.
    for (TRoutineGroupData* g : FContext.Groups)
        if (g != &FGroup) others.push_back(g);
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Import routines"));
    auto* groups = new QComboBox(&dialog);
    groups->setAccessibleName(QStringLiteral("Routine Group"));
    for (const TRoutineGroupData* g : others)
        groups->addItem(g->Name());
    auto* routines = new QListWidget(&dialog);
    routines->setAccessibleName(QStringLiteral("Routines"));
    const auto show = [&, routines](int Index) {
        routines->clear();
        // An index of -1, which occurs when there are no other groups, leaves the list empty.
        if (Index < 0 || size_t(Index) >= others.size()) return;
        for (int i = 0; i < others[size_t(Index)]->FRoutines.Count(); ++i) {
            auto* item = new QListWidgetItem(others[size_t(Index)]->FRoutines.Item(i)->GetName(), routines);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    };
    connect(groups, &QComboBox::currentIndexChanged, &dialog, show);
    show(groups->currentIndex());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(groups);
    layout->addWidget(routines, 1);
    layout->addWidget(buttons);
    std::vector<const TRoutine*> chosen;
    // Cancel, or a group box with no entry, returns an empty list.
    if (dialog.exec() != QDialog::Accepted || groups->currentIndex() < 0) return chosen;
    const TRoutineGroupData* source = others[size_t(groups->currentIndex())];
    for (int i = 0; i < routines->count(); ++i)
        if (routines->item(i)->checkState() == Qt::Checked) chosen.push_back(source->FRoutines.Item(i));
    return chosen;
}

// Checked before the name is given to the group: a failed OK leaves it as it was.
bool TfrmRoutineGroupEditor::CheckInput() {
    const QString name = edName->text().trimmed();
    if (name.isEmpty()) {
        Fail(QStringLiteral("Name is a required field."), edName, FPages);
        return false;
    }
    // Both the group's current name and the candidate name are passed to NameTakenByOther.
    if (NameTakenByOther(*FGroup.Designer(), FGroup.Name(), name)) {
        Fail(QStringLiteral("Name \"%1\" already exists").arg(name), edName, FPages);
        return false;
    }
    return true;
}

void TfrmRoutineGroupEditor::WriteBack() {
    // Trimmed the same way CheckInput checked it.
    FGroup.SetName(edName->text().trimmed());
    FGroup.SetComment(edComments->toPlainText());
    FContext.Generate = cbGenerate->isChecked();
    FContext.ShowRoutines = cbShowRoutines->isChecked();
}

// ---------------------------------------------------------------------------------------------------
// TfrmExportOrder

TfrmExportOrder::TfrmExportOrder(std::vector<TRoutineGroupData*> Groups, QWidget* Parent)
    : QDialog(Parent), FGroups(std::move(Groups)), lvGroups(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Export order"));
    lvGroups->setAccessibleName(QStringLiteral("Routine Groups"));
    // stable_sort keeps groups with equal FExportIndex in the order they were given.
    std::stable_sort(FGroups.begin(), FGroups.end(),
                     [](const TRoutineGroupData* a, const TRoutineGroupData* b) {
                         return a->FExportIndex < b->FExportIndex;
                     });
    for (const TRoutineGroupData* g : FGroups)
        lvGroups->addItem(g->Name());
    // With no groups no row becomes current, and Move then returns at once.
    lvGroups->setCurrentRow(0);
    auto* up = new QPushButton(QStringLiteral("Move Up"), this);
    auto* down = new QPushButton(QStringLiteral("Move Down"), this);
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lvGroups, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
}

void TfrmExportOrder::Move(int Delta) {
    const int row = lvGroups->currentRow();
    const int to = row + Delta;
    // Example: rows A, B, C with row 1 current; Move(-1) gives to = 0, so B is taken out and
    // inserted at 0, FGroups becomes B, A, C, and row 0 is current. At row 0, Move(-1) gives -1
    // and does nothing.
    if (row < 0 || to < 0 || to >= lvGroups->count()) return;
    lvGroups->insertItem(to, lvGroups->takeItem(row));
    // For adjacent rows, take-and-insert equals a swap, so FGroups stays in the list's order.
    std::swap(FGroups[size_t(row)], FGroups[size_t(to)]);
    lvGroups->setCurrentRow(to);
}

void TfrmExportOrder::Apply() {
    for (size_t i = 0; i < FGroups.size(); ++i)
        FGroups[i]->FExportIndex = int(i) + 1;
}
