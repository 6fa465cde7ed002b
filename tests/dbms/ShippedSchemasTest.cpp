// The schema definition files shipped in data/schema: each loads, every data type scripts cleanly
// with its default parameters, every reference inside a file names a type of that file, and the
// translation tables carry a model from any shipped schema to any other without "*Error*".
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Loads every schema file of the data folder once, on the first call, into a function-local static
// that all tests then share. A load error is reported only in the test that happens to call first;
// later tests get whatever loaded. The registry is const, so no test can change what the others
// see.
const TSchemaRegistry& Shipped() {
    static const TSchemaRegistry registry = [] {
        TSchemaRegistry r;
        const QStringList errors = r.LoadSchemas(QStringLiteral(ENTIVA_DATA_DIR "/schema"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        return r;
    }();
    return registry;
}

// Builds the label printed with a failure: the schema id, then a space and `what` when given. For
// example, id "MYSQL5" with "INT" gives "MYSQL5 INT", and an empty `what` gives "MYSQL5" alone.
std::string Id(const TSchema& s, const QString& what = QString()) {
    return QString(s.FSchemaId + (what.isEmpty() ? QString() : QString(u' ' + what))).toStdString();
}

// Script tag keys that every shipped schema must parse without any input values. A key a schema
// leaves out is still parsed, so the lookup's result for a missing tag must parse too.
const char* const kScriptKeys[] = {"CREATE_DOMAIN",
                                   "CREATE_SEQUENCE",
                                   "CREATE_GENERATOR",
                                   "TABLE_COLUMN",
                                   "TABLE_PRIMARYKEY",
                                   "TABLE_CHECKCONSTRAINT",
                                   "TABLE_UNIQUECONSTRAINT",
                                   "TABLE_FOREIGNKEYCONSTRAINT",
                                   "CREATE_TABLE",
                                   "CREATE_TABLECOLUMN",
                                   "ALTER_TABLECOLUMN",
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

} // namespace

TEST(ShippedSchemaFiles, EveryFileInTheFolderIsRegistered) {
    const QStringList files = QDir(QStringLiteral(ENTIVA_DATA_DIR "/schema"))
                                  .entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    // At least nine files are required, so that an empty or wrong folder cannot pass the count
    // comparison below vacuously.
    ASSERT_GE(files.size(), 9);
    // Equal counts mean each file became exactly one registered schema, with none dropped and none
    // duplicated.
    EXPECT_EQ(Shipped().Count(), files.size());
    for (const QString& file : files)
        EXPECT_NE(Shipped().FindSchema(file.chopped(4)), nullptr) << file.toStdString();
}

// A type that scripts "%" or a brace, or whose required field has no default, gives a new column
// broken SQL; a default type or a foreign-key / auto-increment type that names no type of the file
// silently falls back to another one.
TEST(ShippedSchemaFiles, DataTypesScriptWithTheirDefaultsAndReferToOwnTypes) {
    for (const TSchema* s : Shipped().ListSchemas()) {
        // The default type must exist and its name must equal FDefaultDataType ignoring case, or
        // new columns would get a different type than the header names.
        ASSERT_NE(s->GetDefaultDataTypeDef(), nullptr) << Id(*s);
        EXPECT_EQ(s->GetDefaultDataTypeDef()->FName.toUpper(), s->FDefaultDataType.toUpper()) << Id(*s);
        for (const TDataTypeDef* def : s->GetDataTypeDefs()) {
            const std::string where = Id(*s, def->FName);
            EXPECT_TRUE(def->AllowNotNullConstraint()) << where << ": no DEFAULT field";
            for (int i = 0; i < def->GetInputFieldCount(); ++i) {
                const TInputField* field = def->GetInputField(i);
                // Boolean fields are exempt because an empty default there is still a usable
                // value. Every other required field needs a non-empty default.
                if (field->FRequired && field->FInputType != TInputType::ipBoolean) {
                    EXPECT_FALSE(field->FDefaultValue.isEmpty())
                        << where << " " << field->FName.toStdString();
                }
            }
            // The script is produced only from the fields' own defaults, which is what a new
            // column starts with before the user edits anything.
            TInputFieldValues defaults;
            def->FInputFields.GetDefaultValues(defaults);
            QString script;
            EXPECT_NO_THROW(script = def->Format(defaults, TFormatType::ftScript)) << where;
            EXPECT_FALSE(script.trimmed().isEmpty()) << where;
            // A leftover '%', brace or '?' means a placeholder or optional part was not resolved
            // by Format.
            for (const QChar c : {u'%', u'{', u'}', u'?'})
                EXPECT_FALSE(script.contains(c)) << where << ": " << script.toStdString();
            if (!def->FForeignKeyType.isEmpty()) {
                EXPECT_TRUE(s->DataTypeDefExists(def->FForeignKeyType)) << where;
            }
            // A type that reports IsAutoIncrement() is skipped, because its FAutoIncrementType
            // need not name a type. Firebird 2's INTEGER holds the marker "#TRIGGER#", as checked
            // further down.
            if (!def->FAutoIncrementType.isEmpty() && !def->IsAutoIncrement()) {
                EXPECT_TRUE(s->DataTypeDefExists(def->FAutoIncrementType)) << where;
            }
        }
    }
}

TEST(ShippedSchemaFiles, ScriptTemplatesAndAdoTypesAreWellFormed) {
    // An empty value set: every template must parse with nothing filled in.
    const TInputFieldValues none;
    for (const TSchema* s : Shipped().ListSchemas()) {
        // CREATE_TABLE must carry the %COLUMNS% placeholder, where the column definitions go.
        EXPECT_TRUE(s->GetScriptTag(QStringLiteral("CREATE_TABLE")).contains(QStringLiteral("%COLUMNS%")))
            << Id(*s);
        for (const char* key : kScriptKeys)
            EXPECT_NO_THROW(ParseScript(s->GetScriptTag(QString::fromLatin1(key)), none, false))
                << Id(*s) << " " << key;
        const QStringList ado = s->GetAdoTypes();
        // One line per known ADO type, so no ADO type is left without a mapping.
        EXPECT_EQ(ado.size(), KnownAdoTypes().size()) << Id(*s);
        for (const QString& line : ado) {
            // The mapped type is everything after the first '='. An empty right side is allowed
            // and is not checked.
            const QString type = line.section(u'=', 1).trimmed();
            if (!type.isEmpty()) {
                EXPECT_TRUE(s->DataTypeDefExists(type)) << Id(*s, line);
            }
        }
        // A lower-case keyword must count as reserved, while an ordinary table name must not.
        EXPECT_TRUE(s->ReservedWord(QStringLiteral("select"))) << Id(*s);
        EXPECT_FALSE(s->ReservedWord(QStringLiteral("CUSTOMER"))) << Id(*s);
    }
}

// Every type name of every shipped schema has its own line in the target's table (a missing one
// would fall back to the default type unnoticed) and becomes a type of the target, with and without
// auto-increment; a schema's own types stay as they are.
TEST(ShippedSchemaFiles, TranslationTablesCoverEveryShippedType) {
    // Type names gathered from all shipped schemas, so each target is checked against every
    // source.
    const QStringList all = Shipped().ListAllDataTypes();
    for (const TSchema* target : Shipped().ListSchemas()) {
        QSet<QString> names;
        // Reads the target's translation file directly rather than through TranslateDataType. The
        // key is the text before the first '=', trimmed and upper-cased.
        for (const QString& line : ReadTextLines(target->DTMFileName()))
            names.insert(line.section(u'=', 0, 0).trimmed().toUpper());
        // The DEFAULT_DATATYPE line must be present in every translation file.
        EXPECT_TRUE(names.contains(QStringLiteral("DEFAULT_DATATYPE"))) << Id(*target);
        for (const QString& type : all) {
            EXPECT_TRUE(names.contains(type.toUpper())) << Id(*target, type) << ": no line";
            for (const bool autoIncrement : {false, true}) {
                // Each type is translated both without and with auto-increment, and both results
                // must name a type of the target.
                const QString result = target->TranslateDataType(type, autoIncrement);
                EXPECT_TRUE(target->DataTypeDefExists(result))
                    << Id(*target, type) << (autoIncrement ? " (auto-increment)" : "") << " -> "
                    << result.toStdString();
            }
        }
        // Translating a target's own type without auto-increment must give back the same name.
        for (const TDataTypeDef* def : target->GetDataTypeDefs())
            EXPECT_EQ(target->TranslateDataType(def->FName, false), def->FName) << Id(*target);
    }
}

TEST(ShippedSchemaFiles, AutoIncrementComesOutTheWayTheSystemDoesIt) {
    struct Case {
        const char* schema;
        const char* type;
        const char* becomes;
    };
    const Case cases[] = {
        {"MYSQL5", "INTEGER", "INT"},
        {"MYSQL3", "SERIAL", "INT"},
        {"POSTGRESQL8", "INT", "SERIAL"},
        {"POSTGRESQL7", "BIGINT", "BIGSERIAL"},
        {"FIREBIRD2", "SERIAL", "INTEGER"},
        {"FIREBIRD15", "INT", "INTEGER"},
        // Today's versions: identity columns where the system has them, PostgreSQL's serials kept.
        {"POSTGRESQL12", "INT", "INTEGER"},
        {"POSTGRESQL12", "SERIAL", "SERIAL"},
        {"MARIADB10", "INTEGER", "INT"},
        {"FIREBIRD3", "SERIAL", "INTEGER"},
        {"ORACLE19C", "BIGINT", "NUMBER"},
        {"MSSQLSERVER2019", "INTEGER", "INT"},
    };
    // Each case is translated with auto-increment on. For example, POSTGRESQL8 turns INT into
    // SERIAL, while POSTGRESQL12 keeps INT as INTEGER and marks the column as an identity instead.
    for (const Case& c : cases) {
        const TSchema* s = Shipped().FindSchema(QString::fromLatin1(c.schema));
        ASSERT_NE(s, nullptr) << c.schema;
        EXPECT_EQ(s->TranslateDataType(QString::fromLatin1(c.type), true), QString::fromLatin1(c.becomes))
            << c.schema;
    }
    // Not null-checked here, because MYSQL5 is already asserted present in the cases loop above.
    const TSchema* mysql = Shipped().FindSchema(QStringLiteral("MYSQL5"));
    EXPECT_TRUE(mysql->GetDataTypeDef(QStringLiteral("INT"))->IsIdentity());
    EXPECT_EQ(mysql->FAutoIncrementIdentityCode, QStringLiteral("AUTO_INCREMENT"));
    const TSchema* firebird = Shipped().FindSchema(QStringLiteral("FIREBIRD2"));
    // Firebird 2 marks auto-increment with "#TRIGGER#" on INTEGER, uses generators, and its
    // trigger code calls GEN_ID on the %AUTO_INCREMENT% generator.
    EXPECT_EQ(firebird->GetDataTypeDef(QStringLiteral("INTEGER"))->FAutoIncrementType,
              QStringLiteral("#TRIGGER#"));
    EXPECT_TRUE(firebird->FUseGenerators);
    EXPECT_TRUE(firebird->FAutoIncrementTriggerCode.contains(QStringLiteral("GEN_ID(%AUTO_INCREMENT%, 1)")));
    // These four schemas must use a GENERATED identity clause and carry no trigger code.
    for (const char* id : {"POSTGRESQL12", "FIREBIRD3", "FIREBIRD4", "ORACLE19C"}) {
        const TSchema* s = Shipped().FindSchema(QString::fromLatin1(id));
        ASSERT_NE(s, nullptr) << id;
        EXPECT_TRUE(s->FAutoIncrementIdentityCode.startsWith(QStringLiteral("GENERATED "))) << id;
        EXPECT_TRUE(s->FAutoIncrementTriggerCode.isEmpty()) << id;
    }
}

// The family of an identifier is its system without the version; MariaDB's is MySQL's. Lists of
// choices offer today's versions first.
TEST(ShippedSchemaFiles, TodaysVersionsComeFirstAndKeepTheirSystemsFamily) {
    // The expected family is not always the id with its digits cut off: DB2UD9 maps to DB, and
    // MARIADB10 maps to MYSQL.
    const std::pair<const char*, const char*> families[] = {{"POSTGRESQL9", "POSTGRESQL"},
                                                            {"POSTGRESQL12", "POSTGRESQL"},
                                                            {"MARIADB10", "MYSQL"},
                                                            {"MYSQL8", "MYSQL"},
                                                            {"SQLITE3", "SQLITE"},
                                                            {"SQLITE3_37", "SQLITE"},
                                                            {"ORACLE10G", "ORACLE"},
                                                            {"ORACLE19C", "ORACLE"},
                                                            {"INTERBASEXE", "INTERBASE"},
                                                            {"INTERBASE2009", "INTERBASE"},
                                                            {"MSSQLSERVER2019", "MSSQLSERVER"},
                                                            {"DB2UD9", "DB"}};
    for (const auto& [id, family] : families)
        EXPECT_EQ(SchemaSystemFamily(QString::fromLatin1(id)), QString::fromLatin1(family)) << id;

    const std::vector<TSchema*> choices = Shipped().ListSchemasForChoice();
    // The list of choices must hold every registered schema, in a new order.
    ASSERT_EQ(int(choices.size()), Shipped().Count());
    const auto today = [](const TSchema* s) { return CurrentSchemaIds().contains(s->FSchemaId); };
    for (size_t i = 0; i < choices.size(); ++i) {
        // A schema is a current version exactly when its index is below the number of current ids.
        // The current versions therefore form a leading block of that size.
        EXPECT_EQ(today(choices[i]), qsizetype(i) < CurrentSchemaIds().size()) << Id(*choices[i]);
        // Within each block, schema names ascend, compared ignoring case.
        if (i > 0 && today(choices[i - 1]) == today(choices[i])) {
            EXPECT_LE(choices[i - 1]->FSchemaName.compare(choices[i]->FSchemaName, Qt::CaseInsensitive), 0)
                << Id(*choices[i]);
        }
    }
    EXPECT_EQ(choices.front()->FSchemaName, QStringLiteral("Firebird 3"));
}
