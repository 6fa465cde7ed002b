/*
 * Reads a MaxDB catalog from the DOMAIN views into the shared catalog structures. Every query
 * appends a SCHEMANAME filter whose values are bound, and rows are attached only to the tables,
 * views, routines and sequences that were prepared beforehand. Rows for objects that were not
 * prepared are skipped. The name queries supply what gets prepared, and the Reverse steps then
 * fill columns, keys, indexes, checks, triggers, foreign keys and object texts. ReverseParentKeys
 * works on foreign keys that are already read, matching their referenced columns against the key
 * and unique constraints of the referenced table.
 */
#include "CatalogMaxDB.h"

#include "SqlText.h"

#include "foundation/StrUtils.h"

#include <map>

namespace {

// Every name read from the catalog passes through here. Lookups against prepared objects therefore
// compare trimmed text.
QString Trimmed(const TCatalogQuery& Q, QStringView Field) {
    return Q.StringValue(Field).trimmed();
}

// Makes two column lists comparable regardless of order and case. For example, ("b", "A") and
// ("a", "B") both become ("A", "B").
QStringList SortedUpper(QStringList List) {
    for (QString& s : List)
        s = s.toUpper();
    List.sort();
    return List;
}

} // namespace

// These types are added to the reader's object types. The names job reads sequence names only when
// cotSequence is present.
TCatalogMaxDB7::TCatalogMaxDB7() {
    FSourceID = QStringLiteral("MAXDB7");
    for (TCatalogObjectType t : {TCatalogObjectType::cotTrigger, TCatalogObjectType::cotSequence,
                                 TCatalogObjectType::cotCheckConstraint})
        FObjectTypes.Add(t);
}

// With a source schema loaded, the translation table decides the type. Otherwise only INTEGER and
// VARCHAR2 are renamed, compared without regard to case, and every other type is returned as
// given.
QString TCatalogMaxDB7::TranslateDataType(const QString& AType) {
    if (FSourceSchema) return TranslateFromSource(AType);
    if (SameText(AType, u"INTEGER")) return QStringLiteral("INT");
    if (SameText(AType, u"VARCHAR2")) return QStringLiteral("VARCHAR");
    return AType;
}

// Conjunction must be "WHERE" when the query has no condition yet and "AND" when it already has
// one. The filter's values are appended to Binds in step with the clause.
QString TCatalogMaxDB7::Filter(const QString& Conjunction, QVariantList& Binds) const {
    return SchemaFilterClause(Conjunction, QStringLiteral("SCHEMANAME"), Binds);
}

// The filter clause is glued directly onto Sql, so callers choose the conjunction to match Sql.
// Each row's schema is checked again with AcceptSchema before its name is kept.
QList<TObjectName> TCatalogMaxDB7::Names(const QString& Key, const QString& Sql, const QString& NameColumn,
                                         const QString& Conjunction) {
    QVariantList binds;
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, Sql + Filter(Conjunction, binds), binds);
    while (q.Next()) {
        const QString schema = Trimmed(q, u"SCHEMANAME");
        if (AcceptSchema(schema)) names.append({schema, Trimmed(q, NameColumn), {}});
    }
    return names;
}

QStringList TCatalogMaxDB7::GetSchemata() {
    QStringList names;
    TCatalogQuery q = Query(QStringLiteral("maxdb.schemata"),
                            QStringLiteral("SELECT SCHEMANAME FROM DOMAIN.SCHEMAS ORDER BY SCHEMANAME"));
    while (q.Next())
        names << Trimmed(q, u"SCHEMANAME");
    return names;
}

QList<TObjectName> TCatalogMaxDB7::GetTableNames() {
    return Names(
        QStringLiteral("maxdb.tables"),
        QStringLiteral("SELECT SCHEMANAME, TABLENAME FROM DOMAIN.TABLES WHERE TABLETYPE = 'TABLE' AND "
                       "TYPE <> 'SYSTEM'"),
        QStringLiteral("TABLENAME"), QStringLiteral("AND"));
}

QList<TObjectName> TCatalogMaxDB7::GetViewNames() {
    return Names(QStringLiteral("maxdb.views"),
                 QStringLiteral("SELECT SCHEMANAME, VIEWNAME FROM DOMAIN.VIEWS WHERE TYPE <> 'SYSTEM'"),
                 QStringLiteral("VIEWNAME"), QStringLiteral("AND"));
}

// Function names come first, then procedure names. A name present in both views appears twice in
// the list.
QList<TObjectName> TCatalogMaxDB7::GetRoutineNames() {
    return Names(QStringLiteral("maxdb.functions"),
                 QStringLiteral("SELECT SCHEMANAME, FUNCTIONNAME FROM DOMAIN.FUNCTIONS"),
                 QStringLiteral("FUNCTIONNAME"), QStringLiteral("WHERE")) +
           Names(QStringLiteral("maxdb.dbprocedures"),
                 QStringLiteral("SELECT SCHEMANAME, DBPROCNAME FROM DOMAIN.DBPROCEDURES"),
                 QStringLiteral("DBPROCNAME"), QStringLiteral("WHERE"));
}

QList<TObjectName> TCatalogMaxDB7::GetSequenceNames() {
    return Names(QStringLiteral("maxdb.sequences"),
                 QStringLiteral("SELECT SCHEMANAME, SEQUENCE_NAME FROM DOMAIN.SEQUENCES"),
                 QStringLiteral("SEQUENCE_NAME"), QStringLiteral("WHERE"));
}

void TCatalogMaxDB7::ReverseTableColumns() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("maxdb.columns"),
        QStringLiteral("SELECT SCHEMANAME, TABLENAME, COLUMNNAME, \"MODE\", DATATYPE, CODETYPE, \"LEN\", "
                       "\"DEC\", NULLABLE, \"DEFAULT\", DEFAULTFUNCTION, DOMAINNAME, POS, \"COMMENT\" "
                       "FROM DOMAIN.COLUMNS") +
            Filter(QStringLiteral("WHERE"), binds) + QStringLiteral(" ORDER BY SCHEMANAME, TABLENAME, POS"),
        binds);
    // Rows arrive ordered by schema, table and POS, so columns are added to each table in position
    // order.
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"));
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(Trimmed(q, u"COLUMNNAME"));
        c.FOrdinalPosition = q.IntegerValue(u"POS");
        const QString type = Trimmed(q, u"DATATYPE").toUpper();
        c.FDataType = TranslateDataType(type);
        c.FNullable = q.BooleanValue(u"NULLABLE");
        c.FDescription = q.StringValue(u"COMMENT");
        const qint64 length = q.IntegerValue(u"LEN");
        const qint64 decimals = q.IntegerValue(u"DEC");
        const QString domain = Trimmed(q, u"DOMAINNAME");
        // A domain name wins over the raw type. Otherwise the length and decimals are appended
        // only when they are positive. For example, FIXED with LEN 10 and DEC 2 gives FIXED(10,2),
        // and LEN 0 gives FIXED. FDataType is translated while FDeclaredType keeps the upper-cased
        // catalog type.
        c.FDeclaredType = !domain.isEmpty() ? domain
                          : length > 0
                              ? type + u'(' + QString::number(length) +
                                    (decimals > 0 ? u',' + QString::number(decimals) : QString()) + u')'
                              : type;
        TCatalogProperties& p = c.FDataTypeProperties;
        p.WriteInteger(QStringLiteral("LENGTH"), length);
        p.WriteInteger(QStringLiteral("DECIMALS"), decimals);
        // The schema file's pick list holds the code type itself.
        const QString codeType = Trimmed(q, u"CODETYPE").toUpper();
        // Any other code type leaves ATTRIBUTE unset.
        if (codeType == u"ASCII" || codeType == u"BYTE" || codeType == u"UNICODE")
            p.WriteString(QStringLiteral("ATTRIBUTE"), codeType);
        // A default function is preferred over a literal default, and trailing CR, LF and space
        // characters are removed before storing it. Any default beginning with SERIAL, in any
        // case, such as "serial(1)", marks the column auto-incrementing.
        QString def = Trimmed(q, u"DEFAULTFUNCTION");
        if (def.isEmpty()) def = q.StringValue(u"DEFAULT");
        while (def.endsWith(u'\r') || def.endsWith(u'\n') || def.endsWith(u' '))
            def.chop(1);
        p.WriteString(QStringLiteral("DEFAULT"), def);
        if (SameText(def, u"SERIAL") || def.startsWith(QStringLiteral("SERIAL"), Qt::CaseInsensitive))
            c.FAutoIncrement = true;
    }
}

void TCatalogMaxDB7::ReversePrimaryKeys() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("maxdb.primarykeys"),
        QStringLiteral("SELECT SCHEMANAME, TABLENAME, COLUMNNAME FROM DOMAIN.COLUMNS WHERE \"MODE\" = "
                       "'KEY'") +
            Filter(QStringLiteral("AND"), binds) + QStringLiteral(" ORDER BY SCHEMANAME, TABLENAME, KEYPOS"),
        binds);
    // Key columns arrive in KEYPOS order. Get creates one PRIMARY_KEY index per table on that
    // table's first key column and reuses it for the rest.
    while (q.Next())
        if (TCatalogTable* table = PreparedTable(Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"))) {
            TCatalogIndex& key = table->FIndexes.Get(QStringLiteral("PRIMARY_KEY"));
            key.SetPrimary();
            key.AppendColumn(Trimmed(q, u"COLUMNNAME"));
        }
}

void TCatalogMaxDB7::ReverseUniqueConstraints() {
    // MaxDB keeps unique constraints as unique indexes: the index step reads them.
}

void TCatalogMaxDB7::ReverseIndexes() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("maxdb.indexes"),
              QStringLiteral("SELECT SCHEMANAME, TABLENAME, INDEXNAME, COLUMNNAME, TYPE, SORT, COLUMNNO, "
                             "\"COMMENT\" FROM DOMAIN.INDEXCOLUMNS") +
                  Filter(QStringLiteral("WHERE"), binds) +
                  QStringLiteral(" ORDER BY SCHEMANAME, TABLENAME, INDEXNAME, COLUMNNO"),
              binds);
    // There is one row per index column, ordered by COLUMNNO. The first row of an index creates it
    // and sets its uniqueness and comment; later rows only add a column. Names that
    // AcceptIndexName rejects are skipped for every row.
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"));
        if (!table) continue;
        const QString name = Trimmed(q, u"INDEXNAME");
        if (!AcceptIndexName(name)) continue;
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = SameText(Trimmed(q, u"TYPE"), u"UNIQUE");
            index->FComment = q.StringValue(u"COMMENT");
        }
        index->FColumns << Trimmed(q, u"COLUMNNAME");
        // FKeyOrder is filled in step with FColumns, so entry i gives the sort order of column i.
        index->FKeyOrder << Trimmed(q, u"SORT");
    }
}

void TCatalogMaxDB7::ReverseCheckConstraints() {
    QVariantList binds;
    TCatalogQuery q = Query(QStringLiteral("maxdb.checks"),
                            QStringLiteral("SELECT SCHEMANAME, TABLENAME, CONSTRAINTNAME, DEFINITION FROM "
                                           "DOMAIN.CONSTRAINTS") +
                                Filter(QStringLiteral("WHERE"), binds) +
                                QStringLiteral(" ORDER BY SCHEMANAME, TABLENAME, CONSTRAINTNAME"),
                            binds);
    // When a constraint name repeats on a table, the first row is kept and later ones are ignored.
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"));
        const QString name = Trimmed(q, u"CONSTRAINTNAME");
        if (!table || table->FCheckConstraints.Find(name)) continue;
        table->FCheckConstraints.Add(name).FDefinition =
            StripEnclosingParentheses(q.StringValue(u"DEFINITION"));
    }
}

void TCatalogMaxDB7::ReverseTableTriggers() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("maxdb.triggers"),
              QStringLiteral("SELECT SCHEMANAME, TABLENAME, TRIGGERNAME, \"INSERT\", \"UPDATE\", \"DELETE\", "
                             "DEFINITION, \"COMMENT\" FROM DOMAIN.TRIGGERS") +
                  Filter(QStringLiteral("WHERE"), binds),
              binds);
    // Each true event flag adds its name, so INSERT and UPDATE set gives "INSERT OR UPDATE", which
    // also becomes the description. Timing is set to AFTER for every trigger read here.
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"));
        if (!table) continue;
        TCatalogTrigger& t = table->FTriggers.Add(Trimmed(q, u"TRIGGERNAME"));
        QStringList events;
        for (const char16_t* e : {u"INSERT", u"UPDATE", u"DELETE"})
            if (q.BooleanValue(e)) events << QString::fromUtf16(e);
        t.FEvents = events.join(QStringLiteral(" OR "));
        t.FTiming = QStringLiteral("AFTER");
        t.FDescription = t.FEvents;
        t.FComment = q.StringValue(u"COMMENT");
        t.FScript = NormalizeScript(q.StringValue(u"DEFINITION"));
    }
}

void TCatalogMaxDB7::ReverseForeignKeys() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("maxdb.foreignkeys"),
              QStringLiteral("SELECT SCHEMANAME, TABLENAME, COLUMNNAME, FKEYNAME, REFSCHEMANAME, "
                             "REFTABLENAME, REFCOLUMNNAME, RULE FROM DOMAIN.FOREIGNKEYCOLUMNS") +
                  Filter(QStringLiteral("WHERE"), binds) +
                  QStringLiteral(" ORDER BY SCHEMANAME, TABLENAME, FKEYNAME"),
              binds);
    // There is one row per key column, and Get reuses the key by name across its rows.
    // FSourceTable holds the referenced table and FTargetTable the referencing one. Columns are
    // registered as a pair, referenced column first.
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"));
        if (!table) continue;
        TCatalogForeignKey& key = table->FForeignKeys.Get(Trimmed(q, u"FKEYNAME"));
        key.FSourceTable = {Trimmed(q, u"REFSCHEMANAME"), Trimmed(q, u"REFTABLENAME"), {}};
        key.FTargetTable = table->FName;
        key.RegisterColumns(Trimmed(q, u"REFCOLUMNNAME"), Trimmed(q, u"COLUMNNAME"));
        // The rule reads "DELETE CASCADE", "DELETE RESTRICT", ...: the delete rule is its action.
        key.FDeleteRule = StripLeadingKeyword(Trimmed(q, u"RULE"), QStringLiteral("DELETE"));
    }
}

void TCatalogMaxDB7::ReverseParentKeys() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("maxdb.parentkeys"),
              QStringLiteral("SELECT SCHEMANAME, TABLENAME, CONSTRAINTNAME, COLUMNNAME FROM "
                             "DOMAIN.CONSTRAINTCOLUMNS WHERE CONSTRAINTTYPE IN ('KEY', 'UNIQUE_CONST')") +
                  Filter(QStringLiteral("AND"), binds) +
                  QStringLiteral(" ORDER BY SCHEMANAME, TABLENAME, CONSTRAINTNAME"),
              binds);
    // For each table, collects its KEY and UNIQUE_CONST constraints with their columns in row
    // order. A new entry starts whenever the constraint name changes, which relies on the ORDER
    // BY. Referenced tables outside the schema filter collect nothing, so their foreign keys get
    // no parent key.
    std::map<TObjectName, std::vector<std::pair<QString, QStringList>>> keys;
    while (q.Next()) {
        auto& candidates = keys[{Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"TABLENAME"), {}}];
        const QString name = Trimmed(q, u"CONSTRAINTNAME");
        if (candidates.empty() || candidates.back().first != name) candidates.push_back({name, {}});
        candidates.back().second << Trimmed(q, u"COLUMNNAME");
    }
    // Each foreign key takes the first constraint of its referenced table whose column set
    // matches, ignoring order and case. For example, a key referencing (id) matches a KEY
    // constraint on ID. With no match, FParentKey is left as it was.
    for (auto& table : FCatalogTables.Items)
        for (TCatalogForeignKey& fk : table->FForeignKeys)
            for (const auto& [name, columns] : keys[fk.FSourceTable])
                if (SortedUpper(columns) == SortedUpper(fk.FSourceCols)) {
                    fk.FParentKey = name;
                    break;
                }
}

void TCatalogMaxDB7::ReverseViews() {
    QVariantList binds;
    TCatalogQuery q = Query(QStringLiteral("maxdb.viewdefs"),
                            QStringLiteral("SELECT SCHEMANAME, VIEWNAME, DEFINITION FROM DOMAIN.VIEWDEFS") +
                                Filter(QStringLiteral("WHERE"), binds),
                            binds);
    // Only views already prepared receive a script; other rows are skipped.
    while (q.Next())
        if (TCatalogView* v = FCatalogViews.Find({Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"VIEWNAME"), {}}))
            v->FScript = NormalizeScript(q.StringValue(u"DEFINITION"));
}

void TCatalogMaxDB7::ReverseRoutines() {
    QVariantList binds;
    // The clause and binds are built once and used by both queries, since both filter on the same
    // column with the same conjunction.
    const QString filter = Filter(QStringLiteral("WHERE"), binds);
    TCatalogQuery f = Query(
        QStringLiteral("maxdb.functiondefs"),
        QStringLiteral("SELECT SCHEMANAME, FUNCTIONNAME, DEFINITION FROM DOMAIN.FUNCTIONS") + filter, binds);
    while (f.Next())
        if (TCatalogRoutine* r =
                FCatalogRoutines.Find({Trimmed(f, u"SCHEMANAME"), Trimmed(f, u"FUNCTIONNAME"), {}})) {
            r->FRoutineType = QStringLiteral("FUNCTION");
            r->FScript = NormalizeScript(f.StringValue(u"DEFINITION"));
        }
    TCatalogQuery p = Query(
        QStringLiteral("maxdb.dbproceduredefs"),
        QStringLiteral("SELECT SCHEMANAME, DBPROCNAME, DEFINITION FROM DOMAIN.DBPROCEDURES") + filter, binds);
    // Procedures are read after functions. A name found in both views ends up typed PROCEDURE,
    // with the procedure's text.
    while (p.Next())
        if (TCatalogRoutine* r =
                FCatalogRoutines.Find({Trimmed(p, u"SCHEMANAME"), Trimmed(p, u"DBPROCNAME"), {}})) {
            r->FRoutineType = QStringLiteral("PROCEDURE");
            r->FScript = NormalizeScript(p.StringValue(u"DEFINITION"));
        }
}

void TCatalogMaxDB7::ReverseSequences() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("maxdb.sequencedefs"),
              QStringLiteral("SELECT SCHEMANAME, SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, "
                             "CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE FROM DOMAIN.SEQUENCES") +
                  Filter(QStringLiteral("WHERE"), binds),
              binds);
    while (q.Next())
        if (TCatalogSequence* s =
                FCatalogSequences.Find({Trimmed(q, u"SCHEMANAME"), Trimmed(q, u"SEQUENCE_NAME"), {}})) {
            // MIN_VALUE also serves as the start value. CYCLE and ORDER are written through
            // SequenceFlag from their boolean flags.
            TCatalogProperties& p = s->FProperties;
            // FIXED(38) values: kept as the digits they are, never squeezed into a 64-bit integer.
            p.WriteString(QStringLiteral("START"), Trimmed(q, u"MIN_VALUE"));
            p.WriteString(QStringLiteral("MINVALUE"), Trimmed(q, u"MIN_VALUE"));
            p.WriteString(QStringLiteral("MAXVALUE"), Trimmed(q, u"MAX_VALUE"));
            p.WriteString(QStringLiteral("INCREMENT"), Trimmed(q, u"INCREMENT_BY"));
            p.WriteString(QStringLiteral("CYCLE"),
                          SequenceFlag(QStringLiteral("CYCLE"), q.BooleanValue(u"CYCLE_FLAG")));
            p.WriteString(QStringLiteral("ORDER"),
                          SequenceFlag(QStringLiteral("ORDER"), q.BooleanValue(u"ORDER_FLAG")));
            p.WriteString(QStringLiteral("CACHE"), Trimmed(q, u"CACHE_SIZE"));
        }
}
