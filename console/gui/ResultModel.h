// The grid's model over one result set's rows: it shows the rows that have arrived, a page at a time
// as the user scrolls (fetchMore), and sorts by a column through a row order built off the window's
// thread. Long texts show their first 100 characters, bytes their size; the full value comes from
// FullText (the preview). The store is shared with the run that fills it.
#pragma once

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <memory>
#include <vector>

class TResultStore;

class TResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageRows = 1000;
    static constexpr int kShortText = 100;

    explicit TResultModel(std::shared_ptr<TResultStore> Store, QObject* Parent = nullptr);
    ~TResultModel() override;

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    bool canFetchMore(const QModelIndex& Parent) const override;
    void fetchMore(const QModelIndex& Parent) override;

    TResultStore& Store() const { return *FStore; }
    QString ColumnName(int Column) const;
    // The whole value of a cell as text (bytes as hexadecimal digits).
    QString FullText(const QModelIndex& Index) const;

    // Clicking a column title: ascending, descending, then the order of the server. Sorting waits for
    // the last row; while it works, Sorting() is true.
    void CycleSort(int Column);
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }
    bool Sorting() const { return FSorting; }

Q_SIGNALS:
    void sortFinished();

private:
    void RowsArrived(qint64 Count);
    void StartSort(int Column, Qt::SortOrder Order);
    qint64 StoreRow(int Row) const;
    qint64 Available() const; // rows that can be shown
    void ShowRows(qint64 Rows);

    std::shared_ptr<TResultStore> FStore;
    int FShown = 0;
    int FColumns = 0;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    bool FSorting = false;      // until the new order is in place
    std::vector<qint64> FOrder; // the store row of each shown row while sorted
    QFutureWatcher<std::vector<qint64>> FSortWatcher;
};
