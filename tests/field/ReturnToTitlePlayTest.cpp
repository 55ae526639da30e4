// Played from a new game: a random battle that comes on the frame the player
// pushes into an exit, lost, and the game continued from a save made in that
// area. The exit's warp asked for its fade-out before the battle took the
// screen; it belongs to the lost game, not to the continued one.
#include <gtest/gtest.h>

#include "app/SceneTable.h"
#include "data/BattleSceneEntity.h"
#include "data/CLoadFile.h"
#include "field/EventOneShots.h"
#include "menu/CTitleVqDX.h"
#include "menu/SaveSlotFiles.h"
#include "platform/WStr.h"
#include "support/PlayRoute.h"

namespace {

using testsupport::Cell;
using testsupport::Key;
using testsupport::Play;
using testsupport::Route;

constexpr int kPlains = 900;
constexpr int kTownGate = 40;     // the town's south exit, to the plains
constexpr Cell kGateCell{22, 2};  // where it leads on the plains
constexpr int kFirstSlot = 0;

TEST(ReturnToTitlePlay, ABattleLostAfterPushingIntoAnExitLeavesNoWarpForTheContinuedGame) {
    Play play;
    play.NewGame();
    Route route(play);
    route.Warp(kTownGate, kPlains, kGateCell);
    ASSERT_TRUE(route.Ok());
    const SaveSlotPath save = MakeSaveSlotPath(play.sys(), kFirstSlot);
    ASSERT_TRUE(CLoadFile(play.game->system, play.game->mapScene)
                    .WriteSaveFile(wstr::View(save.units, kPathUnits), kFirstSlot));

    // The next arrival runs the encounter count out: step off the gate's cell
    // and push back up into the exit, arriving and bumping in one turn.
    route.WalkTo({kGateCell.col, kGateCell.row + 1});
    play.Wait(1);  // the arrival's turn: that cell is counted
    ASSERT_TRUE(route.Ok());
    GameVariables& v = play.vars();
    ASSERT_EQ(v.encounterPending, 0);
    v.encounterArmed = 1;
    v.encounterSteps = 1;
    play.Hold(Key::Up).WaitUntil([&] { return play.scene() == kSceneBattle; }, 200);
    play.Release(Key::Up);
    ASSERT_TRUE(play.Ok());
    ASSERT_EQ(EventOneShotFlags().warp.active, 1) << "the exit's warp was not under way";
    ASSERT_EQ(EventOneShotFlags().warp.area, kPlains);

    // The party falls at once: the first round ends in a wipe-out.
    play.WaitUntil([&] { return v.battleSetUpDone == 1; }, 200);
    for (PartyBattler& m : play.game->battleScene->partyBattlers) {
        m.hp = 0;
        m.knockedOut = 1;
    }
    for (int n = 0; n < 3000 && play.Ok() && play.scene() == kSceneBattle; ++n)
        play.Tap(Key::Z).Wait(1);
    ASSERT_EQ(play.scene(), kSceneTitle);
    EXPECT_EQ(EventOneShotFlags().warp.active, 0);

    // Continue from the slot saved on the plains.
    play.WaitUntil([&] { return v.loadPending == 0 && play.menu().memberWindow == kWindowActive; },
                   300);
    play.Tap(Key::Down).Wait(2);
    ASSERT_EQ(play.menu().memberCursor, kEntryContinue);
    const auto onTitle = [&] { return play.Ok() && play.scene() == kSceneTitle; };
    for (int n = 0; n < 100 && onTitle(); ++n) {
        play.Tap(Key::Z);
        for (int k = 0; k < 3 && onTitle(); ++k) play.Wait(1);
    }
    ASSERT_EQ(play.scene(), kSceneField);

    // From the first field frame on the continued game stays on the plains'
    // gate cell: it fades in, gives control and never fades out.
    int framesElsewhere = 0, fadeOutFrames = 0;
    for (int n = 0; n < 200 && play.Ok(); ++n) {
        play.Wait(1);
        if (v.scenarioNumber != kPlains || route.Here() != kGateCell) ++framesElsewhere;
        if (v.fadeOutRequest != 0) ++fadeOutFrames;
    }
    EXPECT_TRUE(play.Ok());
    EXPECT_EQ(framesElsewhere, 0);
    EXPECT_EQ(fadeOutFrames, 0);
    EXPECT_EQ(v.fadeLevel, 0);
    EXPECT_EQ(v.playerControl, 1);
    EXPECT_EQ(EventOneShotFlags().warp.active, 0);
}

}  // namespace
