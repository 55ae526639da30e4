#include "menu/RunTitleFrame.h"

#include "app/Game.h"
#include "app/MessageTexts.h"
#include "data/MapSceneEntity.h"
#include "field/CObjectVqDX.h"
#include "menu/CTitleVqDX.h"
#include "platform/MessageBox.h"
#include "render/CDx_Gr.h"
#include "render/CReSur.h"

int RunTitleFrame() {
    Game& game = *theGame;
    // A failed step is not tried again: the box is shown once and the program
    // leaves by its failure exit.
    if (!CReSur().LoadStep(kLoadStartup)) {
        plat::MessageBox(kLoadStepFailed, kCaptionError);
        return 0;
    }
    game.graphics->ClearSprites();
    CTitleVqDX title;
    title.TitleDraw();
    if (game.mapScene->vars.loadPending == 0) title.TitleMenu();
    game.UpdateScreenFade();
    game.UpdateBgmFade();
    CObjectVqDX overlays;
    overlays.DrawFade();
    overlays.DrawScreenMask();
    overlays.DrawDebugCounters();
    return 1;
}
