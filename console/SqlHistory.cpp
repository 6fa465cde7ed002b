/*
 * Keeps the console's run history in memory and mirrors it to one numbered file per item. Load and
 * Save both go through FileOf, so position i is the file "hist_i" of the folder.
 */
#include "SqlHistory.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
QString FileOf(const QString& Folder, int Position) {
    return Folder + QStringLiteral("/hist_%1").arg(Position);
}
} // namespace

void TSqlHistory::Add(const QString& Caption, const QString& Text) {
    FItems.append({Caption, Text});
    // Removing from the front keeps the newest kMaxItems: with ten items held, adding an eleventh
    // drops item 0.
    while (FItems.size() > kMaxItems)
        FItems.removeFirst();
}

void TSqlHistory::Remove(int Index) {
    if (Index >= 0 && Index < FItems.size()) FItems.removeAt(Index);
}

void TSqlHistory::Load(const QString& Folder) {
    FItems.clear();
    for (int i = 0; i < kMaxItems; ++i) {
        QFile file(FileOf(Folder, i));
        // Reading stops at the first file that cannot be opened, so any files after a gap are not
        // loaded.
        if (!file.open(QIODevice::ReadOnly)) break;
        const QString content = QString::fromUtf8(file.readAll());
        const qsizetype lineEnd = content.indexOf(u'\n');
        TItem item;
        item.Caption = (lineEnd < 0 ? content : content.left(lineEnd)).trimmed();
        // A file without a line break is all caption, with empty text.
        item.Text = lineEnd < 0 ? QString() : content.mid(lineEnd + 1);
        FItems.append(item);
    }
}

bool TSqlHistory::Save(const QString& Folder) const {
    if (!QDir().mkpath(Folder)) return false;
    for (int i = 0; i < FItems.size(); ++i) {
        QSaveFile file(FileOf(Folder, i));
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(FItems[i].Caption.toUtf8() + '\n' + FItems[i].Text.toUtf8());
        if (!file.commit()) return false;
    }
    // Files beyond the list are removed only after every write has succeeded.
    for (int i = int(FItems.size()); i < kMaxItems; ++i)
        QFile::remove(FileOf(Folder, i));
    return true;
}
