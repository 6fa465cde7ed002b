// The Informix readers: the SYS* tables, user objects from TABID 100 on, the owner as the schema. Column
// types are decoded from COLTYPE and COLLENGTH; key columns come as column numbers (INDEXKEYS); texts
// (checks, views, triggers, routines) come in fixed-width segments joined in their order. Routine names
// carry a mark while the user chooses them ("[PROCEDURE] ", "[FUNCTION] "), since one name may be both.
#pragma once

#include "Catalog.h"

#include <QHash>

class TCatalogInformix10 : public TCatalogAdo {
public:
    TCatalogInformix10();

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
    void ReverseTableTriggers() override;
    void ReverseForeignKeys() override;
    void ReverseViews() override;
    void ReverseRoutines() override;
    void ReverseSequences() override;

private:
    using TColumnNumbers = QHash<qint64, QString>;
    QList<TObjectName> Names(const QString& Key, const QString& Sql, const QString& OwnerColumn,
                             const QString& NameColumn);
    void ReadKeys(const QString& Key, const QString& Type);
    // The columns an INDEXKEYS text names in Table, by column number.
    QStringList KeyColumns(const TColumnNumbers& Numbers, const QString& IndexKeys,
                           QStringList* KeyOrder = nullptr) const;
    // Column numbers of the prepared tables, filled by the column step.
    QHash<TObjectName, TColumnNumbers> FColumnNumbers;
    // 't' or 'f' (ISPROC) of each routine, kept past the first run, which takes the mark off its name.
    QHash<const TCatalogRoutine*, bool> FRoutineIsProc;
};

// Informix 11 reads as 10 does; its own schema file knows BIGINT and BIGSERIAL.
class TCatalogInformix11 : public TCatalogInformix10 {
public:
    TCatalogInformix11();
};

// A column type decoded from COLTYPE (without the NOT NULL bit 256) and COLLENGTH.
struct TInformixType {
    QString Name;
    qint64 Length = 0;
    qint64 MinLength = 0;
    qint64 Decimals = 0;
    QString Range; // of DATETIME and INTERVAL: "YEAR TO SECOND"
};
TInformixType DecodeInformixType(int ColType, qint64 ColLength);
// The key items of an INDEXKEYS text ("1 [1], -2 [1]"): column numbers, negative where descending.
QList<qint64> InformixIndexKeys(const QString& IndexKeys);
