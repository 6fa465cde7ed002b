// The interaction state of a document's pages, which is never saved: the selection of each page in
// selection order, the current object, the drag under way with the static copies it paints, and the
// point where each box was last hit. The page list owns the controller; pages and objects only forward
// to it, and every object that is freed leaves it at once.
#pragma once

#include "ERObject.h"

#include <QPoint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TDesignObject;
class TDesignObjectList;
class TDesignPage;
class TDesignPages;

class TCanvasController {
public:
    explicit TCanvasController(TDesignPages& APages);
    ~TCanvasController();
    TCanvasController(const TCanvasController&) = delete;
    TCanvasController& operator=(const TCanvasController&) = delete;

    // --- selection (per page, in selection order; the last one is the "selected object")
    const std::vector<TDesignObject*>& Selection(const TDesignPage& Page) const;
    bool IsSelected(const TDesignObject& AObject) const { return FSelected.contains(&AObject); }
    // Nothing for an object not on Page; none with State true selects all, with false clears.
    void Select(TDesignPage& Page, TDesignObject* AObject, bool State);
    void ClearSelection(const TDesignPage& Page);

    // --- the current object of the canvas (cleared when it is freed)
    TDesignObject* Current() const { return FCurrent; }
    void SetCurrent(TDesignObject* Value) { FCurrent = Value; }

    // --- drag: the selected objects of one page move over static copies of the whole page
    // Starting makes the copies (measured when the pages have a measurer); ending frees them.
    void SetDragging(TDesignPage& Page, bool Value);
    bool IsDragging(const TDesignObject& AObject) const { return FDragged.contains(&AObject); }
    // The copies painted while Page is dragged; none at other times.
    TDesignObjectList* StaticObjectList(const TDesignPage& Page) const;

    // --- hit testing, with (X, Y) in device pixels relative to the page origin at ZoomFact percent
    // The single selected object when one of its handles is hit (that draw point is grabbed), else the
    // topmost object hit (the upper layer first); a box that is hit keeps the point as its click point.
    TDesignObject* ObjectAt(const TDesignPage& Page, int X, int Y, double ZoomFact);
    // The draw point of AObject grabbed by the last handle hit, until the next hit test or until the
    // object is deselected; -1 for none.
    int GrabbedPoint(const TDesignObject& AObject) const {
        return FGrab.Object == &AObject ? FGrab.Point : -1;
    }
    // Whether AObject is hit; the hit is kept (the point for a box, the segment and label for a
    // relationship) until the next one.
    bool HitTest(TDesignObject& AObject, int X, int Y, double ZoomFact);
    struct THit {
        QPoint Point; // device pixels at the zoom of the hit
        THitPart Part;
    };
    // The last hit of AObject; none before its first.
    const THit* LastHit(const TDesignObject& AObject) const;
    // The last point where the box was hit; none before.
    QPoint ClickPoint(const TDesignObject& AObject) const;
    // A connector's route lost points: its hit segment follows (-1: none).
    void SetHitSegment(const TDesignObject& AObject, int Segment);

    // Called by every object that is freed, and by every page.
    void ObjectFreed(const TDesignObject* AObject);
    void PageFreed(const TDesignPage* APage);

private:
    struct TDrag {
        std::unique_ptr<TDesignObjectList> Statics;
    };

    TDesignPages& FPages;
    std::map<const TDesignPage*, std::vector<TDesignObject*>> FSelection;
    std::set<const TDesignObject*> FSelected;
    std::set<const TDesignObject*> FDragged;
    std::map<const TDesignPage*, TDrag> FDrags;
    std::map<const TDesignObject*, THit> FHits;
    TDesignObject* FCurrent = nullptr;
    struct TGrab {
        const TDesignObject* Object = nullptr;
        int Point = -1;
    } FGrab;
};
