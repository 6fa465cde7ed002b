// Readers of the systems that cannot run here, on recorded result sets: SQL Server, Ingres, MaxDB and
// InterBase's own queries. Each recording answers a small database that holds what the reader's fixes
// are about; the SQL every reader sends is checked against its system's documented catalog.
#include "ReplayTestUtils.h"

using namespace catalogtest;

namespace {

TEST(SQLServerReplay, ReadsIdentityIncludeColumnsWholeModulesAndKeyOrder) {
    const TReplayRun run = Replay(TCatalogId::SQLServer2012, Fixture("sqlserver2012.json"));
    ExpectOk(run);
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
    expected.sort();
    EXPECT_EQ(Lines(*run.Catalog), expected);

    const TCatalogAdo& c = *run.Catalog;
    const TObjectName orders{QStringLiteral("dbo"), QStringLiteral("orders"), {}};
    const TObjectName lines{QStringLiteral("sales"), QStringLiteral("Order Lines"), {}};
    // The identity's own seed and increment, not 1 and 1.
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("id")), "IDENTITYSEED"), QStringLiteral("100"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("id")), "IDENTITYINCREMENT"), QStringLiteral("5"));
    EXPECT_TRUE(Column(c, orders, QStringLiteral("id")).FAutoIncrement);
    EXPECT_EQ(Column(c, orders, QStringLiteral("note")).FDataType, QStringLiteral("NVARCHAR(MAX)"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("note")), "LENGTH"), QStringLiteral("-1"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("customer")), "LENGTH"), QStringLiteral("40"));
    EXPECT_EQ(Column(c, orders, QStringLiteral("version")).FDataType, QStringLiteral("ROWVERSION"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("created")), "LENGTH"), QStringLiteral("3"));
    EXPECT_EQ(Column(c, lines, QStringLiteral("amount")).FDataType, QStringLiteral("COMPUTED_COLUMN"));
    EXPECT_EQ(Property(Column(c, lines, QStringLiteral("amount")), "STATEMENT"), QStringLiteral("[qty]*(2)"));
    EXPECT_EQ(Property(Column(c, lines, QStringLiteral("amount")), "PERSISTED"), QStringLiteral("PERSISTED"));
    // INCLUDE columns are options of the index, never key columns.
    const TCatalogIndex* index =
        c.GetCatalogTable(orders)->FIndexes.Find(QStringLiteral("ix_orders_customer"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->FOptions,
              QStringList({QStringLiteral("CLUSTERING=NONCLUSTERED"),
                           QStringLiteral("WHERE=[note] IS NOT NULL"), QStringLiteral("INCLUDE=note")}));
    EXPECT_EQ(index->FComment, QStringLiteral("Customers first"));
    // A module text comes whole.
    const TCatalogTrigger& trigger = *c.GetCatalogTable(orders)->FTriggers.Find(QStringLiteral("tr_orders"));
    EXPECT_GT(trigger.FScript.size(), 4000);
    EXPECT_TRUE(trigger.FScript.endsWith(QStringLiteral("END")));
    const TCatalogForeignKey& key =
        *c.GetCatalogTable(lines)->FForeignKeys.Find(QStringLiteral("FK_lines_customer"));
    EXPECT_EQ(key.FParentKey, QStringLiteral("UQ_orders_code"));
    ExpectDocumentedCatalog(run.Requests, "sqlserver.txt");
}

TEST(IngresReplay, ReadsSizedTypesSegmentedTextsAndNestedParentheses) {
    const TReplayRun run = Replay(TCatalogId::Ingres10, Fixture("ingres10.json"));
    ExpectOk(run);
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
    EXPECT_EQ(Column(c, parent, QStringLiteral("ratio")).FDataType, QStringLiteral("FLOAT4"));
    EXPECT_EQ(Column(c, parent, QStringLiteral("id")).FDataType, QStringLiteral("BIGINT"));
    EXPECT_EQ(Property(Column(c, parent, QStringLiteral("id")), "IDENTITYTYPE"), QStringLiteral("ALWAYS"));
    EXPECT_EQ(Property(Column(c, parent, QStringLiteral("small")), "IDENTITYTYPE"),
              QStringLiteral("BY DEFAULT"));
    EXPECT_EQ(Property(Column(c, parent, QStringLiteral("secret")), "ENCRYPT"), QStringLiteral("SALT"));
    EXPECT_EQ(c.GetCatalogTable({QStringLiteral("dba"), QStringLiteral("child"), {}})
                  ->FTriggers.Find(QStringLiteral("dba.r_child"))
                  ->FScript,
              QStringLiteral("create rule r_child after insert on child execute procedure p_one"));
    EXPECT_EQ(c.GetCatalogView({QStringLiteral("dba"), QStringLiteral("v_parent"), {}})->FScript,
              QStringLiteral("create view v_parent as select id, name from parent"));
    ExpectDocumentedCatalog(run.Requests, "ingres.txt");
}

TEST(MaxDBReplay, KeepsLongLimitsCodeTypesAndDeleteRules) {
    const TReplayRun run = Replay(TCatalogId::MaxDB7, Fixture("maxdb7.json"));
    ExpectOk(run);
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
    EXPECT_EQ(Property(Column(c, items, QStringLiteral("CODE")), "ATTRIBUTE"), QStringLiteral("ASCII"));
    EXPECT_EQ(Property(Column(c, items, QStringLiteral("DATA")), "ATTRIBUTE"), QStringLiteral("BYTE"));
    EXPECT_EQ(Property(Column(c, orders, QStringLiteral("NOTE")), "ATTRIBUTE"), QStringLiteral("UNICODE"));
    // The schema file names MaxDB's integer INT.
    EXPECT_EQ(Column(c, items, QStringLiteral("LINE")).FDataType, QStringLiteral("INT"));
    EXPECT_TRUE(Column(c, orders, QStringLiteral("ID")).FAutoIncrement);
    EXPECT_EQ(c.GetCatalogTable(items)->FForeignKeys.Find(QStringLiteral("FK_ITEMS"))->FParentKey,
              QStringLiteral("SYSPRIMARYKEY"));
    ExpectDocumentedCatalog(run.Requests, "maxdb.txt");
}

// InterBase's own column query with its collation and character set look-ups, replayed; the queries it
// shares with Firebird run on the real server in the db tests.
TEST(InterbaseReplay, ReadsColumnsThroughTheirIdsAndTableComments) {
    const TRowsetRecording recording = TRowsetRecording::Load(Fixture("interbase2009.json"));
    TReplaySource source(recording, QStringLiteral("QIBASE"));
    const std::unique_ptr<TCatalogAdo> catalog = CreateCatalog(TCatalogId::Interbase2009);
    catalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("INTERBASE2009")), source);
    catalog->PrepareCatalogTables(catalog->GetTableNames());
    catalog->FExtractTableIndexes = catalog->FExtractTableCheckConstraints = catalog->FExtractTableTriggers =
        false;
    catalog->FExtractForeignKeys = false;
    const TCatalogRunResult result = catalog->Execute();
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
    const TObjectName customer{QString(), QStringLiteral("CUSTOMER"), {}};
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NAME")), "CHARACTERSET"),
              QStringLiteral("ISO8859_1"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NAME")), "COLLATE"),
              QStringLiteral("DE_DE"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NAME")), "LENGTH"), QStringLiteral("30"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("SCORES")), "DIMENSION"),
              QStringLiteral("10,0:5"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("PRICE")), "DECIMALS"), QStringLiteral("4"));
    EXPECT_EQ(Property(Column(*catalog, customer, QStringLiteral("NOTES")), "SEGMENTSIZE"),
              QStringLiteral("100"));
    // A name is looked up once for each id however many columns use it.
    QStringList own;
    for (const TRowsetRequest& r : source.Requests())
        if (r.Key.startsWith(QStringLiteral("ib."))) own << r.Key;
    own.sort();
    EXPECT_EQ(own, QStringList({QStringLiteral("ib.charactersetname"), QStringLiteral("ib.collationname"),
                                QStringLiteral("ib.collationname"), QStringLiteral("ib.columns")}));
    std::vector<TRowsetRequest> ownRequests;
    for (const TRowsetRequest& r : source.Requests())
        if (r.Key.startsWith(QStringLiteral("ib."))) ownRequests.push_back(r);
    ExpectDocumentedCatalog(ownRequests, "interbase.txt");
}

} // namespace
