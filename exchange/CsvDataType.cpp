// The DATA_TYPE field of a column file (see CsvDataType.h).
#include "CsvDataType.h"

#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "foundation/StrUtils.h"
#include "model/Column.h"
#include "model/Domain.h"

namespace {

QString Capture(const TInputField* Field) {
    // A null field is treated as text. The text capture is lazy, so the literal parts of the
    // template around it take as much of the input as they can.
    switch (Field ? Field->FInputType : TInputType::ipText) {
    case TInputType::ipInteger:
        return QStringLiteral("([+-]?\\d+)");
    case TInputType::ipFloat:
        return QStringLiteral("([+-]?\\d+(?:\\.\\d+)?)");
    // This case is reached only with a non-null Field, because a null field has already turned
    // into ipText. It captures the field's true text or its false text, escaped; texts that are
    // empty are left out.
    case TInputType::ipBoolean: {
        QStringList texts;
        for (const bool value : {true, false})
            if (const QString text = Field->BooleanText(value); !text.isEmpty())
                texts << QRegularExpression::escape(text);
        return u'(' + texts.join(u'|') + u')';
    }
    default:
        return QStringLiteral("(.+?)");
    }
}

// A template as a pattern: "{...}" groups optional, "%NAME%" a capture of the field's kind, blanks
// and the blanks around punctuation free, letters in any case.
QString TemplatePattern(const TDataTypeDef& Def, QStringList& Fields) {
    // The template "NUMERIC(%LENGTH%,%DECIMALS%)" with integer fields becomes
    // \A\s*NUMERIC\s*\(\s*([+-]?\d+)\s*,\s*([+-]?\d+)\s*\)\s*\s*\z, and Fields becomes LENGTH,
    // DECIMALS in capture order.
    const QString& text = Def.FTemplate;
    QString pattern;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'{') {
            pattern += QStringLiteral("(?:");
        } else if (c == u'}') {
            pattern += QStringLiteral(")?");
        } else if (c == u'%') {
            const qsizetype end = text.indexOf(u'%', i + 1);
            // A "%" with no closing "%" gives an empty pattern, and the constructor then skips
            // that type.
            if (end < 0) return QString();
            const QString name = text.mid(i + 1, end - i - 1);
            pattern += Capture(Def.FInputFields.FindField(name));
            Fields << name;
            // The loop moves on to the closing "%", so the field name is never copied as literal
            // text.
            i = end;
        } else if (c.isSpace()) {
            pattern += QStringLiteral("\\s*");
        } else if (c.isLetterOrNumber() || c == u'_') {
            pattern += QRegularExpression::escape(QString(c));
        } else {
            pattern +=
                QStringLiteral("\\s*") + QRegularExpression::escape(QString(c)) + QStringLiteral("\\s*");
        }
    }
    // The pattern is anchored at both ends, so a template has to match the whole text, not just
    // part of it.
    return QStringLiteral("\\A\\s*") + pattern + QStringLiteral("\\s*\\z");
}

// Only the test result is used; the parsed value is thrown away.
bool IsNumber(const QString& Text) {
    int value = 0;
    return TryStrToInt(Text, value);
}

} // namespace

// A domain comes first, then a defined type shown through its template with the column's values,
// and last the raw stored type text.
QString CsvDataTypeText(const TColumn& Column) {
    if (const TDomain* domain = Column.Domain()) return domain->GetName();
    if (const TDataTypeDef* def = Column.GetDataTypeDefObject())
        return def->Format(Column.GetDataTypeDefValues(), TFormatType::ftTemplate);
    return Column.DataTypeDef();
}

TCsvTypeParts SplitCsvDataType(const QString& Text) {
    TCsvTypeParts parts;
    QString* target = &parts.Name;
    // Each character goes to the part currently being read. "NUMERIC (10, 2)" gives Name
    // "NUMERIC", Length "10" and Decimals "2". "varchar(20)[3]" gives Name "varchar", Length "20"
    // and Dimension "3". The brackets themselves are never stored, and a comma inside "[...]"
    // stays in Dimension.
    for (const QChar c : Text) {
        if (c == u'(') {
            target = &parts.Length;
        } else if (c == u'[') {
            target = &parts.Dimension;
        } else if (c == u')' || c == u']') {
            target = &parts.Name;
        } else if (c == u',' && target == &parts.Length) {
            target = &parts.Decimals;
        } else if (c == u',' && target == &parts.Decimals) {
            target = nullptr; // past the second comma nothing more is read until ")"
        } else if (target) {
            *target += c;
        }
    }
    parts.Name = parts.Name.simplified();
    parts.Length = parts.Length.trimmed();
    parts.Decimals = parts.Decimals.trimmed();
    parts.Dimension = parts.Dimension.trimmed();
    return parts;
}

TCsvDataTypes::TCsvDataTypes(const TSchema* Schema) : FSchema(Schema) {
    // With no schema there are no patterns, and ApplySplit finds no type either.
    if (!Schema) return;
    for (const TDataTypeDef* def : Schema->GetDataTypeDefs()) {
        TPattern pattern{def, {}, {}};
        const QString expression = TemplatePattern(*def, pattern.Fields);
        // Types whose template cannot be turned into a pattern, or gives an invalid expression,
        // have no pattern; only ApplySplit can find them.
        if (expression.isEmpty()) continue;
        pattern.Expression = QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption);
        if (pattern.Expression.isValid()) FPatterns.push_back(std::move(pattern));
    }
}

bool TCsvDataTypes::Apply(TColumn& Column, const QString& Text) const {
    const QString text = Text.trimmed();
    const TInterfaceControl* designer = Column.Designer();
    // Empty text never looks for a domain. A matched domain is stored as "@" followed by its name.
    if (TDomains* domains = designer ? designer->Domains() : nullptr; domains && !text.isEmpty())
        if (const TDomain* domain = domains->LocateDomain(text)) {
            Column.SetDataTypeDef(u'@' + domain->GetName());
            return true;
        }
    // A template match is tried before splitting, so values in an unusual layout, such as "WITH
    // TIME ZONE", still find their fields.
    if (ApplyTemplate(Column, text) || ApplySplit(Column, text)) return true;
    Column.SetDataTypeDef(text);
    return false;
}

// Of several templates that match, the type named as the text's words outside brackets wins, then
// the one that takes the least free text.
bool TCsvDataTypes::ApplyTemplate(TColumn& Column, const QString& Text) const {
    const QString name = SplitCsvDataType(Text).Name;
    const TPattern* best = nullptr;
    QRegularExpressionMatch bestMatch;
    int bestScore = 0;
    for (const TPattern& pattern : FPatterns) {
        QRegularExpressionMatch match = pattern.Expression.match(Text);
        if (!match.hasMatch()) continue;
        // The score is 0 when the type's name equals the text's name part and 1000 otherwise, plus
        // 1 for each text capture that matched. A same-named match with two text captures scores 2
        // and beats another type's 1000. On a tie the earlier pattern is kept, because the
        // comparison is strict.
        int score = SameText(pattern.Def->FName, name) ? 0 : 1000;
        for (int k = 0; k < pattern.Fields.size(); ++k) {
            const TInputField* field = pattern.Def->FInputFields.FindField(pattern.Fields[k]);
            if (match.capturedStart(k + 1) >= 0 && (!field || field->FInputType == TInputType::ipText))
                score += 1;
        }
        if (!best || score < bestScore) {
            best = &pattern;
            bestMatch = match;
            bestScore = score;
        }
    }
    if (!best) return false;
    Column.SetDataTypeDef(best->Def->FName);
    TInputFieldValues& values = Column.DataTypeDefValues();
    for (int k = 0; k < best->Fields.size(); ++k) {
        const TInputField* field = best->Def->FInputFields.FindField(best->Fields[k]);
        // A field whose optional group the text leaves out is empty (false), as it was when written.
        QString value = bestMatch.capturedStart(k + 1) >= 0 ? bestMatch.captured(k + 1).trimmed() : QString();
        // A boolean value is rewritten as the field's own true text or false text; anything that
        // is not the true text becomes the false text.
        if (field && field->FInputType == TInputType::ipBoolean)
            value = field->BooleanText(!value.isEmpty() && SameText(value, field->BooleanText(true)));
        values.Write(best->Fields[k], value);
    }
    return true;
}

// A name the schema defines, with the length, decimals and dimension the text gives; what it leaves
// out keeps the type's default (an empty length is no length of 0).
bool TCsvDataTypes::ApplySplit(TColumn& Column, const QString& Text) const {
    const TCsvTypeParts parts = SplitCsvDataType(Text);
    // The lookup uses the name part alone; text whose name the schema does not define fails here,
    // and Apply then keeps it raw.
    const TDataTypeDef* def = FSchema ? FSchema->GetDataTypeDef(parts.Name) : nullptr;
    if (!def) return false;
    // Brackets the type has no field for belong to another type ("text[]" is no TEXT).
    const auto holds = [def](const char* Field) {
        return def->FInputFields.FindField(QString::fromLatin1(Field)) != nullptr;
    };
    if ((Text.contains(u'(') && !holds("LENGTH")) || (Text.contains(u'[') && !holds("DIMENSION")))
        return false;
    Column.SetDataTypeDef(def->FName);
    TInputFieldValues& values = Column.DataTypeDefValues();
    // Only numbers are written. "(max)" leaves LENGTH at the type's default, while Dimension is
    // written as it is whenever it is present.
    if (IsNumber(parts.Length)) values.Write(QStringLiteral("LENGTH"), parts.Length);
    if (IsNumber(parts.Decimals)) values.Write(QStringLiteral("DECIMALS"), parts.Decimals);
    if (!parts.Dimension.isEmpty()) values.Write(QStringLiteral("DIMENSION"), parts.Dimension);
    return true;
}
