// The schema editor's state: what a file shows in the tabs (the design program's defaults for absent
// keys), the checks of Save in their order with their messages, and the file written back with only
// the keys the user changed.
#include "schemora/SchemaEditState.h"
#include "SchemaFixture.h"
#include "TestUtils.h"
#include "schemora/DefaultInputs.h"

#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test writes a new copy of the schema fixture into its own temporary folder. FFile is
// initialised after FDir by declaration order, so the folder exists when the fixture is written.
class SchemaEditState : public ::testing::Test {
protected:
    QTemporaryDir FDir;
    QString FFile = WriteSchemaFixture(QDir(FDir.path()));

    // Each call loads a new state from the file, so a test can open again after it has written the
    // file.
    std::unique_ptr<TSchemaEditState> Open() { return TSchemaEditState::Load(FFile); }
    // Fails the test when Save reports a problem, and returns the file's text as it is on disk
    // after the save, so checks see what was really written.
    QString Saved(TSchemaEditState& State) {
        const std::optional<TSaveProblem> problem = State.Save();
        EXPECT_FALSE(problem) << (problem ? problem->Message.toStdString() : "");
        return ReadTextFile(FFile);
    }
};

TEST_F(SchemaEditState, AbsentKeysShowWhatTheDesignProgramReads) {
    const auto state = Open();
    // A default-built TSchema holds what the design program uses for keys the file lacks.
    const TSchema defaults;
    EXPECT_EQ(state->SchemaName, "Test DB 1");
    EXPECT_EQ(state->Bool("use_views"), defaults.FUseViews);
    for (const char* key : {"use_schemas", "use_views", "use_triggers", "use_routines", "use_foreignkeys",
                            "use_check_constraints"})
        EXPECT_TRUE(state->Bool(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(state->Bool("use_sequences"));
    EXPECT_TRUE(state->Bool("domains"));
    EXPECT_EQ(state->Config["max_name_length"], "0");
    EXPECT_EQ(state->Config["auto_increment_count"], "1");
    // Line breaks come back as plain \n. In the file they are stored as #13#10, as a later test
    // shows.
    EXPECT_EQ(state->Config["auto_increment_trigger_code"], "BEGIN\n  NEW.%COLUMN% = 1;\nEND");
    EXPECT_TRUE(state->HasRoutineKind("FUNCTION") && state->HasRoutineKind("PROCEDURE"));
    EXPECT_FALSE(state->HasRoutineKind("PACKAGE"));
    EXPECT_EQ(state->IndexOptions, "METHOD=BTREE;HASH");
    // The names come in name order, which puts BIGINT before INTEGER.
    EXPECT_EQ(state->DataTypeNames(), QStringList({"BIGINT", "INTEGER", "SERIAL", "VARCHAR"}));
    // Scripts and AdoTypes are indexed by a key's position in the fixed lists ScriptKeys (41 keys)
    // and AdoTypeNames (37 names).
    EXPECT_EQ(state->Scripts[TSchemaEditState::ScriptKeys().indexOf("CREATE_TABLE")],
              "CREATE TABLE %TABLENAME% (\n%COLUMNS%\n)%TERM%");
    EXPECT_EQ(state->AdoTypes[TSchemaEditState::AdoTypeNames().indexOf("adVarChar")], "VARCHAR");
    EXPECT_EQ(TSchemaEditState::ScriptKeys().size(), 41);
    EXPECT_EQ(TSchemaEditState::AdoTypeNames().size(), 37);
    // Loading alone does not mark the state modified.
    EXPECT_FALSE(state->Modified());
}

// Saved unchanged, the file is the same document: no absent key gains a value, and the keys and
// sections the editor does not know stay.
TEST_F(SchemaEditState, SavedUnchangedWritesNoKeyTheUserDidNotTouch) {
    // The file is read as INI text before any state opens it, so the comparison is with the text
    // the fixture wrote.
    TNTMIni before(FFile);
    auto state = Open();
    EXPECT_EQ(Saved(*state), before.GetText());
}

TEST_F(SchemaEditState, WritesTheKeysTheUserChangedAndKeepsUnknownOnes) {
    auto state = Open();
    state->SetBool("use_views", false);
    state->Config["max_name_length"] = "63";
    state->Config["auto_increment_trigger_code"] = "BEGIN\nEND";
    state->SetRoutineKind("PACKAGE", true);
    state->Scripts[TSchemaEditState::ScriptKeys().indexOf("CREATE_TABLE")] =
        "CREATE TABLE %TABLENAME%\n(%COLUMNS%)";
    state->AdoTypes[TSchemaEditState::AdoTypeNames().indexOf("adBigInt")] = "BIGINT";
    state->IndexOptions = "METHOD=BTREE\nFILLFACTOR";
    // Each edit above marks the state modified, and the save below clears the mark.
    EXPECT_TRUE(state->Modified());
    Saved(*state);
    EXPECT_FALSE(state->Modified());
    const TNTMIni ini(FFile);
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"use_views", "?"), "0");
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"max_name_length", "?"), "63");
    // "BEGIN\nEND" is written as "BEGIN#13#10END", and TSchema later reads it back as
    // "BEGIN\r\nEND".
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"auto_increment_trigger_code", "?"), "BEGIN#13#10END");
    // PACKAGE is appended after the two routine kinds already present, joined with ";".
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"routine_types", "?"), "FUNCTION;PROCEDURE;PACKAGE");
    EXPECT_EQ(ini.ReadString(u"SCRIPT", u"CREATE_TABLE", "?"), "CREATE TABLE %TABLENAME%#13#10(%COLUMNS%)");
    EXPECT_EQ(ini.ReadString(u"ADOTYPES", u"adBigInt", "?"), "BIGINT");
    // Index options become one section key per line. A line without "=" gets an empty value, so
    // FILLFACTOR is written as "FILLFACTOR=".
    EXPECT_EQ(ini.ReadSectionValues(u"INDEX_OPTIONS"), QStringList({"METHOD=BTREE", "FILLFACTOR="}));
    // untouched: absent keys stay absent, unknown keys and sections stay
    for (const char* key : {"use_schemas", "use_triggers", "auto_increment_count", "commentbegin"})
        EXPECT_FALSE(ini.ValueExists(u"CONFIG", QString::fromLatin1(key))) << key;
    // A key is written only when its own value changed: editing CREATE_TABLE does not write
    // DROP_TABLE, and editing adBigInt does not write adBoolean.
    EXPECT_FALSE(ini.ValueExists(u"SCRIPT", u"DROP_TABLE"));
    EXPECT_FALSE(ini.ValueExists(u"ADOTYPES", u"adBoolean"));
    EXPECT_EQ(ini.ReadString(u"SCRIPT", u"ALTER_TABLECOLUMN", "?"),
              "ALTER TABLE %TABLENAME% ALTER %COLUMNNAME%%TERM%");
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"ref_int_default", "?"), "NO ACTION");
    EXPECT_EQ(ini.ReadString(u"EXTRA", u"kept", "?"), "yes");
    // the design program reads what was typed
    TSchema schema;
    const QString copy = FDir.filePath("POSTGRESQL12.ini");
    QFile::copy(FFile, copy);
    // Loading the saved copy through TSchema checks the round trip: each #13#10 comes back as CR
    // LF, and "63" comes back as a number.
    schema.LoadFromFile(copy);
    EXPECT_FALSE(schema.FUseViews);
    EXPECT_EQ(schema.FMaxNameLength, 63);
    EXPECT_EQ(schema.FAutoIncrementTriggerCode, "BEGIN\r\nEND");
    EXPECT_EQ(schema.GetScriptTag("CREATE_TABLE"), "CREATE TABLE %TABLENAME%\r\n(%COLUMNS%)");
}

TEST_F(SchemaEditState, DataTypesAreWrittenInNameOrderOnceChanged) {
    auto state = Open();
    // A new definition is made from INTEGER and then given its own definition text, named AINT.
    TDataTypeDef* copy = state->DataTypes.CreateDataTypeDef(state->DataTypes.LocateDef("INTEGER"));
    copy->SetTypeDef("AINT;INT;;;;;");
    // After sorting, AINT comes first. The section is renumbered N0 to N4 in name order, so the
    // saved keys follow the sort and not the order of insertion.
    state->DataTypes.DefaultSortItems();
    Saved(*state);
    const TNTMIni ini(FFile);
    EXPECT_EQ(ini.ReadSectionValues(u"DATATYPES"),
              QStringList({"N0=AINT;INT;;;;;", "N1=BIGINT;BIGINT;;;;;SERIAL",
                           "N2=INTEGER;INTEGER;;;DEFAULT:T00;;", "N3=SERIAL;SERIAL;;;;INTEGER;#SERIAL#",
                           "N4=VARCHAR;VARCHAR(%LENGTH%);;;DEFAULT:T00&LENGTH:I1050;;"}));
}

// Switching between Sequence and Generator keeps the edits of the kind that was shown.
TEST_F(SchemaEditState, SwitchingTheSequenceKindKeepsTheShownKindsEdits) {
    auto state = Open();
    // A new state shows the Sequence kind.
    EXPECT_EQ(state->ShownKind(), TSequenceKind::Sequence);
    state->ShownFields().InsertField("CACHE:I00");
    // Switching keeps the Sequence edits. The Generator fields are shown as the file gives them:
    // "START:I000".
    state->ShowKind(TSequenceKind::Generator);
    EXPECT_EQ(state->ShownFields().Encode(), "START:I000");
    state->ShownFields().InsertField("STEP:I001");
    state->ShowKind(TSequenceKind::Sequence);
    // Fields are encoded in name order and joined with "&": CACHE, inserted last, comes first.
    EXPECT_EQ(state->ShownFields().Encode(), "CACHE:I00&INCREMENT:I001&START:I001");
    Saved(*state);
    const TNTMIni ini(FFile);
    // Both kinds are saved, each with its own edits.
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"sequence_def", "?"), "CACHE:I00&INCREMENT:I001&START:I001");
    EXPECT_EQ(ini.ReadString(u"CONFIG", u"generator_def", "?"), "START:I000&STEP:I001");
}

// The checks of Save, one row each in the order Save makes them: the fault, the tab and field the
// window shows, the message. A failed save leaves the file byte for byte as it was.
struct TCheckRow {
    // The name is used only in failure messages.
    const char* Name;
    // Applies exactly one fault to a freshly opened state.
    std::function<void(TSchemaEditState&)> Fault;
    // Compared with ==, so the tab, the field and the message must all match.
    TSaveProblem Expected;
};

// The rows are listed in the order Save checks them, and ChecksComeInTheirOrder relies on that
// order. The static vector is built once and shared by both tests.
const std::vector<TCheckRow>& CheckRows() {
    static const std::vector<TCheckRow> rows = {
        {"blank schema name",
         [](TSchemaEditState& s) { s.SchemaName = "  "; },
         {TSchemaTab::Globals, "schema_name", "Missing schema name."}},
        {"name length not a number",
         [](TSchemaEditState& s) { s.Config["max_name_length"] = "3x"; },
         {TSchemaTab::Globals, "max_name_length", "Invalid object name length value."}},
        {"auto-increment count empty",
         [](TSchemaEditState& s) { s.Config["auto_increment_count"] = ""; },
         {TSchemaTab::AutoIncrement, "auto_increment_count", "Invalid auto-increment count value."}},
        {"unknown default type",
         [](TSchemaEditState& s) { s.Config["default_datatype"] = "TEXT"; },
         {TSchemaTab::Globals, "default_datatype", "Unknown default data type."}},
        {"auto-increment type not auto-increment",
         [](TSchemaEditState& s) { s.DataTypes.LocateDef("INTEGER")->FAutoIncrementType = "VARCHAR"; },
         {TSchemaTab::Datatypes, "INTEGER",
          "Data type \"INTEGER\" references an unknown auto-increment type \"VARCHAR\""}},
        {"unknown foreign key type",
         [](TSchemaEditState& s) { s.DataTypes.LocateDef("SERIAL")->FForeignKeyType = "INT4"; },
         {TSchemaTab::Datatypes, "SERIAL",
          "Data type \"SERIAL\" references an unknown foreign key type \"INT4\""}},
        {"ADO type mapped to unknown type",
         [](TSchemaEditState& s) { s.AdoTypes[TSchemaEditState::AdoTypeNames().indexOf("adChar")] = "CHAR"; },
         {TSchemaTab::AdoTypes, "adChar",
          "ADO data type \"adChar\" is mapped to an unknown database data type."}},
    };
    return rows;
}

TEST_F(SchemaEditState, EachCheckOfSaveNamesItsTabFieldAndMessageAndLeavesTheFile) {
    // Bytes, not text, so any change to line ends or encoding would count too.
    const QByteArray before = ReadFileBytes(FFile);
    for (const TCheckRow& row : CheckRows()) {
        // Each row opens its own state, so the faults do not add up.
        auto state = Open();
        // The fixture itself passes every check, so the problem found below comes from the row's
        // fault.
        ASSERT_TRUE(state->Problems().isEmpty());
        row.Fault(*state);
        const std::optional<TSaveProblem> problem = state->Save();
        ASSERT_TRUE(problem) << row.Name;
        EXPECT_EQ(*problem, row.Expected) << row.Name << ": " << problem->Message.toStdString();
        EXPECT_EQ(ReadFileBytes(FFile), before) << row.Name;
    }
}

TEST_F(SchemaEditState, ChecksComeInTheirOrder) {
    auto state = Open();
    // The faults are applied in reverse, so the order of Problems cannot come from the order of
    // the edits.
    for (auto it = CheckRows().rbegin(); it != CheckRows().rend(); ++it)
        it->Fault(*state);
    QList<TSaveProblem> expected;
    for (const TCheckRow& row : CheckRows())
        expected << row.Expected;
    // Problems lists every failure in check order, and Save returns only the first, the blank
    // schema name.
    EXPECT_EQ(state->Problems(), expected);
    EXPECT_EQ(*state->Save(), expected.front());
}

TEST_F(SchemaEditState, CaseDoesNotMatterInReferencesAndAMarkerIsExact) {
    auto state = Open();
    // References match whatever their case: "varchar" finds VARCHAR, and "integer" serves for
    // whichever ADO name comes first.
    state->Config["default_datatype"] = "varchar";
    state->DataTypes.LocateDef("INTEGER")->FForeignKeyType = "bigint";
    state->AdoTypes[0] = "integer";
    EXPECT_TRUE(state->Problems().isEmpty());
    // A marker in #...# form must match exactly. The lowercase "#serial#" gives one problem,
    // reported on INTEGER.
    state->DataTypes.LocateDef("INTEGER")->FAutoIncrementType = "#serial#";
    ASSERT_EQ(state->Problems().size(), 1);
    EXPECT_EQ(state->Problems()[0].Field, "INTEGER");
}

TEST_F(SchemaEditState, AFileThatDoesNotReadIsAnError) {
    // A DATATYPES line with an empty name stops the load with the message DataTypeDefinition uses.
    WriteTextFile(FFile, "[DATATYPES]\nN0=;INTEGER\n");
    EXPECT_THROW_MSG(Open(), "Datatype name missing.");
    // An input field whose type letter is not known also stops the load.
    WriteTextFile(FFile, "[CONFIG]\nsequence_def=X:Q00\n");
    EXPECT_THROW_MSG(Open(), "unknown data type.");
    // A missing file throws EntivaError; its message is not checked.
    EXPECT_THROW(TSchemaEditState::Load(FDir.filePath("missing.ini")), EntivaError);
}

// The input field editor's checks: what it refuses would make the file unreadable or read back
// otherwise.
TEST(InputFieldDefinition, RefusesWhatWouldNotReadBack) {
    using T = TInputType;
    // With an integer type, the first flag set, the second clear and default 50, the encoding is
    // the name, ":", I, 1, 0 and then 50, giving "LENGTH:I1050". A pick list follows after another
    // ":", its lines joined with "|".
    EXPECT_EQ(InputFieldDefinition("LENGTH", T::ipInteger, true, false, {}, "50"), "LENGTH:I1050");
    EXPECT_EQ(InputFieldDefinition("U", T::ipBoolean, true, true, {"0=", "1=UNSIGNED"}, ""),
              "U:B11:0=|1=UNSIGNED");
    // Rows with a null Message only have to throw; their text is not compared. Those rows put ":",
    // "|" or "&" into a default or pick-list value.
    const struct {
        QString Name;
        T Type;
        QStringList PickList;
        QString Default;
        const char* Message;
    } refused[] = {
        {"", T::ipText, {}, "", "Empty input name is not allowed"},
        {"X", T::ipUnknown, {}, "", "Unknown input type is not allowed"},
        {"B", T::ipBoolean, {"0=", "1=Y", "2=Z"}, "", "invalid number(need 2) of boolean picklist values."},
        {"B", T::ipBoolean, {"0="}, "", "invalid number(need 2) of boolean picklist values."},
        {"X", T::ipText, {}, "a:b", nullptr},
        {"X", T::ipText, {"a|b"}, "", nullptr},
        {"X", T::ipText, {}, "a&b", nullptr},
    };
    for (const auto& r : refused) {
        try {
            // Both flags are false, so any refusal comes from the name, the type, the pick list or
            // the default.
            InputFieldDefinition(r.Name, r.Type, false, false, r.PickList, r.Default);
            // Reaching this line means the definition was accepted.
            ADD_FAILURE() << "accepted " << r.Name.toStdString() << " " << r.Default.toStdString();
        } catch (const EntivaError& e) {
            // Only EntivaError is caught; any other exception leaves the test body, and gtest
            // reports it as a failure.
            if (r.Message) {
                EXPECT_EQ(e.message(), r.Message);
            }
        }
    }
}

TEST(DataTypeDefinition, QuotesWhatNeedsItAndRefusesMissingParts) {
    // The parts are joined with ";". A part that contains ";" is trimmed and quoted, so " ; x"
    // becomes "\"; x\"", while empty parts stay empty.
    EXPECT_EQ(DataTypeDefinition("ENUM", "ENUM(%ITEMS%)", " ; x", "ITEMS:T10", "", ""),
              "ENUM;ENUM(%ITEMS%);\"; x\";;ITEMS:T10;;");
    EXPECT_THROW_MSG(DataTypeDefinition("", "X", "", "", "", ""), "Datatype name missing.");
    // A template of spaces only counts as missing.
    EXPECT_THROW_MSG(DataTypeDefinition("X", " ", "", "", "", ""), "Datatype template missing.");
}

TEST(DefaultInputs, TheUsersCopyWinsOnceWritten) {
    QTemporaryDir dir;
    const QString installed = dir.filePath("data/schemora.inputs");
    const QString user = dir.filePath("user/Entiva 6/schemora.inputs");
    const TDefaultInputs inputs(installed, user);
    // Neither file exists yet, so Read gives an empty list without an error.
    EXPECT_TRUE(inputs.Read().isEmpty());
    QDir().mkpath(dir.filePath("data"));
    WriteTextFile(installed, "LENGTH:I1050\n\nDEFAULT:T00\n");
    // The blank line in the installed file is skipped.
    EXPECT_EQ(inputs.Read(), QStringList({"LENGTH:I1050", "DEFAULT:T00"}));
    inputs.Append("CHECK:T00");
    // Append never writes the installed file.
    EXPECT_EQ(ReadTextFile(installed), "LENGTH:I1050\n\nDEFAULT:T00\n");
    // The appended line joins the installed lines, so the user's copy starts from them.
    EXPECT_EQ(inputs.Read(), QStringList({"LENGTH:I1050", "DEFAULT:T00", "CHECK:T00"}));
    WriteTextFile(installed, "OTHER:T00\n");
    // Once the user's copy exists, changes to the installed file no longer show.
    EXPECT_EQ(inputs.Read(), QStringList({"LENGTH:I1050", "DEFAULT:T00", "CHECK:T00"}));
}

TEST(DefaultInputs, TheShippedListReads) {
    // With an empty user path, only the installed file is read.
    const TDefaultInputs inputs(QStringLiteral(ENTIVA_DATA_DIR "/schemora.inputs"), QString());
    const QStringList lines = inputs.Read();
    ASSERT_FALSE(lines.isEmpty());
    TInputFields fields;
    // Every shipped line must parse as an input field.
    for (const QString& line : lines)
        EXPECT_NO_THROW(fields.InsertField(line)) << line.toStdString();
}

} // namespace
