/*
 * Builds the editable rows of a schema's data type translation table from its file and the
 * registry's type names, and writes them back. Load must run first: it fills FRows with the
 * DEFAULT_DATATYPE row at index 0, followed by the sorted names. SetTarget and Save work on those
 * rows and keep FModified in step.
 */
#include "TranslationTable.h"

#include "Schema.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"

#include <QFileInfo>
#include <QHash>

TTranslationTable::TTranslationTable(TSchema& ASchema, const TSchemaRegistry& ARegistry)
    : FSchema(ASchema), FRegistry(ARegistry) {}

void TTranslationTable::Load() {
    QHash<QString, QString> values;
    const QString file = FSchema.DTMFileName();
    if (QFileInfo::exists(file))
        for (const QString& line : ReadTextLines(file)) {
            // Lines without '=', or with nothing before it, are skipped. Keys and values are
            // trimmed and upper-cased, and a repeated key keeps its last value.
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                values.insert(line.left(eq).trimmed().toUpper(), line.mid(eq + 1).trimmed().toUpper());
        }
    QStringList names = FRegistry.ListAllDataTypes();
    // Names found only in the file are added as rows, so their mappings survive the next Save.
    for (const QString& name : QStringList(values.keys()))
        if (name != DefaultKey && !names.contains(name, Qt::CaseInsensitive)) names << name;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    FRows.clear();
    FRows.push_back({DefaultKey, values.value(DefaultKey), false});
    for (const QString& name : names) {
        const QString key = name.toUpper();
        const bool own = FSchema.DataTypeDefExists(key);
        // A type this schema defines that has no entry in the file maps to itself. Any other type
        // without an entry gets an empty target, and Save leaves it out.
        FRows.push_back({key, values.value(key, own ? key : QString()), own});
    }
    FModified = false;
}

void TTranslationTable::SetTarget(int Row, const QString& Target) {
    const QString value = Target.trimmed().toUpper();
    // Compared after normalising, so entering " int " on a row that holds INT does not mark the
    // table modified.
    if (FRows[size_t(Row)].Target == value) return;
    FRows[size_t(Row)].Target = value;
    FModified = true;
}

bool TTranslationTable::ValidTarget(int Row) const {
    const QString& target = FRows[size_t(Row)].Target;
    return !target.isEmpty() && FSchema.DataTypeDefExists(target);
}

void TTranslationTable::Save() {
    // After Load, row 0 is always the DEFAULT_DATATYPE row.
    if (FRows.empty() || !ValidTarget(0))
        throw EntivaError(QStringLiteral("Invalid or unknown default datatype"));
    QStringList lines;
    for (const TTranslationRow& row : FRows)
        if (!row.Target.isEmpty()) lines << row.Source + u'=' + row.Target;
    FSchema.SaveDTM(lines);
    FModified = false;
}

std::vector<std::pair<QString, QString>> TTranslationTable::Compare(const TSchema& Other) const {
    std::vector<std::pair<QString, QString>> rows;
    for (const TDataTypeDef* def : FSchema.GetDataTypeDefs())
        rows.emplace_back(def->FName, FRegistry.TranslateType(&FSchema, &Other, def->FName, false));
    return rows;
}
