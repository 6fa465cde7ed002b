// Model files as users meet them, through entiva-cli: what info shows is what generate scripts and
// save keeps, and a saved file saves again unchanged. The hand-made fixtures in tests/fixtures/models
// each hold one fault that a file can carry.
#include "CliRunner.h"
#include "TestUtils.h"
#include "foundation/TextFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const QString& File) {
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Fixture(const char* Name) {
    return QStringLiteral(ENTIVA_FIXTURES_DIR "/models/") + QLatin1String(Name);
}

class ModelFiles : public ::testing::Test {
protected:
    CliResult Run(const QStringList& Args) const { return RunCli(Args, FConfig.path()); }

    QJsonObject Info(const QString& File) const {
        const CliResult r = Run({QStringLiteral("info"), File, QStringLiteral("--json")});
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        return QJsonDocument::fromJson(r.Out.toUtf8()).object();
    }

    // Saves In as OUT and OUT again; the two saved texts must be equal. Returns the first.
    QString SaveTwice(const QString& In, const QString& Name) const {
        const QString once = FDir.filePath(Name + QStringLiteral("_1.ntm"));
        const QString twice = FDir.filePath(Name + QStringLiteral("_2.ntm"));
        const CliResult first = Run({QStringLiteral("save"), In, QStringLiteral("-o"), once});
        EXPECT_EQ(first.ExitCode, 0) << first.Err.toStdString();
        const CliResult second = Run({QStringLiteral("save"), once, QStringLiteral("-o"), twice});
        EXPECT_EQ(second.ExitCode, 0) << second.Err.toStdString();
        EXPECT_EQ(ReadTextFile(twice), ReadTextFile(once)) << Name.toStdString();
        return once;
    }

    QTemporaryDir FDir;
    QTemporaryDir FConfig;
};

QStringList Names(const QJsonArray& Objects) {
    QStringList names;
    for (const QJsonValue& o : Objects)
        names << o.toObject()["name"].toString();
    names.sort();
    return names;
}

// "TABLE name" and "VIEW name" for every CREATE TABLE / CREATE VIEW of a script, sorted.
QStringList CreatedObjects(const QString& Script) {
    static const QRegularExpression create(QStringLiteral("CREATE (TABLE|VIEW) \"([^\"]+)\""));
    QStringList names;
    for (const QRegularExpressionMatch& m : create.globalMatch(Script))
        names << m.captured(1) + u' ' + m.captured(2);
    names.sort();
    return names;
}

QStringList InfoObjects(const QJsonObject& Info) {
    QStringList names;
    for (const QString& t : Names(Info["tables"].toArray()))
        names << QStringLiteral("TABLE ") + t;
    for (const QString& v : Names(Info["views"].toArray()))
        names << QStringLiteral("VIEW ") + v;
    names.sort();
    return names;
}

struct TRepairCase {
    const char* File;
    QStringList Warnings; // after "FILE: "
    QStringList Objects;  // "TABLE name" / "VIEW name"
    QStringList Relationships;
};

class UndrawnData : public ModelFiles, public ::testing::WithParamInterface<TRepairCase> {};

} // namespace

// COLUMNS1/COLUMNS2 written as "ID," / "CUSTOMER_ID,": the empty last pair must not turn the parent's
// mandatory flag off (it used to flip on every save and load).
TEST_F(ModelFiles, TrailingCommaInRelationshipColumnsKeepsTheMandatoryFlag) {
    const QString file = Fixture("relationship_trailing_comma.ntm");
    const QJsonObject relation = Info(file)["relationships"].toArray()[0].toObject();
    EXPECT_TRUE(relation["mandatory"].toBool());
    EXPECT_EQ(relation["pairs"].toArray(), (QJsonArray{QJsonArray{"ID", "CUSTOMER_ID"}}));
    const QString saved = SaveTwice(file, QStringLiteral("relationship"));
    EXPECT_TRUE(ReadTextFile(saved).contains(QStringLiteral("<PARENTMANDATORY>1</PARENTMANDATORY>")));
    EXPECT_TRUE(ReadTextFile(saved).contains(QStringLiteral("<COLUMNS2>CUSTOMER_ID</COLUMNS2>")));
}

// Lists that a damaged file holds: a NUL inside a key's column list (which once made the reader add
// empty items until memory ran out), and a relationship whose child columns are still to be made
// (whose mandatory flag once changed at every load). Both load, and save again unchanged.
TEST_F(ModelFiles, DamagedListsLoadAndSaveAgainUnchanged) {
    const QString relation =
        SaveTwice(Fixture("relationship_missing_child_columns.ntm"), QStringLiteral("missing"));
    EXPECT_TRUE(ReadTextFile(relation).contains(QStringLiteral("<PARENTMANDATORY>1</PARENTMANDATORY>")));
    SaveTwice(Fixture("key_columns_with_nul.ntm"), QStringLiteral("nul"));
}

// A column of a type PostgreSQL 9 does not define (GEOMETRY), one of a domain that does not exist
// (@D_MONEY), and a domain of an undefined type: scripted as written, but each with a warning, so that
// --strict fails; the columns keep the parameter values they were stored with.
TEST_F(ModelFiles, UndefinedTypesAreWarnedAboutAndKeepTheirProperties) {
    const QString file = Fixture("unknown_types.ntm");
    const QStringList warnings{
        QStringLiteral(
            "Domain D_CODE: the data type CODETYPE is not defined for PostgreSQL 9 (written as it is)"),
        QStringLiteral(
            "ITEM.SHAPE: the data type GEOMETRY is not defined for PostgreSQL 9 (written as it is)"),
        QStringLiteral("ITEM.PRICE: the domain D_MONEY does not exist (written as @D_MONEY)")};
    const CliResult strict = Run({QStringLiteral("generate"), file, QStringLiteral("--strict")});
    EXPECT_EQ(strict.ExitCode, 1);
    const CliResult plain = Run({QStringLiteral("generate"), file});
    EXPECT_EQ(plain.ExitCode, 0);
    EXPECT_TRUE(plain.Out.contains(QStringLiteral("\"SHAPE\" GEOMETRY")));
    for (const QString& warning : warnings) {
        EXPECT_TRUE(strict.Err.contains(warning)) << strict.Err.toStdString();
        EXPECT_TRUE(plain.Err.contains(warning)) << plain.Err.toStdString();
    }

    const QString saved = ReadTextFile(SaveTwice(file, QStringLiteral("types")));
    EXPECT_TRUE(saved.contains(QStringLiteral("<TYPE>GEOMETRY</TYPE>\r\n<PROPERTIES>\r\n<SRID>4326</SRID>\r\n"
                                              "<CHECK>VALUE IS NOT NULL</CHECK>\r\n</PROPERTIES>")));
    EXPECT_TRUE(
        saved.contains(QStringLiteral("<TYPE>@D_MONEY</TYPE>\r\n<PROPERTIES>\r\n<LENGTH>12</LENGTH>\r\n"
                                      "<DECIMALS>2</DECIMALS>\r\n</PROPERTIES>")));
    EXPECT_TRUE(
        saved.contains(QStringLiteral("<TYPE>CODETYPE</TYPE>\r\n<PROPERTIES>\r\n<LENGTH>3</LENGTH>")));
}

// What we ship is what the program writes: every example model saves to the very same bytes, and
// loads without a repair.
TEST_F(ModelFiles, ShippedExamplesAreWhatSaveWrites) {
    const QDir examples(QStringLiteral(ENTIVA_DATA_DIR "/examples"));
    const QStringList files = examples.entryList({QStringLiteral("*.ntm")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QString saved = FDir.filePath(name);
        const CliResult r =
            Run({QStringLiteral("save"), examples.filePath(name), QStringLiteral("-o"), saved});
        EXPECT_EQ(r.ExitCode, 0) << name.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << name.toStdString() << ": " << r.Err.toStdString();
        EXPECT_TRUE(Bytes(saved) == Bytes(examples.filePath(name))) << name.toStdString();
    }
}

// Model data that no drawing shows is drawn on the main page when the file loads, with a warning that
// names it, so that info, generate and save agree; two blocks of one identifier are both kept.
TEST_P(UndrawnData, IsDrawnSoThatInfoGenerateAndSaveAgree) {
    const TRepairCase& c = GetParam();
    const QString file = Fixture(c.File);
    const CliResult info = Run({QStringLiteral("info"), file, QStringLiteral("--json")});
    ASSERT_EQ(info.ExitCode, 0) << info.Err.toStdString();
    QStringList expected;
    for (const QString& warning : c.Warnings)
        expected << file + QStringLiteral(": ") + warning;
    EXPECT_EQ(info.Err.trimmed().split(u'\n'), expected);
    const QJsonObject json = QJsonDocument::fromJson(info.Out.toUtf8()).object();
    EXPECT_EQ(InfoObjects(json), c.Objects);
    EXPECT_EQ(Names(json["relationships"].toArray()), c.Relationships);

    const CliResult generated = Run({QStringLiteral("generate"), file});
    EXPECT_EQ(generated.ExitCode, 0) << generated.Err.toStdString();
    EXPECT_EQ(CreatedObjects(generated.Out), c.Objects);

    const QString saved = SaveTwice(file, QString::fromLatin1(c.File));
    const CliResult reloaded = Run({QStringLiteral("info"), saved, QStringLiteral("--json")});
    EXPECT_TRUE(reloaded.Err.isEmpty()) << reloaded.Err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(reloaded.Out.toUtf8()).object(), json);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UndrawnData,
    ::testing::Values(
        // An empty PAGES section: everything used to be dropped by save.
        TRepairCase{"empty_pages.ntm",
                    {"Table \"CUSTOMER\" had no drawing; it was placed on the main page",
                     "Table \"ORDERS\" had no drawing; it was placed on the main page",
                     "View \"V_ORDERS\" had no drawing; it was placed on the main page",
                     "Relationship \"FK_ORDERS_CUSTOMER\" had no drawing; it was placed on the main page"},
                    {"TABLE CUSTOMER", "TABLE ORDERS", "VIEW V_ORDERS"},
                    {"FK_ORDERS_CUSTOMER"}},
        // A table and a relationship missing from the page; relationships to a table that does not
        // exist, one with a drawing and one without.
        TRepairCase{
            "undrawn_objects.ntm",
            {"Table \"ORDERS\" had no drawing; it was placed on the main page",
             "Relationship \"FK_ORDERS_CUSTOMER\" had no drawing; it was placed on the main page",
             "Relationship \"FK_ORDERS_NOWHERE\" had no drawing and connects a table that does not "
             "exist; it was removed",
             "Relationship \"FK_DRAWN_NOWHERE\" connects a table that does not exist; it was removed"},
            {"TABLE CUSTOMER", "TABLE ORDERS"},
            {"FK_ORDERS_CUSTOMER"}},
        // Two tables and a view with the identifier 1, only the first drawn.
        TRepairCase{"duplicate_ids.ntm",
                    {"Table \"SUPPLIER\" had the identifier 1 of another object; it now has 2",
                     "Table \"SUPPLIER\" had no drawing; it was placed on the main page",
                     "View \"V_CUSTOMER\" had the identifier 1 of another object; it now has 3",
                     "View \"V_CUSTOMER\" had no drawing; it was placed on the main page"},
                    {"TABLE CUSTOMER", "TABLE SUPPLIER", "VIEW V_CUSTOMER"},
                    {}}),
    [](const ::testing::TestParamInfo<TRepairCase>& info) {
        return QString::fromLatin1(info.param.File).section(u'.', 0, 0).toStdString();
    });
