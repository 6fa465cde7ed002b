// Reading a model back through a scratch database (see ServerForm.h).
#include "ServerForm.h"

#include "ReverseDatabase.h"

#include "database/DbSession.h"
#include "database/ScratchDatabase.h"
#include "database/ScriptStatements.h"
#include "database/SessionRegistry.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/Errors.h"
#include "model/Model.h"
#include "model/Sequence.h"
#include "sqlgen/Scripter.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Both drivers get the same treatment, because on either a schema name in the model is the name of
// another database.
bool IsMySQL(const QString& Driver) {
    return Driver == u"QMYSQL" || Driver == u"QMARIADB";
}

// Whether any object of the model carries a schema name.
bool NamesSchemas(const TDbDesigner& Model) {
    // Only the main page's schemata and the sequences are checked; a name that is blank or only
    // whitespace does not count as a schema.
    for (const QString& name : Model.DesignPages()->MainPage()->GetSchemata())
        if (!name.trimmed().isEmpty()) return true;
    for (int i = 0; i < Model.Sequences()->Count(); ++i)
        if (!Model.Sequences()->Item(i)->Schema_Name().trimmed().isEmpty()) return true;
    return false;
}

// The first line of a statement, for a message.
QString Head(const QString& Statement) {
    // Lines over 120 characters are cut to 117 and given "...", so the result is never longer than
    // 120: a 150-character line gives 117 + 3 = 120.
    const QString line = Statement.section(u'\n', 0, 0).trimmed();
    return line.size() > 120 ? line.left(117) + QStringLiteral("...") : line;
}

// One name, plain or quoted, optionally qualified.
const QString kName = QStringLiteral("(?:\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*)");
// A name, optionally followed by a dot and a second name, with spaces allowed around the dot, as
// in public . mood.
const QString kQualified = kName + QStringLiteral("(?:\\s*\\.\\s*") + kName + u')' + u'?';
// A single-quoted literal, in which a doubled quote stands for one quote.
const QString kLiteral = QStringLiteral("'(?:[^']|'')*'");

} // namespace

QStringList RequirementStatements(const QString& BeginScript, const QString& Driver) {
    // Built once and then shared by every call. Each form is anchored with ^ and $, allowing only
    // spaces and one optional semicolon around it, so a statement that adds anything else is
    // dropped. The composite-type form allows no ';', quote or '$' inside its parentheses.
    static const QList<QRegularExpression> forms = [] {
        QList<QRegularExpression> list;
        for (const QString& form : QStringList{
                 QStringLiteral("CREATE\\s+EXTENSION\\s+(IF\\s+NOT\\s+EXISTS\\s+)?") + kName +
                     QStringLiteral("(\\s+WITH)?(\\s+SCHEMA\\s+") + kName +
                     QStringLiteral(")?(\\s+VERSION\\s+(") + kName + u'|' + kLiteral +
                     QStringLiteral("))?(\\s+CASCADE)?"),
                 QStringLiteral("CREATE\\s+TYPE\\s+") + kQualified +
                     QStringLiteral("\\s+AS\\s+ENUM\\s*\\(\\s*(") + kLiteral + QStringLiteral("(\\s*,\\s*") +
                     kLiteral + QStringLiteral(")*)?\\s*\\)"),
                 QStringLiteral("CREATE\\s+TYPE\\s+") + kQualified +
                     QStringLiteral("\\s+AS\\s*\\([^;'$]*\\)"),
                 QStringLiteral("CREATE\\s+EXCEPTION\\s+") + kName + QStringLiteral("\\s+") + kLiteral,
                 QStringLiteral("CREATE\\s+SCHEMA\\s+(IF\\s+NOT\\s+EXISTS\\s+)?") + kName})
            list << QRegularExpression(QStringLiteral("^\\s*") + form + QStringLiteral("\\s*;?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
        return list;
    }();
    QStringList kept;
    // Statements are split in the driver's own dialect, and the kept statements stay in script
    // order.
    for (const QString& statement : SplitScriptStatements(BeginScript, ScriptDialectOf(Driver)))
        if (std::any_of(forms.begin(), forms.end(),
                        [&](const QRegularExpression& form) { return form.match(statement).hasMatch(); }))
            kept << statement;
    return kept;
}

TServerFormResult ReadServerForm(TLiveSession& Connection, TDbDesigner& Model,
                                 const TSchemaRegistry& Registry, const QStringList& Schemas,
                                 const TReverseEngineeringConfig& Options, const TTextMeasurer& Measurer,
                                 const std::function<void(const QString&)>& Note) {
    if (!Connection.IsOpen()) throw EntivaError(QStringLiteral("The connection is not open"));
    TDbSession* session = &Connection.Session();
    const QString driver = session->DriverName();
    // An unsupported system returns a null document with an empty reason.
    if (!TScratchDatabase::Supported(driver)) return {};
    if (IsMySQL(driver) && NamesSchemas(Model))
        return {nullptr,
                QStringLiteral("the model names databases of its own, which a scratch copy would reach")};

    // Only the main page's objects are scripted: no drop script and no model begin or end scripts.
    TGenerateDatabaseConfig generate;
    generate.DropScript = false;
    generate.ModelScript = false;
    TScripter scripter(Model, generate);
    scripter.FObjectsOnly = true;
    scripter.SelectPage(*Model.DesignPages()->MainPage());
    scripter.Generate();
    // The requirement statements come first, so extensions, schemas and types exist before the
    // objects that use them are created.
    const QStringList statements = RequirementStatements(Model.Model()->FBeginScript, driver) +
                                   SplitScriptStatements(scripter.CreateSQL(), ScriptDialectOf(driver));

    // A failed search for left-over databases is only noted and does not stop the reading.
    try {
        for (const QString& name : TScratchDatabase::DropLeftOver(*session))
            if (Note)
                Note(QStringLiteral("dropped the scratch database %1 that an earlier run left").arg(name));
    } catch (const EntivaError& e) {
        if (Note)
            Note(QStringLiteral("left-over scratch databases could not be looked for: %1").arg(e.message()));
    }
    std::unique_ptr<TScratchDatabase> scratch;
    try {
        scratch = std::make_unique<TScratchDatabase>(Connection, Note);
    } catch (const EntivaError& e) {
        return {nullptr, QStringLiteral("no scratch database could be made: %1").arg(e.message())};
    }
    TServerFormResult result;
    try {
        // The statements run in order, with the cancel token checked before each one. The first
        // statement that fails throws, so the rest are skipped and the server's error becomes the
        // reason.
        scratch->Session().Run([&statements](TDbContext& Context) {
            for (const QString& statement : statements) {
                Context.CancelToken().Check();
                QSqlQuery query(Context.Database());
                if (!query.exec(statement))
                    throw EntivaError(QStringLiteral("the model's script fails on the server at \"%1\": %2")
                                          .arg(Head(statement), query.lastError().text().trimmed()));
            }
        });
        TReverseDatabaseResult reading =
            ReverseDatabase(scratch->Connection(), Registry, Model.Model()->FSchemaId, Schemas, {}, Options,
                            Measurer, TReversePlacement::Unplaced);
        // A reading with any failed step gives no document, only the count of failed steps as the
        // reason.
        if (reading.Failures > 0)
            result.Reason =
                QStringLiteral("%1 step(s) of reading the scratch database failed").arg(reading.Failures);
        else
            result.Document = std::move(reading.Document);
    } catch (const EntivaError& e) {
        // A failure while running the script or reading leaves the document null, with the message
        // as the reason.
        result.Reason = e.message();
    }
    // The scratch database is dropped whether the reading worked or not. A drop message is
    // appended after "; " when a reason exists, as in "reason; drop message".
    if (const QString dropped = scratch->Drop(); !dropped.isEmpty())
        result.Reason += (result.Reason.isEmpty() ? QString() : QStringLiteral("; ")) + dropped;
    return result;
}
