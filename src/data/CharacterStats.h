// The character formulas shared by the new game, the continue, the field menu
// and the battle results.
#pragma once

class MapSceneEntity;
struct CharacterRecord;
struct GameTables;
struct ExpTable;

constexpr int kMaxLevel = 99;

// Statistics from level, growth and equipment; pools, percentages and status
// are left alone.
void DeriveStats(CharacterRecord& c, const GameTables& tables);
// The parts of DeriveStats: the four growth-times-level values with the HP,
// EN and MP maxima; attack and defence from them and the equipment.
void DeriveLevelValues(CharacterRecord& c);
void DeriveAttackDefence(CharacterRecord& c, const GameTables& tables);

// Experience still needed for the next level; 0 where the table has no next
// level.
int ExpToNext(const ExpTable& table, int level, int exp);

// Learns every `LearnTable` entry character `id` has reached since its cursor.
void ApplyLearning(MapSceneEntity& world, int id);
