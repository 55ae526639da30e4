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
    // Nothing calls these two: the flash's quad alone, and an empty one.
    void DrawWhiteScreen();
    void DrawClearQuad();

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
};
