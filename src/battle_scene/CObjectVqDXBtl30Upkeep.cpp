// The battlers' upkeep, run before any battler is drawn: knock-outs at the
// end of the action that took the last HP, revives, the escape and death
// fades, the pools' bounds and the party's pinch.
#include <cstring>

#include "battle/BattleTerms.h"
#include "battle/BattlerStats.h"
#include "battle/FallenRules.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"

namespace {

// Moves battlers between standing, fading, fallen and revived, using their HP, the phase and, for
// enemies, the alpha of their colour. UpdateBattlers first fades an escaping actor, then handles
// party and enemy falls, and last bounds the pools and revives. Since the colour itself counts the
// fade, no separate timer exists.
constexpr int kKnockOutPhase = 11;
constexpr int kDeathFadePhase = 10;
// Fifteen steps take 0xFFFFFFFF to exactly 0x00FFFFFF, because 15 times 0x11 is 0xFF. A step that
// did not divide 0xFF evenly would miss the equality test for a finished death fade.
constexpr uint32_t kFadeStep = 0x11000000;
constexpr uint32_t kInvisibleWhite = 0x00FFFFFF;  // alpha 0: a faded battler

bool Visible(uint32_t colour) {
    return colour > kInvisibleWhite;
}

template <class Battler>
void ClampPools(Battler& b) {
    // Upper bounds come first, so a negative maximum still ends as 0.
    if (b.hp > b.maxHp) b.hp = b.maxHp;
    if (b.mp > b.maxMp) b.mp = b.maxMp;
    if (b.en > b.maxEn) b.en = b.maxEn;
    if (b.hp < 0) b.hp = 0;
    if (b.mp < 0) b.mp = 0;
    if (b.en < 0) b.en = 0;
}

}  // namespace

void CObjectVqDXBtl30::UpdateBattlers() {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    PartyBattler* members = battleScene->partyBattlers;
    EnemyBattler* enemies = battleScene->enemyBattlers;
    const int phase = bc.phase;

    if (bc.actorId >= kFirstEnemyId && bc.actorId < kBattlerCount) {
        EnemyBattler& e = enemies[bc.actorId - kFirstEnemyId];
        const int s = bc.enemyActionSlot >= 0 && bc.enemyActionSlot < kActionSlotCount
                          ? bc.enemyActionSlot
                          : 0;
        if (e.actEscape[s] == 1 && e.absent == 0) {
            // Fades one step per call in any phase; escaped is set only on a later call that finds
            // the enemy invisible during phase 11.
            if (Visible(e.colour))
                e.colour -= kFadeStep;
            else if (phase == kKnockOutPhase)
                e.escaped = 1;
        }
    }

    for (int m = 0; m < kPartyCount; ++m) {
        PartyBattler& b = members[m];
        if (b.knockedOut != 0 || b.stoned != 0 || b.hp > 0 || phase != kKnockOutPhase) continue;
        b.knockedOut = 1;
        ClearSixAilments(b);
        // partyOrder maps the seat to a character; a seat with no valid character keeps its stats.
        const int c = v.partyOrder[m];
        if (c >= 0 && c < kCharacterCount) LoadBattlerStats(b, mapScene->GetCharacters()[c]);
    }

    const int f = v.battleFormation;
    for (int e = 0; e < kEnemyCount; ++e) {
        EnemyBattler& b = enemies[e];
        if (b.knockedOut != 0 || b.hp > 0) continue;
        if (Visible(b.colour)) {
            // The fade starts at phase 10, and the knock-out waits for a call that finds the
            // colour already at alpha 0.
            if (phase >= kDeathFadePhase) b.colour -= kFadeStep;
        } else if (b.colour == kInvisibleWhite) {
            b.knockedOut = 1;
            ClearSixAilments(b);
            // Formation entries count from 1: entry 3 loads monster 2, while 0 becomes -1 and
            // loads nothing.
            const int monster = f >= 0 && f < kFormationCount ? v.EncounterFormation[f][e] - 1 : -1;
            if (monster >= 0 && monster < kMonsterCount)
                LoadBattlerStats(b, mapScene->GetMonsterStats()[monster]);
        }
    }

    for (PartyBattler& b : battleScene->partyBattlers) {
        if (b.knockedOut == 0) {
            // Integer division rounds down: with maxHp 103 the limit is 25, so 25 HP is a pinch
            // and 26 is not.
            b.inPinch = b.hp <= b.maxHp / 4 ? 1 : 0;
            ClampPools(b);
        }
        // Revival follows the clamp, so a member revived here has its pools bounded from the next
        // call on.
        if (b.hp > 0 && b.escaped == 0 && b.absent == 0 && phase == kKnockOutPhase)
            b.knockedOut = 0;
    }

    for (EnemyBattler& b : battleScene->enemyBattlers) {
        if (b.knockedOut == 0) ClampPools(b);
        if (b.hp > 0 && b.escaped == 0 && b.absent == 0 && phase == kKnockOutPhase) {
            b.knockedOut = 0;
            // Undoes the death fade, or the revived enemy would stay invisible.
            b.colour = 0xFFFFFFFFu;
        }
    }
}
