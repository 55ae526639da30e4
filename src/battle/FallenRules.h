// The effects that reach fallen or stoned battlers, by spell or item alike:
// Stone cure, revive and full revive or restore, with their tests and
// clean-ups.
#pragma once
#include "battle/BattleDice.h"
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

// The effects of a spell or item that reach battlers the others pass over.
enum class FallenEffect {
    None,
    CureStone,    // the stoned
    CureAll,      // the six ailments, and the stoned too
    Revive,       // the knocked out, 1..9 HP
    FullRevive,   // anyone present, full HP
    FullRestore,  // anyone present, full HP, MP and EN
};

// Cure all reaches the standing through the one-target effects first; the
// others are done here alone.
inline bool DoneHereAlone(FallenEffect f) {
    return f != FallenEffect::None && f != FallenEffect::CureAll;
}

template <class User, class Target>
void CureStoned(FallenEffect f, User& user, Target& t) {
    if (f == FallenEffect::CureStone)
        t.stoned = 0;
    else
        ClearSixAilments(t);
    user.acted = 1;
    t.landed = 1;
}

template <class User, class Target>
void Raise(FallenEffect f, User& user, Target& t, int& number, CallRolls& rolls) {
    user.acted = 1;
    t.landed = 1;
    ClearSevenAilments(t);
    t.knockedOut = 0;
    if (f == FallenEffect::Revive) {
        number = ReviveNumber(rolls);
        return;
    }
    if (f == FallenEffect::FullRestore) {
        t.mp = t.maxMp;
        t.en = t.maxEn;
    }
    number = -t.maxHp;
}

// The effect on the target at `target` of a side, re-picked from the effect's
// own list when it does not fit; the number goes into record 0 of the side.
// Returns whether the effect is one of these.
template <class User, class Target>
bool FallenEffectOnOne(FallenEffect f, User& user, Target* side, int count, int& target,
                       CallRolls& rolls) {
    int& number = side[0].pendingValue;
    switch (f) {
        case FallenEffect::CureStone:
        case FallenEffect::CureAll:
            if (!StonedOtherwiseStanding(side[target]))
                target = RepickTarget(
                    side, count, target, [](const Target& b) { return StonedOtherwiseStanding(b); },
                    rolls);
            CureStoned(f, user, side[target]);
            return true;
        case FallenEffect::Revive:
            if (!(side[target].knockedOut == 1 && Present(side[target])))
                target = RepickTarget(
                    side, count, target, [](const Target& b) { return b.knockedOut == 1; }, rolls);
            if (side[target].knockedOut == 1)
                Raise(f, user, side[target], number, rolls);
            else
                side[target].landed = 0;  // nobody to revive
            return true;
        case FallenEffect::FullRevive:
        case FallenEffect::FullRestore:
            if (!Present(side[target]))
                target = RepickTarget(
                    side, count, target, [](const Target& b) { return Present(b); }, rolls);
            Raise(f, user, side[target], number, rolls);
            return true;
        case FallenEffect::None:
            break;
    }
    return false;
}

// The effect on one battler of an all-target spell or item, its number in
// the battler's own record.
template <class User, class Target>
void FallenEffectOnEach(FallenEffect f, User& user, Target& t, CallRolls& rolls) {
    if ((f == FallenEffect::CureStone || f == FallenEffect::CureAll) && StonedOtherwiseStanding(t))
        CureStoned(f, user, t);
    if (f == FallenEffect::Revive && t.knockedOut == 1 && Present(t))
        Raise(f, user, t, t.pendingValue, rolls);
    if ((f == FallenEffect::FullRevive || f == FallenEffect::FullRestore) && Present(t))
        Raise(f, user, t, t.pendingValue, rolls);
}
