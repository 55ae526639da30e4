/*
 * Checks what each kind of spell does by calling the resolver's ApplyMagic methods directly, so no
 * cost is paid and no hit roll is drawn. Cast fills one spell record, control() names the caster,
 * and the method chosen gives the sides and whether the cast is on one target or on all. The
 * methods for all targets still handle one target a call, and put its number in that target's own
 * record instead of record 0. The battle is set up once for each test, so later steps in a test
 * start from what earlier ones left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/CXa2.h"
#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/MagicKind.h"

namespace {

using battletest::BattleFixture;
constexpr int kSpell = 50;

class MagicEffectTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        CObjectVqDXBtl().SetupBattle();
        // Every sound number from 1 to 15 gets its own counter, so a test can also tell that no
        // other sound was played. Index 0 has no voice.
        for (int n = 1; n < 16; ++n)
            game->sound->seVoices[n] = std::make_unique<menutest::CountingVoice>(&played[n]);
        control().actorId = 1;  // member 1 casts
        member(1).magicId[0] = kSpell;
        member(1).magicPower = 20;
        // Stands for a hit roll that succeeded, which the applier reads but does not make itself.
        member(1).acted = 1;
    }
    MagicRecord& Spell() { return world().GetTables().magic[kSpell]; }
    void Cast(int kind, int power, int element = 0) {
        Spell().kind = kind;
        Spell().power = power;
        Spell().element = element;
    }
    CObjectVqDXBtl20 resolver;
    int played[16] = {};
};

TEST_F(MagicEffectTest, HealLeavesANegativeNumberAndAlwaysSounds) {
    Cast(kMagicHeal, 3);
    // Magic power 20 times spell power 3 is 60, so the draw runs from 0 to 59.
    ScriptedRolls rolls({{{0, 59, 32}}});
    Script(rolls);
    EXPECT_EQ(resolver.ApplyMagicPartyToParty(3), 1);
    EXPECT_EQ(member(0).pendingValue, -(60 - 0 + 1));  // the slot of a one-target heal
    EXPECT_EQ(member(3).landed, 1);
    EXPECT_EQ(played[14], 1);

    ScriptedRolls none;  // v of 0 draws nothing
    Script(none);
    // Zero magic power makes the amount 0 and leaves no range to draw from, yet the spell still
    // lands and is heard.
    member(1).magicPower = 0;
    member(0).pendingValue = 0;
    EXPECT_EQ(resolver.ApplyMagicPartyToPartyAll(2), 1);
    EXPECT_EQ(member(2).pendingValue, 0);
    EXPECT_EQ(played[14], 2);
    EXPECT_EQ(none.callsMade(), 0);
}

TEST_F(MagicEffectTest, AttackMagicRollsResistThenDamageAndElementSound) {
    struct Case {
        int resist, defence, acted, element;
        std::vector<ScriptedDraw> draws;
        int landed, slot, sound;
    };
    // The first draw must reach the target's resistance: against 10 a roll of 10 lands and a 9
    // does not, and against 100 even 99 fails. The second draw is made only if damage is left,
    // with a range of 0 to damage minus one. A missed cast still draws the resist roll but has no
    // number and no sound.
    const Case cases[] = {
        {10, 20, 1, 2, {{0, 99, 10}, {0, 19, 31}}, 1, 20 + 0, 6},  // 2*20-20 = 20
        {10, 20, 1, 9, {{0, 99, 50}, {0, 19, 19}}, 1, 20, 13},
        {10, 40, 1, 10, {{0, 99, 50}}, 1, 1, 10},              // no damage left: 1
        {10, 20, 1, 7, {{0, 99, 50}, {0, 19, 0}}, 1, 20, -1},  // an element with no sound
        {10, 20, 1, 2, {{0, 99, 9}}, 0, 0, -1},                // resisted
        {10, 20, 0, 2, {{0, 99, 99}}, 1, 0, -1},  // the cast missed; landed shows the roll
        {100, 0, 1, 2, {{0, 99, 99}}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        Cast(kMagicAttack, 2, c.element);
        // The loop sets up no new battle, so the record is cleared to keep landed and the number
        // of the previous case out of this one.
        enemy(2) = {};
        enemy(2).magicResist = c.resist;
        enemy(2).magicDefence = c.defence;
        member(1).acted = c.acted;
        int before[16];
        // The counters run on through all cases, so each case compares against a copy taken before
        // its call.
        std::copy(std::begin(played), std::end(played), before);
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        EXPECT_EQ(resolver.ApplyMagicPartyToEnemyAll(2), 1);
        EXPECT_EQ(enemy(2).landed, c.landed);
        EXPECT_EQ(enemy(2).pendingValue, c.slot);
        EXPECT_EQ(member(1).acted, c.acted);
        for (int n = 1; n < 16; ++n)
            EXPECT_EQ(played[n] - before[n], n == c.sound ? 1 : 0) << "sound " << n;
    }
}

// Raising and lowering cancel each other: a spell that meets the opposite flag puts defence back
// to baseDefence, here 30, and clears the flag without setting its own. One that meets its own
// flag changes nothing.
TEST_F(MagicEffectTest, RaisingAndLoweringKinds) {
    struct Case {
        const char* what;
        int kind, power, defence, up, down, resist;
        std::vector<ScriptedDraw> draws;
        int newDefence, newUp, newDown, landed, barrier;
    };
    // Raising multiplies, so 50 by 2 gives 100 and a draw of 0 to 99. Lowering first draws against
    // resistance, then divides: 50 by 2 gives 25 and a draw of 0 to 24, while 50 by 60 gives 0 and
    // leaves the stat alone. Power 0 lowers nothing but can still undo a raise. The barrier kind
    // sets the barrier even when the stat cannot rise and landed stays 0.
    const Case cases[] = {
        {"raise", kMagicDefenceUp, 2, 50, 0, 0, 0, {{0, 99, 64}}, 100 - 1 + 2, 1, 0, 1, 0},
        {"raise a lowered stat", kMagicDefenceUp, 2, 10, 0, 1, 0, {}, 30, 0, 0, 1, 0},
        {"raise a raised stat", kMagicDefenceUp, 2, 80, 1, 0, 0, {}, 80, 1, 0, 0, 0},
        {"raise a stat of 0", kMagicDefenceUp, 2, 0, 0, 0, 0, {}, 0, 0, 0, 0, 0},
        {"raise with barrier", kMagicDefenceUpBarrier, 2, 80, 1, 0, 0, {}, 80, 1, 0, 0, 1},
        {"lower", kMagicDefenceDown, 2, 50, 0, 0, 0, {{0, 99, 0}, {0, 24, 24}}, 25, 0, 1, 1, 0},
        {"lower a raised stat", kMagicDefenceDown, 2, 90, 1, 0, 0, {{0, 99, 0}}, 30, 0, 0, 1, 0},
        {"lower below power", kMagicDefenceDown, 60, 50, 0, 0, 0, {{0, 99, 0}}, 50, 0, 0, 0, 0},
        {"lower resisted", kMagicDefenceDown, 2, 50, 0, 0, 50, {{0, 99, 49}}, 50, 0, 0, 0, 0},
        {"lower with power 0", kMagicDefenceDown, 0, 50, 0, 0, 0, {{0, 99, 0}}, 50, 0, 0, 0, 0},
        {"power 0 still restores", kMagicDefenceDown, 0, 90, 1, 0, 0, {{0, 99, 0}}, 30, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cast(c.kind, c.power);
        PartyBattler& t = member(4);
        t.defence = c.defence;
        t.baseDefence = 30;
        t.defenceUp = c.up;
        t.defenceDown = c.down;
        t.magicResist = c.resist;
        t.barrier = 0;
        // Neither outcome is -1, so the check also shows that the applier wrote landed in every
        // case.
        t.landed = -1;
        ScriptedRolls rolls;
        if (!c.draws.empty()) rolls.Add(c.draws);
        Script(rolls);
        // The result is 1 even if the spell was resisted or changed nothing; it does not say
        // whether the spell landed.
        EXPECT_EQ(resolver.ApplyMagicPartyToParty(4), 1);
        EXPECT_EQ(t.defence, c.newDefence);
        EXPECT_EQ(t.defenceUp, c.newUp);
        EXPECT_EQ(t.defenceDown, c.newDown);
        EXPECT_EQ(t.landed, c.landed);
        EXPECT_EQ(t.barrier, c.barrier);
    }
}

TEST_F(MagicEffectTest, CuresReleaseBarrierAndReflectDrawNothing) {
    ScriptedRolls none;
    Script(none);
    EnemyBattler& t = enemy(1);
    t.poisoned = t.asleep = t.stoned = t.silenced = 1;
    Cast(kMagicCureSleep, 1);
    EXPECT_EQ(resolver.ApplyMagicPartyToEnemy(1), 1);
    EXPECT_EQ(t.asleep, 0);
    EXPECT_EQ(t.poisoned, 1);
    Cast(kMagicCureAll, 1);
    EXPECT_EQ(resolver.ApplyMagicPartyToEnemy(1), 1);
    EXPECT_EQ(t.poisoned + t.stoned + t.silenced, 0);
    // Release copies the base value back over the raised one, 99 to 40, besides clearing the
    // flags.
    t.power = 99;
    t.basePower = 40;
    t.powerUp = 1;
    t.speedDown = 1;
    t.barrier = t.reflect = 1;
    Cast(kMagicRelease, 1);
    EXPECT_EQ(resolver.ApplyMagicPartyToEnemy(1), 1);
    EXPECT_EQ(t.power, 40);
    EXPECT_EQ(t.powerUp + t.speedDown + t.barrier + t.reflect, 0);
    Cast(kMagicReflect, 1);
    EXPECT_EQ(resolver.ApplyMagicPartyToEnemy(1), 1);
    EXPECT_EQ(t.reflect, 1);
    EXPECT_EQ(t.landed, 1);
    // Kinds with no effect in this applier, a negative one among them, return 0 and must leave
    // landed untouched.
    for (int kind : {0, 2, 3, 8, 11, 26, 27, 33, -1}) {
        Cast(kind, 1);
        t.landed = 0;
        EXPECT_EQ(resolver.ApplyMagicPartyToEnemy(1), 0) << kind;
        EXPECT_EQ(t.landed, 0);
    }
    EXPECT_EQ(none.callsMade(), 0);
}

TEST_F(MagicEffectTest, DrainsMoveThePoolAndLeaveNumbersForThePopups) {
    // One target: the target's number in enemy record 0, the caster's negated.
    Cast(kMagicMpDrain, 1);
    enemy(3).mp = 12;
    member(1).mp = 2;
    // The resist draw comes first, then the amount. A 5 takes the enemy from 12 to 7 and the
    // caster from 2 to 7.
    ScriptedRolls one({{{0, 99, 0}, {1, 30, 5}}});
    Script(one);
    EXPECT_EQ(resolver.ApplyMagicPartyToEnemy(3), 1);
    EXPECT_EQ(enemy(3).mp, 7);
    EXPECT_EQ(member(1).mp, 7);
    EXPECT_EQ(enemy(0).pendingValue, 5);
    EXPECT_EQ(member(1).pendingValue, -5);
    EXPECT_EQ(control().drainMp, 1);

    // All targets: each target's own number, minus their sum in the caster's;
    // a pool not above the amount is taken whole.
    Cast(kMagicHpDrain, 1);
    // The caster's number adds up over the calls, so it has to start at 0. Enemy 1 loses 9 of 30,
    // enemy 2 has only 4 to give, and the caster gains 13, from 10 to 23.
    member(1).pendingValue = 0;
    member(1).hp = 10;
    enemy(1).hp = 30;
    enemy(2).hp = 4;
    ScriptedRolls all({{{0, 99, 0}, {1, 20, 9}}, {{0, 99, 0}, {1, 20, 9}}});
    Script(all);
    resolver.ApplyMagicPartyToEnemyAll(1);
    resolver.ApplyMagicPartyToEnemyAll(2);
    EXPECT_EQ(enemy(1).pendingValue, 9);
    EXPECT_EQ(enemy(2).pendingValue, 4);
    EXPECT_EQ(enemy(2).hp, 0);
    EXPECT_EQ(member(1).pendingValue, -13);
    EXPECT_EQ(member(1).hp, 23);
    EXPECT_EQ(control().drainHp, 1);

    // On the caster itself nothing moves, and the flag is still set.
    Cast(kMagicEnDrain, 1);
    member(1).en = 8;
    member(1).pendingValue = 0;
    member(0).pendingValue = 0;
    ScriptedRolls self({{{0, 99, 0}, {1, 30, 3}}});
    Script(self);
    resolver.ApplyMagicPartyToParty(1);
    EXPECT_EQ(member(1).en, 8);
    EXPECT_EQ(member(0).pendingValue, 0);
    EXPECT_EQ(control().drainEn, 1);

    // A caster with no magic power drains 0 without an amount roll.
    Cast(kMagicHpDrain, 1);
    member(1).magicPower = 0;
    enemy(4).hp = 30;
    // A leftover 7 shows that a drain of 0 still writes its number.
    enemy(0).pendingValue = 7;
    ScriptedRolls weak({{{0, 99, 0}}});
    Script(weak);
    resolver.ApplyMagicPartyToEnemy(4);
    EXPECT_EQ(enemy(4).hp, 30);
    EXPECT_EQ(enemy(0).pendingValue, 0);

    // A resisted drain sets no flag.
    control().drainMp = 0;
    Cast(kMagicMpDrain, 1);
    enemy(5).magicResist = 50;
    ScriptedRolls resisted({{{0, 99, 49}}});
    Script(resisted);
    resolver.ApplyMagicPartyToEnemy(5);
    EXPECT_EQ(control().drainMp, 0);
    EXPECT_EQ(enemy(5).landed, 0);
}

TEST_F(MagicEffectTest, EnemyCasterUsesItsActionSlot) {
    // An enemy's spell is found through its index and its action slot. Slot 0 holds no test spell,
    // so reading the wrong slot would not give the expected 30, which is 10 times 3 less a defence
    // of 0.
    control().actorId = kFirstEnemyId + 2;
    control().actorEnemyIndex = 2;
    control().enemyActionSlot = 1;
    enemy(2).magicId[1] = kSpell;
    enemy(2).magicId[0] = 0;
    enemy(2).magicPower = 10;
    enemy(2).acted = 1;
    Cast(kMagicAttack, 3, 4);
    member(3).magicDefence = 0;
    member(3).magicResist = 0;
    ScriptedRolls rolls({{{0, 99, 0}, {0, 29, 0}}});
    Script(rolls);
    EXPECT_EQ(resolver.ApplyMagicEnemyToParty(3), 1);
    EXPECT_EQ(member(0).pendingValue, 30);
    EXPECT_EQ(played[5], 1);
}

}  // namespace
