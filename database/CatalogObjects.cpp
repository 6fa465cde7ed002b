/*
 * Shared helpers of the catalog model: hashing and ordering for object names, an ordered tag and
 * value list for properties, and duplicate-free column lists for indexes and foreign keys. Also
 * primary-key lookup and marking on tables, and a normaliser for script text.
 */
#include "CatalogObjects.h"

#include "foundation/StrUtils.h"

#include <QHash>
#include <QRegularExpression>

// Hashes all three parts as they are, while operator< compares them through CompareText.
size_t qHash(const TObjectName& Key, size_t Seed) {
    return qHashMulti(Seed, Key.Schema, Key.Name, Key.Signature);
}

// Orders by schema, then name, then signature; the first part that differs decides.
bool operator<(const TObjectName& A, const TObjectName& B) {
    if (const int c = CompareText(A.Schema, B.Schema); c != 0) return c < 0;
    if (const int c = CompareText(A.Name, B.Name); c != 0) return c < 0;
    return CompareText(A.Signature, B.Signature) < 0;
}

// Tags match exactly. An existing tag is overwritten in place, keeping its position, and a new tag
// is appended.
void TCatalogProperties::WriteString(const QString& Tag, const QString& Value) {
    for (auto& [tag, value] : FItems)
        if (tag == Tag) {
            value = Value;
            return;
        }
    FItems.emplace_back(Tag, Value);
}

void TCatalogProperties::WriteInteger(const QString& Tag, qint64 Value) {
    // Zero is never written, so a 0 leaves any earlier value of the tag in place.
    if (Value != 0) WriteString(Tag, QString::number(Value));
}

QString TCatalogProperties::Value(const QString& Tag) const {
    for (const auto& [tag, value] : FItems)
        if (tag == Tag) return value;
    // An absent tag gives an empty string; Has tells this apart from a tag written empty.
    return {};
}

bool TCatalogProperties::Has(const QString& Tag) const {
    for (const auto& item : FItems)
        if (item.first == Tag) return true;
    return false;
}

void TCatalogIndex::AppendColumn(const QString& Name) {
    for (const QString& c : FColumns)
        if (SameText(c, Name)) return;
    FColumns << Name;
}

void TCatalogForeignKey::RegisterColumns(const QString& SourceColumn, const QString& TargetColumn) {
    // Adds the pair only if that exact pair, compared with SameText, is not already present; a
    // column may still appear in several different pairs.
    if (!KeyExists(SourceColumn, TargetColumn)) {
        FSourceCols << SourceColumn;
        FTargetCols << TargetColumn;
    }
}

bool TCatalogForeignKey::KeyExists(const QString& SourceColumn, const QString& TargetColumn) const {
    for (qsizetype i = 0; i < FSourceCols.size(); ++i)
        if (SameText(FSourceCols[i], SourceColumn) && SameText(FTargetCols[i], TargetColumn)) return true;
    return false;
}

void TCatalogTable::ClearDetails() {
    FComments.clear();
    FOptions.clear();
    FColumns.Clear();
    FIndexes.Clear();
    FTriggers.Clear();
    FCheckConstraints.Clear();
    FForeignKeys.Clear();
}

TCatalogIndex* TCatalogTable::GetPrimaryKey() {
    for (TCatalogIndex& index : FIndexes)
        if (index.FPrimary) return &index;
    return nullptr;
}

const TCatalogIndex* TCatalogTable::GetPrimaryKey() const {
    return const_cast<TCatalogTable*>(this)->GetPrimaryKey();
}

// Marks each column named in the primary key and never clears the flag, so a column marked earlier
// stays marked.
void TCatalogTable::Validate() {
    const TCatalogIndex* key = GetPrimaryKey();
    if (!key) return;
    for (const QString& name : key->FColumns)
        for (TCatalogColumn& column : FColumns)
            if (SameText(column.FName, name)) column.FPrimaryKey = true;
}

// Tabs become four spaces, leading line breaks are dropped, and each line loses trailing
// characters up to code 32. The lines are rejoined with CRLF and trailing breaks and spaces are
// cut, so "\n\nSELECT 1\t\n" gives "SELECT 1".
QString NormalizeScript(const QString& Script) {
    QString text = Script;
    text.replace(u'\t', QStringLiteral("    "));
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u'\r' || text[start] == u'\n'))
        ++start;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QStringView(text).mid(start).toString().split(lineBreak);
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1].unicode() <= 32)
            --end;
        line.truncate(end);
    }
    QString joined = lines.join(QStringLiteral("\r\n"));
    qsizetype end = joined.size();
    while (end > 0 && (joined[end - 1] == u'\r' || joined[end - 1] == u'\n' || joined[end - 1] == u' '))
        --end;
    joined.truncate(end);
    return joined;
}
