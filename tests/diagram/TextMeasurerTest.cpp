#include "diagram/TextMeasurer.h"
#include "TestUtils.h"
#include "foundation/Errors.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
bool ThrewWithoutApplication = false;
void EnsureGuiApplication() {
    ASSERT_NE(QGuiApplication::instance(), nullptr);
}
} // namespace

// The measurer needs a QGuiApplication: main checks that it refuses to work without one, then runs the
// tests inside an offscreen application that it destroys at the end.
int main(int argc, char** argv) {
    try {
        TQtTextMeasurer measurer;
    } catch (const EntivaError&) {
        ThrewWithoutApplication = true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

TEST(FixedTextMeasurer, CountsCharacters) {
    const TFixedTextMeasurer m(8, 9, 3);
    EXPECT_EQ(m.TextWidth(u"Verdana,12,,0,0,-13,clNone"_s, u"ORDERS"_s), 48);
    EXPECT_EQ(m.TextWidth(u"Verdana,12,B,0,0,-13,clNone"_s, u"ORDERS"_s), 54);
    EXPECT_EQ(m.TextHeight(u"Verdana,12,,0,0,-13,clNone"_s, u"x"_s), 16);
    EXPECT_EQ(m.TextWidth(u"A,10,,0,0,-13,clNone"_s, QString()), 0);
}

TEST(QtTextMeasurer, NeedsAGuiApplication) {
    EXPECT_TRUE(ThrewWithoutApplication);
}

TEST(QtTextMeasurer, UnknownFacesFallBackToDejaVuSans) {
    EnsureGuiApplication();
    EXPECT_EQ(TQtTextMeasurer::ResolveFamily(u"Verdana-Not-Installed"_s), "DejaVu Sans");
    EXPECT_EQ(TQtTextMeasurer::ResolveFamily(u"dejavu sans mono"_s), "DejaVu Sans Mono");
    const TQtTextMeasurer m;
    EXPECT_EQ(m.TextWidth(u"NoSuchFace,10,,0,0,-13,clBlack"_s, u"ORDERS"_s),
              m.TextWidth(u"DejaVu Sans,10,,0,0,-13,clBlack"_s, u"ORDERS"_s));
}

// The DejaVu metrics at 96 dpi are fixed by the font files of fonts-dejavu-core, so the numbers are
// the same on every machine of the project.
TEST(QtTextMeasurer, MeasuresDejaVuAtNinetySixDpi) {
    EnsureGuiApplication();
    const TQtTextMeasurer m;
    const QString sans = u"DejaVu Sans,10,,0,0,-13,clBlack"_s;
    const QString mono = u"DejaVu Sans Mono,10,,0,0,-13,clBlack"_s;
    // Every glyph of DejaVu Sans Mono advances 1233/2048 em.
    EXPECT_EQ(m.TextWidth(mono, u"ORDERS"_s), m.TextWidth(mono, u"iiiiii"_s));
    EXPECT_NEAR(m.TextWidth(mono, QString(100, u'x')), 100 * 13 * 1233 / 2048, 2);
    EXPECT_GT(m.TextWidth(sans, u"WWW"_s), m.TextWidth(sans, u"iii"_s));
    EXPECT_EQ(m.TextWidth(sans, QString()), 0);
    // Ascent + descent of DejaVu Sans are 1901 + 483 units of 2048.
    EXPECT_NEAR(m.TextHeight(sans, u"x"_s), 13 * (1901 + 483) / 2048.0, 1.5);
    // Bold is wider, a larger font is wider and higher.
    EXPECT_GT(m.TextWidth(u"DejaVu Sans,10,B,0,0,-13,clBlack"_s, u"ORDERS"_s),
              m.TextWidth(sans, u"ORDERS"_s));
    EXPECT_GT(m.TextHeight(u"DejaVu Sans,10,,0,0,-26,clBlack"_s, u"x"_s), m.TextHeight(sans, u"x"_s));
    // Height 0 takes the size in points at 96 dpi: 10 pt = 13.33 px, 13 when rounded.
    EXPECT_EQ(m.TextWidth(u"DejaVu Sans,10,,0,0,0,clBlack"_s, u"ORDERS"_s), m.TextWidth(sans, u"ORDERS"_s));
}

TEST(QtTextMeasurer, GivesTheSameNumbersTwice) {
    EnsureGuiApplication();
    const TQtTextMeasurer a;
    const TQtTextMeasurer b;
    const QString font = u"Verdana,12,,0,0,-13,clNone"_s;
    EXPECT_EQ(a.TextWidth(font, u"CUSTOMER_ORDERS"_s), b.TextWidth(font, u"CUSTOMER_ORDERS"_s));
    EXPECT_EQ(a.TextHeight(font, u"x"_s), b.TextHeight(font, u"x"_s));
}
