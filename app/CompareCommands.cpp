// Compare with Database and Version Control (see CompareCommands.h).
#include "CompareCommands.h"

#include "frmDesigner.h"

#include "compare/DatabaseCompare.h"
#include "compare/gui/frmCompareDiagram.h"
#include "compare/gui/frmVersionControl.h"
#include "database/DbSession.h"
#include "database/SessionRegistry.h"
#include "database/gui/frmCatalogProgress.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/DesignerCanvas.h"
#include "diagram/TextMeasurer.h"
#include "foundation/Errors.h"
#include "model/Model.h"
#include "reverse/ServerForm.h"
#include "reverse/gui/frmReverseEngineering.h"
#include "sqlgen/gui/frmDDLViewer.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// The database as the wizard reads it, into a hidden document of the model's system; none when the
// wizard does not end with Accept.
std::unique_ptr<TDbDesigner> ReadDatabase(const TCompareCommandContext& Context, TLiveSession& Connection,
                                          const QString& SchemaID, TReverseEngineeringConfig& Options,
                                          QStringList& ExcludeList) {
    auto database = std::make_unique<TDbDesigner>(*Context.Registry);
    database->SetSchema(SchemaID);
    const TQtTextMeasurer measurer;
    database->SetMeasurer(&measurer);
    {
        TDesignerCanvas canvas(*database, measurer);
        TfrmReverseEngineering wizard(canvas, Connection, *Context.Registry, Options,
                                      QStringLiteral("Compare with Database"), Context.Parent);
        wizard.SetExcludeList(&ExcludeList);
        wizard.FConfirm = [&Context](const QString& Question) {
            return Context.Prompts.Ask(Context.Parent, Question, false) == TWindowPrompts::TAnswer::Yes;
        };
        if (Context.ExecModal(wizard) != QDialog::Accepted) return nullptr;
    }
    database->SetMeasurer(nullptr);
    return database;
}

// The model's server form read on a worker thread (its statements run on the connection's own) behind a
// progress window with Cancel, then compared in the model's place. The worker reads a copy of the
// model, so that the open document is touched by the window's thread alone. Cancel keeps the
// comparison of the model's own texts.
void ReadServerForm(const TCompareCommandContext& Context, TLiveSession& Connection, TDbDesigner& Model,
                    const QStringList& Schemas, const TReverseEngineeringConfig& Options,
                    TDatabaseComparison& Comparison) {
    if (!Comparison.WantsServerForm()) return;
    auto copy = std::make_unique<TDbDesigner>(*Context.Registry);
    copy->LoadFromXML(Model.GetModelXML());
    TfrmCatalogProgress progress(Connection.Session(), QStringLiteral("Compare with Database"),
                                 Context.Parent);
    QFuture<TServerFormResult> form = QtConcurrent::run([&] {
        const TQtTextMeasurer measurer;
        return ::ReadServerForm(Connection, *copy, *Context.Registry, Schemas, Options, measurer);
    });
    progress.Wait(QFuture<void>(form));
    form.waitForFinished();
    try {
        Comparison.UseServerForm(form.takeResult());
    } catch (const SilentAbort&) {
    }
}

} // namespace

void CompareWithDatabase(const TCompareCommandContext& Context, TfrmDesigner& Designer,
                         const TReverseEngineeringConfig& Options) {
    TLiveSession* connection = Designer.Connection();
    if (!connection) throw EntivaError(QStringLiteral("Not connected..."));
    TDbDesigner& model = Designer.Document();
    TReverseEngineeringConfig options = Options;
    options.AppendScriptTerm = true;
    QStringList exclude;
    std::unique_ptr<TDbDesigner> database =
        ReadDatabase(Context, *connection, model.Model()->FSchemaId, options, exclude);
    if (!database) return;
    const QStringList schemas = database->DesignPages()->MainPage()->GetSchemata();
    // The window owns the comparison and with it the database's document: both go with the window.
    TfrmCompareDiagram window(model, Designer.Canvas(), Designer.DesignID(), Context.ScriptFolder,
                              Context.Parent);
    window.Prompts = Context.Prompts;
    window.FConfirm = [&Context](const QString& Question) {
        return Context.Prompts.Ask(Context.Parent, Question, false) == TWindowPrompts::TAnswer::Yes;
    };
    window.RefineComparison = [&](TDatabaseComparison& Comparison) {
        ReadServerForm(Context, *connection, model, schemas, options, Comparison);
    };
    window.OnExecuteSQL = Context.RunScript;
    window.ShowViewer = [&Context](TfrmDDLViewer& Viewer) { Context.ExecModal(Viewer); };
    auto comparison =
        std::make_unique<TDatabaseComparison>(model, std::move(database), options, exclude, true);
    ReadServerForm(Context, *connection, model, schemas, options, *comparison);
    window.ExecuteDatabase(std::move(comparison));
    Context.ExecModal(window);
}

void ExecuteVersionControl(const TCompareCommandContext& Context, TfrmDesigner& Designer) {
    TfrmVersionControl window(Designer.Document(), Designer.Canvas(), *Context.Registry, Designer.DesignID(),
                              Context.ScriptFolder, Context.Parent);
    window.Prompts = Context.Prompts;
    window.ShowCompare = [&Context](TfrmCompareDiagram& Compare) { Context.ExecModal(Compare); };
    if (!window.Load()) return;
    Context.ExecModal(window);
}
