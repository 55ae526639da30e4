#include "field/ReturnToTitle.h"

#include "app/Game.h"
#include "app/System.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "field/EventOneShots.h"
#include "menu/FieldMenu.h"

namespace {

constexpr int kFadeBlack = 255;

}  // namespace

void ReturnToTitle(int nextScene) {
    Game& game = *theGame;
    MapSceneEntity& world = *game.mapScene;
    GameVariables& vars = world.GetVariables();
    RuntimeState& rt = game.system->GetRuntime();
    vars.actorsResetPending = 1;
    vars.scenarioChanged = 1;
    world.FreeMapPlanes();
    rt.currentBgm = 0;
    rt.bgmRestart = 0;
    vars.scenarioNumber = 0;
    vars.previousScenario = 0;
    // The program-wide words of the play left behind: a quit under way, and a
    // warp that asked for its fade-out when a battle took the screen first
    // (it would fire in the next game's first field frame in the same area).
    FieldMenu().quitPending = 0;
    EventOneShotFlags().warp = {};
    game.battleScene->Reset();
    world.ResetForTitle();
    world.ClearMenuState();
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    vars.sceneRequest = 0;
    vars.SceneId = nextScene;
    vars.fadeLevel = kFadeBlack;
}
