// The MySQL reader on the private MariaDB server: a database with every object kind, and Sakila,
// compared with what the server's own INFORMATION_SCHEMA says through the mariadb client.
#include "CatalogTestUtils.h"
#include "foundation/TextFile.h"

#include <QRandomGenerator>

using namespace catalogtest;

namespace {

// The lines of Lines() from the server's catalog, for the database @db.
const char* const kExpectedLines = R"SQL(
SELECT CONCAT('TABLE ', TABLE_SCHEMA, '.', TABLE_NAME, '|', TABLE_COMMENT) FROM information_schema.TABLES
 WHERE TABLE_SCHEMA = @db AND TABLE_TYPE = 'BASE TABLE'
UNION ALL
SELECT CONCAT('COLUMN ', c.TABLE_SCHEMA, '.', c.TABLE_NAME, '.', c.COLUMN_NAME, '|', c.COLUMN_TYPE, '|',
              IF(c.IS_NULLABLE = 'YES', 'NULL', 'NOT NULL'), '|',
              IF(c.COLUMN_DEFAULT IS NULL OR c.COLUMN_DEFAULT = 'NULL', '', c.COLUMN_DEFAULT), '|', c.COLUMN_COMMENT)
  FROM information_schema.COLUMNS c JOIN information_schema.TABLES t USING (TABLE_SCHEMA, TABLE_NAME)
 WHERE c.TABLE_SCHEMA = @db AND t.TABLE_TYPE = 'BASE TABLE'
UNION ALL
SELECT CONCAT(IF(s.INDEX_NAME = 'PRIMARY', 'PK ', IF(tc.CONSTRAINT_NAME IS NOT NULL, 'UNIQUE ', 'INDEX ')),
              s.TABLE_SCHEMA, '.', s.TABLE_NAME, '|', s.INDEX_NAME, '|',
              IF(s.INDEX_NAME = 'PRIMARY' OR tc.CONSTRAINT_NAME IS NOT NULL,
                 GROUP_CONCAT(s.COLUMN_NAME ORDER BY s.SEQ_IN_INDEX SEPARATOR ','),
                 CONCAT(IF(MIN(s.NON_UNIQUE) = 0, 'UNIQUE', ''), '|',
                        GROUP_CONCAT(CONCAT(s.COLUMN_NAME, IF(s.COLLATION = 'D', ' DESC', '')) ORDER BY s.SEQ_IN_INDEX SEPARATOR ','))))
  FROM information_schema.STATISTICS s LEFT JOIN information_schema.TABLE_CONSTRAINTS tc
    ON tc.TABLE_SCHEMA = s.TABLE_SCHEMA AND tc.TABLE_NAME = s.TABLE_NAME AND tc.CONSTRAINT_NAME = s.INDEX_NAME
   AND tc.CONSTRAINT_TYPE = 'UNIQUE'
 WHERE s.TABLE_SCHEMA = @db GROUP BY s.TABLE_SCHEMA, s.TABLE_NAME, s.INDEX_NAME, tc.CONSTRAINT_NAME
UNION ALL
SELECT CONCAT('FK ', k.TABLE_SCHEMA, '.', k.TABLE_NAME, '|', k.CONSTRAINT_NAME, '|',
              GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION SEPARATOR ','), '|', k.REFERENCED_TABLE_SCHEMA, '.',
              k.REFERENCED_TABLE_NAME, '|', GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION SEPARATOR ','),
              '|', r.UPDATE_RULE, '|', r.DELETE_RULE)
  FROM information_schema.KEY_COLUMN_USAGE k JOIN information_schema.REFERENTIAL_CONSTRAINTS r
    ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME AND r.TABLE_NAME = k.TABLE_NAME
 WHERE k.TABLE_SCHEMA = @db GROUP BY k.TABLE_SCHEMA, k.TABLE_NAME, k.CONSTRAINT_NAME, r.UPDATE_RULE, r.DELETE_RULE
UNION ALL
SELECT CONCAT('CHECK ', CONSTRAINT_SCHEMA, '.', TABLE_NAME, '|', CONSTRAINT_NAME, '|', CHECK_CLAUSE)
  FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = @db
UNION ALL
SELECT CONCAT('TRIGGER ', EVENT_OBJECT_SCHEMA, '.', EVENT_OBJECT_TABLE, '|', TRIGGER_NAME, '|', ACTION_TIMING, '|', EVENT_MANIPULATION)
  FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = @db
UNION ALL
SELECT CONCAT('VIEW ', t.TABLE_SCHEMA, '.', t.TABLE_NAME, '|', GROUP_CONCAT(c.COLUMN_NAME ORDER BY c.ORDINAL_POSITION SEPARATOR ','), '|')
  FROM information_schema.TABLES t JOIN information_schema.COLUMNS c USING (TABLE_SCHEMA, TABLE_NAME)
 WHERE t.TABLE_SCHEMA = @db AND t.TABLE_TYPE = 'VIEW' GROUP BY t.TABLE_SCHEMA, t.TABLE_NAME
UNION ALL
SELECT CONCAT('ROUTINE ', ROUTINE_SCHEMA, '.', ROUTINE_NAME, '()|', ROUTINE_TYPE) FROM information_schema.ROUTINES
 WHERE ROUTINE_SCHEMA = @db
UNION ALL
SELECT CONCAT('SEQUENCE ', TABLE_SCHEMA, '.', TABLE_NAME) FROM information_schema.TABLES
 WHERE TABLE_SCHEMA = @db AND TABLE_TYPE = 'SEQUENCE';
)SQL";

// Each test gets an empty utf8mb4 database with a random name; tests load their own scripts into
// it through Client, and TearDown drops it.
class MariaDBCatalog : public ::testing::Test {
protected:
    void SetUp() override {
        RequireServer("ENTIVA_MYSQL_HOST", "MariaDB");
        if (IsSkipped() || HasFatalFailure()) return;
        // Eight zero-padded hex digits, for example entiva_t_catalog_00001a2b, so tests do not
        // share a database.
        FName = QStringLiteral("entiva_t_catalog_%1")
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // Run with no default database, since the database does not exist yet; back-quotes quote
        // the name.
        Client(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4;").arg(FName), false);
        FCreated = true;
    }
    void TearDown() override {
        FSession.reset();
        // The session is released before the drop, which again runs without a default database.
        if (FCreated) Client(QStringLiteral("DROP DATABASE `%1`;").arg(FName), false);
    }
    // Runs the mariadb client and returns its output lines; the password travels in MYSQL_PWD
    // rather than on the argument list.
    QStringList Client(const QString& Sql, bool InDatabase = true) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("ENTIVA_MYSQL_PASSWORD"));
        // --no-defaults ignores option files, -N drops column headers and -B with -r prints raw
        // tab-separated rows, so each result row is one line as the server holds it.
        QStringList args = {QStringLiteral("--no-defaults"),
                            QStringLiteral("-N"),
                            QStringLiteral("-B"),
                            QStringLiteral("-r"),
                            QStringLiteral("--default-character-set=utf8mb4"),
                            QStringLiteral("-h"),
                            qEnvironmentVariable("ENTIVA_MYSQL_HOST"),
                            QStringLiteral("-P"),
                            qEnvironmentVariable("ENTIVA_MYSQL_PORT"),
                            QStringLiteral("-u"),
                            qEnvironmentVariable("ENTIVA_MYSQL_USER")};
        // The database name as the last argument makes it the default for the script.
        if (InDatabase) args << FName;
        return ClientLines(QStringLiteral("mariadb"), args, Sql, env);
    }
    TDbSession& Session() {
        if (!FSession) {
            FSession = std::make_unique<TDbSession>();
            TConnectParams p;
            p.Driver = QStringLiteral("QMARIADB");
            p.Host = qEnvironmentVariable("ENTIVA_MYSQL_HOST");
            p.Port = qEnvironmentVariable("ENTIVA_MYSQL_PORT").toInt();
            p.Database = FName;
            p.User = qEnvironmentVariable("ENTIVA_MYSQL_USER");
            p.Password = qEnvironmentVariable("ENTIVA_MYSQL_PASSWORD");
            FSession->Open(p);
        }
        return *FSession;
    }
    // Checks that the reader succeeded and that its lines match, kind by kind, the lines the
    // server's own catalog query builds for this database.
    void ExpectCatalogAsServerSays(const TRead& Read) {
        EXPECT_TRUE(Read.Result.Ok()) << Read.Result.Errors.join(u'\n').toStdString();
        QStringList actual = Lines(*Read.Catalog);
        // The server's catalog names sequences only; their values are checked apart.
        for (QString& line : actual)
            if (line.startsWith(QStringLiteral("SEQUENCE "))) line = line.section(u'|', 0, 0);
        const QStringList expected =
            Client(QStringLiteral("SET @db = '%1';\n").arg(FName) + QString::fromUtf8(kExpectedLines));
        // Comparing by kind makes a failure name the kind that differs.
        for (const char* kind : {"TABLE ", "COLUMN ", "PK ", "UNIQUE ", "INDEX ", "FK ", "CHECK ", "TRIGGER ",
                                 "VIEW ", "ROUTINE ", "SEQUENCE "})
            EXPECT_EQ(Kind(actual, QString::fromLatin1(kind)), Kind(expected, QString::fromLatin1(kind)))
                << kind;
    }

    QString FName;
    bool FCreated = false;
    std::unique_ptr<TDbSession> FSession;
};

TEST_F(MariaDBCatalog, ReadsEveryKindAsTheServerHoldsIt) {
    // Loads the fixture into the test's database, its default in Client.
    Client(ReadTextFile(QStringLiteral(ENTIVA_TEST_FIXTURES "/allkinds_mariadb.sql")));
    // The MySQL5 reader is run on MariaDB.
    const TRead read = ReadCatalog(Session(), TCatalogId::MySQL5);
    ExpectCatalogAsServerSays(read);

    const TCatalogAdo& c = *read.Catalog;
    // The schema part is the database name; ASSERT because the table is dereferenced below.
    const TCatalogTable* customer = c.GetCatalogTable({FName, QStringLiteral("Customer \"Quoted\""), {}});
    ASSERT_TRUE(customer);
    const TCatalogColumn& price = *customer->FColumns.Find(QStringLiteral("price"));
    // DECIMAL is split into the type name and properties: precision 10 as LENGTH, scale 2 as
    // DECIMALS, and the flags with their keyword as value.
    EXPECT_EQ(price.FDataType, QStringLiteral("DECIMAL"));
    EXPECT_EQ(price.FDataTypeProperties.Value(QStringLiteral("LENGTH")), QStringLiteral("10"));
    EXPECT_EQ(price.FDataTypeProperties.Value(QStringLiteral("DECIMALS")), QStringLiteral("2"));
    EXPECT_EQ(price.FDataTypeProperties.Value(QStringLiteral("UNSIGNED")), QStringLiteral("UNSIGNED"));
    EXPECT_EQ(price.FDataTypeProperties.Value(QStringLiteral("ZEROFILL")), QStringLiteral("ZEROFILL"));
    // The items of the list keep their quotes, with an inner quote doubled.
    EXPECT_EQ(
        customer->FColumns.Find(QStringLiteral("kind"))->FDataTypeProperties.Value(QStringLiteral("ITEMS")),
        QStringLiteral("'a','b''c'"));
    EXPECT_EQ(customer->FColumns.Find(QStringLiteral("id"))->FDataType, QStringLiteral("INT"));
    EXPECT_TRUE(customer->FColumns.Find(QStringLiteral("id"))->FAutoIncrement);
    // A column's own collation is read into COLLATE.
    EXPECT_EQ(customer->FColumns.Find(QStringLiteral("MixedCase"))
                  ->FDataTypeProperties.Value(QStringLiteral("COLLATE")),
              QStringLiteral("latin1_bin"));
    // A full-text index is told apart by its index type.
    EXPECT_EQ(customer->FIndexes.Find(QStringLiteral("ft_name"))->FIndexType, QStringLiteral("FULLTEXT"));
    // A table name with a back-quote in it.
    const TCatalogTable* odd = c.GetCatalogTable({FName, QStringLiteral("odd`name"), {}});
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->FIndexes.Find(QStringLiteral("ix desc"))->FComment, QStringLiteral("Both ways"));
    // A generated column's expression is kept in STATEMENT.
    EXPECT_EQ(
        odd->FColumns.Find(QStringLiteral("doubled"))->FDataTypeProperties.Value(QStringLiteral("STATEMENT")),
        QStringLiteral("`qty` * 2"));
    // The trigger script qualifies the table with the database and doubles the back-quote inside
    // "odd`name".
    EXPECT_TRUE(odd->FTriggers.Find(QStringLiteral("tr ins"))
                    ->FScript.startsWith(QStringLiteral("CREATE TRIGGER `tr ins`\r\n  BEFORE INSERT ON `") +
                                         FName + QStringLiteral("`.`odd``name`")));
    // Names with a back-quote reach SHOW CREATE and the sequence's row escaped.
    EXPECT_TRUE(c.GetCatalogRoutine({FName, QStringLiteral("p`odd"), {}})
                    ->FScript.contains(QStringLiteral("`p``odd`")));
    EXPECT_EQ(c.GetCatalogRoutine({FName, QStringLiteral("twice"), {}})->FRoutineType,
              QStringLiteral("FUNCTION"));
    const TCatalogSequence* sequence = c.GetCatalogSequence({FName, QStringLiteral("seq`odd"), {}});
    ASSERT_TRUE(sequence);
    // Start, maximum and cycle are read from the sequence's row; CYCLE reads "1".
    EXPECT_EQ(sequence->FProperties.Value(QStringLiteral("START")), QStringLiteral("100"));
    EXPECT_EQ(sequence->FProperties.Value(QStringLiteral("MAXVALUE")), QStringLiteral("9999"));
    EXPECT_EQ(sequence->FProperties.Value(QStringLiteral("CYCLE")), QStringLiteral("1"));
    const TCatalogTable* child = c.GetCatalogTable({FName, QStringLiteral("child"), {}});
    // The referenced key is the parent's primary key, under the name MariaDB gives it, PRIMARY.
    EXPECT_EQ(child->FForeignKeys.Find(QStringLiteral("fk_pair"))->FParentKey, QStringLiteral("PRIMARY"));
}

TEST_F(MariaDBCatalog, ReadsSakilaAsTheServerHoldsIt) {
    // The Sakila schema script from ENTIVA_SAKILA_DIR.
    QString script = ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR "/mysql-sakila-schema.sql"));
    // The script makes its own database "sakila": it goes to the test's database instead.
    script.replace(QStringLiteral("DROP SCHEMA IF EXISTS sakila;"), QString());
    script.replace(QStringLiteral("CREATE SCHEMA sakila;"), QString());
    script.replace(QStringLiteral("USE sakila;"), QString());
    // Every "sakila." prefix becomes the test database's name, so qualified references land in
    // that database.
    script.replace(QStringLiteral("sakila."), FName + u'.');
    Client(script);
    // Sakila is checked only against what the server's catalog says.
    ExpectCatalogAsServerSays(ReadCatalog(Session(), TCatalogId::MySQL5));
}

} // namespace
