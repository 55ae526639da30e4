/*
 * Checks the starting values of the battle records and their layout in memory. ExpectResetState
 * reads the records as plain runs of ints, so a field that a reset forgets shows up by its index.
 * It is applied to a new object and to one that was written to and then reset, which must look the
 * same. The last test fixes the distances between the records.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/BattleSceneEntity.h"

namespace {

void ExpectResetState(BattleSceneEntity& b) {
    const int* control = b.GetControl()->Ints();
    // The one int that is not 0 is targetMarkerColour, at index 2445.
    for (int i = 0; i < kBattleControlInts; ++i)
        ASSERT_EQ(control[i], i == 2445 ? 0x7FFFFFFF : 0) << "control int " << i;
    for (int m = 0; m < kPartySlotCount; ++m)
        for (int i = 0; i < kPartyBattlerInts; ++i)
            ASSERT_EQ(static_cast<uint32_t>(b.GetPartyBattlers()[m].Ints()[i]),
                      i == 135 ? 0xFFFFFFFFu : 0u)
                << "member " << m << " int " << i;
    for (int e = 0; e < kEnemySlotCount; ++e)
        for (int i = 0; i < kEnemyBattlerInts; ++i)
            ASSERT_EQ(static_cast<uint32_t>(b.GetEnemyBattlers()[e].Ints()[i]),
                      i == 175 ? 0xFFFFFFFFu : 0u)
                << "enemy " << e << " int " << i;
    for (int m = 0; m < kPartySlotCount; ++m) {
        const BattleAttributes& a = b.GetPartyAttributes()[m];
        // Joining the four masks with OR gives 0 only if each of them is 0.
        EXPECT_EQ(a.actionBits | a.weakBits | a.resistBits | a.nullifyBits, 0u);
    }
    for (int e = 0; e < kEnemySlotCount; ++e) {
        const BattleAttributes& a = b.GetEnemyAttributes()[e];
        EXPECT_EQ(a.actionBits | a.weakBits | a.resistBits | a.nullifyBits, 0u);
    }
}

TEST(BattleSceneEntity, ConstructedAsReset) {
    auto b = std::make_unique<BattleSceneEntity>();
    ExpectResetState(*b);
    EXPECT_EQ(b->GetControl()->targetMarkerColour, 0x7FFFFFFFu);
    EXPECT_EQ(b->GetPartyBattlers()[4].tint, 0xFFFFFFFFu);
    EXPECT_EQ(b->GetEnemyBattlers()[5].colour, 0xFFFFFFFFu);
}

TEST(BattleSceneEntity, ResetClearsWhatABattleLeft) {
    auto b = std::make_unique<BattleSceneEntity>();
    BattleControl& c = *b->GetControl();
    c.phase = 7;
    c.effectTrailZ[3][95] = 4;
    c.enemyActionTable[5][7].chance = 9;
    c.enemyActionSlot = 1;
    c.targetMarkerColour = 0x40FFFFFF;
    b->GetPartyBattlers()[2].hp = 50;
    b->GetPartyBattlers()[2].tint = 0x80FF0000;
    b->GetEnemyBattlers()[3].colour = 0;
    b->GetEnemyBattlers()[3].itemId[7] = 3;
    b->GetPartyAttributes()[4].nullifyBits = 1u << 23;
    b->GetEnemyAttributes()[5].weakBits = 0xFF;
    b->Reset();
    ExpectResetState(*b);
}

TEST(BattleSceneEntity, RecordsFollowEachOtherInOrder) {
    auto b = std::make_unique<BattleSceneEntity>();
    const char* base = reinterpret_cast<const char*>(b->GetControl());
    // Distances are in bytes: 2700 control ints of 4 bytes put the party at 10800.
    EXPECT_EQ(reinterpret_cast<const char*>(b->GetPartyBattlers()) - base, 2700 * 4);
    EXPECT_EQ(reinterpret_cast<const char*>(b->GetEnemyBattlers()) - base, (2700 + 5 * 136) * 4);
    EXPECT_EQ(reinterpret_cast<const char*>(b->GetPartyAttributes()) - base,
              (2700 + 5 * 136 + 6 * 176) * 4);
    // Both pointers have the record type, so this difference counts records, not bytes.
    EXPECT_EQ(b->GetEnemyAttributes() - b->GetPartyAttributes(), kPartySlotCount);
    // A slot's action table sits at 2505 + 32 x slot.
    b->GetControl()->enemyActionTable[2][1].value = 43;
    // Slot 2, entry 1, second int: 2505 + 64 + 4 + 1 = 2574.
    EXPECT_EQ(b->GetControl()->Ints()[2505 + 32 * 2 + 4 + 1], 43);
}

}  // namespace
