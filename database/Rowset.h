// The rowset layer that stands between the catalog readers and a database: a request names a catalog
// query with its bound values (or an ODBC catalog function with its restrictions), a source answers
// it with a rowset read whole. The live source runs on a session's worker thread; recording and
// replay sources serve the systems that cannot run here.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

class TCancelToken;
class QSqlDatabase;

enum class TRowsetKind : std::uint8_t {
    Sql,    // Text with "?" placeholders and Binds
    Tables, // ODBC catalog functions; Restrictions: catalog, schema, object (empty = any)
    Columns,
    Statistics,
    PrimaryKeys,
    ForeignKeys, // Restrictions: catalog, schema, table of the child (foreign-key) side
    Procedures,
};

struct TRowsetRequest {
    QString Key; // a stable name of the query ("pg.columns"): recordings match on it and the binds
    TRowsetKind Kind = TRowsetKind::Sql;
    QString Text;
    QVariantList Binds;
    QStringList Restrictions;
};

class TRowset {
public:
    QStringList Fields;
    std::vector<QVariantList> Rows;
    int FieldIndex(QStringView Name) const; // ignoring case; -1 when absent
};

class TRowsetSource {
public:
    virtual ~TRowsetSource() = default;
    // Raises EntivaError with the database's message (naming the request's key) when it fails.
    virtual TRowset Open(const TRowsetRequest& Request) = 0;
    // The Qt driver of the database behind the source (QPSQL, ...).
    virtual QString Driver() const = 0;
};

// The live source over an open database on its worker thread. SQL requests are prepared with their
// binds (or run directly without binds); catalog-function requests go to ODBC on QODBC.
class TSqlRowsetSource : public TRowsetSource {
public:
    TSqlRowsetSource(QSqlDatabase& Database, const TCancelToken& Cancel);
    TRowset Open(const TRowsetRequest& Request) override;
    QString Driver() const override;

private:
    QSqlDatabase& FDatabase;
    const TCancelToken& FCancel;
};

// The text form of a value as the readers use it: null is empty, bytes are UTF-8.
QString VariantText(const QVariant& Value);
