/*
 * Checks how character records get their statistics, learned magic and remaining experience, from
 * the raw numbers of a base stats file through to the derived values. The fixture puts known item
 * powers and experience thresholds into the world's tables and points the game's data folder at a
 * temporary directory. Some tests call the derivation, learning and experience functions directly
 * on a record. Others write a small binary file first and run the whole load, then read the same
 * records back. The last test leaves the fixture's tables aside and loads the data folder of the
 * build directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/CharacterStats.h"
#include "data/ItemUseType.h"
#include "data/MapSceneEntity.h"
#include "platform/MessageBox.h"
#include "platform/WStr.h"
#include "support/GameFixture.h"
#include "support/ItemFile.h"
#include "support/TempDir.h"

namespace {

// Records lie 256 bytes apart and are found by character id, so character 40 starts at byte 10240.
// The 16 values a test gives fill the first 64 bytes at most, and the rest stays zero.
constexpr int kRecordBytes = 256;

// Gives each test a freshly reset world, small known tables and its own data folder. The expected
// numbers in the tests are worked out from the values set here, so changing one of them means
// recalculating those tests.
class StatsTest : public ::testing::Test, public testsupport::GameFixture {
  protected:
    void SetUp() override {
        world().ResetForNewGame();
        // The loader has to read from the same directory that WriteStats writes to. The folder
        // string ends in a backslash.
        wstr::Copy(game->system->dataFolder, kPathUnits, dir.ProgramPath() + u"\\");
        GameTables& t = world().GetTables();
        // Threshold l is the total experience for reaching level l. Level 10 with 500 experience
        // therefore still needs 10 * 11 * 11 - 500 = 710 for level 11.
        for (int l = 0; l < kExpTableSize; ++l) t.expTable.thresholds[l] = 10 * l * l;
        t.items[7].power = 30;
        t.items[8].power = 1;
        t.items[9].power = 2;
        t.items[0].power = 5;  // "no item" has a power of its own
    }
    MapSceneEntity& world() { return *game->mapScene; }

    // stat0002.dat with the given 16 values for some characters.
    void WriteStats(const std::vector<std::pair<int, std::vector<int>>>& records,
                    size_t bytes = 48 * kRecordBytes) {
        std::vector<unsigned char> file(bytes, 0);
        // The id is also the record's position, and vector indexing is unchecked, so bytes must
        // reach past the last value of the highest id. The default size has room for ids 0 to 47.
        // Weapon is value 6, so for character 40 it lands at byte 10240 + 24 = 10264.
        for (const auto& [id, values] : records)
            for (size_t i = 0; i < values.size(); ++i)
                std::memcpy(&file[id * kRecordBytes + 4 * i], &values[i], 4);
        dir.Write("sys/stat0002.dat", file);
    }

    TempDir dir;
};

// One set of inputs, followed by the statistics expected from them. The growth values g0 to g3
// feed attack, battle speed, HP with EN and defence, and MP with magic power.
struct DeriveCase {
    int level, g0, g1, g2, g3;
    int maxHp, maxEn, maxMp, battleSpeed, attack, defence, magicPower;
};

// In the first row level 10 and growth 3, 4, 5, 6 give the products 30, 40, 50 and 60. HP is 4 *
// 50 = 200, EN 50 / 4 = 12 and MP 60 / 4 = 15, with the fractions dropped. Attack is 30 + 30 from
// the weapon, and defence is 50 + 13 from the four armour slots, where an empty slot still adds
// item 0's power of 5.
TEST_F(StatsTest, DerivationFromLevelGrowthAndEquipment) {
    const DeriveCase cases[] = {
        // weapon 7 (power 30), armour 8, 9, 0, 0 (1 + 2 + 5 + 5)
        {10, 3, 4, 5, 6, 200, 12, 15, 40, 60, 63, 60},
        {1, 0, 0, 7, 0, 28, 1, 0, 0, 30, 20, 0},  // vitality x level 7: EN 1
        {1, 0, 0, 3, 3, 12, 0, 0, 0, 30, 16, 3},  // 3: EN 0
        {0, 9, 9, 9, 9, 0, 0, 0, 0, 30, 13, 0},
    };
    for (const DeriveCase& k : cases) {
        CharacterRecord c{};
        c.level = k.level;
        c.growth[0] = k.g0;
        c.growth[1] = k.g1;
        c.growth[2] = k.g2;
        c.growth[3] = k.g3;
        c.weapon = 7;
        c.armour[0] = 8;
        c.armour[1] = 9;
        c.hp = 5;
        DeriveStats(c, world().GetTables());
        EXPECT_EQ(c.maxHp, k.maxHp) << k.level << " " << k.g2;
        EXPECT_EQ(c.maxEn, k.maxEn) << k.level << " " << k.g2;
        EXPECT_EQ(c.maxMp, k.maxMp) << k.level << " " << k.g3;
        EXPECT_EQ(c.battleSpeed, k.battleSpeed);
        EXPECT_EQ(c.attack, k.attack);
        EXPECT_EQ(c.defence, k.defence);
        EXPECT_EQ(c.magicPower, k.magicPower);
        EXPECT_EQ(c.magicDefence, k.magicPower);
        // Deriving sets the maxima but leaves the current HP alone. It is not even cut down in the
        // last row, where maxHp is 0.
        EXPECT_EQ(c.hp, 5);
    }
}

// The cursor is the index of the next table entry to look at, so a second call goes on where the
// first one stopped and teaches nothing twice.
TEST_F(StatsTest, LearningTakesEveryReachedEntryInTableOrder) {
    CharacterRecord& c = world().characters[40];
    // The reset gives this character a learning table of its own, so it is cleared to leave just
    // the three entries below.
    std::memset(c.learnLevels, 0, sizeof c.learnLevels);
    std::memset(c.learnMagic, 0, sizeof c.learnMagic);
    const int levels[] = {1, 2, 4};
    const int magic[] = {1, 11, 2};
    for (int i = 0; i < 3; ++i) {
        c.learnLevels[i] = levels[i];
        c.learnMagic[i] = magic[i];
    }
    // Level 3 reaches the entries for levels 1 and 2 but not the one for level 4, so the cursor
    // stops at 2.
    c.level = 3;
    ApplyLearning(world(), 40);
    GameVariables& v = world().GetVariables();
    GameTables& t = world().GetTables();
    EXPECT_EQ(c.learnCursor, 2);
    EXPECT_EQ(v.newMagicCount[40], 2);
    EXPECT_EQ(v.newMagicFirst[40], 0);
    EXPECT_EQ(v.newMagicList[40][0], 1);
    EXPECT_EQ(v.newMagicList[40][1], 11);
    EXPECT_EQ(t.LearnedMagicList[40][0].magicId, 1);
    EXPECT_EQ(t.LearnedMagicList[40][1].magicId, 11);
    EXPECT_EQ(t.learnedMagicCount[40], 2);

    c.level = 4;
    ApplyLearning(world(), 40);
    // The zeroed entry after the third has level 0, which is below 4, yet the cursor stays at 3:
    // an empty entry ends the table.
    EXPECT_EQ(c.learnCursor, 3);
    // Two spells were known before this round, so its first new one stands at index 2 of the
    // learned list.
    EXPECT_EQ(v.newMagicFirst[40], 2);
    EXPECT_EQ(v.newMagicList[40][0], 2);  // this round's list starts over
    EXPECT_EQ(t.LearnedMagicList[40][2].magicId, 2);
    EXPECT_EQ(t.learnedMagicCount[40], 3);
    EXPECT_EQ(v.newMagicCount[40], 3);  // counts on until the battle clears it
}

TEST_F(StatsTest, LearningStopsAtTheTablesEndAndAtAFullList) {
    CharacterRecord& c = world().characters[41];
    // Every entry is filled and within reach, with no empty one to end the loop, so the table's
    // size has to do it.
    for (int i = 0; i < kLearnTableSize; ++i) {
        c.learnLevels[i] = 1;
        c.learnMagic[i] = 1 + i % 120;
    }
    c.level = 99;
    ApplyLearning(world(), 41);
    EXPECT_EQ(c.learnCursor, kLearnTableSize);
    EXPECT_EQ(world().GetTables().learnedMagicCount[41], kLearnTableSize);

    CharacterRecord& d = world().characters[42];
    d.level = 99;
    // With the cursor and learnedBase both at 60 beforehand, even level 99 adds nothing and the
    // count of new magic stays 0.
    d.learnCursor = 60;
    d.learnedBase = 60;
    ApplyLearning(world(), 42);
    EXPECT_EQ(d.learnCursor, 60);
    EXPECT_EQ(world().GetVariables().newMagicCount[42], 0);
}

TEST_F(StatsTest, BaseStatsGiveTheNewGameParty) {
    // level, exp, growth 0..3, weapon, armour 1..4, evasion, accuracy, resist,
    // magic accuracy, critical rate
    WriteStats({{40, {10, 500, 3, 4, 5, 6, 7, 8, 9, 0, 0, 11, 12, 13, 14, 15}},
                {41, {120, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                {3, {5, 0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    // Set before the load to show that loading clears conditions left over in the record.
    world().characters[40].status[kPoison] = 1;
    ASSERT_TRUE(game->LoadBaseStats());
    EXPECT_TRUE(boxes.empty());

    const CharacterRecord& a = world().characters[40];
    EXPECT_EQ(a.level, 10);
    EXPECT_EQ(a.maxHp, 200);
    // Unlike plain derivation, loading fills the pools: HP, EN and MP start at their maxima.
    EXPECT_EQ(a.hp, 200);
    EXPECT_EQ(a.en, 12);
    EXPECT_EQ(a.mp, 15);
    EXPECT_EQ(a.attack, 60);
    EXPECT_EQ(a.defence, 50 + 1 + 2 + 5 + 5);
    EXPECT_EQ(a.evasion, 11);
    EXPECT_EQ(a.accuracy, 12);
    EXPECT_EQ(a.resist, 13);
    EXPECT_EQ(a.magicAccuracy, 14);
    EXPECT_EQ(a.criticalRate, 15);
    EXPECT_EQ(a.status[kPoison], 0);
    EXPECT_EQ(a.expToNext, 10 * 11 * 11 - 500);
    EXPECT_EQ(world().GetVariables().characterParams[40].values[1], 500);

    // A level past the table is held at 99, with no next level to reach.
    EXPECT_EQ(world().characters[41].level, 99);
    EXPECT_EQ(world().characters[41].expToNext, 0);
    // Not in the party: statistics, but no expToNext and no learning.
    EXPECT_EQ(world().characters[3].maxHp, 40);
    EXPECT_EQ(world().characters[3].expToNext, 0);
    // The built-in table of hero 40 starts at level 1 or above: something learned.
    EXPECT_GT(world().characters[40].learnCursor, 0);
}

TEST_F(StatsTest, EquipmentIdsPastTheItemTableEquipNothing) {
    // weapon, armour 1..4: the first id past each end, far off, and the last valid one.
    WriteStats({{40, {1, 0, 0, 0, 0, 0, 304, -1, 5000, 303, 0x7FFFFFFF, 0, 0, 0, 0, 0}},
                {41, {1, 0, 0, 0, 0, 0, -2147483647 - 1, 7, 304, 0, 9, 0, 0, 0, 0, 0}},
                {3, {1, 0, 0, 0, 0, 0, 303, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    ASSERT_TRUE(game->LoadBaseStats());
    struct Expected {
        int id, weapon, armour[4];
    };
    // The item table ends at id 303, and an id outside 0 to 303 becomes 0, the empty slot. Each
    // slot is judged alone, so in character 40's row the valid 303 survives between rejected
    // neighbours.
    const Expected expected[] = {
        {40, 0, {0, 0, 303, 0}},
        {41, 0, {7, 0, 0, 9}},
        {3, 303, {0, 0, 0, 0}},
    };
    for (const Expected& e : expected) {
        const CharacterRecord& c = world().characters[e.id];
        EXPECT_EQ(c.weapon, e.weapon) << e.id;
        for (int a = 0; a < 4; ++a) EXPECT_EQ(c.armour[a], e.armour[a]) << e.id << " " << a;
    }
    EXPECT_EQ(world().characters[40].attack, 5);  // item 0's power: nothing equipped

    // What was loaded saves into a file the validator takes.
    CLoadFile files(game->system, game->mapScene);
    ASSERT_TRUE(files.WriteSaveFile(dir.ProgramPath("save0001.dat"), 0));
    EXPECT_TRUE(files.ReadSaveFile(dir.ProgramPath("save0001.dat"), 0));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StatsTest, ExtremeBaseStatsAndItemPowersStayInsideTheIntRange) {
    constexpr int kMax = 0x7FFFFFFF, kMin = -kMax - 1;
    testsupport::ItemFile()
        .Record(0, 0, 5, 0)
        .Record(20, kUseWeapon, kMax, 0)
        .Record(21, kUseWeapon + 1, kMin, 0)
        .Record(22, kUseWeapon + 1, kMax - 5, 0)
        .LoadInto(*game);
    // Attack and defence are the level values plus the powers as read.
    const GameTables& t = world().GetTables();
    // The powers are taken back from the table after loading, so the expected sums hold whatever
    // limit the item loader applies. The two asserts make sure they are still extreme: the top one
    // exceeds 255 * 99 = 25245, the largest level value.
    const int top = t.items[20].power, bottom = t.items[21].power, near = t.items[22].power;
    ASSERT_GT(top, 255 * 99);
    ASSERT_LT(bottom, 0);
    struct Case {
        int id;
        std::vector<int> values;  // level, exp, growth 0..3, weapon, armour 1..4
        int growth[4], attack, defence, maxHp, expToNext;
    };
    const Case cases[] = {
        // Growth past a byte is held at 255, below 0 at 0.
        {40,
         {99, 0, kMax, 300, kMin, -1, 0, 0, 0, 0, 0},
         {255, 255, 0, 0},
         255 * 99 + 5,
         4 * 5,
         0,
         0},
        // The strongest and weakest equipment a file can give.
        {41,
         {1, 0, 9, 0, 9, 0, 20, 22, 22, 0, 0},
         {9, 0, 9, 0},
         9 + top,
         9 + 2 * near + 2 * 5,
         36,
         40},
        {42, {1, 0, 0, 0, 0, 0, 21, 21, 21, 21, 21}, {0, 0, 0, 0}, bottom, 4 * bottom, 0, 40},
        // Experience far below the next level: expToNext stops at the largest int.
        {43, {1, kMin, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 5, 4 * 5, 0, kMax},
        {44, {1, kMax, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, 5, 4 * 5, 0, 40 - kMax},
    };
    std::vector<std::pair<int, std::vector<int>>> records;
    for (const Case& k : cases) records.push_back({k.id, k.values});
    WriteStats(records);
    ASSERT_TRUE(game->LoadBaseStats());
    for (const Case& k : cases) {
        const CharacterRecord& c = world().characters[k.id];
        for (int g = 0; g < 4; ++g) EXPECT_EQ(c.growth[g], k.growth[g]) << k.id << " " << g;
        EXPECT_EQ(c.attack, k.attack) << k.id;
        EXPECT_EQ(c.defence, k.defence) << k.id;
        EXPECT_EQ(c.maxHp, k.maxHp) << k.id;
        EXPECT_EQ(c.expToNext, k.expToNext) << k.id;
    }
}

// The next level's threshold is used, so level 98 looks up entry 99 and level 99 has nothing to
// look up. Levels below 0 give 0 too.
TEST_F(StatsTest, ExpToNextHasNoLevelPast99) {
    const ExpTable& t = world().GetTables().expTable;
    EXPECT_EQ(ExpToNext(t, 98, 0), 10 * 99 * 99);
    EXPECT_EQ(ExpToNext(t, 99, 5), 0);
    EXPECT_EQ(ExpToNext(t, -1, 0), 0);
    EXPECT_EQ(ExpToNext(t, -2, 0), 0);
}

// A saved game may hold any level and experience: what is still needed stays
// within an int.
TEST_F(StatsTest, ExpToNextOfAnyLevelAndExperienceStaysWithinAnInt) {
    const ExpTable& t = world().GetTables().expTable;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kTop = 10 * 99 * 99;  // the threshold of level 99
    // The second to fourth rows step across the limit: the exact need is one above the largest
    // int, then equal to it, then one below. The last two rows use levels where adding or
    // subtracting one could itself overflow.
    const struct {
        int level, exp, need;
    } cases[] = {
        {98, kMin, kMax},
        {98, kTop - kMax - 1, kMax},
        {98, kTop - kMax, kMax},
        {98, kTop - kMax + 1, kMax - 1},
        {98, kMax, kTop - kMax},
        {kMax, 0, 0},
        {kMin, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpToNext(t, c.level, c.exp), c.need) << c.level << ", " << c.exp;
}

TEST_F(StatsTest, ShortOrMissingBaseStatsFile) {
    // The file ends right after record 40, so character 44's record lies wholly past the end and
    // reads as zeros, replacing the level 7 set below.
    WriteStats({{40, {10, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}, 41 * kRecordBytes);
    world().characters[44].level = 7;
    ASSERT_TRUE(game->LoadBaseStats());
    EXPECT_EQ(world().characters[40].level, 10);
    EXPECT_EQ(world().characters[44].level, 0);  // past the file's end

    std::filesystem::remove(dir / "sys/stat0002.dat");
    // A failed load has to leave the records as they were, so the level is changed to a value that
    // would show any overwriting.
    world().characters[40].level = 33;
    EXPECT_FALSE(game->LoadBaseStats());
    EXPECT_EQ(world().characters[40].level, 33);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, ShownForm(dir / "sys/stat0002.dat") + u" ファイルが見つかりません");
}

// Recalculation renews the maxima from level and growth, here 4 * 5 * 10 = 200, but keeps current
// HP and expToNext. Character 2 is outside the party, so its level 1 entry stays unlearned
// although it is at level 50.
TEST_F(StatsTest, RecalcKeepsPoolsAndLearnsForThePartyOnly) {
    CharacterRecord& c = world().characters[40];
    c.level = 10;
    c.growth[2] = 5;
    c.hp = 5;
    c.expToNext = 77;
    CharacterRecord& other = world().characters[2];
    other.level = 50;
    other.learnLevels[0] = 1;
    other.learnMagic[0] = 3;
    EXPECT_TRUE(game->RecalcCharacters());
    EXPECT_EQ(c.maxHp, 200);
    EXPECT_EQ(c.hp, 5);
    EXPECT_EQ(c.expToNext, 77);
    EXPECT_GT(c.learnCursor, 0);
    EXPECT_EQ(other.learnCursor, 0);
}

}  // namespace

namespace {

// Uses its own fixture object rather than StatsTest, so neither the replaced tables nor the
// temporary folder apply. Exact values are not fixed here, only relations that must hold for any
// usable party.
TEST(StatsSampleData, TheGeneratedBaseStatsGiveALivingParty) {
    testsupport::GameFixture fixture;
    Game* game = fixture.game;
    wstr::Copy(game->system->dataFolder, kPathUnits, ProgramForm(TAVO_BUILD_DIR "/data") + u"\\");
    MapSceneEntity& world = *game->mapScene;
    world.ResetForNewGame();
    ASSERT_TRUE(game->LoadBaseStats());
    for (int j = 0; j < kPartySlotCount; ++j) {
        const CharacterRecord& c = world.characters[world.GetVariables().partyOrder[j]];
        EXPECT_TRUE(c.level >= 1 && c.level <= 99);
        EXPECT_GT(c.maxHp, 0);
        EXPECT_EQ(c.hp, c.maxHp);
        EXPECT_EQ(c.maxHp, 4 * c.growth[2] * c.level);
    }
}

}  // namespace
