/*
 * Shows one kind of a document's model objects (domains, sequences or generators) in a list and
 * runs New, Edit, Delete, Copy, Paste and Usage on them. Each list item stores its object's name
 * under Qt::UserRole. Current, DeleteObjects and CopyObjects look objects up again by that name
 * through Objects(), so no object pointer is kept between calls. Each change runs inside a
 * TDocumentEdit and calls Commit only on success, so an early return leaves the edit uncommitted.
 * Refill then rebuilds the list and selects the named object again. Editors, questions, warnings
 * and result lists go through replaceable std::function members that the constructor fills with
 * modal defaults.
 */
#include "frmModelObjectList.h"

#include "checks/ModelTranslation.h"
#include "checks/Usage.h"
#include "checks/Validate.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "model/Clipboard.h"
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

// Each command is wired twice, to its button and to a shortcut QAction on the list, so Insert, F2,
// Delete, Copy, Paste and Ctrl+U work while the list has focus. Refill runs last because it
// enables btnPaste, which only exists once the Paste button has been made.
TfrmModelObjectList::TfrmModelObjectList(TDbDesigner& Document, TModelObjectKind Kind,
                                         const TEditorOptions& Options, QWidget* Parent)
    : QDialog(Parent), FDocument(Document), FKind(Kind), FOptions(Options), lvObjects(new QListWidget(this)) {
    // The plural is the singular plus 's', for example "Domain" gives "Domains", and the list
    // takes the same text as its accessible name.
    setWindowTitle(Singular() + u's');
    lvObjects->setAccessibleName(windowTitle());
    lvObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These defaults run the editor modally and ask, warn and report through message boxes owned
    // by this window. They are public members and can be replaced before any command runs.
    RunEditor = [](QDialog& Editor) { return Editor.exec(); };
    Confirm = [this](const QString& Question) {
        return QMessageBox::question(this, windowTitle(), Question) == QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& Message) { QMessageBox::warning(this, windowTitle(), Message); };
    // The default joins the ID of each result item, one per line, under the result's FCaption.
    ShowResult = [this](std::unique_ptr<TWriterObject> Result) {
        QStringList lines;
        for (const TWriterItem& item : Result->Items())
            lines << item.ID;
        QMessageBox::information(this, Result->FCaption, lines.join(u'\n'));
    };
    connect(lvObjects, &QListWidget::itemActivated, this, [this] { EditObject(); });
    auto* buttons = new QVBoxLayout;
    // The accessible name drops "...", so "New..." reads as "New". The helper returns the button
    // so that a caller can keep it.
    const auto button = [&](const QString& Caption, const QKeySequence& Key,
                            const std::function<void()>& Action) -> QPushButton* {
        auto* b = new QPushButton(Caption, this);
        b->setAccessibleName(QString(Caption).remove(QStringLiteral("...")));
        connect(b, &QPushButton::clicked, this, Action);
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(Key);
        connect(shortcut, &QAction::triggered, this, Action);
        lvObjects->addAction(shortcut);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("New..."), QKeySequence(Qt::Key_Insert), [this] { NewObject(); });
    button(QStringLiteral("Edit..."), QKeySequence(Qt::Key_F2), [this] { EditObject(); });
    button(QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete), [this] { DeleteObjects(); });
    button(QStringLiteral("Copy"), QKeySequence::Copy, [this] { CopyObjects(); });
    // Only the Paste button is kept, because Refill and CopyObjects switch it on and off.
    btnPaste = button(QStringLiteral("Paste"), QKeySequence::Paste, [this] { PasteObjects(); });
    button(Singular() + QStringLiteral(" Usage"), QKeySequence(Qt::CTRL | Qt::Key_U),
           [this] { ShowUsage(); });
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

// Generators breaks out of the switch to the final return, so every enumerator yields a name
// without a default branch.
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

// The list is built again from the document on each call. Domains are taken by index, and counters
// come from the sequence collection, split by kind into GetSequences or GetGenerators. The
// pointers hold only until those collections change.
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

// Selects the item named Current if it is present, otherwise the first row, and nothing when the
// list is empty. Paste stays enabled while the kind's clipboard slot holds something.
void TfrmModelObjectList::Refill(const QString& Current) {
    lvObjects->clear();
    for (const TInterfaceObject* o : Objects()) {
        auto* item = new QListWidgetItem(o->BrowserText(), lvObjects);
        item->setData(Qt::UserRole, o->GetName());
        if (o->GetName() == Current) lvObjects->setCurrentItem(item);
    }
    if (!lvObjects->currentItem() && lvObjects->count() > 0) lvObjects->setCurrentRow(0);
    btnPaste->setEnabled(!Clipboard(Slot()).IsEmpty());
}

// Sequences and generators share the csSequences slot; only domains have a slot of their own.
TClipboardSlot TfrmModelObjectList::Slot() const {
    return FKind == TModelObjectKind::Domains ? TClipboardSlot::csDomains : TClipboardSlot::csSequences;
}

// Resolves the current item's stored name against a fresh Objects(). Returns nullptr when no item
// is current or when no object has that name any more.
TInterfaceObject* TfrmModelObjectList::Current() const {
    const QListWidgetItem* item = lvObjects->currentItem();
    if (!item) return nullptr;
    const QString name = item->data(Qt::UserRole).toString();
    for (TInterfaceObject* o : Objects())
        if (o->GetName() == name) return o;
    return nullptr;
}

// Anything that is not a domain is cast to TSequence, since Objects() yields only domains and
// sequences. The sequence editor also gets the schemata of the main design page.
bool TfrmModelObjectList::RunObjectEditor(TInterfaceObject& Object) {
    if (auto* domain = dynamic_cast<TDomain*>(&Object)) {
        TfrmDomainEditor editor(*domain, FOptions, this);
        return RunEditor(editor) == QDialog::Accepted;
    }
    TfrmSequenceEditor editor(static_cast<TSequence&>(Object), FOptions, this,
                              FDocument.DesignPages()->MainPage()->GetSchemata());
    return RunEditor(editor) == QDialog::Accepted;
}

// The selection is cleared first because the list allows extended selection. After that,
// setCurrentRow leaves the found row as the only selected one.
bool TfrmModelObjectList::SetCurrent(const QString& Name) {
    for (int i = 0; i < lvObjects->count(); ++i)
        if (lvObjects->item(i)->data(Qt::UserRole).toString() == Name) {
            lvObjects->clearSelection();
            lvObjects->setCurrentRow(i);
            return true;
        }
    return false;
}

// The new object is created inside the edit and before its editor runs, so cancelling the editor
// skips Commit and no undo step is kept.
void TfrmModelObjectList::NewObject() {
    TDocumentEdit edit(FDocument, QStringLiteral("Create ") + Singular());
    TInterfaceObject* object = nullptr;
    if (FKind == TModelObjectKind::Domains) {
        object = FDocument.Domains()->CreateItem();
    } else {
        auto* counter = static_cast<TSequence*>(FDocument.Sequences()->CreateItem());
        // The counter type follows the list's kind, so the Generators list creates a generator and
        // the Sequences list a sequence.
        counter->SetCounterType(FKind == TModelObjectKind::Sequences ? TCounterType::aitSequence
                                                                     : TCounterType::aitGenerator);
        object = counter;
    }
    if (!RunObjectEditor(*object)) return; // the edit takes the new object away again
    // The name is read before sorting so that Refill can find and select the new object wherever
    // it ends up.
    const QString name = object->GetName();
    object->Owner()->SortItems();
    edit.Commit();
    Refill(name);
}

void TfrmModelObjectList::EditObject() {
    TInterfaceObject* object = Current();
    if (!object) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Edit ") + Singular());
    // The name is captured before the editor runs, because the editor may rename the object and
    // the triggers must be matched on the old name.
    const QString oldName = object->GetName();
    if (!RunObjectEditor(*object)) return;
    const QString newName = object->GetName();
    if (auto* sequence = dynamic_cast<TSequence*>(object); sequence && oldName != newName) {
        // The triggers that draw from the counter follow its new name.
        const TObjectDataList* tables = FDocument.TableDataList();
        for (int i = 0; i < tables->Count(); ++i)
            static_cast<TTableData*>(tables->Item(i))->UpdateAutoIncrement(oldName, newName);
    }
    object->Owner()->SortItems();
    // The pages are updated and the edit is committed only after the tables follow a rename, so
    // the rename and its trigger updates form one undo step.
    FDocument.DesignPages()->UpdateAll();
    edit.Commit();
    Refill(newName);
}

void TfrmModelObjectList::DeleteObjects() {
    // Names are matched against a fresh Objects() for each selected item, so doomed holds one
    // entry for each selected name that still exists.
    const QList<QListWidgetItem*> selected = lvObjects->selectedItems();
    if (selected.isEmpty()) return;
    const bool domains = FKind == TModelObjectKind::Domains;
    std::vector<TInterfaceObject*> doomed;
    for (const QListWidgetItem* item : selected)
        for (TInterfaceObject* o : Objects())
            if (o->GetName() == item->data(Qt::UserRole).toString()) doomed.push_back(o);
    // With one object the question names it, for example Delete domain "X"?. Sequences and
    // generators are both called "object".
    QString question = doomed.size() == 1
                           ? QStringLiteral("Delete %1 \"%2\"?")
                                 .arg(domains ? QStringLiteral("domain") : QStringLiteral("object"),
                                      doomed.front()->GetName())
                           : (domains ? QStringLiteral("Delete selected domains?")
                                      : QStringLiteral("Delete selected objects?"));
    // The designer sees every use before it goes: columns keep the domain's type, triggers lose the counter.
    QStringList uses;
    for (const TInterfaceObject* o : doomed) {
        const auto usage = domains ? DomainUsage(FDocument, static_cast<const TDomain&>(*o))
                                   : SequenceUsage(FDocument, static_cast<const TSequence&>(*o));
        for (const TWriterItem& item : usage->Items())
            uses << item.ID;
    }
    if (!uses.isEmpty()) {
        // Long usage lists are cut. For example, 15 uses show the first 12 and then "... and 3
        // more".
        constexpr int kShownUses = 12;
        const int more = int(uses.size()) - kShownUses;
        if (more > 0) uses = uses.mid(0, kShownUses) << QStringLiteral("... and %1 more").arg(more);
        question += (domains ? QStringLiteral("\n\nThese columns take the domain's data type:\n")
                             : QStringLiteral("\n\nThese auto-increment triggers lose their %1:\n")
                                   .arg(Singular().toLower())) +
                    uses.join(u'\n');
    }
    // Declining returns before the edit is opened, so nothing changes and no undo step is created.
    if (!Confirm(question)) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Delete ") + Singular() + QStringLiteral("(s)"));
    const TObjectDataList* tables = FDocument.TableDataList();
    // Each table drops its use of the object before the object itself is deleted. A domain goes
    // through RemoveDomain, and a counter is cleared by renaming its trigger references to an
    // empty name.
    for (TInterfaceObject* o : doomed) {
        for (int i = 0; i < tables->Count(); ++i) {
            auto* table = static_cast<TTableData*>(tables->Item(i));
            if (auto* domain = dynamic_cast<TDomain*>(o))
                table->RemoveDomain(*domain);
            else
                table->UpdateAutoIncrement(o->GetName(), QString());
        }
        o->Owner()->Delete(o);
    }
    FDocument.DesignPages()->UpdateAll();
    edit.Commit();
    // No name is given, so the first remaining object becomes current.
    Refill();
}

void TfrmModelObjectList::CopyObjects() {
    const QList<QListWidgetItem*> selected = lvObjects->selectedItems();
    if (selected.isEmpty()) return;
    // Selected items are matched by name exactly as in DeleteObjects and passed as data objects to
    // the clipboard copy.
    std::vector<const TDataObject*> objects;
    for (const QListWidgetItem* item : selected)
        for (TInterfaceObject* o : Objects())
            if (o->GetName() == item->data(Qt::UserRole).toString())
                objects.push_back(static_cast<TDataObject*>(o));
    // The cast gives both branches of the conditional the same type, TDataCollection, which
    // CopyToClipboard takes.
    const TDataCollection& collection = FKind == TModelObjectKind::Domains
                                            ? static_cast<const TDataCollection&>(*FDocument.Domains())
                                            : *FDocument.Sequences();
    CopyToClipboard(Clipboard(Slot()), collection, objects);
    lvObjects->clearSelection();
    // The slot has just been filled, so Paste is enabled directly instead of through a Refill.
    btnPaste->setEnabled(true);
}

// The last pasted object's name becomes current. An EntivaError is shown through ShowMessage, and
// Refill still runs afterwards; last is empty unless a paste call returned a result before the
// error.
void TfrmModelObjectList::PasteObjects() {
    const TClipboard& slot = Clipboard(Slot());
    if (slot.IsEmpty()) return;
    QString last;
    try {
        if (FKind == TModelObjectKind::Domains) {
            // Translation messages of the pasted domains collect here and are shown only when at
            // least one was written.
            auto messages = std::make_unique<TValidate>();
            const std::vector<TDomain*> pasted = FDocument.DomainsFromClipboard(
                slot, [&](TDomain& Domain) { TranslateDomain(Domain, *FDocument.Schema(), *messages); });
            if (!pasted.empty()) last = pasted.back()->GetName();
            if (messages->Count() > 0) ShowResult(std::move(messages));
        } else {
            const std::vector<TSequence*> pasted = FDocument.SequencesFromClipboard(slot);
            if (!pasted.empty()) last = pasted.back()->GetName();
        }
    } catch (const EntivaError& e) {
        ShowMessage(e.message());
    }
    Refill(last);
}

// Does nothing without a current object. Otherwise it shows the domain's column uses or the
// counter's trigger uses through ShowResult.
void TfrmModelObjectList::ShowUsage() {
    const TInterfaceObject* object = Current();
    if (!object) return;
    if (const auto* domain = dynamic_cast<const TDomain*>(object))
        ShowResult(DomainUsage(FDocument, *domain));
    else
        ShowResult(SequenceUsage(FDocument, static_cast<const TSequence&>(*object)));
}
