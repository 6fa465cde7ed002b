// Every shipped schema file opened in the schema editor and saved without edits: the design program
// reads it to the same schema, and the examples generate the same scripts from it.
#include "TestUtils.h"
#include "schemora/SchemaEditState.h"

#include "dbms/Schema.h"
#include "diagram/DbDesigner.h"
#include "diagram/DesignPage.h"
#include "foundation/TextFile.h"
#include "sqlgen/Scripter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Comes from the build's data directory. The .ini files read here are the schemas that ship, not a
// copy made for the test.
const QString kShipped = QStringLiteral(ENTIVA_DATA_DIR "/schema");

// What a loaded schema holds, as text: every setting and data type, and the file's script keys.
QStringList Describe(const TSchema& s) {
    // The order of this list matters because the two descriptions are compared as lists. Strings
    // come first, then the flags as "0" or "1", then the two numbers, the lists, each data type's
    // template and finally every raw config entry. A key the round trip drops or changes therefore
    // shows up even when TSchema never reads it.
    QStringList d = {s.FSchemaName,
                     s.FDefaultDataType,
                     s.FIdentQuoteStart,
                     s.FIdentQuoteEnd,
                     s.ScriptTermChar(),
                     s.CommentBegin(),
                     s.CommentEnd(),
                     s.FSequenceDef,
                     s.FGeneratorDef,
                     s.FAutoIncrementIdentityCode,
                     s.FAutoIncrementTriggerCode,
                     s.FRefIntDefault};
    for (bool b : {s.FUseSchemas, s.FUseDomains, s.FUseViews, s.FUseRoutines, s.FUseTriggers,
                   s.FUseForeignKeys, s.FUseCheckConstraints, s.FUseSequences, s.FUseGenerators,
                   s.FDomainCheckConstraint, s.FDomainDefaultConstraint, s.FConstraintKeyOrder,
                   s.FIndexKeyOrder, s.FIndexKeyLength, s.FBackslashEscapes})
        d << QString::number(b);
    d << QString::number(s.FMaxNameLength) << QString::number(s.FAutoIncrementCount);
    d << s.FRefIntOnUpdate << s.FRefIntOnDelete << s.FIndexOptions << s.FIndexTypes << s.FRoutineTypes
      << s.FKeyLengthTypes << s.GetAdoTypes();
    for (const TDataTypeDef* def : s.GetDataTypeDefs())
        d << def->AsTemplate();
    // The raw config holds script keys and sections TSchema does not interpret. Listing every
    // entry under a "[name]" marker keeps keys of different sections apart.
    for (const TNTMIni::Section& section : s.Config().Sections()) {
        d << u'[' + section.Name + u']';
        for (const TNTMIni::Entry& e : section.Entries)
            d << e.Key + u'=' + e.Value;
    }
    return d;
}

// Loads one example model against the given registry and scripts its main page with default
// options. It returns the create script followed by the drop script, so two registries can be
// compared on the same example.
QStringList Scripts(const QString& Example, const TSchemaRegistry& Registry) {
    TDbDesigner designer(Registry);
    designer.LoadFromFile(Example);
    TScripter scripter(designer, TGenerateDatabaseConfig());
    // A fixed generation date keeps the two scripts compared below from differing only by when
    // they were made.
    scripter.FDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    scripter.SelectPage(*designer.DesignPages()->MainPage());
    scripter.Generate();
    return {scripter.CreateSQL(), scripter.DropSQL()};
}

TEST(ShippedSchemasResaved, ReadToTheSameSchemaAndGenerateTheSameScripts) {
    QTemporaryDir dir;
    const QDir resaved(dir.path());
    // The files are sorted by name, so failures are reported in a stable order. The lower bound
    // makes a wrong or empty data directory fail the test instead of passing with nothing checked.
    const QStringList files = QDir(kShipped).entryList({"*.ini"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 35);
    // The .rw and .dtm files are copied next to the resaved .ini files. This lets the resaved
    // folder be loaded as a complete schema folder by the registry below.
    for (const QString& name : QDir(kShipped).entryList({"*.rw", "*.dtm"}, QDir::Files))
        QFile::copy(QDir(kShipped).filePath(name), resaved.filePath(name));
    for (const QString& name : files) {
        auto state = TSchemaEditState::Load(QDir(kShipped).filePath(name));
        const std::optional<TSaveProblem> problem = state->Save(resaved.filePath(name));
        // problem->Message is only evaluated when the assertion fails, that is, when the optional
        // holds a value. ASSERT stops at the first file that cannot be saved.
        ASSERT_FALSE(problem) << name.toStdString() << ": " << problem->Message.toStdString();
        TSchema before;
        before.LoadFromFile(QDir(kShipped).filePath(name));
        TSchema after;
        after.LoadFromFile(resaved.filePath(name));
        EXPECT_EQ(Describe(after), Describe(before)) << name.toStdString();
    }
    TSchemaRegistry shipped;
    TSchemaRegistry again;
    // Both folders must load with an empty result and give the same schema count. Only then are
    // the example scripts from the two registries compared.
    ASSERT_TRUE(shipped.LoadSchemas(kShipped).isEmpty());
    ASSERT_TRUE(again.LoadSchemas(resaved.path()).isEmpty());
    ASSERT_EQ(again.Count(), shipped.Count());
    const QDir examples(QStringLiteral(ENTIVA_DATA_DIR "/examples"));
    for (const QString& example : examples.entryList({"*.ntm"}, QDir::Files))
        EXPECT_EQ(Scripts(examples.filePath(example), again), Scripts(examples.filePath(example), shipped))
            << example.toStdString();
}

} // namespace
