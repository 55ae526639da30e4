// One enemy slot in battle; filled from its monster's statistics at set-up.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/WorldSizes.h"

// Lays out one battle slot as 176 consecutive 32-bit words that can be reached in two ways: by
// field name, or by number through Ints(). The number beside a field is its word index, and the
// asserts after the struct stop the build when an anchored field leaves its index. Per-action data
// sits in parallel arrays, where the same action slot picks the matching entry of each.
constexpr int kEnemyBattlerInts = 176;

// Every member is four bytes wide, so there is no padding and word n starts at byte 4 x n.
// Inserting, removing or resizing a field renumbers everything behind it. Spare words such as
// work24 must stay, as they keep offsetX at 25.
struct EnemyBattler {
    int hp;          // 0
    int maxHp;       // 1
    int mp;          // 2
    int maxMp;       // 3
    int en;          // 4
    int maxEn;       // 5
    int wasHit;      // 6
    int knockedOut;  // 7
    int escaped;     // 8
    int work9;
    int speed;                                                                // 10
    int baseSpeed;                                                            // 11
    int extraActions;                                                         // 12
    int idleCounter;                                                          // 13
    // Each raising value lies five words before its lowering partner: powerUp is 14 and powerDown
    // 19.
    int powerUp, defenceUp, speedUp, magicPowerUp, magicDefenceUp;            // 14..18
    int powerDown, defenceDown, speedDown, magicPowerDown, magicDefenceDown;  // 19..23
    int work24;
    int offsetX;           // 25
    int flip;              // 26
    // The four live values lie four words before their bases, in the same order: power 27 and
    // basePower 31, magicDefence 30 and baseMagicDefence 34.
    int power;             // 27
    int defence;           // 28
    int magicPower;        // 29
    int magicDefence;      // 30
    int basePower;         // 31
    int baseDefence;       // 32
    int baseMagicPower;    // 33
    int baseMagicDefence;  // 34
    int landed;            // 35
    int acted;             // 36
    int magicResist;       // 37
    int magicAccuracy;     // 38
    int critical;          // 39
    int accuracy;          // 40
    int evasion;           // 41
    int critRate;          // 42
    int actionCode;        // 43
    int attackCode;        // 44
    int weakCode;          // 45
    int resistCode;        // 46
    int nullifyCode;       // 47
    int poisonDamage;      // 48
    int poisonShown;       // 49
    // One flag array per EnemyActionKind, by action slot.
    int actAttack[kActionSlotCount];                              // 50
    int actGuard[kActionSlotCount];                               // 58
    int actMagic[kActionSlotCount];                               // 66
    int actItem[kActionSlotCount];                                // 74
    int actEscape[kActionSlotCount];                              // 82
    int actNone[kActionSlotCount];                                // 90
    int poisoned, paralysed, asleep, confused, stoned, silenced;  // 98..103
    int down;                                                     // 104
    int shake;                                                    // 105
    int targetMarked;                                             // 106
    int foeTarget[kActionSlotCount];                              // 107: a party position
    int allyTarget[kActionSlotCount];                             // 115: an enemy slot
    int screenX;                                                  // 123
    int screenY;                                                  // 124
    int ownSide[kActionSlotCount];                                // 125
    int allTargets[kActionSlotCount];                             // 133
    int pendingValue;                                             // 141
    int barrier;                                                  // 142
    int reflect;                                                  // 143
    int work144;
    int absent;         // 145: the slot is empty
    int weaponQuarter;  // 146
    int weaponColumn;   // 147
    int weaponRow;      // 148
    int sparkQuarter;   // 149
    int sparkColumn;    // 150
    int sparkRow;       // 151
    int weaponId;       // 152
    // Four words, 153 to 156, that keep humanoidPose at 157.
    int work153[4];
    int humanoidPose;               // 157: read by the humanoid drawing, never written
    int noDownMark;                 // 158
    int magicId[kActionSlotCount];  // 159
    int itemId[kActionSlotCount];   // 167
    uint32_t colour;                // 175: ARGB; its alpha is the escape and death fade

    // Valid indexes are 0 to 175. Ints()[27] is power, and Ints()[50 + s] is actAttack for action
    // slot s. Word 175 reads as a negative number once the alpha of colour is 0x80 or more.
    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(EnemyBattler) == kEnemyBattlerInts * 4);
// The size check alone would miss fields that trade places, so this pins single fields: speed must
// start at byte 10 x 4 = 40. Swapping two neighbours between anchors, such as hp and maxHp, still
// compiles, so their numbers are kept by hand.
#define TAVO_EB_INT(field, n) static_assert(offsetof(EnemyBattler, field) == (n)*4)
TAVO_EB_INT(speed, 10);
TAVO_EB_INT(powerUp, 14);
TAVO_EB_INT(offsetX, 25);
TAVO_EB_INT(power, 27);
TAVO_EB_INT(baseMagicDefence, 34);
TAVO_EB_INT(critRate, 42);
TAVO_EB_INT(nullifyCode, 47);
TAVO_EB_INT(actAttack, 50);
// Five arrays lie between word 50 and word 90, so this also holds kActionSlotCount to 8.
TAVO_EB_INT(actNone, 90);
TAVO_EB_INT(poisoned, 98);
TAVO_EB_INT(down, 104);
TAVO_EB_INT(foeTarget, 107);
TAVO_EB_INT(allyTarget, 115);
TAVO_EB_INT(screenX, 123);
TAVO_EB_INT(ownSide, 125);
TAVO_EB_INT(allTargets, 133);
TAVO_EB_INT(pendingValue, 141);
TAVO_EB_INT(absent, 145);
TAVO_EB_INT(weaponId, 152);
TAVO_EB_INT(humanoidPose, 157);
TAVO_EB_INT(noDownMark, 158);
TAVO_EB_INT(magicId, 159);
TAVO_EB_INT(itemId, 167);
TAVO_EB_INT(colour, 175);
#undef TAVO_EB_INT
