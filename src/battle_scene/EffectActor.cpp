/*
 * Turns the battle control's current actor into one flat record that the effect engine and the
 * effect drawing both read. The actor's side decides which battler array counts as foes and which
 * as allies, and one template then fills the record for either side. Action slot and target
 * indices are forced into range first, so the array reads that follow stay inside their arrays.
 */
#include "battle_scene/EffectActor.h"

#include "battle/BattleTerms.h"
#include "data/BattleSceneEntity.h"

namespace {

int InRange(int v, int count) {
    return v >= 0 && v < count ? v : 0;
}

// Foes and allies are relative to the caster: for an enemy caster the party is passed as foes.
template <class Caster, class Foe, class Ally>
void Fill(EffectActor& a, const Caster& c, const Foe* foes, int foeCount, const Ally* allies,
          int allyCount) {
    const int s = a.slot;
    a.magicId = c.magicId[s];
    a.itemId = c.itemId[s];
    a.ownSide = c.ownSide[s];
    a.allTargets = c.allTargets[s];
    a.foeTarget = InRange(c.foeTarget[s], foeCount);
    a.allyTarget = InRange(c.allyTarget[s], allyCount);
    a.casterX = c.screenX;
    a.casterY = c.screenY;
    // An ownSide other than 1 aims at the foe. The position is filled in for all-target actions
    // too, where it describes just the one stored target.
    if (a.ownSide == 1) {
        a.targetX = allies[a.allyTarget].screenX;
        a.targetY = allies[a.allyTarget].screenY;
    } else {
        a.targetX = foes[a.foeTarget].screenX;
        a.targetY = foes[a.foeTarget].screenY;
    }
}

}  // namespace

EffectActor ActingBattler(const BattleSceneEntity& battle) {
    const BattleControl& bc = battle.control;
    EffectActor a;
    a.isMember = bc.actorId >= 0 && bc.actorId < kPartyCount;
    if (a.isMember) {
        a.index = bc.actorId;
        a.slot = InRange(bc.memberActionSlot, kActionSlotCount);
        Fill(a, battle.partyBattlers[a.index], battle.enemyBattlers, kEnemyCount,
             battle.partyBattlers, kPartyCount);
    } else {
        a.index = InRange(bc.actorEnemyIndex, kEnemyCount);
        a.slot = InRange(bc.enemyActionSlot, kActionSlotCount);
        Fill(a, battle.enemyBattlers[a.index], battle.partyBattlers, kPartyCount,
             battle.enemyBattlers, kEnemyCount);
    }
    return a;
}
