#include "battle_scene/CObjectVqDXBtl30.h"

#include "app/Game.h"

CObjectVqDXBtl30::CObjectVqDXBtl30()
    : system(theGame->system), mapScene(theGame->mapScene), battleScene(theGame->battleScene) {}

// The critical flash comes with the battle's end and results.
void CObjectVqDXBtl30::DrawCriticalFlash() {}
