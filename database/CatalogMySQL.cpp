/*
 * Reads a MySQL or MariaDB catalog into the model by querying INFORMATION_SCHEMA views. Each step
 * builds one SQL text whose schema clause comes from SchemaCondition, and the values that clause
 * binds go into the same list handed to Query. The name listings return schema and name pairs
 * ordered by schema, then name. The Reverse steps look up each row's table, view, routine or
 * sequence and skip rows whose object is not found. Routine texts come from SHOW CREATE and
 * sequence settings from selecting the sequence itself, both with back-quoted names rather than
 * bound values.
 */
#include "CatalogMySQL.h"

#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

namespace {

// The server's own databases, written into the SQL as a literal list. GetSchemata always uses it,
// and SchemaCondition uses it when no schema filter is set.
const QString kSystemSchemas = QStringLiteral("('information_schema', 'mysql', 'performance_schema', 'sys')");

// Back-quotes the schema and the name separately, for the places where a name is written into the
// SQL text instead of bound.
QString Qualified(const TObjectName& Name) {
    return QuoteBackQuoted(Name.Schema) + u'.' + QuoteBackQuoted(Name.Name);
}

// The numbers in the parentheses of a column type: "decimal(10,2) unsigned" gives 10 and 2.
std::pair<qint64, qint64> TypeNumbers(const QString& ColumnType) {
    const QStringList parts = SplitTopLevel(TakeParenthesised(ColumnType, 0));
    bool ok = false;
    const qint64 first = parts.value(0).toLongLong(&ok);
    // A missing or non-numeric first number gives {0, 0}, and WriteInteger then writes neither
    // value.
    if (!ok) return {0, 0};
    // A missing second part converts to 0, so "varchar(20)" gives {20, 0}.
    return {first, parts.value(1).toLongLong()};
}

} // namespace

// Adds triggers, check constraints, table comments and sequences to the object kinds listed for
// this source.
TCatalogMySQL5::TCatalogMySQL5() {
    FSourceID = QStringLiteral("MYSQL5");
    for (TCatalogObjectType t : {TCatalogObjectType::cotTrigger, TCatalogObjectType::cotCheckConstraint,
                                 TCatalogObjectType::cotTableComment, TCatalogObjectType::cotSequence})
        FObjectTypes.Add(t);
}

QStringList TCatalogMySQL5::DefaultSchemaFilter(const QString& Database) const {
    // An empty database name yields an empty list, not a list holding one empty name.
    return Database.isEmpty() ? QStringList() : QStringList{Database};
}

QString TCatalogMySQL5::TranslateDataType(const QString& AType) {
    // The schema file names MySQL's types as the server does (INT, not INTEGER).
    return TranslateFromSource(AType.toUpper());
}

QString TCatalogMySQL5::SchemaCondition(const QString& Column, QVariantList& Binds) const {
    // With no filter, the system databases are excluded by the inlined list and Binds is left
    // untouched.
    if (FSchemaFilter.isEmpty()) return Column + QStringLiteral(" NOT IN ") + kSystemSchemas;
    QStringList marks;
    // Adds one placeholder per schema and appends the schema to Binds in the same order. With the
    // filter {a, b} this gives "TABLE_SCHEMA IN (?, ?)", and a and b are added after any values
    // already in Binds. Callers must put no unbound placeholder before this condition.
    for (const QString& schema : FSchemaFilter) {
        marks << QStringLiteral("?");
        Binds << schema;
    }
    return Column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
}

QStringList TCatalogMySQL5::GetSchemata() {
    QStringList names;
    // Ignores FSchemaFilter: it lists every database except the system ones, sorted by name.
    TCatalogQuery q =
        Query(QStringLiteral("my.schemata"),
              QStringLiteral("SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME "
                             "NOT IN ") +
                  kSystemSchemas + QStringLiteral(" ORDER BY SCHEMA_NAME"));
    while (q.Next())
        names << q.StringValue(u"SCHEMA_NAME");
    return names;
}

// Types is written into the SQL as a parenthesised list of TABLE_TYPE literals; only the schema
// condition adds bound values.
QList<TObjectName> TCatalogMySQL5::TableNames(const QString& Key, const QString& Types) {
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE "
                                       "TABLE_TYPE IN ") +
                        Types + QStringLiteral(" AND ") +
                        SchemaCondition(QStringLiteral("TABLE_SCHEMA"), binds) +
                        QStringLiteral(" ORDER BY TABLE_SCHEMA, TABLE_NAME");
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, sql, binds);
    while (q.Next())
        names.append({q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"), {}});
    return names;
}

QList<TObjectName> TCatalogMySQL5::GetTableNames() {
    // MariaDB reports system-versioned tables with the type 'SYSTEM VERSIONED', and they are read
    // as ordinary tables.
    return TableNames(QStringLiteral("my.tables"), QStringLiteral("('BASE TABLE', 'SYSTEM VERSIONED')"));
}

QList<TObjectName> TCatalogMySQL5::GetViewNames() {
    return TableNames(QStringLiteral("my.views"), QStringLiteral("('VIEW')"));
}

QList<TObjectName> TCatalogMySQL5::GetSequenceNames() {
    // MariaDB lists sequences in TABLES with the type 'SEQUENCE', so they share the table query.
    return TableNames(QStringLiteral("my.sequences"), QStringLiteral("('SEQUENCE')"));
}

QList<TObjectName> TCatalogMySQL5::GetRoutineNames() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT ROUTINE_SCHEMA, ROUTINE_NAME FROM INFORMATION_SCHEMA.ROUTINES WHERE ") +
        SchemaCondition(QStringLiteral("ROUTINE_SCHEMA"), binds) +
        QStringLiteral(" ORDER BY ROUTINE_SCHEMA, ROUTINE_NAME");
    QList<TObjectName> names;
    TCatalogQuery q = Query(QStringLiteral("my.routines"), sql, binds);
    // Functions and procedures are listed alike with an empty signature, so a function and a
    // procedure with the same name in one schema give two equal entries.
    while (q.Next())
        names.append({q.StringValue(u"ROUTINE_SCHEMA"), q.StringValue(u"ROUTINE_NAME"), {}});
    return names;
}

void TCatalogMySQL5::ReverseTableColumns() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, "
                       "IS_NULLABLE, DATA_TYPE, CHARACTER_SET_NAME, COLLATION_NAME, COLUMN_TYPE, EXTRA, "
                       "COLUMN_COMMENT, GENERATION_EXPRESSION FROM INFORMATION_SCHEMA.COLUMNS WHERE ") +
        SchemaCondition(QStringLiteral("TABLE_SCHEMA"), binds) +
        QStringLiteral(" ORDER BY TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION");
    TCatalogQuery q = Query(QStringLiteral("my.columns"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"));
        // Rows whose table PreparedTable does not return are skipped.
        if (!table) continue;
        // Rows come ordered by ORDINAL_POSITION within each table, so columns are added in
        // declaration order.
        TCatalogColumn& c = table->FColumns.Add(q.StringValue(u"COLUMN_NAME"));
        c.FOrdinalPosition = q.IntegerValue(u"ORDINAL_POSITION");
        c.FNullable = SameText(q.StringValue(u"IS_NULLABLE"), u"YES");
        c.FDescription = q.StringValue(u"COLUMN_COMMENT");
        const QString columnType = q.StringValue(u"COLUMN_TYPE");
        const QString dataType = q.StringValue(u"DATA_TYPE").toUpper();
        // FDeclaredType keeps the full server text such as "int(10) unsigned", while FDataType is
        // the translated bare DATA_TYPE.
        c.FDeclaredType = columnType;
        c.FDataType = TranslateDataType(dataType);
        TCatalogProperties& p = c.FDataTypeProperties;
        const QString upper = columnType.toUpper();
        // ENUM and SET keep the text inside their parentheses, their value list, as ITEMS.
        if (dataType == u"ENUM" || dataType == u"SET") {
            p.WriteString(QStringLiteral("ITEMS"), TakeParenthesised(columnType, 0));
        } else {
            // Other types store a length and a scale, and zero values are not written.
            // "decimal(10,2)" gives 10 and 2, while "text" gets neither.
            const auto [length, decimals] = TypeNumbers(columnType);
            p.WriteInteger(QStringLiteral("LENGTH"), length);
            p.WriteInteger(QStringLiteral("DECIMALS"), decimals);
        }
        // UNSIGNED and ZEROFILL are searched for in the upper-cased COLUMN_TYPE because DATA_TYPE
        // omits them. The stored text comes from ColumnFlag for the translated type.
        if (upper.contains(QStringLiteral("UNSIGNED")))
            p.WriteString(QStringLiteral("UNSIGNED"), ColumnFlag(c.FDataType, QStringLiteral("UNSIGNED")));
        if (upper.contains(QStringLiteral("ZEROFILL")))
            p.WriteString(QStringLiteral("ZEROFILL"), ColumnFlag(c.FDataType, QStringLiteral("ZEROFILL")));
        // CHARACTERSET and COLLATE are written even when empty, as for numeric columns, unlike
        // LENGTH and DECIMALS.
        p.WriteString(QStringLiteral("CHARACTERSET"), q.StringValue(u"CHARACTER_SET_NAME"));
        p.WriteString(QStringLiteral("COLLATE"), q.StringValue(u"COLLATION_NAME"));
        const QString extra = q.StringValue(u"EXTRA").toUpper();
        // EXTRA holds flags such as auto_increment and, for computed columns, VIRTUAL GENERATED or
        // STORED GENERATED.
        c.FAutoIncrement = extra.contains(QStringLiteral("AUTO_INCREMENT"));
        if (extra.contains(QStringLiteral("GENERATED"))) {
            // A generated column keeps its expression as STATEMENT, and its DEFAULT is set to
            // empty.
            p.WriteString(QStringLiteral("STATEMENT"), q.OptionalString(u"GENERATION_EXPRESSION"));
            p.WriteString(QStringLiteral("DEFAULT"), QString());
        } else {
            // MariaDB writes the default of a column without one as the word NULL; a NULL string is quoted.
            const QString def = q.StringValue(u"COLUMN_DEFAULT");
            // A SQL NULL and the bare word NULL both give an empty DEFAULT. Any other text,
            // including a quoted 'NULL', is kept as the server wrote it.
            p.WriteString(QStringLiteral("DEFAULT"),
                          q.IsNull(u"COLUMN_DEFAULT") || def == u"NULL" ? QString() : def);
        }
    }
}

void TCatalogMySQL5::ReverseIndexes() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, "
                       "COLLATION, INDEX_TYPE, INDEX_COMMENT FROM INFORMATION_SCHEMA.STATISTICS WHERE ") +
        SchemaCondition(QStringLiteral("TABLE_SCHEMA"), binds) +
        QStringLiteral(" ORDER BY TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX");
    // STATISTICS has one row per index column, and ordering by SEQ_IN_INDEX appends the columns in
    // key order.
    TCatalogQuery q = Query(QStringLiteral("my.indexes"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        const QString name = q.StringValue(u"INDEX_NAME");
        if (!AcceptIndexName(name)) continue;
        // The first row of an index creates it and sets its index-wide attributes; later rows only
        // add columns.
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = q.IntegerValue(u"NON_UNIQUE") == 0;
            // MySQL always names the primary key PRIMARY. The primary key is read here, which is
            // why ReversePrimaryKeys does nothing.
            if (name == u"PRIMARY") index->SetPrimary();
            index->FComment = q.StringValue(u"INDEX_COMMENT");
            const QString type = q.StringValue(u"INDEX_TYPE").toUpper();
            // The index type is kept only when there is no target schema or the target lists it,
            // compared case-insensitively.
            if (!FDestSchema || FDestSchema->FIndexTypes.contains(type, Qt::CaseInsensitive))
                index->FIndexType = type;
        }
        index->FColumns << q.StringValue(u"COLUMN_NAME");
        // COLLATION is 'A', 'D' or NULL; everything except 'D', NULL included, becomes ASC.
        index->FKeyOrder << (q.StringValue(u"COLLATION") == u"D" ? QStringLiteral("DESC")
                                                                 : QStringLiteral("ASC"));
    }
}

void TCatalogMySQL5::ReverseUniqueConstraints() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, CONSTRAINT_NAME FROM "
                       "INFORMATION_SCHEMA.TABLE_CONSTRAINTS WHERE CONSTRAINT_TYPE = 'UNIQUE' AND ") +
        SchemaCondition(QStringLiteral("TABLE_SCHEMA"), binds);
    TCatalogQuery q = Query(QStringLiteral("my.unique"), sql, binds);
    // Only indexes the index step has already added are marked. A UNIQUE constraint whose index
    // was rejected by AcceptIndexName, or not yet read, is ignored.
    while (q.Next())
        if (TCatalogTable* table =
                PreparedTable(q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME")))
            if (TCatalogIndex* index = table->FIndexes.Find(q.StringValue(u"CONSTRAINT_NAME"))) {
                index->FUnique = true;
                index->FConstraint = true;
            }
}

void TCatalogMySQL5::ReverseCheckConstraints() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME, CHECK_CLAUSE FROM "
                       "INFORMATION_SCHEMA.CHECK_CONSTRAINTS WHERE ") +
        SchemaCondition(QStringLiteral("CONSTRAINT_SCHEMA"), binds) +
        QStringLiteral(" ORDER BY CONSTRAINT_SCHEMA, TABLE_NAME, CONSTRAINT_NAME");
    TCatalogQuery q = Query(QStringLiteral("my.checks"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table =
            PreparedTable(q.StringValue(u"CONSTRAINT_SCHEMA"), q.StringValue(u"TABLE_NAME"));
        // A constraint name already on the table is skipped, so the first definition read is kept.
        if (!table || table->FCheckConstraints.Find(q.StringValue(u"CONSTRAINT_NAME"))) continue;
        table->FCheckConstraints.Add(q.StringValue(u"CONSTRAINT_NAME")).FDefinition =
            StripEnclosingParentheses(q.StringValue(u"CHECK_CLAUSE"));
    }
}

void TCatalogMySQL5::ReverseTableTriggers() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT EVENT_OBJECT_SCHEMA, EVENT_OBJECT_TABLE, TRIGGER_NAME, EVENT_MANIPULATION, "
                       "ACTION_TIMING, ACTION_ORIENTATION, ACTION_STATEMENT, ACTION_ORDER "
                       "FROM INFORMATION_SCHEMA.TRIGGERS WHERE ") +
        SchemaCondition(QStringLiteral("EVENT_OBJECT_SCHEMA"), binds) +
        QStringLiteral(" ORDER BY EVENT_OBJECT_SCHEMA, EVENT_OBJECT_TABLE, ACTION_TIMING, "
                       "EVENT_MANIPULATION, ACTION_ORDER");
    // Ordering by timing and event puts the rows for one table and timing next to each other.
    TCatalogQuery q = Query(QStringLiteral("my.triggers"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table =
            PreparedTable(q.StringValue(u"EVENT_OBJECT_SCHEMA"), q.StringValue(u"EVENT_OBJECT_TABLE"));
        if (!table) continue;
        const QString name = q.StringValue(u"TRIGGER_NAME");
        const QString timing = q.StringValue(u"ACTION_TIMING").toUpper();
        const QString event = q.StringValue(u"EVENT_MANIPULATION").toUpper();
        TCatalogTrigger* t = table->FTriggers.Find(name);
        // A name already read for this table with the same timing has the event appended, giving
        // for example "INSERT OR UPDATE". A different timing adds another trigger with the same
        // name.
        if (t && t->FTiming == timing) {
            t->FEvents += QStringLiteral(" OR ") + event;
        } else {
            t = &table->FTriggers.Add(name);
            t->FTiming = timing;
            t->FEvents = event;
            // %EVENTS% stays in the script until every event of the trigger is known, and the loop
            // below substitutes it.
            t->FScript = QStringLiteral("CREATE TRIGGER ") + QuoteBackQuoted(name) +
                         QStringLiteral("\r\n  ") + timing + QStringLiteral(" %EVENTS% ON ") +
                         Qualified(table->FName) + QStringLiteral("\r\n  FOR EACH ") +
                         q.StringValue(u"ACTION_ORIENTATION") + QStringLiteral("\r\n  ") +
                         q.StringValue(u"ACTION_STATEMENT");
        }
    }
    // Walks every table in FCatalogTables, replacing the marker and normalising each trigger
    // script; a script without the marker is only normalised. The event list also becomes the
    // description.
    for (auto& table : FCatalogTables.Items)
        for (TCatalogTrigger& t : table->FTriggers) {
            t.FScript = NormalizeScript(t.FScript.replace(QStringLiteral("%EVENTS%"), t.FEvents));
            t.FDescription = t.FEvents;
        }
}

// The table's storage clause as the server would write it: its engine, default character set and
// collation, and the options it was created with (ROW_FORMAT=DYNAMIC ...). Without them a table made
// from the model would take the server's defaults, and new columns another character set.
static QString TableOptions(const TCatalogQuery& Q) {
    QStringList options;
    // Each part is added only when the server reports a value; views have no ENGINE, for instance.
    if (const QString engine = Q.StringValue(u"ENGINE"); !engine.isEmpty())
        options << QStringLiteral("ENGINE=") + engine;
    // The character set comes from the LEFT JOIN with COLLATIONS because TABLES carries only the
    // collation.
    if (const QString charset = Q.StringValue(u"CHARACTER_SET_NAME"); !charset.isEmpty())
        options << QStringLiteral("DEFAULT CHARSET=") + charset;
    if (const QString collation = Q.StringValue(u"TABLE_COLLATION"); !collation.isEmpty())
        options << QStringLiteral("COLLATE=") + collation;
    // Flags without a value ("partitioned") describe the table rather than set it.
    for (const QString& option : Q.StringValue(u"CREATE_OPTIONS").split(u' ', Qt::SkipEmptyParts))
        if (const qsizetype at = option.indexOf(u'='); at > 0)
            options << option.left(at).toUpper() + option.mid(at);
    // Joined with single spaces, for example "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4
    // COLLATE=utf8mb4_general_ci".
    return options.join(u' ');
}

void TCatalogMySQL5::ReverseTableComments() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT t.TABLE_SCHEMA, t.TABLE_NAME, t.TABLE_COMMENT, t.ENGINE, t.TABLE_COLLATION, "
                       "t.CREATE_OPTIONS, c.CHARACTER_SET_NAME FROM INFORMATION_SCHEMA.TABLES t "
                       "LEFT JOIN INFORMATION_SCHEMA.COLLATIONS c ON c.COLLATION_NAME = t.TABLE_COLLATION "
                       "WHERE ") +
        SchemaCondition(QStringLiteral("t.TABLE_SCHEMA"), binds);
    TCatalogQuery q = Query(QStringLiteral("my.tablecomments"), sql, binds);
    // FComments and FOptions are overwritten for each table PreparedTable returns.
    while (q.Next())
        if (TCatalogTable* table =
                PreparedTable(q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"))) {
            table->FComments = q.StringValue(u"TABLE_COMMENT");
            table->FOptions = TableOptions(q);
        }
}

void TCatalogMySQL5::ReverseForeignKeys() {
    QVariantList binds;
    const QString sql =
        QStringLiteral(
            "SELECT k.TABLE_SCHEMA, k.TABLE_NAME, k.CONSTRAINT_NAME, k.COLUMN_NAME, k.ORDINAL_POSITION, "
            "k.REFERENCED_TABLE_SCHEMA, k.REFERENCED_TABLE_NAME, k.REFERENCED_COLUMN_NAME, "
            "r.UNIQUE_CONSTRAINT_NAME, r.UPDATE_RULE, r.DELETE_RULE "
            "FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS r "
            "JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE k ON k.CONSTRAINT_SCHEMA = r.CONSTRAINT_SCHEMA "
            "AND k.CONSTRAINT_NAME = r.CONSTRAINT_NAME AND k.TABLE_NAME = r.TABLE_NAME WHERE ") +
        SchemaCondition(QStringLiteral("r.CONSTRAINT_SCHEMA"), binds) +
        QStringLiteral(" ORDER BY k.TABLE_SCHEMA, k.TABLE_NAME, k.CONSTRAINT_NAME, k.ORDINAL_POSITION");
    TCatalogQuery q = Query(QStringLiteral("my.foreignkeys"), sql, binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        // Rows of one constraint come together in ORDINAL_POSITION order, so source and target
        // columns are appended pair by pair in key order.
        TCatalogForeignKey& key = table->FForeignKeys.Get(q.StringValue(u"CONSTRAINT_NAME"));
        // The source is the referenced parent table and the target is the table holding the key.
        // FSourceCols therefore lists the parent's columns at the same positions as the child's
        // FTargetCols.
        key.FSourceTable = {
            q.StringValue(u"REFERENCED_TABLE_SCHEMA"), q.StringValue(u"REFERENCED_TABLE_NAME"), {}};
        key.FTargetTable = table->FName;
        key.FParentKey = q.StringValue(u"UNIQUE_CONSTRAINT_NAME");
        key.FSourceCols << q.StringValue(u"REFERENCED_COLUMN_NAME");
        key.FTargetCols << q.StringValue(u"COLUMN_NAME");
        // Rules are kept as the server's text, such as CASCADE or NO ACTION, and rewritten on each
        // row of the constraint.
        key.FUpdateRule = q.StringValue(u"UPDATE_RULE");
        key.FDeleteRule = q.StringValue(u"DELETE_RULE");
    }
}

void TCatalogMySQL5::ReverseViews() {
    QVariantList binds;
    // The condition and its binds are built once and reused by both queries, which filter on the
    // same schema column.
    const QString condition = SchemaCondition(QStringLiteral("TABLE_SCHEMA"), binds);
    TCatalogQuery q = Query(QStringLiteral("my.viewdefs"),
                            QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, VIEW_DEFINITION FROM "
                                           "INFORMATION_SCHEMA.VIEWS WHERE ") +
                                condition,
                            binds);
    // Only views already in FCatalogViews receive a script, built from the definition text as the
    // server returns it.
    while (q.Next())
        if (TCatalogView* v =
                FCatalogViews.Find({q.StringValue(u"TABLE_SCHEMA"), q.StringValue(u"TABLE_NAME"), {}}))
            v->FScript = NormalizeScript(QStringLiteral("CREATE VIEW ") + Qualified(v->FName) +
                                         QStringLiteral(" AS\r\n  ") + q.StringValue(u"VIEW_DEFINITION"));
    TCatalogQuery cq =
        Query(QStringLiteral("my.viewcolumns"),
              QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME FROM "
                             "INFORMATION_SCHEMA.COLUMNS WHERE ") +
                  condition + QStringLiteral(" ORDER BY TABLE_SCHEMA, TABLE_NAME, ORDINAL_POSITION"),
              binds);
    // COLUMNS also holds table columns; Find finds only views, so those rows are skipped. View
    // columns are added in ORDINAL_POSITION order.
    while (cq.Next())
        if (TCatalogView* v =
                FCatalogViews.Find({cq.StringValue(u"TABLE_SCHEMA"), cq.StringValue(u"TABLE_NAME"), {}}))
            v->FColumns << cq.StringValue(u"COLUMN_NAME");
}

void TCatalogMySQL5::ReverseRoutines() {
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT ROUTINE_SCHEMA, ROUTINE_NAME, ROUTINE_TYPE, DTD_IDENTIFIER, "
                                       "ROUTINE_COMMENT FROM INFORMATION_SCHEMA.ROUTINES WHERE ") +
                        SchemaCondition(QStringLiteral("ROUTINE_SCHEMA"), binds);
    TCatalogQuery q = Query(QStringLiteral("my.routinedefs"), sql, binds);
    while (q.Next()) {
        TCatalogRoutine* r =
            FCatalogRoutines.Find({q.StringValue(u"ROUTINE_SCHEMA"), q.StringValue(u"ROUTINE_NAME"), {}});
        if (!r) continue;
        const QString kind = q.StringValue(u"ROUTINE_TYPE").toUpper();
        // Any ROUTINE_TYPE other than FUNCTION is read as PROCEDURE.
        r->FRoutineType = kind == u"FUNCTION" ? QStringLiteral("FUNCTION") : QStringLiteral("PROCEDURE");
        // DTD_IDENTIFIER is a function's return type and NULL for a procedure.
        r->FReturns = q.StringValue(u"DTD_IDENTIFIER");
        r->FDescription = q.StringValue(u"ROUTINE_COMMENT");
        // A name cannot be bound in SHOW CREATE: it is back-quoted with its back-quotes doubled.
        try {
            TCatalogQuery text =
                Query(QStringLiteral("my.showcreate"),
                      QStringLiteral("SHOW CREATE ") + r->FRoutineType + u' ' + Qualified(r->FName));
            // SHOW CREATE FUNCTION and SHOW CREATE PROCEDURE name their text column differently.
            const QString field =
                kind == u"FUNCTION" ? QStringLiteral("Create Function") : QStringLiteral("Create Procedure");
            // When no row comes back, FScript is left as it was.
            if (text.Next()) r->FScript = NormalizeScript(text.OptionalString(field));
        } catch (const EntivaError& e) {
            Log(QStringLiteral("The text of %1 could not be read: %2")
                    .arg(r->FName.Qualified(), e.message()));
        }
    }
}

void TCatalogMySQL5::ReverseSequences() {
    // One query per sequence in FCatalogSequences: a MariaDB sequence is read as a one-row table
    // of its settings.
    for (auto& s : FCatalogSequences.Items) {
        TCatalogQuery q = Query(QStringLiteral("my.sequencedef"),
                                QStringLiteral("SELECT start_value, minimum_value, maximum_value, increment, "
                                               "cache_size, cycle_option FROM ") +
                                    Qualified(s->FName));
        // An empty result leaves the sequence's properties unchanged.
        if (!q.Next()) continue;
        TCatalogProperties& p = s->FProperties;
        // The values are written with WriteString, so zeros such as a MINVALUE of 0 are kept,
        // where WriteInteger would drop them.
        p.WriteString(QStringLiteral("START"), q.StringValue(u"start_value"));
        p.WriteString(QStringLiteral("INCREMENT"), q.StringValue(u"increment"));
        p.WriteString(QStringLiteral("MINVALUE"), q.StringValue(u"minimum_value"));
        p.WriteString(QStringLiteral("MAXVALUE"), q.StringValue(u"maximum_value"));
        p.WriteString(QStringLiteral("CACHE"), q.StringValue(u"cache_size"));
        p.WriteString(QStringLiteral("CYCLE"),
                      SequenceFlag(QStringLiteral("CYCLE"), q.BooleanValue(u"cycle_option")));
    }
}
