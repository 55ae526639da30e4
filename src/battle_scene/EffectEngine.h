// The effect animation's frame: the selector, then the particles' motion,
// the start of a new effect, the orbit-step decay, the fade and the reflect
// shimmer, all on the action clock. It changes nothing the rules read.
#pragma once
#include <cstdint>

#include "battle_scene/EffectParams.h"

class BattleSceneEntity;
struct BattleStatics;
struct EffectActor;

constexpr uint32_t kEffectColourAtStart = 0x7EFFFFFF;  // white at alpha 126
constexpr int kFirstFadePhase = 9;

class EffectEngine {
  public:
    // `trig` is the cosine table followed by the sine table, 256 entries each.
    EffectEngine(BattleSceneEntity& battle, const double* trig, BattleStatics& statics)
        : battle_(battle), cos_(trig), sin_(trig + 256), statics_(statics) {}

    // One frame; the result is what the drawing shows.
    EffectParams Update();

  private:
    void MoveHead(const EffectParams& p, const EffectActor& actor);
    void FlySeekHead(const EffectParams& p, const EffectActor& actor);
    void SpinAndShift(const EffectParams& p);
    void Start(const EffectParams& p);
    void StepShimmer();

    double Cos(int a) const { return cos_[a & 255]; }
    double Sin(int a) const { return sin_[a & 255]; }

    BattleSceneEntity& battle_;
    const double* cos_;
    const double* sin_;
    BattleStatics& statics_;
};
