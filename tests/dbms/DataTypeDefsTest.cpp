/*
 * Tests the layer that turns a data type definition into DDL text. TInputField parses one
 * "NAME:type-and-flags[:picklist]" spec, and TInputFields keeps a set of them sorted by name.
 * TDataTypeDef reads a semicolon-separated line whose template names its input fields as %MACRO%.
 * The values for those fields live in TInputFieldValues, which ParseScript and ExpandMacros
 * substitute, dropping {optional groups} whose macros are empty. TDataTypeDefs reads and writes
 * the whole [DATATYPES] section of a config.
 */
#include "dbms/DataTypeDefs.h"
#include "TestUtils.h"
#include "foundation/Errors.h"
#include "foundation/NTMIni.h"
#include "foundation/XML.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

// GetParam returns the text before the first separator and removes it, together with the
// separator, from s. Tracing "a||b" gives "a" (s = "|b"), then "" (s = "b"), then "b" with s
// empty. A trailing separator is consumed with the last token.
TEST(GetParam, SplitsAtFirstSeparator) {
    QString s = QStringLiteral("a||b");
    EXPECT_EQ(GetParam(s, u'|'), QStringLiteral("a"));
    EXPECT_EQ(GetParam(s, u'|'), QString());
    EXPECT_EQ(GetParam(s, u'|'), QStringLiteral("b"));
    EXPECT_TRUE(s.isEmpty());
    s = QStringLiteral("a|");
    EXPECT_EQ(GetParam(s, u'|'), QStringLiteral("a"));
    EXPECT_TRUE(s.isEmpty());
}

TEST(InputField, ParsesAndWritesBack) {
    // The written form matches the input except for the type letter: a lower-case 'i' comes back
    // as 'I'. Blanks inside a picklist such as " utf8 " are kept as written.
    const std::pair<const char*, const char*> good[] = {
        {"LENGTH:i1050", "LENGTH:I1050"},
        {"UNSIGNED:B11:0=|1=UNSIGNED", "UNSIGNED:B11:0=|1=UNSIGNED"},
        {"B:B00x:0=|1=UNSIGNED", "B:B00x:0=|1=UNSIGNED"},
        {"CS:T00:latin1| utf8 ", "CS:T00:latin1| utf8 "},
        {"F:F01", "F:F01"},
    };
    for (auto [text, written] : good)
        EXPECT_EQ(TInputField(QString::fromLatin1(text)).AsTemplate(), QString::fromLatin1(written));

    // The two digits after the type letter set the required and read-only flags. The picklist
    // gives the text for false (empty) and for true ("UNSIGNED").
    const TInputField f(QStringLiteral("UNSIGNED:B11:0=|1=UNSIGNED"));
    EXPECT_EQ(f.FInputType, TInputType::ipBoolean);
    EXPECT_TRUE(f.FRequired);
    EXPECT_TRUE(f.FReadOnly);
    EXPECT_EQ(f.BooleanText(true), QStringLiteral("UNSIGNED"));
    EXPECT_EQ(f.BooleanText(false), QString());
}

TEST(InputField, Errors) {
    // These cases show the parse order of the checks. A bad first digit is a required-flag error,
    // and a missing second digit is a read-only error. A missing or unknown type letter, an empty
    // name, a blank definition, and a Boolean without exactly two picklist values are each
    // rejected with their own message.
    const std::pair<const char*, const char*> bad[] = {
        {"X:T2", "invalid required flag."},
        {"X:T1", "invalid readonly flag."},
        {"X:", "unknown data type."},
        {"X:Q00", "unknown data type."},
        {":T00", "no name specified."},
        {"   ", "empty field definition."},
        {"B:B00", "invalid number(need 2) of boolean picklist values."},
    };
    for (auto [text, message] : bad)
        EXPECT_THROW_MSG(TInputField(QString::fromLatin1(text)), QString::fromLatin1(message));
}

TEST(InputFields, DecodeSortsByName) {
    TInputFields fields;
    // Entries are split at '&' and leading blanks are dropped. Sorting ignores case: "a" comes
    // before "B", although 'B' sorts first in plain code order. IndexOfField also ignores case.
    fields.Decode(QStringLiteral("B:T00& a:T00"));
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Encode(), QStringLiteral("a:T00&B:T00"));
    EXPECT_EQ(fields.IndexOfField(QStringLiteral("b")), 1);
    // A single bad entry makes the whole Decode throw EntivaError.
    EXPECT_THROW(fields.Decode(QStringLiteral("A:T00&X:Z00")), EntivaError);
}

TEST(DataTypeDef, DefinitionLines) {
    const TDataTypeDef plain(QStringLiteral("INTEGER;INTEGER;;;;;"));
    EXPECT_EQ(plain.AsTemplate(), QStringLiteral("INTEGER;INTEGER;;;;;"));
    const TDataTypeDef short_(QStringLiteral("TEXT;TEXT"));
    // A line with fewer fields is padded, so AsTemplate always writes the full set of seven
    // fields.
    EXPECT_EQ(short_.AsTemplate(), QStringLiteral("TEXT;TEXT;;;;;"));
    const TDataTypeDef varchar(QStringLiteral("VARCHAR;VARCHAR(%LENGTH%);;;LENGTH:I1050;;"));
    EXPECT_EQ(varchar.GetInputFieldCount(), 1);
    EXPECT_EQ(varchar.AsTemplate(), QStringLiteral("VARCHAR;VARCHAR(%LENGTH%);;;LENGTH:I1050;;"));

    // Double quotes keep a leading blank and a ';' inside one field. FOptions is appended to the
    // script, giving "INT UNSIGNED", and the quoted template survives a second round trip
    // unchanged.
    const TDataTypeDef quoted(QStringLiteral("INT;INT;\" UNSIGNED\";;;;\"A;B\""));
    EXPECT_EQ(quoted.FOptions, QStringLiteral(" UNSIGNED"));
    EXPECT_EQ(quoted.AsScript(), QStringLiteral("INT UNSIGNED"));
    EXPECT_EQ(TDataTypeDef(quoted.AsTemplate()).AsTemplate(), quoted.AsTemplate());

    // For this line AsScript yields the definition's name "SERIAL", not its second field
    // "INTEGER". The definition also counts as serial and auto-increment, and refuses a NOT NULL
    // constraint.
    const TDataTypeDef serial(QStringLiteral("SERIAL;INTEGER;#SERIAL;;;INTEGER;#SERIAL#"));
    EXPECT_EQ(serial.AsScript(), QStringLiteral("SERIAL"));
    EXPECT_TRUE(serial.IsSerial());
    EXPECT_TRUE(serial.IsAutoIncrement());
    EXPECT_FALSE(serial.AllowNotNullConstraint());
    // The last field names the type that GetAutoIncDataType gives for BIGINT. BIGINT itself is not
    // auto-increment and accepts NOT NULL.
    const TDataTypeDef bigint(QStringLiteral("BIGINT;BIGINT;;;DEFAULT:T00;;BIGSERIAL"));
    EXPECT_FALSE(bigint.IsAutoIncrement());
    EXPECT_EQ(bigint.GetAutoIncDataType(QStringLiteral("BIGINT")), QStringLiteral("BIGSERIAL"));
    EXPECT_TRUE(bigint.AllowNotNullConstraint());

    // An empty first field is reported as a missing name, and a line with only one field as a
    // missing template.
    EXPECT_THROW_MSG(TDataTypeDef(QStringLiteral(";X")), "Datatype name missing.");
    EXPECT_THROW_MSG(TDataTypeDef(QStringLiteral("X")), "Datatype template missing.");
}

TEST(ParseScript, OptionalGroups) {
    TInputFieldValues values;
    values.Add(QStringLiteral("PRECISION"), QStringLiteral("10"));
    values.Add(QStringLiteral("SCALE"), QStringLiteral(" 2 "));
    values.Add(QStringLiteral("X"), QString());
    // Macro names ignore case ("%precision%"), and a value's outer blanks are trimmed (" 2 " gives
    // "2"). A group is dropped when any macro in it is empty or unknown. "%%" and an unterminated
    // "%PRECISION" produce nothing, and a '}' with no open group stays as text. The group case
    // traces as follows: the outer group loses %NONE%, so all of "a…c{d}" goes; then "e" is kept
    // and "{f%SCALE%}" gives "f2".
    const std::pair<const char*, const char*> cases[] = {
        {"DECIMAL(%PRECISION%{,%SCALE%})", "DECIMAL(10,2)"},
        {"DECIMAL(%precision%{,%NONE%})", "DECIMAL(10)"},
        {"A{B%X%C}D", "AD"},
        {"x{y{%X%}z}w", "xyzw"},
        {"a%%b", "ab"},
        {"open %PRECISION", "open "},
        // A group that loses a macro is skipped with the groups inside it; the scan goes on after it.
        {"{a{%X%}b%NONE%c{d}}e{f%SCALE%}", "ef2"},
        // A group inside a macro name expands in place; the name reads on around it.
        {"%PRE{<%SCALE%>}CISION%", "<2>10"},
        {"a}b{%X%}}c", "a}b}c"},
    };
    for (auto [script, result] : cases)
        EXPECT_EQ(ParseScript(QString::fromLatin1(script), values, false), QString::fromLatin1(result))
            << script;
    // Writing a value for X makes the same group survive, and its macro expands inside it.
    values.Write(QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_EQ(ParseScript(QStringLiteral("A{B%X%C}D"), values, false), QStringLiteral("AB1CD"));
    EXPECT_THROW_MSG(ParseScript(QStringLiteral("A{B"), values, false), "Closing bracket \"}\" expected");
}

// Write removes an entry when given an empty value, so STRAY is gone. GetValue of a name never
// written returns an empty string.
TEST(InputFieldValues, WriteValidateCopy) {
    TInputFields fields;
    fields.Decode(QStringLiteral("LENGTH:I1050&UNSIGNED:B11:0=|1=UNSIGNED&CS:T11latin1:latin1|utf8"));
    TInputFieldValues values;
    values.Write(QStringLiteral("length"), QStringLiteral("20"));
    values.Write(QStringLiteral("UNSIGNED"), QStringLiteral("yes"));
    values.Write(QStringLiteral("CS"), QStringLiteral("UTF8"));
    values.Write(QStringLiteral("STRAY"), QStringLiteral("1"));
    values.Write(QStringLiteral("STRAY"), QString());
    EXPECT_EQ(values.IndexOfName(QStringLiteral("STRAY")), -1);
    EXPECT_EQ(values.GetValue(QStringLiteral("absent")), QString());
    values.Write(QStringLiteral("OTHER"), QStringLiteral("x"));

    // Validate keeps the values' own order and spelling ("length"). It drops OTHER, which is not a
    // field, and clears the Boolean because "yes" is not its true text. CS keeps "UTF8" as
    // written.
    TInputFieldValues validated = values;
    validated.Validate(fields);
    EXPECT_EQ(validated.Lines(), (QStringList{"length=20", "UNSIGNED=", "CS=UTF8"}));

    // CopyFrom rebuilds the list in the fields' sorted order with the fields' names. "ebcdic" is
    // not in the CS picklist and gives way to "latin1", LENGTH keeps 20, and the Boolean's "yes"
    // becomes empty.
    TInputFieldValues copied = values;
    copied.Write(QStringLiteral("CS"), QStringLiteral("ebcdic"));
    copied.CopyFrom(fields);
    EXPECT_EQ(copied.Lines(), (QStringList{"CS=latin1", "LENGTH=20", "UNSIGNED="}));
    // The true text is written in lower case, and after the next CopyFrom it keeps that spelling
    // rather than taking the definition's "UNSIGNED".
    copied.Write(QStringLiteral("UNSIGNED"), QStringLiteral("unsigned"));
    copied.CopyFrom(fields); // a Boolean's true text survives a change of definition
    EXPECT_EQ(copied.GetValue(QStringLiteral("UNSIGNED")), QStringLiteral("unsigned"));
}

TEST(InputFieldValues, XmlRoundTrip) {
    TInputFieldValues values;
    values.Add(QStringLiteral("LENGTH"), QStringLiteral("20"));
    values.Add(QStringLiteral("DEFAULT"), QStringLiteral("'a<b'"));
    TXMLNode node;
    values.WriteXML(*node.AddChild(QStringLiteral("PROPERTIES")));
    TInputFieldValues back;
    back.ReadXML(*node.Find(u"PROPERTIES"));
    // The value holding '<' and quotes must read back equal, and the comparison covers the whole
    // name/value list.
    EXPECT_EQ(back, values);
}

TEST(DataTypeDefs, ConfigRoundTripIsSorted) {
    TNTMIni ini;
    ini.SetText(
        QStringLiteral("[DATATYPES]\nA1=VARCHAR;VARCHAR(%LENGTH%);;;LENGTH:I1050;;\nzz=bigint;BIGINT;;;;;\n"
                       "N7=CHAR;CHAR(%LENGTH%);;;LENGTH:I101;;\n"));
    TDataTypeDefs defs;
    // ReadConfig orders the definitions by type name ignoring case, giving bigint, CHAR, VARCHAR,
    // whatever their keys were. LocateDef also ignores case, so "Varchar" finds index 2.
    defs.ReadConfig(ini);
    ASSERT_EQ(defs.Count(), 3);
    EXPECT_EQ(defs.Def(0)->FName, QStringLiteral("bigint"));
    EXPECT_EQ(defs.LocateDef(QStringLiteral("Varchar")), defs.Def(2));
    defs.WriteConfig(ini);
    // WriteConfig renumbers the keys N0, N1, N2 in list order, and the old keys A1, zz and N7
    // disappear.
    EXPECT_EQ(ini.ReadSection(u"DATATYPES"), (QStringList{"N0", "N1", "N2"}));
    TDataTypeDefs again;
    again.ReadConfig(ini);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.Def(i)->AsTemplate(), defs.Def(i)->AsTemplate());

    // Passing nullptr yields a definition with the default name. DestroyDataTypeDef also nulls the
    // caller's pointer, and the count returns to 3.
    TDataTypeDef* created = defs.CreateDataTypeDef(nullptr);
    EXPECT_EQ(created->FName, QStringLiteral("NEW_DATATYPE"));
    defs.DestroyDataTypeDef(created);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(defs.Count(), 3);

    // The first line is valid and the second has no name, so the read fails partway through.
    ini.SetText(QStringLiteral("[DATATYPES]\nN0=X;X\nN1=;broken\n"));
    EXPECT_THROW(defs.ReadConfig(ini), EntivaError);
    EXPECT_EQ(defs.Count(), 3); // a failed read leaves the list as it was
}

// Only the macros up to the first empty one in a group are asked for, left to right.
TEST(ExpandMacros, AsksForMacrosInOrderUntilAGroupIsLost) {
    QStringList asked;
    const auto value = [&asked](const QString& name) {
        asked << name;
        return name == u"NONE" ? QString() : name.toLower();
    };
    // Trace: %A% gives "a". In the first group, B is asked, then NONE comes back empty, so the
    // group is lost and C is never asked. In the second group, D is asked and the inner NONE drops
    // only the inner group, so "d" stays. Then %E% gives "e", for "ade" in all.
    EXPECT_EQ(ExpandMacros(QStringLiteral("%A%{%B%%NONE%%C%}{%D%{%NONE%}}%E%"), value, false),
              QStringLiteral("ade"));
    EXPECT_EQ(asked, (QStringList{"A", "B", "NONE", "D", "NONE", "E"}));
}

// Groups nested a hundred thousand deep: once memory quadratic in the depth, now linear.
TEST(ExpandMacros, DeepGroupsExpandInLinearMemory) {
    constexpr int depth = 100000;
    TInputFieldValues values;
    values.Add(QStringLiteral("X"), QStringLiteral("1"));
    const QString opening = QStringLiteral("{a").repeated(depth);
    const QString closing = QString(depth, u'}');
    // Every level keeps its 'a', so the result is 100000 a's followed by the value 1.
    EXPECT_EQ(ParseScript(opening + QStringLiteral("%X%") + closing, values, false),
              QString(depth, u'a') + u'1');
    // Only the innermost group holds the missing macro, so only its 'a' is lost: depth - 1 a's
    // remain.
    EXPECT_EQ(ParseScript(opening + QStringLiteral("%NONE%") + closing, values, false),
              QString(depth - 1, u'a'));
    // One closing brace short, at this depth, still gives the same error as a short template.
    EXPECT_THROW_MSG(ParseScript(opening + closing.chopped(1), values, false),
                     "Closing bracket \"}\" expected");
}

// A macro's value may expand a template again through the callback, as the model's objects do (a
// column's %AUTO_INCREMENT% expands the schema's identity code). A template that leads back to the
// macro being expanded is an error naming it, not a stack overflow.
TEST(ExpandMacros, TemplatesThatLeadBackToTheirMacroAreErrors) {
    struct TTemplates {
        std::map<QString, QString> Values;
        // Each tag's value is expanded again through the same callback, so a value that names a
        // tag recurses into ExpandMacros.
        QString Expand(const QString& script) const {
            return ExpandMacros(
                script, [this](const QString& tag) { return Expand(Values.at(tag)); }, false);
        }
    };
    const struct {
        std::map<QString, QString> values;
        const char* message;
    } cases[] = {
        {{{"AUTO_INCREMENT", "IDENTITY %AUTO_INCREMENT%"}}, "The macro %AUTO_INCREMENT% refers to itself"},
        {{{"AUTO_INCREMENT", "{%AUTO_INCREMENT%}"}}, "The macro %AUTO_INCREMENT% refers to itself"},
        {{{"AUTO_INCREMENT", "%DATA_TYPE%"}, {"DATA_TYPE", "INT %AUTO_INCREMENT%"}},
         "The macro %AUTO_INCREMENT% refers to itself through %DATA_TYPE%"},
        {{{"AUTO_INCREMENT", "%A%"}, {"A", "%B%"}, {"B", "%AUTO_INCREMENT%"}},
         "The macro %AUTO_INCREMENT% refers to itself through %A%, %B%"},
    };
    for (const auto& c : cases) {
        const TTemplates templates{c.values};
        EXPECT_THROW_MSG(templates.Expand(QStringLiteral("x %AUTO_INCREMENT%")), c.message);
    }
    // The same macro on nested levels is no cycle while it ends, and the failures above left nothing
    // behind on the thread.
    int depth = 0;
    // Each call increments depth and wraps a further expansion in "<…>" until the 20th call
    // returns "n". The calls at depths 1 to 19 give 19 pairs of brackets around "n".
    const std::function<QString(const QString&)> levels = [&](const QString&) {
        return ++depth < 20 ? ExpandMacros(QStringLiteral("<%NAME%>"), levels, false) : QStringLiteral("n");
    };
    EXPECT_EQ(ExpandMacros(QStringLiteral("%NAME%"), levels, false),
              QStringLiteral("<").repeated(19) + u'n' + QStringLiteral(">").repeated(19));
}
