/*
 * Lists a document's domains, sequences or generators and runs New, Edit and Delete on them. Each
 * action runs inside one TDocumentEdit, and that edit is committed only when the action finishes.
 * Every list item carries its object's name in Qt::UserRole, and each action finds the object
 * again by that name through Objects(), so no pointer into the document is kept between actions.
 * After a change, Refill rebuilds the list and selects the named object again. RunEditor and
 * Confirm are set in the constructor to exec() and a Yes/No message box, and they can be replaced
 * before any action runs.
 */
#include "frmModelObjectList.h"

#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "model/DbTable.h"
#include "model/Domain.h"
#include "model/Sequence.h"
#include "model/gui/frmDomainEditor.h"
#include "model/gui/frmSequenceEditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModelObjectList::TfrmModelObjectList(TDbDesigner& Document, TModelObjectKind Kind,
                                         const TEditorOptions& Options, QWidget* Parent)
    : QDialog(Parent), FDocument(Document), FKind(Kind), FOptions(Options), lvObjects(new QListWidget(this)) {
    // The title is the singular kind plus "s", so "Domain" becomes "Domains", and the list's
    // accessible name copies that title.
    setWindowTitle(Singular() + u's');
    lvObjects->setAccessibleName(windowTitle());
    lvObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RunEditor = [](QDialog& Editor) { return Editor.exec(); };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    connect(lvObjects, &QListWidget::itemActivated, this, [this] { EditObject(); });
    auto* buttons = new QVBoxLayout;
    // Each action can be started by its button and by a shortcut action added to the list widget.
    // The accessible name drops "...", so "New..." is announced as "New".
    const auto button = [&](const QString& Caption, const QKeySequence& Key,
                            const std::function<void()>& Action) {
        auto* b = new QPushButton(Caption, this);
        b->setAccessibleName(QString(Caption).remove(QStringLiteral("...")));
        connect(b, &QPushButton::clicked, this, Action);
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(Key);
        connect(shortcut, &QAction::triggered, this, Action);
        lvObjects->addAction(shortcut);
        buttons->addWidget(b);
    };
    button(QStringLiteral("New..."), QKeySequence(Qt::Key_Insert), [this] { NewObject(); });
    button(QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2), [this] { EditObject(); });
    button(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), [this] { DeleteObjects(); });
    buttons->addStretch();
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lvObjects, 1);
    layout->addLayout(buttons);
    resize(420, 360);
    Refill();
}

// Generators, and any value the switch does not name, fall through to "Generator".
QString TfrmModelObjectList::Singular() const {
    switch (FKind) {
    case TModelObjectKind::Domains:
        return QStringLiteral("Domain");
    case TModelObjectKind::Sequences:
        return QStringLiteral("Sequence");
    case TModelObjectKind::Generators:
        break;
    }
    return QStringLiteral("Generator");
}

// Domains are read by index. Sequences and generators come from the same Sequences() collection,
// split by GetSequences and GetGenerators.
std::vector<TInterfaceObject*> TfrmModelObjectList::Objects() const {
    std::vector<TInterfaceObject*> objects;
    if (FKind == TModelObjectKind::Domains) {
        for (int i = 0; i < FDocument.Domains()->Count(); ++i)
            objects.push_back(FDocument.Domains()->Item(i));
    } else {
        for (TSequence* s : FKind == TModelObjectKind::Sequences ? FDocument.Sequences()->GetSequences()
                                                                 : FDocument.Sequences()->GetGenerators())
            objects.push_back(s);
    }
    return objects;
}

// When no item's name matches Current, which includes the default empty name, the first row
// becomes current. An empty list is left with no current item.
void TfrmModelObjectList::Refill(const QString& Current) {
    lvObjects->clear();
    for (const TInterfaceObject* o : Objects()) {
        auto* item = new QListWidgetItem(o->BrowserText(), lvObjects);
        item->setData(Qt::UserRole, o->GetName());
        if (o->GetName() == Current) lvObjects->setCurrentItem(item);
    }
    if (!lvObjects->currentItem() && lvObjects->count() > 0) lvObjects->setCurrentRow(0);
}

// Any object that is not a TDomain is cast to TSequence, so only domains and sequences or
// generators may be passed here.
bool TfrmModelObjectList::RunObjectEditor(TInterfaceObject& Object) {
    if (auto* domain = dynamic_cast<TDomain*>(&Object)) {
        TfrmDomainEditor editor(*domain, FOptions, this);
        return RunEditor(editor) == QDialog::Accepted;
    }
    TfrmSequenceEditor editor(static_cast<TSequence&>(Object), FOptions, this);
    return RunEditor(editor) == QDialog::Accepted;
}

// The edit is opened before CreateItem, so an early return without Commit also covers the creation
// of the object.
void TfrmModelObjectList::NewObject() {
    TDocumentEdit edit(FDocument, QStringLiteral("Create ") + Singular());
    TInterfaceObject* object = nullptr;
    if (FKind == TModelObjectKind::Domains) {
        object = FDocument.Domains()->CreateItem();
    } else {
        // The counter type is set before the editor runs, so the editor already sees a sequence or
        // a generator.
        auto* counter = static_cast<TSequence*>(FDocument.Sequences()->CreateItem());
        counter->SetCounterType(FKind == TModelObjectKind::Sequences ? TCounterType::aitSequence
                                                                     : TCounterType::aitGenerator);
        object = counter;
    }
    if (!RunObjectEditor(*object)) return; // the edit takes the new object away again
    // The name is read after the editor has closed, because the editor may have changed it, and
    // Refill reselects the object by this name.
    const QString name = object->GetName();
    object->Owner()->SortItems();
    edit.Commit();
    Refill(name);
}

void TfrmModelObjectList::EditObject() {
    // If there is no current item, or no object has the stored name any more, nothing happens. If
    // several objects share the name, the last match is used.
    const QListWidgetItem* item = lvObjects->currentItem();
    if (!item) return;
    const QString name = item->data(Qt::UserRole).toString();
    TInterfaceObject* object = nullptr;
    for (TInterfaceObject* o : Objects())
        if (o->GetName() == name) object = o;
    if (!object) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Edit ") + Singular());
    // The old name is taken before the editor runs, so that a rename can be detected afterwards.
    const QString oldName = object->GetName();
    if (!RunObjectEditor(*object)) return;
    const QString newName = object->GetName();
    // Only a TSequence that was renamed is propagated, and the propagation walks every table's
    // data.
    if (auto* sequence = dynamic_cast<TSequence*>(object); sequence && oldName != newName) {
        // The triggers that draw from the counter follow its new name.
        const TObjectDataList* tables = FDocument.TableDataList();
        for (int i = 0; i < tables->Count(); ++i)
            static_cast<TTableData*>(tables->Item(i))->UpdateAutoIncrement(oldName, newName);
    }
    object->Owner()->SortItems();
    FDocument.DesignPages()->UpdateAll();
    edit.Commit();
    Refill(newName);
}

void TfrmModelObjectList::DeleteObjects() {
    const QList<QListWidgetItem*> selected = lvObjects->selectedItems();
    if (selected.isEmpty()) return;
    const bool domains = FKind == TModelObjectKind::Domains;
    // For one selected domain named "Orders" the question is: Delete domain "Orders"? Sequences
    // and generators are called "object". With several selected items, a general question is used
    // instead.
    const QString question = selected.size() == 1
                                 ? QStringLiteral("Delete %1 \"%2\"?")
                                       .arg(domains ? QStringLiteral("domain") : QStringLiteral("object"),
                                            selected.front()->data(Qt::UserRole).toString())
                                 : (domains ? QStringLiteral("Delete selected domains?")
                                            : QStringLiteral("Delete selected objects?"));
    if (!Confirm(question)) return;
    // The undo step's title is, for example, "Delete Domain(s)".
    TDocumentEdit edit(FDocument, QStringLiteral("Delete ") + Singular() + QStringLiteral("(s)"));
    // Objects() is fetched again for each name because each deletion changes the collection. The
    // break means one name deletes at most one object.
    for (const QListWidgetItem* item : selected) {
        const QString name = item->data(Qt::UserRole).toString();
        for (TInterfaceObject* o : Objects()) {
            if (o->GetName() != name) continue;
            // Before a domain is deleted, it is removed from every table's data.
            if (auto* domain = dynamic_cast<TDomain*>(o)) {
                const TObjectDataList* tables = FDocument.TableDataList();
                for (int i = 0; i < tables->Count(); ++i)
                    static_cast<TTableData*>(tables->Item(i))->RemoveDomain(*domain);
            }
            o->Owner()->Delete(o);
            break;
        }
    }
    FDocument.DesignPages()->UpdateAll();
    edit.Commit();
    Refill();
}
