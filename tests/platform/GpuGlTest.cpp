// Draws through the real OpenGL device on an off-screen window (Mesa's
// software renderer) and checks the picture against the blend equations.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "render/Dib.h"
#include "support/GlTestWindow.h"

using rendertest::Sprite;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
    double r, g, b;  // 0..1
};

// What a 5-bit channel reads back as.
double Expand5(uint32_t eight) {
    return static_cast<double>(eight >> 3) / 31.0;
}
Rgb FromPalette(uint32_t rgb) {
    return {Expand5((rgb >> 16) & 0xFF), Expand5((rgb >> 8) & 0xFF), Expand5(rgb & 0xFF)};
}

class GpuGl : public testing::Test {
  protected:
    void SetUp() override {
        window = testsupport::OpenGlTestWindow(windowWidth, windowHeight);
        ASSERT_NE(window, nullptr);
        r.gr->UseDevice(gpu::MakeGlDevice(window));
        ASSERT_EQ(r.gr->InitDevice(), 1);
    }
    void TearDown() override {
        r.gr->ReleaseAll();
        r.gr.reset();
        if (window) SDL_DestroyWindow(window);
    }

    // Slot 0: the background colour everywhere. Slot 1: the sprite colour on
    // the left half, palette index 0 on the right half.
    void MakeTextures() {
        Dib back(512, 512, 8), sheet(512, 512, 8);
        back.colours[1] = kBackground;
        std::fill(back.bits.begin(), back.bits.end(), 1);
        sheet.colours[0] = 0x00FFFFFF;  // index 0 is transparent whatever its colour
        sheet.colours[1] = kSource;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 256; ++x) sheet.Row(y)[x] = 1;
        ASSERT_EQ(r.gr->CreateTexture16FromDib8(0, &back), 1);
        ASSERT_EQ(r.gr->CreateTexture16FromDib8(1, &sheet), 1);
    }

    void Frame() {
        ASSERT_EQ(r.gr->RenderFrame(), 0);
        ASSERT_TRUE(r.gr->GetDevice()->ReadBack(pixels, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    void ExpectPixel(int x, int y, Rgb want) {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * w + x) * 3;
        const double got[3] = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
        const double expected[3] = {want.r, want.g, want.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], std::clamp(expected[c], 0.0, 1.0), 2.5 / 255)
                << "pixel " << x << "," << y << " channel " << c;
    }

    static constexpr uint32_t kBackground = 0x00C86430;
    static constexpr uint32_t kSource = 0x0028A0F0;
    int windowWidth = kWidth, windowHeight = kHeight;
    SDL_Window* window = nullptr;
    rendertest::RecordingRenderer r{false};
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(GpuGl, EmptyFrameIsBlack) {
    Frame();
    ExpectPixel(0, 0, {0, 0, 0});
    ExpectPixel(640, 360, {0, 0, 0});
    ExpectPixel(1279, 719, {0, 0, 0});
}

TEST_F(GpuGl, EveryBlendModeFollowsItsEquation) {
    MakeTextures();
    SpriteRecord back = Sprite(0, 0, kWidth, kHeight, 0);
    back.srcW = back.srcH = 512;
    r.gr->AddSprite(&back);

    const struct {
        int mode;
        uint32_t colour;
        int state;
    } cases[] = {
        {0, 0xFFFFFFFF, 0}, {0, 0x80FFFFFF, 1}, {0, 0xC0FF8040, 1}, {0, 0xFF808080, 2},
        {1, 0xFF402010, 5}, {1, 0x80FFFFFF, 5}, {2, 0x40FFFFFF, 0},
    };
    const int kSize = 128, kTop = 200;
    int n = 0;
    for (const auto& c : cases) {
        SpriteRecord s = Sprite(20 + 160 * n++, kTop, kSize, kSize, 1, c.colour, c.mode);
        s.srcW = s.srcH = 512;
        r.gr->AddSprite(&s);
    }
    Frame();

    const Rgb D = FromPalette(kBackground), S = FromPalette(kSource);
    ExpectPixel(5, 5, D);
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << std::hex << c.colour);
        const double a = (c.colour >> 24) / 256.0;
        const double f[3] = {((c.colour >> 16) & 0xFF) / 256.0 * a,
                             ((c.colour >> 8) & 0xFF) / 256.0 * a, (c.colour & 0xFF) / 256.0 * a};
        Rgb want{};
        const double s[3] = {S.r, S.g, S.b}, d[3] = {D.r, D.g, D.b};
        double out[3];
        for (int k = 0; k < 3; ++k) {
            switch (c.state) {
                case 0:
                    out[k] = s[k];
                    break;
                case 1:
                    out[k] = s[k] * f[k] + d[k] * (1 - f[k]);
                    break;
                case 2:
                    out[k] = s[k] * f[k];
                    break;
                case 5:
                    out[k] = s[k] * (1 - f[k]) + d[k] * d[k];
                    break;
            }
        }
        want = {out[0], out[1], out[2]};
        const int x = 20 + 160 * n++;
        ExpectPixel(x + 32, kTop + 64, want);
        // Palette index 0 leaves the background untouched in every mode.
        ExpectPixel(x + 96, kTop + 64, D);
    }
}

TEST_F(GpuGl, LaterSpritesCoverEarlierOnesAndEmptySlotsDrawNothing) {
    MakeTextures();
    SpriteRecord back = Sprite(0, 0, 64, 64, 0);
    r.gr->AddSprite(&back);
    SpriteRecord over = Sprite(0, 0, 32, 64, 1);  // texels 0..31: the source colour
    r.gr->AddSprite(&over);
    SpriteRecord empty = Sprite(0, 0, 64, 64, 700);
    r.gr->AddSprite(&empty);
    Frame();
    ExpectPixel(10, 10, FromPalette(kSource));
    ExpectPixel(50, 10, FromPalette(kBackground));
    ExpectPixel(100, 10, {0, 0, 0});
}

TEST_F(GpuGl, RecreatedDeviceDrawsAgainWithEmptySlots) {
    MakeTextures();
    r.gr->ReleaseAll();
    r.gr->ResetPointers();
    ASSERT_EQ(r.gr->InitDevice(), 1);
    EXPECT_FALSE(r.gr->HasTexture(0));
    EXPECT_EQ(r.gr->GetDeviceRemovedReason(), 0);
    MakeTextures();
    SpriteRecord back = Sprite(0, 0, 64, 64, 0);
    r.gr->AddSprite(&back);
    Frame();
    ExpectPixel(10, 10, FromPalette(kBackground));
}

TEST_F(GpuGl, ASharedTextureOutlivesTheSlotsLettingGoOfIt) {
    MakeTextures();
    ASSERT_EQ(r.gr->ShareTexture(5, 1), 1);
    ASSERT_EQ(r.gr->ShareTexture(6, 5), 1);
    EXPECT_EQ(r.gr->ShareTexture(7, 700), 0);  // an empty slot has nothing to share
    EXPECT_FALSE(r.gr->HasTexture(7));
    // The maker's slot released, another replaced: the rest still draw it.
    r.gr->ReleaseTexture(1);
    Dib plain(512, 512, 8);
    plain.colours[1] = kBackground;
    std::fill(plain.bits.begin(), plain.bits.end(), 1);
    ASSERT_EQ(r.gr->CreateTexture16FromDib8(6, &plain), 1);
    SpriteRecord a = Sprite(0, 0, 32, 32, 5);
    SpriteRecord b = Sprite(100, 0, 32, 32, 6);
    SpriteRecord c = Sprite(200, 0, 32, 32, 1);
    r.gr->AddSprite(&a);
    r.gr->AddSprite(&b);
    r.gr->AddSprite(&c);
    Frame();
    ExpectPixel(10, 10, FromPalette(kSource));
    ExpectPixel(110, 10, FromPalette(kBackground));
    ExpectPixel(210, 10, {0, 0, 0});
    r.gr->ReleaseTexture(5);
    EXPECT_FALSE(r.gr->HasTexture(5));
    EXPECT_TRUE(r.gr->HasTexture(6));
}

}  // namespace

namespace {

// Shutdown destroys the window before it releases the renderer, and the frame
// in which the window closes still renders.
TEST_F(GpuGl, WindowClosedFirstIsHarmless) {
    MakeTextures();
    SpriteRecord back = Sprite(0, 0, 64, 64, 0);
    r.gr->AddSprite(&back);
    SDL_DestroyWindow(window);
    window = nullptr;
    EXPECT_EQ(r.gr->RenderFrame(), 0);
    EXPECT_EQ(r.gr->GetDeviceRemovedReason(), 0);
    EXPECT_TRUE(r.gr->ReleaseAll());
    EXPECT_FALSE(r.gr->HasTexture(0));
}

}  // namespace

namespace {

// The window is made at its size from the start: a window destroyed and made
// again within the process left LeakSanitizer's exit check crashing now and
// then on a busy machine.
class GpuGlSmallWindow : public GpuGl {
  protected:
    GpuGlSmallWindow() {
        windowWidth = 640;
        windowHeight = 360;
    }
};

// A window of another size gets a target of that size with the whole virtual
// screen stretched over it.
TEST_F(GpuGlSmallWindow, OtherWindowSizesShowTheWholeScreen) {
    MakeTextures();
    SpriteRecord back = Sprite(0, 0, kWidth, kHeight, 0);
    r.gr->AddSprite(&back);
    SpriteRecord corner = Sprite(1280 - 64, 720 - 64, 64, 64, 1);  // source colour
    r.gr->AddSprite(&corner);
    ASSERT_EQ(r.gr->RenderFrame(), 0);
    ASSERT_TRUE(r.gr->GetDevice()->ReadBack(pixels, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    ExpectPixel(0, 0, FromPalette(kBackground));
    ExpectPixel(600, 10, FromPalette(kBackground));
    ExpectPixel(639, 359, FromPalette(kSource));
    ExpectPixel(608, 328, FromPalette(kSource));
}

}  // namespace

namespace {

// Neighbouring sprites under one state may go out together; each still blends
// over the one before it.
TEST_F(GpuGl, OverlappingTranslucentSpritesBlendInTurn) {
    MakeTextures();
    SpriteRecord back = Sprite(0, 0, 64, 64, 0);
    r.gr->AddSprite(&back);
    for (int i = 0; i < 2; ++i) {
        SpriteRecord s = Sprite(0, 0, 32, 64, 1, 0x80FFFFFF);
        r.gr->AddSprite(&s);
    }
    Frame();
    const Rgb D = FromPalette(kBackground), S = FromPalette(kSource);
    const double f = 255.0 / 256 * 128.0 / 256;
    auto over = [&](double s, double d) { return s * f + d * (1 - f); };
    ExpectPixel(10, 10,
                {over(S.r, over(S.r, D.r)), over(S.g, over(S.g, D.g)), over(S.b, over(S.b, D.b))});
}

}  // namespace
