#include "field/ReturnToTitle.h"

#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "data/BattleSceneEntity.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "field/EventOneShots.h"

void ReturnToTitle() {
    Game& game = *theGame;
    MapSceneEntity& world = *game.mapScene;
    GameVariables& vars = world.GetVariables();
    RuntimeState& rt = game.system->GetRuntime();
    vars.actorsResetPending = 1;
    vars.scenarioChanged = 1;
    CLoadFile(game.system, game.mapScene).FreeMap();
    rt.currentBgm = 0;
    rt.bgmRestart = 0;
    vars.scenarioNumber = 0;
    vars.previousScenario = 0;
    // A warp still waiting for its load must not fire in the next game.
    EventOneShotFlags().warp = {};
    game.battleScene->Reset();
    world.ResetForTitle();
    world.ClearMenuState();
    vars.fadeLevel = 255;
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    vars.SceneId = kSceneTitle;
}
