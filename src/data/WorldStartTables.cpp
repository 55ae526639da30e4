#include "data/WorldStartTables.h"

#include <cstring>
#include <iterator>

#include "data/GameVariables.h"

namespace {

constexpr LearnTableEntry kLearn40[] = {{1, 1}, {2, 11}, {4, 2}, {7, 7}, {9, 3}, {10, 17}};
constexpr LearnTableEntry kLearn41[] = {{1, 47},  {2, 43},  {3, 59},  {4, 11},  {5, 35},  {6, 12},
                                        {7, 48},  {8, 44},  {9, 60},  {10, 13}, {11, 34}, {12, 14},
                                        {13, 33}, {14, 15}, {15, 16}, {16, 24}, {17, 17}, {18, 31},
                                        {19, 49}, {20, 61}, {21, 45}, {22, 39}, {23, 32}, {24, 40}};
constexpr LearnTableEntry kLearn42[] = {{3, 19},  {4, 27},  {5, 20},  {8, 21},  {9, 28},
                                        {10, 22}, {11, 36}, {12, 37}, {13, 38}, {16, 29},
                                        {17, 23}, {18, 41}, {19, 42}, {20, 25}, {21, 18}};
constexpr LearnTableEntry kLearn43[] = {{1, 1},  {2, 51}, {3, 89}, {4, 2},   {5, 35}, {6, 52},
                                        {7, 34}, {8, 33}, {9, 3},  {10, 80}, {11, 53}};
constexpr LearnTableEntry kLearn44[] = {{1, 17}, {1, 30}};

// The 24-frame walk cycle, written twice.
constexpr int kWalkCycle[] = {4, 4, 4, 6, 6, 6, 8, 8, 8, 6, 6, 6,
                              4, 4, 4, 2, 2, 2, 0, 0, 0, 2, 2, 2};
static_assert(std::size(kWalkCycle) * 2 == kWalkCycleEntries);

constexpr int kSpeedCurve[] = {
    1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0,
    1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0,
    1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 0,
};
static_assert(std::size(kSpeedCurve) == kSpeedCurveEntries);

// Party member set, table by table.
constexpr int kT1a[] = {0, 2, 4, 5, 6, 12, 16, 18, 24, 28, 32, 36, 40, 42, 44, 45, 46, 47};
constexpr int kT1b[] = {1, 7, 10, 13, 15, 17, 19, 22, 23, 26, 29, 31, 34, 37, 39, 41, 43};
constexpr int kT1c[] = {3, 25, 33};
constexpr int kT1d[] = {8, 9, 14, 20, 21, 30, 38};
constexpr int kT1e[] = {11, 27, 35};
constexpr int kT2a[] = {0,  2,  4,  5,  6,  12, 14, 16, 19, 22, 23, 24,
                        28, 30, 32, 36, 38, 40, 42, 44, 45, 46, 47};
constexpr int kT2b[] = {1, 7, 10, 13, 15, 17, 18, 20, 21, 26, 29, 31, 34, 37, 39, 41, 43};
constexpr int kT2c[] = {3, 25, 33};
constexpr int kT2d[] = {8, 9};
constexpr int kT2e[] = {11, 27, 35};
constexpr int kAllRows[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                            32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
constexpr int kT4a[] = {0,  2,  3,  4,  5,  6,  12, 15, 17, 19, 22, 23,
                        24, 28, 31, 32, 36, 39, 40, 42, 44, 45, 46, 47};
constexpr int kT4b[] = {1, 7, 10, 13, 14, 16, 18, 20, 21, 26, 29, 30, 34, 37, 38, 41, 43};
constexpr int kT4c[] = {8, 9, 25, 33};
constexpr int kT4d[] = {11, 27, 35};
constexpr int kT5a[] = {0,  2,  3,  4,  5,  6,  8,  9,  11, 12, 14, 16, 20, 21, 24,
                        25, 27, 28, 30, 32, 33, 35, 36, 38, 40, 42, 44, 45, 46, 47};
constexpr int kT5b[] = {1, 7, 10, 13, 15, 17, 18, 19, 22, 23, 26, 29, 31, 34, 37, 39, 41, 43};
constexpr int kT6a[] = {0,  2,  3,  4,  5,  6,  12, 14, 16, 19, 24, 25,
                        28, 30, 32, 33, 36, 38, 40, 42, 44, 45, 46, 47};
constexpr int kT6b[] = {1,  7,  10, 11, 13, 15, 17, 18, 20, 21, 22,
                        23, 26, 27, 29, 31, 34, 35, 37, 39, 41, 43};
constexpr int kT6c[] = {8, 9};

#define TAVO_ROWS(a) a, static_cast<int>(std::size(a))

constexpr int kMemberSwingAngles[kWeaponPosePhases] = {32, 32, 32, 32, 0, 208, 176, 176};
constexpr int kEnemySwingAngles[kWeaponPosePhases] = {224, 224, 224, 224, 0, 48, 80, 80};
constexpr int kEnemySwingX[kWeaponPosePhases] = {-22, -22, -22, -22, 26, 74, 66, 66};

}  // namespace

const HeroLearnTable kHeroLearnTables[5] = {
    {40, kLearn40, static_cast<int>(std::size(kLearn40))},
    {41, kLearn41, static_cast<int>(std::size(kLearn41))},
    {42, kLearn42, static_cast<int>(std::size(kLearn42))},
    {43, kLearn43, static_cast<int>(std::size(kLearn43))},
    {44, kLearn44, static_cast<int>(std::size(kLearn44))},
};

const WeaponPoseRow kMemberWeaponPoseRows[] = {
    {0, {54, 54, 54, 54, 6, -42, -34, -34}, TAVO_ROWS(kT1a)},
    {0, {56, 56, 56, 56, 10, -32, -32, -32}, TAVO_ROWS(kT1b)},
    {0, {52, 52, 52, 52, 14, -35, -30, -30}, TAVO_ROWS(kT1c)},
    {0, {54, 54, 54, 54, 6, -44, -34, -34}, TAVO_ROWS(kT1d)},
    {0, {54, 54, 54, 54, 6, -34, -33, -33}, TAVO_ROWS(kT1e)},
    {1, {-42, -42, -42, -42, -70, -8, 44, 44}, TAVO_ROWS(kT2a)},
    {1, {-32, -32, -32, -32, -62, -4, 34, 34}, TAVO_ROWS(kT2b)},
    {1, {-18, -18, -18, -18, -60, 7, 48, 48}, TAVO_ROWS(kT2c)},
    {1, {-45, -45, -45, -45, -73, -12, 48, 48}, TAVO_ROWS(kT2d)},
    {1, {-39, -39, -39, -39, -67, -2, 47, 47}, TAVO_ROWS(kT2e)},
    {2, {-8, -8, -8, -8, -14, -26, -36, -36}, TAVO_ROWS(kAllRows)},
    {3, {-8, -8, -8, -8, -11, 4, 4, 4}, TAVO_ROWS(kT4a)},
    {3, {-2, -2, -2, -2, -5, 8, 8, 8}, TAVO_ROWS(kT4b)},
    {3, {-11, -11, -11, -11, -14, 1, 1, 1}, TAVO_ROWS(kT4c)},
    {3, {-5, -5, -5, -5, -8, 9, 9, 9}, TAVO_ROWS(kT4d)},
    {4, {10, 10, 10, 10, 10, 6, 6, 6}, TAVO_ROWS(kT5a)},
    {4, {8, 8, 8, 8, 8, 8, 8, 8}, TAVO_ROWS(kT5b)},
    {5, {-2, -2, -2, -2, -2, -2, -2, -2}, TAVO_ROWS(kT6a)},
    {5, {0, 0, 0, 0, 0, 0, 0, 0}, TAVO_ROWS(kT6b)},
    {5, {-5, -5, -5, -5, -5, -5, -5, -5}, TAVO_ROWS(kT6c)},
};
const int kMemberWeaponPoseRowCount = static_cast<int>(std::size(kMemberWeaponPoseRows));

#undef TAVO_ROWS

void WriteHeroLearnTables(CharacterRecord* characters) {
    for (const HeroLearnTable& t : kHeroLearnTables) {
        CharacterRecord& c = characters[t.characterId];
        for (int k = 0; k < t.count; ++k) {
            c.learnLevels[k] = t.entries[k].level;
            c.learnMagic[k] = t.entries[k].magicId;
        }
    }
}

void WriteWalkCycle(int* walkCycle) {
    std::memcpy(walkCycle, kWalkCycle, sizeof kWalkCycle);
    std::memcpy(walkCycle + std::size(kWalkCycle), kWalkCycle, sizeof kWalkCycle);
}

void WriteSpeedCurve(int* speedCurve) {
    std::memcpy(speedCurve, kSpeedCurve, sizeof kSpeedCurve);
}

void WriteWeaponPoseTables(WeaponPoseSet* sets) {
    WeaponPoseSet& member = sets[0];
    WeaponPoseSet& enemy = sets[1];
    for (const WeaponPoseRow& r : kMemberWeaponPoseRows)
        for (int i = 0; i < r.rowCount; ++i)
            std::memcpy(member.tables[r.table][r.rows[i]], r.values, sizeof r.values);
    std::memcpy(member.extraRow, kMemberSwingAngles, sizeof kMemberSwingAngles);

    // The enemy's swing is the member's mirrored; only its first table differs.
    std::memcpy(&enemy, &member, sizeof enemy);
    for (int row = 0; row < kWeaponPoseRows; ++row)
        std::memcpy(enemy.tables[0][row], kEnemySwingX, sizeof kEnemySwingX);
    std::memcpy(enemy.extraRow, kEnemySwingAngles, sizeof kEnemySwingAngles);
}
