/*
 * Sets up a small battle, puts one battler's turn at a chosen phase and frame, runs the action
 * resolver and checks the fields it leaves behind. Dice are scripted as a range and a value for
 * each draw, so a test fixes the order and bounds of the rolls as well as their results. The base
 * fixture calls the resolver alone, while the clock fixture lets the round controller advance the
 * turn before each resolver call. Damage goes into pendingValue of slot 0 on the struck side,
 * whichever battler is hit, and a later step applies it to hit points.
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
#include "battle/CObjectVqDXBtl21.h"
#include "battle/MagicKind.h"
#include "data/CharacterStats.h"
#include "data/ItemUseType.h"
#include "support/ItemFile.h"

namespace {

using battletest::BattleFixture;

class AttackResolutionTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Voice 4 is the strike sound; the counter behind it lets a test see whether a hit was
        // heard.
        game->sound->seVoices[4] = std::make_unique<menutest::CountingVoice>(&hits);
        Fresh();
    }
    // A new battle of formation 0 with its round running.
    void Fresh() {
        // The constant dice go back in first, because a test's ScriptedRolls is a local object and
        // game->rolls would otherwise still point at the one from the previous loop pass.
        game->rolls = &constant;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        // Cleared after the setup, so that the count covers only what the test itself resolves.
        hits = 0;
        vars().battleRoundRunning = 1;
        control().roundStarted = 1;
        control().turnStarted = 1;
        // Each position first holds the battler of the same number, members before enemies; TurnOf
        // then overwrites position 0 alone.
        for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
    }
    // The turn of `actor` at position 0, at the given phase and frame.
    void TurnOf(int actor, int phase, int frame) {
        control().turnOrder[0].battlerId = actor;
        control().turnIndex = control().turnCursor = 0;
        control().phase = phase;
        control().phaseFrame = frame;
    }
    // Resolves one frame without moving the turn clock, so phase, frame and attack counter have to
    // be set beforehand.
    void Resolve() { CObjectVqDXBtl20().ResolveBattleAction(); }

    int hits = 0;
};

// One counted frame of member 0's attack on enemy 1.
struct StrikeCase {
    const char* name;
    int critRate, accuracy, evasion, power, defence;
    ScriptedRolls::Call draws;
    // acted is 0 when the accuracy roll fails and landed is 0 when the target evades; they are
    // separate results, and a number needs both.
    int critical, acted, landed, number, sounds;
};

TEST_F(AttackResolutionTest, MemberAttackRollsCriticalHitEvasionAndNumber) {
    // Draws run critical, accuracy, evasion, number, and a roll succeeds when it is below its
    // rate. A critical skips accuracy, evasion and defence and starts from twice the power. The
    // results fit v - v/64 + roll/32 in whole numbers, with the roll in 0..v-1: in "spread" v is
    // 200, so 200 - 3 + 3 gives 200, and in "critical" v is 40, so 40 - 0 + 1 gives 41. When v is
    // 0 or less there is no number draw and the hit counts 1.
    const std::vector<StrikeCase> cases = {
        {"critical", 10, 90, 20, 20, 99, {{0, 99, 9}, {0, 39, 39}}, 1, 1, 1, 41, 1},
        {"critical without power", 10, 90, 20, 0, 0, {{0, 99, 0}}, 1, 1, 1, 1, 1},
        {"hit",
         10,
         90,
         20,
         30,
         10,
         {{0, 99, 10}, {0, 99, 89}, {0, 99, 20}, {0, 19, 19}},
         0,
         1,
         1,
         20,
         1},
        {"spread",
         0,
         100,
         0,
         200,
         0,
         {{0, 99, 0}, {0, 99, 0}, {0, 99, 0}, {0, 199, 100}},
         0,
         1,
         1,
         200,
         1},
        {"hit at or under defence",
         0,
         100,
         0,
         10,
         15,
         {{0, 99, 0}, {0, 99, 0}, {0, 99, 0}},
         0,
         1,
         1,
         1,
         1},
        {"missed hit still rolls evasion",
         0,
         90,
         20,
         30,
         10,
         {{0, 99, 0}, {0, 99, 90}, {0, 99, 50}},
         0,
         0,
         1,
         0,
         0},
        {"evaded", 0, 90, 20, 30, 10, {{0, 99, 0}, {0, 99, 0}, {0, 99, 19}}, 0, 1, 0, 0, 0},
        {"critical rate 100", 100, 0, 100, 5, 0, {{0, 99, 99}, {0, 9, 0}}, 1, 1, 1, 10, 1},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        PartyBattler& a = member(0);
        a.critRate = c.critRate;
        a.accuracy = c.accuracy;
        a.power = c.power;
        a.foeTarget[0] = 1;
        enemy(1).evasion = c.evasion;
        enemy(1).defence = c.defence;
        // The target starts asleep so that the checks can show that a hit wakes it and a miss does
        // not.
        enemy(1).asleep = 1;
        vars().memberCommand[0] = kCommandAttack;
        TurnOf(0, 4, 3);
        // The counter is set to 3 by hand because no controller frame runs here; the resolver puts
        // it back to 0, as checked at the end of the loop.
        control().memberAttackCounter = 3;
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        Resolve();
        EXPECT_EQ(a.critical, c.critical);
        EXPECT_EQ(a.acted, c.acted);
        EXPECT_EQ(enemy(1).landed, c.landed);
        // The target is enemy 1, yet its number is read from enemy 0, which holds it for the whole
        // enemy side.
        EXPECT_EQ(enemy(0).pendingValue, c.number);
        EXPECT_EQ(hits, c.sounds);
        const bool got = c.acted == 1 && c.landed == 1;
        EXPECT_EQ(enemy(1).shake, got ? (c.critical ? 9 : 6) : 0);
        EXPECT_EQ(enemy(1).asleep, got ? 0 : 1);
        EXPECT_EQ(enemy(1).wasHit, got ? 1 : 0);
        // The attack counts as resolved even when it missed or was evaded.
        EXPECT_EQ(control().physicalResolved, 1);
        EXPECT_EQ(control().memberAttackCounter, 0);
    }
}

TEST_F(AttackResolutionTest, FallenTargetIsRepickedAmongStandingEnemies) {
    vars().memberCommand[0] = kCommandAttack;
    member(0).foeTarget[0] = 0;
    member(0).accuracy = 100;
    member(0).power = 30;
    enemy(0).knockedOut = 1;  // enemies 1 and 2 stand; 3..5 are absent
    TurnOf(0, 4, 3);
    control().memberAttackCounter = 3;
    // The first draw picks among the two enemies still standing, 1 and 2, so index 1 means enemy
    // 2. The other four are the usual critical, accuracy, evasion and number rolls, and 30 - 30/64
    // + 0 leaves 30.
    ScriptedRolls rolls({{{0, 1, 1}, {0, 99, 99}, {0, 99, 0}, {0, 99, 99}, {0, 29, 0}}});
    Script(rolls);
    Resolve();
    EXPECT_EQ(member(0).foeTarget[0], 2);  // the write-back names the battler hit
    EXPECT_EQ(enemy(2).landed, 1);
    EXPECT_EQ(enemy(0).pendingValue, 30);
    EXPECT_EQ(control().physicalRetargeted, 1);
    EXPECT_EQ(enemy(2).shake, 6);
}

TEST_F(AttackResolutionTest, NoStandingEnemyLeavesTheTargetAndRollsAgainstIt) {
    vars().memberCommand[0] = kCommandAttack;
    member(0).foeTarget[0] = 1;
    for (int e = 0; e < 3; ++e) enemy(e).knockedOut = 1;
    TurnOf(0, 4, 3);
    control().memberAttackCounter = 3;
    // With nobody left to pick from there is no re-pick draw, and the three rolls are made against
    // the fallen enemy 1.
    ScriptedRolls rolls({{{0, 99, 99}, {0, 99, 99}, {0, 99, 99}}});
    Script(rolls);
    Resolve();
    EXPECT_EQ(member(0).foeTarget[0], 1);
}

TEST_F(AttackResolutionTest, SameSideAttackRollsOnceEvenWhenItsTargetFalls) {
    vars().memberCommand[0] = kCommandAttack;
    member(0).ownSide[0] = 1;  // confused: strikes an ally
    member(0).allyTarget[0] = 2;
    member(0).accuracy = 100;
    member(0).power = 30;
    TurnOf(0, 4, 3);
    control().memberAttackCounter = 3;
    ScriptedRolls rolls({{{0, 99, 99}, {0, 99, 0}, {0, 99, 99}, {0, 29, 0}}});
    Script(rolls);
    Resolve();
    // Here slot 0 of the struck side is also the attacker: member 0 holds the number while member
    // 2 is the one hit.
    EXPECT_EQ(member(0).pendingValue, 30);
    EXPECT_EQ(member(2).wasHit, 1);
    // Turning the target to stone between two counted frames would call for a new target on the
    // foe side; an attack on the own side keeps the one it has.
    member(2).stoned = 1;
    control().phase = 5;
    control().phaseFrame = 3;
    // The first Resolve used up the counter, so it is set again for the second counted frame.
    control().memberAttackCounter = 3;
    Resolve();  // no draw: no re-pick, no second roll
    EXPECT_EQ(member(0).allyTarget[0], 2);
    EXPECT_EQ(member(2).shake, 6);
    EXPECT_EQ(rolls.callsMade(), 1);
}

// Member 0 at the largest level and growth, in the strongest weapon and the
// weakest armour an item file can hold, with its statistics derived as a
// continue derives them and a new battle set up from them.
class ExtremeEquipmentTest : public AttackResolutionTest {
  protected:
    static constexpr int kSword = 50;
    static constexpr int kRags = 51;
    static constexpr int kPowerUp = 20;

    void SetUp() override {
        AttackResolutionTest::SetUp();
        testsupport::ItemFile()
            .Record(kSword, kUseWeapon, std::numeric_limits<int32_t>::max(), 0)
            .Record(kRags, kUseWeapon + 1, std::numeric_limits<int32_t>::min(), 0)
            .LoadInto(*game);
        CharacterRecord& c = Character(0);
        c.level = 99;
        for (int& g : c.growth) g = 255;
        c.weapon = kSword;
        for (int& a : c.armour) a = kRags;
        DeriveStats(c, world().GetTables());
        c.hp = c.maxHp;
        // The battle made by the base SetUp copied the old statistics into its battlers, so a new
        // one is needed after DeriveStats; the two asserts confirm that the derived values
        // arrived.
        Fresh();
        ASSERT_EQ(member(0).power, c.attack);
        ASSERT_EQ(member(0).defence, c.defence);
    }
    // Member 1 casts the strongest power-up spell on member 0.
    void RaiseMemberZero() {
        MagicRecord& spell = world().tables.magic[kPowerUp];
        spell.kind = kMagicPowerUp;
        spell.power = 255;
        vars().memberCommand[1] = kCommandMagic;
        member(1).magicId[0] = kPowerUp;
        member(1).ownSide[0] = 1;
        member(1).allyTarget[0] = 0;
        // The spell takes effect on frame 1 of phase 0 in member 1's turn, so the caller has to
        // give the turn back to member 0 afterwards.
        TurnOf(1, 0, 1);
        Resolve();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(member(0).powerUp, 1);
    }
};

// Its critical hit on an enemy weak to it, plain and raised by the spell,
// takes the doubled power with its spread, doubled again by the weakness.
TEST_F(ExtremeEquipmentTest, CriticalHitOfTheStrongestWeaponOnAWeakEnemy) {
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "raised" : "plain");
        Fresh();
        if (raised) RaiseMemberZero();
        // Held in 64 bits because twice a power near the int32_t limit does not fit in 32.
        const int64_t power = member(0).power;
        EXPECT_EQ(power > Character(0).attack, raised);
        vars().memberCommand[0] = kCommandAttack;
        member(0).critRate = 100;
        member(0).foeTarget[0] = 1;
        member(0).ownSide[0] = 0;
        // The attack and the enemy's weakness share bit 0, which is what brings the second
        // doubling; the enemy's other words are emptied so that nothing resists or nullifies it.
        battle().partyAttributes[0].actionBits = 1;
        battle().enemyAttributes[1] = {};
        battle().enemyAttributes[1].weakBits = 1;
        TurnOf(0, 4, 3);
        control().memberAttackCounter = 3;
        Resolve();
        ASSERT_EQ(member(0).critical, 1);
        const int64_t v = 2 * power;  // the spread's roll is 0
        EXPECT_EQ(enemy(0).pendingValue, v - v / 64);
        // The weakness is not part of the resolver's number. It is added when the result is
        // applied at phase 5, frame 1: with v = 6400 the resolver leaves 6300 and this step makes
        // it 12600.
        TurnOf(0, 5, 1);
        CObjectVqDXBtl21().ApplyActionResult();
        EXPECT_EQ(enemy(0).pendingValue, 2 * (v - v / 64));
        // Damage far above the remaining hit points stops at 0 and does not go negative.
        EXPECT_EQ(enemy(1).hp, 0);
    }
}

// An enemy's hit on it takes the enemy's power less its defence, which the
// weakest armour makes the most negative a file can.
TEST_F(ExtremeEquipmentTest, EnemyHitOnTheWeakestArmour) {
    EnemyBattler& e = enemy(0);
    e.power = 40;
    e.accuracy = 100;
    e.actAttack[0] = 1;
    e.ownSide[0] = e.allTargets[0] = 0;
    e.foeTarget[0] = 0;
    TurnOf(kFirstEnemyId, 4, 3);
    control().enemyAttackCounter = 3;
    Resolve();
    ASSERT_EQ(e.acted, 1);
    ASSERT_EQ(member(0).landed, 1);
    // Widened before subtracting, since taking a hugely negative defence away from 40 can pass the
    // int32_t limit. A defence of -600 would give d = 640 and a number of 630.
    const int64_t d = int64_t{e.power} - member(0).defence;
    EXPECT_GT(d, e.power);
    EXPECT_EQ(member(0).pendingValue, d - d / 64);
}

// Runs the round controller and the resolver together over one attack turn
// and lists the (phase, frame) of every frame with a shake on the target.
class AttackClockTest : public AttackResolutionTest {
  protected:
    // Takes the shake by reference because it is read again after every frame.
    std::vector<std::pair<int, int>> ShakenFrames(int& shake) {
        std::vector<std::pair<int, int>> frames;
        control().phase = 0;
        control().phaseFrame = 0;
        // The limit of 120 frames ends the loop if the turn does not finish by itself.
        for (int f = 0; f < 120 && control().turnStarted == 1; ++f) {
            CObjectVqDXBtl().UpdateBattleRound();
            // The controller may end the turn in its own update, and the resolver must not run on
            // a turn that is over.
            if (control().turnStarted == 0) break;
            Resolve();
            if (shake != 0) frames.emplace_back(control().phase, control().phaseFrame);
        }
        return frames;
    }
};

TEST_F(AttackClockTest, MemberAttackCountsPhaseFourFrameThreeOnward) {
    vars().memberCommand[0] = kCommandAttack;
    member(0).foeTarget[0] = 1;
    member(0).accuracy = 100;
    member(0).critRate = 0;
    member(0).power = 10;
    enemy(1).evasion = 0;  // constant rolls of 0: the hit lands, never critical
    enemy(1).hp = enemy(1).maxHp = 999;
    TurnOf(0, 0, 0);
    // Phases 4 and 5 count only frame 3, phases 6 and 7 count frames 3 and 7. No neighbouring
    // frame is listed, so each shake is gone by the next frame.
    const std::vector<std::pair<int, int>> want = {{4, 3}, {5, 3}, {6, 3}, {6, 7}, {7, 3}, {7, 7}};
    EXPECT_EQ(ShakenFrames(enemy(1).shake), want);
    EXPECT_EQ(enemy(1).wasHit, 0);  // the hit pose ends at phase 7 frame 7
}

TEST_F(AttackClockTest, EnemyAttackCountsFramesThreeAndSevenOfPhasesFourToSeven) {
    enemy(0).actAttack[0] = 1;
    enemy(0).foeTarget[0] = 2;
    enemy(0).accuracy = 100;
    enemy(0).power = 10;
    // With dice fixed at 0, an evasion above 0 would dodge the attack and no frame would shake.
    member(2).evasion = 0;
    member(2).hp = member(2).maxHp = 999;
    // Battler 5 is enemy 0, as the five members take ids 0 to 4.
    TurnOf(5, 0, 0);
    const std::vector<std::pair<int, int>> want = {{4, 3}, {4, 7}, {5, 3}, {5, 7},
                                                   {6, 3}, {6, 7}, {7, 3}, {7, 7}};
    EXPECT_EQ(ShakenFrames(member(2).shake), want);
    EXPECT_EQ(member(2).wasHit, 0);
}

}  // namespace
