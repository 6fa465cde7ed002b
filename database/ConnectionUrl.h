// Connection URLs of the command line: sqlite:PATH, postgresql://USER@HOST:PORT/DATABASE,
// mariadb:// and mysql:// alike, firebird://USER@HOST:PORT/PATH (an absolute path after a double
// slash), odbc:DSN, replay:RECORDING.json. A URL never carries a password: one that does is refused.
#pragma once

#include "Connection.h"
#include "ConnectionString.h"

#include "foundation/Result.h"

struct TConnectionTarget {
    TConnectionString Text;
    TCatalogId Catalog = TCatalogId::AdoFramework;
    QString Replay; // replay:FILE, a recorded catalog read back (on an empty in-memory database)
};

// The failure message never repeats the URL, which may hold a password.
TResult<TConnectionTarget> ParseConnectionUrl(const QString& Url);
