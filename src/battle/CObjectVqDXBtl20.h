// The battle rules' action resolution view: hit, critical, evasion, damage
// and healing numbers, item and magic effects. Built on the stack each frame.
#pragma once

class CXa2;
class System;
class MapSceneEntity;
class BattleSceneEntity;
class CallRolls;
struct PartyBattler;

class CObjectVqDXBtl20 {
  public:
    CObjectVqDXBtl20();  // pointers from theGame
    virtual ~CObjectVqDXBtl20() = default;

    // The current action's resolution at its fixed phases; the actor's
    // allyTarget of its slot after the write-back.
    int ResolveBattleAction();

    void PlayHitSe();       // a physical hit landed
    void PlayRecoverySe();  // an item or recovery took effect
    void PlaySe(int n);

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

    // The user's current item on one target: 1 in every case.
    int ApplyItemPartyToEnemy(int target);
    int ApplyItemPartyToParty(int target);
    int ApplyItemEnemyToParty(int target);
    int ApplyItemEnemyToEnemy(int target);

    CXa2* sound;
    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;

  private:
    // The acting battler of this call, its slot and working targets.
    struct Turn {
        int actor = 0;
        int slot = 0;
        int foe = 0;   // working foeTarget[slot]
        int ally = 0;  // working allyTarget[slot]
    };

    bool MemberBlockOpen(const Turn& t, int command) const;
    bool EnemyBlockOpen(const Turn& t) const;

    // The four attack blocks.
    void MemberAttacksEnemy(Turn& t, CallRolls& rolls);
    void MemberAttacksMember(Turn& t, CallRolls& rolls);
    void EnemyAttacksMember(Turn& t, CallRolls& rolls);
    void EnemyAttacksEnemy(Turn& t, CallRolls& rolls);

    // The magic and item blocks, filled with the magic and item rules.
    void ResolveMagicAndItems(Turn& t, int block, CallRolls& rolls);
    void MemberCasts(Turn& t, int block, CallRolls& rolls);     // blocks 2, 4, 7, 9
    void EnemyCasts(Turn& t, int block, CallRolls& rolls);      // blocks 12, 14, 17, 19
    void MemberUsesItem(Turn& t, int block, CallRolls& rolls);  // blocks 3, 5, 8, 10
    void EnemyUsesItem(Turn& t, int block, CallRolls& rolls);   // blocks 13, 15, 18, 20
    // Phase 7 frame 7: the members a cast or item on the party reached stand
    // normally again.
    void EndHitPose(const Turn& t);
    // A member's consumable item: false when its inventory entry is empty.
    bool TakeStock(const PartyBattler& user);

    int ApplyMagicParty(int target, bool toEnemy, bool allTargets);
    int ApplyMagicEnemy(int target, bool toParty, bool allTargets);
};
