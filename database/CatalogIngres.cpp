/*
 * Reads an Ingres database catalog through the ii* system views, filtering every query by owner
 * through OwnerCondition and binding the filter's values alongside. Names builds the object lists,
 * and each Reverse step fills only the objects that PreparedTable or the catalog's Find returns,
 * skipping rows for any other object. Constraint, rule, view and procedure texts arrive as
 * segments ordered by text_sequence. They are appended in that order and then parsed by the free
 * helpers (IngresColumnList, IngresCheckCondition, ParseIngresForeignKey) or passed through
 * NormalizeScript. Constraints groups the segments of one constraint type by table and name for
 * the primary key, unique and check steps.
 */
#include "CatalogIngres.h"

#include "SqlText.h"

#include "foundation/StrUtils.h"

#include <QRegularExpression>
#include <map>

namespace {

// Every name, flag and value that is compared or stored as a name is read through here, so leading
// or trailing blanks never reach names, keys or comparisons.
QString Trimmed(const TCatalogQuery& Q, QStringView Field) {
    return Q.StringValue(Field).trimmed();
}

// True only when the trimmed value matches "Y" under SameText. Any other value, including an empty
// one, counts as false.
bool Flag(const TCatalogQuery& Q, QStringView Field) {
    return SameText(Trimmed(Q, Field), u"Y");
}

// Ingres keeps one integer and one float type and says their size in bytes.
QString SizedType(const QString& Type, qint64 Length) {
    // Integers are told apart by byte size. For example, INTEGER with length 2 becomes SMALLINT
    // and with length 8 becomes BIGINT, while length 4 or any other size keeps INTEGER.
    if (Type == u"INTEGER") {
        switch (Length) {
        case 1:
            return QStringLiteral("TINYINT");
        case 2:
            return QStringLiteral("SMALLINT");
        case 8:
            return QStringLiteral("BIGINT");
        default:
            return Type;
        }
    }
    // FLOAT with length 4 becomes FLOAT4; length 8 or any other length stays FLOAT.
    if (Type == u"FLOAT") return Length == 4 ? QStringLiteral("FLOAT4") : Type;
    return Type;
}

// Decides which types get LENGTH and DECIMALS properties and a size suffix on the declared type.
// "CHAR" anywhere covers CHAR, VARCHAR and the like, the BYTE prefix covers BYTE and its variants,
// and DECIMAL must match exactly.
bool HasLength(const QString& Type) {
    return Type.contains(QStringLiteral("CHAR")) || Type.startsWith(QStringLiteral("BYTE")) ||
           Type == u"DECIMAL";
}

// Finds "ON <Event> <action>" anywhere in the constraint text, case-insensitively. If there is no
// such clause, the result is "NO ACTION". simplified collapses inner blanks, so "set   null" comes
// back as "SET NULL".
QString Rule(const QString& Text, const QString& Event) {
    static const QStringList actions = {QStringLiteral("CASCADE"), QStringLiteral("RESTRICT"),
                                        QStringLiteral("SET NULL"), QStringLiteral("NO ACTION")};
    const QRegularExpression re(QStringLiteral("\\bON\\s+") + Event +
                                    QStringLiteral("\\s+(CASCADE|RESTRICT|SET\\s+NULL|NO\\s+ACTION)"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(Text);
    if (!m.hasMatch()) return QStringLiteral("NO ACTION");
    return m.captured(1).toUpper().simplified();
}

} // namespace

// Reads the first parenthesised list of the text, splits it at top-level commas and unquotes each
// item. For example, PRIMARY KEY ("id", name) gives id and name.
QStringList IngresColumnList(const QString& Text) {
    QStringList columns;
    for (const QString& item : SplitTopLevel(TakeParenthesised(Text, 0)))
        columns << UnquoteIdentifier(item);
    return columns;
}

// Drops a leading CHECK keyword, takes the first parenthesised group and strips any further
// enclosing parentheses, leaving only the condition.
QString IngresCheckCondition(const QString& Text) {
    return StripEnclosingParentheses(
        TakeParenthesised(StripLeadingKeyword(Text, QStringLiteral("CHECK")), 0));
}

// The first parenthesised list holds the child's columns. Its end position is kept so that the
// REFERENCES search starts after it.
TIngresForeignKeyText ParseIngresForeignKey(const QString& Text) {
    TIngresForeignKeyText key;
    qsizetype end = 0;
    for (const QString& item : SplitTopLevel(TakeParenthesised(Text, 0, &end)))
        key.Columns << UnquoteIdentifier(item);
    // After REFERENCES comes the parent's name (perhaps quoted, perhaps with its owner), then its columns.
    static const QRegularExpression references(QStringLiteral("\\bREFERENCES\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Without REFERENCES, RefColumns stays empty, and the caller then registers no column pairs
    // because it stops at the shorter list.
    const QRegularExpressionMatch m = references.match(Text, end);
    if (m.hasMatch())
        for (const QString& item : SplitTopLevel(TakeParenthesised(Text, m.capturedEnd())))
            key.RefColumns << UnquoteIdentifier(item);
    key.UpdateRule = Rule(Text, QStringLiteral("UPDATE"));
    key.DeleteRule = Rule(Text, QStringLiteral("DELETE"));
    return key;
}

// Declares triggers, sequences and check constraints as object types this reader supplies, in
// addition to whatever the base class sets.
TCatalogIngres10::TCatalogIngres10() {
    FSourceID = QStringLiteral("INGRES10");
    for (TCatalogObjectType t : {TCatalogObjectType::cotTrigger, TCatalogObjectType::cotSequence,
                                 TCatalogObjectType::cotCheckConstraint})
        FObjectTypes.Add(t);
}

// Returns the schema filter clause, starting with Conjunction, and appends its bind values to
// Binds. Callers pass "where" or "and" depending on whether their SQL already has a where clause.
QString TCatalogIngres10::OwnerCondition(const QString& Conjunction, const QString& Column,
                                         QVariantList& Binds) const {
    return SchemaFilterClause(Conjunction, Column, Binds);
}

// The query is Sql, then the owner clause, then Tail, so Tail can add an order by after the
// filter. Owners are checked again with AcceptSchema on each fetched row before a name is kept.
QList<TObjectName> TCatalogIngres10::Names(const QString& Key, const QString& Sql, const QString& OwnerColumn,
                                           const QString& NameColumn, const QString& Conjunction,
                                           const QString& Tail) {
    QVariantList binds;
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, Sql + OwnerCondition(Conjunction, OwnerColumn, binds) + Tail, binds);
    while (q.Next()) {
        const QString owner = Trimmed(q, OwnerColumn);
        if (AcceptSchema(owner)) names.append({owner, Trimmed(q, NameColumn), {}});
    }
    return names;
}

// The '$ingres' schema is left out. Repeated names are dropped while the first-seen order is kept.
QStringList TCatalogIngres10::GetSchemata() {
    QStringList names;
    TCatalogQuery q =
        Query(QStringLiteral("ingres.schemata"),
              QStringLiteral("select schema_name from iischema where schema_name <> '$ingres'"));
    while (q.Next())
        if (const QString name = Trimmed(q, u"schema_name"); !names.contains(name)) names << name;
    return names;
}

// Only user tables (type T, system_use U) whose names do not start with "ii".
QList<TObjectName> TCatalogIngres10::GetTableNames() {
    return Names(QStringLiteral("ingres.tables"),
                 QStringLiteral("select table_owner, table_name from iitables where table_type = 'T' and "
                                "system_use = 'U' and table_name not like 'ii%'"),
                 QStringLiteral("table_owner"), QStringLiteral("table_name"), QStringLiteral("and"));
}

QList<TObjectName> TCatalogIngres10::GetViewNames() {
    return Names(QStringLiteral("ingres.views"),
                 QStringLiteral("select table_owner, table_name from iitables where table_type = 'V' and "
                                "system_use = 'U' and table_name not like 'ii%'"),
                 QStringLiteral("table_owner"), QStringLiteral("table_name"), QStringLiteral("and"));
}

// iiprocedures has one row per text segment (ReverseRoutines reads text_sequence from it), so
// distinct is needed to give each procedure name once.
QList<TObjectName> TCatalogIngres10::GetRoutineNames() {
    return Names(QStringLiteral("ingres.procedures"),
                 QStringLiteral("select distinct procedure_owner, procedure_name from iiprocedures where "
                                "system_use = 'U'"),
                 QStringLiteral("procedure_owner"), QStringLiteral("procedure_name"), QStringLiteral("and"),
                 QStringLiteral(" order by procedure_owner, procedure_name"));
}

// The sequence query has no where clause of its own, so the owner filter opens with "where".
QList<TObjectName> TCatalogIngres10::GetSequenceNames() {
    return Names(QStringLiteral("ingres.sequences"),
                 QStringLiteral("select seq_owner, seq_name from iisequences"), QStringLiteral("seq_owner"),
                 QStringLiteral("seq_name"), QStringLiteral("where"));
}

// Column types come from column_internal_datatype sized by column_length and then translated. The
// declared type is column_datatype plus a size suffix: a DECIMAL with length 10 and scale 2 gets
// "(10,2)", a VARCHAR of length 30 gets "(30)". Table and column comments are read in two later
// queries and trimmed once all their segments are joined.
void TCatalogIngres10::ReverseTableColumns() {
    QVariantList binds;
    const QString filter = OwnerCondition(QStringLiteral("where"), QStringLiteral("table_owner"), binds);
    TCatalogQuery q =
        Query(QStringLiteral("ingres.columns"),
              QStringLiteral(
                  "select table_name, table_owner, column_name, column_datatype, column_internal_datatype, "
                  "column_length, column_scale, column_nulls, column_has_default, column_default_val, "
                  "column_sequence, column_always_ident, column_bydefault_ident, column_encrypted, "
                  "column_encrypt_salt from iicolumns") +
                  filter + QStringLiteral(" order by table_owner, table_name, column_sequence"),
              binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"table_owner"), Trimmed(q, u"table_name"));
        // Columns of tables that were not prepared are skipped.
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(Trimmed(q, u"column_name"));
        c.FOrdinalPosition = q.IntegerValue(u"column_sequence");
        c.FNullable = Flag(q, u"column_nulls");
        const qint64 length = q.IntegerValue(u"column_length");
        const qint64 scale = q.IntegerValue(u"column_scale");
        const QString type = SizedType(Trimmed(q, u"column_internal_datatype").toUpper(), length);
        c.FDataType = TranslateDataType(type);
        TCatalogProperties& p = c.FDataTypeProperties;
        QString declared = Trimmed(q, u"column_datatype");
        if (HasLength(type)) {
            p.WriteInteger(QStringLiteral("LENGTH"), length);
            p.WriteInteger(QStringLiteral("DECIMALS"), scale);
            declared += u'(' + QString::number(length) +
                        (type == u"DECIMAL" ? u',' + QString::number(scale) : QString()) + u')';
        }
        c.FDeclaredType = declared;
        // If both identity flags are set, ALWAYS wins because it is tested first.
        if (Flag(q, u"column_always_ident") || Flag(q, u"column_bydefault_ident")) {
            c.FAutoIncrement = true;
            p.WriteString(QStringLiteral("IDENTITYTYPE"), Flag(q, u"column_always_ident")
                                                              ? QStringLiteral("ALWAYS")
                                                              : QStringLiteral("BY DEFAULT"));
        }
        if (Flag(q, u"column_encrypted"))
            p.WriteString(QStringLiteral("ENCRYPT"), Flag(q, u"column_encrypt_salt")
                                                         ? QStringLiteral("SALT")
                                                         : QStringLiteral("NOSALT"));
        // DEFAULT is always written; it is empty when column_has_default is not "Y".
        p.WriteString(QStringLiteral("DEFAULT"),
                      Flag(q, u"column_has_default") ? Trimmed(q, u"column_default_val") : QString());
    }
    // Each query builds its own bind list, since OwnerCondition appends to the list it is given.
    QVariantList commentBinds;
    TCatalogQuery tc =
        Query(QStringLiteral("ingres.tablecomments"),
              QStringLiteral("select object_owner, object_name, text_sequence, long_remark from "
                             "iidb_comments") +
                  OwnerCondition(QStringLiteral("where"), QStringLiteral("object_owner"), commentBinds) +
                  QStringLiteral(" order by object_owner, object_name, text_sequence"),
              commentBinds);
    // Remark segments are appended in text_sequence order with no separator, and rows for objects
    // that are not prepared tables are ignored.
    while (tc.Next())
        if (TCatalogTable* table = PreparedTable(Trimmed(tc, u"object_owner"), Trimmed(tc, u"object_name")))
            table->FComments += tc.StringValue(u"long_remark");
    QVariantList columnBinds;
    TCatalogQuery cc =
        Query(QStringLiteral("ingres.columncomments"),
              QStringLiteral("select object_owner, object_name, subobject_name, text_sequence, "
                             "long_remark from iidb_subcomments") +
                  OwnerCondition(QStringLiteral("where"), QStringLiteral("object_owner"), columnBinds) +
                  QStringLiteral(" order by object_owner, object_name, subobject_name, text_sequence"),
              columnBinds);
    while (cc.Next())
        if (TCatalogTable* table = PreparedTable(Trimmed(cc, u"object_owner"), Trimmed(cc, u"object_name")))
            if (TCatalogColumn* column = table->FColumns.Find(Trimmed(cc, u"subobject_name")))
                column->FDescription += cc.StringValue(u"long_remark");
    // Trimming waits until all segments are joined, so blanks at segment boundaries stay inside
    // the text and only the ends are cut.
    for (auto& table : FCatalogTables.Items) {
        table->FComments = table->FComments.trimmed();
        for (TCatalogColumn& column : table->FColumns)
            column.FDescription = column.FDescription.trimmed();
    }
}

// There is one row per index key column, ordered by key_sequence. The first row of an index
// creates it and sets uniqueness; later rows only append a column and its direction.
void TCatalogIngres10::ReverseIndexes() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("ingres.indexes"),
        QStringLiteral(
            "select ic.index_name, ic.index_owner, ic.column_name, ic.key_sequence, ic.sort_direction, "
            "i.base_name, i.base_owner, i.unique_rule from iiindex_columns ic join iiindexes i on "
            "ic.index_name = i.index_name and ic.index_owner = i.index_owner where i.system_use = 'U'") +
            OwnerCondition(QStringLiteral("and"), QStringLiteral("i.base_owner"), binds) +
            QStringLiteral(" order by ic.index_owner, ic.index_name, ic.key_sequence"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"base_owner"), Trimmed(q, u"base_name"));
        if (!table) continue;
        const QString owner = Trimmed(q, u"index_owner");
        QString name = Trimmed(q, u"index_name");
        // An index owned by someone other than the table's schema is named with its owner: index
        // ix1 of owner bob on a table of app becomes "bob.ix1". AcceptIndexName then sees this
        // qualified name.
        if (owner != table->FName.Schema) name = owner + u'.' + name;
        if (!AcceptIndexName(name)) continue;
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = Trimmed(q, u"unique_rule") == u"U";
        }
        index->FColumns << Trimmed(q, u"column_name");
        // Any sort_direction other than "A" is taken as descending.
        index->FKeyOrder << (Trimmed(q, u"sort_direction") == u"A" ? QStringLiteral("ASC")
                                                                   : QStringLiteral("DESC"));
    }
}

// Returns (table, (name, text)) entries in query order. Because rows are sorted by schema, table,
// name and sequence, consecutive rows with the same table and name are merged into one entry with
// their segments appended. The bind list starts with Type so that it fills the first placeholder
// before the owner filter's values.
std::vector<std::pair<TCatalogTable*, std::pair<QString, QString>>>
TCatalogIngres10::Constraints(const QString& Type) {
    QVariantList binds{Type};
    TCatalogQuery q =
        Query(QStringLiteral("ingres.constraints"),
              QStringLiteral("select constraint_name, schema_name, table_name, text_sequence, text_segment "
                             "from iiconstraints where constraint_type = ?") +
                  OwnerCondition(QStringLiteral("and"), QStringLiteral("schema_name"), binds) +
                  QStringLiteral(" order by schema_name, table_name, constraint_name, text_sequence"),
              binds);
    std::vector<std::pair<TCatalogTable*, std::pair<QString, QString>>> constraints;
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"schema_name"), Trimmed(q, u"table_name"));
        if (!table) continue;
        const QString name = Trimmed(q, u"constraint_name");
        if (constraints.empty() || constraints.back().first != table ||
            constraints.back().second.first != name)
            constraints.push_back({table, {name, QString()}});
        constraints.back().second.second += q.StringValue(u"text_segment");
    }
    return constraints;
}

// The index of the constraint's name is marked primary, and its columns are replaced by those
// parsed from the constraint text.
void TCatalogIngres10::ReversePrimaryKeys() {
    for (const auto& [table, constraint] : Constraints(QStringLiteral("P"))) {
        TCatalogIndex& key = table->FIndexes.Get(constraint.first);
        key.SetPrimary();
        key.FColumns = IngresColumnList(constraint.second);
    }
}

// The unique constraint's columns likewise overwrite whatever columns the index of that name
// already had.
void TCatalogIngres10::ReverseUniqueConstraints() {
    for (const auto& [table, constraint] : Constraints(QStringLiteral("U"))) {
        TCatalogIndex& key = table->FIndexes.Get(constraint.first);
        key.FUnique = key.FConstraint = true;
        key.FColumns = IngresColumnList(constraint.second);
    }
}

// If a check of that name already exists, the first definition is kept and the later one is
// ignored.
void TCatalogIngres10::ReverseCheckConstraints() {
    for (const auto& [table, constraint] : Constraints(QStringLiteral("C")))
        if (!table->FCheckConstraints.Find(constraint.first))
            table->FCheckConstraints.Add(constraint.first).FDefinition =
                IngresCheckCondition(constraint.second);
}

// Ingres rules become triggers named owner.rule, such as "app.r1". Segments are appended in
// sequence order, and every table's trigger scripts are normalized only after all rows are read.
void TCatalogIngres10::ReverseTableTriggers() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("ingres.rules"),
              QStringLiteral("select rule_name, rule_owner, table_name, text_sequence, text_segment from "
                             "iirules") +
                  OwnerCondition(QStringLiteral("where"), QStringLiteral("rule_owner"), binds) +
                  QStringLiteral(" order by rule_owner, rule_name, text_sequence"),
              binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"rule_owner"), Trimmed(q, u"table_name"));
        if (!table) continue;
        table->FTriggers.Get(Trimmed(q, u"rule_owner") + u'.' + Trimmed(q, u"rule_name")).FScript +=
            q.StringValue(u"text_segment");
    }
    for (auto& table : FCatalogTables.Items)
        for (TCatalogTrigger& t : table->FTriggers)
            t.FScript = NormalizeScript(t.FScript);
}

// The ref_* columns describe the table that holds the constraint (the child), and the unique_*
// columns describe the referenced parent. So FSourceTable is the parent and FTargetTable is the
// child.
void TCatalogIngres10::ReverseForeignKeys() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("ingres.foreignkeys"),
              QStringLiteral(
                  "select rc.ref_constraint_name, rc.ref_schema_name, rc.ref_table_name, "
                  "rc.unique_constraint_name, rc.unique_schema_name, rc.unique_table_name, c.text_sequence, "
                  "c.text_segment from iiref_constraints rc join iiconstraints c on "
                  "rc.ref_constraint_name = c.constraint_name and rc.ref_schema_name = c.schema_name") +
                  OwnerCondition(QStringLiteral("where"), QStringLiteral("rc.ref_schema_name"), binds) +
                  QStringLiteral(" order by c.schema_name, c.table_name, c.constraint_name, c.text_sequence"),
              binds);
    // Segments are collected per table and constraint name in a map and parsed once each text is
    // complete.
    std::map<std::pair<TCatalogTable*, QString>, QString> texts;
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"ref_schema_name"), Trimmed(q, u"ref_table_name"));
        if (!table) continue;
        const QString name = Trimmed(q, u"ref_constraint_name");
        TCatalogForeignKey* key = table->FForeignKeys.Find(name);
        if (!key) {
            key = &table->FForeignKeys.Add(name);
            key->FParentKey = Trimmed(q, u"unique_constraint_name");
            key->FSourceTable = {Trimmed(q, u"unique_schema_name"), Trimmed(q, u"unique_table_name"), {}};
            key->FTargetTable = table->FName;
        }
        texts[{table, name}] += q.StringValue(u"text_segment");
    }
    for (const auto& [owner, text] : texts) {
        // The key is always found here, since every map entry was added in the same loop that
        // created its key.
        TCatalogForeignKey* key = owner.first->FForeignKeys.Find(owner.second);
        const TIngresForeignKeyText parsed = ParseIngresForeignKey(text);
        // Parent and child columns are paired by position, up to the shorter list. Two child and
        // two parent columns give two pairs, while a missing REFERENCES list gives none.
        for (qsizetype i = 0; i < parsed.RefColumns.size() && i < parsed.Columns.size(); ++i)
            key->RegisterColumns(parsed.RefColumns[i], parsed.Columns[i]);
        key->FUpdateRule = parsed.UpdateRule;
        key->FDeleteRule = parsed.DeleteRule;
    }
}

void TCatalogIngres10::ReverseViews() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("ingres.viewdefs"),
              QStringLiteral("select table_owner, table_name, text_sequence, text_segment from iiviews") +
                  OwnerCondition(QStringLiteral("where"), QStringLiteral("table_owner"), binds) +
                  QStringLiteral(" order by table_owner, table_name, text_sequence"),
              binds);
    // Only views already in FCatalogViews receive text; segments for any other view are dropped.
    while (q.Next())
        if (TCatalogView* v = FCatalogViews.Find({Trimmed(q, u"table_owner"), Trimmed(q, u"table_name"), {}}))
            v->FScript += q.StringValue(u"text_segment");
    // Segments are cut anywhere, also inside a word or before a blank: the text is joined first.
    for (auto& v : FCatalogViews.Items)
        v->FScript = NormalizeScript(v->FScript);
}

void TCatalogIngres10::ReverseRoutines() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("ingres.proceduredefs"),
              QStringLiteral("select procedure_owner, procedure_name, text_sequence, text_segment from "
                             "iiprocedures where system_use = 'U'") +
                  OwnerCondition(QStringLiteral("and"), QStringLiteral("procedure_owner"), binds) +
                  QStringLiteral(" order by procedure_owner, procedure_name, text_sequence"),
              binds);
    // Segments are appended per procedure in text_sequence order, and each script is normalized
    // once all rows are read.
    while (q.Next())
        if (TCatalogRoutine* r =
                FCatalogRoutines.Find({Trimmed(q, u"procedure_owner"), Trimmed(q, u"procedure_name"), {}}))
            r->FScript += q.StringValue(u"text_segment");
    for (auto& r : FCatalogRoutines.Items)
        r->FScript = NormalizeScript(r->FScript);
}

// Sequence values are kept as trimmed strings, with no number conversion. CYCLE and ORDER are
// written through SequenceFlag using their "Y" flags.
void TCatalogIngres10::ReverseSequences() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("ingres.sequencedefs"),
              QStringLiteral("select seq_name, seq_owner, data_type, start_value, increment_value, "
                             "min_value, max_value, cache_size, order_flag, cycle_flag from iisequences") +
                  OwnerCondition(QStringLiteral("where"), QStringLiteral("seq_owner"), binds),
              binds);
    while (q.Next())
        if (TCatalogSequence* s =
                FCatalogSequences.Find({Trimmed(q, u"seq_owner"), Trimmed(q, u"seq_name"), {}})) {
            TCatalogProperties& p = s->FProperties;
            p.WriteString(QStringLiteral("DATATYPE"), Trimmed(q, u"data_type").toUpper());
            p.WriteString(QStringLiteral("START"), Trimmed(q, u"start_value"));
            p.WriteString(QStringLiteral("INCREMENT"), Trimmed(q, u"increment_value"));
            p.WriteString(QStringLiteral("MINVALUE"), Trimmed(q, u"min_value"));
            p.WriteString(QStringLiteral("MAXVALUE"), Trimmed(q, u"max_value"));
            p.WriteString(QStringLiteral("CACHE"), Trimmed(q, u"cache_size"));
            p.WriteString(QStringLiteral("CYCLE"),
                          SequenceFlag(QStringLiteral("CYCLE"), Flag(q, u"cycle_flag")));
            p.WriteString(QStringLiteral("ORDER"),
                          SequenceFlag(QStringLiteral("ORDER"), Flag(q, u"order_flag")));
        }
}
