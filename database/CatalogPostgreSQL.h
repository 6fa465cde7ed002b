// The PostgreSQL readers: the system catalog (pg_catalog) read with bound values, one query per step
// for the whole database, so that a catalog of thousands of tables reads in a few round trips.
#pragma once

#include "Catalog.h"

class TCatalogPostgreSQL8 : public TCatalogInformationSchema {
public:
    TCatalogPostgreSQL8();

    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;
    QList<TObjectName> GetSequenceNames() override;
    QList<TObjectName> GetDomainNames() override;
    QString HomeSchema(const QString&) const override { return QStringLiteral("public"); }

protected:
    QString TranslateDataType(const QString& AType) override;
    void BeginRead() override;
    void EndRead() override;
    void ReverseTableColumns() override;
    void ReverseIndexes() override;
    void ReversePrimaryKeys() override {} // the index step reads them with the index behind them
    void ReverseCheckConstraints() override;
    void ReverseTableTriggers() override;
    void ReverseTableComments() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseSequences() override;
    void ReverseDomains() override;
    void ReverseRequirements() override;

private:
    // "n.nspname IN (?, ...)" for the schema filter, else every schema but the system's own.
    QString NamespaceCondition(QVariantList& Binds) const;
    QList<TObjectName> Names(const QString& Key, const QString& Sql);
    void ReadExtensions();
    void ReadTypes();
    void ReadLosses();
    int ServerVersion();
    QString FJit; // the session's setting before the read, restored after it
};

// Reads as version 8 does, with the version 9 schema file (JSON, UUID, index methods) as its own.
class TCatalogPostgreSQL9 : public TCatalogPostgreSQL8 {
public:
    TCatalogPostgreSQL9() { FSourceID = QStringLiteral("POSTGRESQL9"); }
};
