// The map view: tile layers and camera. Built on the stack, keeps no state of
// its own; the camera lives in the player's actor record.
#pragma once

class System;
class MapSceneEntity;

class CBGVqDX {
  public:
    CBGVqDX();
    virtual ~CBGVqDX() = default;

    // Screen position of actor `actor` from its map position and the player's,
    // with the scroll clamped at the map edges.
    int PlaceActor(int actor);

    System* system;
    MapSceneEntity* mapScene;
};
