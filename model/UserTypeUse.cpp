/*
 * Copies datatype repository entries into the model, either as new columns in a table's column
 * list or onto an existing domain. ApplyUserType leaves the domain's required flag alone; the
 * domain editor sets it from the entry's FNullable itself.
 */
#include "UserTypeUse.h"

#include "dbms/UserTypes.h"
#include "model/DbTable.h"
#include "model/Domain.h"

std::vector<TColumn*> AddUserTypeColumns(TTableData& Table, const std::vector<const TUserType*>& Entries) {
    std::vector<TColumn*> columns;
    TColumns& list = *Table.Columns();
    for (const TUserType* entry : Entries) {
        const QString name = list.GenerateName(Table.FormatText(entry->FName), 0);
        TColumn* column = list.CreateColumn(name);
        column->SetDataTypeDef(entry->FDataTypeDef);
        // The values are assigned after SetDataTypeDef, so the entry's values replace whatever
        // setting the type left there.
        column->DataTypeDefValues() = entry->FDataTypeDefValues;
        column->FDescription = entry->FDescription;
        column->SetRequired(!entry->FNullable);
        // Set explicitly, so a column taken from the repository never starts as auto-increment,
        // whatever CreateColumn's default is.
        column->SetAutoIncrement(false);
        columns.push_back(column);
    }
    return columns;
}

void ApplyUserType(TDomain& Domain, const TUserType& Entry) {
    Domain.SetName(Entry.FName);
    Domain.SetDataTypeDef(Entry.FDataTypeDef);
    Domain.DataTypeDefValues() = Entry.FDataTypeDefValues;
    Domain.FDescription = Entry.FDescription;
}
