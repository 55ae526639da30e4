// Dice rules every battle routine shares: the damage spread of a number and
// the random pick of a target, at round start, for a confused battler and
// for a target whose chosen battler has fallen.
#pragma once
#include "battle/BattleTerms.h"
#include "battle/CallRolls.h"

// v - v/64 + r/32 with r a roll in 0..v-1; only for v above 0 (the caller
// says what happens otherwise).
inline int DamageSpread(int v, CallRolls& rolls) {
    return v - v / 64 + rolls.Draw(0, v - 1) / 32;
}

// The battlers of one side, in slot order, that pass `wanted`; one of them
// at random, or `current` when none does (and then no roll is drawn).
template <class Battler, class Test>
int RepickTarget(const Battler* side, int count, int current, Test wanted, CallRolls& rolls) {
    int candidates[8];
    int k = 0;
    for (int i = 0; i < count && k < 8; ++i)
        if (wanted(side[i])) candidates[k++] = i;
    if (k == 0) return current;
    return candidates[rolls.Draw(0, k - 1)];
}

// One of the standing battlers of a side.
template <class Battler>
int RepickStanding(const Battler* side, int count, int current, CallRolls& rolls) {
    return RepickTarget(
        side, count, current, [](const Battler& b) { return IsStanding(b); }, rolls);
}
