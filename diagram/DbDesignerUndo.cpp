// Undo of TDbDesigner: every action keeps the whole document as it was before (or, for an edit of one
// page's objects, that page), with the page shown.
#include "DbDesigner.h"

#include "DesignPage.h"

void TDbDesigner::RestoreUndo() {
    if (FEditDepth > 0) return;
    std::optional<TUndoList::TUndoObject> last = FUndoList.TakeLast();
    if (!last) return;
    TDesignerUpdate update(*this);
    try {
        if (last->Scope == TEditScope::ActivePage)
            RestorePageXML(last->PageID, last->XML);
        else
            RestoreXML(last->PageID, last->XML);
    } catch (...) {
        FUndoList.Push(std::move(*last)); // the snapshot stays for another try
        throw;
    }
    NoteChange();
}

void TDbDesigner::RestoreXML(int PageID, const QString& XML) {
    TDesignerUpdate update(*this);
    DesignPages()->SavePageInfo();
    DesignPages()->SetCurrent(nullptr);
    {
        TDesignerStateGuard restoring(*this, TDesignerState::dsRestoreXML);
        SetModelXML(XML);
    }
    DesignPages()->RestorePageInfo();
    TDesignPage* page = DesignPages()->GetPage(PageID);
    FActivePage = page ? page : DesignPages()->Item(0);
    DesignPages()->UpdateAll();
}
