/*
 * Takes the program down in dependency order: background work stops first, then the font, map
 * planes, sound and graphics are released, and the owning objects are deleted last.
 */
#include "app/Shutdown.h"

#include <string>

#include "app/Game.h"
#include "app/System.h"
#include "audio/CXa2.h"
#include "audio/SoundConstants.h"
#include "data/MapSceneEntity.h"
#include "data/SoundEffectsAhead.h"
#include "platform/FontRaster.h"
#include "platform/WStr.h"
#include "platform/Window.h"
#include "render/CDx_Gr.h"
#include "render/StepPrefetch.h"

namespace {
constexpr char16_t kFontFile[] = u"VLGothic\\VL-Gothic-Regular.ttf";

// Adding and removing both build the path from the current dataFolder, so that folder must stay
// unchanged between them.
std::u16string FontPath() {
    std::u16string p(wstr::View(theGame->system->dataFolder, kPathUnits));
    return p + kFontFile;
}
}  // namespace

void AddGameFont() {
    plat::AddFontFile(FontPath());
}
void RemoveGameFont() {
    plat::RemoveFontFile(FontPath());
}

bool Shutdown() {
    if (!theGame) return true;
    Game& game = *theGame;
    System* sys = game.system;
    // Read up front, while System still exists; the flag then governs both sound steps below.
    const bool soundOn = sys && SoundIsOn(*sys);

    // The load worker paints with the game's font: it stops before the font goes.
    TheStepPrefetch().Stop();
    TheSoundEffectsAhead().Drop();
    plat::SetScreenSaverEnabled(true);
    if (sys && sys->runtime.fontStyle == 1) RemoveGameFont();
    if (game.mapScene) game.mapScene->FreeMapPlanes();
    if (soundOn && game.sound) game.sound->Release();
    if (game.graphics) game.graphics->ReleaseAll();
    if (soundOn && game.sound) game.sound->CloseAllTracks();
    // The members go before the Game, whose destructor does not delete them.
    game.ReleaseMembers();
    delete theGame;
    theGame = nullptr;
    return true;
}
