// The round trip on the private servers: a sample database read into a model, the model's create
// script run on a fresh database, and the two catalogs compared whole. PostgreSQL and MariaDB with
// Sakila and the shop example, PostgreSQL with a second schema (its name holding a blank), serial and
// free-standing sequences and domains, Firebird with an employee sample.
#include "ReverseTestUtils.h"
#include "foundation/TextFile.h"

#include <QFile>
#include <QRegularExpression>

using namespace reversetest;

namespace {

// Skips when the server is not running; fails in CI, where it must run.
bool Require(const char* HostVariable) {
    if (!qEnvironmentVariableIsEmpty(HostVariable)) return true;
    if (!qEnvironmentVariableIsEmpty("CI"))
        ADD_FAILURE() << HostVariable << " is not set (scripts/dbservers start)";
    return false;
}

QString Env(const char* Name) {
    return qEnvironmentVariable(Name);
}

QString ShopScript(const QString& SchemaId) {
    TDbDesigner example(ShippedSchemas());
    example.LoadFromFile(QStringLiteral(ENTIVA_DATA_DIR "/examples/shop_") + SchemaId +
                         QStringLiteral(".ntm"));
    TGenerateDatabaseConfig options;
    options.SetOption(QStringLiteral("includeheaders"), false);
    TScripter scripter(example, options);
    scripter.SelectPage(*example.DesignPages()->MainPage());
    scripter.Generate();
    return scripter.CreateSQL();
}

// --- PostgreSQL

// The server writes an IN list over a varchar column as ANY (ARRAY[...]) with casts, and that text read
// back as a condition gets other casts: the check expressions are compared without them.
QString WithoutCasts(const QString& Catalog) {
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\[\\])?"));
    QStringList lines = Catalog.split(u'\n');
    for (QString& line : lines)
        if (line.trimmed().startsWith(QStringLiteral("\"expression\""))) line.remove(cast);
    return lines.join(u'\n');
}

class PostgresRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Require("ENTIVA_PG_HOST"))
            GTEST_SKIP() << "no PostgreSQL server: eval \"$(scripts/dbservers start)\"";
    }
    void Psql(const QString& Sql, const QString& Database = QStringLiteral("postgres")) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), Env("ENTIVA_PG_PASSWORD"));
        RunClient(QStringLiteral("psql"),
                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                   QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), Env("ENTIVA_PG_HOST"),
                   QStringLiteral("-p"), Env("ENTIVA_PG_PORT"), QStringLiteral("-U"), Env("ENTIVA_PG_USER"),
                   QStringLiteral("-d"), Database},
                  Sql, env);
    }
    // A fresh database built from Script; its connection.
    std::unique_ptr<TLiveSession> Build(const QString& Name, const QString& Script) {
        Psql(QStringLiteral("DROP DATABASE IF EXISTS \"%1\";\nCREATE DATABASE \"%1\";").arg(Name));
        Psql(Script, Name);
        return Connect(QStringLiteral("postgresql://%1@%2:%3/%4")
                           .arg(Env("ENTIVA_PG_USER"), Env("ENTIVA_PG_HOST"), Env("ENTIVA_PG_PORT"), Name),
                       Env("ENTIVA_PG_PASSWORD"));
    }
    // Read, generated and built again: the same catalog. Prelude runs on the copy first.
    void RoundTrip(const QString& Name, const QString& Script, const QStringList& Schemas,
                   const QString& Prelude = QString()) {
        auto original = Build(Name, Script);
        const TReversed reversed = Reverse(*original, QStringLiteral("POSTGRESQL9"), Schemas);
        EXPECT_EQ(reversed.Failures, 0) << reversed.Warnings.join(u'\n').toStdString();
        auto copy = Build(Name + QStringLiteral("_copy"), Prelude + reversed.Create);
        ExpectSameCatalog(WithoutCasts(CatalogText(*copy, Schemas)),
                          WithoutCasts(CatalogText(*original, Schemas)));
        ExpectNoDifference(*reversed.Model, *original, Schemas);
        ExpectNoDifference(*reversed.Model, *copy, Schemas);
    }
};

TEST_F(PostgresRoundTrip, Sakila) {
    // Its enumerated type comes with the model, in the begin script.
    RoundTrip(QStringLiteral("rev_sakila"),
              ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR "/postgres-sakila-schema.sql")), {});
}

TEST_F(PostgresRoundTrip, ShopExample) {
    // The server rewrites a check's IN list once more when it reads back the form it wrote itself; the
    // comparison with the database sees through that.
    RoundTrip(QStringLiteral("rev_shop"), ShopScript(QStringLiteral("POSTGRESQL9")), {});
}

TEST_F(PostgresRoundTrip, SecondSchemaWithABlankSequencesAndDomains) {
    const QString script = QStringLiteral(
        "CREATE SCHEMA \"sales dept\";\n"
        "CREATE DOMAIN public.amount AS numeric(12,2) DEFAULT 0 CHECK (VALUE >= 0);\n"
        "CREATE SEQUENCE public.invoice_no START WITH 1000 INCREMENT BY 10;\n"
        "CREATE TABLE public.customer (id serial PRIMARY KEY, name varchar(40) NOT NULL UNIQUE,\n"
        "  credit public.amount, invoice integer DEFAULT nextval('public.invoice_no'));\n"
        "COMMENT ON TABLE public.customer IS 'Who buys';\n"
        "CREATE TABLE \"sales dept\".\"order line\" (id bigserial PRIMARY KEY, customer_id integer NOT NULL\n"
        "  REFERENCES public.customer (id) ON DELETE CASCADE, total public.amount, noted date,\n"
        "  CONSTRAINT positive CHECK (total > 0));\n"
        "CREATE INDEX \"by customer\" ON \"sales dept\".\"order line\" (customer_id DESC, noted);\n"
        "COMMENT ON COLUMN \"sales dept\".\"order line\".noted IS 'When it was noted';\n"
        "CREATE VIEW \"sales dept\".totals AS SELECT customer_id, sum(total) AS total FROM \"sales "
        "dept\".\"order line\"\n"
        "  GROUP BY customer_id;\n");
    RoundTrip(QStringLiteral("rev_schemas"), script,
              {QStringLiteral("public"), QStringLiteral("sales dept")});
}

// What a database's objects need besides themselves (an extension whose function is a column's default,
// an enumerated type with a default of it) travels in the model's begin script; partial and computed
// keys, a domain's NOT NULL and a domain column's own default, views of views, and the names the server
// made up survive the trip.
TEST_F(PostgresRoundTrip, WhatTheObjectsNeedAndSayComesAlong) {
    const QString script = QStringLiteral(
        "CREATE EXTENSION IF NOT EXISTS \"uuid-ossp\";\n"
        "CREATE TYPE mood AS ENUM ('sad', 'ok', 'happy');\n"
        "CREATE DOMAIN posint AS integer DEFAULT 1 NOT NULL CHECK (VALUE > 0);\n"
        "CREATE TABLE person (id serial PRIMARY KEY, uid uuid DEFAULT uuid_generate_v1() NOT NULL,\n"
        "  name text NOT NULL, feeling mood DEFAULT 'ok'::mood, qty posint DEFAULT 7,\n"
        "  email varchar(100) UNIQUE, active boolean DEFAULT true, CHECK (qty < 1000));\n"
        "CREATE INDEX person_active ON person (name) WHERE active;\n"
        "CREATE INDEX person_lower ON person (lower(name) DESC, id);\n"
        "CREATE TABLE pet (id int PRIMARY KEY, owner int REFERENCES person ON DELETE CASCADE, name text);\n"
        // The view read by the other comes after it by name.
        "CREATE VIEW z_people AS SELECT p.name, count(*) AS n FROM person p JOIN pet ON pet.owner = p.id\n"
        "  GROUP BY p.name;\n"
        "CREATE VIEW a_owners AS SELECT name FROM z_people WHERE n > 1;\n");
    RoundTrip(QStringLiteral("rev_needs"), script, {});
}

// A column default that calls an SQL function reading a table: the function is created before the
// tables, with the bodies' check off. A foreign key declared in another column order than the parent's
// key is the same constraint to the comparison.
TEST_F(PostgresRoundTrip, DefaultsCallingFunctionsAndKeysInAnotherOrder) {
    const QString script = QStringLiteral(
        "CREATE TABLE users (id serial PRIMARY KEY, username text UNIQUE);\n"
        "CREATE FUNCTION my_user_id() RETURNS int AS $$ SELECT id FROM users WHERE username = SESSION_USER "
        "$$\n"
        "  LANGUAGE sql;\n"
        "CREATE TABLE note (id serial PRIMARY KEY, kind int NOT NULL, entered_by int DEFAULT my_user_id(),\n"
        "  UNIQUE (id, kind));\n"
        "CREATE TABLE note_ref (note_kind int, note_id int, FOREIGN KEY (note_kind, note_id)\n"
        "  REFERENCES note (kind, id));\n");
    auto original = Build(QStringLiteral("rev_early"), script);
    const TReversed reversed = Reverse(*original, QStringLiteral("POSTGRESQL9"), {});
    EXPECT_EQ(reversed.Failures, 0) << reversed.Warnings.join(u'\n').toStdString();
    // The copy holds the same key with its pairs in the parent key's order, which the catalog text shows.
    auto copy = Build(QStringLiteral("rev_early_copy"), reversed.Create);
    EXPECT_TRUE(CatalogText(*copy, {}).contains(QStringLiteral("note_ref_note_kind_note_id_fkey")));
    ExpectNoDifference(*reversed.Model, *original, {});
    ExpectNoDifference(*reversed.Model, *copy, {});
}

// A serial column whose table was renamed keeps drawing from its sequence under the sequence's own name.
TEST_F(PostgresRoundTrip, ARenamedSerialKeepsItsSequencesName) {
    RoundTrip(QStringLiteral("rev_renamed"),
              QStringLiteral("CREATE TABLE old_name (id serial PRIMARY KEY, v int);\n"
                             "ALTER TABLE old_name RENAME TO new_name;\n"
                             "CREATE TABLE other (id serial PRIMARY KEY);\n"),
              {});
}

// A character varying without a length stays unbounded (the type's default length would cut values),
// also under a domain; an index's operator class other than the default comes along, on a column and on
// an expression.
TEST_F(PostgresRoundTrip, UnboundedTextAndOperatorClasses) {
    const QString script = QStringLiteral(
        "CREATE DOMAIN label AS varchar;\n"
        "CREATE TABLE tag (id serial PRIMARY KEY, k varchar NOT NULL, v character varying, code varchar(8),\n"
        "  title label);\n"
        "CREATE INDEX tag_k_prefix ON tag (k varchar_pattern_ops);\n"
        "CREATE INDEX tag_v_lower ON tag (lower(v) text_pattern_ops DESC, code);\n");
    RoundTrip(QStringLiteral("rev_unbounded"), script, {});
    auto original = Connect(QStringLiteral("postgresql://%1@%2:%3/rev_unbounded")
                                .arg(Env("ENTIVA_PG_USER"), Env("ENTIVA_PG_HOST"), Env("ENTIVA_PG_PORT")),
                            Env("ENTIVA_PG_PASSWORD"));
    const QString create = Reverse(*original, QStringLiteral("POSTGRESQL9"), {}).Create;
    EXPECT_FALSE(create.contains(QStringLiteral("(50)"))) << create.toStdString();
    EXPECT_TRUE(create.contains(QStringLiteral("\"k\" varchar_pattern_ops"))) << create.toStdString();
}

// --- MariaDB

class MariaDBRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Require("ENTIVA_MYSQL_HOST"))
            GTEST_SKIP() << "no MariaDB server: eval \"$(scripts/dbservers start)\"";
    }
    void Client(const QString& Sql, const QString& Database = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), Env("ENTIVA_MYSQL_PASSWORD"));
        QStringList args = {QStringLiteral("-h"),     Env("ENTIVA_MYSQL_HOST"), QStringLiteral("-P"),
                            Env("ENTIVA_MYSQL_PORT"), QStringLiteral("-u"),     Env("ENTIVA_MYSQL_USER")};
        if (!Database.isEmpty()) args << Database;
        RunClient(QStringLiteral("mariadb"), args, Sql, env);
    }
    std::unique_ptr<TLiveSession> Build(const QString& Name, const QString& Script) {
        Client(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`;").arg(Name));
        Client(Script, Name);
        return Open(Name);
    }
    std::unique_ptr<TLiveSession> Open(const QString& Name) {
        return Connect(
            QStringLiteral("mariadb://%1@%2:%3/%4")
                .arg(Env("ENTIVA_MYSQL_USER"), Env("ENTIVA_MYSQL_HOST"), Env("ENTIVA_MYSQL_PORT"), Name),
            Env("ENTIVA_MYSQL_PASSWORD"));
    }
    // The catalog of a database with its name (a schema here) made the same.
    QString Catalog(TLiveSession& Connection, const QString& Name) {
        return CatalogText(Connection)
            .replace(u'"' + Name + u'"', QStringLiteral("\"DB\""))
            .replace(u'`' + Name + u'`', QStringLiteral("`DB`"));
    }
    void RoundTrip(const QString& Name, std::unique_ptr<TLiveSession> Original) {
        const TReversed reversed = Reverse(*Original, QStringLiteral("MYSQL5"));
        EXPECT_EQ(reversed.Failures, 0) << reversed.Warnings.join(u'\n').toStdString();
        auto copy = Build(Name + QStringLiteral("_copy"), reversed.Create);
        ExpectSameCatalog(Catalog(*copy, Name + QStringLiteral("_copy")), Catalog(*Original, Name));
        ExpectNoDifference(*reversed.Model, *Original);
        ExpectNoDifference(*reversed.Model, *copy);
    }
};

TEST_F(MariaDBRoundTrip, Sakila) {
    // The script makes its own database, "sakila".
    Client(ReadTextFile(QStringLiteral(ENTIVA_SAKILA_DIR "/mysql-sakila-schema.sql")));
    RoundTrip(QStringLiteral("sakila"), Open(QStringLiteral("sakila")));
}

TEST_F(MariaDBRoundTrip, ShopExample) {
    RoundTrip(QStringLiteral("rev_shop"),
              Build(QStringLiteral("rev_shop"), ShopScript(QStringLiteral("MYSQL5"))));
}

// A table's engine, default character set and row format come along: a copy made with the server's
// defaults would give new columns another character set.
TEST_F(MariaDBRoundTrip, TableOptions) {
    const QString script = QStringLiteral(
        "CREATE TABLE note (id int PRIMARY KEY, body text) ENGINE=MyISAM DEFAULT CHARSET=latin1;\n"
        "CREATE TABLE word (id int PRIMARY KEY, w varchar(20)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4\n"
        "  COLLATE=utf8mb4_unicode_ci ROW_FORMAT=COMPRESSED;\n");
    RoundTrip(QStringLiteral("rev_options"), Build(QStringLiteral("rev_options"), script));
    const QString create = Reverse(*Open(QStringLiteral("rev_options")), QStringLiteral("MYSQL5")).Create;
    EXPECT_TRUE(create.contains(QStringLiteral("ENGINE=MyISAM DEFAULT CHARSET=latin1")))
        << create.toStdString();
    EXPECT_TRUE(create.contains(QStringLiteral("COLLATE=utf8mb4_unicode_ci ROW_FORMAT=COMPRESSED")))
        << create.toStdString();
}

// --- Firebird

TEST(FirebirdRoundTrip, EmployeeSample) {
    if (!Require("ENTIVA_FB_HOST")) GTEST_SKIP() << "no Firebird server: eval \"$(scripts/dbservers start)\"";
    const auto build = [](const QString& File, const QString& Script) {
        const QString path = Env("ENTIVA_FB_DATA") + u'/' + File;
        QFile::remove(path);
        // isql keeps the carriage returns of CR LF lines in stored sources: the script gets plain line ends.
        RunClient(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail")},
                  QStringLiteral("CREATE DATABASE '%1/%2:%3' USER '%4' PASSWORD '%5';\n")
                          .arg(Env("ENTIVA_FB_HOST"), Env("ENTIVA_FB_PORT"), path, Env("ENTIVA_FB_USER"),
                               Env("ENTIVA_FB_PASSWORD")) +
                      QString(Script).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                      QStringLiteral("\nCOMMIT;\n"));
        return Connect(QStringLiteral("firebird://%1@%2:%3/%4")
                           .arg(Env("ENTIVA_FB_USER"), Env("ENTIVA_FB_HOST"), Env("ENTIVA_FB_PORT"), path),
                       Env("ENTIVA_FB_PASSWORD"));
    };
    auto original = build(QStringLiteral("rev_employee.fdb"),
                          ReadTextFile(QStringLiteral(ENTIVA_FIXTURES_DIR "/employee_firebird.sql")));
    const TReversed reversed = Reverse(*original, QStringLiteral("FIREBIRD2"));
    EXPECT_EQ(reversed.Failures, 0) << reversed.Warnings.join(u'\n').toStdString();
    auto copy = build(QStringLiteral("rev_employee_copy.fdb"), reversed.Create);
    ExpectSameCatalog(CatalogText(*copy), CatalogText(*original));
    ExpectNoDifference(*reversed.Model, *original);
    ExpectNoDifference(*reversed.Model, *copy);
}

} // namespace
