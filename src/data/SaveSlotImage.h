// Unpacked copy of one save file: what the save-slot list draws and a continue
// applies. Byte fields hold the low byte of the live value.
#pragma once
#include <cstdint>

constexpr int kSavedInventoryEntries = 303;
constexpr int kSavedLearnedMagic = 120;
constexpr int kEventFlagCount = 2048;

struct SavedCharacter {
    uint8_t level;
    int exp, expToNext, hp, en, mp;
    uint8_t growth[4];
    // The five percentages in the file's order.
    uint8_t accuracy, evasion, magicAccuracy, resist, criticalRate;
    uint8_t status[7];
    int weapon;
    int armour[4];
    uint8_t backRow;
    int learnCursor;
    int learnedBase;
    int learnedMagic[kSavedLearnedMagic];
    int learnedCount;
};

struct SaveSlotImage {
    SavedCharacter characters[48];
    int inventoryItems[kSavedInventoryEntries];
    uint8_t inventoryCounts[kSavedInventoryEntries];
    int inventoryCount;
    int scenarioNumber;
    int playerColumn;
    int playerRow;
    uint8_t partyOrder[5];
    uint8_t absent[48];
    int gold;
    int playFramesLow;
    int playFramesHigh;
    int eventFlags[kEventFlagCount];
};
