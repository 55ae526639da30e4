// Places the effect of the action in flight on the battlefield and queues its
// quads: the particle figure at its caster, its target or every target of a
// side, and the reflect shimmer at reflecting targets.
#pragma once
#include "battle_scene/EffectParams.h"

class BattleSceneEntity;
class CSetVerTex;
struct BattleStatics;
struct GameTables;
struct GameVariables;
struct ScreenMetrics;

constexpr int kEffectQuadSize = 96;
constexpr int kEffectCellSize = 32;
constexpr int kShimmerCellX = 64;
constexpr int kShimmerCellY = 160;

class EffectDraw {
  public:
    EffectDraw(const BattleSceneEntity& battle, const GameVariables& vars, const GameTables& tables,
               const ScreenMetrics& screen, const BattleStatics& statics, CSetVerTex& out)
        : battle_(battle),
          vars_(vars),
          tables_(tables),
          screen_(screen),
          statics_(statics),
          out_(out) {}

    // Draws nothing outside a magic or item action of a standing caster.
    void Emit(const EffectParams& p);

  private:
    enum class Side { Party, Enemies };
    struct Point {
        int x, y;
    };

    bool MemberActs(int m) const;
    bool EnemyActs(int e) const;
    void DrawAction(const EffectParams& p, Side side, int caster);
    void DrawAllTargets(const EffectParams& p, Side casterSide, int caster, int magicId,
                        Side targets);

    Point Anchor(Side side, int index) const;
    bool Standing(Side side, int index) const;
    bool Reflecting(Side side, int index) const;
    void Figure(const EffectParams& p, Point at);
    void Shimmer(Point at);

    const BattleSceneEntity& battle_;
    const GameVariables& vars_;
    const GameTables& tables_;
    const ScreenMetrics& screen_;
    const BattleStatics& statics_;
    CSetVerTex& out_;
};
