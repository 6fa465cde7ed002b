// The main window's Execute SQL: the SQL console on the document's connection, made first when there
// is none, which the database feature, the Generate Database window and the compare window run scripts
// through; and the window prompts the database windows ask with.
#include "UserPrompts.h"
#include "frmDesigner.h"
#include "frmMain.h"

#include "console/gui/frmQuery.h"
#include "console/gui/frmSQLConsole.h"
#include "database/Connection.h"
#include "database/SessionRegistry.h"
#include "database/gui/ConnectionDialogs.h"
#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "foundation/UnitConfig.h"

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
