// Connection strings with quoted values, and the command line's connection URLs.
#include "database/ConnectionString.h"
#include "TestUtils.h"
#include "database/ConnectionUrl.h"

#include <gtest/gtest.h>

namespace {

// One parse case: the text to parse and the key/value items it must give, in order.
struct TParseCase {
    const char* Text;
    QList<TConnectionItem> Items;
};

class ConnectionStringParse : public ::testing::TestWithParam<TParseCase> {};

// Each case is parsed, checked against its items, then joined and parsed again, so Join must quote
// whatever Parse unquoted.
TEST_P(ConnectionStringParse, ReadsItemsAndWritesThemBack) {
    const TParseCase& c = GetParam();
    const TResult<TConnectionString> parsed = TConnectionString::Parse(QString::fromUtf8(c.Text));
    ASSERT_TRUE(parsed.Ok()) << parsed.Message().toStdString();
    EXPECT_EQ(parsed->Items(), c.Items);
    // Whatever was read, written again, reads back the same.
    const TResult<TConnectionString> again = TConnectionString::Parse(parsed->Join());
    ASSERT_TRUE(again.Ok()) << parsed->Join().toStdString();
    EXPECT_EQ(again->Items(), c.Items);
}

// Cases cover a trailing separator, blanks and empty items, double quotes with doubled quotes,
// single quotes, braces where "}}" stands for "}" (e.g. "{a}}b}" gives "a}b"), kept padding inside
// quotes, a bare apostrophe in a value, and empty text giving no items.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParse,
    ::testing::Values(TParseCase{"Driver=QPSQL;Host=db", {{"Driver", "QPSQL"}, {"Host", "db"}}},
                      TParseCase{"Driver=QPSQL;Host=db;", {{"Driver", "QPSQL"}, {"Host", "db"}}},
                      TParseCase{" Host = db ; ; Port=5432", {{"Host", "db"}, {"Port", "5432"}}},
                      TParseCase{"Options=\"a=1;b=2\";Host=x", {{"Options", "a=1;b=2"}, {"Host", "x"}}},
                      TParseCase{"Database=\"say \"\"hi\"\"; bye\"", {{"Database", "say \"hi\"; bye"}}},
                      TParseCase{"Database='it''s;here'", {{"Database", "it's;here"}}},
                      TParseCase{"Database={DSN=x;UID=y}", {{"Database", "DSN=x;UID=y"}}},
                      TParseCase{"Database={a}}b}", {{"Database", "a}b"}}},
                      TParseCase{"Database=\"  padded  \"", {{"Database", "  padded  "}}},
                      TParseCase{"Database=O'Brien", {{"Database", "O'Brien"}}},
                      TParseCase{"Database=/tmp/ünïcode db.sqlite", {{"Database", "/tmp/ünïcode db.sqlite"}}},
                      TParseCase{"", {}}));

// Refused: a key with no '=', an empty key, an unclosed quote or brace, and text after a closing
// quote.
TEST(ConnectionString, RefusesMalformedText) {
    for (const char* text :
         {"Driver", "Host=db;Port", "=value", "Database=\"open", "Database='x'y", "Database={x"})
        EXPECT_FALSE(TConnectionString::Parse(QString::fromUtf8(text)).Ok()) << text;
}

TEST(ConnectionString, JoinsEveryItemWithASeparatorAndShowsOneItemPerLine) {
    TConnectionString s = *TConnectionString::Parse(QStringLiteral("Driver=QPSQL;Host=db"));
    // Join ends every item with ';', including the last.
    EXPECT_EQ(s.Join(), QStringLiteral("Driver=QPSQL;Host=db;"));
    EXPECT_EQ(s.Lines(), QStringList({QStringLiteral("Driver=QPSQL"), QStringLiteral("Host=db")}));
    s.SetValue(QStringLiteral("Options"), QStringLiteral("x;y"));
    // A value holding ';' is written quoted, so the line reads back as one item.
    EXPECT_EQ(s.Lines().back(), QStringLiteral("Options=\"x;y\""));
    EXPECT_EQ(TConnectionString::FromLines(s.Lines())->Join(), s.Join());
}

// Keys match without regard to case and keep their first spelling ("user id"), a new key is
// appended at the end, and an empty value removes the item.
TEST(ConnectionString, SetValueReplacesInPlaceAppendsAndRemovesEmpty) {
    TConnectionString s = *TConnectionString::Parse(QStringLiteral("user id=a;Host=h;Password=p"));
    s.SetValue(QStringLiteral("User ID"), QStringLiteral("b"));
    s.SetValue(QStringLiteral("Port"), QStringLiteral("1"));
    s.SetValue(QStringLiteral("PASSWORD"), QString());
    EXPECT_EQ(s.Join(), QStringLiteral("user id=b;Host=h;Port=1;"));
}

// One URL case: the URL, the connection string it must join to, and the catalog reader it selects.
struct TUrlCase {
    const char* Url;
    const char* Text;
    TCatalogId Catalog;
};

class ConnectionUrls : public ::testing::TestWithParam<TUrlCase> {};

TEST_P(ConnectionUrls, GiveTheConnectionStringAndReader) {
    const TUrlCase& c = GetParam();
    const TResult<TConnectionTarget> target = ParseConnectionUrl(QString::fromUtf8(c.Url));
    ASSERT_TRUE(target.Ok()) << target.Message().toStdString();
    EXPECT_EQ(target->Text.Join(), QString::fromUtf8(c.Text));
    EXPECT_EQ(target->Catalog, c.Catalog);
}

// Missing ports get the system's default (5432, 3306, 3050); user and database are
// percent-decoded, and brackets around an IPv6 host are dropped; mariadb and mysql differ only in
// Driver; "//" after the Firebird host keeps an absolute path; ODBC text becomes one Database
// value, quoted when it holds ';'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionUrls,
    ::testing::Values(
        TUrlCase{"sqlite:/tmp/a b.db", "Driver=QSQLITE;Database=/tmp/a b.db;", TCatalogId::SQLite3},
        TUrlCase{"sqlite:relative.db", "Driver=QSQLITE;Database=relative.db;", TCatalogId::SQLite3},
        TUrlCase{"sqlite:///abs/x.db", "Driver=QSQLITE;Database=/abs/x.db;", TCatalogId::SQLite3},
        TUrlCase{"postgresql://me@db.example:5433/shop",
                 "Driver=QPSQL;Host=db.example;Port=5433;Database=shop;User ID=me;", TCatalogId::PostgreSQL9},
        TUrlCase{"postgres://db/shop", "Driver=QPSQL;Host=db;Port=5432;Database=shop;",
                 TCatalogId::PostgreSQL9},
        TUrlCase{"postgresql://m%40e@[::1]:5/s%20p", "Driver=QPSQL;Host=::1;Port=5;Database=s p;User ID=m@e;",
                 TCatalogId::PostgreSQL9},
        TUrlCase{"mariadb://u@h/db", "Driver=QMARIADB;Host=h;Port=3306;Database=db;User ID=u;",
                 TCatalogId::MySQL5},
        TUrlCase{"mysql://u@h:3307", "Driver=QMYSQL;Host=h;Port=3307;User ID=u;", TCatalogId::MySQL5},
        TUrlCase{"firebird://SYSDBA@h:3051//var/db/x.fdb",
                 "Driver=QIBASE;Host=h;Port=3051;Database=/var/db/x.fdb;User ID=SYSDBA;",
                 TCatalogId::Firebird2},
        TUrlCase{"firebird://u@h/employee", "Driver=QIBASE;Host=h;Port=3050;Database=employee;User ID=u;",
                 TCatalogId::Firebird2},
        TUrlCase{"odbc:My DSN", "Driver=QODBC;Database=My DSN;", TCatalogId::AdoFramework},
        // A value that only mentions a password is no password.
        TUrlCase{"odbc:DSN=x;Description={no PWD=here}",
                 "Driver=QODBC;Database=\"DSN=x;Description={no PWD=here}\";", TCatalogId::AdoFramework}));

// Every URL carries a password, either in the user part or under an ODBC key; the message must
// name the reason without echoing the value.
TEST(ConnectionUrl, RefusesAPasswordWithoutRepeatingIt) {
    // ODBC drivers take the password under several keys, in any case, with blanks around the key.
    for (const char* url : {"postgresql://me:s3cret-pw@h/db", "mariadb://me:s3cret-pw@h/db",
                            "firebird://SYSDBA:s3cret-pw@h//x.fdb", "odbc:DSN=x;UID=u;PWD=s3cret-pw",
                            "odbc:DSN=x;UID=u;Password=s3cret-pw", "odbc:DSN=x;password = s3cret-pw",
                            "odbc:DRIVER={PostgreSQL Unicode};Server=h;Database={a;b};pWd={s3cret-pw}",
                            "odbc:DSN=x; SSLPassword=s3cret-pw", "odbc:Pwd=s3cret-pw"}) {
        const TResult<TConnectionTarget> target = ParseConnectionUrl(QString::fromUtf8(url));
        ASSERT_FALSE(target.Ok()) << url;
        EXPECT_TRUE(target.Message().contains(QStringLiteral("password"))) << target.Message().toStdString();
        EXPECT_FALSE(target.Message().contains(QStringLiteral("s3cret"))) << target.Message().toStdString();
    }
}

// Refused: empty text, no or unknown scheme, a missing "//", an empty host, a non-numeric port, a
// port above 65535, Firebird with no database, SQLite with no file, and a query string.
TEST(ConnectionUrl, RefusesWhatItCannotRead) {
    for (const char* url :
         {"", "nothing", "oracle://h/db", "postgresql:h/db", "postgresql://u@/db", "postgresql://h:port/db",
          "postgresql://h:70000/db", "firebird://u@h", "sqlite:", "postgresql://h/db?sslmode=require"})
        EXPECT_FALSE(ParseConnectionUrl(QString::fromUtf8(url)).Ok()) << url;
}

} // namespace
