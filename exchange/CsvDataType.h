// The DATA_TYPE field of a column file. Export writes a column's type as its template shows it with
// the column's values ("NUMERIC(10,2)", "TIMESTAMP(3) WITH TIME ZONE"), or the domain's name, or the
// text of a type the schema does not define. Import reads that back by matching the text against the
// templates of the schema's types, so that every value a template shows returns to its place; text
// written by hand that no template matches is split into name, "(length,decimals)" and "[dimension]".
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

class TColumn;
class TDataTypeDef;
class TSchema;

QString CsvDataTypeText(const TColumn& Column);

// The parts of a hand-written type text: the characters outside brackets (blanks collapsed), inside
// "(...)" the text before the first "," and after it, inside "[...]" the dimension.
struct TCsvTypeParts {
    QString Name;
    QString Length;
    QString Decimals;
    QString Dimension;
};
TCsvTypeParts SplitCsvDataType(const QString& Text);

// The templates of one schema's types as patterns, made once for an import.
class TCsvDataTypes {
public:
    explicit TCsvDataTypes(const TSchema* Schema);

    // Gives Column the type Text names (a domain of the model, a schema type with its values); false
    // when neither fits, and the column then keeps Text as a type the schema does not define.
    bool Apply(TColumn& Column, const QString& Text) const;

private:
    struct TPattern {
        const TDataTypeDef* Def;
        QRegularExpression Expression;
        QStringList Fields; // the input field of each capture, in order
    };
    bool ApplyTemplate(TColumn& Column, const QString& Text) const;
    bool ApplySplit(TColumn& Column, const QString& Text) const;

    const TSchema* FSchema;
    std::vector<TPattern> FPatterns;
};
