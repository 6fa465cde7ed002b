// The SQLite reader on the real library: a database with every object kind SQLite has, and Sakila
// compared with what SQLite's own pragmas say.
#include "CatalogTestUtils.h"
#include "database/ConnectionUrl.h"
#include "foundation/TextFile.h"

#include <QTemporaryDir>

using namespace catalogtest;

namespace {

// Fixture that builds a fresh SQLite file per test in a temporary directory and opens a QSQLITE
// session on it; Build must run before Sqlite or FSession is used, since both need FFile.
class SQLiteCatalog : public ::testing::Test {
protected:
    // A new database file made by the sqlite3 program from Script.
    void Build(const QString& Script) {
        // Each test gets its own QTemporaryDir, so the fixed name "test.db" never meets a file
        // from another test.
        FFile = FDir.filePath(QStringLiteral("test.db"));
        // With -bail, sqlite3 stops at the first failing statement and exits non-zero, which
        // ClientLines reports as a test failure together with the script.
        ClientLines(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), FFile}, Script);
        TConnectParams p;
        p.Driver = QStringLiteral("QSQLITE");
        p.Database = FFile;
        // ClientLines waits for sqlite3 to exit, so the session opens a file whose schema is
        // already complete.
        FSession.Open(p);
    }
    // Output is trimmed and sorted like the output of Lines, so an EXPECT_EQ between the two
    // compares sets of lines rather than an order.
    QStringList Sqlite(const QString& Sql) { return ClientLines(QStringLiteral("sqlite3"), {FFile}, Sql); }

    // Members are destroyed in reverse order: FSession first, then FFile, then FDir, so the
    // session closes before the directory and its file are removed.
    QTemporaryDir FDir;
    QString FFile;
    TDbSession FSession;
};

TEST_F(SQLiteCatalog, ReadsEveryKindWithQuotedAndNonAsciiNames) {
    Build(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
    // No filter and no destination schema, so the SQLite reader fills its own schema with
    // everything it reads.
    const TRead read = ReadCatalog(FSession, TCatalogId::SQLite3);
    EXPECT_TRUE(read.Result.Ok()) << read.Result.Errors.join(u'\n').toStdString();
    // A table name with blanks and embedded double quotes checks that the reader unquotes
    // identifiers it finds in the table's SQL text.
    const QString parent = QStringLiteral("Parent \"Quoted\" Table");
    // The default keeps its doubled single quote as declared ('ünï''code'), and the unnamed check
    // gets a name built from CK_ and the table name.
    QStringList expected = {
        QStringLiteral("TABLE ") + parent + u'|',
        QStringLiteral("COLUMN ") + parent + QStringLiteral(".Id|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN ") + parent + QStringLiteral(".Näme|VARCHAR(40)|NOT NULL|'ünï''code'|"),
        QStringLiteral("COLUMN ") + parent + QStringLiteral(".code|CHAR(3)|NULL||"),
        QStringLiteral("COLUMN ") + parent + QStringLiteral(".price|NUMERIC(10,2)|NULL||"),
        QStringLiteral("PK ") + parent + QStringLiteral("|pk parent|Id"),
        QStringLiteral("UNIQUE ") + parent + QStringLiteral("|uq_code|code"),
        QStringLiteral("CHECK ") + parent + QStringLiteral("|CK_Parent \"Quoted\" Table|price >= 0"),
        QStringLiteral("CHECK ") + parent + QStringLiteral("|ck name|length(\"Näme\") > (0)"),
        QStringLiteral("TABLE child|"),
        QStringLiteral("COLUMN child.id|INTEGER|NOT NULL||"),
        QStringLiteral("COLUMN child.seq|INTEGER|NOT NULL|1|"),
        QStringLiteral("COLUMN child.parent_a|INTEGER|NULL||"),
        QStringLiteral("COLUMN child.parent_b|INTEGER|NULL||"),
        QStringLiteral("COLUMN child.total|REAL|NULL||"),
        QStringLiteral("PK child|PRIMARY_KEY|id,seq"),
        QStringLiteral("UNIQUE child|UQ_child|parent_a,parent_b"),
        QStringLiteral("INDEX child|ix child seq||seq DESC,id"),
        QStringLiteral("INDEX child|ix_expr|UNIQUE|lower(parent_a)"),
        // Two unnamed keys to the same parent get names of their own.
        QStringLiteral("FK child|FK_") + parent + QStringLiteral("_child|parent_a|") + parent +
            QStringLiteral("|Id|NO ACTION|CASCADE"),
        QStringLiteral("FK child|FK_") + parent + QStringLiteral("_child_2|parent_b|") + parent +
            QStringLiteral("|Id|SET NULL|NO ACTION"),
        QStringLiteral("TRIGGER child|tr_child|AFTER|INSERT"),
        QStringLiteral("VIEW Child View|id,Sëq|"),
    };
    // Lines returns sorted output, so the expected list is sorted the same way before comparing.
    expected.sort();
    EXPECT_EQ(Lines(*read.Catalog), expected);

    // SQLite has no schemas, so the table is looked up with an empty schema part.
    const TCatalogTable* table = read.Catalog->GetCatalogTable({QString(), parent, {}});
    ASSERT_TRUE(table);
    // Id is declared with AUTOINCREMENT, which is why the fixture's database also holds the
    // sqlite_sequence table that the loop at the end excludes.
    EXPECT_TRUE(table->FColumns.Find(QStringLiteral("Id"))->FAutoIncrement);
    EXPECT_EQ(
        table->FColumns.Find(QStringLiteral("Näme"))->FDataTypeProperties.Value(QStringLiteral("COLLATE")),
        QStringLiteral("NOCASE"));
    EXPECT_EQ(
        table->FColumns.Find(QStringLiteral("price"))->FDataTypeProperties.Value(QStringLiteral("DECIMALS")),
        QStringLiteral("2"));
    // total is a generated column, and its expression comes back as the STATEMENT property rather
    // than as a default.
    const TCatalogTable* child = read.Catalog->GetCatalogTable({QString(), QStringLiteral("child"), {}});
    EXPECT_EQ(
        child->FColumns.Find(QStringLiteral("total"))->FDataTypeProperties.Value(QStringLiteral("STATEMENT")),
        QStringLiteral("seq * 2"));
    // A partial index keeps its WHERE clause as an option string of the form "WHERE=<expression>".
    EXPECT_TRUE(child->FIndexes.Find(QStringLiteral("ix_expr"))
                    ->FOptions.contains(QStringLiteral("WHERE=parent_b IS NOT NULL")));
    // SQLite's own table (sqlite_sequence, made by AUTOINCREMENT) is not the database's.
    for (const auto& t : read.Catalog->Tables())
        EXPECT_FALSE(t->FName.Name.startsWith(QStringLiteral("sqlite_")));
}

// A second Execute on the same catalog object must replace what it holds, not append to it;
// duplicated objects would make the lines differ from the first read.
TEST_F(SQLiteCatalog, ReadingTwiceGivesTheSameCatalog) {
    Build(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
    TRead read = ReadCatalog(FSession, TCatalogId::SQLite3);
    const QStringList first = Lines(*read.Catalog);
    // The lambda runs with the session's database and cancel token, and the row source reads
    // through them.
    const TCatalogRunResult again = FSession.Run([&](TDbContext& Context) {
        TSqlRowsetSource source(Context.Database(), Context.CancelToken());
        // The catalog is reopened against the shipped SQLITE3 schema, the same one the first read
        // used.
        read.Catalog->Open(ShippedSchemas(), ShippedSchemas().FindSchema(QStringLiteral("SQLITE3")), source);
        return read.Catalog->Execute();
    });
    EXPECT_TRUE(again.Ok());
    EXPECT_EQ(Lines(*read.Catalog), first);
}

TEST_F(SQLiteCatalog, ReadsSakilaAsSQLiteDescribesIt) {
    Build(ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR "/sqlite-sakila-schema.sql")));
    const TRead read = ReadCatalog(FSession, TCatalogId::SQLite3);
    EXPECT_TRUE(read.Result.Ok()) << read.Result.Errors.join(u'\n').toStdString();
    // With ConstraintNames off, PK and FK names print as "*", which the queries below reproduce
    // with the literal '|*|'.
    const QStringList lines =
        Lines(*read.Catalog, {.Comments = true, .Defaults = true, .ConstraintNames = false});
    // Shared FROM/WHERE for per-table queries; NOT LIKE 'sqlite%' drops SQLite's internal tables
    // such as sqlite_sequence.
    const QString tables =
        QStringLiteral(" FROM sqlite_master m WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'");

    EXPECT_EQ(Kind(lines, QStringLiteral("TABLE ")),
              Sqlite(QStringLiteral("SELECT 'TABLE ' || m.name || '|'") + tables + u';'));
    // notnull 1 becomes NOT NULL and a NULL dflt_value becomes empty; the trailing '|' stands for
    // the empty comment, since SQLite keeps no column comments.
    EXPECT_EQ(Kind(lines, QStringLiteral("COLUMN ")),
              Sqlite(QStringLiteral(
                  "SELECT 'COLUMN ' || m.name || '.' || p.name || '|' || p.type || '|' || "
                  "CASE p.\"notnull\" WHEN 1 THEN 'NOT NULL' ELSE 'NULL' END || '|' || "
                  "coalesce(p.dflt_value, '') || '|' FROM sqlite_master m, pragma_table_info(m.name) p "
                  "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%';")));
    // Ordering by p.pk lists key columns in key order, not table order; the EXISTS keeps only
    // tables that have a primary key, just as Lines emits PK lines only for primary indexes.
    EXPECT_EQ(
        Kind(lines, QStringLiteral("PK ")),
        Sqlite(
            QStringLiteral("SELECT 'PK ' || m.name || '|*|' || (SELECT group_concat(name, ',') FROM (SELECT "
                           "p.name FROM pragma_table_info(m.name) p WHERE p.pk > 0 ORDER BY p.pk))") +
            tables +
            QStringLiteral(" AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) p WHERE p.pk > 0);")));
    // origin = 'c' keeps only indexes made by CREATE INDEX, which is how Lines separates INDEX
    // from PK and UNIQUE; key = 1 drops the auxiliary rowid entry of index_xinfo; ' DESC' matches
    // OrderedColumns.
    EXPECT_EQ(Kind(lines, QStringLiteral("INDEX ")),
              Sqlite(QStringLiteral(
                  "SELECT 'INDEX ' || m.name || '|' || il.name || '|' || CASE il.\"unique\" WHEN 1 THEN "
                  "'UNIQUE' ELSE '' END || '|' || (SELECT group_concat(x, ',') FROM (SELECT "
                  "ix.name || CASE ix.\"desc\" WHEN 1 THEN ' DESC' ELSE '' END AS x FROM "
                  "pragma_index_xinfo(il.name) ix WHERE ix.\"key\" = 1 ORDER BY ix.seqno)) FROM "
                  "sqlite_master m, pragma_index_list(m.name) il WHERE m.type = 'table' AND "
                  "il.origin = 'c';")));
    EXPECT_EQ(Kind(lines, QStringLiteral("FK ")),
              Sqlite(QStringLiteral(
                  "SELECT 'FK ' || m.name || '|*|' || group_concat(f.\"from\", ',') || '|' || "
                  "f.\"table\" || '|' || group_concat(f.\"to\", ',') || '|' || f.on_update || '|' || "
                  "f.on_delete FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = "
                  "'table' GROUP BY m.name, f.id;")));
    EXPECT_EQ(Kind(lines, QStringLiteral("TRIGGER ")).size(),
              Sqlite(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger';")).size());
    // View columns ordered by cid match the view's select-list order that Lines joins.
    EXPECT_EQ(Kind(lines, QStringLiteral("VIEW ")),
              Sqlite(QStringLiteral(
                  "SELECT 'VIEW ' || m.name || '|' || (SELECT group_concat(name, ',') FROM (SELECT "
                  "p.name FROM pragma_table_info(m.name) p ORDER BY p.cid)) || '|' FROM sqlite_master "
                  "m WHERE m.type = 'view';")));
    // SQLite keeps checks only in the table's text: film has two.
    EXPECT_EQ(Kind(lines, QStringLiteral("CHECK ")).size(), 2);
}

} // namespace

namespace {

// A catalog job owns its reader: a read that runs leaves the caller's earlier read and its own request
// alone, and hands back a reader of its own.
TEST_F(SQLiteCatalog, AJobReadsWhileTheCallerReadsAnEarlierReadAndChangesItsRequest) {
    // The job is expected to work on its own copy of the request and its own reader, so later
    // changes to request must not reach it.
    Build(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
    TCatalogRequest request = MakeCatalogRequest(TCatalogId::SQLite3, ShippedSchemas(), nullptr);
    // This overload takes a TCatalogRequest and returns a TCatalogRead, which also carries the
    // progress Log.
    const TCatalogRead first = ReadCatalog(FSession, request);
    ASSERT_TRUE(first.Result.Ok());
    const QStringList lines = Lines(*first.Catalog);
    // Several rounds give the caller's changes more chances to land while a job is still reading.
    for (int round = 0; round < 5; ++round) {
        // The job starts on request as it stands; its result is collected through the returned
        // QFuture.
        QFuture<TCatalogRead> running = StartCatalogRead(FSession, request);
        // The caller's own copy changes under the job: the job read what it was given.
        request.Selection = TCatalogSelection{};
        // Had the job read this filter or the empty selection, its lines would not equal those of
        // the first read, which the check after the loop expects.
        request.SchemaFilter = {QStringLiteral("nowhere")};
        // While the job runs, the earlier catalog must keep its lines, so the job never writes
        // into first.Catalog.
        while (!running.isFinished())
            EXPECT_EQ(Lines(*first.Catalog), lines);
        const TCatalogRead again = running.takeResult();
        // Each job hands back a catalog object of its own, never the one from an earlier read.
        EXPECT_NE(again.Catalog.get(), first.Catalog.get());
        EXPECT_EQ(Lines(*again.Catalog), lines);
        EXPECT_TRUE(again.Log.contains(QStringLiteral("Reading table columns...")));
        // The request goes back to its first state so the next round starts the same way.
        request.Selection.reset();
        request.SchemaFilter.clear();
    }
}

// Cancel in the middle of the reading steps ends the read with what it had, says so, and leaves the
// session ready for the next read.
TEST_F(SQLiteCatalog, CancelMidReadEndsTheReadAndTheSessionReadsAgain) {
    Build(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_sqlite.sql")));
    const TCatalogRequest request = MakeCatalogRequest(TCatalogId::SQLite3, ShippedSchemas(), nullptr);
    // On the worker, as the indexes are about to be read.
    const QMetaObject::Connection cancel = QObject::connect(
        &FSession, &TDbSession::Progress, &FSession,
        [this](const QString& Text) {
            // With Qt::DirectConnection the lambda runs on the thread that emits Progress, so the
            // cancel takes effect before the index step goes on.
            if (Text == u"Reading indexes...") FSession.Cancel();
        },
        Qt::DirectConnection);
    const TCatalogRead cancelled = ReadCatalog(FSession, request);
    // Disconnecting first keeps the next read in this test from being cancelled at the same step.
    QObject::disconnect(cancel);
    EXPECT_TRUE(cancelled.Result.Cancelled);
    EXPECT_FALSE(cancelled.Result.Ok());
    EXPECT_TRUE(cancelled.Log.contains(QStringLiteral("Reading the catalog was cancelled.")));
    // Foreign keys are read after indexes, so their progress line never appears once the read
    // stops.
    EXPECT_FALSE(cancelled.Log.contains(QStringLiteral("Reading foreign keys...")));

    const TCatalogRead whole = ReadCatalog(FSession, request);
    EXPECT_TRUE(whole.Result.Ok()) << whole.Result.Errors.join(u'\n').toStdString();
    // Two tables: the fixture's parent and child, with sqlite_sequence left out.
    EXPECT_EQ(whole.Catalog->Tables().size(), size_t(2));
}

} // namespace
