// The battle rules' first view: the set-up of a battle and the round
// controller with its phase clock. Built on the stack each frame; keeps no
// state of its own (all of it is in the battle state and the world state).
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CallRolls;

class CObjectVqDXBtl {
  public:
    CObjectVqDXBtl();  // pointers from theGame
    CObjectVqDXBtl(System* sys, MapSceneEntity* map, BattleSceneEntity* battle)
        : system(sys), mapScene(map), battleScene(battle) {}
    virtual ~CObjectVqDXBtl() = default;

    // First frame of a battle only: formation, battlers, layout.
    void SetupBattle();
    // One frame of the round: round start, turn start, phase clock, turn end.
    void UpdateBattleRound();
    // Stores an EnemyActionKind into action slot `slot` of enemy slot `enemy`.
    void SetEnemyAction(int enemy, int slot, int kind, int value, int side);

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;

  private:
    int ChooseRandomFormation(int area, CallRolls& rolls);
    void BuildMember(int m);
    void BuildEnemy(int e, int formation);
    void PlaceBattlers(int formation);

    void StartRound(CallRolls& rolls);
    void RollInitiative(CallRolls& rolls);
    void LookUpActor();
    void StartTurn(CallRolls& rolls);
    // An all-target action on a side with one standing battler aims at it
    // alone; the first pass spares magic aimed at every battler.
    void NarrowAllTargets(bool sparesEveryBattlerMagic);
    void ClearTurnResults();
    void RunActingBlock(CallRolls& rolls);
    void AdvancePhaseClock();
    void EndTurnIfDone();
    void AdvanceTurn();

    // The enemies' actions and targets, confusion, poses and attribute words.
    void ChooseEnemyActions(CallRolls& rolls);  // at the round start
    void DrawRandomTargets(CallRolls& rolls);   // after the initiative sort
    void SetActorColours();                     // cursor colour, member tints
    void HandleConfusion(CallRolls& rolls);     // at the turn start
    void SetStandingPoses();                    // every member, humanoid enemies
    void SetActingPose();                       // the actor, in the acting block
    void BuildAttributeWords();                 // every battler, every frame

    void ChooseEnemyAction(int enemy, int slot, CallRolls& rolls);
    void ConfuseMember(int m, CallRolls& rolls);
    void ConfuseEnemy(int e, CallRolls& rolls);
};

// The entry an enemy takes from its eight-entry action table: each failed
// entry narrows the next roll's range by its chance; entry 7 is the fallback.
struct EnemyActionEntry;
int ChooseEnemyActionEntry(const EnemyActionEntry* table, CallRolls& rolls);

// The initiative sort of the round start: falling initiative, Shell gaps 4
// then 1, equal entries never swapped.
struct TurnOrderEntry;
void SortTurnOrder(TurnOrderEntry* order, int count);
