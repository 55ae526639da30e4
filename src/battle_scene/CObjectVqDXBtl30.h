// The battle scene's battler view: battler upkeep, the battler, weapon,
// hit-spark and effect sprites, and the critical flash. Built each frame.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;

class CObjectVqDXBtl30 {
  public:
    CObjectVqDXBtl30();  // pointers from theGame
    virtual ~CObjectVqDXBtl30() = default;

    void DrawBattleScene();
    void DrawCriticalFlash();

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
};
