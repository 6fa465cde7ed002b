/*
 * Loads one database system's schema file into TSchema and keeps the loaded schemas in a
 * process-wide TSchemaRegistry, which owns them. TSchemaRegistry::LoadSchemas creates a TSchema
 * for each file named after a known identifier plus .ini. TSchema::LoadFromFile checks the HEADER,
 * copies CONFIG settings into public fields and reads the data types. Reserved words, the data
 * type translation table and the template catalog are read on first use and cached in the schema.
 * ExpandDDLTemplate passes a template through MarkMacrosInStrings, ExpandMacros and
 * StringLiteralBody, so a macro value placed inside a string literal has its quotes, and when
 * needed its backslashes, doubled.
 */
#include "Schema.h"

#include "Templates.h"
#include "foundation/Errors.h"
#include "foundation/Paths.h"
#include "foundation/QualifiedName.h"
#include "foundation/StrUtils.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Section names of the schema file: HEADER holds the display name and the format check, CONFIG the
// settings read by LoadFromFile and the CONFIG accessors.
const QString kHeader = QStringLiteral("HEADER");
const QString kConfig = QStringLiteral("CONFIG");

// Marks put after the opening "%" of a macro token that stands inside a plain or an escape string
// literal of a template; no macro name holds control characters.
constexpr QChar kInPlainString(0x1);
constexpr QChar kInEscapeString(0x2);

// Used only to see whether the E before a quote stands alone: in E'x' it opens an escape string,
// while in VALUE'x' the E ends a word and the literal is a plain one.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The template with the macro tokens inside string literals marked. Macro tokens are delimited by "%"
// exactly as ExpandMacros delimits them; quotes inside a token do not count. PlainEscapes: a plain
// string of the template's own text takes backslash escapes, as an escape string always does.
QString MarkMacrosInStrings(const QString& Script, bool PlainEscapes) {
    // Literal state of the text before position i: code, a plain '...' literal or an E'...' escape
    // literal; it changes only outside macro tokens.
    enum class TIn { Code, PlainString, EscapeString } in = TIn::Code;
    QString out;
    out.reserve(Script.size() + 16);
    // Toggled by every "%" whatever the literal state, so tokens pair up as ExpandMacros pairs
    // them: the first "%" opens a token, the next closes it.
    bool inMacro = false;
    const qsizetype n = Script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Script[i];
        // Each input character is copied before any state change, so the result is Script with
        // only the marks inserted after opening "%" characters.
        out += c;
        const bool escapes = in == TIn::EscapeString || (in == TIn::PlainString && PlainEscapes);
        if (c == u'%') {
            inMacro = !inMacro;
            // Only an opening "%" inside a literal gets a mark; the closing one and tokens in code
            // stay as written, so ExpandMacros sees the tag as the mark followed by the name.
            if (inMacro && in != TIn::Code) out += in == TIn::PlainString ? kInPlainString : kInEscapeString;
        } else if (inMacro) {
            // Characters of a token change no state, so a quote or backslash inside a macro name
            // cannot open or close a literal.
            continue;
        } else if (escapes && c == u'\\' && i + 1 < n && Script[i + 1] != u'%') {
            out += Script[++i];
        } else if (c == u'\'' && in == TIn::Code) {
            // Example: for SET x = E'a' the quote follows E and a blank, so the literal is an
            // escape string; at i == 1 the E is the text's first character and counts as a prefix
            // too.
            const bool escapePrefix = i > 0 && (Script[i - 1] == u'E' || Script[i - 1] == u'e') &&
                                      (i < 2 || !IsWordChar(Script[i - 2]));
            in = escapePrefix ? TIn::EscapeString : TIn::PlainString;
        } else if (c == u'\'' && i + 1 < n && Script[i + 1] == u'\'') {
            // Both quotes of '' are copied and the state stays in the literal; a single quote
            // falls to the next branch and returns to code.
            out += Script[++i]; // a doubled quote stays inside the literal
        } else if (c == u'\'') {
            in = TIn::Code;
        }
    }
    return out;
}

} // namespace

// Backslashes and quotes are different characters, so the order of the two replacements does not
// change the result. Example: it's C:\x with escapes gives it''s C:\\x.
QString StringLiteralBody(const QString& Text, bool BackslashEscapes) {
    QString body = Text;
    if (BackslashEscapes) body.replace(u'\\', QStringLiteral("\\\\"));
    return body.replace(u'\'', QStringLiteral("''"));
}

QString ExpandDDLTemplate(const QString& Script, const TSchema* Schema,
                          const std::function<QString(const QString&)>& Value, bool Optional) {
    // Without any quote the template has no literal, so marking is skipped and Value is used as
    // given.
    if (!Script.contains(u'\'')) return ExpandMacros(Script, Value, Optional);
    // No schema means standard SQL, where plain literals take no backslash escapes.
    const bool plainEscapes = Schema && Schema->FBackslashEscapes;
    return ExpandMacros(
        MarkMacrosInStrings(Script, plainEscapes),
        [&](const QString& tag) {
            // The tag's first character is the mark; it is stripped before Value sees the name,
            // and the value becomes a literal body. Example: with '%DESC%' and DESC = it's the
            // output holds 'it''s'. An escape string always doubles backslashes, a plain one only
            // when the schema reads escapes.
            if (tag.startsWith(kInPlainString)) return StringLiteralBody(Value(tag.mid(1)), plainEscapes);
            if (tag.startsWith(kInEscapeString)) return StringLiteralBody(Value(tag.mid(1)), true);
            // A tag without a mark came from code outside any literal and expands unchanged.
            return Value(tag);
        },
        Optional);
}

// Older identifiers first, then CurrentSchemaIds; this is the order in which
// TSchemaRegistry::LoadSchemas looks for files.
const QStringList& KnownSchemaIds() {
    static const QStringList ids = {"DB2UD8",          "DB2UD9",          "INFORMIX10",      "INFORMIX11",
                                    "FIREBIRD15",      "FIREBIRD2",       "INTERBASE2007",   "INTERBASE2009",
                                    "INTERBASEXE",     "MSACCESS2003",    "MSACCESS2007",    "MSACCESS2010",
                                    "MSSQLSERVER2005", "MSSQLSERVER2008", "MSSQLSERVER2012", "ORACLE9",
                                    "ORACLE10G",       "ORACLE11G",       "MAXDB7",          "MYSQL3",
                                    "MYSQL4",          "MYSQL5",          "POSTGRESQL7",     "POSTGRESQL8",
                                    "POSTGRESQL9",     "SQLITE3",         "INGRES10"};
    static const QStringList all = ids + CurrentSchemaIds();
    return all;
}

QString SchemaSystemFamily(const QString& SchemaId) {
    // Removes from the first digit to the end, or a trailing XE: ORACLE10G gives ORACLE,
    // MSSQLSERVER2019 gives MSSQLSERVER.
    static const QRegularExpression version(QStringLiteral("(\\d.*|XE)$"));
    const QString family = QString(SchemaId).toUpper().remove(version);
    return family == u"MARIADB" ? QStringLiteral("MYSQL") : family;
}

const QStringList& CurrentSchemaIds() {
    static const QStringList ids = {"FIREBIRD3", "FIREBIRD4", "MARIADB10",    "MSSQLSERVER2019",
                                    "MYSQL8",    "ORACLE19C", "POSTGRESQL12", "SQLITE3_37"};
    return ids;
}

const QStringList& AdoTypeNames() {
    static const QStringList names = {"adBigInt",
                                      "adBinary",
                                      "adBoolean",
                                      "adBSTR",
                                      "adChapter",
                                      "adChar",
                                      "adCurrency",
                                      "adDate",
                                      "adDBDate",
                                      "adDBFileTime",
                                      "adDBTime",
                                      "adDBTimeStamp",
                                      "adDecimal",
                                      "adDouble",
                                      "adEmpty",
                                      "adError",
                                      "adFileTime",
                                      "adGUID",
                                      "adIDispatch",
                                      "adInteger",
                                      "adIUnknown",
                                      "adLongVarBinary",
                                      "adLongVarChar",
                                      "adLongVarWChar",
                                      "adNumeric",
                                      "adPropVariant",
                                      "adSingle",
                                      "adSmallInt",
                                      "adTinyInt",
                                      "adUnsignedBigInt",
                                      "adUnsignedInt",
                                      "adUnsignedSmallInt",
                                      "adUnsignedTinyInt",
                                      "adVarBinary",
                                      "adVarChar",
                                      "adVariant",
                                      "adWChar"};
    return names;
}

const QStringList& KnownAdoTypes() {
    // Copied and sorted with CompareText once, on the first call; the returned reference stays
    // valid for the program's life.
    static const QStringList types = [] {
        QStringList t = AdoTypeNames();
        std::sort(t.begin(), t.end(),
                  [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
        return t;
    }();
    return types;
}

// ---------------------------------------------------------------------------------------------------
// TSchema

TSchema::TSchema() = default;
TSchema::~TSchema() = default;

void TSchema::LoadFromFile(const QString& FileName) {
    // Starting from an empty configuration keeps no section of an earlier load on this object.
    FConfig = TNTMIni();
    FFileName = FileName;
    FConfig.LoadFromFile(FileName);
    // The identifier is the file name without its last suffix: POSTGRESQL12.ini gives
    // POSTGRESQL12; it must match a known identifier, ignoring case, below.
    FSchemaId = QFileInfo(FileName).completeBaseName();
    FSchemaName = FConfig.ReadString(kHeader, u"schema_name", FSchemaName);
    // PROG_ID must equal NTV6 exactly, case included; a missing key reads as the empty default and
    // fails. A throw leaves the object partly loaded, and LoadSchemas then discards it.
    if (FConfig.ReadString(kHeader, u"PROG_ID", QString()) != u"NTV6")
        throw EntivaError(QStringLiteral("Invalid schema header version in \"%1\"").arg(FileName));
    if (!KnownSchemaIds().contains(FSchemaId, Qt::CaseInsensitive))
        throw EntivaError(QStringLiteral("Invalid schema identifier %1 in \"%2\"").arg(FSchemaId, FileName));

    const TNTMIni& c = FConfig;
    // Each read passes the member's current value as default, so a key missing from CONFIG keeps
    // that value, on a new object its initializer; the list settings instead default to empty.
    FIdentQuoteStart = c.ReadString(kConfig, u"identquotestart", FIdentQuoteStart);
    FIdentQuoteEnd = c.ReadString(kConfig, u"identquoteend", FIdentQuoteEnd);
    FUseDomains = c.ReadBool(kConfig, u"DOMAINS", FUseDomains);
    FDomainCheckConstraint = c.ReadBool(kConfig, u"DOMAINCHECKCONSTRAINT", FDomainCheckConstraint);
    FDomainDefaultConstraint = c.ReadBool(kConfig, u"DOMAINDEFAULTCONSTRAINT", FDomainDefaultConstraint);
    FUseSchemas = c.ReadBool(kConfig, u"use_schemas", FUseSchemas);
    FUseSequences = c.ReadBool(kConfig, u"use_sequences", FUseSequences);
    FUseGenerators = c.ReadBool(kConfig, u"use_generators", FUseGenerators);
    FUseTriggers = c.ReadBool(kConfig, u"use_triggers", FUseTriggers);
    FUseCheckConstraints = c.ReadBool(kConfig, u"use_check_constraints", FUseCheckConstraints);
    FUseViews = c.ReadBool(kConfig, u"use_views", FUseViews);
    FUseRoutines = c.ReadBool(kConfig, u"use_routines", FUseRoutines);
    FUseForeignKeys = c.ReadBool(kConfig, u"use_foreignkeys", FUseForeignKeys);
    FMaxNameLength = c.ReadInteger(kConfig, u"max_name_length", FMaxNameLength);
    FDefaultDataType = c.ReadString(kConfig, u"default_datatype", FDefaultDataType);
    FIndexKeyOrder = c.ReadBool(kConfig, u"index_keyorder", FIndexKeyOrder);
    FIndexKeyLength = c.ReadBool(kConfig, u"index_keylength", FIndexKeyLength);
    FKeyLengthTypes = SplitDelimited(c.ReadString(kConfig, u"keylength_types", QString()), u';');
    FConstraintKeyOrder = c.ReadBool(kConfig, u"constraint_keyorder", FConstraintKeyOrder);
    FIndexTypes = SplitDelimited(c.ReadString(kConfig, u"index_types", QString()), u';');
    FRefIntOnUpdate = SplitDelimited(c.ReadString(kConfig, u"ref_int_onupdate", QString()), u';');
    FRefIntOnDelete = SplitDelimited(c.ReadString(kConfig, u"ref_int_ondelete", QString()), u';');
    FRefIntDefault = c.ReadString(kConfig, u"ref_int_default", QString());
    FRoutineTypes = SplitDelimited(c.ReadString(kConfig, u"routine_types", QString()), u';');
    FAutoIncrementCount = c.ReadInteger(kConfig, u"auto_increment_count", FAutoIncrementCount);
    FAutoIncrementIdentityCode =
        c.ReadString(kConfig, u"auto_increment_identity_code", FAutoIncrementIdentityCode);
    FAutoIncrementTriggerCode =
        Text2CRLF(c.ReadString(kConfig, u"auto_increment_trigger_code", FAutoIncrementTriggerCode));
    FBackslashEscapes = c.ReadBool(kConfig, u"backslash_escapes", FBackslashEscapes);
    // Cleared first so options are not appended twice; entries with an empty key are skipped and
    // each kept one is rebuilt as Key=Value, the form IsIndexOption and GetIndexOptions split at
    // the first "=".
    FIndexOptions.clear();
    if (const TNTMIni::Section* s = c.FindSection(u"INDEX_OPTIONS"))
        for (const TNTMIni::Entry& e : s->Entries)
            if (!e.Key.isEmpty()) FIndexOptions << e.Key + u'=' + e.Value;
    FSequenceDef = c.ReadString(kConfig, u"sequence_def", FSequenceDef);
    FGeneratorDef = c.ReadString(kConfig, u"generator_def", FGeneratorDef);
    // The property field lists are decoded from the strings just read, so this must follow those
    // two reads.
    FSequenceProperties.Decode(FSequenceDef);
    FGeneratorProperties.Decode(FGeneratorDef);
    FDataTypeDefs.ReadConfig(c);
}

QString TSchema::SchemaFolder() const {
    return QFileInfo(FFileName).absolutePath();
}

TDataTypeDef* TSchema::GetDefaultDataTypeDef() const {
    // The configured default type if the schema defines it; otherwise the first item of the data
    // type list, and a throw when the list is empty.
    if (TDataTypeDef* def = GetDataTypeDef(FDefaultDataType)) return def;
    if (FDataTypeDefs.Count() == 0)
        throw EntivaError(QStringLiteral("The schema %1 defines no data types").arg(FSchemaId));
    return FDataTypeDefs.Def(0);
}

bool TSchema::NeedsKeyLength(const QString& DataType) const {
    // The type name is trimmed and matched ignoring case against the keylength_types list.
    return FKeyLengthTypes.contains(DataType.trimmed(), Qt::CaseInsensitive);
}

bool TSchema::IsIndexOption(const QString& Name) const {
    return std::any_of(FIndexOptions.begin(), FIndexOptions.end(), [&](const QString& line) {
        return SameText(QStringView(line).left(line.indexOf(u'=')), Name);
    });
}

QStringList TSchema::GetIndexOptions() const {
    QStringList result;
    for (const QString& line : FIndexOptions) {
        const qsizetype eq = line.indexOf(u'=');
        // Only the first of the ";"-separated values is kept: TYPE=BTREE;HASH gives TYPE=BTREE,
        // and an empty value list gives TYPE=.
        const QStringList values = SplitDelimited(QStringView(line).mid(eq + 1), u';');
        result << line.left(eq) + u'=' + (values.isEmpty() ? QString() : values.front());
    }
    return result;
}

QStringList TSchema::GetAdoTypes() const {
    return FConfig.ReadSectionValues(u"ADOTYPES");
}

QString TSchema::ScriptTermChar() const {
    // "?" when CONFIG has no TERM key.
    return Text2CRLF(FConfig.ReadString(kConfig, u"TERM", QStringLiteral("?")));
}

QString TSchema::CommentBegin() const {
    return FConfig.ReadString(kConfig, u"COMMENTBEGIN", QString());
}

QString TSchema::CommentEnd() const {
    return FConfig.ReadString(kConfig, u"COMMENTEND", QString());
}

QString TSchema::GetScriptTag(const QString& Key) const {
    return Text2CRLF(FConfig.ReadString(u"SCRIPT", Key, QString()));
}

// A quoted name is kept exactly, blanks at either end included: the database may hold it so.
QString TSchema::NameQuote(const QString& S, bool Quote) const {
    // A blank name, or one not to be quoted, comes back trimmed.
    if (S.trimmed().isEmpty() || !Quote) return S.trimmed();
    // The empty check comes first because an empty closing quote needs no doubling; a name free of
    // closing quotes is simply enclosed.
    if (FIdentQuoteEnd.isEmpty() || !S.contains(FIdentQuoteEnd)) return FIdentQuoteStart + S + FIdentQuoteEnd;
    QString inner = S; // a closing quote inside the name is doubled
    // Example with [ and ]: a]b becomes [a]]b].
    inner.replace(FIdentQuoteEnd, FIdentQuoteEnd + FIdentQuoteEnd);
    return FIdentQuoteStart + inner + FIdentQuoteEnd;
}

QString TSchema::FormatName(const QString& Name, bool Quote) const {
    const QString owner = NameSchemaPart(Name);
    const QString name = NameQuote(NameObjectPart(Name), Quote);
    // The owner part is written only when the schema uses schemas and the name has a non-blank
    // owner; each part is quoted separately.
    if (!FUseSchemas || owner.trimmed().isEmpty()) return name;
    return NameQuote(owner, Quote) + u'.' + name;
}

QString TSchema::NameQuoteStrings(const QStringList& List, bool Quote) const {
    return NameQuoteStringList(List, Quote).join(QStringLiteral(", "));
}

QStringList TSchema::NameQuoteStringList(const QStringList& Source, bool Quote) const {
    QStringList result;
    for (const QString& s : Source)
        result << NameQuote(s, Quote);
    return result;
}

const QStringList& TSchema::ReservedWords() const {
    static const QStringList none;
    // The word file sits beside the schema file with the same base name and the suffix .rw; once
    // read, its words are kept for the schema's life.
    if (!FKeywords) {
        const QString file =
            FindFileIgnoringCase(QFileInfo(FFileName).path() + u'/' +
                                 QFileInfo(FFileName).completeBaseName() + QStringLiteral(".rw"));
        // A missing or unreadable word file is looked for again next time.
        if (!QFileInfo::exists(file)) return none;
        try {
            QStringList words;
            for (const QString& line : ReadTextLines(file)) {
                const QString w = line.trimmed().toUpper();
                if (!w.isEmpty()) words << w;
            }
            // Sorted with QString's ordering, the same one std::binary_search uses in
            // ReservedWord; both sides are upper case, so the lookup ignores case.
            words.sort();
            FKeywords = std::move(words);
        } catch (const EntivaError&) {
            return none;
        }
    }
    return *FKeywords;
}

bool TSchema::ReservedWord(const QString& S) const {
    const QStringList& words = ReservedWords();
    return std::binary_search(words.begin(), words.end(), S.toUpper());
}

std::unique_ptr<TInputFieldValues> TSchema::GetSequencePropertyValues() const {
    // A fresh list holding each sequence property's default value; the caller owns it.
    auto values = std::make_unique<TInputFieldValues>();
    FSequenceProperties.GetDefaultValues(*values);
    return values;
}

std::unique_ptr<TInputFieldValues> TSchema::GetGeneratorPropertyValues() const {
    auto values = std::make_unique<TInputFieldValues>();
    FGeneratorProperties.GetDefaultValues(*values);
    return values;
}

QString TSchema::DTMFileName() const {
    return FindFileIgnoringCase(SchemaFolder() + u'/' + FSchemaId + QStringLiteral(".dtm"));
}

void TSchema::LoadDTM() const {
    // FDTMLoaded is set only after a successful read, so a missing file leaves FDTM as it was and
    // the next call looks again.
    if (FDTMLoaded) return;
    const QString file = DTMFileName();
    if (!QFileInfo::exists(file)) return;
    FDTM = ReadTextLines(file);
    FDTMLoaded = true;
}

void TSchema::SaveDTM(const QStringList& Lines) {
    // The cache is replaced before the file is written, so TranslateDataType uses Lines from now
    // on; the file gets the lines joined by line breaks plus a final one.
    FDTM = Lines;
    FDTMLoaded = true;
    WriteTextFile(DTMFileName(), Lines.join(u'\n') + u'\n');
}

QString TSchema::TranslateDataType(const QString& DataType, bool AutoIncrement) const {
    LoadDTM();
    // Scans NAME=VALUE lines in order, comparing trimmed names with SameText; the first match wins
    // and lines without "=" are skipped.
    const auto lookup = [this](const QString& name) {
        for (const QString& line : FDTM) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0 && SameText(QStringView(line).left(eq).trimmed(), name))
                return line.mid(eq + 1).trimmed();
        }
        return QString();
    };
    // Example: with INT4=INTEGER and DEFAULT_DATATYPE=TEXT, int4 gives INTEGER and MONEY gives
    // TEXT; with no table loaded both give *Error*.
    QString fallback = lookup(QStringLiteral("DEFAULT_DATATYPE"));
    if (fallback.isEmpty()) fallback = QStringLiteral("*Error*");
    QString result = lookup(DataType.toUpper());
    if (result.isEmpty()) result = fallback;
    // For an auto-increment column the translated name is looked up among this schema's data types
    // and GetAutoIncDataType chooses the result, with the translated name as its default; a name
    // that is no data type here stays as translated.
    if (AutoIncrement)
        if (const TDataTypeDef* def = GetDataTypeDef(result)) result = def->GetAutoIncDataType(result);
    return result;
}

void TSchema::SetTemplateFolder(const QString& Folder) {
    // Setting the same folder keeps the loaded catalog; a new folder drops it so the next
    // GetTemplateManager reads from there.
    if (Folder == FTemplateFolder) return;
    FTemplateFolder = Folder;
    CloseTemplateManager();
}

// Until the program sets a folder, the configuration's default template folder serves.
QString TSchema::TemplateFileName() const {
    const QString folder = FTemplateFolder.isEmpty()
                               ? ExpandPathPlaceholders(QStringLiteral("{USER_DATA}/Template"))
                               : FTemplateFolder;
    return FindFileIgnoringCase(folder + u'/' + FSchemaId + QStringLiteral(".tpl"));
}

TTemplateManager& TSchema::GetTemplateManager() {
    if (!FTemplateManager) {
        // Loaded into a local first: if LoadFromFile throws, FTemplateManager stays empty and the
        // next call tries the file again.
        auto manager = std::make_unique<TTemplateManager>();
        manager->LoadFromFile(TemplateFileName());
        FTemplateManager = std::move(manager);
    }
    return *FTemplateManager;
}

void TSchema::CloseTemplateManager() {
    FTemplateManager.reset();
}

// ---------------------------------------------------------------------------------------------------
// TSchemaRegistry

QStringList TSchemaRegistry::LoadSchemas(const QString& Folder) {
    QStringList errors;
    const QDir dir(Folder);
    // The folder's files sorted by name; the loop below takes those named as a known identifier
    // plus .ini, ignoring case, and ignores the rest.
    const QStringList entries = dir.entryList({QStringLiteral("*")}, QDir::Files, QDir::Name);
    for (const QString& id : KnownSchemaIds()) {
        const QString wanted = id + QStringLiteral(".ini");
        for (const QString& entry : entries) {
            // On a case-sensitive file system two spellings of one name both match, and the second
            // is reported as a duplicate.
            if (entry.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            const QString fileName = dir.filePath(entry);
            try {
                auto schema = std::make_unique<TSchema>();
                schema->LoadFromFile(fileName);
                // FindSchema also sees schemas of earlier LoadSchemas calls, because FSchemas is
                // not cleared here.
                if (FindSchema(schema->FSchemaId))
                    throw EntivaError(
                        QStringLiteral("Duplicate SCHEMA_ID detected [%1] in \"%2\". Schema not loaded.")
                            .arg(schema->FSchemaId, fileName));
                FSchemas.push_back(std::move(schema));
            } catch (const EntivaError& e) {
                errors << e.message();
            }
        }
    }
    // Sorted by identifier with CompareText, whatever order the files were found in.
    std::stable_sort(FSchemas.begin(), FSchemas.end(), [](const auto& a, const auto& b) {
        return CompareText(a->FSchemaId, b->FSchemaId) < 0;
    });
    return errors;
}

TSchema* TSchemaRegistry::FindSchema(const QString& SchemaId) const {
    for (const auto& s : FSchemas)
        if (SameText(s->FSchemaId, SchemaId)) return s.get();
    return nullptr;
}

std::vector<TSchema*> TSchemaRegistry::ListSchemas() const {
    std::vector<TSchema*> list;
    for (const auto& s : FSchemas)
        list.push_back(s.get());
    return list;
}

std::vector<TSchema*> TSchemaRegistry::ListSchemasForChoice() const {
    std::vector<TSchema*> list = ListSchemas();
    const auto current = [](const TSchema* s) {
        return CurrentSchemaIds().contains(s->FSchemaId, Qt::CaseInsensitive);
    };
    std::stable_sort(list.begin(), list.end(), [&current](const TSchema* a, const TSchema* b) {
        // Current versions come before the rest; within each part names compare ignoring case, and
        // the stable sort leaves equal names in identifier order.
        if (current(a) != current(b)) return current(a);
        return a->FSchemaName.compare(b->FSchemaName, Qt::CaseInsensitive) < 0;
    });
    return list;
}

QStringList TSchemaRegistry::ListAllDataTypes() const {
    QStringList names;
    for (const auto& s : FSchemas)
        for (const TDataTypeDef* def : s->GetDataTypeDefs())
            if (!names.contains(def->FName, Qt::CaseInsensitive)) names << def->FName;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    return names;
}

QString TSchemaRegistry::TranslateType(const TSchema* Source, const TSchema* Dest, const QString& DataType,
                                       bool AutoIncrement) const {
    // No translation when both schemas are the same or there is no destination; a null Source with
    // a destination is still translated through the destination's table.
    if (Source == Dest || !Dest) return DataType;
    return Dest->TranslateDataType(DataType, AutoIncrement);
}

TSchemaRegistry& SchemaRegistry() {
    // Created on the first call and kept until the program ends.
    static TSchemaRegistry registry;
    return registry;
}
