// The critical flash: the whole screen white for the one frame after a
// critical physical hit landed.
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "render/CSetVerTex.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Submits one white quad over the screen when the acting battler's critical attack has reached its
// target. DrawCriticalFlash lets only the first frame of the phase through, LandedCritical looks
// up the actor and its chosen target, and DrawWhiteScreen draws. Battle state is only read here,
// so the flash keeps no timer and depends on phase and phaseFrame alone.
constexpr int kFlashPhase = 6;  // the hit was applied during phase 5
constexpr int kWhiteCellX = 48;
constexpr int kWhiteCellY = 0;
constexpr int kWhiteCellSize = 16;
constexpr uint32_t kFlashColour = 0xFFFFFFFF;

// A slot outside the range falls back to 0, so -1 and kActionSlotCount both read the first target
// entry.
int Slot(int s) {
    return s >= 0 && s < kActionSlotCount ? s : 0;
}

template <class Battler>
bool Landed(const Battler* side, int count, int index) {
    // The bounds are tested before the array is read, so a target index such as -1 simply counts
    // as not landed.
    return index >= 0 && index < count && side[index].landed == 1;
}

bool LandedCritical(const GameVariables& v, const BattleControl& bc,
                    const BattleSceneEntity& battle) {
    const PartyBattler* party = battle.partyBattlers;
    const EnemyBattler* enemies = battle.enemyBattlers;
    // kPartyCount bounds the array even if partyCount is larger.
    if (bc.actorId >= 0 && bc.actorId < v.partyCount && bc.actorId < kPartyCount) {
        const PartyBattler& a = party[bc.actorId];
        const int s = Slot(bc.memberActionSlot);
        return v.memberCommand[bc.actorId] == kCommandAttack && a.critical == 1 && a.acted == 1 &&
               (Landed(enemies, kEnemyCount, a.foeTarget[s]) ||
                Landed(party, kPartyCount, a.allyTarget[s]));
    }
    if (bc.actorId < kFirstEnemyId || bc.actorEnemyIndex < 0 || bc.actorEnemyIndex >= kEnemyCount)
        return false;
    const EnemyBattler& a = enemies[bc.actorEnemyIndex];
    const int s = Slot(bc.enemyActionSlot);
    // Targets are relative to the actor: an enemy's foeTarget indexes the party and its allyTarget
    // the enemies, the reverse of the member case above.
    return a.actAttack[s] == 1 && a.acted == 1 && a.critical == 1 &&
           (Landed(party, kPartyCount, a.foeTarget[s]) ||
            Landed(enemies, kEnemyCount, a.allyTarget[s]));
}

}  // namespace

void CObjectVqDXBtl30::DrawCriticalFlash() {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    if (v.battleRoundRunning != 1 || bc.roundOver != 0 || bc.battleEndCounter != 0) return;
    if (bc.phase != kFlashPhase || bc.phaseFrame != 0) return;
    if (LandedCritical(v, bc, *battleScene)) DrawWhiteScreen();
}

void CObjectVqDXBtl30::DrawWhiteScreen() {
    const ScreenMetrics& m = system->metrics;
    // Stretches a 16 by 16 cell of the system sheet over the full screen size.
    const SpriteRecord s =
        PlainSprite(0, 0, m.screenWidth, m.screenHeight, kWhiteCellX, kWhiteCellY, kWhiteCellSize,
                    kWhiteCellSize, texslot::kSystemSheetSlot, kFlashColour);
    CSetVerTex().Submit(&s);
}

void CObjectVqDXBtl30::DrawClearQuad() {
    const SpriteRecord s = PlainSprite(0, 0, 0, 0, 0, 0, 0, 0, texslot::kSystemSheetSlot, 0);
    CSetVerTex().Submit(&s);
}
