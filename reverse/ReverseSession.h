// One reverse-engineering run without a window: the database schemas, the five object selection lists,
// the options, the run that reads the chosen objects and stages what would change, and Accept, which
// brings the staged objects into the model as one undo step. Until Accept the model is untouched, so
// ending the session any other way leaves it as it was. The reader works on the connection's worker
// thread; everything else runs on the caller's thread. The session owns the reader and what it read;
// the document and the connection are the caller's.
#pragma once

#include "SelectObjectList.h"

#include "database/Catalog.h"
#include "foundation/UnitConfig.h"

#include <QFuture>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TConnection;
class TDbDesigner;
class TDesignerCanvas;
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

// The object names one schema filter yields, read on the worker thread.
struct TReverseNames {
    std::array<QList<TObjectName>, ReverseKindCount> Names;
    std::array<bool, ReverseKindCount> Used{};
};

class TReverseSession {
public:
    // Raises "Not connected to any database." when Connection is not open, and "Schema definition not
    // found." when the model has no schema or the reader's own schema is missing.
    TReverseSession(TDbDesigner& Designer, TConnection& Connection, const TSchemaRegistry& Registry);
    ~TReverseSession();
    TReverseSession(const TReverseSession&) = delete;
    TReverseSession& operator=(const TReverseSession&) = delete;

    // The database's schemas, all ticked at first (empty for systems without schemas).
    QStringList ReadSchemata();

    // Page one's "Next": the names of every kind within the schema filter (empty: the reader's default).
    QFuture<TReverseNames> StartReadNames(const QStringList& SchemaFilter);
    void SetNames(const TReverseNames& Names);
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
    QFuture<TCatalogRunResult> StartRead();
    void Stage(const TCatalogRunResult& Result);
    void Run();
    // Asks a read in progress to stop.
    void Cancel();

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
    void ReportTotals(const TCatalogRunResult& Result);

    TDbDesigner& FDesigner;
    TConnection& FConnection;
    const TSchemaRegistry& FRegistry;
    const TSchema* FSchema;
    std::unique_ptr<TCatalogAdo> FCatalog;
    QStringList FSchemaFilter;
    std::array<TSelectObjectList, ReverseKindCount> FLists;
    std::array<bool, ReverseKindCount> FUsed{};
    QStringList FReaderLog; // written by the worker during a read, read after it
    std::vector<TReverseLogLine> FLog;
    int FFailures = 0;
    std::unique_ptr<TStaged> FStaged;
};
