#include "battle_scene/CObjectVqDXBtl40.h"

#include "app/Game.h"
#include "battle/CallRolls.h"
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
    if (battlemenu::ResultPage(mapScene->GetMenuState()) == kLastResultPage) LeaveBattle();
    WriteHudLines();
    return 1;
}

// The action pop-ups and their colours come with the attacks and magic; the
// ailment icons with the battle animations.
void CObjectVqDXBtl40::ShowActionPopups() {}
void CObjectVqDXBtl40::DrawAilmentMarks() {}
