// Counts shared by the world-state and battle-state records.
#pragma once

constexpr int kCharacterCount = 48;  // character ids 0..47
constexpr int kFirstHeroId = 40;     // the party's heroes are ids 40..44
constexpr int kHeroCount = 5;
constexpr int kPartySlotCount = 5;
constexpr int kEnemySlotCount = 6;
constexpr int kBattlerCount = kPartySlotCount + kEnemySlotCount;  // battler ids 0..10
constexpr int kActionSlotCount = 8;
constexpr int kMapActorCount = 255;  // actor 0 is the player
constexpr int kCellPixels = 48;      // one map cell, on the map and on the screen
constexpr int kSaveSlots = 16;
constexpr int kMonsterCount = 352;
constexpr int kFormationCount = 200;
constexpr int kItemRecordCapacity = 5000;
constexpr int kItemCount = 304;   // item ids 0..303
constexpr int kMagicCount = 121;  // magic ids 0..120
