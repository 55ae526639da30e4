// The map actors' view: a thin view over the 255 MapActor records, built on
// the stack each frame with the Game's pointers. It also queues the overlays
// that every scene draws last.
#pragma once

#include "field/ActorCommand.h"

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CDx_Gr;

class CObjectVqDX {
  public:
    CObjectVqDX();  // pointers from theGame
    CObjectVqDX(System* sys, MapSceneEntity* map, BattleSceneEntity* battle, CDx_Gr* gr)
        : system(sys), mapScene(map), battleScene(battle), graphics(gr) {}
    virtual ~CObjectVqDX() = default;

    // Movement, animation and drawing of the map actors.
    void ReadPlayerMove();
    void MoveMapActor(int actor);
    void AnimateMapActor(int actor);
    void ScrollMapActor(int actor);
    void DrawMapActor(int drawPosition);

    // Collision and touch triggers of the step an actor is about to take.
    void CheckMapActorStep(int actor);

    // Next step of a non-player actor standing on a cell.
    int ThinkMapActor(ActorCommand* command);

    // Overlays, queued after every sprite of the scene; they change no state.
    void DrawFade();
    void DrawScreenMask();
    void DrawDebugCounters();

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;
    CDx_Gr* graphics;
};
