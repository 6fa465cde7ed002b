/*
 * Turns a catalog that has already been read into two reports: a JSON object with one array per
 * kind of object, and a flat list of text lines. Both walk the same collections in the same order:
 * tables with their columns, keys, checks and triggers, then views, sequences and generators,
 * domains, routines and requirements. The JSON side builds each table through TableJson and both
 * sequence lists through SequencesJson. It uses small helpers so that a missing schema, default or
 * check becomes JSON null rather than an empty string. Neither function changes the catalog.
 */
#include "CatalogReport.h"

#include "Catalog.h"

#include <QJsonArray>

namespace {

// The schema is written only when the catalog reports that it has schemas; otherwise it is null
// whatever the object's Schema field holds, so a single-namespace database never shows a made-up
// schema name.
QJsonValue SchemaValue(const TCatalogAdo& Catalog, const QString& Schema) {
    return Catalog.HasSchemas() ? QJsonValue(Schema) : QJsonValue(QJsonValue::Null);
}

// An empty string maps to null, so a column with no default reads as null and not as "".
QJsonValue TextOrNull(const QString& Text) {
    return Text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(Text);
}

// Each tag becomes a key. Because QJsonObject::insert replaces an existing key, a repeated tag
// keeps only its last value.
QJsonObject PropertiesJson(const TCatalogProperties& P) {
    QJsonObject o;
    for (const auto& [tag, value] : P.Items())
        o.insert(tag, value);
    return o;
}

// Indexes are sorted into three places by their flags. The primary flag is checked first, so an
// index that is both primary and a constraint appears only under primary_key.
QJsonObject TableJson(const TCatalogAdo& Catalog, const TCatalogTable& T) {
    QJsonArray columns;
    for (const TCatalogColumn& c : T.FColumns)
        columns.append(QJsonObject{{"name", c.FName},
                                   {"type", c.FDeclaredType.isEmpty() ? c.FDataType : c.FDeclaredType},
                                   {"nullable", c.FNullable},
                                   {"default", TextOrNull(c.GetDefaultValue())},
                                   {"comment", c.FDescription},
                                   {"auto_increment", c.FAutoIncrement}});
    QJsonValue primaryKey(QJsonValue::Null);
    QJsonArray unique;
    QJsonArray indexes;
    for (const TCatalogIndex& i : T.FIndexes) {
        const QJsonArray indexColumns = QJsonArray::fromStringList(i.FColumns);
        // primaryKey is reassigned rather than appended, so if more than one index is flagged
        // primary, only the last one is reported.
        if (i.FPrimary) {
            primaryKey =
                QJsonObject{{"name", i.FName}, {"system_named", i.FSystemNamed}, {"columns", indexColumns}};
        } else if (i.FConstraint) {
            unique.append(
                QJsonObject{{"name", i.FName}, {"system_named", i.FSystemNamed}, {"columns", indexColumns}});
        } else {
            // One boolean per column. FKeyOrder.value(k) yields an empty string past its end, so a
            // missing order counts as ascending. For example, columns [a, b] with key order
            // ["DESC"] give [true, false].
            QJsonArray descending;
            for (qsizetype k = 0; k < i.FColumns.size(); ++k)
                descending.append(i.FKeyOrder.value(k) == u"DESC");
            indexes.append(QJsonObject{{"name", i.FName},
                                       {"columns", indexColumns},
                                       {"unique", i.FUnique},
                                       {"desc", descending},
                                       {"method", i.FIndexType},
                                       {"options", QJsonArray::fromStringList(i.FOptions)}});
        }
    }
    // "columns" comes from FTargetCols and the ref_* fields come from FSourceTable and
    // FSourceCols, and the report keeps that mapping as the structure stores it.
    QJsonArray foreignKeys;
    for (const TCatalogForeignKey& k : T.FForeignKeys)
        foreignKeys.append(QJsonObject{{"name", k.FName},
                                       {"system_named", k.FSystemNamed},
                                       {"columns", QJsonArray::fromStringList(k.FTargetCols)},
                                       {"ref_schema", SchemaValue(Catalog, k.FSourceTable.Schema)},
                                       {"ref_table", k.FSourceTable.Name},
                                       {"ref_columns", QJsonArray::fromStringList(k.FSourceCols)},
                                       {"on_update", k.FUpdateRule},
                                       {"on_delete", k.FDeleteRule}});
    QJsonArray checks;
    for (const TCatalogCheckConstraint& c : T.FCheckConstraints)
        checks.append(
            QJsonObject{{"name", c.FName}, {"system_named", c.FSystemNamed}, {"expression", c.FDefinition}});
    QJsonObject table{{"schema", SchemaValue(Catalog, T.FName.Schema)},
                      {"name", T.FName.Name},
                      {"comment", T.FComments},
                      {"columns", columns},
                      {"primary_key", primaryKey},
                      {"foreign_keys", foreignKeys},
                      {"unique", unique},
                      {"indexes", indexes},
                      {"checks", checks}};
    // The options key is added only when there is something to put in it, so tables without
    // options have no such key at all.
    if (!T.FOptions.isEmpty()) table.insert(QStringLiteral("options"), T.FOptions);
    return table;
}

// The Kind label is what lets sequences and generators share one array and still be told apart.
QJsonArray SequencesJson(const TCatalogAdo& Catalog,
                         const std::vector<std::unique_ptr<TCatalogSequence>>& List, const QString& Kind) {
    QJsonArray array;
    for (const auto& s : List)
        array.append(QJsonObject{{"schema", SchemaValue(Catalog, s->FName.Schema)},
                                 {"name", s->FName.Name},
                                 {"kind", Kind},
                                 {"comment", s->FDescription},
                                 {"properties", PropertiesJson(s->FProperties)}});
    return array;
}

} // namespace

// Triggers are taken out of their tables into one top-level array, each tagged with its table's
// schema and name, so their order follows the order of the tables.
QJsonObject CatalogToJson(const TCatalogAdo& Catalog) {
    QJsonArray tables;
    QJsonArray triggers;
    for (const auto& t : Catalog.Tables()) {
        tables.append(TableJson(Catalog, *t));
        for (const TCatalogTrigger& tr : t->FTriggers)
            triggers.append(QJsonObject{{"schema", SchemaValue(Catalog, t->FName.Schema)},
                                        {"table", t->FName.Name},
                                        {"name", tr.FName},
                                        {"timing", tr.FTiming},
                                        {"events", tr.FEvents},
                                        {"definition", tr.FScript},
                                        {"comment", tr.FComment}});
    }
    QJsonArray views;
    for (const auto& v : Catalog.Views())
        views.append(QJsonObject{{"schema", SchemaValue(Catalog, v->FName.Schema)},
                                 {"name", v->FName.Name},
                                 {"columns", QJsonArray::fromStringList(v->FColumns)},
                                 {"comment", v->FDescription},
                                 {"definition", v->FScript}});
    // Sequences come first, then generators are appended behind them under the same key.
    QJsonArray sequences = SequencesJson(Catalog, Catalog.Sequences(), QStringLiteral("sequence"));
    for (const QJsonValue& g : SequencesJson(Catalog, Catalog.Generators(), QStringLiteral("generator")))
        sequences.append(g);
    QJsonArray domains;
    // A domain's default and check live in its property list under the tags DEFAULT and CHECK; an
    // absent or empty tag becomes null.
    for (const auto& d : Catalog.Domains())
        domains.append(QJsonObject{{"schema", SchemaValue(Catalog, d->FName.Schema)},
                                   {"name", d->FName.Name},
                                   {"type", d->FDeclaredType.isEmpty() ? d->FDataType : d->FDeclaredType},
                                   {"nullable", d->FNullable},
                                   {"default", TextOrNull(d->FProperties.Value(QStringLiteral("DEFAULT")))},
                                   {"check", TextOrNull(d->FProperties.Value(QStringLiteral("CHECK")))},
                                   {"comment", d->FDescription}});
    QJsonArray routines;
    // The argument list is taken from the name's Signature, which keeps overloaded routines apart
    // in the report.
    for (const auto& r : Catalog.Routines())
        routines.append(QJsonObject{{"schema", SchemaValue(Catalog, r->FName.Schema)},
                                    {"name", r->FName.Name},
                                    {"arguments", r->FName.Signature},
                                    {"type", r->FRoutineType},
                                    {"returns", r->FReturns},
                                    {"comment", r->FDescription},
                                    {"definition", r->FScript}});
    QJsonArray requirements;
    for (const TCatalogRequirement& r : Catalog.Requirements())
        requirements.append(QJsonObject{{"kind", r.FKind},
                                        {"schema", SchemaValue(Catalog, r.FName.Schema)},
                                        {"name", r.FName.Name},
                                        {"definition", r.FScript}});
    // All seven keys are always present, as empty arrays when the catalog has none of that kind.
    return {
        {"tables", tables},     {"views", views},       {"sequences", sequences},      {"domains", domains},
        {"triggers", triggers}, {"routines", routines}, {"requirements", requirements}};
}

// Produces one line per object. A table's columns, indexes, foreign keys, checks and triggers
// follow it, each indented by two spaces.
QStringList CatalogToText(const TCatalogAdo& Catalog) {
    QStringList lines;
    for (const auto& t : Catalog.Tables()) {
        // The comment is appended after "  -- " only when it is non-empty, so uncommented tables
        // have no trailing marker.
        lines << QStringLiteral("table ") + t->FName.Qualified() +
                     (t->FComments.isEmpty() ? QString() : QStringLiteral("  -- ") + t->FComments);
        for (const TCatalogColumn& c : t->FColumns) {
            const QString def = c.GetDefaultValue();
            // Each clause is added only when it applies. A non-nullable integer column id with
            // default 0 gives "  id integer NOT NULL DEFAULT 0".
            lines << QStringLiteral("  ") + c.FName + u' ' +
                         (c.FDeclaredType.isEmpty() ? c.FDataType : c.FDeclaredType) +
                         (c.FNullable ? QString() : QStringLiteral(" NOT NULL")) +
                         (def.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + def) +
                         (c.FAutoIncrement ? QStringLiteral(" AUTO INCREMENT") : QString()) +
                         (c.FDescription.isEmpty() ? QString() : QStringLiteral("  -- ") + c.FDescription);
        }
        for (const TCatalogIndex& i : t->FIndexes) {
            QStringList columns;
            // This uses the same rule as the JSON side: a column is marked DESC only when its key
            // order says so, and a missing order prints nothing.
            for (qsizetype k = 0; k < i.FColumns.size(); ++k)
                columns << i.FColumns[k] +
                               (i.FKeyOrder.value(k) == u"DESC" ? QStringLiteral(" DESC") : QString());
            // The label is chosen in this order, so an index flagged both as a constraint and
            // unique prints as "unique", not "unique index".
            const QString kind = i.FPrimary      ? QStringLiteral("primary key ")
                                 : i.FConstraint ? QStringLiteral("unique ")
                                 : i.FUnique     ? QStringLiteral("unique index ")
                                                 : QStringLiteral("index ");
            lines << QStringLiteral("  ") + kind + i.FName + QStringLiteral(" (") +
                         columns.join(QStringLiteral(", ")) + u')';
        }
        for (const TCatalogForeignKey& k : t->FForeignKeys)
            lines << QStringLiteral("  foreign key ") + k.FName + QStringLiteral(" (") +
                         k.FTargetCols.join(QStringLiteral(", ")) + QStringLiteral(") references ") +
                         k.FSourceTable.Qualified() + QStringLiteral(" (") +
                         k.FSourceCols.join(QStringLiteral(", ")) + QStringLiteral(") on update ") +
                         k.FUpdateRule + QStringLiteral(" on delete ") + k.FDeleteRule;
        for (const TCatalogCheckConstraint& c : t->FCheckConstraints)
            lines << QStringLiteral("  check ") + c.FName + QStringLiteral(" (") + c.FDefinition + u')';
        for (const TCatalogTrigger& tr : t->FTriggers)
            lines << QStringLiteral("  trigger ") + tr.FName + u' ' + tr.FTiming + u' ' + tr.FEvents;
    }
    for (const auto& v : Catalog.Views())
        lines << QStringLiteral("view ") + v->FName.Qualified() + QStringLiteral(" (") +
                     v->FColumns.join(QStringLiteral(", ")) + u')';
    for (const auto& s : Catalog.Sequences())
        lines << QStringLiteral("sequence ") + s->FName.Qualified();
    for (const auto& g : Catalog.Generators())
        lines << QStringLiteral("generator ") + g->FName.Qualified();
    for (const auto& d : Catalog.Domains())
        lines << QStringLiteral("domain ") + d->FName.Qualified() + u' ' + d->FDeclaredType;
    for (const auto& r : Catalog.Routines())
        lines << r->FRoutineType.toLower() + u' ' + r->FName.Qualified() + u'(' + r->FName.Signature + u')';
    // Requirements are listed last, each led by its own kind string as stored.
    for (const TCatalogRequirement& r : Catalog.Requirements())
        lines << r.FKind + u' ' + r.FName.Qualified();
    return lines;
}
