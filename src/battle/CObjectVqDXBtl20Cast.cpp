// The eight magic blocks: a member or an enemy casts on one battler or on a
// whole side, of the other side or of its own. The per-target effects are the
// effect family's; the kinds that reach fallen or stoned battlers and release
// are done here.
#include "battle/BattleDice.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CallRolls.h"
#include "battle/FallenRules.h"
#include "battle/MagicKind.h"
#include "battle/StatRelease.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Carries out a spell on a single frame of the turn, phase 0 frame 1. MemberCasts and EnemyCasts
// match the block number against the action's side and target form, look up the spell and build a
// CastContext. CastOnOne or CastOnAll then checks MP and EN, rolls the caster's accuracy, calls
// the effect routine, handles barrier and reflect, and takes the cost. Results are left in the
// battlers' acted, landed and wasHit flags and in the battle control record.
constexpr int kCastPhase = 0;
constexpr int kCastFrame = 1;

constexpr int kMarkOtherSide = 1;
constexpr int kMarkOwnSide = 2;

// An id without a case keeps the current anchor, so a value set earlier stays in force.
int EffectAnchor(int id, int current) {
    switch (id) {
        case 67:
        case 68:
        case 69:
        case 71:
        case 73:
        case 84:
        case 85:
        case 86:
        case 88:
            return 1;
        case 70:
        case 80:
            return 2;
        default:
            return current;
    }
}

// Which of the eight blocks runs: the caster's side, the target side and the
// one- or all-target form, and what its reflect writes.
struct BlockForm {
    bool ownSide;   // the target side is the caster's
    bool toParty;   // the targets are members
    int markValue;  // reflectMark written by a reflecting target
};

// The references point at live battle data, so writes take effect at once. In an own-side cast on
// one target, ally and the target argument of CastOnOne are the same variable.
template <class Caster, class Target>
struct CastContext {
    Caster& caster;
    int casterIndex;  // member position or enemy index
    int slot;
    Target* side;
    int count;
    int& ally;  // the caster's working allyTarget
    const MagicRecord& spell;
    int id;
    BattleControl& bc;
    CallRolls& rolls;
    CObjectVqDXBtl20& resolver;
    // Receives only the target index. The effect routine finds the caster and action slot through
    // the battle control record, so that record must name the same action as the Turn.
    int (CObjectVqDXBtl20::*family)(int);
};

// A shortage of either MP or EN blocks the cast, and an exact match is enough: 8 MP pays for a
// cost of 8.
template <class Caster, class Target>
bool PowerShort(const CastContext<Caster, Target>& c) {
    return c.caster.mp < c.spell.mpCost || c.caster.en < c.spell.enCost;
}

// Subtracts without a check, so PowerShort must have been false first; otherwise the pools could
// go negative.
template <class Caster, class Target>
void Pay(CastContext<Caster, Target>& c) {
    c.caster.mp -= c.spell.mpCost;
    c.caster.en -= c.spell.enCost;
}

// Kinds without a case give None, which leaves them to the effect routine.
FallenEffect FallenEffectOf(int kind) {
    switch (kind) {
        case kMagicCureStone:
            return FallenEffect::CureStone;
        case kMagicCureAll:
            return FallenEffect::CureAll;
        case kMagicRevive:
            return FallenEffect::Revive;
        case kMagicFullRevive:
            return FallenEffect::FullRevive;
        default:
            return FallenEffect::None;
    }
}

// A one-target cast on the working target T. Returns whether the costs were
// met.
template <class Caster, class Target>
bool CastOnOne(CastContext<Caster, Target>& c, int& target, const BlockForm& form) {
    if (target < 0 || target >= c.count) target = 0;
    if (PowerShort(c)) {
        // The target is still moved to a repicked battler although nothing is cast.
        c.bc.noPowerWord = 1;
        target = RepickStanding(c.side, c.count, target, c.rolls);
        return false;
    }
    const int kind = c.spell.kind;
    // Must come before the effect routine, which reads acted when it decides whether an attack, a
    // stat drop or a drain is resisted.
    c.caster.acted = c.rolls.Chance(c.caster.magicAccuracy) ? 1 : 0;

    const FallenEffect fallen = FallenEffectOf(kind);
    const bool actsOnFallen = DoneHereAlone(fallen);
    // Remembered before the repick, so it describes the target first chosen. The reflect step
    // below depends on that.
    const bool wasStanding = IsStanding(c.side[target]);
    if (!wasStanding && !actsOnFallen) target = RepickStanding(c.side, c.count, target, c.rolls);
    int took = 0;
    const bool weaponMagic = c.id > kFirstWeaponMagic;
    // Weapon magic goes straight through barrier and reflect. For other spells a barrier stops the
    // effect routine unless the kind is release, and without a barrier the routine is skipped for
    // the kinds handled by the fallen rules alone.
    if (weaponMagic || (c.side[target].barrier == 0 ? !actsOnFallen : kind == kMagicRelease))
        took = (c.resolver.*c.family)(target);

    // The reflect spell is excluded because the effect routine has just set this flag on the
    // target, which would otherwise turn back the very spell that gave it.
    if (!weaponMagic && c.side[target].reflect == 1 && kind != kMagicReflect) {
        // Copied because on an own-side cast, writing c.ally also changes target. With caster 0
        // and reflecting target 2, reflected becomes 2 while target becomes 0, so the steps after
        // this work on the caster.
        const int reflector = target;
        // Turns the stored action into an own-side one, so from now on the own-side block's check
        // matches this slot and the other-side block's does not.
        if (!form.ownSide) c.caster.ownSide[c.slot] = 1;
        c.ally = c.casterIndex;
        c.bc.reflected = reflector;
        c.bc.reflectMark[0] = form.markValue;
        // The own-side block of a member rolls the caster's resistance when
        // the target stood, an enemy's when it did not.
        if (form.ownSide && wasStanding == form.toParty)
            c.caster.landed = c.rolls.Draw(0, 99) >= c.caster.magicResist ? 1 : 0;
    }
    c.bc.effectAnchor = EffectAnchor(c.id, c.bc.effectAnchor);

    if (FallenEffectOnOne(fallen, c.caster, c.side, c.count, target, c.rolls)) took = 1;
    // Charged only if something took. A spell stopped by a barrier leaves took at 0 and is free,
    // while a resisted attack still returns 1 and costs its full price.
    if (took == 1) Pay(c);
    return true;
}

// An all-target cast on every battler of the side. Returns whether the costs
// were met; `reflectedBy` is the side's all-reflected flag.
template <class Caster, class Target>
bool CastOnAll(CastContext<Caster, Target>& c, const BlockForm& form, int& reflectedBy,
               PartyBattler* members, EnemyBattler* enemies) {
    if (PowerShort(c)) {
        c.bc.noPowerWord = 1;
        return false;
    }
    const int kind = c.spell.kind;
    // One accuracy roll serves the whole side; resistance is rolled for each target in the effect
    // routine.
    c.caster.acted = c.rolls.Chance(c.caster.magicAccuracy) ? 1 : 0;
    for (int e = 0; e < c.count; ++e) {
        Target& t = c.side[e];
        if (IsStanding(t)) {
            if (c.id > kFirstWeaponMagic) {
                (c.resolver.*c.family)(e);
            } else {
                if (t.barrier == 0 || kind == kMagicRelease) (c.resolver.*c.family)(e);
                if (t.reflect == 1 && kind != kMagicReflect) {
                    // Reflect does not undo the effect already applied to this target. It records
                    // who reflected and where the spell should go back to.
                    reflectedBy = 1;
                    c.bc.reflectMark[e] = form.markValue;
                    // Own-side: the reflecting battler aims back at the caster.
                    if (!form.ownSide || &c.side[e] == static_cast<void*>(&c.caster))
                        c.ally = c.casterIndex;
                    else
                        t.allyTarget[c.slot] = c.casterIndex;
                }
            }
            c.bc.effectAnchor = EffectAnchor(c.id, c.bc.effectAnchor);
        }
        // Outside the standing test, so fallen battlers are reached as well.
        FallenEffectOnEach(FallenEffectOf(kind), c.caster, t, c.rolls);
    }
    // Uses the flags left by the loop, so it has to follow it. Enemies get no wasHit from this
    // step.
    if (form.toParty && kind == kMagicAttack)
        for (int m = 0; m < kPartyCount; ++m)
            if (IsStanding(members[m]) && c.caster.acted == 1 && members[m].landed == 1)
                members[m].wasHit = 1;
    // Release reaches the standing battlers of both sides, whichever side was aimed at.
    if (kind == kMagicRelease) {
        for (int m = 0; m < kPartyCount; ++m)
            if (IsStanding(members[m])) {
                members[m].landed = 1;
                ReleaseStats(members[m]);
            }
        for (int e = 0; e < kEnemyCount; ++e)
            if (IsStanding(enemies[e])) {
                enemies[e].landed = 1;
                ReleaseStats(enemies[e]);
            }
        // Overrides a failed accuracy roll, so an all-target release always counts as acted.
        c.caster.acted = 1;
    }
    // Paid once per cast, not per target, and even when no target was affected.
    Pay(c);
    return true;
}

bool CastFrame(const BattleControl& bc) {
    return bc.phase == kCastPhase && bc.phaseFrame == kCastFrame;
}

}  // namespace

void CObjectVqDXBtl20::MemberCasts(Turn& t, int block, CallRolls& rolls) {
    if (!MemberBlockOpen(t, kCommandMagic)) return;
    BattleSceneEntity& b = *battleScene;
    BattleControl& bc = *b.GetControl();
    PartyBattler& a = b.partyBattlers[t.actor];
    if (a.silenced != 0) return;
    // Block numbers encode the shape: from 7 up the cast is on the own side, and 4 and 9 are the
    // all-target forms. The action's stored flags must agree, so a block called for another shape
    // returns without effect.
    const bool ownSide = block >= 7;
    const bool all = block == 4 || block == 9;
    if (a.ownSide[t.slot] != (ownSide ? 1 : 0) || a.allTargets[t.slot] != (all ? 1 : 0)) return;

    if (!CastFrame(bc)) return;

    PartyBattler* members = b.partyBattlers;

    // An id outside the table falls back to record 0 for cost and kind. The effect routine checks
    // the raw id itself and returns 0 for it.
    const int id =
        a.magicId[t.slot] >= 0 && a.magicId[t.slot] < kMagicRecordCapacity ? a.magicId[t.slot] : 0;
    const MagicRecord& spell = mapScene->GetTables().magic[id];
    // For a member, own side and party side are the same thing, so both fields take the same
    // value.
    const BlockForm form{ownSide, ownSide, ownSide ? kMarkOwnSide : kMarkOtherSide};
    if (!ownSide) {
        CastContext<PartyBattler, EnemyBattler> c{a,
                                                  t.actor,
                                                  t.slot,
                                                  b.enemyBattlers,
                                                  kEnemyCount,
                                                  t.ally,
                                                  spell,
                                                  id,
                                                  bc,
                                                  rolls,
                                                  *this,
                                                  all ? &CObjectVqDXBtl20::ApplyMagicPartyToEnemyAll
                                                      : &CObjectVqDXBtl20::ApplyMagicPartyToEnemy};
        if (all)
            CastOnAll(c, form, bc.memberAllReflectedByEnemy, members, b.enemyBattlers);
        else
            CastOnOne(c, t.foe, form);
        return;
    }
    CastContext<PartyBattler, PartyBattler> c{a,
                                              t.actor,
                                              t.slot,
                                              members,
                                              kPartyCount,
                                              t.ally,
                                              spell,
                                              id,
                                              bc,
                                              rolls,
                                              *this,
                                              all ? &CObjectVqDXBtl20::ApplyMagicPartyToPartyAll
                                                  : &CObjectVqDXBtl20::ApplyMagicPartyToParty};
    if (all) {
        // The done flag is set only if the costs were met.
        if (CastOnAll(c, form, bc.memberAllReflectedByMember, members, b.enemyBattlers))
            bc.memberToPartyDone = 1;
    } else if (CastOnOne(c, t.ally, form)) {
        // After a reflect t.ally is the caster, so the hit pose goes to the caster, using the
        // landed flag CastOnOne rolled for it.
        if (spell.kind == kMagicAttack && a.acted == 1 && members[t.ally].landed == 1)
            members[t.ally].wasHit = 1;
        bc.memberToMemberDone = 1;
    }
}

void CObjectVqDXBtl20::EnemyCasts(Turn& t, int block, CallRolls& rolls) {
    if (!EnemyBlockOpen(t)) return;
    BattleSceneEntity& b = *battleScene;
    BattleControl& bc = *b.GetControl();
    // The index among enemies, not the actor id, is what a reflected spell is aimed at.
    const int self = t.actor - kFirstEnemyId;
    EnemyBattler& a = b.enemyBattlers[self];
    if (a.actMagic[t.slot] != 1 || a.silenced != 0) return;
    // Same scheme as for members, shifted by ten: own side from 17 up, all targets at 14 and 19.
    const bool ownSide = block >= 17;
    const bool all = block == 14 || block == 19;
    if (a.ownSide[t.slot] != (ownSide ? 1 : 0) || a.allTargets[t.slot] != (all ? 1 : 0)) return;

    if (!CastFrame(bc)) return;

    PartyBattler* members = b.partyBattlers;

    const int id =
        a.magicId[t.slot] >= 0 && a.magicId[t.slot] < kMagicRecordCapacity ? a.magicId[t.slot] : 0;
    const MagicRecord& spell = mapScene->GetTables().magic[id];
    // For an enemy the party is the other side, so toParty is the opposite of ownSide.
    const BlockForm form{ownSide, !ownSide, ownSide ? kMarkOwnSide : kMarkOtherSide};
    if (!ownSide) {
        CastContext<EnemyBattler, PartyBattler> c{a,
                                                  self,
                                                  t.slot,
                                                  members,
                                                  kPartyCount,
                                                  t.ally,
                                                  spell,
                                                  id,
                                                  bc,
                                                  rolls,
                                                  *this,
                                                  all ? &CObjectVqDXBtl20::ApplyMagicEnemyToPartyAll
                                                      : &CObjectVqDXBtl20::ApplyMagicEnemyToParty};
        if (all) {
            if (CastOnAll(c, form, bc.enemyAllReflectedByMember, members, b.enemyBattlers))
                bc.enemyToPartyDone = 1;
        } else if (CastOnOne(c, t.foe, form)) {
            // CastOnAll sets the members' hit pose itself; the one-target form leaves it to this
            // caller.
            if (spell.kind == kMagicAttack && a.acted == 1 && members[t.foe].landed == 1)
                members[t.foe].wasHit = 1;
            bc.enemyToMemberDone = 1;
        }
        return;
    }
    CastContext<EnemyBattler, EnemyBattler> c{a,
                                              self,
                                              t.slot,
                                              b.enemyBattlers,
                                              kEnemyCount,
                                              t.ally,
                                              spell,
                                              id,
                                              bc,
                                              rolls,
                                              *this,
                                              all ? &CObjectVqDXBtl20::ApplyMagicEnemyToEnemyAll
                                                  : &CObjectVqDXBtl20::ApplyMagicEnemyToEnemy};
    if (all)
        CastOnAll(c, form, bc.enemyAllReflectedByEnemy, members, b.enemyBattlers);
    else
        CastOnOne(c, t.ally, form);
}
