// The battle rules' application view: the resolved numbers applied with
// elements, rows, guard and added ailments. Built on the stack each frame.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;

class CObjectVqDXBtl21 {
  public:
    CObjectVqDXBtl21();  // pointers from theGame
    virtual ~CObjectVqDXBtl21() = default;

    void ApplyActionResult();

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
};
