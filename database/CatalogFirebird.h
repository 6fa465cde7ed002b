// The Firebird reader and the InterBase readers: the rdb$ system tables, read in one query per step.
// There are no schemas; names come from CHAR fields and lose their padding. The InterBase readers share
// the Firebird queries except where InterBase's catalog differs (columns with collation and character
// set ids, table comments, no PSQL functions, no identity columns).
#pragma once

#include "Catalog.h"

#include <QHash>

class TCatalogFirebird2 : public TCatalogAdo {
public:
    TCatalogFirebird2();

    bool HasSchemas() const override { return false; }
    QStringList GetSchemata() override { return {}; }
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;
    QList<TObjectName> GetGeneratorNames() override;
    QList<TObjectName> GetDomainNames() override;

protected:
    QString TranslateDataType(const QString& AType) override { return TranslateFromSource(AType); }
    void ReverseParentKeys() override {} // the foreign-key step names the referenced constraint
    void ReverseTableColumns() override;
    void ReverseIndexes() override;
    void ReversePrimaryKeys() override {} // the index step reads them with the index behind them
    void ReverseUniqueConstraints() override {}
    void ReverseCheckConstraints() override;
    void ReverseTableTriggers() override;
    void ReverseTableComments() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseGenerators() override;
    void ReverseDomains() override;
    void ReverseRequirements() override;

    // The type name of a field type and sub-type ("NUMERIC", "BLOB SUB_TYPE TEXT", ...).
    virtual QString TypeName(qint64 Type, qint64 SubType, qint64 Scale) const;
    // The columns query and what differs in reading its rows.
    virtual TCatalogQuery ColumnsQuery();
    virtual void ReadCollation(const TCatalogQuery& Q, QString& CharacterSet, QString& Collation);
    virtual bool HasFunctions() const { return true; }
    // The declaration of a field: "VARCHAR(20)", "NUMERIC(10,2)", "BLOB SUB_TYPE TEXT", or a domain's name.
    QString Declaration(const TCatalogQuery& Q, const QString& Type) const;
    QHash<QString, QString> Dimensions();
};

class TCatalogInterbase7 : public TCatalogFirebird2 {
public:
    TCatalogInterbase7();
    QList<TObjectName> GetDomainNames() override { return {}; }

protected:
    QString TypeName(qint64 Type, qint64 SubType, qint64 Scale) const override;
    TCatalogQuery ColumnsQuery() override;
    void ReadCollation(const TCatalogQuery& Q, QString& CharacterSet, QString& Collation) override;
    bool HasFunctions() const override { return false; }
    void ReverseGenerators() override {} // InterBase generators have names only

private:
    QString LookupName(const QString& Key, const QString& Sql, const QVariantList& Binds);
    QHash<QString, QString> FNames;
};

class TCatalogInterbase2007 : public TCatalogInterbase7 {
public:
    TCatalogInterbase2007();
};

class TCatalogInterbase2009 : public TCatalogInterbase2007 {
public:
    TCatalogInterbase2009();
};

class TCatalogInterbaseXE : public TCatalogInterbase2009 {
public:
    TCatalogInterbaseXE();
};
