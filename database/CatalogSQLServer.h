// The SQL Server readers: the sys catalog views with bound values, one query per step. Module texts
// (views, routines, triggers) come whole from sys.sql_modules; identity seeds and increments from
// sys.identity_columns; INCLUDE columns stay out of index keys; foreign-key pairs follow the
// referenced key's order.
#pragma once

#include "Catalog.h"

class TCatalogSQLServer2005 : public TCatalogInformationSchema {
public:
    TCatalogSQLServer2005();

    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;

protected:
    void ReverseTableColumns() override;
    void ReverseIndexes() override;
    void ReversePrimaryKeys() override {} // the index step reads them
    void ReverseCheckConstraints() override;
    void ReverseTableTriggers() override;
    void ReverseTableComments() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;

    // " AND SCHEMA_NAME(<Alias>.schema_id) IN (?, ...)" for the schema filter.
    QString SchemaCondition(const QString& Alias, QVariantList& Binds) const;
    QList<TObjectName> Names(const QString& Key, const QString& Sql);
};

class TCatalogSQLServer2008 : public TCatalogSQLServer2005 {
public:
    TCatalogSQLServer2008();
};

class TCatalogSQLServer2012 : public TCatalogSQLServer2008 {
public:
    TCatalogSQLServer2012();
    QList<TObjectName> GetSequenceNames() override;

protected:
    void ReverseSequences() override;
};
