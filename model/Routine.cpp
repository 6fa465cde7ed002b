#include "Routine.h"

#include "DDL.h"
#include "dbms/Templates.h"
#include "foundation/XMLFields.h"

namespace {
const QString kRoutine = QStringLiteral("ROUTINE");
const QString kRoutines = QStringLiteral("ROUTINES");
const QString kRoutineScope = QStringLiteral("ROUTINESCOPE");

// The plain elements before and after the scope, in file order.
const TXMLField<TRoutine> kHead[] = {
    {"DESC", &TRoutine::FDescription, QString()},
    {"CODE", &TRoutine::FCreateScript, QString()},
    {"ROUTINETYPE", &TRoutine::FRoutineType, QStringLiteral("PROCEDURE")},
};
const TXMLField<TRoutine> kTail[] = {
    {"COMMENTS", &TRoutine::FComments, QString()},
    {"EXPORT", &TRoutine::FExportScript, true},
};

// The parenthesised parameter list that follows the routine's name in its create script, as written
// ("(a integer, b text)", "()"); empty when the script has none there. Systems that overload
// routines need it to name one in DROP and COMMENT statements.
QString ParameterList(const QString& Code, const QStringList& Names) {
    for (const QString& name : Names) {
        if (name.isEmpty()) continue;
        for (qsizetype at = Code.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
             at = Code.indexOf(name, at + 1, Qt::CaseInsensitive)) {
            qsizetype i = at + name.size();
            if (i < Code.size() && (Code[i] == u'"' || Code[i] == u']' || Code[i] == u'`')) ++i;
            while (i < Code.size() && Code[i].isSpace())
                ++i;
            if (i >= Code.size() || Code[i] != u'(') continue;
            int depth = 0;
            for (qsizetype j = i; j < Code.size(); ++j) {
                if (Code[j] == u'(') ++depth;
                if (Code[j] == u')' && --depth == 0) return Code.mid(i, j - i + 1).simplified();
            }
            return QString();
        }
    }
    return QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TRoutine

QString TRoutine::ScriptValue(const QString& Tag) const {
    if (Tag == u"ROUTINE_NAME") return ScriptName();
    if (Tag == u"ROUTINE_TYPE") return FRoutineType;
    if (Tag == u"ROUTINE_CODE") {
        QString code = TrimTrailing(FCreateScript);
        code = ReplaceText(code, QStringLiteral("%ROUTINE_NAME%"), ScriptName());
        code = ReplaceText(code, QStringLiteral("%ROUTINE_NP%"), ScriptObjectName());
        return ReplaceText(code, QStringLiteral("%ROUTINE_SP%"), ScriptSchemaName());
    }
    if (Tag == u"ROUTINE_ARGS")
        return ParameterList(FCreateScript, {QStringLiteral("%ROUTINE_NAME%"), QStringLiteral("%ROUTINE_NP%"),
                                             ScriptObjectName(), Object_Name()});
    if (Tag == u"COMMENTS") return TrimTrailing(FComments);
    return TDataObject::ScriptValue(Tag);
}

TRoutine::TRoutine() {
    ResetFields<TRoutine>(*this, kHead);
    ResetFields<TRoutine>(*this, kTail);
}

void TRoutine::ReadXML(const TXMLNode& Node) {
    TDataObject::ReadXML(Node);
    ReadFields<TRoutine>(*this, Node, kHead);
    // A number other than the two scopes (a damaged or newer file) reads as the default scope.
    FScope = Node.ReadInteger(kRoutineScope, 0) == 1 ? TRoutineScope::rsGlobal : TRoutineScope::rsDefault;
    ReadFields<TRoutine>(*this, Node, kTail);
}

void TRoutine::WriteXML(TXMLNode& Node) const {
    TXMLNode* element = Node.AddChild(kRoutine);
    TDataObject::WriteXML(*element);
    WriteFields<TRoutine>(*this, *element, kHead);
    element->WriteInteger(kRoutineScope, int(FScope));
    WriteFields<TRoutine>(*this, *element, kTail);
}

int TRoutine::GetPosition() const {
    return Owner() ? Owner()->IndexOf(this) : -1;
}

void TRoutine::SetPosition(int Value) {
    auto* routines = dynamic_cast<TRoutines*>(Owner());
    if (!routines || Value < 0 || Value >= routines->Count()) return;
    routines->Move(GetPosition(), Value);
}

// ---------------------------------------------------------------------------------------------------
// TRoutines

TRoutines::TRoutines(TInterfaceControl* ADesigner)
    : TDataCollection(ADesigner, kRoutines, kRoutine, &NewDataObject<TRoutine>) {}

bool TRoutines::Accepts(const TInterfaceObject& AObject) const {
    return dynamic_cast<const TRoutine*>(&AObject) != nullptr;
}

// The collection appends only, so the routines from the lower of the two indexes on are taken out
// and put back in their new order.
void TRoutines::Move(int From, int To) {
    if (From == To || From < 0 || To < 0 || From >= Count() || To >= Count()) return;
    const int first = std::min(From, To);
    std::vector<std::unique_ptr<TInterfaceObject>> tail;
    while (Count() > first)
        tail.push_back(Extract(TInterfaceCollection::Item(first)));
    std::unique_ptr<TInterfaceObject> moved = std::move(tail[size_t(From - first)]);
    tail.erase(tail.begin() + (From - first));
    tail.insert(tail.begin() + (To - first), std::move(moved));
    for (auto& object : tail)
        Adopt(std::move(object));
}

void TRoutine::GenerateDDL(TDDL& Target) const {
    GenerateObjectDDL(*this, Target, QStringLiteral("ROUTINE"), !FComments.trimmed().isEmpty());
}
