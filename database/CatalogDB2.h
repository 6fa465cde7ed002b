// The DB2 reader: the SYSCAT views, system schemas (SYS*) left out. Routine names carry a mark while the
// user chooses them (" /p" a procedure, " /f" a function), since one name may be both; identity columns
// read their own seed and increment, and the identity's own sequence is not offered as a sequence.
#pragma once

#include "Catalog.h"

#include <QHash>

class TCatalogDB2UD9 : public TCatalogAdo {
public:
    TCatalogDB2UD9();

    QStringList GetSchemata() override;
    QList<TObjectName> GetTableNames() override;
    QList<TObjectName> GetViewNames() override;
    QList<TObjectName> GetRoutineNames() override;
    QList<TObjectName> GetSequenceNames() override;

protected:
    QString TranslateDataType(const QString& AType) override { return TranslateFromSource(AType); }
    void ReverseParentKeys() override {}
    void ReverseTableColumns() override;
    void ReversePrimaryKeys() override;
    void ReverseUniqueConstraints() override;
    void ReverseIndexes() override;
    void ReverseCheckConstraints() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseSequences() override;

private:
    QList<TObjectName> Names(const QString& Key, const QString& Sql, const QString& SchemaColumn,
                             const QString& NameColumn);
    void ReadKeys(const QString& Key, const QString& Type);
    // The text of a Boolean column property as the destination type stores it, or "1"/"0".
    QString FlagText(const QString& DataType, const QString& Tag, bool Value) const;
    // 'P' or 'F' of each routine, kept past the first run, which takes the mark off its name.
    QHash<const TCatalogRoutine*, QChar> FRoutineKinds;
};

// The name the schema files give a DB2 catalog type: CHARACTER is CHAR, and character types of code
// page 0 hold bytes (FOR BIT DATA).
QString DB2TypeName(const QString& TypeName, qint64 CodePage);
// The referential action of a DB2 rule code: A NO ACTION, C CASCADE, N SET NULL, R RESTRICT.
QString DB2RuleName(const QString& Code);
