// One reverse-engineering run without a window: the database schemas, the five object selection lists,
// the options, the run that reads the chosen objects and stages what would change, and Accept, which
// brings the staged objects into the model as one undo step. Until Accept the model is untouched, so
// ending the session any other way leaves it as it was. Each read is a catalog job (CatalogJob.h) on
// the connection's worker thread: it takes what it needs by value and makes its own reader, which it
// hands back with what it read; everything else runs on the caller's thread. The session keeps the
// last read; the document and the connection are the caller's.
#pragma once

#include "SelectObjectList.h"

#include "database/CatalogJob.h"
#include "foundation/UnitConfig.h"

#include <QFuture>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TDbDesigner;
class TDesignerCanvas;
class TLiveSession;
class TRoutine;
class TSchema;
class TSchemaRegistry;

enum class TReverseKind : std::uint8_t { Table, View, Routine, Sequence, Generator };
inline constexpr int ReverseKindCount = 5;
// "TABLE", "VIEW", "ROUTINE", "SEQUENCE", "GENERATOR": the words of the exclude list.
QString ReverseKindWord(TReverseKind Kind);
// "Tables", "Views", "Routines", "Sequences", "Generators".
QString ReverseKindCaption(TReverseKind Kind);

struct TReverseLogLine {
    QString Text;
    bool Warning = false;
};

class TReverseSession {
public:
    // Raises "Not connected to any database." when Connection is not open, and "Schema definition not
    // found." when the model has no schema or the reader's own schema is missing.
    TReverseSession(TDbDesigner& Designer, TLiveSession& Connection, const TSchemaRegistry& Registry);
    ~TReverseSession();
    TReverseSession(const TReverseSession&) = delete;
    TReverseSession& operator=(const TReverseSession&) = delete;

    // The database's schemas, all ticked at first (empty for systems without schemas).
    QStringList ReadSchemata();

    // Page one's "Next": the names of every kind within the schema filter (empty: the reader's default).
    QFuture<TCatalogNames> StartReadNames(const QStringList& SchemaFilter);
    void SetNames(const TCatalogNames& Names);
    void ReadNames(const QStringList& SchemaFilter);
    TSelectObjectList& List(TReverseKind Kind) { return FLists[size_t(Kind)]; }
    // Whether the model's system and the reader have objects of that kind (its tab shows).
    bool KindUsed(TReverseKind Kind) const { return FUsed[size_t(Kind)]; }

    TReverseEngineeringConfig FOptions;
    // Off: Accept leaves the new objects where they are made, unstyled, for a reading whose objects are
    // compared and never drawn (laying out and measuring thousands of boxes costs more than the rest).
    bool FPlaceObjects = true;
    // Receives KIND=NAME for every object left unselected when the run starts; none by default.
    QStringList* FExcludeList = nullptr;

    // "Start": reads the selected objects on the worker thread; Stage then decides, on the caller's
    // thread, what Accept would add, and writes the log. Run does both and waits.
    QFuture<TCatalogRead> StartRead();
    void Stage(const TCatalogRead& Read);
    void Run();
    // Asks a read in progress to stop.
    void Cancel();
    // The request the next read is made from (a copy: the job gets its own).
    TCatalogRequest ReadRequest() const;

    const std::vector<TReverseLogLine>& Log() const { return FLog; }
    QStringList LogText() const;
    QStringList Warnings() const;
    // Failed reading steps and objects that could not be staged.
    int Failures() const { return FFailures; }
    bool HasImports() const;
    int NewObjectCount() const;

    // Brings the staged objects into the model as the undo step "Reverse Engineering" and places them
    // with Canvas (whose document is the model) after the objects already on the main page (unless
    // FPlaceObjects is off).
    void Accept(TDesignerCanvas& Canvas);

private:
    struct TStaged;
    void AddLog(const QString& Text, bool Warning = false);
    void UnqualifyHomeSchema();
    void StageTables();
    void StageViews();
    void StageRoutines();
    void StageCounters(TReverseKind Kind);
    void StageDomains();
    void AllowEarlyRoutineBodies(const std::vector<TRoutine*>& Routines);
    void StageRequirements();
    void ReportTotals();

    TDbDesigner& FDesigner;
    TLiveSession& FConnection;
    const TSchema* FSchema;
    TCatalogRequest FRequest; // the reader, the schemas and the filter; each job gets a copy
    TCatalogRead FRead;       // the last read, handed over by its job when it ended
    QFuture<void> FRunning;   // the last job started, cancelled when the session ends first
    std::array<TSelectObjectList, ReverseKindCount> FLists;
    std::array<bool, ReverseKindCount> FUsed{};
    bool FDomains = false; // the model's system and the reader have domains
    std::vector<TReverseLogLine> FLog;
    int FFailures = 0;
    std::unique_ptr<TStaged> FStaged;
};
