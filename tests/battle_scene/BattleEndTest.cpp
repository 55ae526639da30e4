/*
 * Checks how a battle ends, by running UpdateBattleResults frame by frame on a battle that
 * SetupBattle has prepared. Once a side is out and its last action has run, the end counter leaves
 * 0 and the result pages start. With the pages at 8 a fade-out is requested, and at fade level 255
 * the scene changes to the field or the title and the battle's state is cleared. The tests step
 * into this sequence by writing the counters, the page and the fade level directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"

namespace {

using battletest::BattleFixture;

class BattleEndTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
    }
    void Frame() { CObjectVqDXBtl40().UpdateBattleResults(); }
    void PartyEscaped() {
        for (int m = 0; m < kPartySlotCount; ++m) member(m).escaped = 1;
    }
    void EnemiesDown() {
        for (int e = 0; e < kEnemySlotCount; ++e) enemy(e).knockedOut = 1;
    }
};

TEST_F(BattleEndTest, TheBattleEndsOnceASideIsOutAndTheLastActionHasRun) {
    struct Case {
        const char* what;
        std::function<void()> state;
        bool ends;
    };
    // Two kinds of threshold are tested from both sides. A fled party waits for escapeCounter 44,
    // while a beaten side waits for phase 11 or round-end step 11. The last row shows that they do
    // not mix: 48 is past the escape threshold but does nothing for beaten enemies.
    const Case cases[] = {
        {"nobody out", [this] { control().phase = 11; }, false},
        {"party fled, escape run at 43",
         [this] {
             PartyEscaped();
             control().escapeCounter = 43;
         },
         false},
        {"party fled, escape run at 44",
         [this] {
             PartyEscaped();
             control().escapeCounter = 44;
         },
         true},
        {"party out at phase 11",
         [this] {
             for (int m = 0; m < 5; ++m) member(m).stoned = 1;
             control().phase = 11;
         },
         true},
        {"enemies out at phase 10",
         [this] {
             EnemiesDown();
             control().phase = 10;
         },
         false},
        {"enemies out at phase 11",
         [this] {
             EnemiesDown();
             control().phase = 11;
         },
         true},
        {"enemies out in the round end's step 11",
         [this] {
             EnemiesDown();
             control().roundEndStep = 11;
         },
         true},
        {"enemies out, escape run does not count",
         [this] {
             EnemiesDown();
             control().escapeCounter = 48;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The write-back of the case before left its stone in the characters.
        for (int m = 0; m < 5; ++m) Character(m).status[kStone] = 0;
        // Cleared before SetupBattle because the fixture or the previous case has already set up a
        // battle.
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        c.state();
        Frame();
        EXPECT_EQ(control().battleEndCounter, c.ends ? 1 : 0);
        if (c.ends) {
            // Holds even where the case never set the phase, as with the escape and the round-end
            // step: the end itself puts it at 11.
            EXPECT_EQ(control().phase, 11);
            EXPECT_EQ(battlemenu::ResultPage(menu()), 1);  // the pages start
        }
    }
}

TEST_F(BattleEndTest, TheEndCounterStopsAt501WithThePhaseHeld) {
    EnemiesDown();
    control().phase = 11;
    vars().fadeLevel = 0;
    // Runs well past the stop, so the final check sees a value that is being held.
    for (int frame = 0; frame < 600; ++frame) {
        Frame();
        vars().fadeLevel = 0;  // keep the way back from starting
        EXPECT_EQ(control().phase, 11);
    }
    EXPECT_EQ(control().battleEndCounter, 501);
}

TEST_F(BattleEndTest, AtFullBlackTheBattleReturnsToTheField) {
    RuntimeState& rt = sys().runtime;
    rt.savedBgm = 7;
    rt.currentBgm = 4;
    rt.bgmFadeOut = 1;
    PartyEscaped();
    control().escapeCounter = 44;
    // These are filled with nonzero values so that the zeros expected after the return are the
    // return's own work.
    vars().battleRoundRunning = 1;
    vars().battleNotWon = 1;
    vars().levelUpFlag[2] = 1;
    vars().dropFlag[5] = 1;
    vars().newMagicCount[42] = 3;
    vars().newMagicList[42][1] = 9;
    vars().lastLevelUpPage = 2;
    vars().SceneId = kSceneBattle;
    vars().fadeLevel = 0;
    Frame();
    EXPECT_EQ(vars().fadeOutRequest, 0);  // the result pages show first
    // Stands in for paging through the results; with the pages at 8 the next frame asks for the
    // fade-out.
    battlemenu::ResultPage(menu()) = 8;
    Frame();
    EXPECT_EQ(vars().fadeOutRequest, 1);
    EXPECT_EQ(vars().fadeInRequest, 0);
    EXPECT_EQ(vars().SceneId, kSceneBattle);
    // The fade moves first so that Frame sees the new level. The bound of 60 keeps a fade that
    // never completes from hanging the test.
    for (int i = 0; i < 60 && vars().SceneId == kSceneBattle; ++i) {
        game->UpdateScreenFade();
        Frame();
    }
    EXPECT_EQ(vars().SceneId, kSceneField);
    EXPECT_EQ(vars().backFromBattle, 1);
    EXPECT_EQ(vars().battleSetUpDone, 0);
    EXPECT_EQ(vars().battleRoundRunning, 0);
    EXPECT_EQ(vars().battleNotWon, 0);
    EXPECT_EQ(vars().scriptedBattleLost, 0);
    EXPECT_EQ(vars().levelUpFlag[2], 0);
    EXPECT_EQ(vars().dropFlag[5], 0);
    EXPECT_EQ(vars().newMagicCount[42], 0);
    EXPECT_EQ(vars().newMagicList[42][1], 0);
    EXPECT_EQ(vars().lastLevelUpPage, 1);
    EXPECT_EQ(battlemenu::ResultPage(menu()), 0);
    EXPECT_EQ(control().battleEndCounter, 0);
    EXPECT_EQ(member(0).escaped, 0);
    // The saved track, 7, replaces the battle's 4 as both current and previous track, and the
    // running fade-out turns into a fade-in.
    EXPECT_EQ(rt.currentBgm, 7);
    EXPECT_EQ(rt.previousBgm, 7);
    EXPECT_EQ(rt.bgmFadeOut, 0);
    EXPECT_EQ(rt.bgmFadeIn, 1);
    // The field starts from full black with a fade-in already requested.
    EXPECT_EQ(vars().fadeLevel, 255);
    EXPECT_EQ(vars().fadeOutRequest, 0);
    EXPECT_EQ(vars().fadeInRequest, 1);
    // The characters keep what the battle left them.
    EXPECT_EQ(Character(0).hp, 100);
}

// Formation 80 takes the boss path: back to the field with the loss recorded in
// scriptedBattleLost. Formation 0 goes to the title, which also drops the map planes and the
// music.
TEST_F(BattleEndTest, AWipeOutReturnsToTheFieldFromABossBattleAndToTheTitleOtherwise) {
    for (int formation : {80, 0}) {
        SCOPED_TRACE(formation);
        vars().battleSetUpDone = 0;
        vars().battleFormation = formation;
        vars().EncounterFormation[80][0] = 1;
        CObjectVqDXBtl().SetupBattle();
        for (int m = 0; m < 5; ++m) member(m).knockedOut = 1;
        control().phase = 11;
        control().wipedOut = 1;
        control().battleEndCounter = 1;  // the rewards frame has passed
        battlemenu::ResultPage(menu()) = 8;
        vars().SceneId = kSceneBattle;
        // Starts at the opposite of what each path should leave: 0 becomes 1 for formation 80, and
        // 1 becomes 0 for formation 0.
        vars().scriptedBattleLost = formation == 80 ? 0 : 1;
        // Already full black, so a single frame makes the scene change.
        vars().fadeLevel = 255;
        Frame();
        if (formation == 80) {
            EXPECT_EQ(vars().SceneId, kSceneField);
            EXPECT_EQ(vars().scriptedBattleLost, 1);
            EXPECT_EQ(vars().battleNotWon, 1);
            EXPECT_EQ(vars().backFromBattle, 1);
        } else {
            EXPECT_EQ(vars().SceneId, kSceneTitle);
            EXPECT_EQ(vars().scriptedBattleLost, 0);
            EXPECT_EQ(sys().runtime.currentBgm, 0);
            EXPECT_EQ(vars().mapPlanes.planes, nullptr);
            EXPECT_EQ(vars().fadeLevel, 255);
            EXPECT_EQ(vars().fadeInRequest, 1);
        }
    }
}

}  // namespace
