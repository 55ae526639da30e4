/*
 * Checks how small attribute codes turn into bit masks and how the round controller's frame update
 * writes them into each battler's action, weakness, resistance and nullify words. The first test
 * calls the two mask functions directly. The others change item, spell or monster codes in the
 * live tables, run one frame and read the words back. The words are rebuilt on each update, so a
 * changed command or item shows after the next Frame call.
 */
#include <gtest/gtest.h>

#include "battle/AttributeCodes.h"
#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"

namespace {

using battletest::BattleFixture;

TEST(AttributeCodes, MasksOfTheCodeTable) {
    struct Case {
        int code;
        uint32_t action, defence;
    };
    // A code may stand for one bit or several: 9 gives 0x21, bits 0 and 5, and 13 gives 0xFB, the
    // low eight bits without bit 2, which is code 10's own. Codes 21 to 25 join bits of the upper
    // group and have a mask only on the defence side.
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {2, 0x1, 0x1},
        {4, 0x8, 0x8},
        {9, 0x21, 0x21},
        {10, 0x4, 0x4},
        {13, 0xFB, 0xFB},
        {14, 0x10000, 0x10000},
        {19, 0x200000, 0x200000},
        {20, 0x800000, 0x800000},
        // Defence-only codes carry nothing as an action.
        {21, 0, 0x30000},
        {24, 0, 0x70000},
        {25, 0, 0xBF0000},
        // Codes outside the table add nothing anywhere.
        {26, 0, 0},
        {-1, 0, 0},
        {1000, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionCodeMask(c.code), c.action) << c.code;
        EXPECT_EQ(DefenceCodeMask(c.code), c.defence) << c.code;
    }
}

class AttributeWordsTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
        // Marking the turn as started while no round runs keeps the frame from opening a turn, so
        // a test sees just the refreshed words.
        control().turnStarted = 1;
        vars().battleRoundRunning = 0;
    }
    void Frame() { CObjectVqDXBtl().UpdateBattleRound(); }
    ItemRecord& Item(int id) { return world().GetTables().items[id]; }
    MagicRecord& Magic(int id) { return world().GetTables().magic[id]; }
    const BattleAttributes& Member(int m) { return battle().partyAttributes[m]; }
    const BattleAttributes& Enemy(int e) { return battle().enemyAttributes[e]; }
};

TEST_F(AttributeWordsTest, MemberActionFollowsItsCommand) {
    Item(3).attackBits = 5;
    Item(0).attackBits = 2;
    Magic(40).element = 9;
    member(0).weaponId = 3;
    member(1).weaponId = 0;  // bare hands: item 0's code
    member(2).magicId[0] = 40;
    member(3).magicId[0] = 40;
    member(3).weaponId = 3;
    member(4).weaponId = 3;
    Item(6).attackBits = 23;  // a defence-only code on a weapon
    member(4).weaponId = 6;
    // Member 3 defends with both a weapon and a spell set, which shows that the command decides
    // the source and that defending uses neither.
    const int commands[5] = {kCommandAttack, kCommandAttack, kCommandMagic, kCommandDefend,
                             kCommandAttack};
    for (int m = 0; m < 5; ++m) vars().memberCommand[m] = commands[m];
    Frame();
    EXPECT_EQ(member(0).actionCode, 5);
    EXPECT_EQ(Member(0).actionBits, 0x10u);
    EXPECT_EQ(Member(1).actionBits, 0x1u);
    EXPECT_EQ(member(2).actionCode, 9);
    EXPECT_EQ(Member(2).actionBits, 0x21u);
    EXPECT_EQ(member(3).actionCode, 0);
    EXPECT_EQ(Member(3).actionBits, 0u);
    // The raw code is kept as it was found, even though its action mask is empty.
    EXPECT_EQ(member(4).actionCode, 23);
    EXPECT_EQ(Member(4).actionBits, 0u);
    // The words follow the command on the next frame.
    vars().memberCommand[2] = kCommandItem;
    Frame();
    EXPECT_EQ(Member(2).actionBits, 0u);
}

TEST_F(AttributeWordsTest, ArmourCodesCombineIntoTheDefenceWords) {
    Item(0) = {};
    Item(0).weakBits = 4;  // an empty place still counts item 0
    Item(11).weakBits = 2;
    Item(12).weakBits = 9;
    Item(12).resistBits = 25;
    Item(13).weakBits = 5;
    Item(13).nullifyBits = 14;
    // Items 11, 12 and 0 give member 0 the weak codes 2, 9 and 4, so 0x1 | 0x21 | 0x8 = 0x29.
    // Member 1 wears item 13 three times, and its 0x10 still counts once because masks are joined
    // with OR: 0x21 | 0x10 = 0x31.
    const int armour[3][4] = {{11, 12, 0, 0}, {12, 13, 13, 13}, {0, 0, 0, 0}};
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 4; ++k) member(m).armourIds[k] = armour[m][k];
    Frame();
    EXPECT_EQ(Member(0).weakBits, 0x21u | 0x8u);
    EXPECT_EQ(Member(0).resistBits, 0xBF0000u);
    // Each armour place fills three entries, weakness first and resistance second, so entries 3
    // and 4 belong to the second place, item 12.
    EXPECT_EQ(member(0).armourCodes[3], 9);
    EXPECT_EQ(member(0).armourCodes[4], 25);
    EXPECT_EQ(Member(1).weakBits, 0x31u);
    EXPECT_EQ(Member(1).nullifyBits, 0x10000u);
    EXPECT_EQ(Member(2).weakBits, 0x8u);
    EXPECT_EQ(Member(2).resistBits, 0u);
}

TEST_F(AttributeWordsTest, EnemyWordsFromSlotZeroAndItsMonsterCodes) {
    Magic(7).element = 13;
    EnemyBattler& a = enemy(0);
    a.actAttack[0] = 1;
    a.attackCode = 8;
    a.weakCode = 2;
    a.resistCode = 22;
    a.nullifyCode = 99;  // outside the table
    EnemyBattler& b = enemy(1);
    // The attack flag is cleared so that magic is the only action in slot 0, and the code then
    // comes from the spell's element and not from attackCode.
    b.actAttack[0] = 0;
    b.actMagic[0] = 1;
    b.magicId[0] = 7;
    EnemyBattler& c = enemy(2);
    c.actGuard[0] = 1;
    c.actAttack[0] = 0;
    c.actAttack[1] = 1;  // a later slot's attack is not the current action
    c.attackCode = 3;
    Frame();
    EXPECT_EQ(Enemy(0).actionBits, 0x80u);
    EXPECT_EQ(Enemy(0).weakBits, 0x1u);
    EXPECT_EQ(Enemy(0).resistBits, 0x50000u);
    EXPECT_EQ(Enemy(0).nullifyBits, 0u);
    EXPECT_EQ(enemy(1).actionCode, 13);
    EXPECT_EQ(Enemy(1).actionBits, 0xFBu);
    EXPECT_EQ(enemy(2).actionCode, 0);
    EXPECT_EQ(Enemy(2).actionBits, 0u);
}

}  // namespace
