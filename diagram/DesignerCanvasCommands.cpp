// The canvas: the page commands the main window offers (order, delete, align, resize, layout, related
// tables, pages, bookmarks, focus). Each change of the document is one edit with its undo caption.
#include "ConnectorRouter.h"
#include "DbConnector.h"
#include "DbDesigner.h"
#include "DbRelationLine.h"
#include "DesignPage.h"
#include "DesignerCanvas.h"
#include "DocumentEdit.h"
#include "GraphLayout.h"
#include "StyleSchemas.h"
#include "model/Model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using namespace ERGeometry;

namespace {

// Tables, views and routine groups are the boxes that PositionObjects lays out. Connectors are
// sorted out before this test, so a line never counts as a box here.
bool IsModelBox(const TDesignObject* AObject) {
    const TDesignObjectType type = AObject->ObjectType();
    return type == TDesignObjectType::dotTable || type == TDesignObjectType::dotView ||
           type == TDesignObjectType::dotRoutineGroup;
}

} // namespace

// Commands that add or remove objects call this after their edit has closed. PositionObjects also
// calls it, but from inside an open edit, so it skips the recalculation there.
void TDesignerCanvas::PageContentsChanged() {
    // Inside an edit the commit measures the page, and the views hear of it then.
    if (!FDocument.EditOpen()) RecalcPage();
    // Any tool mode in use falls back to Browse, and listeners hear of the change.
    if (FMode != TDesignMode::Browse) {
        FMode = TDesignMode::Browse;
        Q_EMIT modeChanged(FMode);
    }
    Invalidate();
}

// Anything selected on the active page can be deleted, whatever its type.
bool TDesignerCanvas::CanDelete() const {
    return ActivePage().SelCount() > 0;
}

bool TDesignerCanvas::CanAddModelObjects() const {
    // Model objects may only be added to pages other than the main page.
    return !ActivePage().MainPage();
}

bool TDesignerCanvas::CanAddRelatedTables() const {
    // Needs a page other than the main page and at least one selected table.
    return !ActivePage().MainPage() && ActivePage().ObjectTypeSelected(TDesignObjectType::dotTable);
}

void TDesignerCanvas::SelectToFront() {
    // With nothing selected no edit is opened, so no empty undo step is recorded.
    if (ActivePage().SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Bring to front"));
    ActivePage().SelectToFront();
    edit.Commit();
}

// With nothing selected no edit is opened, so no empty undo step is recorded.
void TDesignerCanvas::SelectToBack() {
    if (ActivePage().SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Send to back"));
    ActivePage().SelectToBack();
    edit.Commit();
}

void TDesignerCanvas::SelectDelete(bool RemoveAll) {
    TDesignPage& page = ActivePage();
    // With nothing selected no edit is opened, so no empty undo step is recorded.
    if (page.SelCount() == 0) return;
    {
        // The edit lives in its own block, so it is committed before PageContentsChanged runs.
        // That call then finds no edit open and recalculates the page itself.
        TDocumentEdit edit(FDocument, QStringLiteral("Delete"));
        page.DeleteObjects(page.Selected(), RemoveAll);
        // The delete may reach past the active page, so every page is brought up to date before
        // the commit records the step.
        FDocument.DesignPages()->UpdateAll();
        edit.Commit();
    }
    // A pending first pick for Connect is forgotten, because the table it named may be among the
    // deleted objects.
    FConnect1 = TPick();
    SetSelection(nullptr, false, false);
    PageContentsChanged();
}

// The page commands below change the selected drawings and the lines that join them, and name them: their
// steps keep those objects alone.

void TDesignerCanvas::SelectResetLabels() {
    TDesignPage& page = ActivePage();
    // Returns without an edit unless a relationship is among the selection.
    if (!page.ObjectTypeSelected(TDesignObjectType::dotRelationship)) return;
    // An Objects-scope edit records only the objects announced to it. Each selected object is
    // therefore announced with WillChange before the page changes any of them.
    TDocumentEdit edit(FDocument, QStringLiteral("Reset labels"), TEditScope::Objects);
    for (const TDesignObject* object : page.Selected())
        FDocument.WillChange(*object);
    page.SelectResetLabels();
    edit.Commit();
}

void TDesignerCanvas::SelectStraightenBeziers() {
    TDesignPage& page = ActivePage();
    // Returns without an edit unless a bezier line is among the selection.
    if (!page.ObjectTypeSelected(TDesignObjectType::dotBezier)) return;
    // Every selected object is announced before the page straightens the beziers, so one undo
    // restores them.
    TDocumentEdit edit(FDocument, QStringLiteral("Straighten bezier"), TEditScope::Objects);
    for (const TDesignObject* object : page.Selected())
        FDocument.WillChange(*object);
    page.SelectStraightenBezier();
    edit.Commit();
}

void TDesignerCanvas::SelectApplyStyle() {
    TDesignPage& page = ActivePage();
    // With nothing selected no edit is opened, so no empty undo step is recorded.
    if (page.SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Change style"), TEditScope::Objects);
    // The whole selection is announced before any style changes. With a style schema each object
    // takes its stored format; without one, each falls back to its default style.
    FDocument.WillMove(page.Selected());
    for (TDesignObject* object : page.Selected())
        if (FStyles)
            FStyles->ApplyFormatXML(*object);
        else
            object->SetDefaultStyle();
    edit.Commit();
}

void TDesignerCanvas::SelectSaveStyle() {
    // Only the style schema is written, not the page, so no edit is opened. Without a schema this
    // does nothing.
    if (FStyles) FStyles->SaveFormats(ActivePage().Selected());
}

void TDesignerCanvas::AlignObjects(TAlignInfo AlignInfo) {
    // With nothing selected no edit is opened, so no empty undo step is recorded.
    if (ActivePage().SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Align"), TEditScope::Objects);
    // Positions are announced before the page aligns the selection, so one undo puts every object
    // back.
    FDocument.WillMove(ActivePage().Selected());
    ActivePage().AlignObjects(AlignInfo);
    edit.Commit();
}

void TDesignerCanvas::ResizeObjects(TResizeInfo ResizeInfo) {
    TDesignPage& page = ActivePage();
    // With nothing selected no edit is opened, so no empty undo step is recorded.
    if (page.SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Resize"), TEditScope::Objects);
    FDocument.WillMove(page.Selected());
    // The page sets the new sizes first, and each box then measures itself. DoResize runs only
    // after every box has its bounds.
    page.ResizeObjects(ResizeInfo);
    // A size of 0 asks the box for its optimal size.
    for (TDesignObject* object : page.Selected())
        object->CalcBounds(FMeasurer);
    for (TDesignObject* object : page.Selected())
        object->DoResize();
    // Lines that the resized boxes now cross are rerouted inside the same edit, so one undo
    // restores both the sizes and the routes.
    RouteLinesAroundBoxes(page, page.Selected());
    edit.Commit();
}

void TDesignerCanvas::AutoLayout() {
    TDesignPage& page = ActivePage();
    // Only the model objects are laid out; every other object stays where it is.
    std::vector<TDesignObject*> objects = page.ObjectList().GetObjectType(dotsModelObjects);
    // Annotations keep their places; the diagram goes beside them.
    QRect annotations;
    // The union of the bounds of all non-model objects becomes the area the layout goes beside.
    // With no such objects the rectangle stays empty, and PositionObjects starts at its margin.
    const TDesignObjectList& all = page.ObjectList();
    for (int i = 0; i < all.Count(); ++i)
        if (!(TypeBit(all.Item(i)->ObjectType()) & dotsModelObjects))
            annotations = annotations.united(all.Item(i)->BoundsRect());
    // The edit is opened only after the measuring, which changes nothing in the document.
    TDocumentEdit edit(FDocument, QStringLiteral("Auto layout"));
    // PositionObjects calls PageContentsChanged while this edit is open. The page is therefore
    // measured by the commit, not there.
    PositionObjects(page, objects, annotations);
    edit.Commit();
}

// The boxes of List in layers along their relationships, the boxes without any in a grid beside them
// (columns or rows, by the settings), the whole beside (or below) R, which holds what is already placed;
// the relationships between the placed boxes take the layout's routes, the others are routed anew.
void TDesignerCanvas::PositionObjects(TDesignPage& SourcePage, const std::vector<TDesignObject*>& List,
                                      const QRect& R) {
    // Only objects of SourcePage are used: LocateObject must hand back the very same pointer.
    // Connectors are tested first, and objects of any other type are ignored.
    std::vector<TDesignObject*> boxes;
    std::vector<TDbConnector*> connectors;
    for (TDesignObject* object : List) {
        if (SourcePage.LocateObject(object) != object) continue;
        if (auto* connector = dynamic_cast<TDbConnector*>(object))
            connectors.push_back(connector);
        else if (IsModelBox(object))
            boxes.push_back(object);
    }
    // Maps each box to its slot in sizes, which is its node number in the layout graph.
    std::unordered_map<const TDesignObject*, int> index;
    std::vector<QSize> sizes;
    for (TDesignObject* box : boxes) {
        // Each box is measured before its size is read, so the layout works with current sizes.
        box->CalcBounds(FMeasurer);
        index.emplace(box, int(sizes.size()));
        sizes.push_back(box->BoundsRect().size());
    }
    std::vector<TLayoutEdge> edges;
    std::vector<TDbConnector*> laidOut;
    // An edge is made only when both ends are laid-out boxes and the ends differ. Self
    // relationships and lines to boxes outside List get no edge and are routed afresh further
    // down. laidOut runs parallel to edges, so the route layout.Routes[k] belongs to laidOut[k].
    for (TDbConnector* connector : connectors) {
        const auto source = index.find(connector->Source());
        const auto target = index.find(connector->Target());
        if (source == index.end() || target == index.end() || source->second == target->second) continue;
        edges.push_back({source->second, target->second});
        laidOut.push_back(connector);
    }
    TLayoutOptions options;
    // The gap between boxes is never less than 40, whatever the setting holds.
    options.Spacing = std::max(40, FSettings.AutoLayoutOffset);
    // An AutoLayout setting of 0 puts the grid of unconnected boxes in columns; any other value
    // puts it in rows.
    options.GridInColumns = FSettings.AutoLayout == 0;
    const TGraphLayout layout = LayoutGraph(sizes, edges, options);

    constexpr int Margin = 20;
    // Without R the layout starts at (20, 20). With R it starts either right of R, at R's top but
    // not above 20, or below R, in both cases one Spacing away. For example, R.top() = 5 in column
    // mode gives y = 20.
    QPoint origin(Margin, Margin);
    if (!R.isEmpty())
        origin = options.GridInColumns ? QPoint(Right(R) + options.Spacing, std::max(Margin, R.top()))
                                       : QPoint(Margin, Bottom(R) + options.Spacing);
    // Layout positions are relative to origin. MoveOffset takes a delta, so the box's current
    // top-left is subtracted.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QRect b = boxes[i]->BoundsRect();
        const QPoint at = origin + layout.Positions[i];
        boxes[i]->MoveOffset(at.x() - b.left(), at.y() - b.top());
    }
    // Routed first, moved behind the boxes after: a move renumbers the list, and routing looks boxes up
    // by identifier, which a renumbered list answers only after a new index.
    for (TDbConnector* connector : connectors) {
        connector->SetRelink(false);
        // The connector's place in laidOut is also the index of its route in layout.Routes.
        const auto laid = std::find(laidOut.begin(), laidOut.end(), connector);
        const std::vector<QPoint>* route =
            laid == laidOut.end() ? nullptr : &layout.Routes[size_t(laid - laidOut.begin())];
        // A layout route with two or more points is copied and shifted by origin into page
        // coordinates. Any other connector generates its own lines.
        if (route && route->size() >= 2) {
            TDrawPoints& points = connector->DrawPoints();
            points.Clear();
            for (const QPoint& p : *route)
                points.Add(origin.x() + p.x(), origin.y() + p.y());
            connector->UpdateLines();
        } else {
            connector->GenerateLines();
        }
        // Every connector's labels start from their default places; PlaceLabelsApart then moves
        // only those that overlap something.
        connector->ResetLabels();
    }
    // The whole set of connectors is passed together, so their labels also keep clear of each
    // other.
    PlaceLabelsApart(SourcePage, connectors);
    // Each SendToBack puts its line beneath all others. Going backwards sends the first connector
    // last, so it ends lowest and the connectors keep their order among themselves.
    TDesignObjectList& objects = SourcePage.ObjectList();
    // Lines behind the boxes, in their own order among themselves.
    for (auto it = connectors.rbegin(); it != connectors.rend(); ++it)
        objects.SendToBack(*it);
    PageContentsChanged();
}

// Applies the routes worked out by RoutesAroundBoxes. Each line is announced with WillChange
// before its points are replaced. Every caller in this document calls it inside an open edit.
void TDesignerCanvas::RouteLinesAroundBoxes(TDesignPage& Page, const std::vector<TDesignObject*>& Moved) {
    std::vector<TDbConnector*> rerouted;
    for (auto& [line, route] : RoutesAroundBoxes(Page, Moved)) {
        FDocument.WillChange(*line);
        TDrawPoints& points = line->DrawPoints();
        points.Clear();
        for (const QPoint& p : route)
            points.Add(p.x(), p.y());
        line->UpdateLines();
        line->ResetLabels();
        rerouted.push_back(line);
    }
    // Only the rerouted lines have their labels placed again.
    if (!rerouted.empty()) PlaceLabelsApart(Page, rerouted);
}

TDesignerCanvas::TLineRoutes
TDesignerCanvas::RoutesAroundBoxes(const TDesignPage& Page, const std::vector<TDesignObject*>& Moved) const {
    TLineRoutes routes;
    // Returns an empty list when the setting is off or nothing moved.
    if (!FSettings.RouteAroundBoxes || Moved.empty()) return routes;
    std::vector<TBoxObject*> boxes;
    std::vector<TDbConnector*> lines;
    const TDesignObjectList& objects = Page.ObjectList();
    // All boxes and all connectors other than self relationships are gathered from the page.
    for (int i = 0; i < objects.Count(); ++i) {
        if (auto* box = dynamic_cast<TBoxObject*>(objects.Item(i))) boxes.push_back(box);
        if (auto* line = dynamic_cast<TDbConnector*>(objects.Item(i)); line && !line->SelfRelation())
            lines.push_back(line);
    }
    std::vector<QRect> movedBounds;
    // Only moved boxes can cover a line. A moved line does not count here.
    for (const TDesignObject* object : Moved)
        if (dynamic_cast<const TBoxObject*>(object)) movedBounds.push_back(object->BoundsRect());
    // A line's route as it will be: the new one when it has been routed anew above, else its points.
    const auto routeOf = [&routes](const TDbConnector* Line) {
        for (const auto& [line, route] : routes)
            if (line == Line) return route;
        std::vector<QPoint> route;
        for (int p = 0; p < Line->DrawPoints().Count(); ++p)
            route.push_back(Line->DrawPoints().Item(p)->XY());
        return route;
    };
    for (TDbConnector* line : lines) {
        TBoxObject* source = line->Source();
        TBoxObject* target = line->Target();
        // A line missing either end is left alone.
        if (!source || !target) continue;
        // The call names TDbConnector's own version, so a derived class's override of
        // GetBoundsRect is not used.
        const QRect extent = line->TDbConnector::GetBoundsRect();
        const bool joined = std::find(Moved.begin(), Moved.end(), source) != Moved.end() ||
                            std::find(Moved.begin(), Moved.end(), target) != Moved.end();
        const bool covered = std::any_of(movedBounds.begin(), movedBounds.end(),
                                         [&](const QRect& R) { return R.intersects(extent); });
        // A line is considered only if one of its ends moved or a moved box overlaps its extent.
        if (!joined && !covered) continue;
        const std::vector<QPoint> route = routeOf(line);
        if (route.size() < 2) continue;
        std::vector<QRect> others;
        bool crosses = false;
        // The line's own two boxes never count as obstacles. Every other box is an obstacle, but
        // the line counts as crossing one only if its extent meets that box and the route actually
        // enters it.
        for (const TBoxObject* box : boxes) {
            if (box == source || box == target) continue;
            const QRect b = box->BoundsRect();
            others.push_back(b);
            crosses = crosses || (b.intersects(extent) && RouteEntersBox(route, b));
        }
        if (!crosses) continue; // a line that crosses no box keeps its shape, shaped by hand or not
        // The new route keeps off the other lines' tracks (lines routed anew before it included) and keeps
        // its ends where it can.
        TRouteContext context;
        context.FromEnd = route.front();
        context.ToEnd = route.back();
        // Other lines whose extent meets the area between the two ends are passed in with their
        // routes, so the new route keeps off them.
        const QRect near = RouteArea(source->BoundsRect(), target->BoundsRect());
        for (const TDbConnector* other : lines)
            if (other != line && other->TDbConnector::GetBoundsRect().intersects(near))
                context.Others.push_back(routeOf(other));
        // When RouteAround finds no route, the line keeps its present shape and is not listed.
        if (std::optional<std::vector<QPoint>> around =
                RouteAround(source->BoundsRect(), target->BoundsRect(), others, context))
            routes.emplace_back(line, std::move(*around));
    }
    return routes;
}

void TDesignerCanvas::PlaceMovedLabelsApart(TDesignPage& Page, const std::vector<TDesignObject*>& Moved) {
    // Runs only while RouteAroundBoxes is on, the same setting that governs rerouting.
    if (!FSettings.RouteAroundBoxes) return;
    std::vector<TDbConnector*> lines;
    // Adds a connector only once; objects that are not connectors are ignored.
    const auto add = [&lines](TDesignObject* Object) {
        auto* line = dynamic_cast<TDbConnector*>(Object);
        if (line && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    };
    for (TDesignObject* object : Moved) {
        add(object);
        // A moved box brings every line it has on the page.
        if (auto* box = dynamic_cast<TBoxObject*>(object))
            for (TDesignObject* relation : box->GetRelations(TGetRelationshipType::grPAGE))
                add(relation);
    }
    // A box moved over a label also moves it away.
    std::vector<QRect> movedBoxes;
    for (const TDesignObject* object : Moved)
        if (dynamic_cast<const TBoxObject*>(object)) movedBoxes.push_back(object->BoundsRect());
    const TDesignObjectList& objects = Page.ObjectList();
    // With no box moved the loop stops at once. Each relationship has three labels, numbered 0 to
    // 2.
    for (int i = 0; i < objects.Count() && !movedBoxes.empty(); ++i)
        if (auto* relation = dynamic_cast<TDbRelation*>(objects.Item(i)))
            for (int l = 0; l < 3; ++l)
                if (relation->Label(l).Visible &&
                    std::any_of(movedBoxes.begin(), movedBoxes.end(), [&](const QRect& R) {
                        return R.intersects(relation->Label(l).EffectiveBounds());
                    }))
                    add(relation);
    if (!lines.empty()) PlaceLabelsApart(Page, lines);
}

// Each visible label of the relationships goes where it covers no box and no label placed before it,
// as near its own place on the line as can be; a label with no such place stays where the line puts it.
void TDesignerCanvas::PlaceLabelsApart(TDesignPage& Page, const std::vector<TDbConnector*>& Connectors) {
    // A rectangle is listed in every cell it spans. Each range starts one cell lower because
    // integer division rounds toward zero. For example, x = -10 gives cell 0, while its true cell
    // is -1. take and isTaken share the same cell walk, so a test always sees every rectangle
    // stored where it looks.
    constexpr int Cell = 256; // the buckets of the taken areas, so that a big page is searched near by
    std::unordered_map<std::int64_t, std::vector<QRect>> taken;
    const auto cells = [](const QRect& R, auto&& Visit) {
        for (int cx = R.left() / Cell - 1; cx <= R.right() / Cell; ++cx)
            for (int cy = R.top() / Cell - 1; cy <= R.bottom() / Cell; ++cy)
                Visit((std::int64_t(cx) << 32) ^ std::uint32_t(cy));
    };
    // A wide rectangle is stored once in each of its cells.
    const auto take = [&](const QRect& R) { cells(R, [&](std::int64_t Key) { taken[Key].push_back(R); }); };
    // Only rectangles stored in R's cells are tested, which keeps a large page from being searched
    // in full.
    const auto isTaken = [&](const QRect& R) {
        bool hit = false;
        cells(R, [&](std::int64_t Key) {
            const auto it = taken.find(Key);
            if (it == taken.end()) return;
            for (const QRect& t : it->second)
                hit = hit || t.intersects(R);
        });
        return hit;
    };
    // Labels of the relations being placed are not taken up front, so a label's old place does not
    // block the label itself.
    std::unordered_set<const TDbConnector*> placing(Connectors.begin(), Connectors.end());
    const TDesignObjectList& objects = Page.ObjectList();
    // Every box, and every visible label of the other relations, is marked as taken before any
    // label moves.
    for (int i = 0; i < objects.Count(); ++i) {
        TDesignObject* object = objects.Item(i);
        if (dynamic_cast<TBoxObject*>(object)) take(object->BoundsRect());
        if (auto* relation = dynamic_cast<TDbRelation*>(object); relation && !placing.contains(relation))
            for (int l = 0; l < 3; ++l)
                if (relation->Label(l).Visible) take(relation->Label(l).EffectiveBounds());
    }
    // Only TDbRelation connectors carry labels; any other connector is skipped.
    for (TDbConnector* connector : Connectors) {
        auto* relation = dynamic_cast<TDbRelation*>(connector);
        if (!relation) continue;
        // The relation is announced before CalcBounds and before its label offsets change.
        FDocument.WillChange(*relation);
        relation->CalcBounds(FMeasurer);
        std::vector<QPoint> route;
        for (int p = 0; p < relation->DrawPoints().Count(); ++p)
            route.push_back(relation->DrawPoints().Item(p)->XY());
        // Label 0 sits at the start of the line, label 1 at the end and label 2 in the middle.
        const TLabelAnchor anchors[3] = {TLabelAnchor::Start, TLabelAnchor::End, TLabelAnchor::Middle};
        for (int l = 0; l < 3; ++l) {
            TDrawLabel& label = relation->Label(l);
            if (!label.Visible) continue;
            // A label that overlaps nothing keeps its place. Otherwise FreeLabelPlace looks along
            // the route for a free spot, and the offset is measured from the label's Bounds
            // top-left.
            if (isTaken(label.EffectiveBounds())) {
                if (const std::optional<QPoint> free =
                        FreeLabelPlace(route, label.Bounds.size(), anchors[l], isTaken))
                    label.Offset = *free - label.Bounds.topLeft();
            }
            // The label is marked as taken even when no free place was found, so later labels
            // still avoid it.
            take(label.EffectiveBounds());
        }
    }
}

void TDesignerCanvas::AddRelatedObjects(const std::vector<TDesignObject*>& Tables, const QString& UndoCaption,
                                        bool RelationshipsOnly) {
    TDesignPage& page = ActivePage();
    std::vector<TDesignObject*> collection;
    // Skips null entries and duplicates, so a relationship shared by two tables is copied once.
    const auto add = [&](TDesignObject* AObject) {
        if (AObject && std::find(collection.begin(), collection.end(), AObject) == collection.end())
            collection.push_back(AObject);
    };
    for (TDesignObject* table : Tables) {
        auto* box = dynamic_cast<TBoxObject*>(table);
        if (!box) continue;
        // Without RelationshipsOnly, the box at the other end is added too. It is looked up by ID
        // on the main page, and an ID not found there yields null, which add drops.
        for (TDesignObject* relation : box->GetRelations(TGetRelationshipType::grALL)) {
            add(relation);
            if (RelationshipsOnly) continue;
            const auto* connector = static_cast<const TDbConnector*>(relation);
            // The other end is the target when the box is the source, and the source otherwise.
            // For example, a line from 7 to 9 seen from box 7 gives 9.
            const std::int64_t other = connector->SourceObjectID() == box->ObjectID()
                                           ? connector->TargetObjectID()
                                           : connector->SourceObjectID();
            add(FDocument.DesignPages()->MainPage()->ObjectList().GetObjectID(other));
        }
    }
    // The edit is opened only after the collecting, which changes nothing.
    TDocumentEdit edit(FDocument, UndoCaption);
    // Copies are appended to the list, so the count taken beforehand tells PlaceCopies where they
    // begin.
    const int before = page.ObjectList().Count();
    int added = 0;
    const QRect origin = page.CopyFromList(collection, added);
    // When every object was already on the page, the edit is discarded and no undo step is left.
    if (added == 0) {
        edit.Discard();
        return;
    }
    // Origin is the rectangle CopyFromList returns; the laid-out copies go beside it.
    PlaceCopies(page, before, origin);
    edit.Commit();
    PageContentsChanged();
}

void TDesignerCanvas::PlaceCopies(TDesignPage& Page, int Before, const QRect& Origin) {
    // Copies are laid out only when AutoLayoutOnPageCompletion is set; otherwise they stay where
    // CopyFromList put them.
    if (!FSettings.AutoLayoutOnPageCompletion) return;
    std::vector<TDesignObject*> copies;
    for (int i = Before; i < Page.ObjectList().Count(); ++i)
        copies.push_back(Page.ObjectList().Item(i));
    PositionObjects(Page, copies, Origin);
}

void TDesignerCanvas::AddRelatedTables() {
    // Passes every table on the active page, not just the selected ones.
    AddRelatedObjects(ActivePage().ObjectList().GetObjectType(dotsTables),
                      QStringLiteral("Add related tables"), false);
}

void TDesignerCanvas::AddRelationships() {
    // Passes every table on the active page, not just the selected ones.
    AddRelatedObjects(ActivePage().ObjectList().GetObjectType(dotsTables),
                      QStringLiteral("Add missing relationships"), true);
}

void TDesignerCanvas::GroupBoxAutoSelect() {
    const TDesignObject* current = Current();
    if (!current) return;
    const QRect bounds = current->BoundsRect();
    TDesignObjectList& objects = ActivePage().ObjectList();
    // Each object at level 1 whose shape meets the current object's bounds joins the selection,
    // with no repaint in between.
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.Item(i)->Level() == 1 && objects.Item(i)->Intersect(bounds))
            SetSelection(objects.Item(i), true, false);
    // The group box stays the current object.
    SetSelection(const_cast<TDesignObject*>(current), true, true);
}

void TDesignerCanvas::FocusObject(const TDesignObject* AObject) {
    if (!AObject) return;
    // The old selection is cleared first, on the page that is active before any page switch.
    SetSelection(nullptr, false, false);
    // The object is searched for on the active page, then on the main page, then on the page
    // GetObjectPage names. The view switches only when it is found elsewhere.
    TDesignObject* here = ActivePage().LocateObject(AObject);
    TDesignPages& pages = *FDocument.DesignPages();
    if (!here && (here = pages.MainPage()->LocateObject(AObject))) SelectPage(pages.MainPage());
    if (!here)
        if (TDesignPage* page = pages.GetObjectPage(AObject)) {
            SelectPage(page);
            here = page->LocateObject(AObject);
        }
    if (!here) return;
    SetSelection(here, true, false);
    const QRect bounds = here->BoundsRect();
    const QRect view = GetViewPort();
    // The view is centred on the object only when the object is not already fully in view.
    if (!view.contains(bounds))
        MoveToOrigin(bounds.left() + bounds.width() / 2, bounds.top() + bounds.height() / 2);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// Pages

void TDesignerCanvas::NewPage() {
    TDesignPage* page = nullptr;
    {
        // The edit closes before SelectPage runs, so switching pages is not part of the undo step.
        TDocumentEdit edit(FDocument, QStringLiteral("Create page"));
        page = FDocument.DesignPages()->CreatePage();
        // Pages are re-sorted, so the new page need not be the last one.
        FDocument.DesignPages()->SortPages();
        edit.Commit();
    }
    SelectPage(page);
}

void TDesignerCanvas::DeletePage() {
    TDesignPages& pages = *FDocument.DesignPages();
    TDesignPage* page = &ActivePage();
    if (page->MainPage()) return; // the main page holds the model
    // The index is taken before the delete, so the page now at that index, or the last page, is
    // shown next. For example, deleting index 3 of 4 pages leaves 3 pages and selects index 2.
    const int index = pages.IndexOf(page);
    {
        TDocumentEdit edit(FDocument, QStringLiteral("Delete page"));
        // A deleted default page leaves the model with a default page ID of 0.
        if (page->DefaultPage()) FDocument.Model()->FDefaultPageID = 0;
        // The main page is made active before the delete, so the active page never names the
        // deleted one.
        FDocument.SetActivePage(pages.MainPage());
        pages.Delete(page);
        edit.Commit();
    }
    SelectPage(pages.Item(std::min(index, pages.Count() - 1)));
    Invalidate();
}

void TDesignerCanvas::SelectPage(TDesignPage* APage) {
    if (!APage) return;
    TDesignPage& old = ActivePage();
    // Only a real switch stores the old page's view: its scroll position (the negated FPageRect
    // top-left) and its zoom. It also clears that page's selection.
    if (APage != &old) {
        TDesignerUpdate update(FDocument, false);
        old.ClearSelected();
        old.StoreViewInfo(-FPageRect.left(), -FPageRect.top(), FZoomIndex);
        FDocument.SetActivePage(APage);
    }
    if (FMode != TDesignMode::Browse) {
        FMode = TDesignMode::Browse;
        Q_EMIT modeChanged(FMode);
    }
    // Unless the page is set to zoom to fit, its stored zoom is restored, clamped to ZoomSteps,
    // along with its scroll position. FPageRect holds the negated position: a stored top-left of
    // (300, 120) gives FPageRect at (-300, -120), and NormalizePageRect then sets its size.
    RecalcPage();
    if (!APage->ZoomToFit) {
        FZoomIndex = std::clamp(APage->ZoomIndex(), 0, int(ZoomSteps.size()) - 1);
        FPageRect = QRect(-APage->TopLeft().x(), -APage->TopLeft().y(), 0, 0);
        NormalizePageRect();
        Q_EMIT zoomChanged(FZoomIndex);
    }
    Q_EMIT pageChanged();
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// Bookmarks

bool TDesignerCanvas::BookmarkValid(int Index) const {
    const TPageBookmark& mark = FDocument.DesignPages()->Bookmarks[Index];
    // A bookmark counts only while its page still exists.
    return mark.Valid && FDocument.DesignPages()->GetPage(mark.PageID);
}

void TDesignerCanvas::SaveBookmark(int Index) {
    TPageBookmark& mark = FDocument.DesignPages()->Bookmarks[Index];
    // Saving onto a set bookmark clears it instead of overwriting it. Only a second save stores
    // the new view.
    if (mark.Valid) {
        mark = TPageBookmark();
        return;
    }
    mark = TPageBookmark{ScrollPosition(), FZoomIndex, ActivePage().PageID(), true};
}

void TDesignerCanvas::ShowView(int ZoomIndex, QPoint TopLeft) {
    TDesignPage& page = ActivePage();
    // Clearing ZoomToFit makes SelectPage restore the view stored here. The same page is passed,
    // so SelectPage does not overwrite that view with the current one.
    page.ZoomToFit = false;
    page.StoreViewInfo(TopLeft.x(), TopLeft.y(), std::clamp(ZoomIndex, 0, int(ZoomSteps.size()) - 1));
    SelectPage(&page);
}

void TDesignerCanvas::RestoreBookmark(int Index) {
    TPageBookmark& mark = FDocument.DesignPages()->Bookmarks[Index];
    if (!mark.Valid) return;
    // A bookmark whose page no longer exists is marked invalid at once.
    TDesignPage* page = FDocument.DesignPages()->GetPage(mark.PageID);
    if (!page) {
        mark.Valid = false;
        return;
    }
    // On the active page the view is set directly. SelectPage would store the current view first
    // and so lose the bookmark's.
    if (page == &ActivePage()) {
        FZoomIndex = std::clamp(mark.ZoomIndex, 0, int(ZoomSteps.size()) - 1);
        FPageRect = QRect(-mark.TopLeft.x(), -mark.TopLeft.y(), 0, 0);
        NormalizePageRect();
        Q_EMIT zoomChanged(FZoomIndex);
        Q_EMIT scrollChanged();
        Invalidate();
        return;
    }
    // On another page the view is stored on that page and then shown by SelectPage, which clamps
    // the zoom.
    page->ZoomToFit = false;
    page->StoreViewInfo(mark.TopLeft.x(), mark.TopLeft.y(), mark.ZoomIndex);
    SelectPage(page);
}
