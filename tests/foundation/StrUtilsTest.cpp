/*
 * Checks the string helpers: integer parsing, delimited split and join, line break escapes, colour
 * text, case-insensitive comparison, schema-qualified names, the names used in a query, and
 * ordering items after the names they read.
 */
#include "foundation/StrUtils.h"
#include "TestUtils.h"
#include "foundation/QualifiedName.h"

#include <gtest/gtest.h>

TEST(StrUtils, IntegerText) {
    // Accepted are a sign, and "$" or "0x" for hexadecimal. Refused are an empty text, a leading
    // blank, a fraction, a bare prefix and anything beyond 32 bits, so 2147483648 fails while
    // -2147483648 passes.
    const std::tuple<const char*, bool, int> cases[] = {{"12", true, 12},
                                                        {"-7", true, -7},
                                                        {"+3", true, 3},
                                                        {"$ff", true, 255},
                                                        {"0x1F", true, 31},
                                                        {"", false, 0},
                                                        {" 1", false, 0},
                                                        {"1.0", false, 0},
                                                        {"0x", false, 0},
                                                        {"2147483648", false, 0},
                                                        {"-2147483648", true, INT32_MIN}};
    for (auto [text, ok, value] : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(text), v), ok) << text;
        // The value is compared only for accepted texts; a refused one has no expected value.
        if (ok) {
            EXPECT_EQ(v, value) << text;
        }
    }
}

TEST(StrUtils, DelimitedText) {
    // Quotes shield the separator, empty fields between separators are kept, a doubled quote
    // inside quotes becomes one, and an empty text gives no items.
    EXPECT_EQ(SplitDelimited(u"BTREE;\"HASH;X\"", u';'), (QStringList{"BTREE", "HASH;X"}));
    EXPECT_EQ(SplitDelimited(u"a;;b", u';'), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitDelimited(u"\"a\"\"b\";c", u';'), (QStringList{"a\"b", "c"}));
    EXPECT_TRUE(SplitDelimited(u"", u';').isEmpty());
    const QStringList items{"x;y", "q\"", "plain", ""};
    // Joining then splitting is compared on the first three items only, leaving the trailing empty
    // item out of the check.
    EXPECT_EQ(SplitDelimited(JoinDelimited(items, u';'), u';').mid(0, 3), items.mid(0, 3));
}

TEST(StrUtils, LineBreakEscapes) {
    // "#13#10" stands for CR LF in both directions.
    EXPECT_EQ(Text2CRLF(QStringLiteral(";#13#10GO")), QStringLiteral(";\r\nGO"));
    EXPECT_EQ(CRLF2Text(QStringLiteral("a\r\nb")), QStringLiteral("a#13#10b"));
}

TEST(StrUtils, Colours) {
    // The lowest byte is written first, so 0x0000FF gives "255,0,0"; reading "1,2,3" back builds
    // 0x030201.
    EXPECT_EQ(RGBToStr(0x0000FF), QStringLiteral("255,0,0"));
    EXPECT_EQ(RGBToStr(0xFF0000), QStringLiteral("0,0,255"));
    TColor c = 0;
    // Text after the third number is ignored, but a non-number among the three fails.
    EXPECT_TRUE(TryStrToRGB(u"1,2,3,junk", c));
    EXPECT_EQ(c, 0x030201);
    EXPECT_FALSE(TryStrToRGB(u"1,x,3", c));
}

TEST(StrUtils, SameTextIgnoresCase) {
    // Characters next to the letters, such as "@" and "`" or brackets and braces, are not folded
    // together, and differing lengths never match.
    const std::tuple<const char*, const char*, bool> cases[] = {{"Orders", "ORDERS", true},
                                                                {"a@", "A`", false},
                                                                {"[x]", "{x}", false},
                                                                {"", "", true},
                                                                {"ab", "abc", false}};
    for (auto [a, b, same] : cases)
        EXPECT_EQ(SameText(QString::fromLatin1(a), QString::fromLatin1(b)), same) << a << " " << b;
    // Letters outside ASCII are compared ignoring case as well.
    EXPECT_TRUE(SameText(u"Straße", u"STRAßE"));
    EXPECT_TRUE(SameText(u"ÄPFEL", u"äpfel"));
}

// Model names: a part holding a dot is quoted, so that the dot stays in the name.
TEST(QualifiedNames, SplitAndJoin) {
    struct {
        const char* Name;
        const char* Schema;
        const char* Object;
    } const cases[] = {
        {"orders", "", "orders"},
        {"sales.orders", "sales", "orders"},
        {"sales dept.order line", "sales dept", "order line"},
        {"\"otherdb.victim\"", "", "otherdb.victim"},
        {"sales.\"a.b\"", "sales", "a.b"},
        {"\"x.y\".\"a.b\"", "x.y", "a.b"},
        {"\"say \"\"hi\"\".\"", "", "say \"hi\"."},
        {" spaced ", "", " spaced "},
        {"a.b.c", "a", "b.c"}, // written elsewhere: the first dot separates
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(NameSchemaPart(name), QString::fromUtf8(c.Schema)) << c.Name;
        EXPECT_EQ(NameObjectPart(name), QString::fromUtf8(c.Object)) << c.Name;
    }
    for (const auto& c : cases) {
        // Joining "a" with "b.c" would quote the dotted object part, so this case cannot
        // round-trip and is left out of the join check.
        if (QByteArray(c.Name) == "a.b.c") continue;
        EXPECT_EQ(QualifiedName(QString::fromUtf8(c.Schema), QString::fromUtf8(c.Object)),
                  QString::fromUtf8(c.Name));
    }
}

TEST(NamesInQuery, WordsAndQuotedNamesButNoLiterals) {
    // The names come back lower-cased. Double-quoted, bracketed and backquoted names count as one
    // name, blanks included, and keywords count too. Single-quoted literals are left out.
    const QSet<QString> names = NamesInQuery(
        QStringLiteral("SELECT a.x FROM \"Order Details\" a JOIN [v w] ON `t`.id = 1 WHERE s = 'hidden'"));
    for (const char* name : {"select", "a", "x", "order details", "v w", "t", "id", "s"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(names.contains(QStringLiteral("hidden")));
}

// Each after what it reads, else as given; a cycle keeps the given order.
TEST(OrderByReads, DependenciesFirstStableAndCycles) {
    // Maps the returned indexes back to names and joins them with blanks for comparison.
    const auto order = [](const QStringList& Own, const std::vector<QSet<QString>>& Reads) {
        QStringList names;
        for (size_t i : OrderByReads(Own, Reads))
            names << Own[qsizetype(i)];
        return names.join(u' ');
    };
    // c reads a and b, and b reads a, so the order is a, then b, then c.
    EXPECT_EQ(order({"c", "a", "b"}, {{"a", "b"}, {}, {"a"}}), QStringLiteral("a b c"));
    EXPECT_EQ(order({"x", "y"}, {{}, {}}), QStringLiteral("x y"));
    // p and q read each other in a cycle, so r, which reads nothing, comes first, and p and q keep
    // their given order.
    EXPECT_EQ(order({"p", "q", "r"}, {{"q"}, {"p"}, {}}), QStringLiteral("r p q"));
    // An item reading itself stays in the result.
    EXPECT_EQ(order({"self"}, {{"self"}}), QStringLiteral("self"));
}
