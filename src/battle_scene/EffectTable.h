// The effect animation of every magic id, of item use and of the defaults,
// and the per-frame angle updates the rows name.
#pragma once
#include <span>

#include "battle_scene/EffectParams.h"

constexpr int kEffectAngleSets = 34;  // sets 1..34
constexpr int kLastEffectMagicId = 118;

// What ids without a row run with.
constexpr EffectParams kDefaultEffect{};

// The row of a magic id in force at the phase, or null when the id has none.
const EffectRow* FindEffectRow(int magicId, int phase);
const EffectRow& ItemEffectRow();
// Set n (1..kEffectAngleSets); any other n changes nothing.
const AngleSet& EffectAngleSet(int n);
// Every magic row in id order (an id with two rows has them in phase order).
std::span<const EffectRow> EffectRows();
