/*
 * Registers the commands that link a model to databases and keeps their enabled state in step with
 * the current document. Most handlers read the current designer when they fire and return quietly
 * without one. Compare, version control and CSV build a fresh context struct on each run. Every
 * script a window runs goes through RunCommand("execute", ...) to RunSQL. Modal windows run
 * through ExecModal, and those with settings are followed by WriteIni.
 */
#include "DatabaseFeature.h"

#include "app/CompareCommands.h"
#include "app/CsvCommands.h"
#include "app/UserPrompts.h"
#include "app/frmDesigner.h"
#include "app/frmMain.h"

#include "console/gui/frmQuery.h"
#include "console/gui/frmSQLConsole.h"
#include "database/Connection.h"
#include "database/SessionRegistry.h"
#include "database/gui/ConnectionDialogs.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DbRelationLine.h"
#include "diagram/DbTableBox.h"
#include "diagram/DesignPage.h"
#include "foundation/UnitConfig.h"
#include "model/Column.h"
#include "model/DbRelation.h"
#include "query/gui/frmQueryDesigner.h"
#include "reverse/gui/frmReverseEngineering.h"
#include "sqlgen/gui/frmGenerateDatabase.h"
#include "sqlgen/gui/frmTableSQL.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>

TDatabaseFeature::TDatabaseFeature(TfrmMain& Main) : FMain(Main) {
    Main.AddCommand(TMenuPlace::DatabaseRun, QStringLiteral("actExecuteSQL"),
                    QStringLiteral("E&xecute SQL..."), {}, [&Main] { Main.RunSQL(QString(), false); });
    Main.AddCommand(TMenuPlace::DatabaseRun, QStringLiteral("actReverseEngineering"),
                    QStringLiteral("&Reverse Engineering..."), {}, [this] { ReverseEngineering(); });
    // Building the context inside a lambda delays reading the script path and prompts until the
    // command runs; its run-script callback takes the same execute path as the other windows.
    const auto compareContext = [&Main] {
        return TCompareCommandContext{&Main,
                                      &Main.Registry(),
                                      Main.WindowPrompts(),
                                      Main.Config().GetScriptPath(),
                                      Main.ExecModal,
                                      [&Main](const QString& Script) {
                                          Main.RunCommand("execute", [&] { Main.RunSQL(Script, true); });
                                      }};
    };
    Main.AddCommand(TMenuPlace::DatabaseRun, QStringLiteral("actCompareWithDatabase"),
                    QStringLiteral("Compare with &Database..."), {}, [&Main, compareContext] {
                        // Comparison needs a connected document; without one the command does
                        // nothing, matching Refresh, which disables it.
                        if (TfrmDesigner* d = Main.CurrentDesigner(); d && d->Connected())
                            Main.RunCommand("compare", [&] {
                                CompareWithDatabase(compareContext(), *d,
                                                    Main.Config().ReverseEngineeringConfig);
                            });
                    });
    Main.AddCommand(TMenuPlace::DatabaseGenerate, QStringLiteral("actGenerateDatabase"),
                    QStringLiteral("&Generate Database..."), QKeySequence(Qt::Key_F10),
                    [this] { GenerateDatabase(); });
    Main.AddCommand(TMenuPlace::None, QStringLiteral("actTableSQL"), QStringLiteral("Table SQL..."), {},
                    [this] { TableSQL(); });
    Main.AddCommand(TMenuPlace::ModelQuery, QStringLiteral("actQueryDesigner"),
                    QStringLiteral("&Query Designer..."), {}, [this] { QueryDesigner(); });
    Main.AddCommand(
        TMenuPlace::FileOutput, QStringLiteral("actVersionControl"), QStringLiteral("&Version Control..."),
        {}, [&Main, compareContext] {
            // Version control works on the saved file, so it runs only when the document's file
            // exists on disk; an unsaved new model is skipped.
            if (TfrmDesigner* d = Main.CurrentDesigner(); d && QFileInfo::exists(d->Document().FileName()))
                Main.RunCommand("version control", [&] { ExecuteVersionControl(compareContext(), *d); });
        });
    const auto csvContext = [&Main] {
        return TCsvCommandContext{&Main, &Main.Config(), Main.WindowPrompts(), Main.ExecModal};
    };
    Main.AddCommand(TMenuPlace::FileExchange, QStringLiteral("actCsvImport"),
                    QStringLiteral("&Import Comma-separated Values (*.csv)..."), {}, [&Main, csvContext] {
                        if (TfrmDesigner* d = Main.CurrentDesigner()) ExecuteCsvImport(csvContext(), *d);
                    });
    Main.AddCommand(TMenuPlace::FileExchange, QStringLiteral("actCsvExport"),
                    QStringLiteral("&Export Comma-separated Values (*.csv)..."), {}, [&Main, csvContext] {
                        if (TfrmDesigner* d = Main.CurrentDesigner()) ExecuteCsvExport(csvContext(), *d);
                    });
    // Creating an SQLite database needs no open document; it starts from the default file name of
    // the connections.
    Main.AddCommand(
        TMenuPlace::ToolsDatabase, QStringLiteral("actCreateSQLite"),
        QStringLiteral("Create SQLite database..."), {},
        [&Main] { CreateSQLiteDatabase(&Main, Main.Connections(), TConnections::DefaultFileName()); }, false);
}

void TDatabaseFeature::Refresh(TfrmDesigner* Current) {
    // With no current document the actions keep whatever enabled state they had last.
    if (!Current) return;
    const TDesignPage& page = Current->Canvas().ActivePage();
    FMain.Action(QStringLiteral("actReverseEngineering"))->setEnabled(Current->Connected());
    FMain.Action(QStringLiteral("actCompareWithDatabase"))->setEnabled(Current->Connected());
    FMain.Action(QStringLiteral("actVersionControl"))
        ->setEnabled(QFileInfo::exists(Current->Document().FileName()));
    FMain.Action(QStringLiteral("actExecuteSQL"))->setEnabled(Current->Connected());
    // Table SQL is enabled only when exactly one object is selected and it is a table; TableSQL
    // checks the selection again with a cast before opening.
    FMain.Action(QStringLiteral("actTableSQL"))
        ->setEnabled(page.SelCount() == 1 &&
                     page.GetSelectedObject()->ObjectType() == TDesignObjectType::dotTable);
}

void TDatabaseFeature::ReverseEngineering() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    if (!d || !d->Connection()) return;
    TfrmReverseEngineering wizard(d->Canvas(), *d->Connection(), FMain.Registry(),
                                  FMain.Config().ReverseEngineeringConfig,
                                  QStringLiteral("Reverse Engineering..."), &FMain);
    // The wizard's questions are put as Yes/No without Cancel, and only Yes confirms.
    wizard.FConfirm = [this](const QString& Question) {
        return FMain.Prompts().Ask(&FMain, Question, false) == TAnswer::Yes;
    };
    wizard.exec();
    // The wizard works on the canvas, so the commands' enabled states are recomputed afterwards.
    FMain.RefreshCommands();
}

void TDatabaseFeature::GenerateDatabase() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    if (!d) return;
    // The window works on the page shown, not the whole model; its settings are written to the ini
    // file once it closes, whatever the outcome.
    TfrmGenerateDatabase window(d->Document(), d->Canvas().ActivePage(),
                                FMain.Config().GenerateDatabaseConfig, d->DesignID(),
                                FMain.Config().GetScriptPath(), &FMain);
    window.Prompts = FMain.WindowPrompts();
    // Scripts from this window reach RunSQL with true as the second argument, while Table SQL and
    // the query designer pass false.
    window.OnExecuteSQL = [this](const QString& Script) {
        FMain.RunCommand("execute", [&] { FMain.RunSQL(Script, true); });
    };
    window.ShowViewer = [this](TfrmDDLViewer& Viewer) { FMain.ExecModal(Viewer); };
    FMain.ExecModal(window);
    FMain.Config().WriteIni();
}

void TDatabaseFeature::TableSQL() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    if (!d) return;
    // dynamic_cast yields null for no selection or a non-table object, and the command then does
    // nothing.
    const auto* table = dynamic_cast<const TDbTable*>(d->Canvas().ActivePage().GetSelectedObject());
    if (!table) return;
    TfrmTableSQL window(d->Document(), *table, FMain.Config().GenerateDatabaseConfig,
                        FMain.Config().GetScriptPath(), &FMain);
    window.Prompts = FMain.WindowPrompts();
    window.SetExecuteHandler(
        [this](const QString& Script) { FMain.RunCommand("execute", [&] { FMain.RunSQL(Script, false); }); });
    FMain.ExecModal(window);
}

// The query designer over the page's tables and the model's relationships; it changes nothing in the
// model, and its Execute SQL opens the console with the statement as the first query.
void TDatabaseFeature::QueryDesigner() {
    TfrmDesigner* d = FMain.CurrentDesigner();
    if (!d) return;
    std::vector<TfrmQueryDesigner::TSourceTable> tables;
    // Tables come from the active page only, each with its column names, so the designer offers
    // just what that page shows.
    for (const auto& [name, object] :
         d->Canvas().ActivePage().ObjectList().GetObjectStrList(TypeBit(TDesignObjectType::dotTable)))
        tables.push_back({name, static_cast<const TDbTable*>(object)->TableData()->Columns()->ColumnNames()});
    std::vector<TQueryRelation> relations;
    // Relationships are taken from the main page rather than the page shown; one whose source or
    // target table is missing is left out.
    for (const TDesignObject* o : d->Document().DesignPages()->MainPage()->ObjectList().GetObjectType(
             TypeBit(TDesignObjectType::dotRelationship))) {
        const TRelationshipData* r = static_cast<const TDbRelation*>(o)->RelationshipData();
        if (r->SourceTable() && r->TargetTable())
            relations.push_back(
                {r->SourceTable()->Name(), r->TargetTable()->Name(), r->SourceColumns(), r->TargetColumns()});
    }
    const TSchema* schema = d->Document().Schema();
    // Without a schema, identifiers are quoted with a double quote on both sides.
    TfrmQueryDesigner window(std::move(tables), std::move(relations),
                             schema ? schema->FIdentQuoteStart : QStringLiteral("\""),
                             schema ? schema->FIdentQuoteEnd : QStringLiteral("\""),
                             FMain.Config().QueryDesignerConfig, FMain.Config().GetScriptPath(), &FMain);
    window.OnExecuteSQL = [this](const QString& Sql) {
        FMain.RunCommand("execute", [&] { FMain.RunSQL(Sql, false); });
    };
    FMain.ExecModal(window);
    // Writing the ini file afterwards keeps the query designer's settings.
    FMain.Config().WriteIni();
}
