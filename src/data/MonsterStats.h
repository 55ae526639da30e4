// Built-in monster records: parameters, action tables and the statistics derived
// from the parameters. A monster id is the index of its records (0..351).
#pragma once
#include <cstddef>
#include <cstdint>

// These records carry a monster from its built-in numbers to its battle values. MonsterParams and
// MonsterActions lie in the world's GameVariables and are filled by BuildMonsterTables();
// DeriveMonsterStats() then turns a parameter record into a MonsterStats record. The three arrays
// share the monster id as index. Nothing links them at run time, so a change to the parameters
// reaches the statistics only when these are derived again.
constexpr int kMonsterRecordInts = 32;
constexpr int kMonsterActionsInts = 64;
constexpr int kEnemyActionEntries = 8;

// The growths are amounts per level and hp is a final amount: level 3 with attackGrowth 20 gives
// an attack of 60, while hp 114 stays 114.
struct MonsterParams {
    int level;          // 0
    int attackGrowth;   // 1
    int speedGrowth;    // 2
    int defenceGrowth;  // 3
    int magicGrowth;    // 4
    int evasion;        // 5
    int accuracy;       // 6
    int resist;         // 7
    int magicAccuracy;  // 8
    int criticalRate;   // 9
    int attackBits;     // 10
    int weakBits;       // 11
    int resistBits;     // 12
    int nullifyBits;    // 13
    int exp;            // 14
    int gold;           // 15
    int dropItem;       // 16
    int dropChance;     // 17
    int hp;             // 18
    // Pads the record to 32 ints; a new field has to take its space from here or the size assert
    // below fails.
    int unused19[13];   // 19..31

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(MonsterParams) == kMonsterRecordInts * 4);
static_assert(offsetof(MonsterParams, hp) == 18 * 4);

// The action tables store these values as bare numbers, so renumbering a kind changes what the
// table rows mean.
enum EnemyActionKind {
    kEnemyAttack = 0,
    kEnemyMagic = 1,
    kEnemyMagicAll = 2,
    kEnemyItem = 3,
    kEnemyItemAll = 4,
    kEnemyGuard = 5,
    kEnemyEscape = 6,
    kEnemyNoAction = 7,
};

// The meaning of value hangs on kind, so the two must be changed together: {1, 43, 0, 7} is magic
// 43 on the party at 7 percent, {3, 1, 1, 7} is item 1 on the monster's own side.
struct EnemyActionEntry {
    int kind;        // EnemyActionKind
    int value;       // magic id (kinds 1, 2) or item id (kinds 3, 4)
    int targetSide;  // 0 the party, 1 the monster's own side
    int chance;      // percent; not read for entry 7
};
static_assert(sizeof(EnemyActionEntry) == 4 * 4);

struct MonsterActions {
    EnemyActionEntry entries[kEnemyActionEntries];  // ints 0..31
    int unused32[32];                               // ints 32..63

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(MonsterActions) == kMonsterActionsInts * 4);

// As long as MonsterParams but ordered differently: hp is int 2 here and int 18 there, exp 28
// against 14. Copying one record over the other, or using an int number of one on the other,
// therefore gives wrong fields.
struct MonsterStats {
    int level;          // 0
    int maxHp;          // 1
    int hp;             // 2
    int maxEn;          // 3
    int en;             // 4
    int maxMp;          // 5
    int mp;             // 6
    // Order: attack, speed, defence, magic, the same as the four products that follow.
    int growth[4];      // 7..10
    int levelAttack;    // 11: growths times level
    int speed;          // 12
    int levelDefence;   // 13
    int levelMagic;     // 14
    int power;          // 15: attack
    int defence;        // 16
    int evasion;        // 17
    int accuracy;       // 18
    int magicPower;     // 19
    int magicDefence;   // 20
    int magicResist;    // 21
    int magicAccuracy;  // 22
    int critRate;       // 23
    int attackCode;     // 24
    int weakCode;       // 25
    int resistCode;     // 26
    int nullifyCode;    // 27
    int exp;            // 28
    int gold;           // 29
    int dropItem;       // 30
    int dropChance;     // 31

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(sizeof(MonsterStats) == kMonsterRecordInts * 4);
static_assert(offsetof(MonsterStats, speed) == 12 * 4);
static_assert(offsetof(MonsterStats, power) == 15 * 4);
static_assert(offsetof(MonsterStats, attackCode) == 24 * 4);
static_assert(offsetof(MonsterStats, exp) == 28 * 4);
