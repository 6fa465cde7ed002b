/*
 * Implements one document edit. The constructor opens an update bracket and raises FEditDepth. For
 * the outermost edit it records the page shown, the model's modification time, the snapshot
 * (document scope) and the box sizes, then clears the document's per-edit state. Commit pushes the
 * undo step, clears redo and notes the change. The destructor rolls back an outermost edit left
 * open, then clears the per-edit state again.
 */
#include "DocumentEdit.h"

#include "DbDesigner.h"
#include "DesignPage.h"
#include "model/Model.h"

#include <QtGlobal>

// FUpdate is initialised before the other members, so the bracket is open before anything is
// recorded. FOutermost reads the depth before the constructor raises it.
TDocumentEdit::TDocumentEdit(TDbDesigner& ADocument, const QString& ACaption, TEditScope AScope)
    : FDocument(ADocument), FUpdate(ADocument), FOutermost(ADocument.FEditDepth == 0), FScope(AScope),
      FCaption(ACaption) {
    if (FOutermost) {
        FPageID = FDocument.ActivePageID();
        FDateModified = FDocument.Model()->FDateModified;
        if (FScope == TEditScope::Document) FSnapshot = FDocument.GetModelXML();
        FDocument.FEditScope = FScope;
        FDocument.FEditObjects.clear();
        FDocument.FEditBoxSizes.clear();
        FDocument.FWideSnapshot.clear();
        FDocument.FEditShift = QPoint();
        // Box sizes are recorded only when BoxesResized is set, so that TellResizedBoxes has sizes
        // to compare against at commit.
        if (FScope == TEditScope::Document && FDocument.BoxesResized && FDocument.ActivePage()) {
            const TDesignObjectList& objects = FDocument.ActivePage()->ObjectList();
            for (int i = 0; i < objects.Count(); ++i)
                if (const auto* box = dynamic_cast<const TBoxObject*>(objects.Item(i)))
                    FBoxSizes.emplace(box->GetID(), box->BoundsRect().size());
        }
    } else if (FDocument.FEditScope == TEditScope::Objects) {
        // The inner edit names nothing to the outer one: from here on the whole document is kept.
        if (FScope != TEditScope::Objects) FDocument.WidenEdit();
    }
    ++FDocument.FEditDepth;
    // An edit of named objects measures their boxes alone; the pages stay measured as a whole.
    if (FDocument.FEditScope != TEditScope::Objects) FDocument.FMeasuredPages.clear();
}

TDocumentEdit::~TDocumentEdit() {
    --FDocument.FEditDepth;
    if (!FOutermost) return;
    // Only the outermost edit rolls back. An inner edit left open restores nothing itself.
    if (FOpen) try {
            RollBack();
        } catch (const std::exception& e) {
            // The snapshot is the document's own text: failing to read it back is a fault of ours.
            qCritical("Restoring the document after a failed edit \"%s\" failed: %s",
                      qUtf8Printable(FCaption), e.what());
        }
    FDocument.FEditObjects.clear();
    FDocument.FEditBoxSizes.clear();
    FDocument.FWideSnapshot.clear();
    FDocument.FEditShift = QPoint();
}

void TDocumentEdit::RollBack() {
    switch (FScope) {
    case TEditScope::Document:
        FDocument.RestoreXML(FPageID, FSnapshot);
        break;
    case TEditScope::Objects:
        // The wide snapshot, taken once the edit widened, goes back first. The recorded page shift
        // is then undone, and the objects' own states are restored last.
        if (!FDocument.FWideSnapshot.isEmpty()) FDocument.RestoreXML(FPageID, FDocument.FWideSnapshot);
        if (!FDocument.FEditShift.isNull())
            FDocument.MovePage(FDocument.FEditShiftPageID, -FDocument.FEditShift);
        FDocument.RestoreObjectStates(FDocument.FEditObjects);
        FDocument.Model()->FDateModified = FDateModified;
        break;
    }
}

void TDocumentEdit::Widen() {
    FDocument.WidenEdit();
}

void TDocumentEdit::Commit() {
    // Only the first Commit of the outermost edit does anything. Inner edits and repeated calls
    // just close the edit.
    if (!std::exchange(FOpen, false) || !FOutermost) return;
    FDocument.SetModified(true);
    if (FScope == TEditScope::Objects) {
        // Without widening, only the named objects and the lines of their changed boxes are
        // measured again. A widened edit updates every page and recomputes all bounds.
        if (FDocument.FWideSnapshot.isEmpty()) {
            FDocument.KeepLinesOfChangedBoxes();
            FDocument.MeasureObjects(FDocument.FEditObjects);
        } else {
            FDocument.DesignPages()->UpdateAll();
            FDocument.RecalcBounds();
        }
        TellResizedBoxes(); // the lines it sends round boxes join the step
        const bool wide = !FDocument.FWideSnapshot.isEmpty();
        std::vector<std::int64_t> changed;
        for (const TObjectState& state : FDocument.FEditObjects)
            changed.push_back(state.ID);
        // The wide snapshot and the object states move into the undo step, which leaves the
        // document's per-edit state empty.
        FDocument.FUndoList.Push({FCaption, std::exchange(FDocument.FWideSnapshot, QString()), FPageID,
                                  FScope, std::exchange(FDocument.FEditObjects, {}),
                                  FDocument.FEditShiftPageID, FDocument.FEditShift, FDateModified});
        FDocument.FRedoList.Clear();
        // A widened step reports a whole change. Otherwise the views hear only the IDs of the
        // objects handed to WillChange.
        if (wide)
            FDocument.NoteChange();
        else
            FDocument.NoteChange(changed);
        return;
    } else {
        // The document snapshot becomes the undo step, and bounds are recomputed before resized
        // boxes are reported.
        FDocument.FUndoList.Push({FCaption, FSnapshot, FPageID, FScope, {}, 0, QPoint(), FDateModified});
        FSnapshot.clear();
        FDocument.RecalcBounds();
        TellResizedBoxes();
    }
    FDocument.FRedoList.Clear();
    FDocument.NoteChange();
}

void TDocumentEdit::TellResizedBoxes() {
    TDesignPage* page = FDocument.ActivePage();
    const auto& sizes = FScope == TEditScope::Objects ? FDocument.FEditBoxSizes : FBoxSizes;
    if (sizes.empty() || !FDocument.BoxesResized || !page) return;
    std::vector<TDesignObject*> resized;
    const TDesignObjectList& objects = page->ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (auto* box = dynamic_cast<TBoxObject*>(objects.Item(i))) {
            const auto before = sizes.find(box->GetID());
            if (before != sizes.end() && before->second != box->BoundsRect().size()) resized.push_back(box);
        }
    if (!resized.empty()) FDocument.BoxesResized(*page, resized);
}

void TDocumentEdit::Discard() {
    FOpen = false;
}
