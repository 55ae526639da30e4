// The battle rules' action resolution view: hit, critical, evasion, damage
// and healing numbers, item and magic effects. Built on the stack each frame.
#pragma once

class CXa2;
class System;
class MapSceneEntity;
class BattleSceneEntity;

class CObjectVqDXBtl20 {
  public:
    CObjectVqDXBtl20();  // pointers from theGame
    virtual ~CObjectVqDXBtl20() = default;

    // The current action's resolution at its fixed phases.
    void ResolveBattleAction();

    // The caster's current spell on one target (member position or enemy
    // slot): 1 when the spell's kind is handled here, landed or not; 0 for
    // any other kind, which changes nothing.
    int ApplyMagicPartyToEnemy(int target);
    int ApplyMagicPartyToEnemyAll(int target);
    int ApplyMagicPartyToParty(int target);
    int ApplyMagicPartyToPartyAll(int target);
    int ApplyMagicEnemyToParty(int target);
    int ApplyMagicEnemyToPartyAll(int target);
    int ApplyMagicEnemyToEnemy(int target);
    int ApplyMagicEnemyToEnemyAll(int target);

    CXa2* sound;
    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;

  private:
    int ApplyMagicParty(int target, bool toEnemy, bool allTargets);
    int ApplyMagicEnemy(int target, bool toParty, bool allTargets);
};
