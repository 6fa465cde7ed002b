/*
 * Supports a bulk change of column types. ConversionTargets lists what may be chosen.
 * FindConversionColumns returns the matching columns as unselected rows that point at them, and
 * the caller marks rows Selected before passing them to ApplyDatatypeConversion. That change runs
 * inside one TDocumentEdit, committed only after every selected row is done.
 */
#include "DatatypeConversion.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DocumentEdit.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "model/DbTable.h"
#include "model/Domain.h"

#include <algorithm>

QStringList ConversionTargets(const TDbDesigner& Designer) {
    QStringList targets;
    // Without a schema only the domains are offered.
    if (const TSchema* schema = Designer.Schema())
        for (const TDataTypeDef* def : schema->GetDataTypeDefs())
            targets << def->FName;
    const TDomains& domains = *Designer.Domains();
    for (int i = 0; i < domains.Count(); ++i)
        targets << u'@' + domains.Item(i)->GetName();
    return targets;
}

std::vector<TConversionRow> FindConversionColumns(const TDbDesigner& Designer, const QString& Text) {
    std::vector<TTableData*> tables;
    const TObjectDataList& list = *Designer.TableDataList();
    for (int i = 0; i < list.Count(); ++i)
        tables.push_back(static_cast<TTableData*>(list.Item(i)));
    // The sort is stable, so tables whose names compare equal keep their list order; columns stay
    // in table order.
    std::stable_sort(tables.begin(), tables.end(), [](const TTableData* a, const TTableData* b) {
        return CompareText(a->Name(), b->Name()) < 0;
    });
    std::vector<TConversionRow> rows;
    for (TTableData* table : tables) {
        const TColumns& columns = *table->Columns();
        for (int i = 0; i < columns.Count(); ++i) {
            TColumn* column = columns.Item(i);
            const QString type = column->DataTypeText(true);
            // A column is listed once even when both its name and its type text match.
            if (column->GetName().contains(Text, Qt::CaseInsensitive) ||
                type.contains(Text, Qt::CaseInsensitive))
                rows.push_back({table->Name(), column->GetName(), type, false, column});
        }
    }
    return rows;
}

void ApplyDatatypeConversion(TDbDesigner& Designer, const std::vector<TConversionRow>& Rows,
                             const QString& Target, const TInputFieldValues* NewValues) {
    // Checked before the edit opens, so an empty selection leaves no undo step.
    if (std::none_of(Rows.begin(), Rows.end(), [](const TConversionRow& r) { return r.Selected; }))
        throw EntivaError(QStringLiteral("No columns selected for data type conversion"));
    TDocumentEdit edit(Designer, QStringLiteral("Datatype Conversion"));
    for (const TConversionRow& row : Rows) {
        if (!row.Selected || !row.Object) continue;
        TColumn& column = *row.Object;
        // Saved before the type changes, so the values can be carried to the new definition.
        const TInputFieldValues old = column.DataTypeDefValues();
        column.SetDataTypeDef(QString()); // drops the domain, and a type of the same name is set anew
        column.SetDataTypeDef(Target);
        // A column that took a domain keeps the values SetDataTypeDef left; only schema types get
        // new ones.
        if (column.Domain()) continue;
        const TDataTypeDef* def = column.GetDataTypeDefObject();
        if (NewValues) {
            column.DataTypeDefValues() = *NewValues;
        } else if (def) {
            TInputFieldValues values = old;
            values.CopyFrom(def->FInputFields);
            column.DataTypeDefValues() = values;
        }
    }
    edit.Commit();
}
