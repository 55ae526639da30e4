#include "field/CEvent001.h"

#include "app/Game.h"

CEvent001::CEvent001()
    : system(theGame->system),
      mapScene(theGame->mapScene),
      battleScene(theGame->battleScene),
      sound(theGame->sound) {}

// Placeholders until the event script is in.
bool CEvent001::Run() {
    return true;
}
int CEvent001::RunEventMessage(int, int, int, int) {
    return 1;
}
bool CEvent001::UnloadMap() {
    return true;
}
bool CEvent001::Inn() {
    return true;
}
bool CEvent001::StartScriptedBattle(int, int) {
    return true;
}
