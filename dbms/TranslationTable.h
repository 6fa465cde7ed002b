// The rows of one schema's data type translation table (its .dtm file) as its editor shows them:
// DEFAULT_DATATYPE, then every type name of every loaded schema, each with what it becomes in this
// schema; and the comparison of this schema's types with what another schema makes of them.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TSchema;
class TSchemaRegistry;

struct TTranslationRow {
    QString Source;
    QString Target;
    bool OwnType = false; // the source is one of this schema's types
};

class TTranslationTable {
public:
    static inline const QString DefaultKey = QStringLiteral("DEFAULT_DATATYPE");

    TTranslationTable(TSchema& ASchema, const TSchemaRegistry& ARegistry);

    TSchema& Schema() const { return FSchema; }
    // Reads the rows from the schema's file; unsaved edits are gone.
    void Load();
    const std::vector<TTranslationRow>& Rows() const { return FRows; }
    // The value is upper-cased; an edit makes the table modified.
    void SetTarget(int Row, const QString& Target);
    bool Modified() const { return FModified; }
    // Whether the row's value is one of this schema's types.
    bool ValidTarget(int Row) const;
    // Writes every row with a value; refuses a default that is not one of this schema's types.
    void Save();

    // For each of this schema's types, what Other makes of it.
    std::vector<std::pair<QString, QString>> Compare(const TSchema& Other) const;

private:
    TSchema& FSchema;
    const TSchemaRegistry& FRegistry;
    std::vector<TTranslationRow> FRows;
    bool FModified = false;
};
