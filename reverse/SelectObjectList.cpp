// Object selection lists (see SelectObjectList.h).
#include "SelectObjectList.h"

#include <algorithm>

// Keeps one list's items as name and flag pairs: Init replaces them and stable-sorts them by
// object name, so equal names keep their input order. The select calls change flags for every item
// or only for the items the mask shows, and never reorder the items, so an index stays valid until
// the next Init.
void TSelectObjectList::Init(const QList<TObjectName>& Names, bool Selected) {
    FItems.clear();
    for (const TObjectName& name : Names)
        FItems.push_back({name, Selected});
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TItem& a, const TItem& b) { return a.Object < b.Object; });
}

void TSelectObjectList::SelectAll(bool State) {
    for (TItem& item : FItems)
        item.Selected = State;
}

void TSelectObjectList::SelectMask(bool State) {
    for (TItem& item : FItems)
        if (Shown(item)) item.Selected = State;
}

int TSelectObjectList::Count() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const TItem& i) { return i.Selected; }));
}

QList<TObjectName> TSelectObjectList::GetSelected() const {
    QList<TObjectName> names;
    for (const TItem& item : FItems)
        if (item.Selected) names << item.Object;
    return names;
}

// Appends to Dest without clearing it, so all five lists can add to one exclude list.
void TSelectObjectList::GetExcludeList(const QString& Prefix, QStringList& Dest) const {
    for (const TItem& item : FItems)
        if (!item.Selected) Dest << Prefix + u'=' + item.Name();
}
