/*
 * Checks what UpdateBattleResults pays out once a battle is over: experience, gold, item drops,
 * levels and newly learned magic. The fixture fills the threshold, monster and inventory tables,
 * then builds the battle with SetupBattle. A test marks battlers as fallen, escaped or absent,
 * scripts the drop rolls and calls EndFrame, which runs one frame at phase 11. The assertions then
 * read the shared character records, battle variables and game tables.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"

namespace {

using battletest::BattleFixture;

// More than the ordinary cases can earn, so a level left at this threshold is out of reach unless
// a record starts near the largest int.
constexpr int kUnreached = 1000000;

class BattleRewardsTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        ExpTable& t = world().tables.expTable;
        for (int& x : t.thresholds) x = kUnreached;
        // With these thresholds 10 experience gives level 2, 15 gives level 3 and 30 gives level
        // 4, so a win worth 16 lifts a level 1 member straight to level 3.
        t.thresholds[0] = t.thresholds[1] = 0;
        t.thresholds[2] = 10;
        t.thresholds[3] = 15;
        t.thresholds[4] = 30;
        Monster(0, 5, 7, 30, 50);
        Monster(1, 11, 13, 50, 100);
        Monster(2, 100, 1, 20, 100);
        for (int m = 0; m < kPartySlotCount; ++m) {
            Character(m).level = 1;
            Character(m).exp = 0;
        }
        vars().gold = 1000;
        GameTables& inv = world().tables;
        inv.inventoryCount = 2;
        // The second value is the item id, so the stock begins unsorted: two of item 50, then one
        // of item 10.
        inv.inventory[0] = {0, 50};
        inv.itemCounts[0] = 2;
        inv.inventory[1] = {1, 10};
        inv.itemCounts[1] = 1;
        CObjectVqDXBtl().SetupBattle();
    }
    void Monster(int id, int exp, int gold, int item, int chance) {
        MonsterStats& s = world().monsterStats[id];
        s.exp = exp;
        s.gold = gold;
        s.dropItem = item;
        s.dropChance = chance;
    }
    // Phase 11 is set just before the call so that this one frame settles the battle. The empty
    // script goes back in afterwards, so a test's rolls serve this call alone.
    void EndFrame(ScriptedRolls& rolls) {
        Script(rolls);
        control().phase = 11;
        CObjectVqDXBtl40().UpdateBattleResults();
        Script(none);
    }
    ScriptedRolls none;
};

TEST_F(BattleRewardsTest, DefeatedEnemiesGiveTheirSumsToStandingPresentMembersAndDropInSlotOrder) {
    enemy(0).knockedOut = 1;
    enemy(1).stoned = 1;
    enemy(2).escaped = 1;  // not defeated: no roll, its drop flag left alone
    vars().dropFlag[2] = 1;
    member(1).knockedOut = 1;
    member(2).escaped = 1;
    member(3).absent = 1;
    // Each triple is a range and the value rolled in it: enemy 0 rolls 49 and enemy 1 rolls 99,
    // both from 0 to 99.
    ScriptedRolls rolls({{{0, 99, 49}, {0, 99, 99}}});
    EndFrame(rolls);

    EXPECT_EQ(battlemenu::ResultPage(menu()), 1);
    EXPECT_EQ(Character(0).exp, 16);
    EXPECT_EQ(Character(4).exp, 16);
    for (int m : {1, 2, 3}) EXPECT_EQ(Character(m).exp, 0) << m;
    EXPECT_EQ(vars().absent[vars().partyOrder[3]], 1);
    EXPECT_EQ(vars().gold, 1000 + 7 + 13);
    EXPECT_EQ(vars().dropFlag[0], 1);  // 49 below 50
    EXPECT_EQ(vars().dropFlag[1], 1);  // a chance of 100 always drops
    EXPECT_EQ(vars().dropFlag[2], 1);
    // Slot 0's drop was appended, then sorted in before slot 1's drop raised
    // the count of the item already held.
    const GameTables& t = world().tables;
    ASSERT_EQ(t.inventoryCount, 3);
    const int ids[] = {10, 30, 50};
    const int counts[] = {1, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.inventory[i].itemId, ids[i]) << i;
        EXPECT_EQ(t.itemCounts[i], counts[i]) << i;
    }
}

// Experience and gold near the largest int fill up to it and no further.
TEST_F(BattleRewardsTest, ExperienceAndGoldStopAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    enemy(0).knockedOut = 1;
    enemy(1).knockedOut = 1;  // together 16 experience and 20 gold
    enemy(2).escaped = 1;
    // Each member gains 16: kMax - 17 ends one short of the limit, kMax - 16 lands on it, and kMax
    // - 15 would pass it by one and is held there.
    const struct {
        int before, after;
    } members[] = {
        {kMax - 17, kMax - 1}, {kMax - 16, kMax}, {kMax - 15, kMax}, {kMax, kMax}, {5, 21},
    };
    for (int m = 0; m < kPartySlotCount; ++m) Character(m).exp = members[m].before;
    vars().gold = kMax - 19;
    ScriptedRolls rolls({{{0, 99, 99}, {0, 99, 99}}});
    EndFrame(rolls);
    for (int m = 0; m < kPartySlotCount; ++m) EXPECT_EQ(Character(m).exp, members[m].after) << m;
    EXPECT_EQ(vars().gold, kMax);
    EXPECT_EQ(Character(0).level, 99);  // every threshold is met
    EXPECT_EQ(Character(4).level, 3);
}

TEST_F(BattleRewardsTest, AMissedDropRollClearsTheFlagAndAnEscapeStillPaysTheGold) {
    for (int e = 0; e < kEnemySlotCount; ++e) enemy(e).absent = e > 0;
    enemy(0).knockedOut = 1;
    vars().dropFlag[0] = 1;
    for (int m = 0; m < kPartySlotCount; ++m) member(m).escaped = 1;
    control().escapeCounter = 44;
    // A roll has to be below the chance to drop, so 50 against a chance of 50 is the lowest miss.
    ScriptedRolls rolls({{{0, 99, 50}}});
    EndFrame(rolls);
    EXPECT_EQ(vars().dropFlag[0], 0);
    EXPECT_EQ(vars().gold, 1007);
    for (int m = 0; m < kPartySlotCount; ++m) EXPECT_EQ(Character(m).exp, 0);
}

TEST_F(BattleRewardsTest, LevelsRiseNeverFallAndLearnWithinTheTable) {
    for (int e = 0; e < 3; ++e) enemy(e).absent = e > 0;
    enemy(0).knockedOut = 1;  // 5 experience
    // The rewards read the monster table when the battle ends, so this change made after
    // SetupBattle still counts and the win is worth 16 experience.
    Monster(0, 16, 0, 0, 0);
    CharacterRecord& riser = Character(0);
    riser.growth[0] = 1;
    riser.growth[1] = 2;
    riser.growth[2] = 3;
    riser.growth[3] = 5;
    riser.learnLevels[0] = 2;
    riser.learnMagic[0] = 61;
    riser.learnLevels[1] = 3;
    riser.learnMagic[1] = 62;
    riser.learnLevels[2] = 4;
    riser.learnMagic[2] = 63;
    CharacterRecord& top = Character(1);
    top.level = 99;
    top.learnedBase = 118;  // room for two more
    // All three spells are due at level 1, but the list ends at index 119: entries 118 and 119
    // take 71 and 72, and the cursor stops at 2 with 73 not learned.
    for (int k = 0; k < 3; ++k) {
        top.learnLevels[k] = 1;
        top.learnMagic[k] = 71 + k;
    }
    CharacterRecord& high = Character(2);
    high.level = 5;
    high.exp = 20;
    const int riserId = vars().partyOrder[0];
    vars().newMagicCount[riserId] = 3;  // a new game's first spells, learned before any battle
    ScriptedRolls rolls({{{0, 99, 0}}});
    EndFrame(rolls);

    EXPECT_EQ(riser.level, 3);
    EXPECT_EQ(vars().levelUpFlag[0], 1);
    EXPECT_EQ(riser.expToNext, 30 - 16);
    EXPECT_EQ(riser.maxHp, 4 * 3 * 3);
    EXPECT_EQ(riser.maxEn, 9 / 4);
    EXPECT_EQ(riser.maxMp, 15 / 4);
    EXPECT_EQ(riser.learnCursor, 2);
    // The count starts again with this battle's spells; adding them to the 3 set above would give
    // 5.
    EXPECT_EQ(vars().newMagicCount[riserId], 2);
    EXPECT_EQ(vars().newMagicFlag[riserId], 1);
    EXPECT_EQ(vars().newMagicList[riserId][0], 61);
    EXPECT_EQ(vars().newMagicList[riserId][1], 62);
    EXPECT_EQ(world().tables.LearnedMagicList[riserId][1].magicId, 62);

    const int topId = vars().partyOrder[1];
    EXPECT_EQ(top.level, 99);
    EXPECT_EQ(vars().levelUpFlag[1], 0);
    EXPECT_EQ(top.expToNext, 0);  // no level above the last
    EXPECT_EQ(top.learnCursor, 2);
    EXPECT_EQ(vars().newMagicCount[topId], 2);
    EXPECT_EQ(world().tables.LearnedMagicList[topId][119].magicId, 72);

    EXPECT_EQ(high.level, 5);  // 36 experience meets level 4 only
    EXPECT_EQ(vars().levelUpFlag[2], 0);
    EXPECT_EQ(Character(3).level, 3);
    EXPECT_EQ(vars().levelUpFlag[3], 1);
}

}  // namespace
