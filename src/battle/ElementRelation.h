// How an action's element bits meet a target's weaknesses, resistances and
// nullifications, and the one division that combines every halving.
#pragma once
#include "data/BattleAttributes.h"

enum class ElementRelation { Nullified, Resisted, Weak, Neutral };

constexpr uint32_t kElementBits = 0xFF;

inline ElementRelation RelationOf(uint32_t actionBits, const BattleAttributes& target) {
    const uint32_t a = actionBits & kElementBits;
    if ((a & target.nullifyBits) != 0) return ElementRelation::Nullified;
    if ((a & target.resistBits) != 0) return ElementRelation::Resisted;
    if ((a & target.weakBits) != 0) return ElementRelation::Weak;
    return ElementRelation::Neutral;
}

// n weighed by the relation and `halvings` halvings, a weakness cancelling
// one of them, in a single division.
inline int WeighNumber(int n, ElementRelation r, int halvings) {
    if (r == ElementRelation::Nullified) return 0;
    const int k =
        (r == ElementRelation::Resisted ? 1 : 0) + halvings - (r == ElementRelation::Weak ? 1 : 0);
    if (k < 0) return 2 * n;
    return n / (1 << k);
}
