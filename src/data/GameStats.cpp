// The characters of a new game and the statistics of a continued one.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/Game.h"
#include "app/System.h"
#include "data/CLoadFile.h"
#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"
#include "data/ShowFileError.h"
#include "platform/WStr.h"

namespace {

constexpr const char16_t* kBaseStatsFile = u"sys\\stat0002.dat";
constexpr size_t kBaseStatsBufferBytes = 262144;
constexpr size_t kBaseStatsReadBytes = 12288;
constexpr size_t kBaseStatsRecordBytes = 256;
constexpr int kBaseStatsValues = 16;

// Order of the values in a base-statistics record.
enum BaseStat {
    kStatLevel,
    kStatExp,
    kStatGrowth0,
    kStatWeapon = kStatGrowth0 + kGrowthCount,
    kStatArmour0,
    kStatEvasion = kStatArmour0 + kArmourSlots,
    kStatAccuracy,
    kStatResist,
    kStatMagicAccuracy,
    kStatCriticalRate,
};
static_assert(kStatCriticalRate == 15);

// A save keeps the low byte of a growth value, so a larger one would not
// survive a save and continue; held to a byte, growth x level x 4 always fits.
constexpr int kMaxGrowth = 255;

// An id past the item table equips nothing: the statistics index the table
// with it, and a save holding it would be refused.
int EquippedItem(int id) {
    return id >= 0 && id < kItemCount ? id : 0;
}

}  // namespace

bool Game::LoadBaseStats() {
    MapSceneEntity& world = *mapScene;
    GameVariables& vars = world.GetVariables();
    char16_t path[kPathUnits];
    wstr::Copy(path, kPathUnits, wstr::View(system->dataFolder, kPathUnits));
    wstr::Append(path, kPathUnits, kBaseStatsFile);

    std::vector<unsigned char> buffer(kBaseStatsBufferBytes, 0);
    CLoadFile files(system, mapScene);
    if (!files.ReadFileBytes(wstr::View(path, kPathUnits), buffer.data(), kBaseStatsReadBytes))
        return false;

    for (int c = 0; c < kCharacterCount; ++c)
        std::memcpy(vars.characterParams[c].values, &buffer[kBaseStatsRecordBytes * c],
                    kBaseStatsValues * sizeof(int32_t));

    for (int id = 0; id < kCharacterCount; ++id) {
        const int* p = vars.characterParams[id].values;
        CharacterRecord& c = world.characters[id];
        // The next level's threshold exists only up to level 99.
        c.level = std::clamp(p[kStatLevel], 0, kMaxLevel);
        c.exp = p[kStatExp];
        for (int g = 0; g < kGrowthCount; ++g)
            c.growth[g] = std::clamp(p[kStatGrowth0 + g], 0, kMaxGrowth);
        c.weapon = EquippedItem(p[kStatWeapon]);
        for (int a = 0; a < kArmourSlots; ++a) c.armour[a] = EquippedItem(p[kStatArmour0 + a]);
        c.evasion = p[kStatEvasion];
        c.accuracy = p[kStatAccuracy];
        c.resist = p[kStatResist];
        c.magicAccuracy = p[kStatMagicAccuracy];
        c.criticalRate = p[kStatCriticalRate];
        DeriveStats(c, world.GetTables());
        c.hp = c.maxHp;
        c.en = c.maxEn;
        c.mp = c.maxMp;
        std::fill(std::begin(c.status), std::end(c.status), 0);
    }

    for (int j = 0; j < vars.partyCount; ++j) {
        const int id = vars.partyOrder[j];
        CharacterRecord& c = world.characters[id];
        c.expToNext = ExpToNext(world.GetTables().expTable, c.level, c.exp);
        ApplyLearning(world, id);
    }
    return true;
}

bool Game::RecalcCharacters() {
    MapSceneEntity& world = *mapScene;
    for (CharacterRecord& c : world.characters) DeriveStats(c, world.GetTables());
    const GameVariables& vars = world.GetVariables();
    for (int j = 0; j < vars.partyCount; ++j) ApplyLearning(world, vars.partyOrder[j]);
    return true;
}
