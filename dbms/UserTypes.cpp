/*
 * Reads, edits and writes a schema's datatype repository as one XML file with a VERSION value and
 * a USERTYPES list. Each TUserType keeps its type name, the definition looked up in its schema and
 * that definition's input values. The definition is null when there is no schema or the schema
 * lacks the type. LoadFromFile replaces the whole list and records any failure in FLoadError,
 * which SaveToFile checks before it writes.
 */
#include "UserTypes.h"

#include "Schema.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

void TUserType::SetDataTypeDef(const QString& Name) {
    const QString name = StrUpperCase(Name);
    // The same type, ignoring case, keeps the current values. The datatype editor sets an empty
    // name first when it needs a fresh lookup.
    if (SameText(name, FDataTypeDef)) return;
    FDataTypeDef = name;
    FDataTypeDefValues.Clear();
    // Without a schema, or for a type the schema does not define, the definition is null and no
    // defaults are filled in.
    FDataTypeDefObject = FSchema ? FSchema->GetDataTypeDef(name) : nullptr;
    if (FDataTypeDefObject) FDataTypeDefObject->FInputFields.GetDefaultValues(FDataTypeDefValues);
}

QString TUserType::DisplayText() const {
    // Without a definition, the bare type name is shown.
    return FDataTypeDefObject ? FDataTypeDefObject->Format(FDataTypeDefValues, TFormatType::ftTemplate)
                              : FDataTypeDef;
}

void TUserType::ReadXML(const TXMLNode& Node) {
    FName = Node.ReadString(u"NAME", QString());
    FDataTypeDef = StrUpperCase(Node.ReadString(u"TYPE", QString()));
    FDataTypeDefObject = FSchema ? FSchema->GetDataTypeDef(FDataTypeDef) : nullptr;
    FDataTypeDefValues.Clear();
    if (const TXMLNode* properties = Node.Find(u"PROPERTIES")) FDataTypeDefValues.ReadXML(*properties);
    // Stored values are checked against the definition's fields only when the type is known; for
    // an unknown type they stay as read.
    if (FDataTypeDefObject) FDataTypeDefValues.Validate(FDataTypeDefObject->FInputFields);
    // NULLABLE is true when the element lacks it.
    FNullable = Node.ReadBoolean(u"NULLABLE", true);
    FDescription = Node.ReadString(u"DESCRIPTION", QString());
}

void TUserType::WriteXML(TXMLNode& Parent) const {
    TXMLNode& node = *Parent.AddChild(QStringLiteral("USERTYPE"));
    node.WriteString(QStringLiteral("NAME"), FName);
    node.WriteString(QStringLiteral("TYPE"), FDataTypeDef);
    FDataTypeDefValues.WriteXML(*node.AddChild(QStringLiteral("PROPERTIES")));
    node.WriteBoolean(QStringLiteral("NULLABLE"), FNullable);
    node.WriteString(QStringLiteral("DESCRIPTION"), FDescription);
}

TUserTypes::TUserTypes(const TSchema& ASchema, QString AFolder)
    : FSchema(ASchema), FFolder(std::move(AFolder)) {}

QString TUserTypes::FileName() const {
    return FFolder + u'/' + FSchema.FSchemaId.toLower() + QStringLiteral(".ut");
}

void TUserTypes::LoadFromFile() {
    // The list and the error are reset first, so a missing file gives an empty repository that is
    // not read-only.
    FItems.clear();
    FLoadError.clear();
    const QString file = FileName();
    if (!QFileInfo::exists(file)) return;
    try {
        TXMLDocument document(QStringLiteral("REPOSITORY"));
        document.LoadFromFile(file);
        const int version = document.Root()->ReadInteger(u"VERSION", -1);
        // Old formats are not converted: they are refused like newer ones, and left as they are.
        if (version != FileVersion)
            throw EntivaError(QStringLiteral("Invalid repository file \"%1\", wrong version %2")
                                  .arg(QFileInfo(file).fileName())
                                  .arg(FileVersion));
        if (const TXMLNode* list = document.Root()->Find(u"USERTYPES"))
            for (const auto& child : *list)
                if (child->Name() == u"USERTYPE") {
                    FItems.push_back(std::make_unique<TUserType>(&FSchema));
                    FItems.back()->ReadXML(*child);
                }
        // Sorted after reading, so the list is in name order whatever the order in the file.
        Sort();
    } catch (const EntivaError& e) {
        // The partly read list is dropped and the message kept. A non-empty FLoadError makes
        // ReadOnly true until a later load succeeds.
        FItems.clear();
        FLoadError = e.message();
        throw;
    }
}

void TUserTypes::SaveToFile() const {
    if (ReadOnly())
        throw EntivaError(QStringLiteral("The repository \"%1\" did not load and is not written: %2")
                              .arg(FileName(), FLoadError));
    TXMLDocument document(QStringLiteral("REPOSITORY"));
    document.Root()->WriteInteger(QStringLiteral("VERSION"), FileVersion);
    TXMLNode& list = *document.Root()->AddChild(QStringLiteral("USERTYPES"));
    for (const auto& entry : FItems)
        entry->WriteXML(list);
    try {
        // The folder is created before writing; both this failure and a save failure are rethrown
        // with the file name.
        if (!QDir().mkpath(FFolder)) throw EntivaError(QStringLiteral("the folder cannot be made"));
        document.SaveToFile(FileName());
    } catch (const EntivaError& e) {
        throw EntivaError(
            QStringLiteral("Error saving repository to \"%1\": %2").arg(FileName(), e.message()));
    }
}

TUserType* TUserTypes::Add() {
    // Appended without sorting; Sort restores name order.
    FItems.push_back(std::make_unique<TUserType>(&FSchema));
    return FItems.back().get();
}

void TUserTypes::Remove(TUserType* Entry) {
    std::erase_if(FItems, [Entry](const std::unique_ptr<TUserType>& e) { return e.get() == Entry; });
}

void TUserTypes::Sort() {
    // The stable sort keeps entries whose names differ only in case in their current order.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto& a, const auto& b) { return CompareText(a->FName, b->FName) < 0; });
}

TUserType* TUserTypes::Find(const QString& Name) const {
    // Returns the first entry whose name matches ignoring case, or null when there is none.
    for (const auto& e : FItems)
        if (SameText(e->FName, Name)) return e.get();
    return nullptr;
}
