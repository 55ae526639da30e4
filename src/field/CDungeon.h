// Area settings view: random encounters, battle backdrop and field music of
// the area the player arrives in. Built on the stack; no state of its own.
#pragma once

class System;
class MapSceneEntity;

class CDungeon {
  public:
    CDungeon();
    virtual ~CDungeon() = default;

    bool ApplyAreaSettings(int area);
    bool RestartBgm(int track);

    System* system;
    MapSceneEntity* mapScene;
};
