// The battle scene's battler view: battler upkeep, the battler, weapon,
// hit-spark and effect sprites, and the critical flash. Built each frame.
#pragma once

class System;
class MapSceneEntity;
class BattleSceneEntity;
class CSetVerTex;

class CObjectVqDXBtl30 {
  public:
    CObjectVqDXBtl30();  // pointers from theGame
    virtual ~CObjectVqDXBtl30() = default;

    // The upkeep of the battlers, every battler sprite of the frame and the
    // effect animation of the action in flight.
    void DrawBattleScene();
    void DrawActingMemberBody();
    void DrawActingEnemyBody();
    void DrawCriticalFlash();
    // Nothing calls these two: the flash's quad alone, and an empty one.
    void DrawWhiteScreen();
    void DrawClearQuad();

    System* system;
    MapSceneEntity* mapScene;
    BattleSceneEntity* battleScene;

  private:
    // Knock-outs, revives, the escape and death fades, clamps and pinch.
    void UpdateBattlers();
    void ComputeCellFields();
    void EmitBattlers(CSetVerTex& out);

    void EmitMemberBody(CSetVerTex& out, int m);
    void EmitMemberCursor(CSetVerTex& out, int m);
    bool EmitActingMember(CSetVerTex& out);
    void EmitHumanoid(CSetVerTex& out, int e, bool cursor);
    bool EmitActingEnemy(CSetVerTex& out);
    void EmitFormationEnemies(CSetVerTex& out);
    void EmitHitSpark(CSetVerTex& out);
};
