// Screen and music fades, and the overlays every scene queues last.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "field/CObjectVqDX.h"
#include "platform/Audio.h"
#include "render/CDx_Gr.h"
#include "support/GameFixture.h"

namespace {

// The screen is 32 pixels wider than the view (1280 against 1248) and equally high, so the overlay
// tests can tell which of the two widths a quad was built from.
constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;
constexpr int kViewW = 1248;
constexpr int kViewH = 720;

// Remembers every volume the music fade sets.
class VolumeLog : public plat::AudioVoice {
  public:
    explicit VolumeLog(std::vector<int>* log) : log_(log) {}
    bool SubmitSourceBuffer(const plat::AudioBuffer&) override { return true; }
    void Start() override {}
    void Stop() override {}
    void FlushSourceBuffers() override {}
    uint32_t BuffersQueued() override { return 0; }
    void SetVolume(float v) override {
        volume_ = v;
        // Adding 0.5 rounds to the nearest ten-thousandth, the unit of bgmVolume, so a float just
        // under 0.7 is still logged as 7000 and the tests can compare exact integers.
        log_->push_back(static_cast<int>(v * 10000.0f + 0.5f));
    }
    float GetVolume() override { return volume_; }

  private:
    std::vector<int>* log_;
    float volume_ = 1.0f;
};

class FadeTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        vars().fadeLevel = 0;
        vars().fadeOutRequest = 0;
        vars().fadeInRequest = 0;
        // The voice receives volumes in this mode; with kSoundOff the same fade runs without
        // calling it.
        rt().soundMode = kSoundOgg;
        rt().audioFailed = 0;
        rt().bgmFadeOut = 0;
        rt().bgmFadeIn = 0;
        theGame->sound->AttachSystem(theGame->system);
        theGame->sound->bgmVoice = std::make_unique<VolumeLog>(&volumes);
    }
    // The sound object owns the voice, which points into volumes, a member of this fixture;
    // dropping it here keeps that pointer from outliving the list.
    void TearDown() override { theGame->sound->bgmVoice.reset(); }
    GameVariables& vars() { return theGame->mapScene->GetVariables(); }
    RuntimeState& rt() { return theGame->system->runtime; }
    // Steps until the request is gone (or a limit), returning the steps taken.
    int BgmFadeSteps(int& request) {
        int steps = 0;
        while (request != 0 && steps < 1000) {
            theGame->UpdateBgmFade();
            ++steps;
        }
        return steps;
    }

    std::vector<int> volumes;
};

TEST_F(FadeTest, FadeOutReachesFullIn51StepsAndKeepsItsRequest) {
    vars().fadeOutRequest = 1;
    for (int step = 1; step <= 51; ++step) {
        theGame->UpdateScreenFade();
        ASSERT_EQ(vars().fadeLevel, 5 * step);
    }
    // One more step at the limit: 51 steps of 5 make exactly 255, and the level must stay there
    // with the request still set.
    theGame->UpdateScreenFade();
    EXPECT_EQ(vars().fadeLevel, 255);
    EXPECT_EQ(vars().fadeOutRequest, 1);
}

TEST_F(FadeTest, FadeInReachesClearIn51StepsAndEndsOnThe52nd) {
    vars().fadeLevel = 255;
    vars().fadeInRequest = 1;
    for (int step = 1; step <= 51; ++step) {
        theGame->UpdateScreenFade();
        ASSERT_EQ(vars().fadeLevel, 255 - 5 * step);
        ASSERT_EQ(vars().fadeInRequest, 1);
    }
    // The level is already 0 after step 51, but the request is cleared only by the following step,
    // which finds nothing left to subtract.
    theGame->UpdateScreenFade();
    EXPECT_EQ(vars().fadeLevel, 0);
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(vars().fadeOutRequest, 0);
}

TEST_F(FadeTest, BothRequestsMakeNoProgress) {
    vars().fadeLevel = 100;
    vars().fadeOutRequest = 1;
    vars().fadeInRequest = 1;
    for (int i = 0; i < 10; ++i) theGame->UpdateScreenFade();
    EXPECT_EQ(vars().fadeLevel, 100);
    EXPECT_EQ(vars().fadeInRequest, 1);
}

TEST_F(FadeTest, MusicFadeOutStepsDownInHundredthsThenSilence) {
    rt().bgmVolume = 10000;
    rt().bgmFadeOut = 1;
    EXPECT_EQ(BgmFadeSteps(rt().bgmFadeOut), 101);
    ASSERT_EQ(volumes.size(), 101u);
    // The first step sets the full volume, since the counter starts at 0; the hundredth sets 100,
    // and the 101st sets 0 and ends the request.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(volumes[i], 10000 - 100 * i) << i;
    EXPECT_EQ(volumes.back(), 0);
    // The counter is back at 0, so a later fade starts from its beginning.
    EXPECT_EQ(rt().bgmFadeCounter, 0);
}

TEST_F(FadeTest, MusicFadeInStepsUpThenFullVolume) {
    rt().bgmVolume = 5000;
    rt().bgmFadeIn = 1;
    EXPECT_EQ(BgmFadeSteps(rt().bgmFadeIn), 101);
    ASSERT_EQ(volumes.size(), 101u);
    // Each step is a hundredth of bgmVolume, not of the full scale: 5000 gives 0, 50, 100 up to
    // 4950, then 5000 on the last step.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(volumes[i], 50 * i) << i;
    EXPECT_EQ(volumes.back(), 5000);
}

TEST_F(FadeTest, MusicFadeAtVolumeZeroEndsOnItsFirstStep) {
    rt().bgmVolume = 0;
    rt().bgmFadeOut = 1;
    rt().bgmFadeIn = 1;
    theGame->UpdateBgmFade();
    EXPECT_EQ(rt().bgmFadeOut, 0);
    EXPECT_EQ(rt().bgmFadeIn, 0);
    // One call serves both requests, and each writes its own single 0.
    EXPECT_EQ(volumes, (std::vector<int>{0, 0}));
}

TEST_F(FadeTest, WithSoundOffTheMusicFadeCountsButTouchesNoVoice) {
    rt().soundMode = kSoundOff;
    rt().bgmVolume = 10000;
    rt().bgmFadeOut = 1;
    EXPECT_EQ(BgmFadeSteps(rt().bgmFadeOut), 101);
    // This fade also takes 101 steps because the finished fade-out left the shared counter at 0.
    rt().bgmFadeIn = 1;
    EXPECT_EQ(BgmFadeSteps(rt().bgmFadeIn), 101);
    EXPECT_TRUE(volumes.empty());
}

TEST_F(FadeTest, InterruptedMusicFadeResumesFromItsCounter) {
    rt().bgmVolume = 10000;
    rt().bgmFadeOut = 1;
    for (int i = 0; i < 30; ++i) theGame->UpdateBgmFade();
    rt().bgmFadeOut = 0;  // cleared by someone else
    // A step with no request must leave the counter at 30; a reset here would make the resumed
    // fade take 101 steps.
    theGame->UpdateBgmFade();
    rt().bgmFadeOut = 1;
    volumes.clear();
    // Thirty of the 101 steps are done, leaving 71, and the first resumed volume is 10000 - 100 *
    // 30 = 7000.
    EXPECT_EQ(BgmFadeSteps(rt().bgmFadeOut), 71);
    EXPECT_EQ(volumes.front(), 7000);
}

// A screen rectangle read back from the four corners of a queued sprite.
struct Rect {
    float left, top, right, bottom;
};

class OverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        r.system.metrics.screenWidth = kScreenW;
        r.system.metrics.screenHeight = kScreenH;
        r.system.metrics.viewWidth = kViewW;
        r.system.metrics.viewHeight = kViewH;
        r.gr->ClearSprites();
        // The sheets the overlays draw from.
        std::vector<uint16_t> texels(512 * 512, 0xFFFF);
        for (int slot : {6, 120})
            ASSERT_TRUE(r.gr->GetDevice()->CreateTexture(slot, gpu::Format::B5G5R5A1, 512, 512,
                                                         texels.data()));
    }
    // Each call makes a new object over the same renderer, so sprites from successive calls
    // collect in one queue in call order.
    CObjectVqDX View() { return CObjectVqDX(&r.system, &r.world, &battle, r.gr.get()); }
    // Turns clip coordinates back into pixels: x from -1 to 1 becomes 0 to 1280, and y is flipped,
    // so 1 is the top edge at 0 and -1 the bottom at 720. A sprite has four vertices; corner 1 is
    // the top left, corner 2 gives the right edge and corner 0 the bottom.
    Rect SpriteRect(int i) {
        const gpu::Vertex* v = r.gr->GetVertices() + 4 * i;
        auto sx = [](float x) { return (x * kScreenW + kScreenW) / 2; };
        auto sy = [](float y) { return (kScreenH - y * kScreenH) / 2; };
        return {sx(v[1].x), sy(v[1].y), sx(v[2].x), sy(v[0].y)};
    }
    float Alpha(int i) { return r.gr->GetVertices()[4 * i].a; }

    rendertest::RecordingRenderer r;
    BattleSceneEntity battle;
};

void ExpectRect(const Rect& got, float l, float t, float w, float h) {
    EXPECT_NEAR(got.left, l, 0.01f);
    EXPECT_NEAR(got.top, t, 0.01f);
    EXPECT_NEAR(got.right, l + w, 0.01f);
    EXPECT_NEAR(got.bottom, t + h, 0.01f);
}

TEST_F(OverlayTest, FadeQuadCoversTheScreenWithTheLevelAsAlpha) {
    r.world.GetVariables().fadeLevel = 102;
    View().DrawFade();
    View().DrawScreenMask();  // opaque white, for the alpha scale
    ASSERT_EQ(r.gr->GetSpriteCount(), 5u);
    ExpectRect(SpriteRect(0), 0, 0, kScreenW, kScreenH);
    // Sprite 0 is the fade and sprites 1 to 4 are the mask. Dividing by the mask's alpha cancels
    // the renderer's own alpha scale, leaving 102 / 255 = 0.4.
    EXPECT_NEAR(Alpha(0) / Alpha(1), 102 / 255.0f, 1e-4);
    // Vertex 1 is the quad's top-left corner, so its texture coordinates show where sampling
    // starts: 32 texels into a 512-texel sheet. The tolerance of 0.01 is about 5 texels.
    const gpu::Vertex& v = r.gr->GetVertices()[1];
    EXPECT_NEAR(v.u, 32.0f / 512, 0.01f);
    EXPECT_NEAR(v.v, 0.0f, 0.01f);
}

TEST_F(OverlayTest, ScreenMaskHidesSideStripsOutsideBattleOnly) {
    struct Case {
        int scene;
        float leftX, rightX;
    };
    for (Case c :
         {Case{4, -240, kViewW + 16}, Case{1, -240, kViewW + 16}, Case{3, -256, kViewW + 32}}) {
        r.gr->ClearSprites();
        r.world.GetVariables().SceneId = c.scene;
        View().DrawScreenMask();
        ASSERT_EQ(r.gr->GetSpriteCount(), 4u);
        // The top and bottom strips lie wholly off the screen in every case, ending at y 0 and
        // starting at y 720.
        ExpectRect(SpriteRect(0), -256, -256, kViewW + 512, 256);
        ExpectRect(SpriteRect(1), -256, kViewH, kViewW + 512, 256);
        ExpectRect(SpriteRect(2), c.leftX, -256, 256, kViewH + 512);
        ExpectRect(SpriteRect(3), c.rightX, -256, 256, kViewH + 512);
        for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(Alpha(i), Alpha(0));
        r.gr->RenderFrame();
        for (const gpu::RecordedDraw& d : r.rec.draws) EXPECT_EQ(d.slot, 120);
    }
}

TEST_F(OverlayTest, DebugCountersLieAboveTheScreen) {
    View().DrawDebugCounters();
    ASSERT_EQ(r.gr->GetSpriteCount(), 36u);
    // The sprites are 16 wide but only 10 apart, so neighbours overlap by 6. They span y -100 to
    // -68, and nothing reaches the screen's top edge at 0.
    for (int i = 0; i < 36; ++i) ExpectRect(SpriteRect(i), 10.0f * i, -100, 16, 32);
    r.gr->RenderFrame();
    for (const gpu::RecordedDraw& d : r.rec.draws) EXPECT_EQ(d.slot, 6);
}

}  // namespace
