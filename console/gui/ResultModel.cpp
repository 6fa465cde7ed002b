/*
 * Shows a result store as a table model that grows page by page and can be sorted by one column.
 * Rows arrive through queued signals from the store. RowsArrived inserts the columns once they are
 * known and shows the first page, and the view's fetchMore shows later pages. A sort builds a
 * permutation of store rows on a worker thread; when FOrder is not empty it maps view rows to
 * store rows, and it is swapped in under a model reset. Cell text is shortened to one line, and
 * FullText gives the whole value.
 */
#include "ResultModel.h"

#include "console/ResultStore.h"

#include <QColor>
#include <QFont>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <limits>

namespace {

bool IsNumber(const QVariant& Value) {
    switch (Value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Nulls first, numbers by value (also decimals the server sent as text), the rest as text.
bool Less(const QVariant& A, const QVariant& B) {
    // A null sorts before any non-null value and two nulls are equal, so nulls lead in ascending
    // order.
    if (A.isNull() || B.isNull()) return A.isNull() && !B.isNull();
    if (IsNumber(A) && IsNumber(B)) return A.toDouble() < B.toDouble();
    bool aNumber = false, bNumber = false;
    // Parsing the text catches numbers held as strings, such as high-precision decimals: "10.5"
    // then sorts after "9" instead of before it.
    const double a = A.toString().toDouble(&aNumber);
    const double b = B.toString().toDouble(&bNumber);
    if (aNumber && bNumber) return a < b;
    return A.toString() < B.toString();
}

} // namespace

TResultModel::TResultModel(std::shared_ptr<TResultStore> Store, QObject* Parent)
    : QAbstractTableModel(Parent), FStore(std::move(Store)) {
    FColumns = int(FStore->Columns().size());
    // Queued, so the model changes on its own thread whichever thread the store emits from.
    connect(FStore.get(), &TResultStore::rowsAvailable, this, &TResultModel::RowsArrived,
            Qt::QueuedConnection);
    connect(
        FStore.get(), &TResultStore::finished, this, [this](qint64 Count) { RowsArrived(Count); },
        Qt::QueuedConnection);
    connect(&FSortWatcher, &QFutureWatcher<std::vector<qint64>>::finished, this, [this] {
        // The new order is swapped in under a model reset, because any view row may now show a
        // different store row.
        beginResetModel();
        FOrder = FSortWatcher.result();
        FSorting = false;
        endResetModel();
        Q_EMIT sortFinished();
    });
    // Rows already in the store when the model is made are shown at once.
    RowsArrived(FStore->RowCount());
}

TResultModel::~TResultModel() {
    // The watcher is a member, so destruction waits for a running sort to finish.
    FSortWatcher.waitForFinished();
}

// The first page shows as soon as it is there; later rows wait until the user scrolls to them.
void TResultModel::RowsArrived(qint64) {
    // A model made before the columns were known starts with none; they are inserted once, on the
    // first call that finds them.
    if (FColumns == 0) {
        const int columns = int(FStore->Columns().size());
        if (columns > 0) {
            beginInsertColumns({}, 0, columns - 1);
            FColumns = columns;
            endInsertColumns();
        }
    }
    // Rows are added by themselves only until one page is shown; after that, new rows wait for
    // fetchMore.
    if (FShown < kPageRows) ShowRows(std::min<qint64>(Available(), kPageRows));
}

int TResultModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FShown;
}

int TResultModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : FColumns;
}

qint64 TResultModel::Available() const {
    // Capped at the int maximum, because Qt models count rows in int. While sorted, the order's
    // length is what counts.
    return std::min<qint64>(FOrder.empty() ? FStore->RowCount() : qint64(FOrder.size()),
                            std::numeric_limits<int>::max());
}

bool TResultModel::canFetchMore(const QModelIndex& Parent) const {
    return !Parent.isValid() && FShown < Available();
}

void TResultModel::fetchMore(const QModelIndex& Parent) {
    // Shows one more page per call, up to what is available.
    if (canFetchMore(Parent)) ShowRows(std::min<qint64>(Available(), qint64(FShown) + kPageRows));
}

void TResultModel::ShowRows(qint64 Rows) {
    // The count never shrinks here; an equal or smaller value is ignored.
    if (Rows <= FShown) return;
    beginInsertRows({}, FShown, int(Rows) - 1);
    FShown = int(Rows);
    endInsertRows();
}

qint64 TResultModel::StoreRow(int Row) const {
    // Without a sort order, view rows are store rows.
    return FOrder.empty() ? Row : FOrder[size_t(Row)];
}

QString TResultModel::ColumnName(int Column) const {
    return FStore->Columns().value(Column).Name;
}

QVariant TResultModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    // Any other role returns nothing without touching the store.
    if (Role != Qt::DisplayRole && Role != Qt::ForegroundRole && Role != Qt::FontRole &&
        Role != Qt::TextAlignmentRole && Role != Qt::ToolTipRole)
        return {};
    const QVariant value = FStore->Value(StoreRow(Index.row()), Index.column());
    switch (Role) {
    case Qt::DisplayRole: {
        if (value.isNull()) return QStringLiteral("NULL");
        // Bytes show only their size; the hex dump is left to FullText.
        if (value.metaType().id() == QMetaType::QByteArray)
            return QStringLiteral("(binary, %1 bytes)").arg(value.toByteArray().size());
        const QString text = SqlValueText(value);
        // Cut to kShortText characters plus "...", with line breaks and tabs turned into blanks,
        // so each cell stays on one line.
        QString shown = text.size() > kShortText ? text.left(kShortText) + QStringLiteral("...") : text;
        shown.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
        return shown;
    }
    case Qt::ForegroundRole:
        return value.isNull() ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::FontRole:
        if (value.isNull()) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Only native numeric types align right; decimals held as text stay left.
        return IsNumber(value) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::ToolTipRole: {
        const QString text = SqlValueText(value);
        // The tip appears exactly when the cell text was cut.
        return text.size() > kShortText ? QStringLiteral("Enter or double click shows the whole value")
                                        : QVariant();
    }
    default:
        return {};
    }
}

QVariant TResultModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole) return QAbstractTableModel::headerData(Section, Orientation, Role);
    // Row headers count from 1.
    if (Orientation == Qt::Vertical) return Section + 1;
    QString title = ColumnName(Section);
    if (Section == FSortColumn)
        title += FSortOrder == Qt::AscendingOrder ? QStringLiteral(" [ASC]") : QStringLiteral(" [DESC]");
    return title;
}

QString TResultModel::FullText(const QModelIndex& Index) const {
    if (!Index.isValid()) return {};
    const QVariant value = FStore->Value(StoreRow(Index.row()), Index.column());
    if (value.metaType().id() == QMetaType::QByteArray) {
        // Sixteen bytes a line: offset, hexadecimal digits, printable characters.
        const QByteArray bytes = value.toByteArray();
        QString dump;
        // Example: 20 bytes give two lines, at offsets 00000000 and 00000010, the second with 4
        // bytes. The hex column is padded to 47, the width of 16 bytes written as "xx" with a
        // blank between them.
        for (qsizetype i = 0; i < bytes.size(); i += 16) {
            const QByteArray line = bytes.mid(i, 16);
            QString printable;
            // Bytes outside 0x20 to 0x7e show as '.', whether char is signed or not.
            for (const char c : line)
                printable += c >= 0x20 && c < 0x7f ? QChar(c) : QChar(u'.');
            dump += QStringLiteral("%1  %2  %3\n")
                        .arg(i, 8, 16, QChar(u'0'))
                        .arg(QString::fromLatin1(line.toHex(' ')), -47)
                        .arg(printable);
        }
        return dump;
    }
    return value.isNull() ? QString() : SqlValueText(value);
}

void TResultModel::CycleSort(int Column) {
    // Ignored while Sorting() is true, so only one sort worker runs at a time.
    if (Column < 0 || Column >= FColumns || Sorting()) return;
    // Clicks cycle a column through ascending, descending and unsorted; a different column starts
    // at ascending.
    if (Column != FSortColumn) {
        StartSort(Column, Qt::AscendingOrder);
    } else if (FSortOrder == Qt::AscendingOrder) {
        StartSort(Column, Qt::DescendingOrder);
    } else {
        beginResetModel();
        FSortColumn = -1;
        FOrder.clear();
        // The page count is kept, capped at the store's row count.
        FShown = int(std::min<qint64>(FShown, FStore->RowCount()));
        endResetModel();
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, FColumns - 1);
        Q_EMIT sortFinished();
    }
}

// Only the sorted column's values are read, block by block, on a worker thread.
void TResultModel::StartSort(int Column, Qt::SortOrder Order) {
    // Only a finished store is sorted; before that the click does nothing, so the order cannot
    // miss rows that come later.
    if (!FStore->Finished()) return;
    FSortColumn = Column;
    FSortOrder = Order;
    FSorting = true;
    // The header shows the new marker at once, before the worker finishes.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, FColumns - 1);
    // The worker holds its own shared pointer to the store, which keeps the store alive while it
    // runs.
    const std::shared_ptr<TResultStore> store = FStore;
    FSortWatcher.setFuture(QtConcurrent::run([store, Column, Order] {
        const qint64 rows = store->RowCount();
        std::vector<QVariant> keys;
        keys.reserve(size_t(rows));
        for (qint64 r = 0; r < rows; ++r)
            keys.push_back(store->Value(r, Column));
        std::vector<qint64> order(static_cast<size_t>(rows));
        for (qint64 r = 0; r < rows; ++r)
            order[size_t(r)] = r;
        // stable_sort keeps rows with equal keys in their store order. Descending swaps the
        // arguments rather than negating the result, so nulls come last.
        std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
            return Order == Qt::AscendingOrder ? Less(keys[size_t(a)], keys[size_t(b)])
                                               : Less(keys[size_t(b)], keys[size_t(a)]);
        });
        return order;
    }));
}
