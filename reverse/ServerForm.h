// The server's own form of a model. Servers rewrite what they are given: expressions get casts and
// parentheses, IN lists become array tests, view and routine texts are reformatted, unnamed checks get
// names, integer columns get display widths. A comparison of a model with a database therefore reads
// the model back from a scratch database on the same server, built from the model's script, and
// compares that reading with the database: both sides then speak the server's form, and only real
// differences remain.
#pragma once

#include "foundation/UnitConfig.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TLiveSession;
class TDbDesigner;
class TSchemaRegistry;
class TTextMeasurer;

struct TServerFormResult {
    std::unique_ptr<TDbDesigner> Document; // the reading; null when there is none
    // Why there is none, for a warning; empty for systems that keep texts as they are given (SQLite),
    // where the model's own texts are the server's form.
    QString Reason;
};

// Connection must be open (PostgreSQL, MySQL/MariaDB or Firebird; other systems give no reading and no
// reason).
// The scratch database gets the encoding and collation of the connected one and is dropped again on
// every path. A MySQL model that names databases of its own gets no reading: its script would reach
// beyond the scratch database. Schemas and Options are those of the database's reading.
// The scratch copy runs only what creates the model's objects: never the model's begin and end scripts
// nor a table's scripts before and after it, which may do anything with the user's rights (create a
// role, drop a database); of the begin script only the statements that declare what the objects need
// (see RequirementStatements). Note hears about the scratch database and left-over ones dropped.
TServerFormResult ReadServerForm(TLiveSession& Connection, TDbDesigner& Model,
                                 const TSchemaRegistry& Registry, const QStringList& Schemas,
                                 const TReverseEngineeringConfig& Options, const TTextMeasurer& Measurer,
                                 const std::function<void(const QString&)>& Note = {});

// The statements of a model's begin script that only declare what its objects need, in one of the forms
// reverse engineering writes there: CREATE EXTENSION, CREATE TYPE ... AS ENUM (...) or AS (...), CREATE
// EXCEPTION name 'message', CREATE SCHEMA [IF NOT EXISTS] name. Anything else in the script is left out.
QStringList RequirementStatements(const QString& BeginScript, const QString& Driver);
