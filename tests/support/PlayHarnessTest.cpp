// The play harness itself: a scripted new game from the title, runs that
// repeat exactly, and message boxes that fail a run unless announced.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/CReSur.h"
#include "support/PlayHarness.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Key;
using testsupport::Play;

TEST(PlayHarness, ANewGameFromTheTitleReachesTheField) {
    Play play;
    ASSERT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneTitle);
    play.NewGame();
    ASSERT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneField);
    EXPECT_EQ(loadStepCount, kLoadStepTotal);
    EXPECT_GT(play.frames(), kLoadStepTotal);
    EXPECT_EQ(play.vars().scenarioNumber, kNewGameScenario);
    EXPECT_EQ(play.Actor(0).mapX, kNewGameMapX);
    EXPECT_EQ(play.Actor(0).mapY, kNewGameMapY);
    // The field runs on, and the play time counts from the new game.
    play.Wait(60);
    EXPECT_TRUE(play.Ok());
    EXPECT_EQ(play.scene(), kSceneField);
    EXPECT_GE(play.sys().runtime.playFramesLow, 60u);
    EXPECT_TRUE(play.boxes.empty());
}

}  // namespace
