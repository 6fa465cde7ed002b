/*
 * Keeps a result set as compact tagged bytes grouped into blocks, written on one thread and read
 * by row index from any other. The writer calls Start, then Row or AddRow for each row, then
 * Finish. Rows gather in FPending until Publish moves them under FLock into FBlocks, recording
 * each block's first row in FFirstRows. Once the encoded bytes in memory pass the budget,
 * SpillLocked moves the blocks to a temporary file, and every later block follows straight away.
 * Reads find the block by binary search, then decode it through a small most-recently-used cache.
 */
#include "ResultStore.h"

#include "foundation/Errors.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// Each value starts with one tag byte. Null and booleans are the tag alone, ints and doubles add 8
// bytes, and text and bytes add a 4-byte length and then the bytes. Numbers are copied in the
// machine's own byte order, and TReader reads them back the same way.
enum TTag : char { tagNull, tagFalse, tagTrue, tagInt, tagDouble, tagText, tagBytes };
// At most 32 decoded blocks are cached, which is 32 × 256 = 8192 rows.
constexpr size_t kCachedBlocks = 32;
constexpr qint64 kSignalMs = 100;

// Milliseconds from one monotonic clock shared by all stores, started on first use. It is used
// only to space out the rowsAvailable signals.
qint64 Now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

void PutInt(QByteArray& Out, qint64 Value) {
    Out.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

// For example, the text "abc" becomes the tag, a 4-byte size of 3, then the three bytes: 8 bytes
// in all.
void PutSized(QByteArray& Out, TTag Tag, const QByteArray& Bytes) {
    Out.append(Tag);
    const quint32 size = quint32(Bytes.size());
    Out.append(reinterpret_cast<const char*>(&size), sizeof size);
    Out.append(Bytes);
}

// Null is tested before the type, so a null int is stored as tagNull and reads back as an invalid
// QVariant. Small integer types come back as qint64 and floats as double. Any type not listed,
// including unsigned 64-bit numbers, is stored as its SqlValueText text and comes back as a
// QString.
void Encode(QByteArray& Out, const QVariant& Value) {
    if (Value.isNull()) {
        Out.append(tagNull);
        return;
    }
    switch (Value.metaType().id()) {
    case QMetaType::Bool:
        Out.append(Value.toBool() ? tagTrue : tagFalse);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        Out.append(tagInt);
        PutInt(Out, Value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        Out.append(tagDouble);
        const double d = Value.toDouble();
        Out.append(reinterpret_cast<const char*>(&d), sizeof d);
        return;
    }
    case QMetaType::QByteArray:
        PutSized(Out, tagBytes, Value.toByteArray());
        return;
    default:
        PutSized(Out, tagText, SqlValueText(Value).toUtf8());
    }
}

// Reads values back in the order they were written. Every read first checks the bytes left, so
// cut-off data or an unknown tag raises EntivaError instead of running past the end.
class TReader {
public:
    explicit TReader(const QByteArray& Data) : FData(Data.constData()), FEnd(FData + Data.size()) {}
    bool AtEnd() const { return FData >= FEnd; }
    QVariant Next() {
        Need(1);
        const char tag = *FData++;
        switch (tag) {
        case tagNull:
            return QVariant();
        case tagFalse:
            return false;
        case tagTrue:
            return true;
        case tagInt: {
            qint64 v = 0;
            Take(&v, sizeof v);
            return v;
        }
        case tagDouble: {
            double d = 0;
            Take(&d, sizeof d);
            return d;
        }
        case tagText:
        case tagBytes: {
            quint32 size = 0;
            Take(&size, sizeof size);
            Need(size);
            const char* start = FData;
            FData += size;
            if (tag == tagText) return QString::fromUtf8(start, qsizetype(size));
            return QByteArray(start, qsizetype(size));
        }
        default:
            throw EntivaError(QStringLiteral("The stored result rows are damaged"));
        }
    }

private:
    void Need(size_t Size) const {
        if (size_t(FEnd - FData) < Size)
            throw EntivaError(QStringLiteral("The stored result rows are damaged"));
    }
    void Take(void* To, size_t Size) {
        Need(Size);
        std::memcpy(To, FData, Size);
        FData += Size;
    }
    const char* FData;
    const char* FEnd;
};

} // namespace

TResultStore::TResultStore(qint64 MemoryBudget, QObject* Parent) : QObject(Parent), FBudget(MemoryBudget) {}

TResultStore::~TResultStore() = default;

void TResultStore::Start(const QSqlRecord& Columns) {
    QList<TResultColumn> columns;
    for (int i = 0; i < Columns.count(); ++i)
        columns.append({Columns.fieldName(i), Columns.field(i).metaType()});
    Start(columns);
}

void TResultStore::Start(const QList<TResultColumn>& Columns) {
    const std::lock_guard lock(FLock);
    FColumns = Columns;
}

// Encodes every column of the current row into FPending. A block is published after 256 rows, or
// earlier once 100 ms have passed since the last signal, so a slow query still shows its first
// rows quickly.
void TResultStore::Row(const QSqlQuery& Query) {
    const int columns = int(FColumns.size());
    for (int i = 0; i < columns; ++i)
        Encode(FPending, Query.value(i));
    if (++FPendingRows >= kBlockRows || Now() - FLastSignal >= kSignalMs) Publish(false);
}

void TResultStore::AddRow(const QVariantList& Values) {
    for (int i = 0; i < FColumns.size(); ++i)
        Encode(FPending, Values.value(i));
    if (++FPendingRows >= kBlockRows || Now() - FLastSignal >= kSignalMs) Publish(false);
}

// The store is finished also when its last rows cannot be kept: the reader must not wait for more.
void TResultStore::Finish(qint64, bool Complete) {
    // A failed publish, such as a spill that cannot write, is held back. The store is first marked
    // finished, with Complete false, and the signal is sent so the reader stops waiting; then the
    // error is rethrown.
    std::exception_ptr failure;
    try {
        Publish(true);
    } catch (...) {
        failure = std::current_exception();
    }
    qint64 rows = 0;
    bool complete = false;
    {
        const std::lock_guard lock(FLock);
        FFinished = true;
        FComplete = complete = Complete && !failure;
        rows = FRows;
    }
    Q_EMIT finished(rows, complete);
    if (failure) std::rethrow_exception(failure);
}

// Closes the pending rows into a new block. After blocks of 256 and 100 rows, FFirstRows is {0,
// 256} and FRows is 356. Once a file exists each new block goes to it at once; before that, only
// when memory passes the budget.
void TResultStore::Publish(bool Force) {
    qint64 rows = 0;
    if (FPendingRows > 0) {
        const std::lock_guard lock(FLock);
        TBlock block;
        block.Rows = FPendingRows;
        block.Size = FPending.size();
        block.Data = std::move(FPending);
        FMemory += block.Size;
        FBlocks.push_back(std::move(block));
        FFirstRows.push_back(FRows);
        FRows += FPendingRows;
        if (FFile || FMemory > FBudget) SpillLocked();
        rows = FRows;
    } else {
        const std::lock_guard lock(FLock);
        rows = FRows;
    }
    FPending = QByteArray();
    FPendingRows = 0;
    const qint64 now = Now();
    // Finish forces the signal, so the final count is always announced even within 100 ms of the
    // last one.
    if (Force || now - FLastSignal >= kSignalMs) {
        FLastSignal = now;
        Q_EMIT rowsAvailable(rows);
    }
}

// Moves every block still in memory to the end of the temporary file.
void TResultStore::SpillLocked() {
    if (!FFile) {
        // Created on the first spill in the system temp folder. QTemporaryFile deletes the file
        // when the store is destroyed.
        FFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/entiva-result-XXXXXX"));
        if (!FFile->open())
            throw EntivaError(QStringLiteral("Unable to keep the result rows: %1").arg(FFile->errorString()));
    }
    // Blocks already in the file (Offset ≥ 0) are skipped. Each in-memory block is appended at the
    // current end, its bytes are freed, and FMemory drops by its size.
    for (TBlock& block : FBlocks) {
        if (block.Offset >= 0) continue;
        const qint64 offset = FFile->size();
        FFile->seek(offset);
        if (FFile->write(block.Data) != block.Data.size() || !FFile->flush())
            throw EntivaError(QStringLiteral("Unable to keep the result rows: %1").arg(FFile->errorString()));
        block.Offset = offset;
        block.Data = QByteArray();
        FMemory -= block.Size;
    }
}

QList<TResultColumn> TResultStore::Columns() const {
    const std::lock_guard lock(FLock);
    return FColumns;
}

qint64 TResultStore::RowCount() const {
    const std::lock_guard lock(FLock);
    return FRows;
}

bool TResultStore::Finished() const {
    const std::lock_guard lock(FLock);
    return FFinished;
}

bool TResultStore::Complete() const {
    const std::lock_guard lock(FLock);
    return FFinished && FComplete;
}

bool TResultStore::Spilled() const {
    const std::lock_guard lock(FLock);
    return FFile != nullptr;
}

// Called with FLock already held by Row(). On a cache hit the entry moves to the front and its
// rows are returned without decoding.
std::shared_ptr<const std::vector<QVariantList>> TResultStore::Decode(qint64 BlockIndex) const {
    for (auto it = FCache.begin(); it != FCache.end(); ++it)
        if (it->first == BlockIndex) {
            FCache.splice(FCache.begin(), FCache, it);
            return FCache.front().second;
        }
    const TBlock& block = FBlocks[size_t(BlockIndex)];
    // The QByteArray copy only shares the block's bytes and does not duplicate them.
    QByteArray data = block.Data;
    if (block.Offset >= 0) {
        // A separate read-only handle on the temporary file's name is opened the first time a
        // spilled block is read.
        if (!FReader) {
            FReader = std::make_unique<QFile>(FFile->fileName());
            if (!FReader->open(QIODevice::ReadOnly))
                throw EntivaError(
                    QStringLiteral("Unable to read the result rows: %1").arg(FReader->errorString()));
        }
        FReader->seek(block.Offset);
        data = FReader->read(block.Size);
        if (data.size() != block.Size)
            throw EntivaError(
                QStringLiteral("Unable to read the result rows: %1").arg(FReader->errorString()));
    }
    auto rows = std::make_shared<std::vector<QVariantList>>();
    rows->reserve(size_t(block.Rows));
    TReader reader(data);
    const int columns = int(FColumns.size());
    for (int r = 0; r < block.Rows; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(reader.Next());
        rows->push_back(std::move(row));
    }
    // The new block goes to the front, and the least recently used one beyond 32 is dropped.
    // Anyone still holding its shared_ptr keeps those rows alive.
    FCache.emplace_front(BlockIndex, rows);
    if (FCache.size() > kCachedBlocks) FCache.pop_back();
    return rows;
}

// Maps a row index to its block. With FFirstRows {0, 256, 512} and Index 300, upper_bound points
// at 512 (position 2), so the block is 1 and the row within it is 300 − 256 = 44. An index outside
// 0..FRows−1 gives an empty list.
QVariantList TResultStore::Row(qint64 Index) const {
    const std::lock_guard lock(FLock);
    if (Index < 0 || Index >= FRows) return {};
    const auto next = std::upper_bound(FFirstRows.begin(), FFirstRows.end(), Index);
    const qint64 block = qint64(next - FFirstRows.begin()) - 1;
    return (*Decode(block))[size_t(Index - FFirstRows[size_t(block)])];
}

// A row or column out of range gives an invalid QVariant.
QVariant TResultStore::Value(qint64 Row, int Column) const {
    return this->Row(Row).value(Column);
}
