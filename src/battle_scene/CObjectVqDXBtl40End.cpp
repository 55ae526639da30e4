// The battle's end: the test that the party or the enemy side is out once
// the last action has run its course, the end counter with the phase held at
// 11, and the way back once the last result page shows and the screen is
// black.
#include "app/SceneTable.h"
#include "app/System.h"
#include "audio/RewindBgmTrack.h"
#include "battle/BattleTerms.h"
#include "battle_scene/CObjectVqDXBtl40.h"
#include "data/BattleMenuWords.h"
#include "data/BattleSceneEntity.h"
#include "data/MapSceneEntity.h"
#include "field/ReturnToTitle.h"

namespace {

// Detects that a side is out, counts up the end of the battle and finally hands control back to
// the field or the title. TestBattleEnd starts the results once and keeps the phase fixed;
// LeaveBattle asks for a fade on each call and acts only when it is complete. From there wipedOut
// and the formation choose between ReturnToField and EndGame.
constexpr int kEndCounterTop = 501;
constexpr int kEndPhase = 11;
constexpr int kEndRoundEndStep = 11;
constexpr int kEndEscapeSteps = 44;
constexpr int kFadeBlack = 255;

}  // namespace

void CObjectVqDXBtl40::TestBattleEnd(CallRolls& rolls) {
    BattleControl& bc = *battleScene->GetControl();
    bool partyOut = true;
    for (const PartyBattler& m : battleScene->partyBattlers) partyOut &= IsOut(m);
    bool enemiesOut = true;
    for (const EnemyBattler& e : battleScene->enemyBattlers) enemiesOut &= IsOut(e);
    const bool settled = bc.phase >= kEndPhase || bc.roundEndStep >= kEndRoundEndStep;
    // The escape counter can end the battle early only for the party, at 44; beaten enemies must
    // wait for the phase or the round-end step to reach 11.
    const bool ended =
        (partyOut && (settled || bc.escapeCounter >= kEndEscapeSteps)) || (enemiesOut && settled);
    if (!ended) return;
    if (bc.battleEndCounter < kEndCounterTop) {
        // BeginResults runs only on the step from 0 to 1. The counter then stops at 501, so it
        // never returns to 0 and starts the results again.
        const bool first = bc.battleEndCounter == 0;
        bc.battleEndCounter += 1;
        if (first) BeginResults(rolls);
    }
    bc.phase = kEndPhase;
}

void CObjectVqDXBtl40::LeaveBattle() {
    GameVariables& v = mapScene->GetVariables();
    const BattleControl& bc = *battleScene->GetControl();
    v.fadeOutRequest = 1;
    v.fadeInRequest = 0;
    if (v.fadeLevel != kFadeBlack) return;
    // A lost boss formation goes back to the field as a scripted loss; any other wipe-out ends the
    // game.
    if (bc.wipedOut == 0)
        ReturnToField(false);
    else if (IsBossFormation(v.battleFormation))
        ReturnToField(true);
    else
        EndGame();
}

void CObjectVqDXBtl40::ReturnToField(bool scriptedLoss) {
    GameVariables& v = mapScene->GetVariables();
    RuntimeState& rt = system->GetRuntime();
    battleScene->Reset();
    mapScene->ClearMenuState();
    v.battleSetUpDone = 0;
    v.battleRoundRunning = 0;
    if (!scriptedLoss) v.battleNotWon = 0;
    for (int& f : v.levelUpFlag) f = 0;
    for (int& f : v.dropFlag) f = 0;
    for (int m = 0; m < kPartyCount; ++m) {
        const int c = v.partyOrder[m];
        // The new-magic data is stored by character, not by seat, so empty or invalid seats are
        // skipped before indexing.
        if (c < 0 || c >= kCharacterCount) continue;
        v.newMagicFlag[c] = 0;
        v.newMagicCount[c] = 0;
        for (int& id : v.newMagicList[c]) id = 0;
    }
    v.lastLevelUpPage = 1;
    rt.previousBgm = rt.savedBgm;
    rt.currentBgm = rt.savedBgm;
    // Must run before bgmRestart is cleared below, or the saved track would never be rewound.
    if (rt.bgmRestart == 1 && rt.savedBgm >= 0 && rt.savedBgm < kMusicTrackCount)
        RewindBgmTrack(*system, rt.savedBgm);
    v.backFromBattle = 1;
    v.SceneId = kSceneField;
    rt.bgmRestart = 0;
    rt.bgmFadeOut = 0;
    rt.bgmFadeIn = 1;
    // The screen stays black across the scene change and the fade-in request lifts it.
    v.fadeLevel = kFadeBlack;
    v.fadeOutRequest = 0;
    v.fadeInRequest = 1;
    // battleNotWon is cleared above only without a scripted loss; here it is set together with
    // scriptedBattleLost.
    if (scriptedLoss) {
        v.scriptedBattleLost = 1;
        v.battleNotWon = 1;
    }
}

void CObjectVqDXBtl40::EndGame() {
    ReturnToTitle();
    // Cleared last, so the flag is 0 whatever ReturnToTitle leaves in it.
    mapScene->GetVariables().scriptedBattleLost = 0;
}
