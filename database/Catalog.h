// The catalog framework: the reader base TCatalogAdo (also the general reader, over the ODBC catalog
// functions), the query object its readers read rows with, and the factory from reader id to reader.
// A reader is opened on a rowset source and the destination schema, asked for names, prepared with
// the objects to read, and executed once or again; it owns what it read. It runs on the thread of its
// source (a session's worker thread) and reports through FOnCatalogProgress on that thread; a catalog
// job (CatalogJob.h) makes it there and hands it back when it is done.
#pragma once

#include "CatalogObjects.h"
#include "Connection.h"
#include "Rowset.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TSchema;
class TSchemaRegistry;

// Rows of one catalog query with typed, field-name access. A field that the reader needs and the
// query does not return is an error; an optional one reads as empty and is logged once.
class TCatalogQuery {
public:
    using TLog = std::function<void(const QString&)>;
    TCatalogQuery(TRowset Rowset, QString Key, TLog Log = {});

    bool Next();
    int RowCount() const { return int(FRowset.Rows.size()); }
    bool HasField(QStringView Field) const { return FRowset.FieldIndex(Field) >= 0; }

    QString StringValue(QStringView Field) const; // null reads as empty
    QString NameValue(QStringView Field) const;   // trimmed of blanks
    qint64 IntegerValue(QStringView Field) const; // null or not a number reads as 0
    bool BooleanValue(QStringView Field) const;   // T/Y texts and non-zero numbers are true
    bool IsNull(QStringView Field) const;
    QString OptionalString(QStringView Field) const; // empty (and logged) when the field is missing
    const QVariant& Value(QStringView Field) const;

private:
    int Index(QStringView Field) const;
    TRowset FRowset;
    QString FKey;
    TLog FLog;
    qsizetype FRow = -1;
    // The fields asked for so far with their column, searched in order: readers ask for a few dozen
    // names on every row, and comparing a name costs less than making and hashing a key of it.
    mutable std::vector<std::pair<QString, int>> FIndexes;
    mutable QSet<QString> FLogged;
};

// The outcome of Execute: how many steps ran, which failed and why, and whether Cancel ended it.
struct TCatalogRunResult {
    int Steps = 0;
    int FailedSteps = 0;
    QStringList Errors;
    bool Cancelled = false;
    bool Ok() const { return FailedSteps == 0 && !Cancelled; }
};

class TCatalogAdo {
public:
    TCatalogAdo();
    virtual ~TCatalogAdo();
    TCatalogAdo(const TCatalogAdo&) = delete;
    TCatalogAdo& operator=(const TCatalogAdo&) = delete;

    // Keeps the destination schema (may be none: names stay as read) and the source. Raises
    // "Schema definition not found." when the reader's own schema is not in Registry.
    void Open(const TSchemaRegistry& Registry, const TSchema* DestSchema, TRowsetSource& Source);
    // Lets go of the source and the progress callback: the reader keeps what it read, for another
    // thread to use once the job that read it has ended.
    void CloseSource() {
        FSource = nullptr;
        FOnCatalogProgress = nullptr;
    }

    virtual QStringList GetSchemata();
    virtual QList<TObjectName> GetTableNames();
    virtual QList<TObjectName> GetViewNames();
    virtual QList<TObjectName> GetRoutineNames();
    virtual QList<TObjectName> GetSequenceNames();
    virtual QList<TObjectName> GetGeneratorNames();
    virtual QList<TObjectName> GetDomainNames();

    void PrepareCatalogTables(const QList<TObjectName>& Names);
    void PrepareCatalogViews(const QList<TObjectName>& Names);
    void PrepareCatalogRoutines(const QList<TObjectName>& Names);
    void PrepareCatalogSequences(const QList<TObjectName>& Names);
    void PrepareCatalogGenerators(const QList<TObjectName>& Names);
    void PrepareCatalogDomains(const QList<TObjectName>& Names);
    // Names and prepares every object of every kind the reader reads, within the schema filter.
    void PrepareAll();

    // Reads the details of the prepared objects, clearing what an earlier run read. A step that fails
    // is reported, counted and skipped; Cancel ends the run.
    TCatalogRunResult Execute();

    TCatalogTable* GetCatalogTable(const TObjectName& Name) const;
    TCatalogView* GetCatalogView(const TObjectName& Name) const;
    TCatalogRoutine* GetCatalogRoutine(const TObjectName& Name) const;
    TCatalogSequence* GetCatalogSequence(const TObjectName& Name) const;
    TCatalogSequence* GetCatalogGenerator(const TObjectName& Name) const;
    TCatalogDomain* GetCatalogDomain(const TObjectName& Name) const;

    // The prepared objects in name order.
    const std::vector<std::unique_ptr<TCatalogTable>>& Tables() const { return FCatalogTables.Items; }
    const std::vector<std::unique_ptr<TCatalogView>>& Views() const { return FCatalogViews.Items; }
    const std::vector<std::unique_ptr<TCatalogRoutine>>& Routines() const { return FCatalogRoutines.Items; }
    const std::vector<std::unique_ptr<TCatalogSequence>>& Sequences() const {
        return FCatalogSequences.Items;
    }
    const std::vector<std::unique_ptr<TCatalogSequence>>& Generators() const {
        return FCatalogGenerators.Items;
    }
    const std::vector<std::unique_ptr<TCatalogDomain>>& Domains() const { return FCatalogDomains.Items; }
    // What the read objects need besides themselves, in the order to create it.
    const std::vector<TCatalogRequirement>& Requirements() const { return FRequirements; }
    // What the read objects are that a model cannot say (a partitioned table, a materialized view), one
    // line each naming the object: a model keeps the object without it.
    const QStringList& Losses() const { return FLosses; }

    const TCatalogObjectTypes& ObjectTypes() const { return FObjectTypes; }
    // The SCHEMA_ID of the schema file that describes the database's own types (empty: general reader).
    const QString& SourceSchemaId() const { return FSourceID; }
    // The schemas to read when the user chose none, for the database a connection names.
    virtual QStringList DefaultSchemaFilter(const QString& /*Database*/) const { return {}; }
    // Whether the database has schemas (SQLite and Firebird have none).
    virtual bool HasSchemas() const { return true; }
    // The schema whose objects a model names without it, for the database a connection names: the
    // connection's own database where a schema is a database (MySQL), the schema a script without
    // schema names builds in (PostgreSQL's public), else none.
    virtual QString HomeSchema(const QString& /*Database*/) const { return {}; }

    QStringList FSchemaFilter;
    bool FSaveAdoType = false;
    bool FExtractTableIndexes = true;
    bool FExtractTableCheckConstraints = true;
    bool FExtractTableTriggers = true;
    bool FExtractForeignKeys = true;
    QString FScriptTerm;
    std::function<void(const QString&)> FOnCatalogProgress;

protected:
    template <class T> struct TPrepared {
        std::vector<std::unique_ptr<T>> Items;
        QHash<TObjectName, T*> Index;
        void Prepare(const QList<TObjectName>& Names);
        T* Find(const TObjectName& Name) const { return Index.value(Name, nullptr); }
    };

    virtual QString TranslateDataType(const QString& AType);
    // Around the reading steps: a reader may set its session up for catalog queries and restore it.
    virtual void BeginRead() {}
    virtual void EndRead() {}
    virtual void ReverseParentKeys();
    virtual bool AcceptIndexName(const QString&) { return true; }
    virtual void ReverseTableColumns();
    virtual void ReversePrimaryKeys();
    virtual void ReverseIndexes();
    virtual void ReverseCheckConstraints() {}
    virtual void ReverseUniqueConstraints();
    virtual void ReverseTableTriggers() {}
    virtual void ReverseTableComments() {}
    virtual void ReverseForeignKeys();
    virtual void ReverseViews();
    virtual void ReverseRoutines();
    virtual void ReverseSequences() {}
    virtual void ReverseGenerators() {}
    virtual void ReverseDomains() {}
    // Fills FRequirements and FLosses for the prepared objects.
    virtual void ReverseRequirements() {}

    // Runs one catalog query; Binds fill its "?" placeholders.
    TCatalogQuery Query(const QString& Key, const QString& Sql, const QVariantList& Binds = {});
    TCatalogQuery OpenRowset(const QString& Key, TRowsetKind Kind, const QStringList& Restrictions);
    // " <Conjunction> (<Column> IN (?, ?))" with the selected schemas appended to Binds; empty without
    // a filter.
    QString SchemaFilterClause(const QString& Conjunction, const QString& Column, QVariantList& Binds) const;
    bool AcceptSchema(const QString& Schema) const;
    void Report(const QString& Text) const;
    void Log(const QString& Text) const { Report(Text); }
    // The type name in the destination schema, translated from the reader's own schema.
    QString TranslateFromSource(const QString& AType) const;
    // A Boolean sequence or generator property as the destination schema stores it (the field's
    // pick text: "CYCLE" or empty), or "1"/"0" where the schema has no such field.
    QString SequenceFlag(const QString& Tag, bool Value, bool Generator = false) const;
    // A Boolean column property as the destination data type stores it (UNSIGNED: "UNSIGNED"), or "1".
    QString ColumnFlag(const QString& DataType, const QString& Tag) const;

    TCatalogTable* PreparedTable(const QString& Schema, const QString& Name) const {
        return FCatalogTables.Find({Schema, Name, {}});
    }

    QString FSourceID;
    const TSchema* FDestSchema = nullptr;
    const TSchema* FSourceSchema = nullptr;
    const TSchemaRegistry* FRegistry = nullptr;
    TRowsetSource* FSource = nullptr;
    TCatalogObjectTypes FObjectTypes;
    QStringList FAdoTypes;

    TPrepared<TCatalogTable> FCatalogTables;
    TPrepared<TCatalogView> FCatalogViews;
    TPrepared<TCatalogRoutine> FCatalogRoutines;
    TPrepared<TCatalogSequence> FCatalogSequences;
    TPrepared<TCatalogSequence> FCatalogGenerators;
    TPrepared<TCatalogDomain> FCatalogDomains;
    std::vector<TCatalogRequirement> FRequirements;
    QStringList FLosses;

private:
    void RunStep(TCatalogRunResult& Result, const QString& Text, const std::function<void()>& Step);
    void ClearDetails();
    void AppendScriptTerm();
};

// The base of the readers of systems with the standard INFORMATION_SCHEMA views.
class TCatalogInformationSchema : public TCatalogAdo {
public:
    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;

protected:
    QString TranslateDataType(const QString& AType) override { return TranslateFromSource(AType); }
    void ReverseParentKeys() override {}
    void ReverseUniqueConstraints() override {}
};

// The reader for a reader id; the general reader for any id without one of its own.
std::unique_ptr<TCatalogAdo> CreateCatalog(TCatalogId Id);
// The reader of the database system a schema id names, by the system's family (ORACLE9 to ORACLE19C
// read alike), for a connection that reaches any system, such as an ODBC data source; the general
// reader for a system without a reader of its own.
TCatalogId CatalogIdOfSchema(const QString& SchemaId);

// The ADO type name ("adVarWChar") that stands for an ODBC SQL type code in the schema files'
// ADOTYPES sections.
QString AdoTypeNameOfOdbcType(int OdbcType);
