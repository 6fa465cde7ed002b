// Domains: named, reusable data types of one model. A column whose type is "@" and a domain's name
// takes its type and parameter values from the domain. The designer owns one TDomains collection
// ("DOMAINS"); a domain owns its parameter values.
#pragma once

#include "DataObject.h"
#include "dbms/DataTypeDefs.h"

#include <functional>
#include <vector>

class TClipboard;

class TDomain : public TDataObject {
public:
    QString TypeName() const override { return QStringLiteral("Domain"); }
    int ImageIndex() const override { return 5; }
    QString BrowserText() const override; // name, ": " and the display text in lower case
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    void ReadXML(const TXMLNode& Node) override;  // Node is the "DOMAIN" element
    void WriteXML(TXMLNode& Node) const override; // appends "DOMAIN" under Node

    const QString& DataTypeDef() const { return FDataTypeDef; }
    // Upper-cases Value; a different type clears the values and takes the schema's defaults for it.
    void SetDataTypeDef(const QString& Value);
    // The schema's definition of the type; none when the schema does not define it.
    TDataTypeDef* DataTypeDefObject() const;
    TInputFieldValues& DataTypeDefValues() { return FDataTypeDefValues; }
    const TInputFieldValues& DataTypeDefValues() const { return FDataTypeDefValues; }

    // The type name, or with a definition its template formatted with the values (VARCHAR(40)).
    QString DisplayText() const;
    QString GetNativeDataType() const { return DisplayText(); }
    // The type as scripts write it (the definition's script template expanded through this domain).
    QString ScriptDataType() const;

    QString FDescription;
    QString FComments;
    bool FGenerateDB = true;
    bool FRequired = false; // NOT NULL; element REQUIRED, written only where set

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TDomain>(); }

private:
    QString FDataTypeDef;
    TInputFieldValues FDataTypeDefValues;
};

class TDomains : public TDataCollection {
public:
    explicit TDomains(TInterfaceControl* ADesigner);

    TDomain* Item(int index) const { return static_cast<TDomain*>(TDataCollection::Item(index)); }
    TDomain* LocateDomain(const QString& Name) const { return static_cast<TDomain*>(LocateName(Name)); }

    // Pastes the domains of a clipboard slot: each gets a name that is free here, then the collection
    // is sorted. Returns the new domains. Domains of another database system go through Translate;
    // without it such a paste raises, as does one from a system that is not loaded.
    using TTranslateDomain = std::function<void(TDomain& Domain)>;
    std::vector<TDomain*> PasteFromClipboard(const TClipboard& Slot, const TTranslateDomain& Translate = {});

protected:
    bool Accepts(const TInterfaceObject& AObject) const override;
};
