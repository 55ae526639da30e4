// The rewards frame: the first frame of the battle's end grants what the
// defeated enemies give and raises the levels it reaches, once.
#include "battle/BattleTerms.h"
#include "battle/CallRolls.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/CharacterStats.h"
#include "data/MapSceneEntity.h"
#include "data/SaturatingAdd.h"
#include "menu/Inventory.h"

namespace {

constexpr int kFirstResultPage = 1;
constexpr int kHpPerVitality = 4;
constexpr int kPoolDivisor = 4;

bool Defeated(const EnemyBattler& e) {
    return (e.knockedOut == 1 || e.stoned == 1) && e.absent == 0 && e.escaped == 0;
}

// Standing here ignores `absent`: presence is the character's own flag.
bool StandingPresent(const PartyBattler& b, const GameVariables& v, int c) {
    return b.knockedOut == 0 && b.stoned == 0 && b.escaped == 0 && c >= 0 && c < kCharacterCount &&
           v.absent[c] == 0;
}

// The highest level whose threshold the experience meets, never lower than
// the level held and at least 1; its flag is 1 when the level rose.
int RaiseLevel(CharacterRecord& c, const ExpTable& table) {
    int flag = 0;
    for (int level = 1; level <= kMaxLevel; ++level) {
        if (table.thresholds[level] > c.exp) continue;
        flag = c.level < level ? 1 : 0;
        if (c.level < level) c.level = level;
        if (c.level < 2) {
            c.level = 1;
            flag = 0;
        }
    }
    return flag;
}

// The maxima the new level gives; current values, attack, defence and the
// rest stay as the battle left them.
void RaiseMaxima(CharacterRecord& c) {
    c.levelAttack = c.growth[0] * c.level;
    c.battleSpeed = c.growth[1] * c.level;
    c.levelVitality = c.growth[2] * c.level;
    c.levelMagic = c.growth[3] * c.level;
    c.maxHp = kHpPerVitality * c.levelVitality;
    c.maxEn = c.levelVitality / kPoolDivisor;
    c.maxMp = c.levelMagic / kPoolDivisor;
}

}  // namespace

void CObjectVqDXBtl40::BeginResults(CallRolls& rolls) {
    GameVariables& v = mapScene->GetVariables();
    GameTables& t = mapScene->GetTables();
    battlemenu::ResultPage(mapScene->GetMenuState()) = kFirstResultPage;

    for (int m = 0; m < kPartyCount; ++m) {
        const int c = v.partyOrder[m];
        if (c >= 0 && c < kCharacterCount) v.absent[c] = battleScene->partyBattlers[m].absent;
    }

    int expSum = 0;
    int goldSum = 0;
    const int f =
        v.battleFormation >= 0 && v.battleFormation < kFormationCount ? v.battleFormation : 0;
    for (int e = 0; e < kEnemyCount; ++e) {
        SortInventoryById(t);
        if (!Defeated(battleScene->enemyBattlers[e])) continue;
        const int monster = v.EncounterFormation[f][e] - 1;
        if (monster < 0 || monster >= kMonsterCount) continue;
        const MonsterStats& s = mapScene->GetMonsterStats()[monster];
        expSum += s.exp;
        goldSum += s.gold;
        if (rolls.Chance(s.dropChance)) {
            v.dropFlag[e] = 1;
            AddToInventory(t, s.dropItem);  // a full inventory keeps what it has
        } else {
            v.dropFlag[e] = 0;
        }
    }

    for (int m = 0; m < kPartyCount; ++m) {
        const int c = v.partyOrder[m];
        if (!StandingPresent(battleScene->partyBattlers[m], v, c)) continue;
        int& exp = mapScene->characters[c].exp;
        exp = SaturatingAdd(exp, expSum);
    }
    v.gold = SaturatingAdd(v.gold, goldSum);

    for (int m = 0; m < kPartyCount; ++m) {
        const int id = v.partyOrder[m];
        if (!StandingPresent(battleScene->partyBattlers[m], v, id)) continue;
        CharacterRecord& c = mapScene->characters[id];
        v.levelUpFlag[m] = RaiseLevel(c, t.expTable);
        c.expToNext = ExpToNext(t.expTable, c.level, c.exp);
        // The level-up page counts this battle's spells only: those a new game
        // starts with were counted too, and no battle's exit has cleared them yet.
        v.newMagicCount[id] = 0;
        ApplyLearning(*mapScene, id);
        if (v.newMagicCount[id] != 0) v.newMagicFlag[id] = 1;
        RaiseMaxima(c);
    }
}
