// Battle set-up: the formation of a random encounter, the battlers built from
// the party's characters and the formation's monsters, and their places.
#include <cstring>

#include "battle/BattleTerms.h"
#include "battle/BattlerStats.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CallRolls.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr uint32_t kEmptySlotColour = 0x00FFFFFF;  // white, fully transparent
constexpr int kIdleRollMax = 22;
constexpr int kBackRowOffset = 16;
constexpr int kThirdFormationChance = 33;   // base + 2
constexpr int kSecondFormationChance = 50;  // base + 1
constexpr int kHumanoidWeapon = 21;

// formationFlag values.
constexpr int kFlagHumanoid = 1;
constexpr int kFlagNoDownMark = 2;

struct AreaFormations {
    int area;
    int base;
};
constexpr AreaFormations kAreaFormations[] = {
    {900, 0},  {906, 0},  {917, 0},  {910, 16}, {911, 32},
    {912, 48}, {914, 48}, {913, 64}, {915, 64}, {916, 64},
};

// Member layout.
constexpr int kMemberX = 741;
constexpr int kMemberStepX = 42;
constexpr int kMemberOddX = 137;
constexpr int kMemberY = 18;
constexpr int kMemberStepY = 81;

// Enemy layout by formation: slots 0..4 at (J - 48 e [+ 207 staggered], K e).
enum class Stagger { None, Odd, Even };
struct EnemyLayout {
    int j, k;
    Stagger stagger;
};
constexpr int kEnemyStepX = 48;
constexpr int kStaggerX = 207;
constexpr int kPlacedEnemySlots = 5;  // slot 5 keeps (0, 0)

struct LayoutRow {
    int formations[6];  // 0 after the first ends the list
    EnemyLayout layout;
};
constexpr LayoutRow kLayoutRows[] = {
    {{0, 16, 64, 66, 80, 81}, {231, 81, Stagger::Odd}},
    {{17, 32, 33, 48, 49}, {231, 81, Stagger::Even}},
    {{1, 3}, {132, 282, Stagger::Odd}},
    {{2, 18, 34, 50, 65}, {231, 282, Stagger::Odd}},
};
constexpr EnemyLayout kUnplaced{0, 0, Stagger::None};  // any other formation

EnemyLayout LayoutFor(int formation) {
    for (const LayoutRow& row : kLayoutRows) {
        for (int k = 0; k < 6; ++k) {
            if (k > 0 && row.formations[k] == 0) break;
            if (row.formations[k] == formation) return row.layout;
        }
    }
    return kUnplaced;
}

// The formation's monster in slot e, or -1 for an empty slot (or a formation
// or monster number the tables cannot hold).
int MonsterIn(const GameVariables& v, int formation, int e) {
    if (formation < 0 || formation >= kFormationCount) return -1;
    const int monster = v.EncounterFormation[formation][e] - 1;
    return monster >= 0 && monster < kMonsterCount ? monster : -1;
}

}  // namespace

void CObjectVqDXBtl::SetupBattle() {
    GameVariables& v = mapScene->GetVariables();
    if (v.battleSetUpDone != 0) return;
    CallRolls rolls;
    if (v.randomBattle == 1) v.battleFormation = ChooseRandomFormation(v.scenarioNumber, rolls);

    battleScene->Reset();
    for (PartyBattler& m : battleScene->partyBattlers) {
        m.speed = 1;
        m.tint = kOpaqueWhite;
    }
    for (EnemyBattler& e : battleScene->enemyBattlers) {
        e.speed = 1;
        e.colour = kOpaqueWhite;
    }
    mapScene->ClearMenuState();
    BattleControl& bc = *battleScene->GetControl();
    bc.popupOffset = 1;
    bc.turnCursor = 0;

    int* stance = v.Stance();
    for (int m = 0; m < kPartyCount; ++m) BuildMember(m);
    for (int m = 0; m < kPartyCount; ++m) {
        PartyBattler& b = battleScene->partyBattlers[m];
        stance[m] = kStanceNone;
        b.idleCounter += rolls.Draw(0, kIdleRollMax);
        b.rowOffsetX = b.backRow != 0 ? kBackRowOffset : 0;
        b.inPinch = b.maxHp / 4 >= b.hp ? 1 : 0;
        b.knockedOut = b.hp < 1 ? 1 : 0;
    }
    for (int e = 0; e < kEnemyCount; ++e) stance[kFirstEnemyId + e] = kStanceNone;
    for (int e = 0; e < kEnemyCount; ++e) BuildEnemy(e, v.battleFormation);
    PlaceBattlers(v.battleFormation);
    v.battleSetUpDone = 1;
}

int CObjectVqDXBtl::ChooseRandomFormation(int area, CallRolls& rolls) {
    const int kept = mapScene->GetVariables().battleFormation;
    for (const AreaFormations& a : kAreaFormations) {
        if (a.area != area) continue;
        if (rolls.Draw(0, 99) < kThirdFormationChance) return a.base + 2;
        if (rolls.Draw(0, 99) < kSecondFormationChance) return a.base + 1;
        return a.base;
    }
    return kept;
}

void CObjectVqDXBtl::BuildMember(int m) {
    GameVariables& v = mapScene->GetVariables();
    const int c = v.partyOrder[m];
    PartyBattler& b = battleScene->partyBattlers[m];
    if (c < 0 || c >= kCharacterCount) {
        b.absent = 1;  // a party order the world state cannot hold is an empty place
        return;
    }
    const CharacterRecord& ch = mapScene->GetCharacters()[c];
    b.maxHp = ch.maxHp;
    b.hp = ch.hp;
    b.maxEn = ch.maxEn;
    b.en = ch.en;
    b.maxMp = ch.maxMp;
    b.mp = ch.mp;
    b.speed = ch.battleSpeed == 0 ? 1 : ch.battleSpeed;
    b.baseSpeed = b.speed;
    LoadBattlerStats(b, ch);
    b.poisoned = ch.status[kPoison];
    b.paralysed = ch.status[kParalysis];
    b.asleep = ch.status[kSleep];
    b.confused = ch.status[kConfusion];
    b.stoned = ch.status[kStone];
    b.silenced = ch.status[kSilence];
    b.down = ch.status[kKnockedOut];
    b.weaponId = ch.weapon;
    std::memcpy(b.armourIds, ch.armour, sizeof b.armourIds);
    b.backRow = ch.backRow;
    b.absent = v.absent[c];
}

void CObjectVqDXBtl::BuildEnemy(int e, int formation) {
    GameVariables& v = mapScene->GetVariables();
    EnemyBattler& b = battleScene->enemyBattlers[e];
    const int monster = MonsterIn(v, formation, e);
    if (monster < 0) {
        b.hp = 1;
        b.maxHp = 1;
        b.absent = 1;
        b.colour = kEmptySlotColour;
        b.speed = 1;
        return;
    }
    const MonsterStats& s = mapScene->GetMonsterStats()[monster];
    b.maxHp = s.maxHp;
    b.hp = s.hp;
    b.maxMp = s.maxMp;
    b.mp = s.mp;
    b.maxEn = s.maxEn;
    b.en = s.en;
    b.speed = b.baseSpeed = s.speed;
    b.extraActions = e == 0 && IsBossFormation(formation) ? 1 : 0;
    LoadBattlerStats(b, s);
    b.absent = 0;
    b.colour = kOpaqueWhite;
    if (v.formationFlag[formation] == kFlagHumanoid) {
        b.weaponId = kHumanoidWeapon;
        b.flip = 1;
        b.noDownMark = 1;
    } else if (v.formationFlag[formation] == kFlagNoDownMark) {
        b.noDownMark = 1;
    }
    std::memcpy(battleScene->GetControl()->enemyActionTable[e], v.monsterActions[monster].entries,
                sizeof(v.monsterActions[monster].entries));
}

void CObjectVqDXBtl::PlaceBattlers(int formation) {
    const EnemyLayout layout = LayoutFor(formation);
    for (int m = 0; m < kPartyCount; ++m) {
        PartyBattler& b = battleScene->partyBattlers[m];
        if (layout.stagger == Stagger::None) {
            b.screenX = 0;
            b.screenY = kMemberY;
        } else {
            b.screenX = kMemberX + kMemberStepX * m + (m % 2 == 1 ? kMemberOddX : 0);
            b.screenY = kMemberY + kMemberStepY * m;
        }
    }
    for (int e = 0; e < kPlacedEnemySlots; ++e) {
        EnemyBattler& b = battleScene->enemyBattlers[e];
        const bool staggered = (layout.stagger == Stagger::Odd && e % 2 == 1) ||
                               (layout.stagger == Stagger::Even && e % 2 == 0);
        b.screenX = layout.j - (layout.stagger == Stagger::None ? 0 : kEnemyStepX * e) +
                    (staggered ? kStaggerX : 0);
        b.screenY = layout.k * e;
    }
}
