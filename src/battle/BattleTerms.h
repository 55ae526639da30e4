// Words and tests every battle routine shares: battler ids, the phase clock's
// end, the commands and what "standing" means.
#pragma once
#include "data/EnemyBattler.h"
#include "data/PartyBattler.h"
#include "data/WorldSizes.h"

constexpr int kPartyCount = kPartySlotCount;  // battler ids 0..4
constexpr int kEnemyCount = kEnemySlotCount;  // battler ids 5..10
constexpr int kFirstEnemyId = kPartySlotCount;
constexpr int kLastTurn = kBattlerCount - 1;  // the last position of the turn order

// BattlePhase: 0..11 run an action, 12 ends it.
constexpr int kActionFinished = 12;

// The two scripted boss formations; their slot 0 acts twice a turn.
constexpr int kBossFormationA = 80;
constexpr int kBossFormationB = 81;
inline bool IsBossFormation(int f) {
    return f == kBossFormationA || f == kBossFormationB;
}

enum BattleCommand {
    kCommandAttack = 0,
    kCommandMagic = 1,
    kCommandDefend = 2,
    kCommandItem = 3,
    kCommandRowChange = 4,
    kCommandEscape = 5,
    kCommandCannotAct = 6,
};
constexpr int kCommandCount = 6;  // the commands the window offers

// Stance per battler id.
constexpr int kStanceNone = 0;
constexpr int kStanceStrike = 1;
constexpr int kStanceCast = 2;

// Magic of this id and above strikes like a weapon.
constexpr int kFirstWeaponMagic = 87;

template <class Battler>
bool IsStanding(const Battler& b) {
    return b.knockedOut == 0 && b.stoned == 0 && b.escaped == 0 && b.absent == 0;
}
// Knocked out, stoned, escaped or absent: out of the battle.
template <class Battler>
bool IsOut(const Battler& b) {
    return !IsStanding(b);
}
