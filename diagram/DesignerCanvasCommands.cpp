// The canvas: the page commands the main window offers (order, delete, align, resize, layout, related
// tables, pages, bookmarks, focus). Each change of the document is one edit with its undo caption.
#include "DbConnector.h"
#include "DbDesigner.h"
#include "DesignPage.h"
#include "DesignerCanvas.h"
#include "DocumentEdit.h"
#include "StyleSchemas.h"
#include "model/Model.h"

#include <algorithm>
#include <unordered_set>

using namespace ERGeometry;

namespace {

bool IsModelBox(const TDesignObject* AObject) {
    const TDesignObjectType type = AObject->ObjectType();
    return type == TDesignObjectType::dotTable || type == TDesignObjectType::dotView ||
           type == TDesignObjectType::dotRoutineGroup;
}

} // namespace

void TDesignerCanvas::PageContentsChanged() {
    // Inside an edit the commit measures the page, and the views hear of it then.
    if (!FDocument.EditOpen()) RecalcPage();
    if (FMode != TDesignMode::Browse) {
        FMode = TDesignMode::Browse;
        Q_EMIT modeChanged(FMode);
    }
    Invalidate();
}

bool TDesignerCanvas::CanDelete() const {
    return ActivePage().SelCount() > 0;
}

bool TDesignerCanvas::CanAddModelObjects() const {
    return !ActivePage().MainPage();
}

bool TDesignerCanvas::CanAddRelatedTables() const {
    return !ActivePage().MainPage() && ActivePage().ObjectTypeSelected(TDesignObjectType::dotTable);
}

void TDesignerCanvas::SelectToFront() {
    if (ActivePage().SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Bring to front"));
    ActivePage().SelectToFront();
    edit.Commit();
}

void TDesignerCanvas::SelectToBack() {
    if (ActivePage().SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Send to back"));
    ActivePage().SelectToBack();
    edit.Commit();
}

void TDesignerCanvas::SelectDelete(bool RemoveAll) {
    TDesignPage& page = ActivePage();
    if (page.SelCount() == 0) return;
    {
        TDocumentEdit edit(FDocument, QStringLiteral("Delete"));
        page.SelectDelete(RemoveAll);
        FDocument.DesignPages()->UpdateAll();
        edit.Commit();
    }
    FConnect1 = TPick();
    SetSelection(nullptr, false, false);
    PageContentsChanged();
}

void TDesignerCanvas::SelectResetLabels() {
    if (!ActivePage().ObjectTypeSelected(TDesignObjectType::dotRelationship)) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Reset labels"), TEditScope::ActivePage);
    ActivePage().SelectResetLabels();
    edit.Commit();
}

void TDesignerCanvas::SelectStraightenBeziers() {
    if (!ActivePage().ObjectTypeSelected(TDesignObjectType::dotBezier)) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Straighten bezier"), TEditScope::ActivePage);
    ActivePage().SelectStraightenBezier();
    edit.Commit();
}

void TDesignerCanvas::SelectApplyStyle() {
    TDesignPage& page = ActivePage();
    if (page.SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Change style"), TEditScope::ActivePage);
    for (TDesignObject* object : page.Selected())
        if (FStyles)
            FStyles->ApplyFormatXML(*object);
        else
            object->SetDefaultStyle();
    edit.Commit();
}

void TDesignerCanvas::SelectSaveStyle() {
    if (FStyles) FStyles->SaveFormats(ActivePage().Selected());
}

void TDesignerCanvas::AlignObjects(TAlignInfo AlignInfo) {
    if (ActivePage().SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Align"), TEditScope::ActivePage);
    ActivePage().AlignObjects(AlignInfo);
    edit.Commit();
}

void TDesignerCanvas::ResizeObjects(TResizeInfo ResizeInfo) {
    TDesignPage& page = ActivePage();
    if (page.SelCount() == 0) return;
    TDocumentEdit edit(FDocument, QStringLiteral("Resize"), TEditScope::ActivePage);
    page.ResizeObjects(ResizeInfo);
    // A size of 0 asks the box for its optimal size.
    for (TDesignObject* object : page.Selected())
        object->CalcBounds(FMeasurer);
    for (TDesignObject* object : page.Selected())
        object->DoResize();
    edit.Commit();
}

void TDesignerCanvas::AutoLayout() {
    TDesignPage& page = ActivePage();
    std::vector<TDesignObject*> objects = page.ObjectList().GetObjectType(dotsModelObjects);
    TDocumentEdit edit(FDocument, QStringLiteral("Auto layout"));
    PositionObjects(page, objects, QRect(0, 0, 0, 0));
    edit.Commit();
}

// Unrelated tables, views and routine groups go first; then the boxes fill columns (or rows) beside
// (or below) R; relationships are routed anew behind them.
void TDesignerCanvas::PositionObjects(TDesignPage& SourcePage, const std::vector<TDesignObject*>& List,
                                      const QRect& R) {
    std::vector<TDesignObject*> list;
    for (TDesignObject* object : List)
        if (SourcePage.LocateObject(object) == object) list.push_back(object);
    const auto moveToFront = [&](auto&& Pred) {
        for (size_t i = 0; i < list.size(); ++i)
            if (Pred(list[i])) {
                TDesignObject* object = list[i];
                list.erase(list.begin() + std::ptrdiff_t(i));
                list.insert(list.begin(), object);
            }
    };
    // The boxes with lines, from one pass over the model's relationships (asking each box scans them all).
    std::unordered_set<std::int64_t> related;
    for (const TDesignObject* relation : FDocument.DesignPages()->MainPage()->ObjectList().GetObjectType(
             TypeBit(TDesignObjectType::dotRelationship))) {
        related.insert(relation->SourceObjectID());
        related.insert(relation->TargetObjectID());
    }
    moveToFront([&related](TDesignObject* o) {
        return o->ObjectType() == TDesignObjectType::dotTable && dynamic_cast<TBoxObject*>(o) &&
               (o->ObjectID() == -1 || !related.contains(o->ObjectID()));
    });
    moveToFront([](TDesignObject* o) { return o->ObjectType() == TDesignObjectType::dotView; });
    moveToFront([](TDesignObject* o) { return o->ObjectType() == TDesignObjectType::dotRoutineGroup; });

    const int offset = FSettings.AutoLayoutOffset;
    const TDesignPage& page = SourcePage;
    const auto place = [](TDesignObject* o, int X, int Y) {
        const QRect b = o->BoundsRect();
        o->MoveOffset(X - b.left(), Y - b.top());
    };
    if (FSettings.AutoLayout != 0) {
        int x = Right(R) + offset, y = 20, w = 0;
        for (TDesignObject* o : list) {
            if (!IsModelBox(o)) continue;
            o->CalcBounds(FMeasurer);
            const QRect b = o->BoundsRect();
            if (y + b.height() > page.PageHeight()) {
                x += w + offset;
                y = 20;
                w = 0;
            }
            place(o, x, y);
            y += b.height() + offset;
            w = std::max(w, b.width());
        }
    } else {
        int y = Bottom(R) + offset, x = 20, h = 0;
        for (TDesignObject* o : list) {
            if (!IsModelBox(o)) continue;
            o->CalcBounds(FMeasurer);
            const QRect b = o->BoundsRect();
            if (x + b.width() > page.PageWidth()) {
                x = 20;
                y += h + offset;
                h = 0;
            }
            place(o, x, y);
            x += b.width() + offset;
            h = std::max(h, b.height());
        }
    }
    // Routed first, moved behind the boxes after: a move renumbers the list, and routing looks boxes up
    // by identifier, which a renumbered list answers only after a new index.
    TDesignObjectList& objects = SourcePage.ObjectList();
    std::vector<TDbConnector*> connectors;
    for (TDesignObject* o : list)
        if (auto* connector = dynamic_cast<TDbConnector*>(o)) {
            connector->GenerateLines();
            connector->ResetLabels();
            connectors.push_back(connector);
        }
    for (TDbConnector* connector : connectors)
        objects.SendToBack(connector);
    PageContentsChanged();
}

void TDesignerCanvas::AddRelatedObjects(const std::vector<TDesignObject*>& Tables, const QString& UndoCaption,
                                        bool RelationshipsOnly) {
    TDesignPage& page = ActivePage();
    std::vector<TDesignObject*> collection;
    const auto add = [&](TDesignObject* AObject) {
        if (AObject && std::find(collection.begin(), collection.end(), AObject) == collection.end())
            collection.push_back(AObject);
    };
    for (TDesignObject* table : Tables) {
        auto* box = dynamic_cast<TBoxObject*>(table);
        if (!box) continue;
        for (TDesignObject* relation : box->GetRelations(TGetRelationshipType::grALL)) {
            add(relation);
            if (RelationshipsOnly) continue;
            const auto* connector = static_cast<const TDbConnector*>(relation);
            const std::int64_t other = connector->SourceObjectID() == box->ObjectID()
                                           ? connector->TargetObjectID()
                                           : connector->SourceObjectID();
            add(FDocument.DesignPages()->MainPage()->ObjectList().GetObjectID(other));
        }
    }
    TDocumentEdit edit(FDocument, UndoCaption);
    const int before = page.ObjectList().Count();
    int added = 0;
    const QRect origin = page.CopyFromList(collection, added);
    if (added == 0) {
        edit.Discard();
        return;
    }
    PlaceCopies(page, before, origin);
    edit.Commit();
    PageContentsChanged();
}

void TDesignerCanvas::PlaceCopies(TDesignPage& Page, int Before, const QRect& Origin) {
    if (!FSettings.AutoLayoutOnPageCompletion) return;
    std::vector<TDesignObject*> copies;
    for (int i = Before; i < Page.ObjectList().Count(); ++i)
        copies.push_back(Page.ObjectList().Item(i));
    PositionObjects(Page, copies, Origin);
}

void TDesignerCanvas::AddRelatedTables() {
    AddRelatedObjects(ActivePage().ObjectList().GetObjectType(dotsTables),
                      QStringLiteral("Add related tables"), false);
}

void TDesignerCanvas::AddRelationships() {
    AddRelatedObjects(ActivePage().ObjectList().GetObjectType(dotsTables),
                      QStringLiteral("Add missing relationships"), true);
}

void TDesignerCanvas::GroupBoxAutoSelect() {
    const TDesignObject* current = Current();
    if (!current) return;
    const QRect bounds = current->BoundsRect();
    TDesignObjectList& objects = ActivePage().ObjectList();
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.Item(i)->Level() == 1 && objects.Item(i)->Intersect(bounds))
            SetSelection(objects.Item(i), true, false);
    // The group box stays the current object.
    SetSelection(const_cast<TDesignObject*>(current), true, true);
}

void TDesignerCanvas::FocusObject(const TDesignObject* AObject) {
    if (!AObject) return;
    SetSelection(nullptr, false, false);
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
    if (!view.contains(bounds))
        MoveToOrigin(bounds.left() + bounds.width() / 2, bounds.top() + bounds.height() / 2);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------
// Pages

void TDesignerCanvas::NewPage() {
    TDesignPage* page = nullptr;
    {
        TDocumentEdit edit(FDocument, QStringLiteral("Create page"));
        page = FDocument.DesignPages()->CreatePage();
        FDocument.DesignPages()->SortPages();
        edit.Commit();
    }
    SelectPage(page);
}

void TDesignerCanvas::DeletePage() {
    TDesignPages& pages = *FDocument.DesignPages();
    TDesignPage* page = &ActivePage();
    if (page->MainPage()) return; // the main page holds the model
    const int index = pages.IndexOf(page);
    {
        TDocumentEdit edit(FDocument, QStringLiteral("Delete page"));
        if (page->DefaultPage()) FDocument.Model()->FDefaultPageID = 0;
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
    return mark.Valid && FDocument.DesignPages()->GetPage(mark.PageID);
}

void TDesignerCanvas::SaveBookmark(int Index) {
    TPageBookmark& mark = FDocument.DesignPages()->Bookmarks[Index];
    if (mark.Valid) {
        mark = TPageBookmark();
        return;
    }
    mark = TPageBookmark{ScrollPosition(), FZoomIndex, ActivePage().PageID(), true};
}

void TDesignerCanvas::ShowView(int ZoomIndex, QPoint TopLeft) {
    TDesignPage& page = ActivePage();
    page.ZoomToFit = false;
    page.StoreViewInfo(TopLeft.x(), TopLeft.y(), std::clamp(ZoomIndex, 0, int(ZoomSteps.size()) - 1));
    SelectPage(&page);
}

void TDesignerCanvas::RestoreBookmark(int Index) {
    TPageBookmark& mark = FDocument.DesignPages()->Bookmarks[Index];
    if (!mark.Valid) return;
    TDesignPage* page = FDocument.DesignPages()->GetPage(mark.PageID);
    if (!page) {
        mark.Valid = false;
        return;
    }
    if (page == &ActivePage()) {
        FZoomIndex = std::clamp(mark.ZoomIndex, 0, int(ZoomSteps.size()) - 1);
        FPageRect = QRect(-mark.TopLeft.x(), -mark.TopLeft.y(), 0, 0);
        NormalizePageRect();
        Q_EMIT zoomChanged(FZoomIndex);
        Q_EMIT scrollChanged();
        Invalidate();
        return;
    }
    page->ZoomToFit = false;
    page->StoreViewInfo(mark.TopLeft.x(), mark.TopLeft.y(), mark.ZoomIndex);
    SelectPage(page);
}
