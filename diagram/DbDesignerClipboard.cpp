// The diagram clipboard of TDbDesigner, and pasting domains into the document.
#include "DbDesigner.h"

#include "DesignPage.h"
#include "DocumentEdit.h"
#include "ERObject.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"
#include "model/Clipboard.h"
#include "model/Domain.h"
#include "model/Sequence.h"

namespace {

// Objects copied from a model for another database system need their types translated, which the
// model translation does; until it exists they are refused rather than pasted untranslated.
void CheckSourceSchema(const TInterfaceControl& Designer, const QString& SourceSchemaId) {
    if (SameText(SourceSchemaId, Designer.Model()->FSchemaId)) return;
    if (!Designer.FindSchema(SourceSchemaId)) throw EntivaError(QStringLiteral("Unknown source schema"));
    throw EntivaError(
        QStringLiteral("Objects copied from a model for %1 cannot be pasted into a model for %2: "
                       "their data types would need translation.")
            .arg(SourceSchemaId, Designer.Model()->FSchemaId));
}

} // namespace

// Only the diagram slot counts here; domains and sequences are pasted from their own slots through
// DomainsFromClipboard and SequencesFromClipboard.
bool TDbDesigner::CanPaste() const {
    return !Clipboard(TClipboardSlot::csDiagram).IsEmpty();
}

void TDbDesigner::CopyToClipboard() {
    TDesignPage* page = ActivePage();
    // With nothing selected the slot keeps what it held before.
    if (page->SelCount() == 0) return;
    TClipboard& slot = Clipboard(TClipboardSlot::csDiagram);
    // The slot records the model's schema so that a later paste can refuse objects from another
    // database system through CheckSourceSchema.
    slot.Prepare(Model()->FSchemaId, QString());
    slot.XML = GetSelectXML();
    // A copy leaves the page with nothing selected.
    page->ClearSelected();
    SelectionChanged();
}

void TDbDesigner::CutToClipboard() {
    TDesignPage* page = ActivePage();
    if (page->SelCount() == 0) return;
    TDocumentEdit edit(*this, QStringLiteral("Delete"));
    TClipboard& slot = Clipboard(TClipboardSlot::csDiagram);
    slot.Prepare(Model()->FSchemaId, QString());
    // The text is taken before DeleteObjects, while the selected objects still exist, so a cut
    // holds exactly what it removed.
    slot.XML = GetSelectXML();
    page->DeleteObjects(page->Selected(), false);
    edit.Commit();
    SelectionChanged();
}

// The pasted objects arrive selected, 10 pixels right of and below where they were copied.
void TDbDesigner::PasteFromClipboard() {
    const TClipboard& slot = Clipboard(TClipboardSlot::csDiagram);
    if (slot.IsEmpty()) return;
    // The edit opens before the schema check, so a refused paste raises with the edit never
    // committed.
    TDocumentEdit edit(*this, QStringLiteral("Paste"));
    CheckSourceSchema(*this, slot.SchemaId);
    TDesignPage* page = ActivePage();
    TDesignObjectList pasted(this);
    {
        // The read runs in the clipboard state so the objects it creates know they come from a
        // paste.
        TDesignerStateGuard clipboard(*this, TDesignerState::dsClipboard);
        pasted.ReadXML(*slot.GetDocument()->Root());
    }
    pasted.ConnectRelationships();
    // The objects are listed before AppendObjects hands them to the page, so the loop below can
    // ask which of them the page really holds.
    std::vector<TDesignObject*> objects;
    for (int i = 0; i < pasted.Count(); ++i)
        objects.push_back(pasted.Item(i));
    page->ClearSelected();
    page->AppendObjects(pasted);
    std::vector<TDesignObject*> onPage;
    for (TDesignObject* object : objects)
        if (page->LocateObject(object)) {
            object->SyncForeignKey();
            onPage.push_back(object);
        }
    // When nothing landed on the page, the edit is discarded so the paste leaves no undo step.
    if (onPage.empty()) {
        edit.Discard();
        return;
    }
    for (TDesignObject* object : onPage)
        page->Select(object, true);
    DesignPages()->UpdateAll();
    // Since the selection was cleared before the append, this drag moves only the pasted objects,
    // by 10 pixels each way.
    TMoveInfo move;
    move.DeltaX = 10;
    move.DeltaY = 10;
    page->SetDragging(true);
    page->DragMove(move);
    page->SetDragging(false);
    DesignPages()->SetCurrent(nullptr);
    edit.Commit();
    SelectionChanged();
}

std::vector<TDomain*> TDbDesigner::DomainsFromClipboard(const TClipboard& Slot,
                                                        const std::function<void(TDomain&)>& Translate) {
    // Each paste of domains or sequences is one undo step under its own caption.
    TDocumentEdit edit(*this, QStringLiteral("Paste domain(s)"));
    std::vector<TDomain*> domains = Domains()->PasteFromClipboard(Slot, Translate);
    edit.Commit();
    return domains;
}

std::vector<TSequence*> TDbDesigner::SequencesFromClipboard(const TClipboard& Slot) {
    TDocumentEdit edit(*this, QStringLiteral("Paste Sequence(s)"));
    std::vector<TSequence*> sequences = Sequences()->PasteFromClipboard(Slot);
    edit.Commit();
    return sequences;
}
