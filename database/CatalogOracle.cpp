/*
 * Reads an Oracle database's catalog from the ALL_* dictionary views into the tables, views,
 * routines and sequences the reader prepared. The name steps run one query each through Names,
 * with the schema filter appended. Each detail step runs one ordered query over all accepted
 * schemas and skips rows whose table PreparedTable does not return. Order matters in two places:
 * the column step runs the identity and virtual column steps only after every column is added,
 * because they find columns by name; and the key step can remove an enforcing index only if the
 * index step already added it. Texts come from dbms_metadata.get_ddl through MetadataText, and
 * what the model cannot keep is added to FLosses.
 */
#include "CatalogOracle.h"

#include "DbSession.h"
#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

#include <QRegularExpression>
#include <map>
#include <optional>

namespace {

// Owners, flags and kinds are compared after trimming; object names are taken untrimmed, so a name
// with blanks keeps them.
QString Trimmed(const TCatalogQuery& Q, QStringView Field) {
    return Q.StringValue(Field).trimmed();
}

// A null precision or scale becomes nullopt, so OracleColumnType can tell "not given" from 0:
// NUMBER with a null precision and scale 0 is INTEGER, while a plain NUMBER has both null.
std::optional<qint64> SizeOrNone(const TCatalogQuery& Q, QStringView Field) {
    if (Q.IsNull(Field)) return std::nullopt;
    return Q.IntegerValue(Field);
}

// True when the GENERATED field starts with "GENERATED", ignoring case; it sets FSystemNamed on
// keys, checks and foreign keys.
bool Generated(const TCatalogQuery& Q) {
    return Trimmed(Q, u"GENERATED").startsWith(QStringLiteral("GENERATED"), Qt::CaseInsensitive);
}

// An index column: the expression of a function-based key, a lone quoted column name (how Oracle keeps
// a descending key) unquoted, else the column.
QString IndexColumn(const TCatalogQuery& Q) {
    // With no expression the column name is returned untrimmed, as other names are.
    const QString expression = Q.StringValue(u"COLUMN_EXPRESSION").trimmed();
    if (expression.isEmpty()) return Q.StringValue(u"COLUMN_NAME");
    // Matches a whole expression that is a single double-quoted identifier, with doubled quotes
    // inside allowed: "AMOUNT" becomes AMOUNT, while UPPER("NAME") stays an expression.
    static const QRegularExpression lone(QStringLiteral("^\"([^\"]|\"\")+\"$"));
    return lone.match(expression).hasMatch() ? UnquoteIdentifier(expression) : expression;
}

// A package's text holds its declarations and then its body: the body starts a statement of its own.
QString SeparatePackageBody(const QString& Text) {
    // The body is found as CREATE OR REPLACE, an optional word, then PACKAGE BODY, at the start of
    // a line after a line break.
    static const QRegularExpression body(QStringLiteral("\\r?\\n\\s*CREATE\\s+OR\\s+REPLACE\\s+(\\w+\\s+)?"
                                                        "PACKAGE\\s+BODY\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = body.match(Text);
    // With no body, or a body at the very start, there is nothing before it to separate, so the
    // text is kept.
    if (!m.hasMatch() || m.capturedStart() == 0) return Text;
    QString head = Text.left(m.capturedStart());
    // A head that already ends with a "/" line is separated already.
    if (head.trimmed().endsWith(u'/')) return Text;
    // "CREATE OR REPLACE PACKAGE p AS ... END;\nCREATE OR REPLACE PACKAGE BODY p ..." becomes the
    // normalised head, a "/" line between CR LF breaks, then the normalised body; trimming the
    // body drops the line break the match began with.
    return NormalizeScript(head) + QStringLiteral("\r\n/\r\n") +
           NormalizeScript(Text.mid(m.capturedStart()).trimmed());
}

} // namespace

// Maps a dictionary column type to a destination type name in upper case, a declared type that
// keeps the input's case, and LENGTH-style properties. A type no branch handles, such as DATE or
// CLOB, keeps its name in both and gets no properties.
TOracleColumnType OracleColumnType(const QString& DataType, qint64 DataLength, qint64 CharLength,
                                   const QString& CharUsed, std::optional<qint64> Precision,
                                   std::optional<qint64> Scale) {
    TOracleColumnType t;
    const QString type = DataType.trimmed().toUpper();
    t.DataType = type;
    t.DeclaredType = DataType.trimmed();
    const auto add = [&t](const char* Tag, qint64 Value) {
        t.Properties.emplace_back(QString::fromLatin1(Tag), Value);
    };
    // "TIMESTAMP(6) WITH LOCAL TIME ZONE" gives TIMESTAMP WITH LOCAL TIME ZONE and PRECISION 6
    // from the scale; LOCAL is tested first because that name also contains TIME ZONE. The
    // declared type keeps the full text.
    if (type.startsWith(QStringLiteral("TIMESTAMP"))) {
        // The dictionary writes the fraction digits into the name, TIMESTAMP(6) WITH TIME ZONE, and
        // into the scale; a zone is a type of its own in the schema files.
        t.DataType = type.contains(QStringLiteral("LOCAL")) ? QStringLiteral("TIMESTAMP WITH LOCAL TIME ZONE")
                     : type.contains(QStringLiteral("TIME ZONE")) ? QStringLiteral("TIMESTAMP WITH TIME ZONE")
                                                                  : QStringLiteral("TIMESTAMP");
        if (Scale) add("PRECISION", *Scale);
    } else if (type.startsWith(QStringLiteral("INTERVAL DAY"))) {
        // INTERVAL DAY(2) TO SECOND(6) arrives with precision 2 and scale 6: DAYPRECISION 2 and
        // SECONDSPRECISION 6.
        t.DataType = QStringLiteral("INTERVAL DAY TO SECOND");
        if (Precision) add("DAYPRECISION", *Precision);
        if (Scale) add("SECONDSPRECISION", *Scale);
    } else if (type.startsWith(QStringLiteral("INTERVAL YEAR"))) {
        t.DataType = QStringLiteral("INTERVAL YEAR TO MONTH");
        if (Precision) add("YEARPRECISION", *Precision);
    } else if (type == u"NUMBER") {
        const qint64 scale = Scale.value_or(0);
        // Scale == 0 compares the optional, so it holds only when a scale is present and is 0.
        // NUMBER(10) gives LENGTH 10 and NUMBER(10); NUMBER(*,2) gives LENGTH 38, DECIMALS 2 and
        // NUMBER(38,2); a plain NUMBER, with both null, takes neither branch and stays NUMBER.
        if (!Precision && Scale == 0) {
            // INTEGER and SMALLINT are kept as NUMBER(*,0).
            t.DataType = t.DeclaredType = QStringLiteral("INTEGER");
        } else if (Precision || scale != 0) {
            // NUMBER(*,2) has the greatest precision.
            const qint64 precision = Precision.value_or(38);
            add("LENGTH", precision);
            if (scale != 0) add("DECIMALS", scale);
            t.DeclaredType = QStringLiteral("NUMBER(%1").arg(precision) +
                             (scale != 0 ? u',' + QString::number(scale) : QString()) + u')';
        }
    } else if (type == u"FLOAT") {
        // FLOAT without a precision keeps its declared name and gets no LENGTH.
        if (Precision) {
            add("LENGTH", *Precision);
            t.DeclaredType = QStringLiteral("FLOAT(%1)").arg(*Precision);
        }
    } else if (type == u"CHAR" || type == u"VARCHAR2" || type == u"NCHAR" || type == u"NVARCHAR2") {
        // Lengths in characters: DATA_LENGTH counts bytes (80 for VARCHAR2(20 CHAR) in UTF-8).
        const qint64 length = CharLength > 0 ? CharLength : DataLength;
        // The character length wins when positive: VARCHAR2(20 CHAR) with DATA_LENGTH 80 and
        // CHAR_LENGTH 20 gives LENGTH 20.
        add("LENGTH", length);
        // " CHAR" is written only for CHAR and VARCHAR2 with CHAR_USED C, giving VARCHAR2(20
        // CHAR); NCHAR and NVARCHAR2 lengths count characters already, so they never take it.
        const bool chars = !type.startsWith(u'N') && SameText(CharUsed.trimmed(), u"C");
        t.DeclaredType =
            type + u'(' + QString::number(length) + (chars ? QStringLiteral(" CHAR") : QString()) + u')';
    } else if (type == u"RAW" || type == u"UROWID") {
        // RAW and UROWID are sized in bytes, so DATA_LENGTH is used as it stands.
        add("LENGTH", DataLength);
        t.DeclaredType = type + u'(' + QString::number(DataLength) + u')';
    }
    return t;
}

// Drops the FORCE, NO FORCE and edition words between CREATE [OR REPLACE] and VIEW: "CREATE OR
// REPLACE FORCE EDITIONABLE VIEW v" becomes "CREATE OR REPLACE VIEW v". The lookahead leaves VIEW
// in place, and text without these words is returned unchanged.
QString OracleViewScript(const QString& Text) {
    static const QRegularExpression head(
        QStringLiteral("^(\\s*CREATE\\s+(OR\\s+REPLACE\\s+)?)((NO\\s*FORCE|FORCE|EDITIONABLE|NONEDITIONABLE|"
                       "EDITIONING)\\s+)+(?=VIEW\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString script = Text;
    const QRegularExpressionMatch m = head.match(script);
    // Only the matched head is replaced, by its first group, so the view's name and query are
    // untouched.
    if (m.hasMatch()) script.replace(0, m.capturedLength(), m.captured(1));
    return script;
}

TCatalogOracle10g::TCatalogOracle10g() {
    FSourceID = QStringLiteral("ORACLE10G");
    // These object types are added to whatever set the reader starts with.
    for (TCatalogObjectType t : {TCatalogObjectType::cotSequence, TCatalogObjectType::cotCheckConstraint,
                                 TCatalogObjectType::cotTableComment, TCatalogObjectType::cotTrigger})
        FObjectTypes.Add(t);
}

// Conjunction is WHERE for a query without a condition and AND for one with it; SchemaFilterClause
// fills binds for its own placeholders. A row is kept when AcceptSchema takes its trimmed owner,
// with the name untrimmed and no signature.
QList<TObjectName> TCatalogOracle10g::Names(const QString& Key, const QString& Sql,
                                            const QString& OwnerColumn, const QString& NameColumn,
                                            const QString& Conjunction) {
    QVariantList binds;
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, Sql + SchemaFilterClause(Conjunction, OwnerColumn, binds), binds);
    while (q.Next()) {
        const QString owner = Trimmed(q, OwnerColumn);
        if (AcceptSchema(owner)) names.append({owner, q.StringValue(NameColumn), {}});
    }
    return names;
}

QStringList TCatalogOracle10g::GetSchemata() {
    QStringList names;
    TCatalogQuery q = Query(QStringLiteral("oracle.schemata"),
                            QStringLiteral("SELECT USERNAME FROM ALL_USERS ORDER BY USERNAME"));
    while (q.Next())
        if (const QString name = Trimmed(q, u"USERNAME"); !names.contains(name)) names << name;
    return names;
}

QList<TObjectName> TCatalogOracle10g::GetTableNames() {
    // Not the recycle bin's dropped tables, nor the tables Oracle keeps for nested tables, domain indexes
    // and the overflow of index-organised tables.
    return Names(
        QStringLiteral("oracle.tables"),
        QStringLiteral("SELECT OWNER, TABLE_NAME FROM ALL_TABLES WHERE NESTED = 'NO' AND SECONDARY = 'N' "
                       "AND (IOT_TYPE IS NULL OR IOT_TYPE = 'IOT') AND TABLE_NAME NOT LIKE 'BIN$%'"),
        QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME"), QStringLiteral("AND"));
}

QList<TObjectName> TCatalogOracle10g::GetViewNames() {
    return Names(QStringLiteral("oracle.views"), QStringLiteral("SELECT OWNER, VIEW_NAME FROM ALL_VIEWS"),
                 QStringLiteral("OWNER"), QStringLiteral("VIEW_NAME"), QStringLiteral("WHERE"));
}

QList<TObjectName> TCatalogOracle10g::GetRoutineNames() {
    // DISTINCT is needed because ALL_SOURCE has one row per source line; PACKAGE BODY is not among
    // the types, so a package is named once, by its declaration.
    return Names(QStringLiteral("oracle.routines"),
                 QStringLiteral("SELECT DISTINCT OWNER, NAME FROM ALL_SOURCE WHERE TYPE IN ('FUNCTION', "
                                "'PROCEDURE', 'PACKAGE')"),
                 QStringLiteral("OWNER"), QStringLiteral("NAME"), QStringLiteral("AND"));
}

QList<TObjectName> TCatalogOracle10g::GetSequenceNames() {
    return Names(
        QStringLiteral("oracle.sequences"),
        // Not the sequences of identity columns, which are the columns' own.
        QStringLiteral("SELECT SEQUENCE_OWNER, SEQUENCE_NAME FROM ALL_SEQUENCES WHERE SEQUENCE_NAME NOT "
                       "LIKE 'ISEQ$$%'"),
        QStringLiteral("SEQUENCE_OWNER"), QStringLiteral("SEQUENCE_NAME"), QStringLiteral("AND"));
}

// Rows come ordered by owner, table and COLUMN_ID, so Add appends each table's columns in position
// order.
void TCatalogOracle10g::ReverseTableColumns() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("oracle.columns"),
              QStringLiteral(
                  "SELECT A.OWNER, A.TABLE_NAME, A.COLUMN_NAME, A.COLUMN_ID, A.DATA_TYPE, A.DATA_LENGTH, "
                  "A.CHAR_LENGTH, A.CHAR_USED, A.DATA_PRECISION, A.DATA_SCALE, A.NULLABLE, A.DATA_DEFAULT, "
                  "B.COMMENTS FROM ALL_TAB_COLUMNS A LEFT JOIN ALL_COL_COMMENTS B ON B.OWNER = A.OWNER AND "
                  "B.TABLE_NAME = A.TABLE_NAME AND B.COLUMN_NAME = A.COLUMN_NAME") +
                  SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("A.OWNER"), binds) +
                  QStringLiteral(" ORDER BY A.OWNER, A.TABLE_NAME, A.COLUMN_ID"),
              binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(q.StringValue(u"COLUMN_NAME"));
        c.FOrdinalPosition = q.IntegerValue(u"COLUMN_ID");
        // NULLABLE holds Y or N; anything else counts as not nullable.
        c.FNullable = SameText(Trimmed(q, u"NULLABLE"), u"Y");
        c.FDescription = q.StringValue(u"COMMENTS");
        const TOracleColumnType type = OracleColumnType(
            q.StringValue(u"DATA_TYPE"), q.IntegerValue(u"DATA_LENGTH"), q.IntegerValue(u"CHAR_LENGTH"),
            q.StringValue(u"CHAR_USED"), SizeOrNone(q, u"DATA_PRECISION"), SizeOrNone(q, u"DATA_SCALE"));
        // The translated name is the destination's; the properties are written as text in the
        // order OracleColumnType added them.
        c.FDataType = TranslateDataType(type.DataType);
        c.FDeclaredType = type.DeclaredType;
        TCatalogProperties& p = c.FDataTypeProperties;
        for (const auto& [tag, value] : type.Properties)
            p.WriteString(tag, QString::number(value));
        // The dictionary keeps the default as written, with the line break and blanks after it.
        QString def = q.StringValue(u"DATA_DEFAULT");
        // Drops trailing characters up to code 32, blanks and line breaks among them: "SYSDATE \n"
        // becomes "SYSDATE". A column without a default still gets an empty DEFAULT entry.
        while (!def.isEmpty() && def.back().unicode() <= 32)
            def.chop(1);
        p.WriteString(QStringLiteral("DEFAULT"), def);
    }
    // Both steps look columns up by name and overwrite DEFAULT, so they must follow the loop
    // above.
    ReverseIdentityColumns();
    ReverseVirtualColumns();
}

// A cancellation passes on; any other failure of the query gives nullopt, so the caller skips its
// step instead of ending the read.
std::optional<TCatalogQuery> TCatalogOracle10g::OptionalQuery(const QString& Key, const QString& Sql,
                                                              const QVariantList& Binds) {
    try {
        return Query(Key, Sql, Binds);
    } catch (const TCancelled&) {
        throw;
    } catch (const EntivaError&) {
        return std::nullopt;
    }
}

void TCatalogOracle10g::ReverseIdentityColumns() {
    QVariantList binds;
    const QString sql =
        QStringLiteral("SELECT OWNER, TABLE_NAME, COLUMN_NAME, GENERATION_TYPE, IDENTITY_OPTIONS "
                       "FROM ALL_TAB_IDENTITY_COLS") +
        SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("OWNER"), binds);
    std::optional<TCatalogQuery> q = OptionalQuery(QStringLiteral("oracle.identitycolumns"), sql, binds);
    if (!q) return;
    // "START WITH: 100, INCREMENT BY: 5, MAX_VALUE: ..."
    static const QRegularExpression option(QStringLiteral("(START WITH|INCREMENT BY):\\s*(-?\\d+)"));
    while (q->Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(*q, u"OWNER"), q->StringValue(u"TABLE_NAME"));
        TCatalogColumn* c = table ? table->FColumns.Find(q->StringValue(u"COLUMN_NAME")) : nullptr;
        if (!c) continue;
        // Every column listed here is an identity; IDENTITYTYPE takes GENERATION_TYPE in upper
        // case.
        c->FAutoIncrement = true;
        TCatalogProperties& p = c->FDataTypeProperties;
        p.WriteString(QStringLiteral("IDENTITYTYPE"), Trimmed(*q, u"GENERATION_TYPE").toUpper());
        // "START WITH: 100, INCREMENT BY: 5, MAX_VALUE: ..." gives IDENTITYSEED 100 and
        // IDENTITYINCREMENT 5; the other options are not kept.
        for (const QRegularExpressionMatch& m : option.globalMatch(q->StringValue(u"IDENTITY_OPTIONS")))
            p.WriteString(m.captured(1) == u"START WITH" ? QStringLiteral("IDENTITYSEED")
                                                         : QStringLiteral("IDENTITYINCREMENT"),
                          m.captured(2));
        // The dictionary's default is the identity's own sequence.
        p.WriteString(QStringLiteral("DEFAULT"), QString());
    }
}

// Hidden virtual columns are excluded by the query; the ones kept lose their expression as a
// default, and the expression goes into the loss note.
void TCatalogOracle10g::ReverseVirtualColumns() {
    QVariantList binds;
    const QString sql = QStringLiteral("SELECT OWNER, TABLE_NAME, COLUMN_NAME FROM ALL_TAB_COLS WHERE "
                                       "VIRTUAL_COLUMN = 'YES' AND HIDDEN_COLUMN = 'NO'") +
                        SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("OWNER"), binds);
    std::optional<TCatalogQuery> q = OptionalQuery(QStringLiteral("oracle.virtualcolumns"), sql, binds);
    if (!q) return;
    while (q->Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(*q, u"OWNER"), q->StringValue(u"TABLE_NAME"));
        TCatalogColumn* c = table ? table->FColumns.Find(q->StringValue(u"COLUMN_NAME")) : nullptr;
        if (!c) continue;
        // Its default is its expression, which names other columns: as a default no script would run.
        const QString expression = c->GetDefaultValue();
        // The expression was read just before; clearing first would leave the note with an empty
        // AS ().
        c->FDataTypeProperties.WriteString(QStringLiteral("DEFAULT"), QString());
        // For a table HR.EMP the note reads "column HR.EMP.TOTAL is virtual, AS (PRICE * QTY):
        // ...".
        FLosses << QStringLiteral(
                       "column %1.%2 is virtual, AS (%3): the model keeps it as a column of its own")
                       .arg(table->FName.Qualified(), c->FName, expression);
    }
}

// Only rows with a comment are read. TABLE_TYPE sends each one to a prepared view or table of that
// name; comments of objects not prepared are ignored.
void TCatalogOracle10g::ReverseTableComments() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("oracle.tablecomments"),
              QStringLiteral("SELECT OWNER, TABLE_NAME, TABLE_TYPE, COMMENTS FROM ALL_TAB_COMMENTS "
                             "WHERE COMMENTS IS NOT NULL") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("OWNER"), binds),
              binds);
    while (q.Next()) {
        const TObjectName name{Trimmed(q, u"OWNER"), q.StringValue(u"TABLE_NAME"), {}};
        if (SameText(Trimmed(q, u"TABLE_TYPE"), u"VIEW")) {
            if (TCatalogView* v = FCatalogViews.Find(name)) v->FDescription = q.StringValue(u"COMMENTS");
        } else if (TCatalogTable* t = FCatalogTables.Find(name)) {
            t->FComments = q.StringValue(u"COMMENTS");
        }
    }
}

// One row per index column, ordered so each index's rows are consecutive and in column position.
// The filter is on the table's owner, so an index in another schema on an accepted table is read
// too.
void TCatalogOracle10g::ReverseIndexes() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("oracle.indexes"),
        QStringLiteral(
            "SELECT A.OWNER, A.INDEX_NAME, A.TABLE_OWNER, A.TABLE_NAME, A.UNIQUENESS, A.INDEX_TYPE, "
            "B.COLUMN_NAME, B.COLUMN_POSITION, B.DESCEND, C.COLUMN_EXPRESSION FROM ALL_INDEXES A "
            "JOIN ALL_IND_COLUMNS B ON B.INDEX_OWNER = A.OWNER AND B.INDEX_NAME = A.INDEX_NAME "
            "LEFT JOIN ALL_IND_EXPRESSIONS C ON C.INDEX_OWNER = B.INDEX_OWNER AND C.INDEX_NAME = "
            "B.INDEX_NAME AND C.COLUMN_POSITION = B.COLUMN_POSITION WHERE A.INDEX_TYPE <> 'LOB'") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("A.TABLE_OWNER"), binds) +
            QStringLiteral(" ORDER BY A.TABLE_OWNER, A.TABLE_NAME, A.OWNER, A.INDEX_NAME, B.COLUMN_POSITION"),
        binds);
    // BITMAP is kept only when there is no destination schema or the destination lists BITMAP
    // among its index types; otherwise the index keeps an empty type.
    const bool bitmaps =
        !FDestSchema || FDestSchema->FIndexTypes.contains(QStringLiteral("BITMAP"), Qt::CaseInsensitive);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"TABLE_OWNER"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        // An index of another owner keeps its owner in its name.
        const QString owner = Trimmed(q, u"OWNER");
        QString name = q.StringValue(u"INDEX_NAME");
        // Index AUD.IDX_A on table HR.EMP is named "AUD.IDX_A"; ReverseKeys builds the same name,
        // so the two can be matched.
        if (owner != table->FName.Schema) name = owner + u'.' + name;
        // The test runs on every row, so a rejected index's column rows are all skipped.
        if (!AcceptIndexName(name)) continue;
        TCatalogIndex* index = table->FIndexes.Find(name);
        // The first row of an index creates it with its uniqueness and type; later rows only add
        // columns.
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = SameText(Trimmed(q, u"UNIQUENESS"), u"UNIQUE");
            const QString kind = Trimmed(q, u"INDEX_TYPE");
            if (bitmaps && (SameText(kind, u"BITMAP") || SameText(kind, u"FUNCTION-BASED BITMAP")))
                index->FIndexType = QStringLiteral("BITMAP");
        }
        index->FColumns << IndexColumn(q);
        // Each column gets its own order, so FColumns and FKeyOrder stay the same length.
        index->FKeyOrder << (SameText(Trimmed(q, u"DESCEND"), u"DESC") ? QStringLiteral("DESC")
                                                                       : QStringLiteral("ASC"));
    }
}

void TCatalogOracle10g::ReversePrimaryKeys() {
    ReverseKeys(QStringLiteral("P"));
}

void TCatalogOracle10g::ReverseUniqueConstraints() {
    ReverseKeys(QStringLiteral("U"));
}

void TCatalogOracle10g::ReverseKeys(const QString& Type) {
    // Type is bound first because its placeholder comes before those the schema filter appends.
    QVariantList binds{Type};
    TCatalogQuery q = Query(
        QStringLiteral("oracle.keys"),
        QStringLiteral(
            "SELECT C.OWNER, C.TABLE_NAME, C.CONSTRAINT_NAME, C.INDEX_OWNER, C.INDEX_NAME, C.GENERATED, "
            "L.COLUMN_NAME, L.POSITION FROM ALL_CONSTRAINTS C JOIN ALL_CONS_COLUMNS L ON L.OWNER = "
            "C.OWNER AND L.CONSTRAINT_NAME = C.CONSTRAINT_NAME WHERE C.CONSTRAINT_TYPE = ?") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("C.OWNER"), binds) +
            QStringLiteral(" ORDER BY C.OWNER, C.TABLE_NAME, C.CONSTRAINT_NAME, L.POSITION"),
        binds);
    // Each key with the name of the index that enforces it, as the index step names indexes.
    std::vector<std::tuple<TCatalogTable*, QString, QString>> keys;
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        const QString name = q.StringValue(u"CONSTRAINT_NAME");
        // A new key starts when the table or constraint name differs from the previous row's; this
        // relies on the ORDER BY keeping a key's rows together.
        if (keys.empty() || std::get<0>(keys.back()) != table || std::get<1>(keys.back()) != name) {
            const QString indexOwner = Trimmed(q, u"INDEX_OWNER");
            QString index = q.StringValue(u"INDEX_NAME");
            // Same naming rule as the index step: an enforcing index in another schema is prefixed
            // with its owner.
            if (!indexOwner.isEmpty() && indexOwner != table->FName.Schema) index = indexOwner + u'.' + index;
            keys.emplace_back(table, name, index);
            // Get reuses an index the index step read under the key's own name and turns it into
            // the key, which is why its columns are cleared and refilled from the constraint.
            TCatalogIndex& key = table->FIndexes.Get(name);
            if (Type == u"P")
                key.SetPrimary();
            else
                key.FUnique = key.FConstraint = true;
            key.FSystemNamed = Generated(q);
            key.FColumns.clear();
            key.FKeyOrder.clear();
        }
        // The entry exists: Get made it on this key's first row. All key columns are ascending.
        TCatalogIndex& key = *table->FIndexes.Find(name);
        key.FColumns << q.StringValue(u"COLUMN_NAME");
        key.FKeyOrder << QStringLiteral("ASC");
    }
    // An index of another name that holds just the key's columns is the key's own: the key makes it.
    for (const auto& [table, name, indexName] : keys) {
        // A key enforced by an index of its own name was merged by Get already; a key with no
        // index name has nothing to match.
        if (indexName.isEmpty() || indexName == name) continue;
        const TCatalogIndex* key = table->FIndexes.Find(name);
        for (int i = 0; i < table->FIndexes.Count(); ++i) {
            const TCatalogIndex& index = table->FIndexes[i];
            // Only a plain index of that name is compared; the first name match ends the search,
            // whether or not it is removed.
            if (index.FName != indexName || index.FConstraint) continue;
            // Compared in order and without regard to case: an index on (ID) enforcing a key on
            // (id) is dropped, while an index on (ID, NAME) enforcing a key on (ID) stays.
            QStringList a = index.FColumns, b = key->FColumns;
            for (QString& s : a)
                s = s.toUpper();
            for (QString& s : b)
                s = s.toUpper();
            if (a == b) table->FIndexes.Remove(i);
            break;
        }
    }
}

void TCatalogOracle10g::ReverseCheckConstraints() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("oracle.checks"),
        QStringLiteral("SELECT C.OWNER, C.TABLE_NAME, C.CONSTRAINT_NAME, C.SEARCH_CONDITION, C.GENERATED "
                       "FROM ALL_CONSTRAINTS C WHERE C.CONSTRAINT_TYPE = 'C'") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("C.OWNER"), binds) +
            QStringLiteral(" ORDER BY C.OWNER, C.TABLE_NAME, C.CONSTRAINT_NAME"),
        binds);
    // A column's NOT NULL is kept as a check of its own; the column says it already.
    static const QRegularExpression notNull(
        QStringLiteral("^\\s*\"([^\"]|\"\")+\"\\s+IS\\s+NOT\\s+NULL\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        const QString condition = q.StringValue(u"SEARCH_CONDITION");
        const QString name = q.StringValue(u"CONSTRAINT_NAME");
        // Skips conditions such as "NAME" IS NOT NULL on one quoted column, and a name already
        // read for this table.
        if (notNull.match(condition).hasMatch() || table->FCheckConstraints.Find(name)) continue;
        TCatalogCheckConstraint& check = table->FCheckConstraints.Add(name);
        // "(SALARY > 0)" is kept as "SALARY > 0".
        check.FDefinition = StripEnclosingParentheses(condition.trimmed());
        check.FSystemNamed = Generated(q);
    }
}

// K2 is joined at K1's position, so each row pairs a child column with the parent column at the
// same place; a key spans as many rows as it has columns.
void TCatalogOracle10g::ReverseForeignKeys() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("oracle.foreignkeys"),
              QStringLiteral(
                  "SELECT RC.OWNER, RC.TABLE_NAME, RC.CONSTRAINT_NAME, RC.R_CONSTRAINT_NAME, RC.DELETE_RULE, "
                  "RC.GENERATED, K1.COLUMN_NAME AS FK_COLUMN_NAME, K2.OWNER AS PK_OWNER, K2.TABLE_NAME AS "
                  "PK_TABLE_NAME, K2.COLUMN_NAME AS PK_COLUMN_NAME FROM ALL_CONSTRAINTS RC JOIN "
                  "ALL_CONS_COLUMNS K1 ON K1.OWNER = RC.OWNER AND K1.CONSTRAINT_NAME = RC.CONSTRAINT_NAME "
                  "JOIN ALL_CONS_COLUMNS K2 ON K2.OWNER = RC.R_OWNER AND K2.CONSTRAINT_NAME = "
                  "RC.R_CONSTRAINT_NAME AND K2.POSITION = K1.POSITION WHERE RC.CONSTRAINT_TYPE = 'R'") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("RC.OWNER"), binds) +
                  QStringLiteral(" ORDER BY RC.OWNER, RC.TABLE_NAME, RC.CONSTRAINT_NAME, K1.POSITION"),
              binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        const QString name = q.StringValue(u"CONSTRAINT_NAME");
        TCatalogForeignKey* key = table->FForeignKeys.Find(name);
        if (!key) {
            key = &table->FForeignKeys.Add(name);
            key->FParentKey = q.StringValue(u"R_CONSTRAINT_NAME");
            // Following the header's rule, the source is the parent table and the target is the
            // child table being read. The update rule stays empty.
            key->FSourceTable = {Trimmed(q, u"PK_OWNER"), q.StringValue(u"PK_TABLE_NAME"), {}};
            key->FTargetTable = table->FName;
            // CASCADE, SET NULL or NO ACTION; Oracle has no update rule.
            key->FDeleteRule = Trimmed(q, u"DELETE_RULE").toUpper();
            key->FSystemNamed = Generated(q);
        }
        // Parent column first, then child column, in position order.
        key->RegisterColumns(q.StringValue(u"PK_COLUMN_NAME"), q.StringValue(u"FK_COLUMN_NAME"));
    }
}

QString TCatalogOracle10g::MetadataText(const QString& Type, const TObjectName& Name) {
    try {
        // The binds follow get_ddl's arguments: object type, name, then owner.
        TCatalogQuery q = Query(QStringLiteral("oracle.ddl"),
                                QStringLiteral("SELECT dbms_metadata.get_ddl(?, ?, ?) AS TEXT FROM dual"),
                                {Type, Name.Name, Name.Schema});
        // No row gives empty text.
        if (!q.Next()) return {};
        // The text starts on a line of its own, indented.
        QString text = q.StringValue(u"TEXT").trimmed();
        // CR LF is first made LF, so turning every LF into CR LF afterwards never doubles a CR.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return NormalizeScript(text.replace(u'\n', QStringLiteral("\r\n")));
    } catch (const TCancelled&) {
        throw;
    } catch (const EntivaError& e) {
        // Gives, for example, "No text of trigger HR.TRG_EMP: ..." and empty text, which callers
        // treat as no text; a cancellation is passed on.
        Report(QStringLiteral("No text of %1 %2: %3").arg(Type.toLower(), Name.Qualified(), e.message()));
        return {};
    }
}

void TCatalogOracle10g::ReverseTableTriggers() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("oracle.triggers"),
        QStringLiteral(
            "SELECT OWNER, TRIGGER_NAME, TABLE_OWNER, TABLE_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, STATUS "
            "FROM ALL_TRIGGERS WHERE BASE_OBJECT_TYPE = 'TABLE'") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("TABLE_OWNER"), binds) +
            QStringLiteral(" ORDER BY TABLE_OWNER, TABLE_NAME, TRIGGER_NAME"),
        binds);
    // The text ends with the statement that enables or disables the trigger.
    static const QRegularExpression state(QStringLiteral("\\r\\nALTER\\s+TRIGGER\\s[^\\r\\n]*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"TABLE_OWNER"), q.StringValue(u"TABLE_NAME"));
        if (!table) continue;
        const TObjectName name{Trimmed(q, u"OWNER"), q.StringValue(u"TRIGGER_NAME"), {}};
        // A trigger in its table's schema keeps its plain name; one from another schema is stored
        // qualified.
        TCatalogTrigger& t =
            table->FTriggers.Add(name.Schema == table->FName.Schema ? name.Name : name.Qualified());
        // BEFORE EACH ROW, AFTER STATEMENT, INSTEAD OF, COMPOUND
        const QString type = Trimmed(q, u"TRIGGER_TYPE").toUpper();
        // INSTEAD OF is kept whole, otherwise the first word: "BEFORE EACH ROW" gives BEFORE and
        // "COMPOUND" gives COMPOUND.
        t.FTiming = type.startsWith(QStringLiteral("INSTEAD OF")) ? QStringLiteral("INSTEAD OF")
                                                                  : type.section(u' ', 0, 0);
        // For example "INSERT OR UPDATE", also used as the description.
        t.FEvents = Trimmed(q, u"TRIGGERING_EVENT").toUpper();
        t.FDescription = t.FEvents;
        QString script = MetadataText(QStringLiteral("TRIGGER"), name);
        // Without a multiline option $ matches only at the text's end, so only a final ALTER
        // TRIGGER line and the CR LF before it go.
        script.remove(state);
        t.FScript = NormalizeScript(script);
        // A disabled trigger is read as an enabled one, and the loss is noted.
        if (SameText(Trimmed(q, u"STATUS"), u"DISABLED"))
            FLosses
                << QStringLiteral("trigger %1 is disabled: the model keeps it enabled").arg(name.Qualified());
    }
}

void TCatalogOracle10g::ReverseViews() {
    for (auto& view : FCatalogViews.Items)
        view->FScript = OracleViewScript(MetadataText(QStringLiteral("VIEW"), view->FName));
    // With tables prepared, the table comment step reads the views' comments as well; only a read
    // with views and no tables runs it here.
    if (!FCatalogTables.Items.empty()) return; // the table comment step read the views' comments too
    ReverseTableComments();
}

void TCatalogOracle10g::ReverseRoutines() {
    QVariantList binds;
    TCatalogQuery q = Query(QStringLiteral("oracle.routinetypes"),
                            QStringLiteral("SELECT DISTINCT OWNER, NAME, TYPE FROM ALL_SOURCE WHERE TYPE IN "
                                           "('FUNCTION', 'PROCEDURE', 'PACKAGE')") +
                                SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("OWNER"), binds),
                            binds);
    // Procedures, functions and packages share one namespace: a name has one type.
    std::map<TCatalogRoutine*, QString> types;
    // The map is keyed by the prepared routine; a name listed with several types keeps the last
    // one read.
    while (q.Next())
        if (TCatalogRoutine* r = FCatalogRoutines.Find({Trimmed(q, u"OWNER"), q.StringValue(u"NAME"), {}}))
            types[r] = Trimmed(q, u"TYPE").toUpper();
    const QStringList all = {QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"),
                             QStringLiteral("PACKAGE")};
    for (auto& routine : FCatalogRoutines.Items) {
        const auto known = types.find(routine.get());
        const QStringList candidates =
            known != types.end() && all.contains(known->second) ? QStringList{known->second} : all;
        // PACKAGE stays when no candidate returns text.
        routine->FRoutineType = QStringLiteral("PACKAGE");
        for (const QString& type : candidates) {
            const QString text = MetadataText(type, routine->FName);
            // MetadataText gives empty text on failure, after reporting it, so the next candidate
            // is tried.
            if (text.isEmpty()) continue;
            routine->FRoutineType = type;
            // Only a package's text is split into declaration and body.
            routine->FScript = type == u"PACKAGE" ? SeparatePackageBody(text) : text;
            break;
        }
    }
}

void TCatalogOracle10g::ReverseSequences() {
    QVariantList binds;
    // The limits run to 28 digits: they come as text, never through a floating-point number.
    TCatalogQuery q =
        Query(QStringLiteral("oracle.sequencedefs"),
              QStringLiteral(
                  "SELECT SEQUENCE_OWNER, SEQUENCE_NAME, TO_CHAR(MIN_VALUE) AS MIN_VALUE, TO_CHAR(MAX_VALUE) "
                  "AS MAX_VALUE, TO_CHAR(INCREMENT_BY) AS INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, "
                  "TO_CHAR(LAST_NUMBER) AS LAST_NUMBER FROM ALL_SEQUENCES") +
                  SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("SEQUENCE_OWNER"), binds),
              binds);
    // Rows of sequences the reader did not prepare are skipped.
    while (q.Next()) {
        TCatalogSequence* s =
            FCatalogSequences.Find({Trimmed(q, u"SEQUENCE_OWNER"), q.StringValue(u"SEQUENCE_NAME"), {}});
        if (!s) continue;
        TCatalogProperties& p = s->FProperties;
        // Oracle keeps no start value once a sequence is made: it goes on from the first number not yet
        // handed out, which LAST_NUMBER is (past the cached ones).
        const QString next = Trimmed(q, u"LAST_NUMBER");
        // START is the next number not yet handed out, not the value the sequence was made with.
        p.WriteString(QStringLiteral("START"), next);
        p.WriteString(QStringLiteral("INCREMENT"), Trimmed(q, u"INCREMENT_BY"));
        p.WriteString(QStringLiteral("MINVALUE"), Trimmed(q, u"MIN_VALUE"));
        p.WriteString(QStringLiteral("MAXVALUE"), Trimmed(q, u"MAX_VALUE"));
        // 0 is NOCACHE, which the schema files cannot say: the sequence takes the default cache.
        p.WriteInteger(QStringLiteral("CACHE"), q.IntegerValue(u"CACHE_SIZE"));
        p.WriteString(QStringLiteral("CYCLE"),
                      SequenceFlag(QStringLiteral("CYCLE"), q.BooleanValue(u"CYCLE_FLAG")));
        p.WriteString(QStringLiteral("ORDER"),
                      SequenceFlag(QStringLiteral("ORDER"), q.BooleanValue(u"ORDER_FLAG")));
        // Written for every sequence read, since none keeps its original start value.
        FLosses << QStringLiteral("sequence %1: Oracle keeps no start value; it starts at its next value, %2 "
                                  "(LAST_NUMBER)")
                       .arg(s->FName.Qualified(), next);
    }
}
