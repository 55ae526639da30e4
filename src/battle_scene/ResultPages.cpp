/*
 * Counts the fallen, fled and absent on both sides and picks one result page from those counts,
 * the level-up and drop flags and the page number. The tests run in priority order and the first
 * match returns, so moving one changes which page wins. Nothing is written to the world or the
 * battle, so repeated calls on the same state agree.
 */
#include "battle_scene/ResultPages.h"

#include "battle/BattleTerms.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

template <class Battler>
bool Fallen(const Battler& b) {
    return b.knockedOut != 0 || b.stoned != 0;
}

}  // namespace

ResultPageKind ChooseResultPage(const MapSceneEntity& world, const BattleSceneEntity& battle) {
    const GameVariables& v = world.vars;
    MenuState words = world.menuState;
    const int page = battlemenu::ResultPage(words);
    // Both counts are capped at the array sizes, which keeps the loops below inside the battler
    // arrays.
    const int partyCount = v.partyCount < kPartyCount ? v.partyCount : kPartyCount;
    const int enemyCount = v.enemySlotCount < kEnemyCount ? v.enemySlotCount : kEnemyCount;
    int fallen = 0, fled = 0, absent = 0;
    for (int m = 0; m < partyCount; ++m) {
        const PartyBattler& b = battle.partyBattlers[m];
        // Each member is counted once, and fallen comes before fled and absent, so the counts can
        // be added up later.
        if (Fallen(b))
            ++fallen;
        else if (b.escaped != 0)
            ++fled;
        else if (b.absent != 0)
            ++absent;
    }
    int enemiesFallen = 0, enemiesFled = 0;
    for (int e = 0; e < enemyCount; ++e) {
        const EnemyBattler& b = battle.enemyBattlers[e];
        if (Fallen(b))
            ++enemiesFallen;
        else if (b.escaped != 0)
            ++enemiesFled;
    }
    bool levelUp = false;
    for (int f : v.levelUpFlag) levelUp |= f == 1;
    bool drop = false;
    for (int f : v.dropFlag) drop |= f == 1;
    const bool partyStands = fallen < partyCount && fled < partyCount;
    bool enemiesOut = true;
    for (const EnemyBattler& b : battle.enemyBattlers) enemiesOut &= IsOut(b);
    bool wiped = true;
    for (const PartyBattler& b : battle.partyBattlers)
        wiped &= b.knockedOut != 0 || b.stoned != 0 || b.absent != 0;

    // With both flags set, page 2 shows the drops and page 3 the level-ups; without drops,
    // level-ups start on page 2.
    if (page >= 2 && levelUp && partyStands && (!drop || page >= 3)) return kResultLevelUp;
    if (page == 2 && drop && partyStands) return kResultDrops;
    if (page == 1 && partyStands && enemiesOut) return kResultVictory;
    // Absent positions count as out in the party half, as in the other tests.
    if ((page == 1 && fled >= 1 && fled + fallen + absent == partyCount) ||
        (enemiesFled >= 1 && enemiesFled + enemiesFallen == enemyCount))
        return kResultEscape;
    if (page == 1 && wiped) return kResultWipeOut;
    return kResultNone;
}
