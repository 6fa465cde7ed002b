/*
 * Tests the field-table helpers, where one array of TXMLField entries maps element names to
 * TSample members with a default and a kind. ResetFields, WriteFields and ReadFields each walk
 * that same table to reset a struct, write it as child elements in table order, and read it back.
 * Color is written as "r,g,b" and an enum as its number. When an element is missing or unreadable,
 * the member keeps its current value, unless the entry is marked TXMLMissing::TakeDefault.
 */
#include "foundation/XMLFields.h"

#include <gtest/gtest.h>

namespace {

enum class TShade { Light = 0, Dark = 1 };

struct TSample {
    QString Title;
    bool Visible = false;
    int Count = 0;
    TColor Color = 0;
    TShade Shade = TShade::Light;
    QString Note;
};

const TXMLField<TSample> kFields[] = {
    {"TITLE", &TSample::Title, QStringLiteral("untitled")},
    {"VISIBLE", &TSample::Visible, true},
    {"COUNT", &TSample::Count, 3},
    {"COLOR", &TSample::Color, RGBColor(1, 2, 3), TXMLFieldKind::Color},
    {"SHADE", &TSample::Shade, TShade::Dark},
    {"NOTE", &TSample::Note, QString(), TXMLFieldKind::Plain, TXMLMissing::TakeDefault},
};

} // namespace

TEST(XMLFields, OneTableWritesReadsAndResets) {
    TSample sample;
    ResetFields<TSample>(sample, kFields);
    EXPECT_EQ(sample.Title, QStringLiteral("untitled"));
    EXPECT_TRUE(sample.Visible);
    EXPECT_EQ(sample.Count, 3);
    EXPECT_EQ(sample.Shade, TShade::Dark);

    sample.Note = QStringLiteral("n");
    TXMLNode node;
    WriteFields<TSample>(sample, node, kFields);
    ASSERT_EQ(node.Count(), 6);
    EXPECT_EQ(node.Child(0)->Name(), QStringLiteral("TITLE")); // in table order
    EXPECT_EQ(node.ReadString(u"COLOR", {}), QStringLiteral("1,2,3"));
    EXPECT_EQ(node.ReadString(u"SHADE", {}), QStringLiteral("1"));

    TSample back;
    ReadFields<TSample>(back, node, kFields);
    EXPECT_EQ(back.Title, sample.Title);
    EXPECT_EQ(back.Color, sample.Color);
    EXPECT_EQ(back.Shade, TShade::Dark);
    EXPECT_EQ(back.Note, QStringLiteral("n"));
}

TEST(XMLFields, MissingElementsKeepTheValueOrTakeTheDefault) {
    TSample sample;
    sample.Title = QStringLiteral("kept");
    sample.Count = 7;
    sample.Note = QStringLiteral("dropped");
    TXMLNode node;
    // "many" is not an integer, so COUNT keeps 7, just as a missing element would.
    node.WriteString(QStringLiteral("COUNT"), QStringLiteral("many")); // unreadable: kept too
    ReadFields<TSample>(sample, node, kFields);
    EXPECT_EQ(sample.Title, QStringLiteral("kept"));
    EXPECT_EQ(sample.Count, 7);
    // NOTE is marked TakeDefault, so its missing element resets it to the empty default.
    EXPECT_EQ(sample.Note, QString());
}
