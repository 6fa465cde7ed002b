// Reading a whole database into a new model in one call, for the command line and the comparison:
// every object the reader finds within the schemas (less those excluded), laid out on the main page.
#pragma once

#include "foundation/UnitConfig.h"

#include <QStringList>
#include <memory>

class TLiveSession;
class TDbDesigner;
class TSchemaRegistry;
class TTextMeasurer;

// Whether the objects read are laid out on the main page as a model to be drawn, or left unplaced where
// only the objects count (a comparison).
enum class TReversePlacement { LaidOut, Unplaced };

struct TReverseDatabaseResult {
    std::unique_ptr<TDbDesigner> Document; // the new model, unmodified and without undo history
    QStringList Log;
    QStringList Warnings;
    int Failures = 0; // failed reading steps; the model holds what was read
};

// Connection must be open; SchemaId names the model's database system; Schemas empty reads the
// reader's default schemas; each ExcludeList line "KIND=NAME" (KIND: TABLE, VIEW, ROUTINE, SEQUENCE,
// GENERATOR, in any case; NAME the object's name, with its schema where it has one, or without)
// leaves that object out. Raises EntivaError when the connection is closed, the system is unknown or
// reading the names fails.
TReverseDatabaseResult ReverseDatabase(TLiveSession& Connection, const TSchemaRegistry& Registry,
                                       const QString& SchemaId, const QStringList& Schemas,
                                       const QStringList& ExcludeList,
                                       const TReverseEngineeringConfig& Options,
                                       const TTextMeasurer& Measurer,
                                       TReversePlacement Placement = TReversePlacement::LaidOut);

// The model's system when none is named: the newest schema of the connected system that the server's
// version runs (PostgreSQL 12 and later: POSTGRESQL12; MariaDB 10 and later: MARIADB10; MySQL 8:
// MYSQL8; SQLite 3.37 and later: SQLITE3_37; Firebird 3: FIREBIRD3, 4 and later: FIREBIRD4), else the
// older schema of the system, else the reader's own. A schema missing from Registry is passed over.
// Connection must be open; a version that cannot be read counts as an old one.
QString DefaultSchemaId(TLiveSession& Connection, const TSchemaRegistry& Registry);
