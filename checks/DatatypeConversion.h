// Bulk data type conversion: the columns of a model whose name or type text contains a text, and
// giving a chosen set of them one new type (a schema type or a domain) as one undo step.
#pragma once

#include "dbms/DataTypeDefs.h"

#include <QString>
#include <QStringList>
#include <vector>

class TColumn;
class TDbDesigner;

struct TConversionRow {
    QString Table;
    QString Column;
    QString DataType; // the type text as the column shows it
    bool Selected = false;
    TColumn* Object = nullptr;
};

// The targets offered: the schema's type names, then "@" and the name of each domain.
QStringList ConversionTargets(const TDbDesigner& Designer);
// Over all tables sorted by name: each column whose name, or else whose type text, contains Text
// (ignoring case).
std::vector<TConversionRow> FindConversionColumns(const TDbDesigner& Designer, const QString& Text);
// Gives every selected column the target type, as the undo step "Datatype Conversion". With
// NewValues the columns take those parameter values, otherwise they keep what fits the new type.
// Raises "No columns selected for data type conversion" when none is selected.
void ApplyDatatypeConversion(TDbDesigner& Designer, const std::vector<TConversionRow>& Rows,
                             const QString& Target, const TInputFieldValues* NewValues);
