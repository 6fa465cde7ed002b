/*
 * Keeps the model's domains, which are named data types whose type definition comes from the
 * designer's current schema on every use. A domain stores its type name upper-cased along with its
 * parameter values, and turns them into display text, script text and DDL macro values. The
 * TDomains collection reads and writes them as DOMAIN elements. It also pastes domains from a
 * clipboard slot, renaming each one to a free name and sending domains from another database
 * system through a caller-given translation.
 */
#include "Domain.h"

#include "Clipboard.h"
#include "DDL.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

namespace {
const QString kDomain = QStringLiteral("DOMAIN");
const QString kDomains = QStringLiteral("DOMAINS");
const QString kDescription = QStringLiteral("DESCRIPTION");
const QString kGenDDL = QStringLiteral("GEN_DDL");
const QString kType = QStringLiteral("TYPE");
const QString kFullType = QStringLiteral("FULLTYPE");
const QString kProperties = QStringLiteral("PROPERTIES");
const QString kComments = QStringLiteral("COMMENTS");
} // namespace

// ---------------------------------------------------------------------------------------------------
// TDomain

// Looked up on every use rather than kept: the designer's schema may change under the domain
// (translation to another database system), and a kept pointer would then dangle.
TDataTypeDef* TDomain::DataTypeDefObject() const {
    const TInterfaceControl* designer = Designer();
    // Without a designer, without a schema, or with an empty type name there is no definition, and
    // callers fall back to the raw type name.
    if (!designer || !designer->Schema() || FDataTypeDef.isEmpty()) return nullptr;
    return designer->Schema()->GetDataTypeDef(FDataTypeDef);
}

void TDomain::SetDataTypeDef(const QString& Value) {
    const QString type = StrUpperCase(Value);
    // The comparison ignores case, so setting "varchar" on a VARCHAR domain keeps its parameter
    // values. Only a real change of type resets them.
    if (SameText(type, FDataTypeDef)) return;
    FDataTypeDef = type;
    FDataTypeDefValues.Clear();
    // A type the schema does not define leaves the values empty.
    if (const TDataTypeDef* def = DataTypeDefObject()) FDataTypeDefValues.CopyFrom(def->FInputFields);
}

QString TDomain::DisplayText() const {
    const TDataTypeDef* def = DataTypeDefObject();
    // Without a definition the bare stored type name is shown, with no parameters.
    return def ? def->Format(FDataTypeDefValues, TFormatType::ftTemplate) : FDataTypeDef;
}

QString TDomain::ScriptDataType() const {
    const TDataTypeDef* def = DataTypeDefObject();
    // The script template is expanded through this domain's own ScriptValue, so its parameter tags
    // take the domain's values.
    return def ? ParseDDL(def->AsScript(), false) : FDataTypeDef;
}

QString TDomain::BrowserText() const {
    // For a domain ADDRESS of VARCHAR(40) this gives "ADDRESS: varchar(40)".
    return GetName() + QStringLiteral(": ") + DisplayText().toLower();
}

QString TDomain::ScriptValue(const QString& Tag) const {
    if (Tag == u"DOMAIN_NAME") return ScriptName();
    if (Tag == u"DATA_TYPE") return ScriptDataType();
    if (Tag == u"DEFAULT") return EndLineComment(FDataTypeDefValues.GetValue(Tag));
    // CREATE DOMAIN checks its value under the name VALUE; columns that take the check over put their
    // own name in its place (the column's CHECK).
    if (Tag == u"CHECK") return EndLineComment(FDataTypeDefValues.GetValue(Tag));
    // A domain never produces an auto-increment clause.
    if (Tag == u"AUTO_INCREMENT") return QString();
    if (Tag == u"NOTNULL") return FRequired ? QStringLiteral("NOT NULL") : QString();
    if (Tag == u"COMMENTS") return TrimTrailing(FComments);
    // Named tags are tested first, so a parameter called DEFAULT or CHECK always goes through
    // EndLineComment. Any other parameter name returns its raw value.
    if (FDataTypeDefValues.IndexOfName(Tag) >= 0) return FDataTypeDefValues.GetValue(Tag);
    return TDataObject::ScriptValue(Tag);
}

void TDomain::ReadXML(const TXMLNode& Node) {
    TDataObject::ReadXML(Node);
    FDescription = Node.ReadString(kDescription, FDescription);
    FGenerateDB = Node.ReadBoolean(kGenDDL, FGenerateDB);
    // The type is set before the properties are read, so the definition's input fields are in
    // place when the stored values are validated against them.
    SetDataTypeDef(Node.ReadString(kType, QString()));
    if (const TXMLNode* properties = Node.Find(kProperties)) {
        FDataTypeDefValues.ReadXML(*properties);
        // Values of a type the schema does not define are kept as stored: there is nothing to
        // check them against, and dropping them would lose data.
        if (const TDataTypeDef* def = DataTypeDefObject()) FDataTypeDefValues.Validate(def->FInputFields);
    }
    FComments = Node.ReadString(kComments, QString());
    // REQUIRED is written only when set, so an absent element means the column may be null.
    FRequired = Node.ReadBoolean(u"REQUIRED", false);
}

void TDomain::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(kDomain);
    TDataObject::WriteXML(*element);
    element->WriteString(kDescription, FDescription);
    element->WriteBoolean(kGenDDL, FGenerateDB);
    element->WriteString(kType, FDataTypeDef);
    if (const TDataTypeDef* def = DataTypeDefObject())
        element->WriteString(kFullType, def->Format(FDataTypeDefValues, TFormatType::ftScript));
    FDataTypeDefValues.WriteXML(*element->AddChild(kProperties));
    element->WriteString(kComments, FComments);
    if (FRequired) element->WriteBoolean(QStringLiteral("REQUIRED"), true);
}

// ---------------------------------------------------------------------------------------------------
// TDomains

TDomains::TDomains(TInterfaceControl* ADesigner)
    : TDataCollection(ADesigner, kDomains, kDomain, &NewDataObject<TDomain>) {}

bool TDomains::Accepts(const TInterfaceObject& AObject) const {
    return dynamic_cast<const TDomain*>(&AObject) != nullptr;
}

std::vector<TDomain*> TDomains::PasteFromClipboard(const TClipboard& Slot,
                                                   const TTranslateDomain& Translate) {
    std::vector<TDomain*> pasted;
    // An empty slot pastes nothing and raises nothing.
    if (Slot.IsEmpty()) return pasted;
    const TSchema* schema = Designer()->Schema();
    const QString schemaId = schema ? schema->FSchemaId : QString();
    // A designer without a schema counts as an empty schema id. The ids are compared ignoring
    // case, so any slot with a non-empty id is then foreign.
    const bool foreign = !SameText(Slot.SchemaId, schemaId);
    if (foreign) {
        // The source system must be known before anything is read, so a failed paste changes
        // nothing.
        if (!Designer()->FindSchema(Slot.SchemaId))
            throw EntivaError(QStringLiteral("Unknown source schema"));
        if (!Translate)
            throw EntivaError(
                QStringLiteral("Domains copied from a %1 model cannot be pasted into a %2 model: "
                               "translating them between database systems is not available.")
                    .arg(Slot.SchemaId, schemaId));
    }
    // Read into a separate collection of the same designer, so that names and translation can be
    // settled before anything joins this collection.
    TDomains list(Designer());
    {
        // The guard is scoped so the clipboard state ends as soon as reading ends, before names
        // are generated.
        TDesignerStateGuard guard(*Designer(), TDesignerState::dsClipboard);
        list.ReadXML(*Slot.GetDocument()->Root());
    }
    for (int i = 0; i < list.Count(); ++i) {
        // Each name is made free in this collection before translation. Translate therefore sees
        // the final name.
        list.Item(i)->SetName(GenerateName(list.Item(i)->GetName(), 0));
        if (foreign) Translate(*list.Item(i));
        pasted.push_back(list.Item(i));
    }
    // Sorting after appending puts the pasted domains in their sorted places among the existing
    // ones.
    AppendObjects(list);
    SortItems();
    return pasted;
}

void TDomain::GenerateDDL(TDDL& Target) const {
    // The comment statement is asked for only when the comments are not blank.
    GenerateObjectDDL(*this, Target, QStringLiteral("DOMAIN"), !FComments.trimmed().isEmpty());
}
