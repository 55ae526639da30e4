#include "data/CharacterStats.h"

#include "data/MapSceneEntity.h"
#include "data/SaturatingAdd.h"

namespace {

constexpr int kHpPerVitality = 4;
constexpr int kPoolDivisor = 4;  // EN and MP are a quarter of vitality and magic

int Power(const GameTables& tables, int itemId) {
    return tables.items[itemId].power;
}

}  // namespace

void DeriveLevelValues(CharacterRecord& c) {
    const int level = c.level;
    c.levelAttack = c.growth[0] * level;
    c.battleSpeed = c.growth[1] * level;
    c.levelVitality = c.growth[2] * level;
    c.levelMagic = c.growth[3] * level;
    c.maxHp = kHpPerVitality * c.levelVitality;
    c.maxEn = c.levelVitality / kPoolDivisor;
    c.maxMp = c.levelMagic / kPoolDivisor;
}

void DeriveAttackDefence(CharacterRecord& c, const GameTables& tables) {
    // The item reader holds every power to a range in which these sums fit.
    c.attack = c.levelAttack + Power(tables, c.weapon);
    c.defence = c.levelVitality;
    for (int piece : c.armour) c.defence += Power(tables, piece);
}

void DeriveStats(CharacterRecord& c, const GameTables& tables) {
    DeriveLevelValues(c);
    DeriveAttackDefence(c, tables);
    c.magicPower = c.levelMagic;
    c.magicDefence = c.levelMagic;
}

int ExpToNext(const ExpTable& table, int level, int exp) {
    if (level < -1 || level >= kExpTableSize - 1) return 0;
    return SaturatingSubtract(table.thresholds[level + 1], exp);
}

void ApplyLearning(MapSceneEntity& world, int id) {
    CharacterRecord& c = world.characters[id];
    GameVariables& vars = world.GetVariables();
    GameTables& tables = world.GetTables();
    int k = c.learnCursor;
    const int base = c.learnedBase;
    if (k + base >= kLearnTableSize) return;
    vars.newMagicFirst[id] = k;
    int n = 0;
    // The table has 120 entries, and the learned list from the base on has
    // room for as many; the table usually ends earlier at a magic id of 0.
    while (k < kLearnTableSize && k + base < kLearnTableSize && c.level >= c.learnLevels[k] &&
           c.learnMagic[k] != 0) {
        const int magic = c.learnMagic[k];
        tables.LearnedMagicList[id][base + k].magicId = magic;
        vars.newMagicList[id][n] = magic;
        ++n;
        ++tables.learnedMagicCount[id];
        ++vars.newMagicCount[id];
        ++k;
    }
    c.learnCursor = k;
}
