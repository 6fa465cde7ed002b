// The SQLite reader: sqlite_master and the table-valued pragmas (table_xinfo, index_list, index_xinfo,
// foreign_key_list), joined in one query per step; the CREATE TABLE texts give what the pragmas lack
// (constraint names, checks, generated columns). SQLite's own tables (sqlite_%) are not read.
#pragma once

#include "Catalog.h"
#include "SqliteSchemaText.h"

#include <QHash>

class TCatalogSQLite3 : public TCatalogAdo {
public:
    TCatalogSQLite3();

    bool HasSchemas() const override { return false; }
    QStringList GetSchemata() override { return {}; }
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override { return {}; }

protected:
    QString TranslateDataType(const QString& AType) override;
    void ReverseTableColumns() override;
    void ReverseIndexes() override;
    void ReversePrimaryKeys() override;
    void ReverseUniqueConstraints() override {} // the index step reads them
    void ReverseCheckConstraints() override;
    void ReverseTableTriggers() override;
    void ReverseForeignKeys() override;
    void ReverseParentKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override {}

private:
    const TSqliteTableText& TableText(const QString& Table);
    QHash<QString, TSqliteTableText> FTableTexts;
};
