/*
 * Checks what an attack spell does to its targets beyond plain damage: poison, sleep, silence,
 * instant death, and the recoil on the caster when an enemy reflects it. Each table row rebuilds
 * the battle, stages a cast by member 0 on enemy 1, adjusts the target and scripts the random
 * draws before the action result is applied. The staging has to follow the rebuild, which resets
 * HP, the formation flag and the phase.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/AddedAilments.h"
#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl21.h"

namespace {

using battletest::BattleFixture;
constexpr int kSpell = 5;
constexpr int kAttackMagic = 13;

class AddedAilmentsTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Fresh();
    }
    // Puts the constant rolls back before the setup, because a row's ScriptedRolls is a local that
    // ends with its loop pass. HP is set after SetupBattle so that each battler starts at 500 and
    // damage reads as the distance from it.
    void Fresh() {
        game->rolls = &constant;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        vars().battleRoundRunning = 1;
        for (PartyBattler& m : battle().partyBattlers) m.hp = m.maxHp = 500;
        for (EnemyBattler& e : battle().enemyBattlers) e.hp = e.maxHp = 500;
        world().tables.magic[kSpell].kind = kAttackMagic;
        vars().formationFlag[vars().battleFormation] = 0;
        control().phase = 0;
        control().phaseFrame = 1;
    }
    // Member 0's attack spell reaches enemy 1 only, for 10.
    void CastOnEnemyOne(uint32_t bits, bool all) {
        control().actorId = 0;
        vars().memberCommand[0] = kCommandMagic;
        PartyBattler& a = member(0);
        a.magicId[0] = kSpell;
        a.ownSide[0] = 0;
        a.allTargets[0] = all ? 1 : 0;
        a.foeTarget[0] = 1;
        a.acted = 1;
        battle().partyAttributes[0].actionBits = bits;
        // A spell on all targets keeps a number in each target's own slot, while a single-target
        // one uses slot 0 of the side, whichever enemy is hit.
        enemy(1).landed = 1;
        (all ? enemy(1).pendingValue : enemy(0).pendingValue) = 10;
    }
    void Apply() { CObjectVqDXBtl21().ApplyActionResult(); }
};

// A draw is out of 0 to 99 and succeeds below the chance: neutral poison lands on 39 and sleep
// misses on 40. A resisted or weak bit is drawn alone, so the other ailment stays 0 without a
// draw. Aiming at all targets lowers the chance: 10 fails for resisted sleep where 19 lands on one
// target. In the flagged formation poison still uses up its draw, yet does not land even on 0.
TEST_F(AddedAilmentsTest, TheRelationPicksTheBitsAndTheirChances) {
    struct Case {
        const char* name;
        uint32_t bits, weak, resist, nullify;
        bool all;
        int flag;
        ScriptedRolls::Call draws;
        int poisoned, asleep;
    };
    const uint32_t ps = kPoisonBit | kSleepBit;
    const std::vector<Case> cases = {
        {"neutral", ps, 0, 0, 0, false, 0, {{0, 99, 39}, {0, 99, 40}}, 1, 0},
        {"resisted sleep alone", ps, 0, kSleepBit, 0, false, 0, {{0, 99, 19}}, 0, 1},
        {"resisted, all targets", ps, 0, kSleepBit, 0, true, 0, {{0, 99, 10}}, 0, 0},
        {"weak poison alone", ps, kPoisonBit, 0, 0, false, 0, {{0, 99, 65}}, 1, 0},
        {"weak, all targets", ps, kPoisonBit, 0, 0, true, 0, {{0, 99, 33}}, 0, 0},
        {"one nullified bit blocks all", ps, kSleepBit, 0, kPoisonBit, false, 0, {}, 0, 0},
        {"flagged formation: only sleep", ps, 0, 0, 0, true, 1, {{0, 99, 0}, {0, 99, 19}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        vars().formationFlag[vars().battleFormation] = c.flag;
        CastOnEnemyOne(c.bits, c.all);
        BattleAttributes& w = battle().enemyAttributes[1];
        w.weakBits = c.weak;
        w.resistBits = c.resist;
        w.nullifyBits = c.nullify;
        std::vector<ScriptedRolls::Call> calls;
        // A row without draws scripts no call at all: the nullified bit stops the ailments before
        // anything is rolled.
        if (!c.draws.empty()) calls.push_back(c.draws);
        ScriptedRolls rolls(calls);
        Script(rolls);
        Apply();
        EXPECT_EQ(enemy(1).poisoned, c.poisoned);
        EXPECT_EQ(enemy(1).asleep, c.asleep);
        // The single-target number sits in enemy 0's slot, but the ailment must not follow it
        // there.
        EXPECT_EQ(enemy(0).poisoned + enemy(2).poisoned, 0);
    }
}

// The draw of 0 lets the ailment land in each row. Death takes HP to 0 whatever the damage, and
// noDownMark holds back just the down flag. Silence leaves the ordinary damage in place, 500 - 10
// = 490, and is also noted in the control block.
TEST_F(AddedAilmentsTest, InstantDeathAndSilence) {
    struct Case {
        const char* name;
        uint32_t bits;
        int noDownMark;
        int hp, down, silenced;
    };
    const std::vector<Case> cases = {
        {"death", kDeathBit, 0, 0, 1, 0},
        {"death without the down mark", kDeathBit, 1, 0, 0, 0},
        {"silence", kSilenceBit, 0, 490, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        CastOnEnemyOne(c.bits, false);
        enemy(1).noDownMark = c.noDownMark;
        ScriptedRolls rolls({{{0, 99, 0}}});
        Script(rolls);
        Apply();
        EXPECT_EQ(enemy(1).hp, c.hp);
        EXPECT_EQ(enemy(1).down, c.down);
        EXPECT_EQ(enemy(1).silenced, c.silenced);
        EXPECT_EQ(control().silenceInflicted, c.silenced);
    }
}

// The recoil is enemy 1's number after the all-target halving: 40 becomes 20 and the caster drops
// to 480. The reflector's own 30 plays no part. With 1200 the recoil is 600, more than the
// caster's 500, so HP stops at 0. Without the control flag there is no recoil, even though enemy 2
// still reflects.
TEST_F(AddedAilmentsTest, AReflectedAllTargetSpellRecoilsOnItsCaster) {
    struct Case {
        const char* name;
        int reflectedFlag, number, casterHp;
    };
    const std::vector<Case> cases = {
        {"recoil", 1, 40, 480},  // the first reached number after the halving
        {"recoil floors at 0", 1, 1200, 0},
        {"no reflector", 0, 40, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        CastOnEnemyOne(0, true);
        enemy(1).pendingValue = c.number;
        enemy(2).landed = 1;
        enemy(2).reflect = 1;
        enemy(2).pendingValue = 30;
        control().memberAllReflectedByEnemy = c.reflectedFlag;
        // The spell carries no ailment bits, so no draws are scripted.
        ScriptedRolls none;
        Script(none);
        Apply();
        EXPECT_EQ(member(0).hp, c.casterHp);
        EXPECT_EQ(enemy(2).hp, 500);
    }
}

}  // namespace
