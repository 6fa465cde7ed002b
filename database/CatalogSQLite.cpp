#include "CatalogSQLite.h"

#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

#include <QRegularExpression>
#include <map>

namespace {

// Tables of the database, not SQLite's own.
const QString kUserTable = QStringLiteral("m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");

// SQLite gives a default declared as "(expression)" without its parentheses; written back without them
// it fails. Literals stay as they are.
QString DefaultText(const QString& Value) {
    // Recognises numbers, hex integers, quoted strings with doubled quotes, blob literals, NULL,
    // TRUE, FALSE and the CURRENT_ keywords. Example: "-1.5" and "'it''s'" stay as they are, but
    // "datetime('now')" becomes "(datetime('now'))". An empty value (no default) stays empty.
    static const QRegularExpression literal(
        QStringLiteral(
            "^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?|0[xX][0-9A-Fa-f]+|'([^']|'')*'|"
            "[xX]'[0-9A-Fa-f]*'|NULL|TRUE|FALSE|CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (Value.isEmpty() || literal.match(Value).hasMatch()) return Value;
    return u'(' + Value + u')';
}

// Example: ("UQ_", "T", 1) gives "UQ_T", and ("UQ_", "T", 2) gives "UQ_T_2".
QString KeyName(const QString& Base, const QString& Table, int Number) {
    return Base + Table + (Number > 1 ? u'_' + QString::number(Number) : QString());
}

} // namespace

// Only triggers and check constraints are added, so this reader has no sequences or table
// comments.
TCatalogSQLite3::TCatalogSQLite3() {
    FSourceID = QStringLiteral("SQLITE3");
    FObjectTypes.Add(TCatalogObjectType::cotTrigger);
    FObjectTypes.Add(TCatalogObjectType::cotCheckConstraint);
}

// Schema names are empty because sqlite_master has no schemas. kUserTable leaves out SQLite's own
// sqlite_ tables.
QList<TObjectName> TCatalogSQLite3::GetTableNames() {
    QList<TObjectName> names;
    TCatalogQuery q = Query(QStringLiteral("sqlite.tables"),
                            QStringLiteral("SELECT m.name AS table_name FROM sqlite_master m WHERE ") +
                                kUserTable + QStringLiteral(" ORDER BY m.name"));
    while (q.Next())
        names.append({QString(), q.StringValue(u"table_name"), {}});
    return names;
}

QList<TObjectName> TCatalogSQLite3::GetViewNames() {
    QList<TObjectName> names;
    TCatalogQuery q =
        Query(QStringLiteral("sqlite.views"),
              QStringLiteral("SELECT m.name AS view_name FROM sqlite_master m WHERE m.type = 'view' "
                             "ORDER BY m.name"));
    while (q.Next())
        names.append({QString(), q.StringValue(u"view_name"), {}});
    return names;
}

// A model of any SQLite version keeps a column's type as declared: SQLite takes any type name and
// derives the column's affinity from it, so another name could change what the column stores.
QString TCatalogSQLite3::TranslateDataType(const QString& AType) {
    // With no destination schema, or a destination outside the SQLite family, the type is
    // translated.
    if (FDestSchema && SchemaSystemFamily(FDestSchema->FSchemaId) == u"SQLITE") return AType;
    return TranslateFromSource(AType);
}

// The first call after the cache is cleared reads and parses the CREATE TABLE text of every user
// table in one query. A table with no entry gets a shared empty result, so callers can loop over
// its lists without checks. The reference stays valid only until FTableTexts changes.
const TSqliteTableText& TCatalogSQLite3::TableText(const QString& Table) {
    if (FTableTexts.isEmpty()) {
        TCatalogQuery q = Query(
            QStringLiteral("sqlite.tablesql"),
            QStringLiteral("SELECT m.name AS table_name, m.sql FROM sqlite_master m WHERE ") + kUserTable);
        while (q.Next())
            FTableTexts.insert(q.StringValue(u"table_name"), ParseSqliteCreateTable(q.StringValue(u"sql")));
    }
    static const TSqliteTableText none;
    const auto it = FTableTexts.constFind(Table);
    return it == FTableTexts.cend() ? none : *it;
}

void TCatalogSQLite3::ReverseTableColumns() {
    // Clearing forces a fresh read of the CREATE TABLE texts for this run instead of reusing ones
    // parsed earlier.
    FTableTexts.clear();
    TCatalogQuery q =
        Query(QStringLiteral("sqlite.columns"),
              QStringLiteral("SELECT m.name AS table_name, p.cid, p.name AS column_name, p.type, "
                             "p.\"notnull\" AS not_null, p.dflt_value, p.pk, p.hidden "
                             "FROM sqlite_master m JOIN pragma_table_xinfo(m.name) p WHERE ") +
                  kUserTable + QStringLiteral(" ORDER BY m.name, p.cid"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), q.StringValue(u"table_name"));
        if (!table) continue;
        const TSqliteTableText& text = TableText(table->FName.Name);
        TCatalogColumn& c = table->FColumns.Add(q.StringValue(u"column_name"));
        c.FOrdinalPosition = q.IntegerValue(u"cid");
        c.FDeclaredType = q.StringValue(u"type");
        // notnull 0 means the column may hold NULL.
        c.FNullable = q.IntegerValue(u"not_null") == 0;
        const QString declared = c.FDeclaredType.trimmed();
        const qsizetype open = declared.indexOf(u'(');
        // The base name before any parenthesis is translated: "decimal(10, 2)" gives "DECIMAL" and
        // "VARCHAR(20)" gives "VARCHAR".
        c.FDataType = TranslateDataType((open < 0 ? declared : declared.left(open)).trimmed().toUpper());
        TCatalogProperties& p = c.FDataTypeProperties;
        // Example: "DECIMAL(10,2)" gives LENGTH 10 and DECIMALS 2. "VARCHAR(20)" gives LENGTH 20
        // and DECIMALS 0, because a missing or non-numeric part converts to 0.
        if (open >= 0) {
            const QStringList numbers = SplitTopLevel(TakeParenthesised(declared, open));
            p.WriteInteger(QStringLiteral("LENGTH"), numbers.value(0).toLongLong());
            p.WriteInteger(QStringLiteral("DECIMALS"), numbers.value(1).toLongLong());
        }
        // The collation, AUTOINCREMENT and generated expression exist only in the CREATE TABLE
        // text, so they are looked up by column name there.
        for (const TSqliteTableText::TColumn& tc : text.Columns)
            if (SameText(tc.Name, c.FName)) {
                if (!tc.Collate.isEmpty()) p.WriteString(QStringLiteral("COLLATE"), tc.Collate.toUpper());
                c.FAutoIncrement = tc.AutoIncrement;
                if (!tc.Generated.isEmpty()) p.WriteString(QStringLiteral("STATEMENT"), tc.Generated);
            }
        // Written for every column, and DefaultText restores the parentheses an expression default
        // needs.
        p.WriteString(QStringLiteral("DEFAULT"), DefaultText(q.StringValue(u"dflt_value")));
    }
}

// Rows with pk > 0 arrive in key position order, so a composite key's columns are appended in key
// order. The first row creates the key, named from the CREATE TABLE text or else PRIMARY_KEY and
// marked system named. Later rows find it through GetPrimaryKey.
void TCatalogSQLite3::ReversePrimaryKeys() {
    TCatalogQuery q = Query(QStringLiteral("sqlite.primarykeys"),
                            QStringLiteral("SELECT m.name AS table_name, p.name AS column_name, p.pk "
                                           "FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE ") +
                                kUserTable + QStringLiteral(" AND p.pk > 0 ORDER BY m.name, p.pk"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), q.StringValue(u"table_name"));
        if (!table) continue;
        const QString name = TableText(table->FName.Name).PrimaryKeyName;
        TCatalogIndex* key = table->GetPrimaryKey();
        if (!key) {
            key = &table->FIndexes.Add(name.isEmpty() ? QStringLiteral("PRIMARY_KEY") : name);
            key->SetPrimary();
            key->FSystemNamed = name.isEmpty();
        }
        key->AppendColumn(q.StringValue(u"column_name"));
    }
    // A key of one INTEGER column is the row id, which never holds NULL, declared NOT NULL or not.
    for (auto& table : FCatalogTables.Items) {
        const TCatalogIndex* key = table->GetPrimaryKey();
        if (!key || key->FColumns.size() != 1) continue;
        for (TCatalogColumn& column : table->FColumns)
            if (SameText(column.FName, key->FColumns.front()) &&
                column.FDeclaredType.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                column.FNullable = false;
    }
}

void TCatalogSQLite3::ReverseIndexes() {
    TCatalogQuery q = Query(
        QStringLiteral("sqlite.indexes"),
        QStringLiteral(
            "SELECT m.name AS table_name, il.name AS index_name, il.\"unique\" AS is_unique, il.origin, "
            "il.partial, ix.seqno, ix.cid, ix.name AS column_name, ix.\"desc\" AS is_descending, "
            "i.sql AS index_sql FROM sqlite_master m JOIN pragma_index_list(m.name) il "
            "JOIN pragma_index_xinfo(il.name) ix LEFT JOIN sqlite_master i ON i.type = 'index' "
            "AND i.name = il.name WHERE ") +
            kUserTable +
            QStringLiteral(" AND ix.\"key\" = 1 AND il.origin <> 'pk' ORDER BY m.name, il.name, ix.seqno"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), q.StringValue(u"table_name"));
        if (!table) continue;
        const QString name = q.StringValue(u"index_name");
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = q.BooleanValue(u"is_unique");
            index->FConstraint = q.StringValue(u"origin") == u"u";
            // SQLite names the index of a unique constraint itself; the constraint may have a name.
            index->FSystemNamed = index->FConstraint;
            if (q.BooleanValue(u"partial")) {
                const QString sql = q.StringValue(u"index_sql");
                static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
                // The search for WHERE starts at the last ')' of the CREATE INDEX text, after the
                // column list. Example: "CREATE INDEX i ON t(a) WHERE a > 0" gives the option
                // "WHERE=a > 0".
                const QRegularExpressionMatch m = where.match(sql, sql.lastIndexOf(u')'));
                if (m.hasMatch())
                    index->FOptions << QStringLiteral("WHERE=") + sql.mid(m.capturedEnd()).trimmed();
            }
        }
        // A key on an expression has no column (cid -2): its text comes from the CREATE INDEX statement.
        QString column = q.StringValue(u"column_name");
        // For expression keys the seqno picks the matching item from the parsed CREATE INDEX
        // column list.
        if (q.IsNull(u"column_name"))
            column = ParseSqliteIndexItems(q.StringValue(u"index_sql")).value(int(q.IntegerValue(u"seqno")));
        index->FColumns << column;
        index->FKeyOrder << (q.BooleanValue(u"is_descending") ? QStringLiteral("DESC")
                                                              : QStringLiteral("ASC"));
    }
    // A unique constraint keeps the name it was declared with. SQLite backs each with an index it names
    // itself (sqlite_autoindex_T_N): that index is the constraint, so one declared without a name is
    // named like the other unnamed keys of the reader (UQ_T, UQ_T_2), and scripts leave the name out.
    for (auto& table : FCatalogTables.Items) {
        // Matches only indexes that still carry SQLite's automatic name. An index renamed in the
        // first pass below therefore no longer counts in the second.
        const auto automatic = [](const TCatalogIndex& Index) {
            return Index.FConstraint && Index.FName.startsWith(QStringLiteral("sqlite_autoindex_"));
        };
        // A named unique constraint takes over the first automatic index with the same columns in
        // the same order, compared case-insensitively. The break keeps one constraint from
        // renaming two indexes.
        for (const TSqliteTableText::TKey& unique : TableText(table->FName.Name).Uniques) {
            if (unique.Name.isEmpty()) continue;
            for (TCatalogIndex& index : table->FIndexes)
                if (automatic(index) && index.FColumns.join(u'\x1f').compare(unique.Columns.join(u'\x1f'),
                                                                             Qt::CaseInsensitive) == 0) {
                    index.FName = unique.Name;
                    index.FSystemNamed = false;
                    break;
                }
        }
        // Each remaining automatic index takes the next free UQ_ name. Example: with two unnamed
        // uniques on T and an index already named UQ_T, they become UQ_T_2 and UQ_T_3.
        int unnamed = 0;
        for (TCatalogIndex& index : table->FIndexes) {
            if (!automatic(index)) continue;
            QString name;
            do
                name = KeyName(QStringLiteral("UQ_"), table->FName.Name, ++unnamed);
            while (table->FIndexes.Find(name));
            index.FName = name;
            index.FSystemNamed = true;
        }
    }
}

// Check constraints come only from the CREATE TABLE text. A missing or already used name is
// replaced by the next free CK_ name. Example: CHECK(a > 0), CONSTRAINT ck CHECK(b > 0), CHECK(c >
// 0) on T give CK_T, ck and CK_T_2. Only checks declared without a name are marked system named
// and keep the column they were declared on.
void TCatalogSQLite3::ReverseCheckConstraints() {
    for (auto& table : FCatalogTables.Items) {
        int unnamed = 0;
        for (const TSqliteTableText::TCheck& check : TableText(table->FName.Name).Checks) {
            QString name = check.Name;
            while (name.isEmpty() || table->FCheckConstraints.Find(name))
                name = KeyName(QStringLiteral("CK_"), table->FName.Name, ++unnamed);
            TCatalogCheckConstraint& constraint = table->FCheckConstraints.Add(name);
            constraint.FDefinition = check.Condition;
            constraint.FSystemNamed = check.Name.isEmpty();
            if (check.Name.isEmpty()) constraint.FColumn = check.Column;
        }
    }
}

// tbl_name gives the owning table. Timing and events are parsed from the head of the normalised
// script, and the description repeats the events.
void TCatalogSQLite3::ReverseTableTriggers() {
    TCatalogQuery q = Query(QStringLiteral("sqlite.triggers"),
                            QStringLiteral("SELECT m.name AS trigger_name, m.tbl_name AS table_name, m.sql "
                                           "FROM sqlite_master m WHERE m.type = 'trigger' ORDER BY m.name"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), q.StringValue(u"table_name"));
        if (!table) continue;
        TCatalogTrigger& t = table->FTriggers.Add(q.StringValue(u"trigger_name"));
        t.FScript = NormalizeScript(q.StringValue(u"sql"));
        std::tie(t.FTiming, t.FEvents) = ParseSqliteTriggerHead(t.FScript);
        t.FDescription = t.FEvents;
    }
}

void TCatalogSQLite3::ReverseForeignKeys() {
    TCatalogQuery q =
        Query(QStringLiteral("sqlite.foreignkeys"),
              QStringLiteral("SELECT m.name AS table_name, f.id, f.seq, f.\"table\" AS ref_table, "
                             "f.\"from\" AS from_column, f.\"to\" AS to_column, f.on_update, "
                             "f.on_delete FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f "
                             "WHERE ") +
                  kUserTable + QStringLiteral(" ORDER BY m.name, f.id, f.seq"));
    struct TRow {
        QString Parent, From, To, OnUpdate, OnDelete;
    };
    // Rows are grouped by table and key id, one row per column pair in seq order. The map sorts by
    // table name and then by id.
    std::map<std::pair<QString, qint64>, std::vector<TRow>> keys;
    while (q.Next())
        keys[{q.StringValue(u"table_name"), q.IntegerValue(u"id")}].push_back(
            {q.StringValue(u"ref_table"), q.StringValue(u"from_column"), q.StringValue(u"to_column"),
             q.StringValue(u"on_update"), q.StringValue(u"on_delete")});
    // SQLite numbers the keys of a table from the last declared: read them in declaration order.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        TCatalogTable* table = PreparedTable(QString(), it->first.first);
        if (!table) continue;
        const std::vector<TRow>& rows = it->second;
        QStringList from;
        for (const TRow& r : rows)
            from << r.From;
        // Its name, where the CREATE TABLE text gives one for these columns and this parent.
        QString name;
        // A CREATE TABLE key matches when its parent table and its child columns, in order, are
        // the same, and its name is not empty and not yet used. Where several match, the last one
        // wins.
        for (const TSqliteTableText::TKey& k : TableText(table->FName.Name).ForeignKeys)
            if (SameText(k.RefTable, rows.front().Parent) &&
                k.Columns.join(u'\x1f').compare(from.join(u'\x1f'), Qt::CaseInsensitive) == 0 &&
                !k.Name.isEmpty() && !table->FForeignKeys.Find(k.Name))
                name = k.Name;
        const bool madeUp = name.isEmpty();
        if (madeUp) {
            // Example: a key from T to Parent with no declared name becomes FK_Parent_T, or
            // FK_Parent_T_2 if that name is taken.
            const QString base = QStringLiteral("FK_") + rows.front().Parent + u'_' + table->FName.Name;
            name = base;
            for (int n = 2; table->FForeignKeys.Find(name); ++n)
                name = base + u'_' + QString::number(n);
        }
        TCatalogForeignKey& key = table->FForeignKeys.Add(name);
        key.FSystemNamed = madeUp;
        key.FSourceTable = {QString(), rows.front().Parent, {}};
        key.FTargetTable = table->FName;
        for (const TRow& r : rows) {
            // A key that names no parent columns leaves the "to" values empty here;
            // ReverseParentKeys fills them.
            key.FTargetCols << r.From;
            key.FSourceCols << r.To;
        }
        key.FUpdateRule = rows.front().OnUpdate;
        key.FDeleteRule = rows.front().OnDelete;
    }
}

// Works on the keys that ReverseForeignKeys has added. Primary key columns are gathered per
// lower-case table name in key order. Empty parent columns are filled by position, and a parent
// with fewer key columns leaves the extra ones empty.
void TCatalogSQLite3::ReverseParentKeys() {
    // A key that names no parent columns references the parent's primary key.
    QHash<QString, QStringList> primaryKeys;
    TCatalogQuery q = Query(QStringLiteral("sqlite.primarykeys"),
                            QStringLiteral("SELECT m.name AS table_name, p.name AS column_name, p.pk "
                                           "FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE ") +
                                kUserTable + QStringLiteral(" AND p.pk > 0 ORDER BY m.name, p.pk"));
    while (q.Next())
        primaryKeys[q.StringValue(u"table_name").toLower()] << q.StringValue(u"column_name");
    for (auto& table : FCatalogTables.Items)
        for (TCatalogForeignKey& key : table->FForeignKeys) {
            const QStringList parentKey = primaryKeys.value(key.FSourceTable.Name.toLower());
            for (qsizetype i = 0; i < key.FSourceCols.size(); ++i)
                if (key.FSourceCols[i].isEmpty()) key.FSourceCols[i] = parentKey.value(i);
            QStringList sorted = key.FSourceCols;
            QStringList keySorted = parentKey;
            sorted.sort(Qt::CaseInsensitive);
            keySorted.sort(Qt::CaseInsensitive);
            // The set of columns is compared regardless of order. Example: a key on (b, a) to a
            // parent whose key is (a, b) still gets FParentKey "PRIMARY KEY". A parent with no
            // primary key never does.
            if (!parentKey.isEmpty() &&
                sorted.join(u'\x1f').compare(keySorted.join(u'\x1f'), Qt::CaseInsensitive) == 0)
                key.FParentKey = QStringLiteral("PRIMARY KEY");
        }
}

void TCatalogSQLite3::ReverseViews() {
    TCatalogQuery q =
        Query(QStringLiteral("sqlite.viewdefs"),
              QStringLiteral("SELECT m.name AS view_name, m.sql FROM sqlite_master m WHERE m.type = 'view'"));
    while (q.Next())
        if (TCatalogView* v = FCatalogViews.Find({QString(), q.StringValue(u"view_name"), {}}))
            v->FScript = NormalizeScript(q.StringValue(u"sql"));
    TCatalogQuery cq =
        Query(QStringLiteral("sqlite.viewcolumns"),
              QStringLiteral("SELECT m.name AS view_name, p.name AS column_name FROM sqlite_master m "
                             "JOIN pragma_table_info(m.name) p WHERE m.type = 'view' "
                             "ORDER BY m.name, p.cid"));
    while (cq.Next())
        if (TCatalogView* v = FCatalogViews.Find({QString(), cq.StringValue(u"view_name"), {}}))
            v->FColumns << cq.StringValue(u"column_name");
}
