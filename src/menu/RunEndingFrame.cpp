#include "menu/RunEndingFrame.h"

#include "app/Game.h"
#include "data/MapSceneEntity.h"
#include "field/CObjectVqDX.h"
#include "menu/CMenuVqDX.h"
#include "menu/CTitleVqDX.h"
#include "render/CDx_Gr.h"
#include "render/SpriteRecord.h"
#include "render/TextureSlots.h"

namespace {

// The picture's 512 x 256 texels fill the screen three times over.
constexpr int kPictureX = 16;
constexpr int kPictureW = 1536;
constexpr int kPictureH = 768;
constexpr int kPictureSrcW = 512;
constexpr int kPictureSrcH = 256;

// The return to the title is tried every 182nd frame; it happens once the
// screen is black, so the first try starts the fade-out and the second leaves.
constexpr int kReturnTryAfter = 180;

}  // namespace

int& EndingCounter() {
    static int counter = 0;
    return counter;
}

void DrawEndingPicture() {
    const SpriteRecord s = PlainSprite(kPictureX, 0, kPictureW, kPictureH, 0, 0, kPictureSrcW,
                                       kPictureSrcH, texslot::kEndingPictureSlot);
    theGame->graphics->AddSprite(&s);
}

int RunEndingFrame() {
    Game& game = *theGame;
    [[maybe_unused]] CTitleVqDX title;
    CObjectVqDX overlays;
    CMenuVqDX menu;
    game.graphics->ClearSprites();
    DrawEndingPicture();
    game.UpdateScreenFade();
    game.UpdateBgmFade();
    overlays.DrawFade();
    overlays.DrawScreenMask();
    overlays.DrawDebugCounters();
    int& counter = EndingCounter();
    if (counter > kReturnTryAfter) {
        GameVariables& vars = game.mapScene->GetVariables();
        vars.fadeOutRequest = 1;
        vars.fadeInRequest = 0;
        game.mapScene->menuState.messageWindow = 0;
        counter = 0;
        menu.ChangeSceneAfterFade(0);
    } else {
        ++counter;
    }
    return 1;
}
