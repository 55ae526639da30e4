// The change of scene that the field and the ending make at full black: the
// world, the battle and the menus reset, then the ending or the title.
#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "menu/CMenuVqDX.h"

int CMenuVqDX::ChangeSceneAfterFade(int toEnding) {
    GameVariables& vars = mapScene->GetVariables();
    if (vars.fadeLevel != 255) return 1;
    RuntimeState& rt = system->GetRuntime();
    vars.actorsResetPending = 1;
    vars.scenarioChanged = 1;
    mapScene->FreeMapPlanes();
    rt.currentBgm = 0;
    rt.bgmRestart = 0;
    vars.scenarioNumber = 0;
    vars.previousScenario = 0;
    battleScene->Reset();
    mapScene->ResetForTitle();
    mapScene->ClearMenuState();
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    vars.sceneRequest = 0;
    vars.SceneId = toEnding != 0 ? kSceneEnding : kSceneTitle;
    vars.fadeLevel = 255;
    return 1;
}
