// The MaxDB reader: the DOMAIN system tables with bound values. Sequence limits of up to 38 digits
// are kept as the text they are.
#pragma once

#include "Catalog.h"

class TCatalogMaxDB7 : public TCatalogAdo {
public:
    TCatalogMaxDB7();

    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;
    QList<TObjectName> GetSequenceNames() override;

protected:
    QString TranslateDataType(const QString& AType) override;
    void ReverseParentKeys() override;
    void ReverseTableColumns() override;
    void ReverseIndexes() override;
    void ReversePrimaryKeys() override;
    void ReverseUniqueConstraints() override;
    void ReverseCheckConstraints() override;
    void ReverseTableTriggers() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseSequences() override;

private:
    QString Filter(const QString& Conjunction, QVariantList& Binds) const;
    QList<TObjectName> Names(const QString& Key, const QString& Sql, const QString& NameColumn,
                             const QString& Conjunction);
};
