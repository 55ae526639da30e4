/*
 * Plays random battles through RunBattleFrame, one call per frame, and checks how a battle opens
 * and how it is left by escape, victory or defeat. Frame turns the wanted command into held
 * buttons, and the tests otherwise act by writing stats or HP into the shared game state between
 * frames. What shows only for some frames is gathered in flags during the loop and judged after
 * it. The loops have a frame limit, so a battle that does not end fails a check instead of hanging
 * the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SceneTable.h"
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/RunBattleFrame.h"
#include "menu/WindowProtocol.h"
#include "render/TextureSlots.h"

namespace {

using battletest::BattleFixture;
using menutest::Drawn;

// A random encounter in area 900 handed over by the field, played through the
// frame function with the player's buttons.
class RunBattleFrameTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GameVariables& v = vars();
        v.scenarioNumber = 900;
        v.randomBattle = 1;
        v.battleFormation = 0;
        v.battleBackdrop = 3;
        v.SceneId = kSceneBattle;
        v.fadeLevel = 255;
        v.fadeInRequest = 1;
        // The three formations get the same entry, so the enemies do not depend on which formation
        // the roll picks.
        for (int f = 0; f < 3; ++f) v.EncounterFormation[f][0] = 1;
        // The saved and the playing music differ, so a current number of 6 after the battle shows
        // that the saved one was taken back.
        sys().runtime.savedBgm = 6;
        sys().runtime.currentBgm = 4;
    }
    // One frame; `want` is the command the player picks for each member.
    void Frame(int want) {
        MenuState& ms = menu();
        int buttons = 0, directions = 0;
        // The count goes up before it is used, so the first call is frame 1. Odd frames hold
        // nothing and even frames may press, so each press is followed by a release and no button
        // is held for two frames running.
        ++frame;
        // While a command is being chosen and the cursor is elsewhere, only the direction is
        // pressed. In all other cases confirm is pressed, which takes the command and also moves
        // on through targets, messages and result pages.
        if (battlemenu::Phase(ms) == kPhaseCommand && battlemenu::CommandCursor(ms) != want) {
            if (frame % 2 == 0) directions = 1;  // up: attack wraps to escape
        } else if (frame % 2 == 0) {
            buttons = kConfirmButton;
        }
        Hold(buttons, directions);
        RunBattleFrame();
    }
    int frame = 0;
};

TEST_F(RunBattleFrameTest, TheFirstFrameShowsAFullBattle) {
    Frame(kCommandAttack);
    EXPECT_EQ(vars().battleFormation, 2);  // roll 0: base 0 + 2
    EXPECT_EQ(vars().battleSetUpDone, 1);
    const std::vector<Drawn> s = Sprites();
    ASSERT_FALSE(s.empty());
    // The backdrop is drawn first, so it lies under all the rest; its slot is the first backdrop
    // slot plus the 3 from SetUp.
    EXPECT_EQ(s[0].slot, texslot::kBattleBackdropSlots + 3);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(std::u16string(vars().HudLines[1]), u"HP   100/  100");
    // The fade quad lies over every battle window.
    int lastSkin = -1, fade = -1;
    // Later sprites lie over earlier ones, so the last index of each kind counts. The width test
    // tells the fade quad from smaller pieces of the same sheet. Without a quad, fade stays -1 and
    // the final check fails, since lastSkin is at least -1.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].slot == texslot::kWindowSkinSlot) lastSkin = static_cast<int>(i);
        if (s[i].slot == texslot::kSystemSheetSlot && s[i].w >= 1280) fade = static_cast<int>(i);
    }
    EXPECT_GT(fade, lastSkin);
}

TEST_F(RunBattleFrameTest, TwoCommandedRoundsThenEveryHeroEscapesAndTheFieldFollows) {
    int rounds = 0;
    bool running = false;
    bool enChecked = false;
    for (int i = 0; i < 4000 && rounds < 2; ++i) {
        Frame(kCommandAttack);
        // A round is counted on the frame where the flag goes from 0 to 1, because running still
        // holds the value of the frame before. The loop therefore ends as the second round starts.
        if (vars().battleRoundRunning == 1 && !running) ++rounds;
        // True only on the first frame after round one has ended, when the flag has just dropped
        // back to 0.
        if (rounds == 1 && vars().battleRoundRunning == 0 && running) {
            // EN below its maximum gained 3 at the round start.
            EXPECT_EQ(std::u16string(vars().HudLines[2]), u"EN    23/   30");
            enChecked = true;
        }
        // Must come after both checks, which compare this frame with the last one.
        running = vars().battleRoundRunning == 1;
    }
    ASSERT_EQ(rounds, 2);
    EXPECT_TRUE(enChecked);
    // The second round is still running here, so it plays out first and escape is chosen at the
    // next command phase.
    for (int i = 0; i < 6000 && vars().SceneId == kSceneBattle; ++i) Frame(kCommandEscape);
    EXPECT_EQ(vars().SceneId, kSceneField);
    EXPECT_EQ(vars().backFromBattle, 1);
    EXPECT_EQ(vars().battleSetUpDone, 0);
    EXPECT_EQ(sys().runtime.currentBgm, 6);
    // Left at full black; the frame's own fade step has begun the fade-in.
    EXPECT_EQ(vars().fadeLevel, 250);
    EXPECT_EQ(vars().fadeInRequest, 1);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(Character(m).status[kKnockedOut], 0);
}

TEST_F(RunBattleFrameTest, ThePartyAttacksUntilTheBattleEndsAndEveryFelledMonsterIsKnockedOut) {
    for (int m = 0; m < 5; ++m) {
        // High attack and accuracy let the party bring the battle to an end within the frame
        // limit.
        Character(m).attack = 40;
        Character(m).accuracy = 100;
    }
    for (int f = 0; f < 3; ++f) vars().EncounterFormation[f][1] = 2;
    // An enemy may reach 0 HP some frames before it is marked as knocked out, so both facts are
    // remembered per slot and compared only after the battle.
    bool felled[kEnemySlotCount] = {};
    bool knockedOut[kEnemySlotCount] = {};
    int i = 0;
    for (; i < 20000 && vars().SceneId == kSceneBattle; ++i) {
        Frame(kCommandAttack);
        // The frame that leaves the battle is not sampled, so whatever leaving does to the enemy
        // records cannot count as a fall.
        if (vars().SceneId != kSceneBattle) break;
        for (int e = 0; e < kEnemySlotCount; ++e) {
            // An unused slot can stand at 0 HP and would otherwise be taken for a felled enemy.
            if (enemy(e).absent != 0) continue;
            if (enemy(e).hp <= 0) felled[e] = true;
            if (enemy(e).knockedOut != 0) knockedOut[e] = true;
        }
    }
    EXPECT_NE(vars().SceneId, kSceneBattle) << "still fighting after " << i << " frames";
    int felledCount = 0;
    for (int e = 0; e < kEnemySlotCount; ++e) {
        if (!felled[e]) continue;
        ++felledCount;
        EXPECT_TRUE(knockedOut[e]) << "enemy " << e << " fell without being knocked out";
    }
    // Without a felled enemy the loop above would pass having checked nothing.
    EXPECT_GT(felledCount, 0);
}

TEST_F(RunBattleFrameTest, AWonBattleShowsItsPagesGrantsItsRewardsAndTheFieldMusicPlaysOn) {
    ExpTable& table = world().tables.expTable;
    // Level thresholds are 0, 10, 20 and so on, so a member with 43 points in all has reached the
    // threshold of level 4 (40) but not that of level 5 (50).
    for (int level = 0; level < kExpTableSize; ++level) table.thresholds[level] = 10 * level;
    MonsterStats& foe = world().monsterStats[0];
    foe.exp = 43;
    foe.gold = 9;
    foe.dropItem = 12;
    foe.dropChance = 100;
    int levelBefore[5], expBefore[5];
    for (int m = 0; m < 5; ++m) {
        levelBefore[m] = Character(m).level;
        expBefore[m] = Character(m).exp;
    }
    const int goldBefore = vars().gold;
    // With an empty inventory the dropped item must land in entry 0.
    world().tables.inventoryCount = 0;

    bool knocked = false, sawPage2 = false;
    for (int i = 0; i < 6000 && vars().SceneId == kSceneBattle; ++i) {
        Frame(kCommandAttack);
        // The round's first action finds every enemy at 0 HP: the upkeep
        // fades and knocks them out.
        if (!knocked && vars().battleRoundRunning == 1) {
            for (int e = 0; e < kEnemySlotCount; ++e)
                if (enemy(e).absent == 0) enemy(e).hp = 0;
            knocked = true;
        }
        sawPage2 |= battlemenu::ResultPage(menu()) == 2;
    }
    ASSERT_TRUE(knocked);
    EXPECT_TRUE(sawPage2);  // the drop page
    EXPECT_EQ(vars().SceneId, kSceneField);
    EXPECT_EQ(vars().backFromBattle, 1);
    EXPECT_EQ(vars().battleNotWon, 0);
    EXPECT_EQ(sys().runtime.currentBgm, 6);
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        const CharacterRecord& c = Character(m);
        EXPECT_EQ(c.exp, expBefore[m] + foe.exp);  // every standing member gets it all
        // The expected level starts from the old one, at least 1, and rises to the highest level
        // whose threshold is reached. It does not fall: a member at level 7 with 43 points stays
        // at 7.
        int level = levelBefore[m] < 1 ? 1 : levelBefore[m];
        for (int l = 1; l <= 99; ++l)
            if (table.thresholds[l] <= c.exp && l > level) level = l;
        EXPECT_EQ(c.level, level);
    }
    EXPECT_EQ(vars().gold, goldBefore + foe.gold);
    ASSERT_EQ(world().tables.inventoryCount, 1);
    EXPECT_EQ(world().tables.inventory[0].itemId, 12);
    EXPECT_EQ(world().tables.itemCounts[0], 1);
}

TEST_F(RunBattleFrameTest, AWipedOutPartyLeavesARandomBattleForTheTitle) {
    bool felled = false, sawWipeOut = false;
    for (int i = 0; i < 6000 && vars().SceneId == kSceneBattle; ++i) {
        Frame(kCommandAttack);
        // Standing in for the enemies' attacks: the round takes the party's HP.
        if (!felled && vars().battleRoundRunning == 1) {
            for (int m = 0; m < kPartySlotCount; ++m) member(m).hp = 0;
            felled = true;
        }
        // Remembered while the battle runs, because leaving it may clear the flag.
        sawWipeOut |= control().wipedOut == 1;
    }
    ASSERT_TRUE(felled);
    EXPECT_TRUE(sawWipeOut);
    EXPECT_EQ(vars().SceneId, kSceneTitle);
    EXPECT_EQ(vars().mapPlanes.planes, nullptr);
    // The way to the title does not bring back the saved music 6, as an escape or a victory does.
    EXPECT_EQ(sys().runtime.currentBgm, 0);
}

}  // namespace
