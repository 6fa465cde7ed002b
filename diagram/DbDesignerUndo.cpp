// Undo and redo of TDbDesigner: an action keeps what it changed as it was before (the whole document or
// the objects an edit of TEditScope::Objects named), with the page shown; undoing it keeps the
// state it replaces for redo.
#include "DbDesigner.h"

#include "DesignPage.h"
#include "ERObject.h"
#include "foundation/Errors.h"
#include "foundation/XML.h"
#include "model/DbRelation.h"
#include "model/DbTable.h"
#include "model/Model.h"
#include "model/ObjectData.h"

#include <unordered_set>

namespace {

// The root element of every object snapshot: ObjectStateNow writes under it and
// RestoreObjectStates reads the first child back.
const QString kStateRoot = QStringLiteral("OBJECT_STATE");

// The drawing of that session identifier on the page, if any.
TDesignObject* DrawingOf(const TDesignPage& Page, std::int64_t Session) {
    // A negative session cannot belong to a drawing, so it finds none without a lookup.
    if (Session < 0) return nullptr;
    return static_cast<TDesignObject*>(Page.ObjectList().LocateSessionID(Session));
}

} // namespace

void TDbDesigner::RestoreUndo() {
    // Undo and redo share StepBack with the lists swapped: the state a step replaces goes onto the
    // other list, so the two can alternate.
    StepBack(FUndoList, FRedoList);
}

void TDbDesigner::RestoreRedo() {
    StepBack(FRedoList, FUndoList);
}

void TDbDesigner::SetUndoDepth(int Steps) {
    // Both lists keep the same depth.
    FUndoList.SetDepth(Steps);
    FRedoList.SetDepth(Steps);
}

void TDbDesigner::StepBack(TUndoList& From, TUndoList& To) {
    // An open edit would push onto these lists when it commits, so no step is taken while one is
    // open.
    if (FEditDepth > 0) return;
    std::optional<TUndoList::TUndoObject> last = From.TakeLast();
    if (!last) return;
    TDesignerUpdate update(*this);
    // The reverse step starts with the same caption, page and scope and with today's modified
    // stamp, so that taking it back gives the stamp back too.
    TUndoList::TUndoObject now{last->ID, QString(), last->PageID, last->Scope,
                               {},       0,         QPoint(),     Model()->FDateModified};
    try {
        switch (last->Scope) {
        case TEditScope::Document:
            now.PageID = ActivePageID();
            // The current state is captured before RestoreXML replaces it; the reverse step then
            // shows the page active now.
            now.XML = GetModelXML();
            RestoreXML(last->PageID, last->XML);
            break;
        case TEditScope::Objects:
            now.PageID = ActivePageID();
            // Only a widened step (its XML not empty) makes the reverse step keep the whole
            // document as well.
            if (!last->XML.isEmpty()) now.XML = GetModelXML();
            now.Objects.reserve(last->Objects.size());
            // ObjectStateNow raises when an object of the step is gone; the catch below then puts
            // the step back.
            for (const TObjectState& state : last->Objects)
                now.Objects.push_back(ObjectStateNow(state));
            now.ShiftPageID = last->ShiftPageID;
            // The reverse step moves the page back the other way; a step that moved page 2 by
            // (20,0) gets a reverse step of (-20,0) on page 2.
            now.Shift = -last->Shift;
            // The order matters: the whole document first, then the page's move taken back, then
            // the object texts, so that the object texts, which were kept before the move, are not
            // moved again.
            if (!last->XML.isEmpty()) RestoreXML(last->PageID, last->XML);
            if (!last->Shift.isNull()) MovePage(last->ShiftPageID, -last->Shift);
            RestoreObjectStates(last->Objects);
            Model()->FDateModified = last->DateModified;
            break;
        }
    } catch (...) {
        // The step goes back onto From and nothing reaches To, so the two lists stay as they were
        // before the call.
        From.Push(std::move(*last)); // the snapshot stays for another try
        throw;
    }
    // A step that only named objects tells the views just of those identifiers; a step with a
    // document snapshot, or of document scope, tells them of a whole change.
    const bool named = last->Scope == TEditScope::Objects && last->XML.isEmpty();
    std::vector<std::int64_t> changed;
    for (const TObjectState& state : now.Objects)
        changed.push_back(state.ID);
    To.Push(std::move(now));
    if (named)
        NoteChange(changed);
    else
        NoteChange();
}

void TDbDesigner::RestoreXML(int PageID, const QString& XML) {
    TDesignerUpdate update(*this);
    // The pages' view info is saved before the model text replaces the pages and put back after,
    // so each page keeps the state it was shown in.
    DesignPages()->SavePageInfo();
    DesignPages()->SetCurrent(nullptr);
    {
        TDesignerStateGuard restoring(*this, TDesignerState::dsRestoreXML);
        SetModelXML(XML);
    }
    DesignPages()->RestorePageInfo();
    TDesignPage* page = DesignPages()->GetPage(PageID);
    // If the snapshot no longer has that page, the first page is shown.
    FActivePage = page ? page : DesignPages()->Item(0);
    DesignPages()->UpdateAll();
}

// ---------------------------------------------------------------------------------------------------
// Edits of named objects

TObjectDataList* TDbDesigner::DataListOf(TObjectState::TKind Kind) const {
    switch (Kind) {
    case TObjectState::TKind::Table:
        return TableDataList();
    case TObjectState::TKind::Relationship:
        return RelationshipDataList();
    case TObjectState::TKind::View:
        return ViewDataList();
    case TObjectState::TKind::RoutineGroup:
        return RoutineGroupDataList();
    case TObjectState::TKind::Drawing:
        break;
    }
    // Drawings are not in any data list; callers look them up by page and session instead.
    return nullptr;
}

TObjectState TDbDesigner::ObjectStateNow(const TObjectState& Key) const {
    // The copy keeps the key's kind, identifiers and page, with only the text filled in below.
    TObjectState state{Key.Kind, Key.ID, Key.PageID, Key.Session, QString(), QByteArray()};
    TXMLDocument doc(kStateRoot);
    if (Key.Kind == TObjectState::TKind::Drawing) {
        const TDesignPage* page = DesignPages()->GetPage(Key.PageID);
        const TDesignObject* drawing = page ? DrawingOf(*page, Key.Session) : nullptr;
        // A missing object raises, since a step that cannot find everything it named would be only
        // partly undone.
        if (!drawing) throw EntivaError(QStringLiteral("An object of the step to undo is gone"));
        drawing->WriteXML(*doc.Root());
    } else {
        const TObjectData* data = DataListOf(Key.Kind)->Locate(Key.ID);
        if (!data) throw EntivaError(QStringLiteral("An object of the step to undo is gone"));
        data->WriteXML(*doc.Root());
    }
    state.XML = doc.GetXML();
    return state;
}

void TDbDesigner::RestoreObjectStates(const std::vector<TObjectState>& States) {
    TDesignerUpdate update(*this);
    {
        TDesignerStateGuard restoring(*this, TDesignerState::dsRestoreXML);
        // Newest first: an object handed over twice keeps its first, oldest text.
        for (auto state = States.rbegin(); state != States.rend(); ++state) {
            TXMLDocument doc(kStateRoot);
            doc.SetXML(state->XML);
            // A snapshot must hold one object node under the root; an empty one raises before
            // anything is read.
            if (doc.Root()->Count() == 0)
                throw EntivaError(QStringLiteral("The snapshot of an object is empty"));
            const TXMLNode& node = *doc.Root()->Child(0);
            if (state->Kind == TObjectState::TKind::Drawing) {
                TDesignPage* page = DesignPages()->GetPage(state->PageID);
                TDesignObject* drawing = page ? DrawingOf(*page, state->Session) : nullptr;
                if (!drawing) throw EntivaError(QStringLiteral("An object of the step to undo is gone"));
                drawing->ReadXML(node);
            } else {
                TObjectData* data = DataListOf(state->Kind)->Locate(state->ID);
                if (!data) throw EntivaError(QStringLiteral("An object of the step to undo is gone"));
                data->ReadXML(node, false);
            }
        }
    }
    // Measuring waits until the restoring state has ended and every object holds its old text
    // again.
    MeasureObjects(States);
}

// The boxes of the objects, on every page that draws them, and the lines of boxes that changed size;
// an annotation, which has no identifier, by its session identifier. The pages stay measured as a whole
// when they were.
void TDbDesigner::MeasureObjects(const std::vector<TObjectState>& States) {
    // Objects with an identifier are measured by it on every page that draws them; an annotation
    // (ID -1) only by its session identifier.
    std::unordered_set<std::int64_t> ids, sessions;
    for (const TObjectState& state : States)
        if (state.ID != -1)
            ids.insert(state.ID);
        else
            sessions.insert(state.Session);
    for (int p = 0; p < DesignPages()->Count(); ++p)
        DesignPages()->Item(p)->MeasureObjects(FMeasurer, ids, sessions);
}

void TDbDesigner::WillChange(const TObjectData& Data) {
    // Outside an edit of TEditScope::Objects this does nothing, since a document snapshot already
    // holds the data.
    if (FEditDepth == 0 || FEditScope != TEditScope::Objects) return;
    TObjectState key;
    key.ID = Data.ID();
    bool known = false;
    // The object counts as known only when one of the four lists owns it and finds this very
    // object again by its identifier; otherwise the edit widens.
    for (const TObjectState::TKind kind : {TObjectState::TKind::Table, TObjectState::TKind::Relationship,
                                           TObjectState::TKind::View, TObjectState::TKind::RoutineGroup})
        if (Data.Owner() == DataListOf(kind)) {
            key.Kind = kind;
            known = DataListOf(kind)->Locate(Data.ID()) == &Data;
        }
    if (!known) return WidenEdit();
    // An object already handed over keeps its first, oldest text.
    for (const TObjectState& state : FEditObjects)
        if (state.Kind == key.Kind && state.ID == key.ID) return;
    FEditObjects.push_back(ObjectStateNow(key));
}

void TDbDesigner::WillChange(const TDesignObject& Drawing) {
    if (FEditDepth == 0 || FEditScope != TEditScope::Objects) return;
    const TDesignPage* page = Drawing.Page();
    // A drawing that cannot be found again on its page by session identifier widens the edit.
    if (!page || DrawingOf(*page, Drawing.SessionID()) != &Drawing) return WidenEdit();
    for (const TObjectState& state : FEditObjects)
        if (state.Kind == TObjectState::TKind::Drawing && state.Session == Drawing.SessionID()) return;
    // Its text now has the page's move in it, which taking the step back undoes once more.
    if (!FEditShift.isNull() && page->PageID() == FEditShiftPageID) return WidenEdit();
    FEditObjects.push_back(ObjectStateNow(
        {TObjectState::TKind::Drawing, Drawing.ObjectID(), page->PageID(), Drawing.SessionID(), {}, {}}));
    // A model object's box on the page shown records its size; emplace keeps the first size if one
    // is already there.
    if (const auto* box = dynamic_cast<const TBoxObject*>(&Drawing);
        box && box->ObjectID() != -1 && page == ActivePage())
        FEditBoxSizes.emplace(box->ObjectID(), box->BoundsRect().size());
}

void TDbDesigner::WidenEdit() {
    // Only the first widening takes a snapshot; later calls, or calls outside an edit of
    // TEditScope::Objects, do nothing.
    if (FEditDepth == 0 || FEditScope != TEditScope::Objects || !FWideSnapshot.isEmpty()) return;
    FWideSnapshot = GetModelXML();
}

void TDbDesigner::KeepLinesOfChangedBoxes() {
    // The drawings of model data carry their data's identifier, so both data and boxes handed over
    // add their identifier here; any line whose source or target is among them is handed over.
    std::unordered_set<std::int64_t> boxes;
    for (const TObjectState& state : FEditObjects)
        if (state.ID != -1) boxes.insert(state.ID);
    for (int p = 0; p < DesignPages()->Count(); ++p) {
        const TDesignObjectList& objects = DesignPages()->Item(p)->ObjectList();
        for (int i = 0; i < objects.Count(); ++i) {
            const TDesignObject* object = objects.Item(i);
            if (object->ObjectType() == TDesignObjectType::dotRelationship &&
                (boxes.contains(object->SourceObjectID()) || boxes.contains(object->TargetObjectID())))
                WillChange(*object);
        }
    }
}

void TDbDesigner::WillChangeDrawn(const TObjectData& Data) {
    WillChange(Data);
    // Only the clients that are drawings are handed over; other clients of the data are skipped.
    for (const TInterfaceObject* client : Data.Clients())
        if (const auto* drawing = dynamic_cast<const TDesignObject*>(client)) WillChange(*drawing);
}

void TDbDesigner::WillChangeTable(const TTableData& Table) {
    WillChangeDrawn(Table);
    // Relationships where the table holds the primary key and those where it holds a foreign key
    // both count, and so do the tables at both of their ends; WillChange skips the repeats.
    std::vector<TRelationshipData*> relations = Table.GetPrimaryKeyRelations();
    for (TRelationshipData* r : Table.GetForeignKeyConstraints())
        relations.push_back(r);
    for (const TRelationshipData* r : relations) {
        WillChangeDrawn(*r);
        for (const TTableData* end : {r->SourceTable(), r->TargetTable()})
            if (end) WillChangeDrawn(*end);
    }
}

void TDbDesigner::WillMove(const std::vector<TDesignObject*>& Drawings) {
    // Besides each drawing, a box hands over the lines joining it on its page, since moving the
    // box moves their ends.
    if (FEditDepth == 0 || FEditScope != TEditScope::Objects) return;
    for (const TDesignObject* drawing : Drawings) {
        WillChange(*drawing);
        if (const auto* box = dynamic_cast<const TBoxObject*>(drawing))
            for (const TDesignObject* line : box->GetRelations(TGetRelationshipType::grPAGE))
                WillChange(*line);
    }
}

void TDbDesigner::ShiftPage(TDesignPage& Page, int DX, int DY) {
    // Once the edit has widened, its snapshot already holds the document, so shifts are no longer
    // tracked.
    if (FEditDepth > 0 && FEditScope == TEditScope::Objects && FWideSnapshot.isEmpty()) {
        // Moves of one page add up: (5,0) and then (0,3) on page 2 are kept as (5,3); a shift of
        // any other page after that widens the edit.
        if (!FEditShift.isNull() && FEditShiftPageID != Page.PageID()) {
            WidenEdit(); // one page's move is what a step keeps
        } else {
            FEditShiftPageID = Page.PageID();
            FEditShift += QPoint(DX, DY);
        }
    }
    // The objects move whether or not the edit tracks the shift.
    MovePage(Page.PageID(), QPoint(DX, DY));
}

void TDbDesigner::FitPage(TDesignPage& Page) {
    if (const QRect origin = Page.GetObjectOrigin(); origin.left() < 0 || origin.top() < 0)
        ShiftPage(Page, std::max(0, -origin.left()), std::max(0, -origin.top()));
    Page.CalcPageBounds();
}

void TDbDesigner::MovePage(int PageID, QPoint Offset) {
    TDesignPage* page = DesignPages()->GetPage(PageID);
    // A missing page raises, as in undo, instead of skipping the move.
    if (!page) throw EntivaError(QStringLiteral("The page of the step to undo is gone"));
    const TDesignObjectList& objects = page->ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        objects.Item(i)->MoveOffset(Offset.x(), Offset.y());
}
