// The datatype repository of one database system: named, fully parameterised column types that
// editors apply to columns and domains, kept in FOLDER/schemaid.ut. A list owns its entries. A file
// that does not load (malformed, or of another version) leaves the list empty and read-only, so that
// no later change writes over what the file holds.
#pragma once

#include "DataTypeDefs.h"

#include <QString>
#include <memory>
#include <vector>

class TSchema;
class TXMLNode;

class TUserType {
public:
    explicit TUserType(const TSchema* ASchema) : FSchema(ASchema) {}
    const TSchema* Schema() const { return FSchema; }

    // Upper-cases Name; another type than the current one clears the values and takes the
    // definition's defaults.
    void SetDataTypeDef(const QString& Name);
    QString DisplayText() const;
    void ReadXML(const TXMLNode& Node);    // the USERTYPE element
    void WriteXML(TXMLNode& Parent) const; // appends USERTYPE

    QString FName;
    QString FDataTypeDef;
    TDataTypeDef* FDataTypeDefObject = nullptr; // the schema's, not owned
    TInputFieldValues FDataTypeDefValues;
    QString FDescription;
    bool FNullable = true;

private:
    const TSchema* FSchema;
};

class TUserTypes {
public:
    static constexpr int FileVersion = 1;

    TUserTypes(const TSchema& ASchema, QString AFolder);

    const TSchema& Schema() const { return FSchema; }
    QString FileName() const; // FOLDER/schemaid.ut, the identifier in lower case

    // A missing file is an empty repository. Raises the file's problem (and leaves the list empty and
    // read-only) when it cannot be read or is of another version.
    void LoadFromFile();
    // Writes the whole file at once; raises "Error saving repository to ..." on failure, and refuses
    // a read-only repository.
    void SaveToFile() const;
    bool ReadOnly() const { return !FLoadError.isEmpty(); }
    const QString& LoadError() const { return FLoadError; }

    int Count() const { return int(FItems.size()); }
    TUserType* Item(int Index) const { return FItems[size_t(Index)].get(); }
    TUserType* Add(); // a new empty entry at the end
    void Remove(TUserType* Entry);
    void Sort(); // by name, ignoring case
    TUserType* Find(const QString& Name) const;

private:
    const TSchema& FSchema;
    QString FFolder;
    QString FLoadError;
    std::vector<std::unique_ptr<TUserType>> FItems;
};
