// The round end: used-up items leave the inventory, Paralysis may wear off,
// Poison takes its tick and shows it, whoever it killed is knocked out, and
// the command menu takes the next round.
#include "battle/BattleTerms.h"
#include "battle/CallRolls.h"
#include "battle/FallenRules.h"
#include "battle_scene/BattlePopups.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "render/CSetVerTex.h"

namespace {

constexpr int kCompactionPasses = kPartyCount;
constexpr int kParalysisRecovery = 15;
constexpr int kPoisonDivisor = 16;
constexpr int kRoundEndStepFrames = 8;
constexpr int kKnockOutStep = 11;
constexpr int kFadeFromStep = 9;  // the death fade runs on steps above this
constexpr int kLastRoundEndStep = 12;
constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr uint32_t kFadedOut = 0x00FFFFFF;
// The carry out of the top byte is lost and the colour bits stay as they are: 0xFF plus 0xEF
// leaves 0xEE. Fifteen additions take a full alpha of 255 to exactly 0.
constexpr uint32_t kAlphaStep = 0xEF000000;  // adding it takes 17 off the alpha
constexpr uint32_t kPoisonColour = 0xFFFFFFFF;
constexpr int kPoisonNumbersFirst = 6;
constexpr int kPoisonNumbersLast = 11;
constexpr int kPopupRise = 2;

// Runs on every call of the round end, so poisonShown is what limits Poison to one tick;
// FinishRoundEnd reads the same flag to know that there are numbers to wait for.
template <class Battler>
void TickAilments(Battler& b, int slot, CallRolls& rolls) {
    if (b.paralysed == 1 && rolls.Chance(kParalysisRecovery)) b.paralysed = 0;
    if (b.poisoned == 1 && b.poisonShown == 0) {
        if (slot >= 0 && slot < kActionSlotCount) b.allTargets[slot] = 1;
        // Integer division: a maximum of 100 loses 6, and one below 16 loses nothing. The number
        // shown is the full tick even when fewer hit points were left, so 3 HP with a tick of 6
        // ends at 0 and shows 6.
        const int damage = b.maxHp / kPoisonDivisor;
        b.hp -= damage;
        b.poisonDamage = damage;
        if (b.hp < 1) b.hp = 0;
        b.poisonShown = 1;
    }
}

}  // namespace

// Each call is one frame of the round end, and eight of them make a step. The ailments are ticked
// before the step advances, so hit points have already fallen when the later steps look for the
// dead.
void CObjectVqDXBtl40::UpdateRoundEnd(CallRolls& rolls) {
    BattleControl& bc = *battleScene->GetControl();
    CompactInventory();
    for (PartyBattler& m : battleScene->partyBattlers)
        if (IsStanding(m)) TickAilments(m, bc.memberActionSlot, rolls);
    for (EnemyBattler& e : battleScene->enemyBattlers)
        if (IsStanding(e)) TickAilments(e, bc.enemyActionSlot, rolls);

    bc.roundEndFrame += 1;
    if (bc.roundEndFrame >= kRoundEndStepFrames) {
        bc.roundEndStep += 1;
        bc.roundEndFrame = 0;
    }
    // The step lasts eight calls. A member falls at once here, while an enemy has to fade out
    // first in the loop below.
    if (bc.roundEndStep == kKnockOutStep) {
        for (PartyBattler& m : battleScene->partyBattlers) {
            if (!IsStanding(m) || m.hp > 0) continue;
            m.knockedOut = 1;
            ClearSixAilments(m);
        }
    }
    for (EnemyBattler& e : battleScene->enemyBattlers) {
        if (!IsStanding(e) || e.hp >= 1) continue;
        // Testing for zero alpha before adding keeps a faded enemy from wrapping back to 0xEF. A
        // white enemy at full alpha starts fading on the first call of step 10, reaches kFadedOut
        // on the fifteenth and is knocked out on the sixteenth, still within step 11.
        if ((e.colour & kAlphaMask) == 0) {
            if (e.colour == kFadedOut) {
                e.knockedOut = 1;
                ClearSixAilments(e);
            }
        } else if (bc.roundEndStep > kFadeFromStep) {
            e.colour += kAlphaStep;
        }
    }
    // Steps 6 and 7 add 2 on each of sixteen calls, a rise of 32 from rest; steps 8 and 9 take it
    // back, and steps 10 and 11 hold the numbers at 0.
    if (bc.roundEndStep >= kPoisonNumbersFirst && bc.roundEndStep <= kPoisonNumbersLast) {
        if (bc.roundEndStep <= 7)
            bc.popupOffset += kPopupRise;
        else if (bc.roundEndStep <= 9)
            bc.popupOffset -= kPopupRise;
        else
            bc.popupOffset = 0;
    }
}

// Five passes, each removing every used-up entry it meets; an entry that
// moved into the place just looked at waits for the next pass. The place
// freed at the end of the list is left empty.
void CObjectVqDXBtl40::CompactInventory() {
    GameTables& t = mapScene->GetTables();
    // The count bounds the loops and the shifting below, so it is cut to the capacity before
    // either uses it.
    if (t.inventoryCount > kInventoryCapacity) t.inventoryCount = kInventoryCapacity;
    for (int pass = 0; pass < kCompactionPasses; ++pass) {
        for (int j = 0; j < t.inventoryCount; ++j) {
            if (t.itemCounts[j] != 0) continue;
            // Entries and counts live in parallel arrays and must move together. With counts 0, 0,
            // 5 the first pass leaves 0, 5 and the second leaves 5.
            for (int k = j; k + 1 < t.inventoryCount; ++k) {
                t.inventory[k] = t.inventory[k + 1];
                t.itemCounts[k] = t.itemCounts[k + 1];
            }
            t.inventoryCount -= 1;
            t.inventory[t.inventoryCount] = InventoryEntry{};
            t.itemCounts[t.inventoryCount] = 0;
        }
    }
}

// Uses the same step window as the popup movement in UpdateRoundEnd, so a number is drawn only
// while its offset is being driven.
void CObjectVqDXBtl40::EmitPoisonNumbers(CSetVerTex& out) {
    const BattleControl& bc = *battleScene->GetControl();
    if (bc.roundEndStep < kPoisonNumbersFirst || bc.roundEndStep > kPoisonNumbersLast) return;
    for (int e = 0; e < kEnemyCount; ++e) {
        const EnemyBattler& b = battleScene->enemyBattlers[e];
        if (IsStanding(b) && b.poisoned == 1)
            DrawPopupNumber(out, EnemyPopupAnchor(*mapScene, bc, b, e), b.poisonDamage,
                            kPoisonColour);
    }
    for (const PartyBattler& b : battleScene->partyBattlers) {
        if (IsStanding(b) && b.poisoned == 1)
            DrawPopupNumber(out, MemberPopupAnchor(bc, b), b.poisonDamage, kPoisonColour);
    }
}

void CObjectVqDXBtl40::FinishRoundEnd() {
    GameVariables& v = mapScene->GetVariables();
    BattleControl& bc = *battleScene->GetControl();
    bool anyShown = false;
    for (const PartyBattler& m : battleScene->partyBattlers) anyShown |= m.poisonShown != 0;
    for (const EnemyBattler& e : battleScene->enemyBattlers) anyShown |= e.poisonShown != 0;
    // Without a poison number to show, the round end finishes on the first call; with one, it is
    // held until step 12, after the last step that draws numbers.
    if (anyShown && bc.roundEndStep < kLastRoundEndStep) return;
    bc.turnIndex = 0;
    bc.turnCursor = 0;
    int* stance = v.Stance();
    for (int b = 0; b < kBattlerCount; ++b) stance[b] = kStanceNone;
    // Turn order and stances are reset even when the battle is ending, but the round flags then
    // stay as they are, so this does not open another round.
    if (bc.battleEndCounter != 0) return;
    bc.roundStarted = 0;
    v.battleRoundRunning = 0;
    bc.roundOver = 0;
}
