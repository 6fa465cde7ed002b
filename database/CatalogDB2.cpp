/*
 * Reads a DB2 catalog through the SYSCAT views on top of the general reader, TCatalogAdo. The
 * Get*Names methods list objects, most of them through Names, which adds the schema filter to the
 * query and checks each row's schema again with AcceptSchema. Each Reverse step then runs one
 * query over all the selected schemas, ordered by schema and table. It fills only objects prepared
 * earlier, found through PreparedTable or Find, and skips rows for anything else. Routine names
 * carry a " /p" or " /f" kind suffix from GetRoutineNames to ReverseRoutines, which strips it and
 * keeps the kind in FRoutineKinds.
 */
#include "CatalogDB2.h"

#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

namespace {

// The value is trimmed before it is compared or used as a name, so padded catalog text matches
// prepared names; a null field reads as empty.
QString Trimmed(const TCatalogQuery& Q, QStringView Field) {
    return Q.StringValue(Field).trimmed();
}

// True only for "Y" in any letter case after trimming; "N", a blank, a null or any other text
// reads as false.
bool Flag(const TCatalogQuery& Q, QStringView Field) {
    return SameText(Trimmed(Q, Field), u"Y");
}

// The schemas DB2 keeps its own objects in, left out of every key, index, foreign key and view query.
QString NotSystem(const QString& Column) {
    // Gives a bare predicate with no conjunction, so callers put it straight after WHERE or AND.
    // Name queries use NOT LIKE 'SYS%' instead.
    return Column + QStringLiteral(" NOT IN ('SYSIBM', 'SYSCAT', 'SYSSTAT', 'SYSTOOLS', 'SYSIBMADM')");
}

// The types whose catalog LENGTH is the declared length (or precision) rather than a storage size.
bool HasLength(const QString& Type) {
    // Works on the DB2TypeName spelling. For example, "VARCHAR FOR BIT DATA", "GRAPHIC" and
    // "DBCLOB" qualify, and so does exactly "DECIMAL". "INTEGER" and "TIMESTAMP" do not, so they
    // get no size.
    return Type.contains(QStringLiteral("CHAR")) || Type.contains(QStringLiteral("GRAPHIC")) ||
           Type.endsWith(QStringLiteral("LOB")) || Type == u"DECIMAL";
}

} // namespace

// Upper-cases and trims the name and spells CHARACTER as CHAR. A CHAR or VARCHAR with code page 0
// gets " FOR BIT DATA": "character " with 0 gives "CHAR FOR BIT DATA", and "VARCHAR" with 1208
// stays "VARCHAR". A null CODEPAGE reads as 0 and so also marks bit data.
QString DB2TypeName(const QString& TypeName, qint64 CodePage) {
    QString type = TypeName.trimmed().toUpper();
    if (type == u"CHARACTER") type = QStringLiteral("CHAR");
    if (CodePage == 0 && (type == u"CHAR" || type == u"VARCHAR")) type += QStringLiteral(" FOR BIT DATA");
    return type;
}

// Maps DB2's one-letter referential rule codes to their clause text; an empty or unknown code
// gives an empty string.
QString DB2RuleName(const QString& Code) {
    const QString code = Code.trimmed().toUpper();
    if (code == u"A") return QStringLiteral("NO ACTION");
    if (code == u"C") return QStringLiteral("CASCADE");
    if (code == u"N") return QStringLiteral("SET NULL");
    if (code == u"R") return QStringLiteral("RESTRICT");
    return {};
}

// FSourceID names the reader's own schema file, which Open requires in the registry. Sequences and
// check constraints are the object kinds this reader adds.
TCatalogDB2UD9::TCatalogDB2UD9() {
    FSourceID = QStringLiteral("DB2UD9");
    for (TCatalogObjectType t : {TCatalogObjectType::cotSequence, TCatalogObjectType::cotCheckConstraint})
        FObjectTypes.Add(t);
}

// Looks through the destination data type's input fields for the first Boolean field named Tag, in
// any case, and gives that field's text for Value. Without a destination schema, a definition of
// the type or such a field, the result is "1" or "0".
QString TCatalogDB2UD9::FlagText(const QString& DataType, const QString& Tag, bool Value) const {
    if (FDestSchema)
        if (const TDataTypeDef* def = FDestSchema->GetDataTypeDef(DataType))
            for (int i = 0; i < def->GetInputFieldCount(); ++i)
                if (const TInputField* f = def->GetInputField(i);
                    SameText(f->FName, Tag) && f->FInputType == TInputType::ipBoolean)
                    return f->BooleanText(Value);
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

// Sql must already end in a WHERE clause, because the filter is joined with AND and its schemas
// are appended to binds in placeholder order. Rows are not de-duplicated, and the third part of
// each name is left empty.
QList<TObjectName> TCatalogDB2UD9::Names(const QString& Key, const QString& Sql, const QString& SchemaColumn,
                                         const QString& NameColumn) {
    QVariantList binds;
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, Sql + SchemaFilterClause(QStringLiteral("AND"), SchemaColumn, binds), binds);
    while (q.Next()) {
        const QString schema = Trimmed(q, SchemaColumn);
        if (AcceptSchema(schema)) names.append({schema, Trimmed(q, NameColumn), {}});
    }
    return names;
}

// The schema filter is not applied here, since this list is what the user picks the filter from.
QStringList TCatalogDB2UD9::GetSchemata() {
    QStringList names;
    TCatalogQuery q = Query(QStringLiteral("db2.schemata"),
                            QStringLiteral("SELECT SCHEMANAME FROM SYSCAT.SCHEMATA WHERE SCHEMANAME NOT LIKE "
                                           "'SYS%' ORDER BY SCHEMANAME"));
    // Names are compared after trimming, so two catalog rows that differ only in padding give one
    // entry.
    while (q.Next())
        if (const QString name = Trimmed(q, u"SCHEMANAME"); !names.contains(name)) names << name;
    return names;
}

// TYPE 'T' keeps only base tables; views come from the same view with TYPE 'V'.
QList<TObjectName> TCatalogDB2UD9::GetTableNames() {
    return Names(
        QStringLiteral("db2.tables"),
        QStringLiteral("SELECT TABSCHEMA, TABNAME FROM SYSCAT.TABLES WHERE TABSCHEMA NOT LIKE 'SYS%' "
                       "AND TYPE = 'T'"),
        QStringLiteral("TABSCHEMA"), QStringLiteral("TABNAME"));
}

QList<TObjectName> TCatalogDB2UD9::GetViewNames() {
    return Names(
        QStringLiteral("db2.views"),
        QStringLiteral("SELECT TABSCHEMA, TABNAME FROM SYSCAT.TABLES WHERE TABSCHEMA NOT LIKE 'SYS%' "
                       "AND TYPE = 'V'"),
        QStringLiteral("TABSCHEMA"), QStringLiteral("TABNAME"));
}

// Only procedures ('P') and functions ('F') are listed. A procedure and a function of the same
// name stay two entries because of their different suffixes.
QList<TObjectName> TCatalogDB2UD9::GetRoutineNames() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("db2.routines"),
              QStringLiteral("SELECT ROUTINESCHEMA, ROUTINENAME, ROUTINETYPE FROM SYSCAT.ROUTINES WHERE "
                             "ROUTINESCHEMA NOT LIKE 'SYS%' AND ROUTINETYPE IN ('P', 'F')") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("ROUTINESCHEMA"), binds),
              binds);
    QList<TObjectName> names;
    while (q.Next()) {
        const QString schema = Trimmed(q, u"ROUTINESCHEMA");
        if (!AcceptSchema(schema)) continue;
        // Overloads of one name are one routine here: their texts are read together.
        const TObjectName name{schema,
                               Trimmed(q, u"ROUTINENAME") + (Trimmed(q, u"ROUTINETYPE") == u"F"
                                                                 ? QStringLiteral(" /f")
                                                                 : QStringLiteral(" /p")),
                               {}};
        // Overloads return one row each with the same schema, name and kind, so duplicates are
        // dropped here. contains is a linear search, so this is quadratic in the number of rows.
        if (!names.contains(name)) names.append(name);
    }
    return names;
}

QList<TObjectName> TCatalogDB2UD9::GetSequenceNames() {
    // An identity column's own sequence (SEQTYPE 'I') comes with its column.
    return Names(QStringLiteral("db2.sequences"),
                 QStringLiteral("SELECT SEQSCHEMA, SEQNAME FROM SYSCAT.SEQUENCES WHERE SEQSCHEMA NOT LIKE "
                                "'SYS%' AND SEQTYPE = 'S'"),
                 QStringLiteral("SEQSCHEMA"), QStringLiteral("SEQNAME"));
}

// One query reads every column of the filtered schemas, ordered by COLNO, so Add appends columns
// in table order. The LEFT JOIN gives null START and INCREMENT for columns that are not
// identities. A second query then reads the table comments.
void TCatalogDB2UD9::ReverseTableColumns() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("db2.columns"),
        QStringLiteral("SELECT C.TABSCHEMA, C.TABNAME, C.COLNAME, C.COLNO, C.TYPENAME, C.LENGTH, C.SCALE, "
                       "C.CODEPAGE, C.\"DEFAULT\", C.NULLS, C.IDENTITY, C.GENERATED, C.LOGGED, C.COMPACT, "
                       "C.REMARKS, A.START, A.INCREMENT FROM SYSCAT.COLUMNS C LEFT JOIN "
                       "SYSCAT.COLIDENTATTRIBUTES A ON A.TABSCHEMA = C.TABSCHEMA AND A.TABNAME = C.TABNAME "
                       "AND A.COLNAME = C.COLNAME WHERE C.TABSCHEMA NOT LIKE 'SYS%'") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("C.TABSCHEMA"), binds) +
            QStringLiteral(" ORDER BY C.TABSCHEMA, C.TABNAME, C.COLNO"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"TABSCHEMA"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(Trimmed(q, u"COLNAME"));
        // Counts positions from 1: a COLNO of 0 becomes ordinal 1.
        c.FOrdinalPosition = q.IntegerValue(u"COLNO") + 1;
        c.FNullable = Flag(q, u"NULLS");
        c.FDescription = q.StringValue(u"REMARKS");
        // The DB2 spelling is kept for the declared type and the size logic; only FDataType holds
        // the type translated into the destination schema.
        const QString type = DB2TypeName(q.StringValue(u"TYPENAME"), q.IntegerValue(u"CODEPAGE"));
        c.FDataType = TranslateDataType(type);
        TCatalogProperties& p = c.FDataTypeProperties;
        const qint64 length = q.IntegerValue(u"LENGTH");
        const qint64 scale = q.IntegerValue(u"SCALE");
        QString declared = type;
        // VARCHAR with LENGTH 40 and SCALE 0 writes 40 and 0 and declares "VARCHAR(40)"; DECIMAL
        // 10 and 2 declares "DECIMAL(10,2)". chopped(13) removes " FOR BIT DATA", so a length of
        // 16 gives "VARCHAR(16) FOR BIT DATA".
        if (HasLength(type)) {
            p.WriteInteger(QStringLiteral("LENGTH"), length);
            p.WriteInteger(QStringLiteral("DECIMALS"), scale);
            const QString size = u'(' + QString::number(length) +
                                 (type == u"DECIMAL" ? u',' + QString::number(scale) : QString()) + u')';
            declared = type.endsWith(QStringLiteral(" FOR BIT DATA"))
                           ? QString(type.chopped(13) + size + QStringLiteral(" FOR BIT DATA"))
                           : QString(type + size);
        }
        c.FDeclaredType = declared;
        // GENERATED 'A' reads as ALWAYS; any other value, blank included, reads as BY DEFAULT.
        if (Flag(q, u"IDENTITY")) {
            c.FAutoIncrement = true;
            p.WriteString(QStringLiteral("IDENTITYTYPE"), Trimmed(q, u"GENERATED") == u"A"
                                                              ? QStringLiteral("ALWAYS")
                                                              : QStringLiteral("BY DEFAULT"));
            // DECIMAL(31,0) in the catalog: kept as text, whatever its size.
            p.WriteString(QStringLiteral("IDENTITYSEED"), Trimmed(q, u"START"));
            p.WriteString(QStringLiteral("IDENTITYINCREMENT"), Trimmed(q, u"INCREMENT"));
        }
        // Only large objects say whether they are logged and compact; others hold a blank.
        if (const QString logged = Trimmed(q, u"LOGGED"); !logged.isEmpty())
            p.WriteString(QStringLiteral("LOGGED"),
                          FlagText(c.FDataType, QStringLiteral("LOGGED"), logged == u"Y"));
        // COMPACT is written only when true; a column that is not compact gets no COMPACT property
        // at all.
        if (Flag(q, u"COMPACT"))
            p.WriteString(QStringLiteral("COMPACT"), FlagText(c.FDataType, QStringLiteral("COMPACT"), true));
        // DEFAULT is always written, as an empty string for a column without a default.
        p.WriteString(QStringLiteral("DEFAULT"), Trimmed(q, u"DEFAULT"));
    }
    // A fresh bind list is needed because binds already holds the first query's schemas, and
    // reusing it would give more values than this query has placeholders.
    QVariantList commentBinds;
    TCatalogQuery tc =
        Query(QStringLiteral("db2.tablecomments"),
              QStringLiteral(
                  "SELECT TABSCHEMA, TABNAME, REMARKS FROM SYSCAT.TABLES WHERE TYPE = 'T' AND REMARKS IS "
                  "NOT NULL AND TABSCHEMA NOT LIKE 'SYS%'") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("TABSCHEMA"), commentBinds),
              commentBinds);
    while (tc.Next())
        if (TCatalogTable* table = PreparedTable(Trimmed(tc, u"TABSCHEMA"), Trimmed(tc, u"TABNAME")))
            table->FComments = tc.StringValue(u"REMARKS");
}

// The key type is bound first because its "?" comes before the schema filter's placeholders.
// Ordering by COLSEQ makes AppendColumn build each key in column order. Rows for tables that were
// not prepared are skipped.
void TCatalogDB2UD9::ReadKeys(const QString& Key, const QString& Type) {
    QVariantList binds{Type};
    TCatalogQuery q = Query(
        Key,
        QStringLiteral("SELECT TC.CONSTNAME, TC.TABSCHEMA, TC.TABNAME, CU.COLNAME, CU.COLSEQ FROM "
                       "SYSCAT.TABCONST TC JOIN SYSCAT.KEYCOLUSE CU ON CU.CONSTNAME = TC.CONSTNAME AND "
                       "CU.TABSCHEMA = TC.TABSCHEMA AND CU.TABNAME = TC.TABNAME WHERE TC.TYPE = ? AND ") +
            NotSystem(QStringLiteral("TC.TABSCHEMA")) +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("TC.TABSCHEMA"), binds) +
            QStringLiteral(" ORDER BY TC.TABSCHEMA, TC.TABNAME, TC.CONSTNAME, CU.COLSEQ"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"TABSCHEMA"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        TCatalogIndex& index = table->FIndexes.Get(Trimmed(q, u"CONSTNAME"));
        // Only "P" marks a primary key; any other type is read as a unique constraint.
        if (Type == u"P")
            index.SetPrimary();
        else
            index.FUnique = index.FConstraint = true;
        index.AppendColumn(Trimmed(q, u"COLNAME"));
    }
}

void TCatalogDB2UD9::ReversePrimaryKeys() {
    ReadKeys(QStringLiteral("db2.primarykeys"), QStringLiteral("P"));
}

void TCatalogDB2UD9::ReverseUniqueConstraints() {
    ReadKeys(QStringLiteral("db2.uniquekeys"), QStringLiteral("U"));
}

// Each index gives one row per column, ordered by COLSEQ. The first row of an index creates it,
// and later rows only add columns. Only rows with SYSTEM_REQUIRED = 0 are read.
void TCatalogDB2UD9::ReverseIndexes() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("db2.indexes"),
        QStringLiteral("SELECT I.TABSCHEMA, I.TABNAME, I.INDSCHEMA, I.INDNAME, I.UNIQUERULE, I.INDEXTYPE, "
                       "IC.COLSEQ, IC.COLORDER, IC.COLNAME FROM SYSCAT.INDEXES I JOIN SYSCAT.INDEXCOLUSE IC "
                       "ON IC.INDSCHEMA = I.INDSCHEMA AND IC.INDNAME = I.INDNAME WHERE I.SYSTEM_REQUIRED = 0 "
                       "AND ") +
            NotSystem(QStringLiteral("I.TABSCHEMA")) +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("I.TABSCHEMA"), binds) +
            QStringLiteral(" ORDER BY I.TABSCHEMA, I.TABNAME, I.INDSCHEMA, I.INDNAME, IC.COLSEQ"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"TABSCHEMA"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        const QString schema = Trimmed(q, u"INDSCHEMA");
        QString name = Trimmed(q, u"INDNAME");
        // An index in a schema other than its table's is qualified: index S2.IX on table S1.T is
        // named "S2.IX", while S1.IX stays "IX".
        if (schema != table->FName.Schema) name = schema + u'.' + name;
        if (!AcceptIndexName(name)) continue;
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            // Only UNIQUERULE 'U' marks the index unique; INDEXTYPE 'CLUS' adds the cluster
            // option.
            index->FUnique = SameText(Trimmed(q, u"UNIQUERULE"), u"U");
            if (Trimmed(q, u"INDEXTYPE") == u"CLUS") index->FOptions << QStringLiteral("CLUSTER=CLUSTER");
        }
        // "D" gives DESC and "I" is left out; any other order, blank included, gives ASC.
        const QString order = Trimmed(q, u"COLORDER").toUpper();
        // INCLUDE columns are carried in the index, not keys of it: the model has no place for them.
        if (order == u"I") {
            // One loss line is written per INCLUDE column, and the index is kept without that
            // column.
            FLosses << QStringLiteral("[index] %1.%2: INCLUDE column %3 left out")
                           .arg(table->FName.Qualified(), name, Trimmed(q, u"COLNAME"));
            continue;
        }
        index->FColumns << Trimmed(q, u"COLNAME");
        index->FKeyOrder << (order == u"D" ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
}

// The TC.TYPE 'K' join limits the rows to check constraints. Unlike the key queries, this one has
// no NotSystem clause; only the schema filter and the prepared tables limit it.
void TCatalogDB2UD9::ReverseCheckConstraints() {
    QVariantList binds;
    // TYPE 'C' only: the system's own checks of generated columns and functional dependencies are not
    // the user's constraints.
    TCatalogQuery q = Query(
        QStringLiteral("db2.checks"),
        QStringLiteral("SELECT CH.CONSTNAME, CH.TABSCHEMA, CH.TABNAME, CH.TEXT, TC.ENFORCED FROM "
                       "SYSCAT.CHECKS CH JOIN SYSCAT.TABCONST TC ON TC.CONSTNAME = CH.CONSTNAME AND "
                       "TC.TABSCHEMA = CH.TABSCHEMA AND TC.TABNAME = CH.TABNAME WHERE TC.TYPE = 'K' AND "
                       "CH.TYPE = 'C'") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("CH.TABSCHEMA"), binds) +
            QStringLiteral(" ORDER BY CH.TABSCHEMA, CH.TABNAME, CH.CONSTNAME"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"TABSCHEMA"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        const QString name = Trimmed(q, u"CONSTNAME");
        // When a name appears twice for a table, the first definition is kept and later rows are
        // ignored.
        if (table->FCheckConstraints.Find(name)) continue;
        // The stored text is trimmed and has its enclosing parentheses removed, so a check such as
        // "(A > 0)" is kept as "A > 0".
        table->FCheckConstraints.Add(name).FDefinition =
            StripEnclosingParentheses(q.StringValue(u"TEXT").trimmed());
        if (Trimmed(q, u"ENFORCED") == u"N")
            FLosses << QStringLiteral("[check] %1.%2: NOT ENFORCED, read as an enforced check")
                           .arg(table->FName.Qualified(), name);
    }
}

// The two KEYCOLUSE joins pair each child column with the parent key column of the same COLSEQ, so
// each row is one column pair. The key is kept on the table that declares it, with FSourceTable
// naming the referenced table and FTargetTable the declaring one.
void TCatalogDB2UD9::ReverseForeignKeys() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("db2.foreignkeys"),
        QStringLiteral(
            "SELECT RE.TABSCHEMA AS FK_TABSCHEMA, RE.TABNAME AS FK_TABNAME, RE.CONSTNAME AS CN, "
            "RE.UPDATERULE, "
            "RE.DELETERULE, RE.REFTABSCHEMA AS PK_TABSCHEMA, RE.REFTABNAME AS PK_TABNAME, RE.REFKEYNAME, "
            "CU.COLSEQ, CU.COLNAME AS PKCOLNAME, FK.COLNAME AS FKCOLNAME, TC.REMARKS FROM SYSCAT.REFERENCES "
            "RE "
            "JOIN SYSCAT.KEYCOLUSE FK ON FK.CONSTNAME = RE.CONSTNAME AND FK.TABSCHEMA = RE.TABSCHEMA AND "
            "FK.TABNAME = RE.TABNAME JOIN SYSCAT.KEYCOLUSE CU ON CU.CONSTNAME = RE.REFKEYNAME AND "
            "CU.TABSCHEMA = RE.REFTABSCHEMA AND CU.TABNAME = RE.REFTABNAME AND CU.COLSEQ = FK.COLSEQ JOIN "
            "SYSCAT.TABCONST TC ON TC.CONSTNAME = RE.CONSTNAME AND TC.TABSCHEMA = RE.TABSCHEMA AND "
            "TC.TABNAME = RE.TABNAME AND TC.TYPE = 'F' WHERE ") +
            NotSystem(QStringLiteral("RE.TABSCHEMA")) +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("RE.TABSCHEMA"), binds) +
            QStringLiteral(" ORDER BY RE.TABSCHEMA, RE.TABNAME, RE.CONSTNAME, CU.COLSEQ"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"FK_TABSCHEMA"), Trimmed(q, u"FK_TABNAME"));
        if (!table) continue;
        const QString name = Trimmed(q, u"CN");
        TCatalogForeignKey* key = table->FForeignKeys.Find(name);
        // The first row of a constraint sets its parent key, tables and rules; every row, the
        // first included, then registers one column pair in COLSEQ order.
        if (!key) {
            key = &table->FForeignKeys.Add(name);
            key->FParentKey = Trimmed(q, u"REFKEYNAME");
            key->FSourceTable = {Trimmed(q, u"PK_TABSCHEMA"), Trimmed(q, u"PK_TABNAME"), {}};
            key->FTargetTable = table->FName;
            // Rule codes DB2RuleName does not know are stored as empty strings.
            key->FUpdateRule = DB2RuleName(q.StringValue(u"UPDATERULE"));
            key->FDeleteRule = DB2RuleName(q.StringValue(u"DELETERULE"));
        }
        key->RegisterColumns(Trimmed(q, u"PKCOLNAME"), Trimmed(q, u"FKCOLNAME"));
    }
}

// A long view definition comes as several rows, joined here in SEQNO order. Because += appends,
// the script must be empty when this step starts. REMARKS repeats on every row, so the last row's
// value is kept.
void TCatalogDB2UD9::ReverseViews() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("db2.viewdefs"),
        QStringLiteral("SELECT V.VIEWSCHEMA, V.VIEWNAME, V.SEQNO, V.TEXT, T.REMARKS FROM SYSCAT.VIEWS V JOIN "
                       "SYSCAT.TABLES T ON T.TABSCHEMA = V.VIEWSCHEMA AND T.TABNAME = V.VIEWNAME WHERE "
                       "T.TYPE = 'V' AND ") +
            NotSystem(QStringLiteral("V.VIEWSCHEMA")) +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("V.VIEWSCHEMA"), binds) +
            QStringLiteral(" ORDER BY V.VIEWSCHEMA, V.VIEWNAME, V.SEQNO"),
        binds);
    while (q.Next())
        if (TCatalogView* v = FCatalogViews.Find({Trimmed(q, u"VIEWSCHEMA"), Trimmed(q, u"VIEWNAME"), {}})) {
            v->FScript += q.StringValue(u"TEXT");
            v->FDescription = q.StringValue(u"REMARKS");
        }
    // Every prepared view is normalized, including one that matched no row and so has an empty
    // script.
    for (auto& v : FCatalogViews.Items)
        v->FScript = NormalizeScript(v->FScript);
}

// One text query runs per routine. The kind suffix is cut from FName in place on the first run.
// FRoutineKinds then keeps the kind so that a later Execute, which finds no suffix, still queries
// the right kind; a routine with no entry counts as a procedure.
void TCatalogDB2UD9::ReverseRoutines() {
    for (auto& routine : FCatalogRoutines.Items) {
        QString& name = routine->FName.Name;
        if (name.endsWith(QStringLiteral(" /p")) || name.endsWith(QStringLiteral(" /f"))) {
            FRoutineKinds.insert(routine.get(), name.back() == u'f' ? u'F' : u'P');
            name.chop(3);
        }
        const QChar kind = FRoutineKinds.value(routine.get(), u'P');
        routine->FRoutineType = kind == u'F' ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE");
        QString text;
        // A failed text query is logged, and the routine keeps an empty script instead of failing
        // the whole step.
        try {
            // Overloads of the name come one after the other, in the order they were made.
            TCatalogQuery q =
                Query(QStringLiteral("db2.routinetext"),
                      QStringLiteral("SELECT TEXT FROM SYSCAT.ROUTINES WHERE ROUTINESCHEMA = ? AND "
                                     "ROUTINENAME = ? AND ROUTINETYPE = ? ORDER BY CREATE_TIME"),
                      {routine->FName.Schema, name, QString(kind)});
            while (q.Next()) {
                const QString part = NormalizeScript(q.StringValue(u"TEXT"));
                if (part.isEmpty()) continue;
                // Each ends as a statement of the script, so the whole runs as it is.
                if (!text.isEmpty()) text += FScriptTerm.trimmed() + QStringLiteral("\r\n\r\n");
                text += part;
            }
        } catch (const EntivaError& e) {
            // The routine is still read, without its text.
            Log(QStringLiteral("%1: %2").arg(routine->FName.Qualified(), e.message()));
        }
        routine->FScript = text;
    }
}

// SEQTYPE 'S' matches GetSequenceNames, and only prepared sequences are filled. Numeric values
// stay as trimmed text. CYCLE and ORDER go through SequenceFlag, giving the destination's pick
// text or "1"/"0".
void TCatalogDB2UD9::ReverseSequences() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("db2.sequencedefs"),
              QStringLiteral(
                  "SELECT S.SEQSCHEMA, S.SEQNAME, S.START, S.INCREMENT, S.MINVALUE, S.MAXVALUE, S.CYCLE, "
                  "S.\"ORDER\", S.CACHE, S.REMARKS FROM SYSCAT.SEQUENCES S WHERE S.SEQTYPE = 'S'") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("S.SEQSCHEMA"), binds),
              binds);
    while (q.Next())
        if (TCatalogSequence* s =
                FCatalogSequences.Find({Trimmed(q, u"SEQSCHEMA"), Trimmed(q, u"SEQNAME"), {}})) {
            TCatalogProperties& p = s->FProperties;
            p.WriteString(QStringLiteral("START"), Trimmed(q, u"START"));
            p.WriteString(QStringLiteral("INCREMENT"), Trimmed(q, u"INCREMENT"));
            p.WriteString(QStringLiteral("MINVALUE"), Trimmed(q, u"MINVALUE"));
            p.WriteString(QStringLiteral("MAXVALUE"), Trimmed(q, u"MAXVALUE"));
            p.WriteString(QStringLiteral("CACHE"), Trimmed(q, u"CACHE"));
            p.WriteString(QStringLiteral("CYCLE"), SequenceFlag(QStringLiteral("CYCLE"), Flag(q, u"CYCLE")));
            p.WriteString(QStringLiteral("ORDER"), SequenceFlag(QStringLiteral("ORDER"), Flag(q, u"ORDER")));
            s->FDescription = q.StringValue(u"REMARKS");
        }
}
