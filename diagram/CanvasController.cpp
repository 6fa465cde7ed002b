/*
 * Keeps each page's selection list, which is ordered, in step with the flat FSelected set that
 * answers IsSelected. Every selection change updates both, and the grab is dropped once its object
 * leaves the selection. Starting a drag copies every object of the page into a static list and
 * marks the page's selected objects as dragged; ending unmarks all of the page's objects and frees
 * the copies. Hit tests keep the point and part for each object. The freed handlers remove a dying
 * object or page from every map and set.
 */
#include "CanvasController.h"

#include "DesignPage.h"
#include "ERObject.h"
#include "ObjectView.h"
#include "TextMeasurer.h"

#include <algorithm>

TCanvasController::TCanvasController(TDesignPages& APages) : FPages(APages) {}

TCanvasController::~TCanvasController() = default;

// ---------------------------------------------------------------------------------------------------
// Selection

const std::vector<TDesignObject*>& TCanvasController::Selection(const TDesignPage& Page) const {
    // A static empty list lets the const lookup return a reference for a page without a selection,
    // and adds no map entry.
    static const std::vector<TDesignObject*> none;
    const auto it = FSelection.find(&Page);
    return it == FSelection.end() ? none : it->second;
}

void TCanvasController::Select(TDesignPage& Page, TDesignObject* AObject, bool State) {
    const TDesignObjectList& objects = Page.ObjectList();
    if (AObject && objects.IndexOf(AObject) < 0) return;
    // A null object clears first: with State true the page is then selected anew without
    // duplicates, and with false only the clearing happens.
    if (!AObject) ClearSelection(Page);
    std::vector<TDesignObject*>& selection = FSelection[&Page];
    if (State && AObject) {
        // Erasing before the append moves an object that is already selected to the end. Selecting
        // A in [A, B] gives [B, A], so A becomes the last selected object.
        std::erase(selection, AObject);
        selection.push_back(AObject);
        FSelected.insert(AObject);
    } else if (State) {
        for (int i = 0; i < objects.Count(); ++i) {
            selection.push_back(objects.Item(i));
            FSelected.insert(objects.Item(i));
        }
    } else if (AObject) {
        std::erase(selection, AObject);
        FSelected.erase(AObject);
    }
    // A grabbed handle belongs only to a selected object.
    if (FGrab.Object && !FSelected.contains(FGrab.Object)) FGrab = TGrab();
}

void TCanvasController::ClearSelection(const TDesignPage& Page) {
    const auto it = FSelection.find(&Page);
    if (it == FSelection.end()) return;
    for (const TDesignObject* object : it->second)
        FSelected.erase(object);
    FSelection.erase(it);
    if (FGrab.Object && !FSelected.contains(FGrab.Object)) FGrab = TGrab();
}

// ---------------------------------------------------------------------------------------------------
// Drag

void TCanvasController::SetDragging(TDesignPage& Page, bool Value) {
    if (Value) {
        // The copies are made into the new list, and copied relationships get SetRelink(false).
        auto statics = std::make_unique<TDesignObjectList>(Page.Designer(), &Page);
        const TDesignObjectList& objects = Page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            if (TDesignObject* copy = objects.Item(i)->CopyInstance(*statics))
                if (copy->ObjectType() == TDesignObjectType::dotRelationship) copy->SetRelink(false);
        if (const TTextMeasurer* measurer = FPages.Measurer())
            for (int i = 0; i < statics->Count(); ++i)
                statics->Item(i)->CalcBounds(*measurer);
        FDrags[&Page].Statics = std::move(statics);
        // Only the selection at the start of the drag is marked as dragged; later selection
        // changes do not alter FDragged.
        for (const TDesignObject* object : Selection(Page))
            FDragged.insert(object);
    } else {
        // Ending unmarks every object now on the page, whether or not it was marked when the drag
        // began.
        const TDesignObjectList& objects = Page.ObjectList();
        for (int i = 0; i < objects.Count(); ++i)
            FDragged.erase(objects.Item(i));
        const auto it = FDrags.find(&Page);
        if (it == FDrags.end()) return;
        // The list is moved out so that the map entry is gone before the copies are destroyed at
        // the end of the block.
        std::unique_ptr<TDesignObjectList> statics = std::move(it->second.Statics);
        FDrags.erase(it);
    }
}

TDesignObjectList* TCanvasController::StaticObjectList(const TDesignPage& Page) const {
    const auto it = FDrags.find(&Page);
    return it == FDrags.end() ? nullptr : it->second.Statics.get();
}

// ---------------------------------------------------------------------------------------------------
// Hit testing

TDesignObject* TCanvasController::ObjectAt(const TDesignPage& Page, int X, int Y, double ZoomFact) {
    const std::vector<TDesignObject*>& selection = Selection(Page);
    // The grab is reset at every call, so a grabbed point lasts only until the next ObjectAt.
    FGrab = TGrab();
    // Handles are tried only when exactly one object is selected, and they win over any object
    // beneath them.
    if (selection.size() == 1)
        if (const int point = ViewOf(*selection.front()).HandleAt(*selection.front(), X, Y, ZoomFact);
            point >= 0) {
            FGrab = TGrab{selection.front(), point};
            return selection.front();
        }
    const TDesignObjectList& objects = Page.ObjectList();
    // Level 1 objects are tried before level 0, and within a level later items are tried first, so
    // the topmost object is found first.
    for (int level = 1; level >= 0; --level)
        for (int i = objects.Count() - 1; i >= 0; --i) {
            TDesignObject* object = objects.Item(i);
            if (object->Level() == level && HitTest(*object, X, Y, ZoomFact)) return object;
        }
    return nullptr;
}

bool TCanvasController::HitTest(TDesignObject& AObject, int X, int Y, double ZoomFact) {
    const TObjectView& view = ViewOf(AObject);
    if (!view.Clicked(AObject, X, Y, ZoomFact)) {
        // A miss keeps the last point but clears its part.
        if (const auto it = FHits.find(&AObject); it != FHits.end()) it->second.Part = THitPart();
        return false;
    }
    // A hit replaces any earlier record for the object.
    FHits[&AObject] = THit{QPoint(X, Y), view.HitPart(AObject, X, Y, ZoomFact)};
    return true;
}

const TCanvasController::THit* TCanvasController::LastHit(const TDesignObject& AObject) const {
    const auto it = FHits.find(&AObject);
    return it == FHits.end() ? nullptr : &it->second;
}

QPoint TCanvasController::ClickPoint(const TDesignObject& AObject) const {
    const THit* hit = LastHit(AObject);
    // An object never hit gives the null point (0, 0).
    return hit ? hit->Point : QPoint();
}

void TCanvasController::SetHitSegment(const TDesignObject& AObject, int Segment) {
    if (const auto it = FHits.find(&AObject); it != FHits.end()) it->second.Part.Segment = Segment;
}

// ---------------------------------------------------------------------------------------------------
// Freed objects and pages

void TCanvasController::ObjectFreed(const TDesignObject* AObject) {
    // Every page's list is searched only when the object was selected.
    if (FSelected.erase(AObject) > 0)
        for (auto& [page, selection] : FSelection)
            std::erase(selection, AObject);
    FDragged.erase(AObject);
    FHits.erase(AObject);
    if (FCurrent == AObject) FCurrent = nullptr;
    if (FGrab.Object == AObject) FGrab = TGrab();
}

void TCanvasController::PageFreed(const TDesignPage* APage) {
    ClearSelection(*APage);
    const auto it = FDrags.find(APage);
    if (it == FDrags.end()) return;
    std::unique_ptr<TDesignObjectList> statics = std::move(it->second.Statics);
    FDrags.erase(it);
}
