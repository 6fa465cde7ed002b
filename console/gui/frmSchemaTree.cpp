/*
 * Shows the database schema as a tree that fills itself on demand: three top folders and a System
 * node with two folders of its own. A folder lists its objects when expanded, and a table or view
 * lists its columns. Each item stores its kind, a name and a loaded flag in data roles. For
 * folders the name is the folder enum as an int; for other items it is the object name. Expand
 * reads children through FSession.Start, either by waiting (Load, used by Columns) or when a
 * watcher reports the result. Fill then replaces the item's children. The context menu turns a
 * table or view into Select, Insert, Update or Delete text through TableStatement and passes it to
 * OnGenerated.
 */
#include "frmSchemaTree.h"

#include "database/DbSession.h"
#include "foundation/Errors.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Holds the result of one read: object names for a folder, or columns for a table or view; only
// the one matching the item's kind is filled.
struct TRead {
    QStringList Names;
    QList<TSchemaColumn> Columns;
};

// Caption of the placeholder child for a node whose read found nothing; the placeholder has kind
// kindNoData, so Expand and Columns ignore it.
const QString kNoData = QStringLiteral("<NO DATA>");

} // namespace

TSCfrmBrowser::TSCfrmBrowser(TDbSession& Session, QWidget* Parent) : QWidget(Parent), FSession(Session) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTree = new QTreeWidget(this);
    FTree->setHeaderHidden(true);
    FTree->setAccessibleName(QStringLiteral("Schema"));
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTree);
    // An expansion by the user reads without blocking (Wait is false).
    connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) { Expand(Item, false); });
    connect(FTree, &QTreeWidget::customContextMenuRequested, this, &TSCfrmBrowser::ContextMenu);
    Refresh();
}

QTreeWidgetItem* TSCfrmBrowser::AddFolder(QTreeWidgetItem* Parent, const QString& Caption,
                                          TSchemaFolder Folder) {
    auto* item = Parent ? new QTreeWidgetItem(Parent, {Caption}) : new QTreeWidgetItem(FTree, {Caption});
    item->setData(0, roleKind, kindFolder);
    // A folder keeps its TSchemaFolder in roleName as an int; Expand and Fill convert it back.
    item->setData(0, roleName, int(Folder));
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    // The expand arrow shows before any children exist, so the first expansion can start the read.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TSCfrmBrowser::Refresh() {
    // Clearing deletes every item, including any whose read is still running; the watcher in
    // Expand checks for that case.
    FTree->clear();
    AddFolder(nullptr, QStringLiteral("Tables"), TSchemaFolder::Tables);
    AddFolder(nullptr, QStringLiteral("Views"), TSchemaFolder::Views);
    AddFolder(nullptr, QStringLiteral("Routines"), TSchemaFolder::Routines);
    auto* system = new QTreeWidgetItem(FTree, {QStringLiteral("System")});
    system->setData(0, roleKind, kindNoData);
    // The System node is marked loaded and has kind kindNoData, so expanding it never starts a
    // read; its two folders are added right here.
    system->setData(0, roleLoaded, true);
    system->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    AddFolder(system, QStringLiteral("Tables"), TSchemaFolder::SystemTables);
    AddFolder(system, QStringLiteral("Views"), TSchemaFolder::SystemViews);
}

// Path is a list of captions separated by '/', such as "System/Tables", matched from the top level
// down. A part with no matching child gives null, and duplicate captions resolve to the first
// match.
QTreeWidgetItem* TSCfrmBrowser::FindItem(const QString& Path) const {
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : Path.split(u'/')) {
        QTreeWidgetItem* next = nullptr;
        const int count = item ? item->childCount() : FTree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : FTree->topLevelItem(i);
            if (child->text(0) == part) next = child;
        }
        if (!next) return nullptr;
        item = next;
    }
    return item;
}

void TSCfrmBrowser::Load(QTreeWidgetItem* Item) {
    Expand(Item, true);
    Item->setExpanded(true);
}

// Reads a node's children on the session's thread; the wait cursor shows until they are there.
void TSCfrmBrowser::Expand(QTreeWidgetItem* Item, bool Wait) {
    const int kind = Item->data(0, roleKind).toInt();
    // Nodes already read, and kinds other than folder, table and view, return at once.
    if (Item->data(0, roleLoaded).toBool() || (kind != kindFolder && kind != kindTable && kind != kindView))
        return;
    // The node is marked loaded before the read starts, so expanding it again while the read runs
    // does not start a second read.
    Item->setData(0, roleLoaded, true);
    const auto folder = TSchemaFolder(Item->data(0, roleName).toInt());
    // Both values come from roleName; only the one that fits the kind is used by the read.
    const QString table = Item->data(0, roleName).toString();
    // The lambda captures only values and no item pointer, because it runs on the session's
    // thread.
    QFuture<TRead> read = FSession.Start([kind, folder, table](TDbContext& Context) {
        TRead r;
        if (kind == kindFolder)
            r.Names = ReadSchemaObjects(Context.Database(), folder);
        else
            r.Columns = ReadTableColumns(Context.Database(), table);
        return r;
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Wait) {
        // Blocks until the read ends, then fills the node, so the caller finds the children on
        // return.
        read.waitForFinished();
        QApplication::restoreOverrideCursor();
        const TRead r = read.result();
        Fill(Item, r.Names, r.Columns);
        return;
    }
    auto* watcher = new QFutureWatcher<TRead>(this);
    // Item is captured as a raw pointer and used only after the search below finds it still in the
    // tree.
    connect(watcher, &QFutureWatcher<TRead>::finished, this, [this, watcher, Item, read] {
        QApplication::restoreOverrideCursor();
        watcher->deleteLater();
        // The tree may have been refreshed meanwhile: the item is then gone.
        bool present = false;
        for (QTreeWidgetItemIterator it(FTree); *it && !present; ++it)
            present = *it == Item;
        if (!present) return;
        try {
            const TRead r = read.result();
            Fill(Item, r.Names, r.Columns);
        } catch (const std::exception&) {
            // A failed read leaves only the <NO DATA> placeholder, and the node stays marked
            // loaded, so expanding it again does not retry.
            Fill(Item, {}, {});
        }
    });
    watcher->setFuture(read);
}

void TSCfrmBrowser::Fill(QTreeWidgetItem* Item, const QStringList& Names,
                         const QList<TSchemaColumn>& Columns) {
    // The existing children are deleted first, so a node never keeps items from an earlier read.
    qDeleteAll(Item->takeChildren());
    const int kind = Item->data(0, roleKind).toInt();
    if (kind == kindFolder) {
        const auto folder = TSchemaFolder(Item->data(0, roleName).toInt());
        const bool views = folder == TSchemaFolder::Views || folder == TSchemaFolder::SystemViews;
        for (const QString& name : Names) {
            auto* child = new QTreeWidgetItem(Item, {name});
            // Routines become kindRoutine items with no expand arrow, items in either views folder
            // become kindView, and everything else, including system tables, becomes kindTable.
            const int childKind = folder == TSchemaFolder::Routines ? kindRoutine
                                  : views                           ? kindView
                                                                    : kindTable;
            child->setData(0, roleKind, childKind);
            child->setData(0, roleName, name);
            child->setIcon(0, style()->standardIcon(childKind == kindRoutine
                                                        ? QStyle::SP_FileIcon
                                                        : QStyle::SP_FileDialogDetailedView));
            if (childKind != kindRoutine) child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    } else {
        for (const TSchemaColumn& column : Columns) {
            auto* child = new QTreeWidgetItem(Item, {column.Name});
            child->setData(0, roleKind, kindColumn);
            child->setData(0, roleName, column.Name);
            child->setIcon(
                0, style()->standardIcon(column.Key ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
            if (column.Key) child->setToolTip(0, QStringLiteral("Primary key column"));
        }
    }
    // A node that read nothing gets the placeholder, so it always has at least one child after
    // filling.
    if (Item->childCount() == 0) {
        auto* none = new QTreeWidgetItem(Item, {kNoData});
        none->setData(0, roleKind, kindNoData);
    }
    Item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QStringList TSCfrmBrowser::Columns(QTreeWidgetItem* Item) {
    // Load reads the columns synchronously if the node was not yet expanded, so the list is
    // complete on return.
    Load(Item);
    QStringList columns;
    for (int i = 0; i < Item->childCount(); ++i)
        if (Item->child(i)->data(0, roleKind).toInt() == kindColumn)
            columns << Item->child(i)->data(0, roleName).toString();
    return columns;
}

void TSCfrmBrowser::Generate(QTreeWidgetItem* Item, TTableStatement Kind) {
    const QString text =
        TableStatement(Kind, TTableName::Parse(Item->data(0, roleName).toString()), Columns(Item), Quotes);
    if (OnGenerated) OnGenerated(text);
}

void TSCfrmBrowser::ContextMenu(const QPoint& Pos) {
    QTreeWidgetItem* item = FTree->itemAt(Pos);
    QMenu menu(this);
    // A click on empty space gives -1, so only Refresh is offered there.
    const int kind = item ? item->data(0, roleKind).toInt() : -1;
    if (kind == kindTable || kind == kindView) {
        QMenu* generate = menu.addMenu(QStringLiteral("Generate SQL"));
        const auto add = [&](const QString& Caption, TTableStatement Statement) {
            // item is captured as a raw pointer; the action runs while the menu's exec is still
            // open, before the tree can change.
            generate->addAction(Caption, this, [this, item, Statement] {
                try {
                    Generate(item, Statement);
                } catch (const EntivaError& e) {
                    QMessageBox::warning(this, QStringLiteral("Generate SQL"), e.message());
                }
            });
        };
        add(QStringLiteral("Select"), TTableStatement::Select);
        // Views get only Select; tables also get Insert, Update and Delete.
        if (kind == kindTable) {
            add(QStringLiteral("Insert"), TTableStatement::Insert);
            add(QStringLiteral("Update"), TTableStatement::Update);
            add(QStringLiteral("Delete"), TTableStatement::Delete);
        }
        menu.addSeparator();
    }
    // Refresh rebuilds the tree from the top folders and drops every loaded child.
    menu.addAction(QStringLiteral("Refresh"), this, &TSCfrmBrowser::Refresh);
    menu.exec(FTree->viewport()->mapToGlobal(Pos));
}
