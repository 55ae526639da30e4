// The few battle words that live for the whole run of the program: neither
// saved nor reset between battles. Tests reset them with `Battle() = {}`.
#pragma once
#include <cstdint>

#include "data/WorldSizes.h"

struct BattleStatics {
    // Command menu.
    bool fastCommandPace = false;  // commandRepeat, targetRepeat, listPageRepeat
    bool fastRowPace = false;      // targetModeRepeat, listRowRepeat
    bool pageConfirmLatch = false;
    bool pulseFalling = false;
    // Target choice: the lists of choosable battlers and their cursors.
    int targetList[kBattlerCount] = {};
    int targetListCount = 0;
    int targetCursor = 0;
    // Pop-up colours.
    uint32_t numberColour = 0;
    uint32_t casterColour = 0;
    // Effect animation.
    int effectBlendMode = 0;
    uint32_t effectColour = 0;
    int shimmerBlendMode = 0;
    uint32_t shimmerColour = 0;
    int effectPulse = 0;
    int flyingHeadX = 0, flyingHeadY = 0, flyingHeadZ = 0;
};
BattleStatics& Battle();
