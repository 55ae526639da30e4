// What the OpenGL device puts in the window at presentation, read back from
// the window itself and compared with the off-screen frame it was drawn from.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "render/Dib.h"
#include "support/GlTestWindow.h"

using rendertest::Sprite;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class GpuGlPresent : public testing::Test {
  protected:
    void SetUp() override {
        window = testsupport::OpenGlTestWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        r.gr->UseDevice(gpu::MakeGlDevice(window));
        ASSERT_EQ(r.gr->InitDevice(), 1);
        // A window on a display keeps no pixels a read can rely on once they
        // are shown; the off-screen one holds them.
        if (std::string_view(SDL_GetCurrentVideoDriver()) != "offscreen")
            GTEST_SKIP() << "reads the window back only on the off-screen video driver";
    }
    void TearDown() override {
        r.gr->ReleaseAll();
        r.gr.reset();
        if (window) SDL_DestroyWindow(window);
    }

    // A frame whose neighbouring pixels all differ: a sheet of 256 colours in
    // a diagonal pattern stretched over the screen, half of it under a
    // translucent copy of itself.
    void DrawBusyFrame() {
        Dib sheet(512, 512, 8);
        for (int i = 0; i < 256; ++i)
            sheet.colours[i] =
                static_cast<uint32_t>((i * 37 & 0xFF) << 16 | (i * 91 & 0xFF) << 8 | (255 - i));
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) sheet.Row(y)[x] = static_cast<uint8_t>(x * 7 + y * 13);
        sheet.colours[0] = 0x00FFFFFF;  // index 0 stays transparent
        ASSERT_EQ(r.gr->CreateTexture16FromDib8(0, &sheet), 1);
        SpriteRecord back = Sprite(0, 0, kWidth, kHeight, 0);
        back.srcW = back.srcH = 512;
        r.gr->AddSprite(&back);
        SpriteRecord over = Sprite(0, 0, kWidth / 2, kHeight, 0, 0x80FFC040);
        over.srcW = 300;
        over.srcH = 200;
        r.gr->AddSprite(&over);
        ASSERT_EQ(r.gr->RenderFrame(), 0);
        ASSERT_TRUE(r.gr->GetDevice()->ReadBack(target, targetW, targetH));
        ASSERT_EQ(targetW, kWidth);
        ASSERT_EQ(targetH, kHeight);
    }

    // The bottom-left w x h of the window's default framebuffer as presented,
    // as rows of RGB from the top: the front buffer of a double-buffered
    // surface, the only buffer of a single-buffered one.
    std::vector<uint8_t> ReadWindow(int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        while (glGetError() != GL_NO_ERROR) {
        }
        glReadBuffer(GL_FRONT);
        if (glGetError() != GL_NO_ERROR) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<size_t>(y) * w + x) * 3 + c] =
                        rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + c];
        return rgb;
    }

    SDL_Window* window = nullptr;
    rendertest::RecordingRenderer r{false};
    std::vector<uint8_t> target;
    int targetW = 0, targetH = 0;
};

TEST_F(GpuGlPresent, AWindowOfTheFramesSizeShowsEveryPixelAsDrawn) {
    DrawBusyFrame();
    const std::vector<uint8_t> shown = ReadWindow(kWidth, kHeight);
    ASSERT_EQ(shown.size(), target.size());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != target[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 3 % kWidth << ","
                             << first / 3 / kWidth;
}

// A window at half the frame's size in each direction shows each of its
// pixels as the mean of the four frame pixels under it, as linear filtering
// gives at that scale; a second frame keeps the scale.
TEST_F(GpuGlPresent, AHalfSizedWindowShowsTheFrameFilteredDown) {
    SDL_SetWindowSize(window, kWidth / 2, kHeight / 2);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        r.gr->ClearSprites();
        DrawBusyFrame();
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        ASSERT_EQ(dw, kWidth / 2);
        ASSERT_EQ(dh, kHeight / 2);
        const std::vector<uint8_t> shown = ReadWindow(dw, dh);
        int worst = 0;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                for (int c = 0; c < 3; ++c) {
                    auto at = [&](int tx, int ty) {
                        return target[(static_cast<size_t>(ty) * targetW + tx) * 3 + c];
                    };
                    const double mean = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) +
                                         at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) /
                                        4.0;
                    const double got = shown[(static_cast<size_t>(y) * dw + x) * 3 + c];
                    worst = std::max(worst, static_cast<int>(std::abs(got - mean) + 0.5));
                }
        EXPECT_LE(worst, 2);
    }
}

}  // namespace
