/*
 * Checks how one call of ResolveBattleAction settles the use of an item, by a party member or an
 * enemy, on one battler or on a whole side. A test writes the item record, the actor's choice and
 * the turn state by hand, runs the resolver on the first frame of the turn, and then reads
 * numbers, landed flags, stock and done flags. Random draws are scripted as range and result,
 * which fixes their order as well. The table loops call Fresh before each case, because the
 * resolver changes battle state that the next case would otherwise start from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl20.h"
#include "data/ItemUseType.h"
#include "support/ItemFile.h"

namespace {

using battletest::BattleFixture;

// A resolver call that draws nothing takes no source at all.
std::vector<ScriptedRolls::Call> Calls(const ScriptedRolls::Call& draws) {
    if (draws.empty()) return {};
    return {draws};
}
constexpr int kItem = 30;
constexpr int kOtherItem = 31;
constexpr int kEntry = 4;
constexpr int kRecoverySe = 15;

class ItemResolutionTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The voice keeps a pointer to recoveries, so it is put in place once and Fresh only has
        // to set the count back to 0.
        game->sound->seVoices[kRecoverySe] = std::make_unique<menutest::CountingVoice>(&recoveries);
        Fresh();
    }
    // Starts the battle anew for a case. The roll source goes back to the constant one first,
    // because a scripted source of the previous case has ended with its scope. The stock and the
    // consumable flag are reset since cases change them, while useType and power are not written
    // here.
    void Fresh() {
        game->rolls = &constant;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        vars().battleRoundRunning = 1;
        // Battler k gets turn k; TurnOf later overwrites entry 0 only, so the chosen actor may
        // stand in the list twice.
        for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
        recoveries = 0;
        tables().inventory[kEntry].itemId = kItem;
        tables().itemCounts[kEntry] = -1;
        Item().consumable = 0;
        // A failed ASSERT leaves only this helper, so a test body that called Fresh itself would
        // run on.
        ASSERT_EQ(enemy(3).absent, 1);  // formation 0 fills enemy slots 0..2
    }
    GameTables& tables() { return world().GetTables(); }
    ItemRecord& Item() { return tables().items[kItem]; }
    void Kind(int useType, int power) {
        Item().useType = useType;
        Item().power = power;
    }
    // Sets up member m to use the test item in action slot 0. Both target indexes are written,
    // ownSide tells which of them counts, and allTargets replaces the single target by the whole
    // side. The item id and the inventory entry are separate choices, which the stock test depends
    // on.
    void MemberUses(int m, int foe, int ally, bool ownSide, bool all) {
        vars().memberCommand[m] = kCommandItem;
        PartyBattler& a = member(m);
        a.itemId[0] = kItem;
        a.inventorySlot = kEntry;
        a.foeTarget[0] = foe;
        a.allyTarget[0] = ally;
        a.ownSide[0] = ownSide ? 1 : 0;
        a.allTargets[0] = all ? 1 : 0;
        TurnOf(m);
    }
    // For an enemy the foe index names a party member. No inventory entry is set, as the stock
    // belongs to the party's choice only.
    void EnemyUses(int e, int foe, int ally, bool ownSide, bool all) {
        EnemyBattler& a = enemy(e);
        a.actItem[0] = 1;
        a.itemId[0] = kItem;
        a.foeTarget[0] = foe;
        a.allyTarget[0] = ally;
        a.ownSide[0] = ownSide ? 1 : 0;
        a.allTargets[0] = all ? 1 : 0;
        TurnOf(kFirstEnemyId + e);
    }
    // Phase 0, frame 1 is the moment at which the resolver applies the item, so a single Resolve
    // call is enough after this.
    void TurnOf(int actor) {
        control().turnOrder[0].battlerId = actor;
        control().turnIndex = 0;
        control().phase = 0;
        control().phaseFrame = 1;
    }
    void Resolve() { CObjectVqDXBtl20().ResolveBattleAction(); }

    int recoveries = 0;
};

// Member 0 uses a potion of 30 on member 2; the consumable flag is the one of
// the item in the chosen inventory entry.
TEST_F(ItemResolutionTest, StockIsTakenFromTheChosenInventoryEntry) {
    struct Case {
        const char* name;
        int entryItem, count;
        int countAfter, outOfStock, number, sounds;
    };
    // In the last case the member names kItem, which is consumable, but entry 4 holds kOtherItem,
    // which is not. The count of 0 therefore neither stops the heal nor changes. A count of -1
    // stays -1 even for a consumable item.
    const std::vector<Case> cases = {
        {"empty consumable", kItem, 0, 0, 1, 0, 0},
        {"last one", kItem, 1, 0, 0, -30, 1},
        {"unlimited", kItem, -1, -1, 0, -30, 1},
        {"entry item not consumable", kOtherItem, 0, 0, 0, -30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Kind(kUseHealOne, 30);
        Item().consumable = 1;
        tables().items[kOtherItem].consumable = 0;
        tables().inventory[kEntry].itemId = c.entryItem;
        tables().itemCounts[kEntry] = c.count;
        MemberUses(0, 0, 2, true, false);
        ScriptedRolls none;
        Script(none);
        Resolve();
        EXPECT_EQ(tables().itemCounts[kEntry], c.countAfter);
        EXPECT_EQ(control().itemOutOfStock, c.outOfStock);
        // A one-target number goes to record 0 of the target's side, whoever the target is, while
        // landed is set on the target itself. Healing is stored as a negative number.
        EXPECT_EQ(member(0).pendingValue, c.number);
        EXPECT_EQ(member(2).landed, c.outOfStock == 1 ? 0 : 1);
        EXPECT_EQ(recoveries, c.sounds);
        EXPECT_EQ(control().memberToMemberDone, 1);  // also when out of stock
        EXPECT_EQ(none.callsMade(), 0);
    }
}

TEST_F(ItemResolutionTest, OneTargetEffectsAndTheirRepicks) {
    struct Case {
        const char* name;
        int useType, power, target;
        int fallen;  // 0 none, 1 enemy 1 knocked out, 2 enemy 2 stoned
        ScriptedRolls::Call draws;
        int finalTarget, number, landed, sounds;
    };
    // A re-pick draws an index into the list of fitting battlers. With enemy 1 down, enemies 0 and
    // 2 stand, so the range is 0 to 1 and a 1 means enemy 2. A list of one, as for the stone cure,
    // still costs a draw of 0 to 0, but an empty list costs none. Revive gives the drawn amount
    // plus one, so 3 becomes 4.
    const std::vector<Case> cases = {
        {"heal", kUseHealOne, 30, 1, 0, {}, 1, -30, 1, 1},
        {"heal of power 0", kUseHealOne, 0, 1, 0, {}, 1, 0, 1, 1},
        {"heal on the fallen", kUseHealOne, 30, 1, 1, {{0, 1, 1}}, 2, -30, 1, 1},
        {"stone cure repicks", kUseCureStone, 0, 0, 2, {{0, 0, 0}}, 2, 0, 1, 1},
        {"revive", kUseRevive, 0, 1, 1, {{0, 8, 3}}, 1, -4, 1, 1},
        {"revive with nobody down", kUseRevive, 0, 0, 0, {}, 0, 0, 0, 0},
        {"full restore on an empty slot", kUseRestoreOne, 0, 4, 0, {{0, 2, 1}}, 1, -51, 1, 1},
        {"weapon use does nothing", kUseWeapon, 5, 1, 0, {}, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Kind(c.useType, c.power);
        if (c.fallen == 1) enemy(1).knockedOut = 1;
        if (c.fallen == 2) enemy(2).stoned = 1;
        // Emptied so that the full restore has MP to give back; with a full pool the check on
        // maxMp would hold without it.
        enemy(1).mp = 0;
        MemberUses(0, c.target, 0, false, false);
        ScriptedRolls rolls(Calls(c.draws));
        Script(rolls);
        Resolve();
        EXPECT_EQ(member(0).foeTarget[0], c.finalTarget);
        EXPECT_EQ(enemy(0).pendingValue, c.number);
        EXPECT_EQ(enemy(c.finalTarget).landed, c.landed);
        EXPECT_EQ(recoveries, c.sounds);
        if (c.landed == 1) {
            EXPECT_EQ(enemy(c.finalTarget).knockedOut, 0);
            EXPECT_EQ(enemy(c.finalTarget).stoned, 0);
        }
        if (c.useType == kUseRestoreOne) {
            EXPECT_EQ(enemy(1).mp, enemy(1).maxMp);
        }
    }
}

TEST_F(ItemResolutionTest, RestoreMpIsNotCappedAndShowsThePower) {
    Kind(kUseRestoreMpOne, 25);
    // Starting at the maximum makes a cap visible: 25 more must end 25 above maxMp.
    member(3).mp = member(3).maxMp;
    EnemyUses(0, 3, 0, false, false);
    ScriptedRolls none;
    Script(none);
    Resolve();
    EXPECT_EQ(member(3).mp, member(3).maxMp + 25);
    EXPECT_EQ(member(0).pendingValue, -25);
    EXPECT_EQ(control().enemyToMemberDone, 1);
}

// An MP item of the largest power an item file can hold, used by a member or
// an enemy on member 3 at its full MP or on the whole party: every target's
// MP gains the power as read, and its number shows it.
TEST_F(ItemResolutionTest, TheStrongestMpItemOfAnItemFileAddsItsPower) {
    struct Case {
        const char* name;
        bool enemyUser, all;
    };
    const std::vector<Case> cases = {
        {"member on a member", false, false},
        {"member on the party", false, true},
        {"enemy on a member", true, false},
        {"enemy on the party", true, true},
    };
    // Loaded once before the loop, since Fresh leaves the item's kind and power as they are.
    testsupport::ItemFile()
        .Record(kItem, kUseRestoreMpOne, std::numeric_limits<int32_t>::max(), 0)
        .LoadInto(*game);
    // The largest int32_t plus a member's MP does not fit 32 bits, so the expected sum is formed
    // in 64.
    const int64_t power = Item().power;
    ASSERT_GT(power, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        for (int m = 0; m < kPartyCount; ++m) member(m).mp = member(m).maxMp;
        if (c.enemyUser)
            EnemyUses(0, 3, 0, false, c.all);
        else
            MemberUses(0, 0, 3, true, c.all);
        Resolve();
        EXPECT_EQ(member(3).mp, member(3).maxMp + power);
        // A use on the party leaves the number in each member's own record, a use on one member in
        // record 0.
        EXPECT_EQ(member(c.all ? 3 : 0).pendingValue, -power);
    }
}

// Member 1 is knocked out, member 2 stoned, member 3 poisoned; enemy 0 uses
// the item on the whole party.
TEST_F(ItemResolutionTest, AllTargetUseTypes) {
    struct Case {
        const char* name;
        int useType, power;
        ScriptedRolls::Call draws;
        int pending[kPartyCount];
        int landed[kPartyCount];
        int sounds;
    };
    // Healing and MP pass over the knocked-out member 1 and the stoned member 2, but poison does
    // not bar member 3. The cure also reaches the stoned, revive reaches only the knocked out (a
    // draw of 5 gives 6), and the full restore reaches all five. A one-target kind used on the
    // whole party lands on nobody and is silent.
    const std::vector<Case> cases = {
        {"heal all", kUseHealParty, 20, {}, {-20, 0, 0, -20, -20}, {1, 0, 0, 1, 1}, 1},
        {"heal all of power 0", kUseHealParty, 0, {}, {0, 0, 0, 0, 0}, {1, 0, 0, 1, 1}, 1},
        {"restore mp", kUseRestoreMpOne, 4, {}, {-4, 0, 0, -4, -4}, {1, 0, 0, 1, 1}, 1},
        {"cure all", kUseCureAilments, 0, {}, {0, 0, 0, 0, 0}, {1, 0, 1, 1, 1}, 1},
        {"revive", kUseRevive, 0, {{0, 8, 5}}, {0, -6, 0, 0, 0}, {0, 1, 0, 0, 0}, 1},
        {"full restore all",
         kUseRestoreParty,
         0,
         {},
         {-100, -101, -102, -103, -104},
         {1, 1, 1, 1, 1},
         1},
        {"one-target kind", kUseRestoreOne, 0, {}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Kind(c.useType, c.power);
        member(1).knockedOut = 1;
        member(2).stoned = 1;
        member(3).poisoned = 1;
        EnemyUses(0, 0, 0, false, true);
        ScriptedRolls rolls(Calls(c.draws));
        Script(rolls);
        Resolve();
        for (int m = 0; m < kPartyCount; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(member(m).pendingValue, c.pending[m]);
            EXPECT_EQ(member(m).landed, c.landed[m]);
        }
        // The sound is played once for the whole party, not once for each member reached.
        EXPECT_EQ(recoveries, c.sounds);
        EXPECT_EQ(control().enemyToPartyDone, 1);
        if (c.useType == kUseCureAilments) {
            EXPECT_EQ(member(2).stoned, 0);
            EXPECT_EQ(member(3).poisoned, 0);
        }
        if (c.useType == kUseRestoreMpOne) {
            EXPECT_EQ(member(0).mp, member(0).maxMp + 4);
        }
    }
}

TEST_F(ItemResolutionTest, AnEmptyEntryStopsAnAllTargetItemButStillEndsTheTurnsPose) {
    Kind(kUseHealParty, 20);
    Item().consumable = 1;
    tables().itemCounts[kEntry] = 0;
    MemberUses(0, 0, 0, true, true);
    ScriptedRolls none;
    Script(none);
    Resolve();
    EXPECT_EQ(control().itemOutOfStock, 1);
    EXPECT_EQ(control().memberToPartyDone, 1);
    // Member 3 stands and would show -20 if the heal had run.
    EXPECT_EQ(member(3).pendingValue, 0);
    EXPECT_EQ(recoveries, 0);
}

// Every member was hit earlier; a heal item on one member ends that member's
// hit pose, one on the party ends everyone's.
TEST_F(ItemResolutionTest, AnItemOnMembersEndsTheHitPoseAtPhaseSevenFrameSeven) {
    struct Case {
        const char* name;
        bool enemyUser, all;
        int wasHit[kPartyCount];
    };
    const std::vector<Case> cases = {
        {"member on a member", false, false, {1, 1, 0, 1, 1}},
        {"member on the party", false, true, {0, 0, 0, 0, 0}},
        {"enemy on a member", true, false, {1, 1, 0, 1, 1}},
        {"enemy on the party", true, true, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Kind(c.all ? kUseHealParty : kUseHealOne, 10);
        for (int m = 0; m < kPartyCount; ++m) member(m).wasHit = 1;
        const int actor = c.enemyUser ? kFirstEnemyId : 0;
        if (c.enemyUser)
            EnemyUses(0, 2, 0, false, c.all);
        else
            MemberUses(0, 0, 2, true, c.all);
        Resolve();
        // Using the item must not end the pose by itself; that is left to the later frame.
        for (int m = 0; m < kPartyCount; ++m) ASSERT_EQ(member(m).wasHit, 1) << m;

        // The second call relies on the targets left by the first. Only phase and frame move on,
        // and the frames between are skipped.
        control().turnOrder[0].battlerId = actor;
        control().phase = 7;
        control().phaseFrame = 7;
        Resolve();
        for (int m = 0; m < kPartyCount; ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(member(m).wasHit, c.wasHit[m]);
        }
    }
}

}  // namespace
