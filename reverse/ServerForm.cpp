// Reading a model back through a scratch database (see ServerForm.h).
#include "ServerForm.h"

#include "ReverseDatabase.h"

#include "database/Connection.h"
#include "database/DbSession.h"
#include "database/ScratchDatabase.h"
#include "database/ScriptStatements.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "model/Model.h"
#include "model/Sequence.h"
#include "sqlgen/Scripter.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

bool IsMySQL(const QString& Driver) {
    return Driver == u"QMYSQL" || Driver == u"QMARIADB";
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
    if (!TScratchDatabase::Supported(driver)) return {};
    if (IsMySQL(driver) && NamesSchemas(Model))
        return {nullptr,
                QStringLiteral("the model names databases of its own, which a scratch copy would reach")};

    TGenerateDatabaseConfig generate;
    generate.DropScript = false;
    TScripter scripter(Model, generate);
    scripter.SelectPage(*Model.DesignPages()->MainPage());
    scripter.Generate();
    const QStringList statements = SplitScriptStatements(scripter.CreateSQL(), ScriptDialectOf(driver));

    std::unique_ptr<TScratchDatabase> scratch;
    try {
        scratch = std::make_unique<TScratchDatabase>(Connection);
    } catch (const EntivaError& e) {
        return {nullptr, QStringLiteral("no scratch database could be made: %1").arg(e.message())};
    }
    TServerFormResult result;
    try {
        scratch->Session().Run([&statements](TDbContext& Context) {
            for (const QString& statement : statements) {
                QSqlQuery query(Context.Database());
                if (!query.exec(statement))
                    throw EntivaError(QStringLiteral("the model's script fails on the server at \"%1\": %2")
                                          .arg(Head(statement), query.lastError().text().trimmed()));
            }
        });
        TReverseDatabaseResult reading = ReverseDatabase(
            scratch->Connection(), Registry, Model.Model()->FSchemaId, Schemas, {}, Options, Measurer);
        if (reading.Failures > 0)
            result.Reason =
                QStringLiteral("%1 step(s) of reading the scratch database failed").arg(reading.Failures);
        else
            result.Document = std::move(reading.Document);
    } catch (const EntivaError& e) {
        result.Reason = e.message();
    }
    if (const QString dropped = scratch->Drop(); !dropped.isEmpty())
        result.Reason += (result.Reason.isEmpty() ? QString() : QStringLiteral("; ")) + dropped;
    return result;
}
