// The rows of one result set as the console keeps them: written by the run on the session's thread as
// they arrive, read by the window's grid on its own thread. Rows are kept in blocks; once the blocks
// pass a memory budget they go to a temporary file, and the reader decodes the few blocks it shows,
// so a result of millions of rows is never in memory at once.
#pragma once

#include "SqlExecute.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class QFile;
class QTemporaryFile;

struct TResultColumn {
    QString Name;
    QMetaType Type;
};

class TResultStore : public QObject, public TResultSink {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 256;

    // MemoryBudget: bytes of encoded rows kept in memory before the blocks go to the file.
    explicit TResultStore(qint64 MemoryBudget = qint64(8) << 20, QObject* Parent = nullptr);
    ~TResultStore() override;

    // TResultSink, on the session's thread.
    void Start(const QSqlRecord& Columns) override;
    void Row(const QSqlQuery& Query) override;
    void Finish(qint64 Rows, bool Complete) override;
    // The same for rows made by hand (tests, other sources).
    void Start(const QList<TResultColumn>& Columns);
    void AddRow(const QVariantList& Values);

    // Reading, from any thread.
    QList<TResultColumn> Columns() const;
    qint64 RowCount() const; // rows that can be read now
    bool Finished() const;   // no more rows will come
    bool Complete() const;   // every row of the result is here (not stopped early)
    QVariantList Row(qint64 Index) const;
    QVariant Value(qint64 Row, int Column) const;
    bool Spilled() const; // some blocks live in the temporary file
    // Reading and writing raise EntivaError when the temporary file cannot be used.

Q_SIGNALS:
    // Emitted on the writing thread when more rows can be read (at most every 100 ms, and at the end).
    void rowsAvailable(qint64 Count);
    void finished(qint64 Count, bool Complete);

private:
    struct TBlock {
        qint64 Offset = -1; // in the file, or -1 while in memory
        QByteArray Data;    // the encoded rows while in memory
        qint64 Size = 0;
        int Rows = 0;
    };
    void Publish(bool Force);
    void SpillLocked();
    std::shared_ptr<const std::vector<QVariantList>> Decode(qint64 BlockIndex) const;

    const qint64 FBudget;
    mutable std::mutex FLock;
    QList<TResultColumn> FColumns;
    std::vector<TBlock> FBlocks;    // published blocks
    std::vector<qint64> FFirstRows; // the first row of each block
    qint64 FRows = 0;               // published rows
    qint64 FMemory = 0;             // bytes of published blocks in memory
    bool FFinished = false;
    bool FComplete = false;
    std::unique_ptr<QTemporaryFile> FFile;
    mutable std::unique_ptr<QFile> FReader;
    // The block being written (writer's thread only).
    QByteArray FPending;
    int FPendingRows = 0;
    qint64 FLastSignal = 0;
    // Decoded blocks, most recently used first.
    mutable std::list<std::pair<qint64, std::shared_ptr<const std::vector<QVariantList>>>> FCache;
};
