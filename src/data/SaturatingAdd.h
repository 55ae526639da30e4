// Gold, experience and item counts grow without a limit of their own, but a
// saved game may hold any number in them: a sum past the largest (or below the
// smallest) int stays there instead of wrapping round.
#pragma once
#include <limits>

inline int SaturatingAdd(int total, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(total, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// The same for what is still missing from a total.
inline int SaturatingSubtract(int total, int amount) {
    int difference = 0;
    if (!__builtin_sub_overflow(total, amount, &difference)) return difference;
    return amount < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
