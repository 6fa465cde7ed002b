// One loaded DBMS schema definition file (TSchema) and the registry of every schema found in the
// schema folder. The registry owns the schemas; models and other objects hold plain pointers.
#pragma once

#include "DataTypeDefs.h"
#include "foundation/NTMIni.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The identifiers of every supported database system, in the order the registry looks for them.
const QStringList& KnownSchemaIds();
// The database system an identifier names, without its version: POSTGRESQL for POSTGRESQL9 and
// POSTGRESQL12, SQLITE for SQLITE3_37, INTERBASE for INTERBASEXE. MariaDB is of the MySQL family: the
// same reader reads both and their scripts share one dialect.
QString SchemaSystemFamily(const QString& SchemaId);
// The identifiers of the versions people run today, the first choices for a new model.
const QStringList& CurrentSchemaIds();
// The ADO column type names that the ADOTYPES section maps, in the file's order, and sorted.
const QStringList& AdoTypeNames();
const QStringList& KnownAdoTypes();

class TTemplateManager;

class TSchema {
public:
    TSchema();
    ~TSchema();
    void LoadFromFile(const QString& FileName); // raises EntivaError with the user's message

    QString FSchemaId;
    QString FSchemaName = QStringLiteral("<UNKOWN>");
    QString FFileName;
    TDataTypeDefs FDataTypeDefs;
    QString FDefaultDataType = QStringLiteral("VARCHAR");
    bool FUseSchemas = true;
    bool FUseDomains = false;
    bool FUseViews = true;
    bool FUseRoutines = true;
    bool FUseTriggers = true;
    bool FUseForeignKeys = true;
    bool FUseCheckConstraints = true;
    bool FUseSequences = false;
    bool FUseGenerators = false;
    QStringList FRefIntOnUpdate;
    QStringList FRefIntOnDelete;
    // The rule a database reads back for a foreign key declared without one (ref_int_default).
    QString FRefIntDefault;
    QStringList FIndexOptions; // NAME=VALUE1;VALUE2;... lines
    QStringList FIndexTypes;
    QStringList FRoutineTypes;
    QString FSequenceDef;
    QString FGeneratorDef;
    TInputFields FSequenceProperties;
    TInputFields FGeneratorProperties;
    bool FDomainCheckConstraint = false;
    bool FDomainDefaultConstraint = false;
    int FMaxNameLength = 0;
    QString FIdentQuoteStart;
    QString FIdentQuoteEnd;
    bool FConstraintKeyOrder = false;
    bool FIndexKeyOrder = false;
    bool FIndexKeyLength = false;
    // Types a key can take only with a key length (keylength_types): large texts and binaries.
    QStringList FKeyLengthTypes;
    bool NeedsKeyLength(const QString& DataType) const;
    int FAutoIncrementCount = 1;
    QString FAutoIncrementIdentityCode;
    QString FAutoIncrementTriggerCode;
    // CONFIG backslash_escapes (Boolean, default 0): whether the target reads backslash escapes in plain
    // string literals ('...') under its default settings, as MySQL does. Text that a template puts into
    // such a literal then has its backslashes doubled as well as its quotes (see ExpandDDLTemplate).
    bool FBackslashEscapes = false;

    const TNTMIni& Config() const { return FConfig; }
    QString SchemaFolder() const;

    std::vector<TDataTypeDef*> GetDataTypeDefs() const { return FDataTypeDefs.ListTypes(); }
    TDataTypeDef* GetDataTypeDef(const QString& Name) const { return FDataTypeDefs.LocateDef(Name); }
    bool DataTypeDefExists(const QString& Name) const { return GetDataTypeDef(Name) != nullptr; }
    TDataTypeDef* GetDefaultDataTypeDef() const; // raises when the schema has no data types

    bool IsIndexOption(const QString& Name) const;
    QStringList GetIndexOptions() const; // OPTIONNAME=FIRSTVALUE
    QStringList GetAdoTypes() const;     // ADOTYPENAME=DATATYPE
    QString ScriptTermChar() const;
    QString CommentBegin() const;
    QString CommentEnd() const;
    // A SCRIPT template with its line breaks; empty when the file has none. Besides the keys of the
    // schema editor a file may hold the optional AlterColumnKey: a column changed in place, keeping its
    // data (without it a changed column is dropped and added again).
    QString GetScriptTag(const QString& Key) const;
    static inline const QString AlterColumnKey = QStringLiteral("ALTER_TABLECOLUMN");

    // Identifier quoting: Quote says whether names are enclosed (the generate-database option).
    QString NameQuote(const QString& S, bool Quote = true) const;
    QString FormatName(const QString& Name, bool Quote = true) const;
    QString NameQuoteStrings(const QStringList& List, bool Quote = true) const;
    QStringList NameQuoteStringList(const QStringList& Source, bool Quote = true) const;

    bool ReservedWord(const QString& S) const;
    // The words of the schema's ".rw" file, upper case and sorted; empty while there is no readable file.
    const QStringList& ReservedWords() const;
    std::unique_ptr<TInputFieldValues> GetSequencePropertyValues() const;
    std::unique_ptr<TInputFieldValues> GetGeneratorPropertyValues() const;

    void LoadDTM() const;
    void SaveDTM(const QStringList& Lines);
    QString TranslateDataType(const QString& DataType, bool AutoIncrement) const;
    QString DTMFileName() const; // the translation table's path, found ignoring the file name's case

    // Script template catalogs: {TemplateFolder}/ID.tpl, read on first use. Changing the folder or
    // closing the manager makes the next use read the file again.
    void SetTemplateFolder(const QString& Folder);
    QString TemplateFileName() const;       // found ignoring the file name's case
    TTemplateManager& GetTemplateManager(); // raises when the file cannot be read or parsed
    void CloseTemplateManager();

private:
    QString FTemplateFolder;
    std::unique_ptr<TTemplateManager> FTemplateManager;
    TNTMIni FConfig;
    mutable std::optional<QStringList> FKeywords;
    mutable QStringList FDTM;
    mutable bool FDTMLoaded = false;
};

// The body of a string literal that reads as Text: each "'" doubled, and each backslash too when the
// literal takes backslash escapes.
QString StringLiteralBody(const QString& Text, bool BackslashEscapes);

// Expands a DDL template of Schema (none: standard SQL strings) with Value's macros, as ExpandMacros
// does, except that a macro written inside a string literal of the template ('...', or the escape
// string E'...') expands to the body of that literal: whatever the value holds, it stays inside the
// literal and reads back as written. An escape string always takes backslash escapes; a plain one when
// the schema says so (FBackslashEscapes).
QString ExpandDDLTemplate(const QString& Script, const TSchema* Schema,
                          const std::function<QString(const QString&)>& Value, bool Optional);

// The schemas loaded from one schema folder, sorted by identifier.
class TSchemaRegistry {
public:
    // Loads every known schema found in Folder; returns one message per file that failed to load.
    QStringList LoadSchemas(const QString& Folder);
    TSchema* FindSchema(const QString& SchemaId) const;
    std::vector<TSchema*> ListSchemas() const;
    // The schemas as a list of choices offers them: today's versions first, then the others, each part
    // sorted by display name.
    std::vector<TSchema*> ListSchemasForChoice() const;
    QStringList ListAllDataTypes() const;
    QString TranslateType(const TSchema* Source, const TSchema* Dest, const QString& DataType,
                          bool AutoIncrement) const;
    int Count() const { return int(FSchemas.size()); }
    void Clear() { FSchemas.clear(); }

private:
    std::vector<std::unique_ptr<TSchema>> FSchemas;
};

// The registry of the running program.
TSchemaRegistry& SchemaRegistry();
