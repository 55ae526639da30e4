// The party's lasting ailments as a row of icons at the right edge of each
// member's line.
#include "app/Game.h"
#include "app/System.h"
#include "battle/BattleTerms.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// Draws one sprite per active ailment for each present party member, in a grid where the member
// sets the row and the ailment the column. DrawAilmentMarks first rules out the moments when
// menus, lists or the battle end take over, then queues the icons through the game's graphics
// object.
constexpr int kIconCount = 6;
constexpr int kIconSourceX = 96;  // poison; the others follow 16 apart
constexpr int kIconSource = 16;
constexpr int kIconDrawn = 32;
constexpr int kFirstIconX = 1104;
constexpr int kIconAdvance = 28;
constexpr int kRowsFromBottom = 136;
constexpr int kRowStep = 25;

}  // namespace

void CObjectVqDXBtl40::DrawAilmentMarks() {
    const GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    const int phase = battlemenu::Phase(mapScene->GetMenuState());
    if (phase == kPhaseListPending || phase == kPhaseList) return;
    if (v.magicListOpen == 1 || v.itemListOpen == 1 || bc.battleEndCounter != 0) return;
    // Rows hang from the bottom of the view: at a height of 720, top is 584 and member 2 is drawn
    // at 634.
    const int top = system->GetScreenMetrics().viewHeight - kRowsFromBottom;
    for (int m = 0; m < v.partyCount && m < kPartyCount; ++m) {
        const PartyBattler& b = battleScene->partyBattlers[m];
        // Skipping does not close the gap, as the row comes from the seat number m.
        if (b.absent != 0) continue;
        // This order must match the icons in the sheet, because k picks both source and screen
        // column: confused, k = 3, is read at x 144 and drawn at x 1188.
        const int flags[kIconCount] = {b.poisoned, b.paralysed, b.asleep,
                                       b.confused, b.stoned,    b.silenced};
        for (int k = 0; k < kIconCount; ++k) {
            if (flags[k] != 1) continue;
            const SpriteRecord s =
                PlainSprite(kFirstIconX + kIconAdvance * k, top + kRowStep * m, kIconDrawn,
                            kIconDrawn, kIconSourceX + kIconSource * k, 0, kIconSource, kIconSource,
                            texslot::kSystemSheetSlot);
            theGame->graphics->AddSprite(&s);
        }
    }
}
