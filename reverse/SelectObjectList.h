// The items of one object selection list (names, each with a selected flag) and the filter mask that
// decides which of them are shown, without a window: the reverse-engineering wizard shows five.
#pragma once

#include "database/CatalogObjects.h"
#include "foundation/NameMask.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TSelectObjectList {
public:
    struct TItem {
        TObjectName Object;
        bool Selected = false;
        QString Name() const { return Object.Qualified(); }
    };

    // Replaces the items (sorted by name), all selected or none.
    void Init(const QList<TObjectName>& Names, bool Selected);
    // Items whose name matches Mask followed by "*" are shown.
    void SetFilterMask(const QString& Mask) { FMask = Mask; }
    const QString& FilterMask() const { return FMask; }
    bool Shown(const TItem& Item) const { return MatchesMask(Item.Name(), FMask + u'*'); }
    void SelectAll(bool State);
    // The items shown.
    void SelectMask(bool State);
    void SetSelected(int Index, bool State) { FItems[size_t(Index)].Selected = State; }
    int Count() const;
    int ItemCount() const { return int(FItems.size()); }
    const TItem& Item(int Index) const { return FItems[size_t(Index)]; }
    // The selected objects in item order.
    QList<TObjectName> GetSelected() const;
    // Prefix + "=" + name for every item that is not selected.
    void GetExcludeList(const QString& Prefix, QStringList& Dest) const;

private:
    std::vector<TItem> FItems;
    QString FMask;
};
