// The monsters' numbers built into the program, and the statistics derived from
// them once at start-up.
#pragma once
#include "data/MonsterStats.h"

class MapSceneEntity;

constexpr int kFilledMonsterRecords = 85;  // records 85..351 are zero

// The statistics of one monster from its parameters.
MonsterStats DeriveMonsterStats(const MonsterParams& p);

// All 352 `MonsterStats` of the world from its `MonsterParams`, in order.
void DeriveAllMonsterStats(MapSceneEntity& world);
