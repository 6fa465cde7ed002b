#include "foundation/StrUtils.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

TEST(StrUtils, IntegerText) {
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
        if (ok) {
            EXPECT_EQ(v, value) << text;
        }
    }
}

TEST(StrUtils, DelimitedText) {
    EXPECT_EQ(SplitDelimited(u"BTREE;\"HASH;X\"", u';'), (QStringList{"BTREE", "HASH;X"}));
    EXPECT_EQ(SplitDelimited(u"a;;b", u';'), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitDelimited(u"\"a\"\"b\";c", u';'), (QStringList{"a\"b", "c"}));
    EXPECT_TRUE(SplitDelimited(u"", u';').isEmpty());
    const QStringList items{"x;y", "q\"", "plain", ""};
    EXPECT_EQ(SplitDelimited(JoinDelimited(items, u';'), u';').mid(0, 3), items.mid(0, 3));
}

TEST(StrUtils, LineBreakEscapes) {
    EXPECT_EQ(Text2CRLF(QStringLiteral(";#13#10GO")), QStringLiteral(";\r\nGO"));
    EXPECT_EQ(CRLF2Text(QStringLiteral("a\r\nb")), QStringLiteral("a#13#10b"));
}

TEST(StrUtils, Colours) {
    EXPECT_EQ(RGBToStr(0x0000FF), QStringLiteral("255,0,0"));
    EXPECT_EQ(RGBToStr(0xFF0000), QStringLiteral("0,0,255"));
    TColor c = 0;
    EXPECT_TRUE(TryStrToRGB(u"1,2,3,junk", c));
    EXPECT_EQ(c, 0x030201);
    EXPECT_FALSE(TryStrToRGB(u"1,x,3", c));
}

TEST(StrUtils, SameTextIgnoresCase) {
    const std::tuple<const char*, const char*, bool> cases[] = {{"Orders", "ORDERS", true},
                                                                {"a@", "A`", false},
                                                                {"[x]", "{x}", false},
                                                                {"", "", true},
                                                                {"ab", "abc", false}};
    for (auto [a, b, same] : cases)
        EXPECT_EQ(SameText(QString::fromLatin1(a), QString::fromLatin1(b)), same) << a << " " << b;
    EXPECT_TRUE(SameText(u"Straße", u"STRAßE"));
    EXPECT_TRUE(SameText(u"ÄPFEL", u"äpfel"));
}
