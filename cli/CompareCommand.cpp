// entiva-cli compare: the differences between a model and another model (or a database read into a
// model), and the alter script that brings the other side in line with the model.
#include "CliArgs.h"
#include "Commands.h"
#include "ConnectionArgs.h"
#include "SchemaFolder.h"

#include "compare/CompareObjectList.h"
#include "compare/DatabaseCompare.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"
#include "model/DbTable.h"
#include "model/Model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only --connect opens a database here; --connection is not accepted, so every comparison with a
// database goes through the URL branch of ConnectionOf.
const QSet<QString> kCompareOptions = {QStringLiteral("--schema-dir"),   QStringLiteral("--config-dir"),
                                       QStringLiteral("--alter-script"), QStringLiteral("--connect"),
                                       QStringLiteral("--schema"),       QStringLiteral("--revision")};
// --json switches the listing to a JSON array; --no-scratch is allowed only together with
// --connect, as checked in CompareCommand.
const QSet<QString> kCompareFlags = {QStringLiteral("--json"), QStringLiteral("--no-scratch")};

// Raised when the database cannot be reached or read: the command ends with exit 2, writing nothing.
struct DatabaseFailure {
    // Already worded for stderr; CompareCommand adds the command prefix.
    QString Message;
};

// The model compared with the database of --connect.
std::unique_ptr<TDatabaseComparison> CompareWithDatabase(const CliArgs& args, TDbDesigner& model,
                                                         TSessionRegistry& sessions) {
    // Called only when --connect is given. Writable is left false, so a SQLite target is opened
    // read-only and a missing file fails instead of being created.
    const std::unique_ptr<TConnection> connection = ConnectionOf(args);
    // The reader is fixed from the model's schema before the session opens, so a connection with
    // no reader of its own reads the database as the model's system.
    ChooseReaderOfSystem(*connection, model.Model()->FSchemaId);
    TLiveSession* live = nullptr;
    try {
        // live points into sessions. CompareCommand declares sessions before the comparison, so
        // the session is destroyed after the comparison built on it.
        live = &sessions.Open(*connection, OpenOptionsOf(args));
    } catch (const EntivaError& e) {
        // A failed open becomes DatabaseFailure, which CompareCommand turns into exit 2 before any
        // file is written.
        throw DatabaseFailure{QStringLiteral("cannot connect: %1").arg(e.message())};
    }
    const TQtTextMeasurer measurer;
    TReverseEngineeringConfig options;
    // Trigger and routine texts are compared as the model generates them, with their ends.
    options.AppendScriptTerm = true;
    TDatabaseCompareSettings settings;
    // The scratch setting is on unless --no-scratch is given.
    settings.UseScratch = !args.Has(QStringLiteral("--no-scratch"));
    // Each note from the comparison becomes one prefixed stderr message as it arrives.
    settings.Note = [](const QString& Text) { Err(QStringLiteral("entiva-cli compare: %1").arg(Text)); };
    try {
        // Each --schema value is passed in the given order; with no --schema the list is empty.
        auto comparison = std::make_unique<TDatabaseComparison>(model, *live, SchemaRegistry(),
                                                                args.Values(QStringLiteral("--schema")),
                                                                options, measurer, QStringList(), settings);
        // Warnings go to stderr only and do not change the exit code.
        for (const QString& warning : comparison->Warnings())
            Err(QStringLiteral("entiva-cli compare: warning: %1").arg(warning));
        return comparison;
    } catch (const EntivaError& e) {
        // Any EntivaError while building the comparison ends like a failed connection: exit 2 and
        // nothing written.
        throw DatabaseFailure{e.message()};
    }
}

// One object per difference. "table" is added only for objects that are not tables themselves,
// named from the source side when it has one, else from the target side. For example, a changed
// column gives direction, kind, the column's name and the table's name.
QJsonObject ItemJson(const TCompareObject& item) {
    const TTableData* table = item.FSourceTBL ? item.FSourceTBL : item.FTargetTBL;
    QJsonObject json{{"direction", item.FDirection}, {"kind", item.GetTypeName()}, {"name", item.FName}};
    if (table && item.FObjectType != TCompareObjectType::cotTable) json.insert("table", table->Name());
    return json;
}

} // namespace

int CompareCommand(const QStringList& argList) {
    const CliArgs args(argList, kCompareOptions, kCompareFlags);
    // Checked before anything is loaded, so a usage error costs no model load.
    if (args.Positional().isEmpty()) throw UsageError{QStringLiteral("compare needs a model file")};
    // The first positional argument is always the model the other side is compared against.
    const std::unique_ptr<TDbDesigner> model = LoadModel(args, args.Positional().front());
    TSessionRegistry sessions;
    std::unique_ptr<TDatabaseComparison> database;
    std::unique_ptr<TDbDesigner> other;
    std::unique_ptr<TCompareObjectList> models;
    if (args.Has(QStringLiteral("--connect"))) {
        // A database comparison takes exactly one model file and no --revision; the three sources
        // exclude each other.
        if (args.Positional().size() != 1 || args.Has(QStringLiteral("--revision")))
            throw UsageError{QStringLiteral(
                "compare takes a model file and either --connect URL, --revision N or a second model")};
        try {
            database = CompareWithDatabase(args, *model, sessions);
        } catch (const DatabaseFailure& failure) {
            Err(QStringLiteral("entiva-cli compare: %1").arg(failure.Message));
            // A database failure is reported here rather than thrown on, so the exit code is 2 and
            // no alter script is written.
            return ExitUsage;
        }
    } else if (args.Has(QStringLiteral("--revision"))) {
        // --revision compares with an archived state of the same file, so the database-only
        // options are refused.
        if (args.Positional().size() != 1 || args.Has(QStringLiteral("--schema")) ||
            args.Has(QStringLiteral("--no-scratch")))
            throw UsageError{
                QStringLiteral("compare --revision N takes one model file and no database options")};
        // The revision text is passed on unchecked; LoadArchivedRevision judges it against the
        // file given as the first positional.
        other =
            LoadArchivedRevision(*model, args.Positional().front(), args.Value(QStringLiteral("--revision")));
        models = std::make_unique<TCompareObjectList>(*model, *other);
        // The list is filled here before use; in the database branch the comparison supplies its
        // own list.
        models->Compare(false);
    } else {
        // Without --connect or --revision, the options that only steer a database read are refused
        // rather than ignored.
        if (args.Has(QStringLiteral("--schema")) || args.Has(QStringLiteral("--no-scratch")))
            throw UsageError{QStringLiteral(
                "--schema and --no-scratch belong to a comparison with a database (--connect)")};
        if (args.Positional().size() != 2)
            throw UsageError{
                QStringLiteral("compare needs a model file and a second model file (or --connect URL)")};
        other = LoadModel(args, args.Positional().at(1));
        models = std::make_unique<TCompareObjectList>(*model, *other);
        models->Compare(false);
    }
    // Exactly one of database and models is set here, since every branch above sets one or throws
    // or returns.
    TCompareObjectList& list = database ? database->List() : *models;

    if (args.Has(QStringLiteral("--alter-script"))) {
        // All items are checked before the script is requested.
        list.CheckAll();
        QString script;
        list.GetAlterScript(script);
        // The file is written even when the list is empty.
        WriteTextFile(args.Value(QStringLiteral("--alter-script")), script);
        // Script warnings are prefixed with the script file's name so they can be told from the
        // comparison's own warnings.
        for (const QString& warning : list.Warnings())
            Err(QStringLiteral("%1: warning: %2").arg(args.Value(QStringLiteral("--alter-script")), warning));
    }

    if (args.Has(QStringLiteral("--json"))) {
        QJsonArray items;
        for (int i = 0; i < list.Count(); ++i)
            items.append(ItemJson(*list.Item(i)));
        // With no differences the output is an empty array.
        OutJson(QJsonDocument(items).toJson(QJsonDocument::Indented));
    } else {
        for (int i = 0; i < list.Count(); ++i) {
            const TCompareObject& item = *list.Item(i);
            // One tab-separated line per difference: direction, kind, qualified name, each made
            // Printable by Fields.
            Out(Fields({item.FDirection, item.GetTypeName(), item.QualifiedName()}));
        }
    }
    // Exit 0 means no differences and exit 1 means differences were found. This holds whether or
    // not a script was written; failures already left with exit 2.
    return list.Count() == 0 ? ExitOk : ExitProblems;
}
