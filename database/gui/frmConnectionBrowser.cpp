/*
 * A dialog over a TConnections list and the file it is saved to. Each row stores the index of its
 * record, so Selected maps the selected row back to the record in any sort order. New, Edit and
 * Delete change the list, save it and rebuild the rows with Refill. Connect accepts the dialog,
 * and the caller then reads Selected.
 */
#include "frmConnectionBrowser.h"

#include "ConnectionDialogs.h"

#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Pixel width of the Name column.
constexpr int kNameColumnWidth = 200;

// Rows sort by their text without regard to case, as names compare everywhere.
class TNameItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& Other) const override {
        // Compares the text of the column the tree sorts by, column 0 when the item is not in a
        // tree.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareText(text(column), Other.text(column)) < 0;
    }
};

} // namespace

TfrmConnectionBrowser::TfrmConnectionBrowser(TConnections& Connections, QString FileName, QWidget* Parent)
    : QDialog(Parent), FConnections(Connections), FFileName(std::move(FileName)),
      lvConnections(new QTreeWidget(this)), btnNew(new QPushButton(tr("New..."), this)),
      btnEdit(new QPushButton(tr("Edit..."), this)), btnDelete(new QPushButton(tr("Delete"), this)),
      btnConnect(new QPushButton(tr("Connect"), this)) {
    setWindowTitle(tr("Database Connections"));
    setObjectName(QStringLiteral("CONNECTION_BROWSER"));
    auto* banner = new QLabel(tr("  Registered database connections"), this);
    banner->setStyleSheet(QStringLiteral("font-weight: bold"));
    lvConnections->setHeaderLabels({tr("Name"), tr("Database")});
    lvConnections->setRootIsDecorated(false);
    lvConnections->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvConnections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvConnections->setSortingEnabled(true);
    lvConnections->sortByColumn(0, Qt::AscendingOrder);
    lvConnections->header()->resizeSection(0, kNameColumnWidth);
    lvConnections->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Makes one action per button: its shortcut and the button's click call the same slot. The
    // action sits in the list's context menu and on the dialog, so the shortcut works anywhere in
    // the window.
    const auto command = [this](QPushButton* Button, const QKeySequence& Key,
                                void (TfrmConnectionBrowser::*Slot)()) {
        auto* action = new QAction(Button->text(), this);
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, Slot);
        connect(Button, &QPushButton::clicked, this, Slot);
        lvConnections->addAction(action);
        addAction(action);
        return action;
    };
    command(btnNew, QKeySequence(Qt::Key_Insert), &TfrmConnectionBrowser::btnNewClick);
    QAction* edit = command(btnEdit, QKeySequence(Qt::Key_F2), &TfrmConnectionBrowser::btnEditClick);
    QAction* remove =
        command(btnDelete, QKeySequence(Qt::Key_Delete), &TfrmConnectionBrowser::btnDeleteClick);
    QAction* connectAction =
        command(btnConnect, QKeySequence(Qt::CTRL | Qt::Key_F2), &TfrmConnectionBrowser::btnConnectClick);
    // The actions follow their buttons' enabled state.
    for (auto [button, action] :
         {std::pair{btnEdit, edit}, std::pair{btnDelete, remove}, std::pair{btnConnect, connectAction}})
        connect(lvConnections, &QTreeWidget::itemSelectionChanged, action,
                [button = button, action = action] { action->setEnabled(button->isEnabled()); });
    auto* close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvConnections, &QTreeWidget::itemSelectionChanged, this, &TfrmConnectionBrowser::UpdateButtons);
    // A double click acts like Connect, which warns when nothing is selected.
    connect(lvConnections, &QTreeWidget::itemDoubleClicked, this, &TfrmConnectionBrowser::btnConnectClick);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnNew, btnEdit, btnDelete, btnConnect})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* body = new QHBoxLayout;
    body->addWidget(lvConnections, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(body);
    resize(560, 320);
    // Fills the rows and sets the buttons' enabled state for the empty selection.
    Refill();
}

TConnection* TfrmConnectionBrowser::Selected() const {
    const QList<QTreeWidgetItem*> items = lvConnections->selectedItems();
    if (items.isEmpty()) return nullptr;
    // The stored index is checked against the list, so a stale row gives no record.
    const int index = items.front()->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < FConnections.Count() ? FConnections.Item(index) : nullptr;
}

void TfrmConnectionBrowser::Refill(const TConnection* Select) {
    // Rows are rebuilt from scratch because a removal shifts the indexes stored in later rows.
    lvConnections->clear();
    for (int i = 0; i < FConnections.Count(); ++i) {
        const TConnection* c = FConnections.Item(i);
        auto* item = new TNameItem(lvConnections, {c->FName, GetCatalogName(c->FCatalog)});
        item->setData(0, Qt::UserRole, i);
        // Reselects and scrolls to the record just added or edited.
        if (c == Select) {
            lvConnections->setCurrentItem(item);
            lvConnections->scrollToItem(item);
        }
    }
    UpdateButtons();
}

void TfrmConnectionBrowser::UpdateButtons() {
    // Edit, Delete and Connect are enabled only while a row maps to a record.
    const bool selected = Selected() != nullptr;
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected);
    btnConnect->setEnabled(selected);
}

bool TfrmConnectionBrowser::Save() {
    try {
        FConnections.SaveToFile(FFileName);
        return true;
    } catch (const EntivaError& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
        return false;
    }
}

void TfrmConnectionBrowser::btnNewClick() {
    // The record is added first so the editor can write into it; Cancel removes it again.
    TConnection* record = FConnections.Add();
    if (!EditConnection(this, *record)) {
        FConnections.Remove(record);
        return;
    }
    // The result of Save is not checked; the rows are rebuilt either way.
    Save();
    Refill(record);
}

void TfrmConnectionBrowser::btnEditClick() {
    TConnection* record = Selected();
    // Nothing happens without a selection or when the editor is cancelled.
    if (!record || !EditConnection(this, *record)) return;
    Save();
    Refill(record);
}

void TfrmConnectionBrowser::btnDeleteClick() {
    TConnection* record = Selected();
    if (!record) return;
    if (QMessageBox::question(this, windowTitle(), tr("Delete connection \"%1\"?").arg(record->FName),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    FConnections.Remove(record);
    Save();
    // Refill without a record leaves no row selected.
    Refill();
}

void TfrmConnectionBrowser::btnConnectClick() {
    if (!Selected()) {
        QMessageBox::warning(this, windowTitle(), tr("No connection selected."));
        return;
    }
    // Closes with Accepted; ExecuteConnectionBrowser then takes Selected as the chosen record.
    accept();
}
