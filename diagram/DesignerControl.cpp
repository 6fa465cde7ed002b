#include "DesignerControl.h"

#include "dbms/Schema.h"

TDesignerControl::TDesignerControl(const TSchemaRegistry& ARegistry) : TInterfaceControl(ARegistry) {}

TDesignerControl::TDesignerControl() = default;

bool TDesignerControl::SetSchema(const QString& AName) {
    if (!TInterfaceControl::SetSchema(AName)) return false;
    FModel->FSchemaId = Schema()->FSchemaId;
    return true;
}

void TDesignerControl::BeginUpdate() {
    if (FUpdateCount++ == 0) Q_EMIT updateBegun();
}

void TDesignerControl::EndUpdate(bool DoRepaint) {
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (DoRepaint) InvalidateControl();
    Q_EMIT updateEnded();
    if (std::exchange(FChangePending, false)) Q_EMIT changed();
}

void TDesignerControl::SelectionChanged() {
    Q_EMIT selectionChanged();
}

void TDesignerControl::InvalidateControl() {
    if (FUpdateCount == 0) Q_EMIT invalidated();
}

void TDesignerControl::NoteChange() {
    if (FUpdateCount > 0)
        FChangePending = true;
    else
        Q_EMIT changed();
}
