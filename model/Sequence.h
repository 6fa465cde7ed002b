// Sequences and generators: named counters that auto-increment triggers draw from, told apart by
// their counter type. The designer owns one TSequences collection ("SEQUENCES"); a sequence owns its
// property values (start, increment ...), which the schema defines per counter type.
#pragma once

#include "DataObject.h"
#include "dbms/DataTypeDefs.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class TClipboard;

enum class TCounterType : std::uint8_t { aitUndefined = 0, aitGenerator = 1, aitSequence = 2 };

class TSequence : public TDataObject {
public:
    QString TypeName() const override { return QStringLiteral("Sequence"); }
    int ImageIndex() const override { return 14; }
    QString ScriptValue(const QString& Tag) const override;
    // The sequence or generator statements by counter type; nothing for an undefined one.
    void GenerateDDL(TDDL& Target) const override;
    void ReadXML(const TXMLNode& Node) override;  // Node is the "SEQUENCE" element
    void WriteXML(TXMLNode& Node) const override; // appends "SEQUENCE" under Node

    TCounterType CounterType() const { return FCounterType; }
    // A sequence or generator gets the schema's property fields of that kind with their defaults;
    // aitUndefined leaves the properties as they are.
    void SetCounterType(TCounterType AType);
    // The schema's property fields of the counter type; none for aitUndefined or without a schema.
    const TInputFields* PropertyFields() const;
    TInputFieldValues& Properties() { return FProperties; }
    const TInputFieldValues& Properties() const { return FProperties; }

    QString FDescription;
    QString FComments;
    bool FGenerateDB = true;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TSequence>(); }

private:
    TCounterType FCounterType = TCounterType::aitUndefined;
    TInputFieldValues FProperties;
};

class TSequences : public TDataCollection {
public:
    explicit TSequences(TInterfaceControl* ADesigner);

    TSequence* Item(int index) const { return static_cast<TSequence*>(TDataCollection::Item(index)); }

    // Name and object of every sequence whose counter type is one of CounterTypes, in list order.
    std::vector<std::pair<QString, TSequence*>>
    GetObjects(std::initializer_list<TCounterType> CounterTypes) const;
    // The first object of that counter type and name (ignoring case); none when there is none.
    TSequence* LocateCounterType(const QString& AName, TCounterType CounterType) const;
    std::vector<TSequence*> GetSequences() const;
    std::vector<TSequence*> GetGenerators() const;

    // The counter a new auto-increment trigger draws from: a sequence when the schema uses sequences,
    // else a generator when it uses generators, named Name made unique here; none otherwise.
    TSequence* CreateAutoIncrement(const QString& Name);

    // Pastes the sequences of a clipboard slot (a taken name gets a number); sorts the collection.
    // Returns the new objects.
    std::vector<TSequence*> PasteFromClipboard(const TClipboard& Slot);

protected:
    bool Accepts(const TInterfaceObject& AObject) const override;

private:
    std::vector<TSequence*> OfType(TCounterType CounterType) const;
};
