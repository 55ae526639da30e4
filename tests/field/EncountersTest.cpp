// Random encounters: the count of arrivals drawn from the dice, what does and
// does not count, and the start sequence of random and scripted battles.
#include <gtest/gtest.h>

#include "app/SceneTable.h"
#include "field/Encounters.h"
#include "field/EventTestSupport.h"
#include "support/ScriptedRolls.h"

namespace {

// Runs the encounter code with scripted dice and with encounters switched on in area 900. The game
// reaches the dice through a pointer to the member, so rolls added by a test are the ones drawn.
class Encounters : public eventtest::EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        game->rolls = &rolls;
        vars().encountersOn = 1;
        Face(900, 0);
    }
    // One arrival on a new cell: between cells first, then the player's turn.
    void Arrive(bool areaChanged = false) {
        // CountEncounterArrival sets arrivedOnCell to 1 and counts nothing more while it stays so.
        // Clearing it turns the next call into a new arrival.
        vars().arrivedOnCell = 0;
        CountEncounterArrival(areaChanged);
    }
    // The field frame's order around the start: fade step, start, fade step.
    void FieldFrame() {
        game->UpdateScreenFade();
        StartPendingBattle();
        game->UpdateScreenFade();
    }

    ScriptedRolls rolls;
};

TEST_F(Encounters, ABattleComesOnTheCountedArrivalThatRunsTheDrawnCountOut) {
    // The count is 40 plus the draw: 0 gives 40 arrivals, 9 gives 49 and 3 gives 43.
    for (auto [draw, arrivals] : {std::pair{0, 40}, {9, 49}, {3, 43}}) {
        SCOPED_TRACE(draw);
        rolls.Add({{0, 9, draw}});
        for (int i = 1; i < arrivals; ++i) {
            Arrive();
            ASSERT_EQ(vars().encounterPending, 0) << i;
            CountEncounterArrival(false);  // standing on: counted once only
        }
        // The arrival that draws the count is counted too, so after arrivals - 1 of them exactly
        // one is left.
        EXPECT_EQ(vars().encounterSteps, 1);
        Arrive();
        EXPECT_EQ(vars().encounterPending, 1);
        EXPECT_EQ(vars().encounterStart, 1);
        EXPECT_EQ(vars().encounterArmed, 0);
        EXPECT_EQ(vars().arrivedOnCell, 1);
        // encounterArmed is 0 by now, so once these two are cleared the next pass draws a new
        // count on its first arrival.
        vars().encounterPending = 0;
        vars().encounterStart = 0;
    }
}

TEST_F(Encounters, TheCountCarriesOverAreasWithoutEncountersAndAreaChanges) {
    // Draw 5 makes a count of 45, and the arrival that draws it takes it to 44.
    rolls.Add({{0, 9, 5}});
    Arrive();
    EXPECT_EQ(vars().encounterSteps, 44);
    vars().encountersOn = 0;
    // With encounters off an arrival is not even marked: arrivedOnCell keeps the 0 that Arrive
    // wrote.
    for (int i = 0; i < 10; ++i) Arrive(i == 0);
    EXPECT_EQ(vars().encounterSteps, 44);
    EXPECT_EQ(vars().arrivedOnCell, 0);
    vars().encountersOn = 1;
    Arrive(true);  // the arrival of a warp: not counted down
    EXPECT_EQ(vars().encounterSteps, 44);
    Arrive();
    EXPECT_EQ(vars().encounterSteps, 43);
    // One roll in all: the count was carried on, not drawn again.
    EXPECT_EQ(rolls.callsMade(), 1);
}

TEST_F(Encounters, ACountRunOutJustAfterAnAreaChangeIsPendingWithoutAStart) {
    rolls.Add({{0, 9, 0}});
    Arrive();
    vars().encounterSteps = 1;
    vars().previousScenario = 906;  // the area changed a moment ago
    Arrive();
    EXPECT_EQ(vars().encounterPending, 1);
    EXPECT_EQ(vars().encounterStart, 0);
    vars().encounterPending = 0;
    // The count is armed and already at 0, so nothing is drawn. With previousScenario back at 900,
    // the areaChanged argument alone has to hold back the start.
    vars().encounterSteps = 0;
    vars().encounterArmed = 1;
    vars().previousScenario = 900;
    Arrive(true);
    EXPECT_EQ(vars().encounterPending, 1);
    EXPECT_EQ(vars().encounterStart, 0);
}

TEST_F(Encounters, ARandomBattleStartsTheFrameAfterFullBlackWithTheBattleTrack) {
    OpenPlayedTrack(4);
    sys().runtime.currentBgm = 5;
    vars().encounterStart = 1;
    vars().encounterPending = 1;
    menu().commandCursor = 3;
    int frames = 0;
    int blackAt = 0;
    // The limit of 100 ends the loop if the battle never starts.
    while (vars().SceneId != kSceneBattle && frames < 100) {
        FieldFrame();
        ++frames;
        if (vars().fadeLevel == 255 && blackAt == 0) blackAt = frames;
        if (vars().SceneId != kSceneBattle) {
            EXPECT_EQ(vars().playerControl, 0);
            EXPECT_EQ(sys().runtime.currentBgm, 5);
        }
    }
    ASSERT_EQ(vars().SceneId, kSceneBattle);
    // Black is reached at the end of frame 26, after that frame's StartPendingBattle has run, so
    // the battle starts in frame 27.
    EXPECT_EQ(frames, blackAt + 1);
    EXPECT_EQ(frames, 27);
    EXPECT_EQ(sys().runtime.savedBgm, 5);
    EXPECT_EQ(sys().runtime.currentBgm, 4);
    EXPECT_TRUE(Rewound(4));
    EXPECT_EQ(sys().runtime.bgmRestart, 0);
    EXPECT_EQ(vars().randomBattle, 1);
    EXPECT_EQ(vars().battleFormation, 0);
    EXPECT_EQ(vars().encounterStart, 0);
    EXPECT_EQ(vars().encounterPending, 0);
    EXPECT_EQ(vars().playerControl, 1);
    EXPECT_EQ(vars().fadeInRequest, 1);
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(menu().commandCursor, 0);
}

TEST_F(Encounters, ScriptedBattlesKeepTheirFormationAndPlayTheirTrack) {
    // Types 3, 2 and 1 play tracks 3, 2 and 4. A random battle sets the formation to 0; these keep
    // theirs.
    for (auto [type, track, formation] : {std::tuple{3, 3, 80}, {2, 2, 81}, {1, 4, 7}}) {
        // The pass before ended in the battle scene.
        vars().SceneId = kSceneField;
        vars().battleType = type;
        vars().randomBattle = 0;
        vars().battleFormation = formation;
        // Already black, so a single call starts the battle without a fade-out.
        vars().fadeLevel = 255;
        sys().runtime.currentBgm = 11;
        StartPendingBattle();
        EXPECT_EQ(vars().SceneId, kSceneBattle) << type;
        EXPECT_EQ(sys().runtime.currentBgm, track) << type;
        EXPECT_EQ(sys().runtime.savedBgm, 11) << type;
        EXPECT_EQ(vars().randomBattle, 0) << type;
        EXPECT_EQ(vars().battleFormation, formation) << type;
        EXPECT_EQ(vars().battleType, 0) << type;
    }
}

TEST_F(Encounters, NothingStartsWhileThePlayerIsBetweenCellsOrAFadeRuns) {
    vars().encounterStart = 1;
    vars().playerControl = 1;
    // Short of a full step the player is between cells, and even playerControl is left alone.
    world().actors[0].stepProgress = 20;
    vars().fadeLevel = 255;
    StartPendingBattle();
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().playerControl, 1);
    world().actors[0].stepProgress = 48;
    // On its cell the player loses control, but with the level neither clear nor black no fade-out
    // is requested yet.
    vars().fadeLevel = 100;  // a fade-in still running
    StartPendingBattle();
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().playerControl, 0);
    EXPECT_EQ(vars().fadeOutRequest, 0);
}

TEST_F(Encounters, WithSoundOffTheTracksStillChange) {
    sys().runtime.soundMode = kSoundOff;
    sys().runtime.currentBgm = 6;
    vars().encounterStart = 1;
    // Full black lets the one call below go straight to the battle.
    vars().fadeLevel = 255;
    StartPendingBattle();
    EXPECT_EQ(sys().runtime.savedBgm, 6);
    EXPECT_EQ(sys().runtime.currentBgm, 4);
    EXPECT_EQ(vars().SceneId, kSceneBattle);
}

}  // namespace
