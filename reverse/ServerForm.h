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
#include <memory>

class TConnection;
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
TServerFormResult ReadServerForm(TConnection& Connection, TDbDesigner& Model, const TSchemaRegistry& Registry,
                                 const QStringList& Schemas, const TReverseEngineeringConfig& Options,
                                 const TTextMeasurer& Measurer);
