/*
 * Implements the designer context's schema lookup and generation-run scoping, the model object
 * base with its macro values, XML round-trip copying and session identifiers, the owning object
 * collection and the non-owning iterator. An object reaches its designer only through its owning
 * collection, so an object outside a collection has no designer, no schema and no name quoting.
 * The two guards set a designer state flag or the current generation run and put the previous
 * value back on destruction; ReadXML and WriteXML consult those flags to decide whether session
 * identifiers travel. Collections insert, extract, reorder and destroy objects, keeping each
 * object's owner pointer and the designer's identifier ceiling in step.
 */
#include "InterfaceObject.h"

#include "dbms/DataTypeDefs.h"
#include "dbms/Schema.h"
#include "dbms/Templates.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"
#include "foundation/UnitConfig.h"
#include "foundation/XML.h"

#include <QLocale>
#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace {
// Root element of every XML text made by ObjectToXML; XMLToObject reads only the first child under
// it.
const QString kRootName = QStringLiteral("ENTIVA");
const QString kSessionID = QStringLiteral("SID");
} // namespace

// ---------------------------------------------------------------------------------------------------
// TInterfaceControl

TInterfaceControl::TInterfaceControl(const TSchemaRegistry& ARegistry) : FRegistry(ARegistry) {}

TInterfaceControl::TInterfaceControl() : TInterfaceControl(SchemaRegistry()) {}

TInterfaceControl::~TInterfaceControl() = default;

bool TInterfaceControl::QuoteNames() const {
    return GenerateOptions().QuoteNames;
}

const TGenerateDatabaseConfig& TInterfaceControl::GenerateOptions() const {
    // A function-local static, so the returned reference stays valid after the call; it serves
    // when no run is current or the run carries no options.
    static const TGenerateDatabaseConfig defaults;
    return FGenerateRun && FGenerateRun->Options ? *FGenerateRun->Options : defaults;
}

TGenerateRunGuard::TGenerateRunGuard(TInterfaceControl& ADesigner, TGenerateRun& ARun)
    : FDesigner(ADesigner), FPrevious(ADesigner.FGenerateRun) {
    FDesigner.FGenerateRun = &ARun;
}

TGenerateRunGuard::~TGenerateRunGuard() {
    FDesigner.FGenerateRun = FPrevious;
}

QString UnknownMacro(const TInterfaceControl* Designer, const QString& Tag) {
    // The tag is recorded only while a run is current; the returned text is the same either way,
    // e.g. Tag "FOO" gives "?FOO?".
    if (Designer && Designer->GenerateRun()) Designer->GenerateRun()->UnknownMacros.append(Tag);
    return u'?' + Tag + u'?';
}

bool TInterfaceControl::SetSchema(const QString& AName) {
    // FSchema is overwritten even when the lookup fails, so a failed call leaves no current
    // schema.
    FSchema = FRegistry.FindSchema(AName);
    return FSchema != nullptr;
}

TSchema* TInterfaceControl::FindSchema(const QString& AName) const {
    return FRegistry.FindSchema(AName);
}

TDesignerStateGuard::TDesignerStateGuard(TInterfaceControl& ADesigner, TDesignerState AState)
    : FDesigner(ADesigner), FState(AState), FWasSet(ADesigner.FDesignerState.testFlag(AState)) {
    FDesigner.FDesignerState |= FState;
}

TDesignerStateGuard::~TDesignerStateGuard() {
    FDesigner.FDesignerState.setFlag(FState, FWasSet);
}

// ---------------------------------------------------------------------------------------------------
// TInterfaceObject

TInterfaceObject::~TInterfaceObject() = default;

QString TInterfaceObject::ScriptValue(const QString& Tag) const {
    if (SameText(Tag, u"NAME")) return GetName();
    if (SameText(Tag, u"TERM")) {
        const TInterfaceControl* designer = Designer();
        // TERM is empty when there is no designer or no schema.
        return designer && designer->Schema() ? designer->Schema()->ScriptTermChar() : QString();
    }
    return UnknownMacro(Designer(), Tag);
}

void TInterfaceObject::Assign(const TInterfaceObject& Source) {
    // Only what WriteXML writes and ReadXML reads is copied; the session identifier comes along
    // only in the states that write and read it.
    XMLToObject(*this, ObjectToXML(Source));
}

QString TInterfaceObject::Schema_Name() const {
    return NameSchemaPart(GetName());
}

QString TInterfaceObject::Object_Name() const {
    return NameObjectPart(GetName());
}

TNameVisitor NameCounter(const QString& Name, int& Count) {
    // Name and Count are captured by reference, so both must outlive the returned visitor.
    return [&Name, &Count](const QString& Other) {
        if (SameText(Name, Other)) ++Count;
    };
}

void TInterfaceObject::VisitUniqueNames(const TNameVisitor& Visit) const {
    Visit(GetName());
}

// Session identifiers go into snapshots and clipboard text, never into model files; they are read
// back only when a snapshot is restored, so that a pasted or loaded object keeps its fresh one.
void TInterfaceObject::WriteXML(TXMLNode& Node) const {
    const TInterfaceControl* designer = Designer();
    // Any state but saving to file writes the identifier, including the clipboard state.
    if (designer && !designer->DesignerState().testFlag(TDesignerState::dsSaveToFile))
        Node.WriteString(kSessionID, QString::number(FSessionID));
}

void TInterfaceObject::ReadXML(const TXMLNode& Node) {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->DesignerState().testFlag(TDesignerState::dsRestoreXML)) return;
    bool ok = false;
    // Parsed with the C locale; an absent or non-numeric value leaves ok false and FSessionID
    // unchanged.
    const qint64 id = QLocale::c().toLongLong(Node.ReadString(kSessionID, QString()), &ok);
    if (ok) FSessionID = id;
}

TInterfaceObject* TInterfaceObject::CopyInstance(TInterfaceCollection& AOwner) const {
    std::unique_ptr<TInterfaceObject> instance = NewInstance();
    // A kind without copies answers null here, and AOwner is left untouched.
    if (!instance) return nullptr;
    // The copy joins AOwner before Assign so that its ReadXML can reach the designer; if Assign
    // raises, the half-filled copy is deleted and AOwner is as it was before the exception goes
    // on.
    TInterfaceObject* copy = AOwner.Add(std::move(instance));
    try {
        copy->Assign(*this);
    } catch (...) {
        AOwner.Delete(copy);
        throw;
    }
    return copy;
}

TInterfaceControl* TInterfaceObject::Designer() const {
    return FOwner ? FOwner->Designer() : nullptr;
}

// Without a schema there is no quoting to apply: the stored name serves.
QString TInterfaceObject::ScriptName() const {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->Schema()) return GetName();
    return designer->Schema()->FormatName(GetName(), designer->QuoteNames());
}

QString TInterfaceObject::ScriptObjectName() const {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->Schema()) return Object_Name();
    return designer->Schema()->NameQuote(Object_Name(), designer->QuoteNames());
}

QString TInterfaceObject::ScriptSchemaName() const {
    const TInterfaceControl* designer = Designer();
    if (!designer || !designer->Schema()) return Schema_Name();
    return designer->Schema()->NameQuote(Schema_Name(), designer->QuoteNames());
}

// The scan of data type templates, answered by this object's macros: values are used as returned
// (not trimmed), and unknown macros show as "?NAME?", so an optional group holding one stays. Values
// inside a string literal of the template are made safe for it by the schema's string rules.
QString TInterfaceObject::ParseDDL(const QString& Script, bool Optional) const {
    const TInterfaceControl* designer = Designer();
    // A system-named object has its constraint name removed from the template before expansion, so
    // the server names it again.
    return ExpandDDLTemplate(
        SystemNamed() ? WithoutConstraintName(Script) : Script, designer ? designer->Schema() : nullptr,
        [this](const QString& tag) { return ScriptValue(tag); }, Optional);
}

QString ObjectToXML(const TInterfaceObject& AObject) {
    TXMLDocument doc(kRootName);
    AObject.WriteXML(*doc.Root());
    return doc.GetXML();
}

void XMLToObject(TInterfaceObject& AObject, const QString& XML) {
    TXMLDocument doc(kRootName);
    doc.SetXML(XML);
    // A text whose root has no child leaves the object unchanged.
    if (doc.Root()->Count() > 0) AObject.ReadXML(*doc.Root()->Child(0));
}

// ---------------------------------------------------------------------------------------------------
// TInterfaceCollection

TInterfaceCollection::TInterfaceCollection(TInterfaceControl* ADesigner) : FDesigner(ADesigner) {
    if (!ADesigner) throw EntivaError(QStringLiteral("Designer context not assigned"));
}

// Not the virtual Clear: a descendant's part is already gone here.
TInterfaceCollection::~TInterfaceCollection() {
    // Qualified to call this class's Clear directly; virtual dispatch in a destructor would not
    // reach the descendant anyway.
    TInterfaceCollection::Clear();
}

int TInterfaceCollection::IndexOf(const TInterfaceObject* AObject) const {
    const auto it =
        std::find_if(FItems.begin(), FItems.end(), [AObject](const auto& p) { return p.get() == AObject; });
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

bool TInterfaceCollection::Accepts(const TInterfaceObject&) const {
    return true;
}

void TInterfaceCollection::Insert(std::unique_ptr<TInterfaceObject> AObject, bool NewSession) {
    // Both checks run before any change, so a rejected object leaves the collection and the object
    // as they were.
    if (!AObject || AObject->FOwner)
        throw std::invalid_argument("TInterfaceCollection: no object, or one that already has an owner");
    if (!Accepts(*AObject)) throw std::invalid_argument("TInterfaceCollection: object of another kind");
    AObject->FOwner = this;
    // An object moved in from another document brings its identifier along.
    FDesigner->NoteIDInUse(AObject->GetID());
    // With NewSession the identifier is -1 during a snapshot restore, for ReadXML to fill in, else
    // the designer's next counter value; Adopt passes false and the object keeps its own.
    if (NewSession)
        AObject->FSessionID = FDesigner->DesignerState().testFlag(TDesignerState::dsRestoreXML)
                                  ? -1
                                  : FDesigner->NextSessionID();
    FItems.push_back(std::move(AObject));
}

TInterfaceObject* TInterfaceCollection::Adopt(std::unique_ptr<TInterfaceObject> AObject) {
    TInterfaceObject* object = AObject.get();
    Insert(std::move(AObject), false);
    return object;
}

std::unique_ptr<TInterfaceObject> TInterfaceCollection::Extract(TInterfaceObject* AObject) {
    const int index = IndexOf(AObject);
    // An object not in this collection gives null; a found one loses its owner so that Insert will
    // accept it elsewhere.
    if (index < 0) return nullptr;
    std::unique_ptr<TInterfaceObject> object = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    object->FOwner = nullptr;
    return object;
}

void TInterfaceCollection::MoveToIndex(TInterfaceObject* AObject, int Index) {
    const int from = IndexOf(AObject);
    // An unknown object, an index outside the list or no movement does nothing.
    if (from < 0 || Index < 0 || Index >= Count() || from == Index) return;
    const auto at = [this](int I) { return FItems.begin() + I; };
    // Moving back, e.g. from 4 to 1, rotates positions 1..4 so the object lands at 1 and the
    // former items 1..3 shift to 2..4; moving forward, e.g. 1 to 3, rotates 1..3 so items 2..3
    // shift down.
    if (from > Index)
        std::rotate(at(Index), at(from), at(from + 1));
    else
        std::rotate(at(from), at(from + 1), at(Index + 1));
}

// The object leaves the list before it is destroyed, but keeps its owner meanwhile, so that its
// destructor can still reach the designer.
bool TInterfaceCollection::Delete(TInterfaceObject* AObject) {
    const int index = IndexOf(AObject);
    if (index < 0) return false;
    std::unique_ptr<TInterfaceObject> object = std::move(FItems[size_t(index)]);
    FItems.erase(FItems.begin() + index);
    object.reset();
    return true;
}

// First to last; the list is empty while the objects are destroyed.
void TInterfaceCollection::Clear() {
    // Moving the items out first leaves FItems empty, so a destructor that looks the collection up
    // finds nothing; the clear makes the moved-from vector empty for certain.
    std::vector<std::unique_ptr<TInterfaceObject>> items = std::move(FItems);
    FItems.clear();
    for (auto& object : items)
        object.reset();
}

TInterfaceObject* TInterfaceCollection::LocateName(const QString& Name) const {
    for (const auto& object : FItems)
        if (SameText(object->GetName(), Name)) return object.get();
    return nullptr;
}

TInterfaceObject* TInterfaceCollection::LocateSessionID(std::int64_t ID) const {
    for (const auto& object : FItems)
        if (object->FSessionID == ID) return object.get();
    return nullptr;
}

bool TInterfaceCollection::CheckName(const TInterfaceObject& AObject, const QString& Name) const {
    return std::none_of(FItems.begin(), FItems.end(), [&](const auto& object) {
        // Only objects of exactly the same dynamic class conflict, and AObject itself is skipped,
        // so renaming an object to its own name passes.
        return object.get() != &AObject && typeid(*object) == typeid(AObject) &&
               SameText(object->GetName(), Name);
    });
}

QString TInterfaceCollection::GenerateName(const QString& Prefix, int Index) const {
    for (;; ++Index) {
        // With Prefix "IDX" and Index 0 the tries are "IDX", "IDX1", "IDX2"…; with Index 2 they
        // start at "IDX2". Exists ignores case.
        const QString name = Index == 0 ? Prefix : Prefix + QString::number(Index);
        if (!Exists(name)) return name;
    }
}

void TInterfaceCollection::SortItems() {
    // Stable, so objects whose names compare equal keep their previous order.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        return CompareText(a->GetName(), b->GetName()) < 0;
    });
}

std::vector<std::pair<QString, TInterfaceObject*>> TInterfaceCollection::GetObjectList() const {
    std::vector<std::pair<QString, TInterfaceObject*>> list;
    list.reserve(FItems.size());
    for (const auto& object : FItems)
        list.emplace_back(object->GetName(), object.get());
    return list;
}

void TInterfaceCollection::Search(TSearchObject& SearchObject) {
    for (const auto& object : FItems)
        object->Search(SearchObject);
}

void TInterfaceCollection::Validate(TValidate& Writer) {
    for (const auto& object : FItems)
        object->Validate(Writer);
}

void TInterfaceCollection::Translate(const TSchema& Source, const TSchema& Dest, TValidate& Writer) {
    for (const auto& object : FItems)
        object->Translate(Source, Dest, Writer);
}

void TInterfaceCollection::VisitUniqueNames(const TNameVisitor& Visit) const {
    for (const auto& object : FItems)
        object->VisitUniqueNames(Visit);
}

// ---------------------------------------------------------------------------------------------------
// TObjectIterator

TInterfaceObject* TObjectIterator::First() {
    FCurrent = 0;
    // Resets the cursor, so a walk can restart at any time.
    return Next();
}

TInterfaceObject* TObjectIterator::Next() {
    // Past the end Next answers null but still advances the cursor.
    TInterfaceObject* object = FCurrent < Count() ? FItems[size_t(FCurrent)] : nullptr;
    ++FCurrent;
    return object;
}

int TObjectIterator::IndexOfName(const QString& AName) const {
    // The first match ignoring case wins when names repeat.
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems[size_t(i)]->GetName(), AName)) return i;
    return -1;
}

TInterfaceObject* TObjectIterator::GetObject(const QString& AName) const {
    const int index = IndexOfName(AName);
    return index < 0 ? nullptr : FItems[size_t(index)];
}
