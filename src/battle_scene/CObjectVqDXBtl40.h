// The battle scene's results view: pop-ups, the party's write-back, the
// round end, the battle end and the way back, the HUD lines, and the ailment
// icons. Built on the stack each frame; keeps no state of its own.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CallRolls;
class CSetVerTex;

// Result page 8 is the last: the battle fades out and is left while it shows.
constexpr int kLastResultPage = 8;

class CObjectVqDXBtl40 {
  public:
    CObjectVqDXBtl40();  // pointers from theGame
    CObjectVqDXBtl40(System* sys, MapSceneEntity* map, BattleSceneEntity* battle)
        : system(sys), mapScene(map), battleScene(battle) {}
    virtual ~CObjectVqDXBtl40() = default;

    // Every battle frame; all of its rolls come from one source. Returns 1.
    int UpdateBattleResults();
    void DrawAilmentMarks();

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;

  private:
    void ShowActionPopups();
    void WriteBackParty();
    void UpdateRoundEnd(CallRolls& rolls);
    void CompactInventory();
    void EmitPoisonNumbers(CSetVerTex& out);
    void FinishRoundEnd();
    void TestBattleEnd(CallRolls& rolls);
    void BeginResults(CallRolls& rolls);
    void LeaveBattle();
    void ReturnToField(bool scriptedLoss);
    void EndGame();
    void WriteHudLines();
};
