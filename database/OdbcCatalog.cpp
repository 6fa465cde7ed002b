/*
 * Reads catalog rowsets (tables, columns, statistics, primary and foreign keys, procedures) for a
 * session. On Qt's ODBC driver a request maps onto the matching ODBC catalog function on a fresh
 * statement handle. ReadResult then copies every column of every row as text, under ODBC 3 column
 * names. Other drivers get a smaller answer built from Qt's tables, record and primary index
 * calls. OdbcDataSourceNames lists the data source names known to the driver manager.
 */
#include "OdbcCatalog.h"

#include "ClientLibrary.h"
#include "foundation/Errors.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace {

// Buffer length in characters for column names and data source descriptions.
constexpr SQLSMALLINT kMaxNameLength = 256;
// Values are fetched in pieces of this many characters.
constexpr SQLLEN kChunkChars = 1024;

// Copies each UTF-16 unit into an SQLWCHAR and adds a trailing zero, so the result serves as a
// null-terminated wide string.
std::vector<SQLWCHAR> Wide(const QString& Text) {
    std::vector<SQLWCHAR> wide(size_t(Text.size()) + 1, 0);
    for (qsizetype i = 0; i < Text.size(); ++i)
        wide[size_t(i)] = SQLWCHAR(Text[i].unicode());
    return wide;
}

// Takes exactly Length units and looks for no terminator.
QString FromWide(const SQLWCHAR* Text, qsizetype Length) {
    QString s(Length, Qt::Uninitialized);
    for (qsizetype i = 0; i < Length; ++i)
        s[i] = QChar(char16_t(Text[i]));
    return s;
}

// Owns one statement handle.
class TStatement {
public:
    // Throws when no handle can be made. The destructor then never runs, so only a handle that was
    // made is freed.
    explicit TStatement(SQLHDBC Connection) {
        if (!SQL_SUCCEEDED(
                CLIENT_FUNCTION(TClientLibrary::Odbc, SQLAllocHandle)(SQL_HANDLE_STMT, Connection, &FHandle)))
            throw EntivaError(QStringLiteral("The ODBC driver could not make a statement"));
    }
    ~TStatement() { CLIENT_FUNCTION(TClientLibrary::Odbc, SQLFreeHandle)(SQL_HANDLE_STMT, FHandle); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;
    SQLHSTMT Handle() const { return FHandle; }

    // Only the first diagnostic record is read; the SQL state and native code are fetched but not
    // used.
    QString Error() const {
        SQLWCHAR state[6];
        SQLWCHAR text[SQL_MAX_MESSAGE_LENGTH];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(CLIENT_FUNCTION(TClientLibrary::Odbc, SQLGetDiagRecW)(
                SQL_HANDLE_STMT, FHandle, 1, state, &native, text, SQL_MAX_MESSAGE_LENGTH, &length)))
            return QStringLiteral("unknown ODBC error");
        return FromWide(text, length);
    }

private:
    SQLHSTMT FHandle = SQL_NULL_HSTMT;
};

// A restriction argument: null for "any".
struct TArgument {
    // Empty text becomes a null pointer with length 0, which the catalog functions take as no
    // restriction; anything else is passed null-terminated with SQL_NTS.
    explicit TArgument(const QString& Text) : FNull(Text.isEmpty()), FWide(Wide(Text)) {}
    SQLWCHAR* Data() { return FNull ? nullptr : FWide.data(); }
    SQLSMALLINT Length() const { return FNull ? 0 : SQL_NTS; }

private:
    bool FNull;
    std::vector<SQLWCHAR> FWide;
};

// SQLGetData returns SQL_SUCCESS_WITH_INFO while more of the value remains, and each call goes on
// where the last stopped. The buffer holds kChunkChars characters plus the terminator the driver
// writes.
QVariant ReadValue(SQLHSTMT Statement, SQLUSMALLINT Column) {
    QString text;
    std::vector<SQLWCHAR> buffer(size_t(kChunkChars) + 1);
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = CLIENT_FUNCTION(TClientLibrary::Odbc,
                                            SQLGetData)(Statement, Column, SQL_C_WCHAR, buffer.data(),
                                                        SQLLEN(buffer.size() * sizeof(SQLWCHAR)), &indicator);
        // SQL_NO_DATA means nothing is left, and the text gathered so far is the value.
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r)) return QVariant();
        // A SQL NULL and a failed read both give an invalid QVariant.
        if (indicator == SQL_NULL_DATA) return QVariant();
        // The indicator counts the bytes still left, or is SQL_NO_TOTAL. For 3000 characters left,
        // one call appends 1024 and another 1024; the third sees 952, appends them, returns
        // SQL_SUCCESS and the loop ends.
        const SQLLEN available =
            indicator == SQL_NO_TOTAL ? kChunkChars : indicator / SQLLEN(sizeof(SQLWCHAR));
        text += FromWide(buffer.data(), std::min<SQLLEN>(available, kChunkChars));
        if (r == SQL_SUCCESS) break;
    }
    return text;
}

// Drivers of ODBC 2 name some result columns differently; the readers use the ODBC 3 names.
QString Odbc3Name(const QString& Name) {
    static const std::pair<const char*, const char*> renames[] = {
        {"TABLE_QUALIFIER", "TABLE_CAT"},
        {"TABLE_OWNER", "TABLE_SCHEM"},
        {"PKTABLE_QUALIFIER", "PKTABLE_CAT"},
        {"PKTABLE_OWNER", "PKTABLE_SCHEM"},
        {"FKTABLE_QUALIFIER", "FKTABLE_CAT"},
        {"FKTABLE_OWNER", "FKTABLE_SCHEM"},
        {"PROCEDURE_QUALIFIER", "PROCEDURE_CAT"},
        {"PROCEDURE_OWNER", "PROCEDURE_SCHEM"},
        {"PRECISION", "COLUMN_SIZE"},
        {"LENGTH", "BUFFER_LENGTH"},
        {"SCALE", "DECIMAL_DIGITS"},
        {"RADIX", "NUM_PREC_RADIX"},
        {"SEQ_IN_INDEX", "ORDINAL_POSITION"},
        {"COLLATION", "ASC_OR_DESC"},
    };
    // ODBC 2 names match without regard to case. Any other name comes back upper-cased, so readers
    // compare against upper-case names only.
    for (const auto& [odbc2, odbc3] : renames)
        if (Name.compare(QLatin1String(odbc2), Qt::CaseInsensitive) == 0) return QString::fromLatin1(odbc3);
    return Name.toUpper();
}

TRowset ReadResult(TStatement& Statement, const TRowsetRequest& Request) {
    TRowset rowset;
    SQLSMALLINT columns = 0;
    // Column names are read and renamed first. Then rows are fetched until SQL_NO_DATA, each value
    // read in ascending column order.
    CLIENT_FUNCTION(TClientLibrary::Odbc, SQLNumResultCols)(Statement.Handle(), &columns);
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLWCHAR name[kMaxNameLength];
        SQLSMALLINT length = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        CLIENT_FUNCTION(TClientLibrary::Odbc, SQLDescribeColW)
        (Statement.Handle(), c, name, kMaxNameLength, &length, &type, &size, &digits, &nullable);
        // length is the name's full length and can exceed the buffer; capping it at kMaxNameLength
        // - 1 keeps the read inside.
        rowset.Fields << Odbc3Name(FromWide(name, std::min<SQLSMALLINT>(length, kMaxNameLength - 1)));
    }
    for (;;) {
        const SQLRETURN r = CLIENT_FUNCTION(TClientLibrary::Odbc, SQLFetch)(Statement.Handle());
        if (r == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(r))
            throw EntivaError(
                QStringLiteral("The catalog rowset %1 failed: %2").arg(Request.Key, Statement.Error()));
        QVariantList row;
        for (SQLUSMALLINT c = 1; c <= columns; ++c)
            row << ReadValue(Statement.Handle(), c);
        rowset.Rows.push_back(std::move(row));
    }
    return rowset;
}

SQLHDBC ConnectionHandle(QSqlDatabase& Database) {
    // The ODBC driver hands out its connection handle as a void pointer.
    const QVariant handle = Database.driver()->handle();
    // Both checks must pass before the variant's bytes are read as a handle. Otherwise the null
    // handle sends the caller to Qt's catalog calls.
    if (Database.driverName() != u"QODBC" || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return SQL_NULL_HDBC;
    return *static_cast<const SQLHDBC*>(handle.constData());
}

TRowset OpenOdbc(SQLHDBC Connection, const TRowsetRequest& Request) {
    TStatement statement(Connection);
    const QStringList& r = Request.Restrictions;
    // Restrictions are catalog, schema and object by position; a missing one reads as empty and so
    // means any.
    TArgument catalog(r.value(0)), schema(r.value(1)), object(r.value(2));
    SQLHSTMT h = statement.Handle();
    SQLRETURN result = SQL_ERROR;
    switch (Request.Kind) {
    case TRowsetKind::Tables:
        result = CLIENT_FUNCTION(TClientLibrary::Odbc,
                                 SQLTablesW)(h, catalog.Data(), catalog.Length(), schema.Data(),
                                             schema.Length(), object.Data(), object.Length(), nullptr, 0);
        break;
    case TRowsetKind::Columns:
        result = CLIENT_FUNCTION(TClientLibrary::Odbc,
                                 SQLColumnsW)(h, catalog.Data(), catalog.Length(), schema.Data(),
                                              schema.Length(), object.Data(), object.Length(), nullptr, 0);
        break;
    case TRowsetKind::Statistics:
        // Asks for every index, unique or not, and lets the driver skip refreshing its statistics
        // (SQL_QUICK).
        result = CLIENT_FUNCTION(TClientLibrary::Odbc, SQLStatisticsW)(
            h, catalog.Data(), catalog.Length(), schema.Data(), schema.Length(), object.Data(),
            object.Length(), SQL_INDEX_ALL, SQL_QUICK);
        break;
    case TRowsetKind::PrimaryKeys:
        result = CLIENT_FUNCTION(TClientLibrary::Odbc, SQLPrimaryKeysW)(h, catalog.Data(), catalog.Length(),
                                                                        schema.Data(), schema.Length(),
                                                                        object.Data(), object.Length());
        break;
    case TRowsetKind::ForeignKeys:
        // The restrictions name the foreign-key side and the primary-key side stays open, so the
        // rowset lists the foreign keys the named table holds.
        result = CLIENT_FUNCTION(TClientLibrary::Odbc, SQLForeignKeysW)(
            h, nullptr, 0, nullptr, 0, nullptr, 0, catalog.Data(), catalog.Length(), schema.Data(),
            schema.Length(), object.Data(), object.Length());
        break;
    case TRowsetKind::Procedures:
        result = CLIENT_FUNCTION(TClientLibrary::Odbc, SQLProceduresW)(h, catalog.Data(), catalog.Length(),
                                                                       schema.Data(), schema.Length(),
                                                                       object.Data(), object.Length());
        break;
    // No function is called, so result stays SQL_ERROR and the request fails with the statement's
    // diagnostic.
    case TRowsetKind::Sql:
        break;
    }
    if (!SQL_SUCCEEDED(result))
        throw EntivaError(
            QStringLiteral("The catalog rowset %1 failed: %2").arg(Request.Key, statement.Error()));
    return ReadResult(statement, Request);
}

// Tables, columns and primary keys through Qt's driver interface, for drivers other than ODBC.
TRowset OpenQtCatalog(QSqlDatabase& Database, const TRowsetRequest& Request) {
    TRowset rowset;
    // Only the object name, the third restriction, is used: catalog and schema are ignored, and
    // table rows carry a null schema.
    const QString table = Request.Restrictions.value(2);
    switch (Request.Kind) {
    case TRowsetKind::Tables:
        rowset.Fields = {QStringLiteral("TABLE_SCHEM"), QStringLiteral("TABLE_NAME"),
                         QStringLiteral("TABLE_TYPE")};
        // Tables come first, then views, marked TABLE or VIEW.
        for (const QString& name : Database.tables(QSql::Tables))
            rowset.Rows.push_back({QVariant(), name, QStringLiteral("TABLE")});
        for (const QString& name : Database.tables(QSql::Views))
            rowset.Rows.push_back({QVariant(), name, QStringLiteral("VIEW")});
        return rowset;
    case TRowsetKind::Columns: {
        rowset.Fields = {QStringLiteral("COLUMN_NAME"),     QStringLiteral("TYPE_NAME"),
                         QStringLiteral("COLUMN_SIZE"),     QStringLiteral("DECIMAL_DIGITS"),
                         QStringLiteral("NULLABLE"),        QStringLiteral("COLUMN_DEF"),
                         QStringLiteral("ORDINAL_POSITION")};
        const QSqlRecord record = Database.record(table);
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            // TYPE_NAME is Qt's type name, not the database's own. NULLABLE is 0 only for fields
            // Qt marks Required, and ORDINAL_POSITION counts from 1.
            rowset.Rows.push_back({f.name(), QString::fromLatin1(f.metaType().name()), f.length(),
                                   f.precision(), f.requiredStatus() == QSqlField::Required ? 0 : 1,
                                   f.defaultValue(), i + 1});
        }
        return rowset;
    }
    case TRowsetKind::PrimaryKeys: {
        // KEY_SEQ counts from 1 in index order, and PK_NAME repeats the index name on each row; a
        // table without a key gives no rows.
        rowset.Fields = {QStringLiteral("COLUMN_NAME"), QStringLiteral("KEY_SEQ"), QStringLiteral("PK_NAME")};
        const QSqlIndex index = Database.primaryIndex(table);
        for (int i = 0; i < index.count(); ++i)
            rowset.Rows.push_back({index.fieldName(i), i + 1, index.name()});
        return rowset;
    }
    // Statistics, foreign keys, procedures and Sql requests have no Qt fallback and throw.
    default:
        throw EntivaError(
            QStringLiteral("The driver %1 offers no catalog rowset %2; choose the reader of the "
                           "database's own system")
                .arg(Database.driverName(), Request.Key));
    }
}

} // namespace

TRowset OpenOdbcCatalog(QSqlDatabase& Database, const TRowsetRequest& Request) {
    // A handle is found only on the QODBC driver; every other driver goes through Qt's calls.
    if (const SQLHDBC connection = ConnectionHandle(Database); connection != SQL_NULL_HDBC)
        return OpenOdbc(connection, Request);
    return OpenQtCatalog(Database, Request);
}

QStringList OdbcDataSourceNames() {
    SQLHENV environment = SQL_NULL_HENV;
    // Uses an environment of its own, apart from any session; if none can be made, the list is
    // empty.
    if (!SQL_SUCCEEDED(CLIENT_FUNCTION(TClientLibrary::Odbc, SQLAllocHandle)(SQL_HANDLE_ENV, SQL_NULL_HANDLE,
                                                                             &environment)))
        return {};
    // The ODBC 3 version is declared on the environment before it is used to list sources.
    CLIENT_FUNCTION(TClientLibrary::Odbc, SQLSetEnvAttr)
    (environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QStringList names;
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR description[kMaxNameLength];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // The first call fetches the first source and later calls the next; the loop ends at
    // SQL_NO_DATA or at any error.
    while (SQL_SUCCEEDED(CLIENT_FUNCTION(TClientLibrary::Odbc, SQLDataSourcesW)(
        environment, direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, description, kMaxNameLength,
        &descriptionLength))) {
        names << FromWide(name, nameLength);
        direction = SQL_FETCH_NEXT;
    }
    CLIENT_FUNCTION(TClientLibrary::Odbc, SQLFreeHandle)(SQL_HANDLE_ENV, environment);
    // Sorted without regard to case. Then only exact repeats are dropped, so names differing only
    // in case both stay.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}
