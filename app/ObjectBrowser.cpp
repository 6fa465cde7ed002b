/*
 * Lists the active page's objects in a tree grouped by kind, alongside a page chooser, a name
 * filter and a label for the current selection. Refill rebuilds everything, while RefreshObjects
 * rebuilds only the items of changed objects. ApplyFilter hides objects that do not match and
 * updates each group's count. MirrorSelection copies the canvas selection into the label and
 * optionally into the tree. Choosing an item focuses its object on the canvas, and activating it
 * asks for an edit. FFilling marks tree changes made by this code, so they do not feed back into
 * the canvas.
 */
#include "ObjectBrowser.h"

#include "frmDesigner.h"

#include "diagram/DbConnector.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/UnitConfig.h"
#include "model/Column.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/IndexKey.h"
#include "model/TableObjects.h"
#include "ui/Icons.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_set>

namespace {

// Each entry becomes one top-level group, in the order of kGroups. Object kinds not listed are not
// shown.
struct TGroup {
    TDesignObjectType Type;
    const char* Caption;
    const char* Icon; // the kind's picture, the same as its tool button's
};
constexpr TGroup kGroups[] = {
    {TDesignObjectType::dotTable, "Tables", "entiva-tool-table"},
    {TDesignObjectType::dotView, "Views", "entiva-tool-view"},
    {TDesignObjectType::dotRelationship, "Relationships", "entiva-tool-relationship"},
    {TDesignObjectType::dotNote, "Notes", "entiva-tool-note"},
    {TDesignObjectType::dotGroupBox, "Groupboxes", "entiva-tool-groupbox"},
    {TDesignObjectType::dotRoutineGroup, "Routine Groups", "entiva-tool-routine-group"},
};

// The pictures of a table's parts, as its box draws them.
QIcon PartIcon(const char* Name) {
    // Loads a bundled SVG from the diagram icon resources. For example, "table_column" becomes
    // :/diagram/icons/table_column.svg.
    return QIcon(QStringLiteral(":/diagram/icons/%1.svg").arg(QString::fromLatin1(Name)));
}

// Holds the raw TDesignObject pointer on object items only. Group and part items carry none, and
// that is how the code tells them apart.
constexpr int ObjectRole = Qt::UserRole;
// Group items show their caption with a count, so the bare caption is kept here for ApplyFilter to
// rebuild the text.
constexpr int CaptionRole = Qt::UserRole + 1; // a kind's caption without its count

QString ObjectCaption(const TDesignObject& Object) {
    // A relationship with both ends set shows as "Source > Target". Otherwise it shows its own
    // name, as every other object does.
    if (Object.ObjectType() == TDesignObjectType::dotRelationship) {
        const auto& connector = static_cast<const TDbConnector&>(Object);
        if (connector.Source() && connector.Target())
            return connector.Source()->GetName() + QStringLiteral(" > ") + connector.Target()->GetName();
    }
    return Object.GetName();
}

// A part list under a table or view; Icon (when pictures are on) marks the list and each part.
template <class Items, class F>
void AddChildren(QTreeWidgetItem* Parent, const QString& Caption, const Items& List, const QIcon& Icon,
                 F Name) {
    // A null or empty list adds no heading node at all.
    if (!List || List->Count() == 0) return;
    auto* node = new QTreeWidgetItem(Parent, {Caption});
    node->setIcon(0, Icon);
    for (int i = 0; i < List->Count(); ++i)
        (new QTreeWidgetItem(node, {Name(*List->Item(i))}))->setIcon(0, Icon);
}

void AddTableDetails(QTreeWidgetItem* Item, const TDesignObject& Object, bool Images) {
    // When pictures are off, every part gets an empty icon.
    const auto icon = [Images](const QIcon& Icon) { return Images ? Icon : QIcon(); };
    if (Object.ObjectType() == TDesignObjectType::dotTable) {
        // A table whose data is not TTableData gets no parts.
        const auto* table = dynamic_cast<const TTableData*>(Object.Data());
        if (!table) return;
        AddChildren(Item, QStringLiteral("Columns"), table->Columns(), icon(PartIcon("table_column")),
                    [](const TColumn& c) { return c.GetName(); });
        AddChildren(Item, QStringLiteral("Indexes/Unique Constraints"), table->IndexKeys(),
                    icon(PartIcon("table_index")), [](const TIndexKey& k) -> QString {
                        return k.GetName() + QStringLiteral(" (") + k.Columns().join(QStringLiteral(", ")) +
                               QLatin1Char(')');
                    });
        const auto* box = dynamic_cast<const TBoxObject*>(&Object);
        // Only the relationships that GetRelations returns for grPAGE are listed. A table object
        // that is not a box gets none.
        const std::vector<TDesignObject*> relations =
            box ? box->GetRelations(TGetRelationshipType::grPAGE) : std::vector<TDesignObject*>();
        if (!relations.empty()) {
            const QIcon relationIcon = icon(BundledIcon(QStringLiteral("entiva-tool-relationship")));
            auto* node = new QTreeWidgetItem(Item, {QStringLiteral("Relationships")});
            node->setIcon(0, relationIcon);
            for (const TDesignObject* relation : relations)
                (new QTreeWidgetItem(node, {ObjectCaption(*relation)}))->setIcon(0, relationIcon);
        }
        AddChildren(Item, QStringLiteral("Check Constraints"), table->CheckConstraints(),
                    icon(PartIcon("table_check_constraint")),
                    [](const TCheckConstraint& c) { return c.GetName(); });
        AddChildren(Item, QStringLiteral("Triggers"), table->Triggers(), icon(PartIcon("table_trigger")),
                    [](const TTrigger& t) { return t.GetName(); });
    } else if (Object.ObjectType() == TDesignObjectType::dotView) {
        // A view whose data is not TViewData shows no columns.
        const auto* view = dynamic_cast<const TViewData*>(Object.Data());
        if (view)
            AddChildren(Item, QStringLiteral("Columns"), &view->FColumns, icon(PartIcon("view_column")),
                        [](const auto& c) { return c.GetName(); });
    }
}

} // namespace

TObjectBrowser::TObjectBrowser(QWidget* Parent) : QDockWidget(QStringLiteral("Object Browser"), Parent) {
    setObjectName(QStringLiteral("OBJECT_BROWSER"));
    setAccessibleName(QStringLiteral("Object Browser"));
    auto* body = new QWidget(this);
    cbPages = new QComboBox(body);
    cbPages->setAccessibleName(QStringLiteral("Page"));
    edFilter = new QLineEdit(body);
    edFilter->setPlaceholderText(QStringLiteral("Filter"));
    edFilter->setClearButtonEnabled(true);
    edFilter->setAccessibleName(QStringLiteral("Filter"));
    edFilter->setToolTip(QStringLiteral("Shows the objects whose name holds this text (Esc clears it)"));
    // Lets eventFilter catch Esc and Down in the filter box.
    edFilter->installEventFilter(this);
    lbSelection = new QLabel(body);
    lbSelection->setAccessibleName(QStringLiteral("Selected object"));
    lbSelection->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTree = new QTreeWidget(body);
    FTree->setHeaderHidden(true);
    FTree->setAccessibleName(QStringLiteral("Model objects"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cbPages);
    layout->addWidget(edFilter);
    layout->addWidget(FTree, 1);
    layout->addWidget(lbSelection);
    setWidget(body);

    // activated fires only on user choice, so filling the combo in Refill never switches the page.
    // The index is checked against the page count.
    connect(cbPages, &QComboBox::activated, this, [this](int Index) {
        if (FDesigner && Index >= 0 && Index < FDesigner->Document().DesignPages()->Count())
            FDesigner->Canvas().SelectPage(FDesigner->Document().DesignPages()->Item(Index));
    });
    connect(edFilter, &QLineEdit::textChanged, this, &TObjectBrowser::ApplyFilter);
    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Item) { ItemChosen(Item); });
    connect(FTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Item) {
        // Only object items carry a pointer, so activating a group or a part requests nothing.
        if (auto* object = static_cast<TDesignObject*>(Item->data(0, ObjectRole).value<void*>()))
            Q_EMIT editRequested(object);
    });
}

void TObjectBrowser::ApplyOptions(const TConfig& Config) {
    FImages = Config.ObjectBrowserImages;
    FAutoExpand = Config.ObjectBrowserAutoExpand;
    // The tree is rebuilt so the new picture and expand settings take effect at once.
    Refill();
}

void TObjectBrowser::Bind(TfrmDesigner* Designer) {
    if (FDesigner) FDesigner->disconnect(this);
    FDesigner = Designer;
    if (FDesigner) {
        // A whole-document change rebuilds the tree. Otherwise only the listed IDs are refreshed,
        // keeping expansion and the current item.
        connect(FDesigner, &TfrmDesigner::contentChanged, this, [this](const TContentChange& Change) {
            if (Change.Whole)
                Refill();
            else
                RefreshObjects(Change.Changed);
        });
        connect(FDesigner, &TfrmDesigner::selectionChanged, this, &TObjectBrowser::MirrorSelection);
    }
    Refill();
}

void TObjectBrowser::Refill() {
    // While set, currentItemChanged from clearing and filling the tree is ignored by ItemChosen,
    // so the canvas is not refocused.
    FFilling = true;
    cbPages->clear();
    FTree->clear();
    lbSelection->clear();
    if (FDesigner) {
        const TDesignPages& pages = *FDesigner->Document().DesignPages();
        for (int i = 0; i < pages.Count(); ++i) {
            cbPages->addItem(pages.Item(i)->Name());
            // The combo's current entry follows the canvas's active page.
            if (pages.Item(i) == &FDesigner->Canvas().ActivePage()) cbPages->setCurrentIndex(i);
        }
        FillPage();
        // The filter and the selection are re-applied to the new tree in that order.
        ApplyFilter();
        MirrorSelection();
    }
    FFilling = false;
}

void TObjectBrowser::FillPage() {
    const TDesignPage& page = FDesigner->Canvas().ActivePage();
    const QIcon folder = ThemeIcon(QStringLiteral("folder"));
    // Every kind gets its group even when it has no objects. Only an active filter hides empty
    // groups.
    for (const TGroup& group : kGroups) {
        auto* top = new QTreeWidgetItem(FTree, {QString::fromLatin1(group.Caption)});
        top->setData(0, CaptionRole, QString::fromLatin1(group.Caption));
        if (FImages) top->setIcon(0, folder);
        const QIcon kind = BundledIcon(QString::fromLatin1(group.Icon));
        const TDesignObjectList& objects = page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i) {
            TDesignObject* o = objects.Item(i);
            if (o->ObjectType() != group.Type) continue;
            auto* item = new QTreeWidgetItem(top, {ObjectCaption(*o)});
            item->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(o)));
            if (FImages) item->setIcon(0, kind);
            AddTableDetails(item, *o, FImages);
        }
        // Objects are sorted by caption within their group, ascending.
        top->sortChildren(0, Qt::AscendingOrder);
    }
}

// The items of those objects on the page shown get their caption and parts again; the rest of the tree,
// with what is expanded and chosen, stays.
void TObjectBrowser::RefreshObjects(const std::vector<std::int64_t>& IDs) {
    const std::unordered_set<std::int64_t> ids(IDs.begin(), IDs.end());
    FFilling = true;
    for (int g = 0; g < FTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = FTree->topLevelItem(g);
        bool renamed = false;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            const auto* object = static_cast<const TDesignObject*>(item->data(0, ObjectRole).value<void*>());
            // Only object items directly under a group are checked, and parts are skipped.
            if (!object || !ids.contains(object->ObjectID())) continue;
            const QString caption = ObjectCaption(*object);
            // This records whether any caption changed, so the group is re-sorted only then.
            renamed = renamed || caption != item->text(0);
            item->setText(0, caption);
            const bool expanded = item->isExpanded();
            // The parts are deleted and rebuilt from the object, and the item's expanded state is
            // put back afterwards.
            qDeleteAll(item->takeChildren());
            AddTableDetails(item, *object, FImages);
            item->setExpanded(expanded);
        }
        if (renamed) group->sortChildren(0, Qt::AscendingOrder);
    }
    // The filter is re-applied because captions may have changed which objects match.
    ApplyFilter();
    FFilling = false;
}

QString TObjectBrowser::SelectionText() const {
    return lbSelection->text();
}

void TObjectBrowser::SetFilter(const QString& Text) {
    edFilter->setText(Text);
}

// Objects whose name (or caption) holds the text stay, with their kind's count of them; kinds without
// one go. Their parts are not searched: the filter finds objects.
void TObjectBrowser::ApplyFilter() {
    const QString text = edFilter->text().trimmed();
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = FTree->topLevelItem(i);
        int shown = 0;
        for (int k = 0; k < top->childCount(); ++k) {
            QTreeWidgetItem* item = top->child(k);
            // The match is case-insensitive on the trimmed text. Example: "ord" keeps "Orders" and
            // "Orders > Customers", and a group with two such objects reads "Tables (2)".
            const bool match = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive);
            item->setHidden(!match);
            shown += match ? 1 : 0;
        }
        const QString caption = top->data(0, CaptionRole).toString();
        // With no filter every object counts, so each group shows its total. A group with none
        // shows its bare caption.
        top->setText(0, shown > 0 ? QStringLiteral("%1 (%2)").arg(caption).arg(shown) : caption);
        top->setHidden(!text.isEmpty() && shown == 0);
        // While filtering, groups are expanded. Clearing the filter does not collapse them.
        if (!text.isEmpty()) top->setExpanded(true);
    }
}

bool TObjectBrowser::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == edFilter && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // Esc is consumed only when there is text to clear. Otherwise it is passed on.
        if (key == Qt::Key_Escape && !edFilter->text().isEmpty()) {
            edFilter->clear();
            return true;
        }
        // Down goes on into the list, to the first object shown.
        if (key == Qt::Key_Down) {
            // The first visible item carrying an object, in tree order, is chosen. When there is
            // none, Down falls through to normal handling.
            for (QTreeWidgetItemIterator it(FTree, QTreeWidgetItemIterator::NotHidden); *it; ++it)
                if ((*it)->data(0, ObjectRole).value<void*>()) {
                    FTree->setFocus();
                    FTree->setCurrentItem(*it);
                    return true;
                }
        }
    }
    return QDockWidget::eventFilter(Watched, Event);
}

void TObjectBrowser::MirrorSelection() {
    lbSelection->clear();
    if (!FDesigner) return;
    const auto& selected = FDesigner->Canvas().ActivePage().Selected();
    if (selected.empty()) return;
    // As in the comment window, only the most recently selected object is shown.
    const TDesignObject* o = selected.back();
    lbSelection->setText(o->GetName() + QStringLiteral("   [ ") + DesignObjectTypeName(o->ObjectType()) +
                         QStringLiteral(" ]"));
    // With auto-expand off, only the label follows the selection.
    if (!FAutoExpand) return;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if ((*it)->data(0, ObjectRole).value<void*>() == o) {
            // The tree is moved to the object with FFilling set, so ItemChosen does not focus the
            // canvas back onto it.
            FFilling = true;
            FTree->setCurrentItem(*it);
            (*it)->setExpanded(true);
            FFilling = false;
        }
}

void TObjectBrowser::ItemChosen(QTreeWidgetItem* Item) {
    // Changes are ignored during filling, without a designer, and when the tree is cleared and no
    // item remains.
    if (FFilling || !FDesigner || !Item) return;
    auto* object = static_cast<TDesignObject*>(Item->data(0, ObjectRole).value<void*>());
    // Group and part items carry no object, so choosing them leaves the canvas alone.
    if (object) FDesigner->Canvas().FocusObject(object);
}
