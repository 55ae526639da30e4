// Warps between areas: the walk-on warps at exits and the door warps of the
// town, with the unload of the old map and the load of the new area.
#include "app/Game.h"
#include "data/CLoadFile.h"
#include "data/MapSceneEntity.h"
#include "field/CEvent001.h"
#include "field/EventOneShots.h"
#include "field/EventTables.h"
#include "field/ReturnToTitle.h"
#include "menu/WindowProtocol.h"

namespace {

constexpr int kFullBlack = 255;
constexpr int kDoorPose = 2;  // animMode: the walk cycle's fixed open-door pose
constexpr int kStandPose = 0;

void RequestFadeOut(GameVariables& vars) {
    vars.fadeOutRequest = 1;
    vars.fadeInRequest = 0;
    vars.playerControl = 0;
}

}  // namespace

bool CEvent001::UnloadMap() {
    GameVariables& vars = mapScene->GetVariables();
    vars.actorsResetPending = 1;
    vars.scenarioChanged = 1;
    CLoadFile(system, mapScene).FreeMap();
    return true;
}

bool CEvent001::RunWalkOnWarps(int area, int& actor) {
    for (const events::WalkOnWarp& warp : events::WalkOnWarps())
        if (warp.area == area && warp.actors.Has(actor)) return WalkOn(warp, actor);
    return true;
}

bool CEvent001::WalkOn(const events::WalkOnWarp& warp, int& actor) {
    GameVariables& vars = mapScene->GetVariables();
    RequestFadeOut(vars);
    EventOneShotFlags().warp = {1, warp.area, actor};
    if (vars.fadeLevel < kFullBlack) return true;
    return Arrive(warp.destination, warp.mapX, warp.mapY, warp.facesDown, actor);
}

bool CEvent001::Door(const events::DoorWarp& door, int& actor) {
    GameVariables& vars = mapScene->GetVariables();
    MenuState& m = mapScene->menuState;
    m.messageWindow = kWindowClosed;
    m.commandWindow = kWindowClosed;
    if (vars.eventTimer < vars.doorTimerEnd) ++vars.eventTimer;
    MapActorPage& page = Page(door.actor);
    if (vars.eventTimer >= 1) page.animMode = kDoorPose;
    if (vars.eventTimer >= vars.doorTimerEnd / 2 - 1) page.animMode = kStandPose;
    if (vars.eventTimer < vars.doorTimerEnd - 1) return true;
    RequestFadeOut(vars);
    if (vars.fadeLevel < kFullBlack) return true;
    const bool loaded = Arrive(door.destination, door.mapX, door.mapY, false, actor);
    vars.eventTimer = 0;
    return loaded;
}

// At full black: the old map goes, the player is put on the destination cell
// and the new area loads. Its settings, music and fade-in follow on the next
// player's turn. A load that fails has shown its message; the game then goes
// back to the title, as there is no map left to stand on.
bool CEvent001::Arrive(int destination, int mapX, int mapY, bool facesDown, int& actor) {
    GameVariables& vars = mapScene->GetVariables();
    MapActor& player = mapScene->actors[0];
    UnloadMap();
    player.mapX = mapX;
    player.mapY = mapY;
    vars.scenarioNumber = destination;
    if (facesDown) player.facing = kFacingDown;
    actor = 0;
    mapScene->GetTables().messageWriter.talkActor = 0;
    EventOneShotFlags().warp = {};
    if (!theGame->LoadScenario(destination)) {
        ReturnToTitle();
        return false;
    }
    return true;
}
