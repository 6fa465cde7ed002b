// The texts the console ran, newest last, at most ten: kept in the files "hist_0", "hist_1", ... of
// the history folder (first line the caption, the text after it). Each file is written beside its
// place and renamed over it, so a failure never loses the history that was there.
#pragma once

#include <QList>
#include <QString>

class TSqlHistory {
public:
    static constexpr int kMaxItems = 10;
    struct TItem {
        QString Caption; // when it ran
        QString Text;
    };

    // Adds an item at the end; beyond kMaxItems the oldest goes.
    void Add(const QString& Caption, const QString& Text);
    void Remove(int Index);
    const QList<TItem>& Items() const { return FItems; }

    // Reads hist_0, hist_1, ... until one is missing; unreadable files end the list.
    void Load(const QString& Folder);
    // Writes every item, then removes the files of positions no longer used. False when a file could
    // not be written (the files written before stay; nothing is removed then).
    bool Save(const QString& Folder) const;

private:
    QList<TItem> FItems;
};
