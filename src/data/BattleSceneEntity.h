// Placeholder battle state: replaced by the full record.
#pragma once

class BattleSceneEntity {
  public:
    BattleSceneEntity() = default;
    virtual ~BattleSceneEntity() = default;
};
