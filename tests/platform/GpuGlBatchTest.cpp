// The OpenGL device draws runs of quads over many slots and blend states in
// few draws. Whatever it merges, the picture must equal, pixel for pixel, the
// plain device that binds each slot's own texture, sets each blend state as
// it is named and draws every quad on its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "platform/GpuGl.h"
#include "render/Dib.h"
#include "support/GlTestWindow.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kEmptySlot = 520;  // never filled

// Noise of one texture: about one texel in eight is transparent (palette
// index 0 or black), the rest of many colours, so that a texel read from the
// wrong texture, layer or place shows.
const Dib& Sheet8(uint32_t seed) {
    static std::map<uint32_t, Dib> made;  // made once for every device of the test
    auto [it, fresh] = made.try_emplace(seed, 512, 512, 8);
    Dib& dib = it->second;
    if (!fresh) return dib;
    std::mt19937 rng(seed);
    for (int i = 1; i < 256; ++i) dib.colours[i] = rng() & 0x00FFFFFF;
    dib.colours[0] = 0x00FF00FF;
    for (uint8_t& b : dib.bits) b = rng() % 8 == 0 ? 0 : static_cast<uint8_t>(1 + rng() % 255);
    return dib;
}

Dib Glyph(uint32_t seed, int bitsPerPixel) {
    std::mt19937 rng(seed);
    Dib dib(128, 128, bitsPerPixel);
    for (size_t i = 0; i < dib.bits.size(); i += bitsPerPixel / 8) {
        const uint32_t c = rng() % 8 == 0 ? 0 : (rng() | 1);
        for (int k = 0; k < bitsPerPixel / 8; ++k) dib.bits[i + k] = (c >> (8 * k)) & 0xFF;
    }
    return dib;
}

struct Tint {
    uint32_t colour;
    int mode;
};
// Every blend state the renderer chooses, with white, grey, coloured, black,
// translucent and invisible colours.
constexpr Tint kTints[] = {
    {0xFFFFFFFF, 0}, {0x80FFFFFF, 0}, {0x40808080, 0}, {0xC0FF8040, 0},
    {0xFF808080, 0}, {0xFF402010, 0}, {0x00FFFFFF, 0}, {0x80000000, 0},
    {0xFF000000, 0}, {0xFFFFFFFF, 1}, {0x80FFFFFF, 1}, {0xFF402010, 1},
    {0xC0204080, 1}, {0x80FF0000, 2}, {0xFFFFFFFF, 7}, {0xE0C0C0C0, 0},
};
constexpr int kTintCount = sizeof kTints / sizeof kTints[0];

struct Scene {
    const char* name;
    std::function<void(CDx_Gr&)> makeTextures;
    std::vector<int> slots;  // what the sprites draw from, in turn or at random
    int sprites;
    int slotRun;          // sprites per slot before the next; 0: at random
    int tintRun;          // sprites per colour before the next; 0: at random
    int maxSize;          // largest side of a sprite on the screen
    bool remake = false;  // textures made, the device made again, the textures again
};

void PrintTo(const Scene& scene, std::ostream* os) {
    *os << scene.name;
}

void QueueScene(CDx_Gr& gr, const Scene& scene) {
    std::mt19937 rng(1234);
    for (int i = 0; i < scene.sprites; ++i) {
        const int size = 4 + static_cast<int>(rng() % scene.maxSize);
        const int slotPick =
            scene.slotRun ? i / scene.slotRun : static_cast<int>(rng() % scene.slots.size());
        const int tintPick =
            scene.tintRun ? i / scene.tintRun : static_cast<int>(rng() % kTintCount);
        const Tint& tint = kTints[tintPick % kTintCount];
        const int slot = scene.slots[slotPick % scene.slots.size()];
        SpriteRecord s = rendertest::Sprite(static_cast<int>(rng() % (kWidth - 40)) - 20,
                                            static_cast<int>(rng() % (kHeight - 40)) - 20, size,
                                            size, slot, tint.colour, tint.mode);
        s.srcX = static_cast<int>(rng() % 600);  // past the edge: the texture repeats
        s.srcY = static_cast<int>(rng() % 512);
        s.srcW = static_cast<int>(rng() % 160) + 1;
        s.srcH = static_cast<int>(rng() % 160) + 1;
        s.flip = static_cast<int>(rng() % 5);
        if (rng() % 6 == 0) {
            s.angleZ = static_cast<int>(rng() % 256);
            s.pivotX = s.pivotY = size / 2.0f;
            s.scaleX = 1.5f;
        }
        gr.AddSprite(&s);
    }
}

void Sheets16(CDx_Gr& gr, int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        const Dib& dib = Sheet8(slot + 1);
        ASSERT_EQ(gr.CreateTexture16FromDib8(slot, &dib), 1) << slot;
    }
}

const Scene kScenes[] = {
    {"every blend mode over four sheets in turn",
     [](CDx_Gr& gr) { Sheets16(gr, 0, 3); },
     {0, 1, 2, 3, 1, kEmptySlot, 2},
     800,
     1,
     3,
     160},
    {"both formats and both sizes at random",
     [](CDx_Gr& gr) {
         Sheets16(gr, 0, 1);
         for (int slot : {2, 3}) {
             const Dib& dib = Sheet8(slot + 50);
             ASSERT_EQ(gr.CreateTexture32FromDib8(slot, &dib), 1);
         }
         const Dib g16a = Glyph(7, 16), g16b = Glyph(8, 16), g32 = Glyph(9, 32);
         ASSERT_EQ(gr.CreateTexture16FromDib16(528, &g16a, 128, 128), 1);
         ASSERT_EQ(gr.CreateTexture16FromDib16(529, &g16b, 128, 128), 1);
         ASSERT_EQ(gr.CreateTexture32FromDib32(530, &g32, 128, 128), 1);
     },
     {0, 528, 2, 529, 1, 530, 3, kEmptySlot},
     1200,
     0,
     0,
     120},
    {"many sheets, shared, released and made again, on a device made again",
     [](CDx_Gr& gr) {
         Sheets16(gr, 0, 5);
         ASSERT_EQ(gr.ShareTexture(200, 3), 1);
         ASSERT_EQ(gr.ShareTexture(201, 200), 1);
         Sheets16(gr, 6, 45);  // more than one array holds
         gr.ReleaseTexture(3);
         gr.ReleaseTexture(5);
         gr.ReleaseTexture(9);
         const Dib& again = Sheet8(99);
         ASSERT_EQ(gr.CreateTexture16FromDib8(9, &again), 1);    // takes a freed place
         ASSERT_EQ(gr.CreateTexture16FromDib8(200, &again), 1);  // 201 keeps the old picture
         Sheets16(gr, 46, 48);
     },
     {0, 200, 201, 3, 5, 9, 11, 20, 31, 32, 33, 40, 45, 46, 47, 48, 2, 1},
     1500,
     2,
     5,
     100,
     true},
    {"sheets made a few a frame, frames presented in between, some released",
     [](CDx_Gr& gr) {
         for (int frame = 0; frame < 8; ++frame) {
             Sheets16(gr, 7 * frame, 7 * frame + 6);
             if (frame == 3) {
                 gr.ReleaseTexture(2);
                 gr.ReleaseTexture(17);
             }
             ASSERT_EQ(gr.RenderFrame(), 0);
         }
         const Dib& again = Sheet8(77);
         ASSERT_EQ(gr.CreateTexture16FromDib8(17, &again), 1);
     },
     {0, 2, 7, 13, 17, 22, 29, 34, 41, 48, 50, 55},
     1200,
     2,
     3,
     100},
    {"a full batch, the entry past the limit included",
     [](CDx_Gr& gr) { Sheets16(gr, 0, 3); },
     {0, 1, 2, 3},
     static_cast<int>(kMaxSprites) + 3,
     1,
     0,
     24},
};

class GpuGlBatch : public testing::TestWithParam<Scene> {
  protected:
    void SetUp() override {
        window = testsupport::OpenGlTestWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        r.gr->ReleaseAll();
        r.gr.reset();
        if (window) SDL_DestroyWindow(window);
    }

    // The scene drawn on a device made fresh, as rows of RGB.
    std::vector<uint8_t> Draw(std::unique_ptr<gpu::Device> device) {
        r.gr->ReleaseAll();
        r.gr->UseDevice(std::move(device));
        EXPECT_EQ(r.gr->InitDevice(), 1);
        GetParam().makeTextures(*r.gr);
        if (GetParam().remake) {
            r.gr->ReleaseAll();
            r.gr->ResetPointers();
            EXPECT_EQ(r.gr->InitDevice(), 1);
            GetParam().makeTextures(*r.gr);
        }
        r.gr->ClearSprites();
        QueueScene(*r.gr, GetParam());
        EXPECT_EQ(r.gr->RenderFrame(), 0);
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        EXPECT_TRUE(r.gr->GetDevice()->ReadBack(rgb, w, h));
        EXPECT_EQ(w * h * 3, static_cast<int>(rgb.size()));
        return rgb;
    }

    SDL_Window* window = nullptr;
    rendertest::RecordingRenderer r{false};
};

TEST_P(GpuGlBatch, FrameEqualsOneDrawPerSprite) {
    const std::vector<uint8_t> batched = Draw(gpu::MakeGlDevice(window));
    const std::vector<uint8_t> plain = Draw(gpu::MakeGlDeviceDrawingEachQuad(window));
    ASSERT_EQ(batched.size(), plain.size());
    ASSERT_FALSE(HasFailure());
    size_t differing = 0, drawn = 0, first = batched.size();
    for (size_t i = 0; i < batched.size(); i += 3) {
        if (plain[i] | plain[i + 1] | plain[i + 2]) ++drawn;
        if (batched[i] != plain[i] || batched[i + 1] != plain[i + 1] ||
            batched[i + 2] != plain[i + 2]) {
            if (!differing++) first = i / 3;
        }
    }
    EXPECT_GT(drawn, batched.size() / 3 / 4) << "the scene should cover much of the screen";
    EXPECT_EQ(differing, 0u) << "first at " << first % kWidth << "," << first / kWidth << ": "
                             << int(batched[first * 3]) << " " << int(batched[first * 3 + 1]) << " "
                             << int(batched[first * 3 + 2]) << " against " << int(plain[first * 3])
                             << " " << int(plain[first * 3 + 1]) << " "
                             << int(plain[first * 3 + 2]);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GpuGlBatch, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
