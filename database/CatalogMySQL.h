// The MySQL reader (MariaDB as well): INFORMATION_SCHEMA views read with bound values, one query per
// step for the selected databases; SHOW CREATE and sequence rows only where a name cannot be bound,
// with back-quotes doubled inside the name.
#pragma once

#include "Catalog.h"

class TCatalogMySQL5 : public TCatalogInformationSchema {
public:
    TCatalogMySQL5();

    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;
    QList<TObjectName> GetSequenceNames() override;
    QStringList DefaultSchemaFilter(const QString& Database) const override;
    QString HomeSchema(const QString& Database) const override { return Database; }

protected:
    QString TranslateDataType(const QString& AType) override;
    void ReverseTableColumns() override;
    void ReverseIndexes() override;
    void ReversePrimaryKeys() override {} // the index step reads PRIMARY with the other indexes
    void ReverseUniqueConstraints() override;
    void ReverseCheckConstraints() override;
    void ReverseTableTriggers() override;
    void ReverseTableComments() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseSequences() override;

private:
    // "<Column> IN (?, ...)" for the schema filter, else every database but the server's own.
    QString SchemaCondition(const QString& Column, QVariantList& Binds) const;
    QList<TObjectName> TableNames(const QString& Key, const QString& Types);
};
