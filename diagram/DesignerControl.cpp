/*
 * Implements the counted update brackets of the designer. Repaints and content-change notices
 * raised inside a bracket are held back; the outermost EndUpdate repaints and sends them.
 * NoteChange either emits at once or sets FChangePending, gathering the changed IDs in FChange
 * until EmitChange hands them to the views.
 */
#include "DesignerControl.h"

#include "dbms/Schema.h"

#include <utility>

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
    // An EndUpdate at count 0 does nothing. Only the call that takes the count from 1 to 0 goes on
    // to repaint and flush.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (DoRepaint) InvalidateControl();
    Q_EMIT updateEnded();
    if (std::exchange(FChangePending, false)) EmitChange();
}

void TDesignerControl::SelectionChanged() {
    Q_EMIT selectionChanged();
}

void TDesignerControl::InvalidateControl() {
    if (FUpdateCount == 0) Q_EMIT invalidated();
}

void TDesignerControl::NoteChange() {
    FChange = TContentChange{};
    if (FUpdateCount > 0)
        FChangePending = true;
    else
        EmitChange();
}

void TDesignerControl::NoteChange(const std::vector<std::int64_t>& Changed) {
    // The first partial note of a bracket starts an empty ID list. After a whole-document
    // NoteChange, Whole stays set and IDs are no longer collected.
    if (!FChangePending) FChange = TContentChange{false, {}};
    if (!FChange.Whole) FChange.Changed.insert(FChange.Changed.end(), Changed.begin(), Changed.end());
    if (FUpdateCount > 0)
        FChangePending = true;
    else
        EmitChange();
}

void TDesignerControl::EmitChange() {
    const TContentChange change = std::exchange(FChange, TContentChange{});
    Q_EMIT contentChanged(change);
    Q_EMIT changed();
}
