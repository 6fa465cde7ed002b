/*
 * Reads, edits and writes data type definitions, one ';'-separated line per type in the DATATYPES
 * section of a TNTMIni, each with a template, options, an '&'-separated list of input fields and
 * auto-increment and foreign-key settings. ExpandMacros turns a type's script into text by
 * replacing %NAME% macros through a callback and dropping each {…} group in which a macro comes
 * out empty. TInputFieldValues holds the name/value pairs that feed those macros, and CopyFrom and
 * Validate reconcile them with a type's TInputFields. Definitions, fields and values all match
 * names without regard to case.
 */
#include "DataTypeDefs.h"

#include "foundation/Errors.h"
#include "foundation/NTMIni.h"
#include "foundation/StrUtils.h"
#include "foundation/XML.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

// The one section that ReadConfig reads and WriteConfig erases and rewrites.
const QString kDataTypesSection = QStringLiteral("DATATYPES");

// Trims blanks and control characters from both ends.
QString TrimControl(const QString& s) {
    // Every code unit at or below 0x20 counts as blank; when nothing is trimmed, s itself is
    // returned rather than a substring.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// The reverse of the letter test in SetTemplate, used by AsTemplate to write a field back out.
QChar TypeLetter(TInputType t) {
    switch (t) {
    case TInputType::ipText:
        return u'T';
    case TInputType::ipInteger:
        return u'I';
    case TInputType::ipFloat:
        return u'F';
    case TInputType::ipBoolean:
        return u'B';
    default:
        return u'?';
    }
}

} // namespace

QString InputTypeName(TInputType type) {
    switch (type) {
    case TInputType::ipText:
        return QStringLiteral("ipText");
    case TInputType::ipInteger:
        return QStringLiteral("ipInteger");
    case TInputType::ipFloat:
        return QStringLiteral("ipFloat");
    case TInputType::ipBoolean:
        return QStringLiteral("ipBoolean");
    default:
        return QStringLiteral("ipUnknown");
    }
}

// Cuts the head up to the first Sep off S and returns it, the separator dropped: "a:b:c" returns
// "a" and leaves "b:c". Without a separator the whole of S is returned and S is cleared, so "a:"
// and "a" both yield "a" and leave S empty.
QString GetParam(QString& S, QChar Sep) {
    const qsizetype at = S.indexOf(Sep);
    if (at < 0) {
        QString all = S;
        S.clear();
        return all;
    }
    QString head = S.left(at);
    S.remove(0, at + 1);
    return head;
}

// ---------------------------------------------------------------------------------------------------
// Template expansion

namespace {

// Macros whose values are being computed on this thread, innermost first. A value may expand a template
// again (a column's %DATA_TYPE% holds its type's script, which may hold %AUTO_INCREMENT%) through the
// model's callback, which re-enters ExpandMacros; the chain lives across that re-entry, so that a
// template that leads back to itself fails instead of recursing until the stack is gone.
struct TActiveMacro {
    const QString& Name;
    const TActiveMacro* Outer;
};
// Per thread, so expansions running on different threads keep separate chains and depth counts.
thread_local const TActiveMacro* tActiveMacros = nullptr;
thread_local int tActiveDepth = 0;

// Far above the nesting of any real template (a table's columns, their types, a type's identity code).
constexpr int kMaxMacroNesting = 32;

// The message for a chain that reached kMaxMacroNesting: the outermost macro that comes again, and the
// macros between it and its next occurrence, which make the cycle.
QString MacroCycle(const TActiveMacro& innermost) {
    // The chain also holds the frame being refused, so it has 33 names. For A, B, C, A the first
    // repeat is i=0, j=3, which gives "The macro %A% refers to itself through %B%, %C%"; A, A
    // gives the shorter message. With no repeated name the depth message is used.
    QStringList chain; // outermost first
    for (const TActiveMacro* m = &innermost; m; m = m->Outer)
        chain.prepend(m->Name);
    for (qsizetype i = 0; i < chain.size(); ++i) {
        for (qsizetype j = i + 1; j < chain.size(); ++j) {
            if (!SameText(chain[i], chain[j])) continue;
            if (j == i + 1) return QStringLiteral("The macro %%1% refers to itself").arg(chain[i]);
            QStringList between;
            for (qsizetype k = i + 1; k < j; ++k)
                between << u'%' + chain[k] + u'%';
            return QStringLiteral("The macro %%1% refers to itself through %2")
                .arg(chain[i], between.join(QStringLiteral(", ")));
        }
    }
    return QStringLiteral("The macro %%1% is nested more than %2 levels deep")
        .arg(innermost.Name)
        .arg(kMaxMacroNesting);
}

class TMacroGuard {
public:
    explicit TMacroGuard(const QString& name) : FFrame{name, tActiveMacros} {
        // The check runs before the frame is linked in, so a throw here leaves the chain and the
        // depth unchanged.
        if (tActiveDepth >= kMaxMacroNesting) throw EntivaError(MacroCycle(FFrame));
        tActiveMacros = &FFrame;
        ++tActiveDepth;
    }
    // Runs during unwinding as well, so an exception thrown by the value callback still leaves the
    // chain as it found it.
    ~TMacroGuard() {
        tActiveMacros = FFrame.Outer;
        --tActiveDepth;
    }
    TMacroGuard(const TMacroGuard&) = delete;
    TMacroGuard& operator=(const TMacroGuard&) = delete;

private:
    TActiveMacro FFrame;
};

// An optional group being expanded, or the whole script.
struct TGroup {
    // This is out.size() at the opening brace, so truncating out to Start removes everything the
    // group wrote.
    qsizetype Start; // where its text begins in the output
    qsizetype End;   // its closing brace, or the script's end
    bool Optional;
    bool InMacro;
    QString Name; // the macro name read so far
};

// The closing brace of each opening brace, in the order of the opening braces; -1 for one not closed.
// Braces pair as they nest, wherever they stand (a brace inside a macro name counts too).
QVarLengthArray<qsizetype, 16> ClosingBraces(const QString& script) {
    // closing is indexed by the brace's ordinal and open is a stack of ordinals still unclosed.
    // For "{a{b}c}", the '}' at 4 closes ordinal 1 and the '}' at 6 closes ordinal 0, giving [6,
    // 4]. A '}' with nothing open is ignored and is later copied as text.
    QVarLengthArray<qsizetype, 16> closing;
    QVarLengthArray<qsizetype, 16> open;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'{') {
            open.append(closing.size());
            closing.append(-1);
        } else if (script[i] == u'}' && !open.isEmpty()) {
            closing[open.back()] = i;
            open.removeLast();
        }
    }
    return closing;
}

} // namespace

// One pass over the script, the open groups on a stack of their own, all output in one string: a group
// that loses a macro is cut from the output where it began. Time and memory stay linear in the script
// however deep the groups nest.
QString ExpandMacros(const QString& Script, const std::function<QString(const QString&)>& Value,
                     bool Optional) {
    const qsizetype n = Script.size();
    const auto closing = Script.contains(u'{') ? ClosingBraces(Script) : QVarLengthArray<qsizetype, 16>();
    qsizetype nextBrace = 0; // the ordinal of the next opening brace the scan meets
    QString out;
    QVarLengthArray<TGroup, 8> groups;
    // The root group spans the whole script and takes the caller's Optional, so with Optional true
    // an empty macro outside any braces empties the whole result.
    groups.append(TGroup{0, n, Optional, false, {}});
    for (qsizetype i = 0;;) {
        TGroup& group = groups.back();
        // For an inner group, i now stands on its '}': popping the group and stepping past the
        // brace ends it. Only the root ends the loop.
        if (i == group.End) {
            if (groups.size() == 1) break;
            groups.removeLast();
            ++i;
            continue;
        }
        const QChar c = Script[i];
        if (c == u'{') {
            // Opening braces are met in the same order ClosingBraces numbered them, as long as the
            // skip below steps past the braces of a dropped group.
            const qsizetype end = closing[nextBrace++];
            // An unclosed brace fails only when the scan reaches it, so one inside a dropped group
            // is never reported.
            if (end < 0) throw EntivaError(QStringLiteral("Closing bracket \"}\" expected"));
            groups.append(TGroup{out.size(), end, true, false, {}});
        } else if (c == u'%') {
            // Percent signs alternate between opening and closing a name, so "%%" looks up an
            // empty name.
            if (group.InMacro) {
                QString value;
                {
                    // The guard covers only the callback, so the chain holds just the macros whose
                    // values are being computed.
                    const TMacroGuard active(group.Name);
                    value = Value(group.Name);
                }
                group.Name.clear();
                group.InMacro = false;
                // For "NUMERIC{(%P%)}" with P empty, the group began at out size 7, out is cut
                // back to "NUMERIC", and the scan resumes on the group's '}', which pops it. In a
                // group that is not optional, an empty value simply adds nothing.
                if (group.Optional && value.isEmpty()) {
                    if (groups.size() == 1) return QString();
                    // The group yields nothing; the scan goes on at its closing brace, past the braces
                    // inside it (which all close before it does).
                    out.truncate(group.Start);
                    i = group.End;
                    // Braces inside the dropped group close before its End, so their ordinals are
                    // passed over and nextBrace points at the next brace after the group.
                    while (nextBrace < closing.size() && closing[nextBrace] >= 0 && closing[nextBrace] < i)
                        ++nextBrace;
                    continue;
                }
                out += value;
            } else {
                group.InMacro = true;
            }
        } else {
            // A run of text, or of a macro's name, up to the next brace, percent sign or end of group.
            qsizetype j = i + 1;
            // The run stops at the group's End, so an inner group's closing brace is never copied
            // as text.
            while (j < group.End && Script[j] != u'{' && Script[j] != u'%')
                ++j;
            const QStringView run = QStringView(Script).mid(i, j - i);
            if (group.InMacro)
                group.Name += run;
            else
                out += run;
            i = j;
            continue;
        }
        ++i;
    }
    return out;
}

// Names are looked up case-insensitively by GetValue; a missing name gives an empty value, which
// empties an optional group.
QString ParseScript(const QString& Script, const TInputFieldValues& Values, bool Optional) {
    return ExpandMacros(
        Script, [&Values](const QString& name) { return Values.GetValue(name); }, Optional);
}

// ---------------------------------------------------------------------------------------------------
// TInputField

TInputField::TInputField(const QString& text) {
    SetTemplate(text);
}

// The layout is name ':' letter, required flag, read-only flag, default, then optionally ':' and
// '|'-separated pick list items. "NN:B01x:0=A|1=B" gives name NN, Boolean, not required,
// read-only, default "x" and the pick list "0=A", "1=B". FTemplate keeps the text as given even
// when a check below throws.
void TInputField::SetTemplate(const QString& text) {
    FTemplate = text;
    if (text.trimmed().isEmpty()) throw EntivaError(QStringLiteral("empty field definition."));
    QString rest = text;
    FName = GetParam(rest, u':');
    if (FName.isEmpty()) throw EntivaError(QStringLiteral("no name specified."));
    // toUpper lets a lower-case type letter through.
    const QChar letter = rest.isEmpty() ? QChar() : rest[0].toUpper();
    if (letter == u'T')
        FInputType = TInputType::ipText;
    else if (letter == u'I')
        FInputType = TInputType::ipInteger;
    else if (letter == u'F')
        FInputType = TInputType::ipFloat;
    else if (letter == u'B')
        FInputType = TInputType::ipBoolean;
    else
        throw EntivaError(QStringLiteral("unknown data type."));
    rest.remove(0, 1);
    if (rest.isEmpty() || (rest[0] != u'0' && rest[0] != u'1'))
        throw EntivaError(QStringLiteral("invalid required flag."));
    FRequired = rest[0] == u'1';
    rest.remove(0, 1);
    if (rest.isEmpty() || (rest[0] != u'0' && rest[0] != u'1'))
        throw EntivaError(QStringLiteral("invalid readonly flag."));
    FReadOnly = rest[0] == u'1';
    rest.remove(0, 1);
    FDefaultValue = GetParam(rest, u':');
    FPickList.clear();
    while (!rest.isEmpty())
        FPickList << GetParam(rest, u'|');
    // A Boolean's two pick list items are the "0=" and "1=" entries that BooleanText reads.
    if (FInputType == TInputType::ipBoolean && FPickList.size() != 2)
        throw EntivaError(QStringLiteral("invalid number(need 2) of boolean picklist values."));
}

// Rebuilt from the parsed parts, not from FTemplate; ':' and the pick list are written only when
// the list has items.
QString TInputField::AsTemplate() const {
    QString s = FName + u':' + TypeLetter(FInputType) + (FRequired ? u'1' : u'0') +
                (FReadOnly ? u'1' : u'0') + FDefaultValue;
    if (!FPickList.isEmpty()) s += u':' + FPickList.join(u'|');
    return s;
}

// Returns the text after the "0=" or "1=" prefix of the first matching item, and an empty string
// if none has it.
QString TInputField::BooleanText(bool value) const {
    const QString prefix = value ? QStringLiteral("1=") : QStringLiteral("0=");
    for (const QString& item : FPickList)
        if (item.startsWith(prefix)) return item.mid(2);
    return QString();
}

bool TInputField::InPickList(const QString& value) const {
    return std::any_of(FPickList.begin(), FPickList.end(),
                       [&](const QString& p) { return SameText(p, value); });
}

// A Boolean accepts only its false or true text, compared case-insensitively. Other types are
// limited only when both required and read-only, and then only to the pick list: with "A|B", "a"
// passes and "C" fails.
bool TInputField::AcceptsStoredValue(const QString& value) const {
    if (FInputType == TInputType::ipBoolean)
        return SameText(value, BooleanText(false)) || SameText(value, BooleanText(true));
    return !(FRequired && FReadOnly) || InPickList(value);
}

// ---------------------------------------------------------------------------------------------------
// TInputFields

void TInputFields::Sort() {
    // Stable and case-insensitive, so fields of equal names keep their insertion order and
    // IndexOfField finds the earlier one.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto& a, const auto& b) { return CompareText(a->FName, b->FName) < 0; });
}

// The old fields are cleared first, and empty text leaves none. Each '&'-separated part is
// trimmed, so "a&&b" reaches TInputField with an empty middle part and throws "empty field
// definition.".
void TInputFields::Decode(const QString& text) {
    FItems.clear();
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString part = GetParam(rest, u'&').trimmed();
        FItems.push_back(std::make_unique<TInputField>(part));
    }
    Sort();
}

QString TInputFields::Encode() const {
    QStringList parts;
    for (const auto& f : FItems)
        parts << f->AsTemplate();
    return parts.join(u'&');
}

int TInputFields::IndexOfField(const QString& name) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (SameText(FItems[i]->FName, name)) return int(i);
    return -1;
}

TInputField* TInputFields::FindField(const QString& name) const {
    const int i = IndexOfField(name);
    return i < 0 ? nullptr : FItems[size_t(i)].get();
}

// The pointer is taken before Sort and stays valid, since sorting moves the unique_ptrs and not
// the fields they own.
TInputField* TInputFields::InsertField(const QString& text) {
    FItems.push_back(std::make_unique<TInputField>(text));
    TInputField* field = FItems.back().get();
    Sort();
    return field;
}

void TInputFields::RemoveField(TInputField* field) {
    std::erase_if(FItems, [field](const auto& f) { return f.get() == field; });
}

void TInputFields::GetDefaultValues(TInputFieldValues& values) const {
    values.Clear();
    for (const auto& f : FItems)
        values.Add(f->FName, f->FDefaultValue);
}

// ---------------------------------------------------------------------------------------------------
// TDataTypeDef

TDataTypeDef::TDataTypeDef(const QString& line) {
    SetTypeDef(line);
}

// Part 0 is the name, 1 the template, 2 the options, 4 the input fields, 5 the foreign key type
// and 6 the auto-increment type; part 3 is not read, and AsTemplate writes it empty. Missing
// trailing parts read as empty.
void TDataTypeDef::SetTypeDef(const QString& line) {
    FInputFields.Clear();
    const QStringList parts = SplitDelimited(line.trimmed(), u';');
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i] : QString(); };
    if (part(0).isEmpty()) throw EntivaError(QStringLiteral("Datatype name missing."));
    if (part(1).isEmpty()) throw EntivaError(QStringLiteral("Datatype template missing."));
    FName = part(0);
    FTemplate = part(1);
    FOptions = part(2);
    FInputFields.Decode(part(4));
    FForeignKeyType = part(5);
    FAutoIncrementType = part(6);
}

QString TDataTypeDef::AsTemplate() const {
    return JoinDelimited(
        {FName, FTemplate, FOptions, QString(), FInputFields.Encode(), FForeignKeyType, FAutoIncrementType},
        u';');
}

// Both expansions are non-optional at the root, so an empty macro outside braces just leaves
// nothing in its place; a value outside the three cases falls through to the name.
QString TDataTypeDef::Format(const TInputFieldValues& values, TFormatType formatType) const {
    switch (formatType) {
    case TFormatType::ftName:
        return FName;
    case TFormatType::ftTemplate:
        return ParseScript(FTemplate, values, false);
    case TFormatType::ftScript:
        return ParseScript(AsScript(), values, false);
    }
    return FName;
}

// Options beginning with '#' replace the template: "#VARCHAR(%SIZE%)" yields "VARCHAR(%SIZE%)".
// Any other options are appended, as "NUMERIC" followed by "{(%P%)}".
QString TDataTypeDef::AsScript() const {
    if (FOptions.startsWith(u'#')) return FOptions.mid(1);
    return FTemplate + FOptions;
}

bool TDataTypeDef::IsSerial() const {
    // The markers are compared exactly, so a marker in a different case counts as neither SERIAL
    // nor IDENTITY.
    return FAutoIncrementType == u"#SERIAL#";
}

bool TDataTypeDef::IsIdentity() const {
    return FAutoIncrementType == u"#IDENTITY#";
}

bool TDataTypeDef::IsAutoIncrement() const {
    return IsSerial() || IsIdentity() || FAutoIncrementType == u"#TRIGGER#";
}

// Any setting other than the three markers names the type to use instead: "BIGINT" returns
// "BIGINT", while an empty setting or "#SERIAL#" returns defaultType.
QString TDataTypeDef::GetAutoIncDataType(const QString& defaultType) const {
    if (!FAutoIncrementType.isEmpty() && !IsAutoIncrement()) return FAutoIncrementType;
    return defaultType;
}

bool TDataTypeDef::AllowNotNullConstraint() const {
    // A type allows NOT NULL only when it has a DEFAULT input field, matched without regard to
    // case.
    return FInputFields.IndexOfField(QStringLiteral("DEFAULT")) >= 0;
}

// ---------------------------------------------------------------------------------------------------
// TDataTypeDefs

int TDataTypeDefs::IndexOfDef(const QString& name) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (SameText(FItems[i]->FName, name)) return int(i);
    return -1;
}

TDataTypeDef* TDataTypeDefs::LocateDef(const QString& name) const {
    const int i = IndexOfDef(name);
    return i < 0 ? nullptr : FItems[size_t(i)].get();
}

std::vector<TDataTypeDef*> TDataTypeDefs::ListTypes() const {
    std::vector<TDataTypeDef*> list;
    for (const auto& d : FItems)
        list.push_back(d.get());
    return list;
}

std::vector<TDataTypeDef*> TDataTypeDefs::ListAutoIncTypes() const {
    std::vector<TDataTypeDef*> list;
    for (const auto& d : FItems)
        if (d->IsAutoIncrement()) list.push_back(d.get());
    return list;
}

TDataTypeDef* TDataTypeDefs::CreateDataTypeDef(const TDataTypeDef* copyFrom) {
    // A copy goes through an AsTemplate round trip and so keeps the source's name; the stable sort
    // keeps the source first, so LocateDef by that name still finds the source.
    FItems.push_back(std::make_unique<TDataTypeDef>(copyFrom ? copyFrom->AsTemplate()
                                                             : QStringLiteral("NEW_DATATYPE;NEW_DATATYPE")));
    TDataTypeDef* def = FItems.back().get();
    DefaultSortItems();
    return def;
}

void TDataTypeDefs::DestroyDataTypeDef(TDataTypeDef*& def) {
    // The caller's pointer is set to null before the object it points to is destroyed.
    TDataTypeDef* target = def;
    def = nullptr;
    std::erase_if(FItems, [target](const auto& d) { return d.get() == target; });
}

void TDataTypeDefs::DefaultSortItems() {
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto& a, const auto& b) { return CompareText(a->FName, b->FName) < 0; });
}

void TDataTypeDefs::ReadConfig(const TNTMIni& ini) {
    // The new list is built apart and moved in only at the end, so a line that throws leaves
    // FItems as it was. A missing section gives an empty list.
    std::vector<std::unique_ptr<TDataTypeDef>> items;
    if (const TNTMIni::Section* section = ini.FindSection(kDataTypesSection))
        for (const TNTMIni::Entry& e : section->Entries)
            items.push_back(std::make_unique<TDataTypeDef>(e.Value));
    FItems = std::move(items);
    DefaultSortItems();
}

void TDataTypeDefs::WriteConfig(TNTMIni& ini) const {
    // Entries are rewritten in sorted order under the keys N0, N1 and so on; ReadConfig uses only
    // the values, so the key names do not matter on reading.
    ini.EraseSection(kDataTypesSection);
    for (size_t i = 0; i < FItems.size(); ++i)
        ini.WriteString(kDataTypesSection, QStringLiteral("N") + QString::number(i), FItems[i]->AsTemplate());
}

// ---------------------------------------------------------------------------------------------------
// TInputFieldValues

int TInputFieldValues::IndexOfName(const QString& name) const {
    for (size_t i = 0; i < FLines.size(); ++i)
        if (SameText(FLines[i].first, name)) return int(i);
    return -1;
}

QString TInputFieldValues::GetValue(const QString& tag) const {
    const int i = IndexOfName(tag);
    // The stored value is returned trimmed of blanks and control characters; the stored text
    // itself is not changed.
    return i < 0 ? QString() : TrimControl(FLines[size_t(i)].second);
}

void TInputFieldValues::Write(const QString& tag, const QString& value) {
    const int i = IndexOfName(tag);
    // An empty value removes the entry, so an empty value and an absent name read back alike.
    if (value.isEmpty()) {
        if (i >= 0) Delete(i);
    } else if (i >= 0) {
        FLines[size_t(i)].second = value;
    } else {
        Add(tag, value);
    }
}

QStringList TInputFieldValues::Lines() const {
    QStringList lines;
    for (const auto& [name, value] : FLines)
        lines << name + u'=' + value;
    return lines;
}

// The result has exactly one entry per field, in field order, and stored names that match no field
// are dropped. A required field whose stored value is " " takes its default.
void TInputFieldValues::CopyFrom(const TInputFields& fields) {
    std::vector<std::pair<QString, QString>> result;
    for (int i = 0; i < fields.Count(); ++i) {
        const TInputField& f = *fields.Field(i);
        QString value = f.FDefaultValue;
        const int at = IndexOfName(f.FName);
        if (at >= 0) {
            value = FLines[size_t(at)].second;
            // A Boolean's stored value is its text, not the "0=" / "1=" entry, so it is checked as such.
            if (f.FRequired && f.FReadOnly && !f.AcceptsStoredValue(value)) value = f.FDefaultValue;
            // A value the field cannot do without (DECIMAL's precision, of a NUMERIC that had none) takes
            // the field's default rather than writing "DECIMAL()".
            if (f.FRequired && value.trimmed().isEmpty()) value = f.FDefaultValue;
        }
        result.emplace_back(f.FName, value);
    }
    FLines = std::move(result);
}

void TInputFieldValues::Validate(const TInputFields& fields) {
    // Walks backwards so that Delete(i) shifts only entries already visited. Unlike CopyFrom, it
    // adds nothing for fields that have no entry.
    for (int i = Count() - 1; i >= 0; --i) {
        const TInputField* f = fields.FindField(FLines[size_t(i)].first);
        QString& value = FLines[size_t(i)].second;
        if (!f)
            Delete(i);
        else if (!f->AcceptsStoredValue(value))
            value = f->FDefaultValue;
    }
}

void TInputFieldValues::ReadXML(const TXMLNode& node) {
    // Replaces every pair with the node's children, in document order.
    FLines.clear();
    for (const auto& child : node)
        FLines.emplace_back(child->Name(), child->Value());
}

void TInputFieldValues::WriteXML(TXMLNode& node) const {
    // Writes each pair into node without clearing what node already holds.
    for (const auto& [name, value] : FLines)
        node.WriteString(name, value);
}
