// The Oracle reader on a recorded dictionary (tests/database/fixtures/replay/oracle.json): two tables
// of one owner with every kind of column, key, index, check and foreign key the reader tells apart, an
// index of another owner, a view, a procedure, a function, a package and two sequences. The SQL it
// sends is checked against the documented dictionary views.
#include "ReplayTestUtils.h"
#include "database/CatalogOracle.h"

using namespace catalogtest;

namespace {

const TObjectName kParent{QStringLiteral("APP"), QStringLiteral("P"), {}};
const TObjectName kChild{QStringLiteral("APP"), QStringLiteral("C"), {}};

TEST(OracleReplay, ReadsEveryObjectKindOfTheRecordedDictionary) {
    const TReplayRun run = Replay(TCatalogId::Oracle10g, Fixture("oracle.json"));
    ExpectOk(run);
    QStringList expected = {
        QStringLiteral("TABLE APP.C|"),
        QStringLiteral("TABLE APP.P|Parents"),
        QStringLiteral("COLUMN APP.C.ID|NUMBER(10)|NOT NULL||"),
        QStringLiteral("COLUMN APP.C.P_ID|NUMBER(10)|NULL||"),
        QStringLiteral("COLUMN APP.C.P_CODE|VARCHAR2(20 CHAR)|NULL||"),
        QStringLiteral("COLUMN APP.C.STAMP|TIMESTAMP(6) WITH LOCAL TIME ZONE|NULL||"),
        QStringLiteral("COLUMN APP.C.ZONED|TIMESTAMP(3) WITH TIME ZONE|NULL||"),
        QStringLiteral("COLUMN APP.C.SECONDS|TIMESTAMP(0)|NULL|SYSTIMESTAMP|"),
        QStringLiteral("COLUMN APP.C.SPAN|INTERVAL DAY(2) TO SECOND(6)|NULL||"),
        QStringLiteral("COLUMN APP.C.AGE|INTERVAL YEAR(3) TO MONTH|NULL||"),
        QStringLiteral("COLUMN APP.C.DATA|BLOB|NULL||"),
        QStringLiteral("COLUMN APP.C.TAG|RAW(16)|NULL||"),
        QStringLiteral("COLUMN APP.P.ID|NUMBER(10)|NOT NULL||Parent number"),
        QStringLiteral("COLUMN APP.P.CODE|VARCHAR2(20 CHAR)|NOT NULL||"),
        QStringLiteral("COLUMN APP.P.PRICE|NUMBER(10,2)|NULL|0|"),
        QStringLiteral("COLUMN APP.P.AMOUNT|NUMBER|NULL||"),
        QStringLiteral("COLUMN APP.P.QTY|INTEGER|NULL|1|"),
        QStringLiteral("COLUMN APP.P.CREATED|DATE|NOT NULL|SYSDATE|"),
        QStringLiteral("COLUMN APP.P.NOTE|NVARCHAR2(50)|NULL||"),
        QStringLiteral("COLUMN APP.P.TITLE|VARCHAR2(30)|NULL|'none'|"),
        QStringLiteral("COLUMN APP.P.RATIO|FLOAT(126)|NULL||"),
        QStringLiteral("COLUMN APP.P.LETTER|CHAR(1)|NULL||"),
        // Virtual: its expression is no default.
        QStringLiteral("COLUMN APP.P.TOTAL|NUMBER|NULL||"),
        QStringLiteral("PK APP.C|SYS_C0020|ID"),
        QStringLiteral("PK APP.P|PK_P|ID"),
        // Enforced by the index IX_P_CODE, which is the key's own and no index of its own.
        QStringLiteral("UNIQUE APP.P|UQ_P_CODE|CODE"),
        QStringLiteral("INDEX APP.P|BX_P_QTY||QTY"),
        QStringLiteral("INDEX APP.P|IX_P_CREATED||CREATED DESC,ID"),
        QStringLiteral("INDEX APP.P|IX_P_UPPER||UPPER(\"TITLE\")||\"CODE\""),
        QStringLiteral("INDEX APP.P|OTHER.IX_P_TITLE||TITLE"),
        QStringLiteral("FK APP.C|FK_C_P|P_ID|APP.P|ID||CASCADE"),
        QStringLiteral("FK APP.C|SYS_C0021|P_CODE|APP.P|CODE||SET NULL"),
        QStringLiteral("CHECK APP.P|CK_P_PRICE|price >= 0"),
        QStringLiteral("CHECK APP.P|SYS_C0013|qty between 0 and 100"),
        QStringLiteral("CHECK APP.P|SYS_C0014|\"TITLE\" IS NOT NULL OR \"NOTE\" IS NOT NULL"),
        QStringLiteral("TRIGGER APP.C|TR_C_AD|AFTER|DELETE"),
        QStringLiteral("TRIGGER APP.P|TR_P_BIU|BEFORE|INSERT OR UPDATE"),
        QStringLiteral("VIEW APP.V_P||Parent codes"),
        QStringLiteral("ROUTINE APP.F_TWICE()|FUNCTION"),
        QStringLiteral("ROUTINE APP.PKG_UTIL()|PACKAGE"),
        QStringLiteral("ROUTINE APP.P_TOUCH()|PROCEDURE"),
        QStringLiteral(
            "SEQUENCE APP.S_CYCLE|CYCLE=CYCLE;INCREMENT=10;MAXVALUE=1000;MINVALUE=10;ORDER=ORDER;START=10"),
        QStringLiteral("SEQUENCE APP.S_P|CACHE=20;CYCLE=;INCREMENT=1;MAXVALUE=9999999999999999999999999999;"
                       "MINVALUE=1;ORDER=;START=1021"),
    };
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);

    const TCatalogAdo& c = *run.Catalog;
    const TCatalogTable& parent = *c.GetCatalogTable(kParent);
    const TCatalogTable& child = *c.GetCatalogTable(kChild);
    EXPECT_EQ(parent.FIndexes.Find(QStringLiteral("BX_P_QTY"))->FIndexType, QStringLiteral("BITMAP"));
    // Names the server made up are marked so; the model leaves them out of its scripts.
    EXPECT_TRUE(child.FIndexes.Find(QStringLiteral("SYS_C0020"))->FSystemNamed);
    EXPECT_FALSE(parent.FIndexes.Find(QStringLiteral("PK_P"))->FSystemNamed);
    EXPECT_TRUE(child.FForeignKeys.Find(QStringLiteral("SYS_C0021"))->FSystemNamed);
    EXPECT_TRUE(parent.FCheckConstraints.Find(QStringLiteral("SYS_C0013"))->FSystemNamed);
    // A foreign key names the key it refers to, also a unique constraint.
    EXPECT_EQ(child.FForeignKeys.Find(QStringLiteral("FK_C_P"))->FParentKey, QStringLiteral("PK_P"));
    EXPECT_EQ(child.FForeignKeys.Find(QStringLiteral("SYS_C0021"))->FParentKey, QStringLiteral("UQ_P_CODE"));
    // An identity column (12c on) with its own start and step; its default was its sequence.
    const TCatalogColumn& id = Column(c, kChild, QStringLiteral("ID"));
    EXPECT_TRUE(id.FAutoIncrement);
    EXPECT_EQ(Property(id, "IDENTITYTYPE"), QStringLiteral("BY DEFAULT"));
    EXPECT_EQ(Property(id, "IDENTITYSEED"), QStringLiteral("100"));
    EXPECT_EQ(Property(id, "IDENTITYINCREMENT"), QStringLiteral("5"));
    EXPECT_FALSE(Column(c, kParent, QStringLiteral("ID")).FAutoIncrement);
    ExpectDocumentedCatalog(run.Requests, "oracle.txt");
}

// Before 12c the dictionary has no view of identity columns, before 11g no mark of virtual ones: the
// columns read without them.
TEST(OracleReplay, AnOlderDictionaryWithoutIdentityColumnsReadsTheRest) {
    const TRowsetRecording recording = TRowsetRecording::Load(Fixture("oracle.json"));
    TRowsetRecording older;
    for (const TRowsetRecording::TEntry& e : recording.Entries())
        if (e.Request.Key != u"oracle.identitycolumns" && e.Request.Key != u"oracle.virtualcolumns")
            older.Add(e.Request, e.Rowset);
    TReplaySource source(older, QStringLiteral("QODBC"));
    const std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(TCatalogId::Oracle9i);
    catalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("ORACLE10G")), source);
    catalog->PrepareAll();
    const TCatalogRunResult result = catalog->Execute();
    EXPECT_TRUE(result.Ok()) << result.Errors.join(u'\n').toStdString();
    EXPECT_FALSE(Column(*catalog, kChild, QStringLiteral("ID")).FAutoIncrement);
    EXPECT_EQ(catalog->GetCatalogTable(kChild)->FColumns.Count(), 10);
}

// Sizes come from precision, scale and the length in characters, never from DATA_LENGTH's bytes.
TEST(OracleReplay, ReadsTypesAsTheSchemaFileNamesThem) {
    const TReplayRun run = Replay(TCatalogId::Oracle10g, Fixture("oracle.json"));
    struct TCase {
        const TObjectName& Table;
        const char* Column;
        const char* DataType;
        QStringList Properties; // TAG=VALUE, every property but DEFAULT
    };
    const std::vector<TCase> cases = {
        {kParent, "PRICE", "NUMBER", {"LENGTH=10", "DECIMALS=2"}},
        {kParent, "ID", "NUMBER", {"LENGTH=10"}},
        {kParent, "AMOUNT", "NUMBER", {}},
        {kParent, "QTY", "INTEGER", {}},
        {kParent, "CREATED", "DATE", {}},
        {kParent, "CODE", "VARCHAR2", {"LENGTH=20"}},
        {kParent, "NOTE", "NVARCHAR2", {"LENGTH=50"}},
        {kParent, "TITLE", "VARCHAR2", {"LENGTH=30"}},
        {kParent, "RATIO", "FLOAT", {"LENGTH=126"}},
        {kParent, "LETTER", "CHAR", {"LENGTH=1"}},
        {kChild, "STAMP", "TIMESTAMP WITH LOCAL TIME ZONE", {"PRECISION=6"}},
        {kChild, "ZONED", "TIMESTAMP WITH TIME ZONE", {"PRECISION=3"}},
        {kChild, "SECONDS", "TIMESTAMP", {"PRECISION=0"}},
        {kChild, "SPAN", "INTERVAL DAY TO SECOND", {"DAYPRECISION=2", "SECONDSPRECISION=6"}},
        {kChild, "AGE", "INTERVAL YEAR TO MONTH", {"YEARPRECISION=3"}},
        {kChild, "DATA", "BLOB", {}},
        {kChild, "TAG", "RAW", {"LENGTH=16"}},
    };
    for (const TCase& t : cases) {
        const TCatalogColumn& column = Column(*run.Catalog, t.Table, QString::fromLatin1(t.Column));
        QStringList properties;
        for (const auto& [tag, value] : column.FDataTypeProperties.Items())
            if (tag != u"DEFAULT") properties << tag + u'=' + value;
        EXPECT_EQ(column.FDataType, QString::fromLatin1(t.DataType)) << t.Column;
        EXPECT_EQ(properties, t.Properties) << t.Column;
    }
}

TEST(OracleReplay, TakesTextsFromTheMetadataPackageAndSequencesFromTheirNextValue) {
    const TReplayRun run = Replay(TCatalogId::Oracle10g, Fixture("oracle.json"));
    const TCatalogAdo& c = *run.Catalog;
    // Words only Oracle takes in CREATE VIEW go; the rest reads as any CREATE VIEW.
    EXPECT_EQ(
        c.GetCatalogView({QStringLiteral("APP"), QStringLiteral("V_P"), {}})->FScript,
        QStringLiteral(
            "CREATE OR REPLACE VIEW \"APP\".\"V_P\" (\"ID\", \"CODE\") AS\r\n  select id, code from p"));
    EXPECT_EQ(c.GetCatalogRoutine({QStringLiteral("APP"), QStringLiteral("P_TOUCH"), {}})->FScript,
              QStringLiteral(
                  "CREATE OR REPLACE EDITIONABLE PROCEDURE \"APP\".\"P_TOUCH\" IS\r\nBEGIN\r\n  UPDATE p "
                  "SET created = SYSDATE;\r\nEND;"));
    // A package's body is a statement of its own after its declarations.
    const QString package =
        c.GetCatalogRoutine({QStringLiteral("APP"), QStringLiteral("PKG_UTIL"), {}})->FScript;
    EXPECT_TRUE(
        package.contains(QStringLiteral("END pkg_util;\r\n/\r\nCREATE OR REPLACE EDITIONABLE PACKAGE BODY")))
        << package.toStdString();
    // One look-up of the text per routine: its type is known from the dictionary.
    int texts = 0;
    for (const TRowsetRequest& r : run.Requests)
        if (r.Key == u"oracle.ddl") ++texts;
    EXPECT_EQ(texts, 6);
    // A trigger's text without the statement that enables it.
    EXPECT_EQ(c.GetCatalogTable(kParent)->FTriggers.Find(QStringLiteral("TR_P_BIU"))->FScript,
              QStringLiteral(
                  "CREATE OR REPLACE EDITIONABLE TRIGGER \"APP\".\"TR_P_BIU\"\r\nBEFORE INSERT OR UPDATE ON "
                  "p FOR EACH ROW\r\nBEGIN\r\n  :NEW.created := SYSDATE;\r\nEND;"));
    // Oracle keeps no start value: the next one stands for it, and the run says so, as it says what a
    // virtual column and a disabled trigger become.
    EXPECT_EQ(
        c.Losses(),
        QStringList(
            {QStringLiteral("column APP.P.TOTAL is virtual, AS (\"PRICE\"*\"QTY\"): the model keeps it as a "
                            "column of its own"),
             QStringLiteral("trigger APP.TR_C_AD is disabled: the model keeps it enabled"),
             QStringLiteral("sequence APP.S_CYCLE: Oracle keeps no start value; it starts at its next "
                            "value, 10 (LAST_NUMBER)"),
             QStringLiteral("sequence APP.S_P: Oracle keeps no start value; it starts at its next "
                            "value, 1021 (LAST_NUMBER)")}));
}

// A routine the dictionary gives no type for is tried as each kind in turn; one that yields no text at
// all stays, empty, as a package.
TEST(OracleReplay, TriesEachRoutineKindWhenTheTypeIsUnknown) {
    const TRowsetRecording recording = TRowsetRecording::Load(Fixture("oracle.json"));
    TRowsetRecording part;
    // No types; a text asked for under the wrong kind is not in the recording, so that query fails.
    for (const TRowsetRecording::TEntry& e : recording.Entries())
        part.Add(e.Request,
                 e.Request.Key == u"oracle.routinetypes" ? TRowset{e.Rowset.Fields, {}} : e.Rowset);
    TReplaySource source(part, QStringLiteral("QODBC"));
    const std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(TCatalogId::Oracle10g);
    catalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("ORACLE10G")), source);
    catalog->PrepareCatalogRoutines({{QStringLiteral("APP"), QStringLiteral("F_TWICE"), {}},
                                     {QStringLiteral("APP"), QStringLiteral("GONE"), {}}});
    EXPECT_TRUE(catalog->Execute().Ok());
    const TCatalogRoutine* twice =
        catalog->GetCatalogRoutine({QStringLiteral("APP"), QStringLiteral("F_TWICE"), {}});
    EXPECT_EQ(twice->FRoutineType, QStringLiteral("FUNCTION"));
    EXPECT_TRUE(twice->FScript.startsWith(QStringLiteral("CREATE OR REPLACE EDITIONABLE FUNCTION")));
    const TCatalogRoutine* gone =
        catalog->GetCatalogRoutine({QStringLiteral("APP"), QStringLiteral("GONE"), {}});
    EXPECT_EQ(gone->FRoutineType, QStringLiteral("PACKAGE"));
    EXPECT_TRUE(gone->FScript.isEmpty());
    QStringList tried;
    for (const TRowsetRequest& r : source.Requests())
        if (r.Key == u"oracle.ddl") tried << r.Binds.value(0).toString() + u' ' + r.Binds.value(1).toString();
    EXPECT_EQ(tried, QStringList({QStringLiteral("PROCEDURE F_TWICE"), QStringLiteral("FUNCTION F_TWICE"),
                                  QStringLiteral("PROCEDURE GONE"), QStringLiteral("FUNCTION GONE"),
                                  QStringLiteral("PACKAGE GONE")}));
}

// Numbers the recording leaves out: a scale without a precision, a negative scale.
TEST(OracleColumnTypes, NumbersWithoutPrecisionOrWithANegativeScale) {
    struct TCase {
        std::optional<qint64> Precision;
        std::optional<qint64> Scale;
        const char* DataType;
        const char* Declared;
        std::vector<std::pair<QString, qint64>> Properties;
    };
    const std::vector<TCase> cases = {
        {std::nullopt, 2, "NUMBER", "NUMBER(38,2)", {{"LENGTH", 38}, {"DECIMALS", 2}}},
        {5, -2, "NUMBER", "NUMBER(5,-2)", {{"LENGTH", 5}, {"DECIMALS", -2}}},
        {7, 0, "NUMBER", "NUMBER(7)", {{"LENGTH", 7}}},
        {std::nullopt, std::nullopt, "NUMBER", "NUMBER", {}},
        {std::nullopt, 0, "INTEGER", "INTEGER", {}},
    };
    for (const TCase& t : cases) {
        const TOracleColumnType type =
            OracleColumnType(QStringLiteral("NUMBER"), 22, 0, {}, t.Precision, t.Scale);
        EXPECT_EQ(type.DataType, QString::fromLatin1(t.DataType)) << t.Declared;
        EXPECT_EQ(type.DeclaredType, QString::fromLatin1(t.Declared));
        EXPECT_EQ(type.Properties, t.Properties) << t.Declared;
    }
}

// A connection that reaches any system (ODBC) reads with the reader of the system it is told of.
TEST(OracleReplay, EveryOracleSchemaChoosesTheOracleReader) {
    for (const char* id : {"ORACLE9", "ORACLE10G", "ORACLE11G", "ORACLE19C", "oracle10g"})
        EXPECT_EQ(CatalogIdOfSchema(QString::fromLatin1(id)), TCatalogId::Oracle10g) << id;
    EXPECT_EQ(CatalogIdOfSchema(QStringLiteral("MSSQLSERVER2008")), TCatalogId::SQLServer2008);
    EXPECT_EQ(CatalogIdOfSchema(QStringLiteral("MSSQLSERVER2019")), TCatalogId::SQLServer2012);
    EXPECT_EQ(CatalogIdOfSchema(QStringLiteral("POSTGRESQL9")), TCatalogId::AdoFramework);
    EXPECT_EQ(CatalogIdOfSchema(QString()), TCatalogId::AdoFramework);
}

} // namespace
