/*
 * Checks the per-frame upkeep of the party: capping the pools, raising levels from experience,
 * deriving the maxima and learning magic. UpkeepParty runs on a world whose five members, 40 to
 * 44, start at level 1 with the same growth values. The order inside it matters, since the pools
 * are capped before the new maxima are computed. ApplyCaps, which limits item counts and
 * experience, is called on its own.
 */
#include "menu/PartyUpkeep.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/MapSceneEntity.h"

namespace {

constexpr int kHero = 40;

class PartyUpkeepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameVariables& v = world->vars;
        v.partyCount = 5;
        for (int p = 0; p < 5; ++p) {
            v.partyOrder[p] = kHero + p;
            v.absent[kHero + p] = 0;
            CharacterRecord& c = world->characters[kHero + p];
            c = CharacterRecord{};
            c.level = 1;
            c.growth[0] = 3;
            c.growth[1] = 2;
            c.growth[2] = 10;
            c.growth[3] = 8;
        }
        // Level L is reached at 100 x L experience, so the expected levels can be read off
        // directly: 300 gives level 3.
        for (int L = 0; L < kExpTableSize; ++L) world->tables.expTable.thresholds[L] = 100 * L;
    }
    CharacterRecord& Hero(int p = 0) { return world->characters[kHero + p]; }
    std::unique_ptr<MapSceneEntity> world = std::make_unique<MapSceneEntity>();
};

TEST_F(PartyUpkeepTest, PoolsAboveTheirMaximaAreLoweredForTheLiving) {
    CharacterRecord& c = Hero();
    c.maxHp = 100, c.hp = 150, c.maxMp = 20, c.mp = 30, c.maxEn = 25, c.en = 40;
    c.status[kKnockedOut] = 1;  // stale: he has HP
    CharacterRecord& ko = Hero(1);
    ko.maxMp = 5, ko.mp = 50, ko.hp = 0, ko.status[kKnockedOut] = 0;
    UpkeepParty(*world);
    EXPECT_EQ(c.hp, 100);
    EXPECT_EQ(c.mp, 20);
    EXPECT_EQ(c.en, 25);
    EXPECT_EQ(c.status[kKnockedOut], 0);
    // At 0 HP the first loop leaves him alone, KO flag and pools included.
    EXPECT_EQ(ko.mp, 50);
    EXPECT_EQ(ko.status[kKnockedOut], 0);
}

TEST_F(PartyUpkeepTest, TheCapsUseLastFramesMaximaAndTheNewOnesFromTheNext) {
    CharacterRecord& c = Hero();
    c.level = 1;
    c.maxHp = 40, c.hp = 200;
    c.exp = 300;  // level 3: max HP 4 x 10 x 3 = 120
    UpkeepParty(*world);
    EXPECT_EQ(c.level, 3);
    EXPECT_EQ(c.hp, 40);
    EXPECT_EQ(c.maxHp, 120);
    // The maxima are whole-number quotients of growth times level: 10 x 3 = 30 gives 7 EN, and 8 x
    // 3 = 24 gives 6 MP. Attack is 3 x 3 and speed 2 x 3.
    EXPECT_EQ(c.maxEn, 30 / 4);
    EXPECT_EQ(c.maxMp, 24 / 4);
    EXPECT_EQ(c.levelAttack, 9);
    EXPECT_EQ(c.battleSpeed, 6);
    c.hp = 200;
    UpkeepParty(*world);
    EXPECT_EQ(c.hp, 120);
}

// The threshold itself counts: 499 gives level 4 and 500 gives level 5. Losing all experience
// afterwards leaves the level at 5.
TEST_F(PartyUpkeepTest, LevelFollowsExperienceAtItsThresholdAndIsNeverLowered) {
    CharacterRecord& c = Hero();
    c.exp = 499;
    UpkeepParty(*world);
    EXPECT_EQ(c.level, 4);
    c.exp = 500;
    UpkeepParty(*world);
    EXPECT_EQ(c.level, 5);
    c.exp = 0;
    UpkeepParty(*world);
    EXPECT_EQ(c.level, 5);
}

// Being absent does not stop the level step. Experience 200 gives level 2 and max HP 4 x 10 x 2 =
// 80; the magic due at level 2 is learned, and the cursor stops at entry 1, which waits for level
// 4.
TEST_F(PartyUpkeepTest, AbsentMembersLearnAndGetTheirMaxima) {
    world->vars.absent[kHero + 2] = 1;
    CharacterRecord& c = Hero(2);
    c.exp = 200;
    c.learnLevels[0] = 2, c.learnMagic[0] = 17;
    c.learnLevels[1] = 4, c.learnMagic[1] = 18;
    world->tables.learnedMagicCount[kHero + 2] = 0;
    UpkeepParty(*world);
    EXPECT_EQ(c.level, 2);
    EXPECT_EQ(c.maxHp, 80);
    EXPECT_EQ(world->tables.learnedMagicCount[kHero + 2], 1);
    EXPECT_EQ(world->tables.LearnedMagicList[kHero + 2][0].magicId, 17);
    EXPECT_EQ(c.learnCursor, 1);
}

TEST_F(PartyUpkeepTest, CapsOnCountsAndExperience) {
    GameTables& t = world->tables;
    // Entry 303 is the last one capped and 304 the first left alone. The -4 stays, as the counts
    // have an upper limit but no lower one.
    t.itemCounts[0] = 150, t.itemCounts[303] = 99, t.itemCounts[302] = -4, t.itemCounts[304] = 150;
    t.itemCounts[310] = 150;
    Hero().exp = 1000000000;
    Hero().expToNext = -5;
    world->characters[3].exp = 999999999;
    ApplyCaps(*world);
    EXPECT_EQ(t.itemCounts[0], 99);
    EXPECT_EQ(t.itemCounts[303], 99);
    EXPECT_EQ(t.itemCounts[302], -4);
    EXPECT_EQ(t.itemCounts[304], 150);  // only entries 0..303 are capped
    EXPECT_EQ(t.itemCounts[310], 150);
    EXPECT_EQ(Hero().exp, 999999999);
    EXPECT_EQ(Hero().expToNext, 0);
    EXPECT_EQ(world->characters[3].exp, 999999999);
}

}  // namespace
