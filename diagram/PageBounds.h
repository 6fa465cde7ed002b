// Where a page's drawing ends: the place after which new objects are put.
#pragma once

#include "DesignPage.h"

#include <QRect>

// The union of the bounds of the objects on the page; empty for an empty page.
inline QRect PageObjectsBounds(const TDesignPage& Page) {
    QRect bounds;
    const TDesignObjectList& objects = Page.ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        bounds = bounds.united(objects.Item(i)->BoundsRect());
    return bounds;
}
