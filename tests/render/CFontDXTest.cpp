/*
 * Paints text with a real font file and examines the pixels of the resulting 16-bit bitmaps.
 * PaintGlyph draws one character into the top-left 25x25 cell of a 128x128 bitmap, and its output
 * serves as the reference for the 512x512 pages of PaintAtlasPage and PaintAsciiPage. The Render
 * calls are checked by their return value alone. The font quality comes from the game's runtime
 * settings, and the atlas characters from the map scene's repertoire table.
 */
#include "render/CFontDX.h"

#include <gtest/gtest.h>

#include <string_view>

#include "app/Game.h"
#include "app/System.h"
#include "data/MapSceneEntity.h"
#include "platform/FontRaster.h"
#include "platform/FontRasterTestSupport.h"
#include "render/TextureSlots.h"
#include "support/GameFixture.h"

namespace {

// Twenty cells of 25 pixels fill 500 of a page's 512, leaving a 12-pixel strip at the right and
// bottom.
constexpr int kGlyphBox = 25;
constexpr int kPlainQuality = 0;
constexpr int kAntialiasedQuality = 1;
constexpr uint16_t kWhite555 = 0x7FFF;
// Dropping the low three bits turns 5 into 0 and 255 into 31, so only the blue bits remain.
constexpr uint16_t kOutline555 = 0x001F;  // RGB(5, 5, 255) in 5-5-5

// The message-window font and the ASCII pages' font.
struct FontArgs {
    // The face is an index into CFontDX::faceNames.
    int height, width, face;
};
constexpr FontArgs kMessageFont{28, 11, 1};
constexpr FontArgs kAtlasFont{26, 9, 1};

class CFontDXTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    // A font that fails to load ends the test here, before its body runs; TearDown still follows.
    void SetUp() override { ASSERT_TRUE(plat::AddFontFile(kTestFontPath)); }
    void TearDown() override { plat::RemoveFontFile(kTestFontPath); }
    void SetQuality(int q) { theGame->system->GetRuntime().fontQuality = q; }
    // Page p reads its 400 cells from index 400 * p onwards.
    char16_t* Repertoire() { return theGame->mapScene->GetTables().GlyphRepertoire; }
};

// Compares two w by h areas pixel by pixel. It checks no bounds itself, so both areas must lie
// inside their bitmaps.
bool SameArea(const Dib& a, int ax, int ay, const Dib& b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Pixel16(a, ax + x, ay + y) != Pixel16(b, bx + x, by + y)) return false;
    return true;
}

TEST_F(CFontDXTest, ConstructorTakesTheGamePointersAndFaces) {
    CFontDX f;
    EXPECT_EQ(f.renderer, theGame->graphics);
    EXPECT_EQ(f.system, theGame->system);
    EXPECT_EQ(f.world, theGame->mapScene);
    EXPECT_EQ(std::u16string_view(f.faceNames[0]), u"メイリオ");
    EXPECT_EQ(std::u16string_view(f.faceNames[1]), u"VL ゴシック");
    EXPECT_EQ(f.bitDepth, 16);
}

TEST_F(CFontDXTest, GlyphLiesInsideItsCellAndIsNotEmpty) {
    const char16_t codes[] = {u'あ', u'国', u'A', u'g', u'ｱ', u'■', u'「', u'ー'};
    for (int quality : {kPlainQuality, kAntialiasedQuality}) {
        SetQuality(quality);
        for (FontArgs font : {kMessageFont, kAtlasFont, FontArgs{20, 10, 0}}) {
            for (char16_t c : codes) {
                // A new CFontDX for each glyph, so nothing kept from the previous one can affect
                // the result.
                CFontDX f;
                // The pointer leads to a single character with no terminator after it.
                Dib dib = f.PaintGlyph(&c, font.height, font.width, font.face);
                ASSERT_EQ(dib.width, 128);
                ASSERT_EQ(dib.height, 128);
                ASSERT_EQ(dib.bitsPerPixel, 16);
                // The whole bitmap is searched, not just the cell, so that stray ink outside it is
                // found. The right and bottom edges are exclusive: a value of 25 means the last
                // inked column or row is 24.
                Box ink = InkBox(dib, 0, 0, 128, 128);
                EXPECT_FALSE(ink.Empty()) << static_cast<int>(c);
                EXPECT_LE(ink.right, kGlyphBox) << static_cast<int>(c);
                EXPECT_LE(ink.bottom, kGlyphBox) << static_cast<int>(c);
            }
        }
    }
}

TEST_F(CFontDXTest, BlankCodesGiveAnAllBlackBitmap) {
    SetQuality(kAntialiasedQuality);
    for (char16_t c : {u' ', u'\0', u'\x3000', u'\t'}) {
        CFontDX f;
        Dib dib = f.PaintGlyph(&c, kMessageFont.height, kMessageFont.width, kMessageFont.face);
        EXPECT_TRUE(InkBox(dib, 0, 0, 128, 128).Empty()) << static_cast<int>(c);
    }
}

TEST_F(CFontDXTest, GlyphLargerThanTheCellIsCut) {
    CFontDX f;
    const char16_t c = u'■';
    // At height 60 and width 30 the solid square is larger than the cell. Ink must reach the
    // cell's last row and column and stop there.
    Dib dib = f.PaintGlyph(&c, 60, 30, 1);
    Box ink = InkBox(dib, 0, 0, 128, 128);
    EXPECT_EQ(ink.right, kGlyphBox);
    EXPECT_EQ(ink.bottom, kGlyphBox);
}

TEST_F(CFontDXTest, AntialiasedEdgesAreNotBlack) {
    SetQuality(kAntialiasedQuality);
    CFontDX f;
    const char16_t c = u'あ';
    Dib dib = f.PaintGlyph(&c, kMessageFont.height, kMessageFont.width, kMessageFont.face);
    // Counts pixels that are neither black nor full white. None at all would mean that the quality
    // setting had no effect.
    int grey = 0;
    for (int y = 0; y < kGlyphBox; ++y)
        for (int x = 0; x < kGlyphBox; ++x) {
            uint16_t p = Pixel16(dib, x, y);
            if (p != 0 && p != kWhite555) ++grey;
        }
    EXPECT_GT(grey, 0);
}

TEST_F(CFontDXTest, RenderGlyphTakesOnlyMessageGlyphSlots) {
    struct Case {
        int slot;
        bool result;
    };
    // Glyph slots run from 528 to 1327, 800 in all. Both ends are tried along with the slot just
    // outside each. The lower end is also where AddSprite starts dividing by 128 texels, the size
    // of a glyph bitmap.
    const Case cases[] = {{528, true},   {900, true},  {1327, true}, {527, false},
                          {1328, false}, {424, false}, {6, false},   {-1, false}};
    const char16_t c = u'字';
    for (Case k : cases) {
        CFontDX f;
        EXPECT_EQ(f.RenderGlyph(k.slot, &c, 28, 11, 1), k.result) << k.slot;
    }
}

TEST_F(CFontDXTest, AtlasCellsHoldTheirPagesRepertoireEntries) {
    // A page other than 0, so that an implementation ignoring the page's offset into the table
    // would fail.
    constexpr int kPage = 1;
    constexpr int kCells = 400;
    char16_t* rep = Repertoire();
    // Hiragana, which the face has in full, so every cell shows ink.
    constexpr int kHiraganaFirst = 0x3041, kHiraganaCount = 83;
    // The 83 characters repeat: cells 0 and 83 both hold 0x3041, stored at table indices 400 and
    // 483.
    for (int k = 0; k < kCells; ++k)
        rep[kCells * kPage + k] = static_cast<char16_t>(kHiraganaFirst + k % kHiraganaCount);
    CFontDX f;
    Dib page = f.PaintAtlasPage(kAtlasFont.height, kAtlasFont.width, kAtlasFont.face,
                                texslot::kGlyphAtlas + kPage);
    ASSERT_EQ(page.width, 512);
    ASSERT_EQ(page.height, 512);
    for (int k = 0; k < kCells; ++k) {
        // Cells run left to right, then down. Cell 45 is column 5 of row 2, so its corner is at
        // (125, 50).
        int x = kGlyphBox * (k % 20), y = kGlyphBox * (k / 20);
        const char16_t code = rep[kCells * kPage + k];
        Dib glyph = f.PaintGlyph(&code, kAtlasFont.height, kAtlasFont.width, kAtlasFont.face);
        EXPECT_FALSE(InkBox(page, x, y, x + kGlyphBox, y + kGlyphBox).Empty()) << k;
        EXPECT_TRUE(SameArea(page, x, y, glyph, 0, 0, kGlyphBox, kGlyphBox)) << k;
    }
    EXPECT_TRUE(InkBox(page, 500, 0, 512, 512).Empty());
    EXPECT_TRUE(InkBox(page, 0, 500, 512, 512).Empty());
}

TEST_F(CFontDXTest, AtlasPageOfUnusedEntriesIsBlack) {
    // The last page is painted while only the first has an entry, so ink there would mean a read
    // from the wrong part of the table.
    Repertoire()[0] = u'亜';  // page 0 only
    CFontDX f;
    Dib page = f.PaintAtlasPage(26, 9, 1, texslot::kGlyphAtlas + texslot::kGlyphAtlasPages - 1);
    EXPECT_TRUE(InkBox(page, 0, 0, 512, 512).Empty());
    EXPECT_TRUE(f.RenderAtlasPage(26, 9, 1, texslot::kGlyphAtlas));
}

TEST_F(CFontDXTest, PlainAsciiPagePutsEachCodeInItsCell) {
    CFontDX f;
    Dib page = f.PaintAsciiPage(kAsciiPagePlain);
    ASSERT_EQ(page.width, 512);
    EXPECT_TRUE(InkBox(page, 0, 0, 512, 64).Empty());     // codes below 0x20
    EXPECT_TRUE(InkBox(page, 0, 256, 512, 512).Empty());  // nothing past 0x7F
    EXPECT_TRUE(InkBox(page, 256, 0, 512, 512).Empty());  // sixteen cells a row
    // The space, 0x20, is left out because it has no ink to check.
    for (int c = 0x21; c <= 0x7E; ++c) {
        // The low four bits of the code pick the column and the rest the row: 'A' is 65, so column
        // 1 and row 4, at (16, 128).
        int x = 16 * (c % 16), y = 32 * (c / 16);
        const char16_t code = static_cast<char16_t>(c);
        Dib glyph = f.PaintGlyph(&code, 26, 9, 1);
        // Without this check, ink beyond column 15 would be missed by the 16-pixel comparison
        // below.
        ASSERT_TRUE(InkBox(glyph, 16, 0, 128, 128).Empty()) << c;  // half-width fits a cell
        EXPECT_FALSE(InkBox(page, x, y, x + 16, y + 32).Empty()) << c;
        EXPECT_TRUE(SameArea(page, x, y, glyph, 0, 0, 16, 32)) << c;
    }
    EXPECT_TRUE(InkBox(page, 16 * 15, 32 * 7, 256, 256).Empty());  // 0x7F draws nothing
}

TEST_F(CFontDXTest, OutlinedAsciiPageAddsAOnePixelOutlineColouredBorder) {
    for (int quality : {kPlainQuality, kAntialiasedQuality}) {
        SetQuality(quality);
        CFontDX f;
        Dib plain = f.PaintAsciiPage(kAsciiPagePlain);
        Dib outlined = f.PaintAsciiPage(kAsciiPageOutlined);
        int extra = 0;
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) {
                uint16_t p = Pixel16(plain, x, y), o = Pixel16(outlined, x, y);
                // The outline must never erase the glyph. Without smoothing, glyph pixels stay
                // pure white; with it they may take another value but not black.
                if (p != 0) {
                    EXPECT_NE(o, 0) << x << "," << y;
                    if (quality == kPlainQuality) {
                        EXPECT_EQ(o, kWhite555) << x << "," << y;
                    }
                    continue;
                }
                if (o == 0) continue;
                ++extra;
                // A border pixel must touch the glyph on one of its four sides; a diagonal contact
                // is not enough. The range checks keep the neighbours inside the page.
                bool nearGlyph = (x > 0 && Pixel16(plain, x - 1, y) != 0) ||
                                 (x < 511 && Pixel16(plain, x + 1, y) != 0) ||
                                 (y > 0 && Pixel16(plain, x, y - 1) != 0) ||
                                 (y < 511 && Pixel16(plain, x, y + 1) != 0);
                EXPECT_TRUE(nearGlyph) << x << "," << y;
                // 0x7FE0 covers the red and green bits. The blue value is fixed only without
                // smoothing.
                EXPECT_EQ(o & 0x7FE0, 0) << "red and green stay 0 at " << x << "," << y;
                if (quality == kPlainQuality) {
                    EXPECT_EQ(o, kOutline555);
                }
            }
        }
        // The codes 0x21 to 0x7E make 94 glyphs, so the total must exceed one border pixel for
        // each.
        EXPECT_GT(extra, 95) << "every glyph gets a border";
    }
}

TEST_F(CFontDXTest, OtherAsciiPageKindDrawsNothing) {
    CFontDX f;
    // An unknown kind still yields a full-size black page, and rendering it reports success like
    // the two known kinds.
    EXPECT_TRUE(InkBox(f.PaintAsciiPage(3), 0, 0, 512, 512).Empty());
    EXPECT_TRUE(f.RenderAsciiPage(3));
    EXPECT_TRUE(f.RenderAsciiPage(kAsciiPagePlain));
    EXPECT_TRUE(f.RenderAsciiPage(kAsciiPageOutlined));
}

}  // namespace
