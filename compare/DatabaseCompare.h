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

class TLiveSession;
class TDesignerCanvas;
class TSchemaRegistry;
class TTextMeasurer;
struct TServerFormResult;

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
    TDatabaseComparison(TDbDesigner& Model, TLiveSession& Connection, const TSchemaRegistry& Registry,
                        const QStringList& Schemas, const TReverseEngineeringConfig& Options,
                        const TTextMeasurer& Measurer, const QStringList& ExcludeList = {},
                        const TDatabaseCompareSettings& Settings = {});
    // A database already read into Database (the wizard's reading), compared with the model's own
    // texts; UseServerForm then puts the model's server form in their place. KeepRows: the lists keep
    // the rows of every compared object (TCompareObjectList::FKeepRows), for the compare window.
    TDatabaseComparison(TDbDesigner& Model, std::unique_ptr<TDbDesigner> Database,
                        const TReverseEngineeringConfig& Options, const QStringList& ExcludeList,
                        bool KeepRows);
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

    // The model's own texts compared again (after the model changed); a server form is dropped.
    void Recompare();
    // Whether the model's server form could tell real differences from rewritten texts: there are some.
    bool WantsServerForm() const { return FList->Count() > 0; }
    // Compares Form.Document (ReadServerForm of the model, read as the database was) in the model's
    // place; without one, Form.Reason becomes a warning and the model's own texts stay compared.
    void UseServerForm(TServerFormResult Form);
    // Applies the ticked items to the model as one undo step "Update Model" and compares again. Where
    // the server form was compared, the ticks are carried by kind and name to a comparison of the model's
    // own texts, whose items are the model's objects.
    void UpdateModel(TDesignerCanvas& Canvas);

private:
    void UpdateFromOwnTexts(TDesignerCanvas& Canvas);

    TDbDesigner& FModel;
    TReverseEngineeringConfig FOptions;
    QStringList FExcludeList;
    bool FKeepRows = false;
    std::unique_ptr<TDbDesigner> FDatabase;
    std::unique_ptr<TDbDesigner> FServerForm;
    std::unique_ptr<TCompareObjectList> FList;
    QStringList FWarnings;
};
