/*
 * Brings party members and item counts back within their limits. UpkeepParty makes three passes
 * over the party positions: pools, then level and learning, then derived values. Level comes
 * before ApplyLearning and DeriveLevelValues so that both see a level gained in this call.
 * ApplyCaps works apart from the party order, on the item counts and every character.
 */
#include "menu/PartyUpkeep.h"

#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kCappedEntries = 304;
constexpr int kMaxCount = 99;
constexpr int kMaxExp = 999999999;

int PartyPositions(const GameVariables& v) {
    if (v.partyCount < 0) return 0;
    return v.partyCount > kPartySlotCount ? kPartySlotCount : v.partyCount;
}

bool ValidId(int id) {
    return id >= 0 && id < kCharacterCount;
}

void CapPools(CharacterRecord& c) {
    // A member without HP is left as is, with KO flag, MP and EN untouched.
    if (c.hp <= 0) return;
    if (c.hp > c.maxHp) c.hp = c.maxHp;
    // HP was above 0 on entry, so this clears the flag unless a maxHp of 0 has just cut HP to 0.
    c.status[kKnockedOut] = c.hp == 0 ? 1 : 0;
    if (c.mp > c.maxMp) c.mp = c.maxMp;
    if (c.en > c.maxEn) c.en = c.maxEn;
}

void RaiseLevel(CharacterRecord& c, const ExpTable& table) {
    // The scan ends on the highest level whose threshold is reached, so several levels can be
    // gained at once; a level is never lowered.
    for (int level = 1; level <= kMaxLevel && level < kExpTableSize; ++level)
        if (c.exp >= table.thresholds[level] && c.level < level) c.level = level;
}

}  // namespace

void UpkeepParty(MapSceneEntity& world) {
    GameVariables& v = world.vars;
    const int n = PartyPositions(v);
    for (int p = 0; p < n; ++p)
        if (ValidId(v.partyOrder[p])) CapPools(world.characters[v.partyOrder[p]]);
    for (int p = 0; p < n; ++p) {
        const int id = v.partyOrder[p];
        if (!ValidId(id)) continue;
        RaiseLevel(world.characters[id], world.tables.expTable);
        ApplyLearning(world, id);
    }
    for (int p = 0; p < n; ++p)
        if (ValidId(v.partyOrder[p])) DeriveLevelValues(world.characters[v.partyOrder[p]]);
}

void ApplyCaps(MapSceneEntity& world) {
    GameTables& t = world.tables;
    // Runs over a fixed range, whatever the inventory's entry count is.
    for (int k = 0; k < kCappedEntries; ++k)
        if (t.itemCounts[k] >= kMaxCount) t.itemCounts[k] = kMaxCount;
    for (CharacterRecord& c : world.characters) {
        if (c.exp > kMaxExp) c.exp = kMaxExp;
        if (c.expToNext < 0) c.expToNext = 0;
    }
}
