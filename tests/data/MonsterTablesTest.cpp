/*
 * Checks the monster data in three places: the parameter records and action tables built into the
 * world's variables, and the battle stats that DeriveAllMonsterStats computes from those
 * parameters. The fixture builds a world and runs the derivation once, since the stats are a
 * separate step. Large tables are checked by column sums, by values shared over the filled records
 * and by a few records worked out in full. The last test shows that resets leave derived stats
 * alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/MapSceneEntity.h"
#include "data/MonsterTables.h"

namespace {

// Params and Actions return tables inside the world's variables, so the pointers are good only as
// long as this world lives.
class MonsterTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<MapSceneEntity>();
        DeriveAllMonsterStats(*world);
    }
    const MonsterParams* Params() { return world->GetVariables().monsterParams; }
    const MonsterActions* Actions() { return world->GetVariables().monsterActions; }
    std::unique_ptr<MapSceneEntity> world;
};

// Column sums over the 85 filled records, taken from the published rows.
TEST_F(MonsterTablesTest, ParameterColumnSumsMatchTheRows) {
    long level = 0, attack = 0, speed = 0, defence = 0, magic = 0, weak = 0, exp = 0, gold = 0,
         drop = 0, chance = 0, hp = 0;
    // The loop runs over the empty records too. They are zero and add nothing, so a stray value in
    // one of them would also change a sum.
    for (int m = 0; m < kMonsterCount; ++m) {
        const MonsterParams& p = Params()[m];
        level += p.level;
        attack += p.attackGrowth;
        speed += p.speedGrowth;
        defence += p.defenceGrowth;
        magic += p.magicGrowth;
        weak += p.weakBits;
        exp += p.exp;
        gold += p.gold;
        drop += p.dropItem;
        chance += p.dropChance;
        hp += p.hp;
    }
    EXPECT_EQ(level, 314);
    EXPECT_EQ(attack, 962);
    EXPECT_EQ(speed, 2452);
    EXPECT_EQ(defence, 2725);
    EXPECT_EQ(magic, 1877);
    EXPECT_EQ(weak, 91);
    EXPECT_EQ(exp, 12756);
    EXPECT_EQ(gold, 3179);
    EXPECT_EQ(drop, 475);
    EXPECT_EQ(chance, 1329);
    EXPECT_EQ(hp, 155982);
}

TEST_F(MonsterTablesTest, SharedIntsOfEveryFilledRecord) {
    for (int m = 0; m < kFilledMonsterRecords; ++m) {
        const MonsterParams& p = Params()[m];
        SCOPED_TRACE(m);
        EXPECT_EQ(p.evasion, 2);
        EXPECT_EQ(p.accuracy, 99);
        EXPECT_EQ(p.resist, 1);
        EXPECT_EQ(p.magicAccuracy, 99);
        EXPECT_EQ(p.criticalRate, 3);
        EXPECT_EQ(p.attackBits, 1);
        EXPECT_EQ(p.resistBits, 1);
        EXPECT_EQ(p.nullifyBits, 1);
        // Ints 0 to 18 hold the named values. The rest of a filled record stays zero.
        for (int i = 19; i < kMonsterRecordInts; ++i) EXPECT_EQ(p.Ints()[i], 0);
    }
}

TEST_F(MonsterTablesTest, RecordsPast84AreZeroInAllThreeTables) {
    // Derivation runs over these records as well, and parameters of zero must give stats of zero.
    for (int m = kFilledMonsterRecords; m < kMonsterCount; ++m) {
        for (int i = 0; i < kMonsterRecordInts; ++i) {
            ASSERT_EQ(Params()[m].Ints()[i], 0) << m;
            ASSERT_EQ(world->GetMonsterStats()[m].Ints()[i], 0) << m;
        }
        for (int i = 0; i < kMonsterActionsInts; ++i) ASSERT_EQ(Actions()[m].Ints()[i], 0) << m;
    }
}

TEST_F(MonsterTablesTest, StrongestMonsterStats) {
    // Level 30 times growth: attack growth 60 gives power 1800, and 990 defence is 30 x 33. EN is
    // half of that, 495. HP, exp and gold do not grow with the level but come straight from the
    // parameters.
    const MonsterStats& s = world->GetMonsterStats()[80];
    EXPECT_EQ(s.level, 30);
    EXPECT_EQ(s.maxHp, 60000);
    EXPECT_EQ(s.hp, 60000);
    EXPECT_EQ(s.maxEn, 495);
    EXPECT_EQ(s.en, 495);
    EXPECT_EQ(s.maxMp, 600);
    EXPECT_EQ(s.power, 1800);
    EXPECT_EQ(s.defence, 990);
    EXPECT_EQ(s.magicPower, 600);
    EXPECT_EQ(s.magicDefence, 600);
    EXPECT_EQ(s.speed, 600);
    EXPECT_EQ(s.exp, 3200);
    EXPECT_EQ(s.gold, 480);
    EXPECT_EQ(s.dropItem, 1);
    EXPECT_EQ(s.dropChance, 5);
    EXPECT_EQ(s.growth[0], 60);
    EXPECT_EQ(s.levelAttack, 1800);
    EXPECT_EQ(s.levelDefence, 990);
    EXPECT_EQ(s.accuracy, 99);
    EXPECT_EQ(s.critRate, 3);
}

TEST_F(MonsterTablesTest, PlaceholderMonsterStats) {
    const MonsterStats& s = world->GetMonsterStats()[4];
    EXPECT_EQ(s.level, 1);
    // HP of 0 is copied as it stands, while the other stats still come out of level 1 and the
    // growths.
    EXPECT_EQ(s.hp, 0);
    EXPECT_EQ(s.en, 16);
    EXPECT_EQ(s.mp, 22);
    EXPECT_EQ(s.speed, 30);
}

// EN is L x p3 / 2 truncated: level 9 with defence growth 30 gives 135, level
// 13 with 15 gives 97.
TEST_F(MonsterTablesTest, EnTruncatesTowardZero) {
    EXPECT_EQ(world->GetMonsterStats()[34].en, 135);
    EXPECT_EQ(world->GetMonsterStats()[48].en, 97);
    MonsterParams p{};
    p.level = -3;
    p.defenceGrowth = 5;
    // -3 x 5 = -15, and halving gives -7. Shifting right in place of dividing would give -8.
    EXPECT_EQ(DeriveMonsterStats(p).en, -7);
}

TEST_F(MonsterTablesTest, ActionTableChances) {
    auto chances = [&](int m) {
        int sum = 0;
        // Only entries 0 to 6 are added up. Entry 7 takes what is left of 100: for monster 0 the
        // seven make 93, which leaves 7, and for monster 3 they make 53, which leaves 47.
        for (int e = 0; e < 7; ++e) sum += Actions()[m].entries[e].chance;
        return sum;
    };
    EXPECT_EQ(Actions()[0].entries[0].chance, 51);
    EXPECT_EQ(100 - chances(0), 7);  // entry 7, no action
    EXPECT_EQ(Actions()[0].entries[7].kind, kEnemyNoAction);
    EXPECT_EQ(Actions()[3].entries[0].chance, 11);
    EXPECT_EQ(100 - chances(3), 47);
    for (int m : {80, 81}) {
        EXPECT_EQ(Actions()[m].entries[6].kind, kEnemyAttack);
        EXPECT_EQ(Actions()[m].entries[7].kind, kEnemyAttack);
    }
    const EnemyActionEntry& potion = Actions()[17].entries[5];
    EXPECT_EQ(potion.kind, kEnemyItem);
    EXPECT_EQ(potion.value, 1);
    EXPECT_EQ(potion.targetSide, 1);
}

// Which of the five tables each filled record holds, by its first two entries.
TEST_F(MonsterTablesTest, EveryFilledRecordHasItsTable) {
    // The order of the tests matters, because each one only has to tell its table from those still
    // left. A record that meets none of them has table 0.
    auto tableOf = [&](int m) {
        const EnemyActionEntry* e = Actions()[m].entries;
        if (e[0].chance == 11) return 3;
        if (e[1].value == 51) return 1;
        if (e[1].kind == kEnemyAttack) return 2;
        if (e[6].kind == kEnemyAttack) return 4;
        return 0;
    };
    int counts[5] = {};
    for (int m = 0; m < kFilledMonsterRecords; ++m) ++counts[tableOf(m)];
    // The five counts add up to the 85 filled records: 66 + 5 + 6 + 6 + 2.
    EXPECT_EQ(counts[0], 66);
    EXPECT_EQ(counts[1], 5);
    EXPECT_EQ(counts[2], 6);
    EXPECT_EQ(counts[3], 6);
    EXPECT_EQ(counts[4], 2);
    // The tables go by the record number modulo 16: remainder 1, 2 or 3 picks table 1, 2 or 3.
    // Record 81 has remainder 1 too but holds table 4, which is why the first list ends at 65.
    for (int m : {1, 17, 33, 49, 65}) EXPECT_EQ(tableOf(m), 1) << m;
    for (int m : {2, 18, 34, 50, 66, 82}) EXPECT_EQ(tableOf(m), 2) << m;
    for (int m : {3, 19, 35, 51, 67, 83}) EXPECT_EQ(tableOf(m), 3) << m;
    EXPECT_EQ(tableOf(84), 0);
    EXPECT_EQ(tableOf(16), 0);
}

TEST_F(MonsterTablesTest, StatsAreNotRederivedByResets) {
    world->GetMonsterStats()[0].hp = 7;
    world->ResetForNewGame();
    world->ResetForTitle();
    // The parameters still say 15, so a reset that derived the stats again would have replaced the
    // 7.
    EXPECT_EQ(world->GetMonsterStats()[0].hp, 7);
    EXPECT_EQ(Params()[0].hp, 15);
}

}  // namespace
