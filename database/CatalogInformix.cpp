/*
 * Reads an Informix catalog from its SYS* system tables into the catalog model, one query per
 * step, each narrowed by the schema filter and matched to tables through PreparedTable.
 * ReverseTableColumns fills FColumnNumbers, a map from each table to its column numbers and names.
 * The key, index and foreign-key steps use that map to turn INDEXKEYS number lists into column
 * names, so columns must be read before them. Check, trigger, view and routine texts arrive in
 * SEQNO-ordered segments that are joined first and trimmed only as a whole. Routine names carry a
 * procedure or function mark from GetRoutineNames, which ReverseRoutines strips and remembers in
 * FRoutineIsProc.
 */
#include "CatalogInformix.h"

#include "SqlText.h"

#include "dbms/Schema.h"
#include "foundation/StrUtils.h"

#include <QRegularExpression>
#include <map>

namespace {

// Trims both ends of the field's text, so blank-padded values compare and look up by their text
// alone.
QString Trimmed(const TCatalogQuery& Q, QStringView Field) {
    return Q.StringValue(Field).trimmed();
}

// Segments are fixed-width and cut anywhere, also before a blank: a segment's trailing blanks are text,
// only the whole joined text is trimmed.
QString JoinedRight(const QString& Text) {
    // Only the end is cut, so leading blanks of the first segment stay; callers that need both
    // ends trimmed call trimmed() afterwards, as the trigger step does.
    qsizetype end = Text.size();
    while (end > 0 && Text[end - 1].isSpace())
        --end;
    return Text.left(end);
}

// Maps one half of a DATETIME or INTERVAL qualifier code to its unit name: even codes 0 to 10 are
// units, and 11 to 15 all name FRACTION, whose digits DecodeInformixType adds itself. Any other
// code gives "--".
QString Qualifier(qint64 Code) {
    switch (Code) {
    case 0:
        return QStringLiteral("YEAR");
    case 2:
        return QStringLiteral("MONTH");
    case 4:
        return QStringLiteral("DAY");
    case 6:
        return QStringLiteral("HOUR");
    case 8:
        return QStringLiteral("MINUTE");
    case 10:
        return QStringLiteral("SECOND");
    default:
        return Code >= 11 && Code <= 15 ? QStringLiteral("FRACTION") : QStringLiteral("--");
    }
}

// Put before routine names by GetRoutineNames so a procedure and a function of one name stay two
// names. Each mark has no inner blank, so the first blank in a marked name ends the mark, which is
// how ReverseRoutines cuts it off.
const QString kProcedureMark = QStringLiteral("[PROCEDURE] ");
const QString kFunctionMark = QStringLiteral("[FUNCTION] ");

// True for every name containing CHAR (CHAR, NCHAR, VARCHAR, NVARCHAR, LVARCHAR) and for TEXT
// exactly.
bool IsCharacterType(const QString& Type) {
    return Type.contains(QStringLiteral("CHAR")) || Type == u"TEXT";
}

// A column default as a script writes it: SYSDEFAULTS keeps a literal without quotes and the others
// as a code.
QString DefaultText(const QString& Type, const QString& Value, const QString& DataType) {
    // The one-letter default types become keywords; only a literal ('L') of a character type is
    // quoted, with inner quotes doubled, so O'Brien becomes 'O''Brien'. A numeric literal or any
    // other type returns Value unchanged.
    if (Type == u"U") return QStringLiteral("USER");
    if (Type == u"C") return QStringLiteral("CURRENT");
    if (Type == u"N") return QStringLiteral("NULL");
    if (Type == u"T") return QStringLiteral("TODAY");
    if (Type == u"S") return QStringLiteral("DBSERVERNAME");
    if (Type == u"L" && IsCharacterType(DataType))
        return u'\'' + QString(Value).replace(u'\'', QStringLiteral("''")) + u'\'';
    return Value;
}

} // namespace

// Turns a COLTYPE (with the NOT NULL bit already removed) and its COLLENGTH into a type name plus
// the length, minimum length, decimals and range that name needs; codes not listed get "*UNKNOWN"
// and the number.
TInformixType DecodeInformixType(int ColType, qint64 ColLength) {
    TInformixType t;
    switch (ColType) {
    case 0:
    case 15:
        t.Name = ColType == 0 ? QStringLiteral("CHAR") : QStringLiteral("NCHAR");
        t.Length = ColLength;
        break;
    case 1:
        t.Name = QStringLiteral("SMALLINT");
        break;
    case 2:
        t.Name = QStringLiteral("INTEGER");
        break;
    case 3:
        t.Name = QStringLiteral("FLOAT");
        break;
    case 4:
        t.Name = QStringLiteral("SMALLFLOAT");
        break;
    case 5:
    case 8:
        t.Name = ColType == 5 ? QStringLiteral("DECIMAL") : QStringLiteral("MONEY");
        // The high byte holds the precision and the low byte the scale: COLLENGTH 2562 = 10 × 256
        // + 2 gives DECIMAL(10,2), and a low byte of 255 gives 0 decimals.
        t.Length = ColLength / 256;
        t.Decimals = ColLength % 256 == 255 ? 0 : ColLength % 256; // 255: a floating DECIMAL(p)
        break;
    case 6:
        t.Name = QStringLiteral("SERIAL");
        break;
    case 7:
        t.Name = QStringLiteral("DATE");
        break;
    case 9:
        t.Name = QStringLiteral("NULL");
        break;
    case 10:
    case 14: {
        t.Name = ColType == 10 ? QStringLiteral("DATETIME") : QStringLiteral("INTERVAL");
        // The low byte holds the qualifier: its high nibble is the start unit and its low nibble
        // the end unit. COLLENGTH 3594 gives q = 10, start 0 (YEAR), end 10 (SECOND), range "YEAR
        // TO SECOND" and Length = 14 + 0 − 10 = 4.
        const qint64 q = ColLength % 256;
        const qint64 start = q / 16;
        const qint64 end = q % 16;
        t.Range = Qualifier(start) + QStringLiteral(" TO ") + Qualifier(end);
        // FRACTION(3) is the default; another number of fraction digits is part of the range.
        if (end > 10 && end != 13) {
            t.Decimals = end - 10;
            t.Range += u'(' + QString::number(t.Decimals) + u')';
        }
        t.Length = ColLength / 256 + start - end;
        break;
    }
    case 11:
        t.Name = QStringLiteral("BYTE");
        break;
    case 12:
        t.Name = QStringLiteral("TEXT");
        break;
    case 13:
    case 16: {
        t.Name = ColType == 13 ? QStringLiteral("VARCHAR") : QStringLiteral("NVARCHAR");
        // A COLLENGTH of zero or below is wrapped by adding 65536 before the split. The low byte
        // is the maximum and the high byte the minimum length: 1300 = 5 × 256 + 20 gives Length 20
        // and MinLength 5.
        const qint64 length = ColLength <= 0 ? ColLength + 65536 : ColLength;
        t.Length = length % 256;
        t.MinLength = length / 256;
        break;
    }
    case 17:
        t.Name = QStringLiteral("INT8");
        break;
    case 18:
        t.Name = QStringLiteral("SERIAL8");
        break;
    case 19:
        t.Name = QStringLiteral("SET");
        break;
    case 20:
        t.Name = QStringLiteral("MULTISET");
        break;
    case 21:
        t.Name = QStringLiteral("LIST");
        break;
    case 22:
        t.Name = QStringLiteral("*UNNAMED ROW");
        break;
    case 40:
        t.Name = QStringLiteral("*OPAQUE TYPE");
        break;
    case 43:
        t.Name = QStringLiteral("LVARCHAR");
        t.Length = ColLength;
        break;
    case 45:
        t.Name = QStringLiteral("BOOLEAN");
        break;
    case 52:
        t.Name = QStringLiteral("BIGINT");
        break;
    case 53:
        t.Name = QStringLiteral("BIGSERIAL");
        break;
    case 4118:
        t.Name = QStringLiteral("*NAMED ROW");
        break;
    default:
        t.Name = QStringLiteral("*UNKNOWN ") + QString::number(ColType);
        break;
    }
    return t;
}

// Splits on commas and whitespace and keeps every item that parses as a nonzero integer, sign
// included; "3, -1, 0" gives [3, -1], and items that do not parse are dropped.
QList<qint64> InformixIndexKeys(const QString& IndexKeys) {
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    QList<qint64> keys;
    for (const QString& item : IndexKeys.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = item.toLongLong(&ok);
        if (ok && n != 0) keys << n;
    }
    return keys;
}

// Adds triggers, sequences and check constraints to the object types this reader produces.
TCatalogInformix10::TCatalogInformix10() {
    FSourceID = QStringLiteral("INFORMIX10");
    for (TCatalogObjectType t : {TCatalogObjectType::cotTrigger, TCatalogObjectType::cotSequence,
                                 TCatalogObjectType::cotCheckConstraint})
        FObjectTypes.Add(t);
}

TCatalogInformix11::TCatalogInformix11() {
    FSourceID = QStringLiteral("INFORMIX11");
}

// The schema filter is appended with AND, so Sql must already have a WHERE clause. OwnerColumn may
// be qualified for the filter, while NameColumn is read as given and so must be a bare field name.
QList<TObjectName> TCatalogInformix10::Names(const QString& Key, const QString& Sql,
                                             const QString& OwnerColumn, const QString& NameColumn) {
    QVariantList binds;
    QList<TObjectName> names;
    TCatalogQuery q = Query(Key, Sql + SchemaFilterClause(QStringLiteral("AND"), OwnerColumn, binds), binds);
    // indexOf gives -1 when there is no dot, so mid(0) keeps the whole name; "T.OWNER" becomes
    // "OWNER".
    const QString ownerField = OwnerColumn.mid(OwnerColumn.indexOf(u'.') + 1);
    while (q.Next()) {
        const QString owner = Trimmed(q, ownerField);
        if (AcceptSchema(owner)) names.append({owner, Trimmed(q, NameColumn), {}});
    }
    return names;
}

QList<TObjectName> TCatalogInformix10::GetTableNames() {
    return Names(QStringLiteral("informix.tables"),
                 QStringLiteral("SELECT TABNAME, OWNER FROM SYSTABLES WHERE TABTYPE = 'T' AND TABID > 99"),
                 QStringLiteral("OWNER"), QStringLiteral("TABNAME"));
}

QList<TObjectName> TCatalogInformix10::GetViewNames() {
    return Names(QStringLiteral("informix.views"),
                 QStringLiteral("SELECT TABNAME, OWNER FROM SYSTABLES WHERE TABTYPE = 'V' AND TABID > 99"),
                 QStringLiteral("OWNER"), QStringLiteral("TABNAME"));
}

QList<TObjectName> TCatalogInformix10::GetRoutineNames() {
    QVariantList binds;
    // MODE 'P' are the server's own protected routines.
    TCatalogQuery q = Query(
        QStringLiteral("informix.procedures"),
        QStringLiteral("SELECT PROCNAME, OWNER, ISPROC FROM SYSPROCEDURES WHERE ISPROC IN ('t', 'f') AND "
                       "MODE <> 'P'") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("OWNER"), binds),
        binds);
    QList<TObjectName> names;
    while (q.Next()) {
        const QString owner = Trimmed(q, u"OWNER");
        if (!AcceptSchema(owner)) continue;
        // Routines of one name (overloads) are one routine here: their texts are read together.
        const TObjectName name{owner,
                               (SameText(Trimmed(q, u"ISPROC"), u"t") ? kProcedureMark : kFunctionMark) +
                                   Trimmed(q, u"PROCNAME"),
                               {}};
        // The mark keeps a procedure and a function of one name apart, so only repeats with the
        // same mark are dropped; the contains check is linear in the names found so far.
        if (!names.contains(name)) names.append(name);
    }
    return names;
}

// Sequence names live in SYSTABLES rows with TABTYPE 'Q'. The owner is passed qualified so the
// filter names T.OWNER, while Names reads the field as OWNER.
QList<TObjectName> TCatalogInformix10::GetSequenceNames() {
    return Names(QStringLiteral("informix.sequences"),
                 QStringLiteral("SELECT T.TABNAME, T.OWNER FROM SYSSEQUENCES S JOIN SYSTABLES T ON S.TABID = "
                                "T.TABID WHERE T.TABTYPE = 'Q'"),
                 QStringLiteral("T.OWNER"), QStringLiteral("TABNAME"));
}

void TCatalogInformix10::ReverseTableColumns() {
    // Rebuilt on each run; ReadKeys, ReverseIndexes and ReverseForeignKeys look up key column
    // names here.
    FColumnNumbers.clear();
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("informix.columns"),
              QStringLiteral(
                  "SELECT T.TABNAME, T.OWNER, C.COLNAME, C.COLNO, C.COLTYPE, C.COLLENGTH, E.NAME, "
                  "D.TYPE AS DEFAULT_TYPE, D.DEFAULT, X.DESCRIPTION AS DEFINITION, B.SPACENAME AS BLOBSPACE "
                  "FROM SYSCOLUMNS C JOIN SYSTABLES T ON C.TABID = T.TABID LEFT JOIN SYSXTDTYPES E ON "
                  "C.EXTENDED_ID = E.EXTENDED_ID LEFT JOIN SYSDEFAULTS D ON D.TABID = C.TABID AND D.COLNO = "
                  "C.COLNO LEFT JOIN SYSXTDDESC X ON C.EXTENDED_ID = X.EXTENDED_ID LEFT JOIN SYSBLOBS B ON "
                  "C.TABID = B.TABID AND C.COLNO = B.COLNO WHERE T.TABTYPE = 'T' AND T.TABID > 99") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("T.OWNER"), binds) +
                  QStringLiteral(" ORDER BY T.OWNER, T.TABNAME, C.COLNO"),
              binds);
    while (q.Next()) {
        // Rows of tables PreparedTable does not return are skipped, and their columns never enter
        // FColumnNumbers.
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        const qint64 colType = q.IntegerValue(u"COLTYPE");
        const qint64 colLength = q.IntegerValue(u"COLLENGTH");
        TCatalogColumn& c = table->FColumns.Add(Trimmed(q, u"COLNAME"));
        c.FOrdinalPosition = q.IntegerValue(u"COLNO");
        FColumnNumbers[table->FName].insert(c.FOrdinalPosition, c.FName);
        // Bit 256 of COLTYPE marks NOT NULL and is masked off before decoding: 258 = 256 + 2 is an
        // INTEGER that is not nullable.
        c.FNullable = (colType & 256) == 0;
        TInformixType type;
        // An extended type name from SYSXTDTYPES takes the place of the decoded code; of those,
        // only LVARCHAR keeps COLLENGTH as its length.
        if (const QString extended = Trimmed(q, u"NAME").toUpper(); !extended.isEmpty()) {
            type.Name = extended;
            if (extended == u"LVARCHAR") type.Length = colLength;
        } else {
            type = DecodeInformixType(int(colType & ~qint64(256)), colLength);
        }
        // 2048 is the length LVARCHAR has without one: the type is written bare.
        if (type.Name == u"LVARCHAR" && colLength == 2048) type.Length = 0;
        c.FDataType = TranslateDataType(type.Name);
        // The sizes go under every name a type may take them by, where the model's type has that field.
        const TDataTypeDef* def = FDestSchema ? FDestSchema->GetDataTypeDef(c.FDataType) : nullptr;
        const auto has = [def](const QString& Tag) {
            if (!def) return true;
            for (int i = 0; i < def->GetInputFieldCount(); ++i)
                if (SameText(def->GetInputField(i)->FName, Tag)) return true;
            return false;
        };
        TCatalogProperties& p = c.FDataTypeProperties;
        const auto write = [&](const QString& Tag, qint64 Value) {
            if (has(Tag)) p.WriteInteger(Tag, Value);
        };
        write(QStringLiteral("LENGTH"), type.Length);
        write(QStringLiteral("MINLENGTH"), type.MinLength);
        write(QStringLiteral("DECIMALS"), type.Decimals);
        for (const QString& tag : {QStringLiteral("DATETIME_RANGE"), QStringLiteral("INTERVAL_RANGE")})
            if (!type.Range.isEmpty() && has(tag)) p.WriteString(tag, type.Range);
        // The same numbers go in again under the other names: DECIMAL(10,2) gives LENGTH 10,
        // DECIMALS 2, PRECISION 10 and SCALE 2, each only where the model type has that input
        // field.
        write(QStringLiteral("PRECISION"), type.Length);
        write(QStringLiteral("SCALE"), type.Decimals);
        // A default is written only when a SYSDEFAULTS row joined; DefaultText gets the Informix
        // type name, not the translated one.
        if (!q.IsNull(u"DEFAULT_TYPE"))
            p.WriteString(
                QStringLiteral("DEFAULT"),
                DefaultText(Trimmed(q, u"DEFAULT_TYPE"), q.StringValue(u"DEFAULT").trimmed(), type.Name));
        // A blobspace other than rootdbs (compared without case) is kept as the column's storage.
        if (const QString space = Trimmed(q, u"BLOBSPACE"); !space.isEmpty() && !SameText(space, u"rootdbs"))
            p.WriteString(QStringLiteral("STORAGE"), space);
        const int base = int(colType & ~qint64(256));
        if (base >= 19 && base <= 21) {
            // "SET(INTEGER NOT NULL)": the element type inside the type's parentheses.
            const QString definition = Trimmed(q, u"DEFINITION");
            // The type's own name is cut off by its length, so this relies on DEFINITION starting
            // with the same name as type.Name.
            p.WriteString(QStringLiteral("ELEMENTS"),
                          StripEnclosingParentheses(definition.mid(type.Name.size()).trimmed()));
        }
        // Examples: "DATETIME YEAR TO SECOND", "DECIMAL(10,0)" (decimals always written for
        // DECIMAL and MONEY), "VARCHAR(20,5)", "CHAR(10)", and a bare "LVARCHAR" when the length
        // was 2048.
        QString declared = type.Name;
        if (!type.Range.isEmpty())
            declared += u' ' + type.Range;
        else if (type.Name == u"DECIMAL" || type.Name == u"MONEY")
            declared += u'(' + QString::number(type.Length) + u',' + QString::number(type.Decimals) + u')';
        else if (type.Length > 0)
            declared += u'(' + QString::number(type.Length) +
                        (type.MinLength > 0 ? u',' + QString::number(type.MinLength) : QString()) + u')';
        c.FDeclaredType = declared;
    }
}

// Each key's absolute value is looked up as a column number, and its sign gives the order. With
// {1: ID, 2: NAME} and "2 -1" the result is [NAME, ID], and KeyOrder gets [ASC, DESC]. Unknown
// numbers are skipped in both lists, so the two stay aligned.
QStringList TCatalogInformix10::KeyColumns(const TColumnNumbers& Numbers, const QString& IndexKeys,
                                           QStringList* KeyOrder) const {
    QStringList columns;
    for (const qint64 key : InformixIndexKeys(IndexKeys)) {
        const QString name = Numbers.value(qAbs(key));
        if (name.isEmpty()) continue; // a number the table does not have
        columns << name;
        if (KeyOrder) *KeyOrder << (key < 0 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    }
    return columns;
}

void TCatalogInformix10::ReadKeys(const QString& Key, const QString& Type) {
    // Type is bound first because it fills the "CONSTRTYPE = ?" that comes before the parameters
    // SchemaFilterClause appends.
    QVariantList binds{Type};
    TCatalogQuery q = Query(
        Key,
        QStringLiteral("SELECT C.CONSTRNAME AS CONSTRAINT_NAME, T.OWNER, T.TABNAME, I.INDEXKEYS FROM "
                       "SYSCONSTRAINTS C JOIN SYSTABLES T ON C.TABID = T.TABID JOIN SYSINDICES I ON "
                       "C.TABID = I.TABID AND C.IDXNAME = I.IDXNAME WHERE C.CONSTRTYPE = ? AND T.TABTYPE = "
                       "'T' AND T.TABID > 99") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("T.OWNER"), binds),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        // The index is named after the constraint, not after the index behind it.
        TCatalogIndex& index = table->FIndexes.Get(Trimmed(q, u"CONSTRAINT_NAME"));
        if (Type == u"P")
            index.SetPrimary();
        else
            index.FUnique = index.FConstraint = true;
        // FColumnNumbers must already hold the table; if it does not, value() gives an empty map
        // and the key gets no columns.
        for (const QString& column :
             KeyColumns(FColumnNumbers.value(table->FName), q.StringValue(u"INDEXKEYS")))
            index.AppendColumn(column);
    }
}

void TCatalogInformix10::ReversePrimaryKeys() {
    ReadKeys(QStringLiteral("informix.primarykeys"), QStringLiteral("P"));
}

void TCatalogInformix10::ReverseUniqueConstraints() {
    ReadKeys(QStringLiteral("informix.uniquekeys"), QStringLiteral("U"));
}

// The NOT EXISTS drops every index that any constraint uses, since ReadKeys and the foreign-key
// step read those as constraints.
void TCatalogInformix10::ReverseIndexes() {
    QVariantList binds;
    // The indexes behind keys are read as the keys.
    TCatalogQuery q = Query(
        QStringLiteral("informix.indexes"),
        QStringLiteral("SELECT I.IDXNAME, I.OWNER AS INDEX_OWNER, T.TABNAME, T.OWNER, I.IDXTYPE, "
                       "I.INDEXKEYS FROM SYSINDICES I JOIN SYSTABLES T ON I.TABID = T.TABID WHERE T.TABTYPE "
                       "= 'T' AND T.TABID > 99") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("T.OWNER"), binds) +
            QStringLiteral(" AND NOT EXISTS (SELECT C.IDXNAME FROM SYSCONSTRAINTS C WHERE C.TABID = "
                           "I.TABID AND C.IDXNAME = I.IDXNAME) ORDER BY T.OWNER, T.TABNAME, I.IDXNAME"),
        binds);
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        QString name = Trimmed(q, u"IDXNAME");
        // An index owned by someone other than the table's owner is named with its owner, as in
        // "bob.ix1".
        if (const QString owner = Trimmed(q, u"INDEX_OWNER");
            !owner.isEmpty() && owner != table->FName.Schema)
            name = owner + u'.' + name;
        // Names AcceptIndexName rejects, or already on the table, are skipped.
        if (!AcceptIndexName(name) || table->FIndexes.Find(name)) continue;
        TCatalogIndex& index = table->FIndexes.Add(name);
        index.FUnique = SameText(Trimmed(q, u"IDXTYPE"), u"U");
        index.FColumns =
            KeyColumns(FColumnNumbers.value(table->FName), q.StringValue(u"INDEXKEYS"), &index.FKeyOrder);
    }
}

void TCatalogInformix10::ReverseCheckConstraints() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("informix.checks"),
        QStringLiteral("SELECT T.OWNER, T.TABNAME, CO.CONSTRNAME AS CONSTRAINT_NAME, CC.SEQNO, CC.CHECKTEXT "
                       "FROM SYSCHECKS CC JOIN SYSCONSTRAINTS CO ON CC.CONSTRID = CO.CONSTRID JOIN SYSTABLES "
                       "T ON CO.TABID = T.TABID WHERE CC.TYPE = 'T' AND T.TABTYPE = 'T' AND T.TABID > 99") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("T.OWNER"), binds) +
            QStringLiteral(" ORDER BY T.OWNER, T.TABNAME, CO.CONSTRNAME, CC.SEQNO"),
        binds);
    // Segments are joined per table and constraint name in SEQNO order; only rows with CC.TYPE 'T'
    // are read.
    std::map<std::pair<TCatalogTable*, QString>, QString> texts;
    while (q.Next())
        if (TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"))) {
            const QString name = Trimmed(q, u"CONSTRAINT_NAME");
            if (!table->FCheckConstraints.Find(name)) table->FCheckConstraints.Add(name);
            texts[{table, name}] += q.StringValue(u"CHECKTEXT");
        }
    // The joined text is trimmed at both ends before its outer parentheses are stripped: segments
    // "(amount > " and "0)" give "amount > 0" when StripEnclosingParentheses removes the outer
    // pair.
    for (const auto& [owner, text] : texts)
        owner.first->FCheckConstraints.Find(owner.second)->FDefinition =
            StripEnclosingParentheses(text.trimmed());
}

void TCatalogInformix10::ReverseTableTriggers() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("informix.triggers"),
              QStringLiteral("SELECT TA.OWNER, TA.TABNAME, TR.TRIGNAME AS TRIGGER_NAME, TR.EVENT, "
                             "TR.TRIGID FROM SYSTRIGGERS TR JOIN SYSTABLES TA ON TR.TABID = TA.TABID") +
                  SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("TA.OWNER"), binds),
              binds);
    // The first pass maps each TRIGID to its trigger so the body query, which has no table names,
    // can reach it.
    QHash<qint64, TCatalogTrigger*> byId;
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"));
        if (!table) continue;
        TCatalogTrigger& trigger = table->FTriggers.Get(Trimmed(q, u"TRIGGER_NAME"));
        static const QHash<QString, QString> events = {{QStringLiteral("I"), QStringLiteral("INSERT")},
                                                       {QStringLiteral("U"), QStringLiteral("UPDATE")},
                                                       {QStringLiteral("D"), QStringLiteral("DELETE")},
                                                       {QStringLiteral("S"), QStringLiteral("SELECT")}};
        // An event letter outside I, U, D and S gives an empty event.
        trigger.FEvents = events.value(Trimmed(q, u"EVENT").toUpper());
        byId.insert(q.IntegerValue(u"TRIGID"), &trigger);
    }
    // With no prepared trigger, the body query is not run at all.
    if (byId.isEmpty()) return;
    // The header ('D') and the action ('A') each come in segments numbered by SEQNO.
    QVariantList bodyBinds;
    TCatalogQuery b =
        Query(QStringLiteral("informix.triggerbodies"),
              QStringLiteral(
                  "SELECT B.TRIGID, B.DATAKEY, B.SEQNO, B.DATA FROM SYSTRIGBODY B JOIN SYSTRIGGERS TR ON "
                  "B.TRIGID = TR.TRIGID JOIN SYSTABLES TA ON TR.TABID = TA.TABID WHERE B.DATAKEY IN ('D', "
                  "'A')") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("TA.OWNER"), bodyBinds) +
                  QStringLiteral(" ORDER BY B.TRIGID, B.DATAKEY, B.SEQNO"),
              bodyBinds);
    QHash<qint64, std::pair<QString, QString>> bodies;
    while (b.Next()) {
        const qint64 id = b.IntegerValue(u"TRIGID");
        // Body rows of triggers outside the selection are ignored.
        if (!byId.contains(id)) continue;
        (Trimmed(b, u"DATAKEY") == u"D" ? bodies[id].first : bodies[id].second) += b.StringValue(u"DATA");
    }
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        // A trigger with no body rows gets two empty parts, so its script is just the line break,
        // normalized.
        const auto& [header, action] = bodies.value(it.key());
        // Header and action are each joined, right-trimmed and then trimmed on both ends, and set
        // on separate lines.
        it.value()->FScript = NormalizeScript(JoinedRight(header).trimmed() + QStringLiteral("\r\n") +
                                              JoinedRight(action).trimmed());
    }
}

void TCatalogInformix10::ReverseForeignKeys() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("informix.foreignkeys"),
              QStringLiteral(
                  "SELECT PKTABLE.OWNER AS PK_OWNER, PKTABLE.TABNAME AS PK_TABLE, FKTABLE.OWNER AS FK_OWNER, "
                  "FKTABLE.TABNAME AS FK_TABLE, C.CONSTRNAME AS CONSTRAINT_NAME, R.UPDRULE AS UPDATE_RULE, "
                  "R.DELRULE AS "
                  "DELETE_RULE, PKIND.INDEXKEYS AS PK_KEYS, FKIND.INDEXKEYS AS FK_KEYS, C2.CONSTRNAME AS "
                  "PARENTKEY FROM "
                  "SYSREFERENCES R JOIN SYSCONSTRAINTS C ON R.CONSTRID = C.CONSTRID JOIN SYSCONSTRAINTS C2 "
                  "ON R.PRIMARY "
                  "= C2.CONSTRID JOIN SYSTABLES PKTABLE ON R.PTABID = PKTABLE.TABID JOIN SYSTABLES FKTABLE "
                  "ON C.TABID = "
                  "FKTABLE.TABID JOIN SYSINDICES PKIND ON C2.IDXNAME = PKIND.IDXNAME AND C2.TABID = "
                  "PKIND.TABID JOIN "
                  "SYSINDICES FKIND ON C.IDXNAME = FKIND.IDXNAME AND C.TABID = FKIND.TABID") +
                  SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("FKTABLE.OWNER"), binds),
              binds);
    struct TParent {
        TCatalogForeignKey* Key;
        QString ParentKeys;
        QString ChildKeys;
    };
    // Keys are collected first because a parent's column numbers may only be known after all rows
    // are read.
    std::vector<TParent> keys;
    bool unpreparedParent = false;
    while (q.Next()) {
        TCatalogTable* table = PreparedTable(Trimmed(q, u"FK_OWNER"), Trimmed(q, u"FK_TABLE"));
        if (!table) continue;
        const QString name = Trimmed(q, u"CONSTRAINT_NAME");
        // A constraint name already on the table is read once only.
        if (table->FForeignKeys.Find(name)) continue;
        TCatalogForeignKey& key = table->FForeignKeys.Add(name);
        key.FParentKey = Trimmed(q, u"PARENTKEY");
        // FSourceTable is the referenced (parent) table and FTargetTable the table holding the
        // key.
        key.FSourceTable = {Trimmed(q, u"PK_OWNER"), Trimmed(q, u"PK_TABLE"), {}};
        key.FTargetTable = table->FName;
        // Only rule 'C' is kept, as CASCADE; any other rule is left empty.
        key.FDeleteRule = Trimmed(q, u"DELETE_RULE") == u"C" ? QStringLiteral("CASCADE") : QString();
        keys.push_back({&key, q.StringValue(u"PK_KEYS"), q.StringValue(u"FK_KEYS")});
        // Set once any parent table is missing from FColumnNumbers, i.e. was not prepared in this
        // run.
        unpreparedParent = unpreparedParent || !FColumnNumbers.contains(key.FSourceTable);
    }
    // A parent outside the selection still names its key columns: its column numbers are read here.
    QHash<TObjectName, TColumnNumbers> parents;
    if (unpreparedParent) {
        // This query has no schema filter; it reads the columns of every table that any reference
        // points to.
        TCatalogQuery c =
            Query(QStringLiteral("informix.parentcolumns"),
                  QStringLiteral("SELECT T.OWNER, T.TABNAME, C.COLNO, C.COLNAME FROM SYSCOLUMNS C "
                                 "JOIN SYSTABLES T ON C.TABID = T.TABID WHERE T.TABID IN (SELECT "
                                 "R.PTABID FROM SYSREFERENCES R)"));
        while (c.Next())
            parents[{Trimmed(c, u"OWNER"), Trimmed(c, u"TABNAME"), {}}].insert(c.IntegerValue(u"COLNO"),
                                                                               Trimmed(c, u"COLNAME"));
    }
    // Columns pair by position and stop at the shorter list: parent keys "1" and child keys "3"
    // give one pair, such as ID with CUST_ID.
    for (const TParent& p : keys) {
        const TObjectName& parent = p.Key->FSourceTable;
        const QStringList parentColumns =
            KeyColumns(FColumnNumbers.contains(parent) ? FColumnNumbers.value(parent) : parents.value(parent),
                       p.ParentKeys);
        const QStringList childColumns = KeyColumns(FColumnNumbers.value(p.Key->FTargetTable), p.ChildKeys);
        for (qsizetype i = 0; i < childColumns.size() && i < parentColumns.size(); ++i)
            p.Key->RegisterColumns(parentColumns[i], childColumns[i]);
    }
}

void TCatalogInformix10::ReverseViews() {
    QVariantList binds;
    TCatalogQuery q = Query(
        QStringLiteral("informix.viewdefs"),
        QStringLiteral("SELECT T.OWNER, T.TABNAME, V.SEQNO, V.VIEWTEXT FROM SYSVIEWS V JOIN SYSTABLES T ON "
                       "V.TABID = T.TABID WHERE T.TABID > 99") +
            SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("T.OWNER"), binds) +
            QStringLiteral(" ORDER BY V.TABID, V.SEQNO"),
        binds);
    // Segments are appended in TABID and SEQNO order, and rows of views not in FCatalogViews are
    // ignored.
    while (q.Next())
        if (TCatalogView* v = FCatalogViews.Find({Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"), {}}))
            v->FScript += q.StringValue(u"VIEWTEXT");
    // Joined first: a segment may end inside a word or before a blank.
    for (auto& v : FCatalogViews.Items)
        v->FScript = NormalizeScript(JoinedRight(v->FScript));
}

void TCatalogInformix10::ReverseRoutines() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("informix.proceduredefs"),
              QStringLiteral(
                  "SELECT P.OWNER, P.PROCNAME, P.PROCID, P.ISPROC, B.SEQNO, B.DATA FROM SYSPROCBODY B JOIN "
                  "SYSPROCEDURES P ON P.PROCID = B.PROCID WHERE P.MODE <> 'P' AND B.DATAKEY = 'T'") +
                  SchemaFilterClause(QStringLiteral("AND"), QStringLiteral("P.OWNER"), binds) +
                  QStringLiteral(" ORDER BY P.OWNER, P.PROCNAME, P.PROCID, B.SEQNO"),
              binds);
    // The marked names of the first run; later runs find the routines by what they kept.
    QHash<TObjectName, TCatalogRoutine*> routines;
    // On the first run, names still carry their mark; it is cut off and the kind is kept in
    // FRoutineIsProc. On later runs the stored kind is used, and a routine with neither mark nor
    // stored kind counts as a procedure.
    for (auto& r : FCatalogRoutines.Items) {
        if (r->FName.Name.startsWith(kProcedureMark) || r->FName.Name.startsWith(kFunctionMark)) {
            FRoutineIsProc.insert(r.get(), r->FName.Name.startsWith(kProcedureMark));
            r->FName.Name = r->FName.Name.mid(r->FName.Name.indexOf(u' ') + 1);
        }
        const bool isProc = FRoutineIsProc.value(r.get(), true);
        r->FRoutineType = isProc ? QStringLiteral("PROCEDURE") : QStringLiteral("FUNCTION");
        r->FDescription.clear();
        // Keyed by the marked name again, so body rows match a procedure and a function of one
        // name separately.
        routines.insert({r->FName.Schema, (isProc ? kProcedureMark : kFunctionMark) + r->FName.Name, {}},
                        r.get());
    }
    // Remembers the PROCID last appended per routine; a change means the next overload of that
    // name begins.
    std::map<TCatalogRoutine*, qint64> lastProcId;
    while (q.Next()) {
        const bool isProc = SameText(Trimmed(q, u"ISPROC"), u"t");
        TCatalogRoutine* r = routines.value(
            {Trimmed(q, u"OWNER"), (isProc ? kProcedureMark : kFunctionMark) + Trimmed(q, u"PROCNAME"), {}});
        if (!r) continue;
        // Routines of one name stay apart by a blank line, each ending as a statement of the script.
        const qint64 procId = q.IntegerValue(u"PROCID");
        // Before a new overload, the text so far is right-trimmed and given the trimmed script
        // terminator and a blank line, so each overload ends as its own statement.
        if (const auto it = lastProcId.find(r); it != lastProcId.end() && it->second != procId)
            r->ImportScript =
                JoinedRight(r->ImportScript) + FScriptTerm.trimmed() + QStringLiteral("\r\n\r\n");
        lastProcId[r] = procId;
        r->ImportScript += q.StringValue(u"DATA");
    }
    // Every routine's script is rebuilt from its ImportScript, right-trimmed and normalized.
    for (auto& r : FCatalogRoutines.Items)
        r->FScript = NormalizeScript(JoinedRight(r->ImportScript));
}

void TCatalogInformix10::ReverseSequences() {
    QVariantList binds;
    TCatalogQuery q =
        Query(QStringLiteral("informix.sequencedefs"),
              QStringLiteral(
                  "SELECT TAB.OWNER, TAB.TABNAME, SEQ.START_VAL, SEQ.INC_VAL, SEQ.MIN_VAL, SEQ.MAX_VAL, "
                  "SEQ.CYCLE, SEQ.RESTART_VAL, SEQ.CACHE, SEQ.ORDER FROM SYSSEQUENCES SEQ JOIN SYSTABLES TAB "
                  "ON SEQ.TABID = TAB.TABID") +
                  SchemaFilterClause(QStringLiteral("WHERE"), QStringLiteral("TAB.OWNER"), binds),
              binds);
    // Optional sign then digits only: "-9223372036854775808" is kept as text, while "1.5" does not
    // match.
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    while (q.Next()) {
        TCatalogSequence* s = FCatalogSequences.Find({Trimmed(q, u"OWNER"), Trimmed(q, u"TABNAME"), {}});
        if (!s) continue;
        TCatalogProperties& p = s->FProperties;
        // INT8 limits: kept as the text they are read as, never narrowed; a value that is not a whole
        // number is named and left out, so the sequence keeps the system's default.
        const auto number = [&](const QString& Tag, QStringView Field) {
            const QString value = Trimmed(q, Field);
            // An empty value writes nothing, so that setting keeps its default.
            if (value.isEmpty()) return;
            if (whole.match(value).hasMatch())
                p.WriteString(Tag, value);
            else
                Report(QStringLiteral("[sequence] %1: %2 \"%3\" is not a whole number, left out")
                           .arg(s->FName.Qualified(), Tag, value));
        };
        number(QStringLiteral("START"), u"START_VAL");
        number(QStringLiteral("INCREMENT"), u"INC_VAL");
        number(QStringLiteral("MINVALUE"), u"MIN_VAL");
        number(QStringLiteral("MAXVALUE"), u"MAX_VAL");
        number(QStringLiteral("CACHE"), u"CACHE");
        // Only "1" counts as set; any other value, empty included, is passed to SequenceFlag as
        // false.
        p.WriteString(QStringLiteral("CYCLE"),
                      SequenceFlag(QStringLiteral("CYCLE"), Trimmed(q, u"CYCLE") == u"1"));
        p.WriteString(QStringLiteral("ORDER"),
                      SequenceFlag(QStringLiteral("ORDER"), Trimmed(q, u"ORDER") == u"1"));
    }
}
