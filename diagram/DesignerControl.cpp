#include "DesignerControl.h"

#include "dbms/Schema.h"

#include <algorithm>

TDesignerControl::TDesignerControl(const TSchemaRegistry& ARegistry) : TInterfaceControl(ARegistry) {}

TDesignerControl::TDesignerControl() = default;

bool TDesignerControl::SetSchema(const QString& AName) {
    if (!TInterfaceControl::SetSchema(AName)) return false;
    FModel->FSchemaId = Schema()->FSchemaId;
    return true;
}

void TDesignerControl::RegisterEvent(TDesignerEvent* AEvent) {
    if (std::find(FDesignerEvents.begin(), FDesignerEvents.end(), AEvent) == FDesignerEvents.end())
        FDesignerEvents.push_back(AEvent);
}

void TDesignerControl::UnregisterEvent(TDesignerEvent* AEvent) {
    std::erase(FDesignerEvents, AEvent);
}

void TDesignerControl::BeginUpdate() {
    if (FUpdateCount++ == 0)
        for (TDesignerEvent* e : FDesignerEvents)
            if (e->OnBeginUpdate) e->OnBeginUpdate(this);
}

void TDesignerControl::EndUpdate(bool DoRepaint) {
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (DoRepaint) InvalidateControl();
    for (TDesignerEvent* e : FDesignerEvents)
        if (e->OnEndUpdate) e->OnEndUpdate(this);
}

void TDesignerControl::SelectionChanged() {
    for (TDesignerEvent* e : FDesignerEvents)
        if (e->OnSelectionChanged) e->OnSelectionChanged(this);
}

void TDesignerControl::InvalidateControl() {
    if (FUpdateCount == 0 && OnInvalidate) OnInvalidate();
}
