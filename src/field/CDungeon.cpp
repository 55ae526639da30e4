#include "field/CDungeon.h"

#include "app/Game.h"

CDungeon::CDungeon() : system(theGame->system), mapScene(theGame->mapScene) {}

// Placeholders until the area settings table is in.
bool CDungeon::ApplyAreaSettings(int) {
    return true;
}
bool CDungeon::RestartBgm(int) {
    return true;
}
