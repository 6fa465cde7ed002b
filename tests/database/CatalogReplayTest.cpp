// Readers of the systems that cannot run here, on recorded result sets: SQL Server, Ingres, MaxDB, DB2,
// Informix and InterBase's own queries. Each recording answers a small database that holds what the reader's
// fixes are about; the SQL every reader sends is checked against its system's documented catalog.
#include "ReplayTestUtils.h"
#include "database/CatalogDB2.h"
#include "database/CatalogInformix.h"

using namespace catalogtest;

namespace {

// Replays the SQL Server 2012 recording. It checks the flat dump of the catalog, then the
// properties the dump's fields do not carry, and finally passes the recorded requests with
// sqlserver.txt to ExpectDocumentedCatalog.
TEST(SQLServerReplay, ReadsIdentityIncludeColumnsWholeModulesAndKeyOrder) {
    // Replay answers the reader's queries from the JSON fixture. The run's Catalog, Requests and
    // Progress members are what the checks in this file read afterwards.
    const TReplayRun run = Replay(TCatalogId::SQLServer2012, Fixture("sqlserver2012.json"));
    ExpectOk(run);
    // Each line is a kind tag and a qualified name followed by '|'-separated fields. A COLUMN line
    // reads name|type|nullability|default|comment, so "dbo.orders.total|decimal(10,2)|NOT NULL|0|"
    // has default 0 and no comment.
    QStringList expected = {
        QStringLiteral("TABLE dbo.orders|Orders placed"),
        QStringLiteral("TABLE sales.Order Lines|"),
        QStringLiteral("COLUMN dbo.orders.id|int|NOT NULL||Order number"),
        QStringLiteral("COLUMN dbo.orders.customer|nvarchar(40)|NOT NULL||"),
        QStringLiteral("COLUMN dbo.orders.note|nvarchar(max)|NULL||"),
        QStringLiteral("COLUMN dbo.orders.total|decimal(10,2)|NOT NULL|0|"),
        QStringLiteral("COLUMN dbo.orders.version|rowversion|NOT NULL||"),
        QStringLiteral("COLUMN dbo.orders.created|datetime2(3)|NOT NULL|getdate()|"),
        QStringLiteral("COLUMN dbo.orders.code|CustomerCode|NOT NULL||"),
        QStringLiteral("COLUMN sales.Order Lines.order_id|int|NOT NULL||"),
        QStringLiteral("COLUMN sales.Order Lines.line_no|smallint|NOT NULL||"),
        QStringLiteral("COLUMN sales.Order Lines.qty|int|NOT NULL||"),
        QStringLiteral("COLUMN sales.Order Lines.amount|AS ([qty]*(2))|NULL||"),
        QStringLiteral("COLUMN sales.Order Lines.c_code|CustomerCode|NULL||"),
        QStringLiteral("COLUMN sales.Order Lines.c_customer|nvarchar(40)|NULL||"),
        QStringLiteral("PK dbo.orders|PK_orders|id"),
        QStringLiteral("UNIQUE dbo.orders|UQ_orders_code|code,customer"),
        QStringLiteral("INDEX dbo.orders|ix_orders_customer||customer DESC"),
        QStringLiteral("PK sales.Order Lines|PK_Order Lines|order_id,line_no"),
        QStringLiteral("FK sales.Order Lines|FK_lines_customer|c_code,c_customer|dbo.orders|code,customer|NO "
                       "ACTION|SET NULL"),
        QStringLiteral("FK sales.Order Lines|FK_lines_order|order_id|dbo.orders|id|CASCADE|CASCADE"),
        QStringLiteral("CHECK sales.Order Lines|CK_qty|[qty]>(0)"),
        QStringLiteral("TRIGGER dbo.orders|tr_orders|AFTER|INSERT OR UPDATE"),
        QStringLiteral("VIEW dbo.v_orders|id,customer|"),
        QStringLiteral("ROUTINE dbo.f_twice()|FUNCTION"),
        QStringLiteral("ROUTINE dbo.p_touch()|PROCEDURE"),
        QStringLiteral(
            "SEQUENCE dbo.seq_order|CACHE=50;CYCLE=CYCLE;INCREMENT=10;MAXVALUE=9223372036854775807;"
            "MINVALUE=1;START=1000"),
    };
    // QStringList equality compares in order, so the expected lines are sorted and may be written
    // here in any order. The check then holds only if Lines also yields its lines sorted.
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);

    const TCatalogAdo& c = *run.Catalog;
    // The third member of TObjectName is left empty. The table name "Order Lines" keeps its blank,
    // as in the dump lines.
    const TObjectName orders{QStringLiteral("dbo"), QStringLiteral("orders"), {}};
    const TObjectName lines{QStringLiteral("sales"), QStringLiteral("Order Lines"), {}};
    // The identity's own seed and increment, not 1 and 1.
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("id")), "IDENTITYSEED"), QStringLiteral("100"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("id")), "IDENTITYINCREMENT"), QStringLiteral("5"));
    // Besides the seed and increment properties, the identity column also gets the FAutoIncrement
    // flag.
    EXPECT_TRUE(Column(c, orders, QStringLiteral("id")).FAutoIncrement);
    // The model type carries MAX in its name, while the dump line shows it as nvarchar(max).
    EXPECT_EQ(Column(c, orders, QStringLiteral("note")).FDataType, QStringLiteral("NVARCHAR(MAX)"));
    // A max length is stored as LENGTH -1. A sized nvarchar(40), checked next, keeps its 40.
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("note")), "LENGTH"), QStringLiteral("-1"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("customer")), "LENGTH"), QStringLiteral("40"));
    EXPECT_EQ(Column(c, orders, QStringLiteral("version")).FDataType, QStringLiteral("ROWVERSION"));
    // For datetime2(3), the fractional-second precision 3 goes under LENGTH.
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("created")), "LENGTH"), QStringLiteral("3"));
    // A computed column gets the type COMPUTED_COLUMN. Its expression goes to STATEMENT without
    // the AS and the outer parentheses that the dump line shows. PERSISTED marks it as stored.
    EXPECT_EQ(Column(c, lines, QStringLiteral("amount")).FDataType, QStringLiteral("COMPUTED_COLUMN"));
    EXPECT_EQ(Property(Column(c, lines, QStringLiteral("amount")), "STATEMENT"), QStringLiteral("[qty]*(2)"));
    EXPECT_EQ(Property(Column(c, lines, QStringLiteral("amount")), "PERSISTED"), QStringLiteral("PERSISTED"));
    // INCLUDE columns are options of the index, never key columns.
    const TCatalogIndex* index =
        c.GetCatalogTable(orders)->FIndexes.Find(QStringLiteral("ix_orders_customer"));
    // The ASSERT ends the test if the index is missing, so the dereference below never runs on
    // null.
    ASSERT_TRUE(index);
    // The options are compared in order: clustering, then filter, then INCLUDE. The dump line
    // above lists only "customer DESC" as a key, so note appears only here.
    EXPECT_EQ(index->FOptions,
              QStringList({QStringLiteral("CLUSTERING=NONCLUSTERED"),
                           QStringLiteral("WHERE=[note] IS NOT NULL"), QStringLiteral("INCLUDE=note")}));
    // The index keeps its own comment as a member of its own, apart from its options.
    EXPECT_EQ(index->FComment, QStringLiteral("Customers first"));
    // A module text comes whole.
    const TCatalogTrigger& trigger = *c.GetCatalogTable(orders)->FTriggers.Find(QStringLiteral("tr_orders"));
    // The trigger text must be longer than 4000 characters and still end in END. A body cut at a
    // fixed length would fail one of these two checks.
    EXPECT_GT(trigger.FScript.size(), 4000);
    EXPECT_TRUE(trigger.FScript.endsWith(QStringLiteral("END")));
    const TCatalogForeignKey& key =
        *c.GetCatalogTable(lines)->FForeignKeys.Find(QStringLiteral("FK_lines_customer"));
    // The key references code,customer, which are the columns of UQ_orders_code, not of PK_orders.
    // FParentKey must therefore name the unique constraint.
    EXPECT_EQ(key.FParentKey, QStringLiteral("UQ_orders_code"));
    // The requests the reader sent are checked against the documented SQL Server catalog in
    // sqlserver.txt.
    ExpectDocumentedCatalog(run.Requests, "sqlserver.txt");
}

// Replays the Ingres 10 recording. Besides the dump, it checks a check text with nested
// parentheses, the identity kinds, an encrypted column, and rule and view texts that are read
// whole.
TEST(IngresReplay, ReadsSizedTypesSegmentedTextsAndNestedParentheses) {
    const TReplayRun run = Replay(TCatalogId::Ingres10, Fixture("ingres10.json"));
    ExpectOk(run);
    // The qty check keeps its inner parentheses as written: "(min_qty + 1)" sits inside the
    // comparison. The index sam.ix_other keeps the other schema in its name.
    QStringList expected = {
        QStringLiteral("TABLE dba.child|"),
        QStringLiteral("TABLE dba.parent|Parents of children"),
        QStringLiteral("COLUMN dba.child.id|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN dba.child.parent_id|BIGINT|NULL||"),
        QStringLiteral("COLUMN dba.child.qty|INTEGER|NULL|1|"),
        QStringLiteral("COLUMN dba.child.min_qty|TINYINT|NULL||"),
        QStringLiteral("COLUMN dba.parent.id|BIGINT|NOT NULL||"),
        QStringLiteral("COLUMN dba.parent.name|VARCHAR(40)|NOT NULL|'x'|The name"),
        QStringLiteral("COLUMN dba.parent.ratio|FLOAT4|NULL||"),
        QStringLiteral("COLUMN dba.parent.weight|FLOAT|NULL||"),
        QStringLiteral("COLUMN dba.parent.small|SMALLINT|NULL||"),
        QStringLiteral("COLUMN dba.parent.secret|VARCHAR(20)|NULL||"),
        QStringLiteral("COLUMN dba.parent.price|DECIMAL(10,2)|NULL||"),
        QStringLiteral("PK dba.parent|pk_parent|id"),
        QStringLiteral("UNIQUE dba.parent|uq_name|name,small"),
        QStringLiteral("INDEX dba.child|ix_child_qty||qty,min_qty"),
        QStringLiteral("INDEX dba.child|sam.ix_other|UNIQUE|id"),
        QStringLiteral("CHECK dba.child|ck_qty|qty > (min_qty + 1) AND (qty < 10)"),
        QStringLiteral("FK dba.child|fk_child|parent_id|dba.parent|id|NO ACTION|CASCADE"),
        QStringLiteral("TRIGGER dba.child|dba.r_child||"),
        QStringLiteral("VIEW dba.v_parent||"),
        QStringLiteral("ROUTINE dba.p_one()|PROCEDURE"),
        QStringLiteral(
            "SEQUENCE "
            "dba.s_one|CACHE=20;CYCLE=CYCLE;DATATYPE=BIGINT;INCREMENT=5;MAXVALUE=9223372036854775807;"
            "MINVALUE=1;ORDER=;START=100"),
    };
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);
    const TCatalogAdo& c = *run.Catalog;
    const TObjectName parent{QStringLiteral("dba"), QStringLiteral("parent"), {}};
    // FLOAT4 keeps its own type name rather than becoming FLOAT. The dump shows both types, one
    // for ratio and one for weight.
    EXPECT_EQ(Column(c, parent, QStringLiteral("ratio")).FDataType, QStringLiteral("FLOAT4"));
    EXPECT_EQ(Column(c, parent, QStringLiteral("id")).FDataType, QStringLiteral("BIGINT"));
    // Both id and small are identity columns. Only IDENTITYTYPE tells ALWAYS from BY DEFAULT,
    // because the dump lines do not show it.
    EXPECT_EQ(Property(Column(c, parent, QStringLiteral("id")), "IDENTITYTYPE"), QStringLiteral("ALWAYS"));
    EXPECT_EQ(Property(Column(c, parent, QStringLiteral("small")), "IDENTITYTYPE"),
              QStringLiteral("BY DEFAULT"));
    // ENCRYPT carries SALT for secret, even though its dump line shows a plain VARCHAR(20).
    EXPECT_EQ(Property(Column(c, parent, QStringLiteral("secret")), "ENCRYPT"), QStringLiteral("SALT"));
    // A rule is read as a trigger named dba.r_child, with its schema included. Its script is the
    // rule's own create text, and its dump line has empty timing and events.
    EXPECT_EQ(c.GetCatalogTable({QStringLiteral("dba"), QStringLiteral("child"), {}})
                  ->FTriggers.Find(QStringLiteral("dba.r_child"))
                  ->FScript,
              QStringLiteral("create rule r_child after insert on child execute procedure p_one"));
    // A view's script is its whole create statement as stored.
    EXPECT_EQ(c.GetCatalogView({QStringLiteral("dba"), QStringLiteral("v_parent"), {}})->FScript,
              QStringLiteral("create view v_parent as select id, name from parent"));
    // Ingres requests are checked against ingres.txt.
    ExpectDocumentedCatalog(run.Requests, "ingres.txt");
}

// Replays the MaxDB 7 recording. It checks code types, a default that makes a column
// auto-increment, a sequence limit too wide for 64 bits, and a foreign key that has only a delete
// rule.
TEST(MaxDBReplay, KeepsLongLimitsCodeTypesAndDeleteRules) {
    const TReplayRun run = Replay(TCatalogId::MaxDB7, Fixture("maxdb7.json"));
    ExpectOk(run);
    // The S_ORDER limit has 38 digits, beyond any 64-bit integer, so it has to be kept as text to
    // appear whole.
    QStringList expected = {
        QStringLiteral("TABLE APP.ITEMS|"),
        QStringLiteral("TABLE APP.ORDERS|"),
        QStringLiteral("COLUMN APP.ORDERS.ID|FIXED(10)|NOT NULL|SERIAL (1)|Order number"),
        QStringLiteral("COLUMN APP.ORDERS.NOTE|VARCHAR(200)|NULL|none|"),
        QStringLiteral("COLUMN APP.ORDERS.CREATED|TIMESTAMP(20)|NULL|TIMESTAMP|"),
        QStringLiteral("COLUMN APP.ITEMS.ORDER_ID|FIXED(10)|NOT NULL||"),
        QStringLiteral("COLUMN APP.ITEMS.LINE|INTEGER(10)|NOT NULL||"),
        QStringLiteral("COLUMN APP.ITEMS.CODE|CHAR(8)|NULL||"),
        QStringLiteral("COLUMN APP.ITEMS.DATA|CHAR(16)|NULL||"),
        QStringLiteral("PK APP.ITEMS|PRIMARY_KEY|ORDER_ID,LINE"),
        QStringLiteral("PK APP.ORDERS|PRIMARY_KEY|ID"),
        QStringLiteral("INDEX APP.ITEMS|IX_CODE|UNIQUE|CODE DESC,LINE"),
        QStringLiteral("CHECK APP.ITEMS|CK_LINE|LINE > 0"),
        QStringLiteral("FK APP.ITEMS|FK_ITEMS|ORDER_ID|APP.ORDERS|ID||CASCADE"),
        QStringLiteral("TRIGGER APP.ORDERS|TR_ORDERS|AFTER|INSERT OR UPDATE"),
        QStringLiteral("VIEW APP.V_ITEMS||"),
        QStringLiteral("ROUTINE APP.F_TWICE()|FUNCTION"),
        QStringLiteral("ROUTINE APP.P_TOUCH()|PROCEDURE"),
        QStringLiteral(
            "SEQUENCE "
            "APP.S_ORDER|CACHE=20;CYCLE=;INCREMENT=1;MAXVALUE=99999999999999999999999999999999999999;"
            "MINVALUE=1;ORDER=ORDER;START=1"),
    };
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);
    const TCatalogAdo& c = *run.Catalog;
    const TObjectName items{QStringLiteral("APP"), QStringLiteral("ITEMS"), {}};
    const TObjectName orders{QStringLiteral("APP"), QStringLiteral("ORDERS"), {}};
    // ATTRIBUTE keeps each character column's code type: ASCII for CODE, BYTE for DATA and UNICODE
    // for NOTE.
    EXPECT_EQ(Property(Column(c, items, QStringLiteral("CODE")), "ATTRIBUTE"), QStringLiteral("ASCII"));
    EXPECT_EQ(Property(Column(c, items, QStringLiteral("DATA")), "ATTRIBUTE"), QStringLiteral("BYTE"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("NOTE")), "ATTRIBUTE"), QStringLiteral("UNICODE"));
    // The schema file names MaxDB's integer INT.
    EXPECT_EQ(Column(c, items, QStringLiteral("LINE")).FDataType, QStringLiteral("INT"));
    // The SERIAL (1) default of ID also sets FAutoIncrement.
    EXPECT_TRUE(Column(c, orders, QStringLiteral("ID")).FAutoIncrement);
    // The parent key is given as SYSPRIMARYKEY, not as PRIMARY_KEY, the name the dump lines use
    // for the primary key of ORDERS.
    EXPECT_EQ(c.GetCatalogTable(items)->FForeignKeys.Find(QStringLiteral("FK_ITEMS"))->FParentKey,
              QStringLiteral("SYSPRIMARYKEY"));
    // MaxDB requests are checked against maxdb.txt.
    ExpectDocumentedCatalog(run.Requests, "maxdb.txt");
}

// InterBase's own column query with its collation and character set look-ups, replayed; the queries it
// shares with Firebird run on the real server in the db tests.
TEST(InterbaseReplay, ReadsColumnsThroughTheirIdsAndTableComments) {
    // The run is built by hand rather than through Replay. That way the test can switch off the
    // shared parts before Execute and keep the source for reading its requests.
    const TRowsetRecording recording = TRowsetRecording::Load(Fixture("interbase2009.json"));
    TReplaySource source(recording, QStringLiteral("QIBASE"));
    const std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(TCatalogId::Interbase2009);
    // Open takes the shipped schemas, the INTERBASE2009 schema found among them, and the replay
    // source, which answers under the QIBASE driver name.
    catalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("INTERBASE2009")), source);
    // Every table name the catalog offers is prepared for reading.
    catalog->PrepareCatalogTables(catalog->GetTableNames());
    // Indexes, check constraints, triggers and foreign keys are switched off, so Execute runs only
    // the column and table-comment reads.
    catalog->FExtractTableIndexes = catalog->FExtractTableCheckConstraints = catalog->FExtractTableTriggers =
        false;
    catalog->FExtractForeignKeys = false;
    const TCatalogRunResult result = catalog->Execute();
    // On failure, the message lists every error of the run, one per line.
    EXPECT_TRUE(result.Ok()) << result.Errors.join(u'\n').toStdString();
    // The exceptions its procedures raise come as statements for the model's begin script.
    ASSERT_EQ(catalog->Requirements().size(), 1u);
    EXPECT_EQ(catalog->Requirements().front().FScript,
              QStringLiteral("CREATE EXCEPTION \"NO_STOCK\" 'Out of stock'"));
    QStringList expected = {
        QStringLiteral("TABLE CUSTOMER|Who buys"),
        QStringLiteral("COLUMN CUSTOMER.ID|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN CUSTOMER.NAME|VARCHAR(30)|NULL|'none'|Customer name"),
        QStringLiteral("COLUMN CUSTOMER.ACTIVE|BOOLEAN|NULL|true|"),
        QStringLiteral("COLUMN CUSTOMER.SCORES|INTEGER[10,0:5]|NULL||"),
        QStringLiteral("COLUMN CUSTOMER.NOTES|BLOB SUB_TYPE TEXT|NULL||"),
        QStringLiteral("COLUMN CUSTOMER.PRICE|NUMERIC(18,4)|NULL||"),
    };
    expected.sort();
    EXPECT_EQ(Lines(*catalog), expected);
    // The table name has no schema part.
    const TObjectName customer{QString(), QStringLiteral("CUSTOMER"), {}};
    // The character set and collation come from the id look-ups counted below. The dump line's
    // VARCHAR(30) shows neither.
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NAME")), "CHARACTERSET"),
              QStringLiteral("ISO8859_1"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NAME")), "COLLATE"),
              QStringLiteral("DE_DE"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NAME")), "LENGTH"), QStringLiteral("30"));
    // The array bounds go to DIMENSION as the same text that appears between the brackets of
    // INTEGER[10,0:5].
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("SCORES")), "DIMENSION"),
              QStringLiteral("10,0:5"));
    // DECIMALS holds the scale 4 of NUMERIC(18,4).
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("PRICE")), "DECIMALS"), QStringLiteral("4"));
    // SEGMENTSIZE for the text blob appears only as a property, not in its dump line.
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NOTES")), "SEGMENTSIZE"),
              QStringLiteral("100"));
    // A name is looked up once for each id however many columns use it.
    QStringList own;
    // Only requests whose key begins with "ib." are InterBase's own queries.
    for (const TRowsetRequest& r : source.Requests())
        if (r.Key.startsWith(QStringLiteral("ib."))) own << r.Key;
    own.sort();
    // Once sorted, there are two collation look-ups and one each for the character set and the
    // column query. A look-up repeated per column would show more entries here.
    EXPECT_EQ(own, QStringList({QStringLiteral("ib.charactersetname"), QStringLiteral("ib.collationname"),
                                QStringLiteral("ib.collationname"), QStringLiteral("ib.columns")}));
    // The same requests are collected whole, so that the check against interbase.txt sees only
    // InterBase's own SQL.
    std::vector<TRowsetRequest> ownRequests;
    for (const TRowsetRequest& r : source.Requests())
        if (r.Key.startsWith(QStringLiteral("ib."))) ownRequests.push_back(r);
    ExpectDocumentedCatalog(ownRequests, "interbase.txt");
}

// Replays the DB2 9 recording. Besides the dump, it checks identity details, LOB flags, a cluster
// option and the losses the model cannot express.
TEST(DB2Replay, ReadsIdentitySeedsRuleCodesRoutineMarksAndLobFlags) {
    const TReplayRun run = Replay(TCatalogId::DB2UD9, Fixture("db2ud9.json"));
    ExpectOk(run);
    QStringList expected = {
        QStringLiteral("TABLE APP.CUSTOMER|"),
        QStringLiteral("TABLE APP.ORDERS|Orders placed"),
        QStringLiteral("TABLE APP.ORDER_LINE|"),
        QStringLiteral("COLUMN APP.CUSTOMER.ID|INTEGER|NOT NULL||Customer number"),
        QStringLiteral("COLUMN APP.CUSTOMER.NAME|VARCHAR(40)|NOT NULL||"),
        QStringLiteral("COLUMN APP.CUSTOMER.CODE|CHAR(8) FOR BIT DATA|NULL||"),
        QStringLiteral("COLUMN APP.CUSTOMER.PHOTO|BLOB(1048576)|NULL||"),
        QStringLiteral("COLUMN APP.CUSTOMER.REFERRER_ID|INTEGER|NULL||"),
        QStringLiteral("COLUMN APP.ORDERS.ID|BIGINT|NOT NULL||"),
        QStringLiteral("COLUMN APP.ORDERS.CUSTOMER_ID|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN APP.ORDERS.TOTAL|DECIMAL(10,2)|NOT NULL|0.00|"),
        QStringLiteral("COLUMN APP.ORDERS.CREATED|TIMESTAMP|NULL|CURRENT TIMESTAMP|"),
        QStringLiteral("COLUMN APP.ORDERS.NOTE|CLOB(65536)|NULL||"),
        QStringLiteral("COLUMN APP.ORDERS.STATUS|CHAR(1)|NOT NULL|'N'|"),
        QStringLiteral("COLUMN APP.ORDER_LINE.ORDER_ID|BIGINT|NOT NULL||"),
        QStringLiteral("COLUMN APP.ORDER_LINE.LINE_NO|SMALLINT|NOT NULL||"),
        QStringLiteral("COLUMN APP.ORDER_LINE.QTY|INTEGER|NOT NULL|1|"),
        QStringLiteral("COLUMN APP.ORDER_LINE.PRICE|DECIMAL(9,2)|NULL||"),
        QStringLiteral("PK APP.CUSTOMER|PK_CUSTOMER|ID"),
        QStringLiteral("UNIQUE APP.CUSTOMER|UQ_CUSTOMER_NAME|NAME,CODE"),
        QStringLiteral("PK APP.ORDERS|PK_ORDERS|ID"),
        QStringLiteral("PK APP.ORDER_LINE|PK_ORDER_LINE|ORDER_ID,LINE_NO"),
        QStringLiteral("INDEX APP.ORDERS|IX_ORDERS_CREATED||CREATED DESC,CUSTOMER_ID"),
        // Another schema's index on the table keeps its schema; its INCLUDE column is no key.
        QStringLiteral("INDEX APP.ORDER_LINE|OTHER.IX_LINE_QTY|UNIQUE|QTY"),
        // Rule codes: R RESTRICT, N SET NULL, A NO ACTION, C CASCADE.
        QStringLiteral("FK APP.CUSTOMER|FK_CUSTOMER_REFERRER|REFERRER_ID|APP.CUSTOMER|ID|RESTRICT|SET NULL"),
        QStringLiteral("FK APP.ORDERS|FK_ORDERS_CUSTOMER|CUSTOMER_ID|APP.CUSTOMER|ID|NO ACTION|RESTRICT"),
        QStringLiteral("FK APP.ORDER_LINE|FK_LINE_ORDER|ORDER_ID|APP.ORDERS|ID|NO ACTION|CASCADE"),
        QStringLiteral("CHECK APP.ORDERS|CK_TOTAL|TOTAL >= 0"),
        QStringLiteral("CHECK APP.ORDERS|CK_STATUS|STATUS IN ('N', 'P', 'S')"),
        QStringLiteral("CHECK APP.ORDER_LINE|CK_QTY|QTY > 0 AND (QTY < 1000)"),
        QStringLiteral("VIEW APP.V_ORDERS||Shipped orders"),
        QStringLiteral("ROUTINE APP.F_TWICE()|FUNCTION"),
        QStringLiteral("ROUTINE APP.P_TOUCH()|PROCEDURE"),
        QStringLiteral("ROUTINE APP.TOTALS()|FUNCTION"),
        QStringLiteral("ROUTINE APP.TOTALS()|PROCEDURE"),
        // The start value is its own, not the minimum; a DECIMAL(31) limit is kept whole.
        QStringLiteral("SEQUENCE APP.SEQ_INVOICE|CACHE=20;CYCLE=CYCLE;INCREMENT=10;"
                       "MAXVALUE=9999999999999999999999999999999;MINVALUE=1;ORDER=;START=1000"),
    };
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);

    const TCatalogAdo& c = *run.Catalog;
    const TObjectName customer{QStringLiteral("APP"), QStringLiteral("CUSTOMER"), {}};
    const TObjectName orders{QStringLiteral("APP"), QStringLiteral("ORDERS"), {}};
    // The identity's own seed and increment, negative ones too, and how it is generated.
    struct {
        TObjectName Table;
        const char *Seed, *Increment, *Type;
    } identities[] = {{customer, "1000", "10", "BY DEFAULT"}, {orders, "-5", "-1", "ALWAYS"}};
    for (const auto& i : identities) {
        const TCatalogColumn& id = Column(c, i.Table, QStringLiteral("ID"));
        // The seed is streamed into each failure message to tell which row failed.
        EXPECT_TRUE(id.FAutoIncrement) << i.Seed;
        EXPECT_EQ(Property(id, "IDENTITYSEED"), QString::fromLatin1(i.Seed));
        EXPECT_EQ(Property(id, "IDENTITYINCREMENT"), QString::fromLatin1(i.Increment));
        EXPECT_EQ(Property(id, "IDENTITYTYPE"), QString::fromLatin1(i.Type));
    }
    // LOGGED "N" is said as such, not left to the type's default (LOGGED).
    const TCatalogColumn& photo = Column(c, customer, QStringLiteral("PHOTO"));
    EXPECT_EQ(Property(photo, "LOGGED"), QStringLiteral("NOT LOGGED"));
    // COMPACT is set for PHOTO. NOTE must not have the property at all, as checked below.
    EXPECT_EQ(Property(photo, "COMPACT"), QStringLiteral("COMPACT"));
    // LENGTH holds the size from BLOB(1048576).
    EXPECT_EQ(Property(photo, "LENGTH"), QStringLiteral("1048576"));
    // A logged LOB also states LOGGED explicitly.
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("NOTE")), "LOGGED"), QStringLiteral("LOGGED"));
    EXPECT_FALSE(
        Column(c, orders, QStringLiteral("NOTE")).FDataTypeProperties.Has(QStringLiteral("COMPACT")));
    // FDataType is the bare type name: CHAR FOR BIT DATA without its 8, and CHAR without its 1.
    // The sizes appear only in the dump's type text.
    EXPECT_EQ(Column(c, customer, QStringLiteral("CODE")).FDataType, QStringLiteral("CHAR FOR BIT DATA"));
    EXPECT_EQ(Column(c, orders, QStringLiteral("STATUS")).FDataType, QStringLiteral("CHAR"));
    // BIGINT has no LENGTH property, not even an empty one.
    EXPECT_FALSE(Column(c, orders, QStringLiteral("ID")).FDataTypeProperties.Has(QStringLiteral("LENGTH")));
    const TCatalogIndex& clustered =
        *c.GetCatalogTable(orders)->FIndexes.Find(QStringLiteral("IX_ORDERS_CREATED"));
    // The clustered index carries CLUSTER=CLUSTER as its only option.
    EXPECT_EQ(clustered.FOptions, QStringList{QStringLiteral("CLUSTER=CLUSTER")});
    // What the model cannot say is named: an INCLUDE column, a check the server does not enforce.
    EXPECT_EQ(c.Losses(),
              QStringList(
                  {QStringLiteral("[index] APP.ORDER_LINE.OTHER.IX_LINE_QTY: INCLUDE column PRICE left out"),
                   QStringLiteral("[check] APP.ORDERS.CK_TOTAL: NOT ENFORCED, read as an enforced check")}));
    ExpectDocumentedCatalog(run.Requests, "db2.txt");
}

// Reads the same DB2 recording by hand, with no model schema (nullptr), so that the routine names
// can be taken before anything is prepared.
TEST(DB2Replay, OffersRoutinesMarkedAndReadsThemUnderTheirOwnNames) {
    const TRowsetRecording recording = TRowsetRecording::Load(Fixture("db2ud9.json"));
    TReplaySource source(recording, QStringLiteral("QODBC"));
    const std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(TCatalogId::DB2UD9);
    catalog->Open(ShippedSchemas(), nullptr, source);
    // One name may be a procedure and a function; overloads of a name are offered once.
    const QList<TObjectName> names = catalog->GetRoutineNames();
    // Qualified gives "schema.name", and an offered routine's name carries its mark: " /p" for a
    // procedure and " /f" for a function.
    QStringList offered;
    for (const TObjectName& n : names)
        offered << n.Qualified();
    // TOTALS is offered twice, once per kind. F_TWICE, which has two overloads, is offered once.
    EXPECT_EQ(offered, QStringList({QStringLiteral("APP.P_TOUCH /p"), QStringLiteral("APP.F_TWICE /f"),
                                    QStringLiteral("APP.TOTALS /p"), QStringLiteral("APP.TOTALS /f")}));
    // The marked names are prepared exactly as offered.
    catalog->PrepareCatalogRoutines(names);
    // A second run reads them alike, though the first took the marks off their names.
    for (int run = 0; run < 2; ++run) {
        const TCatalogRunResult result = catalog->Execute();
        EXPECT_TRUE(result.Ok()) << result.Errors.join(u'\n').toStdString();
        QStringList read;
        // The names read back carry no mark, and the kind goes to FRoutineType. The list is
        // compared in the order Routines returns.
        for (const auto& r : catalog->Routines())
            read << r->FName.Qualified() + u'|' + r->FRoutineType;
        EXPECT_EQ(read, QStringList(
                            {QStringLiteral("APP.F_TWICE|FUNCTION"), QStringLiteral("APP.P_TOUCH|PROCEDURE"),
                             QStringLiteral("APP.TOTALS|FUNCTION"), QStringLiteral("APP.TOTALS|PROCEDURE")}))
            << run;
    }
    // The lookup still uses the marked name "F_TWICE /f", after both runs have taken the marks off
    // the names read.
    const TCatalogRoutine& twice =
        *catalog->GetCatalogRoutine({QStringLiteral("APP"), QStringLiteral("F_TWICE /f"), {}});
    // The INTEGER and DOUBLE overloads form one routine. Its script joins their two texts with an
    // empty line, \r\n\r\n.
    EXPECT_EQ(twice.FScript,
              QStringLiteral("CREATE FUNCTION APP.F_TWICE (X INTEGER) RETURNS INTEGER\r\nLANGUAGE "
                             "SQL\r\nRETURN X * 2\r\n\r\nCREATE FUNCTION APP.F_TWICE (X DOUBLE) "
                             "RETURNS DOUBLE\r\nLANGUAGE SQL\r\nRETURN X * 2"));
    // The schemas offered leave the system's own out.
    EXPECT_EQ(catalog->GetSchemata(), QStringList({QStringLiteral("APP"), QStringLiteral("OTHER")}));
    // The requests come from the source directly, since this test does not use Replay.
    ExpectDocumentedCatalog(source.Requests(), "db2.txt");
}

// Replays the Informix 11 recording. It checks decoded types, texts joined from rows, key columns
// mapped by number, sequence limits, and the sizes read with and without a model schema.
TEST(InformixReplay, DecodesTypesJoinsSegmentsAndMapsKeysByColumnNumber) {
    // The third argument names shop as the schema to read. The foreign key to ref.region below
    // shows a parent outside shop still named but not read.
    const TReplayRun run =
        Replay(TCatalogId::Informix11, Fixture("informix11.json"), {QStringLiteral("shop")});
    ExpectOk(run);
    QStringList expected = {
        QStringLiteral("TABLE shop.customer|"),
        QStringLiteral("TABLE shop.orders|"),
        QStringLiteral("TABLE shop.order_line|"),
        // COLTYPE 262 is SERIAL (6) with the NOT NULL bit (256).
        QStringLiteral("COLUMN shop.customer.id|SERIAL|NOT NULL||"),
        QStringLiteral("COLUMN shop.customer.name|VARCHAR(100,10)|NOT NULL||"),
        QStringLiteral("COLUMN shop.customer.balance|DECIMAL(10,2)|NULL|0.00|"),
        QStringLiteral("COLUMN shop.customer.since|DATETIME YEAR TO SECOND|NULL|CURRENT|"),
        QStringLiteral("COLUMN shop.customer.notes|LVARCHAR|NULL||"),
        QStringLiteral("COLUMN shop.customer.flags|SET|NOT NULL||"),
        QStringLiteral("COLUMN shop.customer.photo|BYTE|NULL||"),
        QStringLiteral("COLUMN shop.customer.region_code|CHAR(2)|NULL||"),
        QStringLiteral("COLUMN shop.customer.waited|INTERVAL HOUR TO MINUTE|NULL||"),
        QStringLiteral("COLUMN shop.customer.code|CHAR(8)|NULL|'abc'|"),
        QStringLiteral("COLUMN shop.customer.joined|DATE|NULL|TODAY|"),
        QStringLiteral("COLUMN shop.customer.memo|LVARCHAR(500)|NULL||"),
        QStringLiteral("COLUMN shop.customer.active|BOOLEAN|NULL||"),
        QStringLiteral("COLUMN shop.customer.fee|MONEY(8,2)|NULL||"),
        QStringLiteral("COLUMN shop.orders.id|SERIAL8|NOT NULL||"),
        QStringLiteral("COLUMN shop.orders.customer_id|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN shop.orders.total|DECIMAL(12,2)|NULL||"),
        QStringLiteral("COLUMN shop.orders.status|CHAR(1)|NOT NULL|'N'|"),
        QStringLiteral("COLUMN shop.order_line.order_id|INT8|NOT NULL||"),
        QStringLiteral("COLUMN shop.order_line.line_no|SMALLINT|NOT NULL||"),
        QStringLiteral("COLUMN shop.order_line.qty|INTEGER|NULL|1|"),
        QStringLiteral("COLUMN shop.order_line.price|DECIMAL(9,2)|NULL||"),
        QStringLiteral("PK shop.customer|pk_customer|id"),
        // Key items are column numbers: 10 is code, whatever position it was read at.
        QStringLiteral("UNIQUE shop.customer|u_customer_name|name,code"),
        QStringLiteral("PK shop.orders|pk_orders|id"),
        QStringLiteral("PK shop.order_line|pk_order_line|order_id,line_no"),
        QStringLiteral("INDEX shop.orders|ix_orders_cust||customer_id,total DESC"),
        QStringLiteral("INDEX shop.order_line|dba.ix_line_qty|UNIQUE|qty"),
        // The parent of another owner is not read, yet its key column is named.
        QStringLiteral("FK shop.customer|fk_customer_region|region_code|ref.region|code||"),
        QStringLiteral("FK shop.orders|fk_orders_customer|customer_id|shop.customer|id||"),
        QStringLiteral("FK shop.order_line|fk_line_order|order_id|shop.orders|id||CASCADE"),
        // Two rows, the first ending in a blank, joined as they are.
        QStringLiteral("CHECK shop.order_line|ck_line|(qty > 0 ) AND (qty < 10 ) AND (price >= 0.00 )"),
        QStringLiteral("CHECK shop.orders|ck_status|status IN ('N' ,'P' ,'S' )"),
        QStringLiteral("TRIGGER shop.orders|tr_orders||INSERT"),
        QStringLiteral("TRIGGER shop.order_line|tr_line||DELETE"),
        QStringLiteral("VIEW shop.v_orders||"),
        QStringLiteral("ROUTINE shop.calc()|FUNCTION"),
        QStringLiteral("ROUTINE shop.calc()|PROCEDURE"),
        QStringLiteral("ROUTINE shop.p_touch()|PROCEDURE"),
        QStringLiteral("ROUTINE shop.twice()|FUNCTION"),
        // 64-bit limits are kept whole; one the driver gave as a float is named and left out.
        QStringLiteral("SEQUENCE shop.seq_big|CYCLE=;INCREMENT=-1;MINVALUE=-9223372036854775808;ORDER=ORDER;"
                       "START=-9223372036854775808"),
        QStringLiteral(
            "SEQUENCE shop.seq_invoice|CACHE=20;CYCLE=CYCLE;INCREMENT=10;MAXVALUE=9223372036854775807;"
            "MINVALUE=1;ORDER=;START=1000"),
    };
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);
    // The message names seq_big's MAXVALUE, which the driver gave in float form. The seq_big line
    // above accordingly has no MAXVALUE, and its MINVALUE and START stay whole.
    EXPECT_TRUE(run.Progress.contains(QStringLiteral(
        "[sequence] shop.seq_big: MAXVALUE \"9.22337203685478e+18\" is not a whole number, left out")))
        << run.Progress.join(u'\n').toStdString();

    const TCatalogAdo& c = *run.Catalog;
    const TObjectName customer{QStringLiteral("shop"), QStringLiteral("customer"), {}};
    // The sizes go only under the names the model's type has: DATETIME takes its range alone.
    EXPECT_EQ(Column(c, customer, QStringLiteral("since")).FDataTypeProperties.Items(),
              (std::vector<std::pair<QString, QString>>{
                  {QStringLiteral("DATETIME_RANGE"), QStringLiteral("YEAR TO SECOND")},
                  {QStringLiteral("DEFAULT"), QStringLiteral("CURRENT")}}));
    // Read without a model's schema, every name a type may take its sizes by is there.
    const TReplayRun bare =
        Replay(TCatalogId::Informix11, Fixture("informix11.json"), {QStringLiteral("shop")}, false);
    ExpectOk(bare);
    struct {
        const char* Column;
        const char* Tag;
        const char* Value;
    } properties[] = {
        {"name", "LENGTH", "100"},
        {"name", "MINLENGTH", "10"},
        {"balance", "LENGTH", "10"},
        {"balance", "DECIMALS", "2"},
        // DATETIME YEAR TO SECOND: 14 digits less the end qualifier (10) plus the start (0).
        {"since", "DATETIME_RANGE", "YEAR TO SECOND"},
        {"since", "INTERVAL_RANGE", "YEAR TO SECOND"},
        {"since", "LENGTH", "4"},
        {"since", "PRECISION", "4"},
        {"waited", "INTERVAL_RANGE", "HOUR TO MINUTE"},
        {"flags", "ELEMENTS", "integer not null"},
        {"photo", "STORAGE", "blobs1"},
        {"memo", "LENGTH", "500"},
        {"notes", "LENGTH", ""},
    };
    // Each row names a column, a tag and the expected text. The notes column's LENGTH is empty
    // because its dump type LVARCHAR has no size, unlike memo's LVARCHAR(500).
    for (const auto& p : properties)
        EXPECT_EQ(Property(Column(*bare.Catalog, customer, QString::fromLatin1(p.Column)), p.Tag),
                  QString::fromLatin1(p.Value))
            << p.Column << " " << p.Tag;
    // The SERIAL type name survives even though COLTYPE carries the NOT NULL bit.
    EXPECT_EQ(Column(c, customer, QStringLiteral("id")).FDataType, QStringLiteral("SERIAL"));
    // Informix 11's own schema file knows the types of its version.
    EXPECT_EQ(c.SourceSchemaId(), QStringLiteral("INFORMIX11"));

    // The header rows of a trigger come before its action, though the action's rows come first.
    EXPECT_EQ(
        c.GetCatalogTable({QStringLiteral("shop"), QStringLiteral("orders"), {}})
            ->FTriggers.Find(QStringLiteral("tr_orders"))
            ->FScript,
        QStringLiteral("create trigger shop.tr_orders insert on shop.orders referencing new as n for each "
                       "row\r\n(update shop.customer set balance = balance + n.total where (id = "
                       "n.customer_id ) )"));
    // The view text keeps the server's stored form, including the x0 alias, the quoted owner and
    // the trailing semicolon.
    EXPECT_EQ(c.GetCatalogView({QStringLiteral("shop"), QStringLiteral("v_orders"), {}})->FScript,
              QStringLiteral("create view \"shop\".v_orders (id,total) as select x0.id,x0.total from "
                             "\"shop\".orders x0 where (x0.status = 'S' ) ;"));
    // Two procedures of one name stay apart, each whole, though a segment of the first ends in a blank.
    const TCatalogRoutine* touch = nullptr;
    for (const auto& r : c.Routines())
        if (r->FName.Name == u"p_touch") touch = r.get();
    ASSERT_TRUE(touch);
    // The overloads are joined with \r\n\r\n, and the blank that ends "status = 'P' " inside a
    // segment is kept as read.
    EXPECT_EQ(touch->FScript,
              QStringLiteral("create procedure p_touch(a int)\r\n  update orders set status = 'P' "
                             "where id = a;\r\nend procedure\r\n\r\ncreate procedure p_touch(a "
                             "int, b int)\r\n  update orders set status = 'P' where id between a "
                             "and b;\r\nend procedure"));
    // Informix requests are checked against informix.txt.
    ExpectDocumentedCatalog(run.Requests, "informix.txt");
}

// Checks DecodeInformixType on pairs of type code and length, then InformixIndexKeys on index key
// texts.
TEST(InformixTypes, DecodesColTypeAndColLength) {
    // ColLength packs two numbers into one. DECIMAL 2562 is 10*256+2, giving precision 10 and
    // scale 2. VARCHAR 2660 is 10*256+100, giving minimum 10 and length 100. 65535, which is
    // 255*256+255, read as a signed 16-bit value is -1, and that -1 must still decode as 255,255.
    struct {
        int ColType;
        qint64 ColLength;
        const char* Name;
        qint64 Length, MinLength, Decimals;
        const char* Range;
    } cases[] = {
        {0, 20, "CHAR", 20, 0, 0, ""},
        {5, 2562, "DECIMAL", 10, 0, 2, ""},
        {5, 4351, "DECIMAL", 16, 0, 0, ""}, // a floating DECIMAL(16): scale 255
        {13, 2660, "VARCHAR", 100, 10, 0, ""},
        {13, -1, "VARCHAR", 255, 255, 0, ""}, // VARCHAR(255,255) overflows into the sign
        {10, 3594, "DATETIME", 4, 0, 0, "YEAR TO SECOND"},
        {10, 4365, "DATETIME", 4, 0, 0, "YEAR TO FRACTION"}, // FRACTION(3), the default
        {10, 4108, "DATETIME", 4, 0, 2, "YEAR TO FRACTION(2)"},
        {14, 1128, "INTERVAL", 2, 0, 0, "HOUR TO MINUTE"},
        {14, 3407, "INTERVAL", 2, 0, 5, "DAY TO FRACTION(5)"},
        {17, 8, "INT8", 0, 0, 0, ""},
        {52, 8, "BIGINT", 0, 0, 0, ""},
        {99, 4, "*UNKNOWN 99", 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // A code with no known name, such as 99, gives "*UNKNOWN 99" instead of an error.
        const TInformixType t = DecodeInformixType(c.ColType, c.ColLength);
        // Each failure message carries the pair being decoded.
        EXPECT_EQ(t.Name, QString::fromLatin1(c.Name)) << c.ColType << " " << c.ColLength;
        EXPECT_EQ(t.Length, c.Length) << c.ColType << " " << c.ColLength;
        EXPECT_EQ(t.MinLength, c.MinLength) << c.ColType << " " << c.ColLength;
        EXPECT_EQ(t.Decimals, c.Decimals) << c.ColType << " " << c.ColLength;
        EXPECT_EQ(t.Range, QString::fromLatin1(c.Range)) << c.ColType << " " << c.ColLength;
    }
    // Each comma-separated item gives its leading number with its sign, and the bracketed part is
    // dropped.
    EXPECT_EQ(InformixIndexKeys(QStringLiteral("1 [1], -2 [1]")), (QList<qint64>{1, -2}));
    // The unreadable item "x" and the 0 after it both stay out of the result, leaving only 3.
    EXPECT_EQ(InformixIndexKeys(QStringLiteral("3 [2],x, 0 [1]")), (QList<qint64>{3}));
}

// The reader of an ODBC data source follows the system it is named, any version of it.
TEST(CatalogOfSystem, PicksTheReaderByFamily) {
    // DB2 names of any version map to the DB2UD9 reader. Informix names below 11 map to
    // Informix10, and 11 or above to Informix11. Other systems fall back to AdoFramework.
    const std::pair<const char*, TCatalogId> cases[] = {
        {"DB2UD8", TCatalogId::DB2UD9},
        {"DB2UD9", TCatalogId::DB2UD9},
        {"DB2LUW115", TCatalogId::DB2UD9},
        {"INFORMIX9", TCatalogId::Informix10},
        {"INFORMIX10", TCatalogId::Informix10},
        {"INFORMIX11", TCatalogId::Informix11},
        {"INFORMIX14", TCatalogId::Informix11},
        {"informix11", TCatalogId::Informix11},
        {"POSTGRESQL9", TCatalogId::AdoFramework},
        {"", TCatalogId::AdoFramework},
    };
    // The system name is read as Latin-1 text. Lower-case "informix11" maps the same as the
    // upper-case name.
    for (const auto& [system, id] : cases)
        EXPECT_EQ(CatalogIdOfSchema(QString::fromLatin1(system)), id) << system;
}

} // namespace
