/*
 * Reads a Firebird or InterBase database's rdb$ system tables into catalog objects, with system
 * objects filtered out by their system flag. The Get*Names methods list user tables, views,
 * routines, generators and domains with an empty schema part. The Reverse* methods fill in objects
 * that are already in the catalog: rows whose table, view, routine, generator or domain is not
 * found are skipped. Names are read from blank-padded CHAR fields through FbName, and Firebird's
 * type codes are turned into type names and declarations that become column, domain and parameter
 * text and CREATE scripts. The InterBase classes change the type mapping and the object types,
 * read character set and collation as ids, and resolve those ids to names through a cached lookup.
 */
#include "CatalogFirebird.h"

#include "SqlText.h"

#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QRegularExpression>
#include <map>

namespace {

// The name the server gives a constraint declared without one.
bool ServerMadeName(const QString& Name) {
    // Matches only a whole name of INTEG_ followed by digits: INTEG_12 matches, while INTEG_ and
    // MY_INTEG_1 do not. Indexes, checks and foreign keys use this match to set their system-named
    // flag.
    static const QRegularExpression integ(QStringLiteral("^INTEG_[0-9]+$"));
    return integ.match(Name).hasMatch();
}

// The coalesce makes a row whose system flag is null count as a user object, in the same way as
// flag 0. The %1 is filled with a table alias.
const QString kUserObject = QStringLiteral("coalesce(%1.rdb$system_flag, 0) = 0");

// For example, UserObject("g") gives "coalesce(g.rdb$system_flag, 0) = 0", which is then spliced
// into a where clause.
QString UserObject(const QString& Alias) {
    return kUserObject.arg(Alias);
}

// Names in the rdb$ tables are CHAR fields padded with blanks.
QString FbName(const TCatalogQuery& Q, QStringView Field) {
    // Only trailing blanks are removed, so "EMPLOYEE   " becomes "EMPLOYEE", leading blanks are
    // kept, and a field of blanks only becomes an empty string.
    QString name = Q.StringValue(Field);
    qsizetype end = name.size();
    while (end > 0 && name[end - 1] == u' ')
        --end;
    name.truncate(end);
    return name;
}

QString Quoted(const QString& Name) {
    return QuoteDoubleQuoted(Name);
}

// Field types of the rdb$ tables.
enum TFieldType : qint64 {
    ftSmallint = 7,
    ftInteger = 8,
    ftQuad = 9,
    ftFloat = 10,
    ftDFloat = 11,
    ftDate = 12,
    ftTime = 13,
    ftChar = 14,
    ftInt64 = 16,
    ftBooleanInterbase = 17,
    ftBoolean = 23,
    ftDouble = 27,
    ftTimestamp = 35,
    ftVarchar = 37,
    ftCString = 40,
    ftBlob = 261,
};

// The types whose LENGTH property is the character length and whose declaration carries a (length)
// argument. A text blob is not one of them.
bool IsCharacterType(const QString& Type) {
    return Type == u"CHAR" || Type == u"VARCHAR" || Type == u"CSTRING";
}

// Trigger types: 1 to 6 are one action; larger ones encode up to three actions in two bits each.
std::pair<QString, QString> TriggerTiming(qint64 Type) {
    static const QStringList actions = {QString(), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                        QStringLiteral("DELETE")};
    // Adding one makes bit 0 carry the timing for the single-action codes too. Type 1 gives 2
    // (BEFORE INSERT), type 2 gives 3 (AFTER INSERT), and type 6 gives 7 (AFTER DELETE).
    const qint64 shifted = Type + 1;
    const QString timing = (shifted & 1) ? QStringLiteral("AFTER") : QStringLiteral("BEFORE");
    QStringList events;
    // A slot value of 0 means no action is there, so actions[0] is never appended. When more than
    // one action is found, they are joined by " OR " in slot order.
    for (int slot = 0; slot < 3; ++slot)
        if (const qint64 action = (shifted >> (1 + 2 * slot)) & 3; action != 0) events << actions[action];
    return {timing, events.join(QStringLiteral(" OR "))};
}

// For NUMERIC and DECIMAL the stored scale is negated: precision 10 with scale -2 gives "(10,2)".
// A BLOB gets its sub-type, plus a segment size only when that size is positive. A text blob is
// named "BLOB SUB_TYPE TEXT", which is not equal to "BLOB", so it gets no arguments. Every other
// type gets none.
QString TypeArguments(const QString& Type, qint64 Length, qint64 Precision, qint64 Scale, qint64 Segment,
                      qint64 SubType) {
    if (IsCharacterType(Type)) return u'(' + QString::number(Length) + u')';
    if (Type == u"NUMERIC" || Type == u"DECIMAL")
        return u'(' + QString::number(Precision) + u',' + QString::number(-Scale) + u')';
    if (Type == u"BLOB")
        return QStringLiteral(" SUB_TYPE ") + QString::number(SubType) +
               (Segment > 0 ? QStringLiteral(" SEGMENT SIZE ") + QString::number(Segment) : QString());
    return {};
}

} // namespace

// The Firebird reader adds generators, checks, triggers, table comments and domains to the object
// types it offers.
TCatalogFirebird2::TCatalogFirebird2() {
    FSourceID = QStringLiteral("FIREBIRD2");
    for (TCatalogObjectType t :
         {TCatalogObjectType::cotGenerator, TCatalogObjectType::cotCheckConstraint,
          TCatalogObjectType::cotTrigger, TCatalogObjectType::cotTableComment, TCatalogObjectType::cotDomain})
        FObjectTypes.Add(t);
}

namespace {

// The query is taken by value and read to its end. Each row's object_name becomes one name with an
// empty schema part, in the query's own order.
QList<TObjectName> NameList(TCatalogQuery Q) {
    QList<TObjectName> names;
    while (Q.Next())
        names.append({QString(), FbName(Q, u"object_name"), {}});
    return names;
}

} // namespace

// A relation with no view source is a table. The view query below uses the same relation rows,
// keeping the ones that do have a view source.
QList<TObjectName> TCatalogFirebird2::GetTableNames() {
    return NameList(Query(
        QStringLiteral("fb.tables"),
        QStringLiteral("select r.rdb$relation_name as object_name from rdb$relations r where ") +
            UserObject(QStringLiteral("r")) + QStringLiteral(" and r.rdb$view_source is null order by 1")));
}

QList<TObjectName> TCatalogFirebird2::GetViewNames() {
    return NameList(
        Query(QStringLiteral("fb.views"),
              QStringLiteral("select r.rdb$relation_name as object_name from rdb$relations r where ") +
                  UserObject(QStringLiteral("r")) +
                  QStringLiteral(" and r.rdb$view_source is not null order by 1")));
}

// Procedures come first, then functions, each group sorted on its own. When functions are
// available, packaged procedures are left out, and only functions with no package and no module
// name are added. A name that is both a procedure and a function appears twice.
QList<TObjectName> TCatalogFirebird2::GetRoutineNames() {
    QList<TObjectName> names = NameList(
        Query(QStringLiteral("fb.procedures"),
              QStringLiteral("select p.rdb$procedure_name as object_name from rdb$procedures p where ") +
                  UserObject(QStringLiteral("p")) +
                  (HasFunctions() ? QStringLiteral(" and p.rdb$package_name is null") : QString()) +
                  QStringLiteral(" order by 1")));
    if (HasFunctions())
        names += NameList(
            Query(QStringLiteral("fb.functions"),
                  QStringLiteral("select f.rdb$function_name as object_name from rdb$functions f where ") +
                      UserObject(QStringLiteral("f")) +
                      QStringLiteral(" and f.rdb$package_name is null and f.rdb$module_name is null "
                                     "order by 1")));
    return names;
}

QList<TObjectName> TCatalogFirebird2::GetGeneratorNames() {
    return NameList(
        Query(QStringLiteral("fb.generators"),
              QStringLiteral("select g.rdb$generator_name as object_name from rdb$generators g where ") +
                  UserObject(QStringLiteral("g")) + QStringLiteral(" order by 1")));
}

QList<TObjectName> TCatalogFirebird2::GetDomainNames() {
    // Columns declared without a domain get one of the system's own, named RDB$n.
    return NameList(Query(QStringLiteral("fb.domains"),
                          QStringLiteral("select f.rdb$field_name as object_name from rdb$fields f where ") +
                              UserObject(QStringLiteral("f")) +
                              QStringLiteral(" and f.rdb$field_name not starting with 'RDB$' order by 1")));
}

// The scale is not used. An integer code with sub-type 1 is NUMERIC and with sub-type 2 is
// DECIMAL, whatever its size. A blob of sub-type 1 is named as a text blob. Any code that is not
// listed, including 17 here, gives "UNKNOWN".
QString TCatalogFirebird2::TypeName(qint64 Type, qint64 SubType, qint64 /*Scale*/) const {
    if ((Type == ftSmallint || Type == ftInteger || Type == ftInt64) && (SubType == 1 || SubType == 2))
        return SubType == 1 ? QStringLiteral("NUMERIC") : QStringLiteral("DECIMAL");
    switch (Type) {
    case ftSmallint:
        return QStringLiteral("SMALLINT");
    case ftInteger:
        return QStringLiteral("INTEGER");
    case ftQuad:
        return QStringLiteral("QUAD");
    case ftFloat:
        return QStringLiteral("FLOAT");
    case ftDFloat:
        return QStringLiteral("D_FLOAT");
    case ftDate:
        return QStringLiteral("DATE");
    case ftTime:
        return QStringLiteral("TIME");
    case ftChar:
        return QStringLiteral("CHAR");
    case ftInt64:
        return QStringLiteral("BIGINT");
    case ftBoolean:
        return QStringLiteral("BOOLEAN");
    case ftDouble:
        return QStringLiteral("DOUBLE PRECISION");
    case ftTimestamp:
        return QStringLiteral("TIMESTAMP");
    case ftVarchar:
        return QStringLiteral("VARCHAR");
    case ftCString:
        return QStringLiteral("CSTRING");
    case ftBlob:
        return SubType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

// A column or parameter built on a user domain is declared by the domain's name alone. When the
// source is empty or is a server-made RDB$ domain, the declaration is the type name plus
// TypeArguments, for example VARCHAR(40).
QString TCatalogFirebird2::Declaration(const TCatalogQuery& Q, const QString& Type) const {
    const QString source = FbName(Q, u"field_source");
    if (!source.isEmpty() && !source.startsWith(QStringLiteral("RDB$"))) return source;
    return Type + TypeArguments(Type, Q.IntegerValue(u"char_len"), Q.IntegerValue(u"field_precision"),
                                Q.IntegerValue(u"field_scale"), Q.IntegerValue(u"segment_length"),
                                Q.IntegerValue(u"data_subtype"));
}

// Returns one row per column of every user table, in table then position order. The character set
// and collation are left joins, so non-character columns still come back, with null names. The
// collation is matched on the column's own id or else the domain's id, together with the domain's
// character set.
TCatalogQuery TCatalogFirebird2::ColumnsQuery() {
    return Query(
        QStringLiteral("fb.columns"),
        QStringLiteral(
            "select rf.rdb$relation_name as table_name, rf.rdb$field_position as field_position, "
            "rf.rdb$field_name as column_name, rf.rdb$null_flag as null_flag, f.rdb$null_flag as "
            "domain_null_flag, "
            "rf.rdb$field_source as field_source, f.rdb$field_type as data_type, f.rdb$field_sub_type as "
            "data_subtype, "
            "f.rdb$character_length as char_len, f.rdb$field_precision as field_precision, "
            "f.rdb$field_scale as field_scale, rf.rdb$default_source as default_source, "
            "f.rdb$computed_source as computed_source, f.rdb$segment_length as segment_length, "
            "rf.rdb$description as description, f.rdb$dimensions as dimensions, "
            "coll.rdb$collation_name as collation_name, cs.rdb$character_set_name as character_set_name, "
            "rf.rdb$identity_type as identity_type "
            "from rdb$relation_fields rf "
            "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
            "left join rdb$collations coll on coll.rdb$collation_id = coalesce(rf.rdb$collation_id, "
            "f.rdb$collation_id) and coll.rdb$character_set_id = f.rdb$character_set_id "
            "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_source is null "
            "order by rf.rdb$relation_name, rf.rdb$field_position"));
}

// Firebird's column query already joins the names in. The InterBase override reads ids instead and
// looks the names up.
void TCatalogFirebird2::ReadCollation(const TCatalogQuery& Q, QString& CharacterSet, QString& Collation) {
    CharacterSet = FbName(Q, u"character_set_name");
    Collation = FbName(Q, u"collation_name");
}

// Maps each field (domain) name to its array bounds, one entry per dimension in dimension order,
// joined by commas. A lower bound of 1 is left out. For example, rows (1,10) and (0,5) give
// "10,0:5".
QHash<QString, QString> TCatalogFirebird2::Dimensions() {
    QHash<QString, QString> dimensions;
    TCatalogQuery q =
        Query(QStringLiteral("fb.dimensions"),
              QStringLiteral("select d.rdb$field_name as field_name, d.rdb$lower_bound as lower_bound, "
                             "d.rdb$upper_bound as upper_bound from rdb$field_dimensions d "
                             "order by d.rdb$field_name, d.rdb$dimension"));
    while (q.Next()) {
        const qint64 lower = q.IntegerValue(u"lower_bound");
        const QString upper = QString::number(q.IntegerValue(u"upper_bound"));
        // operator[] inserts an empty string for a field seen for the first time, so no comma
        // comes before its first dimension.
        QString& text = dimensions[FbName(q, u"field_name")];
        if (!text.isEmpty()) text += u',';
        text += lower == 1 ? upper : QString::number(lower) + u':' + upper;
    }
    return dimensions;
}

void TCatalogFirebird2::ReverseTableColumns() {
    const QHash<QString, QString> dimensions = Dimensions();
    // The server writes the database's character set into every character column it was not given
    // for: a column of that set is read without one, as it was written.
    TCatalogQuery defaults = Query(QStringLiteral("fb.charset"),
                                   QStringLiteral("select rdb$character_set_name as character_set_name "
                                                  "from rdb$database"));
    // If rdb$database returns no row, the database character set is empty. A column's set is then
    // dropped for that reason only when the set itself is empty.
    const QString databaseCharacterSet =
        defaults.Next() ? FbName(defaults, u"character_set_name") : QString();
    TCatalogQuery q = ColumnsQuery();
    while (q.Next()) {
        // PreparedTable gives null for a table that is not being read, and all of that table's
        // columns are skipped.
        TCatalogTable* table = PreparedTable(QString(), FbName(q, u"table_name"));
        if (!table) continue;
        TCatalogColumn& c = table->FColumns.Add(FbName(q, u"column_name"));
        c.FOrdinalPosition = q.IntegerValue(u"field_position");
        const qint64 subType = q.IntegerValue(u"data_subtype");
        const QString computed = q.StringValue(u"computed_source");
        const QString type = TypeName(q.IntegerValue(u"data_type"), subType, q.IntegerValue(u"field_scale"));
        // A column is nullable only when neither the column's null flag nor its domain's null flag
        // is 1.
        c.FNullable = q.IntegerValue(u"null_flag") != 1 && q.IntegerValue(u"domain_null_flag") != 1;
        c.FDescription = q.StringValue(u"description").trimmed();
        TCatalogProperties& p = c.FDataTypeProperties;
        // Character columns count characters (the byte length is that times the character set's width).
        p.WriteInteger(QStringLiteral("LENGTH"), IsCharacterType(type) ? q.IntegerValue(u"char_len")
                                                                       : q.IntegerValue(u"field_precision"));
        // The scale is stored as zero or negative, so its absolute value is the number of
        // decimals: scale -2 gives DECIMALS 2.
        p.WriteInteger(QStringLiteral("DECIMALS"), std::abs(q.IntegerValue(u"field_scale")));
        if (type.startsWith(QStringLiteral("BLOB"))) {
            // A text blob's type name says its sub-type already.
            if (type == u"BLOB") p.WriteString(QStringLiteral("SUBTYPE"), QString::number(subType));
            // 80 is the size the server gives a blob declared without one.
            if (const qint64 segment = q.IntegerValue(u"segment_length"); segment != 80)
                p.WriteString(QStringLiteral("SEGMENTSIZE"), QString::number(segment));
        }
        QString characterSet, collation;
        ReadCollation(q, characterSet, collation);
        // A collation of NONE, or one that bears the character set's own name, is dropped. The set
        // itself is then dropped if it is NONE, or if no collation is left and it equals the
        // database's set. For example, in a UTF8 database a UTF8 column with collation UTF8 ends
        // with both empty, while collation UNICODE_CI keeps both.
        if (SameText(collation, u"NONE") || collation == characterSet) collation.clear();
        if (SameText(characterSet, u"NONE") ||
            (collation.isEmpty() && SameText(characterSet, databaseCharacterSet)))
            characterSet.clear();
        p.WriteString(QStringLiteral("CHARACTERSET"), characterSet);
        p.WriteString(QStringLiteral("COLLATE"), collation);
        // For a computed column the type is "COMPUTED BY", the declared type carries the trimmed
        // expression, and STATEMENT keeps the expression untrimmed.
        if (!computed.trimmed().isEmpty()) {
            c.FDataType = QStringLiteral("COMPUTED BY");
            c.FDeclaredType = QStringLiteral("COMPUTED BY ") + computed.trimmed();
            p.WriteString(QStringLiteral("STATEMENT"), computed);
        } else {
            c.FDataType = TranslateDataType(type);
            c.FDeclaredType = Declaration(q, type);
        }
        // The stored default source begins with the DEFAULT keyword, which is stripped so that
        // only the value is kept.
        p.WriteString(QStringLiteral("DEFAULT"),
                      StripLeadingKeyword(q.StringValue(u"default_source"), QStringLiteral("DEFAULT")));
        // Bounds are looked up by the column's field source. They are stored and also appended to
        // the declared type, for example INTEGER[10,0:5].
        if (const QString d = dimensions.value(FbName(q, u"field_source")); !d.isEmpty()) {
            p.WriteString(QStringLiteral("DIMENSION"), d);
            c.FDeclaredType += u'[' + d + u']';
        }
        // InterBase's column query selects no identity_type, so the field is checked for first.
        // Any non-null identity type is recorded as auto-increment BY DEFAULT.
        if (q.HasField(u"identity_type") && !q.IsNull(u"identity_type")) {
            c.FAutoIncrement = true;
            p.WriteString(QStringLiteral("IDENTITYTYPE"), QStringLiteral("BY DEFAULT"));
        }
    }
}

// The query gives one row per index segment. An expression index has no segments, so its single
// row has a null column name. An index behind a constraint takes the constraint's name, and any
// other index keeps its own.
void TCatalogFirebird2::ReverseIndexes() {
    TCatalogQuery q =
        Query(QStringLiteral("fb.indexes"),
              QStringLiteral(
                  "select i.rdb$relation_name as table_name, i.rdb$index_name as index_name, "
                  "i.rdb$unique_flag as unique_flag, i.rdb$index_type as index_type, "
                  "s.rdb$field_name as column_name, i.rdb$description as description, "
                  "i.rdb$expression_source as expression_source, c.rdb$constraint_name as constraint_name, "
                  "c.rdb$constraint_type as constraint_type from rdb$indices i "
                  "left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                  "left join rdb$relation_constraints c on c.rdb$index_name = i.rdb$index_name where ") +
                  UserObject(QStringLiteral("i")) +
                  QStringLiteral(" order by i.rdb$relation_name, i.rdb$index_name, s.rdb$field_position"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), FbName(q, u"table_name"));
        if (!table) continue;
        const QString constraintType = FbName(q, u"constraint_type");
        // The index behind a foreign key belongs to the key.
        if (constraintType == u"FOREIGN KEY") continue;
        const QString name =
            constraintType.isEmpty() ? FbName(q, u"index_name") : FbName(q, u"constraint_name");
        // Rows whose name AcceptIndexName rejects are skipped, and that applies to every segment
        // of such an index.
        if (!AcceptIndexName(name)) continue;
        // The first row of an index creates it and sets its flags, comment and direction. Later
        // rows of the same name only append columns.
        TCatalogIndex* index = table->FIndexes.Find(name);
        if (!index) {
            index = &table->FIndexes.Add(name);
            index->FUnique = q.IntegerValue(u"unique_flag") == 1;
            if (constraintType == u"PRIMARY KEY") index->SetPrimary();
            if (constraintType == u"UNIQUE") index->FConstraint = true;
            index->FSystemNamed = !constraintType.isEmpty() && ServerMadeName(name);
            index->FComment = q.StringValue(u"description").trimmed();
            // An expression index takes its expression, with the COMPUTED keyword stripped, as its
            // single column. The continue keeps its null column name from being appended as well.
            if (const QString expression = q.StringValue(u"expression_source").trimmed();
                !expression.isEmpty()) {
                index->FColumns << StripLeadingKeyword(expression, QStringLiteral("COMPUTED"));
                index->FKeyOrder << (q.IntegerValue(u"index_type") == 1 ? QStringLiteral("DESC")
                                                                        : QStringLiteral("ASC"));
                continue;
            }
        }
        // A row with no segment adds no column to an index that already exists.
        if (q.IsNull(u"column_name")) continue;
        index->FColumns << FbName(q, u"column_name");
        // The direction is the whole index's.
        index->FKeyOrder << (q.IntegerValue(u"index_type") == 1 ? QStringLiteral("DESC")
                                                                : QStringLiteral("ASC"));
    }
}

// Each CHECK constraint is read through the trigger the server made for it, and trigger type 1
// (BEFORE INSERT by TriggerTiming) is the one used. The min and max of the trigger's dependent
// field names on the table are equal only when it depends on one distinct column.
void TCatalogFirebird2::ReverseCheckConstraints() {
    TCatalogQuery q =
        Query(QStringLiteral("fb.checks"),
              QStringLiteral(
                  "select c.rdb$relation_name as table_name, c.rdb$constraint_name as "
                  "constraint_name, t.rdb$trigger_source as definition, "
                  "(select min(d.rdb$field_name) from rdb$dependencies d where d.rdb$dependent_name = "
                  "t.rdb$trigger_name and d.rdb$depended_on_name = c.rdb$relation_name) as first_column, "
                  "(select max(d.rdb$field_name) from rdb$dependencies d where d.rdb$dependent_name = "
                  "t.rdb$trigger_name and d.rdb$depended_on_name = c.rdb$relation_name) as last_column "
                  "from rdb$relation_constraints c "
                  "join rdb$check_constraints cc on cc.rdb$constraint_name = c.rdb$constraint_name "
                  "join rdb$triggers t on t.rdb$trigger_name = cc.rdb$trigger_name "
                  "where c.rdb$constraint_type = 'CHECK' and t.rdb$trigger_type = 1 "
                  "order by c.rdb$relation_name, c.rdb$constraint_name"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), FbName(q, u"table_name"));
        const QString name = FbName(q, u"constraint_name");
        // The Find makes a constraint that returns more than one row be read only once, from its
        // first row.
        if (!table || table->FCheckConstraints.Find(name)) continue;
        const QString text = StripLeadingKeyword(q.StringValue(u"definition"), QStringLiteral("CHECK"));
        TCatalogCheckConstraint& check = table->FCheckConstraints.Add(name);
        check.FDefinition = StripEnclosingParentheses(text);
        check.FSystemNamed = ServerMadeName(name);
        // A check the server named itself on one column was written on that column.
        const QString column = FbName(q, u"first_column");
        // Only a server-named check that depends on exactly one column is tied to that column. A
        // check with its own name stays table-level.
        if (check.FSystemNamed && !column.isEmpty() && column == FbName(q, u"last_column"))
            check.FColumn = column;
    }
}

// Reads triggers that belong to a relation, leaving out the triggers behind check constraints.
// They are ordered by table, then position, then name, and each table's triggers are added in that
// order.
void TCatalogFirebird2::ReverseTableTriggers() {
    TCatalogQuery q =
        Query(QStringLiteral("fb.triggers"),
              QStringLiteral("select t.rdb$trigger_name as trigger_name, t.rdb$relation_name as "
                             "table_name, t.rdb$trigger_type as trigger_type, t.rdb$trigger_sequence as "
                             "trigger_sequence, t.rdb$trigger_source as definition, "
                             "t.rdb$trigger_inactive as trigger_inactive, t.rdb$description as "
                             "trigger_comment from rdb$triggers t where ") +
                  UserObject(QStringLiteral("t")) +
                  QStringLiteral(" and t.rdb$relation_name is not null and not exists (select 1 from "
                                 "rdb$check_constraints cc where cc.rdb$trigger_name = t.rdb$trigger_name) "
                                 "order by t.rdb$relation_name, t.rdb$trigger_sequence, t.rdb$trigger_name"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), FbName(q, u"table_name"));
        if (!table) continue;
        TCatalogTrigger& t = table->FTriggers.Add(FbName(q, u"trigger_name"));
        // TriggerTiming gives both parts. The description is the event text alone, for example
        // "INSERT OR UPDATE".
        std::tie(t.FTiming, t.FEvents) = TriggerTiming(q.IntegerValue(u"trigger_type"));
        t.FDescription = t.FEvents;
        t.FComment = q.StringValue(u"trigger_comment").trimmed();
        const qint64 position = q.IntegerValue(u"trigger_sequence");
        // The script has the form CREATE TRIGGER "T" FOR "TABLE", then INACTIVE when the trigger
        // is inactive, then the timing and events with POSITION n only for a position above 0, and
        // then the stored source.
        t.FScript = NormalizeScript(
            QStringLiteral("CREATE TRIGGER ") + Quoted(t.FName) + QStringLiteral(" FOR ") +
            Quoted(table->FName.Name) +
            (q.IntegerValue(u"trigger_inactive") == 1 ? QStringLiteral(" INACTIVE") : QString()) +
            QStringLiteral("\r\n  ") + t.FTiming + u' ' + t.FEvents +
            (position > 0 ? QStringLiteral(" POSITION ") + QString::number(position) : QString()) +
            QStringLiteral("\r\n") + q.StringValue(u"definition"));
    }
}

// Only tables that have a description are read, so other tables keep whatever comment they already
// hold.
void TCatalogFirebird2::ReverseTableComments() {
    TCatalogQuery q =
        Query(QStringLiteral("fb.tablecomments"),
              QStringLiteral("select r.rdb$relation_name as table_name, r.rdb$description as "
                             "table_comment from rdb$relations r where ") +
                  UserObject(QStringLiteral("r")) +
                  QStringLiteral(" and r.rdb$view_source is null and r.rdb$description is not null"));
    while (q.Next())
        if (TCatalogTable* table = PreparedTable(QString(), FbName(q, u"table_name")))
            table->FComments = q.StringValue(u"table_comment").trimmed();
}

// Each row pairs one foreign-key column with the referenced column at the same segment position.
// Get creates the key on its first row and returns it on later rows, so a two-column key gets both
// column pairs in position order. The source table is the referenced table, and the target is the
// table that holds the key.
void TCatalogFirebird2::ReverseForeignKeys() {
    TCatalogQuery q =
        Query(QStringLiteral("fb.foreignkeys"),
              QStringLiteral(
                  "select c.rdb$constraint_name as constraint_name, c.rdb$relation_name as fk_table_name, "
                  "s.rdb$field_name as fk_column_name, p.rdb$relation_name as pk_table_name, "
                  "ps.rdb$field_name as pk_column_name, p.rdb$constraint_name as name_ref, "
                  "r.rdb$update_rule as update_rule, r.rdb$delete_rule as delete_rule "
                  "from rdb$relation_constraints c "
                  "join rdb$ref_constraints r on r.rdb$constraint_name = c.rdb$constraint_name "
                  "join rdb$relation_constraints p on p.rdb$constraint_name = r.rdb$const_name_uq "
                  "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                  "join rdb$index_segments ps on ps.rdb$index_name = p.rdb$index_name "
                  "and ps.rdb$field_position = s.rdb$field_position "
                  "where c.rdb$constraint_type = 'FOREIGN KEY' "
                  "order by c.rdb$relation_name, c.rdb$constraint_name, s.rdb$field_position"));
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(QString(), FbName(q, u"fk_table_name"));
        if (!table) continue;
        TCatalogForeignKey& key = table->FForeignKeys.Get(FbName(q, u"constraint_name"));
        // These fields are set again on every row of the key, with the same values each time.
        key.FSystemNamed = ServerMadeName(key.FName);
        key.FSourceTable = {QString(), FbName(q, u"pk_table_name"), {}};
        key.FTargetTable = table->FName;
        key.FParentKey = FbName(q, u"name_ref");
        key.FSourceCols << FbName(q, u"pk_column_name");
        key.FTargetCols << FbName(q, u"fk_column_name");
        key.FUpdateRule = FbName(q, u"update_rule");
        key.FDeleteRule = FbName(q, u"delete_rule");
    }
}

// Columns are read first for all views, in position order, so that each view's definition can then
// be scripted with its column list.
void TCatalogFirebird2::ReverseViews() {
    std::map<QString, QStringList> columns;
    TCatalogQuery cq =
        Query(QStringLiteral("fb.viewcolumns"),
              QStringLiteral("select rf.rdb$relation_name as view_name, rf.rdb$field_name as field_name "
                             "from rdb$relation_fields rf join rdb$relations r on r.rdb$relation_name = "
                             "rf.rdb$relation_name where r.rdb$view_source is not null and ") +
                  UserObject(QStringLiteral("r")) +
                  QStringLiteral(" order by rf.rdb$relation_name, rf.rdb$field_position"));
    while (cq.Next())
        columns[FbName(cq, u"view_name")] << FbName(cq, u"field_name");
    TCatalogQuery q =
        Query(QStringLiteral("fb.viewdefs"),
              QStringLiteral("select r.rdb$relation_name as view_name, r.rdb$view_source as definition, "
                             "r.rdb$description as view_comment from rdb$relations r where ") +
                  UserObject(QStringLiteral("r")) + QStringLiteral(" and r.rdb$view_source is not null"));
    while (q.Next()) {
        TCatalogView* v = FCatalogViews.Find({QString(), FbName(q, u"view_name"), {}});
        if (!v) continue;
        // operator[] gives an empty list for a view with no column rows, and that view is scripted
        // without a column list.
        v->FColumns = columns[v->FName.Name];
        QStringList quoted;
        for (const QString& c : v->FColumns)
            quoted << Quoted(c);
        const QString list = quoted.isEmpty()
                                 ? QString()
                                 : QStringLiteral("\r\n(\r\n") + quoted.join(QStringLiteral(", ")) +
                                       QStringLiteral("\r\n)\r\n");
        // The script has the form CREATE VIEW "V" followed by the parenthesised, quoted column
        // names, AS, and the stored select.
        v->FScript = NormalizeScript(QStringLiteral("CREATE VIEW ") + Quoted(v->FName.Name) + list +
                                     QStringLiteral(" AS\r\n") + q.StringValue(u"definition"));
        v->FDescription = q.StringValue(u"view_comment").trimmed();
    }
}

void TCatalogFirebird2::ReverseRoutines() {
    // Parameters of every procedure (and function) at once: name, direction, field.
    struct TParameter {
        // Type holds the whole parameter text, the quoted name followed by its declaration; group
        // joins only Type.
        QString Name;
        QString Type;
    };
    // Maps each owner to the rows whose parameter_type is 0 (first) and all the other rows
    // (second). For procedures these are the inputs and the outputs. For functions the argument
    // position is read as parameter_type, so position 0, the result, goes first and every argument
    // goes second.
    std::map<QString, std::pair<QList<TParameter>, QList<TParameter>>> parameters;
    // Each parameter becomes the quoted name, a blank, and then the domain name, or a declaration
    // when the domain is a server-made RDB$ one. CHARACTER SET is appended only for character
    // types whose set is present and not NONE.
    const auto readParameters = [&](TCatalogQuery Q) {
        while (Q.Next()) {
            // The scale passed here is 0, and TypeName ignores the scale in any case.
            const QString type = TypeName(Q.IntegerValue(u"data_type"), Q.IntegerValue(u"data_subtype"), 0);
            QString text = QuoteDoubleQuoted(FbName(Q, u"parameter_name")) + u' ';
            const QString source = FbName(Q, u"field_source");
            text += !source.startsWith(QStringLiteral("RDB$")) ? source : Declaration(Q, type);
            const QString characterSet = FbName(Q, u"character_set_name");
            if (!characterSet.isEmpty() && !SameText(characterSet, u"NONE") && IsCharacterType(type))
                text += QStringLiteral(" CHARACTER SET ") + characterSet;
            auto& lists = parameters[FbName(Q, u"owner_name")];
            (Q.IntegerValue(u"parameter_type") == 0 ? lists.first : lists.second).append({QString(), text});
        }
    };
    const QString fieldColumns = QStringLiteral(
        "f.rdb$field_type as data_type, f.rdb$field_sub_type as data_subtype, f.rdb$character_length as "
        "char_len, f.rdb$field_precision as field_precision, f.rdb$field_scale as field_scale, "
        "f.rdb$segment_length as segment_length, cs.rdb$character_set_name as character_set_name ");
    readParameters(Query(
        QStringLiteral("fb.procedureparameters"),
        QStringLiteral("select pp.rdb$procedure_name as owner_name, pp.rdb$parameter_name as "
                       "parameter_name, pp.rdb$parameter_type as parameter_type, pp.rdb$field_source as "
                       "field_source, ") +
            fieldColumns +
            QStringLiteral("from rdb$procedure_parameters pp join rdb$fields f on f.rdb$field_name = "
                           "pp.rdb$field_source left join rdb$character_sets cs on "
                           "cs.rdb$character_set_id = f.rdb$character_set_id where ") +
            UserObject(QStringLiteral("pp")) +
            QStringLiteral(" order by pp.rdb$procedure_name, pp.rdb$parameter_type, "
                           "pp.rdb$parameter_number")));
    // Joins the parameter texts with a comma and a line break, giving one parameter per line.
    const auto group = [](const QList<TParameter>& List) {
        QStringList texts;
        for (const TParameter& p : List)
            texts << p.Type;
        return texts.join(QStringLiteral(",\r\n"));
    };
    TCatalogQuery q =
        Query(QStringLiteral("fb.proceduredefs"),
              QStringLiteral("select p.rdb$procedure_name as procedure_name, p.rdb$procedure_source as "
                             "definition, p.rdb$description as description from rdb$procedures p where ") +
                  UserObject(QStringLiteral("p")));
    while (q.Next()) {
        TCatalogRoutine* r = FCatalogRoutines.Find({QString(), FbName(q, u"procedure_name"), {}});
        if (!r) continue;
        // operator[] gives empty lists for a procedure with no parameters, and its script then has
        // neither a parameter list nor RETURNS.
        const auto& [inputs, outputs] = parameters[r->FName.Name];
        QString script = QStringLiteral("CREATE PROCEDURE ") + Quoted(r->FName.Name);
        if (!inputs.isEmpty())
            script += QStringLiteral("\r\n(\r\n") + group(inputs) + QStringLiteral("\r\n)\r\n");
        if (!outputs.isEmpty())
            script += QStringLiteral("RETURNS \r\n(\r\n") + group(outputs) + QStringLiteral("\r\n)\r\n");
        r->FScript = NormalizeScript(script + QStringLiteral(" AS\r\n\r\n") + q.StringValue(u"definition"));
        r->FDescription = q.StringValue(u"description").trimmed();
        r->FRoutineType = QStringLiteral("PROCEDURE");
    }
    // Without functions, only procedures are scripted. The map is cleared so that a procedure's
    // parameters are not mixed into a function of the same name.
    if (!HasFunctions()) return;
    parameters.clear();
    readParameters(
        Query(QStringLiteral("fb.functionarguments"),
              QStringLiteral("select a.rdb$function_name as owner_name, a.rdb$argument_name as "
                             "parameter_name, a.rdb$argument_position as parameter_type, "
                             "a.rdb$field_source as field_source, ") +
                  fieldColumns +
                  QStringLiteral("from rdb$function_arguments a join rdb$fields f on f.rdb$field_name = "
                                 "a.rdb$field_source left join rdb$character_sets cs on "
                                 "cs.rdb$character_set_id = f.rdb$character_set_id where "
                                 "a.rdb$package_name is null order by a.rdb$function_name, "
                                 "a.rdb$argument_position")));
    TCatalogQuery fq =
        Query(QStringLiteral("fb.functiondefs"),
              QStringLiteral("select f.rdb$function_name as function_name, f.rdb$function_source as "
                             "definition, f.rdb$description as description, f.rdb$return_argument as "
                             "return_argument from rdb$functions f where ") +
                  UserObject(QStringLiteral("f")) +
                  QStringLiteral(" and f.rdb$package_name is null and f.rdb$module_name is null"));
    while (fq.Next()) {
        TCatalogRoutine* r = FCatalogRoutines.Find({QString(), FbName(fq, u"function_name"), {}});
        if (!r) continue;
        // Argument position 0 (the parameter type read above) is the result; it has no name.
        auto& [result, arguments] = parameters[r->FName.Name];
        // The result row's text is its quoted empty name, a blank and the type. Keeping everything
        // from field 1 onward drops the name part: for example, the text ending in " DOUBLE
        // PRECISION" gives "DOUBLE PRECISION". A function with no position-0 row gets an empty
        // return type.
        QString returns = result.isEmpty() ? QString() : result.front().Type.section(u' ', 1);
        r->FRoutineType = QStringLiteral("FUNCTION");
        r->FReturns = returns;
        r->FScript = NormalizeScript(
            QStringLiteral("CREATE FUNCTION ") + Quoted(r->FName.Name) +
            (arguments.isEmpty() ? QString()
                                 : QStringLiteral("\r\n(\r\n") + group(arguments) + QStringLiteral("\r\n)")) +
            QStringLiteral("\r\nRETURNS ") + returns + QStringLiteral("\r\nAS\r\n") +
            fq.StringValue(u"definition"));
        r->FDescription = fq.StringValue(u"description").trimmed();
    }
}

void TCatalogFirebird2::ReverseGenerators() {
    TCatalogQuery q = Query(QStringLiteral("fb.generatordefs"),
                            QStringLiteral("select g.rdb$generator_name as generator_name, "
                                           "g.rdb$generator_increment as generator_increment, "
                                           "g.rdb$description as description from rdb$generators g where ") +
                                UserObject(QStringLiteral("g")));
    // Each generator that is found runs one more query of its own, keyed by its name.
    while (q.Next())
        if (TCatalogSequence* g = FCatalogGenerators.Find({QString(), FbName(q, u"generator_name"), {}})) {
            // A generator is scripted with its current value (SET GENERATOR ... TO), which is what the
            // database holds; one at 0 is scripted without, as a new generator starts there.
            TCatalogQuery value =
                Query(QStringLiteral("fb.generatorvalue.") + g->FName.Name,
                      QStringLiteral("select gen_id(%1, 0) as current_value from rdb$database")
                          .arg(QuoteDoubleQuoted(g->FName.Name)));
            // gen_id with an increment of 0 reads the value without changing it. If no row comes
            // back, START is written empty.
            const QString current = value.Next() ? value.StringValue(u"current_value") : QString();
            g->FProperties.WriteString(QStringLiteral("START"), current == u"0" ? QString() : current);
            // The increment is stored as the text the query returned.
            g->FProperties.WriteString(QStringLiteral("INCREMENT"), q.StringValue(u"generator_increment"));
            g->FDescription = q.StringValue(u"description").trimmed();
        }
}

// Reads user domains other than the server-made RDB$ ones. Only domains already in the catalog are
// filled in.
void TCatalogFirebird2::ReverseDomains() {
    TCatalogQuery q = Query(
        QStringLiteral("fb.domaindefs"),
        QStringLiteral(
            "select f.rdb$field_name as domain_name, f.rdb$field_type as data_type, f.rdb$field_sub_type as "
            "data_subtype, f.rdb$character_length as char_len, f.rdb$field_precision as "
            "field_precision, f.rdb$field_scale as field_scale, f.rdb$segment_length as segment_length, "
            "f.rdb$null_flag as null_flag, f.rdb$default_source as default_source, f.rdb$validation_source "
            "as check_condition, f.rdb$description as description, cs.rdb$character_set_name as "
            "character_set_name from rdb$fields f left join rdb$character_sets cs on "
            "cs.rdb$character_set_id = f.rdb$character_set_id where ") +
            UserObject(QStringLiteral("f")) +
            QStringLiteral(" and f.rdb$field_name not starting with 'RDB$'"));
    while (q.Next()) {
        TCatalogDomain* d = FCatalogDomains.Find({QString(), FbName(q, u"domain_name"), {}});
        if (!d) continue;
        const QString type = TypeName(q.IntegerValue(u"data_type"), q.IntegerValue(u"data_subtype"),
                                      q.IntegerValue(u"field_scale"));
        d->FDataType = TranslateDataType(type);
        d->FDeclaredType =
            type + TypeArguments(type, q.IntegerValue(u"char_len"), q.IntegerValue(u"field_precision"),
                                 q.IntegerValue(u"field_scale"), q.IntegerValue(u"segment_length"),
                                 q.IntegerValue(u"data_subtype"));
        // A domain's nullability comes from its own null flag alone.
        d->FNullable = q.IntegerValue(u"null_flag") != 1;
        d->FDescription = q.StringValue(u"description").trimmed();
        TCatalogProperties& p = d->FProperties;
        p.WriteInteger(QStringLiteral("LENGTH"), IsCharacterType(type) ? q.IntegerValue(u"char_len")
                                                                       : q.IntegerValue(u"field_precision"));
        p.WriteInteger(QStringLiteral("DECIMALS"), std::abs(q.IntegerValue(u"field_scale")));
        // Unlike for columns, a domain keeps its character set even when it is the database's set.
        // Only an empty set or NONE is left out.
        if (const QString cs = FbName(q, u"character_set_name"); !cs.isEmpty() && !SameText(cs, u"NONE"))
            p.WriteString(QStringLiteral("CHARACTERSET"), cs);
        p.WriteString(QStringLiteral("DEFAULT"),
                      StripLeadingKeyword(q.StringValue(u"default_source"), QStringLiteral("DEFAULT")));
        // The CHECK keyword and the enclosing parentheses are stripped, so the condition alone is
        // stored.
        const QString check = StripLeadingKeyword(q.StringValue(u"check_condition"), QStringLiteral("CHECK"));
        p.WriteString(QStringLiteral("CHECK"), StripEnclosingParentheses(check));
    }
}

// InterBase

TCatalogInterbase7::TCatalogInterbase7() {
    // InterBase 7 has no source id. Its object types are set to a fixed list that has no domains
    // and no table comments; InterBase 2007 adds table comments back.
    FSourceID.clear();
    FObjectTypes = TCatalogObjectTypes({TCatalogObjectType::cotTable, TCatalogObjectType::cotForeignKey,
                                        TCatalogObjectType::cotView, TCatalogObjectType::cotRoutine,
                                        TCatalogObjectType::cotTrigger, TCatalogObjectType::cotGenerator,
                                        TCatalogObjectType::cotCheckConstraint});
}

TCatalogInterbase2007::TCatalogInterbase2007() {
    FSourceID = QStringLiteral("INTERBASE2007");
    FObjectTypes.Add(TCatalogObjectType::cotTableComment);
}

TCatalogInterbase2009::TCatalogInterbase2009() {
    FSourceID = QStringLiteral("INTERBASE2009");
}

TCatalogInterbaseXE::TCatalogInterbaseXE() {
    FSourceID = QStringLiteral("INTERBASEXE");
}

// Code 17 is read as BOOLEAN and code 23 as UNKNOWN. All other codes, including the sub-type rules
// for integers and blobs, go to the Firebird mapping.
QString TCatalogInterbase7::TypeName(qint64 Type, qint64 SubType, qint64 Scale) const {
    // InterBase's BOOLEAN has its own type code; a text blob is a BLOB of sub-type 1 there as well.
    if (Type == ftBooleanInterbase) return QStringLiteral("BOOLEAN");
    if (Type == ftBoolean) return QStringLiteral("UNKNOWN");
    return TCatalogFirebird2::TypeName(Type, SubType, Scale);
}

// Unlike the Firebird query, this one returns the character set and collation as ids, which
// ReadCollation resolves, and it has no identity_type column.
TCatalogQuery TCatalogInterbase7::ColumnsQuery() {
    return Query(
        QStringLiteral("ib.columns"),
        QStringLiteral(
            "select r.rdb$relation_name as table_name, rf.rdb$field_position as field_position, "
            "rf.rdb$field_name as column_name, rf.rdb$null_flag as null_flag, f.rdb$null_flag as "
            "domain_null_flag, "
            "rf.rdb$field_source as field_source, f.rdb$field_type as data_type, f.rdb$field_sub_type as "
            "data_subtype, "
            "f.rdb$character_length as char_len, f.rdb$field_precision as field_precision, "
            "f.rdb$field_scale as field_scale, rf.rdb$default_source as default_source, "
            "f.rdb$computed_source as computed_source, f.rdb$segment_length as segment_length, "
            "rf.rdb$description as description, f.rdb$dimensions as dimensions, "
            "coalesce(rf.rdb$collation_id, f.rdb$collation_id) as collation_id, "
            "f.rdb$character_set_id as character_set_id "
            "from rdb$fields f join rdb$relation_fields rf on rf.rdb$field_source = f.rdb$field_name "
            "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
            "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_source is null "
            "order by r.rdb$relation_name, rf.rdb$field_position"));
}

// Results are cached under the key plus each bind value, for example "ib.collationname/3/1". A
// failing query is logged and cached as an empty name, so it is not tried again for the same key.
// The name read is trimmed.
QString TCatalogInterbase7::LookupName(const QString& Key, const QString& Sql, const QVariantList& Binds) {
    QString cacheKey = Key;
    for (const QVariant& b : Binds)
        cacheKey += u'/' + b.toString();
    const auto it = FNames.constFind(cacheKey);
    if (it != FNames.cend()) return *it;
    QString name;
    try {
        TCatalogQuery q = Query(Key, Sql, Binds);
        if (q.Next()) name = FbName(q, u"name").trimmed();
    } catch (const EntivaError& e) {
        Log(QStringLiteral("A name could not be looked up: %1").arg(e.message()));
    }
    FNames.insert(cacheKey, name);
    return name;
}

void TCatalogInterbase7::ReadCollation(const TCatalogQuery& Q, QString& CharacterSet, QString& Collation) {
    // When the character set id is null, both outputs keep what the caller passed in. The
    // collation is looked up only when its id is present, together with the set id, since a
    // collation id is matched within its character set.
    if (Q.IsNull(u"character_set_id")) return;
    const qint64 set = Q.IntegerValue(u"character_set_id");
    CharacterSet =
        LookupName(QStringLiteral("ib.charactersetname"),
                   QStringLiteral("select c.rdb$character_set_name as name from rdb$character_sets c "
                                  "where c.rdb$character_set_id = ?"),
                   {set});
    if (!Q.IsNull(u"collation_id"))
        Collation =
            LookupName(QStringLiteral("ib.collationname"),
                       QStringLiteral("select c.rdb$collation_name as name from rdb$collations c where "
                                      "c.rdb$collation_id = ? and c.rdb$character_set_id = ?"),
                       {Q.IntegerValue(u"collation_id"), set});
}

// Exceptions, which procedures and triggers raise: statements of their own that no model object holds.
void TCatalogFirebird2::ReverseRequirements() {
    // Each user exception, in name order, becomes a requirement with the kind "exception" and a
    // CREATE EXCEPTION statement. Single quotes in the message are doubled, so a message It's is
    // written as 'It''s'.
    TCatalogQuery q =
        Query(QStringLiteral("fb.exceptions"),
              QStringLiteral("select e.rdb$exception_name as exception_name, e.rdb$message as "
                             "message from rdb$exceptions e where ") +
                  UserObject(QStringLiteral("e")) + QStringLiteral(" order by e.rdb$exception_name"));
    while (q.Next()) {
        const QString name = FbName(q, u"exception_name");
        FRequirements.push_back({{QString(), name, {}},
                                 QStringLiteral("exception"),
                                 QStringLiteral("CREATE EXCEPTION ") + Quoted(name) + QStringLiteral(" '") +
                                     QString(q.StringValue(u"message")).replace(u'\'', QStringLiteral("''")) +
                                     u'\''});
    }
}
