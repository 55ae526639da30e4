/*
 * Counts the player's cell arrivals down to a random battle and carries a waiting battle through
 * the fade into the battle scene. The two halves meet in GameVariables: the countdown sets
 * encounterStart, and either that or a battleType of 1 or more lets the hand-over begin. The
 * hand-over is called frame after frame and picks its stage from fadeLevel.
 */
#include "field/Encounters.h"

#include "app/Game.h"
#include "app/SceneTable.h"
#include "app/System.h"
#include "audio/RewindBgmTrack.h"
#include "data/MapSceneEntity.h"

namespace {

constexpr int kStepsBase = 40;  // a battle comes on the 40th..49th counted arrival
constexpr int kStepsSpread = 9;
constexpr int kFullBlack = 255;
}  // namespace

int BattleTrack(int battleType) {
    switch (battleType) {
        case 2:
            return 2;
        case 3:
            return 3;
        default:
            return 4;
    }
}

void CountEncounterArrival(bool areaChanged) {
    GameVariables& vars = theGame->mapScene->GetVariables();
    // arrivedOnCell stays 1 while the player rests, so one arrival counts once; RunFieldFrame
    // clears it when the player is off the cell.
    if (vars.encountersOn != 1 || vars.arrivedOnCell != 0) return;
    if (vars.encounterArmed == 0) {
        vars.encounterSteps = kStepsBase + theGame->NewRolls()->Draw(0, kStepsSpread);
        vars.encounterArmed = 1;
    }
    if (!areaChanged) --vars.encounterSteps;
    if (vars.encounterSteps <= 0) {
        vars.encounterPending = 1;
        vars.encounterArmed = 0;
        if (vars.previousScenario == vars.scenarioNumber && !areaChanged) vars.encounterStart = 1;
    }
    vars.arrivedOnCell = 1;
}

void StartPendingBattle() {
    MapSceneEntity& world = *theGame->mapScene;
    GameVariables& vars = world.GetVariables();
    if (vars.encounterStart != 1 && vars.battleType < 1) return;
    if (!StandsOnCell(world.actors[0])) return;
    vars.playerControl = 0;
    if (vars.fadeLevel == 0) {
        vars.fadeOutRequest = 1;
        vars.fadeInRequest = 0;
        return;
    }
    // Partly faded: wait for a later call without asking again.
    if (vars.fadeLevel != kFullBlack) return;
    RuntimeState& rt = theGame->system->GetRuntime();
    rt.savedBgm = rt.currentBgm;
    // Read battleType here and for randomBattle below before it is zeroed.
    rt.currentBgm = BattleTrack(vars.battleType);
    rt.bgmRestart = 1;
    RewindBgmTrack(*theGame->system, rt.currentBgm);
    world.ClearMenuState();
    if (vars.battleType == 0) {
        vars.randomBattle = 1;
        vars.battleFormation = 0;
    }
    rt.bgmRestart = 0;
    vars.encounterStart = 0;
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    vars.battleType = 0;
    vars.playerControl = 1;
    vars.encounterPending = 0;
    vars.SceneId = kSceneBattle;
}
