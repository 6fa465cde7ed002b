// The Ingres reader: the standard catalog interface (ii* views) with bound values. Texts kept in
// segments (constraints, rules, views, procedures) are joined in text_sequence order and parsed with
// matched parentheses; integer and float sizes are told apart by their length.
#pragma once

#include "Catalog.h"

class TCatalogIngres10 : public TCatalogAdo {
public:
    TCatalogIngres10();

    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;
    QList<TObjectName> GetSequenceNames() override;

protected:
    QString TranslateDataType(const QString& AType) override { return TranslateFromSource(AType); }
    void ReverseParentKeys() override {} // the foreign-key step names the referenced constraint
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
    QString OwnerCondition(const QString& Conjunction, const QString& Column, QVariantList& Binds) const;
    QList<TObjectName> Names(const QString& Key, const QString& Sql, const QString& OwnerColumn,
                             const QString& NameColumn, const QString& Conjunction, const QString& Tail = {});
    // The joined texts of the constraints of one kind ('P', 'U' or 'C') of the prepared tables.
    std::vector<std::pair<TCatalogTable*, std::pair<QString, QString>>> Constraints(const QString& Type);
};

// The pieces of an Ingres constraint text.
QStringList IngresColumnList(const QString& Text); // the first parenthesised list
QString IngresCheckCondition(const QString& Text); // CHECK (...) with nested parentheses
struct TIngresForeignKeyText {
    QStringList Columns;
    QStringList RefColumns;
    QString UpdateRule;
    QString DeleteRule;
};
TIngresForeignKeyText ParseIngresForeignKey(const QString& Text);
