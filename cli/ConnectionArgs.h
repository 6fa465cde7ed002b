// Connecting from the command line, shared by the subcommands that read a live database: a URL
// (--connect) or a saved record (--connection), and the password from ENTIVA_PASSWORD, the secret
// store (saved records only) or a prompt without echo on a terminal.
#pragma once

#include "CliArgs.h"

#include "database/Connection.h"
#include "database/SessionRegistry.h"

#include <memory>

// The connection the arguments name, not yet open; a SQLite file is opened read-only unless Writable
// (a missing file is then made).
std::unique_ptr<TConnection> ConnectionOf(const CliArgs& Args, bool Writable = false);
TOpenOptions OpenOptionsOf(const CliArgs& Args);
// A connection that can reach any system (an ODBC data source) and names no reader is read with the
// reader of the system SchemaId names, where that system has one; a saved record's reader stays.
void ChooseReaderOfSystem(TConnection& Connection, const QString& SchemaId);
void ChooseReaderOfSystem(TLiveSession& Connection, const QString& SchemaId);
