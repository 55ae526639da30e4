// One of the 48 characters (by character id), and its start values of a new game.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kCharacterRecordInts = 296;
constexpr int kLearnTableSize = 120;
constexpr int kGrowthCount = 4;
constexpr int kArmourSlots = 4;
constexpr int kStatusFlagCount = 7;

// Order of the `status` flags.
enum StatusFlag { kPoison, kParalysis, kSleep, kConfusion, kStone, kSilence, kKnockedOut };

// A flat run of 32-bit ints with names; the number beside each field is its int index. Since
// Ints() reaches the same data by index, adding, moving or resizing a field shifts the index of
// those behind it.
struct CharacterRecord {
    int level;                         // 0
    int exp;                           // 1
    int expToNext;                     // 2
    int maxHp, hp;                     // 3, 4
    int maxEn, en;                     // 5, 6
    int maxMp, mp;                     // 7, 8
    int growth[kGrowthCount];          // 9..12: attack, speed, vitality, magic
    int levelAttack;                   // 13
    int battleSpeed;                   // 14
    int levelVitality;                 // 15
    int levelMagic;                    // 16
    int attack;                        // 17
    int defence;                       // 18
    int evasion;                       // 19
    int accuracy;                      // 20
    int magicPower;                    // 21
    int magicDefence;                  // 22
    int resist;                        // 23
    int magicAccuracy;                 // 24
    int criticalRate;                  // 25
    int spare26[13];                   // 26..38: copied into the battle as attribute codes
    // Indexed by StatusFlag, so kPoison is int 39 and kKnockedOut int 45.
    int status[kStatusFlagCount];      // 39..45
    int weapon;                        // 46
    int armour[kArmourSlots];          // 47..50
    int backRow;                       // 51
    // Runs parallel to learnMagic: entry 5 has its level in int 57 and its magic id in int 177.
    int learnLevels[kLearnTableSize];  // 52..171: `LearnTable` levels
    int learnMagic[kLearnTableSize];   // 172..291: `LearnTable` magic ids; 0 ends the table
    int learnCursor;                   // 292
    int learnedBase;                   // 293
    int spare294[2];

    // Valid indexes are 0..295; Ints()[11], for instance, is growth[2].
    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
// 296 ints of 4 bytes make 1184 bytes, with no padding.
static_assert(sizeof(CharacterRecord) == kCharacterRecordInts * sizeof(int32_t));
// The size check alone would miss two fields that changed places, so key fields are pinned by byte
// offset too: status, at int 39, must start at byte 156.
static_assert(offsetof(CharacterRecord, growth) == 9 * 4);
static_assert(offsetof(CharacterRecord, criticalRate) == 25 * 4);
static_assert(offsetof(CharacterRecord, status) == 39 * 4);
static_assert(offsetof(CharacterRecord, weapon) == 46 * 4);
static_assert(offsetof(CharacterRecord, backRow) == 51 * 4);
static_assert(offsetof(CharacterRecord, learnLevels) == 52 * 4);
static_assert(offsetof(CharacterRecord, learnMagic) == 172 * 4);
static_assert(offsetof(CharacterRecord, learnCursor) == 292 * 4);
static_assert(offsetof(CharacterRecord, learnedBase) == 293 * 4);

constexpr int kCharacterParamsInts = 32;

// Ints 0..15 are the character's first 64 bytes of the base-statistics file.
struct CharacterParams {
    // Ints 16..31 lie beyond those 64 bytes, so they need another source.
    int values[kCharacterParamsInts];
};
static_assert(sizeof(CharacterParams) == kCharacterParamsInts * 4);
