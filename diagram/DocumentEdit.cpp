#include "DocumentEdit.h"

#include "DbDesigner.h"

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
    FSnapshot.clear();
    FDocument.SetModified(true);
    if (FScope == TEditScope::ActivePage)
        FDocument.RecalcBounds(FPageID);
    else
        FDocument.RecalcBounds();
    FDocument.NoteChange();
}

void TDocumentEdit::Discard() {
    FOpen = false;
}
