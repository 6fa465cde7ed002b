// Undo of TDbDesigner: every action keeps the whole document as it was before, with the page shown.
#include "DbDesigner.h"

#include "DesignPage.h"

void TDbDesigner::SaveUndo(const QString& Action) {
    FUndoList.SetXML(ActivePageID(), Action, GetModelXML());
}

void TDbDesigner::StartUndo(const QString& Action) {
    FUndoXML = GetModelXML();
    FUndoAction = Action;
    FUndoPageID = ActivePageID();
    FUndoPending = true;
}

void TDbDesigner::CommitUndo() {
    if (!FUndoPending) return;
    FUndoPending = false;
    FUndoList.SetXML(FUndoPageID, FUndoAction, FUndoXML);
    FUndoXML.clear();
}

void TDbDesigner::RollBackUndo() {
    if (!FUndoPending) return;
    FUndoPending = false;
    const QString xml = std::move(FUndoXML);
    FUndoXML.clear();
    RestoreXML(FUndoPageID, xml);
}

void TDbDesigner::RestoreUndo() {
    int pageID = 0;
    QString xml;
    if (!FUndoList.GetXML(pageID, xml)) return;
    const QString action = FUndoAction;
    try {
        RestoreXML(pageID, xml);
    } catch (...) {
        FUndoList.SetXML(pageID, action, xml); // the snapshot stays for another try
        throw;
    }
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
