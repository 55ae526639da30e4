// The map view: tile layers and camera. Built on the stack, keeps no state of
// its own; the camera lives in the player's actor record.
#pragma once

class System;
class MapSceneEntity;

// The two tile-animation counters, 0..47 each: slow ones (codes below 0x800)
// follow `slow`, fast ones `fast`. They run for the whole program, advanced by
// each pass 0, and are never reset or saved.
struct TileAnimation {
    int slow = 0;
    int fast = 0;
};
inline TileAnimation tileAnimation;

class CBGVqDX {
  public:
    CBGVqDX();
    virtual ~CBGVqDX() = default;

    // Screen position of actor `actor` from its map position and the player's,
    // with the scroll clamped at the map edges.
    int PlaceActor(int actor);
    // Queues the tile planes of one pass around the player: pass 0 planes 0..9
    // (under the actors), pass 1 planes 10..16 (over them).
    int DrawMapLayers(int pass);
    // The scroll and which of map and sprite moves, for the step the player
    // starts now.
    int UpdateCamera();

    System* system;
    MapSceneEntity* mapScene;
};
