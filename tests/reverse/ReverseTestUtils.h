// Reading databases into models in the tests: connections by URL, the catalog of a database as one
// comparable text, and a model read back with its create script.
#pragma once

#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "compare/CompareObjectList.h"
#include "compare/DatabaseCompare.h"
#include "database/Catalog.h"
#include "database/CatalogJob.h"
#include "database/CatalogReport.h"
#include "database/ConnectionUrl.h"
#include "database/DbSession.h"
#include "database/SessionRegistry.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "diagram/TextMeasurer.h"
#include "reverse/ReverseDatabase.h"
#include "reverse/ReverseImport.h"
#include "sqlgen/Scripter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace reversetest {

inline std::unique_ptr<TLiveSession> Connect(const QString& Url, const QString& Password = QString(),
                                             const QString& Name = QStringLiteral("test")) {
    const TResult<TConnectionTarget> target = ParseConnectionUrl(Url);
    EXPECT_TRUE(bool(target)) << target.Message().toStdString();
    TConnection record;
    record.FName = Name;
    record.FText = target->Text.Join();
    record.FCatalog = target->Catalog;
    TOpenOptions options;
    options.Password = Password;
    options.UseSecretStore = false;
    return TLiveSession::Open(record, options);
}

// The catalog as indented JSON. View definitions are reduced to their queries (a system that keeps the
// text as written keeps its head too) and every definition loses its line-end differences.
inline QString CatalogText(TLiveSession& Connection, const QStringList& Schemas = {}) {
    TCatalogRequest request = MakeCatalogRequest(Connection.Catalog(), ShippedSchemas(), nullptr);
    request.SchemaFilter = Schemas;
    const TCatalogRead read = ReadCatalog(Connection.Session(), std::move(request));
    const TCatalogRunResult& result = read.Result;
    const TCatalogAdo* catalog = read.Catalog.get();
    EXPECT_TRUE(result.Ok()) << result.Errors.join(u'\n').toStdString();
    QJsonObject json = CatalogToJson(*catalog);
    for (const QString& kind :
         {QStringLiteral("views"), QStringLiteral("routines"), QStringLiteral("triggers")}) {
        QJsonArray items = json.value(kind).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items[i].toObject();
            QString definition = item.value(QStringLiteral("definition")).toString();
            if (kind == u"views") definition = ViewQueryOfScript(definition);
            item.insert(QStringLiteral("definition"), definition.simplified());
            items[i] = item;
        }
        json.insert(kind, items);
    }
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
}

// Equal catalog texts; otherwise the lines around the first difference.
inline void ExpectSameCatalog(const QString& Copy, const QString& Original) {
    if (Copy == Original) return;
    const QStringList a = Copy.split(u'\n'), b = Original.split(u'\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    ADD_FAILURE() << "the catalogs differ at line " << i << "\ncopy:\n"
                  << a.mid(std::max<qsizetype>(0, i - 8), 16).join(u'\n').toStdString() << "\noriginal:\n"
                  << b.mid(std::max<qsizetype>(0, i - 8), 16).join(u'\n').toStdString();
}

struct TReversed {
    std::unique_ptr<TDbDesigner> Model;
    QString Create;
    QStringList Warnings;
    int Failures = 0;
};

// The database read into a new model of SchemaId, and that model's create script (no headers).
inline TReversed Reverse(TLiveSession& Connection, const QString& SchemaId, const QStringList& Schemas = {},
                         const QStringList& Exclude = {}) {
    static const TFixedTextMeasurer measurer;
    TReverseEngineeringConfig options;
    options.AppendScriptTerm = true;
    TReverseDatabaseResult read =
        ReverseDatabase(Connection, ShippedSchemas(), SchemaId, Schemas, Exclude, options, measurer);
    TReversed reversed{std::move(read.Document), QString(), read.Warnings, read.Failures};
    TGenerateDatabaseConfig generate;
    generate.SetOption(QStringLiteral("includeheaders"), false);
    TScripter scripter(*reversed.Model, generate);
    scripter.SelectPage(*reversed.Model->DesignPages()->MainPage());
    scripter.Generate();
    reversed.Create = scripter.CreateSQL();
    return reversed;
}

// The model compared with the database as entiva-cli compare --connect does, one DIRECTION<TAB>KIND<TAB>NAME
// line per difference.
inline QStringList Differences(TDbDesigner& Model, TLiveSession& Database, const QStringList& Schemas = {}) {
    static const TFixedTextMeasurer measurer;
    TReverseEngineeringConfig options;
    options.AppendScriptTerm = true;
    const TDatabaseComparison comparison(Model, Database, ShippedSchemas(), Schemas, options, measurer);
    const TCompareObjectList& list = comparison.List();
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << list.Item(i)->FDirection + u'\t' + list.Item(i)->GetTypeName() + u'\t' +
                     list.Item(i)->QualifiedName();
    return items;
}

inline void ExpectNoDifference(TDbDesigner& Model, TLiveSession& Database, const QStringList& Schemas = {}) {
    const QStringList items = Differences(Model, Database, Schemas);
    EXPECT_TRUE(items.isEmpty()) << items.join(u'\n').toStdString();
}

// Runs a client program on Input; fails the test when it fails.
inline void RunClient(const QString& Program, const QStringList& Arguments, const QString& Input,
                      const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(Environment);
    p.start(Program, Arguments);
    p.write(Input.toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(180000)) << Program.toStdString() << " did not finish";
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString()
                               << QString::fromUtf8(p.readAllStandardOutput()).left(2000).toStdString();
}

} // namespace reversetest
