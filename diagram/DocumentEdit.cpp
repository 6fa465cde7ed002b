#include "DocumentEdit.h"

#include "DbDesigner.h"

#include <QtGlobal>

TDocumentEdit::TDocumentEdit(TDbDesigner& ADocument, const QString& ACaption)
    : FDocument(ADocument), FUpdate(ADocument), FOutermost(ADocument.FEditDepth == 0), FCaption(ACaption) {
    if (FOutermost) {
        FSnapshot = FDocument.GetModelXML();
        FPageID = FDocument.ActivePageID();
    }
    ++FDocument.FEditDepth;
}

TDocumentEdit::~TDocumentEdit() {
    --FDocument.FEditDepth;
    if (!FOpen || !FOutermost) return;
    try {
        FDocument.RestoreXML(FPageID, FSnapshot);
    } catch (const std::exception& e) {
        // The snapshot is the document's own text: failing to read it back is a fault of ours.
        qCritical("Restoring the document after a failed edit \"%s\" failed: %s", qUtf8Printable(FCaption),
                  e.what());
    }
}

void TDocumentEdit::Commit() {
    if (!std::exchange(FOpen, false) || !FOutermost) return;
    FDocument.FUndoList.SetXML(FPageID, FCaption, FSnapshot);
    FSnapshot.clear();
    FDocument.SetModified(true);
    FDocument.RecalcBounds();
    FDocument.NoteChange();
}

void TDocumentEdit::Discard() {
    FOpen = false;
}
