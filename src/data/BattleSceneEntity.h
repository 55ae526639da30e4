// The state of the one battle that can run at a time. Nothing in it is saved:
// every battle starts from a reset record.
#pragma once
#include "data/BattleAttributes.h"
#include "data/BattleControl.h"
#include "data/EnemyBattler.h"
#include "data/PartyBattler.h"
#include "data/WorldSizes.h"

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

class BattleSceneEntity {
  public:
    BattleSceneEntity();
    virtual ~BattleSceneEntity() = default;
    BattleSceneEntity(const BattleSceneEntity&) = delete;
    BattleSceneEntity& operator=(const BattleSceneEntity&) = delete;

    void Reset();

    BattleControl* GetControl() { return &control; }
    PartyBattler* GetPartyBattlers() { return partyBattlers; }
    EnemyBattler* GetEnemyBattlers() { return enemyBattlers; }
    BattleAttributes* GetPartyAttributes() { return partyAttributes; }
    BattleAttributes* GetEnemyAttributes() { return enemyAttributes; }

    BattleControl control;
    PartyBattler partyBattlers[kPartySlotCount];
    EnemyBattler enemyBattlers[kEnemySlotCount];
    BattleAttributes partyAttributes[kPartySlotCount];
    BattleAttributes enemyAttributes[kEnemySlotCount];
};
