// The event script's view: talks, chests, shops, warps, the inn and the
// scripted battles of every area. Built on the stack each field frame.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CXa2;

class CEvent001 {
  public:
    CEvent001();
    virtual ~CEvent001() = default;

    // One frame of the script; false only when a warp's load failed.
    bool Run();
    int RunEventMessage(int firstRecord, int pages, int choiceAfter, int closeAtOnce);
    bool UnloadMap();
    bool Inn();
    bool StartScriptedBattle(int battleType, int formation);

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
    CXa2* sound;
};
