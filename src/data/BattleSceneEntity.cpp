/*
 * Brings the battle record to its start state, on construction and again on Reset. Everything is
 * zeroed first, then the marker, tint and colour fields whose start value isn't zero are set.
 */
#include "data/BattleSceneEntity.h"

#include <cstring>

BattleSceneEntity::BattleSceneEntity() {
    Reset();
}

void BattleSceneEntity::Reset() {
    std::memset(&control, 0, sizeof control);
    control.targetMarkerColour = kTargetMarkerResetColour;
    std::memset(partyBattlers, 0, sizeof partyBattlers);
    for (PartyBattler& m : partyBattlers) m.tint = kOpaqueWhite;
    std::memset(enemyBattlers, 0, sizeof enemyBattlers);
    for (EnemyBattler& e : enemyBattlers) e.colour = kOpaqueWhite;
    std::memset(partyAttributes, 0, sizeof partyAttributes);
    std::memset(enemyAttributes, 0, sizeof enemyAttributes);
}
