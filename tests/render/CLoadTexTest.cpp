/*
 * Writes small PNG files with libpng, loads them through CLoadTex onto a recording device, and
 * checks the recorded texels or the message shown. A PngSpec describes each file, WritePng draws
 * the same three-index pattern into it, and the tests read the result from the renderer's recorded
 * slots. Refused files are checked the other way round: one message box with path and reason, and
 * a slot left empty. The fixture gives every test its own folder, box list and renderer.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "render/CLoadTex.h"
#include "support/MessageLog.h"
#include "support/ProgramForm.h"

using rendertest::RecordingRenderer;

namespace {

namespace fs = std::filesystem;

struct PngSpec {
    // The defaults describe an image the loader accepts, 512 by 512 with an 8-bit palette, so a
    // refusal case names just the fields that make it unacceptable.
    int width = 512, height = 512;
    int colourType = PNG_COLOR_TYPE_PALETTE;
    int bitDepth = 8;
    bool transparentIndex1 = false;  // a tRNS chunk, which the loader ignores
};

// Pixel (x, y) of the fixtures: index 1 on the left half, 0 on the right,
// index 2 in the top row's first pixel.
int IndexAt(int x, int y, int width) {
    // Tested first because this pixel also lies in the left half. As the single odd pixel in a
    // corner it shows a flipped image: upside down, it would land at (0, 511).
    if (x == 0 && y == 0) return 2;
    return x < width / 2 ? 1 : 0;
}

void WritePng(const fs::path& path, const PngSpec& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[3] = {{200, 10, 10}, {8, 16, 248}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 3);
        if (s.transparentIndex1) {
            // The reverse of what the tests expect from the loader: index 0 opaque, index 1 clear.
            // Were the chunk honoured, the left half would lose its alpha bit and the test would
            // fail.
            png_byte alpha[2] = {255, 0};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    }
    png_write_info(png, info);
    const int channels = s.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const int bytesPerSample = s.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> row(static_cast<size_t>(s.width) * channels * bytesPerSample + 1);
    // Rows are built with one byte per pixel; libpng packs them to 4 or 2 bits on writing. Index 2
    // still fits in 2 bits.
    if (s.bitDepth < 8) png_set_packing(png);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < channels * bytesPerSample; ++c)
                row[x * channels * bytesPerSample + c] =
                    static_cast<png_byte>(IndexAt(x, y, s.width) * 60);
        // A palette row needs the bare index. The general fill above left index times 60, such as
        // 120 for index 2, which is outside the three-entry palette.
        if (s.colourType == PNG_COLOR_TYPE_PALETTE)
            for (int x = 0; x < s.width; ++x)
                row[x] = static_cast<png_byte>(IndexAt(x, y, s.width));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so the file is complete before a test loads or measures
    // it.
    std::fclose(f);
}

using testsupport::Box;

class CLoadTexTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("cloadtex_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::vector<Box> boxes;
    // Declared after boxes, since members are built in declaration order and destroyed in reverse:
    // the list outlives the recorder that fills it.
    testsupport::RecordBoxes recordBoxes{boxes};
    RecordingRenderer r;
};

// Rows lie without padding, so pixel (100, 300) of a 512-wide texture starts at byte (300 * 512 +
// 100) * 2 = 307400.
uint16_t Texel16(const gpu::RecordedTexture& t, int x, int y) {
    uint16_t v;
    std::memcpy(&v, t.texels.data() + (static_cast<size_t>(y) * t.width + x) * 2, 2);
    return v;
}

TEST_F(CLoadTexTest, PaletteImageLoadsWithIndexZeroTransparent) {
    for (int depth : {8, 4, 2}) {
        SCOPED_TRACE(depth);
        const fs::path file = dir / ("good" + std::to_string(depth) + ".png");
        PngSpec spec;
        spec.bitDepth = depth;
        spec.transparentIndex1 = true;  // ignored: only index 0 is transparent
        WritePng(file, spec);
        CLoadTex loader(r.gr.get());
        // The slot is emptied for each depth, so the texels checked cannot be left from the
        // previous pass.
        r.gr->ReleaseTexture(10);
        ASSERT_TRUE(loader.LoadPngTexture(10, ProgramForm(file)));
        EXPECT_TRUE(boxes.empty());
        const gpu::RecordedTexture& t = *r.rec.slots[10];
        EXPECT_EQ(t.format, gpu::Format::B5G5R5A1);
        // Palette entry 1 is (8, 16, 248); dropping the low three bits of each gives 1, 2 and 31,
        // and 0x8000 is the alpha bit.
        EXPECT_EQ(Texel16(t, 100, 300), 0x8000 | (1 << 10) | (2 << 5) | 31);
        // Index 0 does not keep its palette colour (200, 10, 10): it becomes full red plus full
        // blue with the alpha bit clear.
        EXPECT_EQ(Texel16(t, 400, 300), (31 << 10) | 31);
        EXPECT_EQ(Texel16(t, 0, 0), 0xFFFF);  // the image's top row is the texture's
    }
}

TEST_F(CLoadTexTest, BitDepth32MakesAnRgbaTexture) {
    WritePng(dir / "good.png", {});
    CLoadTex loader(r.gr.get());
    // This sets the depth of the texture to make; the file itself still has an 8-bit palette.
    loader.bitDepth = 32;
    ASSERT_TRUE(loader.LoadPngTexture(11, ProgramForm(dir / "good.png")));
    const gpu::RecordedTexture& t = *r.rec.slots[11];
    EXPECT_EQ(t.format, gpu::Format::R8G8B8A8);
    const uint8_t* p = t.texels.data() + (300 * 512 + 100) * 4;
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(p[2], 248);
    EXPECT_EQ(p[3], 255);
}

TEST_F(CLoadTexTest, RefusedFilesReportPathAndReason) {
    auto write = [&](const char* name, PngSpec spec) {
        WritePng(dir / name, spec);
        return dir / name;
    };
    auto truncated = [&] {
        WritePng(dir / "whole.png", {});
        const auto size = fs::file_size(dir / "whole.png");
        fs::copy_file(dir / "whole.png", dir / "cut.png");
        fs::resize_file(dir / "cut.png", size / 2);
        return dir / "cut.png";
    };
    auto text = [&] {
        std::FILE* f = std::fopen((dir / "text.png").c_str(), "wb");
        std::fputs("this is not an image\n", f);
        std::fclose(f);
        return dir / "text.png";
    };
    // The initialisers run in order and write every file before the loop starts, except
    // missing.png, which is never created. The 16-bit RGB case expects the colour-count message
    // although its colour type alone would be refused too, so the depth reason takes precedence.
    const struct {
        fs::path file;
        std::u16string reason;
    } cases[] = {
        {dir / "missing.png", u"ファイルが見つかりません"},
        {truncated(), u"PNG構造体を初期化出来ません"},
        {text(), u"PNG構造体を初期化出来ません"},
        {write("small.png", {.width = 256, .height = 256}),
         u"このパレットタイプには対応していません"},
        {write("wide.png", {.width = 600}), u"このパレットタイプには対応していません"},
        {write("rgb.png", {.colourType = PNG_COLOR_TYPE_RGB}),
         u"このパレットタイプには対応していません"},
        {write("grey.png", {.colourType = PNG_COLOR_TYPE_GRAY}),
         u"このパレットタイプには対応していません"},
        {write("deep.png", {.colourType = PNG_COLOR_TYPE_RGB, .bitDepth = 16}),
         u"色数が多すぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Emptied per case, so the count of one below belongs to this file alone.
        boxes.clear();
        CLoadTex loader(r.gr.get());
        EXPECT_FALSE(loader.LoadPngTexture(12, ProgramForm(c.file)));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, ShownForm(c.file) + u" " + c.reason);
        EXPECT_EQ(boxes[0].caption, u"Message");
        EXPECT_FALSE(r.gr->HasTexture(12));
    }
}

TEST_F(CLoadTexTest, TextureThatCannotBeMadeFailsTheLoad) {
    WritePng(dir / "good.png", {});
    // The file is a valid one, so the failure comes from the device and not from decoding; the
    // load must pass it on as false.
    r.rec.failTextures = true;
    CLoadTex loader(r.gr.get());
    EXPECT_FALSE(loader.LoadPngTexture(13, ProgramForm(dir / "good.png")));
    EXPECT_FALSE(r.gr->HasTexture(13));
}

}  // namespace
