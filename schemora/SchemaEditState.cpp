/*
 * Loads a schema INI file into editable fields and writes back only what changed, so untouched
 * lines and unknown keys survive. Load reads the file, keeps the TNTMIni and takes a baseline
 * snapshot through Current. Modified and Written both compare Current against that baseline. Save
 * first checks Problems, then writes Written to the file; only a save to the own file replaces the
 * kept INI and the baseline. Text values are converted between the file's CR LF form and the
 * editor's "\n" form on the way in and out.
 */
#include "SchemaEditState.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/StrUtils.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// INI section names read in Read and written in Written.
const QString kHeader = QStringLiteral("HEADER");
const QString kConfig = QStringLiteral("CONFIG");
const QString kIndexOptions = QStringLiteral("INDEX_OPTIONS");
const QString kScript = QStringLiteral("SCRIPT");
const QString kAdoTypes = QStringLiteral("ADOTYPES");
// Keys under CONFIG that Read and Written handle apart from the ConfigKeys loop or with a text
// conversion.
const QString kSequenceDef = QStringLiteral("sequence_def");
const QString kGeneratorDef = QStringLiteral("generator_def");
const QString kTriggerCode = QStringLiteral("auto_increment_trigger_code");
const QString kRoutineTypes = QStringLiteral("routine_types");

// What the design program reads for an absent key: its schema's own defaults, so that a file opened
// and saved unchanged means what it meant before.
const TSchema& LoaderDefaults() {
    // A default-constructed TSchema, built once, whose members supply the defaults for absent
    // keys.
    static const TSchema defaults;
    return defaults;
}

// Config keys stored as booleans, each mapped to the TSchema member that gives its default; every
// key here also appears in ConfigKeys.
const std::vector<std::pair<QString, bool TSchema::*>>& BooleanKeys() {
    static const std::vector<std::pair<QString, bool TSchema::*>> keys = {
        {"domains", &TSchema::FUseDomains},
        {"domaincheckconstraint", &TSchema::FDomainCheckConstraint},
        {"domaindefaultconstraint", &TSchema::FDomainDefaultConstraint},
        {"use_schemas", &TSchema::FUseSchemas},
        {"use_sequences", &TSchema::FUseSequences},
        {"use_generators", &TSchema::FUseGenerators},
        {"use_triggers", &TSchema::FUseTriggers},
        {"use_check_constraints", &TSchema::FUseCheckConstraints},
        {"use_views", &TSchema::FUseViews},
        {"use_routines", &TSchema::FUseRoutines},
        {"use_foreignkeys", &TSchema::FUseForeignKeys},
        {"index_keyorder", &TSchema::FIndexKeyOrder},
        {"index_keylength", &TSchema::FIndexKeyLength},
        {"constraint_keyorder", &TSchema::FConstraintKeyOrder},
    };
    return keys;
}

// Defaults for the non-boolean config keys: three taken from the schema defaults, "?" for term,
// and empty for all the others.
QString TextDefault(const QString& Key) {
    const TSchema& d = LoaderDefaults();
    if (Key == u"max_name_length") return QString::number(d.FMaxNameLength);
    if (Key == u"auto_increment_count") return QString::number(d.FAutoIncrementCount);
    if (Key == u"default_datatype") return d.FDefaultDataType;
    if (Key == u"term") return QStringLiteral("?");
    return QString();
}

// Multi-line values as a text box edits them ("\n") and as the file stores them (CR LF).
QString ToEditorText(const QString& Stored) {
    // The stored text goes through Text2CRLF, then every CR LF pair becomes "\n".
    return Text2CRLF(Stored).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
QString ToStoredText(const QString& Edited) {
    // CR LF pairs are collapsed first so that they do not become CR CR LF, e.g. "a\r\nb\nc" gives
    // "a\nb\nc", then "a\r\nb\r\nc".
    return QString(Edited)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\n', QLatin1String("\r\n"));
}

// Keeps only known kinds, in RoutineKinds order and spelling, dropping duplicates and unknown
// names, e.g. "package;function;FOO" gives "FUNCTION;PACKAGE".
QString CanonicalRoutineTypes(const QString& Stored) {
    const QStringList present = SplitDelimited(Stored, u';');
    QStringList kinds;
    for (const QString& kind : TSchemaEditState::RoutineKinds())
        if (present.contains(kind, Qt::CaseInsensitive)) kinds << kind;
    return kinds.join(u';');
}

// A decode and encode round trip, so that the text read compares equal to what the editor later
// encodes from the same fields.
QString NormalisedFieldList(const QString& Text) {
    TInputFields fields;
    fields.Decode(Text);
    return fields.Encode();
}

// One template line per data type, in list order; Current compares data types through these lines.
QStringList Templates(const TDataTypeDefs& Defs) {
    QStringList lines;
    for (int i = 0; i < Defs.Count(); ++i)
        lines << Defs.Def(i)->AsTemplate();
    return lines;
}

// Auto-increment values that are markers rather than data type names, so Problems does not look
// them up.
bool IsMarker(const QString& Text) {
    return Text == u"#SERIAL#" || Text == u"#IDENTITY#" || Text == u"#TRIGGER#";
}

} // namespace

// Indexed by the enum value, so the array order must match TSchemaTab.
QString TabCaption(TSchemaTab Tab) {
    static const QString captions[] = {QStringLiteral("Globals"),        QStringLiteral("Datatypes"),
                                       QStringLiteral("Auto-Increment"), QStringLiteral("Sequences"),
                                       QStringLiteral("Scripts"),        QStringLiteral("ADO Types")};
    return captions[int(Tab)];
}

const QStringList& TSchemaEditState::ConfigKeys() {
    // The order here is the order in which Read loads and Written writes the CONFIG keys.
    static const QStringList keys = {"identquotestart",
                                     "identquoteend",
                                     "commentbegin",
                                     "commentend",
                                     "term",
                                     "domains",
                                     "domaincheckconstraint",
                                     "domaindefaultconstraint",
                                     "use_schemas",
                                     "use_sequences",
                                     "use_generators",
                                     "use_triggers",
                                     "use_check_constraints",
                                     "use_views",
                                     "use_routines",
                                     "use_foreignkeys",
                                     "max_name_length",
                                     "default_datatype",
                                     "index_keyorder",
                                     "index_keylength",
                                     "constraint_keyorder",
                                     "index_types",
                                     "ref_int_onupdate",
                                     "ref_int_ondelete",
                                     "routine_types",
                                     "auto_increment_count",
                                     "auto_increment_identity_code",
                                     "auto_increment_trigger_code"};
    return keys;
}

// Linear search of BooleanKeys.
bool TSchemaEditState::IsBooleanKey(const QString& Key) {
    return std::any_of(BooleanKeys().begin(), BooleanKeys().end(),
                       [&](const auto& entry) { return entry.first == Key; });
}

const QStringList& TSchemaEditState::ScriptKeys() {
    // Scripts holds one text per key at the same index, so the order here fixes the meaning of
    // each Scripts entry.
    static const QStringList keys = {"CREATE_DOMAIN",
                                     "CREATE_SEQUENCE",
                                     "CREATE_GENERATOR",
                                     "TABLE_COLUMN",
                                     "TABLE_PRIMARYKEY",
                                     "TABLE_CHECKCONSTRAINT",
                                     "TABLE_UNIQUECONSTRAINT",
                                     "TABLE_FOREIGNKEYCONSTRAINT",
                                     "CREATE_TABLE",
                                     "CREATE_TABLECOLUMN",
                                     "CREATE_PRIMARYKEY",
                                     "CREATE_UNIQUECONSTRAINT",
                                     "CREATE_CHECKCONSTRAINT",
                                     "CREATE_INDEX",
                                     "CREATE_FOREIGNKEY",
                                     "CREATE_TRIGGER",
                                     "CREATE_VIEW",
                                     "CREATE_ROUTINE",
                                     "DROP_DOMAIN",
                                     "DROP_SEQUENCE",
                                     "DROP_GENERATOR",
                                     "DROP_TABLECOLUMN",
                                     "DROP_PRIMARYKEY",
                                     "DROP_UNIQUECONSTRAINT",
                                     "DROP_CHECKCONSTRAINT",
                                     "DROP_INDEX",
                                     "DROP_FOREIGNKEY",
                                     "DROP_TABLE",
                                     "DROP_TRIGGER",
                                     "DROP_VIEW",
                                     "DROP_ROUTINE",
                                     "COMMENT_DOMAIN",
                                     "COMMENT_SEQUENCE",
                                     "COMMENT_GENERATOR",
                                     "COMMENT_COLUMN",
                                     "COMMENT_TABLE",
                                     "COMMENT_FOREIGNKEY",
                                     "COMMENT_INDEX",
                                     "COMMENT_TRIGGER",
                                     "COMMENT_VIEW",
                                     "COMMENT_ROUTINE"};
    return keys;
}

const QStringList& TSchemaEditState::AdoTypeNames() {
    return ::AdoTypeNames();
}

const QStringList& TSchemaEditState::RoutineKinds() {
    static const QStringList kinds = {"FUNCTION", "PROCEDURE", "PACKAGE"};
    return kinds;
}

std::unique_ptr<TSchemaEditState> TSchemaEditState::Load(const QString& FileName) {
    // Read runs before the INI is moved into the state; the baseline is taken last, so Modified is
    // false right after Load.
    TNTMIni ini;
    ini.LoadFromFile(FileName);
    std::unique_ptr<TSchemaEditState> state(new TSchemaEditState);
    state->FFileName = FileName;
    state->Read(ini);
    state->FIni = std::move(ini);
    state->FBaseline = state->Current();
    return state;
}

void TSchemaEditState::Read(const TNTMIni& Ini) {
    SchemaName = Ini.ReadString(kHeader, u"schema_name", QString());
    const TSchema& defaults = LoaderDefaults();
    for (const QString& key : ConfigKeys()) {
        const auto boolean = std::find_if(BooleanKeys().begin(), BooleanKeys().end(),
                                          [&](const auto& entry) { return entry.first == key; });
        // Boolean keys go through SetBool with the TSchema member as default; all other keys go
        // into Config as text with TextDefault as default.
        if (boolean != BooleanKeys().end())
            SetBool(key, Ini.ReadBool(kConfig, key, defaults.*(boolean->second)));
        else
            Config[key] = Ini.ReadString(kConfig, key, TextDefault(key));
    }
    // Only the trigger code is converted to editor text here; Written converts it back when it has
    // changed.
    Config[kTriggerCode] = ToEditorText(Config[kTriggerCode]);
    // A file whose value differs only in case or order shows the canonical form; because the
    // baseline is taken afterwards, the key is rewritten only if the user changes it.
    Config[kRoutineTypes] = CanonicalRoutineTypes(Config[kRoutineTypes]);
    // The section's values become one editable text, one line each; Written parses that text back
    // line by line.
    IndexOptions = Ini.ReadSectionValues(kIndexOptions).join(u'\n');

    DataTypes.ReadConfig(Ini);
    // Slot 0 holds the sequence definition and slot 1 the generator definition; this relies on
    // TSequenceKind::Sequence being 0, as the decode of slot 0 below assumes.
    FSequenceTexts[0] = NormalisedFieldList(Ini.ReadString(kConfig, kSequenceDef, QString()));
    FSequenceTexts[1] = NormalisedFieldList(Ini.ReadString(kConfig, kGeneratorDef, QString()));
    FShownKind = TSequenceKind::Sequence;
    FShownFields.Decode(FSequenceTexts[0]);

    Scripts.clear();
    // A key missing from the file gives an empty script, keeping Scripts parallel to ScriptKeys.
    for (const QString& key : ScriptKeys())
        Scripts << ToEditorText(Ini.ReadString(kScript, key, QString()));
    AdoTypes.clear();
    // Same parallel rule for AdoTypes and AdoTypeNames.
    for (const QString& name : AdoTypeNames())
        AdoTypes << Ini.ReadString(kAdoTypes, name, QString());
}

bool TSchemaEditState::HasRoutineKind(const QString& Kind) const {
    // The match is exact and case-sensitive; that works because Read stores the canonical
    // spelling.
    return SplitDelimited(Config.value(kRoutineTypes), u';').contains(Kind);
}

void TSchemaEditState::SetRoutineKind(const QString& Kind, bool On) {
    QStringList kinds;
    for (const QString& k : RoutineKinds())
        if (k == Kind ? On : HasRoutineKind(k)) kinds << k;
    Config[kRoutineTypes] = kinds.join(u';');
}

QStringList TSchemaEditState::DataTypeNames() const {
    QStringList names;
    for (int i = 0; i < DataTypes.Count(); ++i)
        names << DataTypes.Def(i)->FName;
    return names;
}

void TSchemaEditState::ShowKind(TSequenceKind Kind) {
    // The fields being edited are encoded back into their slot before the other kind is decoded,
    // so no edits are lost when switching.
    FSequenceTexts[int(FShownKind)] = FShownFields.Encode();
    FShownKind = Kind;
    FShownFields.Decode(FSequenceTexts[int(Kind)]);
}

QString TSchemaEditState::SequenceText(TSequenceKind Kind) const {
    // The shown kind's live state is in FShownFields, not in its slot.
    return Kind == FShownKind ? FShownFields.Encode() : FSequenceTexts[int(Kind)];
}

bool TSchemaEditState::IsUnknownAdoValue(const QString& Value) const {
    // An empty value means unmapped and is allowed.
    return !Value.isEmpty() && !DataTypes.LocateDef(Value);
}

// Collects every problem in a fixed order: schema name, numbers, default type, data types, then
// ADO types; Save reports only the first.
QList<TSaveProblem> TSchemaEditState::Problems() const {
    QList<TSaveProblem> problems;
    int number = 0;
    if (SchemaName.trimmed().isEmpty())
        problems.append(
            {TSchemaTab::Globals, QStringLiteral("schema_name"), QStringLiteral("Missing schema name.")});
    // number receives the parsed value but only success matters; surrounding spaces are trimmed
    // before parsing.
    if (!TryStrToInt(Config.value(QStringLiteral("max_name_length")).trimmed(), number))
        problems.append({TSchemaTab::Globals, QStringLiteral("max_name_length"),
                         QStringLiteral("Invalid object name length value.")});
    if (!TryStrToInt(Config.value(QStringLiteral("auto_increment_count")).trimmed(), number))
        problems.append({TSchemaTab::AutoIncrement, QStringLiteral("auto_increment_count"),
                         QStringLiteral("Invalid auto-increment count value.")});
    if (!DataTypes.LocateDef(Config.value(QStringLiteral("default_datatype"))))
        problems.append({TSchemaTab::Globals, QStringLiteral("default_datatype"),
                         QStringLiteral("Unknown default data type.")});
    for (int i = 0; i < DataTypes.Count(); ++i) {
        const TDataTypeDef* def = DataTypes.Def(i);
        const QString& ai = def->FAutoIncrementType;
        // A non-empty, non-marker value must name an existing data type that is itself an
        // auto-increment type.
        if (!ai.isEmpty() && !IsMarker(ai)) {
            const TDataTypeDef* target = DataTypes.LocateDef(ai);
            if (!target || !target->IsAutoIncrement())
                problems.append(
                    {TSchemaTab::Datatypes, def->FName,
                     QStringLiteral("Data type \"%1\" references an unknown auto-increment type \"%2\"")
                         .arg(def->FName, ai)});
        }
        if (!def->FForeignKeyType.isEmpty() && !DataTypes.LocateDef(def->FForeignKeyType))
            problems.append({TSchemaTab::Datatypes, def->FName,
                             QStringLiteral("Data type \"%1\" references an unknown foreign key type \"%2\"")
                                 .arg(def->FName, def->FForeignKeyType)});
    }
    // Indices match AdoTypeNames, which supplies the field name and the message.
    for (int i = 0; i < AdoTypes.size(); ++i)
        if (IsUnknownAdoValue(AdoTypes[i]))
            problems.append(
                {TSchemaTab::AdoTypes, AdoTypeNames()[i],
                 QStringLiteral("ADO data type \"%1\" is mapped to an unknown database data type.")
                     .arg(AdoTypeNames()[i])});
    return problems;
}

TSchemaEditState::TBaseline TSchemaEditState::Current() const {
    // Sequence texts come through SequenceText, so unsaved edits of the shown kind are included.
    return {SchemaName,
            Config,
            IndexOptions,
            Templates(DataTypes),
            SequenceText(TSequenceKind::Sequence),
            SequenceText(TSequenceKind::Generator),
            Scripts,
            AdoTypes};
}

bool TSchemaEditState::Modified() const {
    const TBaseline now = Current();
    const TBaseline& was = FBaseline;
    // A change that is undone by hand counts as unmodified, because values are compared rather
    // than edits tracked.
    return now.SchemaName != was.SchemaName || now.Config != was.Config ||
           now.IndexOptions != was.IndexOptions || now.DataTypes != was.DataTypes ||
           now.SequenceDef != was.SequenceDef || now.GeneratorDef != was.GeneratorDef ||
           now.Scripts != was.Scripts || now.AdoTypes != was.AdoTypes;
}

// The file as last read or saved with what the user changed since: a key the user left alone keeps
// its line (or its absence), and keys and sections the editor does not know stay as they are.
TNTMIni TSchemaEditState::Written() const {
    // Starts from the kept INI, so keys and sections the editor does not know are carried over
    // unchanged.
    TNTMIni ini = FIni;
    const TBaseline now = Current();
    const TBaseline& was = FBaseline;
    if (now.SchemaName != was.SchemaName) ini.WriteString(kHeader, QStringLiteral("schema_name"), SchemaName);
    for (const QString& key : ConfigKeys()) {
        if (now.Config.value(key) == was.Config.value(key)) continue;
        const QString value = Config.value(key);
        // Only the trigger code is stored in CR LF form; other config values are written as
        // edited.
        ini.WriteString(kConfig, key, key == kTriggerCode ? ToStoredText(value) : value);
    }
    if (now.IndexOptions != was.IndexOptions) {
        // A changed section is rewritten whole; a line without "=" gives an empty value, a line
        // with no name is dropped, and " a = b " becomes key "a" with value "b".
        ini.EraseSection(kIndexOptions);
        for (const QString& line : IndexOptions.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(u'=');
            const QString name = (eq < 0 ? line : line.left(eq)).trimmed();
            if (!name.isEmpty())
                ini.WriteString(kIndexOptions, name, eq < 0 ? QString() : line.mid(eq + 1).trimmed());
        }
    }
    // Data types are written only as a whole, and only when a template line differs.
    if (now.DataTypes != was.DataTypes) DataTypes.WriteConfig(ini);
    if (now.SequenceDef != was.SequenceDef) ini.WriteString(kConfig, kSequenceDef, now.SequenceDef);
    if (now.GeneratorDef != was.GeneratorDef) ini.WriteString(kConfig, kGeneratorDef, now.GeneratorDef);
    for (int i = 0; i < ScriptKeys().size(); ++i)
        if (now.Scripts[i] != was.Scripts[i])
            ini.WriteString(kScript, ScriptKeys()[i], ToStoredText(Scripts[i]));
    for (int i = 0; i < AdoTypeNames().size(); ++i)
        if (now.AdoTypes[i] != was.AdoTypes[i]) ini.WriteString(kAdoTypes, AdoTypeNames()[i], AdoTypes[i]);
    return ini;
}

std::optional<TSaveProblem> TSchemaEditState::Save(const QString& OtherFile) {
    // Nothing is written while any problem exists; the first one is returned for the caller to
    // show.
    const QList<TSaveProblem> problems = Problems();
    if (!problems.isEmpty()) return problems.front();
    TNTMIni ini = Written();
    ini.SetFileName(OtherFile.isEmpty() ? FFileName : OtherFile);
    ini.UpdateFile();
    // Saving to another file leaves the kept INI and baseline as they were, so Modified still
    // compares against the own file.
    if (OtherFile.isEmpty()) {
        FIni = std::move(ini);
        FBaseline = Current();
    }
    return std::nullopt;
}

// Builds a line of the form name, ":", type letter, required and read-only flags as 1 or 0, the
// default value, then ":" and the pick list joined with "|" if there is one.
QString InputFieldDefinition(const QString& Name, TInputType Type, bool Required, bool ReadOnly,
                             const QStringList& PickList, const QString& DefaultValue) {
    if (Name.trimmed().isEmpty()) throw EntivaError(QStringLiteral("Empty input name is not allowed"));
    if (Type == TInputType::ipUnknown) throw EntivaError(QStringLiteral("Unknown input type is not allowed"));
    // Indexed by the type's value; index 0, "?", is ipUnknown, which is rejected above.
    static const QString letters = QStringLiteral("?TIFB");
    QString text =
        Name + u':' + letters[int(Type)] + (Required ? u'1' : u'0') + (ReadOnly ? u'1' : u'0') + DefaultValue;
    if (!PickList.isEmpty()) text += u':' + PickList.join(u'|');
    const TInputField field(text); // the Boolean pick-list rule and the other rules of the file
    // The file has no escapes: what holds a separator would come back as another field.
    if (field.FName != Name || field.FDefaultValue != DefaultValue || field.FPickList != PickList ||
        text.contains(u'&'))
        throw EntivaError(QStringLiteral("An input field cannot hold \"&\", its name no \":\", its default "
                                         "value no \":\" and a pick-list line no \"|\"."));
    return text;
}

QString DataTypeDefinition(const QString& Name, const QString& Template, const QString& Options,
                           const QString& InputFields, const QString& ForeignKeyType,
                           const QString& AutoIncrementType) {
    // The placeholder text only gets a parsable object; every field that matters is overwritten
    // below.
    TDataTypeDef def(QStringLiteral("X;X"));
    def.FName = Name.trimmed();
    def.FTemplate = Template.trimmed();
    def.FOptions = Options.trimmed();
    def.FForeignKeyType = ForeignKeyType.trimmed();
    def.FAutoIncrementType = AutoIncrementType.trimmed();
    def.FInputFields.Decode(InputFields);
    const QString line = def.AsTemplate();
    // Parsing the line back applies the file's own rules and raises on a bad definition, so only a
    // line that can be read back is returned.
    const TDataTypeDef check(line); // "Datatype name missing." ...
    return line;
}
