/*
 * Reads a PostgreSQL database's design from pg_catalog into the shared catalog model, one query
 * per step over every selected schema. The name methods list the tables, views, routines,
 * sequences and domains; each Reverse step then fills only the objects that PreparedTable or the
 * catalog lists' Find return, and drops rows for anything else. NamespaceCondition adds the schema
 * filter and its bind values to every query, so each query's placeholders must come only from it
 * and in its order. BeginRead and EndRead bracket a read through the JIT setting kept in FJit.
 * ReverseRequirements then adds extension, schema and type scripts and notes what the model cannot
 * keep.
 */
#include "CatalogPostgreSQL.h"

#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"

#include "foundation/StrUtils.h"

namespace {

// Property keys shared by columns and domains; WriteModifier writes sizes under them, and the
// Oracle-style names let the model treat every source alike.
const QString kLength = QStringLiteral("LENGTH");
const QString kDecimals = QStringLiteral("DECIMALS");
const QString kPrecision = QStringLiteral("PRECISION");

// Relation kinds: ordinary and partitioned tables; views and materialized views.
const QString kTableKinds = QStringLiteral("('r', 'p')");
const QString kViewKinds = QStringLiteral("('v', 'm')");

// Objects that belong to an extension are the extension's, not the database designer's.
QString NotInExtension(const QString& CatalogTable, const QString& Oid) {
    // Oid is pasted into the text as a column expression such as c.oid, and CatalogTable names the
    // system catalog that holds that row, so the same test serves pg_class, pg_proc and pg_type;
    // deptype 'e' marks membership of an extension.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend e WHERE e.classid = '") +
           CatalogTable + QStringLiteral("'::regclass AND e.objid = ") + Oid +
           QStringLiteral(" AND e.deptype = 'e')");
}

// PostgreSQL's referential action codes.
QString Rule(const QString& Code) {
    if (Code == u"r") return QStringLiteral("RESTRICT");
    if (Code == u"c") return QStringLiteral("CASCADE");
    if (Code == u"n") return QStringLiteral("SET NULL");
    if (Code == u"d") return QStringLiteral("SET DEFAULT");
    // Any other code falls here, including 'a', PostgreSQL's own code for NO ACTION, which is also
    // the SQL default.
    return QStringLiteral("NO ACTION");
}

bool IsTimeType(const QString& Type) {
    // The prefix test covers TIME and TIMESTAMP with or without a time zone, since WriteModifier
    // gets the long base name as format_type gives it, upper-cased.
    return Type.startsWith(QStringLiteral("TIME")) || Type == u"INTERVAL";
}

// The length, scale or fractional-second precision that a type modifier holds.
void WriteModifier(TCatalogProperties& P, const QString& BaseType, qint64 Modifier) {
    // A modifier of -1 means the type was declared without one, for example a VARCHAR with no
    // length, so no property is written.
    if (Modifier < 0) return;
    // Character and bit lengths carry the header size of a varlena (4) in the modifier.
    if (BaseType == u"CHAR" || BaseType == u"VARCHAR") {
        // VARCHAR(20) is stored as 24, so 24 - 4 gives LENGTH 20.
        P.WriteInteger(kLength, Modifier - 4);
    } else if (BaseType == u"NUMERIC" || BaseType == u"DECIMAL") {
        // Precision sits in the high 16 bits and scale in the low 16, both offset by 4:
        // NUMERIC(10,2) is stored as (10 << 16 | 2) + 4 = 655366, and 655362 gives LENGTH 10 and
        // DECIMALS 2.
        P.WriteInteger(kLength, ((Modifier - 4) >> 16) & 0xFFFF);
        P.WriteInteger(kDecimals, (Modifier - 4) & 0xFFFF);
    } else if (BaseType == u"BIT" || BaseType == u"BIT VARYING") {
        // Bit types store their length with no offset: BIT(8) has modifier 8.
        P.WriteInteger(kLength, Modifier);
    } else if (IsTimeType(BaseType)) {
        // Only the low 16 bits hold the fractional-second precision; for INTERVAL the upper bits
        // hold the field range, which the mask drops. TIMESTAMP(3) gives PRECISION "3", written as
        // a string unlike the sizes above.
        P.WriteString(kPrecision, QString::number(Modifier & 0xFFFF));
    }
}

} // namespace

// Besides the base types, this source lists sequences, check constraints, triggers, table comments
// and domains as object types it can read.
TCatalogPostgreSQL8::TCatalogPostgreSQL8() {
    FSourceID = QStringLiteral("POSTGRESQL8");
    for (TCatalogObjectType t :
         {TCatalogObjectType::cotSequence, TCatalogObjectType::cotCheckConstraint,
          TCatalogObjectType::cotTrigger, TCatalogObjectType::cotTableComment, TCatalogObjectType::cotDomain})
        FObjectTypes.Add(t);
}

QString TCatalogPostgreSQL8::TranslateDataType(const QString& AType) {
    // Upper-cases first, then maps the SQL-standard long names that format_type returns to the
    // short names TranslateFromSource expects: "character varying" becomes VARCHAR. Other names,
    // such as TIMESTAMP WITH TIME ZONE, pass through unchanged.
    QString type = AType.toUpper();
    if (type == u"CHARACTER")
        type = QStringLiteral("CHAR");
    else if (type == u"CHARACTER VARYING")
        type = QStringLiteral("VARCHAR");
    else if (type == u"TIME WITHOUT TIME ZONE")
        type = QStringLiteral("TIME");
    else if (type == u"TIMESTAMP WITHOUT TIME ZONE")
        type = QStringLiteral("TIMESTAMP");
    return TranslateFromSource(type);
}

// Compiling the few big catalog queries costs more than running them: the read turns the session's
// just-in-time compilation off and back to what it was. Servers before version 11 have none.
void TCatalogPostgreSQL8::BeginRead() {
    // Cleared first so that EndRead restores nothing when this read found no setting or failed.
    FJit.clear();
    try {
        // With missing_ok true, current_setting returns NULL instead of raising an error when the
        // server has no jit setting, so FJit stays empty and no SET is sent.
        TCatalogQuery q =
            Query(QStringLiteral("pg.jit"), QStringLiteral("SELECT current_setting('jit', true) AS jit"));
        if (q.Next()) FJit = q.StringValue(u"jit");
        if (!FJit.isEmpty()) Query(QStringLiteral("pg.jitoff"), QStringLiteral("SET jit = off"));
    } catch (const EntivaError& e) {
        // A failure only goes to the log: the catalog read still works with JIT left as it was.
        Log(e.message());
    }
}

void TCatalogPostgreSQL8::EndRead() {
    // An empty FJit means BeginRead did not turn JIT off, so there is nothing to restore.
    if (FJit.isEmpty()) return;
    try {
        // set_config with is_local false restores the value for the rest of the session, not just
        // a transaction, matching the session-wide SET in BeginRead.
        Query(QStringLiteral("pg.jitrestore"), QStringLiteral("SELECT set_config('jit', ?, false) AS jit"),
              {FJit});
    } catch (const EntivaError& e) {
        Log(e.message());
    }
}

QString TCatalogPostgreSQL8::NamespaceCondition(QVariantList& Binds) const {
    // Without a filter, every user schema is read: system schemas are left out, along with TOAST
    // and temporary schemas such as pg_toast_temp_1 and pg_temp_3. The backslash makes LIKE treat
    // the underscore literally. Callers must alias pg_namespace as n.
    if (FSchemaFilter.isEmpty())
        return QStringLiteral("n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE "
                              "'pg\\_toast%' AND n.nspname NOT LIKE 'pg\\_temp\\_%'");
    // Each schema gets its own placeholder and a bind appended to Binds in the same order, so
    // ["a", "b"] gives "n.nspname IN (?, ?)". The caller's SQL must have no other placeholder
    // before this one.
    QStringList marks;
    for (const QString& schema : FSchemaFilter) {
        marks << QStringLiteral("?");
        Binds << schema;
    }
    return QStringLiteral("n.nspname IN (") + marks.join(QStringLiteral(", ")) + u')';
}

// Sql carries %NAMESPACE% where the schema condition belongs; the replacement fills binds for the
// one query.
QList<TObjectName> TCatalogPostgreSQL8::Names(const QString& Key, const QString& Sql) {
    QVariantList binds;
    QString sql = Sql;
    sql.replace(QStringLiteral("%NAMESPACE%"), NamespaceCondition(binds));
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, sql, binds);
    // Only the routine query selects a signature, so overloaded functions with the same name stay
    // apart as separate names; the other kinds leave it empty.
    const bool signed_ = q.HasField(u"signature");
    while (q.Next())
        names.append({q.StringValue(u"schema_name"), q.StringValue(u"object_name"),
                      signed_ ? q.StringValue(u"signature") : QString()});
    return names;
}

QStringList TCatalogPostgreSQL8::GetSchemata() {
    QStringList filter;
    // The filter is swapped out while the SQL is built, so NamespaceCondition yields the
    // system-schema exclusion and the list offers every user schema, not just the chosen ones; the
    // second swap puts the filter back.
    std::swap(filter, FSchemaFilter);
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT n.nspname AS schema_name FROM pg_catalog.pg_namespace n WHERE ") +
        NamespaceCondition(binds) + QStringLiteral(" ORDER BY 1");
    std::swap(filter, FSchemaFilter);
    QStringList names;
    TCatalogQuery q = Query(QStringLiteral("pg.schemata"), sql, binds);
    while (q.Next())
        names << q.StringValue(u"schema_name");
    return names;
}

QList<TObjectName> TCatalogPostgreSQL8::GetTableNames() {
    // Ordinary and partitioned tables that belong to no extension, sorted by schema and name.
    return Names(
        QStringLiteral("pg.tables"),
        QStringLiteral("SELECT n.nspname AS schema_name, c.relname AS object_name FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ") +
            kTableKinds + QStringLiteral(" AND %NAMESPACE% AND ") +
            NotInExtension(QStringLiteral("pg_class"), QStringLiteral("c.oid")) +
            QStringLiteral(" ORDER BY 1, 2"));
}

QList<TObjectName> TCatalogPostgreSQL8::GetViewNames() {
    // Materialized views are listed with plain views; ReadLosses reports them later.
    return Names(
        QStringLiteral("pg.views"),
        QStringLiteral("SELECT n.nspname AS schema_name, c.relname AS object_name FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ") +
            kViewKinds + QStringLiteral(" AND %NAMESPACE% AND ") +
            NotInExtension(QStringLiteral("pg_class"), QStringLiteral("c.oid")) +
            QStringLiteral(" ORDER BY 1, 2"));
}

QList<TObjectName> TCatalogPostgreSQL8::GetRoutineNames() {
    // The identity argument list, such as "integer, text", becomes the third part of each name and
    // must match the signature ReverseRoutines reads, or Find will not match the routine.
    return Names(
        QStringLiteral("pg.routines"),
        QStringLiteral("SELECT n.nspname AS schema_name, p.proname AS object_name, "
                       "pg_catalog.pg_get_function_identity_arguments(p.oid) AS signature "
                       "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE %NAMESPACE% AND ") +
            NotInExtension(QStringLiteral("pg_proc"), QStringLiteral("p.oid")) +
            QStringLiteral(" ORDER BY 1, 2, 3"));
}

// deptype 'i' marks an identity column's internal sequence and 'e' an extension member; a serial
// column's sequence is tied by 'a' and so stays listed.
QList<TObjectName> TCatalogPostgreSQL8::GetSequenceNames() {
    // Sequences behind identity columns belong to their column.
    return Names(
        QStringLiteral("pg.sequences"),
        QStringLiteral("SELECT n.nspname AS schema_name, c.relname AS object_name FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'S' "
                       "AND %NAMESPACE% AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE "
                       "d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype IN ('i', 'e')) "
                       "ORDER BY 1, 2"));
}

QList<TObjectName> TCatalogPostgreSQL8::GetDomainNames() {
    // typtype 'd' selects domains only; enumerated and composite types are handled by ReadTypes.
    return Names(
        QStringLiteral("pg.domains"),
        QStringLiteral("SELECT n.nspname AS schema_name, t.typname AS object_name FROM pg_catalog.pg_type t "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace WHERE t.typtype = 'd' "
                       "AND %NAMESPACE% AND ") +
            NotInExtension(QStringLiteral("pg_type"), QStringLiteral("t.oid")) +
            QStringLiteral(" ORDER BY 1, 2"));
}

// A single query reads the columns of all tables in the selected schemas; each row is a live
// column (attnum > 0 leaves out system columns, attisdropped leaves out dropped ones) with its
// type, default, identity, generation, collation and comment.
void TCatalogPostgreSQL8::ReverseTableColumns() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname AS table_schema, c.relname AS table_name, a.attname AS column_name, a.attnum, "
            "pg_catalog.format_type(a.atttypid, a.atttypmod) AS declared_type, "
            "pg_catalog.format_type(a.atttypid, NULL) AS base_type, t.typtype, a.atttypmod, a.attnotnull, "
            "t.typnotnull, t.typname, "
            "pg_catalog.pg_get_expr(d.adbin, d.adrelid) AS column_default, a.attidentity, a.attgenerated, "
            "co.collname, ds.description, "
            // A serial column owns the sequence that the server named after it; one that owns a sequence
            // under another name (kept through a rename) reads as a default drawing from that sequence,
            // so that the sequence keeps its name. Names too long for the server's rule are not compared.
            "os.refobjid IS NOT NULL AND (pg_catalog.length(c.relname) + pg_catalog.length(a.attname) > 58 "
            "OR c.relname || '_' || a.attname || '_seq' = ANY (os.sequence_names)) AS owns_sequence "
            "FROM pg_catalog.pg_attribute a "
            "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
            "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "LEFT JOIN pg_catalog.pg_collation co ON co.oid = a.attcollation AND a.attcollation <> "
            "t.typcollation "
            "LEFT JOIN pg_catalog.pg_description ds ON ds.objoid = c.oid "
            "AND ds.classoid = 'pg_class'::regclass AND ds.objsubid = a.attnum "
            // The columns that own a sequence (serial columns).
            "LEFT JOIN (SELECT s.refobjid, s.refobjsubid, pg_catalog.array_agg(sc.relname::text) AS "
            "sequence_names FROM pg_catalog.pg_depend s "
            "JOIN pg_catalog.pg_class sc ON sc.oid = s.objid AND sc.relkind = 'S' "
            "WHERE s.classid = 'pg_class'::regclass AND s.deptype = 'a' GROUP BY 1, 2) os "
            "ON os.refobjid = c.oid AND os.refobjsubid = a.attnum "
            "WHERE c.relkind IN ") +
        kTableKinds + QStringLiteral(" AND a.attnum > 0 AND NOT a.attisdropped AND ") +
        NamespaceCondition(binds) + QStringLiteral(" ORDER BY 1, 2, a.attnum");
    // owns_sequence is true only for a column that owns a sequence named the way the server names
    // one, such as orders_id_seq for orders.id, or whose table and column names together pass 58
    // characters, where the server would truncate the name. With the "_" and "_seq" that adds up
    // to 63 characters.
    TCatalogQuery q = Query(QStringLiteral("pg.columns"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        // Rows for tables not prepared for this read are dropped.
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(q.StringValue(u"column_name"));
        c.FOrdinalPosition = q.IntegerValue(u"attnum");
        c.FDeclaredType = q.StringValue(u"declared_type");
        // A column on a NOT NULL domain takes no nulls either.
        c.FNullable = !q.BooleanValue(u"attnotnull") &&
                      !(q.StringValue(u"typtype") == u"d" && q.BooleanValue(u"typnotnull"));
        c.FDescription = q.StringValue(u"description");
        TCatalogProperties& p = c.FDataTypeProperties;
        // A domain column gets no size properties: WriteModifier is not called, and the domain's
        // own entry carries them.
        if (q.StringValue(u"typtype") == u"d") {
            // A column on a domain takes the domain's name; the domain says the rest.
            c.FDataType = q.StringValue(u"typname");
        } else {
            QString base = q.StringValue(u"base_type").toUpper();
            if (base == u"CHARACTER")
                base = QStringLiteral("CHAR");
            else if (base == u"CHARACTER VARYING")
                base = QStringLiteral("VARCHAR");
            // The long name is shortened before WriteModifier, which compares against CHAR and
            // VARCHAR, while FDataType goes through TranslateDataType.
            WriteModifier(p, base, q.IntegerValue(u"atttypmod"));
            c.FDataType = TranslateDataType(q.StringValue(u"base_type"));
        }
        // The collation comes only when it differs from the type's default, since the join
        // requires a.attcollation <> t.typcollation; otherwise an empty string is written.
        p.WriteString(QStringLiteral("COLLATE"), q.StringValue(u"collname"));
        const QString identity = q.StringValue(u"attidentity");
        const QString expression = q.StringValue(u"column_default");
        // For a stored generated column ('s'), pg_attrdef holds the generation expression, not a
        // default. It becomes STATEMENT without its outer parentheses, and DEFAULT is blanked.
        if (q.StringValue(u"attgenerated") == u"s") {
            p.WriteString(QStringLiteral("STATEMENT"), StripEnclosingParentheses(expression));
            p.WriteString(QStringLiteral("DEFAULT"), QString());
        } else {
            p.WriteString(QStringLiteral("DEFAULT"), expression);
        }
        // 'a' is GENERATED ALWAYS and 'd' is BY DEFAULT; any other value, including empty, means
        // no identity.
        if (identity == u"a" || identity == u"d") {
            c.FAutoIncrement = true;
            p.WriteString(QStringLiteral("IDENTITYTYPE"),
                          identity == u"a" ? QStringLiteral("ALWAYS") : QStringLiteral("BY DEFAULT"));
        } else if (q.BooleanValue(u"owns_sequence") && expression.startsWith(QStringLiteral("nextval("))) {
            c.FAutoIncrement = true;
        }
    }
    // The rows come unsorted: sorting them here costs the server less than sorting names there.
    for (auto& table : FCatalogTables.Items)
        table->FColumns.Sort([](const TCatalogColumn& a, const TCatalogColumn& b) {
            // Sorting puts each table's columns in attnum order, so FOrdinalPosition and list
            // order agree whatever order the rows were added in.
            return a.FOrdinalPosition < b.FOrdinalPosition;
        });
}

// Returns one row per index column, ordered by table, index and position, so the first row of an
// index creates it and later rows only add columns.
void TCatalogPostgreSQL8::ReverseIndexes() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname AS table_schema, c.relname AS table_name, i.relname AS index_name, "
            "x.indisunique, am.amname, k.ord, x.indnkeyatts, ka.attname AS column_name, "
            "CASE WHEN x.indkey[k.ord - 1] = 0 THEN pg_catalog.pg_get_indexdef(x.indexrelid, k.ord, true) "
            "END "
            "AS column_text, pg_catalog.chr(34) || pg_catalog.replace(ka.attname, pg_catalog.chr(34), "
            "pg_catalog.repeat(pg_catalog.chr(34), 2)) || pg_catalog.chr(34) AS quoted_column, "
            // An operator class other than the type's default changes what the index serves.
            "CASE WHEN NOT oc.opcdefault THEN CASE WHEN ocn.nspname IN ('pg_catalog', 'public') "
            "THEN pg_catalog.quote_ident(oc.opcname) ELSE pg_catalog.quote_ident(ocn.nspname) || '.' || "
            "pg_catalog.quote_ident(oc.opcname) END END AS opclass, "
            "(x.indoption[k.ord - 1] & 1) = 1 AS is_descending, "
            "pg_catalog.pg_get_expr(x.indpred, x.indrelid, true) AS predicate, "
            "ids.description AS index_comment, con.conname AS constraint_name, con.contype "
            "FROM pg_catalog.pg_index x "
            "JOIN pg_catalog.pg_class c ON c.oid = x.indrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_catalog.pg_am am ON am.oid = i.relam "
            // An index has at most 32 columns; a constant series keeps the planner's estimate small.
            "JOIN pg_catalog.generate_series(1, 32) AS k(ord) ON k.ord <= x.indnatts "
            "LEFT JOIN pg_catalog.pg_attribute ka ON ka.attrelid = x.indrelid AND ka.attnum = "
            "x.indkey[k.ord - 1] "
            "AND x.indkey[k.ord - 1] <> 0 "
            "LEFT JOIN pg_catalog.pg_opclass oc ON oc.oid = x.indclass[k.ord - 1] AND k.ord <= x.indnkeyatts "
            "LEFT JOIN pg_catalog.pg_namespace ocn ON ocn.oid = oc.opcnamespace "
            "LEFT JOIN pg_catalog.pg_constraint con ON con.conindid = x.indexrelid AND "
            "con.conrelid = x.indrelid "
            "AND con.contype IN ('p', 'u') "
            "LEFT JOIN pg_catalog.pg_description ids ON ids.objoid = i.oid "
            "AND ids.classoid = 'pg_class'::regclass AND ids.objsubid = 0 "
            "WHERE c.relkind IN ") +
        kTableKinds + QStringLiteral(" AND ") + NamespaceCondition(binds) +
        QStringLiteral(" ORDER BY 1, 2, 3, k.ord");
    // pg_get_indexdef with a column number gives the text of that one item and is asked only where
    // indkey holds 0, which marks an expression. quoted_column doubles inner quotes, so a"b
    // becomes "a""b".
    TCatalogQuery q = Query(QStringLiteral("pg.indexes"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table) continue;
        const QString contype = q.StringValue(u"contype");
        // An index behind a primary key or unique constraint is named after the constraint, so the
        // index and the key read as one object.
        const QString name =
            contype.isEmpty() ? q.StringValue(u"index_name") : q.StringValue(u"constraint_name");
        if (!AcceptIndexName(name)) continue;
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            // Table-wide properties come from the first row of each index only; later rows carry
            // the same values.
            index->FUnique = q.BooleanValue(u"indisunique");
            if (contype == u"p") index->SetPrimary();
            if (contype == u"u") index->FConstraint = true;
            index->FComment = q.StringValue(u"index_comment");
            const QString method = q.StringValue(u"amname").toUpper();
            // The access method, such as BTREE or GIN, is kept only when there is no destination
            // schema or the destination lists it as an index type; otherwise the index takes the
            // default type.
            if (!FDestSchema || FDestSchema->FIndexTypes.contains(method, Qt::CaseInsensitive))
                index->FIndexType = method;
            // A partial index keeps its predicate as a WHERE= option, as pg_get_expr renders it.
            if (const QString predicate = q.StringValue(u"predicate"); !predicate.isEmpty())
                index->FOptions << QStringLiteral("WHERE=") + predicate;
        }
        // A column of the key, or an expression; columns past the key are INCLUDE columns.
        const QString column =
            q.IsNull(u"column_name") ? q.StringValue(u"column_text") : q.StringValue(u"column_name");
        // Columns past indnkeyatts are INCLUDE columns and collect into one option: for key (a)
        // INCLUDE (b, c), row 2 adds "INCLUDE=b" and row 3 makes it "INCLUDE=b, c". They get no
        // key order, and no operator class because the opclass join allows only key positions.
        if (q.IntegerValue(u"ord") > q.IntegerValue(u"indnkeyatts")) {
            const auto include =
                std::find_if(index->FOptions.begin(), index->FOptions.end(),
                             [](const QString& o) { return o.startsWith(QStringLiteral("INCLUDE=")); });
            if (include == index->FOptions.end())
                index->FOptions << QStringLiteral("INCLUDE=") + column;
            else
                *include += QStringLiteral(", ") + column;
            continue;
        }
        // With its operator class the key item is an expression, written as read.
        if (const QString opclass = q.StringValue(u"opclass"); !opclass.isEmpty())
            index->FColumns << (q.IsNull(u"column_name") ? column : q.StringValue(u"quoted_column")) + u' ' +
                                   opclass;
        else
            index->FColumns << column;
        // FKeyOrder runs parallel to FColumns: bit 1 of indoption marks a descending key column.
        index->FKeyOrder << (q.BooleanValue(u"is_descending") ? QStringLiteral("DESC")
                                                              : QStringLiteral("ASC"));
    }
    // Indexes are put in name order within each table.
    for (auto& table : FCatalogTables.Items)
        table->FIndexes.Sort(
            [](const TCatalogIndex& a, const TCatalogIndex& b) { return a.FName < b.FName; });
}

// Reads only CHECK constraints (contype 'c') of tables; domain checks come from ReverseDomains.
void TCatalogPostgreSQL8::ReverseCheckConstraints() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname AS table_schema, c.relname AS table_name, con.conname AS constraint_name, "
            "pg_catalog.pg_get_constraintdef(con.oid, true) AS definition "
            "FROM pg_catalog.pg_constraint con JOIN pg_catalog.pg_class c ON c.oid = con.conrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE con.contype = 'c' AND c.relkind IN ") +
        kTableKinds + QStringLiteral(" AND ") + NamespaceCondition(binds) +
        QStringLiteral(" ORDER BY 1, 2, 3");
    TCatalogQuery q = Query(QStringLiteral("pg.checks"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table) continue;
        const QString name = q.StringValue(u"constraint_name");
        // If a constraint name is already on the table, the first one read is kept and the row is
        // skipped.
        if (table->FCheckConstraints.Find(name)) continue;
        // "CHECK (condition)" with NOT VALID or NO INHERIT after it.
        const QString text = StripLeadingKeyword(q.StringValue(u"definition"), QStringLiteral("CHECK"));
        table->FCheckConstraints.Add(name).FDefinition =
            StripEnclosingParentheses(TakeParenthesised(text, 0));
    }
}

// Reads user triggers with their full definition; tgisinternal leaves out the triggers the server
// makes itself, such as those behind foreign keys.
void TCatalogPostgreSQL8::ReverseTableTriggers() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT n.nspname AS table_schema, c.relname AS table_name, t.tgname AS trigger_name, "
                       "pg_catalog.pg_get_triggerdef(t.oid, true) AS definition, t.tgtype, t.tgenabled, "
                       "ds.description "
                       "FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "LEFT JOIN pg_catalog.pg_description ds ON ds.objoid = t.oid "
                       "AND ds.classoid = 'pg_trigger'::regclass "
                       "WHERE NOT t.tgisinternal AND c.relkind IN ") +
        kTableKinds + QStringLiteral(" AND ") + NamespaceCondition(binds) +
        QStringLiteral(" ORDER BY 1, 2, 3");
    // tgtype bits: 2 before, 64 instead of; 4 insert, 8 delete, 16 update, 32 truncate.
    constexpr int kBefore = 2, kInsert = 4, kDelete = 8, kUpdate = 16, kTruncate = 32, kInstead = 64;
    // Bit 1 (row level) is not decoded: the definition text says FOR EACH ROW itself. Example:
    // tgtype 7 = 1 + 2 + 4 is BEFORE INSERT; 29 = 1 + 4 + 8 + 16 is AFTER INSERT OR UPDATE OR
    // DELETE.
    TCatalogQuery q = Query(QStringLiteral("pg.triggers"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table) continue;
        TCatalogTrigger& t = table->FTriggers.Add(q.StringValue(u"trigger_name"));
        const qint64 type = q.IntegerValue(u"tgtype");
        QStringList events;
        if (type & kInsert) events << QStringLiteral("INSERT");
        if (type & kUpdate) events << QStringLiteral("UPDATE");
        if (type & kDelete) events << QStringLiteral("DELETE");
        if (type & kTruncate) events << QStringLiteral("TRUNCATE");
        t.FEvents = events.join(QStringLiteral(" OR "));
        // INSTEAD OF is tested first: an INSTEAD OF trigger never has the before bit set, and a
        // trigger with neither bit is AFTER.
        t.FTiming = (type & kInstead)  ? QStringLiteral("INSTEAD OF")
                    : (type & kBefore) ? QStringLiteral("BEFORE")
                                       : QStringLiteral("AFTER");
        t.FDescription = t.FEvents;
        t.FComment = q.StringValue(u"description");
        // A disabled trigger ('D') gets an ALTER TABLE ... DISABLE TRIGGER statement after its
        // CREATE, so that running the script leaves it disabled as well. Other states, such as
        // replica-only or always, are not written.
        QString script = q.StringValue(u"definition");
        if (q.StringValue(u"tgenabled") == u"D")
            script += QStringLiteral(";\r\nALTER TABLE ") + QuoteDoubleQuoted(table->FName.Schema) + u'.' +
                      QuoteDoubleQuoted(table->FName.Name) + QStringLiteral(" DISABLE TRIGGER ") +
                      QuoteDoubleQuoted(t.FName);
        t.FScript = NormalizeScript(script);
    }
}

// objsubid 0 selects the comment on the table itself, not on its columns; the inner join yields
// only tables that have one.
void TCatalogPostgreSQL8::ReverseTableComments() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT n.nspname AS table_schema, c.relname AS table_name, ds.description "
                       "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "JOIN pg_catalog.pg_description ds ON ds.objoid = c.oid "
                       "AND ds.classoid = 'pg_class'::regclass AND ds.objsubid = 0 WHERE c.relkind IN ") +
        kTableKinds + QStringLiteral(" AND ") + NamespaceCondition(binds);
    TCatalogQuery q = Query(QStringLiteral("pg.tablecomments"), sql, binds);
    while (q.Next())
        if (TCatalogTable* table =
                PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name")))
            table->FComments = q.StringValue(u"description");
}

// unnest over two arrays pairs each referencing column with the referenced column at the same
// position, and WITH ORDINALITY keeps that order. COALESCE gives the referenced constraint's name,
// or the bare unique index's name where no constraint owns it.
void TCatalogPostgreSQL8::ReverseForeignKeys() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname AS fk_table_schema, c.relname AS fk_table_name, con.conname AS "
            "fk_constraint_name, "
            "pn.nspname AS pk_table_schema, pc.relname AS pk_table_name, k.ord, "
            "fa.attname AS fk_column_name, pa.attname AS pk_column_name, con.confupdtype, con.confdeltype, "
            "COALESCE(pk.conname, pi.relname) AS parent_key "
            "FROM pg_catalog.pg_constraint con "
            "JOIN pg_catalog.pg_class c ON c.oid = con.conrelid "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_catalog.pg_class pc ON pc.oid = con.confrelid "
            "JOIN pg_catalog.pg_namespace pn ON pn.oid = pc.relnamespace "
            "CROSS JOIN LATERAL unnest(con.conkey, con.confkey) WITH ORDINALITY AS k(fk_attnum, pk_attnum, "
            "ord) "
            "JOIN pg_catalog.pg_attribute fa ON fa.attrelid = con.conrelid AND fa.attnum = k.fk_attnum "
            "JOIN pg_catalog.pg_attribute pa ON pa.attrelid = con.confrelid AND pa.attnum = k.pk_attnum "
            "LEFT JOIN pg_catalog.pg_constraint pk ON pk.conindid = con.conindid AND pk.conrelid = "
            "con.confrelid "
            "AND pk.contype IN ('p', 'u') "
            "LEFT JOIN pg_catalog.pg_class pi ON pi.oid = con.conindid "
            "WHERE con.contype = 'f' AND ") +
        NamespaceCondition(binds) + QStringLiteral(" ORDER BY 1, 2, 3, k.ord");
    TCatalogQuery q = Query(QStringLiteral("pg.foreignkeys"), sql, binds);
    while (q.Next()) {
        // The schema filter applies to the referencing table; PreparedTable then drops keys of
        // tables not being read.
        TCatalogTable* table =
            PreparedTable(q.StringValue(u"fk_table_schema"), q.StringValue(u"fk_table_name"));
        if (!table) continue;
        // Get creates the key on its first row and returns it on later rows, so a three-column key
        // gets its pair lists from three rows; the other fields are rewritten with the same values
        // each time.
        TCatalogForeignKey& key = table->FForeignKeys.Get(q.StringValue(u"fk_constraint_name"));
        // Source is the referenced (parent) table and Target the table that holds the key.
        key.FSourceTable = {q.StringValue(u"pk_table_schema"), q.StringValue(u"pk_table_name"), {}};
        key.FTargetTable = table->FName;
        key.FParentKey = q.StringValue(u"parent_key");
        key.FSourceCols << q.StringValue(u"pk_column_name");
        key.FTargetCols << q.StringValue(u"fk_column_name");
        key.FUpdateRule = Rule(q.StringValue(u"confupdtype"));
        key.FDeleteRule = Rule(q.StringValue(u"confdeltype"));
    }
}

void TCatalogPostgreSQL8::ReverseViews() {
    QVariantList binds;
    // Built once with its binds, both queries below reuse it, so the same bind list fits each
    // one's placeholders.
    const QString namespaces = NamespaceCondition(binds);
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname AS table_schema, c.relname AS table_name, c.relkind, "
            "pg_catalog.quote_ident(n.nspname) || '.' || pg_catalog.quote_ident(c.relname) AS "
            "quoted_name, pg_catalog.pg_get_viewdef(c.oid, true) AS view_definition, ds.description "
            "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "LEFT JOIN pg_catalog.pg_description ds ON ds.objoid = c.oid "
            "AND ds.classoid = 'pg_class'::regclass AND ds.objsubid = 0 WHERE c.relkind IN ") +
        kViewKinds + QStringLiteral(" AND ") + namespaces;
    TCatalogQuery q = Query(QStringLiteral("pg.viewdefs"), sql, binds);
    while (q.Next()) {
        TCatalogView* view =
            FCatalogViews.Find({q.StringValue(u"table_schema"), q.StringValue(u"table_name"), {}});
        if (!view) continue;
        // The script is rebuilt as "CREATE VIEW "s"."v" AS" followed by the pretty-printed query;
        // ReadLosses later finds materialized views by this prefix.
        const QString kind = q.StringValue(u"relkind") == u"m" ? QStringLiteral("CREATE MATERIALIZED VIEW ")
                                                               : QStringLiteral("CREATE VIEW ");
        view->FScript = NormalizeScript(kind + q.StringValue(u"quoted_name") + QStringLiteral(" AS\r\n  ") +
                                        q.StringValue(u"view_definition"));
        view->FDescription = q.StringValue(u"description");
    }
    const QString columns = QStringLiteral("SELECT n.nspname AS table_schema, c.relname AS table_name, "
                                           "a.attname AS column_name FROM pg_catalog.pg_attribute a "
                                           "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                                           "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ") +
                            kViewKinds + QStringLiteral(" AND ") + namespaces +
                            QStringLiteral(" ORDER BY 1, 2, a.attnum");
    // View columns come in attnum order and are added to the views found by Find in the query's
    // order.
    TCatalogQuery cq = Query(QStringLiteral("pg.viewcolumns"), columns, binds);
    while (cq.Next())
        if (TCatalogView* view =
                FCatalogViews.Find({cq.StringValue(u"table_schema"), cq.StringValue(u"table_name"), {}}))
            view->FColumns << cq.StringValue(u"column_name");
}

// Matches each routine by schema, name and identity signature, the same three parts
// GetRoutineNames reads, so each overload gets its own definition.
void TCatalogPostgreSQL8::ReverseRoutines() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname AS routine_schema, p.proname AS routine_name, "
            "pg_catalog.pg_get_function_identity_arguments(p.oid) AS signature, p.prokind, "
            "CASE WHEN p.prokind <> 'a' THEN pg_catalog.pg_get_functiondef(p.oid) END AS definition, "
            "pg_catalog.pg_get_function_result(p.oid) AS result_type, ds.description, "
            "pg_catalog.quote_ident(n.nspname) || '.' || pg_catalog.quote_ident(p.proname) AS quoted_name, "
            "ag.aggtransfn::regproc::text AS transition_function, "
            "pg_catalog.format_type(ag.aggtranstype, NULL) AS state_type, "
            "CASE WHEN ag.aggfinalfn <> 0 THEN ag.aggfinalfn::regproc::text END AS final_function, "
            "ag.agginitval AS initial_condition "
            "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
            "LEFT JOIN pg_catalog.pg_aggregate ag ON ag.aggfnoid = p.oid "
            "LEFT JOIN pg_catalog.pg_description ds ON ds.objoid = p.oid AND ds.classoid = "
            "'pg_proc'::regclass "
            "WHERE ") +
        NamespaceCondition(binds);
    TCatalogQuery q = Query(QStringLiteral("pg.routinedefs"), sql, binds);
    while (q.Next()) {
        TCatalogRoutine* r = FCatalogRoutines.Find(
            {q.StringValue(u"routine_schema"), q.StringValue(u"routine_name"), q.StringValue(u"signature")});
        if (!r) continue;
        const QString kind = q.StringValue(u"prokind");
        // prokind 'p' is a procedure and 'a' an aggregate; every other kind, window functions
        // included, reads as FUNCTION.
        r->FRoutineType = kind == u"p"   ? QStringLiteral("PROCEDURE")
                          : kind == u"a" ? QStringLiteral("AGGREGATE")
                                         : QStringLiteral("FUNCTION");
        r->FReturns = q.StringValue(u"result_type");
        r->FDescription = q.StringValue(u"description");
        if (kind == u"a") {
            // Example: CREATE AGGREGATE "s"."agg"(integer) ( SFUNC = int4pl, STYPE = integer ),
            // with FINALFUNC and INITCOND added only when the catalog has them.
            QString script = QStringLiteral("CREATE AGGREGATE ") + q.StringValue(u"quoted_name") + u'(' +
                             q.StringValue(u"signature") + QStringLiteral(") (\r\n  SFUNC = ") +
                             q.StringValue(u"transition_function") + QStringLiteral(",\r\n  STYPE = ") +
                             q.StringValue(u"state_type");
            if (!q.IsNull(u"final_function"))
                script += QStringLiteral(",\r\n  FINALFUNC = ") + q.StringValue(u"final_function");
            if (!q.IsNull(u"initial_condition")) {
                QString value = q.StringValue(u"initial_condition");
                // The initial condition is written as a string literal, so inner single quotes are
                // doubled: it's becomes 'it''s'.
                value.replace(u'\'', QStringLiteral("''"));
                script += QStringLiteral(",\r\n  INITCOND = '") + value + u'\'';
            }
            r->FScript = NormalizeScript(script + QStringLiteral("\r\n)"));
        } else {
            r->FScript = NormalizeScript(q.StringValue(u"definition"));
        }
    }
}

// Reads the options of the sequences already listed, as text, from pg_sequence with its comment.
void TCatalogPostgreSQL8::ReverseSequences() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT n.nspname AS sequence_schema, c.relname AS sequence_name, s.seqstart, "
                       "s.seqincrement, s.seqmin, s.seqmax, s.seqcache, s.seqcycle, ds.description "
                       "FROM pg_catalog.pg_sequence s JOIN pg_catalog.pg_class c ON c.oid = s.seqrelid "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "LEFT JOIN pg_catalog.pg_description ds ON ds.objoid = c.oid "
                       "AND ds.classoid = 'pg_class'::regclass AND ds.objsubid = 0 WHERE ") +
        NamespaceCondition(binds);
    TCatalogQuery q = Query(QStringLiteral("pg.sequencedefs"), sql, binds);
    while (q.Next()) {
        TCatalogSequence* s =
            FCatalogSequences.Find({q.StringValue(u"sequence_schema"), q.StringValue(u"sequence_name"), {}});
        if (!s) continue;
        TCatalogProperties& p = s->FProperties;
        p.WriteString(QStringLiteral("START"), q.StringValue(u"seqstart"));
        p.WriteString(QStringLiteral("INCREMENT"), q.StringValue(u"seqincrement"));
        p.WriteString(QStringLiteral("MINVALUE"), q.StringValue(u"seqmin"));
        p.WriteString(QStringLiteral("MAXVALUE"), q.StringValue(u"seqmax"));
        p.WriteString(QStringLiteral("CACHE"), q.StringValue(u"seqcache"));
        // The CYCLE value comes from SequenceFlag given the flag's name and whether the sequence
        // cycles.
        p.WriteString(QStringLiteral("CYCLE"),
                      SequenceFlag(QStringLiteral("CYCLE"), q.BooleanValue(u"seqcycle")));
        s->FDescription = q.StringValue(u"description");
    }
}

void TCatalogPostgreSQL8::ReverseDomains() {
    QVariantList binds;
    // Shared by both queries below, each of which has the namespace placeholders once.
    const QString namespaces = NamespaceCondition(binds);
    const QString sql =
        QStringLiteral("SELECT n.nspname AS domain_schema, t.typname AS domain_name, "
                       "pg_catalog.format_type(t.typbasetype, t.typtypmod) AS declared_type, "
                       "pg_catalog.format_type(t.typbasetype, NULL) AS base_type, t.typtypmod, t.typnotnull, "
                       "t.typdefault, ds.description "
                       "FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace "
                       "LEFT JOIN pg_catalog.pg_description ds ON ds.objoid = t.oid "
                       "AND ds.classoid = 'pg_type'::regclass WHERE t.typtype = 'd' AND ") +
        namespaces;
    TCatalogQuery q = Query(QStringLiteral("pg.domaindefs"), sql, binds);
    while (q.Next()) {
        TCatalogDomain* d =
            FCatalogDomains.Find({q.StringValue(u"domain_schema"), q.StringValue(u"domain_name"), {}});
        if (!d) continue;
        d->FDeclaredType = q.StringValue(u"declared_type");
        QString base = q.StringValue(u"base_type").toUpper();
        if (base == u"CHARACTER")
            base = QStringLiteral("CHAR");
        else if (base == u"CHARACTER VARYING")
            base = QStringLiteral("VARCHAR");
        // The domain's modifier is decoded like a column's: a domain over VARCHAR(30) gets LENGTH
        // 30.
        WriteModifier(d->FProperties, base, q.IntegerValue(u"typtypmod"));
        d->FDataType = TranslateDataType(q.StringValue(u"base_type"));
        d->FNullable = !q.BooleanValue(u"typnotnull");
        d->FDescription = q.StringValue(u"description");
        // typdefault is the default expression as text, or empty when the domain has none.
        d->FProperties.WriteString(QStringLiteral("DEFAULT"), q.StringValue(u"typdefault"));
    }
    // A domain may have several checks; they come in name order and are joined, so a, b, c become
    // "((a) AND (b)) AND (c)" in the CHECK property.
    const QString checks =
        QStringLiteral("SELECT n.nspname AS domain_schema, t.typname AS domain_name, con.conname, "
                       "pg_catalog.pg_get_constraintdef(con.oid, true) AS definition "
                       "FROM pg_catalog.pg_constraint con JOIN pg_catalog.pg_type t ON t.oid = con.contypid "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace "
                       "WHERE con.contype = 'c' AND ") +
        namespaces + QStringLiteral(" ORDER BY 1, 2, 3");
    TCatalogQuery cq = Query(QStringLiteral("pg.domainchecks"), checks, binds);
    while (cq.Next()) {
        TCatalogDomain* d =
            FCatalogDomains.Find({cq.StringValue(u"domain_schema"), cq.StringValue(u"domain_name"), {}});
        if (!d) continue;
        // The same keyword and parentheses stripping as for table checks turns "CHECK (VALUE > 0)"
        // into "VALUE > 0".
        const QString text = StripLeadingKeyword(cq.StringValue(u"definition"), QStringLiteral("CHECK"));
        const QString condition = StripEnclosingParentheses(TakeParenthesised(text, 0));
        const QString earlier = d->FProperties.Value(QStringLiteral("CHECK"));
        d->FProperties.WriteString(
            QStringLiteral("CHECK"),
            earlier.isEmpty() ? condition : u'(' + earlier + QStringLiteral(") AND (") + condition + u')');
    }
}

// ---------------------------------------------------------------------------------------------------
// What the objects need: extensions, enumerated and composite types; and what a model cannot say.

int TCatalogPostgreSQL8::ServerVersion() {
    // server_version_num is an integer such as 100000 for 10.0 or 120005 for 12.5; 0 if no row
    // comes back.
    TCatalogQuery q = Query(QStringLiteral("pg.version"),
                            QStringLiteral("SELECT current_setting('server_version_num') AS version"));
    return q.Next() ? int(q.IntegerValue(u"version")) : 0;
}

void TCatalogPostgreSQL8::ReverseRequirements() {
    // ReadLosses goes last, after view scripts are set, since it finds materialized views by their
    // script.
    ReadExtensions();
    ReadTypes();
    ReadLosses();
}

// An extension of a read schema (its functions may stand in column defaults and views); the language
// every database has is left out.
void TCatalogPostgreSQL8::ReadExtensions() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT e.extname, n.nspname, pg_catalog.format('CREATE EXTENSION IF NOT EXISTS %I "
                       "WITH SCHEMA %I', e.extname, n.nspname) AS script FROM pg_catalog.pg_extension e "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = e.extnamespace WHERE e.extname <> "
                       "'plpgsql' AND ") +
        NamespaceCondition(binds) + QStringLiteral(" ORDER BY 1");
    TCatalogQuery q = Query(QStringLiteral("pg.extensions"), sql, binds);
    while (q.Next())
        FRequirements.push_back({{q.StringValue(u"nspname"), q.StringValue(u"extname"), {}},
                                 QStringLiteral("extension"),
                                 q.StringValue(u"script")});
}

// Enumerated and composite types of the read schemas that are no extension's, each after its schema
// (PostgreSQL's public exists in every new database).
void TCatalogPostgreSQL8::ReadTypes() {
    // Each CREATE TYPE script is made by the server: enum labels in sort order, quoted as
    // literals, and composite fields with their declared types in attnum order.
    QVariantList binds;
    const QString namespaces = NamespaceCondition(binds);
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname, t.typname, pg_catalog.format('CREATE TYPE %I.%I AS ENUM (%s)', n.nspname, "
            "t.typname, (SELECT pg_catalog.string_agg(pg_catalog.quote_literal(e.enumlabel), ', ' ORDER BY "
            "e.enumsortorder) FROM pg_catalog.pg_enum e WHERE e.enumtypid = t.oid)) AS script "
            "FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace "
            "WHERE t.typtype = 'e' AND ") +
        namespaces + QStringLiteral(" AND ") +
        NotInExtension(QStringLiteral("pg_type"), QStringLiteral("t.oid")) +
        QStringLiteral(
            " UNION ALL SELECT n.nspname, c.relname, pg_catalog.format('CREATE TYPE %I.%I AS (%s)', "
            "n.nspname, "
            "c.relname, (SELECT pg_catalog.string_agg(pg_catalog.quote_ident(a.attname) || ' ' || "
            "pg_catalog.format_type(a.atttypid, a.atttypmod), ', ' ORDER BY a.attnum) FROM "
            "pg_catalog.pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped)) "
            "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind = 'c' AND ") +
        namespaces + QStringLiteral(" AND ") +
        NotInExtension(QStringLiteral("pg_class"), QStringLiteral("c.oid")) +
        QStringLiteral(" ORDER BY 1, 2");
    // The namespace condition appears twice in the UNION, once per branch, so its binds must be
    // given twice and in the same order.
    binds += binds;
    TCatalogQuery q = Query(QStringLiteral("pg.types"), sql, binds);
    QSet<QString> schemas;
    while (q.Next()) {
        const QString schema = q.StringValue(u"nspname");
        // Rows come sorted by schema, so each schema other than public is added once, right before
        // its first type, and the types can be created in it.
        if (schema != u"public" && !schemas.contains(schema)) {
            schemas.insert(schema);
            FRequirements.push_back(
                {{QString(), schema, {}},
                 QStringLiteral("schema"),
                 QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + QuoteDoubleQuoted(schema)});
        }
        FRequirements.push_back(
            {{schema, q.StringValue(u"typname"), {}}, QStringLiteral("type"), q.StringValue(u"script")});
    }
}

// Partitioning and materialized views: the model keeps such a table or view as a plain one.
void TCatalogPostgreSQL8::ReadLosses() {
    // Materialized views are known by the script prefix that ReverseViews gave them.
    for (const auto& view : FCatalogViews.Items)
        if (view->FScript.startsWith(QStringLiteral("CREATE MATERIALIZED VIEW ")))
            FLosses << QStringLiteral("[view] %1: a materialized view; the model keeps it as a view")
                           .arg(view->FName.Qualified());
    // Partitioning exists from server version 10 (100000); with no tables or an older server, no
    // query runs.
    if (FCatalogTables.Items.empty() || ServerVersion() < 100000) return;
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT n.nspname, c.relname, c.relkind, pg_catalog.pg_get_partkeydef(c.oid) AS partition_key, "
            "pn.nspname AS parent_schema, p.relname AS parent_name FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "LEFT JOIN pg_catalog.pg_inherits i ON i.inhrelid = c.oid AND c.relispartition "
            "LEFT JOIN pg_catalog.pg_class p ON p.oid = i.inhparent "
            "LEFT JOIN pg_catalog.pg_namespace pn ON pn.oid = p.relnamespace "
            "WHERE (c.relkind = 'p' OR c.relispartition) AND ") +
        NamespaceCondition(binds) + QStringLiteral(" ORDER BY 1, 2");
    TCatalogQuery q = Query(QStringLiteral("pg.partitions"), sql, binds);
    while (q.Next()) {
        // Only tables being read are reported: a parent partitioned table and each of its
        // partitions each produce a line of their own.
        const TCatalogTable* table = PreparedTable(q.StringValue(u"nspname"), q.StringValue(u"relname"));
        if (!table) continue;
        if (q.StringValue(u"relkind") == u"p")
            FLosses << QStringLiteral("[table] %1: partitioned by %2; the model keeps it as a plain table")
                           .arg(table->FName.Qualified(), q.StringValue(u"partition_key"));
        else
            FLosses << QStringLiteral(
                           "[table] %1: a partition of %2; the model keeps it as a table of its own")
                           .arg(
                               table->FName.Qualified(),
                               TObjectName{q.StringValue(u"parent_schema"), q.StringValue(u"parent_name"), {}}
                                   .Qualified());
    }
}
