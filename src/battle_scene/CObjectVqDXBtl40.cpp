/*
 * Runs one frame of battle results in a fixed order, sharing a single CallRolls between the round
 * end and the battle-end test. The end test follows the round end, so it judges the battlers as
 * that step left them.
 */
#include "battle_scene/CObjectVqDXBtl40.h"

#include "app/Game.h"
#include "battle/CallRolls.h"
#include "battle_scene/ActionPopups.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "render/CSetVerTex.h"

CObjectVqDXBtl40::CObjectVqDXBtl40()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}

int CObjectVqDXBtl40::UpdateBattleResults() {
    CallRolls rolls;
    ShowActionPopups();
    WriteBackParty();
    if (battleScene->GetControl()->roundOver == 1) {
        UpdateRoundEnd(rolls);
        CSetVerTex out;
        EmitPoisonNumbers(out);
        FinishRoundEnd();
    }
    TestBattleEnd(rolls);
    // Checked after the end test and repeated each frame while the last page shows, since
    // LeaveBattle waits for the fade.
    if (battlemenu::ResultPage(mapScene->GetMenuState()) == kLastResultPage) LeaveBattle();
    WriteHudLines();
    return 1;
}

void CObjectVqDXBtl40::ShowActionPopups() {
    UpdatePopupColours(*mapScene, *battleScene);
    const ActionPopupPlan plan = UpdateActionPopups(*mapScene, *battleScene);
    CSetVerTex out;
    EmitActionPopups(out, plan);
}
