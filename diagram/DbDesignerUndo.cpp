// Undo and redo of TDbDesigner: every action keeps the whole document as it was before (or, for an edit
// of one page's objects, that page), with the page shown; undoing it keeps the state it replaces for redo.
#include "DbDesigner.h"

#include "DesignPage.h"

void TDbDesigner::RestoreUndo() {
    StepBack(FUndoList, FRedoList);
}

void TDbDesigner::RestoreRedo() {
    StepBack(FRedoList, FUndoList);
}

void TDbDesigner::StepBack(TUndoList& From, TUndoList& To) {
    if (FEditDepth > 0) return;
    std::optional<TUndoList::TUndoObject> last = From.TakeLast();
    if (!last) return;
    TDesignerUpdate update(*this);
    const bool page = last->Scope == TEditScope::ActivePage;
    TUndoList::TUndoObject now{last->ID, page ? GetPageXML(last->PageID) : GetModelXML(),
                               page ? last->PageID : ActivePageID(), last->Scope};
    try {
        if (page)
            RestorePageXML(last->PageID, last->XML);
        else
            RestoreXML(last->PageID, last->XML);
    } catch (...) {
        From.Push(std::move(*last)); // the snapshot stays for another try
        throw;
    }
    To.Push(std::move(now));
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
