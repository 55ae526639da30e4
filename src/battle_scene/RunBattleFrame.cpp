/*
 * Runs one battle frame as a fixed sequence of calls: sprites are cleared, the menu is updated,
 * the backdrop is added, the round, action and result steps run, and then the scene, results, menu
 * and overlays are drawn. The helper objects are built anew on each call, so whatever must last
 * between frames has to live outside them.
 */
#include "battle_scene/RunBattleFrame.h"

#include "app/Game.h"
#include "battle/CObjectVqDXBtl.h"
#include "battle/CObjectVqDXBtl20.h"
#include "battle/CObjectVqDXBtl21.h"
#include "battle_scene/CMenuVqDXBtl.h"
#include "battle_scene/CObjectVqDXBtl30.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/MapSceneEntity.h"
#include "field/CObjectVqDX.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// The picture spans x from -8 to 1288, since it is 1296 wide.
constexpr int kBackdropX = -8;
constexpr int kBackdropY = 0;
constexpr int kBackdropW = 1296;  // the 432 x 256 picture three times over
constexpr int kBackdropH = 768;
constexpr int kBackdropSourceW = 432;
constexpr int kBackdropSourceH = 256;

}  // namespace

int DrawBattleBackdrop(int backdrop) {
    const int n = backdrop >= 0 && backdrop < texslot::kBattleBackdropCount ? backdrop : 0;
    const SpriteRecord s =
        PlainSprite(kBackdropX, kBackdropY, kBackdropW, kBackdropH, 0, 0, kBackdropSourceW,
                    kBackdropSourceH, texslot::kBattleBackdropSlots + n);
    return theGame->graphics->AddSprite(&s);
}

int RunBattleFrame() {
    Game& game = *theGame;
    CObjectVqDXBtl rules;
    CObjectVqDXBtl20 resolver;
    CObjectVqDXBtl21 applier;
    CObjectVqDXBtl30 battlers;
    CObjectVqDXBtl40 results;
    CMenuVqDXBtl menu;
    CObjectVqDX overlays;

    // Has to come before the first AddSprite, or this frame's sprites would be wiped.
    game.graphics->ClearSprites();
    rules.SetupBattle();
    menu.UpdateBattleMenu();
    DrawBattleBackdrop(game.mapScene->GetVariables().battleBackdrop);
    rules.UpdateBattleRound();
    resolver.ResolveBattleAction();
    applier.ApplyActionResult();
    battlers.DrawBattleScene();
    results.UpdateBattleResults();
    menu.DrawBattleMenu();
    results.DrawAilmentMarks();
    battlers.DrawCriticalFlash();
    // The fades are advanced before DrawFade is called.
    game.UpdateScreenFade();
    game.UpdateBgmFade();
    overlays.DrawFade();
    overlays.DrawScreenMask();
    overlays.DrawDebugCounters();
    return 1;
}
