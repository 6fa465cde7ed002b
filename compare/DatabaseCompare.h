// Comparing a model with a live database. The database is read into a model; where the model's own
// texts differ from that reading, the model's server form (reverse/ServerForm.h) is compared in the
// model's place, so that what the server rewrote is no difference and what remains is real. The alter
// script then speaks the server's form too.
#pragma once

#include "CompareObjectList.h"

#include "foundation/UnitConfig.h"

#include <QStringList>
#include <functional>
#include <memory>

class TConnection;
class TSchemaRegistry;
class TTextMeasurer;

// How a comparison with a database may go about it: whether the model's server form may be built in a
// scratch database on the server (else the model's own texts are compared), and who hears about that.
struct TDatabaseCompareSettings {
    bool UseScratch = true;
    std::function<void(const QString&)> Note;
};

class TDatabaseComparison {
public:
    // Connection must be open; Schemas empty reads the reader's default schemas. Raises EntivaError
    // when the database cannot be read whole (a partly read database would give false differences).
    TDatabaseComparison(TDbDesigner& Model, TConnection& Connection, const TSchemaRegistry& Registry,
                        const QStringList& Schemas, const TReverseEngineeringConfig& Options,
                        const TTextMeasurer& Measurer, const QStringList& ExcludeList = {},
                        const TDatabaseCompareSettings& Settings = {});
    ~TDatabaseComparison();
    TDatabaseComparison(const TDatabaseComparison&) = delete;
    TDatabaseComparison& operator=(const TDatabaseComparison&) = delete;

    // The differences. Where the server form was compared, the items' source objects are the model's
    // own where it has them (see UseModelObjects), but the list's source document is the server form:
    // apply differences to the model (UpdateModel) from a comparison of the model's own texts.
    TCompareObjectList& List() const { return *FList; }
    TDbDesigner& Database() const { return *FDatabase; }
    // Whether the list compares the model's server form rather than the model's own texts.
    bool ComparesServerForm() const { return FServerForm != nullptr; }
    // The reader's warnings and why no server form was compared where one was wanted.
    const QStringList& Warnings() const { return FWarnings; }

private:
    std::unique_ptr<TDbDesigner> FDatabase;
    std::unique_ptr<TDbDesigner> FServerForm;
    std::unique_ptr<TCompareObjectList> FList;
    QStringList FWarnings;
};
