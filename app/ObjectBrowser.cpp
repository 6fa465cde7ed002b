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

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct TGroup {
    TDesignObjectType Type;
    const char* Caption;
};
constexpr TGroup kGroups[] = {
    {TDesignObjectType::dotTable, "Tables"},
    {TDesignObjectType::dotView, "Views"},
    {TDesignObjectType::dotRelationship, "Relationships"},
    {TDesignObjectType::dotNote, "Notes"},
    {TDesignObjectType::dotGroupBox, "Groupboxes"},
    {TDesignObjectType::dotRoutineGroup, "Routine Groups"},
};

constexpr int ObjectRole = Qt::UserRole;

QString ObjectCaption(const TDesignObject& Object) {
    if (Object.ObjectType() == TDesignObjectType::dotRelationship) {
        const auto& connector = static_cast<const TDbConnector&>(Object);
        if (connector.Source() && connector.Target())
            return connector.Source()->GetName() + QStringLiteral(" > ") + connector.Target()->GetName();
    }
    return Object.GetName();
}

template <class Items, class F>
void AddChildren(QTreeWidgetItem* Parent, const QString& Caption, const Items& List, F Name) {
    if (!List || List->Count() == 0) return;
    auto* node = new QTreeWidgetItem(Parent, {Caption});
    for (int i = 0; i < List->Count(); ++i)
        new QTreeWidgetItem(node, {Name(*List->Item(i))});
}

void AddTableDetails(QTreeWidgetItem* Item, const TDesignObject& Object) {
    if (Object.ObjectType() == TDesignObjectType::dotTable) {
        const auto* table = dynamic_cast<const TTableData*>(Object.Data());
        if (!table) return;
        AddChildren(Item, QStringLiteral("Columns"), table->Columns(),
                    [](const TColumn& c) { return c.GetName(); });
        AddChildren(Item, QStringLiteral("Indexes/Unique Constraints"), table->IndexKeys(),
                    [](const TIndexKey& k) -> QString {
                        return k.GetName() + QStringLiteral(" (") + k.Columns().join(QStringLiteral(", ")) +
                               QLatin1Char(')');
                    });
        const auto* box = dynamic_cast<const TBoxObject*>(&Object);
        const std::vector<TDesignObject*> relations =
            box ? box->GetRelations(TGetRelationshipType::grPAGE) : std::vector<TDesignObject*>();
        if (!relations.empty()) {
            auto* node = new QTreeWidgetItem(Item, {QStringLiteral("Relationships")});
            for (const TDesignObject* relation : relations)
                new QTreeWidgetItem(node, {ObjectCaption(*relation)});
        }
        AddChildren(Item, QStringLiteral("Check Constraints"), table->CheckConstraints(),
                    [](const TCheckConstraint& c) { return c.GetName(); });
        AddChildren(Item, QStringLiteral("Triggers"), table->Triggers(),
                    [](const TTrigger& t) { return t.GetName(); });
    } else if (Object.ObjectType() == TDesignObjectType::dotView) {
        const auto* view = dynamic_cast<const TViewData*>(Object.Data());
        if (view)
            AddChildren(Item, QStringLiteral("Columns"), &view->FColumns,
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
    edSelection = new QLineEdit(body);
    edSelection->setReadOnly(true);
    edSelection->setAccessibleName(QStringLiteral("Selected object"));
    FTree = new QTreeWidget(body);
    FTree->setHeaderHidden(true);
    FTree->setAccessibleName(QStringLiteral("Model objects"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cbPages);
    layout->addWidget(edSelection);
    layout->addWidget(FTree, 1);
    setWidget(body);

    connect(cbPages, &QComboBox::activated, this, [this](int Index) {
        if (FDesigner && Index >= 0 && Index < FDesigner->Document().DesignPages()->Count())
            FDesigner->Canvas().SelectPage(FDesigner->Document().DesignPages()->Item(Index));
    });
    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Item) { ItemChosen(Item); });
    connect(FTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* Item) {
        if (auto* object = static_cast<TDesignObject*>(Item->data(0, ObjectRole).value<void*>()))
            Q_EMIT editRequested(object);
    });
}

void TObjectBrowser::ApplyOptions(const TConfig& Config) {
    FImages = Config.ObjectBrowserImages;
    FAutoExpand = Config.ObjectBrowserAutoExpand;
    Refill();
}

void TObjectBrowser::Bind(TfrmDesigner* Designer) {
    if (FDesigner) FDesigner->disconnect(this);
    FDesigner = Designer;
    if (FDesigner) {
        connect(FDesigner, &TfrmDesigner::changed, this, &TObjectBrowser::Refill);
        connect(FDesigner, &TfrmDesigner::selectionChanged, this, &TObjectBrowser::MirrorSelection);
    }
    Refill();
}

void TObjectBrowser::Refill() {
    FFilling = true;
    cbPages->clear();
    FTree->clear();
    edSelection->clear();
    if (FDesigner) {
        const TDesignPages& pages = *FDesigner->Document().DesignPages();
        for (int i = 0; i < pages.Count(); ++i) {
            cbPages->addItem(pages.Item(i)->Name());
            if (pages.Item(i) == &FDesigner->Canvas().ActivePage()) cbPages->setCurrentIndex(i);
        }
        FillPage();
        MirrorSelection();
    }
    FFilling = false;
}

void TObjectBrowser::FillPage() {
    const TDesignPage& page = FDesigner->Canvas().ActivePage();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon file = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TGroup& group : kGroups) {
        auto* top = new QTreeWidgetItem(FTree, {QString::fromLatin1(group.Caption)});
        if (FImages) top->setIcon(0, folder);
        const TDesignObjectList& objects = page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i) {
            TDesignObject* o = objects.Item(i);
            if (o->ObjectType() != group.Type) continue;
            auto* item = new QTreeWidgetItem(top, {ObjectCaption(*o)});
            item->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(o)));
            if (FImages) item->setIcon(0, file);
            AddTableDetails(item, *o);
        }
        if (top->childCount() > 0)
            top->setText(
                0, QStringLiteral("%1 (%2)").arg(QString::fromLatin1(group.Caption)).arg(top->childCount()));
        top->sortChildren(0, Qt::AscendingOrder);
    }
}

QString TObjectBrowser::SelectionText() const {
    return edSelection->text();
}

void TObjectBrowser::MirrorSelection() {
    edSelection->clear();
    if (!FDesigner) return;
    const auto& selected = FDesigner->Canvas().ActivePage().Selected();
    if (selected.empty()) return;
    const TDesignObject* o = selected.back();
    edSelection->setText(o->GetName() + QStringLiteral("   [ ") + DesignObjectTypeName(o->ObjectType()) +
                         QStringLiteral(" ]"));
    if (!FAutoExpand) return;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if ((*it)->data(0, ObjectRole).value<void*>() == o) {
            FFilling = true;
            FTree->setCurrentItem(*it);
            (*it)->setExpanded(true);
            FFilling = false;
        }
}

void TObjectBrowser::ItemChosen(QTreeWidgetItem* Item) {
    if (FFilling || !FDesigner || !Item) return;
    auto* object = static_cast<TDesignObject*>(Item->data(0, ObjectRole).value<void*>());
    if (object) FDesigner->Canvas().FocusObject(object);
}
