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

    CXa2* sound;
    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
};
