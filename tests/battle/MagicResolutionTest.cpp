/*
 * Runs whole spell turns through ResolveBattleAction, from the cost test and the hit roll through
 * re-picked targets, barrier and reflect to the effect itself. A cast helper writes the spell's
 * kind and the caster's choice and places the caster on the first frame of its turn; TurnOf can
 * then jump to the later frame that ends the hit pose. The scripted draws also pin the order, with
 * the hit roll before a re-pick and the re-pick before an amount. Two tests bring in
 * CObjectVqDXBtl21, which shares the battler records and the control block with the resolver.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/AddedAilments.h"
#include "battle/BattleTerms.h"
#include "battle/BattleTestSupport.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CObjectVqDXBtl21.h"
#include "battle/MagicKind.h"

namespace {

using battletest::BattleFixture;
constexpr int kSpell = 50;
constexpr int kFirstEnemy = kFirstEnemyId;

class MagicResolutionTest : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Fresh();
    }
    // A new battle of formation 0 with its round running.
    void Fresh() {
        // The previous case's scripted source is gone by now, and tests that script nothing run on
        // this one.
        game->rolls = &constant;
        vars().battleSetUpDone = 0;
        CObjectVqDXBtl().SetupBattle();
        vars().battleRoundRunning = 1;
        for (int k = 0; k < kBattlerCount; ++k) control().turnOrder[k].battlerId = k;
        // Set after SetupBattle so that the battle's own values for accuracy and resistance do not
        // decide a test. Tests that need other values write them after Fresh.
        for (int m = 0; m < kPartyCount; ++m) {
            member(m).magicAccuracy = 100;
            member(m).magicResist = 0;
        }
        for (int e = 0; e < kEnemyCount; ++e) {
            enemy(e).magicAccuracy = 100;
            enemy(e).magicResist = 0;
        }
        // Formation 0 holds enemies 0..2; the other slots are empty.
        ASSERT_EQ(enemy(3).absent, 1);
    }
    MagicRecord& Spell() { return world().GetTables().magic[kSpell]; }
    // The costs sit in the spell record rather than in the battle, and they are charged for each
    // pass of a reflected spell.
    void Costs(int mp, int en) {
        Spell().mpCost = mp;
        Spell().enCost = en;
    }
    // Member `m` casts the spell of the given kind at the first frame of its turn.
    void MemberCasts(int m, int kind, int foe, int ally, bool ownSide, bool all) {
        Spell().kind = kind;
        vars().memberCommand[m] = kCommandMagic;
        PartyBattler& a = member(m);
        a.magicId[0] = kSpell;
        // Both targets matter even for a cast on a foe: a spell turned back switches ownSide to 1
        // and then works with allyTarget.
        a.foeTarget[0] = foe;
        a.allyTarget[0] = ally;
        a.ownSide[0] = ownSide ? 1 : 0;
        a.allTargets[0] = all ? 1 : 0;
        TurnOf(m, 0, 1);
    }
    void EnemyCasts(int e, int kind, int foe, int ally, bool ownSide, bool all) {
        Spell().kind = kind;
        // An enemy has no command word; actMagic marks slot 0 as a spell. Its foe index names a
        // party member.
        EnemyBattler& a = enemy(e);
        a.actMagic[0] = 1;
        a.magicId[0] = kSpell;
        a.foeTarget[0] = foe;
        a.allyTarget[0] = ally;
        a.ownSide[0] = ownSide ? 1 : 0;
        a.allTargets[0] = all ? 1 : 0;
        TurnOf(kFirstEnemy + e, 0, 1);
    }
    // Taking phase and frame lets a test go straight to phase 7, frame 7 without playing the
    // frames between.
    void TurnOf(int actor, int phase, int frame) {
        control().turnOrder[0].battlerId = actor;
        control().turnIndex = 0;
        control().phase = phase;
        control().phaseFrame = frame;
    }
    void Resolve() { CObjectVqDXBtl20().ResolveBattleAction(); }
};

// Member 0 casts a barrier on enemy 1 with mp 10 and en 20.
TEST_F(MagicResolutionTest, CostsAreTestedBeforeTheHitRollAndPaidWhenTheSpellTakes) {
    struct Case {
        const char* name;
        int mpCost, enCost;
        ScriptedRolls::Call draws;  // the resolver's own source
        int noPowerWord, acted, mp, en, target, barrier;
    };
    // A cost equal to the pool is still paid, so 10 and 20 both end at 0. One point more fails
    // before any hit roll: the single draw is then a re-pick among the three enemies, which moves
    // the target to 2 or 0, and neither pool is touched. With accuracy 50 the barrier takes on a
    // roll of 99 as well as on 0.
    const std::vector<Case> cases = {
        {"exactly enough", 10, 20, {{0, 99, 99}}, 0, 1, 0, 0, 1, 1},
        {"mp short", 11, 0, {{0, 2, 2}}, 1, 0, 10, 20, 2, 0},
        {"en short", 0, 21, {{0, 2, 0}}, 1, 0, 10, 20, 0, 0},
        {"free", 0, 0, {{0, 99, 0}}, 0, 1, 10, 20, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        member(0).mp = 10;
        member(0).en = 20;
        member(0).magicAccuracy = 50;
        Costs(c.mpCost, c.enCost);
        MemberCasts(0, kMagicBarrier, 1, 0, false, false);
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        Resolve();
        EXPECT_EQ(control().noPowerWord, c.noPowerWord);
        EXPECT_EQ(member(0).acted, c.acted);
        EXPECT_EQ(member(0).mp, c.mp);
        EXPECT_EQ(member(0).en, c.en);
        EXPECT_EQ(member(0).foeTarget[0], c.target);
        EXPECT_EQ(enemy(c.target).barrier, c.barrier);
        // The resolver takes one source for the whole call, however many draws it makes from it.
        EXPECT_EQ(rolls.callsMade(), 1);
    }
}

TEST_F(MagicResolutionTest, OnlyReleasePassesABarrierAndABlockedSpellCostsNothing) {
    struct Case {
        int kind;
        int mp, reflect;
    };
    // Both spells meet the barrier on enemy 1 with 10 MP and a cost of 3. Reflect is stopped and
    // leaves 10, while release goes through, pays down to 7 and removes the barrier. The hit roll
    // is drawn either way.
    for (const Case& c : std::vector<Case>{{kMagicReflect, 10, 0}, {kMagicRelease, 7, 0}}) {
        SCOPED_TRACE(c.kind);
        Fresh();
        member(0).mp = 10;
        Costs(3, 0);
        enemy(1).barrier = 1;
        MemberCasts(0, c.kind, 1, 0, false, false);
        ScriptedRolls rolls({{{0, 99, 0}}});
        Script(rolls);
        Resolve();
        EXPECT_EQ(member(0).mp, c.mp);
        EXPECT_EQ(enemy(1).reflect, c.reflect);
        EXPECT_EQ(enemy(1).barrier, c.kind == kMagicRelease ? 0 : 1);
    }
}

TEST_F(MagicResolutionTest, AFallenTargetIsRepickedAmongTheStandingBeforeTheFamilyActs) {
    member(0).mp = 10;
    Costs(0, 0);
    // With enemy 1 down the list holds enemies 0 and 2. The draw is an index into that list and
    // not a slot number, so a 1 means enemy 2.
    enemy(1).knockedOut = 1;
    MemberCasts(0, kMagicBarrier, 1, 0, false, false);
    ScriptedRolls rolls({{{0, 99, 0}, {0, 1, 1}}});  // hit, then one of enemies 0 and 2
    Script(rolls);
    Resolve();
    EXPECT_EQ(member(0).foeTarget[0], 2);
    EXPECT_EQ(enemy(2).barrier, 1);
    EXPECT_EQ(enemy(1).barrier, 0);
}

// Enemy 1 reflects member 0's barrier: the own-side block casts it again on
// the caster in the same call, with its own cost test and hit roll.
TEST_F(MagicResolutionTest, AReflectedOneTargetSpellTurnsOnItsCasterAndCostsTwice) {
    struct Case {
        const char* name;
        int mp;
        ScriptedRolls::Call draws;
        int mpAfter, noPowerWord, casterBarrier, ally;
    };
    // Each pass costs 4. From 8 MP both are paid and the caster ends with the barrier. From 6 only
    // 2 are left for the second pass, so it raises the no-power word, draws a member from all five
    // and gives the caster nothing.
    const std::vector<Case> cases = {
        {"both passes paid", 8, {{0, 99, 0}, {0, 99, 0}}, 0, 0, 1, 0},
        // The second pass finds 4 MP left and re-picks a standing member.
        {"second pass short", 6, {{0, 99, 0}, {0, 4, 3}}, 2, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        member(0).mp = c.mp;
        Costs(4, 0);
        enemy(1).reflect = 1;
        // The ally target starts at 2, so that an end value of 0 shows the reflect wrote the
        // caster's own index there.
        MemberCasts(0, kMagicBarrier, 1, 2, false, false);
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        Resolve();
        // The reflector gets the effect too; turning the spell back adds a second pass and does
        // not undo the first.
        EXPECT_EQ(enemy(1).barrier, 1);
        EXPECT_EQ(member(0).ownSide[0], 1);
        EXPECT_EQ(control().reflected, 1);
        // A one-target cast uses mark 0 although enemy 1 reflected it. A cast on all marks the
        // reflector's own slot instead.
        EXPECT_EQ(control().reflectMark[0], 1);
        EXPECT_EQ(member(0).mp, c.mpAfter);
        EXPECT_EQ(control().noPowerWord, c.noPowerWord);
        EXPECT_EQ(member(0).barrier, c.casterBarrier);
        EXPECT_EQ(member(0).allyTarget[0], c.ally);
        EXPECT_EQ(control().memberToMemberDone, 1 - c.noPowerWord);
    }
}

TEST_F(MagicResolutionTest, AReflectSpellAndWeaponMagicAreNeverTurnedBack) {
    // The first round casts a spell of the reflect kind, the second a weapon magic that cures
    // poison. Either one must leave the side, the marks and the target's reflect as they were.
    for (int id : {kSpell, kFirstWeaponMagic + 1}) {
        SCOPED_TRACE(id);
        Fresh();
        world().GetTables().magic[id].kind = id == kSpell ? kMagicReflect : kMagicCurePoison;
        member(0).mp = 10;
        enemy(1).reflect = 1;
        enemy(1).barrier = id == kSpell ? 0 : 1;  // weapon magic goes through a barrier
        enemy(1).poisoned = 1;
        MemberCasts(0, world().GetTables().magic[id].kind, 1, 0, false, false);
        // This has to follow MemberCasts, which writes kSpell into the slot.
        member(0).magicId[0] = id;
        ScriptedRolls rolls({{{0, 99, 0}}});
        Script(rolls);
        Resolve();
        EXPECT_EQ(member(0).ownSide[0], 0);
        EXPECT_EQ(control().reflectMark[0], 0);
        EXPECT_EQ(enemy(1).reflect, 1);
        EXPECT_EQ(enemy(1).poisoned, id == kSpell ? 1 : 0);
    }
}

// Revive goes to a random knocked-out battler when its target stands, and
// still costs when nobody is down.
TEST_F(MagicResolutionTest, ReviveAndFullReviveRepickFromTheirOwnLists) {
    struct Case {
        const char* name;
        int kind, target;
        int knockedOut;  // an enemy knocked out beforehand, -1 for none
        ScriptedRolls::Call draws;
        int finalTarget, landed, number;
    };
    // Revive looks for a knocked-out battler, and with a single one it still draws 0 to 0 before
    // the amount, where 8 gives 9 HP. With nobody down only the hit roll is drawn. Full revive
    // accepts a standing target and re-picks only because slot 4 is empty.
    const std::vector<Case> cases = {
        {"revive the fallen", kMagicRevive, 2, 2, {{0, 99, 0}, {0, 8, 4}}, 2, 1, -5},
        {"revive repicks", kMagicRevive, 0, 2, {{0, 99, 0}, {0, 0, 0}, {0, 8, 8}}, 2, 1, -9},
        {"nobody to revive", kMagicRevive, 1, -1, {{0, 99, 0}}, 1, 0, 0},
        {"full revive standing", kMagicFullRevive, 1, -1, {{0, 99, 0}}, 1, 1, -51},
        // Enemy slot 4 is empty: one of the three present enemies instead.
        {"full revive repicks", kMagicFullRevive, 4, -1, {{0, 99, 0}, {0, 2, 2}}, 2, 1, -52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        member(0).mp = 10;
        Costs(2, 0);
        if (c.knockedOut >= 0) {
            enemy(c.knockedOut).knockedOut = 1;
            enemy(c.knockedOut).poisoned = 1;
        }
        MemberCasts(0, c.kind, c.target, 0, false, false);
        ScriptedRolls rolls({c.draws});
        Script(rolls);
        Resolve();
        EXPECT_EQ(member(0).foeTarget[0], c.finalTarget);
        EXPECT_EQ(enemy(c.finalTarget).landed, c.landed);
        EXPECT_EQ(enemy(c.finalTarget).knockedOut, 0);
        // Reviving clears the poison given beforehand along with the knockout.
        EXPECT_EQ(enemy(c.finalTarget).poisoned, 0);
        EXPECT_EQ(enemy(0).pendingValue, c.number);
        // The cost of 2 is paid from 10 in every case, also when the spell finds nobody.
        EXPECT_EQ(member(0).mp, 8);
    }
}

TEST_F(MagicResolutionTest, CureAllOnAStandingTargetAlsoCuresOneStonedBattler) {
    member(0).mp = 10;
    Costs(0, 0);
    enemy(0).poisoned = 1;
    enemy(2).stoned = 1;
    MemberCasts(0, kMagicCureAll, 0, 0, false, false);
    ScriptedRolls rolls({{{0, 99, 0}, {0, 0, 0}}});  // hit, then the one stoned enemy
    Script(rolls);
    Resolve();
    EXPECT_EQ(enemy(0).poisoned, 0);
    EXPECT_EQ(enemy(2).stoned, 0);
    // The extra cure stores its own pick in the target slot, so the slot names enemy 2 although
    // enemy 0 was cured as well.
    EXPECT_EQ(member(0).foeTarget[0], 2);
}

TEST_F(MagicResolutionTest, AnAllTargetCastMarksEveryReflectorAndPaysOnce) {
    member(0).mp = 10;
    Costs(3, 0);
    enemy(1).reflect = 1;
    enemy(2).barrier = 1;
    // Ally 4 is passed so that the 0 checked below can only come from the reflect, which points
    // the spell back at its caster.
    MemberCasts(0, kMagicBarrier, 0, 4, false, true);
    ScriptedRolls rolls({{{0, 99, 0}}});
    Script(rolls);
    Resolve();
    EXPECT_EQ(enemy(0).barrier, 1);
    EXPECT_EQ(enemy(1).barrier, 1);
    // Here the reflect is only noted in this flag and in the mark of slot 1. No second pass runs
    // in this call, so the cost of 3 is paid once and 7 MP remain.
    EXPECT_EQ(control().memberAllReflectedByEnemy, 1);
    EXPECT_EQ(control().reflectMark[1], 1);
    EXPECT_EQ(control().reflectMark[0], 0);
    EXPECT_EQ(member(0).allyTarget[0], 0);
    EXPECT_EQ(member(0).mp, 7);
}

TEST_F(MagicResolutionTest, AnAllTargetReviveDrawsOneAmountPerRevivedBattlerInSlotOrder) {
    member(0).mp = 10;
    Costs(0, 0);
    enemy(0).knockedOut = 1;
    enemy(2).knockedOut = 1;
    MemberCasts(0, kMagicRevive, 0, 0, false, true);
    // One hit roll serves the whole side. The 1 gives enemy 0 two HP and the 6 gives enemy 2
    // seven; enemy 1 stands and takes no draw.
    ScriptedRolls rolls({{{0, 99, 0}, {0, 8, 1}, {0, 8, 6}}});
    Script(rolls);
    Resolve();
    EXPECT_EQ(enemy(0).pendingValue, -2);
    EXPECT_EQ(enemy(2).pendingValue, -7);
    EXPECT_EQ(enemy(1).pendingValue, 0);
}

// Enemy 0 is knocked out and poisoned, enemy 1 stoned, enemy 2 poisoned with
// no MP; member 0 casts on all enemies. Every roll is 0, so a revive restores
// 1 HP.
TEST_F(MagicResolutionTest, AnAllTargetCastReachesTheFallenAndTheStonedByItsKind) {
    struct Case {
        const char* name;
        int kind;
        int pending[3], landed[3], knockedOut[3], stoned[3], poisoned[3];
    };
    // The stone cure lands on enemy 1 alone. Cure all reaches the stoned and the standing but not
    // the knocked-out enemy 0, which keeps its poison. Revive does the opposite: it lands only on
    // enemy 0, clears its poison too, and leaves the others as they are. Full revive lands on all
    // three and clears everything.
    const std::vector<Case> cases = {
        {"stone cure", kMagicCureStone, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}},
        {"cure all", kMagicCureAll, {0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"revive", kMagicRevive, {-1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"full revive",
         kMagicFullRevive,
         {-50, -51, -52},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        member(0).mp = 10;
        Costs(0, 0);
        enemy(0).knockedOut = 1;
        enemy(0).poisoned = 1;
        enemy(1).stoned = 1;
        enemy(2).poisoned = 1;
        // An empty pool below a maximum of 9 would show a refill, which the last check rules out.
        enemy(2).mp = 0;
        enemy(2).maxMp = 9;
        MemberCasts(0, c.kind, 0, 0, false, true);
        Resolve();
        for (int e = 0; e < 3; ++e) {
            SCOPED_TRACE(e);
            EXPECT_EQ(enemy(e).pendingValue, c.pending[e]);
            EXPECT_EQ(enemy(e).landed, c.landed[e]);
            EXPECT_EQ(enemy(e).knockedOut, c.knockedOut[e]);
            EXPECT_EQ(enemy(e).stoned, c.stoned[e]);
            EXPECT_EQ(enemy(e).poisoned, c.poisoned[e]);
        }
        EXPECT_EQ(member(0).acted, 1);
        EXPECT_EQ(enemy(2).mp, 0);  // a spell restores no MP
    }
}

TEST_F(MagicResolutionTest, ReleaseResetsBothSidesIncludingTheCaster) {
    member(0).mp = 10;
    Costs(0, 0);
    member(0).powerUp = 1;
    member(0).power = 99;
    member(0).basePower = 12;
    member(0).reflect = 1;
    enemy(1).barrier = 1;
    enemy(2).speedDown = 1;
    enemy(2).speed = 1;
    enemy(2).baseSpeed = 8;
    // The cast names the party as its target side, yet enemies 1 and 2 are reset as well. Neither
    // member 0's reflect nor enemy 1's barrier holds the spell off; both are removed by it.
    EnemyCasts(0, kMagicRelease, 0, 0, false, true);
    ScriptedRolls rolls({{{0, 99, 0}}});
    Script(rolls);
    Resolve();
    EXPECT_EQ(member(0).power, 12);
    EXPECT_EQ(member(0).powerUp, 0);
    EXPECT_EQ(member(0).reflect, 0);
    EXPECT_EQ(enemy(1).barrier, 0);
    EXPECT_EQ(enemy(2).speed, 8);
    EXPECT_EQ(enemy(2).speedDown, 0);
    EXPECT_EQ(member(3).landed, 1);
    EXPECT_EQ(enemy(0).acted, 1);
    EXPECT_EQ(control().enemyToPartyDone, 1);
}

TEST_F(MagicResolutionTest, EnemyAttackMagicSetsTheHitPoseUntilPhaseSevenFrameSeven) {
    enemy(0).mp = 10;
    enemy(0).magicPower = 10;
    Costs(0, 0);
    Spell().power = 1;
    member(2).magicDefence = 0;
    EnemyCasts(0, kMagicAttack, 2, 0, false, false);
    // The resolver's hit roll, then the family's own resist and spread.
    ScriptedRolls rolls({{{0, 99, 0}}, {{0, 99, 50}, {0, 9, 0}}});
    Script(rolls);
    Resolve();
    EXPECT_EQ(member(0).pendingValue, 10);
    EXPECT_EQ(member(2).wasHit, 1);
    EXPECT_EQ(control().enemyToMemberDone, 1);

    ScriptedRolls none;
    Script(none);
    // The later frame must only end the pose; a second cast would draw from the empty source.
    TurnOf(kFirstEnemy, 7, 7);
    Resolve();
    EXPECT_EQ(member(2).wasHit, 0);
    EXPECT_EQ(none.callsMade(), 0);
}

// Member 2 reflects the enemy's attack spell, played frame by frame through
// the rules' steps of a battle frame. The reflect turns the caster's side to
// its own, so the enemy's one-member block no longer matches the slot when
// the hit pose ends: member 2 shows the hit cell during the turn and its
// standing cell once the turn is over.
TEST_F(MagicResolutionTest, AMemberWhoReflectsAnEnemySpellShowsItsStandingCellAfterTheTurn) {
    constexpr int kHitCellX = 128, kHitCellY = 80;
    enemy(0).mp = 10;
    enemy(0).magicPower = 10;
    Costs(0, 0);
    Spell().power = 1;
    member(2).reflect = 1;
    EnemyCasts(0, kMagicAttack, 2, 0, false, false);
    // The round is marked as running but the turn as not yet started, so the clock itself opens
    // the turn instead of finding it half done.
    control().roundStarted = 1;
    control().turnStarted = 0;
    control().turnCursor = 0;
    control().phaseFrame = 0;  // the clock's first step makes it frame 1
    bool hitShown = false;
    int frames = 0;
    // The loop ends once the turn index moves on; the limit of 200 keeps a turn that never ends
    // from hanging the test.
    while (control().turnIndex == 0 && frames < 200) {
        ++frames;
        // The order within a frame matters: the clock steps first and the pose cells are read,
        // then the resolver acts, then its result is applied. A hit set by the resolver can
        // therefore show no earlier than the next frame's check.
        CObjectVqDXBtl().UpdateBattleRound();
        if (control().poseCellX[2] == kHitCellX && control().poseCellY[2] == kHitCellY)
            hitShown = true;
        Resolve();
        CObjectVqDXBtl21().ApplyActionResult();
    }
    EXPECT_EQ(frames, 96);
    EXPECT_EQ(enemy(0).ownSide[0], 1);  // the spell was turned back
    EXPECT_TRUE(hitShown);
    for (int m = 0; m < kPartyCount; ++m) EXPECT_EQ(member(m).wasHit, 0) << m;
    EXPECT_EQ(control().poseCellX[2], 0);
    EXPECT_EQ(control().poseCellY[2], 0);
}

// Member 0's attack spell on the whole party carries Silence and silences its
// own caster in the applier; the pose still ends, except for a stoned member.
TEST_F(MagicResolutionTest, ACasterSilencedByItsOwnAllTargetSpellStillEndsTheHitPose) {
    member(0).mp = 10;
    member(0).magicPower = 10;
    Costs(0, 0);
    Spell().power = 1;
    MemberCasts(0, kMagicAttack, 0, 0, true, true);
    Resolve();
    for (int m = 0; m < kPartyCount; ++m) ASSERT_EQ(member(m).wasHit, 1) << m;
    // The silence bit is set only after the cast has resolved, so that the applier silences the
    // caster in mid-turn and not before it could cast.
    battle().partyAttributes[0].actionBits = kSilenceBit;
    CObjectVqDXBtl21().ApplyActionResult();
    ASSERT_EQ(member(0).silenced, 1);
    // Stoned after the hit, member 4 is passed over when the pose ends and so keeps wasHit at 1.
    member(4).stoned = 1;

    // The caster is silenced by now, which would stop a new cast but must not stop the end of the
    // pose.
    TurnOf(0, 7, 7);
    Resolve();
    for (int m = 0; m < kPartyCount; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(member(m).wasHit, m == 4 ? 1 : 0);
    }
}

TEST_F(MagicResolutionTest, ASilencedCasterDrawsNothingAndPaysNothing) {
    // The 10 MP would cover the cost of 5, so silence alone stops the cast, and it does so before
    // the hit roll.
    member(0).mp = 10;
    member(0).silenced = 1;
    Costs(5, 0);
    MemberCasts(0, kMagicBarrier, 1, 0, false, false);
    ScriptedRolls none;
    Script(none);
    Resolve();
    EXPECT_EQ(member(0).mp, 10);
    EXPECT_EQ(enemy(1).barrier, 0);
    EXPECT_EQ(none.callsMade(), 0);
}

}  // namespace
