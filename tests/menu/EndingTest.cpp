// The ending picture, its return to the title, and the change of scene at
// full black that the field and the ending share.
#include <gtest/gtest.h>

#include "app/SceneTable.h"
#include "data/BattleSceneEntity.h"
#include "menu/CMenuVqDX.h"
#include "menu/MenuTestSupport.h"
#include "menu/RunEndingFrame.h"
#include "render/TextureSlots.h"

namespace {

// Playing gives the fields that a change of scene resets values other than their reset ones, so a
// field the reset missed would show up. The plane array is handed over to mapPlanes and not
// deleted here.
class Ending : public menutest::MenuFixture {
  protected:
    // A game under way, the screen black, the scene the field.
    void Playing() {
        vars().SceneId = kSceneField;
        vars().scenarioNumber = 901;
        vars().previousScenario = 900;
        vars().gold = 777;
        vars().EventFlagTable[19] = 1;
        vars().sceneRequest = 1;
        vars().fadeLevel = 255;
        vars().fadeOutRequest = 1;
        vars().mapPlanes.planes = new uint16_t[19 * 4]();
        vars().mapPlanes.width = 2;
        vars().mapPlanes.height = 2;
        menu().commandWindow = 4;
        sys().runtime.currentBgm = 6;
        sys().runtime.bgmRestart = 1;
        game->battleScene->control.phase = 5;
    }
};

// 254 is one level short of black. The call can be repeated during a fade, since it leaves the
// game as it is until the level is 255.
TEST_F(Ending, TheSceneChangesOnlyAtFullBlack) {
    Playing();
    vars().fadeLevel = 254;
    CMenuVqDX().ChangeSceneAfterFade(1);
    EXPECT_EQ(vars().SceneId, kSceneField);
    EXPECT_EQ(vars().gold, 777);
    EXPECT_NE(vars().mapPlanes.planes, nullptr);
}

TEST_F(Ending, AtFullBlackTheWorldIsResetAndTheNextSceneFadesIn) {
    for (int next : {1, 0}) {
        SCOPED_TRACE(next);
        // The first pass wiped the state, so it is set up again for the second one.
        Playing();
        CMenuVqDX().ChangeSceneAfterFade(next);
        EXPECT_EQ(vars().SceneId, next ? kSceneEnding : kSceneTitle);
        // The level stays at 255 with a fade-in requested, so the next scene starts from black.
        EXPECT_EQ(vars().fadeLevel, 255);
        EXPECT_EQ(vars().fadeInRequest, 1);
        EXPECT_EQ(vars().fadeOutRequest, 0);
        EXPECT_EQ(vars().sceneRequest, 0);
        EXPECT_EQ(vars().mapPlanes.planes, nullptr);
        EXPECT_EQ(vars().scenarioNumber, 0);
        EXPECT_EQ(vars().previousScenario, 0);
        EXPECT_EQ(vars().gold, 0);
        EXPECT_EQ(vars().EventFlagTable[19], 0);
        EXPECT_EQ(menu().commandWindow, 0);
        EXPECT_EQ(sys().runtime.currentBgm, 0);
        EXPECT_EQ(sys().runtime.bgmRestart, 0);
        EXPECT_EQ(game->battleScene->control.phase, 0);
    }
}

TEST_F(Ending, ThePictureShowsFadesOutAndTheTitleFollowsAtFrame364) {
    Playing();
    CMenuVqDX().ChangeSceneAfterFade(1);
    ASSERT_EQ(vars().SceneId, kSceneEnding);
    int frame = 0;
    // The limit of 1000 ends the loop if the ending never leaves its scene; the check on 364 then
    // fails.
    while (vars().SceneId == kSceneEnding && frame < 1000) {
        ++frame;
        ASSERT_EQ(SceneFrameFor(vars().SceneId)(), 1);
        if (frame == 1) {
            const std::vector<menutest::Drawn> drawn = Sprites();
            ASSERT_FALSE(drawn.empty());
            // The 512 x 256 source is drawn three times as large, 1536 x 768. It must be the first
            // sprite, so that whatever else is drawn comes after it.
            const menutest::Drawn picture{
                texslot::kEndingPictureSlot, 16, 0, 1536, 768, 0, 0, 512, 256, 0xFFFFFFFF};
            EXPECT_EQ(drawn[0], picture);
        }
        if (frame >= 51 && frame <= 182) {
            EXPECT_EQ(vars().fadeLevel, 0) << frame;
        }
        if (frame >= 233 && frame < 364) {
            EXPECT_EQ(vars().fadeLevel, 255) << frame;
        }
    }
    // The ending tries to leave every 182 frames. At frame 182 the level is still 0, so that try
    // only leads to the fade-out. The screen is black by frame 233, but the next try comes at 2 *
    // 182 = 364.
    EXPECT_EQ(frame, 364);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().fadeLevel, 255);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_EQ(sys().runtime.currentBgm, 0);
    EXPECT_EQ(EndingCounter(), 0);
}

// A counter of 181 makes this frame the 182nd, the one with a try. As the level is already 255,
// the scene changes at once instead of 182 frames later.
TEST_F(Ending, AScreenAlreadyBlackOnATryLeavesInThatFrame) {
    vars().SceneId = kSceneEnding;
    EndingCounter() = 181;
    vars().fadeLevel = 255;
    RunEndingFrame();
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(EndingCounter(), 0);
}

}  // namespace
