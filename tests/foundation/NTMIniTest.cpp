/*
 * Checks TNTMIni, which keeps INI text either set directly or read from a path given to its
 * constructor. The text is read through typed getters, changed by writers that keep section and
 * key order, and saved back with UpdateFile.
 */
#include "foundation/NTMIni.h"
#include "TestUtils.h"
#include "foundation/Errors.h"

#include <QFile>
#include <gtest/gtest.h>

// Lines before the first header are ignored and lines starting with ";" are comments. Section and
// key names are trimmed and matched ignoring case, and values are trimmed. A line without "=" is
// still a key, and an empty value reads as an empty string rather than the default.
TEST(NTMIni, ReadingRules) {
    TNTMIni ini;
    ini.SetText(QStringLiteral("ignored=1\n; comment\n [ Header ] \n  Key = Value with blanks  \nnoequals\n"
                               "empty=\n\n[config]\nuse_views=\nuse_x=0\nhex=0x10\n"));
    EXPECT_EQ(ini.ReadString(u"HEADER", u"key", {}), QStringLiteral("Value with blanks"));
    EXPECT_TRUE(ini.ValueExists(u"header", u"NOEQUALS"));
    EXPECT_EQ(ini.ReadString(u"header", u"empty", QStringLiteral("dflt")), QString());
    EXPECT_EQ(ini.ReadString(u"header", u"ignored", QStringLiteral("dflt")), QStringLiteral("dflt"));
    // Both the empty value and the missing key give the default true, while "0" gives false.
    EXPECT_TRUE(ini.ReadBool(u"CONFIG", u"use_views", true));
    EXPECT_TRUE(ini.ReadBool(u"CONFIG", u"missing", true));
    EXPECT_FALSE(ini.ReadBool(u"CONFIG", u"use_x", true));
    // A "0x" prefix reads as hexadecimal, so "0x10" is 16.
    EXPECT_EQ(ini.ReadInteger(u"CONFIG", u"hex", 0), 16);
    // Keys come back in file order with their written case; "ignored" precedes any header and is
    // absent.
    EXPECT_EQ(ini.ReadSection(u"header"), (QStringList{"Key", "noequals", "empty"}));
}

TEST(NTMIni, WritingKeepsOrderAndAppends) {
    TNTMIni ini;
    ini.SetText(QStringLiteral("[A]\nx=1\ny=2\n[B]\nz=3\n"));
    // "a" and "X" match the existing "A" and "x", so the value changes in place and the written
    // case stays. A new key is appended to its section and a new section to the end. Sections are
    // separated by a blank line in the text.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("9"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("w"), QStringLiteral("4"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("v"));
    ini.EraseSection(u"b");
    EXPECT_EQ(ini.GetText(), QStringLiteral("[A]\nx=9\ny=2\nw=4\n\n[C]\nk=v\n\n"));
}

TEST(NTMIni, StringListsStopAtFirstGap) {
    TNTMIni ini;
    ini.SetText(QStringLiteral("[RECENT]\nN0=a\nN1=b\nN3=d\n"));
    // Numbered keys are read from N0 until the first missing number, so N3 after the gap at N2 is
    // not read.
    EXPECT_EQ(ini.ReadStrings(u"RECENT", u"N"), (QStringList{"a", "b"}));
    ini.WriteStrings(QStringLiteral("RECENT"), QStringLiteral("N"), {QStringLiteral("z")});
    // Writing a list replaces the whole numbered set; N1 and N3 are gone.
    EXPECT_EQ(ini.ReadSectionValues(u"RECENT"), (QStringList{"N0=z"}));
}

TEST(NTMIni, FileRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    TNTMIni ini(path);
    // A colour, a float and non-ASCII text must survive a write to file and a fresh read.
    ini.WriteColor(QStringLiteral("S"), QStringLiteral("c"), 0x0000FF);
    ini.WriteFloat(QStringLiteral("S"), QStringLiteral("f"), 2.5);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("u"), QStringLiteral("Grüße"));
    ini.UpdateFile();
    TNTMIni back(path);
    EXPECT_EQ(back.ReadColor(u"S", u"c", 0), 0x0000FF);
    EXPECT_DOUBLE_EQ(back.ReadFloat(u"S", u"f", 0), 2.5);
    EXPECT_EQ(back.ReadString(u"S", u"u", {}), QStringLiteral("Grüße"));
    TNTMIni bad;
    bad.SetFileName(QStringLiteral("/nonexistent/dir/x.ini"));
    // Saving into a folder that does not exist throws EntivaError.
    EXPECT_THROW(bad.UpdateFile(), EntivaError);
}
