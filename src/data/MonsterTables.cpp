/*
 * Monster records are unpacked here from compact rows, each covering a range of ids, and battle
 * statistics are computed from them. BuildMonsterTables() clears the parameter and action arrays
 * in the world's variables, then writes the rows of kParamRows and kActionRows into them.
 * DeriveAllMonsterStats() reads those parameters and fills the separate statistics array, so it
 * has to run after the build. The rows cover ids 0..84; higher ids keep all-zero records and get
 * all-zero statistics.
 */
#include "data/MonsterTables.h"

#include <cstring>

#include "data/MapSceneEntity.h"

namespace {

// Ints the filled parameter records share.
constexpr int kEvasion = 2;
constexpr int kAccuracy = 99;
constexpr int kResist = 1;
constexpr int kMagicAccuracy = 99;
constexpr int kCriticalRate = 3;
constexpr int kAttackBits = 1;
constexpr int kResistBits = 1;
// The weak word has no shared constant beside these because it differs from row to row.
constexpr int kNullifyBits = 1;

// Rows are filled by position, so a column added or moved here must be added or moved in every row
// below.
struct ParamRow {
    int first, last;  // record range
    int level, attack, speed, defence, magic, weak, exp, gold, dropItem, dropChance, hp;
};

// Each id lies in exactly one row, which leaves the row order free: 84 stands before 80. If two
// ranges overlapped, the later row would overwrite the earlier one.
constexpr ParamRow kParamRows[] = {
    {0, 0, 1, 18, 20, 15, 20, 2, 1, 1, 1, 5, 15},
    {1, 1, 1, 20, 20, 38, 22, 1, 2, 2, 2, 3, 38},
    {2, 2, 1, 24, 20, 30, 20, 1, 4, 5, 2, 3, 30},
    {3, 3, 1, 22, 20, 37, 25, 1, 5, 5, 2, 3, 37},
    {4, 15, 1, 6, 30, 32, 22, 1, 10, 2, 4, 20, 0},
    {16, 16, 3, 18, 38, 15, 20, 2, 4, 6, 1, 5, 45},
    {17, 17, 3, 20, 20, 38, 22, 1, 8, 12, 2, 3, 114},
    {18, 18, 4, 24, 25, 30, 20, 1, 16, 30, 2, 3, 120},
    {19, 19, 5, 22, 26, 37, 25, 1, 20, 30, 24, 1, 185},
    {20, 31, 1, 6, 30, 32, 22, 1, 20, 12, 4, 20, 0},
    {32, 32, 8, 18, 26, 15, 20, 3, 8, 16, 1, 5, 120},
    {33, 33, 8, 20, 24, 38, 22, 1, 16, 32, 2, 3, 304},
    {34, 34, 9, 24, 25, 30, 20, 1, 32, 80, 2, 3, 270},
    {35, 35, 10, 22, 30, 37, 25, 1, 40, 80, 2, 3, 370},
    {36, 47, 1, 6, 30, 32, 22, 1, 40, 8, 4, 20, 0},
    {48, 48, 13, 18, 28, 15, 20, 1, 16, 24, 1, 5, 195},
    {49, 49, 13, 20, 29, 38, 22, 1, 32, 48, 2, 2, 494},
    {50, 50, 14, 24, 25, 30, 20, 1, 64, 120, 2, 2, 420},
    {51, 51, 15, 22, 30, 37, 25, 1, 80, 120, 68, 1, 555},
    {52, 63, 1, 6, 30, 32, 22, 1, 80, 16, 4, 20, 0},
    {64, 64, 18, 18, 25, 38, 20, 3, 32, 48, 1, 5, 608},
    {65, 65, 19, 20, 26, 38, 22, 1, 64, 96, 2, 2, 722},
    {66, 66, 20, 24, 25, 30, 20, 1, 128, 240, 78, 1, 600},
    {67, 67, 20, 22, 25, 37, 25, 1, 160, 240, 28, 1, 740},
    {68, 79, 1, 6, 30, 32, 22, 1, 160, 32, 4, 20, 0},
    {84, 84, 1, 6, 30, 32, 22, 1, 160, 32, 4, 20, 0},
    {80, 80, 30, 60, 20, 33, 20, 1, 3200, 480, 1, 5, 60000},
    {81, 81, 35, 70, 40, 50, 35, 1, 4800, 480, 1, 5, 90000},
    {82, 82, 1, 24, 25, 30, 20, 1, 64, 80, 2, 20, 0},
    {83, 83, 1, 22, 30, 37, 25, 1, 80, 32, 2, 20, 0},
};

using ActionTable = EnemyActionEntry[kEnemyActionEntries];

// The five distinct action tables: (kind, value, target side, chance).
constexpr ActionTable kActionTables[] = {
    {{0, 0, 0, 51},
     {1, 43, 0, 7},
     {2, 43, 0, 7},
     {1, 47, 0, 7},
     {2, 47, 0, 7},
     {5, 0, 0, 7},
     {6, 0, 0, 7},
     {7, 0, 0, 0}},
    {{0, 0, 0, 51},
     {1, 51, 0, 7},
     {2, 51, 0, 7},
     {1, 55, 0, 7},
     {2, 55, 0, 7},
     {3, 1, 1, 7},
     {5, 0, 0, 7},
     {6, 0, 0, 0}},
    {{0, 0, 0, 51},
     {0, 0, 0, 7},
     {0, 0, 0, 7},
     {0, 0, 0, 7},
     {0, 0, 0, 7},
     {3, 1, 1, 7},
     {5, 0, 0, 7},
     {6, 0, 0, 0}},
    {{0, 0, 0, 11},
     {1, 43, 0, 7},
     {2, 43, 0, 7},
     {1, 47, 0, 7},
     {2, 47, 0, 7},
     {5, 0, 0, 7},
     {6, 0, 0, 7},
     {7, 0, 0, 0}},
    {{0, 0, 0, 51},
     {1, 43, 0, 7},
     {2, 43, 0, 7},
     {1, 47, 0, 7},
     {2, 47, 0, 7},
     {5, 0, 0, 7},
     {0, 0, 0, 7},
     {0, 0, 0, 7}},
};

// These ranges are independent of the parameter ranges: id 16 has a parameter row of its own but
// shares its action row with 4..15.
struct ActionRow {
    int first, last;  // record range
    int table;        // index into kActionTables
};

// Grouped by table, not by id. Id 17, for example, is found in {17, 17, 1} and gets the second
// action table. An id with parameters but no row here would keep eight zero entries, which read as
// kind 0, an attack, with chance 0.
constexpr ActionRow kActionRows[] = {
    {0, 0, 0},   {4, 16, 0},  {20, 32, 0}, {36, 48, 0}, {52, 64, 0}, {68, 79, 0}, {84, 84, 0},
    {1, 1, 1},   {17, 17, 1}, {33, 33, 1}, {49, 49, 1}, {65, 65, 1}, {2, 2, 2},   {18, 18, 2},
    {34, 34, 2}, {50, 50, 2}, {66, 66, 2}, {82, 82, 2}, {3, 3, 3},   {19, 19, 3}, {35, 35, 3},
    {51, 51, 3}, {67, 67, 3}, {83, 83, 3}, {80, 81, 4},
};

}  // namespace

// Can be repeated at will, since it depends on nothing but the constant rows. It leaves the
// statistics array alone.
void MapSceneEntity::BuildMonsterTables() {
    // Ids outside the rows are never written below, so this clearing is what makes their records
    // zero.
    std::memset(vars.monsterParams, 0, sizeof vars.monsterParams);
    std::memset(vars.monsterActions, 0, sizeof vars.monsterActions);
    for (const ParamRow& row : kParamRows) {
        // The range includes last, so a single monster has first equal to last; last must stay
        // below kMonsterCount, as nothing checks it here.
        for (int m = row.first; m <= row.last; ++m) {
            MonsterParams& p = vars.monsterParams[m];
            p.level = row.level;
            p.attackGrowth = row.attack;
            p.speedGrowth = row.speed;
            p.defenceGrowth = row.defence;
            p.magicGrowth = row.magic;
            p.evasion = kEvasion;
            p.accuracy = kAccuracy;
            p.resist = kResist;
            p.magicAccuracy = kMagicAccuracy;
            p.criticalRate = kCriticalRate;
            p.attackBits = kAttackBits;
            p.weakBits = row.weak;
            p.resistBits = kResistBits;
            p.nullifyBits = kNullifyBits;
            p.exp = row.exp;
            p.gold = row.gold;
            p.dropItem = row.dropItem;
            p.dropChance = row.dropChance;
            p.hp = row.hp;
        }
    }
    // Copies the eight entries only, the first 32 of the record's 64 ints; the rest stay zero from
    // the clearing above.
    for (const ActionRow& row : kActionRows) {
        for (int m = row.first; m <= row.last; ++m)
            std::memcpy(vars.monsterActions[m].entries, kActionTables[row.table],
                        sizeof(ActionTable));
    }
}

// Works on its argument alone and returns a fresh record with full hp, en and mp. Id 17 (level 3,
// growths 20, 20, 38, 22, hp 114) comes out with attack 60, speed 60, defence 114, magic 66 and hp
// 114.
MonsterStats DeriveMonsterStats(const MonsterParams& p) {
    const int L = p.level;
    MonsterStats s{};
    s.level = L;
    s.maxHp = p.hp;
    s.hp = p.hp;
    // Multiplies before halving, so the fraction is lost only once: level 3 with growth 15 gives
    // 45 / 2 = 22, where halving the growth first would give 21.
    s.maxEn = L * p.defenceGrowth / 2;
    s.en = s.maxEn;
    s.maxMp = L * p.magicGrowth;
    s.mp = s.maxMp;
    s.growth[0] = p.attackGrowth;
    s.growth[1] = p.speedGrowth;
    s.growth[2] = p.defenceGrowth;
    s.growth[3] = p.magicGrowth;
    s.levelAttack = L * p.attackGrowth;
    s.speed = L * p.speedGrowth;
    s.levelDefence = L * p.defenceGrowth;
    s.levelMagic = L * p.magicGrowth;
    // The same product as levelAttack, held in a second word; defence and the two magic values
    // below repeat their level products likewise. A changed formula may need changing in both
    // places.
    s.power = L * p.attackGrowth;
    s.defence = L * p.defenceGrowth;
    s.evasion = p.evasion;
    s.accuracy = p.accuracy;
    s.magicPower = L * p.magicGrowth;
    s.magicDefence = L * p.magicGrowth;
    s.magicResist = p.resist;
    s.magicAccuracy = p.magicAccuracy;
    s.critRate = p.criticalRate;
    s.attackCode = p.attackBits;
    s.weakCode = p.weakBits;
    s.resistCode = p.resistBits;
    s.nullifyCode = p.nullifyBits;
    s.exp = p.exp;
    s.gold = p.gold;
    s.dropItem = p.dropItem;
    s.dropChance = p.dropChance;
    return s;
}

// Overwrites every record, current hp, en and mp included, so any change made to them since the
// last call is lost.
void DeriveAllMonsterStats(MapSceneEntity& world) {
    GameVariables& v = world.GetVariables();
    MonsterStats* stats = world.GetMonsterStats();
    for (int m = 0; m < kMonsterCount; ++m) stats[m] = DeriveMonsterStats(v.monsterParams[m]);
}
