#include "ctl3Digits.h"
#include "Artwork.h"
#include "CounterValueError.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <array>

namespace {

// The control as drawn, at its device pixel ratio.
QImage Grab(ctl3Digits& c) {
    return c.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the device pixels of glyph at x match its artwork exactly.
bool ShowsGlyph(const QImage& shot, int x, int number) {
    const qreal dpr = shot.devicePixelRatio();
    const QImage art = Artwork::DigitGlyph(number, dpr).convertToFormat(QImage::Format_RGB32);
    const QPoint at(int(x * dpr), 0);
    for (int y = 0; y < art.height(); ++y)
        for (int i = 0; i < art.width(); ++i)
            if (shot.pixel(at + QPoint(i, y)) != art.pixel(i, y))
                return false;
    return true;
}

// Everything outside the three glyphs is black.
bool BackgroundBlack(const QImage& shot) {
    const qreal dpr = shot.devicePixelRatio();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const qreal lx = x / dpr, ly = y / dpr;
            const bool inGlyph =
                ly < 21 && ((lx < 11) || (lx >= 12 && lx < 23) || (lx >= 24 && lx < 35));
            if (!inGlyph && shot.pixel(x, y) != Artwork::GlyphBackground)
                return false;
        }
    }
    return true;
}

struct ValueCase {
    const char* name;
    int value;
    std::array<int, 3> glyphs;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(CounterValueTest, DrawsTheGlyphsOfTheValue) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(ctl3Digits::GlyphsFor(c.value), c.glyphs);
    ctl3Digits counter;
    counter.SetValue(c.value);
    EXPECT_EQ(counter.Value(), c.value);
    const QImage shot = Grab(counter);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(ShowsGlyph(shot, ctl3Digits::GlyphX[i], c.glyphs[i])) << "glyph " << i;
    EXPECT_TRUE(BackgroundBlack(shot));
}

INSTANTIATE_TEST_SUITE_P(
    Values, CounterValueTest,
    testing::Values(ValueCase{"Zero", 0, {1, 1, 1}}, ValueCase{"LeadingZeros", 7, {1, 1, 8}},
                    ValueCase{"Largest", 999, {10, 10, 10}}, ValueCase{"MinusFive", -5, {11, 1, 6}},
                    ValueCase{"Smallest", -99, {11, 10, 10}}, ValueCase{"Eights", 888, {9, 9, 9}},
                    ValueCase{"Mixed", 305, {4, 1, 6}}),
    [](const testing::TestParamInfo<ValueCase>& i) { return i.param.name; });

TEST(CounterTest, NewControlReads888) {
    ctl3Digits counter;
    EXPECT_EQ(counter.Value(), 888);
    const QImage shot = Grab(counter);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(ShowsGlyph(shot, ctl3Digits::GlyphX[i], 9));
}

TEST(CounterTest, OutOfRangeRaisesTheErrorAndKeepsThePicture) {
    ctl3Digits counter;
    counter.SetValue(42);
    const QImage before = Grab(counter);
    for (int bad : {1000, -100, 1 << 30, -(1 << 30)}) {
        try {
            counter.SetValue(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const CounterValueError& e) {
            EXPECT_EQ(e.Number(), -87360822);
            EXPECT_EQ(static_cast<unsigned>(e.Number()), 0xFACAFACAu);
        }
        EXPECT_EQ(counter.Value(), 42);
        EXPECT_EQ(Grab(counter), before);
    }
}

TEST(CounterTest, StaysThirtyNineByTwentyFive) {
    ctl3Digits counter;
    counter.resize(200, 100);
    EXPECT_EQ(counter.size(), QSize(39, 25));
    counter.setGeometry(5, 5, 10, 10);
    EXPECT_EQ(counter.size(), QSize(39, 25));
}

TEST(CounterTest, GlyphsAreCrispSevenSegments) {
    // Only the three colours of the artwork: no blended edges at any ratio.
    for (qreal dpr : {1.0, 1.25, 1.5, 2.0}) {
        for (int n = 1; n <= Artwork::GlyphCount; ++n) {
            const QImage g = Artwork::DigitGlyph(n, dpr);
            for (int y = 0; y < g.height(); ++y)
                for (int x = 0; x < g.width(); ++x) {
                    const QRgb p = g.pixel(x, y);
                    ASSERT_TRUE(p == Artwork::GlyphLit || p == Artwork::GlyphUnlit ||
                                p == Artwork::GlyphBackground)
                        << "glyph " << n << " at ratio " << dpr;
                }
        }
    }
    // The eight lights every segment; the minus only the middle one.
    const QImage eight = Artwork::DigitGlyph(9, 1), minus = Artwork::DigitGlyph(11, 1);
    EXPECT_EQ(eight.pixel(5, 0), Artwork::GlyphLit);
    EXPECT_EQ(eight.pixel(0, 5), Artwork::GlyphLit);
    EXPECT_EQ(minus.pixel(5, 10), Artwork::GlyphLit);
    EXPECT_NE(minus.pixel(5, 0), Artwork::GlyphLit);
}

} // namespace
