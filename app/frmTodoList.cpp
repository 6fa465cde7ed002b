/*
 * Edits a document's to-do items through two dialogs: the browser lists every item of the
 * designer's document in a sortable tree and runs New, Edit and Delete, and the editor changes one
 * TTodoItem in place only when OK is pressed. Each tree row keeps the index of its item in the
 * document's Items vector, so rows map back to items whatever the sort order. The browser edits a
 * copy or a new item through EditItem, then writes it into the document inside a TDocumentEdit
 * that is committed before Fill rebuilds the tree.
 */
#include "frmTodoList.h"

#include "FormSettings.h"
#include "UserPrompts.h"
#include "frmDesigner.h"

#include "diagram/DbDesigner.h"
#include "diagram/DocumentEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int IndexRole = Qt::UserRole;

// Rows compare by the sorted column's text, ignoring case.
class TTodoRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Priorities run from 0 to 9, one digit each, so comparing their text also gives numeric
    // order. Without a tree, the first column is compared.
    bool operator<(const QTreeWidgetItem& Other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(Other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Values is taken by value and sorted ignoring case. The box is editable so that a new owner or
// category can be typed, and Current shows even when it is not among Values.
void FillCombo(QComboBox* Box, QStringList Values, const QString& Current) {
    Values.sort(Qt::CaseInsensitive);
    Box->addItems(Values);
    Box->setEditable(true);
    Box->setCurrentText(Current);
}

} // namespace

// --- item editor

TfrmTodoListEditor::TfrmTodoListEditor(TTodoItem& Item, const TTodoList& List, QWidget* Parent)
    : QDialog(Parent), FItem(Item) {
    setWindowTitle(QStringLiteral("To-Do Item"));
    edDescription = new QLineEdit(Item.Description, this);
    cbOwner = new QComboBox(this);
    FillCombo(cbOwner, List.GetOwners(), Item.Owner);
    cbCategory = new QComboBox(this);
    FillCombo(cbCategory, List.GetCategories(), Item.Category);
    sePriority = new QSpinBox(this);
    sePriority->setRange(0, 9);
    // A stored priority outside the range is shown clamped, e.g. 12 as 9, and that clamped value
    // is what OK writes back.
    sePriority->setValue(std::clamp(Item.Priority, 0, 9));
    // The number changes by its arrows only.
    sePriority->findChild<QLineEdit*>()->setReadOnly(true);
    edComments = new QPlainTextEdit(Item.Comments, this);
    cbCompleted = new QCheckBox(QStringLiteral("Completed"), this);
    cbCompleted->setChecked(Item.Completed);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Description"), edDescription);
    form->addRow(QStringLiteral("Owner"), cbOwner);
    form->addRow(QStringLiteral("Category"), cbCategory);
    form->addRow(QStringLiteral("Priority"), sePriority);
    form->addRow(QStringLiteral("Comments"), edComments);
    form->addRow(QString(), cbCompleted);
    // Each field's accessible name is taken from its form label, so the two always match.
    for (QWidget* w : {static_cast<QWidget*>(edDescription), static_cast<QWidget*>(cbOwner),
                       static_cast<QWidget*>(cbCategory), static_cast<QWidget*>(sePriority),
                       static_cast<QWidget*>(edComments)})
        w->setAccessibleName(static_cast<QLabel*>(form->labelForField(w))->text());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 380);
}

void TfrmTodoListEditor::accept() {
    // The item is written only here; Cancel leaves it as it was.
    FItem.Description = edDescription->text();
    FItem.Owner = cbOwner->currentText();
    FItem.Category = cbCategory->currentText();
    FItem.Priority = sePriority->value();
    QString comments = edComments->toPlainText();
    // Trailing whitespace is dropped, e.g. "check keys\n\n" is stored as "check keys".
    while (!comments.isEmpty() && comments.back().isSpace())
        comments.chop(1);
    FItem.Comments = comments;
    FItem.Completed = cbCompleted->isChecked();
    QDialog::accept();
}

// --- browser

TfrmTodoListBrowser::TfrmTodoListBrowser(TfrmDesigner& Designer, TUserPrompts& Prompts, QWidget* Parent)
    : QDialog(Parent), FDesigner(Designer), FPrompts(Prompts) {
    setObjectName(QStringLiteral("TODOLIST"));
    setWindowTitle(QStringLiteral("To-Do List"));
    // The default EditItem runs the modal editor, passing the document's list to supply the owner
    // and category choices, and reports whether OK was pressed.
    EditItem = [this](TTodoItem& Item) {
        TfrmTodoListEditor editor(Item, FDesigner.Document().TodoList(), this);
        return editor.exec() == QDialog::Accepted;
    };
    lvTodo = new QTreeWidget(this);
    lvTodo->setAccessibleName(QStringLiteral("To-Do List"));
    lvTodo->setRootIsDecorated(false);
    lvTodo->setHeaderLabels({QStringLiteral("Completed"), QStringLiteral("Description"),
                             QStringLiteral("Owner"), QStringLiteral("Priority"),
                             QStringLiteral("Category")});
    lvTodo->header()->setSectionsClickable(true);
    // The indicator stays hidden until the first SortBy; until then rows keep the document's
    // order.
    lvTodo->header()->setSortIndicatorShown(false);
    lvTodo->setColumnWidth(1, 220);
    // With ActionsContextMenu, the actions added to lvTodo below make up its context menu.
    lvTodo->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(lvTodo->header(), &QHeaderView::sectionClicked, this, &TfrmTodoListBrowser::SortBy);
    connect(lvTodo, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });
    connect(lvTodo, &QTreeWidget::itemSelectionChanged, this, &TfrmTodoListBrowser::UpdateButtons);

    auto* buttons = new QHBoxLayout;
    // Each command gets a button and a tree action that share the slot. Qt::WidgetShortcut makes
    // the key act only while the tree has focus, so Delete pressed in another widget does not
    // delete an item.
    auto addCommand = [&](const QString& Text, const QKeySequence& Key, void (TfrmTodoListBrowser::*Slot)()) {
        auto* button = new QPushButton(Text, this);
        connect(button, &QPushButton::clicked, this, Slot);
        buttons->addWidget(button);
        auto* action = new QAction(Text, lvTodo);
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, Slot);
        lvTodo->addAction(action);
        return std::pair{button, action};
    };
    addCommand(QStringLiteral("New..."), QKeySequence(Qt::Key_Insert), &TfrmTodoListBrowser::NewClick);
    btnEdit = addCommand(QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2), &TfrmTodoListBrowser::EditClick)
                  .first;
    btnDelete =
        addCommand(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), &TfrmTodoListBrowser::DeleteClick)
            .first;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvTodo, 1);
    layout->addLayout(buttons);
    resize(640, 360);
    Fill();
}

void TfrmTodoListBrowser::Fill() {
    // The selection is read as a document index before clear(), so it can be restored on the
    // rebuilt row for the same item.
    const int selected = SelectedIndex();
    lvTodo->clear();
    const std::vector<TTodoItem>& items = FDesigner.Document().TodoList().Items;
    const QIcon done = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon open = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (size_t i = 0; i < items.size(); ++i) {
        const TTodoItem& t = items[i];
        auto* row = new TTodoRow(lvTodo, {t.Completed ? QStringLiteral("Yes") : QStringLiteral("No"),
                                          t.Description, t.Owner, QString::number(t.Priority), t.Category});
        row->setIcon(0, t.Completed ? done : open);
        // The document index is stored on each row because sorting reorders the rows;
        // SelectedIndex reads it back.
        row->setData(0, IndexRole, int(i));
        for (int c = 0; c < 5; ++c)
            row->setToolTip(c, t.Comments);
        if (int(i) == selected) lvTodo->setCurrentItem(row);
    }
    // Rebuilt rows are appended in document order, so the last chosen sort is applied again.
    if (FSortColumn >= 0)
        lvTodo->sortItems(FSortColumn, FAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    UpdateButtons();
}

void TfrmTodoListBrowser::SortBy(int Column) {
    // Clicking the sorted column again flips the order, and any other column starts ascending.
    // E.g. clicking Owner, Owner, Priority gives Owner ascending, Owner descending, then Priority
    // ascending.
    FAscending = Column == FSortColumn ? !FAscending : true;
    FSortColumn = Column;
    const Qt::SortOrder order = FAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    lvTodo->header()->setSortIndicatorShown(true);
    lvTodo->header()->setSortIndicator(Column, order);
    lvTodo->sortItems(Column, order);
}

int TfrmTodoListBrowser::SelectedIndex() const {
    const QTreeWidgetItem* item = lvTodo->currentItem();
    // A current item that is not selected counts as none, which is the state DeleteClick leaves
    // through clearSelection; the resulting -1 disables Edit and Delete.
    return item && item->isSelected() ? item->data(0, IndexRole).toInt() : -1;
}

void TfrmTodoListBrowser::UpdateButtons() {
    btnEdit->setEnabled(SelectedIndex() >= 0);
    btnDelete->setEnabled(SelectedIndex() >= 0);
}

void TfrmTodoListBrowser::NewClick() {
    TTodoItem item;
    // A cancelled editor leaves the document unchanged.
    if (!EditItem(item)) return;
    std::vector<TTodoItem>& items = FDesigner.Document().TodoList().Items;
    {
        TDocumentEdit edit(FDesigner.Document(), QStringLiteral("New todo item"));
        items.push_back(item);
        edit.Commit();
    }
    Fill();
    // The new item is the last one in Items. Its row is found by its stored index wherever the
    // sort placed it, then made current and scrolled into view.
    for (int i = 0; i < lvTodo->topLevelItemCount(); ++i)
        if (lvTodo->topLevelItem(i)->data(0, IndexRole).toInt() == int(items.size()) - 1) {
            lvTodo->setCurrentItem(lvTodo->topLevelItem(i));
            lvTodo->scrollToItem(lvTodo->topLevelItem(i));
        }
    lvTodo->setFocus();
}

void TfrmTodoListBrowser::EditClick() {
    const int index = SelectedIndex();
    if (index < 0) return;
    // The editor works on a copy, so Cancel leaves the stored item untouched.
    TTodoItem item = FDesigner.Document().TodoList().Items[size_t(index)];
    if (!EditItem(item)) return;
    {
        TDocumentEdit edit(FDesigner.Document(), QStringLiteral("Edit todo item"));
        FDesigner.Document().TodoList().Items[size_t(index)] = item;
        edit.Commit();
    }
    Fill();
}

void TfrmTodoListBrowser::DeleteClick() {
    const int index = SelectedIndex();
    if (index < 0) return;
    std::vector<TTodoItem>& items = FDesigner.Document().TodoList().Items;
    // The default answer passed is false, and any answer but Yes keeps the item.
    if (FPrompts.Ask(this, QStringLiteral("Delete \"%1\" ?").arg(items[size_t(index)].Description), false) !=
        TAnswer::Yes)
        return;
    {
        // Deleting marks the document modified like every other change of the list.
        TDocumentEdit edit(FDesigner.Document(), QStringLiteral("Delete todo item"));
        items.erase(items.begin() + index);
        edit.Commit();
    }
    // Erasing shifts the indices of the later items down by one. Without clearing the selection,
    // Fill would reselect the item that moved into the deleted slot.
    lvTodo->clearSelection();
    Fill();
}

void ExecuteTodoList(QWidget* Parent, TfrmDesigner& Designer, TUserPrompts& Prompts) {
    TfrmTodoListBrowser browser(Designer, Prompts, Parent);
    // The placement object lives for the dialog's whole modal run.
    TFormPlacement placement(browser);
    browser.exec();
}
