// The main window's commands from model to database: Generate Database (the script of a page, shown
// in the DDL Viewer), Table SQL, Execute SQL (the SQL console on the document's connection, which it
// makes first when there is none), Options and Create SQLite database. The windows live in
// sqlgen/gui, console/gui and database/gui.
#include "CompareCommands.h"
#include "CsvCommands.h"
#include "UserPrompts.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "console/gui/frmQuery.h"
#include "console/gui/frmSQLConsole.h"
#include "database/Connection.h"
#include "database/DbSession.h"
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
#include "sqlgen/gui/frmGenerateDatabase.h"
#include "sqlgen/gui/frmTableSQL.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>

void TfrmMain::CreateDatabaseActions() {
    AddAction(QStringLiteral("actExecuteSQL"), QStringLiteral("E&xecute SQL..."), {},
              [this] { RunSQL(QString(), false); });
    AddAction(QStringLiteral("actGenerateDatabase"), QStringLiteral("&Generate Database..."),
              QKeySequence(Qt::Key_F10), [this] { GenerateDatabaseClick(); });
    AddAction(QStringLiteral("actTableSQL"), QStringLiteral("Table SQL..."), {}, [this] { TableSQLClick(); });
    AddAction(QStringLiteral("actQueryDesigner"), QStringLiteral("&Query Designer..."), {},
              [this] { QueryDesignerClick(); });
    const auto compareContext = [this] {
        return TCompareCommandContext{
            this,
            &FRegistry,
            WindowPrompts(),
            FConfig.GetScriptPath(),
            ExecModal,
            [this](const QString& Script) { RunCommand("execute", [&] { RunSQL(Script, true); }); }};
    };
    AddAction(QStringLiteral("actCompareWithDatabase"), QStringLiteral("Compare with &Database..."), {},
              [this, compareContext] {
                  if (TfrmDesigner* d = CurrentDesigner(); d && d->Connected())
                      RunCommand("compare", [&] {
                          CompareWithDatabase(compareContext(), *d, FConfig.ReverseEngineeringConfig);
                      });
              });
    AddAction(QStringLiteral("actVersionControl"), QStringLiteral("&Version Control..."), {},
              [this, compareContext] {
                  if (TfrmDesigner* d = CurrentDesigner(); d && QFileInfo::exists(d->Document().FileName()))
                      RunCommand("version control", [&] { ExecuteVersionControl(compareContext(), *d); });
              });
    const auto csvContext = [this] { return TCsvCommandContext{this, &FConfig, WindowPrompts(), ExecModal}; };
    AddAction(QStringLiteral("actCsvImport"), QStringLiteral("&Import Comma-separated Values (*.csv)..."), {},
              [this, csvContext] {
                  if (TfrmDesigner* d = CurrentDesigner()) ExecuteCsvImport(csvContext(), *d);
              });
    AddAction(QStringLiteral("actCsvExport"), QStringLiteral("&Export Comma-separated Values (*.csv)..."), {},
              [this, csvContext] {
                  if (TfrmDesigner* d = CurrentDesigner()) ExecuteCsvExport(csvContext(), *d);
              });
    AddAction(
        QStringLiteral("actOptions"), QStringLiteral("&Options..."), {}, [this] { OptionsClick(); }, false);
    AddAction(
        QStringLiteral("actCreateSQLite"), QStringLiteral("Create SQLite database..."), {},
        [this] { CreateSQLiteDatabase(this, *FConnections, TConnections::DefaultFileName()); }, false);
}

TWindowPrompts TfrmMain::WindowPrompts() {
    TWindowPrompts prompts = TWindowPrompts::Dialogs();
    prompts.Ask = [this](QWidget* Parent, const QString& Question, bool WithCancel) {
        switch (FPrompts.Ask(Parent, Question, WithCancel)) {
        case TAnswer::Yes:
            return TWindowPrompts::TAnswer::Yes;
        case TAnswer::No:
            return TWindowPrompts::TAnswer::No;
        case TAnswer::Cancel:
            return TWindowPrompts::TAnswer::Cancel;
        }
        return TWindowPrompts::TAnswer::Cancel;
    };
    prompts.ShowError = [this](QWidget* Parent, const QString& Message) {
        FPrompts.ShowError(Parent, Message);
    };
    return prompts;
}

// Execute SQL of a document window: without a connection it connects first; then the console opens
// on the connection with Script, which runs at once when Run says so.
void TfrmMain::RunSQL(const QString& Script, bool Run) {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    if (!d->Connected()) {
        if (TLiveSession* session =
                ConnectDatabase(this, *FSessions, *FConnections, TConnections::DefaultFileName()))
            d->SetConnection(session);
        RefreshCommands();
    }
    TLiveSession* session = d->Connection();
    if (!session) return;
    const TSchema* schema = d->Document().Schema();
    TSCfrmMain console(QStringLiteral("Execute SQL"), session->Session(), schema, FConfig.GetUserConfigPath(),
                       FConfig.GetScriptPath(), this);
    console.Prompts = WindowPrompts();
    if (!Script.trimmed().isEmpty()) {
        if (Run) {
            const QString terminator = schema && !schema->ScriptTermChar().trimmed().isEmpty()
                                           ? schema->ScriptTermChar().trimmed()
                                           : QStringLiteral(";");
            console.RunScript(Script, terminator);
        } else {
            TSCfrmQuery* query = console.NewQuery();
            query->SetText(Script);
            query->SetModified(false);
        }
    }
    ExecModal(console);
}

void TfrmMain::GenerateDatabaseClick() {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    TfrmGenerateDatabase window(d->Document(), d->Canvas().ActivePage(), FConfig.GenerateDatabaseConfig,
                                d->DesignID(), FConfig.GetScriptPath(), this);
    window.Prompts = WindowPrompts();
    window.OnExecuteSQL = [this](const QString& Script) {
        RunCommand("execute", [&] { RunSQL(Script, true); });
    };
    window.ShowViewer = [this](TfrmDDLViewer& Viewer) { ExecModal(Viewer); };
    ExecModal(window);
    FConfig.WriteIni();
}

void TfrmMain::TableSQLClick() {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    const auto* table = dynamic_cast<const TDbTable*>(d->Canvas().ActivePage().GetSelectedObject());
    if (!table) return;
    TfrmTableSQL window(d->Document(), *table, FConfig.GenerateDatabaseConfig, FConfig.GetScriptPath(), this);
    window.Prompts = WindowPrompts();
    window.SetExecuteHandler(
        [this](const QString& Script) { RunCommand("execute", [&] { RunSQL(Script, false); }); });
    ExecModal(window);
}

// The query designer over the page's tables and the model's relationships; it changes nothing in the
// model, and its Execute SQL opens the console with the statement as the first query.
void TfrmMain::QueryDesignerClick() {
    TfrmDesigner* d = CurrentDesigner();
    if (!d) return;
    std::vector<TfrmQueryDesigner::TSourceTable> tables;
    for (const auto& [name, object] :
         d->Canvas().ActivePage().ObjectList().GetObjectStrList(TypeBit(TDesignObjectType::dotTable)))
        tables.push_back({name, static_cast<const TDbTable*>(object)->TableData()->Columns()->ColumnNames()});
    std::vector<TQueryRelation> relations;
    for (const TDesignObject* o : d->Document().DesignPages()->MainPage()->ObjectList().GetObjectType(
             TypeBit(TDesignObjectType::dotRelationship))) {
        const TRelationshipData* r = static_cast<const TDbRelation*>(o)->RelationshipData();
        if (r->SourceTable() && r->TargetTable())
            relations.push_back(
                {r->SourceTable()->Name(), r->TargetTable()->Name(), r->SourceColumns(), r->TargetColumns()});
    }
    const TSchema* schema = d->Document().Schema();
    TfrmQueryDesigner window(std::move(tables), std::move(relations),
                             schema ? schema->FIdentQuoteStart : QStringLiteral("\""),
                             schema ? schema->FIdentQuoteEnd : QStringLiteral("\""),
                             FConfig.QueryDesignerConfig, FConfig.GetScriptPath(), this);
    window.OnExecuteSQL = [this](const QString& Sql) { RunCommand("execute", [&] { RunSQL(Sql, false); }); };
    ExecModal(window);
    FConfig.WriteIni();
}
