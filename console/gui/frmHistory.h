// The console's history panel: the last ten texts that ran, oldest first, each with the time it ran,
// a button that puts it back into the editor and one that removes it.
#pragma once

#include <QWidget>

class QVBoxLayout;
class TSqlHistory;

class TSCfrmHistory : public QWidget {
    Q_OBJECT
public:
    TSCfrmHistory(TSqlHistory& History, QWidget* Parent = nullptr);

    // Shows the history's items again (after a run added one).
    void Refresh();
    void Restore(int Index);
    void Remove(int Index);
    int ItemCount() const;

Q_SIGNALS:
    void restoreRequested(const QString& Text);

private:
    TSqlHistory& FHistory;
    QVBoxLayout* FItems;
};
