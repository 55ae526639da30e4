// The few battle words that live for the whole run of the program: neither
// saved nor reset between battles. Tests reset them with `Battle() = {}`.
#pragma once
#include <cstdint>

#include "data/WorldSizes.h"

// The target choice's candidate lists, in the order of their latch pairs in
// BattleControl::targetListLatches.
enum TargetListId {
    kEnemiesPresent = 0,
    kEnemiesDown = 1,
    kEnemiesUp = 2,
    kAlliesPresent = 3,
    kAlliesDown = 4,
    kAlliesUp = 5,
    kTargetListCount = 6,
};

struct TargetList {
    int entries[kEnemySlotCount] = {};  // battler indices of one side, ascending
    int length = 0;
    int cursor = 0;  // one of the entries
};

struct BattleStatics {
    // Command menu.
    bool fastCommandPace = false;  // commandRepeat, targetRepeat, listPageRepeat
    bool fastRowPace = false;      // targetModeRepeat, listRowRepeat
    bool pageConfirmLatch = false;
    bool pulseFalling = false;
    // Target choice.
    TargetList targetLists[kTargetListCount];
    int currentTargetList = kEnemiesPresent;
    int previousTargetList = kEnemiesPresent;
    // Pop-up colours.
    uint32_t numberColour = 0;
    uint32_t casterColour = 0;
    // Effect animation.
    int effectBlendMode = 0;
    uint32_t effectColour = 0x7EFFFFFF;
    int shimmerBlendMode = 0;
    uint32_t shimmerColour = 0x7EFFFFFF;
    int effectPulse = 0;
    double seekHeadX = 0.0;  // the flying head of a Seek or Sweep effect
    double seekHeadY = 0.0;
    int seekWobble = 0;
};
BattleStatics& Battle();
