// Stored procedures, functions and similar routines. A routine group's data owns its TRoutines
// collection ("ROUTINES"); routine names are unique across the whole model (TRoutineCache).
#pragma once

#include "DataObject.h"

#include <cstdint>

enum class TRoutineScope : std::uint8_t { rsDefault = 0, rsGlobal = 1 };

class TRoutine : public TDataObject {
public:
    TRoutine();
    QString TypeName() const override { return QStringLiteral("Routine"); }
    int ImageIndex() const override { return FExportScript ? 7 : 19; }
    QString ScriptValue(const QString& Tag) const override;
    void GenerateDDL(TDDL& Target) const override;
    void ReadXML(const TXMLNode& Node) override;  // Node is the "ROUTINE" element
    void WriteXML(TXMLNode& Node) const override; // appends "ROUTINE" under Node

    // The index in the group's collection; moving past either end is ignored.
    int GetPosition() const;
    void SetPosition(int Value);

    // Defaults and XML elements in Routine.cpp's tables.
    QString FRoutineType;  // one of the schema's routine types
    QString FCreateScript; // the routine's code
    QString FDescription;
    QString FComments;
    TRoutineScope FScope = TRoutineScope::rsDefault;
    bool FExportScript;

protected:
    std::unique_ptr<TInterfaceObject> NewInstance() const override { return std::make_unique<TRoutine>(); }
};

class TRoutines : public TDataCollection {
public:
    explicit TRoutines(TInterfaceControl* ADesigner);

    TRoutine* Item(int index) const { return static_cast<TRoutine*>(TDataCollection::Item(index)); }
    // Moves the routine at From to index To; the others keep their order and session identifiers.
    void Move(int From, int To);

protected:
    bool Accepts(const TInterfaceObject& AObject) const override;
};
