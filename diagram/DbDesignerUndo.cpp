// Undo of TDbDesigner: every action keeps the whole document as it was before, with the page shown.
#include "DbDesigner.h"

#include "DesignPage.h"

void TDbDesigner::RestoreUndo() {
    if (FEditDepth > 0) return;
    const QString action = FUndoList.CurrentAction();
    int pageID = 0;
    QString xml;
    if (!FUndoList.GetXML(pageID, xml)) return;
    TDesignerUpdate update(*this);
    try {
        RestoreXML(pageID, xml);
    } catch (...) {
        FUndoList.SetXML(pageID, action, xml); // the snapshot stays for another try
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
