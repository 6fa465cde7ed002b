// The database connection windows as a main window reaches them: the connection browser, the editor,
// the login prompt, connecting a document window, creating an SQLite database, and reading a catalog
// with progress and Cancel. Every call is modal; none blocks the event loop while a server answers.
#pragma once

#include "database/CatalogJob.h"
#include "database/Connection.h"

#include <memory>

class QWidget;
class TDbSession;
class TLiveSession;
class TSessionRegistry;

// The login window prefilled with Login; true and the edited values on OK.
bool ExecuteDatabaseLogin(QWidget* Parent, TLogin& Login);

// The editor on Connection; true when the user confirmed with OK (the record is then updated).
bool EditConnection(QWidget* Parent, TConnection& Connection);

// The browser on the list saved in FileName; the record chosen with Connect, or none on Close.
TConnection* ExecuteConnectionBrowser(QWidget* Parent, TConnections& Connections, const QString& FileName);

// Opens a session on Record in Sessions, asking for a login where needed (a record with manual login
// always asks; others use the secret store when it answers), showing progress while the server
// answers. Raises EntivaError with the server's message; Cancel is a SilentAbort.
TLiveSession& OpenConnection(QWidget* Parent, TSessionRegistry& Sessions, const TConnection& Record);

// The designer window's Connect command: the browser, then a session on the chosen record, opened in
// Sessions. None when the user closed the browser; errors are raised.
TLiveSession* ConnectDatabase(QWidget* Parent, TSessionRegistry& Sessions, TConnections& Connections,
                              const QString& FileName);

// "Create SQLite database...": asks for a file, builds the database beside it and renames it into
// place, and offers a connection to it (saved to the list in FileName).
void CreateSQLiteDatabase(QWidget* Parent, TConnections& Connections, const QString& FileName);

// Runs the catalog read Request on Session in a progress window with a log and Cancel; a cancelled read
// is a SilentAbort.
TCatalogRead ReadCatalogWithProgress(QWidget* Parent, TDbSession& Session, TCatalogRequest Request);
