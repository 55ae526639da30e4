/*
 * Draws single UTF-16 units into small bitmaps and checks the pixels and advances that come back.
 * The font table is shared by the whole process, so the fixture adds the test font before each of
 * its tests and removes it afterwards. The FontRasterTable tests go without the fixture because
 * they need to start from an empty table. Most tests build a font from a spec, draw onto a fresh
 * black bitmap and measure the result with InkBox, which reads 16-bit pixels.
 */
#include "platform/FontRaster.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "platform/FontRasterTestSupport.h"
#include "render/Dib.h"

namespace {

// White with five bits a channel: 31 << 10 | 31 << 5 | 31.
constexpr uint16_t kWhite555 = 0x7FFF;

class FontRaster : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(plat::AddFontFile(kTestFontPath)); }
    // Must balance the addition in SetUp: additions are counted, and one left over would give
    // WithoutFontFileNothingIsDrawn a face to fall back on.
    void TearDown() override { plat::RemoveFontFile(kTestFontPath); }

    static plat::FontSpec Spec(int height, int width, int quality = plat::kFontQualityDefault) {
        return plat::FontSpec{height, width, u"VL ゴシック", quality};
    }
};

TEST_F(FontRaster, FacesAreFoundByAnyOfTheirFamilyNames) {
    for (const char16_t* name : {u"VL ゴシック", u"VL Gothic", u"vl gothic"}) {
        plat::Font font(plat::FontSpec{26, 9, name, plat::kFontQualityDefault});
        EXPECT_TRUE(font.HasFace());
    }
}

TEST_F(FontRaster, UnknownFaceFallsBackToTheAddedOne) {
    plat::Font font(plat::FontSpec{26, 9, u"メイリオ", plat::kFontQualityDefault});
    ASSERT_TRUE(font.HasFace());
    Dib dib(32, 32, 16);
    plat::DrawTextUnit(dib.View(), font, u'あ', 0, 0, 25, 25, 0xFFFFFF);
    EXPECT_FALSE(InkBox(dib, 0, 0, 32, 32).Empty());
}

TEST(FontRasterTable, WithoutFontFileNothingIsDrawn) {
    EXPECT_FALSE(plat::AddFontFile(u"/nonexistent/VL-Gothic-Regular.ttf"));
    plat::Font font(plat::FontSpec{26, 9, u"VL ゴシック", plat::kFontQualityDefault});
    EXPECT_FALSE(font.HasFace());
    Dib dib(32, 32, 16);
    plat::DrawTextUnit(dib.View(), font, u'あ', 0, 0, 25, 25, 0xFFFFFF);
    EXPECT_TRUE(InkBox(dib, 0, 0, 32, 32).Empty());
}

// Two additions need two removals: the face survives the first, goes with the second, and a third
// removal reports failure. A new Font is built after each step so that the lookup sees the table
// as it then stands.
TEST(FontRasterTable, RemovedFileIsGoneAfterAsManyRemovals) {
    ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
    ASSERT_TRUE(plat::AddFontFile(kTestFontPath));
    EXPECT_TRUE(plat::RemoveFontFile(kTestFontPath));
    EXPECT_TRUE(plat::Font(plat::FontSpec{26, 9, u"VL Gothic", 0}).HasFace());
    EXPECT_TRUE(plat::RemoveFontFile(kTestFontPath));
    EXPECT_FALSE(plat::Font(plat::FontSpec{26, 9, u"VL Gothic", 0}).HasFace());
    EXPECT_FALSE(plat::RemoveFontFile(kTestFontPath));
}

// The underscore starts at column 10 and the A at column 30, so splitting the bitmap at column 30
// measures each glyph alone.
TEST_F(FontRaster, GlyphSitsOnTheBaselineBelowTheRectangleTop) {
    plat::Font font(Spec(26, 9));
    Dib dib(64, 64, 16);
    plat::DrawTextUnit(dib.View(), font, u'_', 10, 10, 60, 60, 0xFFFFFF);
    plat::DrawTextUnit(dib.View(), font, u'A', 30, 10, 60, 60, 0xFFFFFF);
    Box underscore = InkBox(dib, 0, 0, 30, 64);
    Box a = InkBox(dib, 30, 0, 64, 64);
    ASSERT_FALSE(underscore.Empty());
    ASSERT_FALSE(a.Empty());
    // 'A' ends on the baseline (ascent below the top), '_' hangs below it.
    EXPECT_EQ(a.bottom, 10 + font.Ascent());
    // Box bottoms are exclusive, so the last row of the A is a.bottom - 1, the earliest row where
    // the underscore may start.
    EXPECT_GE(underscore.top, a.bottom - 1);
    EXPECT_GT(a.top, 10);
    EXPECT_GE(a.left, 30);
}

TEST_F(FontRaster, HeightIsTheCellAndWidthTheAverageCharacter) {
    // A full-width ideograph is up to two average widths wide (less its side
    // bearings) and fits the cell.
    struct Case {
        int height, width;
    };
    for (Case c : {Case{26, 9}, Case{28, 11}, Case{20, 10}}) {
        plat::Font font(Spec(c.height, c.width));
        Dib dib(64, 64, 16);
        plat::DrawTextUnit(dib.View(), font, u'国', 0, 0, 64, 64, 0xFFFFFF);
        Box b = InkBox(dib, 0, 0, 64, 64);
        ASSERT_FALSE(b.Empty());
        EXPECT_LE(b.bottom, c.height) << c.height;
        // For height 26 and width 9 the ink must be 13 to 18 pixels wide, more than 13 rows tall
        // and end by row 26.
        EXPECT_GE(b.right - b.left, 3 * c.width / 2) << c.height;
        EXPECT_LE(b.right - b.left, 2 * c.width) << c.height;
        EXPECT_GT(b.bottom - b.top, c.height / 2) << c.height;
    }
}

TEST_F(FontRaster, DrawingIsClippedToTheRectangle) {
    plat::Font font(Spec(60, 30));
    Dib dib(100, 100, 16);
    plat::DrawTextUnit(dib.View(), font, u'■', 20, 20, 45, 45, 0xFFFFFF);
    Box b = InkBox(dib, 0, 0, 100, 100);
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.left, 20);
    EXPECT_GE(b.top, 20);
    EXPECT_LE(b.right, 45);
    EXPECT_LE(b.bottom, 45);
    // The square is bigger than the box, so it fills the box to its far edges.
    EXPECT_EQ(b.right, 45);
    EXPECT_EQ(b.bottom, 45);
}

TEST_F(FontRaster, RectangleOverTheBitmapEdgeIsClippedToTheBitmap) {
    plat::Font font(Spec(26, 9));
    Dib dib(16, 16, 16);
    // The rectangle starts 8 pixels before the bitmap and ends one past it, so clipping to the
    // rectangle alone would still write outside the pixels.
    plat::DrawTextUnit(dib.View(), font, u'■', -8, -8, 17, 17, 0xFFFFFF);
    EXPECT_FALSE(InkBox(dib, 0, 0, 16, 16).Empty());
}

TEST_F(FontRaster, DefaultQualityIsPlainAndAntialiasedHasGreyEdges) {
    // Collects the distinct pixel values of one glyph: plain drawing gives just black and white,
    // smoothing adds shades between them.
    auto levels = [](int quality) {
        plat::Font font(Spec(26, 9, quality));
        Dib dib(32, 32, 16);
        plat::DrawTextUnit(dib.View(), font, u'あ', 0, 0, 25, 25, 0xFFFFFF);
        std::set<uint16_t> seen;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) seen.insert(Pixel16(dib, x, y));
        return seen;
    };
    EXPECT_EQ(levels(plat::kFontQualityDefault), (std::set<uint16_t>{0, kWhite555}));
    EXPECT_GT(levels(plat::kFontQualityAntialiased).size(), 4u);
    EXPECT_GT(levels(plat::kFontQualityClearType).size(), 4u);
}

TEST_F(FontRaster, LatinUnitsAdvanceHalfAnIdeographsWidth) {
    plat::Font font(Spec(20, 0));
    const int full = font.Advance(u'国');
    EXPECT_GE(full, 16);
    EXPECT_LE(full, 24);
    // Doubling with a tolerance of 1 allows for rounding: if the full width were 19, a half of 9
    // or 10 would give 18 or 20.
    for (char16_t unit : {u'A', u'i', u'/', u' '}) EXPECT_NEAR(2 * font.Advance(unit), full, 1);
    EXPECT_EQ(font.Advance(u'ー'), full);
    // Controls and a lone surrogate take no room, unlike the space above, which draws nothing but
    // still advances.
    for (char16_t unit : {u'\n', u'\0', u'\xD800'}) EXPECT_EQ(font.Advance(unit), 0);
}

TEST_F(FontRaster, BlankAndControlUnitsDrawNothing) {
    plat::Font font(Spec(26, 9));
    for (char16_t unit : {u' ', u'\t', u'\0', u'\n', u'\x7F', u'\xD800', u'\x3000'}) {
        Dib dib(32, 32, 16);
        plat::DrawTextUnit(dib.View(), font, unit, 0, 0, 25, 25, 0xFFFFFF);
        EXPECT_TRUE(InkBox(dib, 0, 0, 32, 32).Empty()) << static_cast<int>(unit);
    }
}

TEST_F(FontRaster, ColourIsWrittenAsFiveBitsAChannel) {
    plat::Font font(Spec(26, 9));
    Dib dib(32, 32, 16);
    plat::DrawTextUnit(dib.View(), font, u'■', 0, 0, 25, 25, 0x0505FF);
    Box b = InkBox(dib, 0, 0, 32, 32);
    ASSERT_FALSE(b.Empty());
    // The low byte is blue. Channels drop their low three bits: 0x05 >> 3 is 0 and 0xFF >> 3 is
    // 31, giving 0x001F, whereas rounding to nearest would turn 5 into 1. The middle of the solid
    // square avoids its edges.
    EXPECT_EQ(Pixel16(dib, (b.left + b.right) / 2, (b.top + b.bottom) / 2), 0x001F);
}

TEST_F(FontRaster, ThirtyTwoBitBitmapsGetBgrBytes) {
    plat::Font font(Spec(26, 9));
    Dib dib(32, 32, 32);
    plat::DrawTextUnit(dib.View(), font, u'■', 0, 0, 25, 25, 0x123456);
    // InkBox assumes two bytes a pixel, so this searches the four-byte pixels itself. Three
    // different channel values make a swapped order show.
    bool found = false;
    for (int y = 0; y < 32 && !found; ++y) {
        for (int x = 0; x < 32 && !found; ++x) {
            const uint8_t* p = dib.Row(y) + 4 * x;
            if (p[0] == 0x56 && p[1] == 0x34 && p[2] == 0x12) found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
