/*
 * Reads a SQL Server database's structure into the catalog model from the sys catalog views.
 * TCatalogSQLServer2005 does all the reading, TCatalogSQLServer2008 changes only the source ID,
 * and TCatalogSQLServer2012 adds sequences. Each Reverse step builds one SQL text and appends the
 * schema filter through SchemaCondition, which also fills the bound values that must go to the
 * same Query call. It then attaches each result row to the table PreparedTable returns and skips
 * rows where that is null. Views, routines and sequences are filled only where Find locates an
 * entry already in the model's lists.
 */
#include "CatalogSQLServer.h"

#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

namespace {

// The description's property name goes into the SQL text as a quoted literal rather than a bound
// value, so it adds nothing to the Binds lists.
const QString kDescription = QStringLiteral("'MS_Description'");

// The description in sys.extended_properties of an object or column (class 1) or an index (class 7).
QString Description(const QString& Alias, const QString& MajorId, const QString& MinorId,
                    const QString& Class = QStringLiteral("1")) {
    // A LEFT JOIN keeps objects that have no description, with a NULL value. The trailing space
    // lets the next clause be appended directly. Example: ("ep", "t.object_id", "0") gives "LEFT
    // JOIN sys.extended_properties ep ON ep.class = 1 AND ep.major_id = t.object_id AND
    // ep.minor_id = 0 AND ep.name = 'MS_Description' ".
    return QStringLiteral("LEFT JOIN sys.extended_properties ") + Alias + QStringLiteral(" ON ") + Alias +
           QStringLiteral(".class = ") + Class + QStringLiteral(" AND ") + Alias +
           QStringLiteral(".major_id = ") + MajorId + QStringLiteral(" AND ") + Alias +
           QStringLiteral(".minor_id = ") + MinorId + QStringLiteral(" AND ") + Alias +
           QStringLiteral(".name = ") + kDescription + u' ';
}

// Expects upper-case names. For these types max_length counts two bytes per character, so the
// caller halves it to get the declared length.
bool IsUnicode(const QString& Type) {
    return Type == u"NCHAR" || Type == u"NVARCHAR" || Type == u"NTEXT";
}

// Types that take a length argument; for these a max_length of -1 stands for MAX. NTEXT is not
// listed, so it gets no length.
bool HasLength(const QString& Type) {
    return Type == u"CHAR" || Type == u"VARCHAR" || Type == u"NCHAR" || Type == u"NVARCHAR" ||
           Type == u"BINARY" || Type == u"VARBINARY";
}

// For these types the precision and scale columns become LENGTH and DECIMALS.
bool HasPrecision(const QString& Type) {
    return Type == u"DECIMAL" || Type == u"NUMERIC";
}

// For these types the precision of the fractional seconds is read from the scale column.
bool HasFractionalSeconds(const QString& Type) {
    return Type == u"DATETIME2" || Type == u"TIME" || Type == u"DATETIMEOFFSET";
}

// SQL Server spells referential actions with an underscore (NO_ACTION).
QString Rule(const QString& Action) {
    // Works on a copy because replace changes the string in place and Action is const. Example:
    // "SET_NULL" becomes "SET NULL".
    QString rule = Action;
    return rule.replace(u'_', u' ');
}

} // namespace

// Adds triggers, check constraints and table comments to the readable object types. The subclass
// constructors run after this one, so the 2008 and 2012 readers keep these types.
TCatalogSQLServer2005::TCatalogSQLServer2005() {
    FSourceID = QStringLiteral("MSSQLSERVER2005");
    for (TCatalogObjectType t : {TCatalogObjectType::cotTrigger, TCatalogObjectType::cotCheckConstraint,
                                 TCatalogObjectType::cotTableComment})
        FObjectTypes.Add(t);
}

// Differs from the 2005 reader only in its source ID.
TCatalogSQLServer2008::TCatalogSQLServer2008() {
    FSourceID = QStringLiteral("MSSQLSERVER2008");
}

// Adds sequences on top of the object types that the 2005 constructor registered.
TCatalogSQLServer2012::TCatalogSQLServer2012() {
    FSourceID = QStringLiteral("MSSQLSERVER2012");
    FObjectTypes.Add(TCatalogObjectType::cotSequence);
}

// Wraps the schema name of the catalog row that Alias names in the shared schema filter joined by
// AND. Any values the filter needs are appended to Binds, so the caller must hand that same list
// to Query.
QString TCatalogSQLServer2005::SchemaCondition(const QString& Alias, QVariantList& Binds) const {
    return SchemaFilterClause(QStringLiteral("AND"),
                              QStringLiteral("SCHEMA_NAME(") + Alias + QStringLiteral(".schema_id)"), Binds);
}

// The SQL must select schema_name and object_name and contain the %FILTER% placeholder. The third
// part of each name is left empty.
QList<TObjectName> TCatalogSQLServer2005::Names(const QString& Key, const QString& Sql) {
    QVariantList binds;
    QString sql = Sql;
    // The placeholder sits directly after "is_ms_shipped = 0" with no space, so the clause has to
    // supply its own leading space.
    sql.replace(QStringLiteral("%FILTER%"), SchemaCondition(QStringLiteral("o"), binds));
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, sql, binds);
    while (q.Next())
        names.append({q.StringValue(u"schema_name"), q.StringValue(u"object_name"), {}});
    return names;
}

// Lists only schemas that own at least one object not shipped with the server, sorted by name. No
// schema filter is applied here, so no values are bound.
QStringList TCatalogSQLServer2005::GetSchemata() {
    QStringList names;
    TCatalogQuery q =
        Query(QStringLiteral("mssql.schemata"),
              QStringLiteral("SELECT s.name AS schema_name FROM sys.schemas s WHERE EXISTS (SELECT 1 FROM "
                             "sys.objects o WHERE o.schema_id = s.schema_id AND o.is_ms_shipped = 0) "
                             "ORDER BY s.name"));
    while (q.Next())
        names << q.StringValue(u"schema_name");
    return names;
}

// ORDER BY 1, 2 sorts by schema and then by name.
QList<TObjectName> TCatalogSQLServer2005::GetTableNames() {
    return Names(
        QStringLiteral("mssql.tables"),
        QStringLiteral(
            "SELECT SCHEMA_NAME(o.schema_id) AS schema_name, o.name AS object_name FROM sys.tables o "
            "WHERE o.is_ms_shipped = 0%FILTER% ORDER BY 1, 2"));
}

QList<TObjectName> TCatalogSQLServer2005::GetViewNames() {
    return Names(QStringLiteral("mssql.views"),
                 QStringLiteral(
                     "SELECT SCHEMA_NAME(o.schema_id) AS schema_name, o.name AS object_name FROM sys.views o "
                     "WHERE o.is_ms_shipped = 0%FILTER% ORDER BY 1, 2"));
}

// The object types P, FN, IF and TF (procedures and scalar, inline and table-valued functions) are
// the same list ReverseRoutines uses, so every listed routine can receive a definition.
QList<TObjectName> TCatalogSQLServer2005::GetRoutineNames() {
    return Names(
        QStringLiteral("mssql.routines"),
        QStringLiteral(
            "SELECT SCHEMA_NAME(o.schema_id) AS schema_name, o.name AS object_name FROM sys.objects o "
            "WHERE o.type IN ('P', 'FN', 'IF', 'TF') AND o.is_ms_shipped = 0%FILTER% ORDER BY 1, 2"));
}

// Reads sys.sequences, so only the 2012 reader overrides this.
QList<TObjectName> TCatalogSQLServer2012::GetSequenceNames() {
    return Names(QStringLiteral("mssql.sequences"),
                 QStringLiteral("SELECT SCHEMA_NAME(o.schema_id) AS schema_name, o.name AS object_name FROM "
                                "sys.sequences o WHERE o.is_ms_shipped = 0%FILTER% ORDER BY 1, 2"));
}

// One query returns every column of every table that passes the filter, ordered by table and
// column_id. Each row adds one column to its table. The column's type is set by one of three
// branches: computed, alias type, or built-in type with arguments derived from max_length,
// precision and scale.
void TCatalogSQLServer2005::ReverseTableColumns() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT SCHEMA_NAME(t.schema_id) AS table_schema, t.name AS table_name, c.name AS column_name, "
            "c.column_id, ty.name AS type_name, ty.is_user_defined, c.max_length, c.precision, c.scale, "
            "c.is_nullable, c.is_identity, c.is_computed, c.collation_name, ic.seed_value, "
            "ic.increment_value, "
            "cc.definition AS computed_definition, cc.is_persisted, dc.definition AS default_definition, "
            "ep.value AS description "
            "FROM sys.columns c JOIN sys.tables t ON t.object_id = c.object_id "
            "JOIN sys.types ty ON ty.user_type_id = c.user_type_id "
            "LEFT JOIN sys.identity_columns ic ON ic.object_id = c.object_id AND ic.column_id = c.column_id "
            "LEFT JOIN sys.computed_columns cc ON cc.object_id = c.object_id AND cc.column_id = c.column_id "
            "LEFT JOIN sys.default_constraints dc ON dc.object_id = c.default_object_id ") +
        Description(QStringLiteral("ep"), QStringLiteral("c.object_id"), QStringLiteral("c.column_id")) +
        QStringLiteral("WHERE t.is_ms_shipped = 0") + SchemaCondition(QStringLiteral("t"), binds) +
        QStringLiteral(" ORDER BY 1, 2, c.column_id");
    TCatalogQuery q = Query(QStringLiteral("mssql.columns"), sql, binds);
    while (q.Next()) {
        // PreparedTable gives null for tables that are not being read; their columns are dropped.
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(q.StringValue(u"column_name"));
        c.FOrdinalPosition = q.IntegerValue(u"column_id");
        c.FNullable = q.BooleanValue(u"is_nullable");
        c.FDescription = q.StringValue(u"description");
        TCatalogProperties& p = c.FDataTypeProperties;
        // The upper-case copy is used for the type tests and the translation, while declared keeps
        // the catalog's spelling for the declared type.
        QString type = q.StringValue(u"type_name").toUpper();
        QString declared = q.StringValue(u"type_name");
        // The catalog still calls a row version "timestamp".
        if (type == u"TIMESTAMP") {
            type = QStringLiteral("ROWVERSION");
            declared = QStringLiteral("rowversion");
        }
        // max_length is in bytes and is -1 for (MAX) types.
        const qint64 maxLength = q.IntegerValue(u"max_length");
        QString arguments;
        // A computed column gets the COMPUTED_COLUMN pseudo type and is always nullable. Its
        // formula is stored without one outer pair of parentheses: "([a]+[b])" becomes STATEMENT
        // "[a]+[b]", while the declared type keeps them as "AS ([a]+[b])".
        if (q.BooleanValue(u"is_computed")) {
            c.FDataType = QStringLiteral("COMPUTED_COLUMN");
            c.FNullable = true;
            const QString formula = q.StringValue(u"computed_definition").trimmed();
            p.WriteString(QStringLiteral("STATEMENT"), formula.startsWith(u'(') && formula.endsWith(u')')
                                                           ? formula.mid(1, formula.size() - 2)
                                                           : formula);
            // PERSISTED is written only for persisted columns, and its value comes from
            // ColumnFlag.
            if (q.BooleanValue(u"is_persisted"))
                p.WriteString(QStringLiteral("PERSISTED"),
                              ColumnFlag(c.FDataType, QStringLiteral("PERSISTED")));
            c.FDeclaredType = QStringLiteral("AS ") + formula;
        } else if (q.BooleanValue(u"is_user_defined")) {
            // An alias type is the column's type, as a domain is elsewhere.
            c.FDataType = q.StringValue(u"type_name");
            // An alias type has no argument suffix and no LENGTH or DECIMALS properties.
            c.FDeclaredType = c.FDataType;
        } else {
            // Example: nvarchar with max_length 100 gives LENGTH 50 and declared type
            // "nvarchar(50)". With max_length -1 the type becomes "NVARCHAR(MAX)" for translation,
            // LENGTH is the string "-1" and the declared type is "nvarchar(max)".
            if (HasLength(type)) {
                if (maxLength == -1) {
                    type += QStringLiteral("(MAX)");
                    p.WriteString(QStringLiteral("LENGTH"), QStringLiteral("-1"));
                    arguments = QStringLiteral("(max)");
                } else {
                    const qint64 length = IsUnicode(type) ? maxLength / 2 : maxLength;
                    p.WriteInteger(QStringLiteral("LENGTH"), length);
                    arguments = u'(' + QString::number(length) + u')';
                }
            } else if (HasPrecision(type)) {
                // Example: decimal(10,2) has precision 10 and scale 2, which give LENGTH 10,
                // DECIMALS 2 and the suffix "(10,2)".
                p.WriteInteger(QStringLiteral("LENGTH"), q.IntegerValue(u"precision"));
                p.WriteInteger(QStringLiteral("DECIMALS"), q.IntegerValue(u"scale"));
                arguments = u'(' + QString::number(q.IntegerValue(u"precision")) + u',' +
                            QString::number(q.IntegerValue(u"scale")) + u')';
            } else if (HasFractionalSeconds(type)) {
                // Example: datetime2(7) has scale 7, which gives LENGTH "7", written as a string,
                // and the suffix "(7)".
                p.WriteString(QStringLiteral("LENGTH"), QString::number(q.IntegerValue(u"scale")));
                arguments = u'(' + QString::number(q.IntegerValue(u"scale")) + u')';
            }
            // Other built-in types get no suffix. TranslateDataType receives the upper-case name,
            // including any "(MAX)" added above.
            c.FDataType = TranslateDataType(type);
            c.FDeclaredType = declared + arguments;
        }
        // Written for every column, whatever collation_name holds.
        p.WriteString(QStringLiteral("COLLATE"), q.StringValue(u"collation_name"));
        // Seed and increment are stored as text taken from sys.identity_columns.
        if (q.BooleanValue(u"is_identity")) {
            c.FAutoIncrement = true;
            p.WriteString(QStringLiteral("IDENTITYSEED"), q.StringValue(u"seed_value"));
            p.WriteString(QStringLiteral("IDENTITYINCREMENT"), q.StringValue(u"increment_value"));
        }
        // The default comes from the default constraint joined through default_object_id and is
        // written for every column.
        p.WriteString(QStringLiteral("DEFAULT"),
                      StripEnclosingParentheses(q.StringValue(u"default_definition")));
    }
}

// minor_id 0 selects the description of the table itself rather than of one of its columns.
void TCatalogSQLServer2005::ReverseTableComments() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT SCHEMA_NAME(t.schema_id) AS table_schema, t.name AS table_name, "
                       "ep.value AS description FROM sys.tables t ") +
        Description(QStringLiteral("ep"), QStringLiteral("t.object_id"), QStringLiteral("0")) +
        QStringLiteral("WHERE t.is_ms_shipped = 0") + SchemaCondition(QStringLiteral("t"), binds);
    TCatalogQuery q = Query(QStringLiteral("mssql.tablecomments"), sql, binds);
    while (q.Next())
        if (TCatalogTable* table =
                PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name")))
            table->FComments = q.StringValue(u"description").trimmed();
}

// One row per index column. index_id > 0 leaves out heaps, and hypothetical indexes are skipped.
// Primary keys come from this step because ReversePrimaryKeys is empty. The first row of an index
// creates it and sets its properties, and later rows only add columns. The sort puts key columns
// (is_included_column 0) first in key_ordinal order, so FColumns follows the key and INCLUDE
// options follow it.
void TCatalogSQLServer2005::ReverseIndexes() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT SCHEMA_NAME(t.schema_id) AS table_schema, t.name AS table_name, i.name AS index_name, "
            "i.is_unique, i.is_primary_key, i.is_unique_constraint, i.type_desc, i.filter_definition, "
            "ic.key_ordinal, ic.is_descending_key, ic.is_included_column, c.name AS column_name, "
            "xi.using_xml_index_id, ep.value AS description "
            "FROM sys.indexes i JOIN sys.tables t ON t.object_id = i.object_id "
            "JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
            "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
            "LEFT JOIN sys.xml_indexes xi ON xi.object_id = i.object_id AND xi.index_id = i.index_id ") +
        Description(QStringLiteral("ep"), QStringLiteral("i.object_id"), QStringLiteral("i.index_id"),
                    QStringLiteral("7")) +
        QStringLiteral("WHERE i.is_hypothetical = 0 AND i.index_id > 0 AND t.is_ms_shipped = 0") +
        SchemaCondition(QStringLiteral("t"), binds) +
        QStringLiteral(" ORDER BY 1, 2, 3, ic.is_included_column, ic.key_ordinal, ic.index_column_id");
    TCatalogQuery q = Query(QStringLiteral("mssql.indexes"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table) continue;
        const QString name = q.StringValue(u"index_name");
        // Rows of any index that AcceptIndexName rejects are dropped before the index is created.
        if (!AcceptIndexName(name)) continue;
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = q.BooleanValue(u"is_unique");
            if (q.BooleanValue(u"is_primary_key")) index->SetPrimary();
            if (q.BooleanValue(u"is_unique_constraint")) index->FConstraint = true;
            index->FComment = q.StringValue(u"description");
            // Clustered or nonclustered is recorded as a CLUSTERING option, not as an index type.
            // A primary XML index has no using_xml_index_id, but a secondary one does. Other kinds
            // keep their last word, so "NONCLUSTERED HASH" becomes "HASH".
            const QString kind = q.StringValue(u"type_desc").toUpper();
            QString type;
            if (kind == u"CLUSTERED" || kind == u"NONCLUSTERED")
                index->FOptions << QStringLiteral("CLUSTERING=") + kind;
            else if (kind == u"XML")
                type =
                    q.IsNull(u"using_xml_index_id") ? QStringLiteral("PRIMARY XML") : QStringLiteral("XML");
            else
                type = kind.section(u' ', -1);
            // The type is kept only when there is no destination schema or the destination's
            // FIndexTypes lists it, compared case-insensitively.
            if (!type.isEmpty() &&
                (!FDestSchema || FDestSchema->FIndexTypes.contains(type, Qt::CaseInsensitive)))
                index->FIndexType = type;
            // A filtered index keeps its predicate as a WHERE= option.
            if (const QString filter = q.StringValue(u"filter_definition"); !filter.isEmpty())
                index->FOptions << QStringLiteral("WHERE=") + StripEnclosingParentheses(filter);
        }
        // An included column becomes an INCLUDE= option and stays out of FColumns and FKeyOrder.
        if (q.BooleanValue(u"is_included_column")) {
            index->FOptions << QStringLiteral("INCLUDE=") + q.StringValue(u"column_name");
            continue;
        }
        // FColumns and FKeyOrder grow together, so the entry at any position describes the same
        // key column.
        index->FColumns << q.StringValue(u"column_name");
        index->FKeyOrder << (q.BooleanValue(u"is_descending_key") ? QStringLiteral("DESC")
                                                                  : QStringLiteral("ASC"));
    }
}

// The Find test keeps the first row when a constraint name repeats within a table.
void TCatalogSQLServer2005::ReverseCheckConstraints() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT SCHEMA_NAME(t.schema_id) AS table_schema, t.name AS table_name, "
                       "cc.name AS constraint_name, cc.definition FROM sys.check_constraints cc "
                       "JOIN sys.tables t ON t.object_id = cc.parent_object_id WHERE t.is_ms_shipped = 0") +
        SchemaCondition(QStringLiteral("t"), binds) + QStringLiteral(" ORDER BY 1, 2, 3");
    TCatalogQuery q = Query(QStringLiteral("mssql.checks"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table || table->FCheckConstraints.Find(q.StringValue(u"constraint_name"))) continue;
        table->FCheckConstraints.Add(q.StringValue(u"constraint_name")).FDefinition =
            StripEnclosingParentheses(q.StringValue(u"definition"));
    }
}

// sys.trigger_events gives one row per event, so a trigger fired on INSERT and UPDATE comes back
// twice. The first row creates the trigger, and later rows extend its events to "INSERT OR
// UPDATE", ordered by te.type. The description mirrors the events.
void TCatalogSQLServer2005::ReverseTableTriggers() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT SCHEMA_NAME(t.schema_id) AS table_schema, t.name AS table_name, tr.name AS "
                       "trigger_name, tr.is_instead_of_trigger, tr.is_disabled, te.type_desc AS event_type, "
                       "m.definition, ep.value AS description FROM sys.triggers tr "
                       "JOIN sys.tables t ON t.object_id = tr.parent_id "
                       "JOIN sys.sql_modules m ON m.object_id = tr.object_id "
                       "JOIN sys.trigger_events te ON te.object_id = tr.object_id ") +
        Description(QStringLiteral("ep"), QStringLiteral("tr.object_id"), QStringLiteral("0")) +
        QStringLiteral("WHERE t.is_ms_shipped = 0") + SchemaCondition(QStringLiteral("t"), binds) +
        QStringLiteral(" ORDER BY 1, 2, 3, te.type");
    TCatalogQuery q = Query(QStringLiteral("mssql.triggers"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"table_schema"), q.StringValue(u"table_name"));
        if (!table) continue;
        const QString name = q.StringValue(u"trigger_name");
        const QString event = q.StringValue(u"event_type").toUpper();
        if (TCatalogTrigger* t = table->FTriggers.Find(name)) {
            t->FEvents += QStringLiteral(" OR ") + event;
            t->FDescription = t->FEvents;
            continue;
        }
        TCatalogTrigger& t = table->FTriggers.Add(name);
        t.FTiming =
            q.BooleanValue(u"is_instead_of_trigger") ? QStringLiteral("INSTEAD OF") : QStringLiteral("AFTER");
        t.FEvents = event;
        t.FDescription = event;
        t.FComment = q.StringValue(u"description");
        t.FScript = NormalizeScript(q.StringValue(u"definition"));
    }
}

// One row per column pair of a key. Get is called for every row, and each row appends one pair, so
// all rows of one fk_name must land on the same key. FSourceTable is the referenced (parent) table
// and FTargetTable is the table that owns the key. FParentKey is the name of the referenced index.
// The rules are rewritten on every row with the key's values.
void TCatalogSQLServer2005::ReverseForeignKeys() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT SCHEMA_NAME(t.schema_id) AS fk_table_schema, t.name AS fk_table_name, fk.name "
                       "AS fk_name, "
                       "pc.name AS fk_column_name, SCHEMA_NAME(rt.schema_id) AS pk_table_schema, rt.name AS "
                       "pk_table_name, "
                       "rc.name AS pk_column_name, fk.update_referential_action_desc, "
                       "fk.delete_referential_action_desc, "
                       "ki.name AS parent_key "
                       "FROM sys.foreign_keys fk JOIN sys.tables t ON t.object_id = fk.parent_object_id "
                       "JOIN sys.tables rt ON rt.object_id = fk.referenced_object_id "
                       "JOIN sys.foreign_key_columns fkc ON fkc.constraint_object_id = fk.object_id "
                       "JOIN sys.columns pc ON pc.object_id = fkc.parent_object_id AND pc.column_id = "
                       "fkc.parent_column_id "
                       "JOIN sys.columns rc ON rc.object_id = fkc.referenced_object_id AND rc.column_id = "
                       "fkc.referenced_column_id "
                       "LEFT JOIN sys.indexes ki ON ki.object_id = fk.referenced_object_id AND ki.index_id = "
                       "fk.key_index_id "
                       "LEFT JOIN sys.index_columns kic ON kic.object_id = fk.referenced_object_id "
                       "AND kic.index_id = fk.key_index_id AND kic.column_id = fkc.referenced_column_id "
                       "WHERE t.is_ms_shipped = 0") +
        SchemaCondition(QStringLiteral("t"), binds) +
        QStringLiteral(" ORDER BY 1, 2, 3, kic.key_ordinal, fkc.constraint_column_id");
    TCatalogQuery q = Query(QStringLiteral("mssql.foreignkeys"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table =
            PreparedTable(q.StringValue(u"fk_table_schema"), q.StringValue(u"fk_table_name"));
        if (!table) continue;
        TCatalogForeignKey& key = table->FForeignKeys.Get(q.StringValue(u"fk_name"));
        key.FSourceTable = {q.StringValue(u"pk_table_schema"), q.StringValue(u"pk_table_name"), {}};
        key.FTargetTable = table->FName;
        key.FParentKey = q.StringValue(u"parent_key");
        key.FSourceCols << q.StringValue(u"pk_column_name");
        key.FTargetCols << q.StringValue(u"fk_column_name");
        // Example: NO_ACTION becomes "NO ACTION" and SET_DEFAULT becomes "SET DEFAULT".
        key.FUpdateRule = Rule(q.StringValue(u"update_referential_action_desc"));
        key.FDeleteRule = Rule(q.StringValue(u"delete_referential_action_desc"));
    }
}

// The filter is built once and its binds are shared by both queries. A second SchemaCondition call
// on the same list would append the values again. Only views already in FCatalogViews receive a
// definition and columns, the columns in column_id order.
void TCatalogSQLServer2005::ReverseViews() {
    QVariantList binds;
    const QString filter = SchemaCondition(QStringLiteral("v"), binds);
    TCatalogQuery q =
        Query(QStringLiteral("mssql.viewdefs"),
              QStringLiteral("SELECT SCHEMA_NAME(v.schema_id) AS view_schema, v.name AS view_name, "
                             "m.definition, ep.value AS description FROM sys.views v "
                             "JOIN sys.sql_modules m ON m.object_id = v.object_id ") +
                  Description(QStringLiteral("ep"), QStringLiteral("v.object_id"), QStringLiteral("0")) +
                  QStringLiteral("WHERE v.is_ms_shipped = 0") + filter,
              binds);
    while (q.Next())
        if (TCatalogView* v =
                FCatalogViews.Find({q.StringValue(u"view_schema"), q.StringValue(u"view_name"), {}})) {
            v->FScript = NormalizeScript(q.StringValue(u"definition"));
            v->FDescription = q.StringValue(u"description");
        }
    TCatalogQuery cq =
        Query(QStringLiteral("mssql.viewcolumns"),
              QStringLiteral("SELECT SCHEMA_NAME(v.schema_id) AS view_schema, v.name AS view_name, "
                             "c.name AS column_name FROM sys.views v JOIN sys.columns c ON c.object_id = "
                             "v.object_id WHERE v.is_ms_shipped = 0") +
                  filter + QStringLiteral(" ORDER BY 1, 2, c.column_id"),
              binds);
    while (cq.Next())
        if (TCatalogView* v =
                FCatalogViews.Find({cq.StringValue(u"view_schema"), cq.StringValue(u"view_name"), {}}))
            v->FColumns << cq.StringValue(u"column_name");
}

// Only routines already in FCatalogRoutines are filled. Type 'P' maps to PROCEDURE, and FN, IF and
// TF all map to FUNCTION.
void TCatalogSQLServer2005::ReverseRoutines() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("mssql.routinedefs"),
              QStringLiteral("SELECT SCHEMA_NAME(o.schema_id) AS routine_schema, o.name AS routine_name, "
                             "o.type AS routine_type, m.definition, ep.value AS description "
                             "FROM sys.objects o JOIN sys.sql_modules m ON m.object_id = o.object_id ") +
                  Description(QStringLiteral("ep"), QStringLiteral("o.object_id"), QStringLiteral("0")) +
                  QStringLiteral("WHERE o.type IN ('P', 'FN', 'IF', 'TF') AND o.is_ms_shipped = 0") +
                  SchemaCondition(QStringLiteral("o"), binds),
              binds);
    while (q.Next())
        if (TCatalogRoutine* r = FCatalogRoutines.Find(
                {q.StringValue(u"routine_schema"), q.StringValue(u"routine_name"), {}})) {
            r->FRoutineType = q.NameValue(u"routine_type") == u"P" ? QStringLiteral("PROCEDURE")
                                                                   : QStringLiteral("FUNCTION");
            r->FScript = NormalizeScript(q.StringValue(u"definition"));
            r->FDescription = q.StringValue(u"description");
        }
}

// Values are stored as text as the catalog returns them. CYCLE goes through SequenceFlag, and only
// sequences already in FCatalogSequences are filled.
void TCatalogSQLServer2012::ReverseSequences() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("mssql.sequencedefs"),
              QStringLiteral("SELECT SCHEMA_NAME(s.schema_id) AS sequence_schema, s.name AS sequence_name, "
                             "s.start_value, s.increment, s.minimum_value, s.maximum_value, s.is_cycling, "
                             "s.cache_size FROM sys.sequences s WHERE s.is_ms_shipped = 0") +
                  SchemaCondition(QStringLiteral("s"), binds),
              binds);
    while (q.Next())
        if (TCatalogSequence* s = FCatalogSequences.Find(
                {q.StringValue(u"sequence_schema"), q.StringValue(u"sequence_name"), {}})) {
            TCatalogProperties& p = s->FProperties;
            p.WriteString(QStringLiteral("START"), q.StringValue(u"start_value"));
            p.WriteString(QStringLiteral("INCREMENT"), q.StringValue(u"increment"));
            p.WriteString(QStringLiteral("MINVALUE"), q.StringValue(u"minimum_value"));
            p.WriteString(QStringLiteral("MAXVALUE"), q.StringValue(u"maximum_value"));
            p.WriteString(QStringLiteral("CYCLE"),
                          SequenceFlag(QStringLiteral("CYCLE"), q.BooleanValue(u"is_cycling")));
            p.WriteString(QStringLiteral("CACHE"), q.StringValue(u"cache_size"));
        }
}
