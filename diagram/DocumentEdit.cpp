#include "DocumentEdit.h"

#include "DbDesigner.h"
#include "DesignPage.h"

#include "foundation/Assert.h"

#include <QtGlobal>

TDocumentEdit::TDocumentEdit(TDbDesigner& ADocument, const QString& ACaption, TEditScope AScope)
    : FDocument(ADocument), FUpdate(ADocument), FOutermost(ADocument.FEditDepth == 0), FScope(AScope),
      FCaption(ACaption) {
    if (FOutermost) {
        FPageID = FDocument.ActivePageID();
        FSnapshot =
            FScope == TEditScope::ActivePage ? FDocument.GetPageXML(FPageID) : FDocument.GetModelXML();
        FDocument.FEditScope = FScope;
        if (FScope == TEditScope::Document && FDocument.BoxesResized && FDocument.ActivePage()) {
            const TDesignObjectList& objects = FDocument.ActivePage()->ObjectList();
            for (int i = 0; i < objects.Count(); ++i)
                if (const auto* box = dynamic_cast<const TBoxObject*>(objects.Item(i)))
                    FBoxSizes.emplace(box->GetID(), box->BoundsRect().size());
        }
    } else {
        // A page's snapshot cannot take back an edit of the whole document.
        ENTIVA_ASSERT(FScope == TEditScope::ActivePage || FDocument.FEditScope == TEditScope::Document);
    }
    ++FDocument.FEditDepth;
    FDocument.FMeasuredPages.clear();
}

TDocumentEdit::~TDocumentEdit() {
    --FDocument.FEditDepth;
    if (!FOpen || !FOutermost) return;
    try {
        if (FScope == TEditScope::ActivePage)
            FDocument.RestorePageXML(FPageID, FSnapshot);
        else
            FDocument.RestoreXML(FPageID, FSnapshot);
    } catch (const std::exception& e) {
        // The snapshot is the document's own text: failing to read it back is a fault of ours.
        qCritical("Restoring the document after a failed edit \"%s\" failed: %s", qUtf8Printable(FCaption),
                  e.what());
    }
}

void TDocumentEdit::Commit() {
    if (!std::exchange(FOpen, false) || !FOutermost) return;
    FDocument.FUndoList.Push({FCaption, FSnapshot, FPageID, FScope});
    FDocument.FRedoList.Clear();
    FSnapshot.clear();
    FDocument.SetModified(true);
    if (FScope == TEditScope::ActivePage)
        FDocument.RecalcBounds(FPageID);
    else
        FDocument.RecalcBounds();
    TellResizedBoxes();
    FDocument.NoteChange();
}

void TDocumentEdit::TellResizedBoxes() {
    TDesignPage* page = FDocument.ActivePage();
    if (FBoxSizes.empty() || !FDocument.BoxesResized || !page) return;
    std::vector<TDesignObject*> resized;
    const TDesignObjectList& objects = page->ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (auto* box = dynamic_cast<TBoxObject*>(objects.Item(i))) {
            const auto before = FBoxSizes.find(box->GetID());
            if (before != FBoxSizes.end() && before->second != box->BoundsRect().size())
                resized.push_back(box);
        }
    if (!resized.empty()) FDocument.BoxesResized(*page, resized);
}

void TDocumentEdit::Discard() {
    FOpen = false;
}
