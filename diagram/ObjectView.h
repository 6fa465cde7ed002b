// How the canvas meets each drawn kind: whether a point hits an object and which part of it, the
// handle under a point, whether the object can be dragged, the handles drawn on a selected object and
// the outline that follows the mouse in a drag. The drawn kinds (ERObject.h, Db*.h and the annotation
// kinds) hold what is saved and painted; what only the canvas's interaction needs is here, one view
// per kind (BoxView.cpp, ConnectorView.cpp, BezierView.cpp), and reads the interaction state from the
// controller it is given, never through the object.
//
// (X, Y) are device pixels relative to the page origin at ZoomFact percent.
#pragma once

#include "ERObject.h"

class QPainter;
class TCanvasController;

class TObjectView {
public:
    virtual ~TObjectView() = default;

    // Whether (X, Y) hits the object: never for kinds without a view of their own.
    virtual bool Clicked(const TDesignObject& Object, int X, int Y, double ZoomFact) const;
    // The index of the first draw point whose zoomed position lies within +-3 device pixels
    // (half-open); -1 for none.
    virtual int HandleAt(const TDesignObject& Object, int X, int Y, double ZoomFact) const;
    bool HandleClicked(const TDesignObject& Object, int X, int Y, double ZoomFact) const {
        return HandleAt(Object, X, Y, ZoomFact) >= 0;
    }
    // The part of the object at (X, Y): nothing for most kinds.
    virtual THitPart HitPart(const TDesignObject& Object, int X, int Y, double ZoomFact) const;
    // Whether the object follows the mouse when SelCount objects are selected.
    virtual bool CanDrag(const TDesignObject& Object, int SelCount) const;

    // The outline that follows the mouse while the object is dragged.
    virtual void DrawMoveImage(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info,
                               const TCanvasController& Controller) const;
    // The selection: handles at the visible draw points.
    virtual void SelectDraw(const TDesignObject& Object, QPainter& Painter, const TCanvasInfo& Info) const;
};

// The view of Object's kind.
const TObjectView& ViewOf(const TDesignObject& Object);

// A box's outline in black, two pixels: what a dragged box shows.
void DrawBoxOutline(const TDesignObject& Box, QPainter& Painter, const TCanvasInfo& Info);

// The views of the kinds that have their own, each in the file named after it.
const TObjectView& BoxView();       // every box kind
const TObjectView& ConnectorView(); // a connector's route
const TObjectView& RelationView();  // a relationship: its route and its labels
const TObjectView& BezierView();    // a Bezier line with its control points
