// Reading a model back through a scratch database (see ServerForm.h).
#include "ServerForm.h"

#include "ReverseDatabase.h"

#include "database/Connection.h"
#include "database/DbSession.h"
#include "database/ScriptStatements.h"
#include "database/SqlText.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "model/Model.h"
#include "model/Sequence.h"
#include "sqlgen/Scripter.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool IsMySQL(const QString& Driver) {
    return Driver == u"QMYSQL" || Driver == u"QMARIADB";
}

QString Literal(QString Text) {
    return u'\'' + Text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Runs Sql on the session's thread; raises EntivaError with the server's message.
QStringList Exec(TDbSession& Session, const QString& Sql) {
    return Session.Run([&Sql](TDbContext& Context) {
        QSqlQuery query(Context.Database());
        if (!query.exec(Sql)) throw EntivaError(query.lastError().text().trimmed());
        QStringList row;
        if (query.next())
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
        return row;
    });
}

// CREATE DATABASE for the scratch database, with the connected database's encoding and collation
// (column collations are read relative to them).
QString CreateScratchSql(TDbSession& Session, const QString& Name) {
    if (IsMySQL(Session.DriverName())) {
        const QStringList settings =
            Exec(Session, QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                                         "information_schema.SCHEMATA WHERE SCHEMA_NAME = DATABASE()"));
        QString sql = QStringLiteral("CREATE DATABASE %1").arg(QuoteBackQuoted(Name));
        if (settings.size() == 2)
            sql += QStringLiteral(" CHARACTER SET %1 COLLATE %2")
                       .arg(Literal(settings[0]), Literal(settings[1]));
        return sql;
    }
    const QStringList settings =
        Exec(Session, QStringLiteral("SELECT pg_encoding_to_char(encoding), datcollate, "
                                     "datctype FROM pg_database WHERE datname = "
                                     "current_database()"));
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(QuoteDoubleQuoted(Name));
    if (settings.size() == 3)
        sql += QStringLiteral(" ENCODING %1 LC_COLLATE %2 LC_CTYPE %3")
                   .arg(Literal(settings[0]), Literal(settings[1]), Literal(settings[2]));
    return sql;
}

QString DropScratchSql(const QString& Driver, const QString& Name) {
    return IsMySQL(Driver) ? QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteBackQuoted(Name))
                           : QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteDoubleQuoted(Name));
}

// Whether any object of the model carries a schema name.
bool NamesSchemas(const TDbDesigner& Model) {
    for (const QString& name : Model.DesignPages()->MainPage()->GetSchemata())
        if (!name.trimmed().isEmpty()) return true;
    for (int i = 0; i < Model.Sequences()->Count(); ++i)
        if (!Model.Sequences()->Item(i)->Schema_Name().trimmed().isEmpty()) return true;
    return false;
}

// The first line of a statement, for a message.
QString Head(const QString& Statement) {
    const QString line = Statement.section(u'\n', 0, 0).trimmed();
    return line.size() > 120 ? line.left(117) + QStringLiteral("...") : line;
}

} // namespace

TServerFormResult ReadServerForm(TConnection& Connection, TDbDesigner& Model, const TSchemaRegistry& Registry,
                                 const QStringList& Schemas, const TReverseEngineeringConfig& Options,
                                 const TTextMeasurer& Measurer) {
    TDbSession* session = Connection.Session();
    if (!session || !session->IsOpen()) throw EntivaError(QStringLiteral("The connection is not open"));
    const QString driver = session->DriverName();
    if (driver != u"QPSQL" && !IsMySQL(driver)) return {};
    if (IsMySQL(driver) && NamesSchemas(Model))
        return {nullptr,
                QStringLiteral("the model names databases of its own, which a scratch copy would reach")};

    TGenerateDatabaseConfig generate;
    generate.DropScript = false;
    TScripter scripter(Model, generate);
    scripter.SelectPage(*Model.DesignPages()->MainPage());
    scripter.Generate();
    const QStringList statements = SplitScriptStatements(scripter.CreateSQL(), ScriptDialectOf(driver));

    const QString name = QStringLiteral("entiva_scratch_%1")
                             .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
    try {
        Exec(*session, CreateScratchSql(*session, name));
    } catch (const EntivaError& e) {
        return {nullptr, QStringLiteral("no scratch database could be created: %1").arg(e.message())};
    }
    TServerFormResult result;
    try {
        TConnection scratch;
        scratch.FCatalog = Connection.FCatalog;
        scratch.Attach(session->OpenSibling(name));
        scratch.Session()->Run([&statements](TDbContext& Context) {
            for (const QString& statement : statements) {
                QSqlQuery query(Context.Database());
                if (!query.exec(statement))
                    throw EntivaError(QStringLiteral("the model's script fails on the server at \"%1\": %2")
                                          .arg(Head(statement), query.lastError().text().trimmed()));
            }
        });
        TReverseDatabaseResult reading =
            ReverseDatabase(scratch, Registry, Model.Model()->FSchemaId, Schemas, {}, Options, Measurer);
        if (reading.Failures > 0)
            result.Reason =
                QStringLiteral("%1 step(s) of reading the scratch database failed").arg(reading.Failures);
        else
            result.Document = std::move(reading.Document);
    } catch (const EntivaError& e) {
        result.Reason = e.message();
    }
    // The scratch session is closed by now (it ended with its record).
    try {
        Exec(*session, DropScratchSql(driver, name));
    } catch (const EntivaError& e) {
        result.Reason +=
            QStringLiteral("%1the scratch database %2 could not be dropped: %3")
                .arg(result.Reason.isEmpty() ? QString() : QStringLiteral("; "), name, e.message());
    }
    return result;
}
