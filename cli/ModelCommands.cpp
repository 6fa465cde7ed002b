// entiva-cli info and save: a model file read through the document, summarised or written again.
#include "CliArgs.h"
#include "Commands.h"
#include "SchemaFolder.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/ERObject.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "model/DbRoutineGroup.h"
#include "model/DbTable.h"
#include "model/DbView.h"
#include "model/Domain.h"
#include "model/IndexKey.h"
#include "model/Routine.h"
#include "model/Sequence.h"
#include "model/TableObjects.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Shared by info and save; info also accepts --json.
const QSet<QString> kModelOptions = {QStringLiteral("--schema-dir"), QStringLiteral("--config-dir"),
                                     QStringLiteral("-o")};

// Each item is cast to T without a check, so the list passed must hold only T objects.
template <class T, class F> QJsonArray MapData(const TObjectDataList& list, F f) {
    QJsonArray array;
    for (int i = 0; i < list.Count(); ++i)
        array.append(f(static_cast<const T&>(*list.Item(i))));
    return array;
}

// Works with any collection that offers Count and Item, such as the columns, keys, domains or
// sequences.
template <class Collection, class F> QJsonArray MapItems(const Collection& c, F f) {
    QJsonArray array;
    for (int i = 0; i < c.Count(); ++i)
        array.append(f(*c.Item(i)));
    return array;
}

// "type" is the type as defined, "fulltype" is DataTypeText(true), and "default" is the DEFAULT
// entry of the type values.
QJsonObject ColumnJson(const TColumn& c) {
    return {{"name", c.GetName()},
            {"type", c.DataTypeDef()},
            {"fulltype", c.DataTypeText(true)},
            {"required", c.Required()},
            {"pk", c.PrimaryKey()},
            {"autoinc", c.AutoIncrement()},
            {"default", c.GetDataTypeDefValues().GetValue(QStringLiteral("DEFAULT"))}};
}

// Keys, checks and triggers are listed for each table; triggers appear by name only.
QJsonObject TableJson(const TTableData& t) {
    return {{"name", t.Name()},
            {"comment", t.Comment()},
            {"columns", MapItems(*t.Columns(), ColumnJson)},
            {"keys", MapItems(*t.IndexKeys(),
                              [](const TIndexKey& k) {
                                  return QJsonObject{{"name", k.GetName()},
                                                     {"primary", k.FPrimary},
                                                     {"unique", k.FUnique},
                                                     {"constraint", k.FConstraint},
                                                     {"columns", QJsonArray::fromStringList(k.Columns())}};
                              })},
            {"checks", MapItems(*t.CheckConstraints(),
                                [](const TCheckConstraint& c) {
                                    return QJsonObject{{"name", c.GetName()}, {"condition", c.FCondition}};
                                })},
            {"triggers", MapItems(*t.Triggers(), [](const TTrigger& tr) {
                 return QJsonObject{{"name", tr.GetName()}};
             })}};
}

// "pairs" matches parent and child columns by position, one [parent, child] pair per key column. A
// relationship without a source or target table gives an empty name for that side.
QJsonObject RelationshipJson(const TRelationshipData& r) {
    QJsonArray pairs;
    for (int i = 0; i < r.KeyCount(); ++i)
        pairs.append(QJsonArray{r.SourceColumns()[i], r.TargetColumns()[i]});
    return {{"name", r.Name()},
            {"parent", r.SourceTable() ? r.SourceTable()->Name() : QString()},
            {"child", r.TargetTable() ? r.TargetTable()->Name() : QString()},
            {"parentKey", r.FParentKey},
            {"pairs", pairs},
            {"onUpdate", r.FUpdateRule},
            {"onDelete", r.FDeleteRule},
            {"mandatory", r.FParentMandatory},
            {"identifying", r.Identifying()}};
}

// Any counter type other than generator or sequence is reported as "undefined".
QString SequenceKind(TCounterType type) {
    switch (type) {
    case TCounterType::aitGenerator:
        return QStringLiteral("generator");
    case TCounterType::aitSequence:
        return QStringLiteral("sequence");
    default:
        return QStringLiteral("undefined");
    }
}

// Pages list the names of their objects in page order, so an object placed on several pages
// appears under each of them.
QJsonObject ModelJson(const TDbDesigner& d) {
    QJsonArray pages;
    const TDesignPages& list = *d.DesignPages();
    for (int i = 0; i < list.Count(); ++i) {
        const TDesignPage& page = *list.Item(i);
        QJsonArray objects;
        for (int j = 0; j < page.ObjectList().Count(); ++j)
            objects.append(page.ObjectList().Item(j)->GetName());
        pages.append(QJsonObject{{"id", page.PageID()}, {"name", page.Name()}, {"objects", objects}});
    }
    return {
        {"schema", d.Model()->FSchemaId},
        {"version", d.CurrentVersion()},
        {"title", d.Model()->FTitle},
        {"tables", MapData<TTableData>(*d.TableDataList(), TableJson)},
        {"relationships", MapData<TRelationshipData>(*d.RelationshipDataList(), RelationshipJson)},
        {"views", MapData<TViewData>(*d.ViewDataList(),
                                     [](const TViewData& v) {
                                         return QJsonObject{
                                             {"name", v.Name()},
                                             {"columns", MapItems(v.FColumns, [](const TDbViewColumn& c) {
                                                  return QJsonValue(c.GetName());
                                              })}};
                                     })},
        {"routineGroups", MapData<TRoutineGroupData>(*d.RoutineGroupDataList(),
                                                     [](const TRoutineGroupData& g) {
                                                         return QJsonObject{
                                                             {"name", g.Name()},
                                                             {"routines",
                                                              MapItems(g.FRoutines, [](const TRoutine& r) {
                                                                  return QJsonValue(r.GetName());
                                                              })}};
                                                     })},
        {"domains", MapItems(*d.Domains(),
                             [](const TDomain& dm) {
                                 return QJsonObject{{"name", dm.GetName()}, {"type", dm.DataTypeDef()}};
                             })},
        {"sequences",
         MapItems(*d.Sequences(),
                  [](const TSequence& s) {
                      return QJsonObject{{"name", s.GetName()}, {"kind", SequenceKind(s.CounterType())}};
                  })},
        {"pages", pages},
    };
}

void PrintSummary(const TDbDesigner& d, const QString& fileName) {
    const TSchema* schema = d.Schema();
    // An empty title is shown as "untitled model". The schema's display name is used when the
    // registry knows the schema, otherwise its id.
    Out(QStringLiteral("%1: %2 (%3), format version %4")
            .arg(fileName, d.Model()->FTitle.isEmpty() ? QStringLiteral("untitled model") : d.Model()->FTitle,
                 schema ? schema->FSchemaName : d.Model()->FSchemaId)
            .arg(d.CurrentVersion()));
    // Builds text such as "12 tables"; the count is not made singular for one.
    const auto count = [](int n, const char* what) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(what));
    };
    Out(QStringList{
        count(d.TableDataList()->Count(), "tables"),
        count(d.RelationshipDataList()->Count(), "relationships"), count(d.ViewDataList()->Count(), "views"),
        count(d.RoutineGroupDataList()->Count(), "routine groups"), count(d.Domains()->Count(), "domains"),
        count(d.Sequences()->Count(), "sequences"), count(d.DesignPages()->Count(), "pages")}
            .join(QStringLiteral(", ")));
    // One line per table, passed through Printable so names and types from the model cannot break
    // the line.
    for (int i = 0; i < d.TableDataList()->Count(); ++i) {
        const auto& t = static_cast<const TTableData&>(*d.TableDataList()->Item(i));
        QStringList columns;
        for (int j = 0; j < t.Columns()->Count(); ++j) {
            const TColumn& c = *t.Columns()->Item(j);
            // For example "ID INTEGER PK" or "NAME VARCHAR(40) NOT NULL". NOT NULL is left off
            // primary-key columns, whose text already shows PK.
            columns << c.GetName() + u' ' + c.DataTypeText(true) +
                           (c.PrimaryKey() ? QStringLiteral(" PK") : QString()) +
                           (c.Required() && !c.PrimaryKey() ? QStringLiteral(" NOT NULL") : QString());
        }
        Out(Printable(QStringLiteral("  table %1 (%2)").arg(t.Name(), columns.join(QStringLiteral(", ")))));
    }
}

} // namespace

// Load warnings go to stderr and do not stop the load; errors while loading leave as exceptions.
std::unique_ptr<TDbDesigner> LoadModel(const CliArgs& args, const QString& fileName) {
    // The schema registry is loaded on every call, including the second load when compare reads
    // two models.
    LoadSchemaRegistry(args);
    auto designer = std::make_unique<TDbDesigner>(SchemaRegistry());
    designer->LoadFromFile(fileName);
    for (const QString& warning : designer->LoadWarnings())
        Err(QStringLiteral("%1: %2").arg(fileName, warning));
    return designer;
}

// Under AddressSanitizer the model is destroyed. Otherwise it is released without being destroyed,
// so its destructor never runs before the process ends.
void LeaveToExit(std::unique_ptr<TDbDesigner> designer) {
#if defined(__SANITIZE_ADDRESS__)
    designer.reset();
#else
    (void)designer.release();
#endif
}

int InfoCommand(const QStringList& argList) {
    // --json prints the whole model as indented JSON; otherwise a text summary is printed.
    const CliArgs args(argList, kModelOptions, {QStringLiteral("--json")});
    if (args.Positional().size() != 1) throw UsageError{QStringLiteral("info needs one model file")};
    const QString fileName = args.Positional().front();
    auto designer = LoadModel(args, fileName);
    // The JSON keeps names exactly as they are, while the summary makes table lines Printable.
    if (args.Has(QStringLiteral("--json")))
        OutJson(QJsonDocument(ModelJson(*designer)).toJson(QJsonDocument::Indented));
    else
        PrintSummary(*designer, fileName);
    LeaveToExit(std::move(designer));
    return ExitOk;
}

// Reads the model and writes it again to the -o file, so the written file is in the form the
// document saves.
int SaveCommand(const QStringList& argList) {
    const CliArgs args(argList, kModelOptions, {});
    if (args.Positional().size() != 1 || !args.Has(QStringLiteral("-o")))
        throw UsageError{QStringLiteral("save needs one model file and -o OUT.ntm")};
    const auto designer = LoadModel(args, args.Positional().front());
    designer->SaveToFile(args.Value(QStringLiteral("-o")));
    return ExitOk;
}
