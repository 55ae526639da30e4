// Tables the program carries in itself and writes into the world state at
// initialisation: the heroes' learning tables, the walk cycle, the diagonal
// speed curve and the weapon pose tables.
#pragma once
#include "data/CharacterRecord.h"
#include "data/SceneTables.h"

struct LearnTableEntry {
    int level;
    int magicId;
};

struct HeroLearnTable {
    int characterId;
    const LearnTableEntry* entries;
    int count;
};

extern const HeroLearnTable kHeroLearnTables[5];

// One distinct row of a party weapon pose table and the rows (0..47) that hold it.
struct WeaponPoseRow {
    int table;  // 0..5
    int values[kWeaponPosePhases];
    const int* rows;
    int rowCount;
};

extern const WeaponPoseRow kMemberWeaponPoseRows[];
extern const int kMemberWeaponPoseRowCount;

void WriteHeroLearnTables(CharacterRecord* characters);
void WriteWalkCycle(int* walkCycle);
void WriteSpeedCurve(int* speedCurve);
void WriteWeaponPoseTables(WeaponPoseSet* sets);
