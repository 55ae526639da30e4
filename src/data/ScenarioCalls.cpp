#include "data/ScenarioCalls.h"

// Stand-in until the texture loader is in: no texture is reloaded.
bool ReloadChangedRows(int) {
    return true;
}
