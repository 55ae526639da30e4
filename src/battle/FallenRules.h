// The tests and clean-ups of the effects that reach fallen or stoned
// battlers: Stone cure, revive and full revive or restore, by magic or item.
#pragma once
#include "battle/CallRolls.h"

template <class B>
bool StonedOtherwiseStanding(const B& b) {
    return b.stoned == 1 && b.knockedOut == 0 && b.escaped == 0 && b.absent == 0;
}
// Neither escaped nor absent.
template <class B>
bool Present(const B& b) {
    return b.escaped == 0 && b.absent == 0;
}
template <class B>
void ClearSixAilments(B& b) {
    b.poisoned = b.paralysed = b.asleep = b.confused = b.stoned = b.silenced = 0;
}
template <class B>
void ClearSevenAilments(B& b) {
    ClearSixAilments(b);
    b.down = 0;
}
// The HP a revive restores, 1..9, as the negative number to apply.
inline int ReviveNumber(CallRolls& rolls) {
    constexpr int kReviveRollMax = 8;
    return -(rolls.Draw(0, kReviveRollMax) + 1);
}
