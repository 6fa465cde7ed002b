// Readers of the systems that cannot run here, run on recorded result sets: the run, the check of the
// SQL they sent against their system's documented catalog, and look-ups of what they read.
#pragma once

#include "CatalogTestUtils.h"
#include "database/RowsetRecording.h"
#include "dbms/Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace catalogtest {

struct TReplayRun {
    std::unique_ptr<TCatalogAdo> Catalog;
    TCatalogRunResult Result;
    std::vector<TRowsetRequest> Requests;
    QStringList Progress;
};

inline QString Fixture(const char* Name) {
    return QStringLiteral(ENTIVA_TEST_FIXTURES "/replay/") + QString::fromLatin1(Name);
}

// Reads every object of Schemas (all without), as the reverse engineering of a database does, into the
// reader's own schema (or none: names and properties stay as read).
inline TReplayRun Replay(TCatalogId Id, const QString& Recording, const QStringList& Schemas = {},
                         bool OwnSchema = true) {
    TReplayRun run;
    const TRowsetRecording recording = TRowsetRecording::Load(Recording);
    TReplaySource source(recording, QStringLiteral("QODBC"));
    run.Catalog = CreateCatalog(Id);
    run.Catalog->Open(ShippedSchemas(),
                      OwnSchema ? ShippedSchemas().FindSchema(run.Catalog->SourceSchemaId()) : nullptr,
                      source);
    run.Catalog->FOnCatalogProgress = [&run](const QString& Text) { run.Progress << Text; };
    run.Catalog->FSchemaFilter = Schemas;
    run.Catalog->PrepareAll();
    run.Result = run.Catalog->Execute();
    run.Requests = source.Requests();
    return run;
}

// Every SQL text sent reads only documented relations and columns of Catalog.
inline void ExpectDocumentedCatalog(const std::vector<TRowsetRequest>& Requests, const char* Catalog) {
    QJsonArray texts;
    for (const TRowsetRequest& r : Requests)
        if (!texts.contains(r.Text)) texts.append(r.Text);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queries.json"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(texts).toJson());
    out.close();
    const QString parser = QStringLiteral(ENTIVA_SOURCE_DIR "/tests/sqlparse/node_modules/node-sql-parser");
    if (!QFileInfo::exists(parser)) {
        if (!qEnvironmentVariableIsEmpty("CI"))
            FAIL() << "node-sql-parser is not installed (scripts/bootstrap)";
        GTEST_SKIP() << "node-sql-parser is not installed: scripts/bootstrap";
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ENTIVA_SQLPARSE"), parser);
    QProcess node;
    node.setProcessEnvironment(env);
    node.start(QStringLiteral("node"),
               {QStringLiteral(ENTIVA_SOURCE_DIR "/tests/database/check_catalog_sql.js"),
                QStringLiteral(ENTIVA_TEST_FIXTURES "/../catalogs/") + QString::fromLatin1(Catalog), file});
    ASSERT_TRUE(node.waitForFinished(60000));
    EXPECT_EQ(node.exitCode(), 0)
        << QString::fromUtf8(node.readAllStandardOutput() + node.readAllStandardError()).toStdString();
}

inline void ExpectOk(const TReplayRun& Run) {
    EXPECT_TRUE(Run.Result.Ok()) << Run.Result.Errors.join(u'\n').toStdString();
}

inline const TCatalogColumn& Column(const TCatalogAdo& C, const TObjectName& Table, const QString& Name) {
    static const TCatalogColumn none;
    const TCatalogTable* t = C.GetCatalogTable(Table);
    const TCatalogColumn* c = t ? t->FColumns.Find(Name) : nullptr;
    EXPECT_TRUE(c) << Table.Qualified().toStdString() << "." << Name.toStdString();
    return c ? *c : none;
}

inline QString Property(const TCatalogColumn& C, const char* Tag) {
    return C.FDataTypeProperties.Value(QString::fromLatin1(Tag));
}

} // namespace catalogtest
