// The effect of the caster's current spell on one target: one algorithm over
// the two caster sides, the two target sides and the one- and all-target forms.
#include "audio/CXa2.h"
#include "battle/BattleDice.h"
#include "battle/BattleTerms.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CallRolls.h"
#include "battle/MagicKind.h"
#include "battle/StatRelease.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Works out what a spell does to one target. Eight small routines fix the caster side, target side
// and target form, and pass through ApplyMagicParty or ApplyMagicEnemy to ApplyMagic, which checks
// the indices and picks the number slot. ApplyEffect then switches on the spell kind, rolls, and
// writes flags, stats and numbers straight into the battlers. The caller must have rolled the
// caster's acted flag beforehand, because the kinds that can be resisted depend on it.
constexpr int kHealSound = 14;
constexpr int kDrainRollMax = 30;  // EN and MP drains take 1..30

int ElementSound(int element) {
    switch (element) {
        case 2:
            return 6;
        case 3:
            return 7;
        case 4:
            return 5;
        case 5:
            return 9;
        case 6:
            return 8;
        case 9:
            return 13;
        case 10:
            return 10;
        default:
            // A negative result means no sound; the play helper skips it.
            return -1;
    }
}

// One stat's row: the stat, its base and its raised and lowered flags.
struct StatRow {
    // Pointers into the battler itself, so writing through a row changes the live stat and flags.
    int* stat;
    int* base;
    int* up;
    int* down;
};

template <class Battler>
StatRow Row(Battler& b, int kind) {
    switch (kind) {
        case kMagicPowerUp:
        case kMagicPowerDown:
            return {&b.power, &b.basePower, &b.powerUp, &b.powerDown};
        case kMagicDefenceUp:
        case kMagicDefenceDown:
        case kMagicDefenceUpBarrier:
            return {&b.defence, &b.baseDefence, &b.defenceUp, &b.defenceDown};
        case kMagicSpeedUp:
        case kMagicSpeedDown:
            return {&b.speed, &b.baseSpeed, &b.speedUp, &b.speedDown};
        case kMagicMagicPowerUp:
        case kMagicMagicPowerDown:
            return {&b.magicPower, &b.baseMagicPower, &b.magicPowerUp, &b.magicPowerDown};
        // Serves the two magic defence kinds, but any kind without a case also lands here, so a
        // new stat kind needs its own case.
        default:
            return {&b.magicDefence, &b.baseMagicDefence, &b.magicDefenceUp, &b.magicDefenceDown};
    }
}

// Puts the stat back to its base and clears both flags, so the stat can be raised or lowered
// afresh.
void Restore(const StatRow& r) {
    *r.stat = *r.base;
    *r.up = 0;
    *r.down = 0;
}

// Anything other than the HP and EN drains is taken as MP.
template <class Battler>
int* Pool(Battler& b, int kind) {
    return kind == kMagicHpDrain ? &b.hp : kind == kMagicEnDrain ? &b.en : &b.mp;
}

struct Cast {
    int kind, element, power;
    bool allTargets;      // each target's number in its own slot
    bool targetIsCaster;  // a same-side cast on the caster itself
};

// Returns 1 when the kind is handled, even if the target resisted or nothing changed, and 0 for an
// unknown kind. CastOnOne charges the cost on 1.
template <class Caster, class Target>
int ApplyEffect(const Cast& c, Caster& caster, Target& target, int& slot, BattleControl& bc,
                CXa2* sound) {
    auto play = [sound](int n) {
        if (sound != nullptr && n >= 0) sound->PlaySe(n);
    };
    // Made anew for each call, apart from the rolls object the cast blocks pass around.
    CallRolls rolls;
    // The resist roll of the kinds that can be resisted.
    auto resisted = [&] {
        // With magicResist 30, draws of 0 to 29 are resisted and 30 to 99 land. The landed flag is
        // written even when the caster's own roll failed; the return value covers both.
        const int r = rolls.Draw(0, 99);
        target.landed = r >= target.magicResist ? 1 : 0;
        return caster.acted != 1 || r < target.magicResist;
    };
    switch (c.kind) {
        case kMagicHeal: {
            caster.acted = 1;
            target.landed = 1;
            const int v = c.power * caster.magicPower;
            if (v > 0) slot = DamageSpread(v, rolls);
            // Healing is stored as a negative number: a spread of 120 becomes -120, and a slot
            // that is not positive becomes 0. Hit points stay as they are.
            slot = -slot < 0 ? -slot : 0;
            play(kHealSound);
            return 1;
        }
        case kMagicCurePoison:
        case kMagicCureParalysis:
        case kMagicCureSleep:
        case kMagicCureConfusion:
        case kMagicCureSilence:
        case kMagicCureAll:
            caster.acted = 1;
            target.landed = 1;
            if (c.kind == kMagicCurePoison || c.kind == kMagicCureAll) target.poisoned = 0;
            if (c.kind == kMagicCureParalysis || c.kind == kMagicCureAll) target.paralysed = 0;
            if (c.kind == kMagicCureSleep || c.kind == kMagicCureAll) target.asleep = 0;
            if (c.kind == kMagicCureConfusion || c.kind == kMagicCureAll) target.confused = 0;
            if (c.kind == kMagicCureSilence || c.kind == kMagicCureAll) target.silenced = 0;
            if (c.kind == kMagicCureAll) target.stoned = 0;
            return 1;
        case kMagicAttack: {
            if (resisted()) return 1;
            // Power 5 with magic power 20 against magic defence 40 spreads from 60. If defence
            // outweighs the product no spread is drawn, and the floor below raises a slot under 1
            // to 1.
            const int v = c.power * caster.magicPower - target.magicDefence;
            if (v > 0) slot = DamageSpread(v, rolls);
            if (slot < 1) slot = 1;
            play(ElementSound(c.element));
            return 1;
        }
        case kMagicDefenceUpBarrier:
            // Set before the stat is examined, so the barrier is given even if defence is already
            // raised.
            target.barrier = 1;
            [[fallthrough]];
        case kMagicPowerUp:
        case kMagicDefenceUp:
        case kMagicSpeedUp:
        case kMagicMagicPowerUp:
        case kMagicMagicDefenceUp: {
            caster.acted = 1;
            target.landed = 1;
            const StatRow r = Row(target, c.kind);
            // Raising a lowered stat only cancels the drop: it returns to base and is not
            // multiplied.
            if (*r.down == 1) {
                Restore(r);
                return 1;
            }
            // Power is a multiplier on the current stat: power 2 on a stat of 40 spreads from 80.
            // A stat already raised is left alone and landed is cleared, so raises do not stack.
            const int v = c.power * *r.stat;
            if (v <= 0 || *r.up == 1) {
                target.landed = 0;
            } else {
                *r.stat = DamageSpread(v, rolls);
                *r.up = 1;
            }
            return 1;
        }
        case kMagicPowerDown:
        case kMagicDefenceDown:
        case kMagicSpeedDown:
        case kMagicMagicPowerDown:
        case kMagicMagicDefenceDown: {
            if (resisted()) return 1;
            const StatRow r = Row(target, c.kind);
            // The mirror of the raise: lowering a raised stat takes it back to base and no
            // further.
            if (*r.up == 1) {
                Restore(r);
                return 1;
            }
            // A spell of power 0 cannot lower anything rather than divide by it.
            const int v = c.power != 0 ? *r.stat / c.power : 0;
            // The division is between integers: 50 by power 3 gives 16, but 2 by 3 gives 0, which
            // counts as not landed.
            if (v < 1 || *r.down == 1) {
                target.landed = 0;
            } else {
                *r.stat = DamageSpread(v, rolls);
                *r.down = 1;
            }
            return 1;
        }
        case kMagicRelease:
            caster.acted = 1;
            target.landed = 1;
            ReleaseStats(target);
            return 1;
        case kMagicBarrier:
        case kMagicReflect:
            caster.acted = 1;
            target.landed = 1;
            (c.kind == kMagicBarrier ? target.barrier : target.reflect) = 1;
            return 1;
        case kMagicHpDrain:
        case kMagicEnDrain:
        case kMagicMpDrain: {
            // A resisted or missed drain sets no flag and moves nothing.
            if (!resisted()) {
                // A caster with no magic power drains nothing instead of
                // rolling over an empty range.
                int amount = 0;
                if (c.kind != kMagicHpDrain)
                    amount = rolls.Draw(1, kDrainRollMax);
                else if (caster.magicPower >= 1)
                    amount = rolls.Draw(1, caster.magicPower);
                // A drain on oneself would take and give back the same amount, so nothing is
                // moved.
                if (!c.targetIsCaster) {
                    int& from = *Pool(target, c.kind);
                    // Takes no more than the target has: a draw of 30 from a pool of 20 moves 20
                    // and leaves 0. The caster's pool is not capped at this point.
                    const int number = from - amount > 0 ? amount : from;
                    from -= number;
                    *Pool(caster, c.kind) += number;
                    slot = number;
                    // With several targets the gains add up as negatives: draining 10, 5 and 8
                    // lowers the caster's number by 23. With one target the number is stored
                    // positive and negated below, so a gain ends up negative in both forms.
                    if (c.allTargets)
                        caster.pendingValue -= number;
                    else
                        caster.pendingValue = number;
                }
                if (!c.allTargets) caster.pendingValue = -caster.pendingValue;
                (c.kind == kMagicHpDrain   ? bc.drainHp
                 : c.kind == kMagicEnDrain ? bc.drainEn
                                           : bc.drainMp) = 1;
            }
            return 1;
        }
        default:
            // Revive and stone cure kinds end here; the fallen rules in the cast blocks take care
            // of them.
            return 0;
    }
}

// One routine's call: the caster named by the turn, the target by its index
// on its side; an index off the side or a caster off the turn does nothing.
template <class Caster, int CasterCount, class Target, int TargetCount>
int ApplyMagic(Caster (&casters)[CasterCount], int casterIndex, int actionSlot,
               Target (&targets)[TargetCount], int target, bool allTargets,
               BattleSceneEntity& battle, const GameTables& tables, CXa2* sound) {
    // Returning 0 also means that a one-target cast is not charged on account of this routine.
    if (casterIndex < 0 || casterIndex >= CasterCount || target < 0 || target >= TargetCount ||
        actionSlot < 0 || actionSlot >= kActionSlotCount)
        return 0;
    Caster& caster = casters[casterIndex];
    const int id = caster.magicId[actionSlot];
    if (id < 0 || id >= kMagicRecordCapacity) return 0;
    const MagicRecord& m = tables.magic[id];
    // Compared as untyped addresses because caster and target may be different types; across sides
    // the result is false.
    const bool self =
        static_cast<const void*>(&caster) == static_cast<const void*>(&targets[target]);
    const Cast cast{m.kind, m.element, m.power, allTargets, self};
    // All-target casts store a number in each target's record, while a one-target cast uses record
    // 0 of the target's side.
    int& slot = allTargets ? targets[target].pendingValue : targets[0].pendingValue;
    return ApplyEffect(cast, caster, targets[target], slot, *battle.GetControl(), sound);
}

}  // namespace

// Caster and slot come from the battle control record, which must be set for the current action
// before the call.
int CObjectVqDXBtl20::ApplyMagicParty(int target, bool toEnemy, bool allTargets) {
    BattleSceneEntity& b = *battleScene;
    const BattleControl& bc = *b.GetControl();
    const GameTables& t = mapScene->GetTables();
    if (toEnemy)
        return ApplyMagic(b.partyBattlers, bc.actorId, bc.memberActionSlot, b.enemyBattlers, target,
                          allTargets, b, t, sound);
    return ApplyMagic(b.partyBattlers, bc.actorId, bc.memberActionSlot, b.partyBattlers, target,
                      allTargets, b, t, sound);
}

// Here the flag asks for the party, so in both helpers true means the side opposite the caster.
int CObjectVqDXBtl20::ApplyMagicEnemy(int target, bool toParty, bool allTargets) {
    BattleSceneEntity& b = *battleScene;
    const BattleControl& bc = *b.GetControl();
    const GameTables& t = mapScene->GetTables();
    if (toParty)
        return ApplyMagic(b.enemyBattlers, bc.actorEnemyIndex, bc.enemyActionSlot, b.partyBattlers,
                          target, allTargets, b, t, sound);
    return ApplyMagic(b.enemyBattlers, bc.actorEnemyIndex, bc.enemyActionSlot, b.enemyBattlers,
                      target, allTargets, b, t, sound);
}

// These fixed forms exist as separate methods so that the cast blocks can hold one as a pointer
// taking just a target index. The two flags passed on are the other side and all targets, in that
// order.
int CObjectVqDXBtl20::ApplyMagicPartyToEnemy(int target) {
    return ApplyMagicParty(target, true, false);
}
int CObjectVqDXBtl20::ApplyMagicPartyToEnemyAll(int target) {
    return ApplyMagicParty(target, true, true);
}
int CObjectVqDXBtl20::ApplyMagicPartyToParty(int target) {
    return ApplyMagicParty(target, false, false);
}
int CObjectVqDXBtl20::ApplyMagicPartyToPartyAll(int target) {
    return ApplyMagicParty(target, false, true);
}
int CObjectVqDXBtl20::ApplyMagicEnemyToParty(int target) {
    return ApplyMagicEnemy(target, true, false);
}
int CObjectVqDXBtl20::ApplyMagicEnemyToPartyAll(int target) {
    return ApplyMagicEnemy(target, true, true);
}
int CObjectVqDXBtl20::ApplyMagicEnemyToEnemy(int target) {
    return ApplyMagicEnemy(target, false, false);
}
int CObjectVqDXBtl20::ApplyMagicEnemyToEnemyAll(int target) {
    return ApplyMagicEnemy(target, false, true);
}
