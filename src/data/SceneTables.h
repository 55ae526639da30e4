// Trigonometric tables, file-name lists and the tables the program builds
// itself, in one block of the world state.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kTrigEntries = 256;
constexpr int kSpareStretchBytes = 8388608;
constexpr int kFileListRows = 960;
constexpr int kFileListRowUnits = 36;
constexpr int kFileNameUnits = 16;  // a name is units 0..15 of its row
constexpr int kWalkCycleEntries = 48;
constexpr int kWeaponPoseTableCount = 6;
constexpr int kWeaponPoseRows = 48;
constexpr int kWeaponPosePhases = 8;

struct FileNameList {
    char16_t rows[kFileListRows][kFileListRowUnits];
};
static_assert(sizeof(FileNameList) == kFileListRows * 72);

// Six tables of rows x phases, then the swing angle per phase.
struct WeaponPoseSet {
    int tables[kWeaponPoseTableCount][kWeaponPoseRows][kWeaponPosePhases];
    int extraRow[kWeaponPosePhases];
};

struct SceneTables {
    double CosTable[kTrigEntries];
    double SinTable[kTrigEntries];
    uint8_t spare[kSpareStretchBytes];
    FileNameList soundList;
    FileNameList scenarioFileList;
    FileNameList loadedGraphics;  // the name each texture slot was last loaded from
    FileNameList graphicsList;
    int WalkCycleTable[kWalkCycleEntries];
    WeaponPoseSet WeaponPoseTables[2];  // 0: party members, 1: humanoid enemies

    int* Ints() { return reinterpret_cast<int*>(this); }
    const int* Ints() const { return reinterpret_cast<const int*>(this); }
};
static_assert(offsetof(SceneTables, SinTable) == kTrigEntries * sizeof(double));
static_assert(offsetof(SceneTables, WeaponPoseTables) == 2167344 * 4);
static_assert(offsetof(SceneTables, WeaponPoseTables[1]) == (2167344 + 2312) * 4);
static_assert(sizeof(WeaponPoseSet) == 2312 * 4);

// CosTable[k] = cos(k pi / 128) and SinTable[k] = sin(k pi / 128): angles in
// 256ths of a turn.
void BuildTrigTables(SceneTables& t);
