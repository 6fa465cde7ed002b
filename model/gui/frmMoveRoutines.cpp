/*
 * Moves routines between routine groups. Two combo boxes pick the source and destination groups
 * from the same list, and the lists beneath them show each group's routine names in order. Moving
 * shifts the selected routines across on the groups themselves, then refills both lists, and
 * FMoved records whether anything has moved. After a move, OK counts as accepted, while every
 * other way of closing asks first.
 */
#include "frmMoveRoutines.h"

#include "model/DbRoutineGroup.h"
#include "model/Routine.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QListWidget* RoutineList(QWidget* Parent, const QString& Name) {
    auto* list = new QListWidget(Parent);
    list->setAccessibleName(Name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// The box starts with no group selected (index -1), which Group maps to nullptr.
QComboBox* GroupBox(QWidget* Parent, const QString& Name, const std::vector<TRoutineGroupData*>& Groups) {
    auto* box = new QComboBox(Parent);
    box->setAccessibleName(Name);
    for (const TRoutineGroupData* g : Groups)
        box->addItem(g->Name());
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

TfrmMoveRoutines::TfrmMoveRoutines(std::vector<TRoutineGroupData*> Groups, TRoutineGroupData* Source,
                                   QWidget* Parent)
    : QDialog(Parent), FGroups(std::move(Groups)) {
    setWindowTitle(QStringLiteral("Move Routines"));
    ShowMessage = [this](const QString& Message) { QMessageBox::warning(this, windowTitle(), Message); };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    cbSource = GroupBox(this, QStringLiteral("Source group"), FGroups);
    cbDestination = GroupBox(this, QStringLiteral("Destination group"), FGroups);
    // A Source that is not among the groups leaves the source box empty.
    const auto at = std::find(FGroups.begin(), FGroups.end(), Source);
    if (at != FGroups.end()) cbSource->setCurrentIndex(int(at - FGroups.begin()));
    lvSource = RoutineList(this, QStringLiteral("Source routines"));
    lvDestination = RoutineList(this, QStringLiteral("Destination routines"));
    // Changing either group refills both lists and drops their selections.
    connect(cbSource, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
    connect(cbDestination, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
    // Enter in a list moves its selection across, as the buttons beside it do.
    connect(lvSource, &QListWidget::itemActivated, this, [this] { MoveSelected(); });
    connect(lvDestination, &QListWidget::itemActivated, this, [this] { MoveBack(); });

    auto* moveButton = new QPushButton(QStringLiteral("&Move >"), this);
    auto* backButton = new QPushButton(QStringLiteral("< Move &Back"), this);
    connect(moveButton, &QPushButton::clicked, this, [this] { MoveSelected(); });
    connect(backButton, &QPushButton::clicked, this, [this] { MoveBack(); });
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(moveButton);
    middle->addWidget(backButton);
    middle->addStretch();

    const auto caption = [this](const QString& Text, QWidget* Buddy) {
        auto* label = new QLabel(Text, this);
        label->setBuddy(Buddy);
        return label;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("&Source group"), cbSource), 0, 0);
    grid->addWidget(caption(QStringLiteral("&Destination group"), cbDestination), 0, 2);
    grid->addWidget(cbSource, 1, 0);
    grid->addWidget(cbDestination, 1, 2);
    grid->addWidget(lvSource, 2, 0);
    grid->addLayout(middle, 2, 1);
    grid->addWidget(lvDestination, 2, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);
    resize(560, 380);
    // The combo indices were set before the connections were made, so the first fill is called
    // directly.
    Fill();
}

TRoutineGroupData* TfrmMoveRoutines::Group(const QComboBox& Box) const {
    const int index = Box.currentIndex();
    // An index of -1 or one past the list gives nullptr.
    return index >= 0 && size_t(index) < FGroups.size() ? FGroups[size_t(index)] : nullptr;
}

void TfrmMoveRoutines::Fill() {
    const auto fill = [](QListWidget& List, const TRoutineGroupData* Group) {
        List.clear();
        if (!Group) return;
        for (int i = 0; i < Group->FRoutines.Count(); ++i)
            List.addItem(Group->FRoutines.Item(i)->GetName());
    };
    fill(*lvSource, Group(*cbSource));
    fill(*lvDestination, Group(*cbDestination));
}

bool TfrmMoveRoutines::MoveSelected() {
    TRoutineGroupData* to = Group(*cbDestination);
    // Without a destination the user gets a message; a missing source group makes Move return
    // false without one.
    if (!to) {
        ShowMessage(QStringLiteral("No destination group selected"));
        return false;
    }
    return Move(*lvSource, Group(*cbSource), to);
}

bool TfrmMoveRoutines::MoveBack() {
    TRoutineGroupData* to = Group(*cbSource);
    if (!to) {
        ShowMessage(QStringLiteral("No source group selected"));
        return false;
    }
    return Move(*lvDestination, Group(*cbDestination), to);
}

bool TfrmMoveRoutines::Move(QListWidget& From, TRoutineGroupData* FromGroup, TRoutineGroupData* ToGroup) {
    // With no source group there is nothing to move, and no message is shown.
    if (!FromGroup) return false;
    if (FromGroup == ToGroup) {
        ShowMessage(QStringLiteral("Cannot move routines to the same group"));
        return false;
    }
    // Rows map onto the group's routines in order; collect first, as each move shifts the rest.
    std::vector<TRoutine*> chosen;
    // List rows beyond the group's routine count are ignored.
    for (int row = 0; row < From.count() && row < FromGroup->FRoutines.Count(); ++row)
        if (From.item(row)->isSelected()) chosen.push_back(FromGroup->FRoutines.Item(row));
    for (TRoutine* routine : chosen)
        FromGroup->FRoutines.MoveTo(routine, ToGroup->FRoutines);
    // Once anything has moved, FMoved stays set for the rest of the dialog.
    FMoved = FMoved || !chosen.empty();
    Fill();
    return !chosen.empty();
}

void TfrmMoveRoutines::done(int Result) {
    if (Result == QDialog::Accepted) {
        // OK without any move reports Rejected, so callers see Accepted only after a change.
        QDialog::done(FMoved ? Result : QDialog::Rejected);
        return;
    }
    // After a move, Close, Escape and the window's close button all reach this point and ask
    // first; answering No keeps the dialog open.
    if (FMoved && !Confirm(QStringLiteral("Undo changes?"))) return; // the dialog stays open
    QDialog::done(Result);
}
