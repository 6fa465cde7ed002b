/*
 * Checks the comma-separated font text of name, size, style letters, pitch, charset, height and
 * colour, both how it is read and how it is written back. Covers round trips, how style letters
 * are read and ordered, what bad or missing fields leave in place, the pitch mask, height against
 * size, and colour names versus hex text.
 */
#include "model/FontData.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

TEST(FontData, ParsesTheModelDefault) {
    const TFontData font = ParseFontData(u"Verdana,12,,0,0,-13,clNone");
    EXPECT_EQ(font.Name, "Verdana");
    EXPECT_EQ(font.Size, 12);
    EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.StrikeOut);
    EXPECT_EQ(font.Height, -13);
    EXPECT_EQ(font.Color, clNone);
    EXPECT_EQ(font.PixelHeight(), 13);
}

// Each text, including an empty name, a zero size and hex colours with a high byte set, is written
// back exactly as read.
TEST(FontData, RoundTripsEveryField) {
    struct Case {
        const char16_t* text;
    };
    const Case cases[] = {
        {u"Verdana,12,,0,0,-13,clNone"}, {u"DejaVu Sans,10,BIUS,2,1,-16,clBlack"},
        {u"Arial,8,B,1,0,11,clMaroon"},  {u"Courier New,9,IU,0,204,-12,$00123456"},
        {u"Tahoma,0,S,0,0,0,clWhite"},   {u"Segoe UI,11,,0,0,-15,$FF000018"},
        {u",10,,0,0,-13,clBlack"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const TFontData font = ParseFontData(text);
        EXPECT_EQ(FontDataToStr(font), text);
        EXPECT_EQ(ParseFontData(FontDataToStr(font)), font) << text.toStdString();
    }
}

// Only the letters B, I, U and S count, in any case and order. Other letters are dropped, and the
// letters are always written in the order BIUS.
TEST(FontData, StyleLettersAnyCaseAnyPlaceWrittenInOrder) {
    struct Case {
        const char16_t* letters;
        const char16_t* written;
    };
    const Case cases[] = {{u"sub", u"BUS"}, {u"us", u"US"},     {u"IB", u"BI"},
                          {u"xyz", u""},    {u"bius", u"BIUS"}, {u"", u""}};
    for (const Case& c : cases) {
        TFontData font;
        font.SetStyleLetters(QString::fromUtf16(c.letters));
        EXPECT_EQ(font.StyleLetters(), QString::fromUtf16(c.written));
    }
}

// Fields that are not numbers leave the current values as they were, while the name and style are
// still taken. An unreadable colour becomes clBlack. A text holding only a name changes only the
// name.
TEST(FontData, BadFieldsKeepTheCurrentValuesAndFewerFieldsLeaveTheRest) {
    TFontData font;
    font.Size = 7;
    font.Pitch = 1;
    font.Charset = 2;
    font.Height = -20;
    font.Color = 0x00FF00;
    StrToFontData(u"Georgia,big,B,x,y,z", font);
    EXPECT_EQ(font.Name, "Georgia");
    EXPECT_EQ(font.Size, 7);
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(font.Pitch, 1);
    EXPECT_EQ(font.Charset, 2);
    EXPECT_EQ(font.Height, -20);
    EXPECT_EQ(font.Color, 0x00FF00); // no colour field: unchanged

    StrToFontData(u"Georgia,9,,0,0,-12,notacolour", font);
    EXPECT_EQ(font.Color, clBlack);
    StrToFontData(u"Times", font);
    EXPECT_EQ(font.Name, "Times");
    EXPECT_EQ(font.Size, 9);
}

// The 128 bit of the pitch is cleared both on reading (130 gives 2) and on writing (0x81 gives 1).
TEST(FontData, PitchHighBitIsCleared) {
    TFontData font;
    StrToFontData(u"A,10,,130,0,-13,clBlack", font);
    EXPECT_EQ(font.Pitch, 2);
    font.Pitch = 0x81;
    EXPECT_EQ(FontDataToStr(font), "A,10,,1,0,-13,clBlack");
}

// A nonzero height decides the pixel height. With height 0 the size is used instead, and here 72
// gives 96.
TEST(FontData, HeightWinsOverSize) {
    TFontData font = ParseFontData(u"A,72,,0,0,-10,clBlack");
    EXPECT_EQ(font.PixelHeight(), 10);
    font.Height = 0;
    EXPECT_EQ(font.PixelHeight(), 96);
}

// Named colours are written by name and any other colour as $ followed by eight hex digits.
// Reading ignores case and also accepts a plain decimal number, but an unknown name or an
// over-long hex text gives no value.
TEST(FontData, ColourText) {
    struct Case {
        TColor color;
        const char16_t* text;
    };
    const Case cases[] = {{clNone, u"clNone"},       {clBlack, u"clBlack"},
                          {0x000080, u"clMaroon"},   {0xFFFFFF, u"clWhite"},
                          {0xC0C0C0, u"clSilver"},   {0x123456, u"$00123456"},
                          {clDefault, u"clDefault"}, {TColor(0xFF000018), u"$FF000018"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.color), QString::fromUtf16(c.text));
        EXPECT_EQ(StringToColor(QString::fromUtf16(c.text)), c.color);
    }
    EXPECT_EQ(StringToColor(u"CLBLACK"), clBlack);
    EXPECT_EQ(StringToColor(u"255"), 255);
    EXPECT_FALSE(StringToColor(u"clNothing").has_value());
    EXPECT_FALSE(StringToColor(u"$12345678901").has_value());
}
