// The Oracle reader (Oracle 9i to 19c): the ALL_* dictionary views with bound values, one query per
// step, and dbms_metadata.get_ddl for the texts of views, routines and triggers. Types are read from
// precision and scale, character lengths in characters; keys take their columns from their constraints, so a
// key backed by an index of another name reads as the key alone; a sequence starts at its next value,
// as Oracle keeps no start value once it is made.
#pragma once

#include "Catalog.h"

#include <optional>

class TCatalogOracle10g : public TCatalogAdo {
public:
    TCatalogOracle10g();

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
    void ReverseTableComments() override;
    void ReverseTableTriggers() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseSequences() override;

private:
    QList<TObjectName> Names(const QString& Key, const QString& Sql, const QString& OwnerColumn,
                             const QString& NameColumn, const QString& Conjunction);
    // Identity columns (Oracle 12c on; an older dictionary has none, nor the view that lists them).
    void ReverseIdentityColumns();
    // Virtual columns (Oracle 11g on), which the model keeps as columns of their own.
    void ReverseVirtualColumns();
    // A query that an older dictionary cannot answer: none then.
    std::optional<TCatalogQuery> OptionalQuery(const QString& Key, const QString& Sql,
                                               const QVariantList& Binds);
    // The primary keys ('P') or unique constraints ('U') of the prepared tables.
    void ReverseKeys(const QString& Type);
    // The text dbms_metadata makes for one object, with CR LF line breaks; empty (and reported) when
    // the database refuses it.
    QString MetadataText(const QString& Type, const TObjectName& Name);
};

// An Oracle column type as the schema files name it, from the dictionary's DATA_TYPE and sizes.
struct TOracleColumnType {
    QString DataType;     // NUMBER, VARCHAR2, TIMESTAMP WITH LOCAL TIME ZONE, ...
    QString DeclaredType; // as written in a script: NUMBER(10,2), VARCHAR2(20 CHAR), ...
    std::vector<std::pair<QString, qint64>> Properties; // LENGTH, DECIMALS, PRECISION, ... (not 0)
};
// DataLength in bytes; CharLength and CharUsed ('B' or 'C') for the character types; precision and
// scale as the dictionary has them (null: none).
TOracleColumnType OracleColumnType(const QString& DataType, qint64 DataLength, qint64 CharLength,
                                   const QString& CharUsed, std::optional<qint64> Precision,
                                   std::optional<qint64> Scale);
// A CREATE VIEW text of dbms_metadata without the words only Oracle takes there (FORCE, EDITIONABLE,
// ...), so that the query and the column list read as in any CREATE VIEW.
QString OracleViewScript(const QString& Text);
