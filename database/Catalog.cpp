/*
 * Reads a database catalog into in-memory catalog objects and maps its column types onto a
 * destination schema. A reader is bound with Open to a registry, a destination schema and a rowset
 * source. PrepareAll (or the Prepare* calls) then lists object names and creates one empty object
 * per distinct name. Execute fills in their details step by step, recording each failed step in a
 * TCatalogRunResult and stopping early only on a cancel. TCatalogAdo reads through the ODBC
 * catalog rowsets, TCatalogInformationSchema lists names with INFORMATION_SCHEMA queries,
 * CreateCatalog picks a reader per catalog id, and every rowset is read through TCatalogQuery, a
 * forward cursor with tolerant typed access.
 */
#include "Catalog.h"

#include "CatalogDB2.h"
#include "CatalogFirebird.h"
#include "CatalogInformix.h"
#include "CatalogIngres.h"
#include "CatalogMaxDB.h"
#include "CatalogMySQL.h"
#include "CatalogOracle.h"
#include "CatalogPostgreSQL.h"
#include "CatalogSQLServer.h"
#include "CatalogSQLite.h"
#include "DbSession.h"
#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/Assert.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QSet>
#include <map>

namespace {

// Property keys under which a column's size and decimal digits are stored.
const QString kLength = QStringLiteral("LENGTH");
const QString kDecimals = QStringLiteral("DECIMALS");

// ODBC referential actions (SQL_CASCADE ... SQL_SET_DEFAULT) by their codes 0 to 4.
QString OdbcRule(const QString& Code) {
    // A code that is not a number from 0 to 4 comes back unchanged: "3" gives "NO ACTION", while
    // "7" or "x" give "7" or "x".
    static const QStringList rules = {QStringLiteral("CASCADE"), QStringLiteral("RESTRICT"),
                                      QStringLiteral("SET NULL"), QStringLiteral("NO ACTION"),
                                      QStringLiteral("SET DEFAULT")};
    bool ok = false;
    const int code = Code.toInt(&ok);
    return ok && code >= 0 && code < rules.size() ? rules[code] : Code;
}

// "FK_parent_child", made distinct within the child table by a number.
QString FallbackForeignKeyName(const TCatalogTable& Child, const QString& ParentName) {
    // For parent CUSTOMERS and child ORDERS the name is FK_CUSTOMERS_ORDERS; if the child already
    // has a key of that name it becomes FK_CUSTOMERS_ORDERS_2, then _3, until Find no longer finds
    // one.
    const QString base = QStringLiteral("FK_") + ParentName + u'_' + Child.FName.Name;
    QString name = base;
    for (int n = 2; Child.FForeignKeys.Find(name); ++n)
        name = base + u'_' + QString::number(n);
    return name;
}

} // namespace

// TCatalogQuery

TCatalogQuery::TCatalogQuery(TRowset Rowset, QString Key, TLog Log)
    : FRowset(std::move(Rowset)), FKey(std::move(Key)), FLog(std::move(Log)) {}

// Moves the cursor one row on and reports whether it landed on a row. At the end FRow is parked at
// the row count: with two rows, a cursor at 1 returns false and sets FRow to 2, later calls keep
// returning false, and Value then trips its assertion.
bool TCatalogQuery::Next() {
    if (FRow + 1 >= qsizetype(FRowset.Rows.size())) {
        FRow = qsizetype(FRowset.Rows.size());
        return false;
    }
    ++FRow;
    return true;
}

// Field positions are cached by name in FIndexes with a linear scan, so each field is looked up in
// the rowset once per query; misses (negative indexes) are cached as well, which keeps repeated
// OptionalString calls cheap.
int TCatalogQuery::Index(QStringView Field) const {
    for (const auto& [name, index] : FIndexes)
        if (QStringView(name) == Field) return index;
    const int index = FRowset.FieldIndex(Field);
    FIndexes.emplace_back(Field.toString(), index);
    return index;
}

// A field absent from the rowset throws an EntivaError naming the query key and the field; reading
// without a current row trips the assertion. The returned reference points into the rowset held by
// this query.
const QVariant& TCatalogQuery::Value(QStringView Field) const {
    const int index = Index(Field);
    if (index < 0)
        throw EntivaError(
            QStringLiteral("The catalog query %1 returned no field %2").arg(FKey, Field.toString()));
    ENTIVA_ASSERT(FRow >= 0 && FRow < qsizetype(FRowset.Rows.size()));
    return FRowset.Rows[size_t(FRow)][index];
}

QString TCatalogQuery::StringValue(QStringView Field) const {
    return VariantText(Value(Field));
}

// Trimming drops surrounding blanks, so padded names compare equal to plain ones.
QString TCatalogQuery::NameValue(QStringView Field) const {
    return StringValue(Field).trimmed();
}

// Null reads as 0. A value QVariant cannot convert directly is tried again as trimmed text, and
// text that still is no integer, such as "abc", also gives 0, so only a missing field throws here.
qint64 TCatalogQuery::IntegerValue(QStringView Field) const {
    const QVariant& v = Value(Field);
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 value = v.toLongLong(&ok);
    if (ok) return value;
    const qint64 fromText = VariantText(v).trimmed().toLongLong(&ok);
    return ok ? fromText : 0;
}

// Null is false and a real boolean is taken as is. Numeric text is true when non-zero ("0" false,
// "-1" true); any other text is true only when it starts with T or Y in either case, so "Yes" and
// "true" are true while "N", "F" or empty text are false.
bool TCatalogQuery::BooleanValue(QStringView Field) const {
    const QVariant& v = Value(Field);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString text = VariantText(v).trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) return number != 0;
    return text.startsWith(u'T', Qt::CaseInsensitive) || text.startsWith(u'Y', Qt::CaseInsensitive);
}

bool TCatalogQuery::IsNull(QStringView Field) const {
    return Value(Field).isNull();
}

// A missing field reads as empty instead of throwing, and is logged once per field for the life of
// this query through FLog, when one is set.
QString TCatalogQuery::OptionalString(QStringView Field) const {
    if (Index(Field) >= 0) return StringValue(Field);
    const QString key = Field.toString();
    if (!FLogged.contains(key)) {
        FLogged.insert(key);
        if (FLog)
            FLog(QStringLiteral("The catalog query %1 returned no field %2; it reads as empty")
                     .arg(FKey, key));
    }
    return {};
}

// TCatalogAdo

TCatalogAdo::TCatalogAdo()
    : FObjectTypes({TCatalogObjectType::cotTable, TCatalogObjectType::cotForeignKey,
                    TCatalogObjectType::cotView, TCatalogObjectType::cotRoutine}) {}

TCatalogAdo::~TCatalogAdo() = default;

// Registry, schema and source are kept as pointers and must outlive the reading. With FSourceID
// set, that schema must exist in the registry or an EntivaError is raised; it becomes the source
// schema only when it differs from the destination, which is what makes TranslateFromSource
// translate. Each Open also turns foreign-key reading back on.
void TCatalogAdo::Open(const TSchemaRegistry& Registry, const TSchema* DestSchema, TRowsetSource& Source) {
    FRegistry = &Registry;
    FDestSchema = DestSchema;
    FSource = &Source;
    FSourceSchema = nullptr;
    if (!FSourceID.isEmpty()) {
        const TSchema* source = Registry.FindSchema(FSourceID);
        if (!source) throw EntivaError(QStringLiteral("Schema definition not found."));
        if (source != DestSchema) FSourceSchema = source;
    }
    // Without a destination schema there is no type table, and TranslateDataType returns the ADO
    // name itself.
    FAdoTypes = DestSchema ? DestSchema->GetAdoTypes() : QStringList();
    // The translation table is read once here, not on the worker thread while others may read it.
    if (DestSchema) DestSchema->LoadDTM();
    FExtractForeignKeys = true;
}

void TCatalogAdo::Report(const QString& Text) const {
    if (FOnCatalogProgress) FOnCatalogProgress(Text);
}

// Runs an SQL text through the source and wraps the fetched rows. The log callback captures this
// reader, so a query must not outlive it, and Open must have come first (asserted).
TCatalogQuery TCatalogAdo::Query(const QString& Key, const QString& Sql, const QVariantList& Binds) {
    ENTIVA_ASSERT(FSource);
    TRowsetRequest request;
    request.Key = Key;
    request.Text = Sql;
    request.Binds = Binds;
    return TCatalogQuery(FSource->Open(request), Key, [this](const QString& t) { Log(t); });
}

// Same as Query, for an ODBC catalog rowset of the given kind; callers pass restrictions as
// catalog, schema, name.
TCatalogQuery TCatalogAdo::OpenRowset(const QString& Key, TRowsetKind Kind, const QStringList& Restrictions) {
    ENTIVA_ASSERT(FSource);
    TRowsetRequest request;
    request.Key = Key;
    request.Kind = Kind;
    request.Restrictions = Restrictions;
    return TCatalogQuery(FSource->Open(request), Key, [this](const QString& t) { Log(t); });
}

// With a filter of dbo and sales, conjunction AND and column TABLE_SCHEMA, returns " AND
// (TABLE_SCHEMA IN (?, ?))" and appends "dbo" and "sales" to Binds in that order. With no filter
// it returns empty text and adds no binds, so callers can always append the result.
QString TCatalogAdo::SchemaFilterClause(const QString& Conjunction, const QString& Column,
                                        QVariantList& Binds) const {
    if (FSchemaFilter.isEmpty()) return {};
    QStringList marks;
    for (const QString& schema : FSchemaFilter) {
        marks << QStringLiteral("?");
        Binds << schema;
    }
    return u' ' + Conjunction + QStringLiteral(" (") + Column + QStringLiteral(" IN (") +
           marks.join(QStringLiteral(", ")) + QStringLiteral("))");
}

// No filter accepts everything, and a blank schema is always accepted, so objects of databases
// without schemas are not filtered out; otherwise the schema must match a filter entry by
// SameText.
bool TCatalogAdo::AcceptSchema(const QString& Schema) const {
    if (FSchemaFilter.isEmpty() || Schema.trimmed().isEmpty()) return true;
    for (const QString& s : FSchemaFilter)
        if (SameText(s, Schema)) return true;
    return false;
}

// Translates only when Open found a source schema other than the destination; otherwise the type
// passes through unchanged.
QString TCatalogAdo::TranslateFromSource(const QString& AType) const {
    if (!FSourceSchema || !FDestSchema) return AType;
    return FDestSchema->TranslateDataType(AType, false);
}

// Uses the destination's generator or sequence property named Tag when it is a boolean input, so
// the flag is written in that schema's own boolean text; in every other case "1" or "0".
QString TCatalogAdo::SequenceFlag(const QString& Tag, bool Value, bool Generator) const {
    if (FDestSchema) {
        const TInputFields& fields =
            Generator ? FDestSchema->FGeneratorProperties : FDestSchema->FSequenceProperties;
        if (const TInputField* f = fields.FindField(Tag); f && f->FInputType == TInputType::ipBoolean)
            return f->BooleanText(Value);
    }
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

// Looks for a boolean input field named Tag on the destination's definition of DataType and
// returns its true text; no schema, no such type or no such boolean field gives "1".
QString TCatalogAdo::ColumnFlag(const QString& DataType, const QString& Tag) const {
    if (FDestSchema)
        if (const TDataTypeDef* def = FDestSchema->GetDataTypeDef(DataType))
            for (int i = 0; i < def->GetInputFieldCount(); ++i)
                if (const TInputField* f = def->GetInputField(i);
                    SameText(f->FName, Tag) && f->FInputType == TInputType::ipBoolean)
                    return f->BooleanText(true);
    return QStringLiteral("1");
}

// Rebuilds the list from scratch: names are stably sorted and a repeated name keeps only its first
// item, so [B, A, B] yields A then B. Items own the objects and Index holds raw pointers into
// them, so pointers handed out earlier go stale on the next Prepare.
template <class T> void TCatalogAdo::TPrepared<T>::Prepare(const QList<TObjectName>& Names) {
    Items.clear();
    Index.clear();
    QList<TObjectName> sorted = Names;
    std::stable_sort(sorted.begin(), sorted.end());
    for (const TObjectName& name : sorted) {
        if (Index.contains(name)) continue;
        auto item = std::make_unique<T>();
        item->FName = name;
        Index.insert(name, item.get());
        Items.push_back(std::move(item));
    }
}

void TCatalogAdo::PrepareCatalogTables(const QList<TObjectName>& Names) {
    FCatalogTables.Prepare(Names);
}
void TCatalogAdo::PrepareCatalogViews(const QList<TObjectName>& Names) {
    FCatalogViews.Prepare(Names);
}
void TCatalogAdo::PrepareCatalogRoutines(const QList<TObjectName>& Names) {
    FCatalogRoutines.Prepare(Names);
}
void TCatalogAdo::PrepareCatalogSequences(const QList<TObjectName>& Names) {
    FCatalogSequences.Prepare(Names);
}
void TCatalogAdo::PrepareCatalogGenerators(const QList<TObjectName>& Names) {
    FCatalogGenerators.Prepare(Names);
}
void TCatalogAdo::PrepareCatalogDomains(const QList<TObjectName>& Names) {
    FCatalogDomains.Prepare(Names);
}

// Tables, views and routines are always listed. Sequences, generators and domains are listed only
// when their types are in FObjectTypes, which the constructor leaves out, and are otherwise
// emptied, so an earlier list never survives.
void TCatalogAdo::PrepareAll() {
    PrepareCatalogTables(GetTableNames());
    PrepareCatalogViews(GetViewNames());
    PrepareCatalogRoutines(GetRoutineNames());
    PrepareCatalogSequences(FObjectTypes.Contains(TCatalogObjectType::cotSequence) ? GetSequenceNames()
                                                                                   : QList<TObjectName>());
    PrepareCatalogGenerators(FObjectTypes.Contains(TCatalogObjectType::cotGenerator) ? GetGeneratorNames()
                                                                                     : QList<TObjectName>());
    PrepareCatalogDomains(FObjectTypes.Contains(TCatalogObjectType::cotDomain) ? GetDomainNames()
                                                                               : QList<TObjectName>());
}

TCatalogTable* TCatalogAdo::GetCatalogTable(const TObjectName& Name) const {
    return FCatalogTables.Find(Name);
}
TCatalogView* TCatalogAdo::GetCatalogView(const TObjectName& Name) const {
    return FCatalogViews.Find(Name);
}
TCatalogRoutine* TCatalogAdo::GetCatalogRoutine(const TObjectName& Name) const {
    return FCatalogRoutines.Find(Name);
}
TCatalogSequence* TCatalogAdo::GetCatalogSequence(const TObjectName& Name) const {
    return FCatalogSequences.Find(Name);
}
TCatalogSequence* TCatalogAdo::GetCatalogGenerator(const TObjectName& Name) const {
    return FCatalogGenerators.Find(Name);
}
TCatalogDomain* TCatalogAdo::GetCatalogDomain(const TObjectName& Name) const {
    return FCatalogDomains.Find(Name);
}

// Keeps the prepared objects and drops only what Execute fills in, together with the requirements
// and losses, so Execute can run again on the same name lists.
void TCatalogAdo::ClearDetails() {
    for (auto& t : FCatalogTables.Items)
        t->ClearDetails();
    for (auto& v : FCatalogViews.Items)
        v->ClearDetails();
    for (auto& r : FCatalogRoutines.Items)
        r->ClearDetails();
    for (auto& s : FCatalogSequences.Items)
        s->ClearDetails();
    for (auto& g : FCatalogGenerators.Items)
        g->ClearDetails();
    for (auto& d : FCatalogDomains.Items)
        d->ClearDetails();
    FRequirements.clear();
    FLosses.clear();
}

// Counts and announces a step, then runs it. An EntivaError or another std::exception is recorded
// and reported and the run goes on; TCancelled is caught first and rethrown, so a cancel is never
// counted as a failed step and ends the whole run.
void TCatalogAdo::RunStep(TCatalogRunResult& Result, const QString& Text, const std::function<void()>& Step) {
    ++Result.Steps;
    Report(Text);
    try {
        Step();
    } catch (const TCancelled&) {
        throw;
    } catch (const EntivaError& e) {
        ++Result.FailedSteps;
        Result.Errors << e.message();
        Report(QStringLiteral("Error: ") + e.message());
    } catch (const std::exception& e) {
        ++Result.FailedSteps;
        Result.Errors << QString::fromUtf8(e.what());
        Report(QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    }
}

// Starts from cleared details and runs the steps in a fixed order; anything other than a cancel
// that escapes a step only marks that step failed.
TCatalogRunResult TCatalogAdo::Execute() {
    TCatalogRunResult result;
    ClearDetails();
    // BeginRead is paired with EndRead through the guard below, whose destructor runs on every way
    // out of this method.
    BeginRead();
    // A cancelled read unwinds through here: what EndRead puts back goes with the closing session, and
    // its query, stopped by the same cancel, must not throw out of a destructor.
    struct TEndRead {
        TCatalogAdo& C;
        ~TEndRead() {
            try {
                C.EndRead();
            } catch (const TCancelled&) {
            }
        }
    } endRead{*this};
    try {
        // Table steps run only when tables were prepared; indexes, primary keys and unique
        // constraints only with FExtractTableIndexes, checks and triggers only when both their
        // type and their flag are set.
        if (!FCatalogTables.Items.empty()) {
            RunStep(result, QStringLiteral("Reading table columns..."), [this] { ReverseTableColumns(); });
            if (FExtractTableIndexes) {
                RunStep(result, QStringLiteral("Reading indexes..."), [this] { ReverseIndexes(); });
                RunStep(result, QStringLiteral("Reading primary keys..."), [this] { ReversePrimaryKeys(); });
                RunStep(result, QStringLiteral("Reading unique constraints..."),
                        [this] { ReverseUniqueConstraints(); });
            }
            if (FObjectTypes.Contains(TCatalogObjectType::cotCheckConstraint) &&
                FExtractTableCheckConstraints)
                RunStep(result, QStringLiteral("Reading check constraints..."),
                        [this] { ReverseCheckConstraints(); });
            if (FObjectTypes.Contains(TCatalogObjectType::cotTrigger) && FExtractTableTriggers)
                RunStep(result, QStringLiteral("Reading table triggers..."),
                        [this] { ReverseTableTriggers(); });
            if (FObjectTypes.Contains(TCatalogObjectType::cotTableComment))
                RunStep(result, QStringLiteral("Reading table comments..."),
                        [this] { ReverseTableComments(); });
            // Parent keys are read in the same step right after foreign keys, since
            // ReverseParentKeys works from the parent tables and parent columns that
            // ReverseForeignKeys has just set; a failure in either marks this one step failed.
            if (FExtractForeignKeys)
                RunStep(result, QStringLiteral("Reading foreign keys..."), [this] {
                    ReverseForeignKeys();
                    ReverseParentKeys();
                });
            // Validate runs outside RunStep, after all table steps, so each table is checked with
            // everything read for it.
            for (auto& table : FCatalogTables.Items)
                table->Validate();
        }
        if (!FCatalogViews.Items.empty())
            RunStep(result, QStringLiteral("Reading views..."), [this] { ReverseViews(); });
        if (!FCatalogRoutines.Items.empty())
            RunStep(result, QStringLiteral("Reading routines..."), [this] { ReverseRoutines(); });
        if (!FCatalogSequences.Items.empty())
            RunStep(result, QStringLiteral("Reading sequences..."), [this] { ReverseSequences(); });
        if (!FCatalogGenerators.Items.empty())
            RunStep(result, QStringLiteral("Reading generators..."), [this] { ReverseGenerators(); });
        if (!FCatalogDomains.Items.empty())
            RunStep(result, QStringLiteral("Reading domains..."), [this] { ReverseDomains(); });
        // Requirements are read last, after views and routines are read, and only when at least
        // one table, view or routine was prepared.
        if (!FCatalogTables.Items.empty() || !FCatalogViews.Items.empty() || !FCatalogRoutines.Items.empty())
            RunStep(result, QStringLiteral("Reading what the objects need..."),
                    [this] { ReverseRequirements(); });
        // Terminators are appended only once every script has been read.
        AppendScriptTerm();
    } catch (const TCancelled&) {
        // A cancel returns at once with the counts so far and Cancelled set; the guard still calls
        // EndRead.
        result.Cancelled = true;
        Report(QStringLiteral("Reading the catalog was cancelled."));
        return result;
    }
    // With 2 failed steps out of 9 the report reads "ended with 2 failed step(s) of 9."
    if (result.FailedSteps == 0)
        Report(QStringLiteral("Reading the catalog completed."));
    else
        Report(QStringLiteral("Reading the catalog ended with %1 failed step(s) of %2.")
                   .arg(result.FailedSteps)
                   .arg(result.Steps));
    return result;
}

void TCatalogAdo::AppendScriptTerm() {
    // A blank terminator leaves every script as it is.
    if (FScriptTerm.trimmed().isEmpty()) return;
    // A text that ends with the terminator already (PL/SQL's "END;") keeps its one end.
    const auto append = [this](QString& Script) {
        // With terminator ";", "SELECT 1" becomes the normalized "SELECT 1;", while "END;" stays
        // as it is; the test uses the trimmed terminator, so one padded with blanks still matches
        // a text that ends with its core.
        const QString script = NormalizeScript(Script);
        Script = script.endsWith(FScriptTerm.trimmed()) ? script : NormalizeScript(script + FScriptTerm);
    };
    for (auto& table : FCatalogTables.Items)
        for (TCatalogTrigger& trigger : table->FTriggers)
            append(trigger.FScript);
    for (auto& view : FCatalogViews.Items)
        append(view->FScript);
    for (auto& routine : FCatalogRoutines.Items)
        append(routine->FScript);
}

// The general reader: the ODBC catalog functions.

QString TCatalogAdo::TranslateDataType(const QString& AType) {
    // FAdoTypes lines read "adType=TARGET", and the first line whose left side matches AType
    // decides: "adInteger = INTEGER" gives "INTEGER". A matching line with an empty right side
    // stops the search and falls to the default; lines without '=' or starting with it are
    // skipped.
    for (const QString& line : FAdoTypes) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && SameText(QStringView(line).left(eq).trimmed(), AType)) {
            const QString type = line.mid(eq + 1).trimmed();
            if (!type.isEmpty()) return type;
            break;
        }
    }
    // No usable line gives the destination's default type, or AType itself when there is no
    // destination.
    return FDestSchema ? FDestSchema->FDefaultDataType : AType;
}

// Distinct, non-empty schema names in first-seen order, taken from an unrestricted tables rowset.
// A driver error ends the list with the names gathered so far instead of failing.
QStringList TCatalogAdo::GetSchemata() {
    QStringList names;
    try {
        TCatalogQuery q = OpenRowset(QStringLiteral("odbc.schemata"), TRowsetKind::Tables, {});
        while (q.Next()) {
            const QString schema = q.NameValue(u"TABLE_SCHEM");
            if (!schema.isEmpty() && !names.contains(schema)) names << schema;
        }
    } catch (const EntivaError&) {
        // The list ends where the driver fails: a database without schemas.
    }
    return names;
}

namespace {

// Takes the query by value and keeps only rows whose TABLE_TYPE matches Type by SameText, so any
// other table type is left out. Schemas are filtered here on the client, as the rowset is opened
// without restrictions; the catalog part of each name stays empty.
QList<TObjectName> OdbcTableNames(TCatalogQuery Q, const QString& Type,
                                  const std::function<bool(const QString&)>& Accept) {
    QList<TObjectName> names;
    while (Q.Next())
        if (SameText(Q.NameValue(u"TABLE_TYPE"), Type)) {
            const QString schema = Q.NameValue(u"TABLE_SCHEM");
            if (Accept(schema)) names.append({schema, Q.StringValue(u"TABLE_NAME"), {}});
        }
    return names;
}

} // namespace

QList<TObjectName> TCatalogAdo::GetTableNames() {
    return OdbcTableNames(OpenRowset(QStringLiteral("odbc.tables"), TRowsetKind::Tables, {}),
                          QStringLiteral("TABLE"), [this](const QString& s) { return AcceptSchema(s); });
}

QList<TObjectName> TCatalogAdo::GetViewNames() {
    return OdbcTableNames(OpenRowset(QStringLiteral("odbc.tables"), TRowsetKind::Tables, {}),
                          QStringLiteral("VIEW"), [this](const QString& s) { return AcceptSchema(s); });
}

QList<TObjectName> TCatalogAdo::GetRoutineNames() {
    QList<TObjectName> names;
    TCatalogQuery q = OpenRowset(QStringLiteral("odbc.procedures"), TRowsetKind::Procedures, {});
    while (q.Next()) {
        const QString schema = q.NameValue(u"PROCEDURE_SCHEM");
        QString name = q.StringValue(u"PROCEDURE_NAME");
        // Some drivers append the procedure's group number (";1").
        if (const qsizetype semicolon = name.lastIndexOf(u';'); semicolon > 0) name.truncate(semicolon);
        if (AcceptSchema(schema)) names.append({schema, name, {}});
    }
    return names;
}

// The ODBC reader lists no sequences, generators or domains, so with empty lists Execute skips
// their steps.
QList<TObjectName> TCatalogAdo::GetSequenceNames() {
    return {};
}
QList<TObjectName> TCatalogAdo::GetGeneratorNames() {
    return {};
}
QList<TObjectName> TCatalogAdo::GetDomainNames() {
    return {};
}

// Reads one columns rowset per prepared table, restricted to its schema and name.
void TCatalogAdo::ReverseTableColumns() {
    for (auto& table : FCatalogTables.Items) {
        TCatalogQuery q = OpenRowset(QStringLiteral("odbc.columns"), TRowsetKind::Columns,
                                     {QString(), table->FName.Schema, table->FName.Name});
        // Supplies ordinals 0, 1, 2 and so on, in row order, for rows whose ORDINAL_POSITION is
        // null.
        qint64 counter = 0;
        while (q.Next()) {
            TCatalogColumn& c = table->FColumns.Add(q.StringValue(u"COLUMN_NAME"));
            const int odbcType = int(q.IntegerValue(u"DATA_TYPE"));
            // The ODBC type code maps to an ADO type name, which the destination's type table
            // turns into the stored type; the code is kept as provider type and the driver's own
            // type name as declared type.
            const QString adoType = AdoTypeNameOfOdbcType(odbcType);
            c.FDataType = TranslateDataType(adoType);
            c.FProviderType = odbcType;
            const QString typeName = q.StringValue(u"TYPE_NAME");
            // Null size or digits read as 0 and are stored that way.
            const qint64 size = q.IntegerValue(u"COLUMN_SIZE");
            const qint64 digits = q.IntegerValue(u"DECIMAL_DIGITS");
            c.FDeclaredType = typeName;
            c.FOrdinalPosition =
                q.IsNull(u"ORDINAL_POSITION") ? counter++ : q.IntegerValue(u"ORDINAL_POSITION");
            c.FNullable = q.IntegerValue(u"NULLABLE") != 0;
            c.FDescription = q.OptionalString(u"REMARKS");
            // With FSaveAdoType an integer column's description gets " (sourcetype=adInteger)"
            // appended.
            if (FSaveAdoType) c.FDescription += QStringLiteral(" (sourcetype=") + adoType + u')';
            c.FDataTypeProperties.WriteInteger(kLength, size);
            c.FDataTypeProperties.WriteInteger(kDecimals, digits);
            c.FDataTypeProperties.WriteString(QStringLiteral("CHARACTERSET"), QString());
            c.FDataTypeProperties.WriteString(QStringLiteral("COLLATE"), QString());
            c.FDataTypeProperties.WriteString(QStringLiteral("DEFAULT"), q.OptionalString(u"COLUMN_DEF"));
        }
        // Columns end up ordered by ordinal position whatever order the rows came in.
        table->FColumns.Sort([](const TCatalogColumn& a, const TCatalogColumn& b) {
            return a.FOrdinalPosition < b.FOrdinalPosition;
        });
    }
}

// One statistics rowset per table; each row adds one column to the index it names, and the index
// is created on its first row.
void TCatalogAdo::ReverseIndexes() {
    for (auto& table : FCatalogTables.Items) {
        TCatalogQuery q = OpenRowset(QStringLiteral("odbc.statistics"), TRowsetKind::Statistics,
                                     {QString(), table->FName.Schema, table->FName.Name});
        while (q.Next()) {
            const QString name = q.NameValue(u"INDEX_NAME");
            // Rows without an index name, rows with TYPE 0 (ODBC's table-statistics rows) and
            // names AcceptIndexName rejects are skipped.
            if (name.isEmpty() || q.IntegerValue(u"TYPE") == 0 || !AcceptIndexName(name)) continue;
            TCatalogIndex* index = table->FIndexes.Find(name);
            if (!index) {
                index = &table->FIndexes.Add(name);
                // Uniqueness is taken from the index's first row only.
                index->FUnique = q.IntegerValue(u"NON_UNIQUE") == 0;
            }
            index->FColumns << q.StringValue(u"COLUMN_NAME");
            // Only "D" gives DESC; "A", empty text or a missing field give ASC. Columns are
            // appended in the order the rows arrive.
            index->FKeyOrder << (SameText(q.OptionalString(u"ASC_OR_DESC"), u"D") ? QStringLiteral("DESC")
                                                                                  : QStringLiteral("ASC"));
        }
    }
}

void TCatalogAdo::ReversePrimaryKeys() {
    for (auto& table : FCatalogTables.Items) {
        TCatalogQuery q = OpenRowset(QStringLiteral("odbc.primarykeys"), TRowsetKind::PrimaryKeys,
                                     {QString(), table->FName.Schema, table->FName.Name});
        // The map orders columns by KEY_SEQ whatever the row order, and a repeated KEY_SEQ keeps
        // the last column seen; the key's name is the PK_NAME of the last row.
        std::map<qint64, QString> columns;
        QString name;
        while (q.Next()) {
            columns[q.IntegerValue(u"KEY_SEQ")] = q.StringValue(u"COLUMN_NAME");
            name = q.OptionalString(u"PK_NAME").trimmed();
        }
        // A table with no primary-key rows gets no key.
        if (columns.empty()) continue;
        if (name.isEmpty()) name = QStringLiteral("PRIMARY_KEY");
        // A same-named index already read by ReverseIndexes is reused: it is marked primary and
        // its columns are replaced by the key's.
        TCatalogIndex& key = table->FIndexes.Get(name);
        key.SetPrimary();
        key.FColumns.clear();
        key.FKeyOrder.clear();
        for (const auto& [seq, column] : columns)
            key.AppendColumn(column);
    }
}

void TCatalogAdo::ReverseUniqueConstraints() {
    // ODBC has no constraint rowset: unique indexes stand for unique constraints.
}

// One rowset per table; `key` carries the key being filled from one row to the next.
void TCatalogAdo::ReverseForeignKeys() {
    for (auto& table : FCatalogTables.Items) {
        TCatalogQuery q = OpenRowset(QStringLiteral("odbc.foreignkeys"), TRowsetKind::ForeignKeys,
                                     {QString(), table->FName.Schema, table->FName.Name});
        TCatalogForeignKey* key = nullptr;
        while (q.Next()) {
            const TObjectName parent{q.NameValue(u"PKTABLE_SCHEM"), q.StringValue(u"PKTABLE_NAME"), {}};
            QString name = q.OptionalString(u"FK_NAME").trimmed();
            const bool unnamed = name.isEmpty() || SameText(name, u"NULL");
            // An unnamed key starts at its first column; a named one is found by its name.
            if (unnamed) {
                // An unnamed row opens a new key when none is open, when its KEY_SEQ is 1 or less,
                // or when its parent differs. Two unnamed keys from ORDERS to CUSTOMERS, with rows
                // of KEY_SEQ 1, 2, 1, become FK_CUSTOMERS_ORDERS with two columns and
                // FK_CUSTOMERS_ORDERS_2 with one; a name spelled "NULL" counts as unnamed.
                if (!key || q.IntegerValue(u"KEY_SEQ") <= 1 || !(key->FSourceTable == parent))
                    key = &table->FForeignKeys.Add(FallbackForeignKeyName(*table, parent.Name));
            } else {
                key = &table->FForeignKeys.Get(name);
            }
            // Here the source table is the referenced parent and the target is the child holding
            // the key. Rules are set on every row, so the last row's rules stand.
            key->FSourceTable = parent;
            key->FTargetTable = table->FName;
            key->RegisterColumns(UnquoteIdentifier(q.StringValue(u"PKCOLUMN_NAME")),
                                 UnquoteIdentifier(q.StringValue(u"FKCOLUMN_NAME")));
            key->FUpdateRule = OdbcRule(q.StringValue(u"UPDATE_RULE"));
            key->FDeleteRule = OdbcRule(q.StringValue(u"DELETE_RULE"));
        }
    }
}

// For each foreign key, finds the unique index or primary key of its parent table whose columns
// are exactly the key's parent columns, and stores that index's name in FParentKey.
void TCatalogAdo::ReverseParentKeys() {
    struct TKeyType {
        QString IndexName;
        QStringList Columns;
    };
    // One entry per distinct parent table, including parents that were not prepared, which are
    // queried as well.
    std::map<TObjectName, std::vector<TKeyType>> keys;
    for (auto& table : FCatalogTables.Items)
        for (const TCatalogForeignKey& fk : table->FForeignKeys)
            keys.try_emplace(fk.FSourceTable);
    for (auto& [parent, candidates] : keys) {
        // Gathers candidate keys by index name; a column already listed for that name, ignoring
        // case, is not added twice, so a primary key sharing a unique index's name merges into it.
        const auto addColumn = [&candidates](const QString& Index, const QString& Column) {
            for (TKeyType& k : candidates)
                if (k.IndexName == Index) {
                    if (!k.Columns.contains(Column, Qt::CaseInsensitive)) k.Columns << Column;
                    return;
                }
            candidates.push_back({Index, {Column}});
        };
        TCatalogQuery stats = OpenRowset(QStringLiteral("odbc.statistics"), TRowsetKind::Statistics,
                                         {QString(), parent.Schema, parent.Name});
        // Only unique index rows count: TYPE 0 rows and non-unique indexes are skipped.
        while (stats.Next())
            if (stats.IntegerValue(u"TYPE") != 0 && stats.IntegerValue(u"NON_UNIQUE") == 0)
                addColumn(stats.NameValue(u"INDEX_NAME"), stats.StringValue(u"COLUMN_NAME"));
        TCatalogQuery pk = OpenRowset(QStringLiteral("odbc.primarykeys"), TRowsetKind::PrimaryKeys,
                                      {QString(), parent.Schema, parent.Name});
        // Primary-key candidates are added after the unique indexes, so an index with the same
        // columns is met first in the search below.
        while (pk.Next()) {
            const QString name = pk.OptionalString(u"PK_NAME").trimmed();
            addColumn(name.isEmpty() ? QStringLiteral("PRIMARY_KEY") : name, pk.StringValue(u"COLUMN_NAME"));
        }
    }
    // Compares column sets ignoring case and order: (id, Region) matches (REGION, ID).
    const auto sameSet = [](QStringList a, QStringList b) {
        for (QString& s : a)
            s = s.toUpper();
        for (QString& s : b)
            s = s.toUpper();
        a.sort();
        b.sort();
        return a == b;
    };
    // The first matching candidate wins; a key with no match keeps its FParentKey as it was.
    for (auto& table : FCatalogTables.Items)
        for (TCatalogForeignKey& fk : table->FForeignKeys)
            for (const TKeyType& k : keys[fk.FSourceTable])
                if (sameSet(k.Columns, fk.FSourceCols)) {
                    fk.FParentKey = k.IndexName;
                    break;
                }
}

void TCatalogAdo::ReverseViews() {
    // ODBC offers no view text: prepared views keep an empty script.
}

// Reads all procedures without restrictions and updates only routines that were prepared, matching
// schema and name with the group suffix stripped as in GetRoutineNames.
void TCatalogAdo::ReverseRoutines() {
    TCatalogQuery q = OpenRowset(QStringLiteral("odbc.procedures"), TRowsetKind::Procedures, {});
    while (q.Next()) {
        QString name = q.StringValue(u"PROCEDURE_NAME");
        if (const qsizetype semicolon = name.lastIndexOf(u';'); semicolon > 0) name.truncate(semicolon);
        if (TCatalogRoutine* r = FCatalogRoutines.Find({q.NameValue(u"PROCEDURE_SCHEM"), name, {}})) {
            r->FDescription = q.OptionalString(u"REMARKS");
            // SQL_PT_FUNCTION
            if (q.IntegerValue(u"PROCEDURE_TYPE") == 2) r->FRoutineType = QStringLiteral("FUNCTION");
        }
    }
}

// TCatalogInformationSchema

QStringList TCatalogInformationSchema::GetSchemata() {
    // Distinct trimmed schema names in first-seen order; unlike the ODBC reader, a query error
    // propagates, and no schema filter is applied.
    QStringList names;
    TCatalogQuery q = Query(QStringLiteral("is.schemata"),
                            QStringLiteral("SELECT DISTINCT TABLE_SCHEMA FROM INFORMATION_SCHEMA.TABLES"));
    while (q.Next()) {
        const QString schema = q.NameValue(u"TABLE_SCHEMA");
        if (!names.contains(schema)) names << schema;
    }
    return names;
}

// Only base tables are listed; the schema filter goes into the SQL as binds, and AcceptSchema
// checks each row again.
QList<TObjectName> TCatalogInformationSchema::GetTableNames() {
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.TABLES "
                                       "WHERE TABLE_TYPE = 'BASE TABLE'") +
                        SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("TABLE_SCHEMA"), binds);
    QList<TObjectName> names;
    TCatalogQuery q = Query(QStringLiteral("is.tables"), sql, binds);
    while (q.Next())
        if (AcceptSchema(q.NameValue(u"TABLE_SCHEMA")))
            names.append({q.NameValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"), {}});
    return names;
}

QList<TObjectName> TCatalogInformationSchema::GetViewNames() {
    QVariantList binds;
    // With no other condition the filter clause opens with WHERE; routines below do the same.
    const QString sql = QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.VIEWS") +
                        SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("TABLE_SCHEMA"), binds);
    QList<TObjectName> names;
    TCatalogQuery q = Query(QStringLiteral("is.views"), sql, binds);
    while (q.Next())
        if (AcceptSchema(q.NameValue(u"TABLE_SCHEMA")))
            names.append({q.NameValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"), {}});
    return names;
}

QList<TObjectName> TCatalogInformationSchema::GetRoutineNames() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT ROUTINE_SCHEMA, ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES") +
        SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("ROUTINE_SCHEMA"), binds);
    QList<TObjectName> names;
    TCatalogQuery q = Query(QStringLiteral("is.routines"), sql, binds);
    while (q.Next())
        if (AcceptSchema(q.NameValue(u"ROUTINE_SCHEMA")))
            names.append({q.NameValue(u"ROUTINE_SCHEMA"), q.StringValue(u"ROUTINE_NAME"), {}});
    return names;
}

// Factory

std::unique_ptr<TCatalogAdo> CreateCatalog(TCatalogId Id) {
    // The three Oracle ids share one reader; any id without a case here, AdoFramework among them,
    // gets the generic ODBC reader.
    switch (Id) {
    case TCatalogId::SQLServer2005:
        return std::make_unique<TCatalogSQLServer2005>();
    case TCatalogId::SQLServer2008:
        return std::make_unique<TCatalogSQLServer2008>();
    case TCatalogId::SQLServer2012:
        return std::make_unique<TCatalogSQLServer2012>();
    case TCatalogId::PostgreSQL8:
        return std::make_unique<TCatalogPostgreSQL8>();
    case TCatalogId::PostgreSQL9:
        return std::make_unique<TCatalogPostgreSQL9>();
    case TCatalogId::MySQL5:
        return std::make_unique<TCatalogMySQL5>();
    case TCatalogId::SQLite3:
        return std::make_unique<TCatalogSQLite3>();
    case TCatalogId::Ingres10:
        return std::make_unique<TCatalogIngres10>();
    case TCatalogId::MaxDB7:
        return std::make_unique<TCatalogMaxDB7>();
    case TCatalogId::DB2UD9:
        return std::make_unique<TCatalogDB2UD9>();
    case TCatalogId::Informix10:
        return std::make_unique<TCatalogInformix10>();
    case TCatalogId::Informix11:
        return std::make_unique<TCatalogInformix11>();
    case TCatalogId::Firebird2:
        return std::make_unique<TCatalogFirebird2>();
    case TCatalogId::Interbase2007:
        return std::make_unique<TCatalogInterbase2007>();
    case TCatalogId::Interbase2009:
        return std::make_unique<TCatalogInterbase2009>();
    case TCatalogId::InterbaseXE:
        return std::make_unique<TCatalogInterbaseXE>();
    case TCatalogId::Oracle9i:
    case TCatalogId::Oracle10g:
    case TCatalogId::Oracle11g:
        return std::make_unique<TCatalogOracle10g>();
    default:
        return std::make_unique<TCatalogAdo>();
    }
}

TCatalogId CatalogIdOfSchema(const QString& SchemaId) {
    // The first prefix that matches wins: versions with a reader of their own come before their family.
    static const std::vector<std::pair<QString, TCatalogId>> families = {
        {QStringLiteral("MSSQLSERVER2005"), TCatalogId::SQLServer2005},
        {QStringLiteral("MSSQLSERVER2008"), TCatalogId::SQLServer2008},
        {QStringLiteral("MSSQLSERVER"), TCatalogId::SQLServer2012},
        {QStringLiteral("INGRES"), TCatalogId::Ingres10},
        {QStringLiteral("MAXDB"), TCatalogId::MaxDB7},
        {QStringLiteral("ORACLE"), TCatalogId::Oracle10g},
        {QStringLiteral("DB2"), TCatalogId::DB2UD9},
        {QStringLiteral("INFORMIX9"), TCatalogId::Informix10},
        {QStringLiteral("INFORMIX10"), TCatalogId::Informix10},
        {QStringLiteral("INFORMIX"), TCatalogId::Informix11},
    };
    // Prefixes match ignoring case: "MSSQLSERVER2008R2" gives SQLServer2008, "MSSQLSERVER2019"
    // gives SQLServer2012, "INFORMIX9..." gives Informix10 and any other INFORMIX id Informix11;
    // an id matching no prefix gives AdoFramework.
    for (const auto& [prefix, id] : families)
        if (SchemaId.startsWith(prefix, Qt::CaseInsensitive)) return id;
    return TCatalogId::AdoFramework;
}

// Maps an ODBC SQL type code to the ADO type name that TranslateDataType looks up; several codes
// share a name (8 and 6 both give adDouble), and any code not listed gives adIUnknown.
QString AdoTypeNameOfOdbcType(int OdbcType) {
    static const std::map<int, const char*> names = {
        {1, "adChar"},         {12, "adVarChar"},       {-1, "adLongVarChar"},   {-8, "adWChar"},
        {-9, "adVarWChar"},    {-10, "adLongVarWChar"}, {3, "adDecimal"},        {2, "adNumeric"},
        {5, "adSmallInt"},     {4, "adInteger"},        {7, "adSingle"},         {6, "adDouble"},
        {8, "adDouble"},       {-7, "adBoolean"},       {-6, "adTinyInt"},       {-5, "adBigInt"},
        {-2, "adBinary"},      {-3, "adVarBinary"},     {-4, "adLongVarBinary"}, {9, "adDBDate"},
        {91, "adDBDate"},      {10, "adDBTime"},        {92, "adDBTime"},        {11, "adDBTimeStamp"},
        {93, "adDBTimeStamp"}, {-11, "adGUID"},
    };
    const auto it = names.find(OdbcType);
    return QString::fromLatin1(it == names.end() ? "adIUnknown" : it->second);
}
