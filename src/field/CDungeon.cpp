/*
 * Gives the area the player arrives in its random encounters, battle backdrop and music, then
 * hands back control with a fade-in. ApplyAreaSettings looks the area up in a constant table,
 * writes the row to the game variables and passes its track to RestartBgm. The two share the
 * runtime state's current and previous track, which must be up to date before RestartBgm compares
 * them.
 */
#include "field/CDungeon.h"

#include "app/Game.h"
#include "app/System.h"
#include "audio/RewindBgmTrack.h"
#include "data/MapSceneEntity.h"

namespace {

struct AreaSettings {
    int encountersOn;
    int battleBackdrop;
    int fieldTrack;
};

constexpr int kFirstArea = 900;
constexpr int kLastArea = 917;

// One row per area 900..917. Areas 908 and 909 have no settings: arriving
// there changes nothing and leaves the arrival unfinished.
constexpr AreaSettings kFields = {1, 1, 5};
constexpr AreaSettings kTowns = {0, 0, 6};
constexpr AreaSettings kCaves = {1, 2, 11};
constexpr AreaSettings kTower = {1, 3, 11};
constexpr AreaSettings kNoSettings = {-1, -1, -1};
constexpr AreaSettings kAreaSettings[kLastArea - kFirstArea + 1] = {
    kFields,      // 900
    kTowns,       // 901
    kTowns,       // 902
    kTowns,       // 903
    kTowns,       // 904
    kTowns,       // 905
    kFields,      // 906
    kTowns,       // 907
    kNoSettings,  // 908
    kNoSettings,  // 909
    kCaves,       // 910
    kCaves,       // 911
    kCaves,       // 912
    kCaves,       // 913
    kTower,       // 914
    kTower,       // 915
    kTower,       // 916
    kFields,      // 917
};

const AreaSettings* SettingsOf(int area) {
    if (area < kFirstArea || area > kLastArea) return nullptr;
    const AreaSettings& row = kAreaSettings[area - kFirstArea];
    // A negative fieldTrack marks a row without settings, so 908 and 909 give null just as areas
    // outside the range do.
    return row.fieldTrack < 0 ? nullptr : &row;
}

}  // namespace

CDungeon::CDungeon() : system(theGame->system), mapScene(theGame->mapScene) {}

bool CDungeon::ApplyAreaSettings(int area) {
    const AreaSettings* row = SettingsOf(area);
    if (row == nullptr) return true;
    GameVariables& vars = mapScene->GetVariables();
    RuntimeState& rt = system->GetRuntime();
    vars.encountersOn = row->encountersOn;
    vars.battleBackdrop = row->battleBackdrop;
    // The old track has to move over before it is overwritten. From 900 to 901 gives previous 5
    // and current 6, so the music rewinds; from 901 to 902 both are 6 and the rewind is skipped
    // unless bgmRestart is 1.
    rt.previousBgm = rt.currentBgm;
    rt.currentBgm = row->fieldTrack;
    RestartBgm(row->fieldTrack);
    vars.scenarioChanged = 0;
    return true;
}

bool CDungeon::RestartBgm(int track) {
    RuntimeState& rt = system->GetRuntime();
    GameVariables& vars = mapScene->GetVariables();
    if (rt.currentBgm != rt.previousBgm || rt.bgmRestart == 1) RewindBgmTrack(*system, track);
    rt.bgmRestart = 0;
    vars.fadeOutRequest = 0;
    vars.fadeInRequest = 1;
    vars.playerControl = 1;
    return true;
}
