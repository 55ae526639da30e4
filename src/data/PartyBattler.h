// One party slot in battle; filled from the member's character at set-up and
// written back into it every battle frame.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/WorldSizes.h"

// The last field, `tint`, is int 135, so the record is 136 ints or 544 bytes long.
constexpr int kPartyBattlerInts = 136;

// Each member is four bytes wide, so the record can also be walked as a flat array of ints through
// `Ints()`. The trailing numbers are indices into that array. A field added, removed or moved
// shifts all that follow it, and the asserts below then stop the build.
struct PartyBattler {
    int wasHit;                       // 0
    int knockedOut;                   // 1
    int escaped;                      // 2
    int inPinch;                      // 3
    int backRow;                      // 4
    int rowOffsetX;                   // 5
    int flip;                         // 6
    int idleCounter;                  // 7
    int landed;                       // 8
    int acted;                        // 9
    int critical;                     // 10
    int poisonDamage;                 // 11
    int poisonShown;                  // 12
    int shake;                        // 13
    int weaponColumn;                 // 14
    int weaponRow;                    // 15
    int sparkColumn;                  // 16
    int sparkRow;                     // 17
    int weaponQuarter;                // 18
    int sparkQuarter;                 // 19
    int targetMarked;                 // 20
    int choosing;                     // 21
    // The four arrays by action slot hold eight ints each: this one fills 22..29, which leaves 30
    // for `work30`.
    int foeTarget[kActionSlotCount];  // 22: an enemy slot
    int work30;
    int allyTarget[kActionSlotCount];  // 31: a party position
    int screenX;                       // 39
    int screenY;                       // 40
    int ownSide[kActionSlotCount];     // 41
    int allTargets[kActionSlotCount];  // 49
    int pendingValue;                  // 57
    int barrier;                       // 58
    int reflect;                       // 59
    // Keeps index 60 occupied, so that `absent` stays at 61.
    int work60;
    int absent;                                                               // 61
    int maxHp;                                                                // 62
    int hp;                                                                   // 63
    int maxEn;                                                                // 64
    int en;                                                                   // 65
    int maxMp;                                                                // 66
    int mp;                                                                   // 67
    int speed;                                                                // 68
    int baseSpeed;                                                            // 69
    // The five raised and the five lowered statistics stand in the same order, so the "down" of a
    // statistic is five ints after its "up": `speedUp` is 72 and `speedDown` 77.
    int powerUp, defenceUp, speedUp, magicPowerUp, magicDefenceUp;            // 70..74
    int powerDown, defenceDown, speedDown, magicPowerDown, magicDefenceDown;  // 75..79
    int power;                                                                // 80
    int defence;                                                              // 81
    int basePower;                                                            // 82
    int baseDefence;                                                          // 83
    int evasion;                                                              // 84
    int accuracy;                                                             // 85
    int magicPower;                                                           // 86
    int magicDefence;                                                         // 87
    int baseMagicPower;                                                       // 88
    int baseMagicDefence;                                                     // 89
    int magicResist;                                                          // 90
    int magicAccuracy;                                                        // 91
    int critRate;                                                             // 92
    int actionCode;                                                           // 93
    // Three codes for each of the four armour pieces fill 94..105.
    int armourCodes[12];  // 94: weak, resist, nullify of each armour piece
    int poisoned, paralysed, asleep, confused, stoned, silenced;  // 106..111
    int down;                                                     // 112
    int weaponId;                                                 // 113
    int armourIds[4];                                             // 114
    int magicId[kActionSlotCount];                                // 118
    int itemId[kActionSlotCount];                                 // 126
    int inventorySlot;                                            // 134
    // Unsigned because an alpha of 128 or more sets the top bit; read through `Ints()`, 0xFFFFFFFF
    // is -1.
    uint32_t tint;                                                // 135: ARGB of the body sprite

    // A view of the record itself, not a copy: a write to `Ints()[63]` changes `hp`. Valid indices
    // are 0..135.
    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(PartyBattler) == kPartyBattlerInts * 4);
// `offsetof` counts bytes and the indices count ints, hence the factor 4: `maxHp` at 62 must start
// at byte 248.
#define TAVO_PB_INT(field, n) static_assert(offsetof(PartyBattler, field) == (n)*4)
// The checks sit mostly on the arrays and the first fields of groups, where a shift would begin.
// With nine action slots instead of eight, `allyTarget` would land on 32 and fail its check.
TAVO_PB_INT(foeTarget, 22);
TAVO_PB_INT(allyTarget, 31);
TAVO_PB_INT(screenX, 39);
TAVO_PB_INT(ownSide, 41);
TAVO_PB_INT(allTargets, 49);
TAVO_PB_INT(pendingValue, 57);
TAVO_PB_INT(absent, 61);
TAVO_PB_INT(maxHp, 62);
TAVO_PB_INT(baseSpeed, 69);
TAVO_PB_INT(powerUp, 70);
TAVO_PB_INT(powerDown, 75);
TAVO_PB_INT(power, 80);
TAVO_PB_INT(critRate, 92);
TAVO_PB_INT(actionCode, 93);
TAVO_PB_INT(poisoned, 106);
TAVO_PB_INT(silenced, 111);
TAVO_PB_INT(down, 112);
TAVO_PB_INT(weaponId, 113);
TAVO_PB_INT(magicId, 118);
TAVO_PB_INT(itemId, 126);
TAVO_PB_INT(inventorySlot, 134);
TAVO_PB_INT(tint, 135);
#undef TAVO_PB_INT
