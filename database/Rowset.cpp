/*
 * Runs the catalog readers' requests against a live Qt SQL database and turns each answer into a
 * TRowset held fully in memory, with field names from the query's record and one QVariantList per
 * row. Open sends SQL requests through QSqlQuery and every other request kind to OpenOdbcCatalog.
 * It checks the cancel token before starting and again at fixed row intervals while reading.
 * FieldIndex and VariantText are the lookup and text helpers the readers use on the result.
 */
#include "Rowset.h"

#include "DbSession.h"
#include "OdbcCatalog.h"

#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// How many rows are read between two looks at the cancel request.
constexpr int kCancelCheckRows = 256;

} // namespace

// A linear scan comparing with SameText, so the first of several matching names wins.
int TRowset::FieldIndex(QStringView Name) const {
    for (qsizetype i = 0; i < Fields.size(); ++i)
        if (SameText(Fields[i], Name)) return int(i);
    return -1;
}

QString VariantText(const QVariant& Value) {
    if (Value.isNull()) return {};
    // Bytes are read as UTF-8 text rather than through QVariant's own conversion.
    if (Value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(Value.toByteArray());
    // Booleans become "1" and "0" rather than QVariant's "true" and "false".
    if (Value.typeId() == QMetaType::Bool) return Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return Value.toString();
}

TSqlRowsetSource::TSqlRowsetSource(QSqlDatabase& Database, const TCancelToken& Cancel)
    : FDatabase(Database), FCancel(Cancel) {}

QString TSqlRowsetSource::Driver() const {
    return FDatabase.driverName();
}

TRowset TSqlRowsetSource::Open(const TRowsetRequest& Request) {
    FCancel.Check();
    if (Request.Kind != TRowsetKind::Sql) return OpenOdbcCatalog(FDatabase, Request);
    QSqlQuery query(FDatabase);
    // One pass is enough, since every row is copied out at once, and a forward-only query need not
    // keep the rows already read.
    query.setForwardOnly(true);
    bool ok;
    if (Request.Binds.isEmpty()) {
        ok = query.exec(Request.Text);
    } else {
        // Binds are positional: they fill the "?" placeholders in list order. A failed prepare
        // keeps ok false, and the && below then skips exec.
        ok = query.prepare(Request.Text);
        for (const QVariant& value : Request.Binds)
            query.addBindValue(value);
        ok = ok && query.exec();
    }
    if (!ok)
        throw EntivaError(QStringLiteral("The catalog query %1 failed: %2")
                              .arg(Request.Key, query.lastError().text().trimmed()));
    TRowset rowset;
    const QSqlRecord record = query.record();
    const int fieldCount = record.count();
    for (int i = 0; i < fieldCount; ++i)
        rowset.Fields << record.fieldName(i);
    int sinceCheck = 0;
    while (query.next()) {
        QVariantList row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            row << query.value(i);
        rowset.Rows.push_back(std::move(row));
        // Checks the cancel token once every kCancelCheckRows rows: with 600 rows it is checked
        // after rows 256 and 512, on top of the check at the start.
        if (++sinceCheck == kCancelCheckRows) {
            sinceCheck = 0;
            FCancel.Check();
        }
    }
    // next() also returns false when fetching fails, so the error is looked for after the loop;
    // otherwise a broken read would pass as a short rowset.
    if (query.lastError().isValid())
        throw EntivaError(QStringLiteral("The catalog query %1 failed: %2")
                              .arg(Request.Key, query.lastError().text().trimmed()));
    return rowset;
}
