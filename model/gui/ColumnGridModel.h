// The column grid of the table editor as a Qt model over the editing session: each edit of a cell is
// one session operation (a rename reaches keys, code and scripts at once; the flags follow their
// rules). The table editor owns it; it refers to the session, which the editor owns too.
#pragma once

#include <QAbstractTableModel>

class TTableEditSession;

class TColumnGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TGridColumn {
        gcName,
        gcDataType,
        gcPrimaryKey,
        gcRequired,
        gcAutoIncrement,
        gcDescription,
        gcCount
    };

    explicit TColumnGridModel(TTableEditSession& ASession, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    // Dragging a row moves its column: the drag carries the row, the drop moves it there.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& Indexes) const override;
    bool dropMimeData(const QMimeData* Data, Qt::DropAction Action, int Row, int Column,
                      const QModelIndex& Parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

    // The rows changed as a whole (a row added, removed or moved by the session).
    void Reload();

Q_SIGNALS:
    // A cell was edited: the editor refreshes what depends on the columns.
    void columnsEdited(int Row);
    // A dragged row was dropped at To.
    void columnMoved(int To);

private:
    TTableEditSession& FSession;
};
