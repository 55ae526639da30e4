/*
 * Checks how a resolved action's pending number is weighed, written back and taken from HP, for
 * attacks, healing and attack magic. A test rebuilds the battle, sets the phase and the actor's
 * choice, marks the target as reached and stores a number, then applies the result. Attacks are
 * staged on the first frame of phase 5, items and magic on the first frame of phase 0. Damage is
 * positive and healing negative, and a single-target number lies in slot 0 of the target's side,
 * not in the target's own slot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CObjectVqDXBtl21.h"
#include "data/ItemUseType.h"
#include "support/ItemFile.h"

namespace {

using battletest::BattleFixture;

constexpr int kFire = 1 << 2;
enum Relation { kNeutral, kWeak, kResisted, kNullified };

class ApplyResultTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Fresh();
    }
    // Leaves the phase and the acting battler to the caller. HP is filled after SetupBattle, so
    // the expected HP of a hit target is 500 minus its number.
    void Fresh() {
        game->rolls = &constant;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        vars().battleRoundRunning = 1;
        for (PartyBattler& m : battle().partyBattlers) m.hp = m.maxHp = 500;
        for (EnemyBattler& e : battle().enemyBattlers) e.hp = e.maxHp = 500;
    }
    void Apply() { CObjectVqDXBtl21().ApplyActionResult(); }
    // Clears the target's attributes first, so a neutral relation is simply an empty set and
    // anything else a test wants there must be set afterwards. The resisted case holds a second
    // bit that the action lacks: sharing one bit has to be enough, without the sets being equal.
    void Relate(BattleAttributes& actor, BattleAttributes& target, Relation r) {
        actor.actionBits = kFire;
        target = {};
        if (r == kWeak) target.weakBits = kFire;
        if (r == kResisted) target.resistBits = kFire | (1 << 3);
        if (r == kNullified) target.nullifyBits = kFire;
    }
    // The target index goes into both the foe and the ally field, and ownSide decides which one
    // counts. acted = 1 stands for an attack that did not miss.
    void MemberActs(int m, int command, int ownSide, int allTargets, int target) {
        control().actorId = m;
        vars().memberCommand[m] = command;
        member(m).ownSide[0] = ownSide;
        member(m).allTargets[0] = allTargets;
        member(m).foeTarget[0] = member(m).allyTarget[0] = target;
        member(m).acted = 1;
    }
    // Battler ids run over both sides, so the actor id is offset by kFirstEnemyId while
    // actorEnemyIndex stays a plain index. The two must name the same enemy.
    void EnemyActs(int e, int ownSide, int target) {
        control().actorId = kFirstEnemyId + e;
        control().actorEnemyIndex = e;
        enemy(e).actAttack[0] = 1;
        enemy(e).ownSide[0] = ownSide;
        enemy(e).foeTarget[0] = enemy(e).allyTarget[0] = target;
        enemy(e).acted = 1;
    }
    void AtPhase(int phase) {
        control().phase = phase;
        control().phaseFrame = 1;
    }
};

struct PhysicalCase {
    const char* name;
    // 1 is a member hitting an enemy, 4 a member hitting a member, 7 an enemy hitting a member and
    // 10 an enemy hitting an enemy. The back row fields take effect just for members: attackerBack
    // in 1 and 4, targetBack in 4 and 7.
    int physicalCase;  // 1, 4, 7 or 10
    Relation relation;
    bool attackerBack, targetBack, guardOrDefend, critical;
    int number;
};

// From 100, back row, guarding or defending, and resistance each halve, and weakness doubles. All
// halvings go into one divisor: resisted, both in the back row and defending gives 100 / 16 = 6. A
// critical hit cancels the guard or defence except between members, where 100 still becomes 50. A
// nullified hit still does 1.
TEST_F(ApplyResultTest, PhysicalNumbersAreWeighedInOneDivision) {
    const std::vector<PhysicalCase> cases = {
        {"1 neutral", 1, kNeutral, false, false, false, false, 100},
        {"1 attacker back", 1, kNeutral, true, false, false, false, 50},
        {"1 resisted back guarding", 1, kResisted, true, false, true, false, 12},
        {"1 weak back guarding", 1, kWeak, true, false, true, false, 50},
        {"1 weak front guarding critical", 1, kWeak, false, false, true, true, 200},
        {"1 nullified", 1, kNullified, false, false, false, false, 1},
        {"4 resisted both back defending", 4, kResisted, true, true, true, false, 6},
        {"4 defending critical keeps the halving", 4, kNeutral, false, false, true, true, 50},
        {"7 weak back defending", 7, kWeak, false, true, true, false, 50},
        {"7 defending critical", 7, kNeutral, false, false, true, true, 100},
        {"10 guarding", 10, kNeutral, false, false, true, false, 50},
        {"10 guarding critical", 10, kNeutral, false, false, true, true, 100},
    };
    for (const PhysicalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        AtPhase(5);
        // Target 2 differs from slot 0, where the number lies, so mixing up the two indexes would
        // show.
        const int t = 2;
        int* hp;
        int* number;
        if (c.physicalCase == 1 || c.physicalCase == 4) {
            const bool own = c.physicalCase == 4;
            MemberActs(1, kCommandAttack, own ? 1 : 0, 0, t);
            member(1).backRow = c.attackerBack ? 1 : 0;
            member(1).critical = c.critical ? 1 : 0;
            if (own) {
                Relate(battle().partyAttributes[1], battle().partyAttributes[t], c.relation);
                member(t).backRow = c.targetBack ? 1 : 0;
                if (c.guardOrDefend) vars().memberCommand[t] = kCommandDefend;
                member(t).landed = 1;
                hp = &member(t).hp;
                number = &member(0).pendingValue;
            } else {
                Relate(battle().partyAttributes[1], battle().enemyAttributes[t], c.relation);
                enemy(t).actGuard[0] = c.guardOrDefend ? 1 : 0;
                enemy(t).landed = 1;
                hp = &enemy(t).hp;
                number = &enemy(0).pendingValue;
            }
        } else {
            const bool own = c.physicalCase == 10;
            EnemyActs(1, own ? 1 : 0, t);
            enemy(1).critical = c.critical ? 1 : 0;
            if (own) {
                Relate(battle().enemyAttributes[1], battle().enemyAttributes[t], c.relation);
                enemy(t).actGuard[0] = c.guardOrDefend ? 1 : 0;
                enemy(t).landed = 1;
                hp = &enemy(t).hp;
                number = &enemy(0).pendingValue;
            } else {
                Relate(battle().enemyAttributes[1], battle().partyAttributes[t], c.relation);
                member(t).backRow = c.targetBack ? 1 : 0;
                if (c.guardOrDefend) vars().memberCommand[t] = kCommandDefend;
                member(t).landed = 1;
                hp = &member(t).hp;
                number = &member(0).pendingValue;
            }
        }
        *number = 100;
        Apply();
        // The weighed number must be stored back as well as subtracted from HP.
        EXPECT_EQ(*number, c.number);
        EXPECT_EQ(*hp, 500 - c.number);
    }
}

TEST_F(ApplyResultTest, WeaknessCancelsOneHalvingBeforeTheDivision) {
    AtPhase(5);
    MemberActs(0, kCommandAttack, 0, 0, 1);
    member(0).backRow = 1;
    Relate(battle().partyAttributes[0], battle().enemyAttributes[1], kWeak);
    enemy(1).actGuard[0] = 1;
    enemy(1).landed = 1;
    // An odd number makes the order visible: 14 / 4 gives 3, while dividing first would give 1 x 2
    // = 2.
    enemy(0).pendingValue = 7;
    Apply();
    EXPECT_EQ(enemy(0).pendingValue, 3);  // 7 x 2 / 4, not 7 / 4 x 2
}

TEST_F(ApplyResultTest, PhysicalCasesActOnlyOnTheFirstFrameOfPhaseFive) {
    MemberActs(0, kCommandAttack, 0, 0, 1);
    enemy(1).landed = 1;
    enemy(0).pendingValue = 40;
    // One pair has the wrong phase, one the wrong frame, and the last is the moment when items and
    // magic apply. HP is not reset between them, so a single check after the loop catches a hit
    // from any.
    for (auto [phase, frame] : {std::pair{4, 1}, {5, 2}, {0, 1}}) {
        control().phase = phase;
        control().phaseFrame = frame;
        Apply();
    }
    EXPECT_EQ(enemy(1).hp, 500);
    // Now phase and frame are right, and the finished round alone must hold the attack back.
    control().roundOver = 1;
    AtPhase(5);
    Apply();
    EXPECT_EQ(enemy(1).hp, 500);
}

// With a pending 0, a minimum damage of 1 would be the one way to lose HP, so both halves show
// that it is not given to an attack that failed. In the first half HP below 0 is still raised to
// 0, though the target was not reached.
TEST_F(ApplyResultTest, UnreachedTargetKeepsItsNumberButHpIsFloored) {
    AtPhase(5);
    MemberActs(0, kCommandAttack, 0, 0, 1);
    enemy(1).landed = 0;  // evaded
    enemy(1).hp = -20;
    enemy(0).pendingValue = 0;
    Apply();
    EXPECT_EQ(enemy(0).pendingValue, 0);
    EXPECT_EQ(enemy(1).hp, 0);

    Fresh();
    AtPhase(5);
    MemberActs(0, kCommandAttack, 0, 0, 1);
    member(0).acted = 0;  // missed, though the evasion roll let it through
    enemy(1).landed = 1;
    enemy(0).pendingValue = 0;
    Apply();
    EXPECT_EQ(enemy(1).hp, 500);
}

// The attack did not miss and the target is reached, so the actor's own state is all that can stop
// it.
TEST_F(ApplyResultTest, KnockedOutActorAppliesNothing) {
    AtPhase(5);
    MemberActs(0, kCommandAttack, 0, 0, 1);
    member(0).knockedOut = 1;
    enemy(1).landed = 1;
    enemy(0).pendingValue = 30;
    Apply();
    EXPECT_EQ(enemy(1).hp, 500);
}

// Subtracting -30 from 90 gives 120, past the maximum of 100. A minimum of 1 would have turned the
// heal into damage.
TEST_F(ApplyResultTest, OneTargetHealHasNoMinimumAndIsNotCapped) {
    AtPhase(0);
    MemberActs(0, kCommandItem, 1, 0, 3);
    member(3).hp = 90;
    member(3).maxHp = 100;
    member(3).landed = 1;
    member(0).pendingValue = -30;
    Apply();
    EXPECT_EQ(member(3).hp, 120);  // the upkeep caps it
    EXPECT_EQ(member(0).pendingValue, -30);
}

// A healing item of the largest power an item file can hold, resolved and
// applied on member 3 alone or on the whole party: HP rises by the power as
// read, uncapped.
TEST_F(ApplyResultTest, TheStrongestHealingItemOfAnItemFileRaisesHpByItsPower) {
    constexpr int kHerb = 40, kIncense = 41, kEntry = 0;
    testsupport::ItemFile()
        .Record(kHerb, kUseHealOne, std::numeric_limits<int32_t>::max(), 0)
        .Record(kIncense, kUseHealParty, std::numeric_limits<int32_t>::max(), 0)
        .LoadInto(*game);
    for (int item : {kHerb, kIncense}) {
        const bool all = item == kIncense;
        SCOPED_TRACE(all ? "party" : "one");
        Fresh();
        // Read after the load and held in 64 bits, so that adding 90 cannot overflow. HP is an
        // int, so the sum below can match only if the loaded power is at most 2147483557.
        const int64_t power = world().tables.items[item].power;
        ASSERT_GT(power, 0);
        world().tables.inventory[kEntry].itemId = item;
        world().tables.itemCounts[kEntry] = 9;
        member(3).hp = 90;
        MemberActs(0, kCommandItem, 1, all ? 1 : 0, 3);
        member(0).itemId[0] = item;
        member(0).inventorySlot = kEntry;
        control().turnOrder[0].battlerId = 0;
        control().turnIndex = 0;
        AtPhase(0);
        // Resolving must come first: the test sets neither the pending number nor the reached
        // mark, so Apply depends on what this call leaves. Across the two calls exactly one item
        // is used, 9 to 8.
        CObjectVqDXBtl20().ResolveBattleAction();
        Apply();
        EXPECT_EQ(member(3).hp, 90 + power);
        EXPECT_EQ(world().tables.itemCounts[kEntry], 8);
    }
}

// Both reached enemies start from 40, so weakness alone separates them: 40 x 2 / 2 = 40 against 40
// / 2 = 20. Enemy 0 is not reached, which makes enemy 1 the first. Its number is copied to slot 0
// of the caster's side, although member 2 cast the spell.
TEST_F(ApplyResultTest, AllTargetAttackMagicHalvesAndCopiesTheFirstReachedNumber) {
    const int spell = 5;
    world().tables.magic[spell].kind = 13;
    AtPhase(0);
    MemberActs(2, kCommandMagic, 0, 1, 0);
    member(2).magicId[0] = spell;
    battle().partyAttributes[2].actionBits = kFire;
    battle().enemyAttributes[1].weakBits = kFire;
    enemy(0).landed = 0;  // not reached
    enemy(1).landed = 1;
    enemy(2).landed = 1;
    enemy(1).pendingValue = 40;
    enemy(2).pendingValue = 40;
    enemy(2).reflect = 1;
    Apply();
    EXPECT_EQ(enemy(1).pendingValue, 40);  // weak cancels the all-target halving
    EXPECT_EQ(enemy(1).hp, 460);
    EXPECT_EQ(enemy(2).pendingValue, 20);
    EXPECT_EQ(enemy(2).hp, 500);            // a reflecting target keeps its HP
    EXPECT_EQ(member(0).pendingValue, 40);  // the first reached, for the recoil
}

}  // namespace
