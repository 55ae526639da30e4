// The four physical attack blocks: a member or an enemy strikes a battler of
// the other side or, confused, of its own.
#include "battle/BattleDice.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl20.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Resolves a physical attack on one battler over phases 4 to 7: hit and critical rolls, the damage
// number, the hit flags and the shake. Each entry method checks that the turn's action has its
// shape, then bundles attacker, target side, counter and number into a Strike for RunStrike.
// RunStrike counts calls, has RollAttack decide the outcome, and goes on shaking a struck target
// on later counted frames. Progress lives between calls in the Turn, the battle control record and
// the battlers; physicalResolved and physicalRetargeted keep the rolls from repeating.
constexpr int kFirstAttackPhase = 4;
constexpr int kLastAttackPhase = 7;
constexpr int kCountedFrame = 4;  // every fourth frame of phases 4..7
constexpr int kShake = 6;
constexpr int kCriticalShake = 9;
constexpr int kHitPoseEndFrame = 7;  // the hit pose ends on phase 7's last frame

// One attack: who strikes whom, with which counter, and where the number
// goes. The target index is the working copy of the actor's target.
template <class Attacker, class Target>
struct Strike {
    Attacker& attacker;
    Target* side;
    int sideCount;
    int& target;
    int& counter;
    int& number;    // record 0 of the target's side
    bool sameSide;  // rolls only on its first counted frame
    bool marksHit;  // sets and clears the target's wasHit
};

// Leaves the outcome in the attacker's critical and acted, the target's landed and s.number. Hit
// points are not touched.
template <class Attacker, class Target>
void RollAttack(Strike<Attacker, Target>& s, CallRolls& rolls, CObjectVqDXBtl20& resolver) {
    Attacker& a = s.attacker;
    Target& t = s.side[s.target];
    if (rolls.Chance(a.critRate)) {
        a.critical = 1;
        a.acted = 1;
        t.landed = 1;
    } else {
        a.acted = rolls.Chance(a.accuracy) ? 1 : 0;
        // The evasion roll is drawn even after a missed hit roll.
        t.landed = rolls.Chance(t.evasion) ? 0 : 1;
    }
    // Tests the flag, not this call's roll, which is why the retarget path clears critical before
    // rolling again. A critical doubles power and ignores defence: power 30 is spread from 60.
    if (a.critical == 1) {
        const int v = 2 * a.power;
        if (v > 0) s.number = DamageSpread(v, rolls);
        if (s.number <= 0) s.number = 1;
    } else if (a.acted == 1 && t.landed == 1) {
        // Power 12 against defence 20 gives -8, so no spread is drawn, and a number still at 0 is
        // raised to 1.
        const int d = a.power - t.defence;
        if (d > 0) s.number = DamageSpread(d, rolls);
        if (s.number <= 0) s.number = 1;
    }
    if (a.acted == 1 && t.landed == 1) resolver.PlayHitSe();
}

// The Strike is a copy, but its references write through to the Turn and the control record, so
// the counter and a repicked target survive the call.
template <class Attacker, class Target>
void RunStrike(Strike<Attacker, Target> s, BattleControl& bc, CallRolls& rolls,
               CObjectVqDXBtl20& resolver) {
    if (bc.phase < kFirstAttackPhase || bc.phase > kLastAttackPhase) return;
    if (s.target < 0 || s.target >= s.sideCount) s.target = 0;
    s.counter += 1;
    if (s.counter >= kCountedFrame) {
        s.counter = 0;
        // Against the other side, a target that falls after the roll can still be replaced on a
        // later counted frame; on the same side nothing is rolled once the attack is resolved. The
        // value is taken before physicalResolved is set below, so both blocks see the same answer.
        const bool mayRoll = !s.sameSide || bc.physicalResolved == 0;
        if (mayRoll && IsStanding(s.side[s.target]) && bc.physicalResolved == 0) {
            RollAttack(s, rolls, resolver);
            bc.physicalResolved = 1;
        }
        if (mayRoll && !IsStanding(s.side[s.target]) && bc.physicalRetargeted == 0) {
            s.target = RepickStanding(s.side, s.sideCount, s.target, rolls);
            // The first target's result must not carry over: a stale critical would give the new
            // target doubled damage.
            s.attacker.critical = 0;
            s.attacker.acted = 0;
            s.side[s.target].landed = 0;
            RollAttack(s, rolls, resolver);
            bc.physicalResolved = 1;
            bc.physicalRetargeted = 1;
        }
        Target& t = s.side[s.target];
        // Repeats on every counted frame while both flags stay set, so shake accumulates: three
        // counted frames of an ordinary hit add 18.
        if (s.attacker.acted == 1 && t.landed == 1) {
            t.asleep = 0;
            t.shake += s.attacker.critical == 1 ? kCriticalShake : kShake;
            if (s.marksHit) t.wasHit = 1;
        }
    }
    // Stands outside the counter test because this frame need not be a counted one.
    if (s.marksHit && bc.phase == kLastAttackPhase && bc.phaseFrame == kHitPoseEndFrame)
        s.side[s.target].wasHit = 0;
}

}  // namespace

void CObjectVqDXBtl20::MemberAttacksEnemy(Turn& t, CallRolls& rolls) {
    if (!MemberBlockOpen(t, kCommandAttack)) return;
    PartyBattler& a = battleScene->partyBattlers[t.actor];
    if (a.ownSide[t.slot] != 0 || a.allTargets[t.slot] != 0) return;
    BattleControl& bc = *battleScene->GetControl();
    EnemyBattler* enemies = battleScene->enemyBattlers;
    // The number goes to enemy record 0 whichever enemy t.foe names.
    RunStrike(
        Strike<PartyBattler, EnemyBattler>{a, enemies, kEnemyCount, t.foe, bc.memberAttackCounter,
                                           enemies[0].pendingValue, false, true},
        bc, rolls, *this);
}

void CObjectVqDXBtl20::MemberAttacksMember(Turn& t, CallRolls& rolls) {
    if (!MemberBlockOpen(t, kCommandAttack)) return;
    PartyBattler& a = battleScene->partyBattlers[t.actor];
    if (a.ownSide[t.slot] != 1 || a.allTargets[t.slot] != 0) return;
    BattleControl& bc = *battleScene->GetControl();
    PartyBattler* members = battleScene->partyBattlers;
    // Own-side attacks aim with t.ally and share memberAttackCounter with the attack on enemies.
    RunStrike(
        Strike<PartyBattler, PartyBattler>{a, members, kPartyCount, t.ally, bc.memberAttackCounter,
                                           members[0].pendingValue, true, true},
        bc, rolls, *this);
}

void CObjectVqDXBtl20::EnemyAttacksMember(Turn& t, CallRolls& rolls) {
    if (!EnemyBlockOpen(t)) return;
    // Enemy actor ids start at kFirstEnemyId, so the offset is removed to index the enemy array.
    EnemyBattler& a = battleScene->enemyBattlers[t.actor - kFirstEnemyId];
    if (a.actAttack[t.slot] != 1 || a.ownSide[t.slot] != 0 || a.allTargets[t.slot] != 0) return;
    BattleControl& bc = *battleScene->GetControl();
    PartyBattler* members = battleScene->partyBattlers;
    RunStrike(
        Strike<EnemyBattler, PartyBattler>{a, members, kPartyCount, t.foe, bc.enemyAttackCounter,
                                           members[0].pendingValue, false, true},
        bc, rolls, *this);
}

void CObjectVqDXBtl20::EnemyAttacksEnemy(Turn& t, CallRolls& rolls) {
    if (!EnemyBlockOpen(t)) return;
    EnemyBattler& a = battleScene->enemyBattlers[t.actor - kFirstEnemyId];
    if (a.actAttack[t.slot] != 1 || a.ownSide[t.slot] != 1 || a.allTargets[t.slot] != 0) return;
    BattleControl& bc = *battleScene->GetControl();
    EnemyBattler* enemies = battleScene->enemyBattlers;
    RunStrike(
        Strike<EnemyBattler, EnemyBattler>{a, enemies, kEnemyCount, t.ally, bc.enemyAttackCounter,
                                           enemies[0].pendingValue, true, true},
        bc, rolls, *this);
}
