// The datatype repository file: a round trip, entries of types the schema lacks, and files that do
// not load, which stay as they are.
#include "dbms/UserTypes.h"
#include "ShippedSchemas.h"
#include "TestUtils.h"
#include "dbms/Schema.h"
#include "foundation/Errors.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The file name expected below is this schema's name in lower case with the .ut extension.
const TSchema& Postgres() {
    return *ShippedSchemas().FindSchema(QStringLiteral("POSTGRESQL9"));
}

} // namespace

// Choosing a new type resets the values to that type's defaults, so the LENGTH of 99 written
// beforehand is gone.
TEST(UserTypes, SettingATypeUpperCasesItAndTakesItsDefaults) {
    TUserType entry(&Postgres());
    entry.FDataTypeDefValues.Write(QStringLiteral("LENGTH"), QStringLiteral("99"));
    entry.SetDataTypeDef(QStringLiteral("varchar"));
    EXPECT_EQ(entry.FDataTypeDef, QStringLiteral("VARCHAR"));
    ASSERT_NE(entry.FDataTypeDefObject, nullptr);
    TInputFieldValues defaults;
    // GetDefaultValues fills the given values with each input field's default, and the entry's
    // values must equal them exactly.
    entry.FDataTypeDefObject->FInputFields.GetDefaultValues(defaults);
    EXPECT_EQ(entry.FDataTypeDefValues, defaults);
    entry.FDataTypeDefValues.Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
    entry.SetDataTypeDef(QStringLiteral("VARCHAR")); // the same type keeps its values
    EXPECT_EQ(entry.FDataTypeDefValues.GetValue(QStringLiteral("LENGTH")), QStringLiteral("10"));
    // DisplayText puts the LENGTH value in brackets after the type name.
    EXPECT_EQ(entry.DisplayText(), QStringLiteral("VARCHAR(10)"));
}

// The entries are added as postal_code and then Amount, and they come back as Amount and then
// postal_code.
TEST(UserTypes, RoundTripKeepsEveryEntrySortedByName) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("UserType"));
    TUserTypes types(Postgres(), folder);
    // A missing file is not an error when loading, and it leaves the list empty.
    types.LoadFromFile(); // no file yet: empty
    EXPECT_EQ(types.Count(), 0);
    TUserType* zip = types.Add();
    zip->FName = QStringLiteral("postal_code");
    zip->SetDataTypeDef(QStringLiteral("VARCHAR"));
    zip->FDataTypeDefValues.Write(QStringLiteral("LENGTH"), QStringLiteral("10"));
    // The quotes, ampersand and angle brackets must survive the XML write and read unchanged.
    zip->FDescription = QStringLiteral("A \"postal\" code & more <ten>");
    zip->FNullable = false;
    TUserType* odd = types.Add();
    odd->FName = QStringLiteral("Amount");
    // A type the schema lacks is kept by its name with no values, and it is saved and read back as
    // it stands.
    odd->SetDataTypeDef(QStringLiteral("NO_SUCH_TYPE"));
    types.SaveToFile();
    // The UserType folder did not exist before the save. The reload below still finds both
    // entries, so the save created it.
    EXPECT_EQ(types.FileName(), folder + QStringLiteral("/postgresql9.ut"));

    TUserTypes back(Postgres(), folder);
    back.LoadFromFile();
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(0)->FName, QStringLiteral("Amount"));
    EXPECT_EQ(back.Item(0)->DisplayText(), QStringLiteral("NO_SUCH_TYPE"));
    const TUserType& z = *back.Item(1);
    EXPECT_EQ(z.DisplayText(), QStringLiteral("VARCHAR(10)"));
    EXPECT_EQ(z.FDescription, zip->FDescription);
    EXPECT_FALSE(z.FNullable);
    // A file that loads leaves the list writable.
    EXPECT_FALSE(back.ReadOnly());
}

// The three cases are a wrong version number, no version at all, and truncated XML. The last case
// has an empty expected prefix, so any message passes it.
TEST(UserTypes, AFileThatDoesNotLoadStaysAsItIs) {
    QTemporaryDir dir;
    struct Case {
        const char* Text;
        const char* Message; // the start of the error
    };
    for (const Case& c : {Case{"<REPOSITORY><VERSION>2</VERSION><USERTYPES><USERTYPE><NAME>X</NAME></"
                               "USERTYPE></USERTYPES></REPOSITORY>",
                               "Invalid repository file \"postgresql9.ut\", wrong version 1"},
                          Case{"<REPOSITORY><USERTYPES/></REPOSITORY>",
                               "Invalid repository file \"postgresql9.ut\", wrong version 1"},
                          Case{"<REPOSITORY><VERSION>1</VERSION><USERTYPES>", ""}}) {
        TUserTypes types(Postgres(), dir.path());
        const QString text = QString::fromLatin1(c.Text);
        // The file's exact text is written before loading, so it can be compared byte for byte
        // after the failed save.
        WriteTextFile(types.FileName(), text);
        try {
            types.LoadFromFile();
            // Reaching this line means the load did not throw, which fails the case.
            ADD_FAILURE() << "loaded: " << c.Text;
        } catch (const EntivaError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.Message))) << e.message().toStdString();
        }
        // A failed load leaves no entries and makes the list read-only.
        EXPECT_EQ(types.Count(), 0);
        EXPECT_TRUE(types.ReadOnly());
        types.Add()->FName = QStringLiteral("NEW");
        // Saving a read-only list throws even after an entry is added, and the file keeps the text
        // written above.
        EXPECT_THROW(types.SaveToFile(), EntivaError);
        EXPECT_EQ(ReadTextFile(types.FileName()), text);
    }
    // After all three cases the folder holds only the one file, so neither the failed loads nor
    // the refused saves left any other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("postgresql9.ut")}); // no leftovers
}
