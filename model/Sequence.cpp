/*
 * TSequence holds a counter's type, description, comments, generate flag and property values; its
 * property fields come from the designer's schema by counter type. SetCounterType resets the
 * properties to those fields' defaults, and ReadXML checks loaded values against them. ScriptValue
 * feeds the templates that GenerateDDL picks by counter type. TSequences filters and finds
 * counters by type and name and creates the counter for auto-increment triggers from the schema's
 * settings. It pastes clipboard sequences by reading them into a temporary collection in clipboard
 * state, then moving them over.
 */
#include "Sequence.h"

#include "Clipboard.h"
#include "DDL.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <algorithm>

namespace {
const QString kSequence = QStringLiteral("SEQUENCE");
const QString kSequences = QStringLiteral("SEQUENCES");
// The counter type is stored as its enum's integer value; CounterTypeFromInt maps it back.
const QString kCType = QStringLiteral("CTYPE");
const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kGenDDL = QStringLiteral("GEN_DDL");
const QString kComments = QStringLiteral("COMMENTS");
const QString kProperties = QStringLiteral("PROPERTIES");

// A stored number outside the known counter types (a damaged or newer file) reads as undefined.
TCounterType CounterTypeFromInt(int Value) {
    // The switch is explicit so that every unknown number, for example 7, falls to aitUndefined
    // rather than being cast.
    switch (Value) {
    case int(TCounterType::aitGenerator):
        return TCounterType::aitGenerator;
    case int(TCounterType::aitSequence):
        return TCounterType::aitSequence;
    default:
        return TCounterType::aitUndefined;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// TSequence

const TInputFields* TSequence::PropertyFields() const {
    const TInterfaceControl* designer = Designer();
    const TSchema* schema = designer ? designer->Schema() : nullptr;
    // Without a designer or a schema there are no fields, so properties keep no defaults and skip
    // validation.
    if (!schema) return nullptr;
    switch (FCounterType) {
    case TCounterType::aitSequence:
        return &schema->FSequenceProperties;
    case TCounterType::aitGenerator:
        return &schema->FGeneratorProperties;
    case TCounterType::aitUndefined:
        break;
    }
    return nullptr;
}

void TSequence::SetCounterType(TCounterType AType) {
    FCounterType = AType;
    // aitUndefined keeps the old properties and does not clear them.
    if (AType == TCounterType::aitUndefined) return;
    // Cleared before the defaults are added, so a switch from sequence to generator drops the
    // sequence-only properties.
    FProperties.Clear();
    // With no schema, the properties stay empty after the clear.
    if (const TInputFields* fields = PropertyFields()) fields->GetDefaultValues(FProperties);
}

// Property macros have no question-mark fallback: a property the schema does not define for this
// object expands to nothing, so an optional group around it disappears.
QString TSequence::ScriptValue(const QString& Tag) const {
    if (Tag == u"SEQUENCE_NAME" || Tag == u"GENERATOR_NAME") return ScriptName();
    if (Tag == u"COMMENTS") return TrimTrailing(FComments);
    // TERM always goes to the base class, even when a property has that name.
    if (SameText(Tag, u"TERM")) return TDataObject::ScriptValue(Tag);
    // A property named NAME wins; only without one does NAME give the object's name.
    if (FProperties.IndexOfName(Tag) < 0 && SameText(Tag, u"NAME")) return GetName();
    return FProperties.GetValue(Tag).trimmed();
}

void TSequence::ReadXML(const TXMLNode& Node) {
    TDataObject::ReadXML(Node);
    // The type is set before the properties are read, so stored values replace the defaults
    // SetCounterType adds, and validation has fields of the right kind.
    SetCounterType(CounterTypeFromInt(Node.ReadInteger(kCType, 0)));
    FDescription = Node.ReadString(kDescription, QString());
    FComments = Node.ReadString(kComments, QString());
    // A file without GEN_DDL keeps the current flag, which starts as true.
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    // Without a PROPERTIES element the defaults from SetCounterType stay.
    if (const TXMLNode* properties = Node.Find(kProperties)) {
        FProperties.ReadXML(*properties);
        // Checked like a domain's type parameters: unknown properties go, values that do not fit
        // their field become its default. Without a definition there is nothing to check against.
        const TInputFields* fields = PropertyFields();
        // An empty field list would drop every property, so validation needs at least one field.
        if (fields && fields->Count() > 0) FProperties.Validate(*fields);
    }
}

void TSequence::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(kSequence);
    TDataObject::WriteXML(*element);
    element->WriteInteger(kCType, int(FCounterType));
    element->WriteString(kDescription, FDescription);
    element->WriteBoolean(kGenDDL, FGenerateDB);
    element->WriteString(kComments, FComments);
    // PROPERTIES is always written, even when empty, so reading it back keeps an empty set rather
    // than defaults.
    FProperties.WriteXML(*element->AddChild(kProperties));
}

// ---------------------------------------------------------------------------------------------------
// TSequences

TSequences::TSequences(TInterfaceControl* ADesigner)
    : TDataCollection(ADesigner, kSequences, kSequence, &NewDataObject<TSequence>) {}

bool TSequences::Accepts(const TInterfaceObject& AObject) const {
    return dynamic_cast<const TSequence*>(&AObject) != nullptr;
}

std::vector<std::pair<QString, TSequence*>>
TSequences::GetObjects(std::initializer_list<TCounterType> CounterTypes) const {
    std::vector<std::pair<QString, TSequence*>> list;
    for (int i = 0; i < Count(); ++i)
        if (std::find(CounterTypes.begin(), CounterTypes.end(), Item(i)->CounterType()) != CounterTypes.end())
            list.emplace_back(Item(i)->GetName(), Item(i));
    return list;
}

TSequence* TSequences::LocateCounterType(const QString& AName, TCounterType CounterType) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->CounterType() == CounterType && SameText(Item(i)->GetName(), AName)) return Item(i);
    return nullptr;
}

std::vector<TSequence*> TSequences::OfType(TCounterType CounterType) const {
    std::vector<TSequence*> list;
    for (int i = 0; i < Count(); ++i)
        if (Item(i)->CounterType() == CounterType) list.push_back(Item(i));
    return list;
}

std::vector<TSequence*> TSequences::GetSequences() const {
    return OfType(TCounterType::aitSequence);
}

std::vector<TSequence*> TSequences::GetGenerators() const {
    return OfType(TCounterType::aitGenerator);
}

TSequence* TSequences::CreateAutoIncrement(const QString& Name) {
    const TSchema* schema = Designer()->Schema();
    // Gives no counter when the schema uses neither sequences nor generators.
    if (!schema || !(schema->FUseSequences || schema->FUseGenerators)) return nullptr;
    const QString name = GenerateName(Name, 0);
    auto* sequence = static_cast<TSequence*>(CreateItem());
    sequence->SetName(name);
    // Sequences are chosen when the schema uses both.
    sequence->SetCounterType(schema->FUseSequences ? TCounterType::aitSequence : TCounterType::aitGenerator);
    return sequence;
}

// Sequences carry no data type, so they are pasted from any database system as they are; properties
// the schema here does not define are dropped while they are read.
std::vector<TSequence*> TSequences::PasteFromClipboard(const TClipboard& Slot) {
    std::vector<TSequence*> pasted;
    if (Slot.IsEmpty()) return pasted;
    // A temporary collection on the same designer reads the slot, so the pasted objects can be
    // listed before they join this one.
    TSequences list(Designer());
    {
        // The guard's scope ends after reading, before the objects are appended.
        TDesignerStateGuard guard(*Designer(), TDesignerState::dsClipboard);
        list.ReadXML(*Slot.GetDocument()->Root());
    }
    // The pointers are gathered while the temporary list still holds the items; they are what the
    // method returns.
    for (int i = 0; i < list.Count(); ++i)
        pasted.push_back(list.Item(i));
    AppendObjects(list);
    // Sorting comes after the pointers were taken, so the result keeps clipboard order, not sorted
    // order.
    SortItems();
    return pasted;
}

void TSequence::GenerateDDL(TDDL& Target) const {
    // Cleared first, so an undefined counter leaves Target empty.
    Target.Clear();
    // Comment statements are asked for only when the comments hold more than blanks.
    const bool comment = !FComments.trimmed().isEmpty();
    if (FCounterType == TCounterType::aitSequence)
        GenerateObjectDDL(*this, Target, QStringLiteral("SEQUENCE"), comment);
    else if (FCounterType == TCounterType::aitGenerator)
        GenerateObjectDDL(*this, Target, QStringLiteral("GENERATOR"), comment);
}
