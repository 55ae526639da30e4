// The effect selector: the parameters of this frame's effect for the acting
// battler, with the row's angle updates applied to its particles.
#pragma once
#include "battle_scene/EffectParams.h"

struct BattleControl;
struct BattleStatics;
struct EffectActor;

constexpr int kParkedX = -2048;  // far off the screen: a point not laid yet
constexpr int kParkedY = -1536;
constexpr int kOrbitStepAtStart = 192;

// Sets effectBlendMode and effectPulse as the row asks; a fizzled action
// (no power, or the item ran out) gives no particles.
EffectParams SelectEffect(const EffectActor& actor, BattleControl& bc, BattleStatics& statics);
