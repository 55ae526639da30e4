// The ailments and instant death that a hit or an attack spell carries in its
// action word, rolled for one reached target.
#pragma once
#include <cstdint>

#include "battle/CallRolls.h"
#include "data/BattleAttributes.h"

constexpr uint32_t kPoisonBit = 1u << 16;
constexpr uint32_t kParalysisBit = 1u << 17;
constexpr uint32_t kSleepBit = 1u << 18;
constexpr uint32_t kConfusionBit = 1u << 19;
constexpr uint32_t kStoneBit = 1u << 20;
constexpr uint32_t kSilenceBit = 1u << 21;
constexpr uint32_t kDeathBit = 1u << 23;
constexpr uint32_t kAilmentBits =
    kPoisonBit | kParalysisBit | kSleepBit | kConfusionBit | kStoneBit | kSilenceBit | kDeathBit;

// The chance of every ailment but Sleep: 40 in an ordinary formation, -100
// (never) in one whose flag is set.
inline int AilmentBaseChance(int formationFlag) {
    return formationFlag < 1 ? 40 : -100;
}

struct AilmentRoll {
    uint32_t bits = 0;  // the bits to roll
    int sleepChance = 0;
    int otherChance = 0;
};

// The bits rolled against this target and their chances; nothing at all when
// the target nullifies any one of them.
inline AilmentRoll AilmentsToRoll(uint32_t actionBits, const BattleAttributes& target, int base,
                                  bool allTargets) {
    const uint32_t bits = actionBits & kAilmentBits;
    AilmentRoll r;
    if ((bits & target.nullifyBits) != 0) return r;
    if ((bits & target.resistBits) != 0) {
        r = {bits & target.resistBits, 20, base - 20};
    } else if ((bits & target.weakBits) != 0) {
        r = {bits & target.weakBits, 66, base + 26};
    } else {
        r = {bits, 40, base};
    }
    if (allTargets) {
        r.sleepChance /= 2;
        r.otherChance /= 2;
    }
    return r;
}

// Rolls each bit in its fixed order and sets what lands. Returns whether
// Silence landed.
template <class Battler>
bool RollAilments(Battler& b, const AilmentRoll& r, bool keepsNoDownMark, CallRolls& rolls) {
    bool silenced = false;
    auto roll = [&](uint32_t bit, int chance) {
        return (r.bits & bit) != 0 && rolls.Draw(0, 99) < chance;
    };
    if (roll(kPoisonBit, r.otherChance)) b.poisoned = 1;
    if (roll(kParalysisBit, r.otherChance)) b.paralysed = 1;
    if (roll(kSleepBit, r.sleepChance)) b.asleep = 1;
    if (roll(kConfusionBit, r.otherChance)) b.confused = 1;
    if (roll(kStoneBit, r.otherChance)) b.stoned = 1;
    if (roll(kSilenceBit, r.otherChance)) {
        b.silenced = 1;
        silenced = true;
    }
    if (roll(kDeathBit, r.otherChance)) {
        b.hp = 0;
        if (!keepsNoDownMark) b.down = 1;
    }
    return silenced;
}
