#include "data/ScenarioCalls.h"

// Stand-ins until the texture loader and the music tracks are in: no texture
// is reloaded and no track moves.
bool ReloadChangedRows(int) {
    return true;
}

void RestartBgmTrack(int) {}
