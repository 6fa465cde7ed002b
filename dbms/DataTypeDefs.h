// Data types of one database system: the parameter definitions (input fields) embedded in a type's
// definition line, the type definitions of a schema's DATATYPES section, template expansion, and the
// NAME=VALUE parameter values that columns, domains, user types and sequences own.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TNTMIni;
class TXMLNode;

enum class TInputType : std::uint8_t { ipUnknown = 0, ipText = 1, ipInteger = 2, ipFloat = 3, ipBoolean = 4 };
enum class TFormatType { ftName = 0, ftTemplate = 1, ftScript = 2 };

QString InputTypeName(TInputType type); // "ipText" ...

// Returns the text of S before the first Sep and removes it with the separator from S; without Sep,
// returns all of S and leaves it empty.
QString GetParam(QString& S, QChar Sep);

// The scan shared by every "%NAME%" / "{...}" template: Value gives a macro's text; in an optional
// group an empty value removes the whole group. Raises on an unclosed "{", and on a macro whose value
// leads back to itself through Value expanding templates again (seen when values nest 32 deep).
QString ExpandMacros(const QString& Script, const std::function<QString(const QString&)>& Value,
                     bool Optional);

class TInputFieldValues;
QString ParseScript(const QString& Script, const TInputFieldValues& Values, bool Optional);

class TInputField {
public:
    explicit TInputField(const QString& text); // raises EntivaError on bad text
    void SetTemplate(const QString& text);
    QString AsTemplate() const;

    QString FName;
    TInputType FInputType = TInputType::ipUnknown;
    bool FRequired = false;
    bool FReadOnly = false;
    QString FDefaultValue;
    QStringList FPickList;
    QString FTemplate;

    // For Boolean fields: the stored text for false and for true (the pick list after "0=" and "1=").
    QString BooleanText(bool value) const;
    bool InPickList(const QString& value) const; // ignoring case
    // Whether a stored value fits: a Boolean holds its false or true text; a required pick-only field
    // holds a pick-list entry; anything else holds any text.
    bool AcceptsStoredValue(const QString& value) const;
};

// Owning list of input fields, always sorted by name.
class TInputFields {
public:
    void Decode(const QString& text);
    QString Encode() const;
    int Count() const { return int(FItems.size()); }
    TInputField* Field(int index) const { return FItems[size_t(index)].get(); }
    TInputField* FindField(const QString& name) const;
    int IndexOfField(const QString& name) const;
    TInputField* InsertField(const QString& text);
    void RemoveField(TInputField* field);
    void GetDefaultValues(TInputFieldValues& values) const;
    void Clear() { FItems.clear(); }

private:
    void Sort();
    std::vector<std::unique_ptr<TInputField>> FItems;
};

class TDataTypeDef {
public:
    explicit TDataTypeDef(const QString& line); // raises EntivaError on bad text
    void SetTypeDef(const QString& line);
    QString AsTemplate() const;
    QString Format(const TInputFieldValues& values, TFormatType formatType) const;
    QString AsScript() const;
    bool IsSerial() const;
    bool IsIdentity() const;
    bool IsAutoIncrement() const;
    QString GetAutoIncDataType(const QString& defaultType) const;
    bool AllowNotNullConstraint() const;
    int GetInputFieldCount() const { return FInputFields.Count(); }
    TInputField* GetInputField(int index) const { return FInputFields.Field(index); }

    QString FName;
    QString FTemplate;
    QString FOptions;
    TInputFields FInputFields;
    QString FForeignKeyType;
    QString FAutoIncrementType;
};

// Owning list of a schema's data types, sorted by name.
class TDataTypeDefs {
public:
    int Count() const { return int(FItems.size()); }
    TDataTypeDef* Def(int index) const { return FItems[size_t(index)].get(); }
    int IndexOfDef(const QString& name) const;
    TDataTypeDef* LocateDef(const QString& name) const;
    std::vector<TDataTypeDef*> ListTypes() const;
    std::vector<TDataTypeDef*> ListAutoIncTypes() const;
    TDataTypeDef* CreateDataTypeDef(const TDataTypeDef* copyFrom);
    void DestroyDataTypeDef(TDataTypeDef*& def);
    void DefaultSortItems();
    void ReadConfig(const TNTMIni& ini);
    void WriteConfig(TNTMIni& ini) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TDataTypeDef>> FItems;
};

// NAME=VALUE parameter values, names matched without regard to case. One owner per list.
class TInputFieldValues {
public:
    int Count() const { return int(FLines.size()); }
    const QString& Name(int index) const { return FLines[size_t(index)].first; }
    const QString& ValueAt(int index) const { return FLines[size_t(index)].second; }
    int IndexOfName(const QString& name) const;
    QString GetValue(const QString& tag) const;           // trimmed; empty when absent
    void Write(const QString& tag, const QString& value); // an empty value removes the line
    void Add(const QString& name, const QString& value) { FLines.emplace_back(name, value); }
    void Delete(int index) { FLines.erase(FLines.begin() + index); }
    void Clear() { FLines.clear(); }
    QStringList Lines() const; // "NAME=VALUE"
    bool operator==(const TInputFieldValues& other) const { return FLines == other.FLines; }

    void CopyFrom(const TInputFields& fields);
    void Validate(const TInputFields& fields);
    void ReadXML(const TXMLNode& node);
    void WriteXML(TXMLNode& node) const;

private:
    std::vector<std::pair<QString, QString>> FLines;
};
