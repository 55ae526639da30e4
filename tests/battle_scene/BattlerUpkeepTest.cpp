/*
 * Checks the upkeep that DrawBattleScene does on battlers besides drawing them: clamping values,
 * setting the pinch flag, fading enemies, and knocking out, reviving or removing battlers. Each
 * call of Frame is one drawn frame at a given phase. The phase decides what may change, so the
 * tests step from 10 to 11 to show which effects wait.
 */
#include <gtest/gtest.h>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl30.h"

namespace {

using battletest::BattleFixture;

class BattlerUpkeepTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
    }
    void Frame(int phase) {
        control().phase = phase;
        CObjectVqDXBtl30().DrawBattleScene();
    }
};

TEST_F(BattlerUpkeepTest, MemberAtZeroHpIsKnockedOutAtPhaseElevenWithItsOwnStats) {
    Character(1).attack = 25;
    Character(1).defence = 7;
    member(1).power = member(1).basePower = 99;  // raised in the battle
    member(1).defence = 50;
    member(1).poisoned = member(1).asleep = 1;
    // Below zero on purpose: at phase 10 it is clamped to 0 and the pinch flag is set, but the
    // knock-out waits for phase 11.
    member(1).hp = -5;
    Frame(10);
    EXPECT_EQ(member(1).knockedOut, 0);
    EXPECT_EQ(member(1).inPinch, 1);
    EXPECT_EQ(member(1).hp, 0);
    Frame(11);
    EXPECT_EQ(member(1).knockedOut, 1);
    EXPECT_EQ(member(1).power, 25);
    EXPECT_EQ(member(1).basePower, 25);
    EXPECT_EQ(member(1).defence, 7);
    EXPECT_EQ(member(1).poisoned + member(1).asleep, 0);
}

TEST_F(BattlerUpkeepTest, StonedMemberWithoutHpStaysStanding) {
    member(2).stoned = 1;
    member(2).hp = 0;
    Frame(11);
    EXPECT_EQ(member(2).knockedOut, 0);
}

TEST_F(BattlerUpkeepTest, ClampsAndPinch) {
    member(0).hp = 150;  // maxHp 100
    member(0).mp = -3;
    member(0).en = 99;
    // The pinch threshold is a quarter of maxHp in whole numbers: 3 / 4 is 0, so 1 hp is above it,
    // while 104 / 4 is 26 and 26 hp meets it.
    member(3).maxHp = 3;
    member(3).hp = 1;
    member(4).hp = 26;
    member(4).maxHp = 104;  // threshold 26
    Frame(0);
    EXPECT_EQ(member(0).inPinch, 0);
    EXPECT_EQ(member(0).hp, 100);
    EXPECT_EQ(member(0).mp, 0);
    EXPECT_EQ(member(0).en, 30);
    EXPECT_EQ(member(3).inPinch, 0);  // threshold 0
    EXPECT_EQ(member(4).inPinch, 1);
}

TEST_F(BattlerUpkeepTest, RevivedMemberStandsUpOnlyAtPhaseEleven) {
    member(1).knockedOut = 1;
    member(1).hp = 40;
    Frame(10);
    EXPECT_EQ(member(1).knockedOut, 1);
    Frame(11);
    EXPECT_EQ(member(1).knockedOut, 0);
}

TEST_F(BattlerUpkeepTest, EnemyFadesFromPhaseTenAndIsKnockedOutOnTheNextFrame) {
    world().monsterStats[1].power = 33;
    enemy(1).power = 80;
    enemy(1).hp = 0;
    Frame(9);
    EXPECT_EQ(enemy(1).colour, 0xFFFFFFFFu);
    int frames = 0;
    // Alpha falls by 0x11 a frame, so 255 / 17 = 15 frames empty it, eight of them at phase 10 and
    // seven at phase 11.
    for (; frames < 15; ++frames) Frame(frames < 8 ? 10 : 11);
    EXPECT_EQ(enemy(1).colour, 0x00FFFFFFu);
    EXPECT_EQ(enemy(1).knockedOut, 0);
    Frame(11);
    EXPECT_EQ(enemy(1).knockedOut, 1);
    EXPECT_EQ(enemy(1).power, 33);
    EXPECT_EQ(enemy(1).hp, 0);
}

TEST_F(BattlerUpkeepTest, TintedEnemyAtAlphaZeroIsNeverKnockedOut) {
    enemy(2).hp = 0;
    enemy(2).colour = 0x11FF0000;
    Frame(10);
    // One step takes alpha from 0x11 to 0 and keeps the red tint, so the colour differs from the
    // 0x00FFFFFF an untinted enemy ends on.
    EXPECT_EQ(enemy(2).colour, 0x00FF0000u);
    Frame(10);
    Frame(10);
    EXPECT_EQ(enemy(2).knockedOut, 0);
}

TEST_F(BattlerUpkeepTest, EscapingEnemyFadesThenEscapesAtPhaseEleven) {
    control().actorId = kFirstEnemyId;
    control().actorEnemyIndex = 0;
    enemy(0).actEscape[0] = 1;
    // The escape fade already runs at phase 0, unlike the fade of a fallen enemy, which waits for
    // phase 10.
    for (int k = 0; k < 15; ++k) Frame(0);
    EXPECT_EQ(enemy(0).colour, 0x00FFFFFFu);
    Frame(10);
    EXPECT_EQ(enemy(0).escaped, 0);
    Frame(11);
    EXPECT_EQ(enemy(0).escaped, 1);
    EXPECT_EQ(enemy(0).colour, 0x00FFFFFFu);  // no revive to white once escaped
}

}  // namespace
