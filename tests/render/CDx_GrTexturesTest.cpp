/*
 * Converts bitmaps to textures and compares the texels kept by the recording device with values
 * worked out by hand. Palette bitmaps become 16-bit or 32-bit textures in which index 0 is
 * transparent; text bitmaps of 16 or 32 bits have their pure black made transparent instead. The
 * remaining tests cover bitmaps that are refused, failed creation and the release of a slot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RenderTestSupport.h"
#include "render/Dib.h"

using rendertest::RecordingRenderer;

namespace {

// Recorded rows are tightly packed at two bytes per texel, without the padding a bitmap row may
// have. The copy avoids reading a 16-bit value through a byte pointer.
uint16_t Texel16(const gpu::RecordedTexture& t, int x, int y) {
    uint16_t v;
    std::memcpy(&v, t.texels.data() + (static_cast<size_t>(y) * t.width + x) * 2, 2);
    return v;
}
const uint8_t* Texel32(const gpu::RecordedTexture& t, int x, int y) {
    return t.texels.data() + (static_cast<size_t>(y) * t.width + x) * 4;
}

// A palette image: index 0 at the top-left texel (even if its colour is
// white), index 1 dark red in the top row, index 2 white in the bottom row.
Dib PaletteImage() {
    // Palette colours are 0x00RRGGBB. Indices 0 and 2 are both white on purpose, so a conversion
    // that judged transparency by colour instead of index would fail. Marks in the first and last
    // rows reveal an image turned upside down.
    Dib dib(512, 512, 8);
    dib.colours[0] = 0x00FFFFFF;
    dib.colours[1] = 0x00F81008;
    dib.colours[2] = 0x00FFFFFF;
    dib.Row(0)[1] = 1;
    dib.Row(511)[0] = 2;
    return dib;
}

TEST(CDx_GrTextures, PaletteTo16Bit) {
    RecordingRenderer r;
    Dib dib = PaletteImage();
    ASSERT_EQ(r.gr->CreateTexture16FromDib8(5, &dib), 1);
    const gpu::RecordedTexture& t = *r.rec.slots[5];
    EXPECT_EQ(t.format, gpu::Format::B5G5R5A1);
    EXPECT_EQ(t.width, 512);
    // Red and blue full, with the top alpha bit clear.
    EXPECT_EQ(Texel16(t, 0, 0), (31 << 10) | 31);  // transparent magenta
    // Each colour byte loses its low three bits: 0xF8 becomes 31, 0x10 becomes 2 and 0x08 becomes
    // 1. The 0x8000 bit marks the texel opaque.
    EXPECT_EQ(Texel16(t, 1, 0), 0x8000 | (31 << 10) | (2 << 5) | 1);
    EXPECT_EQ(Texel16(t, 0, 511), 0xFFFF);  // the top row stays on top
}

TEST(CDx_GrTextures, PaletteTo32Bit) {
    RecordingRenderer r;
    Dib dib = PaletteImage();
    ASSERT_EQ(r.gr->CreateTexture32FromDib8(5, &dib), 1);
    const gpu::RecordedTexture& t = *r.rec.slots[5];
    EXPECT_EQ(t.format, gpu::Format::R8G8B8A8);
    const uint8_t magenta[4] = {255, 0, 255, 0}, red[4] = {0xF8, 0x10, 0x08, 255};
    EXPECT_EQ(std::memcmp(Texel32(t, 0, 0), magenta, 4), 0);
    EXPECT_EQ(std::memcmp(Texel32(t, 1, 0), red, 4), 0);
}

TEST(CDx_GrTextures, TextBitmapsMakeOnlyPureBlackTransparent) {
    RecordingRenderer r;
    Dib d16(25, 25, 16);  // odd width: rows are padded in the bitmap
    const uint16_t dark = 1, white = 0x7FFF;
    // Byte offset 2 is texel 1, and offset 48 in the last row is texel 24, the far corner. Reading
    // that corner back correctly requires the row padding to be skipped.
    std::memcpy(d16.Row(0) + 2, &dark, 2);
    std::memcpy(d16.Row(24) + 48, &white, 2);
    ASSERT_EQ(r.gr->CreateTexture16FromDib16(600, &d16, 25, 25), 1);
    const gpu::RecordedTexture& t = *r.rec.slots[600];
    EXPECT_EQ(t.width, 25);
    // Transparent black stays 0 in the 16-bit text texture, whereas the 32-bit one below turns it
    // into transparent magenta.
    EXPECT_EQ(Texel16(t, 0, 0), 0);
    // A single step of blue is enough to make the texel opaque.
    EXPECT_EQ(Texel16(t, 1, 0), 0x8001);
    EXPECT_EQ(Texel16(t, 24, 24), 0xFFFF);

    Dib d32(3, 2, 32);
    d32.Row(0)[4] = 1;  // blue 1 at (1, 0)
    ASSERT_EQ(r.gr->CreateTexture32FromDib32(601, &d32, 3, 2), 1);
    const gpu::RecordedTexture& t32 = *r.rec.slots[601];
    // The bitmap stores blue first and the texture stores red first, so the 1 moves to the third
    // byte.
    const uint8_t magenta[4] = {255, 0, 255, 0}, blue[4] = {0, 0, 1, 255};
    EXPECT_EQ(std::memcmp(Texel32(t32, 0, 0), magenta, 4), 0);
    EXPECT_EQ(std::memcmp(Texel32(t32, 1, 0), blue, 4), 0);
}

// Every index of a full palette, in textures made one after another at
// different sizes and depths: each texel follows its own image alone.
TEST(CDx_GrTextures, EveryPaletteIndexConvertsWhateverWasMadeBefore) {
    // The seed changes the palette and the step slants the pattern, so two images differ in both.
    // A row is 512 texels wide and holds each of the 256 indices twice.
    auto image = [](uint32_t seed, int step) {
        Dib dib(512, 512, 8);
        for (int i = 0; i < 256; ++i) dib.colours[i] = (seed * (i + 1) * 2654435761u) & 0xFFFFFF;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                dib.Row(y)[x] = static_cast<uint8_t>((x + step * y) % 256);
        return dib;
    };
    auto expect16 = [](const Dib& dib, const gpu::RecordedTexture& t) {
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const uint8_t i = dib.Row(y)[x];
                const uint32_t c = dib.colours[i];
                // Shifting by 19, 11 and 3 takes the top five bits of red, green and blue. For
                // 0xF81008 that gives 31, 2 and 1.
                const uint16_t want = i == 0 ? (31 << 10) | 31
                                             : 0x8000 | ((c >> 19 & 31) << 10) |
                                                   ((c >> 11 & 31) << 5) | (c >> 3 & 31);
                // Returns at the first wrong texel with its position, so a broken conversion does
                // not report up to 262,144 failures.
                if (Texel16(t, x, y) != want) return ::testing::AssertionFailure() << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    };
    auto expect32 = [](const Dib& dib, const gpu::RecordedTexture& t) {
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const uint8_t i = dib.Row(y)[x];
                const uint32_t c = dib.colours[i];
                const uint8_t want[4] = {
                    i == 0 ? uint8_t{255} : uint8_t(c >> 16), i == 0 ? uint8_t{0} : uint8_t(c >> 8),
                    i == 0 ? uint8_t{255} : uint8_t(c), i == 0 ? uint8_t{0} : uint8_t{255}};
                if (std::memcmp(Texel32(t, x, y), want, 4) != 0)
                    return ::testing::AssertionFailure() << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    };
    RecordingRenderer r;
    const Dib a = image(1, 3), b = image(7, 1);
    Dib text(25, 25, 16), text32(3, 2, 32);
    // Text textures are made between the palette ones, and nothing is compared until all exist.
    // Data left over from an earlier conversion, or a later one that overwrites an earlier
    // texture, therefore shows up.
    ASSERT_EQ(r.gr->CreateTexture16FromDib8(5, &a), 1);
    ASSERT_EQ(r.gr->CreateTexture16FromDib16(600, &text, 25, 25), 1);
    ASSERT_EQ(r.gr->CreateTexture16FromDib8(6, &b), 1);
    ASSERT_EQ(r.gr->CreateTexture32FromDib8(8, &a), 1);
    ASSERT_EQ(r.gr->CreateTexture32FromDib32(601, &text32, 3, 2), 1);
    ASSERT_EQ(r.gr->CreateTexture32FromDib8(9, &b), 1);
    EXPECT_TRUE(expect16(a, *r.rec.slots[5]));
    EXPECT_TRUE(expect16(b, *r.rec.slots[6]));
    EXPECT_TRUE(expect32(a, *r.rec.slots[8]));
    EXPECT_TRUE(expect32(b, *r.rec.slots[9]));
    EXPECT_EQ(r.rec.slots[600]->texels, std::vector<uint8_t>(25 * 25 * 2, 0));
}

TEST(CDx_GrTextures, UnusableBitmapsMakeNothing) {
    RecordingRenderer r;
    Dib small(256, 256, 8), wrongDepth(512, 512, 16), narrow(10, 10, 16);
    // One refusal per line: a null bitmap, a size other than 512x512, a 16-bit bitmap for a
    // palette call, a requested width of 20 from a bitmap 10 wide, and a 16-bit bitmap for the
    // 32-bit call.
    EXPECT_EQ(r.gr->CreateTexture16FromDib8(1, nullptr), 0);
    EXPECT_EQ(r.gr->CreateTexture16FromDib8(1, &small), 0);
    EXPECT_EQ(r.gr->CreateTexture32FromDib8(1, &wrongDepth), 0);
    EXPECT_EQ(r.gr->CreateTexture16FromDib16(1, &narrow, 20, 10), 0);
    EXPECT_EQ(r.gr->CreateTexture32FromDib32(1, &narrow, 10, 10), 0);
    EXPECT_FALSE(r.gr->HasTexture(1));
}

TEST(CDx_GrTextures, FailedCreationLeavesTheSlotEmpty) {
    RecordingRenderer r;
    Dib dib = PaletteImage();
    r.rec.failTextures = true;
    EXPECT_EQ(r.gr->CreateTexture16FromDib8(2, &dib), 0);
    EXPECT_FALSE(r.gr->HasTexture(2));
}

TEST(CDx_GrTextures, ReleaseTextureEmptiesOnlyThatSlot) {
    RecordingRenderer r;
    Dib dib = PaletteImage();
    r.gr->CreateTexture16FromDib8(2, &dib);
    r.gr->CreateTexture16FromDib8(3, &dib);
    r.gr->ReleaseTexture(2);
    // Releasing a slot twice, or one that was never filled, must have no effect on the others.
    r.gr->ReleaseTexture(2);
    r.gr->ReleaseTexture(9);
    EXPECT_FALSE(r.gr->HasTexture(2));
    EXPECT_TRUE(r.gr->HasTexture(3));
}

}  // namespace
