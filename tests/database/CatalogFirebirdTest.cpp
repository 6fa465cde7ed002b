// The Firebird reader on the private Firebird 3 server, and InterBase's queries that Firebird shares.
#include "CatalogTestUtils.h"
#include "database/RowsetRecording.h"
#include "foundation/TextFile.h"

#include <QFile>
#include <QRandomGenerator>

using namespace catalogtest;

namespace {

class FirebirdCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        // If RequireServer skipped the test or raised a fatal failure, SetUp stops here with
        // FCreated still false, so TearDown tries to drop nothing.
        RequireServer("ENTIVA_FB_HOST", "Firebird");
        if (IsSkipped() || HasFatalFailure()) return;
        // The random 32-bit value is formatted as eight zero-padded hex digits, so 0x1a2b gives
        // "entiva_t_catalog_00001a2b.fdb" in the ENTIVA_FB_DATA directory and each test gets its
        // own database file.
        FFile = qEnvironmentVariable("ENTIVA_FB_DATA") +
                QStringLiteral("/entiva_t_catalog_%1.fdb")
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // One isql run creates the database, which leaves isql attached to it, and then runs the
        // fixture script against it; with -bail isql stops at the first failing statement.
        Isql(QStringLiteral("create database '%1' user '%2' password '%3' default character set UTF8;\n")
                 .arg(Location(), qEnvironmentVariable("ENTIVA_FB_USER"),
                      qEnvironmentVariable("ENTIVA_FB_PASSWORD")) +
             ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_firebird.sql")));
        // Set only after the creating script has run, so TearDown drops only a database this
        // fixture made.
        FCreated = true;
    }
    void TearDown() override {
        // The reader's session is released before the drop, so this process no longer holds a
        // connection to the file when isql drops it.
        FSession.reset();
        // isql starts with no database attached, so the drop script must connect to the file
        // first.
        if (FCreated)
            Isql(QStringLiteral("connect '%1' user '%2' password '%3';\ndrop database;\n")
                     .arg(Location(), qEnvironmentVariable("ENTIVA_FB_USER"),
                          qEnvironmentVariable("ENTIVA_FB_PASSWORD")));
    }
    // Firebird's remote form host/port:path, for example "localhost/3050:" followed by FFile; both
    // the create and drop scripts use it.
    QString Location() const {
        return qEnvironmentVariable("ENTIVA_FB_HOST") + u'/' + qEnvironmentVariable("ENTIVA_FB_PORT") + u':' +
               FFile;
    }
    // Runs the isql-fb client quietly with a UTF8 connection character set, feeds Script to it and
    // returns the output lines ClientLines collects.
    QStringList Isql(const QString& Script) {
        return ClientLines(
            QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-bail")},
            Script);
    }
    // Opens the connection on first use only, so a test that is skipped in SetUp never connects.
    TDbSession& Session() {
        if (!FSession) {
            FSession = std::make_unique<TDbSession>();
            TConnectParams p;
            // The Qt driver takes host, port and file separately, unlike the single Location
            // string isql uses.
            p.Driver = QStringLiteral("QIBASE");
            p.Host = qEnvironmentVariable("ENTIVA_FB_HOST");
            // toInt gives 0 when the variable is unset or not a number.
            p.Port = qEnvironmentVariable("ENTIVA_FB_PORT").toInt();
            p.Database = FFile;
            p.User = qEnvironmentVariable("ENTIVA_FB_USER");
            p.Password = qEnvironmentVariable("ENTIVA_FB_PASSWORD");
            FSession->Open(p);
        }
        return *FSession;
    }

    QString FFile;
    bool FCreated = false;
    std::unique_ptr<TDbSession> FSession;
};

TEST_F(FirebirdCatalog, ReadsEveryKindWithCharacterLengthsAndParsedKeywords) {
    // The Firebird2 reader is run on this Firebird 3 server.
    const TRead read = ReadCatalog(Session(), TCatalogId::Firebird2);
    // On failure the reader's errors are printed, one per line.
    EXPECT_TRUE(read.Result.Ok()) << read.Result.Errors.join(u'\n').toStdString();
    // Names the server made up for unnamed constraints (INTEG_n) are reported as they are; the rules
    // are as stored (Firebird stores RESTRICT for a rule left out).
    QStringList expected = {
        QStringLiteral("TABLE CHILD|"),
        QStringLiteral("TABLE CHILD_CODES|"),
        QStringLiteral("TABLE Mixed Table|Mixed 'case'"),
        QStringLiteral("COLUMN CHILD.ID|BIGINT|NOT NULL||"),
        QStringLiteral("COLUMN CHILD.PARENT_ID|INTEGER|NULL||"),
        QStringLiteral("COLUMN CHILD.AMOUNT|NUMERIC(18,4)|NULL||Amount"),
        QStringLiteral("COLUMN CHILD.CODE|CHAR(3)|NULL||"),
        QStringLiteral("COLUMN CHILD_CODES.CODE|CHAR(3)|NOT NULL||"),
        QStringLiteral("COLUMN Mixed Table.Id|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN Mixed Table.Näme|VARCHAR(40)|NULL|'ünï''code'|"),
        QStringLiteral("COLUMN Mixed Table.FLAG|BOOLEAN|NULL|true|"),
        QStringLiteral("COLUMN Mixed Table.PRICE|D_MONEY|NOT NULL||"),
        QStringLiteral("COLUMN Mixed Table.NOTE|BLOB SUB_TYPE TEXT|NULL||"),
        QStringLiteral("COLUMN Mixed Table.RAW|BLOB SUB_TYPE 0 SEGMENT SIZE 512|NULL||"),
        QStringLiteral("COLUMN Mixed Table.SCORES|INTEGER[10,0:5]|NULL||"),
        QStringLiteral("COLUMN Mixed Table.C|COMPUTED BY (\"Id\" * 2)|NULL||"),
        QStringLiteral("PK CHILD|INTEG_5|ID"),
        QStringLiteral("PK CHILD_CODES|PK_CODES|CODE"),
        QStringLiteral("PK Mixed Table|INTEG_2|Id"),
        QStringLiteral("UNIQUE Mixed Table|INTEG_3|Näme"),
        QStringLiteral("INDEX CHILD|IX_CHILD_AMOUNT||AMOUNT DESC"),
        QStringLiteral("INDEX CHILD|IX_EXPR||(amount * 2)"),
        QStringLiteral("INDEX CHILD|IX_TWO|UNIQUE|CODE,PARENT_ID"),
        QStringLiteral("FK CHILD|FK_CODE|CODE|CHILD_CODES|CODE|CASCADE|RESTRICT"),
        QStringLiteral("FK CHILD|INTEG_6|PARENT_ID|Mixed Table|Id|RESTRICT|CASCADE"),
        QStringLiteral("CHECK Mixed Table|CK_NAME|\"Näme\" <> ''"),
        QStringLiteral("TRIGGER CHILD|TR_CHILD|BEFORE|INSERT OR UPDATE"),
        QStringLiteral("TRIGGER CHILD|TR_INACTIVE|AFTER|DELETE"),
        QStringLiteral("VIEW V_CHILD|ID,AMOUNT|Children"),
        QStringLiteral("ROUTINE F_TWICE()|FUNCTION"),
        QStringLiteral("ROUTINE P_SUM()|PROCEDURE"),
        QStringLiteral("SEQUENCE G_ITEM|INCREMENT=1;START="),
        QStringLiteral("SEQUENCE Order No|INCREMENT=5;START=100"),
        QStringLiteral("DOMAIN D_MONEY|NUMERIC(10,2)|NOT NULL|0|value >= 0"),
    };
    // Sorting lets the list compare in order with Lines(), however the entries above are arranged.
    expected.sort();
    EXPECT_EQ(Lines(*read.Catalog), expected);

    const TCatalogAdo& c = *read.Catalog;
    // These Firebird objects are looked up with an empty schema part.
    const TCatalogTable& mixed = *c.GetCatalogTable({QString(), QStringLiteral("Mixed Table"), {}});
    // Find's result is dereferenced directly, so a missing column ends the test with a crash
    // rather than a failed check.
    const TCatalogColumn& name = *mixed.FColumns.Find(QStringLiteral("Näme"));
    // Characters, not the four bytes per character UTF-8 stores.
    EXPECT_EQ(name.FDataTypeProperties.Value(QStringLiteral("LENGTH")), QStringLiteral("40"));
    // Character set and collation are kept as properties apart from the type name.
    EXPECT_EQ(name.FDataTypeProperties.Value(QStringLiteral("CHARACTERSET")), QStringLiteral("UTF8"));
    EXPECT_EQ(name.FDataTypeProperties.Value(QStringLiteral("COLLATE")), QStringLiteral("UNICODE_CI"));
    EXPECT_EQ(mixed.FColumns.Find(QStringLiteral("FLAG"))->FDataType, QStringLiteral("BOOLEAN"));
    // The dimensions keep the text of the type line: 10 for the first, 0:5 with its lower bound
    // for the second.
    EXPECT_EQ(
        mixed.FColumns.Find(QStringLiteral("SCORES"))->FDataTypeProperties.Value(QStringLiteral("DIMENSION")),
        QStringLiteral("10,0:5"));
    EXPECT_EQ(
        mixed.FColumns.Find(QStringLiteral("RAW"))->FDataTypeProperties.Value(QStringLiteral("SEGMENTSIZE")),
        QStringLiteral("512"));
    const TCatalogTable& child = *c.GetCatalogTable({QString(), QStringLiteral("CHILD"), {}});
    // ID is reported as auto-increment although its type line above shows only BIGINT NOT NULL.
    EXPECT_TRUE(child.FColumns.Find(QStringLiteral("ID"))->FAutoIncrement);
    // The scale of NUMERIC(18,4) becomes the DECIMALS property.
    EXPECT_EQ(
        child.FColumns.Find(QStringLiteral("AMOUNT"))->FDataTypeProperties.Value(QStringLiteral("DECIMALS")),
        QStringLiteral("4"));
    // The foreign key also names the key it refers to, here the primary key of CHILD_CODES.
    EXPECT_EQ(child.FForeignKeys.Find(QStringLiteral("FK_CODE"))->FParentKey, QStringLiteral("PK_CODES"));
    const TCatalogTrigger& inactive = *child.FTriggers.Find(QStringLiteral("TR_INACTIVE"));
    // Scripts use CRLF line ends, and an inactive trigger carries INACTIVE before its timing line.
    EXPECT_TRUE(inactive.FScript.startsWith(
        QStringLiteral("CREATE TRIGGER \"TR_INACTIVE\" FOR \"CHILD\" INACTIVE\r\n  AFTER DELETE\r\n")));
    // The trigger's position is written into its script.
    EXPECT_TRUE(
        child.FTriggers.Find(QStringLiteral("TR_CHILD"))->FScript.contains(QStringLiteral("POSITION 5")));
    // Each procedure parameter is put on its own CRLF-ended line between the parentheses, before
    // RETURNS.
    EXPECT_TRUE(
        c.GetCatalogRoutine({QString(), QStringLiteral("P_SUM"), {}})
            ->FScript.startsWith(QStringLiteral(
                "CREATE PROCEDURE \"P_SUM\"\r\n(\r\n\"A\" INTEGER,\r\n\"B\" INTEGER\r\n)\r\nRETURNS")));
}

// InterBase's readers send Firebird's queries for keys, indexes, checks, views, procedures and
// triggers; on the same database they read what the Firebird reader reads.
TEST_F(FirebirdCatalog, InterbaseSharedQueriesReadAsFirebirdDoes) {
    const TRead firebird = ReadCatalog(Session(), TCatalogId::Firebird2);
    const TRead interbase = ReadCatalog(Session(), TCatalogId::Interbase2009);
    EXPECT_TRUE(interbase.Result.Ok()) << interbase.Result.Errors.join(u'\n').toStdString();
    const QStringList fb = Lines(*firebird.Catalog);
    const QStringList ib = Lines(*interbase.Catalog);
    // Each shared kind is compared on its own, and the failure message names the kind.
    for (const char* kind : {"TABLE ", "PK ", "UNIQUE ", "INDEX ", "FK ", "CHECK ", "TRIGGER ", "VIEW "})
        EXPECT_EQ(Kind(ib, QString::fromLatin1(kind)), Kind(fb, QString::fromLatin1(kind))) << kind;
    // Of the routines, the InterBase reader reports only the procedure; F_TWICE does not appear.
    EXPECT_EQ(Kind(ib, QStringLiteral("ROUTINE ")), QStringList{QStringLiteral("ROUTINE P_SUM()|PROCEDURE")});
    // Sequences read this way keep their names but no values after the bar.
    EXPECT_EQ(Kind(ib, QStringLiteral("SEQUENCE ")),
              QStringList({QStringLiteral("SEQUENCE G_ITEM|"), QStringLiteral("SEQUENCE Order No|")}));
}

} // namespace
