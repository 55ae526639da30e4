// A thin view that hands sprite records to the renderer.
#pragma once

class CDx_Gr;
class System;
class MapSceneEntity;
struct SpriteRecord;

class CSetVerTex {
  public:
    CSetVerTex();  // pointers from the Game
    CSetVerTex(CDx_Gr* graphics, System* system, MapSceneEntity* mapScene)
        : graphics(graphics), system(system), mapScene(mapScene) {}
    virtual ~CSetVerTex() = default;

    int Submit(const SpriteRecord* sprite);

    CDx_Gr* graphics = nullptr;
    System* system = nullptr;
    MapSceneEntity* mapScene = nullptr;
};
